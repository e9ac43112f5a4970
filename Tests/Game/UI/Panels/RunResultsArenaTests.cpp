// The run's end on the game's own content: the time texts, the track's
// slot rules, and the end panel opened after a run without objectives and
// after one whose objectives reach two levels, as one golden trace with
// the results panel rendered beside the test output.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Core/ContentRunHelpers.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/Cutscenes/FadeWidgetGroup.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Stats/StatEvent.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Results/CharacterTrackPanel.h"
#include "Game/UI/Panels/Results/CharacterTrackSlot.h"
#include "Game/UI/Panels/Results/RunResultsPanel.h"
#include "Game/UI/Panels/Stats/StatLine.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Game/UI/Menus/SceneLoadPanel.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "Classes/Headless/ReplayFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/Panels/RunResultsGolden.txt";

class RunResultsTest : public GameContentArenaTest<RunResultsTest>
{
public:
    static constexpr const char* kBundleName = "run-results-main";
};

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

std::string Text(UILabel* label) { return label != nullptr && label->get_text() != nullptr ? Utf8(label->get_text()) : ""; }

TEST(StatLineTest, TimesReadHoursMinutesAndSecondsAndTheNoRecordMarkHasNone)
{
    struct Case
    {
        int64_t ms;
        const char* play;
        const char* record;
    };
    const Case cases[] = {
        {5400000, "1:30:00", "1:30:00"},  // 1.5 hours
        {3599640, "0:59:59", "1:00:00"},  // 0.9999 hours: the play time never rounds into the hour
        {2500, "0:00:02", "0:00:02"},     // half to even
        {3500, "0:00:03", "0:00:04"},
        {-20, "0:00:00", "0:00:00"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StatLine::FormatPlayTime(c.ms, ":"), c.play) << c.ms;
        EXPECT_EQ(StatLine::FormatRecordTime(c.ms, ":"), c.record) << c.ms;
    }
    EXPECT_FALSE(StatLine::IsRecordTime(6039999));
    EXPECT_TRUE(StatLine::IsRecordTime(6039998));
    EXPECT_FALSE(StatLine::IsRecordTime(1000000001));
}

