// The entity registry's queries: pruning destroyed entries while it scans,
// the strict horizontal radius, the excluded enemy, the cone's default
// distance and its entry at the query's own position, whom enemies chase,
// rooms shown one at a time, the oldest limited object, the camera found
// again after a scene load; and the radius and cone queries against a
// plain reference over random sets.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Each scenario is a free function run inside a game arena: it builds a small core, places named
// objects, queries the entity registry and records answers with Trace. The TEST_F after it starts
// that scenario through Run, then compares exit code, error log and trace with fixed expectations.
// Object names serve as identities, so a result list becomes one line of text whose order counts
// too. The number leading each expected line is the count of frames the scenario has stepped so
// far, so adding or moving a StepFrames call changes the expected text. Destroy takes effect once
// a frame has passed, whereas DestroyImmediate acts at once.
class EntityRegistryTests : public CoreArenaTest
{
};

// The name is the object's identity in these tests: Names prints it and GameObject::Find looks it
// up, so objects that must be told apart need different names.
GameObject* Place(const std::string& name, float x, float y, float z)
{
    GameObject* object = GameObject::New(NewString(name.c_str()));
    object->get_transform()->set_position(Vector3(x, y, z));
    return object;
}

// Builds an enemy on its own new object. The same object serves as its root, which is where the
// radius queries take the position from; RadiusAcrossReads replaces that root later to separate
// the two.
EnemyCharacter* AddEnemy(EntityRegistry* registry, const std::string& name, float x, float y, float z, float radius)
{
    GameObject* object = Place(name, x, y, z);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->radius = radius;
    // Comes last, once root and radius are filled in, because the radius queries read both for the
    // enemies they scan.
    enemy->SetRegistered(true);
    return enemy;
}

// Turns a result list into one line, in list order, with single spaces between names. An empty
// list gives "-", so an empty answer is visible in a trace and the random reference has to
// substitute the same dash before comparing.
template <class T>
std::string Names(System::Collections::Generic::List<T*>* list)
{
    std::string names;
    for (int32_t index = 0; index < list->GetCount(); ++index)
    {
        NuvraEngine::Object* entry = (*list)[index];
        // Component lists, such as enemies and rooms, are printed by the name of the object that
        // carries the component; lists of plain game objects use the entry itself.
        if constexpr (std::is_base_of_v<NuvraEngine::Component, T>)
            entry = (*list)[index]->get_gameObject();
        names += (names.empty() ? "" : " ") + Utf8(entry->get_name());
    }
    return names.empty() ? "-" : names;
}

