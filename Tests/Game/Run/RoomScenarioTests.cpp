// The test combat room from activation to being left: its placed objects
// spawn, a stand-in spawner wakes its wave, the enemies fall at seeded
// moments and leave coins, the room completes and its reward comes from
// the pickup spawner, its lights fade, and leaving cashes the coins. The
// trace is a golden list and the same on two runs with the same seed.

#include "Tests/Game/Run/RoomFixture.h"

#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/ChargeDrop.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/PlacedObjectEntry.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/EnemyGroupEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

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

// The macro is a string literal that joins with the path at compile time, so the golden lists are
// read from the test source tree whatever the working directory is.
constexpr const char* kRoomGolden = NUVRA_GAME_TEST_SOURCE "/Run/RoomScenarioGolden.txt";
constexpr const char* kEncounterGolden = NUVRA_GAME_TEST_SOURCE "/Run/RoomEncounterScenarioGolden.txt";
// Seeded falls come by frame 90 at the latest, which leaves at least 150 frames for completion,
// the reward and the light fade to show in the trace.
constexpr int kFrames = 240;

// Adds nothing to CoreArenaTest; it gives these scenarios a suite name of their own.
class RoomScenarioTests : public CoreArenaTest
{
};

// Looks at direct children only and returns the first match, or null when there is none. Callers
// use the "Wave" result unchecked, so the combat layout must have a child of that name.
NuvraEngine::Transform* ChildNamed(NuvraEngine::Transform* parent, const char* name)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (Utf8(parent->GetChild(i)->get_gameObject()->get_name()) == name)
            return parent->GetChild(i);
    return nullptr;
}

// Stands in for the room spawner: it wakes the layout's wave and, once
// every enemy is down, starts the clear reward, completes the room and
// records what lies in it.
struct WaveNeighbours : RecordingRoomNeighbours
{
    // Replaces the recording version, so no "set up spawner" line appears among the taken calls;
    // the trace line below stands for it. The wave's transform is returned as the spawner
    // component, so the room gets a non-null one.
    NuvraEngine::Component* SetUpSpawner(Room* room) override
    {
        NuvraEngine::Transform* wave = ChildNamed(room->get_transform(), "Wave");
        for (int32_t i = 0; i < wave->get_childCount(); ++i)
            wave->GetChild(i)->get_gameObject()->SetActive(true);
        Trace("spawner: wave of %d", wave->get_childCount());
        return wave;
    }
};

// A null parent gives an empty text, the same as a parent without children.
std::string Names(NuvraEngine::Transform* parent)
{
    std::string text;
    for (int32_t i = 0; parent != nullptr && i < parent->get_childCount(); ++i)
        text += (i == 0 ? "" : ", ") + Utf8(parent->GetChild(i)->get_gameObject()->get_name());
    return text;
}

// The coin is made a child of the room, where leaving the room can find it. Kind 3 is the one
// RoomRun::AddResource writes down as money, so cashing the coin shows in the run's calls.
void CoinAt(Room* room, Vector3 at, int32_t amount)
{
    GameObject* object = GameObject::New(NewString("Coin"));
    object->get_transform()->set_position(at);
    object->get_transform()->set_parent(room->get_transform());
    MoneyDrop* coin = object->AddComponent<MoneyDrop>();
    coin->DropKind = 3;
    coin->Amount = amount;
    coin->Settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
    // Put down at rest, away from the player: only leaving collects it.
    coin->SkipLaunch = true;
}

