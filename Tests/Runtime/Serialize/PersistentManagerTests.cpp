// The persistent manager's file table and identity: path names, files opened
// on demand and closed when idle, load errors, path remaps, and instance IDs
// to and from (file, path ID).

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Nuvra
{
namespace
{
// Compares indexes rather than strings: a spelling that differs only in ASCII case must return the
// index that the first insertion got, whether or not the call may create entries. GetPathName then
// shows that later spellings did not overwrite the stored one.
TEST(PersistentManagerPathNames, ShareOneIndexIgnoringASCIICaseAndKeepTheFirstSpelling)
{
    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    const int32_t first = manager.InsertPathName("Assets/Level0.Assets", true);
    EXPECT_EQ(manager.InsertPathName("assets/level0.assets", true), first);
    EXPECT_EQ(manager.InsertPathName("ASSETS/LEVEL0.ASSETS", false), first);
    EXPECT_EQ(manager.GetPathName(first), "Assets/Level0.Assets");
    // Only A-Z fold: other bytes stay distinct.
    EXPECT_NE(manager.InsertPathName("Assets/Level0.Assets\xC3\x84", true), first);

    // A look-up without create registers nothing: the next new path gets
    // the next index.
    EXPECT_EQ(manager.InsertPathName("unknown", false), -1);
    EXPECT_EQ(manager.InsertPathName("unknown", false), -1);
    // The name ending in two non-ASCII bytes took first + 1 and the two failed look-ups took
    // nothing, so this one gets first + 2. The next index, first + 3, is still unassigned and
    // reads back as an empty name instead of failing.
    EXPECT_EQ(manager.InsertPathName("other", true), first + 2);
    EXPECT_EQ(manager.GetPathName(first + 3), "");
}

TEST(PersistentManagerIdentity, StoredIDsAreEvenAndTheFloorRaisesBoth)
{
    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    // The runtime counter is global to the process, so it is saved here and put back at the end;
    // otherwise later tests would start from the changed value. The ASSERT comes before the
    // counter is touched, so its early return cannot skip a needed restore.
    const int32_t savedRuntimeCounter = GetRuntimeInstanceIDCounter();
    // Stored IDs start at 2 and go up in steps of 2. The same path ID in another file is a
    // different pair and gets 4, while "A" folds to "a" and finds 2 again.
    EXPECT_EQ(manager.PathAndPathIDToInstanceID("a", 5), 2);
    EXPECT_EQ(manager.PathAndPathIDToInstanceID("b", 5), 4);
    EXPECT_EQ(manager.PathAndPathIDToInstanceID("A", 5), 2);

    int32_t fileIndex = 0;
    int64_t pathID = 0;
    ASSERT_TRUE(manager.InstanceIDToFileAndPathID(4, fileIndex, pathID));
    EXPECT_EQ(fileIndex, manager.InsertPathName("b", false));
    EXPECT_EQ(pathID, 5);
    // 6 would be the next ID but has not been issued. A failed look-up also overwrites both
    // outputs, so the values left from ID 4 do not survive.
    EXPECT_FALSE(manager.InstanceIDToFileAndPathID(6, fileIndex, pathID));
    EXPECT_EQ(fileIndex, -1);
    EXPECT_EQ(pathID, 0);

    // Runtime IDs count downwards from zero and stored ones upwards. Raising the floor moves both
    // away from zero: the stored side goes from 4 to 10000, so the next new pair gets 10002, and
    // the runtime side goes from -20 to -10000 or lower.
    SetRuntimeInstanceIDCounter(-20);
    manager.RaiseInstanceIDFloor();
    EXPECT_EQ(manager.PathAndPathIDToInstanceID("a", 6), 10002);
    EXPECT_LE(GetRuntimeInstanceIDCounter(), -10000);
    SetRuntimeInstanceIDCounter(savedRuntimeCounter);
}

// Inside an open range an ID is arithmetic on the path ID: start + 2 x path ID. With 998 as the
// highest used ID the range starts at 1000, path ID 4 gives 1008, and the largest path ID, 10,
// gives the end, 1020, which is itself part of the range.
TEST(PersistentManagerIdentity, FreshRangeComputesIDsOnlyWhileOpen)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(998);
    ASSERT_TRUE(remapper.OpenFreshRange(3, 10));
    EXPECT_EQ(remapper.GetFreshRangeStart(), 1000);
    EXPECT_EQ(remapper.GetFreshRangeEnd(), 1020);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 4), 1008);
    int32_t fileIndex = 0;
    int64_t pathID = 0;
    ASSERT_TRUE(remapper.InstanceIDToFileAndPathID(1008, fileIndex, pathID));
    EXPECT_EQ(fileIndex, 3);
    EXPECT_EQ(pathID, 4);
    // 1008 was computed and not recorded as a pair, so it stops resolving once the range closes.
    // The IDs of the range stay reserved all the same.
    remapper.CloseFreshRange();
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(1008, fileIndex, pathID));
    // The next issued ID follows the range.
    EXPECT_EQ(remapper.GetOrCreateInstanceID(1, 1), 1022);
}

