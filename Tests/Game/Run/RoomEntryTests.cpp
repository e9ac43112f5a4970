// A card pick on the dealt board and the floor's room routines: the paused
// click, the face-down refusal, the locked card that spends its key and
// opens 1.5 s later into its built room, the return to the map within the
// call, the re-entry that counts no visit, and the exit card that asks
// for confirmation and gives the map back when cancelled.

#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Tests/Support/Game/FakeServices.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

RoomCardMap* s_Map;

std::string Sounds(FakeServices& fakes)
{
    std::string sounds;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.rfind("sound ", 0) == 0)
            sounds += (sounds.empty() ? "" : ", ") + call.substr(6);
    fakes.m_Presentation.m_Calls.clear();
    return sounds.empty() ? "none" : sounds;
}

RunGenerator* Floor() { return dynamic_cast<RunGenerator*>(LevelDatabase::get_Instance()->get_CurrentFloor()); }

void PickAndEnter(GameArena& arena)
{
    FakeServices fakes;
    MakeCamera(Vector3(0.0f, 0.0f, -1000.0f));
    MakeCore({.m_FlowController = true});
    GameFlowController::get_Instance()->gameMode = 1;
    arena.StepFrames(1);

    RoomList* rooms = Records({0, 1, 2});
    // Room 0: a locked side room, face-up; room 1 stays face-down; room 2 the exit.
    RoomData* side = (*rooms)[0];
    side->Category = 2;
    side->Kind = 0;
    side->SpecialFlag = true;
    side->IsHiddenCard = false;
    side->PrefabName = NewString("TestSide");
    (*rooms)[2]->CardStateE = true;
    (*rooms)[2]->IsHiddenCard = false;
    s_Map = MakeBoard(rooms);
    Nuvra::Vorpex::New<LevelBuilder>()->BuildRoom(side, false, 0.0f, 0.0f, 0.0f);
    s_Map->Open(2);
    arena.Expect(StepUntil(arena, 600, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    RunGenerator* floor = Floor();
    floor->RoomsVisited = 0;
    fakes.m_Run.m_Resources[0] = 1;
    RoomCard* locked = s_Map->FindCardByIndex(0);
    locked->UnlockEffectPrefab = NuvraEngine::GameObject::New(NewString("Unlock Effect"));
    Sounds(fakes);

    // Paused: nothing at all, not even the refusal.
    DevConsole::get_Instance()->TimeScale = 0.0f;
    arena.StepFrames(1);
    s_Map->FindCardByIndex(1)->OnClick();
    Trace("paused click: sounds %s, busy %d", Sounds(fakes).c_str(), s_Map->get_IsBusy());
    DevConsole::get_Instance()->TimeScale = 1.0f;
    arena.StepFrames(1);
    s_Map->FindCardByIndex(1)->OnClick();
    Trace("face-down click: sounds %s, busy %d", Sounds(fakes).c_str(), s_Map->get_IsBusy());

    // The locked card spends its key and enters 1.5 s (the effect) + 0.2 s later.
    const float clicked = NuvraEngine::Time::get_time();
    locked->OnClick();
    Trace("locked click: keys %d, locked %d, used %d, busy %d, sounds %s", fakes.m_Run.m_Resources[0],
          side->SpecialFlag, locked->IsUsed, s_Map->get_IsBusy(), Sounds(fakes).c_str());
    arena.Expect(StepUntil(arena, 300, [&] { return floor->locationMode == 2; }), "the room is entered");
    Trace("entered after %.1f s: room active %d, cleared %d, visited %d", NuvraEngine::Time::get_time() - clicked,
          EntityRegistry::get_Instance()->FindRoomObject(0)->get_activeSelf(), side->IsCleared, floor->RoomsVisited);
    arena.StepFrames(120);

    // Back to the map without the zoom: done within the call.
    RunGenerator::StartFloorRoutine(floor, false, false);
    Trace("returned at once: location %d, busy %d, room active %d, entered %d", floor->locationMode,
          s_Map->get_IsBusy(), EntityRegistry::get_Instance()->FindRoomObject(0)->get_activeSelf(), side->IsEntered);
    RunGenerator::EnterRoom(0);
    arena.StepFrames(2);
    Trace("entered again: visited %d", floor->RoomsVisited);
    RunGenerator::StartFloorRoutine(floor, false, false);
    // Back on the map, the cards take picks again once the map's input lock ends.
    arena.Expect(StepUntil(arena, 300, [] { return s_Map->CanInteract(); }), "the map takes picks again");
    Sounds(fakes);

    // The exit card asks and enters nothing; cancelling frees the map.
    RoomCard* exit = s_Map->FindCardByIndex(2);
    exit->OnClick();
    arena.StepFrames(30);
    Trace("exit click: location %d, busy %d", floor->locationMode, s_Map->get_IsBusy());
    exit->CancelExit();
    Trace("cancelled: busy %d, sounds %s", s_Map->get_IsBusy(), Sounds(fakes).c_str());
}

TEST_F(CoreArenaTest, ACardPickSpendsItsKeyEntersItsBuiltRoomAndTheMapComesBack)
{
    const ArenaRun run = Run(&PickAndEnter);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 8u) << ::testing::PrintToString(run.m_Trace);
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0), "paused click: sounds none, busy 0");
    EXPECT_EQ(line(1), "face-down click: sounds CardTapSound, busy 0");
    EXPECT_EQ(line(2), "locked click: keys 0, locked 0, used 1, busy 1, sounds UnlockSound, CardConfirmSound, "
                       "CardSelectSound");
    EXPECT_EQ(line(3), "entered after 1.7 s: room active 1, cleared 1, visited 1");
    EXPECT_EQ(line(4), "returned at once: location 1, busy 0, room active 0, entered 1");
    EXPECT_EQ(line(5), "entered again: visited 1");
    EXPECT_EQ(line(6), "exit click: location 1, busy 1");
    EXPECT_EQ(line(7), "cancelled: busy 0, sounds CardConfirmSound, CardSelectSound, CardBackSound");
}

