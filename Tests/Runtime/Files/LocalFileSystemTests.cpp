/*
 * Checks the local disk handler on real files: open modes, seeking, locks, deletion, enumeration,
 * the backup mark and the folders under HOME. Calls go to the handler directly or through an
 * entry, which carries the path, the open stream and the last error from one call to the next.
 * Many results are compared with what system calls or C streams report, so that the handler is not
 * judged by its own answers alone. Several tests plant links that lead back up the tree, where a
 * walk that followed them would not end.
 */
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
// Reads through the C library, not through the handler under test. The marker text sets a missing
// file apart from an empty one.
std::string ReadText(const std::string& path)
{
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "(missing)";
    char buffer[256];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    std::fclose(file);
    return text;
}

class LocalFileSystemTest : public ::testing::Test
{
protected:
    TemporaryFolder m_Folder;
};

TEST_F(LocalFileSystemTest, OpenModesCreateTruncateAndAppend)
{
    const std::string path = m_Folder / "a.txt";
    FileSystemEntry entry(path.c_str());
    LocalFileSystemHandler& local = *GetFileSystem()->GetLocalHandler();

    // Read on a missing file: NotFound.
    EXPECT_FALSE(local.Open(entry, kFileOpenRead, 0));
    EXPECT_EQ(entry.m_LastError, FileSystemError::NotFound);
    EXPECT_EQ(entry.m_Handler, &local);

    // Read-and-write creates the missing file.
    ASSERT_TRUE(local.Open(entry, kFileOpenReadWrite, 0));
    uint64_t written = 0;
    EXPECT_TRUE(local.Write(entry, 5, "hello", written));
    EXPECT_EQ(written, 5u);
    EXPECT_TRUE(local.Close(entry));
    EXPECT_EQ(ReadText(path), "hello");

    // Read-and-write keeps what is there.
    ASSERT_TRUE(local.Open(entry, kFileOpenReadWrite, 0));
    // The stream starts at position 0, so one byte replaces the first letter: "hello" becomes
    // "Jello" and the rest stays.
    EXPECT_TRUE(local.Write(entry, 1, "J", written));
    EXPECT_TRUE(local.Close(entry));
    EXPECT_EQ(ReadText(path), "Jello");

    // Append writes at the end.
    ASSERT_TRUE(local.Open(entry, kFileOpenAppend, 0));
    // The position is already at the end, 5 for "Jello", before anything is written.
    EXPECT_EQ(local.GetPosition(entry), 5u);
    EXPECT_TRUE(local.Write(entry, 1, "!", written));
    EXPECT_TRUE(local.Close(entry));
    EXPECT_EQ(ReadText(path), "Jello!");

    // Write truncates.
    ASSERT_TRUE(local.Open(entry, kFileOpenWrite, 0));
    // Opening alone empties the file; no write is needed.
    EXPECT_TRUE(local.Close(entry));
    EXPECT_EQ(ReadText(path), "");

    // A mode that does not exist fails cleanly; closing without a stream succeeds.
    EXPECT_FALSE(local.Open(entry, 4, 0));
    EXPECT_TRUE(local.Close(entry));
}