void CombatRoomVisit(GameArena& arena)
{
    // The seed is set before anything can draw a number. Fall frames and coin counts come from
    // this one sequence, so an extra draw placed earlier would shift them and change the golden
    // trace.
    NuvraEngine::Random::set_seed(20261220);
    RoomWorld world;
    static WaveNeighbours neighbours;
    // Takes the place of the neighbours that RoomWorld's constructor has just installed, so this
    // has to come after world is built; world.m_Neighbours records nothing from here on.
    SetRoomNeighbours(&neighbours);
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    spawner->ItemPickupPrefabs = Nuvra::Vorpex::New<PickupSpawner::PrefabList>();
    GameObject* chest = GameObject::New(NewString("ItemPickup0_"));
    // The template stays far below the room and is not its child. The reward search further down
    // therefore cannot mistake it for the copy, whose name also ends in "(Clone)".
    chest->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    spawner->ItemPickupPrefabs->Add(chest);
    spawner->RoomCoinAllowanceByDifficulty = DifficultyInt(100);

    // The level builder's part: the room bound, its crates listed.
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    room->get_Data()->Variant = 1;
    // The crates must be listed before the room is activated, since activation is what spawns
    // them, at x -5 and 5.
    for (float x : {-5.0f, 5.0f})
        room->PlacedObjects->Add(PlacedObjectEntry::New(NewString("Rooms/"), NewString("Crate"),
                                                        Vector3(x, 0.0f, 5.0f),
                                                        NuvraEngine::Quaternion::get_identity(),
                                                        Vector3(1.0f, 1.0f, 1.0f)));
    // The room is made current before it is activated and begun, so code that asks the registry
    // for the current room during those steps gets this one.
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    room->get_gameObject()->SetActive(true);
    Trace("activated: placed %s; lights %s", Names(room->PlacedObjectsRoot->get_transform()).c_str(),
          Intensities(room).c_str());
    room->BeginRoom();
    room->OnPlayerEntered();
    Trace("begun: %s", ::testing::PrintToString(neighbours.Take()).c_str());

    NuvraEngine::Transform* wave = ChildNamed(room->get_transform(), "Wave");
    // One frame per wave child, under the child's own index, all drawn before the loop. This keeps
    // these draws together, ahead of the coin counts drawn as the enemies fall.
    std::vector<int> fallFrames;
    for (int32_t i = 0; i < wave->get_childCount(); ++i)
        fallFrames.push_back(NuvraEngine::Random::Range(20, 90));
    int standing = wave->get_childCount();
    bool rewardSeen = false;
    std::string lights = Intensities(room);
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        arena.StepFrames(1);
        // Enemies due on the same frame fall in child order, which also fixes the order of their
        // coin draws. With fall frames 25, 40 and 40, standing goes to 2 at frame 25, then to 1
        // and 0 within frame 40, and the clear below runs once, on the last of them.
        for (int32_t i = 0; i < wave->get_childCount(); ++i)
        {
            GameObject* enemy = wave->GetChild(i)->get_gameObject();
            if (fallFrames[i] != frame || !enemy->get_activeSelf())
                continue;
            const int32_t coins = NuvraEngine::Random::Range(1, 4);
            // The position is read while the enemy is still active, and its coins are put down
            // before it is switched off.
            const Vector3 at = enemy->get_transform()->get_position();
            for (int32_t c = 0; c < coins; ++c)
                CoinAt(room, at, 5);
            enemy->SetActive(false);
            --standing;
            Trace("%s down at %s, %d coins", Utf8(enemy->get_name()).c_str(), Position(at).c_str(), coins);
            if (standing == 0)
            {
                // The reward is started before the room completes, and the contents are recorded
                // last, when the coins of the final enemy already lie in the room.
                room->StartClearReward();
                room->Complete();
                room->RecordContents();
                Trace("cleared: completed %d, record cleared %d, %s", room->get_IsCompleted(),
                      room->get_Data()->IsCleared, ::testing::PrintToString(neighbours.Take()).c_str());
            }
        }
        // Compares the rounded texts, so a frame adds a line only when some light has changed at
        // two decimals; steady stretches add nothing to the golden list.
        if (const std::string now = Intensities(room); now != lights)
        {
            lights = now;
            Trace("lights %s", now.c_str());
        }
        // The reward is looked for after every step instead of right after the clear, because it
        // may appear in a later frame. The flag keeps it to one trace line.
        if (NuvraEngine::Transform* reward = ChildNamed(room->get_transform(), "ItemPickup0_(Clone)");
            !rewardSeen && reward != nullptr)
        {
            rewardSeen = true;
            Trace("reward ItemPickup0_(Clone) in the room at %s", Position(reward->get_position()).c_str());
        }
    }
    // Read right before leaving, so the difference is what StashContents itself cashes. At 5 a
    // coin, seven coins would show as +35.
    const int32_t before = world.m_Run.m_Resources[3];
    room->StashContents();
    Trace("left: money +%d (%s), kept drops %d", world.m_Run.m_Resources[3] - before,
          ::testing::PrintToString(world.m_Run.m_Calls).c_str(), room->get_Data()->DropRecords->GetCount());
    room->get_gameObject()->SetActive(false);
    // A frame passes after the room is switched off, so that a pending destruction can take effect
    // before Obj asks whether the placed root still exists.
    arena.StepFrames(1);
    Trace("inactive: placed root %d", Obj<GameObject>(room->PlacedObjectsRoot) ? 1 : 0);
    SetRoomNeighbours(nullptr);
}

