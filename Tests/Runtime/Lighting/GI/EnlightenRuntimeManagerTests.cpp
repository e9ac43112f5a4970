// The realtime GI runtime manager over the kit with fixture GI data in a
// scene's GI folder: loading and adding by hash, solving and publishing,
// unloading, worker counts and re-creation, the add failures with their
// messages and retries, probe output, realtime GI off, emissive colours,
// the environment input and the shared atlas textures.

#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitStream.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Lighting/GI/AtlasedSystem.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GITexturePreview.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/GI/NuvraGPUTexture.h"
#include "Runtime/Lighting/GI/SystemAtlasTextures.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/GIModuleInterface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/Lighting/GI/GIRuntimeTestScene.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The CPU usage is a percentage of the processor count, kept between one thread and all
// processors. 25 percent of 2 is 0.5 and still gives 1 thread, 50 percent of 4 gives 2, and 150
// percent of 8 stops at 8. Zero and negative shares also end at 1, so there is a worker whatever
// the setting.
TEST(GIRuntimeWorkerThreads, ThreadCountFollowsTheCPUShare)
{
    struct Case
    {
        int32_t usage;
        int32_t processors;
        int32_t threads;
    } cases[] = {{25, 2, 1}, {0, 8, 1}, {100, 8, 8}, {150, 8, 8}, {25, 4, 1}, {50, 4, 2}, {100, 6, 6}, {-10, 4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ComputeWorkerThreadCount(c.usage, c.processors), c.threads) << c.usage << " of " << c.processors;
}

// The folder is a "GI" directory beside the scene, then the scene's name without its extension:
// "A/B/Level1.x" keeps "A/B", gains "GI" and ends in "Level1".
TEST(GIRuntimeDataFolder, IsTheScenesGIFolderNamedAfterTheScene)
{
    EXPECT_EQ(GetSceneGIDataFolder("Levels/Castle.x"), "Levels/GI/Castle");
    EXPECT_EQ(GetSceneGIDataFolder("A/B/Level1.x"), "A/B/GI/Level1");
}

// Counts the log entries that contain the text, not its occurrences: an entry holding it twice
// adds one. A substring match lets callers give only the part of a message that matters.
int Count(const LogCapture& log, const std::string& message)
{
    int n = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        n += entry.m_Message.find(message) != std::string::npos;
    return n;
}

// Copies the text into a std::string so that it can be joined with literals; the copy is made
// before the temporary it reads from goes away.
std::string Hex(const Hash128& hash)
{
    return Hash128ToString(hash).c_str();
}

// Equal arguments give equal GUIDs, so a test can call this again to name a system it has already
// written. The second half is fixed and the first tells systems apart; the other fields keep the
// fixture's defaults.
GIFixtureDescription System(uint64_t guid)
{
    GIFixtureDescription d;
    d.m_SystemGuid = GIKit::Guid{guid, 0x5151515151515151ull};
    return d;
}

// Gives each test its own scene and its own manager, and helpers to fill the one and step the
// other. Two identifiers run through the tests: the data hash (m_R1, m_R2) names a system's files
// and keys the manager's system set, while the system GUID from System() is what FindAddedSystem
// looks up.
class GIRuntimeTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        m_Scene = std::make_unique<GIRuntimeTestScene>();
        m_Manager = std::make_unique<EnlightenRuntimeManager>(2);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the manager goes first because it works on the settings and probes
        // that the scene holds.
        m_Manager.reset();
        m_Scene.reset();
        LightingTest::TearDown();
    }

    // Two systems side by side in one 16-texel atlas and a probe set.
    void MakeTwoSystemScene()
    {
        // Blocks and records must agree on both the hash and the GUID. The last three record
        // arguments are the atlas index and the x and y offset, so the second system starts at
        // texel 8 of the 16-texel atlas.
        m_Scene->WriteSystemBlocks(m_R1, System(0x100));
        m_Scene->WriteSystemBlocks(m_R2, System(0x200));
        m_Scene->AddSystemRecord(m_R1, System(0x100).m_SystemGuid, 0, 0, 0);
        m_Scene->AddSystemRecord(m_R2, System(0x200).m_SystemGuid, 0, 8, 0);
        m_Scene->AddAtlas(m_Atlas, 16, 0);
        m_Scene->AddProbeSet(m_P, GIFixtureDescription{});
    }

    // Issues work, lets the pass finish and reads its output.
    void Frames(int count = 2)
    {
        // With the default count this makes Update, Flush, Update, Flush and the closing Update. A
        // change made before the call is issued by an early Update, and the result of its pass is
        // picked up by a later one.
        for (int i = 0; i < count; ++i)
        {
            m_Manager->Update();
            if (m_Manager->GetUpdateManager() != nullptr)
                m_Manager->GetUpdateManager()->Flush();
        }
        // No Flush follows this Update, so a pass may still be running on return. Tests that need
        // a quiet manager, for example to compare pass counts or to create outputs, call Flush
        // themselves first.
        m_Manager->Update();
    }

    // Returns the light so that a test can turn it later; a caller that needs just a lit scene may
    // drop the result.
    Light& Sun(const Quaternionf& rotation)
    {
        Light& light = MakeLight("Sun", Vector3f(0, 5, 0), rotation);
        light.SetType(kLightDirectional);
        return light;
    }

    // Rebuilds the lookup key from the two GUID halves. The result is null when the system was
    // never added or has been removed, which tests use to check both cases.
    AtlasedSystem* SystemOf(uint64_t guid) const
    {
        const GIKit::Guid g = System(guid).m_SystemGuid;
        return m_Manager->FindAddedSystem(Hash128{g.m_A, g.m_B});
    }

    // The atlas textures upload their pixels to a device that keeps none.
    ScopedRecordingDevice m_Device;
    // Both are declared after the device, so by the order of member destruction the device
    // outlives them.
    std::unique_ptr<GIRuntimeTestScene> m_Scene;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
    const Hash128 m_R1 = GIRuntimeTestScene::MakeHash(0x10);
    const Hash128 m_R2 = GIRuntimeTestScene::MakeHash(0x20);
    const Hash128 m_P = GIRuntimeTestScene::MakeHash(0x30);
    const Hash128 m_Atlas = GIRuntimeTestScene::MakeHash(0x70);
};

