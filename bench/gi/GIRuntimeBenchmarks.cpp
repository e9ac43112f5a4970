// The realtime GI runtime manager's frame when nothing changed: a scene of
// 100 added systems (in ten atlases) and 10 probe sets under eight realtime
// lights; one Update, against computing and comparing the same hashes
// directly (the environment, every light and the light set, and the sets of
// systems and probe sets). The kit's pass of each frame is let finish
// outside the timing in both cases.

#include "Platform/GIKit/KitStream.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/GIFixtureWriter/GIFixtureBlocks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Builds one scene on disk and in memory, lets it come to rest, then times two ways of finding
// that nothing in it changed. RuntimeScene writes fixture blocks into a temporary folder under
// made-up hashes and puts the same hashes into the scene mapping, which ties each entry to its
// files. UnchangedFrameUpdate times the manager's Update, while UnchangedFrameHashesOnly does the
// hashing and set comparing itself. A scene occupies the global device and settings slots until
// its destructor clears them, so two must not live at once.
constexpr int kSystemCount = 100;
constexpr int kProbeSetCount = 10;
constexpr int kProbesPerSet = 3;

// The kind sits in the upper 32 bits of the second word and the index in the lower, so each pair
// of kind and index gives a different hash. Kinds 1 and 2 are for systems, 3 for atlases, 4 and 5
// for probe sets; a new use needs a new kind to stay distinct.
Hash128 BenchHash(uint32_t kind, uint32_t index)
{
    return Hash128{0x9e3779b97f4a7c15ull * (index + 1) + kind, 0xc2b2ae3d27d4eb4full ^ (uint64_t(kind) << 32 | index)};
}

void WriteBlock(const std::string& folder, const Hash128& hash, const std::string& tag, const std::vector<uint8_t>& bytes)
{
    const std::string path = folder + "/" + GIDataFileName(hash, GIDataExtension(tag.c_str(), -1).c_str()).c_str();
    // The file name comes from the hash and may hold folders of its own, so the parent is made
    // first. If the open then fails, the block is simply left out.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kFileOpenWrite, 0))
        return;
    uint64_t written = 0;
    accessor.Write(bytes.size(), bytes.data(), written);
    accessor.Close();
}

// m_Device is declared first, so it is current before the constructor body makes anything and goes
// only after the destructor body has released the manager and the scene.
struct RuntimeScene
{
    // The atlas textures upload to a device that keeps nothing.
    struct Device
    {
        Device() { SetGfxDevice(&m_Device); }
        ~Device() { SetGfxDevice(nullptr); }
        RecordingGfxDevice m_Device;
    } m_Device;
    std::string m_Folder;
    LightmapSettings* m_Settings = nullptr;
    RenderSettings* m_OwnRender = nullptr;
    LightProbes* m_Probes = nullptr;
    std::vector<GameObject*> m_Lights;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;

