// The room card panel in the arena on cards made in code: the reward drawn
// inside the room's seeded section (the same on a second opening, the
// engine's generator left as it was), a price the player cannot pay (the
// refused sound, the card still choosable), a free card's refused payment,
// a paid card, the keep-rewards switch on a never-revealed card, an upgrade
// card's buttons after the delay (at once on a second opening), and the
// model preview's variant and missing-model fallback.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Screens/CardModelPreview.h"
#include "Game/UI/Screens/RoomCardPanel.h"
#include "Game/UI/Screens/TimerDisplay.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Rewards/RewardTable.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class RoomCardPanelTest : public CoreArenaTest
{
};

GameObject* Part(GameObject* parent, const char* name, bool active = false)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->SetActive(active);
    return child;
}

UILabel* Label(GameObject* parent, const char* name)
{
    return Part(parent, name, true)->AddComponent<UILabel>();
}

RoomCardPanel* MakePanel()
{
    GameObject* root = GameObject::New(NewString("RoomCardPanel"));
    root->SetActive(false);
    auto* panel = root->AddComponent<RoomCardPanel>();
    panel->pricedGroup = Part(root, "Priced");
    panel->freeGroup = Part(root, "Free");
    panel->upgradeGroup = Part(root, "Upgrade");
    panel->buttonsRoot = Part(root, "Buttons");
    panel->revealButtonsRoot = Part(root, "Reveal Buttons");
    panel->buyButton = Part(panel->revealButtonsRoot, "Buy", true)->AddComponent<Kite::KiteButton>();
    panel->revealLabel = Label(root, "Reveal");
    panel->priceLabel = Label(root, "Price");
    return panel;
}

RoomData* Card(int32_t index, int32_t cardKind, int32_t seed)
{
    RoomData* card = RoomData::New(index);
    card->Category = 1;
    card->CardKind = cardKind;
    card->Seed = seed;
    return card;
}

