#pragma once
// Room: the scene component of one room of a floor. The level builder makes
// one object per room record, binds the record (Init), fills the placed
// objects and lights, and leaves it inactive; the floor state makes one room
// at a time current. From then on the room owns its local rules: it spawns
// its placed objects on every activation, restores the contents kept for
// it, runs its challenge or run modifier, completes once, fades its lights
// to the cleared level, and hands what must survive back to its record when
// the floor state leaves it.
//
//   room->Init(record);          // the level builder
//   room->get_gameObject()->SetActive(true);
//   room->BeginRoom();           // the floor state, after placing the player
//   room->Complete();            // the room spawner, once every wave is beaten
//   room->StashContents();       // the floor state, leaving the room
//
// Complete, ReleaseHold, CompleteNow and the identifiers go through the run
// services, whose real answers run the room's own bodies (ApplyComplete,
// ApplyReopen, ...); tests record the calls instead.

#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Attractor.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Light;
class Transform;
}

namespace Game
{
class Drop;
class EnemyCharacter;
class PlacedObjectEntry;
class RunModifier;
class SpawnGroup;

class Room : public Attractor
{
    VORPEX_CLASS(Room, Attractor)
public:
    // The placement search around an anchor: the first offset, the turn
    // after each try and (restoring only) the growth after each try; a try
    // passes when a ray from kProbeHeight above, kProbeLength long, hits the
    // floor tag.
    static constexpr float kFirstOffset = 4.5f;
    static constexpr float kTurnDegrees = 38.0f;
    static constexpr float kRestoreGrowth = 1.04f;
    static constexpr float kProbeHeight = 10.0f;
    static constexpr float kProbeLength = 15.0f;
    static constexpr const char* kFloorTag = "Floor";
    // Tries shared by everything one restore places around the entry anchor.
    static constexpr int32_t kRestoreBudget = 50;
    // Tries for one drop moved to the entry anchor's circle when leaving:
    // the turns repeat after 180 tries, so more would only retry positions.
    static constexpr int32_t kStashTries = 180;
    static constexpr int32_t kPayOutBudget = 15;
    static constexpr int32_t kBonusContent = 8;
    // A combat room's fade, and the wait before it once the room is cleared.
    static constexpr float kFadeSpeed = 3.0f;
    static constexpr float kFadeDelay = 1.0f;
    static constexpr float kImmediateFadeStart = 0.99f;
    static constexpr int32_t kCookieLevel = 6;
    static constexpr int32_t kHeldRoomKind = 14;
    static constexpr int32_t kRoomFiveIndex = 5;
    static constexpr int32_t kAltGameMode = 2;
    static constexpr int32_t kHiddenMarkerModifier = 3;
    static constexpr float kRevisitRewardDelay = 1.5f;
    // The keep-the-minimum mode of a statistic.
    static constexpr int32_t kStatMinimum = 2;

    // The layout's two anchor markers, by their objects' names.
    static constexpr const char* kEntryAnchorName = "Entry Anchor";
    static constexpr const char* kItemAnchorName = "Item Anchor";
    static constexpr const char* kPlacedRootName = "Placed Objects";
    static constexpr const char* kPlacedNamePrefix = "Placed ";
    static constexpr const char* kDebugPrefix = "Room: ";
    static constexpr const char* kAltModePanel = "RoomMarkedPanel";
    static constexpr const char* kClearTimeStat = "roomClearSeconds";
    static constexpr const char* kNoChallengeError = "Room: the player entered, but the room has no challenge or modifier to begin";
    static constexpr const char* kRevisitMethod = "ShowRevisitReward";
    static constexpr const char* kNoClearedLightError = "Room: no cleared light intensity for the current level";

    void ManagedConstructor() override;
    // Binds the record and copies what the room reads often.
    void Init(RoomData* record);

    int32_t get_RoomIndex() { return roomIndex; }
    RoomData* get_Data() { return data; }
    void set_Data(RoomData* value) { data = value; }
    System::String* get_PrefabPath() { return PrefabPath; }
    void set_PrefabPath(System::String* value) { PrefabPath = value; }
    System::String* get_PrefabName() { return PrefabName; }
    void set_PrefabName(System::String* value) { PrefabName = value; }
    bool get_IsCompleted() { return IsCompleted; }
    void set_IsCompleted(bool value) { IsCompleted = value; }
    bool get_HeldByEvent() { return HeldByEvent; }
    // Set while the room holds the player at its entry (a room prefab sets
    // it); the encounter's arming and an engaged station release it.
    bool get_EntryLocked() { return EntryLocked; }
    void set_EntryLocked(bool value) { EntryLocked = value; }
    // Clears the entry lock; returns whether it was set.
    bool ReleaseEntryLock();
    void set_HeldByEvent(bool value) { HeldByEvent = value; }
    NuvraEngine::Component* get_Spawner() { return Spawner; }
    void set_Spawner(NuvraEngine::Component* value) { Spawner = value; }

