/*
 * Combines the lightmaps, realtime GI records and probes of the loaded scenes in the current
 * manager. The scene callbacks drive it: a load either merges the new scene's manager into the
 * current one or assigns the existing list to the new scene, an unload cuts the scene's range out
 * and remaps the remaining renderers, and a change of active scene copies the data to the next
 * manager. Scene ranges record which part of the list belongs to which scene, so they must change
 * together with it. The texture ID array mirrors the list slot by slot and is rebuilt after each
 * change to it.
 */
#include "Runtime/Lighting/LightmapSettings.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "Runtime/Textures/Texture2D.h"

namespace Nuvra
{
namespace
{
// The additive modes of the scene load: plain additive and the additive
// load that only brings the scene's managers.
constexpr int kAdditiveManagersLoadMode = 5;
// Realtime indices from here up are markers, not slots, and must not be shifted: 0xFFFF plus a
// base of 3 would wrap to 2 in 16 bits and select a real atlas.
constexpr uint16_t kLightmapMarkerFirst = 0xFFFE;

// An empty or unresolved reference yields the black texture, so a slot without an indirect
// lightmap still has something to bind.
uint32_t TextureIDOrBlack(const PPtr<Texture2D>& reference)
{
    const Texture2D* texture = reference;
    if (texture != nullptr)
        return static_cast<uint32_t>(texture->GetTextureID());
    return static_cast<uint32_t>(GetBlackTextureID());
}

// Returns null for a missing scene, an empty manager slot or an object of another class; the class
// test is what makes the cast below valid.
LightmapSettings* LightmapSettingsOfScene(const RuntimeScene* scene)
{
    if (scene == nullptr)
        return nullptr;
    Object* manager = scene->GetLevelManager(kLightmapSettingsIndex);
    if (manager == nullptr || !IsDerivedFrom(manager->GetClassID(), ClassIDs::LightmapSettings))
        return nullptr;
    return static_cast<LightmapSettings*>(manager);
}

// Lightmap indices of renderers loaded with an additive scene move behind
// the lightmaps and atlases already present.
void ShiftLoadedRendererIndices(const dynamic_array<Object*>& loadedObjects, uint32_t lightmapBase,
                                uint32_t atlasBase)
{
    for (Object* object : loadedObjects)
    {
        if (object == nullptr || !IsDerivedFrom(object->GetClassID(), ClassIDs::Renderer))
            continue;
        Renderer& renderer = *static_cast<Renderer*>(object);
        const uint16_t lightmap = renderer.GetLightmapIndex();
        // With 3 lightmaps already present, a renderer stored with index 2 moves to 5, the slot
        // its lightmap gets when the loaded list is appended.
        if (lightmap <= kMaxLightmapSlotIndex)
            renderer.SetLightmapIndex(static_cast<uint16_t>(lightmap + lightmapBase), false);
        const uint16_t realtime = renderer.GetRealtimeLightmapIndex();
        if (realtime < kLightmapMarkerFirst)
            renderer.SetLightmapIndex(static_cast<uint16_t>(realtime + atlasBase), true);
    }
}
} // namespace

template <class TransferFunction> void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

LightmapSettings::LightmapSettings(MemLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_LightmapTextureIDs(kMemNewDelete), m_RealtimeAtlasTextureIDs(kMemNewDelete),
      m_Lightmaps(label), m_LightmapSceneRanges(label), m_EnlightenSceneMapping(label)
{
}

void LightmapSettings::InitializeClass()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_SceneIntegratingAfterAwake.Register(&LightmapSettings::OnSceneLoaded);
    callbacks.m_SceneUnloading.Register(&LightmapSettings::OnSceneUnloading);
    callbacks.m_ActiveSceneChanged.Register(&LightmapSettings::OnActiveSceneChanged);
}

void LightmapSettings::CleanupClass()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_SceneIntegratingAfterAwake.Unregister(&LightmapSettings::OnSceneLoaded);
    callbacks.m_SceneUnloading.Unregister(&LightmapSettings::OnSceneUnloading);
    callbacks.m_ActiveSceneChanged.Unregister(&LightmapSettings::OnActiveSceneChanged);
}

void LightmapSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    RebuildLightmapTextureIDs();
}

void LightmapSettings::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_LightmapsMode = 1;
    m_GISettings.ResetToDefaults();
    m_RuntimeCPUUsage = 25;
}

// The old ranges describe slots of the replaced list, so they are dropped. Until a later append or
// reset records new ones, unloading a scene removes no lightmaps from this list.
void LightmapSettings::SetLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    m_LightmapSceneRanges.clear();
    RebuildLightmapTextureIDs();
}