// The room's own encounter as its spawner: the neighbours record the calls
// and hand the spawner's two entries to the real ones.
struct EncounterNeighbours : RecordingRoomNeighbours
{
    // The qualified call skips RecordingRoomNeighbours, which would answer with m_Spawner, and
    // reaches the base class's own set-up.
    NuvraEngine::Component* SetUpSpawner(Room* room) override { return RoomNeighbours::SetUpSpawner(room); }
    void HandClearToSpawner(Room* room) override
    {
        // Recorded before it is handed on, so this line stands ahead of the calls that the
        // resulting completion makes. The recording version is bypassed because it would complete
        // the room without the encounter.
        Record("clear to encounter");
        RoomNeighbours::HandClearToSpawner(room);
    }
};

// The combat room as an enemy-group room with a pending challenge: entering
// it sets up the encounter its layout carries, which spawns the group at the
// drop point and starts the fight (the challenge is created); the room
// completes once the group is dead, the fight-pending flag clears and the
// lights fade.
void CombatRoomEncounter(GameArena& arena)
{
    NuvraEngine::Random::set_seed(20261221);
    // The group's enemy reaches the player and combat services.
    FakeServices fakes;
    RoomWorld world;
    static EncounterNeighbours neighbours;
    // The neighbours are static and outlive one call of the scenario, so lines left by an earlier
    // one are dropped.
    neighbours.m_Calls.clear();
    SetRoomNeighbours(&neighbours);
    // The level data and the schedule with its enemy group are in place before the room begins,
    // because the encounter needs a group to spawn.
    GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    SpecialRoomSchedule* schedule = GameObject::New(NewString("Special Rooms"))->AddComponent<SpecialRoomSchedule>();
    schedule->enemyGroups->Add(EnemyGroupEntry::New(NewString("TestEnemyGroup")));

    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    RoomData* record = room->get_Data();
    // Kind 14 makes this an enemy-group room. The pending kind has to lie in the 0 to 4 that
    // CreateChallenge accepts; 1 gives the object "challenge 1", whose text shows up in the
    // recorded calls.
    record->Kind = 14;
    record->IsPending = true;
    record->PendingKind = 1;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    room->get_gameObject()->SetActive(true);
    room->BeginRoom();
    room->OnPlayerEntered();
    RoomEncounter* encounter = room->get_gameObject()->GetComponent<RoomEncounter>();
    Trace("begun: spawner is the layout's encounter %d, contents spawned %d, %s",
          room->get_Spawner() == encounter, record->RewardGiven, ::testing::PrintToString(neighbours.Take()).c_str());
    // The spawned enemies and their game objects are two lists read with the same index, so entry
    // i of one must belong to entry i of the other.
    for (int32_t i = 0; i < encounter->spawnedEnemies->GetCount(); ++i)
        Trace("group enemy %s at %s", Utf8((*encounter->spawnedEnemyObjects)[i]->get_name()).c_str(),
              Position((*encounter->spawnedEnemyObjects)[i]->get_transform()->get_position()).c_str());

    // A single frame for the whole group. It is drawn after the room has begun, so random numbers
    // used by the set-up come before it in the sequence.
    const int fallFrame = NuvraEngine::Random::Range(20, 90);
    bool completed = false;
    std::string lights = Intensities(room);
    for (int frame = 1; frame <= kFrames; ++frame)
    {
            arena.StepFrames(1);
        if (frame == fallFrame)
        {
            // The deaths are set between two frame steps, so the line below shows the room's state
            // before any further frame has run. Completion is looked for separately, after each
            // step.
            for (int32_t i = 0; i < encounter->spawnedEnemies->GetCount(); ++i)
                (*encounter->spawnedEnemies)[i]->isDead = true;
            Trace("group down; completed %d", room->get_IsCompleted());
        }
        // Traces the first frame on which the room is found complete, with the calls made since
        // the last Take; the local flag stops it from repeating.
        if (!completed && room->get_IsCompleted())
        {
            completed = true;
            Trace("completed: pending %d, waiting %d, %s", record->IsPending, encounter->waitingForClear,
                  ::testing::PrintToString(neighbours.Take()).c_str());
        }
        if (const std::string now = Intensities(room); now != lights)
        {
            lights = now;
            Trace("lights %s", now.c_str());
        }
    }
    // A clear handed over later finds the room done: nothing more happens.
    room->OnCleared();
    Trace("cleared again: %s", ::testing::PrintToString(neighbours.Take()).c_str());
    room->get_gameObject()->SetActive(false);
    arena.StepFrames(1);
    SetRoomNeighbours(nullptr);
}