TEST(PersistentManagerIdentity, FreshRangeThatWouldOverflowIsRefused)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(2000);
    // 2002 + 2 x 2^30 is past the largest 32-bit ID.
    EXPECT_FALSE(remapper.OpenFreshRange(1, int64_t(1) << 30));
    // Doubling this count would overflow even 64 bits, so the refusal has to hold without relying
    // on the product. A refused range leaves the highest ID as it was.
    EXPECT_FALSE(remapper.OpenFreshRange(1, std::numeric_limits<int64_t>::max()));
    EXPECT_FALSE(remapper.IsFreshRangeOpen());
    EXPECT_EQ(remapper.GetHighestInstanceID(), 2000);
    // The largest range that still fits opens.
    const int64_t largest = (std::numeric_limits<int32_t>::max() - 2002) / 2;
    // Here largest is (2147483647 - 2002) / 2 = 1073740822, rounded down, so the range ends at
    // 2002 + 2147481644 = 2147483646, the greatest even 32-bit ID. One more step of 2 would wrap
    // to a negative number, which is why the later request for a new pair answers 0.
    ASSERT_TRUE(remapper.OpenFreshRange(1, largest));
    EXPECT_GT(remapper.GetFreshRangeEnd(), 0);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(1, largest), remapper.GetFreshRangeEnd());
    remapper.CloseFreshRange();
    // Every ID is used now: a new pair cannot be named.
    EXPECT_EQ(remapper.GetOrCreateInstanceID(2, 1), 0);
}

TEST(PersistentManagerIdentity, ConversionsWithoutAnActiveFileGiveNothing)
{
    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    // This ID is valid and stored, so the zeros below come from the lack of an active file and not
    // from an unknown ID. Starting the outputs at -7 proves that the call writes them.
    const int32_t id = manager.PathAndPathIDToInstanceID("a", 5);
    EXPECT_EQ(manager.LocalToInstanceID(0, 0), 0);
    EXPECT_EQ(manager.LocalToInstanceID(0, 5), 0);
    EXPECT_EQ(manager.LocalToInstanceID(1, 5), 0);
    int32_t fileID = -7;
    int64_t pathID = -7;
    manager.InstanceIDToLocal(id, fileID, pathID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 0);
}

// Gives each test its own folder and manager, so path names, IDs, open files and remembered
// failures do not carry over from one test to the next.
class PersistentManagerFiles : public ::testing::Test
{
protected:
    PersistentManagerFiles() : m_Manager(PersistentManager::kCacheBlockCount) {}

    // Registers name as a path name that resolves to a file of the folder.
    std::string Map(const char* name)
    {
        // Only the remap is recorded here; the file may be written before or after the call, or
        // not at all. Tests can then use short path names while the manager opens files in the
        // folder.
        const std::string path = m_Folder.Path(name);
        m_Manager.SetPathRemap(name, path.c_str());
        return path;
    }

    // Members are destroyed in reverse order, so the manager goes first, while the folder object
    // still exists. Keep the folder declared above it.
    TemporaryFolder m_Folder;
    PathNamePersistentManager m_Manager;
};

TEST_F(PersistentManagerFiles, FilesOpenOnFirstUseAndIdleOnesClose)
{
    WriteStandInFile(Map("one"), {1, 2});
    WriteStandInFile(Map("two"), {1});
    const std::string explicitPath = WriteStandInFile(m_Folder.Path("three"), {1});

    const int32_t one = m_Manager.InsertPathName("one", true);
    EXPECT_FALSE(m_Manager.IsStreamLoaded("one"));
    // Asking for a class needs the file's object table, so this call is what opens "one". A path
    // ID that the table lacks gives -1.
    EXPECT_EQ(m_Manager.GetClassIDForPath("one", 2), ClassIDs::Texture2D);
    EXPECT_TRUE(m_Manager.IsStreamLoaded("one"));
    EXPECT_EQ(m_Manager.GetClassIDForPath("one", 3), -1);
    EXPECT_EQ(m_Manager.GetClassIDForPath("two", 1), ClassIDs::Texture2D);
    ASSERT_TRUE(m_Manager.LoadExternalStream("three", explicitPath.c_str(), 0));
    EXPECT_TRUE(m_Manager.IsExternalStreamPath("three"));
    // Unlike the path name table, this look-up is case-sensitive.
    EXPECT_FALSE(m_Manager.IsExternalStreamPath("THREE"));

    {
        LogCapture log;
        EXPECT_FALSE(m_Manager.LoadExternalStream("three", explicitPath.c_str(), 0));
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message, "Tryng to load a stream which is already loaded.");
        EXPECT_TRUE(m_Manager.IsStreamLoaded("three"));
    }

    ConsoleCapture console;
    // "one" and "two" were opened on demand and are closed as idle. "three" was loaded explicitly
    // and stays until UnloadStream, which explains the counts 2 and 1.
    m_Manager.UnloadUnusedStreams();
    EXPECT_EQ(console.Text(), "Unloading 2 Unused Serialized files (Serialized files now loaded: 1)\n");
    EXPECT_FALSE(m_Manager.IsStreamLoaded("one"));
    EXPECT_TRUE(m_Manager.IsStreamLoaded("three"));

    // IDs survive the close, and the file opens again on demand.
    const int32_t id = m_Manager.PathAndPathIDToInstanceID("one", 2);
    EXPECT_TRUE(m_Manager.IsObjectAvailable(id));
    EXPECT_EQ(m_Manager.FindFileContaining(one, 2) != nullptr, true);

    m_Manager.UnloadStream("three", true);
    EXPECT_FALSE(m_Manager.IsStreamLoaded("three"));
    EXPECT_FALSE(m_Manager.IsExternalStreamPath("three"));
}