// The count is tested before anything is added, so a refused call leaves the list, the ranges and
// the IDs as they were. An empty list records no range. The argument must not be this manager's
// own list, which grows while the argument is being iterated.
void LightmapSettings::AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps)
{
    const int64_t n = static_cast<int64_t>(lightmaps.size());
    if (n < 1)
        return;
    const int64_t present = static_cast<int64_t>(m_Lightmaps.size());
    if (n + present > kMaxLightmapCount)
    {
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ",
                                 static_cast<int>(n), kMaxLightmapCount)
                        .c_str());
        return;
    }
    for (const LightmapData& lightmap : lightmaps)
        m_Lightmaps.push_back(lightmap);
    // The range starts at the old size: appending 3 lightmaps to 2 records first 2, count 3.
    m_LightmapSceneRanges.push_back(SceneRange{sceneHandle, static_cast<int32_t>(present), static_cast<int32_t>(n)});
    RebuildLightmapTextureIDs();
}

// Suppose the ranges are A (first 0, count 2), B (2, 3) and C (5, 1). Removing B erases slots 2 to
// 4, moves C's first to 2 and returns a remap made from 5 and -3, which takes a renderer of C from
// 5 to 2. The caller has to apply the remap, since no renderer is touched here.
LightmapRemap LightmapSettings::RemoveSceneLightmaps(int32_t sceneHandle)
{
    const int32_t rangeIndex = FindSceneRangeIndex(m_LightmapSceneRanges, sceneHandle);
    if (rangeIndex < 0)
        return kNoLightmapRemap;
    // A copy, because the entry is erased below while its first index and count are still needed
    // for the later ranges and the remap.
    const SceneRange range = m_LightmapSceneRanges[static_cast<size_t>(rangeIndex)];
    const bool lastRange = static_cast<size_t>(rangeIndex) + 1 == m_LightmapSceneRanges.size();
    // A range always lies inside the list it was recorded for; clamp anyway
    // so a list replaced behind the ranges' back cannot be erased past its end.
    const size_t first = std::min<size_t>(static_cast<size_t>(std::max(range.m_First, 0)), m_Lightmaps.size());
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(range.m_Count, 0)), m_Lightmaps.size() - first);
    EraseElements(m_Lightmaps, first, count);
    EraseElements(m_LightmapSceneRanges, static_cast<size_t>(rangeIndex), 1);
    // After the erase, the range that followed the removed one sits at rangeIndex, so the loop
    // starts there and not one further.
    for (size_t i = static_cast<size_t>(rangeIndex); i < m_LightmapSceneRanges.size(); ++i)
        m_LightmapSceneRanges[i].m_First -= range.m_Count;
    RebuildLightmapTextureIDs();
    // Ranges are recorded in list order, so nothing lies behind the last one and no renderer index
    // has to move.
    if (lastRange)
        return kNoLightmapRemap;
    return MakeLightmapRemap(static_cast<uint32_t>(range.m_First + range.m_Count), -range.m_Count);
}

// The IDs are stored as plain values and do not follow the references by themselves, so every path
// that changes m_Lightmaps has to end here.
void LightmapSettings::RebuildLightmapTextureIDs()
{
    m_LightmapTextureIDs.clear();
    m_LightmapTextureIDs.resize(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_LightmapTextureIDs[i].m_Color = TextureIDOrBlack(m_Lightmaps[i].m_Lightmap);
        m_LightmapTextureIDs[i].m_Indirect = TextureIDOrBlack(m_Lightmaps[i].m_IndirectLightmap);
    }
}

// The old IDs are cleared first, so a null pointer or a count of zero or less leaves the array
// empty.
void LightmapSettings::SetRealtimeAtlasTextureIDs(const RealtimeAtlasTextureIDs* ids, int32_t count)
{
    m_RealtimeAtlasTextureIDs.clear();
    if (ids == nullptr || count <= 0)
        return;
    m_RealtimeAtlasTextureIDs.assign(ids, ids + count);
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    return m_LightProbes;
}

void LightmapSettings::SetLightProbes(LightProbes* probes)
{
    m_LightProbes = probes;
}

bool LightmapSettings::HasLightProbePositions() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetProbeCount() > 0;
}

// Differs from the position test for an asset whose indices were refused: it has lost its cells,
// so it can't be interpolated even if it still has probes.
bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetTetrahedraCount() > 0;
}