TEST(CharacterTrackTest, StoredLevelsLightOnlyTheSlotsTheListHoldsAndPointsReadAtMostThirty)
{
    // The level is save data: none below 0, every slot past the list's end.
    const int32_t cases[][2] = {{-3, 0}, {0, 0}, {1, 1}, {13, 13}, {40, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(CharacterTrackPanel::ReachedSlots(c[0], 13), c[1]) << c[0];
    EXPECT_EQ(CharacterTrackPanel::ReachedSlots(5, 0), 0);
    EXPECT_EQ(CharacterTrackPanel::ShownPoints(29), 29);
    EXPECT_EQ(CharacterTrackPanel::ShownPoints(31), 30);
}

void TraceResultsLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    for (const char* kept : {"Run results:", "Reward track:", "Flow state:"})
        if (text.rfind(kept, 0) == 0)
            Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

std::string s_Frame;

RunResultsPanel* OpenEndPanel(GameArena& arena)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->CreatePanel(NewString(FlowNames::kEndPanel));
    arena.StepFrames(1);
    return panel != nullptr ? panel->get_gameObject()->GetComponent<RunResultsPanel>() : nullptr;
}

void CloseEndPanel(GameArena& arena)
{
    UiManager::get_Instance()->DestroyPanel(NewString(FlowNames::kEndPanel), 0);
    arena.StepFrames(2);
}

bool ContinueShown(RunResultsPanel* results)
{
    return results->continueControl != nullptr && results->continueControl->get_activeSelf();
}

// Steps until the continue control shows; the frames it took.
int WaitForContinue(GameArena& arena, RunResultsPanel* results, int limit)
{
    int frames = 0;
    while (frames < limit && !ContinueShown(results))
    {
        arena.StepFrames(1);
        ++frames;
    }
    return frames;
}

void RunEnds(GameArena& arena)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceResultsLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(20);
    // The screen as a run's end leaves it for the results: no HUD, no board.
    UiManager::get_Instance()->HideHud(true);
    if (GameObject* board = UiManager::get_Instance()->FindPanelCompanion(NewString(FloorNames::kFloorState)))
        board->SetActive(false);
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    const int32_t character = AchievementManager::CurrentCharacter();

    // No objectives in the run: continue at the end of the intro, the
    // track done without a count.
    tracker->completedObjectives->Clear();
    RunResultsPanel* results = OpenEndPanel(arena);
    if (results == nullptr)
    {
        Trace("no end panel");
        return;
    }
    Trace("empty run: counted %d, continue after the intro's first frame %d", results->get_CountedPoints(),
          ContinueShown(results));
    // Past the ready delay: the track is marked done without a count.
    arena.StepFrames(40);
    Trace("empty run: continue shown %d, ready %d, track done %d, points %d", ContinueShown(results), results->get_Ready(),
          results->trackPanel->get_RevealDone(), results->trackPanel->get_Points());
    // The remaining label: hidden at 0 and past the last threshold.
    for (int32_t remaining : {3, 1, 0, -1})
    {
        results->ShowRemaining(remaining);
        Trace("remaining %d: shown %d '%s'", remaining, results->remainingLabel->get_gameObject()->get_activeSelf(),
              results->remainingLabel->get_gameObject()->get_activeSelf() ? Text(results->remainingLabel).c_str() : "");
    }
    // Slots: a second reveal changes nothing, a bonus icon keeps its suffix.
    CharacterTrackSlot* slot = (*results->trackPanel->slots)[12];
    slot->SetReached(false);
    const std::string waiting = slot->IconName();
    const bool first = slot->RevealReward();
    const bool second = slot->RevealReward();
    Trace("bonus slot: waiting '%s', reached '%s', reveals %d %d", waiting.c_str(), slot->IconName().c_str(), first, second);
    // The same character twice is shown once.
    results->trackPanel->points = 99;
    results->trackPanel->ShowCharacter(character, false, false);
    Trace("same character again: points kept %d", results->trackPanel->get_Points() == 99);
    // A tap on the results track's slot: its click target is off there.
    CharacterTrackSlot* tapped = (*results->trackPanel->slots)[4];
    Kite::KiteButton* target = dynamic_cast<Kite::KiteButton*>(tapped->clickTarget);
    if (target != nullptr)
        target->OnClick();
    Trace("results track tapped: click target %d, on %d, selected %d", target != nullptr,
          target != nullptr && target->get_IsEnabled(), tapped->get_IsSelected());
    // Quit asks first; no closes the question and stays.
    arena.StepFrames(10);
    results->AskQuit();
    arena.StepFrames(40);
    Kite::ToolkitPanel* confirm = UiManager::get_Instance()->FindPanel(NewString(RunResultsPanel::kConfirmPanel));
    ConfirmDialog* dialog = confirm != nullptr ? confirm->get_gameObject()->GetComponent<ConfirmDialog>() : nullptr;
    Trace("quit asked: question '%s'", dialog != nullptr ? Text(dialog->messageLabel).c_str() : "(none)");
    results->CancelQuit();
    arena.StepFrames(10);
    Trace("quit cancelled: question open %d, results open %d",
          UiManager::get_Instance()->FindPanel(NewString(RunResultsPanel::kConfirmPanel)) != nullptr,
          UiManager::get_Instance()->FindPanel(NewString(FlowNames::kEndPanel)) != nullptr);
    CloseEndPanel(arena);

    // One objective from a fresh track: below the first threshold the level
    // stays 0, so the reveal lights no slot and only counts the point up.
    tracker->completedObjectives->Add(ProgressGoal::Create(1));
    results = OpenEndPanel(arena);
    WaitForContinue(arena, results, 900);
    Trace("one objective: counted to %d, level %d, slot 0 reached %d, rewards %d", results->trackPanel->get_Points(),
          results->trackPanel->get_Level(), !(*results->trackPanel->slots)[0]->IsNotReached(),
          results->newRewards->GetCount());
    CloseEndPanel(arena);

    // Five more objectives: two levels (thresholds 2 and 5).
    for (int i = 0; i < 5; ++i)
        tracker->completedObjectives->Add(ProgressGoal::Create(1));
    // The run beat its best time (as the last floor records it).
    ProgressTracker::SetStat(NewString(RunResultsPanel::kNewBestTimeStat), 1, 0);
    // The run's unlocks: the intro shows a card for each before the track
    // (an item number is kept within the five kinds; other keys are left).
    tracker->QueueStatEvent(NewString(StatEvent::kItemKey), 7);
    tracker->QueueStatEvent(NewString("unlock_unknown"), 1);
    tracker->QueueStatEvent(NewString(StatEvent::kLevelKey), 2);
    tracker->QueueStatEvent(NewString(StatEvent::kSpecialKey), 0);
    results = OpenEndPanel(arena);
    Trace("stat events: level %d, special %d, items %d (first %d), left in the queue %d", results->unlockedLevel,
          results->specialUnlock, results->unlockedItems->GetCount(),
          results->unlockedItems->GetCount() > 0 ? (*results->unlockedItems)[0] : -1, tracker->get_StatEventCount());
    Trace("five objectives: counted %d, rewards %d, runs '%s', rewards '%s', best '%s'", results->get_CountedPoints(),
          results->newRewards->GetCount(), Text(results->runsLabel).c_str(), Text(results->rewardsLabel).c_str(),
          Text(results->bestTimeLabel).c_str());
    for (int32_t level = 0; level < 3; ++level)
    {
        const std::string key = std::string(RunResultsPanel::kLevelSaveKeyPrefix) + std::to_string(character) + "_" +
                                std::to_string(level);
        Trace("save key of level %d: %d", level, SaveStore::GetInt(NewString(key.c_str()), 0, false));
    }
    WaitForContinue(arena, results, 1500);
    Trace("after the reveal: continue %d, track points %d, level %d, best time badge %d", ContinueShown(results),
          results->trackPanel->get_Points(), results->trackPanel->get_Level(),
          results->secondBadge != nullptr && results->secondBadge->get_activeSelf());
    arena.StepFrames(30);
    arena.CaptureFrame(s_Frame);
    // Continue leaves for the title.
    results->Continue();
    arena.StepFrames(120);
}

