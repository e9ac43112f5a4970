/*
 * Draws the shadow maps of a camera's lights and gives the lit passes what they need to read them.
 * Preparation turns the culled active lights into entries with culled casters. The forward path
 * then draws all maps and masks at once, while the deferred path only builds jobs and draws each
 * map just before its light. Maps are shared through the camera's cache, keyed by the light's
 * instance ID; masks belong to this object. Receiver set-up writes to global keywords, properties
 * and built-in values, so it has to be repeated for each light. Entries point into the cull
 * results, which must outlive them.
 */
#include "Runtime/Lighting/Shadows/CameraShadows.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraShadowMapCache.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ScreenSpaceShadowMask.h"
#include "Runtime/Lighting/Shadows/ShadowReceivers.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// The level a player without quality settings starts at ("Good").
constexpr int32_t kGoodQualityLevel = 3;

// Returned by value, so callers hold a copy that stays the same for the whole pass.
QualitySetting CurrentQuality()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent() : QualitySettings::GetBuiltinLevel(kGoodQualityLevel);
}

bool UseScreenSpaceShadows()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->m_ShaderSettings.useScreenSpaceShadows;
}

int32_t ShadowMapTextureId()
{
    static const int32_t id = GetShaderPropertyId("_ShadowMapTexture");
    return id;
}

// Lit passes are the only ones a receiver is set up for; unlit, caster and
// vertex-lit passes never read a shadow map. A shader not parsed counts as lit.
bool HasShadowReadingPass(const Shader* shader)
{
    const Vornish::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    if (parsed == nullptr)
        return true;
    // All subshaders are searched, not just one picked for the hardware. The answer can therefore
    // be true for a pass that is not drawn, which costs a map but loses no shadow.
    for (int sub = 0; sub < parsed->GetSubShaderCount(); ++sub)
    {
        const Vornish::SubShader& subShader = parsed->GetSubShader(sub);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
            switch (subShader.GetPass(pass).m_LightMode)
            {
            case Vornish::kLightModeForwardBase:
            case Vornish::kLightModeForwardAdd:
            case Vornish::kLightModePrepassBase:
            case Vornish::kLightModePrepassFinal:
            case Vornish::kLightModeDeferred: return true;
            default: break;
            }
    }
    return false;
}

// Whether anything the camera draws can receive a shadow: a shadow map no
// visible renderer reads is a whole depth pass drawn for nothing.
bool AnyVisibleShadowReceiver(const CullResults& results)
{
    for (const VisibleNode& node : results.m_VisibleNodes)
    {
        const BaseRenderer* renderer = node.m_Renderer;
        // Shadows-only renderers are not drawn, so they receive nothing.
        if (renderer == nullptr || !renderer->GetReceiveShadows() || renderer->GetCastShadows() == 3)
            continue;
        // A renderer without material slots does not count as a receiver, whatever its receive
        // flag says.
        for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            // An empty slot is judged by the default material; skipping it could drop the map of a
            // scene whose only receiver has no material assigned.
            const Material* material = renderer->GetMaterial(slot).Dereference();
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            if (material != nullptr && HasShadowReadingPass(material->GetShader()))
                return true;
        }
    }
    return false;
}
} // namespace