// Turns about the X axis, stored as x, y, z, w. kDown is 90 degrees, with sine and cosine of 45
// degrees both 0.7071; kSlanted is 45 degrees, with sin 22.5 = 0.3827 and cos 22.5 = 0.9239.
const Quaternionf kDown(0.70710677f, 0.0f, 0.0f, 0.70710677f);
const Quaternionf kSlanted(0.38268343f, 0.0f, 0.0f, 0.9238795f);

// Adds absolute values because coefficients can be negative and would cancel in a plain sum. Zero
// therefore means that every coefficient is zero. Different lighting can share one sum, so a test
// for a change of direction has to compare the coefficients one by one.
float ProbeEnergy(const SphericalHarmonicsL2& sh)
{
    float sum = 0.0f;
    for (float c : sh.m_Coefficients)
        sum += std::fabs(c);
    return sum;
}

TEST_F(GIRuntimeTest, ASceneLoadsAddsSolvesPublishesAndUnloadsOnlyWhatItLost)
{
    MakeTwoSystemScene();
    Light& sun = Sun(kDown);
    LogCapture log;
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().m_Message;
    EXPECT_EQ(m_Manager->GetSystemSet().Size(), 2u);
    EXPECT_EQ(m_Manager->GetProbeSetSet().Size(), 1u);
    ASSERT_EQ(m_Manager->GetAtlases().Size(), 1u) << "both systems write into one atlas";

    // The atlas's textures reach LightmapSettings as its realtime lightmap.
    ASSERT_EQ(m_Scene->Settings().GetRealtimeAtlasTextureIDCount(), 1);
    Texture2D* irradiance = m_Manager->GetSystemTexture(m_R1, 0);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_EQ(m_Manager->GetSystemTexture(m_R2, 0), irradiance);
    // The settings refer to the realtime lightmap by its texture ID, so that is compared here and
    // not the object pointer.
    EXPECT_EQ(m_Scene->Settings().GetRealtimeAtlasTextureIDs()[0].m_Color, irradiance->GetTextureID());
    EXPECT_EQ(irradiance->GetDataWidth(), 16);

    Frames();
    ASSERT_EQ(m_Manager->GetProbeOutput().size(), 3u);
    // Taken by value: the next frames write new results into the same output, and a reference
    // would compare them with themselves.
    const SphericalHarmonicsL2 before = m_Manager->GetProbeOutput()[0];
    EXPECT_GT(ProbeEnergy(before), 0.0f) << "the probes are lit";
    SphericalHarmonicsL2 read;
    m_Scene->Probes().GetProbeCoefficients(0, read, 1.0f);
    EXPECT_FLOAT_EQ(read.m_Coefficients[1], before.m_Coefficients[1]) << "the light probes read the published output";

    sun.GetGameObject().GetTransform().SetRotation(kSlanted);
    // The light is told of the new rotation explicitly, after the transform has it.
    sun.TransformChanged();
    Frames();
    const SphericalHarmonicsL2& after = m_Manager->GetProbeOutput()[0];
    bool changed = false;
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        changed |= after.m_Coefficients[i] != before.m_Coefficients[i];
    EXPECT_TRUE(changed) << "turning the sun changes the probes' lighting";

    // Unloading the second system's scene: only it goes.
    auto& systems = m_Scene->Settings().GetSceneMapping().m_Systems;
    // Shrinking the mapping is what unloads the system: the next call compares the mapping with
    // what is added and drops what is no longer listed. The first record, that of m_R1, stays.
    systems.resize(1);
    m_Manager->UpdateSceneGIData("");
    EXPECT_EQ(m_Manager->GetSystemSet().Size(), 1u);
    EXPECT_TRUE(m_Manager->GetSystemSet().Contains(m_R1));
    EXPECT_EQ(m_Manager->GetStore().m_LoadedSystems.Size(), 1u);
    // The loaded data has to go along with the added system. The cast is needed because the store
    // is handed out const and FindSystem is a non-const method; the test just looks the hash up.
    EXPECT_EQ(const_cast<RadiosityDataStore&>(m_Manager->GetStore()).FindSystem(m_R2), nullptr);
    EXPECT_NE(SystemOf(0x100), nullptr);
    EXPECT_EQ(SystemOf(0x200), nullptr);
    EXPECT_EQ(m_Manager->GetProbeSetSet().Size(), 1u);
}

