/*
 * Checks the archive file system from mounting to reading: path look-up, precedence between
 * archives, enumeration, refused writes, seeking and failing allocations. The tests write small
 * archives into a temporary folder, then mount them by path or add readers they opened themselves.
 * A path goes into an entry that is attached to the file system before it is queried. One test
 * runs a mounting thread against several reading threads, which report wrong answers through a
 * shared counter.
 */
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveReadFile.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
bool ExistsIn(ArchiveFileSystem& archives, const char* path)
{
    FileSystemEntry entry(path);
    archives.Attach(entry);
    return archives.Exists(entry);
}

// A failed listing gives the single element "<failed>", which tells it apart from one that
// succeeded with no items. Directories get a trailing "/", so one string shows both path and kind.
std::vector<std::string> Listed(ArchiveFileSystem& archives, const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    archives.Attach(entry);
    dynamic_array<DirectoryEntryInfo> items(kMemFile);
    if (!archives.Enumerate(entry, items, recursive, nullptr, 0))
        return {"<failed>"};
    std::vector<std::string> paths;
    for (const DirectoryEntryInfo& item : items)
        paths.push_back(item.m_Path + std::string(item.m_IsDirectory ? "/" : ""));
    return paths;
}

TEST(ArchiveFileSystem, PathsFindNodesUnderTheMountPoint)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "data.nuvra3d", {{"globalgamemanagers", "managers"}, {"level0", "scene"}});
    ArchiveFileSystem archives("/app/Data/");
    ASSERT_TRUE(archives.Mount((folder / "data.nuvra3d").c_str(), nullptr));

    const struct
    {
        const char* m_Path;
        bool m_Found;
    } cases[] = {
        {"/app/Data/globalgamemanagers", true},
        {"globalgamemanagers", true},
        {"/app/Data//globalgamemanagers", false}, // only one "/" is dropped
        {"/app/Data2/globalgamemanagers", false}, // another folder that shares the name's start
        {"/app/Data/GlobalGameManagers", false},  // keys are not case-folded
        {"/app/Data/level0", true},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ExistsIn(archives, item.m_Path), item.m_Found) << item.m_Path;

    EXPECT_EQ(ReadThrough(archives, "/app/Data/globalgamemanagers"), "managers");
    FileSystemEntry closed("/app/Data/level0");
    archives.Attach(closed);
    EXPECT_EQ(archives.GetLength(closed), 5u); // known without opening
    // Handling a path and calling it absolute are separate answers: the "file:" form gets true for
    // the first and false for the second.
    EXPECT_TRUE(archives.HandlesPath("file:/app/Data/x"));
    EXPECT_FALSE(archives.IsAbsolutePath("file:/app/Data/x"));
    EXPECT_STREQ(archives.GetName(), "Archive");
}

// A key held by several archives resolves to the one added last. The steps trace "shared": b over
// a, still b after a goes, a once it is added again and so is the latest, b when a leaves, and
// nothing when both are gone.
TEST(ArchiveFileSystem, LaterArchiveWinsAndRemovingOneKeepsTheOther)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "a.nuvra3d", {{"shared", "from a"}, {"only-a", "a"}});
    WriteFilesArchive(folder / "b.nuvra3d", {{"shared", "from b"}, {"only-b", "b"}});
    // Declared before the file system, so they are destroyed after it and their references last
    // through every add and removal.
    OpenedReader a(folder / "a.nuvra3d");
    OpenedReader b(folder / "b.nuvra3d");
    ASSERT_TRUE(a.IsOpen() && b.IsOpen());
    ArchiveFileSystem archives("bundles:");

    archives.AddReader(a.Get());
    archives.AddReader(b.Get());
    EXPECT_EQ(ReadThrough(archives, "bundles:/shared"), "from b");

    // Removing the archive that lost the key must not take it from the other.
    archives.RemoveReader(a.Get());
    EXPECT_EQ(ReadThrough(archives, "bundles:/shared"), "from b");
    EXPECT_FALSE(ExistsIn(archives, "bundles:/only-a"));

    // Removing the winner gives the key back to an archive that still holds it.
    archives.AddReader(a.Get());
    EXPECT_EQ(ReadThrough(archives, "bundles:/shared"), "from a");
    archives.RemoveReader(a.Get());
    EXPECT_EQ(ReadThrough(archives, "bundles:/shared"), "from b");
    EXPECT_TRUE(archives.HasArchives());

    archives.RemoveReader(b.Get());
    EXPECT_FALSE(ExistsIn(archives, "bundles:/shared"));
    EXPECT_FALSE(archives.HasArchives());
}

