/*
 * Drives an in-memory file system through path entries that the "memtest:/" prefix binds to the
 * fixture's handler. Content is usually put in place through WriteFile, and further entries on the
 * same path then show what the handler allows. Entries that name the same key reach the same file,
 * while the open file and its position belong to the entry. Keys are lower case and sorted, which
 * deleting and listing folders have to take into account. The last test makes single allocations
 * fail and checks that no half-made file remains.
 */
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFileSystem.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Each test gets its own fixture and so an empty m_Memory. SetUp has to register the handler
// before a test builds an entry, because the entry is bound when it is constructed from its path;
// TearDown takes the handler out again before m_Memory is destroyed.
class MemoryFileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { GetFileSystem()->RegisterHandler(&m_Memory); }
    void TearDown() override { GetFileSystem()->UnregisterHandler(&m_Memory); }

    // Replaces the content of an existing file, since kFileOpenWrite truncates. A partial write
    // counts as failure.
    bool WriteFile(const char* path, const std::string& content)
    {
        FileSystemEntry entry(path);
        if (!m_Memory.Open(entry, kFileOpenWrite, 0))
            return false;
        uint64_t written = 0;
        const bool ok = m_Memory.Write(entry, content.size(), content.data(), written);
        // Closed even after a failed write, as an entry left open for writing would lock the file.
        m_Memory.Close(entry);
        return ok && written == content.size();
    }

    // Directories get a trailing slash to tell them from files. Paths come back in the form of the
    // request: asking for "a/" gives "a/sub/", not the full path.
    std::vector<std::string> List(const char* path, bool recursive, uint32_t filter = 0)
    {
        FileSystemEntry entry(path);
        dynamic_array<DirectoryEntryInfo> items(kMemFile);
        EXPECT_TRUE(m_Memory.Enumerate(entry, items, recursive, nullptr, filter));
        std::vector<std::string> paths;
        for (const DirectoryEntryInfo& item : items)
            paths.push_back(std::string(item.m_Path) + (item.m_IsDirectory ? "/" : ""));
        return paths;
    }

    MemoryFileSystem m_Memory{"memtest:/"};
};
} // namespace

TEST_F(MemoryFileSystemTest, EntriesAreBoundToTheHandlerAndKeysIgnoreCase)
{
    FileSystemEntry entry("memtest:/Folder/X.bin");
    EXPECT_EQ(entry.m_Handler, &m_Memory);
    EXPECT_STREQ(m_Memory.GetName(), "Memory");
    // The key drops the prefix and the slashes at both ends and is lower case; the root's key is
    // empty.
    EXPECT_EQ(m_Memory.GetKey("memtest://Folder/X.bin/"), "folder/x.bin");
    EXPECT_EQ(m_Memory.GetKey("memtest:/"), "");
    EXPECT_TRUE(m_Memory.IsAbsolutePath("memtest:/a"));
    EXPECT_FALSE(m_Memory.IsAbsolutePath("/memtest:/a"));
    EXPECT_EQ(m_Memory.ToAbsolutePath("a/b"), "memtest:/a/b");

    ASSERT_TRUE(WriteFile("memtest:/Folder/X.bin", "hello"));
    FileSystemEntry other("memtest:/folder/x.BIN");
    EXPECT_TRUE(m_Memory.Exists(other));
    EXPECT_FALSE(m_Memory.IsDirectory(other));
    EXPECT_EQ(m_Memory.GetLength(other), 5u);
    // A file needs no folder node above it.
    FileSystemEntry folder("memtest:/folder");
    EXPECT_FALSE(m_Memory.Exists(folder));
}

