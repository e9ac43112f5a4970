#pragma once
// EntityRegistry: the persistent component through which the game finds
// its live objects: enemies, rooms, projectiles, drops and other
// registered objects, the player characters by index and the selected one,
// the current room, the game camera and a few single-object slots. Its
// queries are linear scans that answer a new list per call and compare
// squared horizontal distances (height never matters).
//
//   EntityRegistry* registry = EntityRegistry::get_Instance();
//   List<EnemyCharacter*>* near = registry->GetEnemiesInRadius(nullptr, x, y, z, 1.5f);
//
// Lists are pruned of destroyed entries where a query says so: the entry
// is removed and the one that moves into its position is examined next.

#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>

namespace Game
{
class AchievementManager;
class EnemyCharacter;
class GameCamera;
class PlayerCharacter;
class Room;
class TargetPoint;
// The player characters by character index (the progression services spawn
// them into it); the same alias as the save store's.
using PlayerMap = OrderedMap<int32_t, PlayerCharacter*>;

class EntityRegistry : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EntityRegistry, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using ObjectList = List<NuvraEngine::GameObject*>;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    // The players' creation, run by whichever of the persistent root's
    // wake-up and this registry's start asks first; the second ask does
    // nothing, so a scene holding both spawns every player once.
    void SpawnPlayers();
    // The character the program was started with, when it was told one.
    void SelectStartCharacter();

    static EntityRegistry* get_Instance() { return Instance; }

    // --- Players and camera ---------------------------------------------------
    // The selected character; a missing entry raises KeyNotFoundException.
    PlayerCharacter* GetPlayer();
    NuvraEngine::GameObject* GetPlayerObject();
    GameCamera* get_GameCamera();
    NuvraEngine::GameObject* FindCameraObject();
    NuvraEngine::GameObject* get_UiCameraObject() { return uiCameraObject; }
    NuvraEngine::GameObject* GetDecoyTarget();
    void set_DecoyTarget(NuvraEngine::GameObject* value) { decoyTarget = value; }
    void ClearDecoyTarget(NuvraEngine::GameObject* object);
    // Whom enemies chase: the decoy when it is strictly nearer (always, for
    // character 1), else the player.
    NuvraEngine::GameObject* GetTargetNear(float x, float y, float z);
    int32_t get_SelectedCharacter() { return selectedCharacter; }
    void set_SelectedCharacter(int32_t value) { selectedCharacter = value; }
    PlayerMap* get_Players() { return players; }
    AchievementManager* get_AchievementManager() { return achievementManager; }
    Room* get_CurrentRoom() { return CurrentRoom; }
    void set_CurrentRoom(Room* value) { CurrentRoom = value; }
    NuvraEngine::GameObject* GetCurrentRoomObject();
    // The current room's Room component, none without a room.
    Room* GetCurrentRoomComponent();
    NuvraEngine::Object* get_RunScratchObject() { return RunScratchObject; }
    void set_RunScratchObject(NuvraEngine::Object* value) { RunScratchObject = value; }
    NuvraEngine::GameObject* get_AnchorObject() { return anchorObject; }
    void set_AnchorObject(NuvraEngine::GameObject* value) { anchorObject = value; }
    NuvraEngine::GameObject* get_SpawnedMarkerObject() { return spawnedMarkerObject; }
    void set_SpawnedMarkerObject(NuvraEngine::GameObject* value) { spawnedMarkerObject = value; }
    // The toolkit widgets of the upgrade slots, each registering itself by
    // its kind (0: A, 1: B).
    NuvraEngine::ScriptBehaviour* get_UpgradeWidgetA() { return upgradeWidgetA; }
    void set_UpgradeWidgetA(NuvraEngine::ScriptBehaviour* value) { upgradeWidgetA = value; }
    NuvraEngine::ScriptBehaviour* get_UpgradeWidgetB() { return upgradeWidgetB; }
    void set_UpgradeWidgetB(NuvraEngine::ScriptBehaviour* value) { upgradeWidgetB = value; }
    // The HUD's two pip counters, each registering itself by its mode (0, 1).
    NuvraEngine::ScriptBehaviour* get_FirstPipCounter() { return firstPipCounter; }
    void set_FirstPipCounter(NuvraEngine::ScriptBehaviour* value) { firstPipCounter = value; }
    NuvraEngine::ScriptBehaviour* get_SecondPipCounter() { return secondPipCounter; }
    void set_SecondPipCounter(NuvraEngine::ScriptBehaviour* value) { secondPipCounter = value; }

