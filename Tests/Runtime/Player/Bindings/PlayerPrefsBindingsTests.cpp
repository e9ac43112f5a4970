// PlayerPrefs from scripts over the player's preferences store: typed
// reads, the "@" key rule, null texts, the store-wide DeleteAll, and texts
// with no UTF-8 form refused instead of stored under the empty key.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Files/Preferences.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::PlayerPrefs;
using ScriptingTests::CatchManaged;

class PlayerPrefsBindings : public ::testing::Test
{
protected:
    void SetUp() override { DeleteAllPreferences(); }
    void TearDown() override { DeleteAllPreferences(); }
};

TEST_F(PlayerPrefsBindings, AnEntryAnswersOnlyReadsOfItsOwnKind)
{
    PlayerPrefs::SetInt(S("k"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(S("k"), -1), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat(S("k"), 1.5f), 1.5f);
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("k"), S("d"))), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey(S("k")));

    PlayerPrefs::SetFloat(S("k"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt(S("k"), -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat(S("k")), 2.5f);

    PlayerPrefs::SetString(S("k"), S("héllo"));
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("k"))), "héllo");
    EXPECT_EQ(PlayerPrefs::GetInt(S("k")), 0);
}

TEST_F(PlayerPrefsBindings, KeysWithAtSignsNameTheEntryWithUnderscores)
{
    PlayerPrefs::SetInt(S("player@1"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt(S("player_1"), 0), 7);
    EXPECT_TRUE(PlayerPrefs::HasKey(S("player_1")));
    PlayerPrefs::DeleteKey(S("player_1"));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("player@1")));
}

TEST_F(PlayerPrefsBindings, MissingKeysAndNullTextsReadAsEmpty)
{
    // Never null, also with a null default.
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("absent"))), "");
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("absent"), nullptr)), "");
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("absent"), S("fallback"))), "fallback");
    PlayerPrefs::DeleteKey(S("absent")); // nothing to do
    EXPECT_FALSE(PlayerPrefs::HasKey(S("absent")));

    // A null key is the empty key; a null text stores the empty text.
    PlayerPrefs::SetString(S("name"), nullptr);
    EXPECT_TRUE(PlayerPrefs::HasKey(S("name")));
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("name"), S("d"))), "");
    PlayerPrefs::SetInt(nullptr, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(S(""), 0), 3);
}

TEST_F(PlayerPrefsBindings, DeleteAllEmptiesTheWholeStore)
{
    PlayerPrefs::SetInt(S("script"), 1);
    SetPreferenceInt("NuvraGraphicsQuality", 3); // the engine's own setting
    EXPECT_TRUE(PlayerPrefs::HasKey(S("NuvraGraphicsQuality")));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey(S("script")));
    EXPECT_FALSE(HasPreferenceKey("NuvraGraphicsQuality"));
}

// Regression: a text with an unpaired surrogate converted to the empty text,
// so the write landed under the empty key (or stored "") and still reported
// success.
TEST_F(PlayerPrefsBindings, ATextWithoutAUtf8FormIsRefusedAndNothingIsStored)
{
    const char16_t loneHigh[] = {u'k', 0xD800};
    const char16_t loneLow[] = {0xDC00, u'v'};
    System::String* badKey = Vorpex::NewStringFromUtf16(loneHigh, 2);
    System::String* badText = Vorpex::NewStringFromUtf16(loneLow, 2);
    PlayerPrefs::SetString(S("kept"), S("before"));

    struct Case
    {
        const char* m_What;
        bool (*m_Try)(System::String*, System::String*);
        System::String* m_Key;
        System::String* m_Text;
    };
    const auto setInt = [](System::String* key, System::String*) { return PlayerPrefs::TrySetInt(key, 1); };
    const auto setFloat = [](System::String* key, System::String*) { return PlayerPrefs::TrySetFloat(key, 1.0f); };
    const auto setString = [](System::String* key, System::String* text) {
        return PlayerPrefs::TrySetSetString(key, text);
    };
    for (const Case& c : {Case{"int, bad key", setInt, badKey, nullptr},
                          Case{"float, bad key", setFloat, badKey, nullptr},
                          Case{"string, bad key", setString, badKey, S("x")},
                          Case{"string, bad text", setString, S("kept"), badText}})
    {
        EXPECT_FALSE(c.m_Try(c.m_Key, c.m_Text)) << c.m_What;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(S("")));
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(S("kept"))), "before");

    // The public setters raise, and the getters answer their defaults.
    const auto raised = CatchManaged([&] { PlayerPrefs::SetInt(badKey, 4); });
    EXPECT_TRUE(raised.m_WasRaised);
    EXPECT_EQ(raised.m_ClassName, "PlayerPrefsWriteException");
    EXPECT_EQ(CatchManaged([&] { PlayerPrefs::SetString(S("kept"), badText); }).m_ClassName,
              "PlayerPrefsWriteException");
    EXPECT_EQ(PlayerPrefs::GetInt(badKey, 9), 9);
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(badKey, S("d"))), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey(badKey));

    // A well-formed pair is fine.
    const char16_t pair[] = {0xD83D, 0xDE00};
    EXPECT_TRUE(PlayerPrefs::TrySetInt(Vorpex::NewStringFromUtf16(pair, 2), 2));
    EXPECT_EQ(GetPreferenceInt("\xF0\x9F\x98\x80", 0), 2);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