// The death screen's widgets by their alpha: the group on the death fade
// panel, or nothing without one.
std::string DeathFadeAlphas(UiManager* ui)
{
    Kite::ToolkitPanel* panel = ui->FindPanel(NewString("DeathFade"));
    FadeWidgetGroup* group = panel != nullptr ? panel->get_gameObject()->GetComponent<FadeWidgetGroup>() : nullptr;
    if (group == nullptr)
        return "no death fade";
    std::string text = "death fade playing " + std::to_string(FadeWidgetGroup::instance == group) + ":";
    char value[16];
    for (int32_t i = 0; i < group->widgets->GetLength(); ++i)
    {
        std::snprintf(value, sizeof value, " %.2f", static_cast<double>((*group->widgets)[i]->get_Color().a));
        text += value;
    }
    return text;
}

// A death with the floor's room-card map up: the run's end hides the board
// before the results open over it, and the floor's panel made again shows
// its board once more. The death screen fades in under the results.
void DeathOnTheMap(GameArena& arena)
{
    arena.StepFrames(2);
    // A finished run behind the profile: the end opens the results.
    ProgressTracker::AddToStat(NewString(FlowNames::kFirstRunStatistic), 1);
    arena.PlayRunStart();
    bool dealt = false;
    for (int frame = 0; frame < 900 && !dealt; ++frame)
    {
        arena.StepFrames(1);
        RunGenerator* floor = RunGenerator::CurrentFloor();
        RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
        dealt = map != nullptr && !map->get_IsOpening() && map->get_Cards() != nullptr && map->get_Cards()->GetCount() > 0;
    }
    UiManager* ui = UiManager::get_Instance();
    auto boardShown = [&] {
        GameObject* board = ui->FindPanelCompanion(NewString(FloorNames::kFloorState));
        return board != nullptr && board->get_activeInHierarchy();
    };
    Trace("map dealt %d, board shown %d", dealt, boardShown());
    Trace("alive: %s", DeathFadeAlphas(ui).c_str());
    EntityRegistry::get_Instance()->GetPlayer()->DieNow();
    Trace("died: %s", DeathFadeAlphas(ui).c_str());
    bool results = false;
    for (int frame = 0; frame < 600 && !results; ++frame)
    {
        arena.StepFrames(1);
        results = ui->FindPanel(NewString(FlowNames::kEndPanel)) != nullptr;
    }
    Trace("results open %d, board shown %d", results, boardShown());
    Trace("results: %s", DeathFadeAlphas(ui).c_str());
    ui->DestroyPanel(NewString(FloorNames::kFloorState), 0);
    arena.StepFrames(2);
    ui->GetOrCreatePanel(NewString(FloorNames::kFloorState));
    arena.StepFrames(1);
    Trace("floor panel made again: board shown %d", boardShown());
}

TEST_F(RunResultsTest, ARunEndingOnTheMapHidesTheBoardUnderTheResultsUntilTheFloorPanelIsMadeAgain)
{
    const FreshApplicationRoot root("nuvra-map-death");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = Run(&DeathOnTheMap);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "map dealt 1, board shown 1",
        "alive: no death fade",
        // Made clear at once, then each widget's tween brings it to its end.
        "died: death fade playing 1: 0.00 0.00 0.00",
        "results open 1, board shown 0",
        "results: death fade playing 1: 0.80 1.00 1.00",
        "floor panel made again: board shown 1",
    };
    EXPECT_EQ(Lines(run), expected);
}