// The two records differ in their x offset alone. Loading and adding go by the data hash, so the
// second finds its work done and must not be reported as a failure either.
TEST_F(GIRuntimeTest, ARadiosityHashListedTwiceLoadsAndAddsOnce)
{
    m_Scene->WriteSystemBlocks(m_R1, System(0x100));
    m_Scene->AddSystemRecord(m_R1, System(0x100).m_SystemGuid, 0, 0, 0);
    m_Scene->AddSystemRecord(m_R1, System(0x100).m_SystemGuid, 0, 4, 0);
    m_Scene->AddAtlas(m_Atlas, 16, 0);
    LogCapture log;
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(m_Manager->GetSystemSet().Size(), 1u);
    EXPECT_EQ(m_Manager->GetStore().m_LoadedSystems.Size(), 1u);
}

// Which missing file still lets a system be added: the core and its two
// images decide; the others only cost the per-system message.
TEST_F(GIRuntimeTest, AMissingFileLogsTheSystemMessageAndOnlyCoreAndImagesDecide)
{
    struct Case
    {
        const char* missing;
        bool added;
    } cases[] = {{"caw", true}, {"vis", false}, {"rgb", false}, {"rsc", false}};
    // The tag moves on while the hash is made, so the first case uses hash 0x40 and GUID 0x141.
    // The GUID is the same in the blocks and the record because both come after the increment. A
    // new pair for each case keeps one case's leftovers from deciding the next.
    uint8_t tag = 0x40;
    for (const Case& c : cases)
    {
        const Hash128 hash = GIRuntimeTestScene::MakeHash(tag++);
        // Leaves one record in the mapping at a time, so the system of the previous case is
        // dropped and the log speaks of the current hash only.
        m_Scene->Settings().GetSceneMapping().m_Systems.clear();
        m_Scene->WriteSystemBlocks(hash, System(0x100 + tag), c.missing);
        m_Scene->AddSystemRecord(hash, System(0x100 + tag).m_SystemGuid, 0, 0, 0);
        LogCapture log;
        m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
        const bool failedMessage =
            Count(log, "Failed loading Enlighten system data for hash: 0x" + Hex(hash)) == 1;
        // A missing "rgb" is the one case here that the load step does not report; it shows up
        // later, when adding finds the radiosity data missing. A missing "rsc" is reported by both
        // steps.
        EXPECT_EQ(failedMessage, std::string(c.missing) != "rgb") << c.missing;
        // "vis" is needed by the kit to make the system; the record loaded.
        EXPECT_EQ(m_Manager->GetSystemSet().Contains(hash), c.added) << c.missing;
        if (std::string(c.missing) == "rgb" || std::string(c.missing) == "rsc")
        {
            EXPECT_EQ(Count(log, "Error adding Enlighten system data: " + Hex(hash) + ". RadiosityData is missing."), 1)
                << c.missing;
        }
    }
}

// The kit refuses: each message of the add-failure table, logged again at
// every later difference that lists the failed entry.
TEST_F(GIRuntimeTest, RefusedSystemsAndProbeSetsAreLoggedAndRetried)
{
    // A workspace of another system: the kit cannot make the system.
    const Hash128 unmatched = GIRuntimeTestScene::MakeHash(0x10);
    m_Scene->WriteSystemBlocks(unmatched, System(0x100));
    // Overwrites one block after the full set is written, so every file exists and loads but the
    // "iws" block belongs to GUID 0x999. Writing it before WriteSystemBlocks would lose the
    // mismatch.
    for (const GIFixtureBlock& block : MakeGIFixtureBlocks(System(0x999)).m_Blocks)
        if (block.m_Tag == "iws")
            m_Scene->WriteBlock(unmatched, "iws", block.m_Bytes);
    m_Scene->AddSystemRecord(unmatched, System(0x100).m_SystemGuid, 0, 0, 0);
    // Two data hashes of one system GUID: the second is refused.
    const Hash128 first = GIRuntimeTestScene::MakeHash(0x20);
    const Hash128 twin = GIRuntimeTestScene::MakeHash(0x21);
    // The hashes differ, so both data sets load and both systems can be made; the clash appears
    // only when the second joins the update manager. The order of the records decides which one is
    // kept.
    m_Scene->WriteSystemBlocks(first, System(0x200));
    m_Scene->WriteSystemBlocks(twin, System(0x200));
    m_Scene->AddSystemRecord(first, System(0x200).m_SystemGuid, 0, 0, 0);
    m_Scene->AddSystemRecord(twin, System(0x200).m_SystemGuid, 0, 4, 0);
    m_Scene->AddAtlas(m_Atlas, 16, 0);
    // Probe positions that disagree with the core: no probe set.
    GIFixtureDescription three;
    m_Scene->AddProbeSet(m_P, three);
    GIFixtureDescription two;
    // The set was written with the default three probes; just its "pos" block is then replaced by
    // one for two probes.
    two.m_ProbeCount = 2;
    for (const GIFixtureBlock& block : MakeGIFixtureBlocks(two).m_Blocks)
        if (block.m_Tag == "pos")
            m_Scene->WriteBlock(m_P, "pos", block.m_Bytes);

    // Each message carries its hash and marks how far the entry got: "Failed to allocate" when the
    // kit could not make the object, "Failed to add" when it was made but the manager refused it.
    const std::string messages[] = {
        "Error adding Enlighten system " + Hex(unmatched) + ": Failed to allocate system.",
        "Error adding Enlighten system " + Hex(twin) + ": Failed to add system to manager.",
        "Error adding Enlighten probe set: Failed to allocate probe set " + Hex(m_P) + ".",
    };
    LogCapture log;
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    EXPECT_TRUE(m_Manager->GetSystemSet().Contains(first));
    EXPECT_EQ(m_Manager->GetSystemSet().Size(), 1u);
    EXPECT_EQ(m_Manager->GetProbeSetSet().Size(), 0u);
    // The log keeps growing over both calls, so the counts after the first are stored and the
    // second has to exceed them. Exact numbers are left open, since one call may report an entry
    // more than once.
    std::vector<int> counts;
    for (const std::string& message : messages)
    {
        counts.push_back(Count(log, message));
        EXPECT_GE(counts.back(), 1) << message;
    }
    // Nothing in the scene has changed. The refused entries are still listed but not in the sets,
    // so they count as new again, while the system that was added is left alone.
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_GT(Count(log, messages[i]), counts[i]) << "retried: " << messages[i];
    EXPECT_NE(SystemOf(0x200), nullptr) << "the system already added stays";
}