TEST(ArchiveFileSystem, MountsArePathsAndPrefixes)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "one.nuvra3d", {{"x", "first"}});
    WriteFilesArchive(folder / "two.nuvra3d", {{"x", "second"}});
    WriteWholeFile(folder / "broken.nuvra3d", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
    // The mount point is the temporary folder itself. No file "x" is written there, so content
    // read at that path must come from an archive.
    ArchiveFileSystem archives(folder.Path().c_str());

    ASSERT_TRUE(archives.Mount((folder / "one.nuvra3d").c_str(), nullptr));
    // The same path a second time is refused; the first mount stays.
    EXPECT_FALSE(archives.Mount((folder / "one.nuvra3d").c_str(), nullptr));
    EXPECT_EQ(ReadThrough(archives, folder / "x"), "first");

    // A prefix puts the nodes under a folder of their own.
    ASSERT_TRUE(archives.Mount((folder / "two.nuvra3d").c_str(), "second/"));
    EXPECT_EQ(ReadThrough(archives, folder / "x"), "first");
    EXPECT_EQ(ReadThrough(archives, folder / "second/x"), "second");

    {
        LogCapture log;
        EXPECT_FALSE(archives.Mount((folder / "broken.nuvra3d").c_str(), nullptr));
        EXPECT_FALSE(archives.Mount((folder / "missing.nuvra3d").c_str(), nullptr));
    }
    EXPECT_EQ(ReadThrough(archives, folder / "x"), "first");
}

TEST(ArchiveFileSystem, OnlyReadOpensSucceedSoTheChainFallsToTheDisk)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "data.nuvra3d", {{"settings", "archived"}});
    WriteTextFile(folder / "settings", "on disk");
    WriteTextFile(folder / "loose", "loose file");
    ArchiveFileSystem archives(folder.Path().c_str());
    ASSERT_TRUE(archives.Mount((folder / "data.nuvra3d").c_str(), nullptr));
    HandlerChain chain;
    // The order matters: the archive is added after the disk handler and takes precedence, which
    // is why "settings" reads as "archived" below.
    chain.AddHandler(GetFileSystem()->GetLocalHandler());
    chain.AddHandler(&archives);

    EXPECT_EQ(ReadThrough(chain, folder / "settings"), "archived");
    EXPECT_EQ(ReadThrough(chain, folder / "loose"), "loose file");

    // A write open is refused by the archive and served by the disk.
    FileSystemEntry entry((folder / "settings").c_str());
    chain.Attach(entry);
    FileAccessor writer;
    ASSERT_TRUE(writer.Open(entry, kFileOpenWrite, 0));
    EXPECT_NE(writer.m_Entry.m_Handler, &archives);
    uint64_t written = 0;
    ASSERT_TRUE(writer.Write(3, "new", written));
    // Closed before the file is read back, so that the three bytes are in it. Nothing of the old 7
    // bytes remains, so the write open replaced the content.
    writer.Close();
    EXPECT_EQ(ReadWholeFile(folder / "settings"), (Bytes{'n', 'e', 'w'}));

    // Nothing in an archive can be changed.
    FileSystemEntry source((folder / "settings").c_str());
    FileSystemEntry destination((folder / "moved").c_str());
    // These entries are attached to the archive handler directly and not to the chain, so no
    // fallback to the disk can hide the refusal.
    archives.Attach(source);
    archives.Attach(destination);
    EXPECT_FALSE(archives.Move(source, destination));
    EXPECT_EQ(source.m_LastError, FileSystemError::NotSupported);
    EXPECT_FALSE(archives.Delete(source, false));
    EXPECT_FALSE(archives.CreateFile(destination));
}

