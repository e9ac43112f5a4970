// The character menu's info, requirement, skin and unlock panels over a
// small localisation table and one registered player: the requirement
// sentence by count and language (and a broken translated format), the
// skin buttons' names, selection and refusal, the unlock counter's grant
// and its developer keys, the description lines up to a gap and the power
// preview's fallback.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/CharacterMenu/CharacterInfoPanel.h"
#include "Game/UI/CharacterMenu/CharacterInfoViews.h"
#include "Game/UI/CharacterMenu/CharacterRequirementPanel.h"
#include "Game/UI/CharacterMenu/CharacterSkinPanel.h"
#include "Game/UI/CharacterMenu/CharacterUnlockPanel.h"
#include "Game/UI/Panels/CharacterCardView.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <cstring>
#include <map>
#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using NuvraEngine::GameObject;

// Null becomes an empty string, so a label whose text was never set and one holding "" compare
// alike. The save store fake also turns its keys into map keys through this.
std::string Text(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Vorpex::StringToUtf8(text).c_str());
}

std::string Shown(Game::UILabel* label) { return Text(label->get_text()); }

int CountOf(const LogCapture& log, LogType type)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        count += entry.m_LogType == type ? 1 : 0;
    return count;
}

// Copies exactly size() bytes, without the closing zero, so the table loader sees only the text
// itself.
System::ArrayOf<uint8_t>* Bytes(const std::string& text)
{
    auto* bytes = Vorpex::NewArray<uint8_t>(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->GetData(), text.data(), text.size());
    return bytes;
}

// The save store's ints of one test, by key.
class StoredInts : public Game::ProgressionServices
{
public:
    // Looks up with find and not operator[], because a read must not leave an entry behind: the
    // last unlock panel test takes a missing "CharacterCounter0" as proof that nothing was
    // written.
    int32_t GetInt(System::String* key, int32_t fallback, bool) override
    {
        auto found = m_Ints.find(Text(key));
        return found == m_Ints.end() ? fallback : found->second;
    }
    // Both setters write to the same map and ignore the flag, so a test sees the value whichever
    // of the two the code under test calls.
    void SetInt(System::String* key, int32_t value, bool) override { m_Ints[Text(key)] = value; }
    void SetIntChecked(System::String* key, int32_t value, bool) override { m_Ints[Text(key)] = value; }
    std::map<std::string, int32_t> m_Ints;
};

// What is still missing, as the test sets it.
class FixedRemaining : public Game::AchievementServices
{
public:
    // The answer is the same for every pair, and only the latest pair is kept. A test therefore
    // has to check m_Subject and m_Counter before another panel asks.
    int32_t GetRemaining(int32_t subject, int32_t counter) override
    {
        m_Subject = subject;
        m_Counter = counter;
        return m_Remaining;
    }
    int32_t m_Remaining = 0;
    // Starts at -1, which no test expects, so a panel that never asks fails the pair checks.
    int32_t m_Subject = -1, m_Counter = -1;
};

class CharacterMenuInfoPanelsTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        Game::Localization::Reset();
        // The x cells stand in the language that should not use that row, so a wrongly chosen key
        // shows up as x in the sentence. The quotes keep the space at the end of "Also for ".
        // There is no Line0_2 row, and the description test depends on that gap.
        ASSERT_TRUE(Game::Localization::LoadTable(Bytes("KEY,en,ja\n"
                                                        "Character/Name0,Volley,V\n"
                                                        "Character/Name1,Overcharge,O\n"
                                                        "Character/Name2,Companion,C\n"
                                                        "CharacterMenu/RequirementAlso,\"Also for \",\"Mo \"\n"
                                                        "Menu/RemainingOneFor,{0} more point unlocks {1},x\n"
                                                        "Menu/RemainingManyFor,{0} more points unlock {1},x\n"
                                                        "Menu/RemainingOne2,x,one-for-2:\n"
                                                        "Menu/RemainingMany2,x,many-for-2:\n"
                                                        "CharacterMenu/Line0_0,First\n"
                                                        "CharacterMenu/Line0_1,Second\n"
                                                        "CharacterMenu/Line0_3,Fourth\n"
                                                        "CharacterMenu/Power_Volley,Volley power\n"
                                                        "CharacterMenu/Power_Other,Other power\n")));
        Game::Localization::SetLanguage(Vorpex::NewString("en"));
        Game::Localization::loaded = true;
        // The fakes are members of the fixture and die with it, so the services they replace are
        // kept here and put back in TearDown.
        m_PreviousStore = Game::SetProgressionServices(&m_Store);
        m_PreviousRanks = Game::SetAchievementServices(&m_Ranks);

        // One sleeping run: the registry, the player of character 0 and the flow.
        GameObject* run = MakeObject("Run");
        // The root goes inactive before anything is added below it, so the registry, player and
        // flow are all created under an inactive object. That is why their Instance pointers are
        // set by hand.
        run->SetActive(false);
        m_Registry = Add<Game::EntityRegistry>(MakeObject("Registry", run));
        m_Player = Add<Game::PlayerCharacter>(MakeObject("Player", run));
        // The four numbers all differ, so a panel that mixes up the pairs, or swaps character and
        // rank within one, cannot pass. By the table, character 2 is Companion and character 1 is
        // Overcharge.
        m_Player->unlockRequirementCharacter = 2;
        m_Player->unlockRequirementRank = 3;
        m_Player->secondRequirementCharacter = 1;
        m_Player->secondRequirementRank = 4;
        m_Registry->players = Vorpex::New<Game::PlayerMap>();
        m_Registry->players->Add(0, m_Player);
        Game::EntityRegistry::Instance = m_Registry;
        m_Flow = Add<Game::GameFlowController>(MakeObject("Flow", run));
        Game::GameFlowController::Instance = m_Flow;
    }

    void TearDown() override
    {
        // These statics would otherwise go on pointing at objects of a finished test. The console
        // is cleared here too, since UnlockPanelTest sets it but has no TearDown of its own.
        Game::EntityRegistry::Instance = nullptr;
        Game::GameFlowController::Instance = nullptr;
        Game::DevConsole::Instance = nullptr;
        Game::SetAchievementServices(m_PreviousRanks);
        Game::SetProgressionServices(m_PreviousStore);
        Game::Localization::Reset();
        UiManagerTest::TearDown();
    }

    // T needs an index and a titleLabel. The index starts at -1, which matches none of the
    // characters the tests open, and other labels or buttons are left for the caller to fill in
    // before Open.
    template <class T>
    T* MakePanel(const char* name)
    {
        T* panel = Add<T>(MakeObject(name));
        panel->index = -1;
        panel->titleLabel = Add<Game::UILabel>(MakeObject("Title", panel->get_gameObject()));
        return panel;
    }

    Game::UILabel* Label(const char* name) { return Add<Game::UILabel>(MakeObject(name)); }

    StoredInts m_Store;
    FixedRemaining m_Ranks;
    Game::ProgressionServices* m_PreviousStore = nullptr;
    Game::AchievementServices* m_PreviousRanks = nullptr;
    Game::EntityRegistry* m_Registry = nullptr;
    Game::PlayerCharacter* m_Player = nullptr;
    Game::GameFlowController* m_Flow = nullptr;
};