TEST_F(RunResultsTest, RunEndsCountTheirObjectivesIntoTheTrackAndEndOnTheContinuePrompt)
{
    s_Frame = std::string(NUVRA_GAME_TEST_ROOT) + "/RunResults.png";
    std::remove(s_Frame.c_str());
    // A save of its own: the track starts from no points whatever other
    // runs stored.
    const FreshApplicationRoot root("nuvra-run-results");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &RunEnds, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    ExpectGoldenList(kGoldenPath, "# Written by NUVRA_UPDATE_GOLDEN=1; see RunResultsArenaTests.cpp.\n", Lines(run));
    FILE* frame = std::fopen(s_Frame.c_str(), "rb");
    EXPECT_NE(frame, nullptr) << s_Frame;
    if (frame != nullptr)
        std::fclose(frame);
}
void FeedLine(GameArena& arena, const std::string& line)
{
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// Return on the continue prompt leaves for the menu, once, whether or not a
// game pad drives the run.
void ReturnOnTheContinuePrompt(GameArena& arena, bool pad)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceResultsLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(20);
    if (pad)
    {
        FeedLine(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickX", "value": 1})");
        arena.StepFrames(10);
        FeedLine(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickX", "value": 0})");
        arena.StepFrames(10);
    }
    UiManager::get_Instance()->HideHud(true);
    ProgressTracker::get_Instance()->completedObjectives->Clear();
    RunResultsPanel* results = OpenEndPanel(arena);
    if (results == nullptr)
    {
        Trace("no end panel");
        return;
    }
    WaitForContinue(arena, results, 600);
    // Past the fade and the ready delay: the intro is over.
    arena.StepFrames(120);
    GameObject* selected = UICamera::get_SelectedObject();
    Trace("selected: %s", selected != nullptr ? Utf8(selected->get_name()).c_str() : "(none)");
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "return", "down": true})");
    arena.StepFrames(2);
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "return", "down": false})");
    arena.StepFrames(120);
}

TEST_F(RunResultsTest, ReturnOnTheContinuePromptLeavesForTheMenuOnceWithOrWithoutAPad)
{
    for (const bool pad : {false, true})
    {
        SCOPED_TRACE(pad ? "with a pad" : "keyboard only");
        const FreshApplicationRoot root(pad ? "nuvra-results-return-pad" : "nuvra-results-return");
        ASSERT_TRUE(root.IsMade());
        const ArenaRun run = Run(pad ? +[](GameArena& arena) { ReturnOnTheContinuePrompt(arena, true); }
                                     : +[](GameArena& arena) { ReturnOnTheContinuePrompt(arena, false); });
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
        const std::vector<std::string> lines = Lines(run);
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.find("continue shown") != std::string::npos || line.find("back to the menu") != std::string::npos ||
                line.find("selected:") != std::string::npos || line.find("Flow state: Title") != std::string::npos)
                kept.push_back(line);
        const std::vector<std::string> expected = {
            "log: Run results: continue shown",
            "selected: Continue",
            "log: Run results: back to the menu",
            "log: Flow state: Title (kind 4)",
        };
        EXPECT_EQ(kept, expected) << ::testing::PrintToString(lines);
    }
}
// The floor's loading screen, waiting for its tap, shows its ready strip.
bool ReadyStripShown()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(FloorNames::kLoadingPanel));
    SceneLoadPanel* loading = panel != nullptr ? panel->get_gameObject()->GetComponent<SceneLoadPanel>() : nullptr;
    return loading != nullptr && panel->get_gameObject()->get_activeInHierarchy() &&
           NuvraEngine::Object::op_Implicit(loading->readyObject) && loading->readyObject->get_activeInHierarchy();
}

// The run started with Return alone, so the loading screen still waits for
// its tap when the player dies: the results open without its strip.
void DeathWhileTheLoadingScreenWaits(GameArena& arena)
{
    arena.StepFrames(2);
    ProgressTracker::AddToStat(NewString(FlowNames::kFirstRunStatistic), 1);
    for (const int64_t frame : {20, 70, 110})
    {
        arena.StepFrames(static_cast<int>(frame - arena.GetFrame()));
        FeedLine(arena, R"({"frame": 0, "event": "key", "key": "return", "down": true})");
        arena.StepFrames(2);
        FeedLine(arena, R"({"frame": 0, "event": "key", "key": "return", "down": false})");
    }
    for (int frame = 0; frame < 900 && !ReadyStripShown(); ++frame)
        arena.StepFrames(1);
    Trace("waiting: ready strip %d", ReadyStripShown());
    EntityRegistry::get_Instance()->GetPlayer()->DieNow();
    UiManager* ui = UiManager::get_Instance();
    bool results = false;
    for (int frame = 0; frame < 600 && !results; ++frame)
    {
        arena.StepFrames(1);
        results = ui->FindPanel(NewString(FlowNames::kEndPanel)) != nullptr;
    }
    arena.StepFrames(5);
    Trace("results open %d, ready strip %d", results, ReadyStripShown());
}

TEST_F(RunResultsTest, ResultsOfARunEndedWhileTheLoadingScreenWaitsOpenWithoutItsReadyStrip)
{
    const FreshApplicationRoot root("nuvra-results-loading");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = Run(&DeathWhileTheLoadingScreenWaits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"waiting: ready strip 1", "results open 1, ready strip 0"};
    EXPECT_EQ(Lines(run), expected);
}
} // namespace
} // namespace Game::Testing