TEST_F(RoomScenarioTests, TheCombatRoomsOwnEncounterSpawnsItsGroupAndCompletesTheRoomWhenTheGroupIsDead)
{
    // The scenario runs twice so that a trace that varies from run to run fails on the comparison
    // of the two, apart from a steady trace that merely differs from the golden list.
    const ArenaRun first = Run(&CombatRoomEncounter);
    const ArenaRun second = Run(&CombatRoomEncounter);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ScenarioLog(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kEncounterGolden,
                     "# The test combat room as an enemy-group room (kind 14) with a pending challenge of\n"
                     "# kind 1, on level 1 (cleared light 0.5): the layout's encounter spawns the group at\n"
                     "# the drop point and starts the fight, the group falls at a seeded frame, the room\n"
                     "# completes and clears its pending flag, the lights fade after a second.\n",
                     first.m_Trace);
}

// A clear that reaches the room while its group still stands (a challenge
// ended): the encounter completes the room at once and stops waiting, so
// the group falling later completes nothing again.
void CombatRoomClearedBeforeItsGroupFalls(GameArena& arena)
{
    FakeServices fakes;
    RoomWorld world;
    static EncounterNeighbours neighbours;
    neighbours.m_Calls.clear();
    SetRoomNeighbours(&neighbours);
    GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    SpecialRoomSchedule* schedule = GameObject::New(NewString("Special Rooms"))->AddComponent<SpecialRoomSchedule>();
    schedule->enemyGroups->Add(EnemyGroupEntry::New(NewString("TestEnemyGroup")));
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    room->get_Data()->Kind = 14;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    room->get_gameObject()->SetActive(true);
    room->BeginRoom();
    RoomEncounter* encounter = room->get_gameObject()->GetComponent<RoomEncounter>();
    // Five frames let the encounter settle with its group standing. The Take that follows throws
    // the set-up calls away, so the next list holds only what the clear causes.
    arena.StepFrames(5);
    neighbours.Take();
    room->OnCleared();
    Trace("cleared: completed %d, waiting %d, %s", room->get_IsCompleted(), encounter->waitingForClear,
          ::testing::PrintToString(neighbours.Take()).c_str());
    // The group dies after the room is already complete. Five more frames give an encounter that
    // still waited the chance to complete it again, which would show as extra calls.
    for (int32_t i = 0; i < encounter->spawnedEnemies->GetCount(); ++i)
        (*encounter->spawnedEnemies)[i]->isDead = true;
    arena.StepFrames(5);
    Trace("group down: %s", ::testing::PrintToString(neighbours.Take()).c_str());
    SetRoomNeighbours(nullptr);
}