TEST_F(CharacterMenuInfoPanelsTest, TheRequirementSentenceFollowsTheCountAndTheLanguage)
{
    auto* panel = MakePanel<Game::CharacterRequirementPanel>("Requirement");
    panel->requirementLabel = Label("Requirement Text");
    // Only a count of exactly 1 takes the singular row; 0, 2 and -1 all take the plural one.
    // English fills {0} with the count and {1} with the name. Japanese uses a row whose key ends
    // in the required character's number and puts the count after it: "many-for-2:" with 4 left
    // gives "many-for-2:4".
    const struct
    {
        const char* m_Language;
        int32_t m_Remaining;
        const char* m_Text;
    } cases[] = {
        {"en", 1, "1 more point unlocks Companion"}, {"en", 0, "0 more points unlock Companion"},
        {"en", 2, "2 more points unlock Companion"}, {"en", -1, "-1 more points unlock Companion"},
        {"ja", 1, "one-for-2:1"},                    {"ja", 4, "many-for-2:4"},
    };
    for (const auto& c : cases)
    {
        Game::Localization::SetLanguage(Vorpex::NewString(c.m_Language));
        m_Ranks.m_Remaining = c.m_Remaining;
        // The panel is opened again for the same character without a Close in between, so Open has
        // to rebuild the sentence even when the index has not changed.
        panel->Open(0, false);
        EXPECT_EQ(Shown(panel->requirementLabel), c.m_Text) << c.m_Language << " " << c.m_Remaining;
    }
    // The player's requirement pair is what is asked about.
    EXPECT_EQ(m_Ranks.m_Subject, 2);
    EXPECT_EQ(m_Ranks.m_Counter, 3);
    // The last case leaves the language at ja, so the title comes from that column: V and not
    // Volley.
    EXPECT_EQ(Shown(panel->titleLabel), "V");
}

TEST_F(CharacterMenuInfoPanelsTest, TheSecondPanelAsksAboutTheSecondPairUnderAPrefixedTitle)
{
    auto* first = MakePanel<Game::CharacterRequirementPanel>("Requirement");
    first->requirementLabel = Label("Requirement Text");
    auto* second = MakePanel<Game::CharacterRequirementPanel>("Second Requirement");
    second->requirementLabel = Label("Second Requirement Text");
    // Has to be set before Open, which picks the pair and the title from it.
    second->useSecondRequirement = true;
    m_Ranks.m_Remaining = 1;
    second->Open(0, false);
    EXPECT_EQ(m_Ranks.m_Subject, 1);
    EXPECT_EQ(m_Ranks.m_Counter, 4);
    EXPECT_EQ(Shown(second->titleLabel), "Also for Volley");
    // Both halves follow the second pair: the count was asked for character 1, and the name in the
    // sentence is that of character 1, Overcharge.
    EXPECT_EQ(Shown(second->requirementLabel), "1 more point unlocks Overcharge");
    // The first panel keeps to the first pair and the plain title.
    m_Ranks.m_Remaining = 5;
    // The fake still holds 1 and 4 from the second panel, so the 2 and 3 expected next can only
    // come from this call.
    first->Open(0, false);
    EXPECT_EQ(m_Ranks.m_Subject, 2);
    EXPECT_EQ(m_Ranks.m_Counter, 3);
    EXPECT_EQ(Shown(first->titleLabel), "Volley");
    EXPECT_EQ(Shown(first->requirementLabel), "5 more points unlock Companion");
}

TEST_F(CharacterMenuInfoPanelsTest, ABrokenTranslatedFormatShowsTheFormatWithOneErrorNamingTheKey)
{
    // Guards the format error leaving the panel empty.
    ASSERT_TRUE(Game::Localization::LoadTable(Bytes("KEY,en\nMenu/RemainingManyFor,{0 more for {1}\n")));
    // The new table breaks only the plural row: the brace before 0 is not closed before the next
    // one opens. The count of 3 below is what leads the panel to that row.
    Game::Localization::SetLanguage(Vorpex::NewString("en"));
    auto* panel = MakePanel<Game::CharacterRequirementPanel>("Requirement");
    panel->requirementLabel = Label("Requirement Text");
    m_Ranks.m_Remaining = 3;
    // Capturing starts right before Open, so the single error counted below is the one Open logs.
    LogCapture log;
    panel->Open(0, false);
    EXPECT_EQ(Shown(panel->requirementLabel), "{0 more for {1}");
    // An ASSERT, because the loop below checks nothing if no error was logged.
    ASSERT_EQ(CountOf(log, kLogTypeError), 1);
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_LogType == kLogTypeError)
        {
            EXPECT_NE(entry.m_Message.find("Menu/RemainingManyFor"), std::string::npos) << entry.m_Message;
        }
    }
}

