/*
 * Reduces the inputs of realtime GI (materials, ambient settings, lights) to 128-bit hashes that
 * tell whether anything has changed, and looks up the lights and renderers concerned.
 * ComputeHash128 takes the hash it is given as its seed, so a run of calls chains values into one
 * result, and the order and size of the steps are part of it. Transforms and the sun's direction
 * are quantised first, so that tiny jitter seldom counts as a change. A zero hash stands for no
 * input, such as a null material or an environment without positive intensity.
 */
#include "Runtime/Lighting/GI/GIInputHashes.h"

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Closes every environment hash, so that no environment hash equals a hash
// of the same bytes made for another purpose.
constexpr uint32_t kEnvironmentHashSalt = 0x0C02C18A;
constexpr int32_t kBakeModeBaked = 2;
constexpr int32_t kMeshRendererClassID = 23;
constexpr int32_t kLightClassID = 108;

// The raw bytes of the value are hashed, so T must be a plain type without padding or pointers.
template <class T> void HashValue(const T& value, Hash128& hash)
{
    ComputeHash128(&value, sizeof(value), hash);
}

void HashColor(const ColorRGBA& colour, Hash128& hash)
{
    const float channels[4] = {colour.r, colour.g, colour.b, colour.a};
    ComputeHash128(channels, sizeof(channels), hash);
}

int32_t LinearFlag()
{
    return GetActiveColorSpace() == kLinearColorSpace ? 1 : 0;
}

ColorRGBA AmbientSource(const RenderSettings& settings, GIAmbientColor which)
{
    switch (which)
    {
    case kGIAmbientEquator: return settings.GetAmbientEquatorColor();
    case kGIAmbientGround: return settings.GetAmbientGroundColor();
    default: return settings.GetAmbientSkyColor();
    }
}

// The text of the name is hashed, not its id, so the result does not depend on how ids were
// numbered. A missing name leaves the zero seed.
Hash128 HashEntryName(int32_t propertyID)
{
    Hash128 entry;
    const char* name = GetShaderPropertyName(propertyID);
    if (name != nullptr)
        ComputeHash128(name, std::strlen(name), entry);
    return entry;
}
} // namespace

void ComputeHash128(const void* data, size_t length, Hash128& hash)
{
    SpookyHash::Hash128(data, length, hash.m_Low, hash.m_High);
}

int32_t QuantizeGIFloat(float value)
{
    // Rounds to thousandths: 0.5001 and 0.5003 both give 500, 0.5006 gives 501. The result fits an
    // int32 only while the value stays below about 2.1 million in magnitude.
    return static_cast<int32_t>(value * 1000.0f + 0.5f);
}

Hash128 HashQuantizedMatrix(const Matrix4x4f& matrix)
{
    int32_t quantized[16];
    for (int i = 0; i < 16; ++i)
        quantized[i] = QuantizeGIFloat(matrix.m_Data[i]);
    Hash128 hash;
    ComputeHash128(quantized, sizeof(quantized), hash);
    return hash;
}

Hash128 HashQuantizedVector3(float x, float y, float z)
{
    const int32_t quantized[3] = {QuantizeGIFloat(x), QuantizeGIFloat(y), QuantizeGIFloat(z)};
    Hash128 hash;
    ComputeHash128(quantized, sizeof(quantized), hash);
    return hash;
}

Hash128 ComputeGIMaterialHash(const Material* material)
{
    if (material == nullptr)
        return Hash128();
    const Material::SavedProperties& saved = material->GetSavedProperties();
    std::vector<Hash128> entries;
    entries.reserve(saved.m_TexEnvs.size() + saved.m_Floats.size() + saved.m_Colors.size());
    // The texture itself is left out: only how it is placed changes the GI input.
    for (const auto& [id, texEnv] : saved.m_TexEnvs)
    {
        // The name's hash seeds the hash of the value, so equal values under different names stay
        // apart.
        Hash128 entry = HashEntryName(id);
        const float placement[4] = {texEnv.m_Scale.x, texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y};
        ComputeHash128(placement, sizeof(placement), entry);
        entries.push_back(entry);
    }
    for (const auto& [id, value] : saved.m_Floats)
    {
        Hash128 entry = HashEntryName(id);
        HashValue(value, entry);
        entries.push_back(entry);
    }
    for (const auto& [id, colour] : saved.m_Colors)
    {
        Hash128 entry = HashEntryName(id);
        HashColor(colour, entry);
        entries.push_back(entry);
    }
    // Sorting makes the result independent of the order in which the properties are stored.
    // Entries that compare equal are identical, so an unstable sort is enough.
    std::sort(entries.begin(), entries.end(), [](const Hash128& a, const Hash128& b) {
        return a.m_Low != b.m_Low ? a.m_Low < b.m_Low : a.m_High < b.m_High;
    });

    Hash128 hash;
    static_assert(sizeof(Hash128) == 16);
    if (!entries.empty())
        ComputeHash128(entries.data(), entries.size() * sizeof(Hash128), hash);
    HashValue(material->GetLightmapFlags(), hash);
    const std::string& keywords = material->GetShaderKeywordsText();
    ComputeHash128(keywords.data(), keywords.size(), hash);
    return hash;
}

ColorRGBA GetGIAmbientColors(GIAmbientColor which)
{
    const RenderSettings* settings = GetRenderSettings();
    if (settings == nullptr)
        return ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    return AmbientSource(*settings, which) * settings->GetAmbientIntensity();
}

ColorRGBA GetGIAmbientColorsLinear(GIAmbientColor which)
{
    const ColorRGBA c = GetGIAmbientColors(which);
    // The curve is applied after the intensity, the same order in which ConvertEnvironmentFace
    // applies its scale; alpha is passed on unconverted.
    return ColorRGBA(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a);
}