TEST_F(MemoryFileSystemTest, WriterKeepsReadersOutUntilClosed)
{
    FileSystemEntry writer("memtest:/X.bin");
    ASSERT_TRUE(m_Memory.Open(writer, kFileOpenWrite, 0));
    EXPECT_TRUE(m_Memory.IsLocked(writer));

    FileSystemEntry reader("memtest:/x.BIN");
    // A refused Open leaves the entry usable: reader is opened again below, once the writer has
    // closed.
    EXPECT_FALSE(m_Memory.Open(reader, kFileOpenRead, 0));
    FileSystemEntry secondWriter("memtest:/x.bin");
    EXPECT_FALSE(m_Memory.Open(secondWriter, kFileOpenReadWrite, 0));

    uint64_t written = 0;
    ASSERT_TRUE(m_Memory.Write(writer, 3, "abc", written));
    EXPECT_TRUE(m_Memory.Close(writer));
    EXPECT_FALSE(m_Memory.IsLocked(writer));

    ASSERT_TRUE(m_Memory.Open(reader, kFileOpenRead, 0));
    char buffer[4] = {};
    uint64_t read = 0;
    EXPECT_TRUE(m_Memory.Read(reader, 3, buffer, read));
    EXPECT_STREQ(buffer, "abc");
    // A read-only file refuses writes.
    EXPECT_FALSE(m_Memory.Write(reader, 1, "z", written));
    EXPECT_TRUE(m_Memory.Close(reader));
    EXPECT_FALSE(m_Memory.Close(reader));
}

TEST_F(MemoryFileSystemTest, TwoReadersShareAFile)
{
    ASSERT_TRUE(WriteFile("memtest:/shared.txt", "0123456789"));
    FileSystemEntry first("memtest:/shared.txt");
    FileSystemEntry second("memtest:/SHARED.txt");
    ASSERT_TRUE(m_Memory.Open(first, kFileOpenRead, 0));
    ASSERT_TRUE(m_Memory.Open(second, kFileOpenRead, 0));

    char a[4] = {};
    char b[4] = {};
    uint64_t read = 0;
    // Moves only second, to 10 - 3 = 7; the reads that follow in turn show that each entry keeps
    // its own position.
    EXPECT_TRUE(m_Memory.Seek(second, 3, kFileSeekEnd));
    EXPECT_TRUE(m_Memory.Read(first, 3, a, read));
    EXPECT_TRUE(m_Memory.Read(second, 3, b, read));
    EXPECT_STREQ(a, "012");
    EXPECT_STREQ(b, "789");
    EXPECT_EQ(m_Memory.GetPosition(first), 3u);
    m_Memory.Close(first);
    m_Memory.Close(second);

    // Both closed: a writer gets in again.
    FileSystemEntry writer("memtest:/shared.txt");
    EXPECT_TRUE(m_Memory.Open(writer, kFileOpenReadWrite, 0));
    m_Memory.Close(writer);
}

TEST_F(MemoryFileSystemTest, OpenModesTruncateAppendAndRefuse)
{
    ASSERT_TRUE(WriteFile("memtest:/log.txt", "abc"));
    FileSystemEntry entry("memtest:/log.txt");
    // Append starts at the end, 3, so two more bytes make 5. Writing the file anew then cuts it to
    // 1.
    ASSERT_TRUE(m_Memory.Open(entry, kFileOpenAppend, 0));
    EXPECT_EQ(m_Memory.GetPosition(entry), 3u);
    uint64_t written = 0;
    m_Memory.Write(entry, 2, "de", written);
    m_Memory.Close(entry);
    EXPECT_EQ(m_Memory.GetLength(entry), 5u);

    ASSERT_TRUE(WriteFile("memtest:/log.txt", "x"));
    EXPECT_EQ(m_Memory.GetLength(entry), 1u);

    EXPECT_FALSE(m_Memory.Open(entry, 7, 0));
    FileSystemEntry missing("memtest:/missing");
    EXPECT_FALSE(m_Memory.Open(missing, kFileOpenRead, 0));
    EXPECT_FALSE(m_Memory.Exists(missing));
    FileSystemEntry folder("memtest:/dir");
    ASSERT_TRUE(m_Memory.CreateDirectory(folder));
    EXPECT_FALSE(m_Memory.CreateDirectory(folder));
    EXPECT_FALSE(m_Memory.Open(folder, kFileOpenWrite, 0));
    EXPECT_FALSE(m_Memory.CreateFile(folder));
}

