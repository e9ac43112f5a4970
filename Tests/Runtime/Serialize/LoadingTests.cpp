// Loading stored objects: on dereference (read, prepared, integrated and
// awakened), from inside a read (refused), bulk loads through the
// integration table, fresh ranges, and reloads.

#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
// Compared whole against the logged entry. The compiler joins the adjacent literals with nothing
// between them, so the line splits don't matter but every space and full stop inside the quotes
// does.
const char* const kRecursiveMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of "
    "C# "
    "classes may not load objects either eg. DuzazeVEVEruvuzo.TextContent should be moved to OnEnable. See "
    "stacktrace.)";

// Fixture around one manager that reads files from a temporary folder. A test writes a file
// through Map, gets instance IDs from IDOf, loads, and then checks the recorded hook calls and the
// object ID map. Members are destroyed in reverse order, so the manager goes before the folder
// that holds its files.
class Loading : public ::testing::Test
{
protected:
    Loading() : m_Manager(PersistentManager::kCacheBlockCount)
    {
        // The hooks are globals and the lambdas capture this fixture, so they stay valid only
        // until the destructor clears them.
        Testing::g_OnStandInAwake = [this](Object* object, AwakeFromLoadMode mode)
        {
            m_Awakes.emplace_back(object->GetInstanceID(), mode);
            // Awake calls go into both lists: m_Awakes keeps the mode, while m_Steps shows their
            // order relative to the prepare calls.
            m_Steps.push_back("awake " + std::to_string(object->GetInstanceID()));
        };
        Testing::g_OnStandInPrepare = [this](Object* object)
        { m_Steps.push_back("prepare " + std::to_string(object->GetInstanceID())); };
    }
    ~Loading() override
    {
        // Cleared first, since the lambdas point at a fixture that is about to end and a later
        // test would otherwise call into it.
        Testing::g_OnStandInAwake = nullptr;
        Testing::g_OnStandInPrepare = nullptr;
        // Runs in the destructor body, while m_Manager still exists. The list may hold IDs that
        // never got an object, such as those of missing files, and may hold one ID twice, so
        // destroying by ID has to tolerate both.
        for (int32_t id : m_ToDestroy)
            DestroyObjectByInstanceID(id);
    }

    // Makes the manager find the short name at a path in the temporary folder and returns that
    // path for the writer. As an argument to a write call it runs first, so the name is mapped
    // before the file exists.
    std::string Map(const char* name)
    {
        const std::string path = m_Folder.Path(name);
        m_Manager.SetPathRemap(name, path.c_str());
        return path;
    }
    // Asks for the instance ID of a file and path ID pair without loading anything. A pair not
    // seen before is issued a new ID, even if the file is missing, so calling this affects the IDs
    // that come later. The ID is also queued for destruction.
    int32_t IDOf(const char* name, int64_t pathID)
    {
        const int32_t id = m_Manager.PathAndPathIDToInstanceID(name, pathID);
        m_ToDestroy.push_back(id);
        return id;
    }
    // Each object is loaded, not persistent and mapped to no file; all are
    // destroyed when the test ends.
    void ExpectLoadedWithoutFileMapping(const std::vector<int32_t>& ids)
    {
        for (int32_t id : ids)
        {
            // Queued before the assertions, because a failed ASSERT returns from this helper at
            // once and the object would then be left behind.
            m_ToDestroy.push_back(id);
            Object* object = FindInObjectIDMap(id);
            ASSERT_NE(object, nullptr);
            EXPECT_FALSE(object->IsPersistent());
            int32_t fileIndex = 0;
            int64_t pathID = 0;
            EXPECT_FALSE(m_Manager.InstanceIDToFileAndPathID(id, fileIndex, pathID));
        }
    }

    // Declared ahead of the manager so that it is destroyed after it.
    TemporaryFolder m_Folder;
    PathNamePersistentManager m_Manager;
    std::vector<std::pair<int32_t, AwakeFromLoadMode>> m_Awakes;
    std::vector<std::string> m_Steps; // prepare and awake calls, in order
    std::vector<int32_t> m_ToDestroy;
};

