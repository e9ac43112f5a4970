/*
 * Runs the key and value store against real files in a temporary folder made for each test and
 * removed afterwards. The tests write through one store or by hand, then read through a store
 * opened on the same path. They cover escaping, damaged lines and a failed write.
 */
#include "Runtime/Platform/Linux/UserDefaults.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Nuvra
{
namespace
{
class UserDefaultsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X letters, so this has to be a writable
        // array.
        char folder[] = "/tmp/nuvra-defaults-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        m_Path = m_Folder + "/Preferences/UserDefaults";
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string m_Folder;
    std::string m_Path;
};

TEST_F(UserDefaultsTest, ValuesSurviveIntoANewStoreIncludingAwkwardCharacters)
{
    const std::string awkward = "tab\there\nnew line \\ backslash";
    {
        UserDefaultsStore store(m_Path);
        EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
        ASSERT_TRUE(store.SetString("Quality", "high"));
        ASSERT_TRUE(store.SetString("key\twith tab", awkward));
        ASSERT_TRUE(store.SetString("Quality", "low")); // replaces
    }
    // The first store ended with its scope, so these values can only come from the file.
    UserDefaultsStore reopened(m_Path);
    EXPECT_EQ(reopened.GetString("Quality", ""), "low");
    EXPECT_EQ(reopened.GetString("key\twith tab", ""), awkward);
}

TEST_F(UserDefaultsTest, DamagedLinesAreSkippedAndTheRestIsRead)
{
    std::filesystem::create_directories(m_Folder + "/Preferences");
    {
        std::ofstream file(m_Path);
        // Each entry is a key, a tab and a value. The second line has an unknown escape, and the
        // last ends in a lone backslash with nothing to escape.
        file << "no tab on this line\n"
             << "bad\\qescape\tvalue\n"
             << "good\tvalue\n"
             << "dangling\tvalue\\\n";
    }
    UserDefaultsStore store(m_Path);
    EXPECT_EQ(store.GetString("good", ""), "value");
    EXPECT_EQ(store.GetString("dangling", "absent"), "absent");
    EXPECT_EQ(store.GetString("no tab on this line", "absent"), "absent");
}

TEST_F(UserDefaultsTest, AnUnwritableFileIsReportedAndTheValueKeptForTheProcess)
{
    // A folder where the file should be: the rename onto it fails.
    std::filesystem::create_directories(m_Path + "/blocker");
    UserDefaultsStore store(m_Path);
    LogCapture log;
    // The failure is returned and logged once, yet the value stays readable in memory.
    EXPECT_FALSE(store.SetString("Key", "value"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
    EXPECT_EQ(store.GetString("Key", ""), "value");
}
} // namespace
} // namespace Nuvra