TEST_F(MemoryFileSystemTest, DeleteRespectsFolderContents)
{
    FileSystemEntry folder("memtest:/a");
    ASSERT_TRUE(m_Memory.CreateDirectory(folder));
    ASSERT_TRUE(WriteFile("memtest:/a/inner.txt", "1"));
    ASSERT_TRUE(WriteFile("memtest:/a-b.txt", "2"));
    ASSERT_TRUE(WriteFile("memtest:/ab.txt", "3"));

    // Without the recursive flag a folder with content is refused and nothing in it is touched.
    EXPECT_FALSE(m_Memory.Delete(folder, false));
    FileSystemEntry inner("memtest:/a/inner.txt");
    EXPECT_TRUE(m_Memory.Exists(inner));

    // Only keys under "a/" go with the folder. In key order "a-b.txt" stands between "a" and
    // "a/inner.txt", because '-' sorts before '/', so the files to remove do not follow the folder
    // directly.
    EXPECT_TRUE(m_Memory.Delete(folder, true));
    EXPECT_FALSE(m_Memory.Exists(folder));
    EXPECT_FALSE(m_Memory.Exists(inner));
    // Files that only share the folder's name as a prefix stay.
    FileSystemEntry dash("memtest:/a-b.txt");
    FileSystemEntry plain("memtest:/ab.txt");
    EXPECT_TRUE(m_Memory.Exists(dash));
    EXPECT_TRUE(m_Memory.Exists(plain));

    FileSystemEntry root("memtest:/");
    EXPECT_FALSE(m_Memory.Delete(root, true));
    EXPECT_FALSE(m_Memory.Delete(inner, false));
    EXPECT_TRUE(m_Memory.Delete(dash, false));
    EXPECT_FALSE(m_Memory.Exists(dash));
}

TEST_F(MemoryFileSystemTest, EnumerateListsChildrenInKeyOrder)
{
    // Names are listed as their lower-case keys: Top.txt appears as top.txt, after top.tmp because
    // 'm' sorts before 'x'.
    FileSystemEntry folder("memtest:/a");
    ASSERT_TRUE(m_Memory.CreateDirectory(folder));
    FileSystemEntry sub("memtest:/a/sub");
    ASSERT_TRUE(m_Memory.CreateDirectory(sub));
    ASSERT_TRUE(WriteFile("memtest:/a-b.txt", "x"));
    ASSERT_TRUE(WriteFile("memtest:/a/sub/deep.txt", "x"));
    ASSERT_TRUE(WriteFile("memtest:/a/top.tmp", "x"));
    ASSERT_TRUE(WriteFile("memtest:/a/Top.txt", "x"));

    // "a-b.txt" sorts between "a" and "a/..." yet does not end the listing.
    EXPECT_EQ(List("memtest:/a", false),
              (std::vector<std::string>{"memtest:/a/sub/", "memtest:/a/top.tmp", "memtest:/a/top.txt"}));
    EXPECT_EQ(List("a/", true),
              (std::vector<std::string>{"a/sub/", "a/sub/deep.txt", "a/top.tmp", "a/top.txt"}));
    // The filter leaves the folder a/sub out of the result but still goes down into it, so
    // deep.txt is listed while top.tmp is dropped.
    EXPECT_EQ(List("memtest:/a", true, kSkipTempFiles | kSkipDirectories),
              (std::vector<std::string>{"memtest:/a/sub/deep.txt", "memtest:/a/top.txt"}));
    EXPECT_EQ(List("memtest:/", false), (std::vector<std::string>{"memtest:/a/", "memtest:/a-b.txt"}));

    FileSystemEntry missing("memtest:/nothing");
    dynamic_array<DirectoryEntryInfo> items(kMemFile);
    EXPECT_FALSE(m_Memory.Enumerate(missing, items, false, nullptr, 0));
}

