// The card map's developer tools on a dealt board: the keys act only with
// the console's cheat keys on, the developer step's three behaviours and
// its reveal spacing, and the developer extra cards.

#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/ScriptedCardMap.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdio>

namespace Game::Testing
{
namespace
{
constexpr int32_t kKeyU = 117;
constexpr int32_t kKeyL = 108;

RoomCardMap* s_Map;

void Press(GameArena& arena, int32_t key)
{
    Nuvra::GetInputManager().SetKeyState(key, true);
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(key, false);
    arena.StepFrames(1);
}

std::vector<int32_t> Indices(int32_t count)
{
    std::vector<int32_t> indices;
    for (int32_t at = 0; at < count; ++at)
        indices.push_back(at);
    return indices;
}

void DevTools(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    s_Map = MakeBoard(Records(Indices(12)));
    s_Map->Open(5);
    arena.Expect(StepUntil(arena, 4000, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    arena.StepFrames(2);
    s_Map->RevealInterval = 0.6f;
    for (int32_t at = 0; at < 12; ++at)
        s_Map->FindCardByIndex(at)->Data->IsHiddenCard = true;

    // Cheat keys off: U and L do nothing.
    DevConsole* console = DevConsole::get_Instance();
    console->CheatsEnabled = false;
    Press(arena, kKeyU);
    Press(arena, kKeyL);
    Trace("cheats off: step %d, extra cards %d", s_Map->DevStep, s_Map->get_ExtraCards()->GetCount());

    console->CheatsEnabled = true;
    Press(arena, kKeyU);
    Trace("first step: step %d", s_Map->DevStep);

    // The second step reveals the twelve hidden cards 0.6 x 5 / 12 s apart.
    std::vector<float> shown(12, -1.0f);
    const float start = NuvraEngine::Time::get_time();
    Press(arena, kKeyU);
    for (int frame = 0; frame < 240; ++frame)
    {
        for (int32_t at = 0; at < 12; ++at)
            if (shown[size_t(at)] < 0.0f && !s_Map->FindCardByIndex(at)->Data->IsHiddenCard)
                shown[size_t(at)] = NuvraEngine::Time::get_time() - start;
        arena.StepFrames(1);
    }
    int32_t evenly = 0;
    for (int32_t at = 1; at < 12; ++at)
        if (std::fabs(shown[size_t(at)] - shown[size_t(at - 1)] - 0.25f) < 0.02f)
            ++evenly;
    char text[96];
    std::snprintf(text, sizeof text, "second step: step %d, spacing %.2f, %d of 11 gaps at it", s_Map->DevStep,
                  double(s_Map->DevRevealSpacing(12)), evenly);
    Trace("%s", text);
    std::snprintf(text, sizeof text, "spacing of 5 queued %.2f, of 6 %.2f", double(s_Map->DevRevealSpacing(5)),
                  double(s_Map->DevRevealSpacing(6)));
    Trace("%s", text);
    Press(arena, kKeyU);
    Press(arena, kKeyU);
    Trace("later steps: step %d", s_Map->DevStep);

    // L adds four developer extra cards after the extra row's own.
    Press(arena, kKeyL);
    RoomCardMap::List<RoomCard*>* extra = s_Map->get_ExtraCards();
    std::string cards;
    for (int32_t at = 0; at < extra->GetCount(); ++at)
    {
        RoomData* data = (*extra)[at]->Data;
        cards += " " + std::to_string(data->Index) + "/" + std::to_string(data->FloorLevel) + "/" +
                 std::to_string(data->KindParam) + (data->CardFlag ? "f" : "");
    }
    Trace("extra cards:%s; button shown %d, pulse shown %d", cards.c_str(), s_Map->ExtraRowButton->IsShown(),
          s_Map->ExtraRowButton->PulseObject->get_activeSelf());
}

// The test-floor reveal: the dealt board waits for a mouse press, then
// turns the first card over at once and cards 2, 4 and 7 a reveal step
// apart; index 12, which a twelve-card floor (0 to 11) lacks, is skipped.
void TestFloorReveal(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    s_Map = MakeBoard(Records(Indices(12)));
    s_Map->Open(5);
    // The switch is read when the deal's last card lands.
    DevConsole* console = DevConsole::get_Instance();
    console->TestFloorReveal = true;
    console->CardRevealStep = 0.5f;
    // The board stays locked until the reveal: the deal ends only dealt.
    arena.Expect(StepUntil(arena, 4000, [] { return s_Map->get_IsDealt(); }), "the deal ends");
    arena.StepFrames(30);
    const auto hidden = [] {
        std::string text;
        for (int32_t at = 0; at < 12; ++at)
            text += s_Map->FindCardByIndex(at)->Data->IsHiddenCard ? "h" : "-";
        return text;
    };
    Trace("before the press: %s", hidden().c_str());
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, true);
    const float start = NuvraEngine::Time::get_time();
    std::vector<float> shown(12, -1.0f);
    for (int frame = 0; frame < 150; ++frame)
    {
        arena.StepFrames(1);
        for (int32_t at = 0; at < 12; ++at)
            if (shown[size_t(at)] < 0.0f && !s_Map->FindCardByIndex(at)->Data->IsHiddenCard)
                shown[size_t(at)] = NuvraEngine::Time::get_time() - start;
    }
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, false);
    std::string times;
    for (int32_t at = 0; at < 12; ++at)
        if (shown[size_t(at)] >= 0.0f)
            times += " " + std::to_string(at) + "@" + std::to_string(int(std::lround(shown[size_t(at)] * 10.0f)));
    Trace("after the press: %s;%s", hidden().c_str(), times.c_str());
}

// The scripted map: every card laid out concealed; ranges come out in the
// fixed order, the start delay waited once; positions a small floor lacks
// are skipped.
void ScriptedReveals(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    auto* map = static_cast<ScriptedCardMap*>(MakeBoard(Records(Indices(8)), true));
    map->DealStartDelay = 0.5f;
    map->DealInterval = 0.2f;
    map->Open(4);
    arena.StepFrames(2);
    int32_t concealed = 0;
    for (int32_t at = 0; at < map->get_Cards()->GetCount(); ++at)
        concealed += (*map->get_Cards())[at]->Data->CardStateC ? 1 : 0;
    Trace("laid out: %d cards, %d concealed, dealt %d", map->get_Cards()->GetCount(), concealed, map->get_IsDealt());

    // Watches the list positions come out; the times from the call.
    auto watch = [&](int32_t first, int32_t end) {
        std::vector<float> shown(8, -1.0f);
        for (int32_t at = 0; at < 8; ++at)
            if (!(*map->get_Cards())[at]->Data->CardStateC)
                shown[size_t(at)] = -2.0f;
        const float start = NuvraEngine::Time::get_time();
        map->StartCoroutine(map->RevealRange(first, end));
        for (int frame = 0; frame < 120; ++frame)
        {
            for (int32_t at = 0; at < 8; ++at)
                if (shown[size_t(at)] == -1.0f && !(*map->get_Cards())[at]->Data->CardStateC)
                    shown[size_t(at)] = NuvraEngine::Time::get_time() - start;
            arena.StepFrames(1);
        }
        std::string text;
        for (int32_t at = 0; at < 8; ++at)
            if (shown[size_t(at)] >= 0.0f)
            {
                char item[32];
                std::snprintf(item, sizeof item, " %d@%.1f", at, double(shown[size_t(at)]));
                text += item;
            }
        return text;
    };
    const std::string opening = watch(0, 1);
    Trace("range 0-1:%s; dealt %d", opening.c_str(), map->get_IsDealt());
    Trace("range 3-7:%s", watch(3, 7).c_str());
    Trace("order of 0..7: %d %d %d %d %d %d %d %d", ScriptedCardMap::MapRevealOrder(0), ScriptedCardMap::MapRevealOrder(1),
          ScriptedCardMap::MapRevealOrder(2), ScriptedCardMap::MapRevealOrder(3), ScriptedCardMap::MapRevealOrder(4),
          ScriptedCardMap::MapRevealOrder(5), ScriptedCardMap::MapRevealOrder(6), ScriptedCardMap::MapRevealOrder(7));
    map->set_IsDealt(false);
    const std::string beyond = watch(7, 10);
    Trace("range 7-10:%s; dealt %d", beyond.c_str(), map->get_IsDealt());
}

// The extra-row panel pages three of five extra cards at a time; the
// arrow keys do nothing while a page routine runs; a page size of 0 pages
// never; the fade waits before fading in and halves its time fading out.
void ExtraRowPaging(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    s_Map = MakeBoard(Records(Indices(3)));
    s_Map->Open(2);
    arena.Expect(StepUntil(arena, 4000, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    // Five extra cards: the deal's three challenge cards and two more.
    for (int32_t card = 0; card < 2; ++card)
        s_Map->DevAddExtraCard();
    ExtraRowPanel* panel = s_Map->ExtraRowPanel;
    panel->Map = s_Map;
    panel->PageSize = 3;
    panel->BackArrow = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Back"));
    panel->ForwardArrow = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Forward"));
    arena.StepFrames(2);

    auto state = [&] {
        return "scroll " + std::to_string(panel->get_Scroll()) + ", busy " + std::to_string(panel->IsBusy) +
               ", arrows " + std::to_string(panel->BackArrow->get_activeSelf()) +
               std::to_string(panel->ForwardArrow->get_activeSelf());
    };
    const bool first = panel->PageForward();
    Trace("forward from 0: %d, %s", first, state().c_str());
    // The right arrow during the routine changes nothing.
    Nuvra::GetInputManager().SetKeyState(ExtraRowPanel::kForwardKey, true);
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(ExtraRowPanel::kForwardKey, false);
    arena.StepFrames(1);
    Trace("arrow while busy: %s", state().c_str());
    arena.StepFrames(90);
    Trace("after the page: %s", state().c_str());
    const bool beyond = panel->PageForward();
    Trace("forward from 3: %d, scroll %d", beyond, panel->get_Scroll());
    Nuvra::GetInputManager().SetKeyState(ExtraRowPanel::kBackKey, true);
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(ExtraRowPanel::kBackKey, false);
    arena.StepFrames(90);
    Trace("left arrow from 3: %s", state().c_str());
    Trace("back from 0: %d", panel->PageBack());
    panel->PageSize = 0;
    const bool forward = panel->PageForward();
    const bool back = panel->PageBack();
    Trace("page size 0: forward %d, back %d, scroll %d", forward, back, panel->get_Scroll());

    // Fades: in after 0.3 s over the duration, out over half of it.
    panel->FadeTarget = s_Map->DimOverlay;
    panel->FadeTarget->set_Alpha(0.0f);
    const float start = NuvraEngine::Time::get_time();
    panel->StartCoroutine(panel->Fade(true, 1.0f));
    float moved = -1.0f, full = -1.0f;
    for (int frame = 0; frame < 120 && full < 0.0f; ++frame)
    {
        arena.StepFrames(1);
        const float alpha = panel->FadeTarget->get_Alpha();
        if (moved < 0.0f && alpha > 0.0f)
            moved = NuvraEngine::Time::get_time() - start;
        if (alpha >= 1.0f)
            full = NuvraEngine::Time::get_time() - start;
    }
    const float outStart = NuvraEngine::Time::get_time();
    panel->StartCoroutine(panel->Fade(false, 1.0f));
    float gone = -1.0f;
    for (int frame = 0; frame < 120 && gone < 0.0f; ++frame)
    {
        arena.StepFrames(1);
        if (panel->FadeTarget->get_Alpha() <= 0.0f)
            gone = NuvraEngine::Time::get_time() - outStart;
    }
    char text[96];
    std::snprintf(text, sizeof text, "fade in starts %.1f, full %.1f; fade out gone %.1f", double(moved), double(full),
                  double(gone));
    Trace("%s", text);
}

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}
} // namespace

TEST_F(CoreArenaTest, CardMapDeveloperKeysStepRevealAndAddCardsOnlyWithCheatKeys)
{
    const ArenaRun run = Run(&DevTools);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "cheats off: step 0, extra cards 3",
        "first step: step 1",
        "second step: step 2, spacing 0.25, 11 of 11 gaps at it",
        "spacing of 5 queued 0.60, of 6 0.50",
        "later steps: step 4",
        // After the deal's three challenge cards.
        "extra cards: 1000/7/0 1001/7/0 1002/7/0 1003/7/6f 1004/7/6f 1005/7/6f 1006/7/6f; button shown 1, pulse shown 1",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace Game::Testing

namespace Game::Testing
{
TEST_F(CoreArenaTest, ScriptedCardMapRevealsRangesInItsFixedOrderAndWaitsTheStartDelayOnce)
{
    const ArenaRun run = Run(&ScriptedReveals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "laid out: 8 cards, 8 concealed, dealt 0",
        // The start delay, then position 0 with no wait after it.
        "range 0-1: 0@0.5; dealt 1",
        // Positions 3, 4, 5, 6 come out as 6, 4, 3, 5, 0.2 s apart, with no start delay.
        "range 3-7: 3@0.4 4@0.2 5@0.6 6@0.0",
        "order of 0..7: 0 1 2 6 4 3 5 7",
        // Positions 8 and 9 are beyond the floor's eight cards: skipped, and the range still ends.
        "range 7-10: 7@0.0; dealt 1",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    for (const std::string& error : ErrorsAfterStartUp(run))
        EXPECT_EQ(error.find("xception"), std::string::npos) << error;
}
} // namespace Game::Testing

namespace Game::Testing
{
TEST_F(CoreArenaTest, CardMapTestFloorRevealWaitsForAPressThenTurnsItsFixedCardsAStepApart)
{
    const ArenaRun run = Run(&TestFloorReveal);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(Lines(run).size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(Lines(run)[0], "before the press: hhhhhhhhhhhh");
    // The list's last card (index 0, dealt last) at once, then 2, 4 and 7.
    EXPECT_EQ(Lines(run)[1], "after the press: -h-h-hh-hhhh; 0@0 2@5 4@10 7@15") << ::testing::PrintToString(run.m_Trace);
    // The missing index 12 ends nothing early: no exception, no error.
    for (const std::string& entry : ErrorsAfterStartUp(run))
        EXPECT_EQ(entry.find("xception"), std::string::npos) << entry;
}

TEST_F(CoreArenaTest, ExtraRowPanelPagesWithinTheRowAndFadesWithItsDelays)
{
    const ArenaRun run = Run(&ExtraRowPaging);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "forward from 0: 1, scroll 3, busy 1, arrows 11",
        "arrow while busy: scroll 3, busy 1, arrows 11",
        "after the page: scroll 3, busy 0, arrows 10",
        "forward from 3: 0, scroll 3",
        "left arrow from 3: scroll 0, busy 0, arrows 01",
        "back from 0: 0",
        "page size 0: forward 0, back 0, scroll 0",
        "fade in starts 0.3, full 1.3; fade out gone 0.5",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace Game::Testing