class SkinPanelTest : public CharacterMenuInfoPanelsTest
{
protected:
    void SetUp() override
    {
        CharacterMenuInfoPanelsTest::SetUp();
        m_Skins = MakePanel<Game::CharacterSkinPanel>("Skins");
        m_Skins->skinButtons = Vorpex::NewArray<Kite::KiteButton*>(3);
        m_Skins->skinIcons = Vorpex::NewArray<Kite::KiteSprite*>(3);
        for (int32_t k = 0; k < 3; ++k)
        {
            // The object's name carries the skin number: OnSkinButton is handed only the object,
            // and SkinNumberFromName reads the number back from its name. A button with another
            // name would count as skin 0.
            GameObject* object = MakeObject(Game::CharacterSkinPanel::SkinButtonName(k), m_Skins->get_gameObject());
            (*m_Skins->skinButtons)[k] = Add<Kite::KiteButton>(object);
            auto* marker = Add<Game::SkinSelectionMarker>(object);
            marker->markObject = MakeObject("Mark", object);
            (*m_Skins->skinIcons)[k] = Add<Kite::KiteSprite>(MakeObject("Icon", object));
        }
    }
    // The selected button is the disabled one, so false here means selected. Marked reads the same
    // choice from the marker on the button's object, and the tests check that the two agree.
    bool Enabled(int32_t k) { return (*m_Skins->skinButtons)[k]->get_IsEnabled(); }
    bool Marked(int32_t k)
    {
        return (*m_Skins->skinButtons)[k]->get_gameObject()->GetComponent<Game::SkinSelectionMarker>()->selected;
    }
    Game::CharacterSkinPanel* m_Skins = nullptr;
};

TEST_F(SkinPanelTest, ButtonNamesGiveTheirSkinAndAnyOtherNameSkinZero)
{
    // Names count from SkinButton0 up to SkinButton8, and upper and lower case matter.
    // SkinButton9, "skinbutton3" and an empty name all fall back to 0, as does a null object.
    const struct
    {
        const char* m_Name;
        int32_t m_Skin;
    } cases[] = {{"SkinButton0", 0}, {"SkinButton3", 3}, {"SkinButton8", 8}, {"SkinButton9", 0}, {"skinbutton3", 0},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Game::CharacterSkinPanel::SkinNumberFromName(MakeObject(c.m_Name)), c.m_Skin) << c.m_Name;
    EXPECT_EQ(Game::CharacterSkinPanel::SkinNumberFromName(nullptr), 0);
}

TEST_F(SkinPanelTest, TheSavedSkinIsSelectedAndOneBeyondTheButtonsSelectsTheFirst)
{
    // The key is "Skin" followed by the character number. It is stored before Open, which reads it
    // to choose the button.
    m_Store.m_Ints["Skin0"] = 2;
    m_Skins->Open(0, false);
    EXPECT_FALSE(Enabled(2));
    EXPECT_TRUE(Marked(2));
    EXPECT_FALSE(Marked(0));
    // Icon 1 shows skin 1 although skin 2 is selected: each icon is named after its own button,
    // not after the selection.
    EXPECT_EQ(Text((*m_Skins->skinIcons)[1]->get_SpriteName()), "Skin_Volley_1");

    // A save of another build: skin 7 of three buttons.
    m_Store.m_Ints["Skin0"] = 7;
    // Refresh alone has to read the store again. Skin 7 has no button among 0 to 2, so the first
    // is selected and the mark must leave button 2.
    m_Skins->Refresh();
    EXPECT_EQ(m_Skins->selectedButton, (*m_Skins->skinButtons)[0]);
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(2));
}

