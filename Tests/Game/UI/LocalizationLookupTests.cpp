// Localisation look-ups over a table loaded from bytes and over a
// single-language set: this platform's rows before the plain ones, and keys
// that come close to a platform key without being one (the suffix off by a
// unit, a key that already ends in the suffix, a key only a prefix of a
// row's), long and non-ASCII keys, the key itself for a miss, null.

#include "Game/Core/GameNames.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

System::ArrayOf<uint8_t>* Bytes(const std::string& text)
{
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->GetData(), text.data(), text.size());
    return bytes;
}

std::string Utf8(System::String* text)
{
    return text == nullptr ? "<null>" : Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// Longer than any key of the game's own table.
const std::string kLongKey = "a_key_" + std::string(90, 'x');

class LocalizationLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Localization::Reset();
        ASSERT_TRUE(Localization::LoadTable(Bytes("KEY,en,de\n"
                                                  "title,Title,Titel\n"
                                                  "title Desktop,Desktop title,Desktop-Titel\n"
                                                  "menu,Menu,Menü\n"
                                                  "menu Desktop,Desktop menu\n"
                                                  "back Desktoq,Wrong,Falsch\n"
                                                  "back,Back,Zurück\n"
                                                  "only Desktop,Platform only,Nur Plattform\n"
                                                  "plain Desktop,Plain,Schlicht\n"
                                                  "Käse,Cheese,Käse\n"
                                                  "Käse Desktop,Desktop cheese,Desktop-Käse\n"
                                                  "t,T,T-de\n" +
                                                  kLongKey + ",Long,Lang\n" + kLongKey +
                                                  " Desktop,Long desktop,Lang Desktop\n")));
        Localization::SetLanguage(NewString("de"));
        // The table above stands in for the table asset.
        Localization::loaded = true;
    }
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationLookupTest, PlatformRowsAnswerFirstAndNearMissesFallToThePlainRow)
{
    struct Case
    {
        std::string m_Key;
        const char* m_Text;
        bool m_Exists;
    };
    const Case cases[] = {
        {"title", "Desktop-Titel", true},
        // The platform row has no German text.
        {"menu", "Menü", true},
        // A row whose suffix differs in its last unit is not this platform's.
        {"back", "Zurück", true},
        {"only", "Nur Plattform", true},
        // Found as the platform form of "plain" and as a plain key of its own.
        {"plain", "Schlicht", true},
        {"plain Desktop", "Schlicht", true},
        {"Käse", "Desktop-Käse", true},
        {kLongKey, "Lang Desktop", true},
        // "title" starts with it, yet it is a key of its own.
        {"t", "T-de", true},
        {"titl", "titl", false},
        {"Title", "Title", false},
        {"title Desk", "title Desk", false},
        {"", "", false},
    };
    for (const Case& c : cases)
    {
        System::String* key = NewString(c.m_Key.c_str());
        EXPECT_EQ(Utf8(Localization::Get(key)), c.m_Text) << c.m_Key;
        EXPECT_EQ(Localization::Exists(key), c.m_Exists) << c.m_Key;
    }
    System::String* missing = NewString("missing");
    EXPECT_EQ(Localization::Get(missing), missing) << "a miss answers the key itself";
    EXPECT_EQ(Localization::Get(nullptr), nullptr);
    EXPECT_FALSE(Localization::Exists(nullptr));
}

TEST_F(LocalizationLookupTest, TheSwitchedLanguageAndASingleLanguageSetAnswerTheSameWay)
{
    Localization::SetLanguage(NewString("en"));
    EXPECT_EQ(Utf8(Localization::Get(NewString("title"))), "Desktop title");
    EXPECT_EQ(Utf8(Localization::Get(NewString("menu"))), "Desktop menu");
    EXPECT_EQ(Utf8(Localization::Get(NewString("back"))), "Back");

    Localization::SetSimple(NewString("fr"), Bytes("greeting = Bonjour\ngreeting Desktop = Salut\nbye = Au revoir\n"));
    // No save store runs here to hand the set's language back at the next
    // look-up, so the look-up is told the language is settled.
    Localization::loaded = true;
    EXPECT_EQ(Utf8(Localization::Get(NewString("greeting"))), "Salut");
    EXPECT_EQ(Utf8(Localization::Get(NewString("bye"))), "Au revoir");
    EXPECT_TRUE(Localization::Exists(NewString("bye")));
    // The table has no column for the set's language: its rows stay silent.
    EXPECT_EQ(Utf8(Localization::Get(NewString("back"))), "back");
}
// The game's own table names each character as the game's kinds are
// ordered (0 volley, 1 overcharge, 2 companion, 3 leveling), and every row
// that names a character by its number names that same character.
TEST_F(LocalizationLookupTest, TheGamesTableNamesEachCharacterByItsKind)
{
    std::ifstream file(std::string(NUVRA_GAME_CONTENT) + "/Resources/Localization.json");
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string json = whole.str();
    const std::string field = "\"m_Script\": \"";
    const size_t start = json.find(field);
    ASSERT_NE(start, std::string::npos);
    std::string script;
    for (size_t i = start + field.size(); i < json.size() && json[i] != '"'; ++i)
    {
        if (json[i] == '\\' && i + 1 < json.size())
        {
            ++i;
            script += json[i] == 'n' ? '\n' : json[i];
        }
        else
            script += json[i];
    }
    ASSERT_TRUE(Localization::LoadTable(Bytes(script)));
    Localization::SetLanguage(NewString("en"));
    Localization::loaded = true;
    for (int i = 0; i < 4; ++i)
    {
        const std::string index = std::to_string(i);
        const std::string name = Utf8(Localization::Get(NewString(("Character/Name" + index).c_str())));
        const std::string kind = Names::kCharacterKindNames[i];
        EXPECT_EQ(name.substr(0, 5), kind.substr(0, 5)) << "character " << i << " is named " << name;
        EXPECT_EQ(Utf8(Localization::Get(NewString(("track_reward_item_" + index + "_title").c_str()))),
                  "An item for " + name);
        EXPECT_EQ(Utf8(Localization::Get(NewString(("stat_title_play_time_" + index).c_str()))),
                  "Play time as " + name);
        EXPECT_EQ(Utf8(Localization::Get(NewString(("results_card_item_" + index + "_0").c_str()))),
                  "Spare Charm for " + name);
    }
}
} // namespace
} // namespace Game::Testing
