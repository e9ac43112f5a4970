// Board events on a dealt board in the running arena: how many cards the
// multi-card events change, which cards each may touch, the draw's
// refusals, the routine's timing and its error on a short count row.

#include "Tests/Game/Run/CardMapFixture.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/BoardEvents/BoardEventDraw.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdio>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using IntArray = LevelDatabase::IntArray;

RoomCardMap* s_Map;

IntArray* Ints(const std::vector<int32_t>& values)
{
    IntArray* array = Nuvra::Vorpex::NewArray<int32_t>(int32_t(values.size()));
    for (size_t at = 0; at < values.size(); ++at)
        (*array)[int32_t(at)] = values[at];
    return array;
}

// The count rows of events 0, 1, 2, 3 and 10, in that order.
void SetRows(const std::vector<std::vector<int32_t>>& rows)
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    data->CardRows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    for (const auto& row : rows)
        data->CardRows->Add(Ints(row));
}

RoomData* Record(int32_t index) { return s_Map->FindCardByIndex(index)->Data; }

// Six face-up combat cards with these variants (tier 1 each).
void SetVariants(const std::vector<int32_t>& variants)
{
    for (int32_t at = 0; at < 6; ++at)
    {
        RoomData* data = Record(at);
        data->IsHiddenCard = false;
        data->Variant = variants[size_t(at)];
        data->Tier = 1;
        data->SpecialFlag = false;
        data->IsMarked = false;
    }
}

std::string Variants()
{
    std::string text;
    for (int32_t at = 0; at < 6; ++at)
        text += std::to_string(Record(at)->Variant);
    return text;
}

void DealSix(GameArena& arena, int32_t difficulty)
{
    MakeCore({.m_FlowController = true});
    // Difficulty 0 is every game mode but the run's own.
    GameFlowController::get_Instance()->difficulty = difficulty;
    GameFlowController::get_Instance()->gameMode = difficulty == 0 ? 1 : 0;
    arena.StepFrames(1);
    s_Map = MakeBoard(Records({0, 1, 2, 3, 4, 5}));
    s_Map->Open(3);
    arena.Expect(StepUntil(arena, 4000, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    arena.StepFrames(2);
    NuvraEngine::Random::set_seed(1234);
}

void ChangedCards(GameArena& arena)
{
    FakeServices fakes;
    DealSix(arena, 1);
    SetRows({{1, 50}, {3, 10}, {1, 50}, {1, 50}, {1, 0}});

    // Five candidates at 50 %: two cards rise; variant 3 never does.
    SetVariants({3, 0, 1, 2, 4, 4});
    BoardEventDraw::Apply(s_Map, BoardEventDraw::kRaiseVariant);
    int32_t risen = 0;
    const std::string before = "301244";
    const std::string after = Variants();
    for (size_t at = 0; at < 6; ++at)
        risen += after[at] != before[at] ? 1 : 0;
    Trace("raise: %d changed, card 0 at %d", risen, Record(0)->Variant);

    // Variants 3 and 5 never rise; a 4 becomes a 5.
    SetVariants({3, 5, 3, 5, 4, 3});
    BoardEventDraw::Apply(s_Map, BoardEventDraw::kRaiseVariant);
    Trace("raise past 4: %s", Variants().c_str());

    // Three wanted, two candidates: both fall and the loop stops; the
    // current card at 1 is not one of them.
    SetVariants({0, 2, 0, 1, 0, 3});
    Record(3)->IsMarked = true;
    BoardEventDraw::Apply(s_Map, BoardEventDraw::kLowerVariant);
    Trace("lower: %s", Variants().c_str());
    Record(3)->IsMarked = false;

    // Locks: the path from the current card is worked out first and keeps its cards.
    SetVariants({0, 0, 0, 0, 0, 0});
    Record(0)->IsMarked = true;
    SetRows({{1, 50}, {3, 10}, {1, 50}, {1, 50}, {6, 0}});
    BoardEventDraw::Apply(s_Map, BoardEventDraw::kLockCards);
    std::string locks;
    for (int32_t at = 0; at < 6; ++at)
        locks += std::string(" ") + (Record(at)->SpecialFlag ? "L" : "-") +
                 (s_Map->FindCardByIndex(at)->IsOnPath ? "p" : "");
    Trace("locks:%s", locks.c_str());
    Record(0)->IsMarked = false;

    // Codes beyond the table are never possible and change nothing.
    SetVariants({0, 0, 0, 0, 0, 0});
    Trace("code 11: possible %d, variants %s", BoardEventDraw::IsPossible(s_Map, 11), Variants().c_str());
    BoardEventDraw::Apply(s_Map, 11);

    // Difficulty 0 rules out the reveal charge: a table weighting only it draws nothing.
    LevelDatabase* data = LevelDatabase::get_Instance();
    data->CardObject = Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0});
    Trace("only code 9 at difficulty 1: %d", BoardEventDraw::Draw(s_Map));
    GameFlowController::get_Instance()->gameMode = 1;
    Trace("only code 9 at difficulty 0: %d", BoardEventDraw::Draw(s_Map));
    data->CardObject = Ints({0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0});
    std::string codes;
    for (int draw = 0; draw < 20; ++draw)
        codes += std::to_string(BoardEventDraw::Draw(s_Map));
    Trace("codes 8 and 9 at difficulty 0: %s", codes.c_str());
}