// Forward path: all maps are drawn or taken from the cache first, and only then are the
// directional masks built from them.
void CameraShadows::Render(const Camera& camera, CullResults& results)
{
    if (!Prepare(camera, results))
        return;
    const QualitySetting quality = CurrentQuality();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool screenSpace = UseScreenSpaceShadows();
    CameraShadowMapCache& cache = camera.GetShadowMapCache();
    for (auto& entry : m_Lights)
    {
        // The cache key is the light's instance ID, so a map drawn earlier for this camera, for
        // example by the deferred loop, is found here and not drawn again.
        const int32_t lightID = entry->m_Record.m_Light->m_OwnerInstanceID;
        if (const CachedShadowMap* cached = cache.Find(lightID))
        {
            UseCachedMap(*cached, *entry);
            continue;
        }
        // A light without a job keeps a null texture, which later makes SetupReceiver treat it as
        // unshadowed.
        if (!CreateShadowMapJob(entry->m_Record, m_Camera, results.m_VisibleNodes, quality, caps, screenSpace,
                                entry->m_Job))
            continue;
        DrawMap(*entry);
        // A successful insert hands the map to the cache. If the cache refuses it, nobody else
        // would return it to the pool, so it goes back now and the light is drawn without shadows.
        if (entry->m_Texture != nullptr && !cache.Insert(lightID, CacheRecord(*entry)))
            ReleaseTexture(*entry);
    }
    // The masks read the camera's depth texture, drawn before this.
    if (screenSpace && camera.GetDepthTexture() != nullptr)
        for (auto& entry : m_Lights)
            if (entry->m_Texture != nullptr && entry->m_Job.m_LightType == kLightDirectional)
                DrawMask(camera, *entry);
}

// Deferred path: finds cached maps and builds jobs, but draws nothing. True means at least one
// light has a map or a job, so the light loop must call DrawDeferredLight and EndDeferredLight
// around each light.
bool CameraShadows::PrepareDeferred(const Camera& camera, CullResults& results, bool anyReceiver)
{
    // Nothing receives: no set-up, every light is drawn unshadowed.
    if (!anyReceiver)
    {
        // Entries of an earlier render would otherwise still be found by light address, and their
        // masks would stay out of the pool.
        Release();
        m_MapsDrawn = 0;
        return false;
    }
    if (!Prepare(camera, results))
        return false;
    const QualitySetting quality = CurrentQuality();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool screenSpace = UseScreenSpaceShadows();
    CameraShadowMapCache& cache = camera.GetShadowMapCache();
    bool any = false;
    for (auto& entry : m_Lights)
    {
        if (const CachedShadowMap* cached = cache.Find(entry->m_Record.m_Light->m_OwnerInstanceID))
        {
            UseCachedMap(*cached, *entry);
            // Keeps DrawDeferredLight from drawing a map over the cached one. The release flag is
            // not set for such entries, so EndDeferredLight leaves the cache's texture alone.
            entry->m_FromCache = true;
            any = true;
            continue;
        }
        entry->m_HasJob = CreateShadowMapJob(entry->m_Record, m_Camera, results.m_VisibleNodes, quality, caps,
                                             screenSpace, entry->m_Job);
        any = any || entry->m_HasJob;
    }
    return any;
}

// Returns whether drawing was attempted for a map or mask, even if no texture came out of it; a
// light without an entry gives false. The map goes back after the light unless keepForForward is
// set and the cache accepts it: keepForForward with a refused insert still releases it.
bool CameraShadows::DrawDeferredLight(const Camera& camera, const ActiveLight* light, bool keepForForward)
{
    LightShadows* entry = Find(light);
    if (entry == nullptr)
        return false;
    bool drew = false;
    // The null test stops a second call for the same light from drawing its map twice.
    if (!entry->m_FromCache && entry->m_HasJob && entry->m_Texture == nullptr)
    {
        DrawMap(*entry);
        drew = true;
        // Kept for the objects drawn forward after the loop, which read it
        // from the camera's cache; otherwise it goes back after this light.
        if (entry->m_Texture != nullptr)
            entry->m_ReleaseAfterLight =
                !keepForForward || !camera.GetShadowMapCache().Insert(entry->m_Record.m_Light->m_OwnerInstanceID,
                                                                       CacheRecord(*entry));
    }
    // The mask reads the depth texture the loop published before its lights.
    if (entry->m_Texture != nullptr && entry->m_Mask == nullptr && entry->m_Job.m_LightType == kLightDirectional &&
        UseScreenSpaceShadows() && GetGraphicsCaps().hasRenderTextureDepthSampling)
    {
        DrawMask(camera, *entry);
        drew = true;
    }
    return drew;
}