// A room the registry does not hold raises, and the map takes picks again.
void MissingRoom(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    s_Map = MakeBoard(Records({0}));
    s_Map->set_IsBusy(true);
    const std::string raised = Raised([] { RunGenerator::EnterRoom(42); });
    Trace("no such room: %s, busy %d", raised.c_str(), s_Map->get_IsBusy());
}

TEST_F(CoreArenaTest, EnteringARoomTheRegistryLacksRaisesAndLeavesTheMapUsable)
{
    const ArenaRun run = Run(&MissingRoom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"1 no such room: System.NullReferenceException, busy 0"});
}

// --- The deal's last look at the current card -------------------------------------------------

// Only a configured launch whose gate is set turns the face-down current
// card after the deal, and never a locked one.
void CurrentCardAfterTheDeal(GameArena& arena)
{
    FakeServices fakes;
    MakeCamera(Vector3(0.0f, 0.0f, -1000.0f));
    MakeCore({.m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->gameMode = 1;
    arena.StepFrames(1);
    struct Case
    {
        const char* label;
        int32_t launchMode;
        bool gate;
        bool locked;
    };
    const Case cases[] = {
        {"plain launch", 0, true, false},
        {"configured, gate off", 2, false, false},
        {"configured, gate on", 2, true, false},
        {"configured, gate on, locked", 2, true, true},
    };
    for (const Case& c : cases)
    {
        flow->launchMode = c.launchMode;
        flow->launchConfig = Nuvra::Vorpex::New<LaunchConfig>();
        flow->launchConfig->firstRunGate = c.gate;
        RoomList* rooms = Records({0, 1, 2});
        RoomData* current = (*rooms)[1];
        current->IsMarked = true;
        current->SpecialFlag = c.locked;
        s_Map = MakeBoard(rooms);
        s_Map->Open(2);
        arena.Expect(StepUntil(arena, 600, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
        RoomCard* card = s_Map->FindCardByIndex(1);
        Trace("%s: face down %d, contents %d", c.label, current->IsHiddenCard, card->ShowContents);
    }
    flow->launchMode = 0;
}

TEST_F(CoreArenaTest, AConfiguredLaunchTurnsTheUnlockedCurrentCardAfterTheDeal)
{
    const ArenaRun run = Run(&CurrentCardAfterTheDeal);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0), "plain launch: face down 1, contents 0");
    EXPECT_EQ(line(1), "configured, gate off: face down 1, contents 0");
    EXPECT_EQ(line(2), "configured, gate on: face down 0, contents 1");
    EXPECT_EQ(line(3), "configured, gate on, locked: face down 1, contents 0");
}

// --- The floor's end -----------------------------------------------------------------------------

TEST(RoomEntryRules, BestRunTimeKeepsTheSmallerMillisecondsAndAnUnsetOneLoses)
{
    EXPECT_EQ(RunGenerator::BestRunMilliseconds(200000, 100.4f), 100400);
    EXPECT_EQ(RunGenerator::BestRunMilliseconds(90000, 100.4f), 90000);
    EXPECT_EQ(RunGenerator::BestRunMilliseconds(0, 100.4f), 100400);
}

void FloorCleared(GameArena&)
{
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    floor->Rooms = Records({0, 1, 2, 1000});
    for (int32_t i = 0; i < 3; ++i)
        (*floor->Rooms)[i]->IsCleared = true;
    // The extra-row card (index 1000) does not count.
    Trace("regular rooms cleared: %d", RunGenerator::CheckFloorCleared(floor));
    (*floor->Rooms)[1]->IsCleared = false;
    Trace("one uncleared: %d", RunGenerator::CheckFloorCleared(floor));
    (*floor->Rooms)[1]->CardStateE = true;
    Trace("the uncleared one is the exit: %d", RunGenerator::CheckFloorCleared(floor));
}

TEST_F(CoreArenaTest, AFloorIsFullyClearedWhenEveryRegularRoomButTheExitIsCleared)
{
    const ArenaRun run = Run(&FloorCleared);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 regular rooms cleared: 1",
        "0 one uncleared: 0",
        "0 the uncleared one is the exit: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
