/*
 * Checks a key/value store kept in a text file: values change in memory and reach the disk when
 * Sync runs. Each fixture test gets its own temporary folder, and several open a second store on
 * the same path, so that what they compare has come from disk. For a damaged or refused file the
 * tests expect one path: a single log entry, then a Sync that moves the old file to the same name
 * with .damaged added and writes a new one. The last test runs formatter and parser directly,
 * without a file.
 */
#include "Runtime/Core/Platform/Linux/UserDefaults.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>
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
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/nuvra-defaults-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        // Only m_Folder exists at this point. The Preferences folder is left out, so a test either
        // creates it or relies on Sync to do so.
        m_Path = m_Folder + "/Preferences/UserDefaults";
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string m_Folder;
    std::string m_Path;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(UserDefaultsTest, TypedValuesSurviveIntoANewStoreIncludingAwkwardCharacters)
{
    // Holds the characters the line format itself uses: tab separates fields, newline ends an
    // entry and backslash starts an escape.
    const std::string awkward = "tab\there\nnew line \\ backslash";
    {
        UserDefaultsStore store(m_Path);
        EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
        store.SetString("Quality", "high");
        store.Set("key\twith tab", UserDefaultValue::String(awkward));
        store.SetString("Quality", "low"); // replaces
        // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an
        // int literal.
        store.Set("Count", UserDefaultValue::Integer(-2147483647 - 1));
        store.Set("Volume", UserDefaultValue::Float(0.1f));
        store.Set("Text", UserDefaultValue::String("7"));
        EXPECT_FALSE(std::filesystem::exists(m_Path)) << "changes are written by Sync only";
        ASSERT_TRUE(store.Sync());
    }
    UserDefaultsStore reopened(m_Path);
    EXPECT_EQ(reopened.GetString("Quality", ""), "low");
    EXPECT_EQ(reopened.GetString("key\twith tab", ""), awkward);
    UserDefaultValue value;
    ASSERT_TRUE(reopened.Find("Count", value));
    EXPECT_EQ(value, UserDefaultValue::Integer(-2147483647 - 1));
    ASSERT_TRUE(reopened.Find("Volume", value));
    EXPECT_EQ(value, UserDefaultValue::Float(0.1f)); // the same float, bit for bit
    ASSERT_TRUE(reopened.Find("Text", value));
    EXPECT_EQ(value, UserDefaultValue::String("7")); // a text of digits stays a text
    EXPECT_FALSE(reopened.Find("missing", value));
}

TEST_F(UserDefaultsTest, AFileWrittenBeforeTypesReadsItsTexts)
{
    // This test writes the file itself, and an ofstream does not create missing folders.
    std::filesystem::create_directories(m_Folder + "/Preferences");
    {
        std::ofstream file(m_Path);
        // Two fields with no type in front. The doubled backslashes put an escape into the file,
        // while a plain \t is the real separator, so the second line has the key "Escaped<tab>key"
        // and a value broken over two lines.
        file << "Quality\thigh\n"
             << "Escaped\\tkey\tline\\nbreak\n"
             << "Number\t12\n";
    }
    LogCapture log;
    UserDefaultsStore store(m_Path);
    EXPECT_EQ(store.GetString("Quality", ""), "high");
    EXPECT_EQ(store.GetString("Escaped\tkey", ""), "line\nbreak");
    UserDefaultValue value;
    ASSERT_TRUE(store.Find("Number", value));
    // Without a type the digits stay text: 12 comes back as a String, not an Integer.
    EXPECT_EQ(value, UserDefaultValue::String("12"));
    EXPECT_TRUE(log.Entries().empty());
}