// Call it once the light has been drawn, since the map and mask it returns to the pool may be
// handed out again. Lights whose map is in the cache are skipped, and their masks wait for
// Release.
void CameraShadows::EndDeferredLight(const ActiveLight* light)
{
    LightShadows* entry = Find(light);
    if (entry == nullptr || !entry->m_ReleaseAfterLight)
        return;
    // Cleared first, so calling this twice for one light returns its textures only once.
    entry->m_ReleaseAfterLight = false;
    ReleaseTexture(*entry);
    if (entry->m_Mask != nullptr)
        RenderTextureTempPool::ReleaseTempBuffer(entry->m_Mask);
    entry->m_Mask = nullptr;
}

int32_t CameraShadows::GetMapsDrawn() const
{
    return m_MapsDrawn;
}

// Lights are matched by address, not by instance ID, so the caller must pass the element of the
// same active light list that Prepare walked.
CameraShadows::LightShadows* CameraShadows::Find(const ActiveLight* light)
{
    for (auto& entry : m_Lights)
        if (light != nullptr && entry->m_ActiveLight == light)
            return entry.get();
    return nullptr;
}

// The light's command buffers run on both sides of the map even when no texture could be acquired;
// only maps that exist are counted.
void CameraShadows::DrawMap(LightShadows& entry)
{
    const SharedLightData& light = *entry.m_Record.m_Light;
    light.ExecuteCommandBuffers(kLightEventBeforeShadowMap);
    entry.m_Texture = AcquireAndQueueShadowMap(entry.m_Job);
    light.ExecuteCommandBuffers(kLightEventAfterShadowMap);
    if (entry.m_Texture != nullptr)
        ++m_MapsDrawn;
}

// Needs an entry whose map is already drawn, because BuildMask reads the texture's size without a
// null test.
void CameraShadows::DrawMask(const Camera& camera, LightShadows& entry)
{
    entry.m_Record.m_Light->ExecuteCommandBuffers(kLightEventBeforeScreenspaceMask);
    BuildMask(camera, entry);
    entry.m_Record.m_Light->ExecuteCommandBuffers(kLightEventAfterScreenspaceMask);
}