TEST_F(Loading, DereferenceReadsIntegratesAndAwakensOnce)
{
    WriteStandInFile(Map("level"), {1, 2});
    const int32_t first = IDOf("level", 1);
    const int32_t second = IDOf("level", 2);
    // Issuing an ID must not load the object by itself.
    ASSERT_EQ(FindInObjectIDMap(first), nullptr);

    Object* object = ResolveInstanceId(first);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassID(), ClassIDs::Texture2D);
    EXPECT_EQ(object->GetInstanceID(), first);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(FindInObjectIDMap(first), object);
    EXPECT_EQ(object->GetClassIDFromFlags(), ClassIDs::Texture2D);
    ASSERT_EQ(m_Awakes.size(), 1u);
    EXPECT_EQ(m_Awakes[0], std::make_pair(first, kAwakeLoadedFromFile));
    // Prepared right after the read, before it is awakened.
    EXPECT_EQ(m_Steps, (std::vector<std::string>{"prepare " + std::to_string(first), "awake " + std::to_string(first)}));
    // A dereference integrates what it read, whereas LoadFile and LoadObjects leave their objects
    // pending until they are integrated.
    EXPECT_EQ(m_Manager.GetPendingCount(), 0u);
    // Only the dereferenced object was read.
    EXPECT_EQ(FindInObjectIDMap(second), nullptr);

    // The second dereference finds the loaded object, so neither hook runs again.
    EXPECT_EQ(ResolveInstanceId(first), object);
    EXPECT_EQ(m_Awakes.size(), 1u);
    EXPECT_EQ(m_Steps.size(), 2u);

    // Missing objects give null silently.
    LogCapture log;
    // Two ways to be missing: a path ID absent from an existing file, and a file name that was
    // never mapped.
    EXPECT_EQ(ResolveInstanceId(IDOf("level", 3)), nullptr);
    EXPECT_EQ(ResolveInstanceId(IDOf("nowhere", 1)), nullptr);
    EXPECT_TRUE(TestLogEntries(log).empty());
}

TEST_F(Loading, DereferenceFromInsideAReadIsRefused)
{
    WriteStandInFile(Map("level"), {1});
    WriteStandInFile(Map("other"), {4});
    const int32_t loaded = IDOf("level", 1);
    // The target lives in another file, so the refusal can't be put down to the object or file
    // being read at that moment.
    const int32_t elsewhere = IDOf("other", 4);

    struct Probe
    {
        int32_t m_Target;
        std::vector<Object*> m_Results;
    } probe{elsewhere, {}};
    LoadProgress progress;
    // The callback runs for an object while the load is still reading, which is how the test gets
    // a dereference inside a read. The lambda captures nothing, so the probe travels through the
    // user data pointer.
    progress.m_Callbacks.emplace_back(
        [](Object*, void* userData)
        {
            Probe& p = *static_cast<Probe*>(userData);
            p.m_Results.push_back(ResolveInstanceId(p.m_Target));
        },
        &probe);

    LogCapture log;
    // Even with no path ID list and a count of -1, the file's single object is read, so the
    // callback fires once. The refused dereference does not change the result of 0.
    EXPECT_EQ(m_Manager.LoadFile("level", nullptr, nullptr, -1, false, &progress), 0);
    ASSERT_EQ(probe.m_Results.size(), 1u);
    EXPECT_EQ(probe.m_Results[0], nullptr);
    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, kRecursiveMessage);
    EXPECT_EQ(entries[0].m_Mode & 1u, 1u);

    // The read that was going on went on; outside a read the target loads.
    EXPECT_NE(m_Manager.FindLoadedPendingObject(loaded), nullptr);
    // Integration is what puts a pending object into the ID map, so this must come before the
    // lookup.
    m_Manager.IntegrateAllPendingObjects();
    EXPECT_NE(FindInObjectIDMap(loaded), nullptr);
    EXPECT_NE(ResolveInstanceId(elsewhere), nullptr);
}

