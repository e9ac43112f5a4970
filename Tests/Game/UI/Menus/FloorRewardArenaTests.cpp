// The floor reward panel on the game's own content: the slots filled from
// the offered upgrades (two candidates for three slots, none at all, the
// last level), the draw that drops a candidate no collection holds and
// always ends, and the continuation that fades 0.25 s before its delay of
// unscaled time even with the game time stopped.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Core/ContentRunHelpers.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/FloorRewardPanel.h"
#include "Game/UI/Menus/RewardSlot.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using UpgradeList = FloorRewardPanel::UpgradeList;

// The three tests below share this fixture. Each hands one scenario function to Run, and the
// scenario reports through Trace. The test then judges the returned lines, so the wording of each
// Trace call and of its expectation must change together.
class FloorRewardTest : public GameContentArenaTest<FloorRewardTest>
{
public:
    static constexpr const char* kBundleName = "floor-reward-main";
};

// Copies chosen lines of the game's own log into the trace with a "log: " prefix, so a test can
// look for them in the same way as for the scenario's lines.
void TraceRewardLine(const char* message, const char*, Nuvra::LogType, bool)
{
    // A null message becomes empty text, which starts with none of the prefixes and is dropped.
    const std::string text = message != nullptr ? message : "";
    // rfind(kept, 0) == 0 means "starts with". No prefix here begins another, so a message is
    // traced at most once, and only up to its first line break.
    for (const char* kept : {"Floor reward:", "Flow state:", "Tutorial: guided restart", "Tutorial: the mode floor"})
        if (text.rfind(kept, 0) == 0)
            Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

// Flattens the manager's collections into one list. Missing collections, missing lists and null
// entries are skipped, so callers can use each element without a check. The manager itself must
// not be null.
std::vector<UpgradeEffect*> AllUpgrades(UpgradeManager* manager)
{
    std::vector<UpgradeEffect*> all;
    UpgradeManager::CollectionList* collections = manager->GetCollections();
    for (int32_t c = 0; c < collections->GetCount(); ++c)
        if (UpgradeList* list = (*collections)[c] != nullptr ? (*collections)[c]->GetAllUpgrades() : nullptr)
            for (int32_t i = 0; i < list->GetCount(); ++i)
                if ((*list)[i] != nullptr)
                    all.push_back((*list)[i]);
    return all;
}

// Every upgrade off the offer, then the first `count` kind-3 ones on it;
// their ids, sorted.
std::string OfferKind3(UpgradeManager* manager, int32_t count)
{
    // Clearing everything first makes each call independent of the offer an earlier phase left
    // behind. A count of 0 therefore means an empty offer.
    for (UpgradeEffect* upgrade : AllUpgrades(manager))
        upgrade->set_State(1);
    std::vector<std::string> ids;
    UpgradeList* kind3 = manager->kind3Upgrades->GetAllUpgrades();
    // Entries without an id are passed over and do not count, so the loop can end with fewer than
    // `count` ids when the list runs out.
    for (int32_t i = 0; i < kind3->GetCount() && static_cast<int32_t>(ids.size()) < count; ++i)
        if (UpgradeEffect* upgrade = (*kind3)[i]; upgrade != nullptr && upgrade->id != nullptr)
        {
            upgrade->set_State(FloorRewardPanel::kOfferedState);
            ids.push_back(Utf8(upgrade->id));
        }
    // Sorted like the ids in Slots, so the two texts compare equal whichever slot each upgrade was
    // drawn into.
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

// Opens the panel by name and returns its script, or null when no panel was made. Level, offer and
// game mode must be set before the call, because the panel draws its rewards as it opens.
FloorRewardPanel* Open(GameArena& arena)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->CreatePanel(NewString(FloorRewardPanel::kPanelName));
    arena.StepFrames(1);
    return panel != nullptr ? panel->get_gameObject()->GetComponent<FloorRewardPanel>() : nullptr;
}

// Removes the panel and lets two frames pass, so that the next Open does not meet a panel of the
// same name still on its way out.
void Close(GameArena& arena)
{
    UiManager::get_Instance()->DestroyPanel(NewString(FloorRewardPanel::kPanelName), 0);
    arena.StepFrames(2);
}

// "slots 1 1 0, ids a,b, kinds 3 3, no reward 0": shown slots, their
// upgrades' ids sorted, their kinds, the no-reward object.
std::string Slots(FloorRewardPanel* panel)
{
    std::string shown;
    std::vector<std::string> ids;
    std::string kinds;
    for (int32_t i = 0; i < panel->slots->GetCount(); ++i)
    {
        RewardSlot* slot = (*panel->slots)[i];
        const bool active = slot->get_gameObject()->get_activeSelf();
        shown += std::string(shown.empty() ? "" : " ") + (active ? "1" : "0");
        // A hidden slot adds a 0 and nothing more, even if it still holds an upgrade. A shown slot
        // without an upgrade adds a 1 but no id, which makes the mismatch visible in the text.
        if (active && slot->GetUpgrade() != nullptr)
        {
            ids.push_back(Utf8(slot->GetUpgrade()->id));
            kinds += std::string(kinds.empty() ? "" : " ") + std::to_string(slot->GetKind());
        }
    }
    // Only the ids are sorted; the kinds stay in slot order. The two lists therefore do not pair
    // up by position, which does not matter while the whole offer is of kind 3.
    std::sort(ids.begin(), ids.end());
    std::string idText;
    for (const std::string& id : ids)
        idText += (idText.empty() ? "" : ",") + id;
    // With no slot shown the lists are empty but their separators stay: "slots 0 0 0, ids , kinds
    // , no reward 1". The expectations contain those same spaces.
    return "slots " + shown + ", ids " + idText + ", kinds " + kinds + ", no reward " +
           std::to_string(panel->noRewardObject->get_activeSelf());
}

// Makes an upgrade that has an id and the offered state but is added to no collection, so its
// missing collection is what sets it apart from a real candidate.
UpgradeEffect* Foreign(const char* id)
{
    UpgradeEffect* upgrade = Nuvra::Vorpex::New<UpgradeEffect>();
    upgrade->id = NewString(id);
    upgrade->set_State(FloorRewardPanel::kOfferedState);
    return upgrade;
}

// Runs all phases in one arena, one after the other. Each phase sets up its own offer and level,
// and the panel is closed before the next one is opened.
void FloorRewards(GameArena& arena)
{
    // Registered before the run starts, so that log lines from the start itself are caught too.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceRewardLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(20);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (manager == nullptr)
    {
        Trace("no upgrade manager");
        return;
    }
    GameFlowController::set_CurrentLevel(1);

    // Two candidates, three slots.
    Trace("offered %s", OfferKind3(manager, 2).c_str());
    FloorRewardPanel* panel = Open(arena);
    Trace("two candidates: %s", Slots(panel).c_str());
    Close(arena);

    // No candidate at all.
    OfferKind3(manager, 0);
    // This panel stays open after its trace. Its slots are all hidden now, and the next phase
    // refills them directly through FillSlotsFrom.
    panel = Open(arena);
    Trace("no candidate: %s", Slots(panel).c_str());

    // Candidates no collection holds are dropped, each taken from the list
    // as it is drawn: the draws end with the one the player has.
    UpgradeEffect* real = (*manager->kind3Upgrades->GetAllUpgrades())[0];
    // The real upgrade sits between two foreign ones. Three candidates for three slots must end as
    // one filled slot and an empty list.
    UpgradeList* candidates = Nuvra::Vorpex::New<UpgradeList>();
    candidates->Add(Foreign("foreignA"));
    candidates->Add(real);
    candidates->Add(Foreign("foreignB"));
    // Filling directly bypasses the offer, so the real upgrade can be drawn although
    // OfferKind3(manager, 0) took it off. The no-reward object still reads 1 from the opening
    // without candidates, and the test expects that.
    panel->FillSlotsFrom(candidates);
    Trace("foreign candidates: %s, left %d", Slots(panel).c_str(), candidates->GetCount());
    UpgradeList* only = Nuvra::Vorpex::New<UpgradeList>();
    only->Add(Foreign("foreignC"));
    // Starts at -1 so that the expected 0 proves PickReward wrote the value even though it picked
    // nothing.
    int32_t kind = -1;
    UpgradeEffect* picked = FloorRewardPanel::PickReward(only, kind);
    Trace("a lone foreign candidate: picked %d, kind %d, left %d", picked != nullptr, kind, only->GetCount());
    Close(arena);

    // The last level offers nothing, whatever is on offer.
    OfferKind3(manager, 3);
    // The level has to be set before the panel opens. It goes back to 1 after this phase, or the
    // last phase would have no slot to choose from.
    GameFlowController::set_CurrentLevel(FloorRewardPanel::kNoRewardLevel);
    panel = Open(arena);
    Trace("level 6: %s", Slots(panel).c_str());
    Close(arena);
    GameFlowController::set_CurrentLevel(1);

    // The choice: the fade begins 2.75 s of unscaled time later with the
    // game's time stopped, then the next floor.
    OfferKind3(manager, 2);
    panel = Open(arena);
    // Read now because the panel is gone by the time the last lines are traced.
    const float delay = panel->continueDelay;
    arena.StepFrames(5);
    // With the scale at 0 a wait counted in game time would not end, and the loop below would run
    // to its 400 frame limit.
    NuvraEngine::Time::set_timeScale(0.0f);
    // LastFadeStart is static and may hold an earlier value. A negative number stands for "no fade
    // yet", which is what the loop tests.
    FloorRewardPanel::LastFadeStart = -1.0f;
    (*panel->slots)[0]->Choose();
    const float chosenAt = NuvraEngine::Time::get_unscaledTime();
    // Kept from before the floor changes, so the final check compares the new level with this
    // index plus one rather than with a fixed number.
    const int32_t stage = GameFlowController::get_StageIndex();
    int frames = 0;
    // At 60 frames a second 2.75 s takes 165 frames, so 400 leaves ample room and still ends the
    // test if no fade starts.
    while (FloorRewardPanel::LastFadeStart < 0.0f && frames < 400)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // If the loop gave up, this is -1 minus the time of the choice. That is negative, and the
    // check below prints 0.
    const float waited = FloorRewardPanel::LastFadeStart - chosenAt;
    // For a delay of 3.00 the wait must lie from 2.7499 s up to about 2.7677 s: one frame of 1/60
    // s plus a small rounding margin. The delay is printed as well, so a changed setting also
    // fails the expectation.
    Trace("delay %.2f at time scale 0: fade after 2.75 s (within a frame) %d", delay,
          waited >= delay - 0.25f - 1e-4f && waited < delay - 0.25f + 1.0f / 60.0f + 1e-3f);
    NuvraEngine::Time::set_timeScale(1.0f);
    arena.StepFrames(90);
    Trace("after the fade: panel gone %d, the level after the stage %d",
          UiManager::get_Instance()->FindPanel(NewString(FloorRewardPanel::kPanelName)) == nullptr,
          GameFlowController::get_CurrentLevel() == stage + 1);
}

// The floor's exit confirmed on the room-card map opens the floor reward,
// and its choice starts the next floor.
void FloorExit(GameArena& arena)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceRewardLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    RoomCard* card = nullptr;
    // Waits up to 900 frames for a map that has finished opening and holds a card. Floor and map
    // are looked up again each frame, since either can still be missing.
    for (int frame = 0; frame < 900 && card == nullptr; ++frame)
    {
        arena.StepFrames(1);
        RunGenerator* floor = RunGenerator::CurrentFloor();
        RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
        if (map != nullptr && !map->get_IsOpening() && map->get_Cards() != nullptr && map->get_Cards()->GetCount() > 0)
            card = (*map->get_Cards())[0];
    }
    if (card == nullptr)
    {
        Trace("no card map");
        return;
    }
    UiManager* ui = UiManager::get_Instance();
    // Taken before the confirmation, so that "before 0, after 1" shows the exit opened the panel.
    const bool before = ui->FindPanel(NewString(FloorRewardPanel::kPanelName)) != nullptr;
    card->ConfirmExit();
    bool opened = false;
    for (int frame = 0; frame < 240 && !opened; ++frame)
    {
        arena.StepFrames(1);
        opened = ui->FindPanel(NewString(FloorRewardPanel::kPanelName)) != nullptr;
    }
    Trace("exit confirmed: floor reward open before %d, after %d", before, opened);
    if (!opened)
        return;
    // Its choice starts the floor after the one just left.
    Kite::ToolkitPanel* open = ui->FindPanel(NewString(FloorRewardPanel::kPanelName));
    FloorRewardPanel* panel = open->get_gameObject()->GetComponent<FloorRewardPanel>();
    // Read before the choice, to be traced next to the level that follows it.
    const int32_t level = GameFlowController::get_CurrentLevel();
    arena.StepFrames(5);
    (*panel->slots)[0]->Choose();
    arena.StepFrames(300);
    Trace("chosen: panel gone %d, level %d after %d",
          ui->FindPanel(NewString(FloorRewardPanel::kPanelName)) == nullptr, GameFlowController::get_CurrentLevel(),
          level);
}