TEST_F(GIRuntimeTest, AProbeSetOfAnotherSetsGUIDIsRefusedAndOneWithoutDataIsWarnedAbout)
{
    GIFixtureDescription a;
    m_Scene->AddProbeSet(m_P, a);
    const Hash128 copy = GIRuntimeTestScene::MakeHash(0x31);
    m_Scene->AddProbeSet(copy, a); // the same probe set GUID
    const Hash128 absent = GIRuntimeTestScene::MakeHash(0x32);
    // Listed in the mapping with no blocks written for it. Its message spells "probeset" as one
    // word, so it cannot be mistaken for the "probe set" errors counted above.
    m_Scene->Settings().GetSceneMapping().m_Probesets.push_back(absent);
    LogCapture log;
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    EXPECT_EQ(m_Manager->GetProbeSetSet().Size(), 1u);
    EXPECT_GE(Count(log, "Error adding Enlighten probe set: Failed to add probe set " + Hex(copy) + " to update manager."),
              1);
    EXPECT_EQ(Count(log, "Error adding Enlighten probeset " + Hex(absent) + ": Data not available."), 1);
}

TEST_F(GIRuntimeTest, ANewCPUShareRecreatesTheUpdateManagerWithEverythingAddedAgain)
{
    // Eight processors leave room for the worker count to change: the scene's initial share gives
    // 2 threads and a share of 100 gives 8. The new manager is built before the old one is
    // destroyed, and no GI data has been loaded by then.
    m_Manager = std::make_unique<EnlightenRuntimeManager>(8);
    MakeTwoSystemScene();
    Sun(kDown);
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    Frames();
    EXPECT_EQ(m_Manager->GetWorkerThreadCount(), 2);
    const int generation = m_Manager->GetUpdateManagerGeneration();
    const float lit = ProbeEnergy(m_Manager->GetProbeOutput()[0]);

    m_Scene->Settings().SetRuntimeCPUUsage(100);
    Frames();
    EXPECT_EQ(m_Manager->GetWorkerThreadCount(), 8);
    // Frames runs several updates, but the manager is re-created once: after that the thread count
    // matches the share again.
    EXPECT_EQ(m_Manager->GetUpdateManagerGeneration(), generation + 1);
    EXPECT_EQ(m_Manager->GetSystemSet().Size(), 2u);
    EXPECT_EQ(m_Manager->GetProbeSetSet().Size(), 1u);
    EXPECT_NE(SystemOf(0x100), nullptr);
    EXPECT_EQ(m_Manager->GetLightSet().Size(), 1u) << "the lights were sent again";
    // The new update manager starts with nothing, so the same energy shows that the systems, the
    // probe set and the light all reached it again.
    EXPECT_FLOAT_EQ(ProbeEnergy(m_Manager->GetProbeOutput()[0]), lit);
}

TEST_F(GIRuntimeTest, WithoutTheLightProbesAssetTheProbeOutputIsEmptiedAndItsSetsSkippedSilently)
{
    MakeTwoSystemScene();
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    ASSERT_EQ(m_Manager->GetProbeOutput().size(), 3u);
    // The mapping still lists the probe set. Taking away the asset alone must remove the set and
    // its output, without the errors a failed add would log.
    m_Scene->Settings().SetLightProbes(nullptr);
    LogCapture log;
    m_Manager->UpdateSceneGIData("");
    EXPECT_TRUE(m_Manager->GetProbeOutput().empty());
    EXPECT_EQ(m_Manager->GetProbeSetSet().Size(), 0u);
    EXPECT_TRUE(log.Entries().empty());
    Frames(); // the kit has no probe set writing into the released array
}

TEST_F(GIRuntimeTest, RealtimeGIOffLeavesTheLastOutputs)
{
    MakeTwoSystemScene();
    Light& sun = Sun(kDown);
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    Frames();
    const SphericalHarmonicsL2 before = m_Manager->GetProbeOutput()[0];
    // Waits for the pass that the last Update may have started; otherwise it could end after the
    // count is read and look like work done with realtime GI off.
    m_Manager->GetUpdateManager()->Flush();
    const uint64_t passes = m_Manager->GetUpdateManager()->GetPassCount();
    m_Scene->Settings().GetGISettings().m_EnableRealtimeLightmaps = false;
    // Turning the sun gives the manager a reason to solve, so an unchanged result comes from the
    // switch and not from a lack of input changes.
    sun.GetGameObject().GetTransform().SetRotation(kSlanted);
    sun.TransformChanged();
    Frames();
    EXPECT_EQ(m_Manager->GetUpdateManager()->GetPassCount(), passes);
    // Compared exactly, not within a tolerance, because the output must not be written at all.
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        EXPECT_EQ(m_Manager->GetProbeOutput()[0].m_Coefficients[i], before.m_Coefficients[i]);
    EXPECT_EQ(m_Scene->Settings().GetRealtimeAtlasTextureIDCount(), 1);
}