TEST_F(LocalFileSystemTest, ReadAndReadAtAtTheEndOfTheFile)
{
    const std::string path = m_Folder / "ten.bin";
    WriteTextFile(path, "0123456789");
    FileSystemEntry entry(path.c_str());
    LocalFileSystemHandler& local = *GetFileSystem()->GetLocalHandler();
    ASSERT_TRUE(local.Open(entry, kFileOpenRead, 0));
    char buffer[16] = {};
    // A value no call here should return, so a count that was never stored would show.
    uint64_t bytesRead = 99;

    // At the end of the file the two reads answer differently: ReadAt succeeds with 0 bytes, while
    // Read below fails with 0 bytes and no error. A caller of Read needs m_LastError to tell the
    // end from a real failure.
    EXPECT_TRUE(local.ReadAt(entry, 10, 4, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 0u);

    ASSERT_TRUE(local.Seek(entry, 0, kFileSeekEnd));
    EXPECT_FALSE(local.Read(entry, 4, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_EQ(entry.m_LastError, FileSystemError::None);

    // Origins outside 1-3 seek from the start.
    for (uint32_t origin : {0u, 7u})
    {
        ASSERT_TRUE(local.Seek(entry, 3, origin));
        EXPECT_EQ(local.GetPosition(entry), 3u) << origin;
    }
    // From position 3, two further gives 5, so the next two bytes are "56".
    ASSERT_TRUE(local.Seek(entry, 2, kFileSeekCurrent));
    EXPECT_TRUE(local.Read(entry, 2, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, 2), "56");
    EXPECT_EQ(local.GetLength(entry), 10u);
    EXPECT_TRUE(local.Close(entry));
}

TEST_F(LocalFileSystemTest, GetParentPathOfTheLocalHandler)
{
    LocalFileSystemHandler& local = *GetFileSystem()->GetLocalHandler();
    const struct
    {
        const char* path;
        bool answer;
        const char* parent;
    } cases[] = {
        {"/a/b/", true, "/a"},        {"/a", true, ""},          {"a\\b", true, "a"},
        {"name", false, "untouched"}, {"/", false, "untouched"},
    };
    for (const auto& c : cases)
    {
        // The preset text shows that the output is left alone when the answer is false. A true
        // answer may still give an empty parent, as for "/a". A slash at the end does not count as
        // a level: "/a/b/" gives "/a".
        EngineString parent("untouched");
        EXPECT_EQ(local.GetParentPath(c.path, parent), c.answer) << c.path;
        EXPECT_EQ(std::string(parent.c_str()), c.parent) << c.path;
    }
}

TEST_F(LocalFileSystemTest, LocksAreSeenByOtherStreams)
{
    const std::string path = m_Folder / "__lock";
    FileSystemEntry holder(path.c_str());
    ASSERT_TRUE(holder.Lock(kLockExclusive, nullptr)); // creates the file
    EXPECT_TRUE(FileSystemEntry(path.c_str()).IsLocked());
    EXPECT_TRUE(FileSystemEntry(m_Folder.Path().c_str()).IsLocked()); // a directory holding a locked file

    FileSystemEntry other(path.c_str());
    // The lock belongs to the open stream and not to the process, so a second entry in the same
    // process is refused as well.
    EXPECT_FALSE(other.Lock(kLockExclusive, nullptr));
    EXPECT_EQ(other.m_OpenFile, nullptr); // the refused stream was closed

    // A link back to the folder inside it is not followed while looking.
    ASSERT_EQ(symlink(m_Folder.Path().c_str(), (m_Folder / "loop").c_str()), 0);
    EXPECT_TRUE(FileSystemEntry(m_Folder.Path().c_str()).IsLocked());

    ASSERT_TRUE(holder.Lock(kLockRelease, nullptr));
    EXPECT_FALSE(FileSystemEntry(m_Folder.Path().c_str()).IsLocked());
    EXPECT_FALSE(FileSystemEntry(path.c_str()).IsLocked());
    // A path that does not exist counts as not locked.
    EXPECT_FALSE(FileSystemEntry((m_Folder / "missing").c_str()).IsLocked());
}

TEST_F(LocalFileSystemTest, ALockedFileCanBeReadAndWrittenThroughAnAccessor)
{
    const std::string path = m_Folder / "__lock";
    WriteTextFile(path, "ab");
    FileSystemEntry entry(path.c_str());
    FileAccessor accessor;
    // The accessor is handed the stream that holds the lock, so the file can be used without a
    // second open.
    ASSERT_TRUE(entry.Lock(kLockExclusive, &accessor));
    EXPECT_EQ(accessor.m_Entry.m_OpenFile, entry.m_OpenFile);
    EXPECT_FALSE(accessor.m_IsOpen); // the lock's stream belongs to the entry
    char buffer[2] = {};
    uint64_t bytesRead = 0;
    ASSERT_TRUE(accessor.ReadAt(0, 2, buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, 2), "ab");
    // Reading through the accessor must not give up the lock. Only the release through the entry
    // does.
    EXPECT_TRUE(FileSystemEntry(path.c_str()).IsLocked());
    EXPECT_TRUE(entry.Lock(kLockRelease, nullptr));
    EXPECT_FALSE(FileSystemEntry(path.c_str()).IsLocked());
}

TEST_F(LocalFileSystemTest, RecursiveDeleteOfALinkToADirectoryRemovesOnlyTheLink)
{
    const std::string target = m_Folder / "target";
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    WriteTextFile(target + "/keep.txt", "x");
    const std::string link = m_Folder / "link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    FileSystemEntry entry(link.c_str());
    // The link passes as a directory because it is judged by its target. Delete must therefore
    // look at the link itself, or it would go on to empty the target.
    EXPECT_TRUE(entry.IsDirectory());
    EXPECT_TRUE(entry.Delete(true));
    // access follows links, but the target is still there, as the next check shows, so this
    // failure means the link is gone.
    EXPECT_EQ(access(link.c_str(), F_OK), -1);
    EXPECT_EQ(ReadText(target + "/keep.txt"), "x");

    // A real tree goes entirely.
    FileSystemEntry tree(target.c_str());
    EXPECT_TRUE(tree.Delete(true));
    EXPECT_FALSE(tree.Exists());
}

TEST_F(LocalFileSystemTest, RecursiveEnumerationListsChildrenAfterTheirDirectoryAndSkipsLinkedDirectories)
{
    const std::string dir = m_Folder / "d";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    WriteTextFile(dir + "/f", "1");
    // A link back to an ancestor: entering it would never end.
    ASSERT_EQ(symlink(m_Folder.Path().c_str(), (dir + "/loop").c_str()), 0);

    dynamic_array<DirectoryEntryInfo> items(kMemDynamicArray);
    ASSERT_TRUE(GetFileSystem()->Enumerate(m_Folder.Path().c_str(), items, true, 0));
    std::vector<std::string> paths;
    for (const DirectoryEntryInfo& item : items)
        paths.push_back(item.m_Path);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], dir);
    EXPECT_TRUE(items[0].m_IsDirectory);
    // The order of names within a directory is up to the disk, so the children are sorted before
    // comparing. Only the directory's place ahead of them is fixed. The link is listed like a
    // file, but nothing beneath it is.
    std::vector<std::string> children(paths.begin() + 1, paths.end());
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, (std::vector<std::string>{dir + "/f", dir + "/loop"}));
}