// Shared first half of both paths. The order matters: old entries go first, then the camera's cull
// parameters are filled, because the stable fit flag, caster culling and fade centre all read
// them. False leaves no entries behind.
bool CameraShadows::Prepare(const Camera& camera, CullResults& results)
{
    Release();
    m_MapsDrawn = 0;
    const QualitySetting quality = CurrentQuality();
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!ShadowsAllowed(true, caps, quality))
        return false;
    if (!FillCameraShadowCullParams(camera, results.m_Parameters, quality, m_Camera))
        return false;
    m_StableFit = m_Camera.m_StableFit;
    m_NativeShadowMaps = caps.hasNativeShadowMaps;
    m_SoftAllowed = SoftShadowsAllowed(quality);

    // Directional and on-screen spot and point lights: the ones whose
    // receivers read a map here.
    ActiveLights& active = results.m_ActiveLights;
    // The counts are summed as consecutive runs of the list and clamped to its size. With 1
    // directional, 2 on-screen spots, 1 on-screen point and 3 off-screen spots, end is 4 and
    // offScreenEnd is 7; a list of only 5 lights gives 4 and 5.
    const int32_t end =
        std::min<int32_t>(active.directionalCount + active.spotOnScreenCount + active.pointOnScreenCount,
                          static_cast<int32_t>(active.lights.size()));
    // Then the off-screen spot and point lights, whose shadows may still
    // fall into view.
    const int32_t offScreenEnd = std::min<int32_t>(end + active.spotOffScreenCount + active.pointOffScreenCount,
                                                   static_cast<int32_t>(active.lights.size()));
    // Looked for once, at the first shadowed light (-1: not yet).
    int32_t anyReceiver = -1;
    size_t onScreenRecords = 0;
    for (int32_t i = 0; i < offScreenEnd; ++i)
    {
        ActiveLight& light = active.lights[size_t(i)];
        const SharedLightData& data = GetActiveLightData(light);
        const bool offScreen = i >= end;
        // Off-screen lights skip the litOnScreen test, since they are here only for shadows that
        // may reach the view.
        if (!light.shadowsMayReachView || (!offScreen && !light.litOnScreen) ||
            data.m_Shadows.m_Type == kShadowsNone)
            continue;
        // A light's own command buffers around its map may read it: those
        // lights keep their maps even with nothing receiving.
        if (data.m_CommandBuffers == nullptr)
        {
            // The search walks visible nodes and their materials, so it is put off until a light
            // needs it and the answer is kept for the rest of the loop.
            if (anyReceiver < 0)
                anyReceiver = AnyVisibleShadowReceiver(results) ? 1 : 0;
            if (anyReceiver == 0)
                continue;
        }
        // Entries are allocated one by one so that their addresses hold when m_Lights grows;
        // light.shadowEntry points inside one.
        auto entry = std::make_unique<LightShadows>();
        entry->m_Record.m_ActiveLightIndex = i;
        entry->m_Record.m_Light = &data;
        entry->m_Record.m_ScreenWidth = light.screenRect[2];
        entry->m_Record.m_ScreenHeight = light.screenRect[3];
        entry->m_Record.m_SphereCentre = Vector3f(light.positionRange[0], light.positionRange[1], light.positionRange[2]);
        entry->m_Record.m_SphereRadius = light.positionRange[3];
        entry->m_ActiveLight = &light;
        // The pointer is good only until the entry is destroyed by Release, the next Prepare or
        // the destructor.
        light.shadowEntry = &entry->m_Record;
        m_Lights.push_back(std::move(entry));
        // On-screen lights come first in the loop, so this count splits m_Lights in two: with 3
        // on-screen and 2 off-screen entries it ends at 3, and entries 3 and 4 take the off-screen
        // culling below.
        if (!offScreen)
            onScreenRecords = m_Lights.size();
    }
    if (m_Lights.empty())
        return false;
    for (size_t i = 0; i < m_Lights.size(); ++i)
    {
        if (i < onScreenRecords)
            CullLightShadowCasters(&m_Lights[i]->m_Record, 1, m_Camera);
        else
            CullShadowCastersOfOffscreenLights(&m_Lights[i]->m_Record, 1, m_Camera);
    }

    const ShadowFade fade = ComputeShadowFadeCentre(m_Camera.m_EyePosition, m_Camera.m_ShadowDistance, m_StableFit,
                                                    m_Camera.m_ShadowSphereCenter, m_Camera.m_ShadowSphereRadius);
    // The fade type travels in w beside the centre, as the shader vector expects both together.
    m_FadeCentre = Vector4f(fade.centre.x, fade.centre.y, fade.centre.z, fade.type);
    return true;
}

// Works from the cull results alone, so it can be asked before Prepare. It does not look for
// receivers or build a job, so true means a mask may be wanted, not that one will be drawn.
bool CameraShadows::WantsScreenSpaceMask(const CullResults& results)
{
    const QualitySetting quality = CurrentQuality();
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!UseScreenSpaceShadows() || !caps.hasDepthTextures || !ShadowsAllowed(true, caps, quality))
        return false;
    const ActiveLights& active = results.m_ActiveLights;
    const int32_t end = std::min<int32_t>(active.directionalCount, static_cast<int32_t>(active.lights.size()));
    for (int32_t i = 0; i < end; ++i)
    {
        const ActiveLight& light = active.lights[size_t(i)];
        if (light.shadowsMayReachView && light.litOnScreen &&
            GetActiveLightData(light).m_Shadows.m_Type != kShadowsNone)
            return true;
    }
    return false;
}

