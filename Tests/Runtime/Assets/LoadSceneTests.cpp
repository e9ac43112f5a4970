// Background scene loads from files written by the serialized-file writer:
// what each load mode keeps and destroys, the message a single load sends,
// activation held back and deferred, the preload list of the shared assets,
// the frame that must complete, and the collection after a single load.

#include "Runtime/Assets/LoadSceneOperation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Player/PlayerSceneLoadCompletion.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace Nuvra::Testing
{
namespace
{
using Messages = std::vector<std::pair<std::string, int32_t>>;

// Compares whole lines, so a line that merely contains the text does not count.
bool HasLine(const ConsoleCapture& console, const std::string& line)
{
    const std::vector<std::string> lines = console.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The callback is a plain function without arguments, so the object it destroys has to be handed
// over through this variable. It is reset after use, and a second call then does nothing.
Object* s_Survivor = nullptr;
void DestroySurvivor()
{
    if (s_Survivor != nullptr)
        DestroyObjectChecked(s_Survivor, false);
    s_Survivor = nullptr;
}

// Adds nothing to SceneLoadFixture; it only gives these tests a suite name of their own.
class LoadSceneTest : public SceneLoadFixture
{
};

TEST_F(LoadSceneTest, AdditiveKeepsWhatIsLoadedAndSingleReplacesItExceptTheSurvivors)
{
    WriteScene("level0", "Intro Root");
    WriteScene("level1", "Forest Root");
    WriteScene("level2", "Caves Root");
    ConsoleCapture console;

    // The start-up load: single activation, but no "OnLevelWasLoaded".
    LoadAndWait("level0", "", 0, kSceneLoadFirstScene);
    EXPECT_EQ(AllRootNames(), std::vector<std::string>{"Intro Root"});
    EXPECT_TRUE(g_LevelLoadedMessages.empty());
    // Kept to compare with the table entry after each later load: an additive load must leave the
    // same object there, and a single load must put another in its place.
    Object* introSettings = GetManagerFromTableRaw(kRenderSettingsIndex);
    ASSERT_NE(dynamic_cast<TestRenderSettings*>(introSettings), nullptr);

    GameObject* keeper = CreateGameObject("Keeper", "Transform", "MeshFilter", nullptr);
    const int32_t keeperID = keeper->GetInstanceID();
    m_Made.push_back(keeperID);
    // Must come before the single load below, which removes the intro scene and would otherwise
    // take the keeper along.
    ASSERT_TRUE(Scenes().DontDestroyOnLoad(keeper));

    // Additive: both scenes' objects, the first scene's level managers.
    LoadAndWait("level1", "", 1, kSceneLoadAdditive);
    // The expected names are in alphabetical order, not load order: "Forest Root" stands first
    // although its scene was loaded second.
    EXPECT_EQ(AllRootNames(), (std::vector<std::string>{"Forest Root", "Intro Root"}));
    EXPECT_EQ(GetManagerFromTableRaw(kRenderSettingsIndex), introSettings);
    EXPECT_TRUE(g_LevelLoadedMessages.empty());

    // Single: only the new scene and the survivor, which hears the message too.
    LoadAndWait("level2", "", 2, kSceneLoadSingle);
    EXPECT_EQ(AllRootNames(), std::vector<std::string>{"Caves Root"});
    // The same pointer under the same ID shows that the keeper itself survived, not a copy.
    ASSERT_EQ(FindInObjectIDMap(keeperID), keeper);
    EXPECT_EQ(keeper->GetHideFlags() & kHideFlagDontSave, 0u) << "the survivor's flag is taken back";
    Messages heard = g_LevelLoadedMessages;
    // Sorted because the test does not depend on which object hears the message first. The number
    // in each pair is the level index given to the load, here 2.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Messages{{"Caves Root", 2}, {"Keeper", 2}}));
    // The intro's settings went with their scene, so the old pointer is only compared here and not
    // followed.
    EXPECT_NE(GetManagerFromTableRaw(kRenderSettingsIndex), introSettings);
    // The collection queued after the single load ran.
    EXPECT_TRUE(HasLine(console, "Unloading 0 Unused Serialized files (Serialized files now loaded: 0)"));
}

TEST_F(LoadSceneTest, ASurvivorDestroyedDuringTheTeardownIsNotTouchedAfterwards)
{
    // Guards the survivors' flag being cleared through remembered pointers.
    WriteScene("level1", "Forest Root");
    WriteScene("level2", "Caves Root");
    LoadAndWait("level1", "", 1, kSceneLoadFirstScene);
    GameObject* keeper = CreateGameObject("Keeper", "Transform", nullptr);
    const int32_t keeperID = keeper->GetInstanceID();
    ASSERT_TRUE(Scenes().DontDestroyOnLoad(keeper));
    // Set before the callback is registered, so that the callback finds its object when the load
    // reaches the teardown.
    s_Survivor = keeper;
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Register(&DestroySurvivor);
    ConsoleCapture console;
    LoadAndWait("level2", "", 2, kSceneLoadSingle);
    // Taken out again at once, since the global callbacks outlive this test and would call into
    // later loads.
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Unregister(&DestroySurvivor);
    EXPECT_EQ(FindInObjectIDMap(keeperID), nullptr);
    EXPECT_EQ(AllRootNames(), std::vector<std::string>{"Caves Root"});
}

TEST_F(LoadSceneTest, HeldActivationStaysAtNinetyPercentAndActivatesAFrameAfterTheLastIntegration)
{
    WriteScene("level1", "Forest Root");
    WriteSharedAssets("sharedassets1.assets", true, {2, 3, 4});
    // The first flag asks for completion in the next frame, and the second says whether the scene
    // may activate. With the second false the load waits for SetAllowSceneActivation below.
    AsyncOperation* held = Load("level1", "sharedassets1.assets", 1, kSceneLoadAdditive, false, false);
    // Waits for the background part to finish, so that from here on only the missing permission
    // holds the load back.
    RunFramesUntil([&] { return static_cast<LoadSceneOperation*>(held)->GetState() == kPreloadOperationPerformed; });
    // Extra frames show that the load really stays where it is and was not just caught before its
    // last step.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdateFromMainThread();
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(held->GetProgress(), 0.9f);
    EXPECT_TRUE(AllRootNames().empty());
    held->SetAllowSceneActivation(true);
    // One step is enough now: the textures were integrated during the frames before, and only the
    // activation was left.
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_TRUE(held->IsDone());
    EXPECT_FLOAT_EQ(held->GetProgress(), 1.0f);
    EXPECT_EQ(AllRootNames(), std::vector<std::string>{"Forest Root"});
    AsyncOperation::Release(held);

    // Allowed from the start: textures integrate frame by frame as loaded,
    // and the scene activates in a later frame than the last of them.
    WriteScene("level2", "Caves Root");
    WriteSharedAssets("sharedassets2.assets", true, {4, 2});
    int frame = 0;
    int lastIntegrationFrame = -1;
    // Overwritten at each awake, so it ends up holding the frame of the last texture. The hook
    // captures local variables by reference and has to be cleared before they go away.
    g_OnStandInAwake = [&](Object*, AwakeFromLoadMode) { lastIntegrationFrame = frame; };
    AsyncOperation* load = Load("level2", "sharedassets2.assets", 2, kSceneLoadAdditive);
    int doneFrame = -1;
    // The counter lives outside the loop because the awake hook reads it. The limit turns a load
    // that never finishes into a failure, with doneFrame still -1, and not into an endless loop.
    for (; frame < 20000 && doneFrame < 0; ++frame)
    {
        GetPreloadManager().UpdateFromMainThread();
        if (load->IsDone())
            doneFrame = frame;
        Thread::Sleep(0.0002);
    }
    g_OnStandInAwake = nullptr;
    ASSERT_GE(doneFrame, 0);
    ASSERT_GE(lastIntegrationFrame, 0);
    // Strictly later: if the last texture wakes in frame 7, the load may be done in frame 8 at the
    // earliest.
    EXPECT_GT(doneFrame, lastIntegrationFrame);
    AsyncOperation::Release(load);
}

TEST_F(LoadSceneTest, ThePreloadListComesFromTheSharedAssetsInStoredOrderAndMayBeMissing)
{
    WriteScene("level1", "Forest Root");
    // One shared-assets file and what the bundle manager should be told about it. A stored list
    // that is empty still makes one call, while a file without a list makes none.
    struct Case
    {
        const char* m_Shared;
        bool m_WithPreloadData;
        // Path IDs in the order they are stored. {4, 2, 3} is deliberately unsorted, so that a
        // load which sorted the list would fail the comparison.
        std::vector<int64_t> m_Listed;
        std::vector<const char*> m_Dependencies;
        int m_Calls;
    };
    const Case cases[] = {
        {"listed.assets", true, {4, 2, 3}, {"library/a", "library/b"}, 1},
        {"empty.assets", true, {}, {}, 1},
        // Object 1 is no PreloadData: an empty list, and the load goes on.
        {"plain.assets", false, {}, {}, 0},
        // No shared-assets file at all.
        {"missing.assets", false, {}, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Shared);
        // Wrapped in a std::string so that the text is compared and not the pointers. The last
        // case must not have its file written.
        if (std::string(c.m_Shared) != "missing.assets")
            WriteSharedAssets(c.m_Shared, c.m_WithPreloadData, c.m_Listed, c.m_Dependencies);
        // Clears the calls and lists recorded for the case before, so that each count starts from
        // zero.
        m_Bundles = RecordingBundleManager();
        LogCapture log;
        LoadAndWait("level1", c.m_Shared, 1, kSceneLoadAdditive);
        EXPECT_EQ(m_Bundles.m_Calls, c.m_Calls);
        std::vector<int32_t> expected;
        // The file stores path IDs but the bundle manager receives instance IDs, so the expected
        // list is translated in the same order.
        for (int64_t pathID : c.m_Listed)
            expected.push_back(m_Manager->PathAndPathIDToInstanceID(c.m_Shared, pathID));
        EXPECT_EQ(m_Bundles.m_PreloadIDs, expected);
        EXPECT_EQ(m_Bundles.m_Dependencies, std::vector<std::string>(c.m_Dependencies.begin(), c.m_Dependencies.end()));
        // The loads are additive, so scenes pile up: for "plain.assets", at index 2, three roots
        // are expected. The index comes from the address of c, so c must stay a reference into the
        // array.
        EXPECT_EQ(AllRootNames().size(), static_cast<size_t>(&c - cases + 1)) << "each load adds its scene";
        // No case may log anything, not even the missing file. Whatever was logged becomes a
        // failure that shows its text.
        for (const LogCapture::Entry& entry : log.Entries())
            ADD_FAILURE() << entry.m_Message;
    }
}

TEST_F(LoadSceneTest, MustCompleteNextFrameFinishesTheLoadAndTheCollectionInTheFirstStep)
{
    WriteScene("level1", "Forest Root");
    ConsoleCapture console;
    AsyncOperation* load = Load("level1", "", 1, kSceneLoadSingle, true);
    // Exactly one step, and no waiting loop: the load has to do its background work and its
    // activation within this call.
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations()) << "the collection queued with it is done too";
    EXPECT_EQ(AllRootNames(), std::vector<std::string>{"Forest Root"});
    AsyncOperation::Release(load);
}

TEST_F(LoadSceneTest, TwoLevelManagersOfOneKindAreReported)
{
    // The last argument puts two render settings into the scene, where a scene should have one.
    WriteScene("level1", "Forest Root", 2);
    LogCapture log;
    LoadAndWait("level1", "", 1, kSceneLoadAdditive);
    ASSERT_FALSE(log.Entries().empty());
    // Only the first entry is checked, so further messages do not break the test.
    EXPECT_EQ(log.Entries()[0].m_Message, "Multiple managers are loaded of type: RenderSettings");
}

TEST_F(LoadSceneTest, AnUnreadableSceneFileIsReportedAndTheLoadStillCompletes)
{
    const std::string path = m_Folder.Path("level9");
    {
        // The inner block closes the stream, so the text is on disk before the load opens the
        // file. Bytes 8 to 11 are "rial", which is above 1.8 billion in either byte order.
        std::ofstream garbage(path, std::ios::binary);
        // Read as a header, the text's third word is a format version far too high.
        garbage << "not a serialized file, not at all, just some bytes of text";
    }
    m_Manager->SetPathRemap("level9", path.c_str());
    LogCapture log;
    AsyncOperation* load = Load("level9", "", 9, kSceneLoadAdditive);
    // Must return even though nothing could be read: a load that failed still has to leave the
    // queue.
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(load->IsDone());
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Failed to load 'level9' because its serialized file version is higher than what this version of "
              "Nuvra supports.");
    AsyncOperation::Release(load);
}

TEST_F(LoadSceneTest, ALoadDroppedBeforeItStartedTakesItsSceneRecordAlong)
{
    WriteScene("level1", "Forest Root");
    AsyncOperation* load = Load("level1", "", 1, kSceneLoadAdditive);
    // The scene record exists as soon as the load is requested, before any frame has run. That is
    // why a dropped load has something to take away.
    ASSERT_EQ(Scenes().GetSceneCount(), 1u);
    // Stopped before any step started the thread: the load is dropped.
    StopPreloadManagerThread();
    // A dropped load is not reported as done, so code waiting on IsDone cannot mistake it for a
    // finished one.
    EXPECT_FALSE(load->IsDone());
    AsyncOperation::Release(load);
    // Checked after both the stop and the release, so the test does not fix which of the two
    // removes the record.
    EXPECT_EQ(Scenes().GetSceneCount(), 0u);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
// The stored form of a preload list from before it named its dependencies.
class PreloadDataWithoutDependencies : public NamedObject
{
    NUVRA_DECLARE_STAND_IN_CLASS(PreloadDataWithoutDependencies, ClassIDs::PreloadData, NamedObject)
public:
    PreloadDataWithoutDependencies(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    dynamic_array<PPtr<Object>> m_Assets{kMemSerialization};
};

// Decides what is stored: the base class's fields first, then the assets. Adding a dependency
// field here would defeat the test.
template <class TransferFunction> void PreloadDataWithoutDependencies::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(PreloadDataWithoutDependencies)

namespace
{
TEST_F(LoadSceneTest, AStoredPreloadListWithoutDependenciesReadsAsNone)
{
    WriteScene("level1", "Forest Root");
    {
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        auto* preload = MakeTestObject<PreloadDataWithoutDependencies>();
        Object* textures[] = {MakeTestObject<StandInTexture2D>(), MakeTestObject<StandInTexture2D>()};
        // Listed in the reverse of their path IDs: textures[1] is stored as 3 and textures[0] as
        // 2, so the expected order below is 3, then 2.
        preload->m_Assets.push_back(PPtr<Object>(textures[1]));
        preload->m_Assets.push_back(PPtr<Object>(textures[0]));
        // The list must be object 1, since that is where the load looks for it in a shared-assets
        // file.
        writer.AddObject(*preload, 1);
        writer.AddObject(*textures[0], 2);
        writer.AddObject(*textures[1], 3);
        const std::string path = m_Folder.Path("old.assets");
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        m_Manager->SetPathRemap("old.assets", path.c_str());
        DestroySingleObject(preload);
        DestroySingleObject(textures[0]);
        DestroySingleObject(textures[1]);
    }
    LoadAndWait("level1", "old.assets", 1, kSceneLoadAdditive);
    // One call shows that the old list was accepted. Had the object been refused, there would be
    // no call, as for a file without preload data.
    ASSERT_EQ(m_Bundles.m_Calls, 1);
    EXPECT_EQ(m_Bundles.m_PreloadIDs, (std::vector<int32_t>{m_Manager->PathAndPathIDToInstanceID("old.assets", 3),
                                                            m_Manager->PathAndPathIDToInstanceID("old.assets", 2)}));
    EXPECT_TRUE(m_Bundles.m_Dependencies.empty());
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Texture uploads that finish when the test says so. The loader thread
// starts them; the main thread asks.
class HeldUploads final : public TextureUploadQueries
{
public:
    uint64_t BeginAsyncUpload(Object&, void*& record) override
    {
        // The record is the address of the counter itself, which GetCurrentSequence casts back.
        // All uploads share it, so one store releases every one of them.
        record = &m_Sequence;
        m_Started.fetch_add(1);
        return 1;
    }
    uint64_t GetCurrentSequence(void* record) override
    {
        return static_cast<std::atomic<uint64_t>*>(record)->load();
    }

    std::atomic<uint64_t> m_Sequence{1};
    std::atomic<int> m_Started{0};
};

TEST_F(LoadSceneTest, AnUploadStillInFlightHoldsTheLoadUntilItFinishes)
{
    WriteScene("level1", "Forest Root");
    HeldUploads uploads;
    // The earlier queries are kept and put back at the end, because this object lives on the
    // test's stack and must not stay installed after it.
    TextureUploadQueries* previous = SetTextureUploadQueries(&uploads);
    AsyncOperation* load = Load("level1", "", 1, kSceneLoadAdditive);
    // The background part finishes although the upload has not, so it is the main thread that
    // waits for the texture.
    RunFramesUntil([&] { return static_cast<LoadSceneOperation*>(load)->GetState() == kPreloadOperationPerformed; });
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdateFromMainThread();
    // Counts the uploads begun on the loader thread. Without it, a load that never started one
    // would go unnoticed.
    EXPECT_EQ(uploads.m_Started.load(), 1) << "the scene's texture";
    EXPECT_FALSE(load->IsDone());
    // The upload finishes: the texture integrates, the scene activates a frame later.
    uploads.m_Sequence.store(2);
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_FALSE(load->IsDone());
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_TRUE(load->IsDone());
    SetTextureUploadQueries(previous);
    AsyncOperation::Release(load);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Counted in a static because the callback takes no arguments. The test sets it to zero before
// registering, so earlier runs do not add to it.
int s_SceneLoadCompleted = 0;
void CountSceneLoadCompleted()
{
    ++s_SceneLoadCompleted;
}

TEST_F(LoadSceneTest, TheActivatedSceneIsPreparedByThePlayer)
{
    WriteScene("level1", "Forest Root");
    InstallPlayerSceneLoadCompletion();
    s_SceneLoadCompleted = 0;
    GetGlobalCallbacks().m_SceneLoadCompleted.Register(&CountSceneLoadCompleted);
    // A stand-in in the physics manager's entry records its awakes.
    Object* physics = ProduceStandIn<StandInAudioManager>();
    SetManagerInTable(kPhysicsManagerIndex, physics);
    std::vector<std::pair<Object*, AwakeFromLoadMode>> awakes;
    g_OnStandInAwake = [&](Object* object, AwakeFromLoadMode mode) { awakes.emplace_back(object, mode); };
    {
        // Two equal messages give one entry. The block ends this capture before the load, so the
        // scene's own output does not mix with it.
        LogCapture log;
        LogMessageOnce("Reported once per scene", kLogModeWarning, 0);
        LogMessageOnce("Reported once per scene", kLogModeWarning, 0);
        EXPECT_EQ(log.Entries().size(), 1u);
    }

    LoadAndWait("level1", "", 1, kSceneLoadSingle);
    // The hook writes into the local vector above, so it is removed as soon as the load is over.
    g_OnStandInAwake = nullptr;
    EXPECT_EQ(s_SceneLoadCompleted, 1);
    EXPECT_EQ(std::count(awakes.begin(), awakes.end(), std::make_pair(physics, kAwakeDefault)), 1)
        << "the physics settings are applied again";
    {
        LogCapture log;
        // The same text as before the load. It would stay silent had the load not cleared the
        // record of what was already reported.
        LogMessageOnce("Reported once per scene", kLogModeWarning, 0);
        EXPECT_EQ(log.Entries().size(), 1u) << "the new scene reports it again";
    }

    GetGlobalCallbacks().m_SceneLoadCompleted.Unregister(&CountSceneLoadCompleted);
    // The entry is emptied before the object is destroyed, so that the table never points at a
    // dead manager.
    SetManagerInTable(kPhysicsManagerIndex, nullptr);
    DestroySingleObject(physics);
    RemovePlayerSceneLoadCompletion();
}
} // namespace
} // namespace Nuvra::Testing