// A floor reward in game mode 2: opening it draws from a fresh loadout that
// gives the owned upgrade back, and its choice ends the mode's floor.
void ModeTwoFloorReward(GameArena& arena)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceRewardLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(20);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    GameFlowController* flow = GameFlowController::get_Instance();
    if (manager == nullptr || flow == nullptr)
    {
        Trace("no upgrade manager or flow");
        return;
    }
    GameFlowController::set_CurrentLevel(1);
    OfferKind3(manager, 2);
    UpgradeList* kind3 = manager->kind3Upgrades->GetAllUpgrades();
    // OfferKind3 offers from the front of the list, so the last entry is not among the two offered
    // as long as the list is longer than the offer.
    UpgradeEffect* owned = (*kind3)[kind3->GetCount() - 1];
    // The upgrade must be owned before the panel opens, because the opening in mode 2 replaces the
    // loadout.
    manager->kind3Upgrades->Acquire(owned, false, false);
    flow->set_GameMode(2);
    FloorRewardPanel* panel = Open(arena);
    Trace("mode 2 opened: mode %d, owned kept %d", flow->get_GameMode(), manager->kind3Upgrades->IsOwned(owned));
    arena.StepFrames(5);
    (*panel->slots)[0]->Choose();
    arena.StepFrames(300);
    Trace("mode 2 chosen: mode %d, owned kept %d, panel gone %d", flow->get_GameMode(),
          manager->kind3Upgrades->IsOwned(owned),
          UiManager::get_Instance()->FindPanel(NewString(FloorRewardPanel::kPanelName)) == nullptr);
}