// Regression: damaged lines were skipped and the next write dropped them
// from the file without a word.
TEST_F(UserDefaultsTest, ADamagedFileIsReportedOnceAndKeptAsideBeforeTheNextWrite)
{
    std::filesystem::create_directories(m_Folder + "/Preferences");
    // Two lines are good, "good" and "kept". The others each break one rule: no separator, unknown
    // escape, a word for an int, trailing text after a float, 2147483648 (one above the 32-bit
    // maximum), an unknown type, and a backslash with nothing after it.
    const std::string damaged = "no tab on this line\n"
                                "bad\\qescape\tvalue\n"
                                "good\tvalue\n"
                                "int\tcount\tseven\n"
                                "float\tratio\t1.5x\n"
                                "int\ttoo big\t2147483648\n"
                                "colour\tkey\tvalue\n"
                                "int\tkept\t42\n"
                                "dangling\tvalue\\\n";
    {
        std::ofstream file(m_Path);
        file << damaged;
    }
    // Capture starts before the store exists, so a report is caught whether it is made on
    // construction or on first access.
    LogCapture log;
    UserDefaultsStore store(m_Path);
    EXPECT_EQ(store.GetString("good", ""), "value");
    UserDefaultValue value;
    ASSERT_TRUE(store.Find("kept", value));
    EXPECT_EQ(value, UserDefaultValue::Integer(42));
    for (const char* key : {"count", "ratio", "too big", "key", "dangling", "no tab on this line"})
        EXPECT_FALSE(store.Find(key, value)) << key;
    store.SetString("new", "entry");
    ASSERT_TRUE(store.Sync());
    // A second Sync must neither report again nor move the file aside again; if it did, the
    // .damaged copy would hold the rewritten text and the comparison below would fail.
    ASSERT_TRUE(store.Sync());

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // Masked because the mode is a set of bits and others may be set beside the error bits.
    EXPECT_EQ(entries[0].m_Mode & kLogModeError, kLogModeError);
    EXPECT_NE(entries[0].m_Message.find(m_Path), std::string::npos);
    EXPECT_EQ(ReadFile(m_Path + ".damaged"), damaged);
    UserDefaultsStore reopened(m_Path);
    EXPECT_EQ(reopened.GetString("new", ""), "entry");
    EXPECT_EQ(reopened.GetString("good", ""), "value");
}

// What stands in the file's place is read only when it is a regular file
// within the cap; an empty file is told apart from no file. A refused one is
// kept aside before the next write, and the store starts empty.
TEST_F(UserDefaultsTest, AnEmptyAnOversizedOrANonRegularFileIsReportedAndOnlyTheRefusedOnesAreKeptAside)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Problem;
        bool m_Error; // else a warning
        bool m_KeptAside;
    };
    const Case cases[] = {
        {"empty", "is empty; nothing stored is read", false, false},
        {"oversized", "holds 2097152 bytes, more than the 1048576 accepted", true, true},
        {"folder", "is not a regular file", true, true},
        {"fifo", "is not a regular file", true, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        // Clears what the previous case left, including its .damaged copy, which would otherwise
        // satisfy the exists check below.
        std::filesystem::remove_all(m_Folder + "/Preferences");
        std::filesystem::create_directories(m_Folder + "/Preferences");
        // A std::string makes the comparisons below go by content; comparing the char pointers
        // would compare addresses.
        const std::string name = test.m_Name;
        if (name == "empty")
            std::ofstream{m_Path}.close();
        else if (name == "oversized")
            std::ofstream(m_Path) << "string\tline\t" << std::string(2 * 1024 * 1024 - 12, 'x');
        else if (name == "folder")
            std::filesystem::create_directory(m_Path);
        else
            ASSERT_EQ(::mkfifo(m_Path.c_str(), 0600), 0);
        LogCapture log;
        UserDefaultsStore store(m_Path);
        EXPECT_EQ(store.GetString("line", "none"), "none");
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ((entries[0].m_Mode & kLogModeError) != 0, test.m_Error);
        EXPECT_NE(entries[0].m_Message.find(m_Path + " " + test.m_Problem), std::string::npos) << entries[0].m_Message;
        store.SetString("new", "entry");
        // For the folder case the order matters: Linux refuses to rename a file over a directory,
        // so the folder has to be out of the way before a new file can take its name.
        ASSERT_TRUE(store.Sync());
        EXPECT_EQ(std::filesystem::exists(m_Path + ".damaged"), test.m_KeptAside);
        EXPECT_EQ(UserDefaultsStore(m_Path).GetString("new", ""), "entry");
    }
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsReportedAndNeverOverwritten)
{
    std::filesystem::create_directories(m_Folder + "/Preferences");
    {
        std::ofstream file(m_Path);
        file << "secret\tkept\n";
    }
    std::filesystem::permissions(m_Path, std::filesystem::perms::none);
    // Root ignores permission bits, and then the file could be read and the case would not arise.
    if (std::ifstream(m_Path).is_open())
        GTEST_SKIP() << "running with rights that read any file";
    LogCapture log;
    UserDefaultsStore store(m_Path);
    EXPECT_EQ(store.GetString("secret", "absent"), "absent");
    store.SetString("Key", "value");
    // Succeeds although the file has no permissions, because renaming needs write access to the
    // containing folder, not to the file.
    EXPECT_TRUE(store.Sync());
    ASSERT_EQ(log.Entries().size(), 1u);
    // The moved file keeps its empty permissions, so reading must be allowed before its content
    // can be compared.
    std::filesystem::permissions(m_Path + ".damaged", std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadFile(m_Path + ".damaged"), "secret\tkept\n");
    EXPECT_EQ(UserDefaultsStore(m_Path).GetString("Key", ""), "value");
}

