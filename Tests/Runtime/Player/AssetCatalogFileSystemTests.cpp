// The "res:" files: reads at and beyond the end, seeks, sizes without
// opening, refused writes, and names that would leave the folder.

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Platform/AssetCatalogFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Nuvra::Testing
{
namespace
{
// SetUp writes exactly this many bytes, so in the reads below kLength - 4 is offset 16 and kLength
// + 5 is offset 25.
constexpr uint64_t kLength = 20;

class AssetCatalog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process ID keeps two test processes running at once from sharing, and then removing,
        // the same folder.
        m_Bundle = std::filesystem::temp_directory_path() / ("nuvra-res-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Bundle / "res" / "levels");
        std::ofstream(m_Bundle / "res" / "levels" / "one.bytes") << std::string(kLength, 'x');
        // A file beside the folder, which no "res:" name may reach.
        std::ofstream(m_Bundle / "secret.txt") << "secret";
        m_Handler = CreateAssetCatalogFileSystem(m_Bundle.c_str());
    }
    void TearDown() override
    {
        // The handler goes first, while the folder it was created on still exists.
        DestroyAssetCatalogFileSystem(m_Handler);
        std::filesystem::remove_all(m_Bundle);
    }

    std::filesystem::path m_Bundle;
    AssetCatalogFileSystem* m_Handler = nullptr;
};

TEST_F(AssetCatalog, ReadsAtAndBeyondTheEnd)
{
    // The entry is given a name and nothing else, so the next check shows that "res:" alone leads
    // to the handler made in SetUp.
    FileSystemEntry entry("res:/levels/one.bytes");
    ASSERT_EQ(entry.m_Handler, m_Handler);
    EXPECT_STREQ(m_Handler->GetName(), "AssetCatalog");
    ASSERT_TRUE(m_Handler->Open(entry, kFileOpenRead, 0));

    char buffer[16] = {};
    // Starts at a count that no read here can produce, so a call that left it untouched would
    // show.
    uint64_t read = 99;
    // Ten bytes are wanted at offset 16 and four remain: a short read still succeeds, and the
    // position stops at 20.
    EXPECT_TRUE(m_Handler->ReadAt(entry, kLength - 4, 10, buffer, read));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(m_Handler->GetPosition(entry), kLength);

    // Offset 25 is past the end: the read succeeds with zero bytes, and the position stays at 25
    // instead of being pulled back to 20.
    EXPECT_TRUE(m_Handler->ReadAt(entry, kLength + 5, 10, buffer, read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(m_Handler->GetPosition(entry), kLength + 5);

    EXPECT_TRUE(m_Handler->Seek(entry, 0, kFileSeekEnd));
    EXPECT_EQ(m_Handler->GetPosition(entry), kLength);
    // A refused seek must leave the position where the last good one put it, at 20.
    EXPECT_FALSE(m_Handler->Seek(entry, -1, kFileSeekEnd));
    EXPECT_EQ(m_Handler->GetPosition(entry), kLength);
    EXPECT_TRUE(m_Handler->Seek(entry, 3, kFileSeekBegin));
    EXPECT_TRUE(m_Handler->Read(entry, 2, buffer, read));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(m_Handler->GetPosition(entry), 5u);
    EXPECT_TRUE(m_Handler->Close(entry));
}

TEST_F(AssetCatalog, SizeWithoutOpeningAndRefusedChanges)
{
    // Any number of "/" after the root names the same file.
    for (const char* path : {"res:levels/one.bytes", "res:///levels/one.bytes"})
    {
        // No Open comes first: length and existence are answered from the name.
        FileSystemEntry entry(path);
        EXPECT_EQ(m_Handler->GetLength(entry), kLength) << path;
        EXPECT_TRUE(m_Handler->Exists(entry)) << path;
    }
    FileSystemEntry entry("res:/levels/one.bytes");
    EXPECT_FALSE(m_Handler->Open(entry, kFileOpenWrite, 0));
    EXPECT_FALSE(m_Handler->Open(entry, kFileOpenAppend, 0));
    FileSystemEntry target("res:/levels/two.bytes");
    EXPECT_FALSE(m_Handler->Copy(entry, target));
    EXPECT_EQ(entry.m_LastError, FileSystemError::NotSupported);
    EXPECT_FALSE(m_Handler->Delete(entry, false));
    EXPECT_TRUE(std::filesystem::exists(m_Bundle / "res" / "levels" / "one.bytes"));
}

// Names come from scripts and data: none may resolve outside the folder.
TEST_F(AssetCatalog, NamesLeavingTheFolderNameNothing)
{
    // The first two lead to secret.txt, which does exist, so refusing them cannot be put down to a
    // missing file. The third climbs back only to "res" itself, and the last is simply absent.
    for (const char* path : {"res:../secret.txt", "res:/levels/../../secret.txt", "res:levels/..", "res:/missing"})
    {
        FileSystemEntry entry(path);
        EXPECT_FALSE(m_Handler->Exists(entry)) << path;
        EXPECT_EQ(m_Handler->GetLength(entry), 0u) << path;
        EXPECT_FALSE(m_Handler->Open(entry, kFileOpenRead, 0)) << path;
    }
}
} // namespace
} // namespace Nuvra::Testing
