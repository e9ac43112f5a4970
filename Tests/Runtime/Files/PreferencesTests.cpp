#include "Runtime/Files/Preferences.h"

#include "Runtime/Core/Platform/Linux/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Nuvra
{
namespace
{
// The process-wide store is made on first use under the application root:
// every test of this binary points that at one folder of its own before
// the first use, and starts from an empty store.
class PreferencesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char folder[] = "/tmp/nuvra-preferences-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        s_Folder = folder;
        setenv("NUVRA_APPLICATION_ROOT", folder, 1);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_Folder); }
    void SetUp() override { DeleteAllPreferences(); }

    static std::string s_Folder;
};
std::string PreferencesTest::s_Folder;

TEST_F(PreferencesTest, TypedReadsAnswerTheDefaultForAnotherType)
{
    SetPreferenceInt("Integer", 12);
    SetPreferenceFloat("Float", 2.5f);
    EXPECT_TRUE(SetPreferenceString("String", "text"));

    struct Case
    {
        const char* m_Key;
        int32_t m_AsInt;
        float m_AsFloat;
        const char* m_AsString;
    };
    // Defaults: 7 for integers, 1.5 for floats, "default" for texts.
    for (const Case& c : {Case{"Integer", 12, 1.5f, "default"}, Case{"Float", 7, 2.5f, "default"},
                          Case{"String", 7, 1.5f, "text"}, Case{"Absent", 7, 1.5f, "default"}})
    {
        EXPECT_EQ(GetPreferenceInt(c.m_Key, 7), c.m_AsInt) << c.m_Key;
        EXPECT_EQ(GetPreferenceFloat(c.m_Key, 1.5f), c.m_AsFloat) << c.m_Key;
        EXPECT_EQ(GetPreferenceString(c.m_Key, "default"), c.m_AsString) << c.m_Key;
    }
    EXPECT_EQ(GetPreferenceInt("String", 0), 0);
    EXPECT_TRUE(HasPreferenceKey("String"));
    EXPECT_FALSE(HasPreferenceKey("Absent"));
    EXPECT_EQ(GetPreferenceString("Absent"), "");
    EXPECT_EQ(GetPreferenceString("Absent", ""), "");
}

TEST_F(PreferencesTest, AnAtSignAndAnUnderscoreNameOneEntry)
{
    SetPreferenceInt("a@b", 3);
    EXPECT_TRUE(HasPreferenceKey("a_b"));
    EXPECT_EQ(GetPreferenceInt("a_b", 0), 3);
    SetPreferenceInt("a_b", 4);
    EXPECT_EQ(GetPreferenceInt("a@b", 0), 4);
    DeletePreferenceKey("a@b");
    EXPECT_FALSE(HasPreferenceKey("a_b"));
    DeletePreferenceKey("a_b"); // absent: nothing happens
}

TEST_F(PreferencesTest, SwitchesAreTheTextsYesAndNo)
{
    EXPECT_TRUE(GetPreferenceBool("Switch", true)); // absent: the default
    EXPECT_FALSE(GetPreferenceBool("Switch", false));
    SetPreferenceBool("Switch", true);
    EXPECT_EQ(GetPreferenceString("Switch"), "yes");
    EXPECT_TRUE(GetPreferenceBool("Switch", false));
    SetPreferenceBool("Switch", false);
    EXPECT_EQ(GetPreferenceString("Switch"), "no");
    EXPECT_FALSE(GetPreferenceBool("Switch", true));

    // Any other text, and any entry of another type, leaves the default.
    SetPreferenceString("Switch", "Yes");
    EXPECT_TRUE(GetPreferenceBool("Switch", true));
    EXPECT_FALSE(GetPreferenceBool("Switch", false));
    SetPreferenceInt("Switch", 1);
    EXPECT_FALSE(GetPreferenceBool("Switch", false));
}

// Regression: a text that is not UTF-8 removed the entry and reported success.
TEST_F(PreferencesTest, ATextThatIsNotUTF8IsRefusedAndTheEntryKept)
{
    ASSERT_TRUE(SetPreferenceString("Name", "Ren\xC3\xA9"));
    for (const char* broken : {"\x80", "cut \xC3", "\xED\xA0\x80", "\xFF"})
        EXPECT_FALSE(SetPreferenceString("Name", broken));
    EXPECT_EQ(GetPreferenceString("Name"), "Ren\xC3\xA9");
    EXPECT_FALSE(SetPreferenceString("Fresh", "\x80"));
    EXPECT_FALSE(HasPreferenceKey("Fresh"));
}

TEST_F(PreferencesTest, DeleteAllLeavesNoKeyTheProgramWrote)
{
    SetPreferenceInt("One", 1);
    SetPreferenceFloat("Two", 2.0f);
    SetPreferenceString("Three", "3");
    SetPreferenceBool("Four", true);
    DeleteAllPreferences();
    for (const char* key : {"One", "Two", "Three", "Four"})
        EXPECT_FALSE(HasPreferenceKey(key)) << key;
}

TEST_F(PreferencesTest, SyncedValuesAreReadByTheNextProcessAndUnsyncedOnesAreNot)
{
    SetPreferenceInt("Level", 9);
    SetPreferenceFloat("Volume", 0.7f);
    SetPreferenceString("Player", "Ada");
    ASSERT_TRUE(SyncPreferences());
    SetPreferenceInt("Unsaved", 1);

    // What a new process does on its first read: load the file.
    UserDefaultsStore nextProcess(GetProcessUserDefaults().GetFilePath());
    UserDefaultValue value;
    ASSERT_TRUE(nextProcess.Find("Level", value));
    EXPECT_EQ(value, UserDefaultValue::Integer(9));
    ASSERT_TRUE(nextProcess.Find("Volume", value));
    EXPECT_EQ(value, UserDefaultValue::Float(0.7f));
    EXPECT_EQ(nextProcess.GetString("Player", ""), "Ada");
    EXPECT_FALSE(nextProcess.Find("Unsaved", value));
}
} // namespace
} // namespace Nuvra
