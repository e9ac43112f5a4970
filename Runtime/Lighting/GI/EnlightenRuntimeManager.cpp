/*
 * Runs realtime global illumination: it loads baked systems and probe sets into a store, registers
 * them with the GI kit's update manager and hands the results to rendering. Scene changes go
 * through UpdateSceneGIData, which compares what the scene mapping wants with what is present and
 * applies the difference. Update takes over the finished pass, sends albedo, environment, light
 * and worker changes, then starts the next pass. Kit objects point into the store and the solve
 * array, so they are removed and flushed before that memory is freed or moved. Install and Remove
 * connect one instance to the engine's hooks.
 */
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/GI/GITexturePreview.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/GI/HLRTThreadGroup.h"
#include "Runtime/Lighting/GI/ProbeSetPositions.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/GIModuleInterface.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadInfoSources.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// AddProbeSet addresses the solve array in floats and Update copies it byte for byte into
// SphericalHarmonicsL2 values, so both layouts must have the same size.
static_assert(sizeof(SphericalHarmonicsL2) == GIKit::kProbeCoefficientCount * sizeof(float));

EnlightenRuntimeManager* s_RuntimeManager = nullptr;

// ToGuid and ToHash must keep the same half order: GUIDs go out to the kit through one and come
// back through the other, and the results are used as map keys.
GIKit::Guid ToGuid(const Hash128& hash)
{
    return GIKit::Guid{hash.m_Low, hash.m_High};
}

Hash128 ToHash(const GIKit::Guid& guid)
{
    return Hash128{guid.m_A, guid.m_B};
}

bool IsRealtimeGIEnabled()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && settings->GetGISettings().m_EnableRealtimeLightmaps;
}

const EnlightenSceneMapping* GetCurrentSceneMapping()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetSceneMapping() : nullptr;
}

void RuntimeUpdateHook()
{
    if (s_RuntimeManager != nullptr)
        s_RuntimeManager->Update();
}
} // namespace

// Turns a CPU usage percentage into a thread count, rounded down and never below one. With 25
// percent, 8 processors give 2 threads, while 2 processors give 0.5, which truncates to 0 and is
// raised to 1. Percentages outside 0 to 100 are clamped first.
int32_t ComputeWorkerThreadCount(int32_t runtimeCPUUsage, int32_t processorCount)
{
    const float share = std::clamp(float(runtimeCPUUsage) / 100.0f, 0.0f, 1.0f);
    int32_t n = static_cast<int32_t>(float(processorCount) * share);
    n = std::min(n, processorCount);
    return n > 1 ? n : 1;
}

// The data sits in a GI folder beside the scene, under the scene's name without its extension:
// Levels/Cave.scene gives Levels/GI/Cave.
EngineString GetSceneGIDataFolder(const char* scenePath)
{
    const EngineString folder = JoinPath(DeleteLastPathComponent(scenePath).c_str(), "GI");
    return JoinPath(folder.c_str(), StripPathExtension(PathLastComponent(scenePath).c_str()).c_str());
}

// Creates no threads and no update manager; those come with the first UpdateSceneGIData. The
// processor count is kept because Update works out the thread count again each time it runs with
// realtime GI on.
EnlightenRuntimeManager::EnlightenRuntimeManager(int32_t processorCount)
    : m_ProbeOutput(kMemGI), m_ProcessorCount(processorCount)
{
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // The light probes asset was given a raw pointer into m_ProbeOutput, so it must drop it before
    // the array dies. The asset is looked up by ID because it may have been unloaded since it was
    // published.
    if (auto* probes = m_PublishedProbesID != 0 ? dynamic_cast<LightProbes*>(FindInObjectIDMap(m_PublishedProbesID))
                                                : nullptr)
        probes->SetRealtimeCoefficients(nullptr, 0);
    m_PublishedProbesID = 0;
    const GuidSet<GuidSetKey> none;
    ApplySystemSet(none, true);
    ApplyProbeSetSet(none, true);
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Update();
    m_PendingAlbedo.clear();
    m_AlbedoIssue.clear();
    m_LightSet.Clear();
    m_LastEnvironmentHash = Hash128{};
    // The update manager (and with it every system still holding an atlas
    // record) goes first, so no system outlives the record it points at.
    DestroyUpdateManager();
    m_Atlases.Clear();
    m_Store.Clear();
    GIKit::Free(m_EnvironmentBuffer, "GI environment");
    m_EnvironmentBuffer = nullptr;
}

