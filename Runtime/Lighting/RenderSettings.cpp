/*
 * Turns the stored environment lighting of a scene into shared shader state. Loading fills the
 * fields through Transfer, which also upgrades older data, and Apply then pushes everything
 * derived from them: the attenuation and halo textures, the ambient probe, fog, light halos and
 * flares, and the default reflection. That state is global, so only the settings in the manager
 * table should apply, either after their own load or when the active scene changes. Some setters
 * push their part at once, while others only store a value that waits for the next push.
 */
#include "Runtime/Lighting/RenderSettings.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/DefaultReflectionTarget.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kColorNodeFlag = 0x200000u;
constexpr uint32_t kHideInEditor = 0x800u;
// Fog vectors while fog is off: far enough that nothing fogs.
constexpr float kNoFogStart = 10000.0f;
constexpr float kNoFogEnd = 20000.0f;
// density / sqrt(ln 2) and density / ln 2: the exponential fogs' factors in
// base 2, as the shaders evaluate them.
constexpr float kFogExp2Factor = 1.2011224f;
constexpr float kFogExpFactor = 1.4426950f;
// Below the 0.01 gap CheckConsistency enforces, so this limit matters mainly for ranges given to
// SetLinearFogRange, which checks nothing.
constexpr float kMinLinearFogRange = 0.0001f;
constexpr const char* kDefaultSpotCookieName = "Soft.psd";

// Property IDs looked up by SetGlobalTexture on first use and kept for the life of the process.
int32_t s_LightTextureB0 = kShaderPropertyNone;
int32_t s_HaloFalloff = kShaderPropertyNone;

// Does nothing without a device or for a name the device does not know, so settings can be applied
// in tools that draw nothing. Values set then are not remembered and need another push once
// graphics run.
void SetBuiltinVector(const char* name, const Vector4f& value)
{
    if (!HasGfxDevice())
        return;
    const int index = FindBuiltinVector(name);
    if (index < 0)
        return;
    GetGfxDevice().GetBuiltinParamValues().m_Vectors[index] = value;
}

Vector4f Splat(float value)
{
    return Vector4f(value, value, value, value);
}