// Cuts each line after its first space, which removes the leading field: "12 level 6: x" becomes
// "level 6: x". Without a space, npos + 1 wraps to 0 and the line stays whole.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

TEST_F(FloorRewardTest, TheSlotsTakeTheOfferedUpgradesAndTheChoiceMovesOnAfterItsUnscaledDelay)
{
    // A save of its own: the run starts from the first floor whatever other
    // runs stored.
    const FreshApplicationRoot root("nuvra-floor-reward");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = Run(&FloorRewards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    // Looks for a whole line anywhere in the trace. Order is not checked, so log lines may fall
    // between the scenario's own.
    auto has = [&](const std::string& wanted) { return std::find(lines.begin(), lines.end(), wanted) != lines.end(); };
    // The ids come from the game's content, so the test reads them from the trace instead of
    // naming them. The 8 below is the length of "offered ".
    const auto offeredLine = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.rfind("offered ", 0) == 0; });
    ASSERT_NE(offeredLine, lines.end()) << ::testing::PrintToString(lines);
    const std::string offered = offeredLine->substr(8);
    // Two ids are needed for the expectations that follow, and the comma proves them.
    ASSERT_NE(offered.find(','), std::string::npos) << offered;
    // The smaller of the two sorted ids. The scenario used entry 0 of the collection, so that
    // entry must also sort before the second one offered.
    const std::string first = offered.substr(0, offered.find(','));
    EXPECT_TRUE(has("two candidates: slots 1 1 0, ids " + offered + ", kinds 3 3, no reward 0"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("no candidate: slots 0 0 0, ids , kinds , no reward 1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("foreign candidates: slots 1 0 0, ids " + first + ", kinds 3, no reward 1, left 0"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("a lone foreign candidate: picked 0, kind 0, left 0")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("level 6: slots 0 0 0, ids , kinds , no reward 1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("log: Floor reward: the last level offers nothing")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("log: Floor reward: chosen, the next floor follows")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("delay 3.00 at time scale 0: fade after 2.75 s (within a frame) 1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("after the fade: panel gone 1, the level after the stage 1")) << ::testing::PrintToString(lines);
}
TEST_F(FloorRewardTest, AFloorsExitConfirmedOnTheMapOpensTheFloorRewardWhoseChoiceStartsTheNextFloor)
{
    const FreshApplicationRoot root("nuvra-floor-exit");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = Run(&FloorExit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    auto has = [&](const std::string& wanted) { return std::find(lines.begin(), lines.end(), wanted) != lines.end(); };
    EXPECT_TRUE(has("exit confirmed: floor reward open before 0, after 1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("chosen: panel gone 1, level 2 after 1")) << ::testing::PrintToString(lines);
    // The panel drew its offer as it opened.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // The number of rewards is left open; only the text around it is matched.
        return line.rfind("log: Floor reward: ", 0) == 0 && line.find(" rewards offered") != std::string::npos;
    })) << ::testing::PrintToString(lines);
}

TEST_F(FloorRewardTest, AModeTwoFloorsRewardKeepsTheOwnedUpgradesThroughItsFreshLoadoutAndItsChoiceEndsTheMode)
{
    const FreshApplicationRoot root("nuvra-floor-reward-mode2");
    ASSERT_TRUE(root.IsMade());
    const ArenaRun run = Run(&ModeTwoFloorReward);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    auto has = [&](const std::string& wanted) { return std::find(lines.begin(), lines.end(), wanted) != lines.end(); };
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // Any count but 0 will do, since the loadout may own more than the upgrade the scenario
        // acquired.
        return line.rfind("log: Tutorial: guided restart keeps ", 0) == 0 && line != "log: Tutorial: guided restart keeps 0 upgrades";
    })) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("mode 2 opened: mode 2, owned kept 1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("log: Tutorial: the mode floor ended, game mode 0")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("mode 2 chosen: mode 0, owned kept 1, panel gone 1")) << ::testing::PrintToString(lines);
}
} // namespace
} // namespace Game::Testing