TEST_F(GIRuntimeTest, EmissiveColoursReachOnlyMappedRenderersAndAFailedIssueIsLogged)
{
    MakeTwoSystemScene();
    // A renderer of the first system (the fixture's instance hash), and one
    // whose system's input hash names no system the kit has.
    Light& holder = MakeLight("Renderer holder");
    EnlightenSceneMapping& mapping = m_Scene->Settings().GetSceneMapping();
    EnlightenRendererInformation mapped;
    // The mapping goes by instance ID, so the ID of a light component serves as well as that of a
    // real renderer. m_SystemId is the index of the system's record in m_Systems.
    mapped.m_Renderer.SetInstanceID(holder.GetInstanceID());
    mapped.m_SystemId = 0;
    mapped.m_InstanceHash = Hash128{GIFixtureDescription{}.m_RendererInstanceHash, 0};
    mapping.m_Renderers.push_back(mapped);
    // Built after the record is pushed, so that the index covers it.
    mapping.BuildRendererIndexMap();
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    Frames();
    const int32_t counter = m_Manager->GetAlbedoUpdateCounter();

    // The game object's ID differs from the component's, and only the component's is mapped. The
    // same colour call with the right ID succeeds below.
    EXPECT_FALSE(m_Manager->UpdateEmissiveColor(holder.GetGameObject().GetInstanceID(), ColorRGBA(1, 0, 0, 1)));
    EXPECT_TRUE(m_Manager->GetAlbedoIssue().empty()) << "an unmapped renderer queues nothing";

    LogCapture log;
    EXPECT_TRUE(m_Manager->UpdateEmissiveColor(holder.GetInstanceID(), ColorRGBA(1, 0.5f, 0, 1)));
    ASSERT_EQ(m_Manager->GetAlbedoIssue().size(), 1u);
    Frames();
    // The counter rises by one although Frames calls Update three times: a queued colour is issued
    // once and then leaves the queue.
    EXPECT_EQ(m_Manager->GetAlbedoUpdateCounter(), counter + 1);
    EXPECT_EQ(Count(log, "Failed to issue albedo update."), 0);

    // The mapping names the renderer's system by an input hash the kit's
    // system does not carry: the issue finds no system data.
    mapping.m_Systems[0].m_InputSystemHash = GIRuntimeTestScene::MakeHash(0x77);
    // Queueing still succeeds because the renderer itself is mapped; the system is looked up when
    // the update is issued. The single message after several updates shows that a failed issue is
    // not tried again.
    EXPECT_TRUE(m_Manager->UpdateEmissiveColor(holder.GetInstanceID(), ColorRGBA(0, 1, 0, 1)));
    Frames();
    EXPECT_EQ(Count(log, "Failed to issue albedo update."), 1);
}

TEST_F(GIRuntimeTest, TheEnvironmentFollowsTheAmbientSettings)
{
    MakeTwoSystemScene();
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    RenderSettings& render = m_Scene->Render();
    render.SetAmbientMode(3); // flat
    render.SetAmbientSkyColor(ColorRGBA(0.5f, 0.25f, 1.0f, 1.0f));
    render.SetAmbientIntensity(1.0f);
    Frames();
    ASSERT_FALSE(m_Manager->GetLastEnvironmentHash() == Hash128{});
    const float* faces = m_Manager->GetEnvironmentBuffer();
    ASSERT_NE(faces, nullptr);
    // The buffer holds six faces of 64 texels with four floats each. Index 0 is red on face 0,
    // where 0.5 becomes about 0.214 in linear space. Index 5 * 64 * 4 + 2 = 1282 is blue in the
    // first texel of face 5, and 1.0 stays 1.0.
    EXPECT_FLOAT_EQ(faces[0], GammaToLinearSpace(0.5f));
    EXPECT_FLOAT_EQ(faces[5 * 64 * 4 + 2], 1.0f);

    render.SetAmbientIntensity(0.0f);
    Frames();
    // A default hash marks that no environment is set. The scene has no light either, so the
    // probes must come out exactly dark.
    EXPECT_TRUE(m_Manager->GetLastEnvironmentHash() == Hash128{}) << "no intensity: the environment is cleared";
    const SphericalHarmonicsL2 dark = m_Manager->GetProbeOutput()[0];
    EXPECT_FLOAT_EQ(ProbeEnergy(dark), 0.0f) << "no light and no environment";

    // Trilight: sky above, ground below, the equator on the four sides.
    render.SetAmbientMode(1);
    render.SetAmbientIntensity(1.0f);
    render.SetAmbientColors(ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1), ColorRGBA(0, 0, 1, 1));
    Frames();
    const float* texel = m_Manager->GetEnvironmentBuffer();
    // One face is 256 floats, so face 2 starts at 512 and face 3 at 768. Pure red, green and blue
    // make a swapped face or channel show up at once.
    const size_t face = 64 * 4;
    EXPECT_FLOAT_EQ(texel[2 * face + 0], 1.0f) << "+Y sky red";
    EXPECT_FLOAT_EQ(texel[3 * face + 2], 1.0f) << "-Y ground blue";
    for (int f : {0, 1, 4, 5})
        EXPECT_FLOAT_EQ(texel[f * face + 1], 1.0f) << "face " << f << " equator green";
    EXPECT_GT(ProbeEnergy(m_Manager->GetProbeOutput()[0]), 0.0f);

    // A baked environment with baked lightmaps: realtime GI gets none.
    m_Scene->Settings().GetGISettings().m_EnvironmentLightingMode = 1;
    // The ambient intensity is still 1 from the step before, so the cleared hash comes from these
    // two settings and not from a dark sky.
    m_Scene->Settings().GetGISettings().m_EnableBakedLightmaps = true;
    Frames();
    EXPECT_TRUE(m_Manager->GetLastEnvironmentHash() == Hash128{});
}