// Alpha is not a light quantity and passes through unconverted.
ColorRGBA ToLinear(const ColorRGBA& color)
{
    return ColorRGBA(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

// Channels may come out negative; UpdateAmbientProbe relies on that to darken one side of the
// probe.
ColorRGBA Difference(const ColorRGBA& a, const ColorRGBA& b)
{
    return ColorRGBA(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
}

Vector4f ToVector(const ColorRGBA& color)
{
    return Vector4f(color.r, color.g, color.b, color.a);
}

// A failed lookup leaves the ID at kShaderPropertyNone, so the next call tries again instead of
// caching the failure.
void SetGlobalTexture(int32_t& id, const char* name, const Texture* texture)
{
    if (id == kShaderPropertyNone)
        id = GetShaderPropertyId(name);
    if (id == kShaderPropertyNone)
        return;
    GlobalShaderState::Get().GetProperties().SetTexture(id, texture);
}

// Maps old field names to newer ones. "m_AmbientLight" is itself no longer a current field;
// Transfer reads it only in its branch for stored version 1 and below.
void RegisterRenderSettingsRenames()
{
    RegisterAllowedFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterAllowedFieldRename("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
}
} // namespace

// The colours here repeat those in ResetToDefaults and must change together with them.
RenderSettings::RenderSettings(MemLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_AmbientSkyColor(0.212f, 0.227f, 0.259f, 1.0f),
      m_AmbientEquatorColor(0.114f, 0.125f, 0.133f, 1.0f), m_AmbientGroundColor(0.047f, 0.043f, 0.035f, 1.0f),
      m_FogColor(0.5f, 0.5f, 0.5f, 1.0f)
{
    // Objects may be made on the loading thread: the built-in spot cookie is
    // looked up by the reset (main thread), not here.
}

void RenderSettings::InitializeClass()
{
    RegisterRenderSettingsRenames();
    // The target must exist before the callback is registered, since Apply hands it the default
    // reflection.
    CreateDefaultReflectionTarget();
    GetGlobalCallbacks().m_ActiveSceneChanged.Register(&RenderSettings::OnActiveSceneChanged);
}

void RenderSettings::PostInitializeClass()
{
    // The built-in textures need a device; without one (tools, tests that
    // draw nothing) they are made when graphics start.
    if (HasGfxDevice())
        InitializeBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    // Unregistered first, so that no scene change can run Apply against a destroyed reflection
    // target.
    GetGlobalCallbacks().m_ActiveSceneChanged.Unregister(&RenderSettings::OnActiveSceneChanged);
    DestroyDefaultReflectionTarget();
}

// Sets fields only and pushes no shader state. The skybox material, the sun, the stored ambient
// probe and the generated reflection are not touched here.
void RenderSettings::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_AmbientSkyColor = ColorRGBA(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBA(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBA(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    // Cleared before the lookup, so a missing resource query or cookie leaves an empty reference,
    // which Apply tries to fill again.
    m_SpotCookie.SetInstanceID(0);
    if (HasBuiltinResourceQuery())
    {
        if (Object* cookie = GetBuiltinResourceQuery().FindResource(ClassIDs::Texture2D, kDefaultSpotCookieName))
            m_SpotCookie.SetInstanceID(cookie->GetInstanceID());
    }
    m_HaloTexture.SetInstanceID(0);
    m_ReflectionIntensity = 1.0f;
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_CustomReflection.SetInstanceID(0);
}

// Brings loaded values into the ranges the rest of the code expects. The fog and ambient modes are
// not checked here, which is why ApplyFog tests the mode before it indexes its keywords.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    // Keeps the end beyond the start: a start of 50 with an end of 20 gives an end of 50.01.
    m_LinearFogEnd = std::max(m_LinearFogEnd, m_LinearFogStart + 0.01f);
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

// Settings that are not the current ones leave the shared shader state alone; OnActiveSceneChanged
// applies them when their turn comes.
void RenderSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A freshly loaded scene's settings apply when it becomes active.
    if (mode == kAwakeDefault && GetRenderSettings() == this)
        Apply();
}

void RenderSettings::Apply()
{
    SetGlobalTexture(s_LightTextureB0, "_LightTextureB0", GetAttenuationTexture());
    // The cookie may not have been available at reset or load time, so an unresolved reference
    // falls back to the built-in one here. The result is stored in the field itself, and so is
    // written out if the settings are saved afterwards.
    if (static_cast<Texture2D*>(m_SpotCookie) == nullptr)
    {
        Object* cookie = HasBuiltinResourceQuery()
                             ? GetBuiltinResourceQuery().FindResource(ClassIDs::Texture2D, kDefaultSpotCookieName)
                             : nullptr;
        m_SpotCookie.SetInstanceID(cookie != nullptr ? cookie->GetInstanceID() : 0);
    }
    UpdateAmbientProbe();
    ApplyFog();
    const Texture2D* halo = m_HaloTexture;
    SetGlobalTexture(s_HaloFalloff, "_HaloFalloff", halo != nullptr ? halo : GetHaloTexture());
    LightManager& lights = GetLightManager();
    for (Light* light = lights.GetFirst(); light != nullptr; light = lights.GetNext(*light))
    {
        light->UpdateHalo();
        light->UpdateFlare();
    }
    // Mode 0 takes the generated skybox cubemap and any other value the custom one. Only the
    // instance ID is passed on, so the cubemap is not resolved here.
    const PPtr<Cubemap>& reflection = m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection;
    GetDefaultReflectionTarget().SetDefaultReflection(reflection.GetInstanceID(), m_ReflectionIntensity);
}

// Chooses between the stored probe and one built from the three colours. The stored probe serves
// custom mode, and skybox mode as long as the skybox material resolves.
void RenderSettings::UpdateAmbientProbe()
{
    const bool skyboxLoaded = static_cast<Material*>(m_SkyboxMaterial) != nullptr;
    if ((m_AmbientMode == kAmbientSkybox && skyboxLoaded) || m_AmbientMode == kAmbientCustom)
    {
        m_AmbientProbeInUse = m_AmbientProbe;
        return;
    }
    // Intensity scales the colour before the conversion, so it acts in gamma space: doubling it
    // more than doubles the linear light. The conversion happens in either colour space, unlike in
    // SetupAmbient.
    ColorRGBA sky = ToLinear(m_AmbientSkyColor * m_AmbientIntensity);
    ColorRGBA equator = ToLinear(m_AmbientEquatorColor * m_AmbientIntensity);
    ColorRGBA ground = ToLinear(m_AmbientGroundColor * m_AmbientIntensity);
    // Without a skybox, skybox mode is the flat sky colour, like flat mode.
    if (m_AmbientMode == kAmbientSkybox || m_AmbientMode == kAmbientFlat)
    {
        equator = sky;
        ground = sky;
    }
    // The Add calls accumulate, so the probe is cleared first. The equator colour lights all
    // directions, and lights from above and below add what sky and ground differ by. With linear
    // values of 0.5 for sky, 0.3 for equator and 0.1 for ground, the upper light is +0.2 and the
    // lower one -0.2. In flat mode both differences are zero and the probe is uniform.
    m_AmbientProbeInUse.Clear();
    m_AmbientProbeInUse.AddAmbient(equator);
    m_AmbientProbeInUse.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), Difference(sky, equator));
    m_AmbientProbeInUse.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f), Difference(ground, equator));
}

// Writes every fog vector and keyword on each call, also with fog off, so nothing from earlier
// settings lingers.
void RenderSettings::ApplyFog()
{
    const int32_t mode = GetFogModeInUse();
    float start = kNoFogStart;
    float end = kNoFogEnd;
    float density = 0.0f;
    Vector4f params(0.0f, 0.0f, 0.0f, 0.0f);
    if (mode != kFogDisabled)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        params.x = density * kFogExp2Factor;
        params.y = density * kFogExpFactor;
        const float range = end - start;
        // A (near) empty linear range gives no linear fog instead of a
        // division by zero.
        if (mode == kFogLinear && std::fabs(range) > kMinLinearFogRange)
        {
            // Distance * z + w falls from 1 at the start to 0 at the end. The default range of 0
            // to 300 gives z = -1/300 and w = 1, hence 0.5 at distance 150.
            params.z = -1.0f / range;
            params.w = end / range;
        }
    }
    SetBuiltinVector("nuvra_FogStart", Splat(start));
    SetBuiltinVector("nuvra_FogEnd", Splat(end));
    SetBuiltinVector("nuvra_FogDensity", Splat(density));
    SetBuiltinVector("nuvra_FogParams", params);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    SetBuiltinVector("nuvra_FogColor", ToVector(linear ? ToLinear(m_FogColor) : m_FogColor));

    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    // The order must follow the FogMode values, because the mode minus 1 is the index: kFogLinear
    // (1) picks entry 0 and kFogExp2 (3) entry 2.
    static const int kFogKeywords[3] = {ShaderKeywordMap::Create("FOG_LINEAR"), ShaderKeywordMap::Create("FOG_EXP"),
                                        ShaderKeywordMap::Create("FOG_EXP2")};
    // All three are disabled first, so at most one fog keyword is on afterwards.
    for (int keyword : kFogKeywords)
        keywords.Disable(keyword);
    if (mode >= kFogLinear && mode <= kFogExp2)
        keywords.Enable(kFogKeywords[mode - 1]);
}

