// The room on the arena: completion once and never while blocked, the
// alternative mode's marked rooms, the cleared-room light fade (lights,
// or the camera's cookie on the last level), the kept contents restored
// around the anchors and stashed when the room is left, the challenge or
// modifier set-up, the placed objects, the one roll and the free-action
// rule, and the run services reaching the room's own code.

#include "Tests/Game/Run/RoomFixture.h"

#include "Tests/Game/Combat/RemainsFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Modifiers/RunModifier.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/PlacedObjectEntry.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Fixture for the tests below. Each test hands one free function to Run, which plays it on an
// arena and returns an ArenaRun; the test then compares the run's trace with literal lines. The
// number in front of a trace line is the count of frames stepped so far, so changing a StepFrames
// call in a scenario shifts the expected text after it.
class RoomTests : public CoreArenaTest
{
protected:
    // Checks a run that should end normally and log nothing. Scenarios that provoke errors don't
    // use it: they assert the exit code themselves and compare ScenarioLog with the messages they
    // expect.
    static void ExpectClean(const ArenaRun& run)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the trace
        // comparison still runs and its difference is printed as well.
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    }
};

// Joins recorded calls into one trace field: "a" and "b" give "a; b". An empty list gives "none",
// so a step that reported nothing is visible in the expected lines instead of leaving a blank.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text.empty() ? "none" : text;
}

// Switches the room's own object on or off. Scenarios fill in the room's record before they switch
// it on, because activation already acts on that data: it sets a cleared room's lights and spawns
// the placed objects.
void Activate(Room* room, bool active)
{
    room->get_gameObject()->SetActive(active);
}

// --- Completion -------------------------------------------------------------------------

void CompletionOnceAndBlocked(GameArena& arena)
{
    // Walks one room through complete, complete again, reopen with a block, complete while
    // blocked, and complete after a fresh activation. Everything happens on the same room, so each
    // trace depends on the state the step before it left behind.
    RoomWorld world;
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    Activate(room, true);
    arena.StepFrames(1);
    // Starts the clear time. The 140 frames stepped below last 140 x 0.0165 = 2.31 s, which is
    // recorded as 2 whole seconds.
    room->OnPlayerEntered();
    // Take returns what was recorded and empties the list. Calling it here drops the reports from
    // activation and entry, so the first trace holds just what Complete causes.
    world.m_Neighbours.Take();
    arena.StepFrames(140);
    room->Complete();
    Trace("first: completed %d, clear seconds %d, %s", room->get_IsCompleted(), RoomWorld::ClearSeconds(),
          Joined(world.m_Neighbours.Take()).c_str());
    room->Complete();
    Trace("second: completed %d, %s", room->get_IsCompleted(), Joined(world.m_Neighbours.Take()).c_str());
    // The argument asks for the block. The room goes back to its fight state and reports that
    // once; the Complete that follows must then change nothing and report nothing.
    room->Reopen(true);
    Trace("reopened with block: completed %d, %s", room->get_IsCompleted(),
          Joined(world.m_Neighbours.Take()).c_str());
    room->Complete();
    Trace("blocked: completed %d, %s", room->get_IsCompleted(), Joined(world.m_Neighbours.Take()).c_str());
    // Switching the room off and on again is what lifts the block. The reports of the switch are
    // dropped before the last measurement.
    Activate(room, false);
    Activate(room, true);
    world.m_Neighbours.Take();
    // Entry is not repeated, so the clear time still counts from the first one: 200 x 0.0165 = 3.3
    // s. A room that stored the latest time would trace 3 here in place of 2.
    arena.StepFrames(60);
    room->Complete();
    // The clear time keeps its lowest value: 2.3 s after entering, then 3.3.
    Trace("after the next activation: completed %d, clear seconds %d, %s", room->get_IsCompleted(),
          RoomWorld::ClearSeconds(), Joined(world.m_Neighbours.Take()).c_str());
}