// Keeps the list sorted and free of duplicates, so a system marked several times before the next
// update is rendered and issued once.
void EnlightenRuntimeManager::AddSorted(std::vector<Hash128>& list, const Hash128& guid)
{
    auto it = std::lower_bound(list.begin(), list.end(), guid, &GuidLess);
    if (it == list.end() || !(*it == guid))
        list.insert(it, guid);
}

// Called before memory that the kit may still be reading or writing is freed or moved. Without an
// update manager there is nothing to flush, so callers need no check of their own.
void EnlightenRuntimeManager::Flush()
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
}

// --- IEnlighten ---------------------------------------------------------------

bool EnlightenRuntimeManager::MarkRendererForAlbedoUpdate(int32_t rendererInstanceID)
{
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    const EnlightenRendererInformation* info = mapping != nullptr ? mapping->GetRendererInformation(rendererInstanceID)
                                                                  : nullptr;
    if (info == nullptr)
        return false;
    // The mapping pointer needs no check here: info can only be non-null when the mapping was. A
    // renderer the mapping doesn't know queues nothing and the call answers false.
    AddSorted(m_PendingAlbedo, mapping->GetInputSystemHashOfRenderer(rendererInstanceID));
    return true;
}

void EnlightenRuntimeManager::MarkAllSystemsForAlbedoUpdate()
{
    for (const auto& entry : m_AddedSystems)
        AddSorted(m_PendingAlbedo, entry.first);
}

void EnlightenRuntimeManager::OnSceneLoaded(int32_t sceneHandle)
{
    const RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    const RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(sceneHandle) : nullptr;
    if (scene == nullptr)
        return;
    EngineString path = scene->GetPath();
    // For a scene with a build index the path registered in the load info is preferred; the
    // scene's own path remains the fallback when that entry is empty.
    if (scene->GetBuildIndex() >= 0)
    {
        const EngineString built = GetSceneLoadInfoSources().GetScenePath(scene->GetBuildIndex());
        if (!built.empty())
            path = built;
    }
    UpdateSceneGIData(GetSceneGIDataFolder(path.c_str()).c_str());
}

// Brings store, kit and published results in line with the current scene mapping. Loading comes
// before the Apply calls because adding a system or probe set looks up its data in the store.
// Publishing comes last, since it reads the arrays and systems the earlier steps may have
// replaced.
void EnlightenRuntimeManager::UpdateSceneGIData(const char* dataFolder)
{
    Flush();
    GuidSet<GuidSetKey> wantedSystems;
    GuidSet<GuidSetKey> wantedProbeSets;
    if (const EnlightenSceneMapping* mapping = GetCurrentSceneMapping())
    {
        for (const EnlightenSystemInformation& system : mapping->m_Systems)
            wantedSystems.Insert({system.m_RadiositySystemHash});
        for (const Hash128& probeSet : mapping->m_Probesets)
            wantedProbeSets.Insert({probeSet});
    }
    // The index is rebuilt before any probe set is added, because AddProbeSet asks the asset for
    // each set's first probe.
    LightProbes* probes = GetCurrentLightProbes();
    if (probes != nullptr)
        probes->RebuildProbeSetIndex();

    // An unload names no folder: it only drops what the mapping lost.
    if (dataFolder != nullptr && dataFolder[0] != '\0')
    {
        LoadSystemData(wantedSystems, dataFolder);
        LoadProbeSetData(wantedProbeSets, dataFolder);
    }

    // An equal probe count is not enough to keep the array: other probe sets may cover other
    // ranges of it, so a differing set hash also forces a reset.
    const int32_t probeCount = probes != nullptr ? probes->GetProbeCount() : 0;
    if (probeCount != int32_t(m_ProbeOutput.size()) || !(wantedProbeSets.GetHash() == m_Store.m_LoadedProbeSets.GetHash()))
        ResizeProbeOutput(probeCount);

    if (m_UpdateManager == nullptr)
        CreateUpdateManager();
    ApplySystemSet(wantedSystems, true);
    ApplyProbeSetSet(wantedProbeSets, true);

    m_Store.Commit();
    // ApplySystemSet unloads only data whose system had been added to the kit. This pass catches
    // data that was loaded but never became a system. The hashes are gathered first, so the set
    // isn't changed while it is being walked, and one flush serves them all.
    std::vector<Hash128> unwanted;
    for (const GuidSetKey& key : m_Store.m_LoadedSystems.GetEntries())
        if (!wantedSystems.Contains(key.m_Key))
            unwanted.push_back(key.m_Key);
    if (!unwanted.empty())
        Flush();
    for (const Hash128& hash : unwanted)
        m_Store.RemoveSystem(hash);
    unwanted.clear();
    for (const GuidSetKey& key : m_Store.m_LoadedProbeSets.GetEntries())
        if (!wantedProbeSets.Contains(key.m_Key))
            unwanted.push_back(key.m_Key);
    if (!unwanted.empty())
        Flush();
    for (const Hash128& hash : unwanted)
        m_Store.RemoveProbeSet(hash);

    // Offers the kit everything the store still holds, so loaded entries whose add failed above
    // get another attempt.
    SyncWithLoadedData();
    PublishProbeOutput();

    if (IsRealtimeGIEnabled())
    {
        // Covers systems that were already present as well as new ones, so the albedo of each
        // added system is rendered again after a scene change.
        MarkAllSystemsForAlbedoUpdate();
        m_LastEnvironmentHash = Hash128{~0ull, ~0ull};
    }
    PublishOutputTextures();
}