void RenderSettings::SetupAmbient() const
{
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // As in UpdateAmbientProbe, intensity is applied before the conversion, so both react to it
    // alike in linear colour space.
    auto convert = [&](const ColorRGBA& color)
    {
        const ColorRGBA scaled = color * m_AmbientIntensity;
        return linear ? ToLinear(scaled) : scaled;
    };
    const ColorRGBA sky = convert(m_AmbientSkyColor);
    SetBuiltinVector("nuvra_AmbientSky", ToVector(sky));
    SetBuiltinVector("nuvra_AmbientEquator", ToVector(convert(m_AmbientEquatorColor)));
    SetBuiltinVector("nuvra_AmbientGround", ToVector(convert(m_AmbientGroundColor)));
    SetBuiltinVector("glstate_lightmodel_ambient", ToVector(sky * 0.5f));
}

// Uses the squared exponential curve whatever the fog mode, and ignores the linear range. The
// result runs from 0 (clear) towards 1 (fully fogged): density 0.01 at distance 100 gives x = 1
// and about 0.63.
float RenderSettings::GetFogDensityFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

Texture2D* RenderSettings::GetSpotCookie() const
{
    return m_SpotCookie;
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial;
}

Light* RenderSettings::GetSun() const
{
    // An assigned sun that no longer resolves counts as none and takes the fallback.
    if (Light* sun = m_Sun)
        return sun;
    return FindMainDirectionalLight(false);
}