TEST_F(MemoryFileSystemTest, MoveHandsTheDataOver)
{
    ASSERT_TRUE(WriteFile("memtest:/from.txt", "payload"));
    ASSERT_TRUE(WriteFile("memtest:/old.txt", "old"));
    FileSystemEntry from("memtest:/from.txt");
    FileSystemEntry to("memtest:/old.txt");

    // A reader on the source keeps reading after the move.
    FileSystemEntry reader("memtest:/from.txt");
    ASSERT_TRUE(m_Memory.Open(reader, kFileOpenRead, 0));
    // The target exists and is replaced; its length goes from 3 to 7.
    EXPECT_TRUE(m_Memory.Move(from, to));
    EXPECT_FALSE(m_Memory.Exists(from));
    EXPECT_EQ(m_Memory.GetLength(to), 7u);
    char buffer[8] = {};
    uint64_t read = 0;
    // The open file keeps hold of the data itself, so it no longer depends on the source path.
    EXPECT_TRUE(m_Memory.Read(reader, 7, buffer, read));
    EXPECT_STREQ(buffer, "payload");
    m_Memory.Close(reader);

    FileSystemEntry fresh("memtest:/new/place.txt");
    EXPECT_TRUE(m_Memory.Move(to, fresh));
    EXPECT_EQ(m_Memory.GetLength(fresh), 7u);
    // Refused in turn: a move onto itself, a source that is gone, a folder as the source and a
    // folder as the target.
    EXPECT_FALSE(m_Memory.Move(fresh, fresh));
    EXPECT_FALSE(m_Memory.Move(from, fresh));

    FileSystemEntry folder("memtest:/dir");
    m_Memory.CreateDirectory(folder);
    EXPECT_FALSE(m_Memory.Move(folder, from));
    EXPECT_FALSE(m_Memory.Move(fresh, folder));
}

TEST_F(MemoryFileSystemTest, SparseWritesThroughAnEntry)
{
    FileSystemEntry entry("memtest:/sparse.bin");
    ASSERT_TRUE(m_Memory.Open(entry, kFileOpenReadWrite, 0));
    uint64_t written = 0;
    const char byte = 'z';
    // The gap before the byte counts towards the length and reads as zeros; the buffer of 'x'
    // below shows that ReadAt writes them.
    ASSERT_TRUE(m_Memory.WriteAt(entry, 20000, 1, &byte, written));
    EXPECT_EQ(m_Memory.GetLength(entry), 20001u);
    std::vector<char> buffer(8192, 'x');
    uint64_t read = 0;
    ASSERT_TRUE(m_Memory.ReadAt(entry, 0, buffer.size(), buffer.data(), read));
    EXPECT_EQ(read, 8192u);
    EXPECT_EQ(std::vector<char>(8192, 0), buffer);
    EXPECT_TRUE(m_Memory.SetLength(entry, 10));
    EXPECT_EQ(m_Memory.GetLength(entry), 10u);
    EXPECT_FALSE(m_Memory.Seek(entry, -1, kFileSeekBegin));
    m_Memory.Close(entry);
}

// Regression: a new file's data was left unchecked, and a node without data
// stands for a directory; the open file itself was used unchecked too.
TEST_F(MemoryFileSystemTest, OutOfMemoryLeavesNoFileAndNoDirectory)
{
    LogCapture log;
    ConsoleCapture console;
    for (bool exists : {false, true}) // the new file's data fails, or the open file
    {
        SCOPED_TRACE(exists);
        FileSystemEntry entry("memtest:/Saves/slot.bin");
        if (exists)
        {
            ASSERT_TRUE(m_Memory.CreateFile(entry));
        }
        // Set just before Open so that nothing else uses up the one failure. A file that exists
        // has its data already, so in that pass the open file is hit.
        FailNextAllocationsOnThisThread(kMemFile, 1);
        const bool opened = m_Memory.Open(entry, kFileOpenWrite, 0);
        // Switched off before the checks, so that a failure not yet used cannot hit them.
        FailNextAllocationsOnThisThread(kMemFile, 0);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(m_Memory.IsDirectory(entry));
        // A failed Open leaves no new file behind but keeps one that existed before.
        EXPECT_EQ(m_Memory.Exists(entry), exists);
        // With memory again the file is written as usual.
        EXPECT_TRUE(WriteFile("memtest:/Saves/slot.bin", "saved"));
        EXPECT_EQ(m_Memory.GetLength(entry), 5u);
        // Removed so that CreateFile in the second pass starts without the file.
        m_Memory.Delete(entry, false);
    }
    FileSystemEntry created("memtest:/Saves/new.bin");
    FailNextAllocationsOnThisThread(kMemFile, 1);
    EXPECT_FALSE(m_Memory.CreateFile(created));
    FailNextAllocationsOnThisThread(kMemFile, 0);
    EXPECT_FALSE(m_Memory.IsDirectory(created));
    EXPECT_TRUE(m_Memory.CreateFile(created));
    EXPECT_FALSE(log.Entries().empty());
}
} // namespace Nuvra