int Count(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The run's trace lines without their frame numbers.
std::vector<std::string> TraceLines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

void Panels(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    RoomCardPanel* panel = MakePanel();
    const auto& calls = fakes.m_Presentation.m_Calls;

    // The same seed twice: the same reward, and the engine's generator
    // goes on from where it was.
    fakes.m_Run.m_Resources[RewardTable::kPriceResource] = 5;
    RoomData* treasure = Card(3, 0, 4242);
    NuvraEngine::Random::set_seed(77);
    const int32_t before = NuvraEngine::Random::get_seed();
    panel->Show(treasure);
    const std::string first = Utf8(panel->revealLabel->get_text());
    const int32_t after = NuvraEngine::Random::get_seed();
    Trace("opened: time scale %.0f, priced %d, free %d, reveal buttons %d, generator kept %d",
          NuvraEngine::Time::get_timeScale(), panel->pricedGroup->get_activeSelf(), panel->freeGroup->get_activeSelf(),
          panel->revealButtonsRoot->get_activeSelf(), before == after);
    panel->Close();
    panel->Show(Card(3, 0, 4242));
    Trace("again: same reward %d (%s)", first == Utf8(panel->revealLabel->get_text()), first.c_str());

    // Price 5 of card kind 0 with 5 coins held: payable; price 10 of kind 1
    // is not: the buy button is off and Accept is refused.
    panel->Close();
    panel->Show(Card(4, 1, 99));
    Trace("unaffordable: %s, buy enabled %d", Utf8(panel->priceLabel->get_text()).c_str(),
          panel->buyButton->get_IsEnabled());
    panel->Accept();
    Trace("refused: %d, still choosable %d, coins %d", Count(calls, std::string("sound ") + RoomCardPanel::kRefusedSound),
          panel->choicePending, fakes.m_Run.m_Resources[RewardTable::kPriceResource]);

    // A free card: the counter refuses an amount of 0.
    panel->Close();
    panel->Show(Card(5, 4, 7));
    Trace("free: priced %d, free %d", panel->pricedGroup->get_activeSelf(), panel->freeGroup->get_activeSelf());
    panel->Accept();
    Trace("free refused: %d", Count(calls, std::string("sound ") + RoomCardPanel::kRefusedSound));

    // A paid card: the coins spent, the panel closes itself after the choice.
    panel->Close();
    fakes.m_Run.m_Resources[RewardTable::kPriceResource] = 50;
    panel->Show(Card(6, 1, 99));
    panel->Accept();
    Trace("paid: %d, coins %d, destroy on close %d, choice pending %d", Count(calls, std::string("sound ") + RoomCardPanel::kPaidSound),
          fakes.m_Run.m_Resources[RewardTable::kPriceResource], panel->destroyOnClose, panel->choicePending);
    panel->destroyOnClose = false;
    panel->closeCountdown = 0.1f;
    arena.StepFrames(10);
    Trace("closed: time scale %.0f, priced %d", NuvraEngine::Time::get_timeScale(), panel->pricedGroup->get_activeSelf());

    // Keep-rewards on a card never revealed: no reward, only the buttons.
    DevConsole::get_Instance()->KeepCardRewards = true;
    panel->Show(Card(7, 0, 11));
    Trace("kept, never revealed: reveal buttons %d", panel->revealButtonsRoot->get_activeSelf());
    DevConsole::get_Instance()->KeepCardRewards = false;
    panel->Close();

    // An upgrade card: the buttons after a second of unscaled time; on a
    // second opening of the same panel one frame later.
    panel->elapsed = 0.0f;
    RoomData* upgrade = Card(8, 2, 5);
    upgrade->UpgradeCard = true;
    upgrade->UpgradeKind = 3;
    panel->Show(upgrade);
    arena.StepFrames(30);
    const bool early = panel->buttonsRoot->get_activeSelf();
    arena.StepFrames(40);
    Trace("upgrade: buttons at 0.5 s %d, at 1.2 s %d, upgrade group %d", early, panel->buttonsRoot->get_activeSelf(),
          panel->upgradeGroup->get_activeSelf());
    panel->buttonsRoot->SetActive(false);
    panel->Show(upgrade);
    arena.StepFrames(1);
    Trace("second opening: buttons after one frame %d", panel->buttonsRoot->get_activeSelf());
    panel->firstCountdown = 1.5f;
    panel->kindThreeCountdown = 2.5f;
    panel->TakeAlternate();
    Trace("second choice: took %d, countdown %.1f", panel->get_TookSecond(), panel->closeCountdown);
    panel->Close();

    // The preview: id -13 is variant 7 of model 1; an unknown name falls
    // back to the first model.
    GameObject* holder = GameObject::New(NewString("Preview"));
    auto* preview = holder->AddComponent<CardModelPreview>();
    for (const char* name : {"UpgradeModel0", "UpgradeModel1"})
    {
        GameObject* model = GameObject::New(NewString(name));
        model->SetActive(false);
        preview->models->Add(model);
    }
    preview->ShowForUpgrade(-13);
    Trace("id -13: variant %d, model %s", preview->variant, Utf8(preview->currentModel->get_name()).c_str());
    preview->ShowModel(NewString("UpgradeModelX"), 2);
    Trace("unknown: variant %d, model %s", preview->variant, Utf8(preview->currentModel->get_name()).c_str());
}

// The debug cycle over a shown card: every upgrade kind, then every card
// kind, round again (the buttons at once now: the delay has run out); the
// previews work on a copy, so the shown card keeps its kind and its reward.
void DebugCycle(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    RoomCardPanel* panel = MakePanel();
    fakes.m_Run.m_Resources[RewardTable::kPriceResource] = 50;
    RoomData* treasure = Card(3, 0, 4242);
    panel->Show(treasure);
    RewardRecord* drawn = treasure->CachedReward;
    const auto groups = [&](const char* when) {
        Trace("%s: entry %d, upgrade %d, priced %d, free %d, buttons %d, reveal buttons %d", when,
              panel->debugEntryIndex, panel->upgradeGroup->get_activeSelf(), panel->pricedGroup->get_activeSelf(),
              panel->freeGroup->get_activeSelf(), panel->buttonsRoot->get_activeSelf(),
              panel->revealButtonsRoot->get_activeSelf());
    };
    panel->DebugNext();
    groups("first");
    arena.StepFrames(70);
    groups("after the delay");
    const int32_t upgradeKinds = RoomCardPanel::DebugUpgradeKindCount();
    for (int32_t i = 1; i <= upgradeKinds; ++i)
        panel->DebugNext();
    groups("first card kind");
    Trace("reward index %d: %s", panel->debugRewardIndex, Utf8(panel->revealLabel->get_text()).c_str());
    for (int32_t i = 0; i < RewardTable::kCardKindCount; ++i)
        panel->DebugNext();
    groups("round again");
    panel->DebugNextLevel();
    Trace("next level: entry %d, level %d, reward index %d", panel->debugEntryIndex, panel->debugLevel,
          panel->debugRewardIndex);
    // A reward index past the table shows no reward: the free group, the
    // choice buttons only.
    panel->debugRewardIndex = 1000;
    panel->debugEntryIndex = upgradeKinds - 1;
    panel->DebugNext();
    arena.StepFrames(2);
    groups("past the table");
    Trace("shown card: kind %d, upgrade %d, same reward %d, index %d", treasure->CardKind, treasure->UpgradeCard,
          treasure->CachedReward == drawn, treasure->Index);
}

TEST_F(RoomCardPanelTest, TheDebugCycleStepsThroughEveryKindOnACopyOfTheCard)
{
    const ArenaRun run = Run(&DebugCycle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "first: entry 0, upgrade 1, priced 0, free 0, buttons 0, reveal buttons 0",
        "after the delay: entry 0, upgrade 1, priced 0, free 0, buttons 1, reveal buttons 0",
        "first card kind: entry 5, upgrade 0, priced 1, free 0, buttons 0, reveal buttons 1",
        "reward index 1: 3 roomCard_RewardGemsResult",
        "round again: entry 0, upgrade 1, priced 0, free 0, buttons 1, reveal buttons 0",
        "next level: entry 0, level 2, reward index 2",
        "past the table: entry 5, upgrade 0, priced 0, free 1, buttons 1, reveal buttons 0",
        "shown card: kind 0, upgrade 0, same reward 1, index 3",
    };
    EXPECT_EQ(lines, expected);
}

TEST(TimerDisplayTest, HundredthsShowAsSecondsInTimeFormatAndAsTheyAreOtherwise)
{
    const struct
    {
        int32_t m_Value;
        bool m_TimeFormat;
        const char* m_Text;
    } cases[] = {{1234, true, "12.34"}, {5, true, "0.05"}, {100, true, "1.00"}, {0, true, "0.00"},
                 {-3, true, "0.00"},    {-3, false, "-3"}, {1234, false, "1234"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimerDisplay::Format(c.m_Value, c.m_TimeFormat), c.m_Text) << c.m_Value << " " << c.m_TimeFormat;
}

// The room objects' displays: a set timer, a drain (the shown value drops
// by the same amount, a rise leaves it), a counter clamped to its maximum.
void Displays(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    RoomCardPanel* panel = MakePanel();
    const auto display = [&](const char* name, bool timeFormat) {
        auto* shown = Part(panel->get_gameObject(), name, true)->AddComponent<TimerDisplay>();
        shown->label = shown->get_gameObject()->AddComponent<UILabel>();
        shown->timeFormat = timeFormat;
        return shown;
    };
    panel->timerDisplay = display("Timer", true);
    panel->counterDisplay = display("Counter", false);
    panel->countLabel = Label(panel->get_gameObject(), "Count");
    panel->maxLabel = Label(panel->get_gameObject(), "Max");
    const auto timer = [&](const char* when) {
        Trace("%s: %s (current %d, shown %d)", when, Utf8(panel->timerDisplay->label->get_text()).c_str(),
              panel->timerDisplay->current, panel->timerDisplay->shown);
    };
    panel->SetTimer(12.345f);
    timer("set");
    panel->timerDisplay->shown = 1100;
    panel->DrainTimer(10.0f);
    timer("drained");
    panel->DrainTimer(11.0f);
    timer("risen");
    const auto counter = [&](const char* when) {
        Trace("%s: %s, count %s of %s", when, Utf8(panel->counterDisplay->label->get_text()).c_str(),
              Utf8(panel->countLabel->get_text()).c_str(), Utf8(panel->maxLabel->get_text()).c_str());
    };
    panel->SetCounter(7, 5);
    counter("over the maximum");
    panel->SetCounter(3, 5);
    counter("dropped");
    panel->SetCounter(-2, 5);
    counter("below 0");
}

TEST_F(RoomCardPanelTest, TheTimerAndCounterDisplaysShowWhatTheRoomObjectsSet)
{
    const ArenaRun run = Run(&Displays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "set: 12.34 (current 1234, shown 1234)",
        "drained: 8.66 (current 1000, shown 866)",
        "risen: 8.66 (current 1100, shown 866)",
        "over the maximum: 5, count 5 of 5",
        "dropped: 3, count 3 of 5",
        "below 0: 0, count 0 of 5",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(RoomCardPanelTest, CardsRevealTheirSeededRewardAndArePaidTakenOrRefused)
{
    const ArenaRun run = Run(&Panels);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("error Card model preview: no model named UpgradeModelX"), std::string::npos);
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "opened: time scale 0, priced 1, free 0, reveal buttons 1, generator kept 1",
        "again: same reward 1 (25 roomCard_RewardCoinsResult)",
        "unaffordable: roomCard_Price 10, buy enabled 0",
        "refused: 1, still choosable 1, coins 5",
        "free: priced 0, free 1",
        "free refused: 2",
        "paid: 1, coins 40, destroy on close 1, choice pending 0",
        "closed: time scale 1, priced 0",
        "kept, never revealed: reveal buttons 0",
        "upgrade: buttons at 0.5 s 0, at 1.2 s 1, upgrade group 1",
        "second opening: buttons after one frame 1",
        "second choice: took 1, countdown 2.5",
        "id -13: variant 7, model UpgradeModel1(Clone)",
        "unknown: variant 2, model UpgradeModel0(Clone)",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