TEST_F(RoomScenarioTests, AClearHandedToTheEncounterCompletesTheRoomOnceWhileItsGroupStands)
{
    const ArenaRun run = Run(&CombatRoomClearedBeforeItsGroupFalls);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    std::vector<std::string> lines;
    // Drops the frame number in front of each trace line, so "12 group down: {}" becomes "group
    // down: {}" and the expectation does not depend on frame counts. A line without a space would
    // stay whole, as npos + 1 wraps to 0.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // The hand-over comes first, then the two calls of the completion itself. The empty second
    // list proves that the group's later death completes nothing again.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "cleared: completed 1, waiting 0, { \"clear to encounter\", \"player room clear 1\", "
                         "\"clear hud 0\" }",
                         "group down: {}",
                     }));
}

// A charge orb lying in a room is neither recorded nor kept: leaving the
// room expires it, while the gem beside it is kept.
void LeavingWithAChargeOrb(GameArena& arena)
{
    FakeServices fakes;
    RoomWorld world;
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    room->get_gameObject()->SetActive(true);
    // The first argument serves only to deduce T: callers pass a typed null pointer that is never
    // read. It lets one body lay down drops of different classes.
    const auto lay = [room]<class T>(T*, const char* name, int32_t kind) {
        GameObject* object = GameObject::New(NewString(name));
        object->get_transform()->set_parent(room->get_transform());
        T* drop = object->AddComponent<T>();
        drop->DropKind = kind;
        drop->Amount = 1;
        // Set for both drops, so the orb's absence from the record cannot be put down to this
        // flag.
        drop->SaveWithRoom = true;
        drop->Settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
        drop->SkipLaunch = true;
        return object;
    };
    GameObject* orb = lay(static_cast<ChargeDrop*>(nullptr), "Orb", 11);
    lay(static_cast<Drop*>(nullptr), "Gem", 9);
    arena.StepFrames(2);
    room->RecordContents();
    Trace("recorded drops %d", room->get_Data()->DropRecords->GetCount());
    room->StashContents();
    // Lets the orb's removal take effect before Obj checks whether it still exists. The kept count
    // must still be 1, which shows that leaving does not enter the gem a second time.
    arena.StepFrames(1);
    Trace("left: kept drops %d, orb gone %d", room->get_Data()->DropRecords->GetCount(), !Obj<GameObject>(orb));
}

TEST_F(RoomScenarioTests, LeavingARoomExpiresItsChargeOrbAndKeepsTheOtherDrops)
{
    const ArenaRun run = Run(&LeavingWithAChargeOrb);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(lines, (std::vector<std::string>{"recorded drops 1", "left: kept drops 1, orb gone 1"}));
}

// Counts every direct child of that name instead of stopping at the first, so a prop spawned again
// on the revisit would show as 2.
int32_t CountChildrenNamed(Room* room, const char* name)
{
    int32_t count = 0;
    for (int32_t i = 0; i < room->get_transform()->get_childCount(); ++i)
        count += Utf8(room->get_transform()->GetChild(i)->get_gameObject()->get_name()) == name ? 1 : 0;
    return count;
}