TEST_F(SkinPanelTest, AButtonPressMovesTheSelectionUnlessTheManagerRefuses)
{
    // Nothing is stored under "Skin0" in this test, so the panel opens on skin 0 and button 1 is
    // free to press.
    m_Skins->Open(0, false);
    GameObject* second = (*m_Skins->skinButtons)[1]->get_gameObject();
    // A transition under way: the press changes nothing.
    m_Ui->transitionRunning = true;
    m_Skins->OnSkinButton(second);
    EXPECT_TRUE(Marked(0));
    EXPECT_TRUE(Enabled(1));
    m_Ui->transitionRunning = false;

    // Begins after the refused press, so the announcement found below belongs to the accepted one.
    LogCapture log;
    m_Skins->OnSkinButton(second);
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Enabled(1));
    EXPECT_TRUE(Enabled(0)) << "the previous selection is enabled again";
    bool announced = false;
    for (const LogCapture::Entry& entry : log.Entries())
        announced |= entry.m_Message == "Skin panel: character 0 takes skin 1";
    EXPECT_TRUE(announced);
}

class UnlockPanelTest : public CharacterMenuInfoPanelsTest
{
protected:
    void SetUp() override
    {
        CharacterMenuInfoPanelsTest::SetUp();
        m_Unlock = MakePanel<Game::CharacterUnlockPanel>("Unlock");
        m_Unlock->cardAnchor = MakeObject("Anchor", m_Unlock->get_gameObject())->get_transform();
        // The card goes under the prefab root, and the panel makes its own copy from it. The tests
        // therefore look at m_Unlock->cardView and not at this object.
        GameObject* card = MakeObject("Card", m_Prefabs);
        Add<Game::CharacterCardView>(card);
        m_Unlock->cardPrefab = card;
        m_Console = Add<Game::DevConsole>(MakeObject("Console"));
        Game::DevConsole::Instance = m_Console;
    }
    Game::CharacterUnlockPanel* m_Unlock = nullptr;
    Game::DevConsole* m_Console = nullptr;
};

TEST_F(UnlockPanelTest, TheCardIsMadeOnceAndShowsTheCharacterLockedUntilItsMark)
{
    m_Unlock->Open(0, false);
    Game::CharacterCardView* card = m_Unlock->cardView;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->owner, m_Unlock->get_gameObject());
    EXPECT_TRUE(card->shownLocked);
    EXPECT_EQ(card->showCount, 1);
    // Nothing has changed since Open, so the same card must stay and its showCount must remain 1.
    m_Unlock->Refresh();
    EXPECT_EQ(m_Unlock->cardView, card);
    EXPECT_EQ(card->showCount, 1) << "an unchanged card is not drawn again";
    // Setting the mark does not redraw the card by itself; the Refresh after it picks up the
    // change.
    m_Flow->SetCharacterUnlocked(0, 1);
    m_Unlock->Refresh();
    EXPECT_FALSE(card->shownLocked);
}

TEST_F(UnlockPanelTest, TheCounterGrantsTheCharacterAtTenOnlyAndTakesItBackAtNine)
{
    m_Unlock->Open(0, false);
    // Stored after Open, so the key press must read the counter from the store. A value remembered
    // at opening would not lead to 10 here.
    m_Store.m_Ints["CharacterCounter0"] = 9;
    // Cleared first, so the true expected after RaiseCounter can only come from the step from 9 to
    // 10.
    m_Flow->SetDifficultyUnlocked(2, 0, 0);
    m_Unlock->RaiseCounter();
    EXPECT_TRUE(m_Flow->IsDifficultyUnlocked(0));
    EXPECT_EQ(m_Unlock->cardView->shownLocked, false);
    const int32_t drawn = m_Unlock->cardView->showCount;
    // 11 grants nothing again: clearing the flag in between shows it stays clear.
    m_Flow->SetDifficultyUnlocked(2, 0, 0);
    // Goes from 10 to 11. The grant is tied to reaching exactly 10, so the flag cleared just
    // before stays clear, while the card is still drawn once more.
    m_Unlock->RaiseCounter();
    EXPECT_FALSE(m_Flow->IsDifficultyUnlocked(0));
    EXPECT_EQ(m_Unlock->cardView->showCount, drawn + 1) << "the keys always redraw the card";
    // Brings 11 back to 10, which takes nothing away. The flag is then set by hand so that the
    // step from 10 to 9 has something to take back.
    m_Unlock->LowerCounter();
    m_Flow->SetDifficultyUnlocked(2, 0, 1);
    m_Unlock->LowerCounter();
    EXPECT_EQ(m_Store.m_Ints["CharacterCounter0"], 9);
    EXPECT_FALSE(m_Flow->IsDifficultyUnlocked(0));
}