void RadiusQueries(GameArena& arena)
{
    FakeServices fakes;
    // Enemies set themselves up only beside a flow controller.
    MakeCore({.m_FlowController = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    AddEnemy(registry, "a", 1, 0, 0, 0.5f);
    // The two objects destroyed below sit next to each other in the list, so a scan that stepped
    // past the entry following a removal would leave the second one behind.
    EnemyCharacter* gone1 = AddEnemy(registry, "gone1", 0, 0, 0, 1);
    EnemyCharacter* gone2 = AddEnemy(registry, "gone2", 0, 0, 0, 1);
    AddEnemy(registry, "b", 0, 50, 1, 0.5f);  // far above: height never matters
    AddEnemy(registry, "edge", 2.5f, 0, 0, 1); // exactly at radius + extra: left out
    // With its own radius of 0.5 and the extra 1.5, this enemy is reached below 2.0. It stands 1.5
    // away, so it is in: 2.25 < 4. For "edge" the sums are equal, 2.5 against 1 + 1.5, and 6.25 <
    // 6.25 fails.
    EnemyCharacter* c = AddEnemy(registry, "c", 0, 0, -1.5f, 0.5f);
    NuvraEngine::Object::DestroyImmediate(gone1->get_gameObject());
    NuvraEngine::Object::DestroyImmediate(gone2->get_gameObject());
    // Passing nullptr as the first argument excludes nobody.
    Trace("near (0,0,0) +1.5: %s", Names(registry->GetEnemiesInRadius(nullptr, 0, 0, 0, 1.5f)).c_str());
    // Reads the whole list after the query: "edge" is still there, since being out of range does
    // not take an enemy off the list, and the order of the survivors is unchanged.
    Trace("pruned: %s", Names(registry->GetEnemies()).c_str());
    Trace("without c: %s", Names(registry->GetEnemiesInRadius(c, 0, 0, 0, 1.5f)).c_str());
    NuvraEngine::Object::DestroyImmediate(c->get_gameObject());
    // A destroyed exclude removes nothing more (it was pruned as dead).
    Trace("exclude gone: %s", Names(registry->GetEnemiesInRadius(c, 0, 0, 0, 1.5f)).c_str());
    // Here "edge" comes in, as 2.5 is less than 3. "b" stays in at height 50, so this query
    // measures horizontally too.
    Trace("strict near radius 3: %s", Names(registry->GetEnemiesNear(0, 0, 0, 3)).c_str());
    arena.StepFrames(1);
}

TEST_F(EntityRegistryTests, RadiusQueriesPruneTheDeadAreStrictAndHorizontalAndLeaveTheExcludedOut)
{
    const ArenaRun run = Run(&RadiusQueries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The lines must match in number, order and text. "c" is missing from the last two because its
    // object was destroyed before those queries.
    const std::vector<std::string> expected = {
        "0 near (0,0,0) +1.5: a b c",       "0 pruned: a b edge c", "0 without c: a b",
        "0 exclude gone: a b",              "0 strict near radius 3: a b edge",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ConeAndTargets(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // The four objects other than "here" lie at angles of 0, 0, 45 and 180 degrees from the
    // forward direction (0, 0, 1) and at different distances, so each one tests a different reason
    // for being kept or dropped.
    registry->AddProjectileObject(Place("ahead", 0, 0, 900));
    registry->AddProjectileObject(Place("beyond", 0, 0, 1001));
    registry->AddProjectileObject(Place("side", 10, 0, 10));    // 45 degrees off
    registry->AddProjectileObject(Place("here", 0, 5, 0));      // at the query's own position
    registry->AddProjectileObject(Place("behind", 0, 0, -5));
    // The last two arguments are the full cone angle and the distance. A distance of 0 selects the
    // default, which must reach 900 but not 1001. Half of 60 is 30 degrees, so "side" at 45 is
    // dropped.
    Trace("cone 0: %s", Names(registry->GetProjectileObjectsInCone(0, 0, 0, 0, 0, 1, 60, 0)).c_str());
    // Half of 91 is 45.5, which just admits "side" at 45 degrees; its distance of about 14.1 is
    // within 20. "ahead" has the right direction but lies far beyond the limit.
    Trace("cone 91 short: %s", Names(registry->GetProjectileObjectsInCone(0, 0, 0, 0, 0, 1, 91, 20)).c_str());
    // The direction points straight up and so has no horizontal part. "side" and "behind" are both
    // within 20 and still fall outside, while "here" is returned whatever the direction, as it has
    // no horizontal offset to measure an angle from.
    Trace("cone narrow up: %s", Names(registry->GetProjectileObjectsInCone(0, 0, 0, 0, 1, 0, 1, 20)).c_str());
    // Players are at the origin; the decoy is farther than the player.
    registry->set_DecoyTarget(Place("decoy", 10, 0, 0));
    GameObject* player = registry->GetPlayerObject();
    player->get_transform()->set_position(Vector3(1, 0, 0));
    // Both characters get the same layout: their player object 1 unit from the query point and the
    // decoy 10 units away. The different answers therefore come from the selected character and
    // not from distance.
    for (int32_t character : {0, 1})
    {
        registry->set_SelectedCharacter(character);
        // GetPlayerObject follows the selected character, so the position has to be set again
        // after each switch; otherwise the second player object would stay where it started.
        registry->GetPlayerObject()->get_transform()->set_position(Vector3(1, 0, 0));
        Trace("character %d chases %s", character, Utf8(registry->GetTargetNear(0, 0, 0)->get_name()).c_str());
    }
    registry->set_SelectedCharacter(0);
    registry->ClearDecoyTarget(registry->GetDecoyTarget());
    // Asked from x = 9, where the decoy object is 1 unit away and the player 8. The answer is
    // still the player, which shows that the decoy's object no longer counts once cleared,
    // although it still stands in the scene.
    Trace("no decoy: %s", Utf8(registry->GetTargetNear(9, 0, 0)->get_name()).c_str());
    arena.StepFrames(1);
}

TEST_F(EntityRegistryTests, TheConeUsesItsDefaultDistanceAndKeepsItsOwnPositionAndTheDecoyWinsForCharacterOne)
{
    const ArenaRun run = Run(&ConeAndTargets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 cone 0: ahead here",
        "0 cone 91 short: side here",
        "0 cone narrow up: here",
        "0 character 0 chases Player 0",
        "0 character 1 chases decoy",
        "0 no decoy: Player 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Covers three list behaviours in turn: showing one room, taking the oldest limited object, and
// clearing the run lists. Later steps depend on the entries left by earlier ones, so their order
// matters.
void RoomsAndLimitedObjects(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const auto addRoom = [&](const char* name, int32_t index) {
        Room* room = Place(name, 0, 0, 0)->AddComponent<Room>();
        room->roomIndex = index;
        registry->AddRoom(room);
    };
    addRoom("r1", 1);
    addRoom("r2", 2);
    // A second room with index 2 shows what a duplicate does: the first in list order is shown and
    // this one is switched off with the rest.
    addRoom("r2 again", 2);
    // Prints the state of the three rooms in a fixed order, so "off on off" means that r2 alone is
    // active.
    const auto shown = [&](const char* step) {
        std::string active;
        for (const char* name : {"r1", "r2", "r2 again"})
        {
            // Find answers active objects only.
            active += Obj<GameObject>(GameObject::Find(NewString(name))) ? " on" : " off";
        }
        Trace("%s:%s", step, active.c_str());
    };
    registry->ShowOnlyRoom(2);
    shown("show 2");
    // No room has index 7. Nothing is shown in that case, and the room that was visible is hidden
    // as well.
    registry->ShowOnlyRoom(7);
    shown("show 7");
    // All rooms are inactive at this point, so the answer has to come from the registry's own
    // list; GameObject::Find would not see r2.
    Trace("find 2: %s", Utf8(registry->FindRoomObject(2)->get_name()).c_str());
    // The oldest limited object: a retired one is passed over; an entry
    // without the component is dropped alone and ends the take.
    const auto addLimited = [&](const char* name, bool withComponent, bool retired) {
        // Three kinds of entry come from the two flags: without the component, with a pinned one
        // (the "retired" case), and with a component that can be taken. The retired flag has no
        // effect when withComponent is false.
        GameObject* object = Place(name, 0, 0, 0);
        if (withComponent && retired)
            object->AddComponent<EnemyRemains>()->Pin();
        else if (withComponent)
            object->AddComponent<EnemyRemains>();
        return registry->AddLimitedObject(object);
    };
    // The order of these calls sets the age of the entries, and the take works from the oldest on.
    addLimited("bare", false, false);
    addLimited("retired", true, true);
    addLimited("fresh", true, false);
    // AddLimitedObject returns the length of the list after adding, here 4.
    Trace("count %d", addLimited("fresh again", true, false));
    // Meets "bare" first. That entry leaves the list and the call returns null without going on to
    // "fresh", so 4 entries become 3 and nothing is taken. A caller cannot read null as meaning
    // that the list is empty.
    GameObject* taken = registry->TakeOldestLimitedObject();
    Trace("first take: %s, left %d", taken != nullptr ? "something" : "none", registry->limitedObjects->GetCount());
    // Now "retired" is the oldest. It is passed over but keeps its place, and "fresh" is removed
    // and returned, leaving "retired" and "fresh again".
    taken = registry->TakeOldestLimitedObject();
    Trace("second take: %s, left %s", Utf8(taken->get_name()).c_str(), Names(registry->limitedObjects).c_str());
    // Tearing the run down destroys what the run lists hold; the named
    // objects found at start stay.
    arena.StepFrames(1);
    // Counted before the clear so the final line can compare. The extra check that the count is
    // above zero keeps two empty lists from passing as "kept".
    const int32_t named = registry->namedObjects->GetCount();
    registry->ClearRunLists();
    // The destroyed objects are gone only after a frame, so the lookups below must come after this
    // step.
    arena.StepFrames(1);
    Trace("cleared: rooms %d limited %d, r1 object %d, retired object %d, named kept %d",
          registry->rooms->GetCount(), registry->limitedObjects->GetCount(),
          static_cast<bool>(Obj<GameObject>(registry->FindRoomObject(1))),
          static_cast<bool>(Obj<GameObject>(GameObject::Find(NewString("retired")))),
          registry->namedObjects->GetCount() == named && named > 0);
}

TEST_F(EntityRegistryTests, RoomsShowOneAtATimeAndTheOldestLimitedObjectSkipsRetiredOnes)
{
    const ArenaRun run = Run(&RoomsAndLimitedObjects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 show 2: off on off", "0 show 7: off off off", "0 find 2: r2", "0 count 4",
        "0 first take: none, left 3", "0 second take: fresh, left retired fresh again",
        "2 cleared: rooms 0 limited 0, r1 object 0, retired object 0, named kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Walks through the conditions that decide whether a limited object gets a marker record, then
// looks records up, prunes them and tears them down. The console and level settings carry over
// from step to step, so each step switches off what the next must not depend on.
void MarkerRecords(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    DevConsole* console = DevConsole::get_Instance();
    // Eligibility is read from the remains' body when the object is added, so the flag is set
    // before AddLimitedObject. For a bare object the eligible argument is ignored.
    const auto addLimited = [&](const char* name, bool withComponent, bool eligible) {
        GameObject* object = Place(name, 0, 0, 0);
        if (withComponent)
            object->AddComponent<EnemyRemains>()->body->level2Tracked = eligible;
        registry->AddLimitedObject(object);
        return object;
    };
    // Lists the records in order and prints "(gone)" for one whose target no longer exists. The
    // target is asked for its name only after IsTargetAlive, as a destroyed one has no object to
    // name.
    const auto records = [&](const char* step) {
        std::string names;
        for (int32_t index = 0; index < registry->markerRecords->GetCount(); ++index)
        {
            MarkerRecord* record = (*registry->markerRecords)[index];
            names += " " + (record->IsTargetAlive() ? Utf8(record->target->get_gameObject()->get_name()) : "(gone)");
        }
        Trace("%s:%s", step, names.empty() ? " -" : names.c_str());
    };
    // Level 1 without a forced marker room: no records.
    GameFlowController::set_CurrentLevel(1);
    addLimited("level 1", true, true);
    // The level stays 1 and a room is forced, but its name is not that of a marker room, so this
    // object gets no record either.
    console->ForceRoom = true;
    console->ForcedRoomName = NewString("Plain Hall");
    addLimited("plain room", true, true);
    records("level 1");
    // A forced room named as a marker room, the forced level 2 and level 2
    // itself each mark eligible objects; others and bare objects get none.
    console->ForcedRoomName = NewString("Big Marker Hall");
    // The current level is still 1, so this record can come only from the forced room's name.
    GameObject* roomMarked = addLimited("marker room", true, true);
    // The forced room is switched off before the forced level is tried; if it stayed on, the next
    // record would prove nothing about the level.
    console->ForceRoom = false;
    console->ForceLevel = true;
    console->ForcedLevel = 2;
    addLimited("forced 2", true, true);
    console->ForceLevel = false;
    // Reached with both console overrides off, so the records from here on depend on the current
    // level alone.
    GameFlowController::set_CurrentLevel(2);
    GameObject* kept = addLimited("level 2", true, true);
    addLimited("not eligible", true, false);
    addLimited("bare", false, true);
    GameObject* late = addLimited("late", true, true);
    records("marked");
    EnemyRemains* keptComponent = kept->GetComponent<EnemyRemains>();
    // The lookup is by component. The Transform used for the unknown case belongs to "marker
    // room", an object that does have a record, yet it finds nothing because the record's target
    // is the EnemyRemains and not its Transform.
    MarkerRecord* found = registry->FindMarkerRecord(keptComponent);
    Trace("find: %s, unknown %d", Utf8(found->target->get_gameObject()->get_name()).c_str(),
          registry->FindMarkerRecord(roomMarked->get_transform()) != nullptr);
    // Pruning: the two first records, whose objects are gone, go together;
    // a gone object whose marker still stands keeps its record.
    GameObject* markerObject = Place("marker", 0, 0, 0);
    GameObject* secondObject = Place("second", 0, 0, 0);
    // Gives the "late" record a live marker, which is what will keep it after its target is
    // destroyed. The second object goes to the "level 2" record instead, so the teardown has one
    // of each to destroy.
    registry->FindMarkerRecord(late->GetComponent<EnemyRemains>())->marker = markerObject->get_transform();
    found->secondObject = secondObject->get_transform();
    for (const char* name : {"marker room", "forced 2", "late"})
        NuvraEngine::Object::Destroy(GameObject::Find(NewString(name)));
    // Without this frame the three targets would still be alive when the records are pruned.
    arena.StepFrames(1);
    // Four records become two: "marker room" and "forced 2" are neighbours and both go, "level 2"
    // has a live target, and "late" stays for its marker and prints as "(gone)".
    registry->PruneMarkerRecords();
    records("pruned");
    // Tearing down destroys the records' marker and second objects.
    registry->ClearPickupLists();
    // Gives the teardown's destroyed objects a frame to go before they are looked up by name.
    arena.StepFrames(1);
    Trace("cleared: records %d, limited %d, marker %d, second %d", registry->markerRecords->GetCount(),
          registry->limitedObjects->GetCount(), static_cast<bool>(Obj<GameObject>(GameObject::Find(NewString("marker")))),
          static_cast<bool>(Obj<GameObject>(GameObject::Find(NewString("second")))));
}

TEST_F(EntityRegistryTests, EligibleLimitedObjectsGetMarkerRecordsOnTheMarkerLevelsWhichPruneAndTearDown)
{
    const ArenaRun run = Run(&MarkerRecords);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 level 1: -",
        "0 marked: marker room forced 2 level 2 late",
        "0 find: level 2, unknown 0",
        "1 pruned: level 2 (gone)",
        "2 cleared: records 0, limited 0, marker 0, second 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Gives the room's own index and its record's index different values, so the result tells which of
// them RemoveRoomByIndex compares.
void RoomsByRecordIndex(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const auto addRoom = [&](const char* name, int32_t roomIndex, int32_t dataIndex, bool withData) {
        Room* room = Place(name, 0, 0, 0)->AddComponent<Room>();
        room->roomIndex = roomIndex;
        if (withData)
        {
            room->data = Nuvra::Vorpex::New<RoomData>();
            room->data->Index = dataIndex;
        }
        registry->AddRoom(room);
    };
    // The record's index decides, not the room's own; a room without a
    // record never matches.
    addRoom("no record", 4, 0, false);
    // Its own index is 1 but its record says 4, so this is the room that goes. "no record" comes
    // earlier and has 4 as its own index, and is passed over.
    addRoom("first 4", 1, 4, true);
    addRoom("second 4", 4, 4, true);
    registry->RemoveRoomByIndex(4);
    // No record has index 9: the call changes nothing and raises no error.
    registry->RemoveRoomByIndex(9);
    arena.StepFrames(1);
    // "second 4" also has record index 4 and stays, so one call removes a single room. The object
    // lookup confirms that the room's object was destroyed and not merely taken off the list.
    Trace("left %s; first 4 object %d", Names(registry->rooms).c_str(),
          static_cast<bool>(Obj<GameObject>(GameObject::Find(NewString("first 4")))));
}

TEST_F(EntityRegistryTests, RemoveRoomByIndexDestroysTheFirstRoomWhoseRecordHasTheIndex)
{
    const ArenaRun run = Run(&RoomsByRecordIndex);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {"1 left no record second 4; first 4 object 0"};
    EXPECT_EQ(run.m_Trace, expected);
}

// Checks that the registry does not go on handing out a camera component it found earlier once
// that component has been destroyed.
void CameraAfterSceneLoad(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* camera = GameObject::Find(NewString(Names::kCameraObject));
    camera->AddComponent<GameCamera>();
    // This first request lets the registry find the rig before the scene change, so the later
    // request starts with an earlier answer that has gone stale.
    GameCamera* first = registry->get_GameCamera();
    Trace("camera %d", first != nullptr);
    // The rig keeps its object across scene loads, so it goes the way the
    // shutdown takes it; the arena scene brings a new camera object, which
    // gets its rig the way the scene would hold it.
    first->OnApplicationQuit();
    NuvraEngine::Object::Destroy(camera);
    NuvraEngine::Application::LoadLevelByName(NewString("Arena"));
    // The new scene's objects have to exist before the camera is looked up by name again.
    arena.StepFrames(2);
    GameObject* fresh = GameObject::Find(NewString(Names::kCameraObject));
    fresh->AddComponent<GameCamera>();
    GameCamera* again = registry->get_GameCamera();
    // The raw pointer in first stays non-null after the destruction; wrapping it in Obj is what
    // tests whether the component still lives. Comparing the object with fresh rules out an answer
    // from the old scene.
    Trace("old gone %d, found again %d, on the new object %d", !Obj<GameCamera>(first), again != nullptr,
          again != nullptr && again->get_gameObject() == fresh);
}

TEST_F(EntityRegistryTests, TheCameraIsFoundAgainAfterASceneLoadDestroyedIt)
{
    const ArenaRun run = Run(&CameraAfterSceneLoad);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run)) << ::testing::PrintToString(run.m_Trace);
    // The reloaded arena brings its effect spawner again; the second one removes itself.
    // It goes with a warning, not an error; this log holds errors only.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {"1 camera 1", "3 old gone 1, found again 1, on the new object 1"};
    EXPECT_EQ(run.m_Trace, expected);
}

// The reference the queries must agree with: the same tests over plain
// arrays of positions.
// More enemies than one position read carries, with destroyed ones at the
// ends of the reads and one placed through a parent: the same enemies in
// list order as entry-by-entry reads give. A root destroyed under a live
// enemy raises, and nothing after it is pruned first.
void RadiusAcrossReads(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Keeps every enemy, destroyed ones included, in order of creation, so the registry's list can
    // be rebuilt below with each entry at its original index.
    std::vector<EnemyCharacter*> made;
    for (int index = 0; index < 150; ++index)
        made.push_back(AddEnemy(registry, std::to_string(index), float(index % 3), 0, float(index % 5) - 2, 0.5f));
    // Placed at the origin through a parent 100 units off.
    GameObject* holder = Place("holder", -100, 0, 0);
    made[70]->get_transform()->set_parent(holder->get_transform());
    // World x is -100 + 100 = 0. The local value is written after the parent is set, since it is
    // relative to that parent.
    made[70]->get_transform()->set_localPosition(Vector3(100, 0, 0));
    // Index 0 and 149 are the two ends of the list; the others sit around 64 and 128. Runs such as
    // 63, 64, 65 also check removal of neighbouring entries.
    for (int index : {0, 63, 64, 65, 127, 128, 149})
        NuvraEngine::Object::DestroyImmediate(made[index]->get_gameObject());
    // A destroyed enemy takes itself off the list; put the destroyed ones
    // back in their places, as a scan meets entries destroyed meanwhile.
    System::Collections::Generic::List<EnemyCharacter*>* listed = registry->GetEnemies();
    listed->Clear();
    for (EnemyCharacter* enemy : made)
        listed->Add(enemy);
    std::string expected;
    for (int index = 1; index < 149; ++index)
    {
        // The loop bounds already leave out 0 and 149, so just the five inner destroyed indices
        // are tested here.
        const bool dead = index == 63 || index == 64 || index == 65 || index == 127 || index == 128;
        // Without the parent, enemy 70 would stand at x = 1, z = -2, where 1 + 4 is above the
        // limit of 2.25. At the origin it is a hit, so its presence in the result depends on the
        // world position being read.
        const float dx = index == 70 ? 0.0f : float(index % 3), dz = index == 70 ? 0.0f : float(index % 5) - 2;
        // The reach is the enemy's 0.5 plus the extra 1.0. Enemy 1 at (1, -1) gives 2 < 2.25 and
        // is in; enemy 2 at (2, 0) gives 4 and is out.
        if (!dead && dx * dx + dz * dz < 1.5f * 1.5f)
            expected += (expected.empty() ? "" : " ") + std::to_string(index);
    }
    const std::string got = Names(registry->GetEnemiesInRadius(nullptr, 0, 0, 0, 1.0f));
    arena.Expect(got == expected, "the query matches the reference across reads");
    arena.Expect(got.find(" 70 ") != std::string::npos, "the parented enemy is found at its world position");
    // 150 entries less the 7 destroyed ones leaves 143.
    Trace("left after pruning %d", registry->GetEnemies()->GetCount());

    // An enemy whose root object is gone, before a destroyed enemy.
    GameObject* root = Place("root", 0, 0, 0);
    EnemyCharacter* orphan = AddEnemy(registry, "orphan", 0, 0, 0, 0.5f);
    orphan->settings->root = root;
    // The root is alive at this point, so this query completes; the one below differs in that the
    // root has been destroyed.
    registry->GetEnemiesInRadius(nullptr, 0, 0, 0, 1.0f);
    EnemyCharacter* after = AddEnemy(registry, "after", 0, 0, 0, 0.5f);
    NuvraEngine::Object::DestroyImmediate(root);
    NuvraEngine::Object::DestroyImmediate(after->get_gameObject());
    // Destroying the enemy took it off the list, so it is put back behind the orphan. With those
    // two the list has 143 + 2 = 145 entries.
    registry->AddEnemy(after);
    Trace("listed before the raise %d", registry->GetEnemies()->GetCount());
    Trace("gone root: %s", Raised([&] { registry->GetEnemiesInRadius(nullptr, 0, 0, 0, 1.0f); }).c_str());
    // Still 145: the exception came at the orphan, before the scan reached the destroyed entry
    // behind it, so that entry was not pruned.
    Trace("listed after the raise %d", registry->GetEnemies()->GetCount());
    arena.StepFrames(1);
}

TEST_F(EntityRegistryTests, RadiusQueryAcrossPositionReadsKeepsOrderPruningAndTheRaiseOfAGoneRoot)
{
    const ArenaRun run = Run(&RadiusAcrossReads);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 left after pruning 143",
        "0 listed before the raise 145",
        "0 gone root: System.NullReferenceException",
        "0 listed after the raise 145",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// One enemy of the random set as the reference sees it. The height is passed to the registry as
// well but left out of the reference's distances, so a query that used it would produce
// mismatches.
struct Point
{
    float x, y, z, radius;
};

void RandomSetsAgainstReference(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    int mismatches = 0, hits = 0;
    // Fixed seeds make a failure repeatable with the same standard library. Each seed gives one
    // set of 60 points and 20 queries, 100 queries in all.
    for (uint32_t seed : {1u, 7u, 42u, 1234u, 99991u})
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> spread(-30.0f, 30.0f), size(0.2f, 2.0f), angle(5.0f, 180.0f);
        // Names restart at 0 for each seed, so entries left from the previous set would appear in
        // the results under the same numbers.
        registry->ClearRunLists();
        std::vector<Point> points;
        for (int index = 0; index < 60; ++index)
        {
            const Point point{spread(random), spread(random), spread(random), size(random)};
            points.push_back(point);
            // The same position goes in twice, as an enemy for the radius query and as a
            // projectile object for the cone, so one array of points serves both references.
            AddEnemy(registry, std::to_string(index), point.x, point.y, point.z, point.radius);
            registry->AddProjectileObject(Place(std::to_string(index), point.x, point.y, point.z));
        }
        for (int query = 0; query < 20; ++query)
        {
            // The extra radius falls between 1 and 10. Three times that is the cone's limit, so
            // the limit is never 0 and the default distance does not come into play here.
            const float qx = spread(random), qy = spread(random), qz = spread(random), extra = size(random) * 5;
            std::string expected;
            for (size_t index = 0; index < points.size(); ++index)
            {
                const float dx = points[index].x - qx, dz = points[index].z - qz;
                const float reach = points[index].radius + extra;
                // Strict, as in the fixed scenario: a point exactly at its reach is out. Indices
                // are added in ascending order, which is also the registry's list order.
                if (dx * dx + dz * dz < reach * reach)
                    expected += (expected.empty() ? "" : " ") + std::to_string(index);
            }
            const std::string got = Names(registry->GetEnemiesInRadius(nullptr, qx, qy, qz, extra));
            mismatches += got != (expected.empty() ? "-" : expected);
            // Counts radius queries with a non-empty expected answer; the cone results do not add
            // to it.
            hits += !expected.empty();
            // The cone, with its own square root and arc cosine.
            const Vector3 direction = Vector3(spread(random), 0, spread(random)).get_normalized();
            const float cone = angle(random), limit = extra * 3;
            expected.clear();
            for (size_t index = 0; index < points.size(); ++index)
            {
                const double dx = points[index].x - qx, dz = points[index].z - qz, h = dx * dx + dz * dz;
                // The distance limit is inclusive here, unlike the radius: a point exactly at the
                // limit goes on to the angle test.
                if (double(limit) * limit < h)
                    continue;
                // Rounding can push the quotient slightly past 1 for a point straight ahead, and
                // acos would then give NaN and drop it; the clamp prevents that.
                const double cosine = std::clamp((direction.x * dx + direction.z * dz) / std::sqrt(h), -1.0, 1.0);
                // The angle is converted to degrees and compared with half the cone, inclusively.
                // For a cone of 90, a point 45 degrees off the axis is the limit.
                if (std::acos(cosine) * 57.29578 <= cone / 2.0)
                    expected += (expected.empty() ? "" : " ") + std::to_string(index);
            }
            const std::string gotCone =
                Names(registry->GetProjectileObjectsInCone(qx, qy, qz, direction.x, 0, direction.z, cone, limit));
            if (gotCone != (expected.empty() ? "-" : expected))
            {
                ++mismatches;
                // Each cone mismatch leaves a line with both lists, which the test prints when it
                // fails. These lines come before the summary, so the summary stays last.
                Trace("seed %u cone: %s against %s", seed, gotCone.c_str(), expected.c_str());
            }
        }
    }
    Trace("mismatches %d, queries with hits %d", mismatches, hits);
    // Guards against a run in which both sides agree merely because nearly every answer is empty.
    arena.Expect(hits > 20, "the random sets hit something");
    arena.StepFrames(1);
}

TEST_F(EntityRegistryTests, RadiusAndConeQueriesAgreeWithAPlainReferenceOverRandomSets)
{
    const ArenaRun run = Run(&RandomSetsAgainstReference);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Must stop the test here, because back() on an empty trace is undefined.
    ASSERT_FALSE(run.m_Trace.empty());
    // The first 14 characters cover the frame number and a mismatch count of 0. The number of hits
    // after them is left open, as it depends on the random draws.
    EXPECT_EQ(run.m_Trace.back().substr(0, 14), "0 mismatches 0") << ::testing::PrintToString(run.m_Trace);
}
} // namespace
} // namespace Game::Testing
