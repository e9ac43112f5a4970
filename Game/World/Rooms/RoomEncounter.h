#pragma once
// RoomEncounter: the controller of one room of a run. The room adds it to
// its own object when its encounter starts and sets it up for the room's
// kind; from then on the encounter completes the room once the enemy group
// it spawned is dead, and lowers the room's barrier once the room's
// collectable contents are gone. Its static operations place the room's
// drops, item pickups and prefabs at the current room's drop point.
//
//   encounter->StartCoroutine(encounter->WatchContentsRoutine());
//   RoomEncounter::SpawnDropRing(19, 8, false);    // x-1, z-1, x+1, z+1, x-2 ...
//   encounter->SpawnEnemyGroup(prefab);            // then waitingForClear = true
//
// The static spawn operations need a current room with a drop point: a room
// without one raises NullReferenceException, which the engine logs.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class EnemyCharacter;
class Room;
class RoomExit;
class SpawnGroup;
class TextReader;

// Raised once a combat room's layout is built.
class LayoutReadyEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(LayoutReadyEvent, System::MulticastDelegate)
public:
    void Invoke();
};

class RoomEncounter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomEncounter, NuvraEngine::ScriptBehaviour)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using IntArray = System::ArrayOf<int32_t>;

    // Drop kinds the reward rows exclude: on a first run, and while the
    // unlimited-keys upgrade makes key drops pointless.
    static constexpr int32_t kFirstRunExcludedKindA = 9;
    static constexpr int32_t kFirstRunExcludedKindB = 19;
    static constexpr int32_t kUpgradeExcludedKind = 1;
    // The drop-kind weight that the first-run gate takes out.
    static constexpr int32_t kFirstRunGatedWeight = 19;
    // Seconds before a room that does not wait for a fight completes.
    static constexpr float kCompletionDelay = 2.0f;
    // Seconds before the contents are gathered for the barrier's watch.
    static constexpr float kWatchDelay = 1.0f;

    // The fixed resources of the prefab kinds: 0 and 6, 1 and 2, 7.
    static constexpr const char* kPropResource = "Rooms/RoomProp";
    static constexpr const char* kMarkerPropResource = "Rooms/RoomMarkerProp";
    static constexpr const char* kPortalResource = "Rooms/RoomPortal";

    void ManagedConstructor() override;
    // Takes the room on and spawns its kind's contents once per record,
    // inside the record's seeded section; a room whose contents were
    // spawned before only completes. Kinds that wait for nothing complete
    // kCompletionDelay later; an enemy-group room completes when its group
    // is dead. A modified room (the record's flag) reads its counts from
    // the floor event planner.
    void Setup(Room* room);
    // The barrier of the room: the first barrier component in the children.
    void Start();
    void Update();

    // While waiting for the enemy group: completes the room (once) when
    // every enemy that still exists is dead.
    void CheckEnemiesCleared();
    // While watching: drops destroyed or inactive contents and lowers the
    // barrier once none is left.
    void CheckWatchedContents();
    // Destroys the living enemies and the objects of the group.
    void ClearSpawned();
    // A clone of the group prefab at the drop point, set up as a room enemy.
    void SpawnEnemyGroup(NuvraEngine::GameObject* prefab);
    void SetEnemyRegistered(EnemyCharacter* enemy, bool add);
    // Completes the room, after kCompletionDelay unless immediate.
    System::Collections::IEnumerator* CompleteRoomRoutine(bool immediate) { return CompleteRoom(immediate); }
    // Gathers the contents after kWatchDelay and starts watching them.
    System::Collections::IEnumerator* WatchContentsRoutine() { return WatchContents(); }

    int32_t get_RoomNumber() { return roomNumber; }
    void set_RoomNumber(int32_t value) { roomNumber = value; }
    Room* get_OwnerRoom() { return room; }
    void set_OwnerRoom(Room* value) { room = value; }
    int32_t get_RoomKind() { return roomKind; }
    void set_RoomKind(int32_t value) { roomKind = value; }

    // --- Spawning at the current room's drop point --------------------------------
    static void SpawnDropAtDropPoint(int32_t kind, bool flag);
    static void SpawnDropAmount(int32_t kind, int32_t amount, bool flag);
    // count drops around the drop point: x-1, z-1, x+1, z+1, then two units
    // out, and so on.
    static void SpawnDropRing(int32_t kind, int32_t count, bool flag);
    // The item pickup turned 45 degrees about the vertical.
    static void SpawnItemAtDropPoint(int32_t itemId);
    // The item one unit along x, and a weighted drop one unit along z.
    static void SpawnItemWithBonusDrop(int32_t itemId);
    // The resource's clone at the drop point under the room; null without a
    // current room (nothing is loaded then).
    static NuvraEngine::Object* SpawnPrefabAtDropPoint(System::String* resourcePath);
    // The same once per spawn marker; nothing without a current room.
    static void SpawnPrefabAtMarkers(System::String* resourcePath);
    // A reward room's drops: a weighted number of bundles, the scarce
    // resources first.
    static void SpawnRewardDrops(int32_t bundleCount, int32_t multiplier);
    static bool IsFirstRunExcludedRow(IntArray* row);
    static bool IsUpgradeExcludedRow(IntArray* row);
    // The drop point's position (raises NullReferenceException without a
    // current room or drop point).
    static NuvraEngine::Vector3 GetDropPointPosition();

    // --- A combat room's layout (RoomEncounterLayout.cpp) -------------------------
    // Seconds of the layout's waits: before reading, before arming, and
    // before a room that loads nothing arms.
    static constexpr float kLoadDelay = 0.1f;
    static constexpr float kArmDelay = 1.0f;
    static constexpr float kArmLaterDelay = 2.0f;
    // Save writes wait this many frames after the exit opens.
    static constexpr int32_t kSaveDelayFrames = 5;

    // A combat room's start: the path-finding grids move to the room, then
    // a cleared room only arms (its exit placed again when it had one) and
    // another loads its layout into spawn groups.
    void Init(Room* owner);
    // The exit of a cleared room, from its layout's exit line (else the
    // last group's position, else the room's).
    void PlaceExitOnly();
    // A side room's way back to the map once the room is completed: placed
    // once, kSideExitSetback units behind the entry anchor (on the side
    // away from the room's middle, so the player standing where it came in
    // is not taken out at once), and opened.
    void OpenSideExit();
    static constexpr float kSideExitSetback = 3.0f;
    // The floor's exit room (the marked record) below the boss level ends
    // the floor: its clear opens the level exit where its map exit stood,
    // in place of that exit. False (the map exit opens) on the boss level,
    // off the exit room, or when the level exit's prefab does not load.
    bool OpenLevelExit();
    static constexpr const char* kLevelExitResource = "World/LevelExit";
    void RegisterEnemy(EnemyCharacter* enemy, bool add);
    void OnGroupFinished() { ++finishedGroups; }
    // The spawn groups' cleared message, sent upwards from each group.
    void OnSpawnGroupCleared() { OnGroupFinished(); }
    int32_t get_GroupCount();
    // Every enemy and group goes; the next Update completes the room.
    void ClearRoom();
    void Finish();
    void add_LayoutReady(LayoutReadyEvent* handler);
    void remove_LayoutReady(LayoutReadyEvent* handler);
    bool get_Armed() { return armed; }
    void set_Armed(bool value) { armed = value; }
    int32_t get_FinishedGroups() { return finishedGroups; }
    void set_FinishedGroups(int32_t value) { finishedGroups = value; }
    bool get_Cleared() { return cleared; }
    void set_Cleared(bool value) { cleared = value; }
    RoomExit* get_ExitObject() { return exitObject; }
    // The room's groups (the room's own list, filled by the layout).
    System::Collections::Generic::List<SpawnGroup*>* get_Groups();
    System::Collections::IEnumerator* LoadLayoutRoutine() { return LoadLayout(); }
    System::Collections::IEnumerator* ArmLaterRoutine() { return ArmLater(); }
    // The completion test of the layout's fight, run by Update.
    void CheckLayoutCleared();

    // Not inspector data: the encounter is added at run time.
    EnemyList* spawnedEnemies;
    ObjectList* spawnedEnemyObjects;
    bool waitingForClear;
    bool watchingContents;
    NuvraEngine::GameObject* barrierObject;
    ObjectList* watchedObjects;
    int32_t roomNumber;
    Room* room;
    int32_t roomKind;
    TextReader* layoutReader;
    RoomExit* exitObject;
    EnemyList* liveEnemies;
    LayoutReadyEvent* LayoutReady;
    bool armed;
    int32_t finishedGroups;
    bool cleared;
    // This visit's completion ran: the console's clear leaves the encounter
    // armed, and its next frame, or a second clear, would report, reward and
    // complete the room again.
    bool completed;
    // Init ran: the layout's completion test applies.
    bool runsLayout;

private:
    void Begin();
    // The audio manager's room-cleared sound with the level parameter.
    void PlayClearedSound();
    Nuvra::Vorpex::ManagedEnumerator LoadLayout();
    Nuvra::Vorpex::ManagedEnumerator ArmLater();
    Nuvra::Vorpex::ManagedEnumerator WaitThenReward();
    // Lights the level exit once its own start has hidden its parts.
    Nuvra::Vorpex::ManagedEnumerator ActivateLevelExit(NuvraEngine::Component* exit);
    // The level database's exit prefab at the point under the parent.
    void PlaceExit(NuvraEngine::Vector3 at, NuvraEngine::Transform* parent);
    Nuvra::Vorpex::ManagedEnumerator CompleteRoom(bool immediate);
    Nuvra::Vorpex::ManagedEnumerator WatchContents();
    // The barrier component's object among the children, or null.
    NuvraEngine::GameObject* FindBarrier();
};
} // namespace Game