// Writes the built-in values for one light and overwrites those of the previous one. The fade
// centre is common to all lights of the camera, while the fade parameters also depend on this
// light's strength.
void CameraShadows::LoadReceiverValues(const LightShadows& entry)
{
    const ShadowMapJobHeader& job = entry.m_Job;
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const float strength = entry.m_Record.m_Light->m_Shadows.m_Strength;
    const ShadowFade fade = ComputeShadowFadeCentre(m_Camera.m_EyePosition, m_Camera.m_ShadowDistance, m_StableFit,
                                                    m_Camera.m_ShadowSphereCenter, m_Camera.m_ShadowSphereRadius);
    SetBuiltinShadowVector(values, "_LightShadowData", ComputeShadowFadeParams(strength, m_Camera.m_FarPlane, fade));
    SetBuiltinShadowVector(values, "nuvra_ShadowFadeCenterAndType", m_FadeCentre);
    // Directional lights load all cascades and may need keywords for them. Point lights pass
    // position and inverse range (range 10 gives 0.1, range 0 gives 0), and other types use the
    // first world-to-shadow matrix.
    if (job.m_LightType == kLightDirectional)
        LoadCascadeReceiverParams(values, GlobalShaderState::Get().m_Keywords, job.m_WorldToShadow, job.m_CascadeCount,
                                  job.m_Splits.distances, job.m_SplitSpheres);
    else if (job.m_LightType == kLightPoint)
        SetBuiltinShadowVector(values, "_LightPositionRange",
                               Vector4f(job.m_LightPosition.x, job.m_LightPosition.y, job.m_LightPosition.z,
                                        job.m_Range > 0.0f ? 1.0f / job.m_Range : 0.0f));
    else if (const int index = FindBuiltinMatrix("_World2Shadow"); index >= 0)
        values.m_Matrices[index] = job.m_WorldToShadow[0];
}

void CameraShadows::BuildMask(const Camera& camera, LightShadows& entry)
{
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    // Building the mask works on the global keyword set. The copy is put back at the end so that
    // the mask's keywords do not leak into whatever is drawn next.
    const ShaderKeywordSet saved = keywords;
    LoadReceiverValues(entry);
    ScreenSpaceShadowMaskInput input;
    input.shadowType = entry.m_Job.m_ShadowType;
    input.softAvailable = m_SoftAllowed;
    input.stableFit = m_StableFit;
    input.nativeShadowMaps = m_NativeShadowMaps;
    input.shaderLevel = GetGraphicsCaps().shaderLevel;
    input.mapWidth = entry.m_Texture->GetWidth();
    input.mapHeight = entry.m_Texture->GetHeight();
    entry.m_Mask = BuildScreenSpaceShadowMask(camera, entry.m_Texture, keywords, input);
    keywords = saved;
}

// Sets up global state for drawing with one light. Call it again when the light or the receive
// flag changes, because the state stays until the next call.
void CameraShadows::SetupReceiver(const ActiveLight* light, bool receivesShadows)
{
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    const LightShadows* found = nullptr;
    if (light != nullptr && receivesShadows)
        for (const auto& entry : m_Lights)
            if (entry->m_ActiveLight == light && entry->m_Texture != nullptr)
                found = entry.get();
    // Covers a null light, an object that receives no shadows and a light without a map. The off
    // keyword is needed because the previous draw may have left shadows on.
    if (found == nullptr)
    {
        ApplyShadowsOffKeyword(keywords);
        return;
    }
    const ShadowMapJobHeader& job = found->m_Job;
    // With a mask the receiver samples the finished screen-space result in the same texture
    // property; without one it samples the map itself.
    const bool screenSpace = found->m_Mask != nullptr;
    ApplyShadowKeywords(keywords, {job.m_LightType, job.m_ShadowType, screenSpace, m_SoftAllowed, m_StableFit,
                                   m_NativeShadowMaps, screenSpace});
    LoadReceiverValues(*found);
    GlobalShaderState::Get().GetProperties().SetTexture(ShadowMapTextureId(),
                                                       screenSpace ? found->m_Mask : found->m_Texture);
}