TEST_F(Loading, ClassWithoutFactoryIsReportedOncePerObject)
{
    // The Mesh row has no factory in this binary.
    WriteObjectFile<SmallAsset>(Map("meshes"), {1, 2});
    const int64_t pathIDs[] = {1, 2};
    int32_t ids[] = {0, 0};
    LogCapture log;
    // The result is still 0 although neither object could be made: an unknown class is logged for
    // each object and does not fail the file.
    EXPECT_EQ(m_Manager.LoadFile("meshes", pathIDs, ids, 2, false, nullptr), 0);
    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), 2u);
    for (const LogCapture::Entry& entry : entries)
        EXPECT_EQ(entry.m_Message,
                  "Could not produce class with ID 43.\nThis could be caused by a class being stripped "
                  "from the build even though it is needed. Try disabling 'Strip Engine Code' in "
                  "Player Settings.");
    EXPECT_EQ(m_Manager.GetPendingCount(), 0u);
}

TEST_F(Loading, LoadObjectsSkipsWhatIsLoadedAndStepsPerPosition)
{
    WriteStandInFile(Map("assets"), {1, 2, 3});
    const int32_t a = IDOf("assets", 1);
    const int32_t b = IDOf("assets", 2);
    const int32_t c = IDOf("assets", 3);
    const int32_t gone = IDOf("assets", 9);
    // Loads one object ahead of time so the bulk load has something to skip. Its awake call is
    // then cleared to keep the later count to the bulk load's own objects.
    ASSERT_NE(ResolveInstanceId(a), nullptr);
    m_Awakes.clear();

    // Starts at a value the load would not produce, so the later check proves that the progress
    // was written.
    std::atomic<float> output{-1.0f};
    LoadProgress progress;
    progress.m_Output = &output;
    progress.m_Total = 5.0f;
    progress.m_Weight = 0.5f;
    int read = 0;
    progress.m_Callbacks.emplace_back([](Object*, void* count) { ++*static_cast<int*>(count); }, &read);

    // Of the five positions, only c and b need reading: a is loaded, 0 is the null ID, and gone
    // has no object in the file.
    const int32_t ids[] = {c, a, 0, gone, b};
    m_Manager.LoadObjects(ids, 5, &progress);
    // Skipped positions count as progress too. All 5 of 5 are done, and with a weight of 0.5 the
    // output is 5 / 5 * 0.5 = 0.5.
    EXPECT_EQ(progress.m_Done, 5.0f);
    EXPECT_FLOAT_EQ(output.load(), 0.5f);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(m_Manager.GetPendingCount(), 2u);
    EXPECT_EQ(FindInObjectIDMap(b), nullptr); // read, not yet integrated

    m_Manager.IntegrateAllPendingObjects();
    EXPECT_NE(FindInObjectIDMap(b), nullptr);
    EXPECT_NE(FindInObjectIDMap(c), nullptr);
    // One bucket: awakened by ascending ID.
    ASSERT_EQ(m_Awakes.size(), 2u);
    // b comes first although c was listed first, because b was issued the lower ID.
    EXPECT_EQ(m_Awakes[0].first, b);
    EXPECT_EQ(m_Awakes[1].first, c);
}

TEST_F(Loading, WholeFileWithFreshRangeGetsComputedNonPersistentIDs)
{
    WriteStandInFile(Map("scene"), {1, 2, 5});
    m_Manager.GetRemapper().RaiseHighestInstanceID(98);
    std::vector<int32_t> ids(3, 0);
    const int64_t pathIDs[] = {1, 2, 5};
    EXPECT_EQ(m_Manager.LoadFile("scene", pathIDs, ids.data(), 3, true, nullptr), 0);
    // The range starts above the highest ID, and each ID is computed from its path ID: with a base
    // of 98 + 2 = 100, path IDs 1, 2 and 5 give 100 + 2 * 1 = 102, 100 + 2 * 2 = 104 and 100 + 2 *
    // 5 = 110.
    EXPECT_EQ(ids, (std::vector<int32_t>{102, 104, 110}));
    m_Manager.IntegrateAllPendingObjects();
    ExpectLoadedWithoutFileMapping(ids);
    // Later IDs come after the range.
    EXPECT_EQ(IDOf("x", 1), 112);
}