// The routine: banner at once, the flash 2.6 s later, the change 1.4 s
// after that; then a row too short for its event.
void DrawRoutine(GameArena& arena)
{
    FakeServices fakes;
    DealSix(arena, 1);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(BoardEventDraw::kStatistic, kRun));
    tracker->Load();
    tracker->ResetCategory(1);
    const auto events = [] { return ProgressTracker::ReadStatValue(NewString(BoardEventDraw::kStatistic), 1, -1); };
    SetRows({{1, 50}, {3, 10}, {1, 50}, {1, 50}, {1, 0}});
    SetVariants({0, 0, 0, 0, 0, 0});
    s_Map->EventBanner = GameObject::New(NewString("Banner"));
    s_Map->EventFlash = GameObject::New(NewString("Flash"));
    s_Map->EventBanner->SetActive(false);
    s_Map->EventFlash->SetActive(false);
    LevelDatabase* data = LevelDatabase::get_Instance();
    data->CardObject = Ints({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const float start = NuvraEngine::Time::get_time();
    float banner = -1.0f, flash = -1.0f, changed = -1.0f, off = -1.0f;
    Nuvra::Vorpex::New<BoardEventDraw>()->Start(s_Map);
    for (int frame = 0; frame < 300; ++frame)
    {
        const float now = NuvraEngine::Time::get_time() - start;
        if (banner < 0.0f && s_Map->EventBanner->get_activeSelf())
            banner = now;
        if (flash < 0.0f && s_Map->EventFlash->get_activeSelf())
            flash = now;
        if (changed < 0.0f && Variants() != "000000")
            changed = now;
        if (changed >= 0.0f && off < 0.0f && !s_Map->EventBanner->get_activeSelf())
            off = now;
        arena.StepFrames(1);
    }
    Trace("banner %.1f, flash %.1f, change %.1f, banner off %.1f, variants %s, events %d", double(banner),
          double(flash), double(changed), double(off), Variants().c_str(), events());

    // A one-element row: the event ends after its banner and the board stays.
    SetRows({{1}, {3, 10}, {1, 50}, {1, 50}, {1, 0}});
    SetVariants({0, 0, 0, 0, 0, 0});
    Nuvra::Vorpex::New<BoardEventDraw>()->Start(s_Map);
    arena.StepFrames(300);
    // The event ended before its statistic.
    Trace("short row: variants %s, banner %d, flash %d, events %d", Variants().c_str(),
          s_Map->EventBanner->get_activeSelf(), s_Map->EventFlash->get_activeSelf(), events());
}

// The reveal event turns the hidden cards over 0.25 s apart in the order
// of the map's list (dealt from the last record: 5, 3, 1).
void RevealTiming(GameArena& arena)
{
    FakeServices fakes;
    DealSix(arena, 1);
    for (int32_t at = 0; at < 6; ++at)
        Record(at)->IsHiddenCard = at % 2 == 1;
    std::vector<float> shown(6, -1.0f);
    const float start = NuvraEngine::Time::get_time();
    BoardEventDraw::Apply(s_Map, BoardEventDraw::kRevealCards);
    for (int frame = 0; frame < 90; ++frame)
    {
        arena.StepFrames(1);
        for (int32_t at = 0; at < 6; ++at)
            if (shown[size_t(at)] < 0.0f && at % 2 == 1 && !Record(at)->IsHiddenCard)
                shown[size_t(at)] = NuvraEngine::Time::get_time() - start;
    }
    // Gaps to the nearest 0.05 s: the frames quantise the waits.
    auto gap = [&](size_t a, size_t b) { return std::round((shown[b] - shown[a]) * 20.0f) / 20.0f; };
    char text[96];
    std::snprintf(text, sizeof text, "revealed 1, 3 and 5; gaps %.2f %.2f; others hidden %d", double(gap(5, 3)),
                  double(gap(3, 1)), Record(0)->IsHiddenCard || Record(2)->IsHiddenCard || Record(4)->IsHiddenCard);
    Trace("%s", text);
}

// Regression: the draw and the cards it changed came from the shared
// generator, which the frames before an event draw from as often as play
// makes them, so one seed drew other events from run to run. Three events
// in a row, each run after another generator state, without a seed and
// then with one (a new run each time).
void EventsAfterOtherDraws(GameArena& arena)
{
    FakeServices fakes;
    DealSix(arena, 1);
    SetRows({{1, 50}, {1, 50}, {1, 50}, {1, 50}, {1, 0}});
    LevelDatabase::get_Instance()->CardObject = Ints({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const auto events = [&](const char* label, int32_t before) {
        ApplyRunSeed();
        SetVariants({2, 2, 2, 2, 2, 2});
        std::string trace;
        for (int event = 0; event < 3; ++event)
        {
            NuvraEngine::Random::set_seed(before + event);
            for (int32_t i = 0; i < (before + event) % 7; ++i)
                NuvraEngine::Random::get_value();
            Nuvra::Vorpex::New<BoardEventDraw>()->Start(s_Map);
            arena.StepFrames(260);
            trace += " " + Variants();
        }
        Trace("%s %d:%s", label, before, trace.c_str());
    };
    events("unseeded", 1);
    events("unseeded", 99999);
    SetRunSeedText("1234");
    events("seeded", 1);
    events("seeded", 99999);
}

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}
} // namespace

TEST_F(CoreArenaTest, BoardEventsChangeTheCardsTheirRowsAndConditionsAllow)
{
    const ArenaRun run = Run(&ChangedCards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "raise: 2 changed, card 0 at 3",
        "raise past 4: 353553",
        "lower: 010102",
        "locks: -p L L L L L",
        "code 11: possible 0, variants 000000",
        "only code 9 at difficulty 1: 9",
        "only code 9 at difficulty 0: -1",
        "codes 8 and 9 at difficulty 0: 88888888888888888888",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, BoardEventDrawShowsBannerAndFlashBeforeTheChangeAndStopsOnAShortRow)
{
    const ArenaRun run = Run(&DrawRoutine);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "banner 0.0, flash 2.6, change 4.0, banner off 4.0, variants 110100, events 1",
        "short row: variants 000000, banner 0, flash 0, events 1",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, BoardEventRevealTurnsHiddenCardsOverInBoardOrder)
{
    const ArenaRun run = Run(&RevealTiming);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {"revealed 1, 3 and 5; gaps 0.25 0.25; others hidden 0"};
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}
TEST_F(CoreArenaTest, ASeededRunsBoardEventsDrawTheSameWhateverTheGeneratorHeldBefore)
{
    const ArenaRun run = Run(&EventsAfterOtherDraws);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    const auto boards = [&](size_t at) { return lines[at].substr(lines[at].find(':')); };
    // Without a seed the events follow the generator (so the check below
    // can tell a followed generator from the seed's own stream)...
    EXPECT_NE(boards(0), boards(1)) << ::testing::PrintToString(lines);
    // ...with one they are the seed's alone, and each event changed the board.
    EXPECT_EQ(boards(2), boards(3)) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[2].find("222222"), std::string::npos) << lines[2];
}
} // namespace Game::Testing