TEST_F(UserDefaultsTest, AnUnwritableFileIsReportedAndTheValueKeptForTheProcess)
{
    // A folder that cannot be made, whatever rights the test runs with.
    UserDefaultsStore store("/proc/self/nuvra-no-such-folder/UserDefaults");
    LogCapture log;
    store.SetString("Key", "value");
    EXPECT_FALSE(store.Sync());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
    // The failed Sync must not drop the value from memory.
    EXPECT_EQ(store.GetString("Key", ""), "value");
}

// Regression: every save wrote the same temporary file, so two stores
// saving at once could rename each other's half-written copy into place.
TEST_F(UserDefaultsTest, TwoStoresSavingAtOnceLeaveOneWholeFileAndNoTemporaries)
{
    const std::string longText(20000, 'x');
    UserDefaultsStore first(m_Path);
    UserDefaultsStore second(m_Path);
    first.SetString("Writer", "first");
    first.SetString("Long", longText);
    second.SetString("Writer", "second");
    // The extra y ties each text to its writer: 20000 characters belong to "first" and 20001 to
    // "second", so a file mixed from both saves fails the length or content check.
    second.SetString("Long", longText + "y");
    std::thread a([&] {
        for (int i = 0; i < 40; ++i)
        {
            first.SetString("Writer", "first");
            EXPECT_TRUE(first.Sync());
        }
    });
    std::thread b([&] {
        for (int i = 0; i < 40; ++i)
        {
            second.SetString("Writer", "second");
            EXPECT_TRUE(second.Sync());
        }
    });
    // Both threads must have ended before the file is reopened, or a later save could change it
    // between the checks.
    a.join();
    b.join();
    UserDefaultsStore reopened(m_Path);
    LogCapture log;
    const std::string writer = reopened.GetString("Writer", "");
    // Either store may save last, so both names are accepted, and the name found decides which
    // long text is expected.
    ASSERT_TRUE(writer == "first" || writer == "second") << writer;
    EXPECT_EQ(reopened.GetString("Long", ""), writer == "first" ? longText : longText + "y");
    EXPECT_TRUE(log.Entries().empty()) << "the file read back whole";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder + "/Preferences"))
    {
        (void)entry;
        ++files;
    }
    // One file means that no temporary is left over and also that no .damaged copy was made.
    EXPECT_EQ(files, 1u);
}

TEST(UserDefaultsFormat, FormattedEntriesParseBackUnchanged)
{
    // Covers an empty key with an empty value, a very small negative float, and separators and
    // escapes in both key and value.
    std::map<std::string, UserDefaultValue> entries = {
        {"a@b", UserDefaultValue::Integer(7)},
        {"", UserDefaultValue::String("")},
        {"f", UserDefaultValue::Float(-3.25e-20f)},
        {"line\nkey", UserDefaultValue::String("\\\t")},
    };
    std::map<std::string, UserDefaultValue> parsed;
    EXPECT_EQ(ParseUserDefaults(FormatUserDefaults(entries), parsed), 0u);
    EXPECT_EQ(parsed, entries);
}
} // namespace
} // namespace Nuvra