    RuntimeScene()
    {
        char pattern[] = "/tmp/nuvra_bench_gi_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        m_Folder = mkdtemp(pattern);
        m_Settings = static_cast<LightmapSettings*>(
            ProduceObject(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        SetManagerInTable(kLightmapSettingsIndex, m_Settings);
        // Render settings that are already installed are left alone. m_OwnRender stays null then,
        // which tells the destructor that there is nothing of this kind to remove.
        if (GetRenderSettings() == nullptr)
        {
            m_OwnRender = static_cast<RenderSettings*>(
                ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            m_OwnRender->ResetToDefaults();
            SetManagerInTable(kRenderSettingsIndex, m_OwnRender);
        }
        m_Probes = static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->SetLightProbes(m_Probes);

        EnlightenSceneMapping& mapping = m_Settings->GetSceneMapping();
        for (int i = 0; i < kSystemCount; ++i)
        {
            GIFixtureDescription d;
            // The guid inside the blocks and m_InputSystemHash below are the same value, while the
            // radiosity hash names the files. Keep both pairs in step when changing either side.
            d.m_SystemGuid = GIKit::Guid{BenchHash(1, i).m_Low, BenchHash(1, i).m_High};
            const Hash128 radiosity = BenchHash(2, i);
            for (const GIFixtureBlock& block : MakeGIFixtureBlocks(d).m_Blocks)
                if (!block.m_OfProbeSet)
                    WriteBlock(m_Folder, radiosity, block.m_Tag, block.m_Bytes);
            EnlightenSystemInformation system;
            // Ten systems share an atlas, side by side. System 37 goes to atlas 3 at offset 28,
            // and the atlas loop below gives atlas 3 the first system 30, which holds only while
            // systems are pushed in index order.
            system.m_AtlasIndex = i / 10;
            system.m_AtlasOffsetX = (i % 10) * 4;
            system.m_InputSystemHash = BenchHash(1, i);
            system.m_RadiositySystemHash = radiosity;
            mapping.m_Systems.push_back(system);
        }
        for (int a = 0; a < kSystemCount / 10; ++a)
        {
            EnlightenSystemAtlasInformation atlas;
            atlas.m_AtlasSize = 64;
            atlas.m_AtlasHash = BenchHash(3, a);
            atlas.m_FirstSystemId = a * 10;
            mapping.m_SystemAtlases.push_back(atlas);
        }
        dynamic_array<LightProbeSetRecord> sets(kMemTempAlloc);
        for (int p = 0; p < kProbeSetCount; ++p)
        {
            GIFixtureDescription d;
            d.m_ProbeSetGuid = GIKit::Guid{BenchHash(4, p).m_Low, BenchHash(4, p).m_High};
            d.m_ProbeCount = kProbesPerSet;
            const Hash128 hash = BenchHash(5, p);
            for (const GIFixtureBlock& block : MakeGIFixtureBlocks(d).m_Blocks)
                if (block.m_OfProbeSet)
                    WriteBlock(m_Folder, hash, block.m_Tag, block.m_Bytes);
            mapping.m_Probesets.push_back(hash);
            LightProbeSetRecord record;
            record.m_Hash = hash;
            // The sets lie end to end in the probe arrays: set 4 owns probes 12 to 14, and the ten
            // sets together cover the 30 positions allocated below.
            record.m_Offset = p * kProbesPerSet;
            record.m_Size = kProbesPerSet;
            sets.push_back(record);
        }
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        positions.resize(kProbeSetCount * kProbesPerSet);
        dynamic_array<SphericalHarmonicsL2> coefficients(kMemTempAlloc);
        coefficients.resize(positions.size());
        m_Probes->SetData(positions, dynamic_array<LightProbeTetrahedron>(kMemTempAlloc),
                          dynamic_array<Vector3f>(kMemTempAlloc), coefficients);
        m_Probes->SetProbeSets(sets);

        for (int i = 0; i < 8; ++i)
        {
            GameObject* object = CreateGameObject("GI light", "Transform", nullptr);
            object->GetTransform().SetPosition(Vector3f(float(i), 3.0f, 0.0f));
            EngineString error;
            auto* light = static_cast<Light*>(object->AddComponentByName("Light", &error));
            // One directional light and seven point lights. The object is recorded even if the
            // component could not be added, so the destructor still destroys it.
            if (light != nullptr)
                light->SetType(i == 0 ? kLightDirectional : kLightPoint);
            m_Lights.push_back(object);
        }

        // Made last, when the mapping, the files, the probes and the lights are all in place for
        // its first updates.
        m_Manager = std::make_unique<EnlightenRuntimeManager>(2);
        m_Manager->UpdateSceneGIData(m_Folder.c_str());
        // Several rounds, so that the work of the first updates is over before a benchmark starts
        // its clock.
        for (int i = 0; i < 4; ++i)
            Settle();
    }

    void Settle()
    {
        m_Manager->Update();
        if (m_Manager->GetUpdateManager() != nullptr)
            m_Manager->GetUpdateManager()->Flush();
    }

    // The manager goes first, while the settings, probes and lights it worked with still exist.
    // Each table slot is cleared before its object is destroyed, so the table is not left pointing
    // at a dead one. The error_code form of remove_all reports a failure instead of throwing from
    // a destructor.
    ~RuntimeScene()
    {
        m_Manager.reset();
        for (GameObject* object : m_Lights)
            DestroyGameObjectHierarchy(*object);
        SetManagerInTable(kLightmapSettingsIndex, nullptr);
        DestroySingleObject(m_Probes);
        DestroySingleObject(m_Settings);
        if (m_OwnRender != nullptr)
        {
            SetManagerInTable(kRenderSettingsIndex, nullptr);
            DestroySingleObject(m_OwnRender);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
};

void UnchangedFrameUpdate(benchmark::State& state)
{
    RuntimeScene scene;
    // With fewer systems or probe sets an Update would have less to check and the time would look
    // better than it is, so the run is given up.
    if (scene.m_Manager->GetSystemSet().Size() != size_t(kSystemCount) ||
        scene.m_Manager->GetProbeSetSet().Size() != size_t(kProbeSetCount))
    {
        state.SkipWithError("the scene's systems were not all added");
        return;
    }
    HLRTManager* kit = scene.m_Manager->GetUpdateManager();
    for (auto _ : state)
    {
        scene.m_Manager->Update();
        state.PauseTiming();
        // Each timed Update starts with the previous pass finished; otherwise that pass could run
        // into the next measurement.
        kit->Flush();
        state.ResumeTiming();
    }
    state.counters["systems"] = double(scene.m_Manager->GetSystemSet().Size());
}

void UnchangedFrameHashesOnly(benchmark::State& state)
{
    RuntimeScene scene;
    const EnlightenSceneMapping& mapping = scene.m_Settings->GetSceneMapping();
    // The reference state, built once outside the timing from the same mapping and lights that the
    // loop reads again. Nothing changes in between, so each comparison in the loop should find
    // equality.
    GuidSet<GuidSetKey> currentSystems, currentProbeSets;
    for (const EnlightenSystemInformation& system : mapping.m_Systems)
        currentSystems.Insert({system.m_RadiositySystemHash});
    for (const Hash128& probeSet : mapping.m_Probesets)
        currentProbeSets.Insert({probeSet});
    GuidSet<LightSetEntry> currentLights;
    std::vector<Light*> lights;
    CollectRealtimeGILights(lights, kLightmappingRealtime);
    for (const Light* light : lights)
        currentLights.Insert({ComputeGILightHash(*light), light->GetInstanceID()});
    const Hash128 environment = ComputeGIEnvironmentHash();
    HLRTManager* kit = scene.m_Manager->GetUpdateManager();
    for (auto _ : state)
    {
        bool changed = !(ComputeGIEnvironmentHash() == environment);
        // Clearing keeps the vector's capacity, so the list of lights need not be allocated again
        // each iteration. The sets, in contrast, are built from nothing each time.
        lights.clear();
        CollectRealtimeGILights(lights, kLightmappingRealtime);
        GuidSet<LightSetEntry> wantedLights;
        for (const Light* light : lights)
            wantedLights.Insert({ComputeGILightHash(*light), light->GetInstanceID()});
        changed |= !currentLights.ComputeDifference(wantedLights).IsEmpty();
        GuidSet<GuidSetKey> wantedSystems, wantedProbeSets;
        for (const EnlightenSystemInformation& system : mapping.m_Systems)
            wantedSystems.Insert({system.m_RadiositySystemHash});
        for (const Hash128& probeSet : mapping.m_Probesets)
            wantedProbeSets.Insert({probeSet});
        // The compound assignment on a bool does not short-circuit, so both set hashes are
        // computed whatever the earlier comparisons found.
        changed |= !(wantedSystems.GetHash() == currentSystems.GetHash());
        changed |= !(wantedProbeSets.GetHash() == currentProbeSets.GetHash());
        // Nothing else reads the result; without this the compiler could drop work whose outcome
        // is unused.
        benchmark::DoNotOptimize(changed);
        state.PauseTiming();
        kit->Flush();
        state.ResumeTiming();
    }
}

BENCHMARK(UnchangedFrameUpdate)->Name("UnchangedGIFrame100/Update")->Unit(benchmark::kMicrosecond);
BENCHMARK(UnchangedFrameHashesOnly)->Name("UnchangedGIFrame100/HashesOnly")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra
