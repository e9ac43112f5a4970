#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/PlayerDataArchive.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Each test mounts into a file system of its own; the global one only
// resolves the archive's own path (to the disk).
TEST(PlayerDataArchive, ServesTheDataFolderFromTheArchiveInFrontOfTheDisk)
{
    TemporaryFolder data;
    WriteFilesArchive(data / "data.nuvra3d", {{"globalgamemanagers", "from the archive"}});
    WriteTextFile(data / "globalgamemanagers", "from the disk");
    WriteTextFile(data / "sharedassets0.resource", "loose");
    FileSystem fileSystem;

    ConsoleCapture console;
    MountPlayerDataArchive(fileSystem, data.Path().c_str(), (data / kPlayerDataArchiveName).c_str());
    ASSERT_NE(fileSystem.GetPlayerDataArchive(), nullptr);
    FileSystemHandler* root = fileSystem.FindHandler((data / "globalgamemanagers").c_str());
    EXPECT_STREQ(root->GetName(), "Chain");
    EXPECT_EQ(ReadThrough(*root, data / "globalgamemanagers"), "from the archive");
    EXPECT_EQ(ReadThrough(*root, "globalgamemanagers"), "from the archive");
    EXPECT_EQ(ReadThrough(*root, data / "sharedassets0.resource"), "loose");
    EXPECT_TRUE(console.Lines().empty());

    // A second mount is refused with a console line; the first stays.
    MountPlayerDataArchive(fileSystem, data.Path().c_str(), (data / kPlayerDataArchiveName).c_str());
    // The texts are printed exactly as they stand, with no line feed of their own.
    EXPECT_EQ(console.Text(), "Player data archive is already mounted!");
    EXPECT_EQ(fileSystem.FindHandler((data / "x").c_str()), root);
}

TEST(PlayerDataArchive, WithoutAUsableArchiveTheDiskStaysTheRoot)
{
    TemporaryFolder data;
    WriteTextFile(data / "globalgamemanagers", "from the disk");
    {
        // No archive: nothing is printed, nothing changes.
        FileSystem fileSystem;
        ConsoleCapture console;
        MountPlayerDataArchive(fileSystem, data.Path().c_str(), (data / kPlayerDataArchiveName).c_str());
        EXPECT_EQ(fileSystem.GetPlayerDataArchive(), nullptr);
        EXPECT_EQ(fileSystem.FindHandler((data / "globalgamemanagers").c_str()), fileSystem.GetLocalHandler());
        EXPECT_TRUE(console.Lines().empty());
    }
    {
        // A file of that name that is no archive: told on the console, disk kept.
        WriteTextFile(data / "data.nuvra3d", "this is no archive at all");
        FileSystem fileSystem;
        ConsoleCapture console;
        LogCapture log;
        const std::string archivePath = data / kPlayerDataArchiveName;
        MountPlayerDataArchive(fileSystem, data.Path().c_str(), archivePath.c_str());
        EXPECT_EQ(fileSystem.GetPlayerDataArchive(), nullptr);
        EXPECT_EQ(fileSystem.FindHandler((data / "globalgamemanagers").c_str()), fileSystem.GetLocalHandler());
        EXPECT_EQ(console.Text(), "Failed to install Player data archive: " + archivePath + "!");
    }
}

// Regression: the archive handler was used without checking its allocation.
TEST(PlayerDataArchive, WithoutMemoryForTheArchiveHandlerTheDiskStaysTheRoot)
{
    TemporaryFolder data;
    WriteFilesArchive(data / "data.nuvra3d", {{"globalgamemanagers", "from the archive"}});
    FileSystem fileSystem;
    ConsoleCapture console;
    LogCapture log;
    FailNextAllocationsOnThisThread(kMemFile, 1);
    MountPlayerDataArchive(fileSystem, data.Path().c_str(), (data / kPlayerDataArchiveName).c_str());
    FailNextAllocationsOnThisThread(kMemFile, 0);
    EXPECT_EQ(fileSystem.GetPlayerDataArchive(), nullptr);
    EXPECT_EQ(fileSystem.FindHandler((data / "globalgamemanagers").c_str()), fileSystem.GetLocalHandler());
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].m_Message.rfind("Could not allocate memory: System out of memory!\n", 0), 0u);
}
} // namespace
} // namespace Nuvra
