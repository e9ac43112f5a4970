// The act scene's small components in the running arena: the stage path
// over hand-made markers (which stages show done, which marker is armed,
// where the player starts, a marker that is entered twice), the exit
// gate's opening rules, the show-once badge, the launch-mode object and the
// opening's once-per-process rule.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Panels/OpeningSequence.h"
#include "Game/UI/Panels/StageGate.h"
#include "Game/UI/Panels/StagePath.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Created objects are switched on or off last, after parenting. Later checks read get_activeSelf,
// the object's own flag, so a parent's state never changes what the traces report.
GameObject* Child(GameObject* parent, const char* name, bool active)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->SetActive(active);
    return child;
}

// A path of three markers at x = 10, 20, 30 whose spawn points stand 1
// behind them; no path movers, so a reached marker moves the run on itself.
StagePath* MakePath()
{
    GameObject* root = GameObject::New(NewString("Stage Path"));
    StagePath* path = root->AddComponent<StagePath>();
    path->startPoint = Child(root, "Start Point", true)->get_transform();
    // Start at x 1, markers at 10, 20 and 30: every possible spawn has its own x, so the traced x
    // alone tells which point was chosen.
    path->startPoint->set_position(Vector3(1.0f, 0.0f, 1.0f));
    for (int32_t at = 0; at < 3; ++at)
    {
        GameObject* marker = Child(root, "Marker", true);
        auto* record = Nuvra::Vorpex::New<StageMarkerRecord>();
        record->markerTrigger = marker->AddComponent<StageMarker>();
        // Done, Current and Armed all start hidden, so a letter in Marks can only come from code
        // that showed the object during the run.
        record->doneMark = Child(marker, "Done", false);
        record->currentMark = Child(marker, "Current", false);
        record->armedObject = Child(marker, "Armed", false);
        // The marker and its record hold the same Armed object, so hiding it through one is seen
        // through the other.
        record->markerTrigger->armedObject = record->armedObject;
        // Starts shown, unlike the marks above: a later "chosen shown 0" means it was switched off
        // during the run, not that it was never on.
        record->chosenObject = Child(marker, "Chosen", true);
        record->spawnPoint = Child(marker, "Spawn", true)->get_transform();
        // at runs 0 to 2, so the points land at x 10, 20 and 30.
        record->spawnPoint->set_position(Vector3(10.0f * (at + 1), 0.0f, -1.0f));
        path->markers->Add(record);
    }
    return path;
}