// --- Loading ------------------------------------------------------------------

void EnlightenRuntimeManager::LoadSystemData(const GuidSet<GuidSetKey>& wanted, const char* folder)
{
    // Data already in the store is not read again, so systems shared with an earlier load cost
    // nothing here.
    for (const GuidSetKey& key : wanted.GetEntries())
    {
        const Hash128& hash = key.m_Key;
        if (m_Store.FindSystem(hash) != nullptr)
            continue;
        bool failed = false;
        // Using |= with the call on the right still runs each load after an earlier one has
        // failed, so one error covers the whole system. The rgb and ecm blocks are read only once
        // the core has loaded.
        failed |= !LoadSystemBlock(m_Store, folder, hash, "iws");
        failed |= !LoadSystemBlock(m_Store, folder, hash, "vis");
        const bool core = LoadSystemBlock(m_Store, folder, hash, "rsc");
        bool images = false;
        if (core)
        {
            const bool rgb = LoadSystemBlock(m_Store, folder, hash, "rgb");
            const bool ecm = LoadSystemBlock(m_Store, folder, hash, "ecm");
            images = rgb && ecm;
        }
        failed |= !core;
        failed |= !LoadSystemBlock(m_Store, folder, hash, "caw");
        if (failed)
            ErrorString(
                FormatString("Failed loading Enlighten system data for hash: 0x%s", Hash128ToString(hash).c_str()).c_str());
        // Only rsc, rgb and ecm decide whether the system is kept. A failed iws, vis or caw block
        // is reported above but does not remove it. Otherwise RemoveSystem drops whatever blocks
        // did get loaded.
        if (core && images)
            m_Store.m_NewlyLoadedSystems.Insert({hash});
        else
            m_Store.RemoveSystem(hash);
    }
}

void EnlightenRuntimeManager::LoadProbeSetData(const GuidSet<GuidSetKey>& wanted, const char* folder)
{
    for (const GuidSetKey& key : wanted.GetEntries())
    {
        const Hash128& hash = key.m_Key;
        if (m_Store.FindProbeSet(hash) != nullptr)
            continue;
        const bool core = LoadProbeSetBlock(m_Store, folder, hash, "rpc");
        const bool positions = LoadProbeSetBlock(m_Store, folder, hash, "pos");
        // A probe set needs both blocks. With either missing, the partly loaded entry is removed,
        // so a later load with a folder tries it again.
        if (core && positions)
            m_Store.m_NewlyLoadedProbeSets.Insert({hash});
        else
            m_Store.RemoveProbeSet(hash);
    }
}

// --- The update manager -------------------------------------------------------

void EnlightenRuntimeManager::CreateUpdateManager()
{
    // Emptying both sets without unloading keeps the data in the store but forgets what was added.
    // SyncWithLoadedData at the end then sees all of it as new and adds it to the fresh manager.
    // Without this the sets would still claim members that the new manager has never seen.
    const GuidSet<GuidSetKey> none;
    ApplySystemSet(none, false);
    ApplyProbeSetSet(none, false);
    DestroyUpdateManager();
    // A new manager knows no lights. With the set emptied, the next UpdateLights finds each wanted
    // light missing and sends it again.
    m_LightSet.Clear();
    m_LastEnvironmentHash = Hash128{};

    const LightmapSettings* settings = GetLightmapSettings();
    m_WorkerThreadCount = ComputeWorkerThreadCount(settings != nullptr ? settings->GetRuntimeCPUUsage() : 25,
                                                   m_ProcessorCount);
    m_ThreadGroup = CreateHLRTThreadGroup(m_WorkerThreadCount);
    GIKit::UpdateManagerProperties properties;
    properties.m_TextureAllocator = &m_TextureAllocator;
    properties.m_ThreadGroup = m_ThreadGroup;
    m_UpdateManager = CreateHLRTManager(properties, this);
    ++m_UpdateManagerGeneration;
    RefreshWorkerProperties(true);
    SyncWithLoadedData();
}