TEST_F(Loading, FreshRangeThatWouldOverflowFallsBackToIssuedIDs)
{
    // The cast matters: shifting a plain 32-bit int by 31 would not give 2^31. Doubling that path
    // ID gives 2^32, which is beyond the int32_t range of instance IDs.
    WriteStandInFile(Map("scene"), {1, int64_t(1) << 31});
    // Near the top: a range over path ID 2^31 cannot fit.
    m_Manager.GetRemapper().RaiseHighestInstanceID(1000000);
    std::vector<int32_t> ids(2, 0);
    const int64_t pathIDs[] = {1, int64_t(1) << 31};
    EXPECT_EQ(m_Manager.LoadFile("scene", pathIDs, ids.data(), 2, true, nullptr), 0);
    // Consecutive IDs in steps of 2 with no relation to the path IDs. The objects still end up
    // non-persistent and without a file mapping, as with a computed range.
    EXPECT_EQ(ids, (std::vector<int32_t>{1000002, 1000004}));
    m_Manager.IntegrateAllPendingObjects();
    ExpectLoadedWithoutFileMapping(ids);
}

TEST_F(Loading, LoadFileCompletelyIntegratesEveryLoadableObject)
{
    WriteStandInFile(Map("assets"), {3, 4});
    // A file that can't be found gives 1 and leaves nothing pending or awakened, so the counts
    // below belong to the second call alone.
    EXPECT_EQ(m_Manager.LoadFileCompletely("missing"), 1);
    EXPECT_EQ(m_Manager.LoadFileCompletely("assets"), 0);
    // The IDs are asked for only after the load, so this also shows that the load registered its
    // objects under the same file and path ID pairs.
    const int32_t first = IDOf("assets", 3);
    const int32_t second = IDOf("assets", 4);
    EXPECT_NE(FindInObjectIDMap(first), nullptr);
    EXPECT_NE(FindInObjectIDMap(second), nullptr);
    EXPECT_EQ(m_Awakes.size(), 2u);
    EXPECT_EQ(m_Manager.GetPendingCount(), 0u);
}

TEST_F(Loading, ReloadFromDisk)
{
    WriteStandInFile(Map("assets"), {1});
    Object* stored = ResolveInstanceId(IDOf("assets", 1));
    ASSERT_NE(stored, nullptr);
    m_Awakes.clear();
    // Reloading awakens the existing object again, in the same mode as its first load.
    EXPECT_TRUE(m_Manager.ReloadFromDisk(stored));
    ASSERT_EQ(m_Awakes.size(), 1u);
    EXPECT_EQ(m_Awakes[0].second, kAwakeLoadedFromFile);

    Object* runtime = MakeTestObject<Testing::StandInTexture2D>();
    m_ToDestroy.push_back(runtime->GetInstanceID());
    LogCapture log;
    EXPECT_FALSE(m_Manager.ReloadFromDisk(runtime));
    std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Trying to reload asset from disk that is not stored on disk");
    EXPECT_EQ(entries[0].m_InstanceID, runtime->GetInstanceID());

    // A stored object whose stored copy was destroyed.
    log.Clear();
    const int32_t storedID = stored->GetInstanceID();
    m_Manager.MakeObjectUnpersistent(storedID, true);
    // Sets the flag back after the mapping is gone, so the object claims to be stored. The refusal
    // below therefore can't rest on the flag alone.
    stored->SetIsPersistent(true);
    EXPECT_FALSE(m_Manager.ReloadFromDisk(stored));
    entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Trying to reload asset from disk that is not stored on disk");
}
TEST_F(Loading, LoadedIDsOfAFileAreCollectedAndForgotten)
{
    WriteStandInFile(Map("assets"), {1, 2});
    const int32_t loaded = IDOf("assets", 1);
    const int32_t unloaded = IDOf("assets", 2);
    ASSERT_NE(ResolveInstanceId(loaded), nullptr);
    std::set<int32_t> ids;
    // The differing case is deliberate: file names are matched without regard to case.
    m_Manager.CollectLoadedInstanceIDsOfFile("ASSETS", ids);
    EXPECT_EQ(ids, (std::set<int32_t>{loaded}));
    // The class is known for an object that was never loaded, until the file's IDs are forgotten
    // and the answer becomes -1.
    EXPECT_EQ(m_Manager.GetSerializedClassID(unloaded), ClassIDs::Texture2D);

    EXPECT_FALSE(m_Manager.ForgetInstanceIDsOfFile("never registered"));
    EXPECT_TRUE(m_Manager.ForgetInstanceIDsOfFile("assets"));
    EXPECT_EQ(m_Manager.GetSerializedClassID(unloaded), -1);
    // The same pair now gets a new ID.
    EXPECT_GT(IDOf("assets", 2), unloaded);
}