TEST_F(UnlockPanelTest, WithTheConsoleSwitchOffTheKeysAreNotEvenRead)
{
    // This fixture has no input manager: a key read would stop the test.
    m_Unlock->Open(0, false);
    // Two separate cases follow, a console with its switch off and no console at all. Update has
    // to return before the key read in both.
    m_Console->CheatsEnabled = false;
    m_Unlock->Update();
    Game::DevConsole::Instance = nullptr;
    m_Unlock->Update();
    // Uses count and not operator[], which would create the very entry whose absence is being
    // checked.
    EXPECT_EQ(m_Store.m_Ints.count("CharacterCounter0"), 0u);
}

TEST_F(CharacterMenuInfoPanelsTest, DescriptionLinesStopAtTheFirstGap)
{
    auto* lines = Vorpex::New<Game::DescriptionLinesView>();
    lines->textLabel = Label("Lines");
    lines->moreObject = MakeObject("More");
    // Turned off beforehand, so the true below shows that Show(0) switched it on.
    lines->moreObject->SetActive(false);
    lines->Show(0);
    EXPECT_EQ(Shown(lines->textLabel), "First\nSecond") << "key 3 lies past the gap at 2";
    EXPECT_TRUE(lines->moreObject->get_activeSelf());
    // Character 1 has no Line1_0 row, so the gap comes at the very first key. The text of
    // character 0 has to be cleared and the extra object hidden again.
    lines->Show(1);
    EXPECT_EQ(Shown(lines->textLabel), "");
    EXPECT_FALSE(lines->moreObject->get_activeSelf());
}

TEST_F(CharacterMenuInfoPanelsTest, AnUnknownPowerShowsTheFirstWithAnErrorAndAnEmptyListNoModel)
{
    auto* preview = Vorpex::New<Game::PowerPreview>();
    preview->nameLabel = Label("Power Name");
    preview->spawnPoint = MakeObject("Spawn")->get_transform();
    preview->powers = Vorpex::New<System::Collections::Generic::List<Game::Power*>>();
    // "Other" comes first in the list, so the lookup of "Volley" must go by name, and the fallback
    // to the first power gives a different label from the one shown before.
    for (const char* name : {"Other", "Volley"})
    {
        auto* power = Vorpex::New<Game::Power>();
        power->powerName = Vorpex::NewString(name);
        power->labelKey = Vorpex::NewString((std::string("CharacterMenu/Power_") + name).c_str());
        power->mesh = MakeObject(name, m_Prefabs);
        preview->powers->Add(power);
    }
    preview->ShowModel(Vorpex::NewString("Volley"));
    EXPECT_EQ(Shown(preview->nameLabel), "Volley power");
    ASSERT_NE(preview->instance, nullptr);
    EXPECT_EQ(preview->instance->get_transform()->get_parent(), preview->spawnPoint);
    // Kept because the next ShowModel replaces preview->instance, and the old model has to be
    // checked afterwards.
    GameObject* first = preview->instance;

    LogCapture log;
    preview->ShowModel(Vorpex::NewString("Missing"));
    EXPECT_EQ(Shown(preview->nameLabel), "Other power");
    EXPECT_EQ(CountOf(log, kLogTypeError), 1);
    // Lets one step pass, since a destroyed object may go only at the end of its frame. The raw
    // pointer stays non-null, so the check goes through Obj, which is false for a destroyed
    // object.
    Step(1);
    EXPECT_FALSE(NuvraEngine::Obj<GameObject>(first)) << "the previous model goes";

    // With an empty list there is no first power to fall back to, so instance must become null and
    // not keep the previous model.
    preview->powers->Clear();
    preview->ShowModel(Vorpex::NewString("Volley"));
    EXPECT_EQ(preview->instance, nullptr);
}
} // namespace
} // namespace Nuvra::KiteTests
