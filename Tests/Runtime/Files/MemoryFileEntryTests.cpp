#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileData.h"
#include "Runtime/Files/MemoryFileEntry.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
// A memory file that tells when it is destroyed.
class TrackedMemoryFile : public MemoryFile
{
public:
    explicit TrackedMemoryFile(bool& destroyed)
        : MemoryFile(kMemFile, nullptr, kFileOpenReadWrite), m_Destroyed(destroyed)
    {
        uint64_t written = 0;
        WriteAt(0, 5, "hello", written);
    }
    ~TrackedMemoryFile() override { m_Destroyed = true; }

private:
    bool& m_Destroyed;
};

std::string ReadAll(FileAccessor& accessor)
{
    std::string content(accessor.GetLength(), '?');
    uint64_t read = 0;
    if (!accessor.ReadAt(0, content.size(), content.data(), read))
        return "(failed)";
    content.resize(read);
    return content;
}

int LiveFileLabelAllocations()
{
    return GetMemoryManager().GetAllocator(kMemFile)->GetNumberOfAllocations();
}
} // namespace

TEST(MemoryFileEntry, CallerBytesReadThroughAFileAccessorLikeAnyFile)
{
    char table[] = "0123456789";
    FileSystemEntry entry = CreateMemoryFileEntry(kMemFile, kFileOpenRead, table, 10, false);
    // Reached through its accessor handler alone: no file system serves it.
    EXPECT_EQ(entry.m_Handler, nullptr);
    ASSERT_NE(entry.m_AccessorHandler, nullptr);
    EXPECT_EQ(entry.GetLength(), 10u); // known before any open

    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFileOpenRead, 0));
    EXPECT_EQ(accessor.m_Entry.m_LastError, FileSystemError::None);
    char read[4] = {};
    uint64_t count = 0;
    EXPECT_TRUE(accessor.Seek(2, kFileSeekEnd));
    EXPECT_TRUE(accessor.Read(4, read, count));
    EXPECT_EQ(std::string(read, count), "89");
    EXPECT_EQ(accessor.GetPosition(), 10u);
    EXPECT_TRUE(accessor.ReadAt(3, 4, read, count));
    EXPECT_EQ(std::string(read, count), "3456");
    EXPECT_FALSE(accessor.Seek(11, kFileSeekBegin));

    // The file was made for reading: writes are refused, the bytes stay.
    EXPECT_FALSE(accessor.WriteAt(0, 1, "X", count));
    EXPECT_FALSE(accessor.SetLength(0));
    EXPECT_STREQ(table, "0123456789");
}

TEST(MemoryFileEntry, WritesGoIntoTheCallersBytesAndStopAtTheirEnd)
{
    char buffer[] = "........|tail";
    FileSystemEntry entry = CreateMemoryFileEntry(kMemFile, kFileOpenReadWrite, buffer, 8, false);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFileOpenReadWrite, 0));
    uint64_t written = 0;
    EXPECT_TRUE(accessor.Write(4, "abcd", written));
    EXPECT_EQ(written, 4u);
    EXPECT_TRUE(accessor.Write(6, "efghij", written));
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(std::string(buffer), "abcdefgh|tail");
    EXPECT_EQ(ReadAll(accessor), "abcdefgh");
}

TEST(MemoryFileEntry, ClosedEntriesCanBeOpenedAgainUntilTheLastCopyIsGone)
{
    // Readers over an entry open and close it again and again (an archive
    // read from memory closes it between uses); closing must not take the
    // file away from the entry or from its other copies.
    const int before = LiveFileLabelAllocations();
    for (const bool ownsFile : {true, false})
    {
        SCOPED_TRACE(ownsFile ? "owned" : "not owned");
        bool destroyed = false;
        TrackedMemoryFile* file = NUVRA_NEW(TrackedMemoryFile, kMemFile)(destroyed);
        {
            FileSystemEntry entry = MakeFileEntryForFile(kMemFile, file, ownsFile);
            {
                FileAccessor first;
                ASSERT_TRUE(first.Open(entry, kFileOpenRead, 0));
                EXPECT_EQ(ReadAll(first), "hello");
                EXPECT_TRUE(first.Close());
                // The closed accessor's entry has no file any more.
                uint64_t read = 0;
                char byte;
                EXPECT_FALSE(first.Read(1, &byte, read));
                EXPECT_TRUE(first.Close());
            }
            FileAccessor second;
            ASSERT_TRUE(second.Open(entry, kFileOpenRead, 0));
            EXPECT_EQ(ReadAll(second), "hello");
            FileSystemEntry copy = entry;
            EXPECT_FALSE(destroyed);
        }
        // The last entry is gone: an owned file goes with the adapter, a
        // file that is not owned stays with its owner.
        EXPECT_EQ(destroyed, ownsFile);
        if (!ownsFile)
            NUVRA_DELETE(file, kMemFile);
        EXPECT_EQ(LiveFileLabelAllocations(), before);
    }
}

TEST(MemoryFileEntry, MissingFileOrUnknownModeGivesAnEmptyEntryAndAnError)
{
    const int before = LiveFileLabelAllocations();
    LogCapture log;
    {
        FileSystemEntry noFile = MakeFileEntryForFile(kMemFile, nullptr, true);
        EXPECT_EQ(noFile.m_AccessorHandler, nullptr);
        // Handed-over bytes are freed even though no entry is made.
        void* bytes = NUVRA_MALLOC(kMemFile, 4);
        FileSystemEntry badMode = CreateMemoryFileEntry(kMemFile, 7, bytes, 4, true);
        EXPECT_EQ(badMode.m_AccessorHandler, nullptr);
        FileAccessor accessor;
        EXPECT_FALSE(accessor.Open(badMode, kFileOpenRead, 0));
    }
    EXPECT_EQ(FileSystemLogEntries(log).size(), 2u);
    EXPECT_EQ(LiveFileLabelAllocations(), before);
}
} // namespace Nuvra