// The trace without its frame numbers.
std::vector<std::string> Lines(const ArenaRun& run)
{
    // Cuts each line after its first space, so "274 moved on" becomes "moved on". In a line
    // without a space find returns npos, and npos + 1 wraps to 0, which keeps the line whole.
    // Without the numbers the expected texts don't depend on how many frames were stepped.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// "D-C" per marker: d done, c current, a armed, - nothing shown.
std::string Marks(StagePath* path)
{
    // One letter per marker, the first match winning in the order done, current, armed. A marker
    // showing both done and current reads 'd', so the string doesn't reveal overlapping marks.
    std::string marks;
    for (int32_t at = 0; at < path->markers->GetCount(); ++at)
    {
        StageMarkerRecord* record = (*path->markers)[at];
        marks += record->doneMark->get_activeSelf() ? 'd' : record->currentMark->get_activeSelf() ? 'c'
                 : record->armedObject->get_activeSelf()                                         ? 'a'
                                                                                                 : '-';
    }
    return marks;
}

// One row of the walk. m_Stage is written to both the stage index and the current level, and it
// keeps counting across variants instead of restarting at 0.
struct StageCase
{
    int32_t m_Variant;
    int32_t m_Stage;
};

// Nothing done, partway, all three markers done, and a second variant. In the last row 4 less the
// offset of 3 leaves one stage done.
const std::vector<StageCase> kStageCases = {{1, 0}, {1, 2}, {1, 3}, {2, 4}};

void WalksTheStages(GameArena& arena)
{
    FakeServices fakes;
    MakeCore(CoreParts{.m_FlowController = true});
    arena.StepFrames(1);
    for (const StageCase& c : kStageCases)
    {
        // The flow values are set before the path is built, so the path sees this case's values in
        // whichever of the following frames it reads them.
        GameFlowController::set_SceneVariant(c.m_Variant);
        GameFlowController::set_StageIndex(c.m_Stage);
        GameFlowController::set_CurrentLevel(c.m_Stage);
        StagePath* path = MakePath();
        arena.StepFrames(6);
        // The spawn belongs to the last done marker: with two done that is index 1, x 20. With
        // none done it is the start point, x 1.
        const Vector3 spawn = path->GetSpawnPosition();
        Trace("variant %d stage %d: done %d, marks %s, armed %d, spawn x %g, path on %d", c.m_Variant, c.m_Stage,
              StagePath::DoneStages(), Marks(path).c_str(), path->ArmedIndex(), spawn.x, path->get_enabled());
        // The old path is destroyed and a frame stepped before the next case builds its own, so
        // cases don't share markers.
        NuvraEngine::Object::Destroy(path->get_gameObject());
        arena.StepFrames(1);
    }

    // The armed marker entered twice: one move on. The player's tag on a
    // collider stands for the player walking in.
    GameFlowController::set_SceneVariant(1);
    // Stage 1 means one stage done, which arms the marker at index 1. The hard-coded index below
    // relies on this.
    GameFlowController::set_StageIndex(1);
    GameFlowController::set_CurrentLevel(1);
    StagePath* path = MakePath();
    arena.StepFrames(6);
    GameObject* walker = GameObject::New(NewString("Walker"));
    walker->set_tag(NewString(Names::kPlayerTag));
    NuvraEngine::Collider* body = walker->AddComponent<NuvraEngine::BoxCollider>();
    StageMarker* armed = (*path->markers)[1]->markerTrigger;
    // Both entries are made by hand with no frame between them, so the second must be turned away
    // by what the first changed at once. The level goes from 1 to 2; a second move would make it
    // 3.
    armed->OnTriggerEnter(body);
    armed->OnTriggerEnter(body);
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    Trace("entered twice: armed %d, chosen shown %d, state %s, level %d", armed->get_Armed(),
          (*path->markers)[1]->chosenObject->get_activeSelf(), state != nullptr ? Utf8(state->stateName).c_str() : "none",
          GameFlowController::get_CurrentLevel());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, StagePathShowsDoneStagesArmsTheNextAndMovesOnOnce)
{
    const ArenaRun run = Run(&WalksTheStages);
    // Checked before the trace, because a run that ended early would leave a short trace; the log
    // is printed to show why.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "variant 1 stage 0: done 0, marks a--, armed 0, spawn x 1, path on 1",
        "variant 1 stage 2: done 2, marks dca, armed 2, spawn x 20, path on 1",
        // The act's three stages done: nothing armed, the path ends.
        "variant 1 stage 3: done 3, marks ddc, armed -1, spawn x 30, path on 0",
        // Act 2 (offset 3): one stage done, marker 1 armed, marker 0's spawn.
        "variant 2 stage 4: done 1, marks ca-, armed 1, spawn x 10, path on 1",
        "entered twice: armed 0, chosen shown 0, state Floor, level 2",
    };
    EXPECT_EQ(Lines(run), expected);
}