TEST_F(LocalFileSystemTest, EnumerationFilterRemovesIgnoredAndTemporaryNames)
{
    for (const char* name : {"CVS", ".svn", "cache.tmp"})
        ASSERT_EQ(mkdir((m_Folder / name).c_str(), 0755), 0);
    for (const char* name : {"notes~", "a.TMP", "keep.txt", ".hidden"})
        WriteTextFile(m_Folder / name, "x");

    // Returns bare names by cutting off the folder path and one slash. Sorting goes by byte value,
    // so dots come first and capitals before small letters.
    auto listed = [&](uint32_t filter)
    {
        dynamic_array<DirectoryEntryInfo> items(kMemDynamicArray);
        GetFileSystem()->Enumerate(m_Folder.Path().c_str(), items, false, filter);
        std::vector<std::string> names;
        for (const DirectoryEntryInfo& item : items)
            names.push_back(std::string(item.m_Path).substr(m_Folder.Path().size() + 1));
        std::sort(names.begin(), names.end());
        return names;
    };
    // Drops CVS, .svn, notes~ and .hidden, files and directories alike, which leaves 3 of the 7
    // names.
    EXPECT_EQ(listed(kSkipIgnoredNames), (std::vector<std::string>{"a.TMP", "cache.tmp", "keep.txt"}));
    // Only a.TMP goes: the ending is matched without regard to case, and the directory cache.tmp
    // stays because the filter concerns files.
    EXPECT_EQ(listed(kSkipTempFiles),
              (std::vector<std::string>{".hidden", ".svn", "CVS", "cache.tmp", "keep.txt", "notes~"}));
    // All four files go and the three directories stay, .svn among them, so the hidden-file filter
    // does not reach directories.
    EXPECT_EQ(listed(kSkipFiles | kSkipHiddenFiles), (std::vector<std::string>{".svn", "CVS", "cache.tmp"}));
    EXPECT_EQ(listed(0).size(), 7u);
}

TEST_F(LocalFileSystemTest, FreeSpaceOfAMissingPathPrintsTheStatvfsMessage)
{
    ConsoleCapture console;
    const std::string missing = m_Folder / "missing";
    uint64_t bytes = 7;
    EXPECT_FALSE(GetFileSystem()->GetFreeSpace(missing.c_str(), bytes));
    // The number is the errno value for a path that does not exist, ENOENT on Linux.
    EXPECT_EQ(console.Text(), "statvfs failed with errno=2; path was " + missing + "\n");
    EXPECT_TRUE(GetFileSystem()->GetFreeSpace(m_Folder.Path().c_str(), bytes));
}