TEST_F(PersistentManagerFiles, DestroyedObjectIsNeverFoundAgainAndPinsItsFile)
{
    WriteStandInFile(Map("one"), {1, 2});
    const int32_t one = m_Manager.InsertPathName("one", true);
    const int32_t id = m_Manager.PathAndPathIDToInstanceID("one", 2);
    // Besides dropping the ID, this marks path ID 2 of the file as destroyed. The mark belongs to
    // the pair and not to the ID, so path ID 1 of the same file is unaffected.
    m_Manager.MakeObjectUnpersistent(id, true);

    m_Manager.Lock();
    EXPECT_EQ(m_Manager.FindFileContaining(one, 2), nullptr);
    EXPECT_NE(m_Manager.FindFileContaining(one, 1), nullptr);
    m_Manager.Unlock();
    int32_t fileIndex = 0;
    int64_t pathID = 0;
    EXPECT_FALSE(m_Manager.InstanceIDToFileAndPathID(id, fileIndex, pathID));
    // A new ID for the same pair still finds the object destroyed.
    EXPECT_FALSE(m_Manager.IsObjectAvailable(m_Manager.PathAndPathIDToInstanceID("one", 2)));

    ConsoleCapture console;
    // No object has been loaded from the file, yet the idle sweep must leave it open, in contrast
    // to the untouched files in the test above: 0 closed, 1 still loaded.
    m_Manager.UnloadUnusedStreams();
    EXPECT_EQ(console.Text(), "Unloading 0 Unused Serialized files (Serialized files now loaded: 1)\n");
    dynamic_array<int64_t> loadable(kMemTempAlloc);
    m_Manager.GetLoadablePathIDs("one", loadable);
    ASSERT_EQ(loadable.size(), 1u);
    EXPECT_EQ(loadable[0], 1);
}

TEST_F(PersistentManagerFiles, LoadErrorTexts)
{
    const std::string tooNew = WriteStandInFile(Map("new"), {1});
    // Format 18: one past what the reader knows (the header is big-endian).
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(ReadWholeFile(tooNew, bytes));
    // Byte 11 is the lowest byte of the version number, so changing it alone turns a valid file
    // into format 18.
    bytes[11] = 18;
    WriteTestFile(m_Folder, "new", bytes);
    // A current-format header whose metadata is cut off.
    dynamic_array<uint8_t> cut(kMemTempAlloc);
    cut.assign(bytes.begin(), bytes.begin() + 24);
    // The copy was taken after the version was changed to 18, so it must be set back; otherwise
    // this file would fail for its version and give the other text.
    cut[11] = kSerializedFileCurrentVersion;
    WriteTestFile(m_Folder, "garbage", cut);
    Map("garbage");
    Map("missing");

    LogCapture log;
    EXPECT_EQ(m_Manager.GetStreamLoadError("new"),
              "Failed to load 'new' because its serialized file version is higher "
              "than what this version of Nuvra supports.");
    EXPECT_EQ(m_Manager.GetStreamLoadError("garbage"), "Unknown error occurred while loading 'garbage'.");
    // A file that does not exist is not a load error, so the text is empty.
    EXPECT_EQ(m_Manager.GetStreamLoadError("missing"), "");
    EXPECT_FALSE(m_Manager.IsStreamLoaded("new"));
    EXPECT_FALSE(m_Manager.IsStreamLoaded("garbage"));
}