// --- Light records ------------------------------------------------------------

TEST_F(GIRuntimeTest, LightRecordsCarryLinearColourAnglesAndOnlyKindsTheKitHas)
{
    Light& spot = MakeLight("Spot", Vector3f(1, 2, 3));
    spot.SetType(kLightSpot);
    spot.SetSpotAngle(30.0f);
    spot.SetColor(ColorRGBA(1, 1, 1, 1));
    spot.SetIntensity(0.5f);
    const GIKit::LightAttenuationTable table = MakeGILightAttenuationTable();
    GILightCommand command;
    // The cone angle is the full spot angle in radians: 30 degrees is 0.5236. Intensity 0.5 scales
    // the white colour before the change to linear space, giving 0.2140 and not 0.5, while w keeps
    // the plain intensity.
    ASSERT_TRUE(MakeGILightCommand(spot, &table, command));
    EXPECT_EQ(command.m_Kind, GIKit::kLightSpot);
    EXPECT_NEAR(command.m_Spot.m_ConeAngle, 0.5235988f, 1e-7f);
    EXPECT_NEAR(command.m_Spot.m_InnerAngle, 0.3805181f, 1e-7f);
    EXPECT_NEAR(command.m_Spot.m_Colour.x, 0.2140411f, 1e-7f);
    EXPECT_NEAR(command.m_Spot.m_Colour.z, 0.2140411f, 1e-7f);
    EXPECT_FLOAT_EQ(command.m_Spot.m_Colour.w, 0.5f);
    EXPECT_FLOAT_EQ(command.m_Spot.m_Position.y, 2.0f);
    EXPECT_FLOAT_EQ(command.m_Spot.m_Position.w, 1.0f);
    // The record points at the caller's table and does not copy it, so the table has to outlive
    // the command.
    EXPECT_EQ(command.m_Spot.m_Attenuation, &table);

    spot.SetIntensity(1.0f);
    ASSERT_TRUE(MakeGILightCommand(spot, &table, command));
    EXPECT_FLOAT_EQ(command.m_Spot.m_Colour.x, 1.0f);
    EXPECT_FLOAT_EQ(command.m_Spot.m_Colour.w, 1.0f);

    spot.SetBounceIntensity(0.0f);
    EXPECT_FALSE(MakeGILightCommand(spot, &table, command)) << "no bounce, no record";
    // An area light is refused for its type alone; its bounce intensity is not touched here.
    Light& area = MakeLight("Area");
    area.SetType(kLightArea);
    EXPECT_FALSE(MakeGILightCommand(area, &table, command));

    // The table runs from far to near. Entry 15 is at the light, with value 1; entry 14 lies at
    // 0.0714 of the range and gives about 0.887; entry 2 lies at 0.681 and gives about 0.079;
    // entry 0 is dark.
    EXPECT_FLOAT_EQ(table.m_Values[0], 0.0f);
    EXPECT_FLOAT_EQ(table.m_Values[2], 1.0f / (25.0f * 0.68138516f * 0.68138516f + 1.0f));
    EXPECT_FLOAT_EQ(table.m_Values[14], 1.0f / (25.0f * 0.07142857f * 0.07142857f + 1.0f));
    EXPECT_FLOAT_EQ(table.m_Values[15], 1.0f);
}