TEST(ArchiveFileSystem, EnumerationListsDirectChildrenOfANode)
{
    TemporaryFolder folder;
    // "dir.txt" and "dir2" begin like "dir" but are not its children. In byte order "." comes
    // before "/", so sorted paths put "dir.txt" between "dir" and "dir/a", and a search through
    // sorted keys may not stop there.
    WriteFilesArchive(folder / "tree.nuvra3d", {{"dir", "", kArchiveNodeDirectory},
                                                {"dir/a", "", kArchiveNodeDirectory},
                                                {"dir/a/c", "c"},
                                                {"dir/b", "b"},
                                                {"dir.txt", "t"},
                                                {"dir2", "2"},
                                                {"loose/x", "x"}});
    ArchiveFileSystem archives("/m");
    ASSERT_TRUE(archives.Mount((folder / "tree.nuvra3d").c_str(), nullptr));

    EXPECT_EQ(Listed(archives, "dir", false), (std::vector<std::string>{"dir/a/", "dir/b"}));
    EXPECT_EQ(Listed(archives, "dir/", true), (std::vector<std::string>{"dir/a/", "dir/a/c", "dir/b"}));
    // A path under the mount point lists absolute paths.
    EXPECT_EQ(Listed(archives, "/m/dir", false), (std::vector<std::string>{"/m/dir/a/", "/m/dir/b"}));
    // "loose" holds a file but is no node itself.
    EXPECT_EQ(Listed(archives, "loose", false), (std::vector<std::string>{"<failed>"}));
    // The mount point itself lists every top-level node.
    EXPECT_EQ(Listed(archives, "/m", false), (std::vector<std::string>{"/m/dir/", "/m/dir.txt", "/m/dir2"}));

    FileSystemEntry directory("dir/a");
    archives.Attach(directory);
    EXPECT_TRUE(archives.IsDirectory(directory));
    EngineString parent;
    EXPECT_TRUE(archives.GetParentPath("dir/a/c", parent));
    EXPECT_EQ(parent, "dir/a");
    // The parent must itself be a node. "dir/a" is one, while "loose" exists just as part of a
    // path, so the call fails although "loose/x" is a file.
    EXPECT_FALSE(archives.GetParentPath("loose/x", parent));
}

// Mounting an archive without nodes succeeds, yet listing its mount point is a failure and not an
// empty list.
TEST(ArchiveFileSystem, EmptyArchiveListsNothing)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "empty.nuvra3d", {});
    ArchiveFileSystem archives("/m");
    ASSERT_TRUE(archives.Mount((folder / "empty.nuvra3d").c_str(), nullptr));
    EXPECT_EQ(Listed(archives, "/m", true), (std::vector<std::string>{"<failed>"}));
}

// Two nodes of 20 bytes lie back to back in a 40-byte stream. Positions count from the start of
// the file's own node, so the first file must not give out bytes of the second.
TEST(ArchiveReadFile, SeeksAndReadsStayInsideTheNode)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "two.nuvra3d", {{"first", "0123456789abcdefghij"}, {"last", "KLMNOPQRSTUVWXYZ0123"}});
    OpenedReader reader(folder / "two.nuvra3d");
    ASSERT_TRUE(reader.IsOpen());
    const dynamic_array<ArchiveNode>& nodes = reader.Get()->GetNodes();

    ArchiveReadFile first(reader.Get(), &nodes[0]);
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(first.Seek(5, kFileSeekBegin));
    ASSERT_TRUE(first.Seek(10, kFileSeekCurrent));
    EXPECT_EQ(first.GetPosition(), 15u);
    char text[32] = {};
    uint64_t read = 0;
    // Of the 32 bytes asked for at 15, the 5 left in the node come back. They lie on both sides of
    // the chunk boundary at 16, so the read also joins two chunks.
    ASSERT_TRUE(first.Read(sizeof(text), text, read)); // cut at the node's end
    EXPECT_EQ(std::string(text, read), "fghij");
    // A seek may land on 0 to 19. The read above ran up to 20, but seeking there is refused.
    EXPECT_FALSE(first.Seek(20, kFileSeekBegin)); // exactly the end
    EXPECT_FALSE(first.Seek(0, kFileSeekEnd));
    EXPECT_FALSE(first.Seek(-21, kFileSeekCurrent)); // before the start
    // An offset from the end counts backwards: 20 - 1 = 19.
    ASSERT_TRUE(first.Seek(1, kFileSeekEnd));
    EXPECT_EQ(first.GetPosition(), 19u);

    // At the node's end: 0 bytes while the stream goes on, a failure at its end.
    EXPECT_TRUE(first.ReadAt(20, 4, text, read));
    EXPECT_EQ(read, 0u);
    EXPECT_FALSE(first.ReadAt(21, 4, text, read));
    ArchiveReadFile last(reader.Get(), &nodes[1]);
    EXPECT_FALSE(last.ReadAt(20, 4, text, read));
    // Starts at 7, so the check below proves that a refused write sets the count to 0.
    uint64_t written = 7;
    EXPECT_FALSE(last.Write(1, "x", written));
    EXPECT_EQ(written, 0u);

    // A closed file reads nothing and lets the reader go.
    EXPECT_TRUE(first.Close());
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(first.ReadAt(0, 1, text, read));
}

