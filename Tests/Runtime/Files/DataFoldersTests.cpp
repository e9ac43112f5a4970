/*
 * Checks directory creation, uniquely named temporary cache directories and the paths derived from
 * the application contents. Each test that writes to disk works in its own temporary folder.
 */
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/FileOperations.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Nuvra
{
namespace
{
TEST(DataFolders, CreateDirectoryRecursiveMakesEveryMissingLevel)
{
    TemporaryFolder folder;
    const std::string deep = folder / "a/b/c";
    EXPECT_TRUE(CreateDirectoryRecursive(deep.c_str()));
    EXPECT_TRUE(DirectoryExists(deep.c_str()));
    EXPECT_TRUE(CreateDirectoryRecursive(deep.c_str())); // already there
    // An empty path needs no directory, so it counts as success.
    EXPECT_TRUE(CreateDirectoryRecursive(""));

    // A file in the way.
    ASSERT_TRUE(WriteBytesToFile("x", 1, (folder / "file").c_str()));
    // The path exists but is a file, so this fails where an existing directory succeeds.
    EXPECT_FALSE(CreateDirectoryRecursive((folder / "file").c_str()));
    EXPECT_FALSE(CreateDirectoryRecursive((folder / "file/sub/deeper").c_str()));
}

TEST(DataFolders, TemporaryCacheDirectoryIsNewUnderTheBase)
{
    TemporaryFolder folder;
    LogCapture log;
    // With zero attempts nothing is tried: the result is empty and, as the log check further down
    // confirms, no warning is written.
    EXPECT_TRUE(CreateTemporaryCacheDirectory((folder / "").c_str(), 0).empty());

    // The base is a name prefix, not a parent folder: the directory becomes "bundle-" followed
    // directly by 32 characters.
    const std::string base = folder / "bundle-";
    const EngineString first = CreateTemporaryCacheDirectory(base.c_str(), 100);
    const EngineString second = CreateTemporaryCacheDirectory(base.c_str(), 100);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    const std::string made(first.c_str());
    // rfind with position 0 matches only at the start, so this means "begins with base".
    EXPECT_EQ(made.rfind(base, 0), 0u);
    EXPECT_EQ(made.size(), base.size() + 32); // the GUID's text, no separator
    EXPECT_TRUE(DirectoryExists(first.c_str()));
    EXPECT_TRUE(FileSystemLogEntries(log).empty());

    // A base inside a missing folder never works: one warning per attempt.
    EXPECT_TRUE(CreateTemporaryCacheDirectory((folder / "missing/x").c_str(), 2).empty());
    ASSERT_EQ(FileSystemLogEntries(log).size(), 2u);
    // Only the start is compared, because the generated part of the name differs on each attempt.
    const std::string message = FileSystemLogEntries(log)[0].m_Message;
    EXPECT_EQ(message.rfind("Failed to create temporary cache directory '" + folder.Path() + "/missing/x", 0),
              0u);
    EXPECT_EQ(FileSystemLogEntries(log)[0].m_Mode, 0x200u);
}

TEST(DataFolders, DataPathsHangOffTheApplicationContents)
{
    const std::string contents = GetApplicationContentsPath().c_str();
    EXPECT_FALSE(contents.empty());
    EXPECT_EQ(std::string(GetDataPath().c_str()), contents + "/Data");
    EXPECT_EQ(std::string(GetStreamingAssetsPath().c_str()), contents + "/Data/Raw");
    EXPECT_STREQ(GetSharedCacheFolderName(), "Shared");
}
} // namespace
} // namespace Nuvra