    // --- Enemies ------------------------------------------------------------------
    void AddEnemy(EnemyCharacter* enemy);
    void RemoveEnemy(EnemyCharacter* enemy);
    List<EnemyCharacter*>* GetEnemies() { return enemies; }
    // Enemies with dx² + dz² < (radius + extra)², without `exclude`.
    List<EnemyCharacter*>* GetEnemiesInRadius(EnemyCharacter* exclude, float x, float y, float z, float extra);
    // Enemies with dx² + dz² < radius² (no enemy radius, no pruning).
    List<EnemyCharacter*>* GetEnemiesNear(float x, float y, float z, float radius);

    // --- Rooms --------------------------------------------------------------------
    void AddRoom(Room* room);
    Room* FindRoom(int32_t index);
    NuvraEngine::GameObject* FindRoomObject(int32_t index);
    // Activates the first room with the index and deactivates every other.
    void ShowOnlyRoom(int32_t index);
    void RemoveRoomObject(NuvraEngine::GameObject* gameObject);
    // Rooms by kind (their record's category): the first live one, or
    // null; and that one activated with every other room deactivated.
    Room* FindRoomOfKind(int32_t kind);
    void ActivateOnlyRoomOfKind(int32_t kind);
    // As RemoveRoomObject, matching the index of the room's record.
    void RemoveRoomByIndex(int32_t index);

    // --- Projectiles ----------------------------------------------------------------
    void AddProjectileObject(NuvraEngine::GameObject* object);
    bool RemoveProjectile(NuvraEngine::GameObject* object);
    void AddProjectile(NuvraEngine::Component* projectile);
    List<NuvraEngine::Component*>* get_Projectiles() { return projectiles; }
    NuvraEngine::GameObject* FindProjectileByName(System::String* name);
    ObjectList* GetProjectileObjectsInRadius(float x, float y, float z, float radius);
    List<NuvraEngine::Component*>* GetProjectilesInRadius(float x, float y, float z, float radius);
    // Entries within maxDistance (1000 when it is 0 or less) whose
    // horizontal direction lies within angle / 2 of the direction.
    ObjectList* GetProjectileObjectsInCone(float x, float y, float z, float dirX, float dirY, float dirZ, float angle,
                                           float maxDistance);
    void DestroyProjectiles();

    // --- Other lists ------------------------------------------------------------------
    void AddIndicatedObject(NuvraEngine::GameObject* object) { indicatedObjects->Add(object); }
    bool RemoveIndicatedObject(NuvraEngine::GameObject* object);
    ObjectList* get_IndicatedObjects() { return indicatedObjects; }
    // Destroys every indicated object (last first) and empties the list.
    void DestroyIndicatedObjects();
    void AddDrop(NuvraEngine::GameObject* object);
    bool RemoveDrop(NuvraEngine::GameObject* object);
    // The room's breakable props and, apart, those that explode. Adding
    // appends (an object already listed is listed again); removing takes
    // the first occurrence out and does nothing when there is none.
    void AddProp(NuvraEngine::GameObject* object) { props->Add(object); }
    void RemoveProp(NuvraEngine::GameObject* object);
    void AddExplosiveProp(NuvraEngine::GameObject* object) { explosiveProps->Add(object); }
    void RemoveExplosiveProp(NuvraEngine::GameObject* object);
    ObjectList* get_Props() { return props; }
    ObjectList* get_ExplosiveProps() { return explosiveProps; }
    // The scene object carrying the path graphs' core, or none.
    NuvraEngine::GameObject* get_PathfinderObject() { return pathfinderObject; }
    // The remains list (objects carrying EnemyRemains, which the balance
    // settings cap). Appends the object once; on level 2 (or the console's
    // forced level 2 or marker room) level-2-tracked remains also get a
    // marker record (their level-2 record) and a target point in the pool.
    // Answers how many are listed.
    int32_t AddLimitedObject(NuvraEngine::GameObject* object);
    bool RemoveLimitedObject(NuvraEngine::GameObject* object);
    // The oldest entry whose remains are not pinned, taken off the list; an
    // entry without live remains is dropped and ends the scan.
    NuvraEngine::GameObject* TakeOldestLimitedObject();
    void AddWorldObject(NuvraEngine::GameObject* object) { worldObjects->Add(object); }
    bool RemoveWorldObject(NuvraEngine::GameObject* object);
    void AddStatWorldObject(NuvraEngine::GameObject* object) { statWorldObjects->Add(object); }
    bool RemoveStatWorldObject(NuvraEngine::GameObject* object);
    // Removes the records whose followed component and marker are both
    // gone, examining the same position again after a removal.
    void PruneMarkerRecords();
    // The first record that follows the component, or none.
    MarkerRecord* FindMarkerRecord(NuvraEngine::Component* component);
    List<MarkerRecord*>* get_MarkerRecords() { return markerRecords; }
    // The pool of target points dying enemies and level-2 remains leave;
    // pruning drops the points that are neither a valid target nor
    // anchored on the graph.
    List<TargetPoint*>* get_TargetPoints() { return targetPoints; }
    // The objects combo attacks may aim at (each with a ComboTarget).
    ObjectList* get_TargetObjects() { return targetObjects; }
    void AddTargetObject(NuvraEngine::GameObject* object) { targetObjects->Add(object); }
    void PruneTargetPoints();
    void AddAreaRecord(AreaRecord* record) { areaRecords->Add(record); }
    bool RemoveAreaRecord(AreaRecord* record);
    void ClearAreaRecords() { areaRecords->Clear(); }
    // Empties the limited objects (destroying them) and the marker records
    // (destroying their objects).
    void ClearPickupLists();
    NuvraEngine::GameObject* FindNamedObject(System::String* name);
    // Empties every run list, destroying what they hold (last entry first).
    void ClearRunLists();
    // A floor's start and end: the rooms of the floor before are destroyed
    // and forgotten, so a room index finds the current floor's room.
    void ResetFloorLists();
    // The room rebuild's share of it: the limited objects and the marker
    // records, their objects destroyed.
    void ClearLimitedAndMarkers();