// The worker is flushed and stopped before its manager is destroyed, and the thread group goes
// after the manager that was created with it. The maps are cleared last because they hold pointers
// to objects the manager owned. The system and probe set sets are left alone, so callers empty
// those themselves.
void EnlightenRuntimeManager::DestroyUpdateManager()
{
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->Flush();
        m_UpdateManager->StopWorker();
        DestroyHLRTManager(m_UpdateManager);
        m_UpdateManager = nullptr;
    }
    if (m_ThreadGroup != nullptr)
    {
        DestroyHLRTThreadGroup(m_ThreadGroup);
        m_ThreadGroup = nullptr;
    }
    m_AddedSystems.clear();
    m_AddedProbeSets.clear();
}

// Sends the scales and the coherence threshold to the worker only when one of them changed or
// force is set. A new manager needs force, since m_WorkerProperties may still match the settings
// although that manager never received them. Without lightmap settings the three values are 1.
void EnlightenRuntimeManager::RefreshWorkerProperties(bool force)
{
    const LightmapSettings* settings = GetLightmapSettings();
    const GISettings defaults;
    const GISettings& gi = settings != nullptr ? settings->GetGISettings() : defaults;
    const float bounce = settings != nullptr ? gi.m_BounceScale : 1.0f;
    const float indirect = settings != nullptr ? gi.m_IndirectOutputScale : 1.0f;
    const float coherence = settings != nullptr ? gi.m_TemporalCoherenceThreshold : 1.0f;
    if (!force && m_WorkerProperties.m_State == 2 && m_WorkerProperties.m_BounceScale == bounce &&
        m_WorkerProperties.m_IndirectOutputScale == indirect &&
        m_WorkerProperties.m_TemporalCoherenceThreshold == coherence)
        return;
    m_WorkerProperties.m_UpdateRate = 0.2f;
    m_WorkerProperties.m_BounceScale = bounce;
    m_WorkerProperties.m_IndirectOutputScale = indirect;
    m_WorkerProperties.m_TemporalCoherenceThreshold = coherence;
    m_WorkerProperties.m_State = 2;
    // The values are stored even without a manager; the forced call in CreateUpdateManager
    // delivers them once there is one.
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->SetWorkerProperties(m_WorkerProperties);
    m_UpdateManager->IntegerWorkerCommand(-1);
}

void EnlightenRuntimeManager::SyncWithLoadedData()
{
    ApplySystemSet(m_Store.m_LoadedSystems, false);
    ApplyProbeSetSet(m_Store.m_LoadedProbeSets, false);
}

// --- Systems and probe sets ---------------------------------------------------

void EnlightenRuntimeManager::ApplySystemSet(const GuidSet<GuidSetKey>& wanted, bool unload)
{
    // With A and B added and B and C wanted, A is removed, C is added and B is left untouched. A
    // system whose add fails never enters m_SystemSet, so the next call with the same wanted set
    // tries it again.
    const GuidSetDifference<GIDataSetEntry> d = m_SystemSet.ComputeDifference(wanted);
    if (d.IsEmpty())
        return;
    ApplySystemChanges(d);
    if (!unload)
        return;
    // The kit system was allocated over pointers to the store's core, workspace and visibility
    // data. It has to be removed and flushed before that data is freed, which is why unloading
    // follows ApplySystemChanges.
    for (const GIDataSetEntry& removed : d.m_Removed)
    {
        Flush();
        m_Store.RemoveSystem(removed.m_Key);
    }
}

void EnlightenRuntimeManager::ApplySystemChanges(const GuidSetDifference<GIDataSetEntry>& d)
{
    // Removals run before additions because the kit removes by GUID. If new data carries the GUID
    // of the data it replaces, the opposite order would remove the system just added.
    for (const GIDataSetEntry& removed : d.m_Removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveSystem(ToGuid(removed.m_Guid));
        m_SystemHashes.erase(removed.m_Guid);
        m_AddedSystems.erase(removed.m_Guid);
        m_SystemSet.Remove(removed.m_Key);
    }
    for (const Hash128& hash : d.m_Added)
        AddSystem(hash);
    if (m_UpdateManager != nullptr)
        m_UpdateManager->IntegerWorkerCommand(-1);
}