// The argument is the squared distance as a share of the squared range, so it enters the falloff
// unsquared: 0.2 gives 1 / (25 * 0.2 + 1) = 1/6. At 0.82 the falloff of 1/21.5 is already halved
// by the fade, and from 1.0 on the result is zero.
TEST(GILightAttenuation, FallsOffThenFadesToZeroAtTheRange)
{
    struct Case
    {
        float x;
        float value;
    } cases[] = {{0.0f, 1.0f}, {0.2f, 1.0f / 6.0f}, {0.82000005f, 1.0f / 21.500001f * 0.5f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GILightAttenuation(c.x), c.value, 1e-6f) << c.x;
}

TEST_F(GIRuntimeTest, TheLightSetFollowsChangesAndSettlesWhenNothingChanges)
{
    MakeTwoSystemScene();
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    Light& lamp = MakeLight("Lamp", Vector3f(0, 2, 0));
    lamp.SetType(kLightPoint);
    Light& dim = MakeLight("No bounce", Vector3f(2, 2, 0));
    dim.SetType(kLightPoint);
    dim.SetBounceIntensity(0.0f);
    Frames();
    EXPECT_EQ(m_Manager->GetLightSet().Size(), 2u) << "a light without bounce is still in the set";
    // The key of a light is a hash of its state, so it must be taken before the colour changes. A
    // changed light then appears to the set as one key gone and another come.
    const Hash128 old = ComputeGILightHash(lamp);
    EXPECT_TRUE(m_Manager->GetLightSet().Contains(old));

    lamp.SetColor(ColorRGBA(1, 0, 0, 1));
    m_Manager->GetUpdateManager()->Flush(); // the last pass is done: this frame issues work
    // A single Update, unlike Frames, so the removal and the addition are both seen to happen in
    // one step. The size stays at 2: no stale entry remains beside the new one.
    m_Manager->Update();
    EXPECT_FALSE(m_Manager->GetLightSet().Contains(old)) << "the old GUID went";
    EXPECT_TRUE(m_Manager->GetLightSet().Contains(ComputeGILightHash(lamp))) << "in the same frame as the new came";
    EXPECT_EQ(m_Manager->GetLightSet().Size(), 2u);

    lamp.SetEnabled(false);
    dim.SetEnabled(false);
    Frames();
    EXPECT_EQ(m_Manager->GetLightSet().Size(), 0u);
    const SphericalHarmonicsL2 settled = m_Manager->GetProbeOutput()[0];
    const uint64_t passes = m_Manager->GetUpdateManager()->GetPassCount();
    Frames();
    // The set's hash depends on what it holds now, so after all lights have left it equals that of
    // a set never used.
    EXPECT_EQ(m_Manager->GetLightSet().GetHash(), GuidSet<LightSetEntry>().GetHash());
    // Passes go on even when no input changes. The energy is compared exactly because a settled
    // solution must repeat itself and not drift.
    EXPECT_GT(m_Manager->GetUpdateManager()->GetPassCount(), passes);
    EXPECT_EQ(ProbeEnergy(m_Manager->GetProbeOutput()[0]), ProbeEnergy(settled));
}

// --- Atlas textures -----------------------------------------------------------

TEST_F(GIRuntimeTest, TwoSystemsOfOneAtlasShareOneRecordUntilBothLetGo)
{
    MakeTwoSystemScene();
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    AtlasedSystem* a = SystemOf(0x100);
    AtlasedSystem* b = SystemOf(0x200);
    ASSERT_TRUE(a && b);
    m_Manager->GetUpdateManager()->Flush();
    ASSERT_NE(a->CreateOutputTexture(7, 1), nullptr);
    ASSERT_NE(b->CreateOutputTexture(8, 1), nullptr);
    SystemAtlasTextures* record = a->GetAtlasRecord();
    ASSERT_EQ(record, b->GetAtlasRecord());
    // Each output counts as one user: two systems, each with output 0 from loading and output 1
    // created here, make 4.
    EXPECT_EQ(record->m_UserCount.load(), 4);
    // The IDs are kept apart from the record because they are needed after it is gone, to check
    // that the textures themselves were destroyed.
    int32_t ids[3];
    for (int slot = 0; slot < 3; ++slot)
    {
        ids[slot] = record->m_TextureIDs[slot];
        EXPECT_NE(record->GetTexture(slot), nullptr) << slot;
    }
    EXPECT_EQ(std::string(record->GetTexture(2)->GetName()), "Nuvra GI SystemTex Directionality");

    LogCapture log;
    EXPECT_FALSE(record->ReleaseTextures());
    EXPECT_EQ(Count(log, "Attempting to release atlas texture that is in use. Cannot release texture."), 1);
    EXPECT_NE(record->GetTexture(0), nullptr) << "kept while in use";

    // Both systems leave the kit: the record stays until the next Update.
    m_Scene->Settings().GetSceneMapping().m_Systems.clear();
    m_Scene->Settings().GetSceneMapping().m_SystemAtlases.clear();
    m_Manager->UpdateSceneGIData("");
    m_Manager->GetUpdateManager()->Flush();
    // Removing the systems brings the user count to 0 but does not free the record. The Update
    // below does that, so the textures last until the manager is at a point where it collects
    // unused ones.
    ASSERT_EQ(m_Manager->GetAtlases().Size(), 1u);
    EXPECT_EQ(m_Manager->GetAtlases().Find(m_Atlas)->m_UserCount.load(), 0);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetAtlases().Size(), 0u);
    for (int32_t id : ids)
        EXPECT_EQ(FindInObjectIDMap(id), nullptr);
}

TEST_F(GIRuntimeTest, CommitsFlagTheSlotOfTheirOutput)
{
    MakeTwoSystemScene();
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    m_Manager->GetUpdateManager()->Flush();
    AtlasedSystem* system = SystemOf(0x100);
    // Starts at 1 because output 0 was created when the system was added.
    for (int k = 1; k < GIKit::kOutputCount; ++k)
        ASSERT_NE(system->CreateOutputTexture(10 + k, k), nullptr);
    SystemAtlasTextures* record = system->GetAtlasRecord();
    for (int k = 0; k < GIKit::kOutputCount; ++k)
    {
        // Uploading clears the flags left by the round before; otherwise slot 0 would still be set
        // when output 1 is tested. Output 1 flags slot 1 alone, and every other output flags slot
        // 0 and not slot 1.
        m_Manager->GetAtlases().UploadFlagged();
        system->MarkNewOutput(k);
        system->CommitOutputs();
        EXPECT_EQ(record->m_UploadFlags[0].load(), k == 1 ? 0 : 1) << k;
        EXPECT_EQ(record->m_UploadFlags[1].load(), k == 1 ? 1 : 0) << k;
    }
}

