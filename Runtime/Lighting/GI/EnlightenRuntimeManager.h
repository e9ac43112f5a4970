#pragma once
// EnlightenRuntimeManager: the one owner of realtime global illumination.
// It keeps the GI data of the loaded scenes, adds their systems and probe
// sets to the kit's update manager, feeds the kit every frame with what
// changed (lights, environment, albedo, solver settings) and publishes the
// kit's output: realtime lightmap atlases to LightmapSettings and probe
// coefficients to the light probes.
//
//   InstallEnlightenRuntime();              // lighting module start-up: giUpdate, the registry slot
//   GetEnlightenRuntime()->OnSceneLoaded(handle);
//   RemoveEnlightenRuntime();               // lighting module clean-up
//
// Change detection is by 128-bit content hashes, so an unchanged frame
// costs a few hash comparisons. The kit solves on its own worker thread
// and writes into memory the engine owns; the main thread reads that
// memory (atlas uploads, published probe coefficients) only in frames where
// the previous pass has completed, before the next pass is issued, so it
// never reads memory the worker is writing. Main thread only.

#include "Platform/GIKit/KitLights.h"
#include "Platform/GIKit/KitUpdateManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/GI/AtlasedSystem.h"
#include "Runtime/Lighting/GI/GILightCommands.h"
#include "Runtime/Lighting/GI/GuidSet.h"
#include "Runtime/Lighting/GI/NuvraGPUTexture.h"
#include "Runtime/Lighting/GI/RadiosityData.h"
#include "Runtime/Lighting/GI/SystemAtlasTextures.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Nuvra
{
class EnlightenSceneMapping;
class HLRTManager;
class HLRTThreadGroup;
class LightProbes;
class Texture2D;
struct ColorRGBA;
class ImageRef;

// {data hash, GUID}: an added system or probe set.
struct GIDataSetEntry
{
    Hash128 m_Key;
    Hash128 m_Guid;
};

// The worker threads for the percentage m_RuntimeCPUUsage of the processors:
// at least 1, at most processorCount.
int32_t ComputeWorkerThreadCount(int32_t runtimeCPUUsage, int32_t processorCount);
// "A/B/Level1.x" -> "A/B/GI/Level1".
EngineString GetSceneGIDataFolder(const char* scenePath);

class EnlightenRuntimeManager final : public IEnlighten, public IAtlasOutputSource
{
public:
    static constexpr int32_t kEnvironmentResolution = 8;

    explicit EnlightenRuntimeManager(int32_t processorCount);
    ~EnlightenRuntimeManager() override;
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    // IEnlighten
    bool UpdateEmissiveColor(int32_t rendererInstanceID, const ColorRGBA& color) override;
    bool MarkRendererForAlbedoUpdate(int32_t rendererInstanceID) override;
    void OnSceneLoaded(int32_t sceneHandle) override;
    void UpdateSceneGIData(const char* dataFolder) override;
    void MarkAllSystemsForAlbedoUpdate() override;

    // The per-frame step (the frame loop's giUpdate).
    void Update();

    // IAtlasOutputSource (the systems' output textures).
    uint8_t* AcquireAtlasOutput(const Hash128& systemGuid, SystemAtlasTextures*& record, int outputIndex) override;
    int32_t GetAtlasRowBytes(const Hash128& systemGuid) override;

    // --- What the GI preview, the tests and the player's log read -----------
    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    int32_t GetWorkerThreadCount() const { return m_WorkerThreadCount; }
    int32_t GetUpdateManagerGeneration() const { return m_UpdateManagerGeneration; }
    const GuidSet<GIDataSetEntry>& GetSystemSet() const { return m_SystemSet; }
    const GuidSet<GIDataSetEntry>& GetProbeSetSet() const { return m_ProbeSetSet; }
    const GuidSet<LightSetEntry>& GetLightSet() const { return m_LightSet; }
    const RadiosityDataStore& GetStore() const { return m_Store; }
    RadiosityDataStore& GetStore() { return m_Store; }
    const dynamic_array<SphericalHarmonicsL2>& GetProbeOutput() const { return m_ProbeOutput; }
    const Hash128& GetLastEnvironmentHash() const { return m_LastEnvironmentHash; }
    const float* GetEnvironmentBuffer() const { return m_EnvironmentBuffer; }
    int32_t GetAlbedoUpdateCounter() const { return m_AlbedoUpdateCounter; }
    int32_t GetOutputUploadCounter() const { return m_OutputUploadCounter; }
    const std::vector<Hash128>& GetPendingAlbedo() const { return m_PendingAlbedo; }
    const std::vector<Hash128>& GetAlbedoIssue() const { return m_AlbedoIssue; }
    AtlasedSystem* FindAddedSystem(const Hash128& systemGuid) const;
    // The atlas record of the system with that radiosity hash, through the
    // current system set; null when it has none.
    SystemAtlasTextures* GetSystemAtlasByRadiosityHash(const Hash128& radiosityHash) const;
    Texture2D* GetSystemTexture(const Hash128& radiosityHash, int slot) const;
    const GIAtlasMap& GetAtlases() const { return m_Atlases; }
    GIAtlasMap& GetAtlases() { return m_Atlases; }
    bool IsSystemHash(const Hash128& guid) const { return m_SystemHashes.count(guid) != 0; }

    // --- Albedo, emission and environment -----------------------------------
    bool RenderSystemAlbedo(const Hash128& systemGuid);
    bool IssueAlbedoUpdate(const Hash128& systemGuid);
    void UpdateEnvironment();
    // Six faces +X, −X, +Y, −Y, +Z, −Z of r × r float RGBA texels; false
    // without a buffer or when the sky cannot be rendered.
    bool RenderEnvironment(int32_t resolution, float* buffer);

private:
    void CreateUpdateManager();
    void DestroyUpdateManager();
    void RefreshWorkerProperties(bool force);
    void SyncWithLoadedData();
    void LoadSystemData(const GuidSet<GuidSetKey>& wanted, const char* folder);
    void LoadProbeSetData(const GuidSet<GuidSetKey>& wanted, const char* folder);
    void ApplySystemSet(const GuidSet<GuidSetKey>& wanted, bool unload);
    void ApplyProbeSetSet(const GuidSet<GuidSetKey>& wanted, bool unload);
    void ApplySystemChanges(const GuidSetDifference<GIDataSetEntry>& d);
    void ApplyProbeSetChanges(const GuidSetDifference<GIDataSetEntry>& d);
    bool AddSystem(const Hash128& hash);
    bool AddProbeSet(const Hash128& hash);
    void ResizeProbeOutput(int32_t count);
    void PublishProbeOutput();
    void PublishOutputTextures();
    void RenderPendingAlbedo();
    void UpdateLights();
    bool UpdateLight(const Hash128& guid, const Light& light);
    void Flush();
    static void AddSorted(std::vector<Hash128>& list, const Hash128& guid);

    std::vector<Hash128> m_PendingAlbedo;
    std::vector<Hash128> m_AlbedoIssue;
    int32_t m_AlbedoUpdateCounter = 0;
    int32_t m_OutputUploadCounter = 0;
    RadiosityDataStore m_Store;
    int32_t m_WorkerThreadCount = 1;
    int32_t m_UpdateManagerGeneration = 0;
    HLRTManager* m_UpdateManager = nullptr;
    HLRTThreadGroup* m_ThreadGroup = nullptr;
    GIKit::WorkerProperties m_WorkerProperties;
    NuvraGPUTextureAllocator m_TextureAllocator;
    std::map<Hash128, Hash128, HashLess> m_SystemHashes;
    std::map<Hash128, AtlasedSystem*, HashLess> m_AddedSystems;
    GIAtlasMap m_Atlases;
    GuidSet<LightSetEntry> m_LightSet;
    // What UpdateLights gathers each frame.
    std::vector<Light*> m_LightScratch;
    GuidSet<LightSetEntry> m_WantedLights;
    std::map<Hash128, GIKit::ProbeSet*, HashLess> m_AddedProbeSets;
    // What the kit's probe sets write into (worker side during a pass) and
    // what the light probes read (copied from it when a pass completed).
    std::vector<float> m_ProbeSolveOutput;
    dynamic_array<SphericalHarmonicsL2> m_ProbeOutput;
    GuidSet<GIDataSetEntry> m_SystemSet;
    GuidSet<GIDataSetEntry> m_ProbeSetSet;
    Hash128 m_LastEnvironmentHash;
    float* m_EnvironmentBuffer = nullptr;
    int32_t m_EnvironmentBufferSize = 0;
    Hash128 m_EnvironmentGuid{0, 8};
    int32_t m_ProcessorCount;
    std::unique_ptr<GIKit::LightAttenuationTable> m_AttenuationTable;
    // The light probes asset the probe output was last given to.
    int32_t m_PublishedProbesID = 0;
};

EnlightenRuntimeManager* GetRuntimeManager();
bool IsRuntimeManagerCreated();
// Creates the manager, publishes it as the registry's realtime GI runtime
// and fills the frame loop's giUpdate; the removal undoes all three.
void InstallEnlightenRuntime();
void RemoveEnlightenRuntime();
} // namespace Nuvra