// Returns true only once the kit has accepted the system. The bookkeeping is written after that
// point, so a failure leaves no entry in the sets or maps.
bool EnlightenRuntimeManager::AddSystem(const Hash128& hash)
{
    const EngineString text = Hash128ToString(hash);
    RadiosityData* data = m_Store.FindSystem(hash);
    if (data == nullptr || data->m_Core == nullptr)
    {
        WarningString(FormatString("Error adding Enlighten system data: %s. RadiosityData is missing.", text.c_str()).c_str());
        return false;
    }
    if (m_UpdateManager == nullptr)
        return false;
    const Hash128 guid = ToHash(data->m_Core->m_SystemGuid);
    GIKit::System* system = m_UpdateManager->AllocateSystem(data->m_Core, data->m_InputWorkspace, data->m_Visibility, 1);
    if (system == nullptr)
    {
        ErrorString(FormatString("Error adding Enlighten system %s: Failed to allocate system.", text.c_str()).c_str());
        return false;
    }
    auto* atlased = static_cast<AtlasedSystem*>(system);
    // The irradiance rectangle is acquired here, on the main thread, so the
    // kit's worker never has to make engine textures.
    atlased->CreateOutputTexture(GIKit::kOutputIrradiance, GIKit::kOutputIrradiance);
    if (!m_UpdateManager->AddSystem(system))
    {
        // Only the refused system goes: removing by GUID would take an
        // already added system of the same GUID with it.
        m_UpdateManager->DestroySystem(system);
        ErrorString(FormatString("Error adding Enlighten system %s: Failed to add system to manager.", text.c_str()).c_str());
        return false;
    }
    m_UpdateManager->SetSystemEnvironment(ToGuid(guid), ToGuid(m_EnvironmentGuid));
    // The set is keyed by the data hash and the maps by the kit's GUID, so lookups work in both
    // directions. The new system is also queued for albedo, as it has none yet.
    m_SystemSet.Insert({hash, guid});
    m_AddedSystems[guid] = atlased;
    m_SystemHashes[guid] = hash;
    AddSorted(m_PendingAlbedo, guid);
    return true;
}

void EnlightenRuntimeManager::ApplyProbeSetSet(const GuidSet<GuidSetKey>& wanted, bool unload)
{
    const GuidSetDifference<GIDataSetEntry> d = m_ProbeSetSet.ComputeDifference(wanted);
    if (d.IsEmpty())
        return;
    ApplyProbeSetChanges(d);
    if (!unload)
        return;
    // The kit's probe set reads its core and positions from the store, so the same order holds as
    // for systems: remove, flush, then free.
    for (const GIDataSetEntry& removed : d.m_Removed)
    {
        Flush();
        m_Store.RemoveProbeSet(removed.m_Key);
    }
}

void EnlightenRuntimeManager::ApplyProbeSetChanges(const GuidSetDifference<GIDataSetEntry>& d)
{
    for (const GIDataSetEntry& removed : d.m_Removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveProbeSet(ToGuid(removed.m_Guid));
        m_AddedProbeSets.erase(removed.m_Guid);
        m_SystemHashes.erase(removed.m_Guid);
        m_ProbeSetSet.Remove(removed.m_Key);
    }
    // Missing data is only warned about and skipped, so one bad probe set does not stop the
    // others. The check also lets AddProbeSet use the data and its core without testing them
    // again.
    for (const Hash128& hash : d.m_Added)
    {
        const ProbeSetData* data = m_Store.FindProbeSet(hash);
        if (data == nullptr || data->m_Core == nullptr)
        {
            WarningString(
                FormatString("Error adding Enlighten probeset %s: Data not available.", Hash128ToString(hash).c_str()).c_str());
            continue;
        }
        AddProbeSet(hash);
    }
    if (m_UpdateManager != nullptr)
        m_UpdateManager->IntegerWorkerCommand(-1);
}