void RenderSettings::SetFogColor(const ColorRGBA& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogEnabled(bool enabled)
{
    m_Fog = enabled;
    ApplyFog();
}

// Rebuilds the ambient probe only; the device's ambient vectors follow at the next SetupAmbient.
void RenderSettings::SetAmbientSkyColor(const ColorRGBA& color)
{
    m_AmbientSkyColor = color;
    UpdateAmbientProbe();
}

// Stores the colours without rebuilding the probe; call UpdateAmbientProbe or Apply afterwards.
// SetupAmbient reads the fields directly and needs no such step.
void RenderSettings::SetAmbientColors(const ColorRGBA& sky, const ColorRGBA& equator, const ColorRGBA& ground)
{
    m_AmbientSkyColor = sky;
    m_AmbientEquatorColor = equator;
    m_AmbientGroundColor = ground;
}

// The material also decides which probe skybox mode uses, so the ambient probe follows only at the
// next UpdateAmbientProbe or Apply.
void RenderSettings::SetSkyboxMaterial(Material* material)
{
    m_SkyboxMaterial = material;
}

void RenderSettings::SetSun(Light* light)
{
    m_Sun = light;
}

// Ignores both scenes and asks the manager table instead. Without current settings, the shader
// state stays as it was.
void RenderSettings::OnActiveSceneChanged(RuntimeScene*, RuntimeScene*)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->Apply();
}

// The order, names and flags of these calls describe the stored layout, so a change here affects
// existing data. A change of meaning needs a higher kVersion and an upgrade step below.
template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Fog, "m_Fog", kHideInEditor);
    // The bool before this leaves the stream off the alignment the next field needs.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kHideInEditor | kColorNodeFlag);
    transfer.Transfer(m_FogMode, "m_FogMode", kHideInEditor);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kHideInEditor);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kHideInEditor);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kHideInEditor);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor", kColorNodeFlag);
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor", kColorNodeFlag);
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor", kColorNodeFlag);
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kHideInEditor);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", kHideInEditor);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", kHideInEditor);
    transfer.Transfer(m_Sun, "m_Sun");
    // The steps run oldest first and each tests "at most", so version 1 data passes through all of
    // them. Later steps rely on the ambient mode set by earlier ones.
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Older data, oldest first.
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Such data had a single ambient colour. It becomes all three colours in flat mode; if
            // the old field is absent, the current sky colour is used.
            ColorRGBA ambient = m_AmbientSkyColor;
            transfer.Transfer(ambient, "m_AmbientLight", kColorNodeFlag);
            if (transfer.LastFieldWasRead())
                m_AmbientSkyColor = ambient;
            m_AmbientEquatorColor = m_AmbientSkyColor;
            m_AmbientGroundColor = m_AmbientSkyColor;
            m_AmbientMode = kAmbientFlat;
        }
        // Flat mode now takes its colour from the sky field, so the equator colour moves there.
        // After the step above the two are already equal and nothing changes.
        if (transfer.IsStoredVersionAtMost(4) && m_AmbientMode == kAmbientFlat)
            m_AmbientSkyColor = m_AmbientEquatorColor;
        if (transfer.IsStoredVersionAtMost(5))
        {
            // Intensity is now applied before the gamma-to-linear conversion, so a factor stored
            // for linear light is converted to match: 0.5 becomes roughly 0.73, while 1 stays 1.
            if (m_AmbientMode != kAmbientTrilight && GetActiveColorSpace() == kLinearColorSpace)
                m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
            m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(RenderSettings)

RenderSettings* GetRenderSettings()
{
    // The entry may be empty or hold another class, so the class is checked before the cast.
    Object* manager = GetManagerFromTableRaw(kRenderSettingsIndex);
    if (manager == nullptr || !IsDerivedFrom(manager->GetClassID(), ClassIDs::RenderSettings))
        return nullptr;
    return static_cast<RenderSettings*>(manager);
}
} // namespace Nuvra
