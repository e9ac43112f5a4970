/*
 * Checks the File class with its running position, and the helpers that read, write, list or test
 * a path in one call. Failures that a real disk seldom produces come from a FaultyLocalHandler
 * registered for a faulty subfolder, which File and the helpers reach simply through the path. The
 * retry test replaces the sleep function shared by all File objects and has to put it back.
 */
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Tests/Runtime/Files/FaultyLocalHandler.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Nuvra
{
namespace
{
// Global because the sleep hook is a plain function pointer and cannot carry state. It must be
// cleared before each measurement.
std::vector<double> g_Sleeps;

void RecordSleep(double seconds)
{
    g_Sleeps.push_back(seconds);
}

class FileTest : public ::testing::Test
{
protected:
    TemporaryFolder m_Folder;
};

TEST_F(FileTest, ReadsAndWritesKeepARunningPosition)
{
    const std::string path = m_Folder / "f.bin";
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenWrite, 0));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("abcdef", 6));
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());

    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenRead, 0));
    EXPECT_EQ(file.GetLength(), 6u);
    char buffer[8] = {};
    // ReadAt also moves the running position: offset 2 plus 3 bytes gives 5. The next read asks
    // for 8 bytes, gets the single one left and ends at 6.
    EXPECT_EQ(file.ReadAt(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_EQ(file.Read(buffer, 8), 1u);
    EXPECT_EQ(file.GetPosition(), 6u);
}

TEST_F(FileTest, RetryingOpenMakesFiveAttemptsWithFourWaits)
{
    g_Sleeps.clear();
    File::SetSleepFunction(&RecordSleep);
    File file;
    EXPECT_FALSE(file.Open((m_Folder / "never").c_str(), kFileOpenRead, File::kRetryOpen));
    EXPECT_FALSE(file.IsOpen());
    // Waits lie between attempts, so five attempts make four of them; nothing is waited for after
    // the last failure.
    EXPECT_EQ(g_Sleeps, (std::vector<double>{0.2, 0.2, 0.2, 0.2}));

    // Without the flag a failing open is tried once.
    g_Sleeps.clear();
    EXPECT_FALSE(file.Open((m_Folder / "never").c_str(), kFileOpenRead, 0));
    EXPECT_TRUE(g_Sleeps.empty());
    // Null ends the recording, so later tests do not add to g_Sleeps.
    File::SetSleepFunction(nullptr);
}

TEST_F(FileTest, AShortWriteFailsAndMovesThePositionByWhatWasWritten)
{
    ASSERT_EQ(mkdir((m_Folder / "faulty").c_str(), 0755), 0);
    FaultyLocalHandler faulty("/faulty/");
    faulty.m_WriteLimit = 9;
    ScopedRegistration registration(&faulty);

    // Declared after the handler and its registration, so the file is destroyed while both still
    // exist.
    File file;
    ASSERT_TRUE(file.Open((m_Folder / "faulty/f").c_str(), kFileOpenWrite, 0));
    // Nine of the ten bytes get through. The call reports failure, yet the position follows what
    // was really written.
    EXPECT_FALSE(file.Write("0123456789", 10));
    EXPECT_EQ(file.GetPosition(), 9u);
}

TEST_F(FileTest, AFailedCloseIsLoggedWithThePath)
{
    ASSERT_EQ(mkdir((m_Folder / "faulty").c_str(), 0755), 0);
    FaultyLocalHandler faulty("/faulty/");
    faulty.m_FailClose = true;
    ScopedRegistration registration(&faulty);

    const std::string path = m_Folder / "faulty/f";
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenWrite, 0));
    LogCapture log;
    EXPECT_FALSE(file.Close());
    ASSERT_EQ(FileSystemLogEntries(log).size(), 1u);
    EXPECT_EQ(FileSystemLogEntries(log)[0].m_Message, "Closing file " + path);
    EXPECT_EQ(FileSystemLogEntries(log)[0].m_Mode, 0x1u);
}

TEST_F(FileTest, WholeFileHelpers)
{
    const std::string path = m_Folder / "t.txt";
    // Starts with old text to show that a failed read empties the output and does not leave it as
    // it was.
    EngineString text("stale");
    EXPECT_FALSE(ReadTextFile(text, (m_Folder / "missing").c_str()));
    EXPECT_TRUE(text.empty());

    ASSERT_TRUE(WriteBytesToFile("hello", 5, path.c_str()));
    ASSERT_TRUE(ReadTextFile(text, path.c_str()));
    EXPECT_EQ(std::string(text.c_str()), "hello");
    EXPECT_EQ(GetFileLength(path.c_str()), 5u);
    char two[2] = {};
    // Offset 3, length 2: the last two letters of "hello".
    EXPECT_TRUE(ReadFromFile(path.c_str(), two, 3, 2));
    EXPECT_EQ(std::string(two, 2), "lo");

    ASSERT_TRUE(WriteBytesToFile("", 0, path.c_str()));
    // An empty file is a success with empty text, unlike the missing file above, which fails with
    // the same text.
    EXPECT_TRUE(ReadTextFile(text, path.c_str()));
    EXPECT_TRUE(text.empty());

    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_FALSE(DirectoryExists(path.c_str()));
    EXPECT_TRUE(DirectoryExists(m_Folder.Path().c_str()));
    EXPECT_FALSE(FileExists(m_Folder.Path().c_str()));

    std::set<EngineString> listed;
    EXPECT_TRUE(ListDirectory(m_Folder.Path().c_str(), 0, listed));
    ASSERT_EQ(listed.size(), 1u);
    // The listing gives full paths, not bare names.
    EXPECT_EQ(std::string(listed.begin()->c_str()), path);
}

// Regression: the write helper answered success when closing the file
// failed, so data that never reached the disk counted as written.
TEST_F(FileTest, WriteBytesToFileReportsAFailedClose)
{
    ASSERT_EQ(mkdir((m_Folder / "faulty").c_str(), 0755), 0);
    FaultyLocalHandler faulty("/faulty/");
    faulty.m_FailClose = true;
    ScopedRegistration registration(&faulty);
    EXPECT_FALSE(WriteBytesToFile("data", 4, (m_Folder / "faulty/f").c_str()));
}

TEST_F(FileTest, CreateDirectoryIfMissing)
{
    const std::string dir = m_Folder / "d";
    EXPECT_TRUE(CreateDirectoryIfMissing(dir.c_str()));
    // An existing directory counts as success, but a file of that name, as below, does not.
    EXPECT_TRUE(CreateDirectoryIfMissing(dir.c_str()));
    ASSERT_TRUE(WriteBytesToFile("x", 1, (m_Folder / "file").c_str()));
    EXPECT_FALSE(CreateDirectoryIfMissing((m_Folder / "file").c_str()));

    ConsoleCapture console;
    // The parent is a regular file, so the system cannot create anything under it.
    const std::string impossible = m_Folder / "file/sub";
    EXPECT_FALSE(CreateDirectoryIfMissing(impossible.c_str()));
    EXPECT_EQ(console.Text(), "CreateDirectory '" + impossible + "' failed: \n");
}
} // namespace
} // namespace Nuvra