// Lets the kit solve straight into this set's slice of m_ProbeSolveOutput. The slice starts at the
// set's first probe times the coefficients per probe. The caller must have made sure that the data
// and its core exist.
bool EnlightenRuntimeManager::AddProbeSet(const Hash128& hash)
{
    const ProbeSetData* data = m_Store.FindProbeSet(hash);
    LightProbes* probes = GetCurrentLightProbes();
    const int32_t first = probes != nullptr ? probes->FindProbeSetOffset(hash) : -1;
    if (first < 0 || m_UpdateManager == nullptr || data->m_Positions == nullptr)
        return false;
    // The first-probe index comes from the light probes asset: a set that
    // would run past the output array is skipped like one without an index.
    const uint64_t count = data->m_Positions->GetCount();
    // With 100 probes, a set of 20 starting at 90 would end at 110 and is skipped, since the kit
    // would write past the array. The sum is made in 64 bits so that it can't wrap at the 32-bit
    // limit.
    if (uint64_t(first) + count > m_ProbeOutput.size())
        return false;
    const EngineString text = Hash128ToString(hash);
    const Hash128 guid = ToHash(data->m_Core->m_ProbeSetGuid);
    float* output = m_ProbeSolveOutput.data() + size_t(first) * GIKit::kProbeCoefficientCount;
    GIKit::ProbeSet* probeSet = m_UpdateManager->AllocateProbeSet(
        data->m_Core, 0, data->m_Positions->GetData(), data->m_Positions->GetCount(), 9, output, ToGuid(guid));
    if (probeSet == nullptr)
    {
        ErrorString(
            FormatString("Error adding Enlighten probe set: Failed to allocate probe set %s.", text.c_str()).c_str());
        return false;
    }
    if (!m_UpdateManager->AddProbeSet(probeSet))
    {
        m_UpdateManager->DestroyProbeSet(probeSet);
        ErrorString(FormatString("Error adding Enlighten probe set: Failed to add probe set %s to update manager.",
                                 text.c_str())
                        .c_str());
        return false;
    }
    m_UpdateManager->SetProbeSetEnvironment(ToGuid(guid), ToGuid(m_EnvironmentGuid));
    m_ProbeSetSet.Insert({hash, guid});
    m_AddedProbeSets[guid] = probeSet;
    m_SystemHashes[guid] = hash;
    return true;
}

void EnlightenRuntimeManager::ResizeProbeOutput(int32_t count)
{
    // Added probe sets write into the solve array: they leave the kit before
    // it moves and are added again over the new one.
    const GuidSet<GuidSetKey> none;
    ApplyProbeSetSet(none, false);
    Flush();
    // Both arrays hold the same number of probes, which the copy in Update relies on. The solve
    // array belongs to the worker during a pass; m_ProbeOutput is what the light probes asset
    // reads. A negative count is treated as zero.
    m_ProbeSolveOutput.assign(size_t(std::max(count, 0)) * GIKit::kProbeCoefficientCount, 0.0f);
    m_ProbeOutput.resize(size_t(std::max(count, 0)));
    for (SphericalHarmonicsL2& sh : m_ProbeOutput)
        sh = SphericalHarmonicsL2();
}

// Must run after each ResizeProbeOutput, because resizing can move the array whose address the
// asset holds. Calling it again for the same asset just refreshes the pointer and count.
void EnlightenRuntimeManager::PublishProbeOutput()
{
    LightProbes* probes = GetCurrentLightProbes();
    const int32_t id = probes != nullptr ? probes->GetInstanceID() : 0;
    // The asset that read the array before stops reading it, when it is
    // still loaded.
    if (m_PublishedProbesID != 0 && m_PublishedProbesID != id)
        if (auto* previous = dynamic_cast<LightProbes*>(FindInObjectIDMap(m_PublishedProbesID)))
            previous->SetRealtimeCoefficients(nullptr, 0);
    m_PublishedProbesID = id;
    if (probes != nullptr)
        probes->SetRealtimeCoefficients(m_ProbeOutput.data(), int32_t(m_ProbeOutput.size()));
}

// --- Publishing ---------------------------------------------------------------

AtlasedSystem* EnlightenRuntimeManager::FindAddedSystem(const Hash128& systemGuid) const
{
    auto it = m_AddedSystems.find(systemGuid);
    return it != m_AddedSystems.end() ? it->second : nullptr;
}

// Goes from radiosity hash to the kit GUID in m_SystemSet, then to the added system and its
// record. Null means the system was not added or has acquired no record.
SystemAtlasTextures* EnlightenRuntimeManager::GetSystemAtlasByRadiosityHash(const Hash128& radiosityHash) const
{
    const GIDataSetEntry* entry = m_SystemSet.Find(radiosityHash);
    const AtlasedSystem* system = entry != nullptr ? FindAddedSystem(entry->m_Guid) : nullptr;
    return system != nullptr ? system->GetAtlasRecord() : nullptr;
}

Texture2D* EnlightenRuntimeManager::GetSystemTexture(const Hash128& radiosityHash, int slot) const
{
    const SystemAtlasTextures* record = GetSystemAtlasByRadiosityHash(radiosityHash);
    return record != nullptr ? record->GetTexture(slot) : nullptr;
}