// Non-combat rooms entered, left and entered again: the first entry sets
// up the layout's encounter for the record's kind, the second only
// revisits. Kind 6 leaves its prop and waits; kind 11 completes by itself;
// a modified kind 3 without a floor event planner logs and gets its plain item.
// A room that completes opens one way back to the map, kept for the revisit.
void RewardRoomsEnteredTwice(GameArena& arena)
{
    FakeServices fakes;
    RoomWorld world;
    LevelDatabase* database = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    GameObject* exitTemplate = GameObject::New(NewString("Exit Template"));
    exitTemplate->AddComponent<RoomExit>();
    // The template itself stays inactive. The exit counts below pass true to include inactive
    // objects, so an exit is counted whether or not it has been switched on.
    exitTemplate->SetActive(false);
    database->SpawnPrefabB = exitTemplate;
    struct Case
    {
        int32_t m_Kind;
        bool m_Modified;
    };
    float x = 0.0f;
    for (const Case& c : {Case{6, false}, Case{11, false}, Case{3, true}})
    {
        // Category 1 stands for a non-combat room here, as 0 is combat. The rooms are placed at x
        // 40, 80 and 120, so no two share a spot.
        Room* room = RoomWorld::PlaceCombatRoom(Vector3(x += 40.0f, 0.0f, 0.0f), 1);
        room->get_Data()->Kind = c.m_Kind;
        room->get_Data()->CardFlag = c.m_Modified;
        EntityRegistry::get_Instance()->set_CurrentRoom(room);
        room->get_gameObject()->SetActive(true);
        room->BeginRoom();
        // Gives a kind that completes by itself the time to do so before its state is traced; the
        // revisit waits just as long, so the two lines can be compared.
        arena.StepFrames(150);
        RoomEncounter* encounter = room->get_gameObject()->GetComponent<RoomEncounter>();
        // In these rooms the layout's encounter is expected as the RewardComponent, where the
        // enemy-group scenario finds it as the spawner.
        Trace("kind %d: the layout's encounter %d, props %d, contents spawned %d, completed %d, exits %d", c.m_Kind,
              room->RewardComponent == encounter, CountChildrenNamed(room, "RoomProp(Clone)"),
              room->get_Data()->RewardGiven, room->get_IsCompleted(),
              room->get_gameObject()->GetComponentsInChildren<RoomExit>(true)->GetLength());
        // Switching the same room off for a frame, then on and beginning it again is the revisit.
        // The record is kept, so the room can tell that it has been set up before.
        room->get_gameObject()->SetActive(false);
        arena.StepFrames(1);
        room->get_gameObject()->SetActive(true);
        room->BeginRoom();
        arena.StepFrames(150);
        Trace("kind %d again: encounters %d, props %d, completed %d, exits %d", c.m_Kind,
              room->get_gameObject()->GetComponents<RoomEncounter>()->GetLength(),
              CountChildrenNamed(room, "RoomProp(Clone)"), room->get_IsCompleted(),
              room->get_gameObject()->GetComponentsInChildren<RoomExit>(true)->GetLength());
        // The room is destroyed and a frame stepped before the next case, so its encounter and
        // exits are gone when the next room is placed.
        NuvraEngine::Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(RoomScenarioTests, ANonCombatRoomSetsUpItsEncounterOnTheFirstEntryOnly)
{
    const ArenaRun run = Run(&RewardRoomsEnteredTwice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // On the revisit the encounter and prop counts stay as they were and the opened exit is still
    // the only one. The completed flag reads 0 again for kinds 11 and 3, so a revisit does not
    // complete the room anew.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "kind 6: the layout's encounter 1, props 1, contents spawned 0, completed 0, exits 0",
                         "kind 6 again: encounters 1, props 1, completed 0, exits 0",
                         "kind 11: the layout's encounter 1, props 0, contents spawned 1, completed 1, exits 1",
                         "kind 11 again: encounters 1, props 0, completed 0, exits 1",
                         "kind 3: the layout's encounter 1, props 0, contents spawned 1, completed 1, exits 1",
                         "kind 3 again: encounters 1, props 0, completed 0, exits 1",
                     }));
    std::vector<std::string> errors;
    for (const std::string& entry : ScenarioLog(run))
        errors.push_back(entry.substr(entry.find(' ') + 1));
    // The whole log is compared, so the message must come exactly once: from the modified kind 3
    // room on its first entry, and not again on its second.
    EXPECT_EQ(errors, (std::vector<std::string>{"error Room encounter: a modified room without a floor event planner"}));
}

TEST_F(RoomScenarioTests, TheTestCombatRoomIsFoughtClearedPaidOutAndLeftTheSameWayEachSeededRun)
{
    const ArenaRun first = Run(&CombatRoomVisit);
    const ArenaRun second = Run(&CombatRoomVisit);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ScenarioLog(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    // Fall frames, coin counts, light changes and payout must all agree between the two runs
    // before the first is held against the golden list.
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kRoomGolden,
                     "# The test combat room on level 1 (cleared light 0.5): activation with two crates,\n"
                     "# the stand-in wave falling at seeded frames and leaving coins of 5, the clear\n"
                     "# reward (a level-1 reward chest) and completion, each frame the lights change, and\n"
                     "# the coins cashed without feedback when the room is left.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