TEST_F(Loading, ObjectsCreatedUnreadDuringALoadAreReadAndWokenInTheSamePass)
{
    WriteStandInFile(Map("level"), {1, 2, 3});
    const int32_t first = IDOf("level", 1);
    const int32_t created = IDOf("level", 2);
    const int32_t untouched = IDOf("level", 3);

    // What script-data reading does for a reference during a load.
    m_Manager.Lock();
    // Creates the object without reading its data. Asking again gives the same pointer, and it
    // does not count as a loaded pending object until a read has filled it.
    Object* unread = m_Manager.FindOrCreateObject(created);
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(m_Manager.FindOrCreateObject(created), unread);
    EXPECT_EQ(m_Manager.FindLoadedPendingObject(created), nullptr); // not read yet
    m_Manager.Unlock();

    // Dereferencing one object also completes the unread one, under the pointer already handed
    // out. The third object, which nobody asked for, stays unloaded.
    Object* object = ResolveInstanceId(first);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FindInObjectIDMap(created), unread);
    EXPECT_EQ(FindInObjectIDMap(untouched), nullptr);
    ASSERT_EQ(m_Awakes.size(), 2u);
    EXPECT_EQ(m_Awakes[0].first, first);
    EXPECT_EQ(m_Awakes[1].first, created);
    EXPECT_EQ(m_Manager.FindOrCreateObject(first), object);
}

// Objects made unread during a load are read in path-ID order, whatever
// order their instance IDs hash in: a file puts what others need while they
// are read (script assets) before them, and the hash order moved with the
// number of IDs handed out before.
TEST_F(Loading, ObjectsCreatedUnreadAreReadInPathIDOrder)
{
    std::vector<int64_t> pathIDs;
    for (int64_t pathID = 1; pathID <= 64; ++pathID)
        pathIDs.push_back(pathID);
    WriteStandInFile(Map("level"), pathIDs);
    std::vector<int32_t> ids(pathIDs.size());
    for (size_t i = 0; i < pathIDs.size(); ++i)
        ids[i] = IDOf("level", pathIDs[i]);

    // Created last to first, as reads may meet references in any order.
    m_Manager.Lock();
    // Stops before index 0, which is left for the dereference that starts the reading. Testing i >
    // 0 also keeps the unsigned index from wrapping below zero.
    for (size_t i = ids.size() - 1; i > 0; --i)
        EXPECT_NE(m_Manager.FindOrCreateObject(ids[i]), nullptr);
    m_Manager.Unlock();

    ASSERT_NE(ResolveInstanceId(ids[0]), nullptr);
    std::vector<std::string> prepared;
    for (const std::string& step : m_Steps)
    {
        // True only when the step starts with the prefix. Prepare calls are used because each
        // follows its object's read directly, so they show the read order; awake calls are sorted
        // separately.
        if (step.rfind("prepare ", 0) == 0)
            prepared.push_back(step);
    }
    std::vector<std::string> expected;
    for (int32_t id : ids)
        expected.push_back("prepare " + std::to_string(id));
    EXPECT_EQ(prepared, expected);
}