void EnlightenRuntimeManager::PublishOutputTextures()
{
    LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetSceneMapping();
    dynamic_array<RealtimeAtlasTextureIDs> ids(kMemTempAlloc);
    // One entry is pushed per atlas even when it has no valid system, so an entry's index stays
    // equal to its atlas index. Looking at the first system is enough because the systems of one
    // atlas share its textures. A slot without a texture falls back to black.
    for (const EnlightenSystemAtlasInformation& atlas : mapping.m_SystemAtlases)
    {
        RealtimeAtlasTextureIDs entry;
        const bool valid = atlas.m_FirstSystemId >= 0 && size_t(atlas.m_FirstSystemId) < mapping.m_Systems.size();
        const EnlightenSystemInformation* system = valid ? &mapping.m_Systems[atlas.m_FirstSystemId] : nullptr;
        Texture2D* textures[SystemAtlasTextures::kSlotCount] = {};
        for (int slot = 0; system != nullptr && slot < SystemAtlasTextures::kSlotCount; ++slot)
            textures[slot] = GetSystemTexture(system->m_RadiositySystemHash, slot);
        if (textures[0] == nullptr && system != nullptr)
            WarningString(FormatString("GI output for inputsystem: %s (%s) is missing.",
                                       Hash128ToString(system->m_InputSystemHash).c_str(),
                                       Hash128ToString(system->m_RadiositySystemHash).c_str())
                              .c_str());
        const TextureID black = GetBlackTextureID();
        entry.m_Color = textures[0] != nullptr ? textures[0]->GetTextureID() : black;
        entry.m_Directionality = textures[1] != nullptr ? textures[1]->GetTextureID() : black;
        entry.m_Normal = textures[2] != nullptr ? textures[2]->GetTextureID() : black;
        ids.push_back(entry);
    }
    settings->SetRealtimeAtlasTextureIDs(ids.data(), int32_t(ids.size()));
}

// Reached from AtlasedSystem::CreateOutputTexture while AddSystem is still running. The system is
// not in m_AddedSystems at that point, so the rectangle is found through the scene mapping and the
// store.
uint8_t* EnlightenRuntimeManager::AcquireAtlasOutput(const Hash128& systemGuid, SystemAtlasTextures*& record,
                                                     int outputIndex)
{
    return m_Atlases.AcquireAtlasOutput(GetCurrentSceneMapping(), m_Store, systemGuid, record, outputIndex);
}

int32_t EnlightenRuntimeManager::GetAtlasRowBytes(const Hash128& systemGuid)
{
    return m_Atlases.GetAtlasRowBytes(GetCurrentSceneMapping(), systemGuid);
}

// --- The frame ----------------------------------------------------------------

void EnlightenRuntimeManager::Update()
{
    // Realtime GI counts as enabled only when lightmap settings exist, so the settings pointer
    // below needs no null check.
    if (!IsRealtimeGIEnabled() || m_UpdateManager == nullptr)
        return;
    const LightmapSettings* settings = GetLightmapSettings();
    // A changed CPU usage setting rebuilds the whole manager, since the thread count is fixed when
    // the thread group is created.
    if (ComputeWorkerThreadCount(settings->GetRuntimeCPUUsage(), m_ProcessorCount) != m_WorkerThreadCount)
        CreateUpdateManager();
    if (m_UpdateManager->IsUpdateBusy())
        return;

    // The previous pass has completed (the busy test's acquire): its atlas
    // texels and probe coefficients are read now, before the next pass is
    // issued and the worker writes them again.
    if (m_Atlases.UploadFlagged())
        ++m_OutputUploadCounter;
    // Rendering reads this copy, so it never sees coefficients that the worker is halfway through
    // writing.
    if (!m_ProbeOutput.empty())
        std::memcpy(static_cast<void*>(m_ProbeOutput.data()), m_ProbeSolveOutput.data(),
                    m_ProbeOutput.size() * sizeof(SphericalHarmonicsL2));
    m_Atlases.ReleaseUnused();

    RenderPendingAlbedo();
    UpdateEnvironment();
    UpdateLights();
    RefreshWorkerProperties(false);
    if (!m_AlbedoIssue.empty())
    {
        // A failed issue is reported and not retried, because the list is cleared afterwards. The
        // counter goes up once per batch, not once per system.
        for (const Hash128& guid : m_AlbedoIssue)
            if (!IssueAlbedoUpdate(guid))
                ErrorString("Failed to issue albedo update.");
        ++m_AlbedoUpdateCounter;
        m_AlbedoIssue.clear();
    }
    m_UpdateManager->Update();
}

void EnlightenRuntimeManager::RenderPendingAlbedo()
{
    // The list is moved out first, so a system marked while the albedo renders lands in the
    // emptied list and waits for the next update instead of changing the one being walked.
    const std::vector<Hash128> pending = std::move(m_PendingAlbedo);
    m_PendingAlbedo.clear();
    for (const Hash128& guid : pending)
        if (RenderSystemAlbedo(guid))
            AddSorted(m_AlbedoIssue, guid);
}

// --- Lights -------------------------------------------------------------------