void OpensGates(GameArena& arena)
{
    FakeServices fakes;
    MakeCore(CoreParts{.m_FlowController = true});
    arena.StepFrames(1);
    GameObject* root = GameObject::New(NewString("Gate"));
    root->AddComponent<NuvraEngine::BoxCollider>();
    StageGate* gate = root->AddComponent<StageGate>();
    // Open starts hidden and Exit shown, the reverse of what the traces expect, so each change has
    // to come from the gate's own calls.
    gate->gateObject = Child(root, "Open", false);
    gate->exitObject = Child(root, "Exit", true);
    GameFlowController::set_StageIndex(2);
    GameFlowController::set_CurrentLevel(2);
    // Called by hand while the stage index is 2, which becomes the gate's start stage. No frame is
    // stepped until the end of this function, so the calls below act in exactly the order written.
    gate->Begin();
    gate->runMap = RunGenerator::New(2);
    Trace("at start stage: can open %d, exit shown %d", gate->CanOpen(), gate->exitObject->get_activeSelf());
    GameFlowController::set_StageIndex(3);
    Trace("stage past it: can open %d", gate->CanOpen());
    // The stage stays at 3, so locationMode is all that differs from the line before. It goes back
    // to 1 before TryOpen, which would otherwise meet the same refusal.
    gate->runMap->locationMode = 2;
    Trace("inside a room: can open %d", gate->CanOpen());
    gate->runMap->locationMode = 1;
    gate->TryOpen();
    Trace("tried: open %d, shown %d", gate->open, gate->gateObject->get_activeSelf());
    // An index above the level stays; one below it is raised.
    gate->Close();
    GameFlowController::set_StageIndex(5);
    // The level is still 2. Index 5 is above it and stays 5; index 1 further down is raised to 2.
    gate->OpenAtCurrentLevel();
    Trace("above the level: stage %d, open %d", GameFlowController::get_StageIndex(), gate->open);
    GameFlowController::set_StageIndex(1);
    gate->OpenAtCurrentLevel();
    Trace("below the level: stage %d, open %d", GameFlowController::get_StageIndex(), gate->open);

    // The badge: shown on a fresh save only.
    for (int run = 1; run <= 2; ++run)
    {
        // Each round builds a new holder with the same two ids, hence the same key. Only what was
        // saved under that key can carry over, and it hides the second badge.
        GameObject* holder = GameObject::New(NewString("Badge Holder"));
        ShowOnceBadge* badge = holder->AddComponent<ShowOnceBadge>();
        badge->idA = 3;
        badge->idB = 7;
        badge->badge = Child(holder, "Badge", true);
        badge->Begin();
        Trace("badge start %d: shown %d, key %s", run, badge->badge->get_activeSelf(), Utf8(badge->Key()).c_str());
    }

    // Both flags in launch mode 0: hidden; mode 2 with its flag: kept.
    for (const int32_t mode : {0, 2})
    {
        GameFlowController::get_Instance()->launchMode = mode;
        GameObject* object = GameObject::New(NewString("Mode Object"));
        ModeOnlyObject* only = object->AddComponent<ModeOnlyObject>();
        // Both flags are set in both rounds, so the launch mode alone decides the result.
        only->keepInModeOne = only->keepInModeTwo = true;
        only->Begin();
        Trace("launch mode %d: kept %d", mode, object->get_activeSelf());
    }
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, StageGateOpensPastItsStartStageAndTheBadgeShowsOnce)
{
    const ArenaRun run = Run(&OpensGates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "at start stage: can open 0, exit shown 0",
        "stage past it: can open 1",
        "inside a room: can open 0",
        "tried: open 1, shown 1",
        "above the level: stage 5, open 1",
        "below the level: stage 2, open 1",
        "badge start 1: shown 1, key badge_3_7_seen",
        "badge start 2: shown 0, key badge_3_7_seen",
        "launch mode 0: kept 0",
        "launch mode 2: kept 1",
    };
    EXPECT_EQ(Lines(run), expected);
}

void PlaysTheOpeningOnce(GameArena& arena)
{
    FakeServices fakes;
    MakeCore(CoreParts{.m_FlowController = true})->AddComponent<SaveStore>();
    arena.StepFrames(1);
    GameFlowController::set_CurrentLevel(0);
    // A static value that outlives the objects, so it is reset by hand to give each case a known
    // start.
    OpeningSequence::played = false;
    // A suspended run saved: never, even on the hub.
    SaveStore::set_RunSnapshot(Nuvra::Vorpex::New<RunSnapshot>());
    // ShouldPlay also changes played: here it answers false yet leaves played true. The call gets
    // its own statement because C++ doesn't fix the order in which arguments are evaluated, and
    // Trace could otherwise receive the value from before the call.
    const bool plays = OpeningSequence::ShouldPlay();
    Trace("with a snapshot: plays %d, played %d", plays, OpeningSequence::played);
    SaveStore::set_RunSnapshot(nullptr);
    // Left true, played would refuse by itself, and the next line would say nothing about the
    // level.
    OpeningSequence::played = false;
    GameFlowController::set_CurrentLevel(1);
    Trace("level 1: plays %d", OpeningSequence::ShouldPlay());
    // played isn't reset after the level 1 question. The first opening still plays, so being
    // refused for the level doesn't use up the one showing.
    GameFlowController::set_CurrentLevel(0);
    GameObject* first = GameObject::New(NewString("Opening"));
    // From here the components decide for themselves as frames pass. The second is built only
    // after the first has run, and finding played already true it switches its object off.
    first->AddComponent<OpeningSequence>();
    arena.StepFrames(2);
    GameObject* second = GameObject::New(NewString("Opening Again"));
    second->AddComponent<OpeningSequence>();
    arena.StepFrames(2);
    Trace("first active %d, second active %d, played %d", first->get_activeSelf(), second->get_activeSelf(),
          OpeningSequence::played);
}

TEST_F(CoreArenaTest, OpeningPlaysOncePerProcessAndNeverAfterASuspendedRun)
{
    const ArenaRun run = Run(&PlaysTheOpeningOnce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "with a snapshot: plays 0, played 1",
        "level 1: plays 0",
        "first active 1, second active 0, played 1",
    };
    // Whole lists are compared, so a missing, extra or reordered line fails as well as a wrong
    // value.
    EXPECT_EQ(Lines(run), expected);
}
} // namespace
} // namespace Game::Testing