void LightmapSettings::InterpolateLightProbes(const Vector3f& position, int32_t& hint,
                                              SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
    {
        out.Clear();
        return;
    }
    Vector4f weights;
    float t = 0.0f;
    // The weights and t are needed only by the call and are dropped; the caller gets the
    // coefficients and the updated hint. The indirect output scale is passed as the realtime
    // scale, so it applies to the realtime part and not to the baked one.
    probes->Interpolate(position, hint, weights, t, out, m_GISettings.m_IndirectOutputScale);
}

// False means only that there is no probe asset. The index is passed on unchecked, so true does
// not tell the caller that it was in range.
bool LightmapSettings::GetLightProbeCoefficients(int32_t index, SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
    {
        out.Clear();
        return false;
    }
    probes->GetProbeCoefficients(index, out, m_GISettings.m_IndirectOutputScale);
    return true;
}

// Only the first slot's colour lightmap is examined, and its values serve for the whole list, so
// lightmaps with mixed encodings can't be told apart here. Without a texture in that slot the
// values for usage mode 0, not linear, are returned.
Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    if (!m_Lightmaps.empty())
    {
        const Texture2D* texture = m_Lightmaps[0].m_Lightmap;
        if (texture != nullptr)
        {
            // Both conditions are needed: a linear project may still hold a texture stored with
            // colour space 0, which is then decoded as not linear.
            const bool linear = GetActiveColorSpace() == kLinearColorSpace && texture->GetStoredColorSpace() != 0;
            return GetTextureHDRDecodeValues(texture->GetUsageMode(), linear);
        }
    }
    return GetTextureHDRDecodeValues(0, false);
}

// After a load that is not additive, the whole list belongs to the loaded scene: 4 lightmaps give
// one range with first 0 and count 4. The ranges are not serialized, so without this step a later
// unload would find no lightmaps to remove for the scene.
void LightmapSettings::ResetSceneRanges(int32_t sceneHandle)
{
    m_EnlightenSceneMapping.ResetSceneRanges(sceneHandle);
    if (m_Lightmaps.empty())
        return;
    m_LightmapSceneRanges.clear();
    m_LightmapSceneRanges.push_back(SceneRange{sceneHandle, 0, static_cast<int32_t>(m_Lightmaps.size())});
}

void LightmapSettings::MergeLoadedScene(int32_t sceneHandle, const LightmapSettings* loaded,
                                        const dynamic_array<Object*>& loadedObjects)
{
    // A scene without its own manager has nothing to merge. Merging the manager into itself would
    // append its list to itself.
    if (loaded == nullptr || loaded == this)
        return;
    if (!loaded->m_Lightmaps.empty() || !loaded->m_EnlightenSceneMapping.m_Systems.empty())
    {
        // A different mode only causes a warning; the lightmaps are still appended and the current
        // mode stays in force.
        if (loaded->m_LightmapsMode != m_LightmapsMode)
        {
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                       "Current: %d. Loaded: %d. Will use: %d.",
                                       m_LightmapsMode, loaded->m_LightmapsMode, m_LightmapsMode)
                              .c_str());
        }
        // Both bases must be read before the append and AddScene below, because they are the slots
        // where the loaded scene's entries will start. Read afterwards, they would count those
        // entries too and shift the renderers too far.
        const uint32_t lightmapBase = static_cast<uint32_t>(m_Lightmaps.size());
        const uint32_t atlasBase = static_cast<uint32_t>(m_EnlightenSceneMapping.m_SystemAtlases.size());
        if (lightmapBase != 0 || atlasBase != 0)
            ShiftLoadedRendererIndices(loadedObjects, lightmapBase, atlasBase);
        AppendLightmaps(sceneHandle, loaded->m_Lightmaps);
        if (!loaded->m_EnlightenSceneMapping.m_Systems.empty())
            m_EnlightenSceneMapping.AddScene(sceneHandle, loaded->m_EnlightenSceneMapping);
    }
    // The last loaded scene with probes wins.
    if (loaded->HasLightProbePositions())
        m_LightProbes = loaded->m_LightProbes;
}

// Acts on the current manager, while the loaded scene's own manager serves only as the source of
// an additive merge. The GI runtime is told last, when the combined mapping already includes the
// new scene.
void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, LoadedObjectQueue& loadData, int loadMode)
{
    LightmapSettings* current = GetLightmapSettings();
    if (current == nullptr)
        return;
    if (loadMode == kSceneLoadAdditive || loadMode == kAdditiveManagersLoadMode)
    {
        const RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
        const LightmapSettings* loaded =
            scenes != nullptr ? LightmapSettingsOfScene(scenes->GetSceneByHandle(sceneHandle)) : nullptr;
        dynamic_array<Object*> objects(kMemTempAlloc);
        loadData.CollectObjects(objects);
        current->MergeLoadedScene(sceneHandle, loaded, objects);
    }
    else
    {
        current->ResetSceneRanges(sceneHandle);
    }
    if (IEnlighten* runtime = GetEnlightenRuntime())
        runtime->OnSceneLoaded(sceneHandle);
}