TEST_F(LocalFileSystemTest, ModificationTimeAndSymlinkResolution)
{
    const std::string path = m_Folder / "t";
    WriteTextFile(path, "x");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    FileSystemEntry entry(path.c_str());
    // The disk may keep fractions of a second; the comparison is in whole seconds.
    EXPECT_EQ(entry.m_Handler->GetModificationTime(entry).Seconds(), static_cast<uint64_t>(status.st_mtime));
    FileSystemEntry missing((m_Folder / "none").c_str());
    EXPECT_TRUE(missing.m_Handler->GetModificationTime(missing).IsZero());

    const std::string link = m_Folder / "l";
    ASSERT_EQ(symlink("t", link.c_str()), 0);
    FileSystemEntry linkEntry(link.c_str());
    FileSystemEntry target;
    ASSERT_TRUE(linkEntry.m_Handler->ResolveSymlink(linkEntry, target));
    // A relative link text is meant relative to the folder of the link, so the caller has to join
    // the two before using it.
    EXPECT_STREQ(target.Path(), "t"); // the link text, unchanged
    // Something that is not a link resolves to itself and still counts as success.
    ASSERT_TRUE(entry.m_Handler->ResolveSymlink(entry, target));
    EXPECT_STREQ(target.Path(), path.c_str());
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// The mark counts only if the attribute is exactly one byte with value 1. An absent attribute or a
// longer value makes getxattr return -1 and reads as unmarked.
bool HasBackupMark(const std::string& path)
{
    unsigned char value = 0;
    return getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, sizeof(value)) == 1 && value == 1;
}

TEST_F(LocalFileSystemTest, SetFlagsSetsAndClearsTheExcludeFromBackupMark)
{
    const std::string path = m_Folder / "cache";
    WriteTextFile(path, "x");
    FileSystemEntry entry(path.c_str());
    // A sequence, not independent cases: each row starts from the state the row before it left,
    // beginning with an unmarked file. Moving or adding a row changes what the later ones should
    // expect.
    const struct
    {
        uint32_t mask;
        uint32_t values;
        bool answer;
        bool marked; // afterwards
    } steps[] = {
        {1, 1, true, true},   // bit 1 set
        {8, 0, true, false},  // only a mask with bit 8 removes it
        {8, 0, false, false}, // removing an absent mark fails
        {3, 3, true, true},   // the asset-bundle cache
        {1, 0, true, true},   // bit 1 without values: unchanged
        {2, 0, true, true},   // neither bit 1 nor 8: unchanged
        {2, 1, true, true},   // values outside the mask change nothing
        {9, 0, true, false},  // removed
        {2, 8, true, false},  // values outside the mask change nothing
        {1, 8, true, true},   // bit 8 in the values sets it under bit 1
        {11, 3, true, true},  // a move's backup: already set
    };
    // Setting wins over clearing. Mask 9 with values 0 removes the mark through bit 8 of the mask,
    // but mask 11 with values 3 also has bit 8 and keeps it, because bit 1 is in both mask and
    // values.
    for (const auto& step : steps)
    {
        EXPECT_EQ(entry.SetFlags(step.mask, step.values), step.answer) << step.mask << "/" << step.values;
        EXPECT_EQ(HasBackupMark(path), step.marked) << step.mask << "/" << step.values;
    }

    // A path that does not exist, and a file system without user attributes,
    // cannot carry the mark.
    EXPECT_FALSE(SetExcludedFromBackup((m_Folder / "missing").c_str(), true));
    EXPECT_FALSE(SetExcludedFromBackup("/proc/self/cmdline", true));
}

TEST_F(LocalFileSystemTest, UserConfigFolderIsCreatedUnderHomeWithAMessage)
{
    const char* savedHome = std::getenv("HOME");
    const std::string saved = savedHome != nullptr ? savedHome : "";
    // Made beforehand, so that only the last folder of the expected path is missing and a single
    // message is printed.
    ASSERT_EQ(mkdir((m_Folder / ".config").c_str(), 0755), 0);
    setenv("HOME", m_Folder.Path().c_str(), 1);

    ConsoleCapture console;
    // A handler of its own, built after HOME was changed, because the home folder is kept once it
    // has been read.
    LocalFileSystemPosix local;
    const std::string expected = m_Folder / ".config/nuvra3d";
    EXPECT_EQ(std::string(local.GetUserConfigFolder().c_str()), expected);
    EXPECT_EQ(console.Text(), "Creating user config folder: " + expected + "\n");
    struct stat status;
    ASSERT_EQ(stat(expected.c_str(), &status), 0);
    // Masking with 0777 removes the file type bits. What remains must give access to the owner
    // only.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Present now: no second message; the caches folder sits inside it.
    console.Clear();
    // Creates the caches folder on the way, but unlike the config folder without a message.
    EXPECT_EQ(std::string(local.GetCachesFolder().c_str()), expected + "/Caches");
    EXPECT_EQ(console.Text(), "");
    EXPECT_TRUE(FileSystemEntry((expected + "/Caches").c_str()).IsExistingDirectory());

    // An absent HOME is removed again, not set to an empty text, which programs would see as a
    // different state.
    if (savedHome != nullptr)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}
} // namespace
} // namespace Nuvra