TEST_F(GIRuntimeTest, ASystemWritesAtItsOffsetInsideTheAtlasTexture)
{
    m_Scene->WriteSystemBlocks(m_R1, System(0x100));
    m_Scene->AddSystemRecord(m_R1, System(0x100).m_SystemGuid, 0, 64, 32);
    m_Scene->AddAtlas(m_Atlas, 256, 0);
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    AtlasedSystem* system = SystemOf(0x100);
    ASSERT_NE(system, nullptr);
    GIKit::GpuTextureUpdater* updater = system->GetOutputTexture(0)->GetUpdater();
    Texture2D* texture = system->GetAtlasRecord()->GetTexture(0);
    ImageRef image;
    ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
    // The updater writes straight into the texture's own pixels. A row is 256 texels of 4 bytes,
    // or 1024 bytes, so the offset (64, 32) is 32 * 1024 + 64 * 4 = 33024 bytes in. The pitch is
    // the atlas's row, not the system's.
    EXPECT_EQ(updater->GetPixelAddress(), image.GetImageData() + 32 * 1024 + 64 * 4);
    EXPECT_EQ(updater->GetRowPitch(), 1024);
    EXPECT_EQ(std::string(texture->GetName()), "Nuvra GI SystemTex RGBM");

    // A system the mapping gives no atlas gets no rectangle.
    m_Scene->Settings().GetSceneMapping().m_SystemAtlases.clear();
    // Passed by reference as an output and expected to stay null, so a caller can tell that it
    // holds no share of a record.
    SystemAtlasTextures* record = nullptr;
    EXPECT_EQ(m_Manager->AcquireAtlasOutput(system->GetSystemHash(), record, 0), nullptr);
    EXPECT_EQ(record, nullptr);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST_F(GIRuntimeTest, PreviewTexturesShowASystemsClustersAndAtlasRectangles)
{
    // Ten output texels do not fill a 3x4 image, which leaves two spare texels for the check on
    // clearing. The description is kept in a variable because the size must match the one the
    // blocks are written with.
    GIFixtureDescription ten = System(0x100);
    ten.m_OutputWidth = 5;
    ten.m_OutputHeight = 2;
    m_Scene->WriteSystemBlocks(m_R1, ten);
    m_Scene->AddSystemRecord(m_R1, ten.m_SystemGuid, 0, 4, 4);
    m_Scene->AddAtlas(m_Atlas, 16, 0);
    Sun(kDown);
    m_Manager->UpdateSceneGIData(m_Scene->Folder().c_str());
    Frames();
    const Hash128 guid{ten.m_SystemGuid.m_A, ten.m_SystemGuid.m_B};

    Texture2D* clusters = BuildPreviewTexture(*m_Manager, guid, 7);
    ASSERT_NE(clusters, nullptr);
    EXPECT_EQ(std::string(clusters->GetName()), "Nuvra GI textype:7 (3x4)");
    ColorRGBA32 texels[12];
    ASSERT_TRUE(clusters->GetPixels32(0, 0, 3, 4, 0, texels, 0));
    // Cast to int so that a failure prints a number and not a character.
    EXPECT_GT(int(texels[0].g), 0) << "a lit cluster";
    EXPECT_EQ(texels[0].a, 255);
    EXPECT_EQ(texels[11].a, 0) << "past the ten clusters the image is cleared";
    // The caller owns a preview texture and has to destroy it; the ones that come back null below
    // need nothing.
    DestroySingleObject(clusters);

    Texture2D* irradiance = BuildPreviewTexture(*m_Manager, guid, 3);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_EQ(std::string(irradiance->GetName()), "Nuvra GI textype:3 (5x2)");
    DestroySingleObject(irradiance);
    // Null is the answer both for a texture type without a preview here, 0 or 5, and for a GUID
    // that names no added system.
    EXPECT_EQ(BuildPreviewTexture(*m_Manager, guid, 0), nullptr);
    EXPECT_EQ(BuildPreviewTexture(*m_Manager, guid, 5), nullptr);
    EXPECT_EQ(BuildPreviewTexture(*m_Manager, GIRuntimeTestScene::MakeHash(0x99), 7), nullptr);
}
// The renderers and cameras below the lighting library reach the runtime
// manager through the slot its start-up fills and its clean-up empties.
TEST_F(LightingTest, TheRuntimesStartUpFillsTheRenderersSlotAndItsCleanUpEmptiesIt)
{
    // Uses the plain lighting fixture, which leaves the slot empty; this line makes that a
    // precondition, so that the hooks found below are the ones just installed.
    ASSERT_EQ(GetGIRuntimeHooks(), nullptr);
    InstallEnlightenRuntime();
    IGIRuntimeHooks* hooks = GetGIRuntimeHooks();
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(GetRuntimeManager(), nullptr);
    // The slot answers for the manager: a renderer it does not map is refused.
    EXPECT_FALSE(hooks->UpdateEmissiveColor(12345, ColorRGBA(1, 0, 0, 1)));
    EXPECT_TRUE(GetRuntimeManager()->GetAlbedoIssue().empty());
    // The hooks pointer taken earlier must not be used after this; the slot and the manager are
    // asked for again instead.
    RemoveEnlightenRuntime();
    EXPECT_EQ(GetGIRuntimeHooks(), nullptr);
    EXPECT_EQ(GetRuntimeManager(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