TEST_F(RoomTests, CompleteWorksOnceAndNothingWhileBlockedUntilTheNextActivation)
{
    const ArenaRun run = Run(&CompletionOnceAndBlocked);
    ExpectClean(run);
    // The frame numbers follow from the steps: 1 + 140 = 141 for the first four lines, then 60
    // more for 201. The four lines at 141 show that the changes take effect within the calls,
    // without a frame in between.
    const std::vector<std::string> expected = {
        "141 first: completed 1, clear seconds 2, player room clear 1; clear hud 0",
        "141 second: completed 1, none",
        "141 reopened with block: completed 0, player room clear 0; fight hud 0",
        "141 blocked: completed 0, none",
        "201 after the next activation: completed 1, clear seconds 2, player room clear 1; clear hud 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// One room set-up for the alternative mode. The first four values after the label go into the
// room's record or the faked neighbours before the room is switched on.
struct AltModeCase
{
    const char* what;
    bool marked;
    bool wasMarked;
    int32_t index;
    // The answer the faked neighbours give about room five. It decides the outcome in the rows
    // with index 5.
    bool roomFiveReady;
};

// The two marked rows have index 1 and readiness true, so neither of those can be what stops them;
// the mark alone does. The last two rows differ in readiness only.
const AltModeCase kAltModeCases[] = {
    {"marked", true, false, 1, true},
    {"was marked", false, true, 1, true},
    {"room five, not ready", false, false, 5, false},
    {"room five, ready", false, false, 5, true},
};

void AltModeCompletion(GameArena& arena)
{
    for (const AltModeCase& test : kAltModeCases)
    {
        // A new world for each row, so a panel opened or a report recorded for one row cannot
        // reach the next.
        RoomWorld world(1, Room::kAltGameMode);
        world.m_Neighbours.m_RoomFiveReady = test.roomFiveReady;
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
        room->get_Data()->IsMarked = test.marked;
        room->get_Data()->WasMarked = test.wasMarked;
        room->get_Data()->Index = test.index;
        Activate(room, true);
        arena.StepFrames(1);
        world.m_Neighbours.Take();
        // The UI recorder is read in place and has no Take, so it is cleared by hand here and
        // again after each call.
        world.m_Fakes.m_Ui.m_Calls.clear();
        // Two calls tell "once" from "on each call": a marked room opens its panel on the first
        // and does nothing on the second, and a ready room five reports its completion on the
        // first only.
        for (int call = 1; call <= 2; ++call)
        {
            room->Complete();
            Trace("%s, call %d: completed %d, ui %s, room %s", test.what, call, room->get_IsCompleted(),
                  Joined(world.m_Fakes.m_Ui.m_Calls).c_str(), Joined(world.m_Neighbours.Take()).c_str());
            world.m_Fakes.m_Ui.m_Calls.clear();
        }
        // The room is destroyed and one frame run before the next row places its own at the same
        // spot. With the frame after activation that makes two frames a row, hence the trace
        // numbers 1, 3, 5 and 7.
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

// Pins two different refusals. A marked or formerly marked room stays open but shows its panel,
// while an unready room five stays open without any UI call.
TEST_F(RoomTests, InTheAlternativeModeAMarkedRoomOpensItsPanelOnceAndNeverCompletes)
{
    const ArenaRun run = Run(&AltModeCompletion);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 marked, call 1: completed 0, ui create RoomMarkedPanel, room none",
        "1 marked, call 2: completed 0, ui none, room none",
        "3 was marked, call 1: completed 0, ui create RoomMarkedPanel, room none",
        "3 was marked, call 2: completed 0, ui none, room none",
        "5 room five, not ready, call 1: completed 0, ui none, room none",
        "5 room five, not ready, call 2: completed 0, ui none, room none",
        "7 room five, ready, call 1: completed 1, ui none, room player room clear 1; clear hud 0",
        "7 room five, ready, call 2: completed 1, ui none, room none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Lights -----------------------------------------------------------------------------

// A spawner whose item pickups are plain objects named for their kind.
PickupSpawner* MakeRewardSpawner()
{
    // Callers may ignore the returned spawner: adding the component to a new object is enough for
    // the rewards in the scenario to come from it.
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    spawner->ItemPickupPrefabs = Nuvra::Vorpex::New<PickupSpawner::PrefabList>();
    // The prefab is itself an object in the scene, so it is set 50 units below the floor, out of
    // the room's way. Its name matters: copies are called "ItemPickup0_(Clone)", and
    // RewardsSpawned looks for exactly that.
    GameObject* prefab = GameObject::New(NewString("ItemPickup0_"));
    prefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    spawner->ItemPickupPrefabs->Add(prefab);
    return spawner;
}

// Counts rewards by name over the transforms in the scene. An object has one transform, so a
// reward counts once, and the prefab is left out because its name lacks "(Clone)". A null search
// result counts as zero.
int RewardsSpawned()
{
    auto* all = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::Transform>();
    int count = 0;
    for (int32_t i = 0; all != nullptr && i < all->GetLength(); ++i)
        count += Utf8((*all)[i]->get_gameObject()->get_name()) == "ItemPickup0_(Clone)" ? 1 : 0;
    return count;
}

// Runs the same room twice, first uncleared and then cleared, with IsCleared as the one difference
// between the passes. The uncleared pass is the control: it shows that StartClearReward does start
// a reward in this set-up.
void ClearedRoomEnteredAgain(GameArena& arena)
{
    RoomWorld world(2);
    MakeRewardSpawner();
    for (bool cleared : {false, true})
    {
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
        // Has to be set before activation, since that is when a cleared room takes its lower
        // light.
        room->get_Data()->IsCleared = cleared;
        room->get_Data()->Variant = 1;
        EntityRegistry::get_Instance()->set_CurrentRoom(room);
        // Counted before the room is switched on, so that a reward still lying in the scene from
        // the first pass is not credited to the second.
        const int before = RewardsSpawned();
        Activate(room, true);
        // Traced without stepping a frame, so a light value of 0.45 here must have been set by the
        // activation itself and not by a fade.
        Trace("cleared %d, entered: lights %s", cleared, Intensities(room).c_str());
        room->StartClearReward();
        arena.StepFrames(1);
        Trace("cleared %d, first frame: lights %s", cleared, Intensities(room).c_str());
        // Gives the reward time to appear. In the uncleared pass the record also changes from not
        // cleared to cleared by the end of these frames.
        arena.StepFrames(3);
        Trace("cleared %d: rewards started %d, record cleared %d", cleared, RewardsSpawned() - before,
              room->get_Data()->IsCleared);
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

// The light pairs read "first/second". Uncleared they keep their own 1.00 and 0.80; cleared they
// both take the level's single value. A pass takes 1 + 3 + 1 frames, so the second starts at frame
// 5.
TEST_F(RoomTests, ACombatRoomClearedBeforeTakesItsClearedLightAtOnceAndStartsNoRewardAgain)
{
    const ArenaRun run = Run(&ClearedRoomEnteredAgain);
    ExpectClean(run);
    // Level 2's cleared intensity is 0.45.
    const std::vector<std::string> expected = {
        "0 cleared 0, entered: lights 1.00/0.80",
        "1 cleared 0, first frame: lights 1.00/0.80",
        "4 cleared 0: rewards started 1, record cleared 1",
        "5 cleared 1, entered: lights 0.45/0.45",
        "6 cleared 1, first frame: lights 0.45/0.45",
        "9 cleared 1: rewards started 0, record cleared 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The frames' values in order, a run of equal ones as "value xN".
std::string Runs(const std::vector<std::string>& values)
{
    // Run-length coding for the fade traces: the values 1, 1, 0.5 become "1 x2 0.5". It keeps 90
    // frames readable and makes the length of the wait and of the final rest part of the
    // comparison.
    std::string text;
    // The header has no increment because the body moves i to the end of the run it has just
    // written. The inner loop passes at least values[i] itself, so the outer loop always advances.
    for (size_t i = 0; i < values.size();)
    {
        size_t end = i;
        while (end < values.size() && values[end] == values[i])
            ++end;
        text += (text.empty() ? "" : " ") + values[i] + (end - i > 1 ? " x" + std::to_string(end - i) : "");
        i = end;
    }
    return text;
}

// Records the lights and the cookie factor for 90 frames after completion, on a level that fades
// its lights and on the last one. Both are recorded on both levels, so the trace also proves that
// the other one stays still.
void ClearedFade(GameArena& arena)
{
    for (int32_t level : {1, 6})
    {
        RoomWorld world(level);
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
        Activate(room, true);
        arena.StepFrames(1);
        // Discards whatever factor was noted before completion, so the first recorded frame starts
        // fresh.
        world.TakeCookieFactor();
        room->Complete();
        std::vector<std::string> lights;
        std::vector<std::string> cookie;
        // Ninety frames cover all phases: 60 of waiting, 20 of visible fading, and 10 resting at
        // the target.
        for (int frame = 0; frame < 90; ++frame)
        {
            arena.StepFrames(1);
            lights.push_back(Intensities(room));
            char factor[16];
            // Four decimals, because the cookie moves by about 0.037 a frame and the exact steps
            // are being compared. Runs joins frames only when their printed text is equal.
            std::snprintf(factor, sizeof factor, "%.4f", static_cast<double>(world.TakeCookieFactor()));
            cookie.push_back(factor);
        }
        Trace("level %d lights: %s", level, Runs(lights).c_str());
        Trace("level %d cookie: %s", level, Runs(cookie).c_str());
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

// Worked from the numbers: t grows by 3 x 0.0165 = 0.0495 a frame. The first cookie step is 1 -
// 0.75 x 0.0495 = 0.9629 and the twentieth, at t = 0.99, is 0.2575. The next would pass 1, so it
// stops at the target. The lights follow the same t, so both reach 0.50 together although they
// start at 1.00 and 0.80.
TEST_F(RoomTests, ACompletedRoomFadesItsLightsAfterASecondAndOnTheLastLevelTheCameraCookieInstead)
{
    const ArenaRun run = Run(&ClearedFade);
    ExpectClean(run);
    // A second's wait, then t grows by three frame times a frame (the
    // arena's frame time reads 0.0165 s): Lerp(start, target, t)
    // for the lights (target 0.5 on level 1), Lerp(1, 0.25, t) for the
    // cookie on level 6, which then stays at the target every frame.
    const std::vector<std::string> expected = {
        "91 level 1 lights: 1.00/0.80 x60 0.98/0.79 0.95/0.77 0.93/0.76 0.90/0.74 0.88/0.73 0.85/0.71 0.83/0.70 "
        "0.80/0.68 0.78/0.67 0.75/0.65 0.73/0.64 0.70/0.62 0.68/0.61 0.65/0.59 0.63/0.58 0.60/0.56 0.58/0.55 "
        "0.55/0.53 0.53/0.52 0.51/0.50 0.50/0.50 x10",
        "91 level 1 cookie: 1.0000 x90",
        "183 level 6 lights: 1.00/0.80 x90",
        "183 level 6 cookie: 1.0000 x60 0.9629 0.9258 0.8886 0.8515 0.8144 0.7772 0.7401 0.7030 0.6659 0.6287 "
        "0.5916 0.5545 0.5174 0.4803 0.4431 0.4060 0.3689 0.3318 0.2946 0.2575 0.2500 x10",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Guards reading past the balance list: a level without its entry keeps
// its lights and cookie and says so.
void ClearedLightMissing(GameArena& arena)
{
    // Levels count from 1, so level 6 needs a sixth entry in the balance list. The scenario
    // replaces the list with one of five entries and then completes the room.
    RoomWorld world(6);
    auto* fiveLevels = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    for (int i = 0; i < 5; ++i)
        fiveLevels->Add(RoomWorld::kClearedLight[i]);
    // The list is swapped after the world is built and before Complete, the call that looks the
    // value up.
    BalanceSettings::get_Instance()->ClearedLightByLevel = fiveLevels;
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    Activate(room, true);
    arena.StepFrames(1);
    world.TakeCookieFactor();
    room->Complete();
    // Starts at the unfaded factor and keeps the minimum, so even a single frame of dimming would
    // show in the trace, including one that was undone later.
    float lowest = 1.0f;
    for (int frame = 0; frame < 90; ++frame)
    {
        arena.StepFrames(1);
        lowest = std::min(lowest, world.TakeCookieFactor());
    }
    Trace("completed %d, lights %s, lowest cookie factor %.2f", room->get_IsCompleted(), Intensities(room).c_str(),
          static_cast<double>(lowest));
}

// The missing entry costs only the fade: the room still completes. The error carries frame 1, the
// frame of the Complete call, so it is logged there and not after the second's wait, and it is
// logged once.
TEST_F(RoomTests, ALevelWithoutItsClearedLightKeepsItsLightsAndLogsAnError)
{
    const ArenaRun run = Run(&ClearedLightMissing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = {"1 error Room: no cleared light intensity for the current level"};
    EXPECT_EQ(ScenarioLog(run), errors);
    const std::vector<std::string> expected = {"91 completed 1, lights 1.00/0.80, lowest cookie factor 1.00"};
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Contents ---------------------------------------------------------------------------

void AddItemAnchor(Room* room, Vector3 at)
{
    // Adds the named anchor that makes a restore put everything in one place. The position is set
    // while the object has no parent and is kept when it is attached, so "at" is a world position.
    GameObject* anchor = GameObject::New(NewString(Room::kItemAnchorName));
    anchor->AddComponent<MarkerComponent>();
    anchor->get_transform()->set_position(at);
    anchor->get_transform()->set_parent(room->get_transform());
}

// Fills a record as if the room had been left with these contents. Items get the ids 0, 1, 2 and
// so on, with the odd ones locked; drops share the id 2 and have amounts counting up from 1, so
// each can be told apart in the trace.
void KeepRecords(RoomData* record, int items, int drops)
{
    for (int i = 0; i < items; ++i)
        record->ItemRecords->Add(RoomItemRecord::New(i, i % 2 == 1));
    for (int i = 0; i < drops; ++i)
        record->DropRecords->Add(RoomDropRecord::New(2, 1 + i));
    // Raised together with the lists to say there is something to restore. After the restore it
    // reads 0 again.
    record->HasStash = true;
}

// The small case, with two items and two drops, so one locked and one unlocked item are seen and
// the full argument list of each call can be compared.
void RestoreAtTheItemAnchor(GameArena& arena)
{
    RoomWorld world;
    Room* room = RoomWorld::PlaceWideRoom(Vector3(10.0f, 0.0f, 0.0f));
    AddItemAnchor(room, Vector3(13.0f, 0.0f, 2.0f));
    KeepRecords(room->get_Data(), 2, 2);
    // The room's first frame restores what its record keeps.
    arena.StepFrames(1);
    Trace("kept: %s; stash %d", Joined(world.m_Fakes.m_Progression.m_Pickups).c_str(), room->get_Data()->HasStash);
}

// With an item anchor there is no spreading out: all four objects get the anchor's exact position,
// 13 0 2, the items before the drops.
TEST_F(RoomTests, RestoringWithAnItemAnchorPutsEveryItemAndDropOnIt)
{
    const ArenaRun run = Run(&RestoreAtTheItemAnchor);
    ExpectClean(run);
    // Items force unless locked; drops with budget 15, no launch, bypassing the allowance.
    const std::vector<std::string> expected = {
        "1 kept: item 0 1 0 at 13 0 2; item 1 0 1 at 13 0 2; drop 2 1 15 0 1 at 13 0 2; drop 2 2 15 0 1 at 13 0 2; "
        "stash 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Restores 52 objects in a room without an item anchor and checks where each lands against the
// formula for the growing turn, instead of listing 52 positions.
void RestoreAroundTheEntryAnchor(GameArena& arena)
{
    RoomWorld world;
    // Away from the arena's walls, which fail the floor test.
    const Vector3 anchor(300.0f, 0.0f, 300.0f);
    Room* room = RoomWorld::PlaceWideRoom(anchor);
    // Two items and fifty drops make 52 objects, three more than there are tries.
    KeepRecords(room->get_Data(), 2, 50);
    arena.StepFrames(1);
    std::vector<Vector3> positions;
    for (const std::string& line : world.m_Fakes.m_Progression.m_Pickups)
    {
        Vector3 at;
        // Reads the position back out of the recorded text. It relies on each line having " at "
        // followed by three numbers; the 4 skips those four characters.
        std::sscanf(line.c_str() + line.find(" at ") + 4, "%f %f %f", &at.x, &at.y, &at.z);
        positions.push_back(at);
    }
    // Each try turns the offset by 38 degrees and lengthens it by 1.04.
    int onTheCircle = 0;
    // Object i should stand on try i, counted from 0, since the tries run on from one object to
    // the next instead of starting over. The loop stops at 49 because later objects have no try
    // left.
    for (size_t i = 0; i < positions.size() && i < 49; ++i)
    {
        // The distance grows from 4.5 for the first object to about 29.6 for the 49th (4.5 x
        // 1.04^48), so the floor around the anchor must be free that far out.
        const float expected = Room::kFirstOffset * std::pow(1.04f, static_cast<float>(i));
        const Vector3 step = positions[i] - anchor;
        // The turn goes towards negative z, so z is negated to make the angle count upwards. The
        // second object shows it: 4.68 at 38 degrees gives x + 3.69 and z - 2.88.
        const float angle = std::atan2(-step.z, step.x) * 57.29578f;
        // Brings the wanted angle into atan2's range: try 5 is 190 degrees and becomes -170. No
        // try below 49 falls on 180 itself, where the two could differ by a full turn.
        const float wanted = std::fmod(38.0f * static_cast<float>(i) + 180.0f, 360.0f) - 180.0f;
        // The tolerances allow for positions that went through text: a thousandth of the distance,
        // and 0.05 degrees. An object that misses gets its own trace line, which then fails the
        // comparison and says by how much.
        if (std::fabs(step.get_magnitude() - expected) < 1e-3f * expected && std::fabs(angle - wanted) < 0.05f)
            ++onTheCircle;
        else
            Trace("object %zu: %s, distance %.4f, wanted %.4f, angle %.2f, wanted %.2f", i + 1,
                  Position(positions[i]).c_str(), static_cast<double>(step.get_magnitude()),
                  static_cast<double>(expected), static_cast<double>(angle), static_cast<double>(wanted));
    }
    // Indexes 49 to 51 exist because the 52 records give one line each. If the counts in
    // KeepRecords change, these have to change too.
    Trace("%zu placed; first %s, second %s; objects 1-49 on the growing turn %d; 50th %s, 51st %s, 52nd %s",
          positions.size(), Position(positions[0]).c_str(), Position(positions[1]).c_str(), onTheCircle,
          Position(positions[49]).c_str(), Position(positions[50]).c_str(), Position(positions[51]).c_str());
}

// Once the 49 tries are used up, the remaining objects are still restored and not dropped; they
// are put on the entry anchor itself, one on top of the other.
TEST_F(RoomTests, RestoringAroundTheEntryAnchorGivesFortyNineObjectsTheirTriesAndTheRestTheAnchor)
{
    const ArenaRun run = Run(&RestoreAroundTheEntryAnchor);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 52 placed; first (304.50, 0.00, 300.00), second (303.69, 0.00, 297.12); objects 1-49 on the growing turn "
        "49; 50th (300.00, 0.00, 300.00), 51st (300.00, 0.00, 300.00), 52nd (300.00, 0.00, 300.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The record's extra content goes into the first restored chest only.
void RestoreExtraContent(GameArena& arena)
{
    // Uses a real spawner with prefabs that carry an ItemPickup, because the result to check is a
    // field on the restored chests and not a recorded call.
    RoomWorld world;
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    spawner->ItemPickupPrefabs = Nuvra::Vorpex::New<PickupSpawner::PrefabList>();
    for (const char* name : {"ItemPickup0_", "ItemPickup1_Locked"})
    {
        // Asleep, so the copies only carry what the restore gives them.
        GameObject* prefab = GameObject::New(NewString(name));
        // Switched off before the component is added, so the pickup on the prefab does not wake up
        // either.
        prefab->SetActive(false);
        prefab->AddComponent<ItemPickup>();
        spawner->ItemPickupPrefabs->Add(prefab);
    }
    Room* room = RoomWorld::PlaceWideRoom(Vector3(10.0f, 0.0f, 0.0f));
    AddItemAnchor(room, Vector3(13.0f, 0.0f, 2.0f));
    // Two items and no drops: with a single chest, "first only" and "all of them" would look the
    // same.
    KeepRecords(room->get_Data(), 2, 0);
    room->get_Data()->ExtraContent = true;
    arena.StepFrames(1);
    std::string text;
    // The argument includes inactive objects. The copies come from sleeping prefabs and would not
    // be found without it.
    auto* chests = room->GetComponentsInChildren<ItemPickup>(true);
    for (int32_t i = 0; i < chests->GetLength(); ++i)
        text += " " + Utf8((*chests)[i]->get_gameObject()->get_name()) + " bonus " +
                std::to_string((*chests)[i]->HasBonusContent);
    Trace("restored:%s", text.c_str());
}

TEST_F(RoomTests, TheExtraContentGoesIntoTheFirstRestoredChest)
{
    const ArenaRun run = Run(&RestoreExtraContent);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 restored: ItemPickup0_(Clone) bonus 1 ItemPickup1_Locked(Clone) bonus 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Puts a drop of type T into the room at a world position. T must offer the fields set here, as
// Drop and MoneyDrop do. "keep" sets whether the drop is saved with the room, and a null label
// leaves the drop without one.
template <class T>
T* PlaceDrop(Room* room, const char* name, Vector3 at, int32_t kind, int32_t amount, bool keep, const char* label)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->get_transform()->set_parent(room->get_transform());
    T* drop = object->AddComponent<T>();
    drop->DropKind = kind;
    drop->Amount = amount;
    drop->SaveWithRoom = keep;
    drop->Label = label != nullptr ? NewString(label) : nullptr;
    // Put down where it is, as a drop at rest.
    drop->Settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
    drop->SkipLaunch = true;
    return drop;
}

// Adds a chest under the room in the state the caller wants. Locked and opening are passed
// separately because leaving the room treats them differently: a locked chest is kept, an opening
// one is not.
ItemPickup* PlaceChest(Room* room, int32_t kind, bool locked, bool opening)
{
    GameObject* object = GameObject::New(NewString("Chest"));
    object->get_transform()->set_parent(room->get_transform());
    ItemPickup* chest = object->AddComponent<ItemPickup>();
    chest->ItemKind = kind;
    chest->IsLocked = locked;
    chest->IsOpening = opening;
    return chest;
}

// Writes a record on one line: drops as id "x" amount, items as id with an "L" when locked, then
// the two flags. "drops 9x2, items 1L 2" is one drop of id 9 and amount 2, a locked item 1 and an
// unlocked item 2. Empty lists leave just the words.
std::string Records(RoomData* record)
{
    std::string text = "drops";
    for (int32_t i = 0; i < record->DropRecords->GetCount(); ++i)
        text += " " + std::to_string((*record->DropRecords)[i]->id) + "x" +
                std::to_string((*record->DropRecords)[i]->amount);
    text += ", items";
    for (int32_t i = 0; i < record->ItemRecords->GetCount(); ++i)
        text += " " + std::to_string((*record->ItemRecords)[i]->id) + ((*record->ItemRecords)[i]->locked ? "L" : "");
    return text + ", chests flag " + std::to_string(record->ContentFlag13) + ", marked " +
           std::to_string(record->IsMarked);
}

// Takes each room through recording, clearing and stashing, with a trace after every step, then
// steps a frame to see which objects survive.
void LeavingTheRoom(GameArena& arena)
{
    // Category 2 stands for a layout that lost its entry anchor.
    for (int32_t category : {0, 1, 2})
    {
        RoomWorld world;
        const Vector3 anchor(10.0f, 0.0f, 0.0f);
        Room* room = RoomWorld::PlaceWideRoom(anchor, category == 2 ? 0 : category);
        // The room is laid out as category 0 and then loses its anchor. The frame that follows
        // lets the removal happen before the contents are placed.
        if (category == 2)
            NuvraEngine::Object::Destroy(room->FindEntryAnchor()->get_gameObject());
        arena.StepFrames(1);
        std::vector<GameObject*> coins;
        // Three coins of 5 each, so the 15 in the trace shows that they are cashed as one sum in a
        // single call.
        for (int i = 0; i < 3; ++i)
            coins.push_back(
                PlaceDrop<MoneyDrop>(room, "Coin", Vector3(12.0f, 0.0f, 2.0f), 3, 5, true, nullptr)->get_gameObject());
        // Placed far from the anchor at x = 10, so it is plain whether the stash moved it: in the
        // combat room it ends at 14.5, one first offset of 4.5 away, and elsewhere it stays at
        // 100.
        Drop* gem = PlaceDrop<Drop>(room, "Gem", Vector3(100.0f, 0.0f, 0.0f), 9, 2, true, "MarkedContent");
        // Not to be saved with the room, so it must be missing from the drop list of both traces.
        PlaceDrop<Drop>(room, "Spark", Vector3(100.0f, 0.0f, 0.0f), 12, 1, false, "ContentA");
        ItemPickup* closed = PlaceChest(room, 1, true, false);
        ItemPickup* opening = PlaceChest(room, 2, false, true);
        RoomData* record = room->get_Data();
        record->IsPending = true;
        record->HasModifier = true;
        // Recording lists the opening chest as well, giving "1L 2". The coins are not listed even
        // though they are marked to be saved.
        room->RecordContents();
        Trace("category %d, recorded: %s, flag 1 %d", category, Records(record).c_str(), record->ContentFlag1);
        // Empties the record between the two calls, so what the next trace lists was written by
        // StashContents. The mark survives the clearing.
        record->ClearContents();
        Trace("category %d, contents cleared: marked %d", category, record->IsMarked);
        room->StashContents();
        Trace("category %d, left: %s; %s; gem at %s; pending %d was %d, modifier %d", category,
              Records(record).c_str(), Joined(world.m_Run.m_Calls).c_str(),
              Position(gem->get_transform()->get_position()).c_str(), record->IsPending, record->WasPending,
              record->HasModifier);
        // The chests are only counted here; they go before they would wake.
        NuvraEngine::Object::Destroy(closed->get_gameObject());
        NuvraEngine::Object::Destroy(opening->get_gameObject());
        arena.StepFrames(1);
        int coinsLeft = 0;
        // The vector keeps plain pointers, which don't become null when the object is destroyed.
        // Wrapping one in Obj asks whether the object still exists.
        for (GameObject* coin : coins)
            coinsLeft += Obj<GameObject>(coin) ? 1 : 0;
        Trace("category %d: coins left %d, gem kept %d", category, coinsLeft, Obj<Drop>(gem) ? 1 : 0);
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

// The order in the lines tells the story: both chests are recorded, but after the stash only the
// closed one remains, because an opening chest is not kept. The pending state moves to WasPending
// and the modifier flag is dropped, with or without an anchor.
TEST_F(RoomTests, LeavingCashesTheCoinsWithoutFeedbackAndKeepsTheOtherDropsAndTheClosedChests)
{
    const ArenaRun run = Run(&LeavingTheRoom);
    ExpectClean(run);
    // The seventh label marks the record; a combat room moves a kept drop to
    // the first floor position around the entry anchor.
    const std::vector<std::string> expected = {
        "1 category 0, recorded: drops 9x2, items 1L 2, chests flag 1, marked 1, flag 1 1",
        "1 category 0, contents cleared: marked 1",
        "1 category 0, left: drops 9x2, items 1L, chests flag 1, marked 1; money 15 feedback 0; "
        "gem at (14.50, 0.00, 0.00); pending 0 was 1, modifier 0",
        "2 category 0: coins left 0, gem kept 1",
        "4 category 1, recorded: drops 9x2, items 1L 2, chests flag 1, marked 1, flag 1 1",
        "4 category 1, contents cleared: marked 1",
        "4 category 1, left: drops 9x2, items 1L, chests flag 1, marked 1; money 15 feedback 0; "
        "gem at (100.00, 0.00, 0.00); pending 0 was 1, modifier 0",
        "5 category 1: coins left 0, gem kept 1",
        // Without an entry anchor nothing is kept or cashed, but the lists and
        // the pending and modifier state are still cleared.
        "7 category 2, recorded: drops 9x2, items 1L 2, chests flag 1, marked 1, flag 1 1",
        "7 category 2, contents cleared: marked 1",
        "7 category 2, left: drops, items, chests flag 0, marked 1; none; gem at (100.00, 0.00, 0.00); pending 0 was 1, "
        "modifier 0",
        "8 category 2: coins left 3, gem kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Challenge or modifier --------------------------------------------------------------

struct ChallengeCase
{
    const char* what;
    int32_t gameMode;
    bool cleared;
    bool pending;
    bool hasModifier;
    int32_t modifierKind;
    // Gives the room a modifier before the set-up runs, to see whether the set-up replaces it or
    // leaves it.
    bool earlierModifier;
};

// The first row sets both flags, so it decides which one wins. The last two have the same flags
// but are stopped by the game mode or by the cleared state. Kind 12 stands for a kind that creates
// no modifier.
const ChallengeCase kChallengeCases[] = {
    {"pending and modifier", 0, false, true, true, 2, true},
    {"modifier", 0, false, false, true, 2, false},
    {"unknown modifier kind", 0, false, false, true, 12, true},
    {"neither", 0, false, false, false, 2, false},
    {"game mode 1", 1, false, true, true, 2, false},
    {"cleared", 0, true, true, true, 2, false},
};

// The class name of the room's modifier, or "none". c_str gives both branches the same type, and
// the result is copied into the returned string.
std::string ModifierName(Room* room)
{
    RunModifier* modifier = room->get_Modifier();
    return modifier != nullptr ? modifier->GetScriptingClass()->m_Name.c_str() : "none";
}

// Follows one room through set-up, entry, the next frame and three frames more. Take empties the
// reports at each trace, so a report appears at the stage that caused it.
void ChallengeSetUp(GameArena& arena)
{
    for (const ChallengeCase& test : kChallengeCases)
    {
        RoomWorld world(1, test.gameMode);
        // The faked challenge ends on its third tick, which falls within the last three frames;
        // with a larger number the room would not have completed by the final trace.
        world.m_Neighbours.m_TicksToEnd = 3;
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
        RoomData* record = room->get_Data();
        record->IsCleared = test.cleared;
        record->IsPending = test.pending;
        record->PendingKind = 2;
        record->HasModifier = test.hasModifier;
        record->ModifierKind = test.modifierKind;
        Activate(room, true);
        // Set after activation and before SetUpChallenge, so the set-up finds it in place.
        if (test.earlierModifier)
            room->set_Modifier(RunModifier::Create(2));
        arena.StepFrames(1);
        room->SetUpChallenge();
        Trace("%s: set up: modifier %s, %s", test.what, ModifierName(room).c_str(),
              Joined(world.m_Neighbours.Take()).c_str());
        // Entry only unsubscribes at once. The challenge or modifier begins on the following
        // frame, which is why one is stepped before the next trace.
        room->OnPlayerEnteredForChallenge();
        Trace("%s: entered: %s", test.what, Joined(world.m_Neighbours.Take()).c_str());
        arena.StepFrames(1);
        Trace("%s: next frame: modifier activated %d, %s", test.what,
              room->get_Modifier() != nullptr && room->get_Modifier()->get_Activated(),
              Joined(world.m_Neighbours.Take()).c_str());
        arena.StepFrames(3);
        Trace("%s: three frames on: completed %d, %s", test.what, room->get_IsCompleted(),
              Joined(world.m_Neighbours.Take()).c_str());
        // The modifier is taken off while the room still exists. The steps of a row add up to 1 +
        // 1 + 3 + 1 = 6 frames, so the rows begin at 1, 7, 13, 19, 25 and 31.
        room->set_Modifier(nullptr);
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

// When both flags are set the challenge is created and the modifier already on the room stays
// inactive. Only the challenge row completes by itself; a modifier is activated and leaves the
// room open.
TEST_F(RoomTests, APendingRecordGetsOnlyItsChallengeAndAModifierRecordItsModifier)
{
    const ArenaRun run = Run(&ChallengeSetUp);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // A room entered with neither a challenge nor a modifier logs its error.
    const std::vector<std::string> errors(3, "error Room: the player entered, but the room has no challenge or "
                                             "modifier to begin");
    std::vector<std::string> logged;
    // Cuts off the frame number, which is everything up to the first space, so the comparison
    // depends on the message and the count but not on the frame.
    for (const std::string& entry : ScenarioLog(run))
        logged.push_back(entry.substr(entry.find(' ') + 1));
    EXPECT_EQ(logged, errors) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        // The challenge ends on its third tick: the room clears and completes.
        "1 pending and modifier: set up: modifier GoldenEnemiesModifier, create challenge 2; subscribe challenge entry",
        "1 pending and modifier: entered: unsubscribe challenge entry",
        "2 pending and modifier: next frame: modifier activated 0, begin challenge 2",
        "5 pending and modifier: three frames on: completed 1, end challenge 2; player room clear 1; clear hud 0",
        "7 modifier: set up: modifier GoldenEnemiesModifier, subscribe challenge entry",
        "7 modifier: entered: unsubscribe challenge entry",
        "8 modifier: next frame: modifier activated 1, none",
        "11 modifier: three frames on: completed 0, none",
        // Another kind keeps the modifier the room had.
        "13 unknown modifier kind: set up: modifier GoldenEnemiesModifier, subscribe challenge entry",
        "13 unknown modifier kind: entered: unsubscribe challenge entry",
        "14 unknown modifier kind: next frame: modifier activated 1, none",
        "17 unknown modifier kind: three frames on: completed 0, none",
        "19 neither: set up: modifier none, none",
        "19 neither: entered: unsubscribe challenge entry",
        "20 neither: next frame: modifier activated 0, none",
        "23 neither: three frames on: completed 0, none",
        "25 game mode 1: set up: modifier none, none",
        "25 game mode 1: entered: unsubscribe challenge entry",
        "26 game mode 1: next frame: modifier activated 0, none",
        "29 game mode 1: three frames on: completed 0, none",
        "31 cleared: set up: modifier none, none",
        "31 cleared: entered: unsubscribe challenge entry",
        "32 cleared: next frame: modifier activated 0, none",
        "35 cleared: three frames on: completed 0, none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Placed objects ---------------------------------------------------------------------

std::string PlacedText(Room* room)
{
    // Describes the room's placed objects as text. A destroyed root is reported as "no root", so
    // the same helper serves while the room is active and after it has been switched off.
    GameObject* root = room->PlacedObjectsRoot;
    if (!Obj<GameObject>(root))
        return "no root";
    std::string text = Utf8(root->get_name()) + ":";
    NuvraEngine::Transform* transform = root->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        GameObject* child = transform->GetChild(i)->get_gameObject();
        // The search includes inactive objects, so a marker that was switched off is still found
        // and reads 0. A child without a marker reads 0 as well.
        MarkerComponent* marker = child->GetComponentInChildren<MarkerComponent>(true);
        text += " " + Utf8(child->get_name()) + " at " + Position(child->get_transform()->get_position()) +
                " marker " + std::to_string(marker != nullptr && marker->get_gameObject()->get_activeSelf());
    }
    return text;
}

// Spawns the same three entries with and without the modifier. ModifierKind is set in both passes
// and HasModifier alone differs, which shows that the kind has no effect while the flag is off.
void PlacedObjects(GameArena& arena)
{
    for (bool markerModifier : {false, true})
    {
        RoomWorld world;
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
        room->get_Data()->HasModifier = markerModifier;
        room->get_Data()->ModifierKind = Room::kHiddenMarkerModifier;
        const NuvraEngine::Quaternion upright = NuvraEngine::Quaternion::get_identity();
        const Vector3 one(1.0f, 1.0f, 1.0f);
        room->PlacedObjects->Add(PlacedObjectEntry::New(NewString("Rooms/"), NewString("Crate"),
                                                        Vector3(2.0f, 0.0f, 1.0f), upright, one));
        // The missing prefab stands in the middle on purpose: the entry after it proves that the
        // spawning goes on. The names keep the list index, so the crates are "Placed 0" and
        // "Placed 2".
        room->PlacedObjects->Add(PlacedObjectEntry::New(NewString("Rooms/"), NewString("NoSuchPrefab"),
                                                        Vector3(0.0f, 0.0f, 0.0f), upright, one));
        room->PlacedObjects->Add(PlacedObjectEntry::New(NewString("Rooms/"), NewString("Crate"),
                                                        Vector3(-2.0f, 0.0f, 1.0f), upright, one));
        Activate(room, true);
        // No frame has been stepped since the room was switched on, so the objects must have been
        // spawned by the activation itself.
        Trace("modifier 3 %d, active: %s", markerModifier, PlacedText(room).c_str());
        Activate(room, false);
        arena.StepFrames(1);
        // The count is of marker components left under the room. A crate that outlived the root
        // would raise it above 1.
        Trace("modifier 3 %d, inactive: %s, crates %d", markerModifier, PlacedText(room).c_str(),
              room->GetComponentsInChildren<MarkerComponent>(true)->GetLength());
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

// One activation in each of the two passes gives the missing prefab's error twice. The missing
// entry adds no child and does not disturb the position of the others.
TEST_F(RoomTests, PlacedObjectsSpawnEachActivationSkippingAMissingPrefab)
{
    const ArenaRun run = Run(&PlacedObjects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> logged;
    for (const std::string& entry : ScenarioLog(run))
        logged.push_back(entry.substr(entry.find(' ') + 1));
    const std::vector<std::string> errors(2, "error Placed object: no prefab NoSuchPrefab in Rooms/");
    EXPECT_EQ(logged, errors);
    // Only the first crate's marker goes with modifier 3; only the entry
    // anchor's marker is left once the placed objects are gone.
    const std::vector<std::string> expected = {
        "0 modifier 3 0, active: Placed Objects: Placed 0 at (2.00, 0.00, 1.00) marker 1 Placed 2 at (-2.00, 0.00, "
        "1.00) marker 1",
        "1 modifier 3 0, inactive: no root, crates 1",
        "2 modifier 3 1, active: Placed Objects: Placed 0 at (2.00, 0.00, 1.00) marker 0 Placed 2 at (-2.00, 0.00, "
        "1.00) marker 1",
        "3 modifier 3 1, inactive: no root, crates 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Roll and free actions --------------------------------------------------------------

void RollAndActions(GameArena& arena)
{
    // Checks two rules that need neither an active room nor a frame, so all traces carry frame 0
    // and the destroyed rooms are dealt with by the single step at the end.
    RoomWorld world;
    // Each call's chance; the first answer sticks in a combat room.
    for (int32_t category : {0, 1})
    {
        for (float first : {1.0f, 0.0f})
        {
            Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f), category);
            std::string answers;
            // The second chance is the opposite of the first. Starting with 1, a room that rolled
            // anew each time would give "101", while one that keeps its answer gives "111";
            // starting with 0 it is "010" against "000".
            for (float chance : {first, 1.0f - first, first})
                answers += std::to_string(room->RollOnce(chance));
            Trace("roll, category %d, first chance %.0f: %s", category, static_cast<double>(first), answers.c_str());
            NuvraEngine::Object::Destroy(room->get_gameObject());
        }
    }
    // One room state and the values for the free-action check.
    struct ActionCase
    {
        int32_t category;
        int32_t kind;
        bool completed;
        bool held;
    };
    // Each kind of room that allows actions is tried open, completed and held, so either flag is
    // shown to be enough to refuse. The last two rows are open rooms of other kinds and are
    // refused anyway.
    const ActionCase cases[] = {
        {0, 0, false, false}, {0, 0, true, false}, {0, 0, false, true}, {1, 14, false, false},
        {1, 14, true, false}, {1, 14, false, true}, {1, 3, false, false}, {2, 13, false, false},
    };
    for (const ActionCase& test : cases)
    {
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f), test.category);
        room->get_Data()->Kind = test.kind;
        // Sets the state directly instead of calling Complete, so no completion work runs and the
        // check sees just the flag.
        room->set_IsCompleted(test.completed);
        room->set_HeldByEvent(test.held);
        Trace("actions, category %d kind %d completed %d held %d: %d", test.category, test.kind, test.completed,
              test.held, room->IsOpenForActions());
        NuvraEngine::Object::Destroy(room->get_gameObject());
    }
    arena.StepFrames(1);
}

// Outside a combat room the roll fails even with a chance of 1. Being open is not enough for free
// actions either: category 1 needs kind 14, and kind 3 is refused.
TEST_F(RoomTests, TheRollIsMadeOnceInCombatRoomsAndFreeActionsNeedAnOpenCombatOrKindFourteenRoom)
{
    const ArenaRun run = Run(&RollAndActions);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 roll, category 0, first chance 1: 111",
        "0 roll, category 0, first chance 0: 000",
        "0 roll, category 1, first chance 1: 000",
        "0 roll, category 1, first chance 0: 000",
        "0 actions, category 0 kind 0 completed 0 held 0: 1",
        "0 actions, category 0 kind 0 completed 1 held 0: 0",
        "0 actions, category 0 kind 0 completed 0 held 1: 0",
        "0 actions, category 1 kind 14 completed 0 held 0: 1",
        "0 actions, category 1 kind 14 completed 1 held 0: 0",
        "0 actions, category 1 kind 14 completed 0 held 1: 0",
        "0 actions, category 1 kind 3 completed 0 held 0: 0",
        "0 actions, category 2 kind 13 completed 0 held 0: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The run services -------------------------------------------------------------------

void ThroughTheRunServices(GameArena& arena)
{
    // Has to come first: the world puts the recording services in place, and InstallServices then
    // replaces them. The other way round the calls below would end in the recorders.
    RoomWorld world;
    // The game's own services in place of the recording ones.
    LevelDatabase::InstallServices();
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    Activate(room, true);
    arena.StepFrames(1);
    room->Complete();
    Trace("complete: completed %d, identifiers %s / %s", room->get_IsCompleted(), Utf8(room->get_IdentifierA()).c_str(),
          Utf8(room->get_IdentifierB()).c_str());
    // Puts the completed room back into its fight state, so that CompleteNow has something to
    // complete.
    room->ReleaseHold(false, false);
    Trace("release hold: completed %d", room->get_IsCompleted());
    room->CompleteNow();
    // The one Take in this scenario, so its line holds the reports of all three calls in order:
    // cleared, back to fighting, cleared again.
    Trace("complete now: completed %d, %s", room->get_IsCompleted(), Joined(world.m_Neighbours.Take()).c_str());
}

// All lines are at frame 1, so the three calls take effect at once. The identifiers show that the
// room's own properties answer with the game's services installed.
TEST_F(RoomTests, TheGamesRunServicesRunTheRoomsOwnCompletion)
{
    const ArenaRun run = Run(&ThroughTheRunServices);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 complete: completed 1, identifiers Rooms/ / Combat 1",
        "1 release hold: completed 0",
        "1 complete now: completed 1, player room clear 1; clear hud 0; player room clear 0; fight hud 0; player "
        "room clear 1; clear hud 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