    // --- Activation -----------------------------------------------------------------
    void OnEnable();
    void OnDisable();
    void Start() override;
    void Update() override;
    void SpawnPlacedObjects();
    // The record's kept items and drops become real objects again.
    void RestoreContents();
    void BeginRoom();
    // The fight started: the record's challenge, else its run modifier.
    void SetUpChallenge();
    void OnPlayerEntered();
    void OnPlayerEnteredForChallenge();
    Nuvra::Vorpex::ManagedEnumerator BeginChallengeNextFrame();
    // The operation scheduled by name when a non-combat room is entered again.
    void ShowRevisitReward();

    // --- Completion -----------------------------------------------------------------
    void OnCleared();
    void Complete() { GetRunServices().CompleteRoom(this); }
    // Undoes completion; with block, nothing completes until the next activation.
    void Reopen(bool block) { ReleaseHold(block, false); }
    void ReleaseHold(bool flag, bool force) { GetRunServices().ReleaseRoomHold(this, flag, force); }
    // Completed at once (through the spawner when there is one), then a save write.
    void CompleteNow() { GetRunServices().CompleteRoomNow(this); }
    void StartClearReward();
    // The bodies the real run services run.
    void ApplyComplete();
    void ApplyReopen(bool block, bool fightHudFlag);
    void ApplyCompleteNow();
    // Identifier 0 is the record's layout path, 1 its layout name.
    System::String* GetIdentifier(int32_t index);
    System::String* get_IdentifierA() { return GetRunServices().GetRoomIdentifier(this, 0); }
    System::String* get_IdentifierB() { return GetRunServices().GetRoomIdentifier(this, 1); }

    // --- Contents -------------------------------------------------------------------
    // Rewrites the record's kept lists from what lies in the room.
    void RecordContents();
    // Leaving: coins become money, the rest is kept in the record.
    void StashContents();
    // Sets the record flag a drop's label names (none for other labels).
    void MarkLabel(System::String* label);

    // --- Player and camera ------------------------------------------------------------
    bool RollOnce(float chance);
    bool IsOpenForActions();
    Nuvra::Vorpex::ManagedEnumerator LightFade(bool delayed, float target);
    // The cleared intensity of the current level; false (with an error
    // when the balance list lacks the level) when there is none.
    static bool TryClearedLightIntensity(float& intensity);
    // LightFade to the current level's cleared intensity, when it has one.
    void StartClearedLightFade(bool delayed);

    // The camera's weather ask on entering the room: the room's one roll.
    bool HasWeather(float chance) { return RollOnce(chance); }
    // Adds the enemy to the room's enemies (once) or removes it; a
    // room-spawned enemy that is disabled leaves this way.
    void TrackEnemy(EnemyCharacter* enemy, bool add);
    // Whether a scripted sequence runs in the room.
    bool get_SequenceActive() { return sequenceActive; }
    void set_SequenceActive(bool value) { sequenceActive = value; }

    // --- What the run modifiers reach ----------------------------------------------
    using SpawnGroupList = System::Collections::Generic::List<SpawnGroup*>;
    // The room's spawn groups (none before the room's encounter places them).
    SpawnGroupList* GetSpawnGroups() { return spawnGroups; }
    // The root of the room's geometry: the given root, else the room's own object.
    NuvraEngine::GameObject* get_RootObject();
    // The modifier the room carries (null when none).
    RunModifier* get_Modifier() { return modifier; }
    void set_Modifier(RunModifier* value) { modifier = value; }
    System::Object* get_Challenge() { return Challenge; }

    // The anchors of the room's layout (null when it has none).
    NuvraEngine::Transform* FindEntryAnchor();
    NuvraEngine::Transform* FindItemAnchor();
    // The item anchor closest to a point: a room with several stations
    // holds an anchor beside each, and a station delivers at its own.
    NuvraEngine::Transform* FindItemAnchorNearest(NuvraEngine::Vector3 point);
    // Whether a ray straight down onto the point hits the floor.
    static bool IsOnFloor(NuvraEngine::Vector3 point);

    int32_t roomIndex;
    RoomData* data;
    // The enemies the room holds now, in the order they came.
    System::Collections::Generic::List<EnemyCharacter*>* enemies;
    // The room's lights, faded when it is cleared.
    System::Collections::Generic::List<NuvraEngine::Light*>* lights;
    bool sequenceActive;
    SpawnGroupList* spawnGroups;
    NuvraEngine::GameObject* rootObject;
    RunModifier* modifier;

    int32_t Category;
    System::Object* Challenge;
    System::Collections::Generic::List<PlacedObjectEntry*>* PlacedObjects;
    NuvraEngine::GameObject* PlacedObjectsRoot;
    bool RollResult;
    bool RollDone;
    bool CompletionBlocked;
    bool FadeStarted;
    bool AltModePanelShown;
    float EnteredTime;
    System::String* PrefabPath;
    System::String* PrefabName;
    bool IsCompleted;
    bool HeldByEvent;
    bool EntryLocked;
    NuvraEngine::Component* Spawner;
    NuvraEngine::Component* RewardComponent;

private:
    // The position search around an anchor with a budget of tries: the
    // last candidate while budget remains after its try, else the anchor.
    NuvraEngine::Vector3 FindRestorePosition(NuvraEngine::Vector3 anchor, int32_t& budget);
    NuvraEngine::Vector3 restoreOffset;
};
} // namespace Game