void EnlightenRuntimeManager::UpdateLights()
{
    // The scratch containers keep their capacity from frame to frame, so an
    // unchanged frame allocates nothing here.
    std::vector<Light*>& lights = m_LightScratch;
    lights.clear();
    CollectRealtimeGILights(lights, kLightmappingRealtime);
    GuidSet<LightSetEntry>& wanted = m_WantedLights;
    wanted.Clear();
    // Lights are keyed by a hash of their state, so an edited light shows up as one removal under
    // its old hash and one addition under the new one. No separate change tracking is needed.
    for (const Light* light : lights)
        wanted.Insert({ComputeGILightHash(*light), light->GetInstanceID()});
    const GuidSetDifference<LightSetEntry> d = m_LightSet.ComputeDifference(wanted);
    if (d.IsEmpty())
        return;
    for (const LightSetEntry& removed : d.m_Removed)
    {
        m_UpdateManager->RemoveLight(ToGuid(removed.m_Key));
        m_LightSet.Remove(removed.m_Key);
    }
    for (const Hash128& added : d.m_Added)
    {
        const LightSetEntry* entry = wanted.Find(added);
        // The light is recorded even if no command can be made for it, so it isn't tried again
        // each frame, only after its hash changes. The entry is always found, since added hashes
        // come from the wanted set.
        m_LightSet.Insert(*entry);
        if (const Light* light = FindLightByInstanceID(entry->m_InstanceID))
            UpdateLight(added, *light);
    }
}

bool EnlightenRuntimeManager::UpdateLight(const Hash128& guid, const Light& light)
{
    if (m_UpdateManager == nullptr)
        return false;
    // The table is built once, for the first light that isn't directional, and then reused. Until
    // then a directional light passes a null table.
    if (m_AttenuationTable == nullptr && light.GetType() != kLightDirectional)
        m_AttenuationTable = std::make_unique<GIKit::LightAttenuationTable>(MakeGILightAttenuationTable());
    GILightCommand command;
    if (!MakeGILightCommand(light, m_AttenuationTable.get(), command))
        return false;
    SendGILightCommand(*m_UpdateManager, guid, command);
    return true;
}

// --- Installation -------------------------------------------------------------

EnlightenRuntimeManager* GetRuntimeManager()
{
    return s_RuntimeManager;
}

bool IsRuntimeManagerCreated()
{
    return s_RuntimeManager != nullptr;
}

// What the renderers and cameras below this library reach the runtime
// manager through.
namespace
{
// Forwards calls from lower libraries to the manager and does nothing when there is none. It is a
// static object, so the pointer handed to SetGIRuntimeHooks stays valid for as long as it is
// registered.
class RuntimeManagerHooks final : public IGIRuntimeHooks
{
public:
    bool UpdateEmissiveColor(int32_t rendererInstanceID, const ColorRGBA& color) override
    {
        return s_RuntimeManager != nullptr && s_RuntimeManager->UpdateEmissiveColor(rendererInstanceID, color);
    }
    void DrawGIPreview() override
    {
        if (s_RuntimeManager != nullptr)
            Nuvra::DrawGIPreview(*s_RuntimeManager, GetTimeSinceStartup());
    }
};
RuntimeManagerHooks s_RuntimeManagerHooks;
} // namespace

// A second call does nothing. The manager and the preview exist before any hook is set, so a hook
// never reaches a half-built runtime.
void InstallEnlightenRuntime()
{
    if (s_RuntimeManager != nullptr)
        return;
    s_RuntimeManager = new EnlightenRuntimeManager(GetProcessorCount());
    CreateGITexturePreview();
    SetEnlightenRuntime(s_RuntimeManager);
    SetGIRuntimeHooks(&s_RuntimeManagerHooks);
    GetPlayerLoopHooks().giUpdate = &RuntimeUpdateHook;
}

// Hooks are taken down before the manager is deleted, so nothing can call into it while it is
// being destroyed. Each one is cleared only if it still points here, which leaves a replacement
// set by someone else in place.
void RemoveEnlightenRuntime()
{
    if (s_RuntimeManager == nullptr)
        return;
    if (GetPlayerLoopHooks().giUpdate == &RuntimeUpdateHook)
        GetPlayerLoopHooks().giUpdate = nullptr;
    if (GetEnlightenRuntime() == s_RuntimeManager)
        SetEnlightenRuntime(nullptr);
    if (GetGIRuntimeHooks() == &s_RuntimeManagerHooks)
        SetGIRuntimeHooks(nullptr);
    DestroyGITexturePreview();
    delete s_RuntimeManager;
    s_RuntimeManager = nullptr;
}
} // namespace Nuvra
