#pragma once
// LightmapSettings: a scene's baked lighting and its realtime GI
// description: the lightmap textures, the light-probes asset, the
// lightmaps mode, the GI settings and the scene mapping. Every scene file
// stores one; the current one (manager-table entry 25) holds the combined
// data of every loaded scene: an additive load appends the loaded scene's
// lightmaps and GI records and shifts its renderers' indices, unloading a
// scene removes them again and shifts the renderers that remain, and a
// change of active scene moves the combined data along.
//
//   LightmapSettings* settings = GetLightmapSettings();   // null without a scene manager
//   settings->AppendLightmaps(sceneHandle, lightmaps);
//   const LightmapTextureIDPair* ids = settings->GetLightmapTextureIDs();
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GISettings.h"
#include "Runtime/Lighting/SceneRange.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class LightProbes;
class LoadedObjectQueue;
class RuntimeScene;
class Texture2D;

// One lightmap slot: the colour lightmap and the indirect one; either may
// be empty.
struct LightmapData
{
    static constexpr const char* kTypeName = "LightmapData";
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The device texture IDs a lightmapped renderer binds.
struct LightmapTextureIDPair
{
    uint32_t m_Color = 0;
    uint32_t m_Indirect = 0;
};

// The GI output textures of one realtime atlas.
struct RealtimeAtlasTextureIDs
{
    uint32_t m_Color = 0;
    uint32_t m_Directionality = 0;
    uint32_t m_Normal = 0;
};

class LightmapSettings : public LevelGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager)
public:
    static constexpr int kVersion = 6;
    // At most 0xFFFD lightmaps: 0xFFFE and 0xFFFF are renderer markers.
    static constexpr int32_t kMaxLightmapCount = 0xFFFD;

    LightmapSettings(MemLabel label, ObjectCreationMode mode);

    // Adds the scene callbacks to their global arrays; the clean-up removes them.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;

    // --- Lightmaps --------------------------------------------------------
    // A copy replaces the list; the scene ranges are forgotten.
    void SetLightmaps(const dynamic_array<LightmapData>& lightmaps);
    // Appends and records the scene's range; more than the limit in total
    // is refused with an error and nothing changes.
    void AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps);
    // Removes the scene's first range; the remap for renderer indices.
    LightmapRemap RemoveSceneLightmaps(int32_t sceneHandle);
    void RebuildLightmapTextureIDs();
    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    const dynamic_array<SceneRange>& GetLightmapSceneRanges() const { return m_LightmapSceneRanges; }
    const LightmapTextureIDPair* GetLightmapTextureIDs() const { return m_LightmapTextureIDs.data(); }
    size_t GetLightmapTextureIDCount() const { return m_LightmapTextureIDs.size(); }

    // --- Realtime GI ------------------------------------------------------
    // A copy of count triples (none for 0).
    void SetRealtimeAtlasTextureIDs(const RealtimeAtlasTextureIDs* ids, int32_t count);
    const RealtimeAtlasTextureIDs* GetRealtimeAtlasTextureIDs() const { return m_RealtimeAtlasTextureIDs.data(); }
    int32_t GetRealtimeAtlasTextureIDCount() const { return static_cast<int32_t>(m_RealtimeAtlasTextureIDs.size()); }
    EnlightenSceneMapping& GetSceneMapping() { return m_EnlightenSceneMapping; }
    const EnlightenSceneMapping& GetSceneMapping() const { return m_EnlightenSceneMapping; }
    GISettings& GetGISettings() { return m_GISettings; }
    const GISettings& GetGISettings() const { return m_GISettings; }

    // --- Light probes -----------------------------------------------------
    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes);
    int32_t GetLightProbesInstanceID() const { return m_LightProbes.GetInstanceID(); }
    bool HasLightProbePositions() const;
    bool HasLightProbeTetrahedra() const;
    // Callers test HasLightProbeTetrahedra first; without probes the
    // coefficients are zero and the hint is left alone.
    void InterpolateLightProbes(const Vector3f& position, int32_t& hint, SphericalHarmonicsL2& out) const;
    bool GetLightProbeCoefficients(int32_t index, SphericalHarmonicsL2& out) const;

    // --- Modes and decode values ------------------------------------------
    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }
    // Not stored: what the render loops run with (initially 1).
    int32_t GetRuntimeLightmapMode() const { return m_RuntimeLightmapMode; }
    void SetRuntimeLightmapMode(int32_t mode) { m_RuntimeLightmapMode = mode; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    void SetRuntimeCPUUsage(int32_t percent) { m_RuntimeCPUUsage = percent; }
    Vector4f GetLightmapDecodeValues() const;

    // --- Scene callbacks --------------------------------------------------
    void ResetSceneRanges(int32_t sceneHandle);
    // The additive load's merge: loadedSettings is the loaded scene's own
    // manager, renderers the loaded objects that derive from Renderer.
    void MergeLoadedScene(int32_t sceneHandle, const LightmapSettings* loadedSettings,
                          const dynamic_array<Object*>& loadedObjects);
    static void OnSceneLoaded(int32_t sceneHandle, LoadedObjectQueue& loadData, int loadMode);
    static void OnSceneUnloading(int32_t sceneHandle);
    static void OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next);
    // The active-scene change between two managers (exposed for the tests).
    static void MoveCombinedData(LightmapSettings& previous, LightmapSettings& next);

protected:
    ~LightmapSettings() override = default;

private:
    dynamic_array<LightmapTextureIDPair> m_LightmapTextureIDs;
    dynamic_array<RealtimeAtlasTextureIDs> m_RealtimeAtlasTextureIDs;
    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps;
    dynamic_array<SceneRange> m_LightmapSceneRanges;
    int32_t m_LightmapsMode = 1;
    GISettings m_GISettings;
    EnlightenSceneMapping m_EnlightenSceneMapping;
    int32_t m_RuntimeCPUUsage = 25;
    int32_t m_RuntimeLightmapMode = 1;
};

// Manager-table entry 25; null while no scene manager is loaded.
LightmapSettings* GetLightmapSettings();
// The GI settings of the current LightmapSettings; the defaults without one.
const GISettings& GetGISettings();
// (5, 0.45454547, 0, 0) in gamma colour space, (5, 1, 0, 0) otherwise (also
// when no player settings exist).
Vector4f GetRealtimeLightmapDecodeValues();
// The current light probes; null without usable ones.
LightProbes* GetCurrentLightProbes();
} // namespace Nuvra