TEST_F(Loading, GlobalManagerAtTheWrongIndexStopsTheLoad)
{
    // Index 0 expects the player settings; a time manager stands there.
    WriteObjectFile<Testing::StandInTimeManager>(Map("globalgamemanagers"), {1, 2});
    // Manager index n is stored at path ID n + 1.
    const int32_t atIndex0 = IDOf("globalgamemanagers", 1);
    const int32_t atIndex1 = IDOf("globalgamemanagers", 2);

    const EngineString error = LoadGlobalManagersFile("globalgamemanagers");
    EXPECT_EQ(
        error,
        "Failed to load PlayerSettings (internal index #0).\r\nMost likely data file is corrupted, or built "
        "with mismatching\r\neditor and platform support versions.");
    // The wrong object stays in the table after the failure, so the slot must be emptied before
    // the fixture destroys that object. Index 1 was never reached.
    EXPECT_EQ(GetManagerFromTableRaw(0), FindInObjectIDMap(atIndex0));
    EXPECT_EQ(FindInObjectIDMap(atIndex1), nullptr);
    SetManagerInTable(0, nullptr);

    // A missing file fails at the first index too.
    EXPECT_EQ(LoadGlobalManagersFile("nothing"),
              "Failed to load PlayerSettings (internal index #0).\r\nMost likely data "
              "file is corrupted, or built with mismatching\r\neditor and platform "
              "support versions.");
    SetManagerInTable(0, nullptr);
}

TEST_F(Loading, GlobalManagerAssetsNeedPreloadData)
{
    WriteStandInFile(Map("assets"), {1, 2});
    // Path ID 1 holds a texture here, not preload data, so the call returns an error text; success
    // is an empty string.
    EXPECT_EQ(LoadGlobalManagerAssets("globalgamemanagers", "assets", 0),
              "PreloadData is missing. It should always be there.");
    m_ToDestroy.push_back(IDOf("assets", 1));
}

TEST_F(Loading, GlobalManagerAssetsLoadThePreloadListAndRaiseTheFloor)
{
    // The counter is global and the load moves it, so it is restored at the end for later tests.
    const int32_t savedRuntimeCounter = GetRuntimeInstanceIDCounter();
    {
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        PreloadData* preload = MakeTestObject<PreloadData>();
        Object* listed = MakeTestObject<Testing::StandInTexture2D>();
        Object* unlisted = MakeTestObject<Testing::StandInTexture2D>();
        preload->SetName("preload");
        // Stored as a reference to the object written under path ID 2; after loading it must carry
        // the instance ID issued for that pair.
        preload->m_Assets.push_back(PPtr<Object>(listed));
        preload->m_Dependencies.push_back(EngineString("library/shared"));
        writer.AddObject(*preload, 1);
        writer.AddObject(*listed, 2);
        writer.AddObject(*unlisted, 3);
        ASSERT_TRUE(writer.WriteToFile(Map("assets").c_str()));
        // The originals are destroyed once written, so whatever is found later must have come from
        // the file.
        DestroySingleObject(preload);
        DestroySingleObject(listed);
        DestroySingleObject(unlisted);
    }
    const int32_t preloadID = IDOf("assets", 1);
    EXPECT_EQ(LoadGlobalManagerAssets("globalgamemanagers", "assets", 0), "");
    const PreloadData* preload = dynamic_cast<PreloadData*>(FindInObjectIDMap(preloadID));
    ASSERT_NE(preload, nullptr);
    EXPECT_STREQ(preload->GetName(), "preload");
    ASSERT_EQ(preload->m_Assets.size(), 1u);
    // Asks the manager directly instead of using IDOf, which would queue the ID for destruction an
    // extra time.
    EXPECT_EQ(preload->m_Assets[0].GetInstanceID(), m_Manager.PathAndPathIDToInstanceID("assets", 2));
    ASSERT_EQ(preload->m_Dependencies.size(), 1u);
    EXPECT_EQ(preload->m_Dependencies[0], "library/shared");
    EXPECT_NE(FindInObjectIDMap(IDOf("assets", 2)), nullptr);
    // The object outside the preload list is loaded as well.
    EXPECT_NE(FindInObjectIDMap(IDOf("assets", 3)), nullptr);
    // Only a handful of IDs were issued here, so a value above 10000 shows that the floor for file
    // objects was raised. The runtime counter runs on the negative side and is moved to -10000 or
    // below.
    EXPECT_GT(IDOf("assets", 4), 10000);
    EXPECT_LE(GetRuntimeInstanceIDCounter(), -10000);
    SetRuntimeInstanceIDCounter(savedRuntimeCounter);
}
} // namespace
} // namespace Nuvra