// Lightmaps and GI systems are looked up separately, since a scene may have one without the other,
// and each gives its own remap. The runtime is updated after RemoveScene so that it works from the
// reduced mapping.
void LightmapSettings::OnSceneUnloading(int32_t sceneHandle)
{
    LightmapSettings* current = GetLightmapSettings();
    if (current == nullptr)
        return;
    LightmapRemap atlasRemap = kNoLightmapRemap;
    const int32_t range = current->m_EnlightenSceneMapping.FindSceneRange(sceneHandle);
    if (range >= 0)
    {
        atlasRemap = current->m_EnlightenSceneMapping.RemoveScene(range);
        if (IEnlighten* runtime = GetEnlightenRuntime())
            runtime->UpdateSceneGIData("");
    }
    const LightmapRemap lightmapRemap = current->RemoveSceneLightmaps(sceneHandle);
    // With both shifts zero no remaining index changes, which spares the search through all
    // renderers. This is the case when the unloaded scene was the last one in both lists.
    if (GetRemapShift(atlasRemap) == 0 && GetRemapShift(lightmapRemap) == 0)
        return;
    dynamic_array<Object*> renderers(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Renderer, renderers, false);
    for (Object* object : renderers)
    {
        // Persistent renderers keep their indices; only the others are remapped.
        if (object->IsPersistent())
            continue;
        Renderer& renderer = *static_cast<Renderer*>(object);
        renderer.SetLightmapIndex(ApplyLightmapRemap(lightmapRemap, renderer.GetLightmapIndex()), false);
        renderer.SetLightmapIndex(ApplyLightmapRemap(atlasRemap, renderer.GetRealtimeLightmapIndex()), true);
    }
}

// The data is copied, so the previous manager keeps its own. The ranges travel with the lists they
// index. The lightmaps mode, the GI settings and the CPU usage are not carried over, so the next
// scene's own values take effect. If both are the same manager, only the texture IDs are rebuilt.
void LightmapSettings::MoveCombinedData(LightmapSettings& previous, LightmapSettings& next)
{
    next.m_LightProbes = previous.m_LightProbes;
    if (&previous != &next)
    {
        next.m_Lightmaps = previous.m_Lightmaps;
        next.m_LightmapSceneRanges = previous.m_LightmapSceneRanges;
        next.m_EnlightenSceneMapping = previous.m_EnlightenSceneMapping;
        next.m_RealtimeAtlasTextureIDs = previous.m_RealtimeAtlasTextureIDs;
    }
    next.RebuildLightmapTextureIDs();
}

void LightmapSettings::OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next)
{
    LightmapSettings* from = LightmapSettingsOfScene(previous);
    LightmapSettings* to = LightmapSettingsOfScene(next);
    // Without a manager on both sides nothing is moved.
    if (from == nullptr || to == nullptr)
        return;
    MoveCombinedData(*from, *to);
}

template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    // The upgrades run after the fields are read, otherwise the reads would overwrite them. Data
    // of version 1 passes both tests, so it gets mode 1, baked lightmaps on and realtime ones off;
    // version 3 gets only mode 1, and version 4 or later keeps what was stored.
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(3))
            m_LightmapsMode = 1;
        if (transfer.IsStoredVersionAtMost(1))
        {
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(LightmapSettings)

LightmapSettings* GetLightmapSettings()
{
    Object* manager = GetManagerFromTableRaw(kLightmapSettingsIndex);
    if (manager == nullptr || !IsDerivedFrom(manager->GetClassID(), ClassIDs::LightmapSettings))
        return nullptr;
    return static_cast<LightmapSettings*>(manager);
}

const GISettings& GetGISettings()
{
    // Static so that the returned reference stays valid when there is no manager. Otherwise the
    // reference points into the current manager, so callers should fetch it again after a scene
    // change instead of keeping it.
    static const GISettings s_Defaults;
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetGISettings() : s_Defaults;
}

Vector4f GetRealtimeLightmapDecodeValues()
{
    if (GetActiveColorSpace() == kGammaColorSpace)
        return Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f);
    return Vector4f(5.0f, 1.0f, 0.0f, 0.0f);
}

LightProbes* GetCurrentLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
} // namespace Nuvra