// Without entries it returns early and leaves the keywords untouched, so repeated calls cost
// nothing.
void CameraShadows::Release()
{
    if (m_Lights.empty())
        return;
    // The maps belong to the camera's cache, which hands them back after
    // the render; the masks are this render's own.
    for (auto& entry : m_Lights)
        if (entry->m_Mask != nullptr)
            RenderTextureTempPool::ReleaseTempBuffer(entry->m_Mask);
    // Must follow the mask loop: clearing destroys the entries and with them the only pointers to
    // the masks.
    m_Lights.clear();
    ApplyShadowsOffKeyword(GlobalShaderState::Get().m_Keywords);
}

void CameraShadows::ReleaseTexture(LightShadows& entry)
{
    if (entry.m_Texture != nullptr)
        RenderTextureTempPool::ReleaseTempBuffer(entry.m_Texture);
    // The null marks the light as having no map, which SetupReceiver and the mask steps test for.
    entry.m_Texture = nullptr;
}

// Copies what a later reader needs to receive from the map without its job. The texture is passed
// as a pointer, and ownership changes only if the cache accepts the record.
CachedShadowMap CameraShadows::CacheRecord(const LightShadows& entry)
{
    const ShadowMapJobHeader& job = entry.m_Job;
    CachedShadowMap record;
    record.m_Texture = entry.m_Texture;
    record.m_LightType = job.m_LightType;
    record.m_CascadeCount = job.m_CascadeCount;
    for (int i = 0; i < kMaxShadowCascades; ++i)
    {
        record.m_WorldToShadow[i] = job.m_WorldToShadow[i];
        record.m_SplitSpheres[i] = job.m_SplitSpheres[i];
    }
    // One more value than there are cascades, because n splits have n + 1 boundaries.
    for (int i = 0; i <= kMaxShadowCascades; ++i)
        record.m_SplitDistances[i] = job.m_Splits.distances[i];
    record.m_LightPositionRange = Vector4f(job.m_LightPosition.x, job.m_LightPosition.y, job.m_LightPosition.z,
                                           job.m_Range > 0.0f ? 1.0f / job.m_Range : 0.0f);
    return record;
}

// Rebuilds the receiving half of a job from a cache record, the reverse of CacheRecord. The shadow
// type is read from the light, as the record does not carry it.
void CameraShadows::UseCachedMap(const CachedShadowMap& cached, LightShadows& entry)
{
    ShadowMapJobHeader& job = entry.m_Job;
    const SharedLightData& light = *entry.m_Record.m_Light;
    job.m_Light = &light;
    job.m_LightType = static_cast<LightType>(cached.m_LightType);
    job.m_ShadowType = light.m_Shadows.m_Type;
    job.m_CascadeCount = cached.m_CascadeCount;
    for (int i = 0; i < kMaxShadowCascades; ++i)
    {
        job.m_WorldToShadow[i] = cached.m_WorldToShadow[i];
        job.m_SplitSpheres[i] = cached.m_SplitSpheres[i];
    }
    for (int i = 0; i <= kMaxShadowCascades; ++i)
        job.m_Splits.distances[i] = cached.m_SplitDistances[i];
    const Vector4f& p = cached.m_LightPositionRange;
    job.m_LightPosition = Vector3f(p.x, p.y, p.z);
    // Undoes the stored reciprocal: 0.1 becomes a range of about 10, and 0 stays 0 instead of
    // dividing by zero.
    job.m_Range = p.w > 0.0f ? 1.0f / p.w : 0.0f;
    entry.m_Texture = cached.m_Texture;
}

// Returns leftover masks to the pool but, unlike Release, does not touch the global keywords.
CameraShadows::~CameraShadows()
{
    for (auto& entry : m_Lights)
        if (entry->m_Mask != nullptr)
            RenderTextureTempPool::ReleaseTempBuffer(entry->m_Mask);
}
} // namespace Nuvra