// Bundles are added and removed on loading threads while other threads look
// files up and read them: every look-up must see a consistent node map, and
// a file opened just before its archive goes keeps reading it.
TEST(ArchiveFileSystemThreaded, MountsRaceLookUpsAndReads)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "base.nuvra3d", {{"stable", "stable content"}, {"x", "base x"}});
    WriteFilesArchive(folder / "bundle.nuvra3d", {{"x", "bundle x"}, {"extra", "extra content"}});
    // Both readers are opened before the threads start, so the race is about adding and removing
    // them, and the references held here keep both alive throughout.
    OpenedReader base(folder / "base.nuvra3d");
    OpenedReader bundle(folder / "bundle.nuvra3d");
    ASSERT_TRUE(base.IsOpen() && bundle.IsOpen());
    ArchiveFileSystem archives("race:");
    archives.AddReader(base.Get());

    constexpr int kMountRounds = 300;
    constexpr int kLookUpThreads = 3;
    std::atomic<bool> mounting{true};
    std::atomic<int> wrong{0};
    std::thread mounter([&] {
        for (int i = 0; i < kMountRounds; ++i)
        {
            archives.AddReader(bundle.Get());
            archives.RemoveReader(bundle.Get());
        }
        mounting.store(false);
    });
    std::vector<std::thread> lookers;
    for (int t = 0; t < kLookUpThreads; ++t)
    {
        lookers.emplace_back([&] {
            // The body runs before the flag is tested, so a thread that starts after the mounter
            // has finished still makes one full pass.
            do
            {
                if (ReadThrough(archives, "race:/stable") != "stable content")
                    wrong.fetch_add(1);
                // Either content is right, depending on the moment of the look-up. A missing file
                // is wrong, since the base archive holds the key during the whole race.
                const std::string x = ReadThrough(archives, "race:/x");
                if (x != "base x" && x != "bundle x")
                    wrong.fetch_add(1);
                FileSystemEntry entry("race:/stable");
                archives.Attach(entry);
                if (archives.GetLength(entry) != 14 || !archives.Exists(entry))
                    wrong.fetch_add(1);
                // This key comes and goes, so "<no file>" is accepted. "<read failed>" counts as
                // wrong: a file once opened must stay readable after its archive is removed.
                const std::string extra = ReadThrough(archives, "race:/extra");
                if (extra != "extra content" && extra != "<no file>")
                    wrong.fetch_add(1);
            } while (mounting.load());
        });
    }
    // All threads are joined before the counter is judged and before the objects they captured by
    // reference are destroyed.
    mounter.join();
    for (std::thread& looker : lookers)
        looker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(ReadThrough(archives, "race:/x"), "base x");
}

// Regression: the archive's reader and an opened file's record were used
// without checking their allocation.
TEST(ArchiveFileSystem, OutOfMemoryRefusesTheMountOrTheOpen)
{
    TemporaryFolder folder;
    WriteFilesArchive(folder / "data.nuvra3d", {{"level0", "scene"}});
    ArchiveFileSystem archives("/app/Data/");
    LogCapture log;
    ConsoleCapture console;
    // Makes one kMemFile allocation fail on this thread. Setting the count back to 0 afterwards
    // keeps a failure that was not used up from hitting a later step.
    FailNextAllocationsOnThisThread(kMemFile, 1);
    EXPECT_FALSE(archives.Mount((folder / "data.nuvra3d").c_str(), nullptr));
    FailNextAllocationsOnThisThread(kMemFile, 0);
    EXPECT_FALSE(ExistsIn(archives, "/app/Data/level0"));

    // A path that is already mounted would be refused, so this success also shows that the failed
    // attempt left no record of it.
    ASSERT_TRUE(archives.Mount((folder / "data.nuvra3d").c_str(), nullptr));
    FailNextAllocationsOnThisThread(kMemFile, 1);
    EXPECT_EQ(ReadThrough(archives, "/app/Data/level0"), "<no file>");
    FailNextAllocationsOnThisThread(kMemFile, 0);
    EXPECT_EQ(ReadThrough(archives, "/app/Data/level0"), "scene");
    // The test holds one refused mount and one refused open, and expects two log entries in all.
    EXPECT_EQ(log.Entries().size(), 2u);
}
} // namespace
} // namespace Nuvra