// Regression: a file that failed to open was opened, parsed and its error
// logged again on every dereference into it.
TEST_F(PersistentManagerFiles, AFailedOpenIsRememberedUntilUnloadedOrRemapped)
{
    // Written for another build target: opening it logs and fails.
    auto writeForeign = [](const std::string& path) {
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        writer.SetTargetPlatform(kSerializedFileTargetPlatform + 1);
        Object* object = MakeTestObject<Testing::StandInTexture2D>();
        writer.AddObject(*object, 1);
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        DestroySingleObject(object);
    };
    const std::string path = Map("foreign");
    writeForeign(path);
    const int32_t id = m_Manager.PathAndPathIDToInstanceID("foreign", 1);

    LogCapture log;
    // Three rounds of two calls make six uses of the failing file, and together they may log one
    // entry.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        EXPECT_EQ(m_Manager.LoadObject(id), nullptr);
        EXPECT_FALSE(m_Manager.IsObjectAvailable(id));
    }
    EXPECT_EQ(log.Entries().size(), 1u);

    // A good file in its place is not looked at while the failure stands...
    WriteStandInFile(path, {1});
    EXPECT_EQ(m_Manager.LoadObject(id), nullptr);
    // ...and is opened once the path is unloaded.
    m_Manager.UnloadStream("foreign", false);
    Object* loaded = m_Manager.LoadObject(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), id);

    // Remapping the path forgets its failure too.
    const std::string other = m_Folder.Path("other");
    writeForeign(Map("moved"));
    WriteStandInFile(other, {1});
    const int32_t movedID = m_Manager.PathAndPathIDToInstanceID("moved", 1);
    EXPECT_EQ(m_Manager.LoadObject(movedID), nullptr);
    // A path keeps its first replacement, so the old one has to be removed with an empty string
    // before the new one can take effect.
    m_Manager.SetPathRemap("moved", "");
    m_Manager.SetPathRemap("moved", other.c_str());
    Object* moved = m_Manager.LoadObject(movedID);
    EXPECT_NE(moved, nullptr);
    // One entry for "foreign" and one for "moved"; the good files that were opened afterwards add
    // none.
    EXPECT_EQ(log.Entries().size(), 2u);
    DestroySingleObject(loaded);
    DestroySingleObject(moved);
}

TEST_F(PersistentManagerFiles, PathRemapKeepsTheFirstReplacementUntilRemoved)
{
    // Remap keys fold ASCII case, so all four spellings address one entry. The second call is
    // ignored, and once the entry is removed the path resolves as an ordinary one again.
    m_Manager.SetPathRemap("Data/Level", "/first");
    m_Manager.SetPathRemap("data/level", "/second");
    EXPECT_EQ(m_Manager.RemapToAbsolutePath("DATA/LEVEL"), "/first");
    m_Manager.SetPathRemap("data/LEVEL", "");
    EXPECT_EQ(m_Manager.RemapToAbsolutePath("Data/Level"), MakeAbsolutePath("Data/Level"));
}

TEST_F(PersistentManagerFiles, ReferencesBetweenFilesConvertThroughTheFileTables)
{
    // "self" lists itself as its first external reference, "other" second.
    WriteStandInFile(Map("self"), {1}, {"self", "other"});
    WriteStandInFile(Map("other"), {7});
    const int32_t self = m_Manager.InsertPathName("self", true);
    const int32_t selfObject = m_Manager.PathAndPathIDToInstanceID("self", 1);
    const int32_t otherObject = m_Manager.PathAndPathIDToInstanceID("other", 7);
    const int32_t thirdObject = m_Manager.PathAndPathIDToInstanceID("third", 3);
    // Opens "self", so its list of external references is loaded before conversions start to use
    // it.
    ASSERT_TRUE(m_Manager.IsObjectAvailable(selfObject));

    // Local file IDs are relative to this file: 0 is the file itself and n is its nth external
    // reference, counted from 1. That makes "other", second in the list, file ID 2.
    m_Manager.SetActiveWriteFile(self);
    int32_t fileID = -1;
    int64_t pathID = -1;
    m_Manager.InstanceIDToLocal(selfObject, fileID, pathID);
    EXPECT_EQ(fileID, 0); // the file itself wins over its own external reference
    EXPECT_EQ(pathID, 1);
    m_Manager.InstanceIDToLocal(otherObject, fileID, pathID);
    EXPECT_EQ(fileID, 2);
    EXPECT_EQ(pathID, 7);
    // A file not referenced yet is appended as external reference 3.
    m_Manager.InstanceIDToLocal(thirdObject, fileID, pathID);
    EXPECT_EQ(fileID, 3);
    EXPECT_EQ(pathID, 3);
    m_Manager.InstanceIDToLocal(0, fileID, pathID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 0);
    m_Manager.SetActiveWriteFile(-1);
}
} // namespace
} // namespace Nuvra