// The branches must follow RenderEnvironment: an input that changes the rendered faces but is
// missing here would leave the old faces in use.
Hash128 ComputeGIEnvironmentHash()
{
    const RenderSettings* settings = GetRenderSettings();
    if (settings == nullptr)
        return Hash128();
    const float intensity = settings->GetAmbientIntensity();
    // Written as a negated test so that NaN also counts as no light.
    if (!(intensity > 0.0f))
        return Hash128();
    const int32_t linear = LinearFlag();
    const int32_t mode = settings->GetAmbientMode();
    Hash128 hash;
    const Material* skybox = mode == kAmbientSkybox ? settings->GetSkyboxMaterial() : nullptr;
    if (skybox != nullptr)
    {
        // This is the sun's local −Z axis, turned into world space below; without a sun, or with
        // one lacking a transform, it stays unrotated.
        Vector3f direction(0.0f, 0.0f, -1.0f);
        if (Light* sun = settings->GetSun())
            if (GameObject* gameObject = sun->GetGameObjectPtr())
                if (Transform* transform = gameObject->QueryTransform())
                    direction = RotateVectorByQuaternion(transform->GetRotation(), direction);
        const Hash128 sunHash = HashQuantizedVector3(direction.x, direction.y, direction.z);
        hash = ComputeGIMaterialHash(skybox);
        HashValue(sunHash, hash);
        HashValue(linear, hash);
        HashValue(intensity, hash);
    }
    else if (mode == kAmbientTrilight)
    {
        HashColor(GetGIAmbientColorsLinear(kGIAmbientSky), hash);
        HashColor(GetGIAmbientColorsLinear(kGIAmbientEquator), hash);
        HashColor(GetGIAmbientColorsLinear(kGIAmbientGround), hash);
        HashValue(linear, hash);
        HashValue(intensity, hash);
    }
    else
    {
        // Reached by the flat mode and also by the skybox mode with no skybox set. Black is the
        // same in both colour spaces, so the colour and the flag are then left out.
        const ColorRGBA sky = GetGIAmbientColorsLinear(kGIAmbientSky);
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
        {
            HashColor(sky, hash);
            HashValue(linear, hash);
        }
        HashValue(intensity, hash);
    }
    HashValue(kEnvironmentHashSalt, hash);
    return hash;
}

Hash128 ComputeGILightHash(const Light& light)
{
    const SharedLightData& data = light.GetLightData();
    Hash128 hash;
    HashValue(data.m_Type, hash);
    // A copy, so clearing the translation does not touch the light's own data.
    Matrix4x4f worldToLocal = data.m_WorldToLocal;
    if (data.m_Type == kLightDirectional)
    {
        // A directional light lights the same wherever it stands.
        worldToLocal.m_Data[12] = 0.0f;
        worldToLocal.m_Data[13] = 0.0f;
        worldToLocal.m_Data[14] = 0.0f;
        worldToLocal.m_Data[15] = 1.0f;
    }
    HashValue(HashQuantizedMatrix(worldToLocal), hash);
    // From here on raw values are hashed, so even the smallest change of range, colour or
    // intensity counts, unlike in the quantised matrix.
    HashValue(data.m_Range, hash);
    HashValue(data.m_SpotAngle, hash);
    HashColor(data.m_Color, hash);
    HashValue(data.m_Intensity, hash);
    HashValue(light.GetBounceIntensity(), hash);
    HashValue(data.m_Shadows.m_Type, hash);
    // These 16 zero bytes still advance the hash; dropping them or joining the three calls into
    // one would change the hash of every light.
    const int32_t zero32 = 0;
    const int64_t zero64 = 0;
    HashValue(zero32, hash);
    HashValue(zero32, hash);
    HashValue(zero64, hash);
    return hash;
}

// Appends to the list without clearing it and returns how many lights were added, not the list's
// length.
size_t CollectRealtimeGILights(std::vector<Light*>& lights, int32_t bakeModeMask)
{
    size_t added = 0;
    const LightManager& manager = GetLightManager();
    for (Light* light = manager.GetFirst(); light != nullptr; light = manager.GetNext(*light))
    {
        const GameObject* gameObject = light->GetGameObjectPtr();
        if (!light->GetEnabled() || light->IsPersistent() || gameObject == nullptr || !gameObject->IsActiveInHierarchy())
            continue;
        const SharedLightData& data = light->GetLightData();
        // Area lights count as baked whatever their own setting says.
        const int32_t bakeMode = data.m_Type == kLightArea ? kBakeModeBaked : data.m_Lightmapping;
        // All bits of the light's mode must be in the mask: with mask 1, mode 1 passes, modes 2
        // and 3 do not, and mode 0 passes under every mask.
        if ((bakeMode & bakeModeMask) != bakeMode)
            continue;
        lights.push_back(light);
        ++added;
    }
    return added;
}

MeshRenderer* FindMeshRendererByInstanceID(int32_t instanceID)
{
    Object* object = FindInObjectIDMap(instanceID);
    // The class is compared exactly before the cast, so an id that belongs to an object of another
    // class gives null, just as an unknown id does.
    return object != nullptr && object->GetClassID() == kMeshRendererClassID ? static_cast<MeshRenderer*>(object)
                                                                             : nullptr;
}

Light* FindLightByInstanceID(int32_t instanceID)
{
    Object* object = FindInObjectIDMap(instanceID);
    return object != nullptr && object->GetClassID() == kLightClassID ? static_cast<Light*>(object) : nullptr;
}
} // namespace Nuvra