    List<EnemyCharacter*>* enemies;
    List<Room*>* rooms;
    ObjectList* runObjects;
    ObjectList* namedObjects;
    ObjectList* drops;
    ObjectList* projectileObjects;
    List<NuvraEngine::Component*>* projectiles;
    ObjectList* indicatedObjects;
    ObjectList* limitedObjects;
    ObjectList* worldObjects;
    ObjectList* statWorldObjects;
    List<AreaRecord*>* areaRecords;
    List<MarkerRecord*>* markerRecords;
    List<TargetPoint*>* targetPoints;
    ObjectList* targetObjects;
    ObjectList* props;
    ObjectList* explosiveProps;
    NuvraEngine::GameObject* pathfinderObject;
    GameCamera* gameCameraCache;
    NuvraEngine::GameObject* sceneObjectA;
    NuvraEngine::GameObject* cameraObjectCache;
    NuvraEngine::GameObject* gameplayRootA;
    NuvraEngine::GameObject* gameplayRootB;
    NuvraEngine::GameObject* gameplayRootC;
    NuvraEngine::GameObject* sceneObjectB;
    NuvraEngine::GameObject* playerSpawnerObject;
    int32_t selectedCharacter;
    PlayerMap* players;
    NuvraEngine::Object* RunScratchObject;
    AchievementManager* achievementManager;
    Room* CurrentRoom;
    NuvraEngine::GameObject* decoyTarget;
    NuvraEngine::GameObject* anchorObject;
    NuvraEngine::ScriptBehaviour* upgradeWidgetA;
    NuvraEngine::ScriptBehaviour* upgradeWidgetB;
    NuvraEngine::ScriptBehaviour* firstPipCounter;
    NuvraEngine::ScriptBehaviour* secondPipCounter;
    NuvraEngine::GameObject* spawnedMarkerObject;
    bool playersSpawned;
    // The UI camera's game object, set in the scene; UI elements placed over
    // world objects convert through its camera.
    NuvraEngine::GameObject* uiCameraObject;
    // The HUD's heart bar object, registered by the bar when it starts.
    NuvraEngine::GameObject* heartBar;
    NuvraEngine::GameObject* get_HeartBar() { return heartBar; }
    void set_HeartBar(NuvraEngine::GameObject* value) { heartBar = value; }
    // The tutorial's progress marker; a replay of the tutorial clears it.
    int32_t tutorialMarker;
    int32_t get_TutorialMarker() { return tutorialMarker; }
    void set_TutorialMarker(int32_t value) { tutorialMarker = value; }
    // Flags that level-track rewards raise, made with kRewardFlagCount
    // entries; a reward of upgrade type 4 raises the second.
    static constexpr int32_t kRewardFlagCount = 2;
    List<bool>* rewardFlags;
    List<bool>* get_RewardFlags() { return rewardFlags; }

    static inline EntityRegistry* Instance = nullptr;
};
} // namespace Game
