/*
 * Runs one room's encounter by polling: Update tests the spawned enemies, the watched contents and
 * the layout's fight, and the flags waitingForClear and watchingContents switch the first two
 * tests on. SpawnEnemyGroup fills the enemy lists through SetEnemyRegistered but leaves
 * waitingForClear to its caller, while WatchContents fills watchedObjects and raises
 * watchingContents itself. Completion by either route of CompleteRoom ends in the owning room. The
 * static spawn operations use none of this state: they look up the current room in the entity
 * registry and place drops, items and prefabs at its drop point or markers.
 */
#include "Game/World/Rooms/RoomEncounter.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Game/World/Rooms/RoomMarkers.h"
#include "Game/World/Text/TextReader.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using RowList = LevelDatabase::RowList;

// Drop arguments every room drop shares: a launch budget of 2 per step.
constexpr int32_t kDropBudget = 2;

// Null without a live registry, so callers either test the result or pass it through Checked.
GameObject* CurrentRoomObject()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Object::op_Implicit(registry) ? registry->GetCurrentRoomObject() : nullptr;
}

// Guards the static_cast in CloneUnderRoom, since a loaded resource need not be a game object.
bool IsGameObject(Object* object)
{
    return object != nullptr && object->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass());
}

// The resource's clone at the point with no rotation, a game object under
// the room; a path that loads nothing is a content fault, named in the log.
Object* CloneUnderRoom(System::String* resourcePath, Vector3 at, GameObject* roomObject)
{
    Object* resource = NuvraEngine::Resources::Load(resourcePath);
    if (resource == nullptr)
    {
        const std::string line =
            std::string("Room encounter: no resource at ") + Nuvra::Vorpex::StringToUtf8(resourcePath).c_str();
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
        return nullptr;
    }
    // A clone of another type is still returned, but it gets no parent.
    Object* clone = Object::Instantiate(resource, at, Quaternion::get_identity());
    if (IsGameObject(clone))
        static_cast<GameObject*>(clone)->get_transform()->set_parent(roomObject->get_transform());
    return clone;
}

// Without a flow controller this raises through Checked rather than answering false.
bool FirstRunGateHolds()
{
    return Checked(GameFlowController::get_Instance())->CheckFirstRunGate();
}

// A three-element reward row (weight, drop kind, count).
RoomEncounter::IntArray* Row(int32_t weight, int32_t kind, int32_t count)
{
    // The order matters to the readers of a row: the exclusion tests look at index 1 and
    // SpawnRewardDrops takes the kind from 1 and the count from 2.
    RoomEncounter::IntArray* row = Nuvra::Vorpex::NewArray<int32_t>(3);
    (*row)[0] = weight;
    (*row)[1] = kind;
    (*row)[2] = count;
    return row;
}

// The item pickup at the point, turned 45 degrees about the vertical. The
// live spawner hands the pickup back; without one the request goes to the
// progression services, which answer nothing to turn.
void SpawnTurnedItem(int32_t itemId, Vector3 at)
{
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (!Object::op_Implicit(spawner))
    {
        PickupSpawner::SpawnItemPickup(itemId, true, false, at);
        return;
    }
    GameObject* pickup = spawner->SpawnItemPickup(itemId, true, false, at.x, at.y, at.z);
    if (Object::op_Implicit(pickup))
        pickup->get_transform()->set_rotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
}

// Removes, in place, every row the predicate accepts.
void RemoveRows(RowList* rows, bool (*accepts)(RoomEncounter::IntArray*))
{
    for (int32_t i = 0; i < rows->GetCount(); ++i)
        if (accepts((*rows)[i]))
            ListRemoveAt(rows, i--);
}

// A uniform permutation (Fisher-Yates from the back) on the engine's generator.
void Shuffle(RowList* rows)
{
    for (int32_t i = rows->GetCount() - 1; i > 0; --i)
    {
        // The bound is i + 1 so that a row may also keep its place; a bound of i would rule that
        // out and skew the permutation.
        const int32_t j = NuvraEngine::Random::Range(0, i + 1);
        RoomEncounter::IntArray* held = (*rows)[i];
        (*rows)[i] = (*rows)[j];
        (*rows)[j] = held;
    }
}
} // namespace

// The lists exist from construction on, so the per-frame checks can read their counts before
// anything has been spawned or gathered.
void RoomEncounter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    spawnedEnemies = Nuvra::Vorpex::New<EnemyList>();
    spawnedEnemyObjects = Nuvra::Vorpex::New<ObjectList>();
    watchedObjects = Nuvra::Vorpex::New<ObjectList>();
    liveEnemies = Nuvra::Vorpex::New<EnemyList>();
}

GameObject* RoomEncounter::FindBarrier()
{
    RoomBarrier* barrier = GetComponentInChildren<RoomBarrier>();
    return Object::op_Implicit(barrier) ? barrier->get_gameObject() : nullptr;
}

void RoomEncounter::Start()
{
    // When no barrier is found the field stays as it was, and CheckWatchedContents searches again
    // once a watch is running.
    if (GameObject* barrier = FindBarrier())
        barrierObject = barrier;
}

void RoomEncounter::Update()
{
    CheckEnemiesCleared();
    CheckWatchedContents();
    CheckLayoutCleared();
}

// An empty list passes as cleared, so waitingForClear may be raised only after the group has been
// registered. One living enemy is enough to end the test for this frame; destroyed enemies count
// as dead.
void RoomEncounter::CheckEnemiesCleared()
{
    if (!waitingForClear)
        return;
    for (int32_t i = 0; i < spawnedEnemies->GetCount(); ++i)
    {
        EnemyCharacter* enemy = (*spawnedEnemies)[i];
        if (Object::op_Implicit(enemy) && !enemy->get_IsDead())
            return;
    }
    StartCoroutine(CompleteRoomRoutine(true));
    // Lowering the flag keeps later frames from starting the completion again.
    waitingForClear = false;
    if (Object::op_Implicit(room) && room->get_Data() != nullptr)
        room->get_Data()->SetPending(false);
}

void RoomEncounter::CheckWatchedContents()
{
    if (!watchingContents)
        return;
    // This branch is also taken when Start found no barrier. If there is still none, the watch
    // ends here and the contents are not examined.
    if (!Object::op_Implicit(barrierObject))
    {
        // The barrier was replaced: watch the new one this frame, and stop
        // watching for later frames.
        watchingContents = false;
        GameObject* barrier = FindBarrier();
        if (barrier == nullptr)
            return;
        barrierObject = barrier;
    }
    for (int32_t i = 0; i < watchedObjects->GetCount(); ++i)
    {
        GameObject* content = (*watchedObjects)[i];
        // Contents count as gone when destroyed or merely switched off. The index steps back after
        // a removal so that the next entry is not skipped.
        if (!Object::op_Implicit(content) || !content->get_activeSelf())
            ListRemoveAt(watchedObjects, i--);
    }
    // Tested in the same frame as the removals, and also true when nothing was gathered at all, so
    // a room without contents loses its barrier on the first check.
    if (watchedObjects->GetCount() == 0)
    {
        watchingContents = false;
        barrierObject->SetActive(false);
    }
}

void RoomEncounter::ClearSpawned()
{
    for (int32_t i = 0; i < spawnedEnemies->GetCount(); ++i)
    {
        EnemyCharacter* enemy = (*spawnedEnemies)[i];
        if (Object::op_Implicit(enemy) && !enemy->get_IsDead())
            Object::Destroy(enemy->get_gameObject());
    }
    // The object list is kept apart from the enemy list so that the objects of enemies already
    // dead, which the loop above passes over, are destroyed too.
    for (int32_t i = 0; i < spawnedEnemyObjects->GetCount(); ++i)
        if (Object::op_Implicit((*spawnedEnemyObjects)[i]))
            Object::Destroy((*spawnedEnemyObjects)[i]);
    spawnedEnemies->Clear();
    spawnedEnemyObjects->Clear();
    // Needed because the lists are now empty: with the flag still up, the next Update would take
    // the room for cleared and complete it.
    waitingForClear = false;
}

// Clones the prefab at the current room's drop point with this encounter's rotation, and hangs the
// clone beside the encounter under the same parent. Each enemy found is marked, given its health
// and registered. The method does not raise waitingForClear; the caller does so afterwards.
void RoomEncounter::SpawnEnemyGroup(GameObject* prefab)
{
    // A missing group prefab is a content fault: the engine's clone error.
    Object* clone = Object::Instantiate(Checked(prefab), GetDropPointPosition(), get_transform()->get_rotation());
    GameObject* group = NuvraEngine::CheckedCast<GameObject>(clone);
    group->get_transform()->set_parent(get_transform()->get_parent());
    // A group is one enemy on its root or several under an empty root: the
    // room waits for each of them.
    System::ArrayOf<EnemyCharacter*>* enemies = group->GetComponentsInChildren<EnemyCharacter>();
    for (int32_t at = 0; enemies != nullptr && at < enemies->GetLength(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        enemy->spawnedByRoom = true;
        // The group's health follows the difficulty it is met at.
        EnemyHealth* health = enemy->health;
        // Enemies without a health component or a difficulty table keep the health of their
        // prefab.
        if (health != nullptr && health->healthByDifficulty != nullptr)
        {
            const int32_t difficulty = Checked(GameFlowController::get_Instance())->get_Difficulty();
            // The difficulty is used directly as an index, so the table needs an entry for each
            // difficulty that can be played. The maximum is then set to the same value, which
            // makes the enemy start at full health.
            health->current = (*health->healthByDifficulty)[difficulty];
            enemy->set_MaxHealth(health->current);
        }
        SetEnemyRegistered(enemy, true);
    }
}

// Adds to or removes from both lists together. CheckEnemiesCleared reads the first and
// ClearSpawned needs both, so a change to one alone would leave them disagreeing.
void RoomEncounter::SetEnemyRegistered(EnemyCharacter* enemy, bool add)
{
    GameObject* object = Checked(enemy)->get_gameObject();
    if (add)
    {
        spawnedEnemies->Add(enemy);
        spawnedEnemyObjects->Add(object);
        return;
    }
    ListRemove(spawnedEnemies, enemy);
    ListRemove(spawnedEnemyObjects, object);
}

// The room field is read after the wait, so the owner must still be set when the delay ends; a
// null one raises there.
Nuvra::Vorpex::ManagedEnumerator RoomEncounter::CompleteRoom(bool immediate)
{
    if (!immediate)
        co_yield NuvraEngine::WaitForSeconds::New(kCompletionDelay);
    Checked(room)->Complete();
}

// Waits, then collects the objects of both content kinds among the children. An object carrying
// both components is listed twice, which does no harm because CheckWatchedContents removes each
// listing on its own.
Nuvra::Vorpex::ManagedEnumerator RoomEncounter::WatchContents()
{
    co_yield NuvraEngine::WaitForSeconds::New(kWatchDelay);
    System::ArrayOf<RoomPickupContent*>* pickups = GetComponentsInChildren<RoomPickupContent>();
    for (int32_t i = 0; i < pickups->GetLength(); ++i)
        watchedObjects->Add((*pickups)[i]->get_gameObject());
    System::ArrayOf<RoomObjectContent*>* objects = GetComponentsInChildren<RoomObjectContent>();
    for (int32_t i = 0; i < objects->GetLength(); ++i)
        watchedObjects->Add((*objects)[i]->get_gameObject());
    // Raised last, since Update would otherwise find the list still empty during the wait and
    // lower the barrier at once.
    watchingContents = true;
}

// The point belongs to the room the registry calls current, which need not be the room of any
// particular encounter. The first drop point among its children is taken.
Vector3 RoomEncounter::GetDropPointPosition()
{
    GameObject* roomObject = Checked(CurrentRoomObject());
    return Checked(roomObject->GetComponentInChildren<RoomDropPoint>())->get_transform()->get_position();
}

// Passes an amount of 0 and a last number of 1, where SpawnDropAmount passes its own amount and 0.
void RoomEncounter::SpawnDropAtDropPoint(int32_t kind, bool flag)
{
    PickupSpawner::SpawnDrop(kind, 0, kDropBudget, flag ? 1 : 0, 1, GetDropPointPosition());
}

void RoomEncounter::SpawnDropAmount(int32_t kind, int32_t amount, bool flag)
{
    PickupSpawner::SpawnDrop(kind, amount, kDropBudget, flag ? 1 : 0, 0, GetDropPointPosition());
}

void RoomEncounter::SpawnDropRing(int32_t kind, int32_t count, bool flag)
{
    // With a count of zero or less the drop point is not looked up, so the call does nothing even
    // where there is no current room.
    const Vector3 centre = count > 0 ? GetDropPointPosition() : Vector3();
    for (int32_t i = 0; i < count; ++i)
    {
        // Pairs of x then z, alternating sides, one unit further out every
        // four drops.
        const float side = (i / 2) % 2 == 1 ? 1.0f : -1.0f;
        // Drops 0 to 3 lie one unit out and 4 to 7 two. Drop 6 gives side (6 / 2) % 2 = 1 and
        // distance 6 / 4 + 1 = 2, and being even it lands at x + 2.
        const float distance = static_cast<float>(i / 4 + 1);
        Vector3 at = centre;
        if (i % 2 == 0)
            at.x += side * distance;
        else
            at.z += side * distance;
        PickupSpawner::SpawnDrop(kind, 0, kDropBudget, flag ? 1 : 0, 1, at);
    }
}

void RoomEncounter::SpawnItemAtDropPoint(int32_t itemId)
{
    SpawnTurnedItem(itemId, GetDropPointPosition());
}

void RoomEncounter::SpawnItemWithBonusDrop(int32_t itemId)
{
    const Vector3 point = GetDropPointPosition();
    SpawnTurnedItem(itemId, Vector3(point.x + 1.0f, point.y, point.z));

    LevelDatabase::IntList* weights = Checked(LevelDatabase::get_Instance())->GetSpecialVariantWeights();
    // The weights are copied because the gate below sets one to zero, and doing that in the level
    // data's own list would outlast this call.
    IntArray* table = Nuvra::Vorpex::NewArray<int32_t>(weights->GetCount());
    for (int32_t i = 0; i < weights->GetCount(); ++i)
        (*table)[i] = (*weights)[i];
    if (FirstRunGateHolds())
    {
        // A table too short for the gated entry is a content fault: the
        // array's own index error.
        (*table)[kFirstRunGatedWeight] = 0;
    }
    // The picked index is itself the drop kind, so the order of the weights must follow the
    // numbering of the kinds.
    const int32_t kind = ChanceUtil::PickWeightedIndex(table);
    PickupSpawner::SpawnDrop(kind, 0, kDropBudget, 0, 1, Vector3(point.x, point.y, point.z + 1.0f));
}

Object* RoomEncounter::SpawnPrefabAtDropPoint(System::String* resourcePath)
{
    GameObject* roomObject = CurrentRoomObject();
    // Tested before the drop point is asked for, which would raise without a room. A current room
    // that lacks a drop point still raises.
    if (roomObject == nullptr)
        return nullptr;
    return CloneUnderRoom(resourcePath, GetDropPointPosition(), roomObject);
}

void RoomEncounter::SpawnPrefabAtMarkers(System::String* resourcePath)
{
    GameObject* roomObject = CurrentRoomObject();
    if (roomObject == nullptr)
        return;
    System::ArrayOf<RoomSpawnMarker*>* markers = roomObject->GetComponentsInChildren<RoomSpawnMarker>();
    // The resource is loaded anew for each marker, so a path that finds nothing logs one error per
    // marker.
    for (int32_t i = 0; i < markers->GetLength(); ++i)
        CloneUnderRoom(resourcePath, (*markers)[i]->get_transform()->get_position(), roomObject);
}

// Also handed to RemoveRows as a function pointer, hence static with this exact signature. The row
// must not be null and must reach index 1.
bool RoomEncounter::IsFirstRunExcludedRow(IntArray* row)
{
    const int32_t kind = (*Checked(row))[1];
    return kind == kFirstRunExcludedKindA || kind == kFirstRunExcludedKindB;
}

bool RoomEncounter::IsUpgradeExcludedRow(IntArray* row)
{
    return (*Checked(row))[1] == kUpgradeExcludedKind;
}

// Settles the number of bundles, filters the reward rows, queues rows for scarce resources and
// then drops bundle by bundle. A bundle is one row, whose count times the multiplier gives its
// drops: a count of 3 with multiplier 2 makes 6, and a multiplier of 0 uses up bundles without
// dropping anything.
void RoomEncounter::SpawnRewardDrops(int32_t bundleCount, int32_t multiplier)
{
    LevelDatabase* data = Checked(LevelDatabase::get_Instance());
    IntArray* bundleWeights = data->GetModifierWeights();
    int32_t bundles = ChanceUtil::PickWeightedIndex(bundleWeights) + 1;
    FloorEventPlanner* schedule = FloorEventPlanner::get_Instance();
    const bool fullBundles = Object::op_Implicit(schedule) && schedule->tableFlag;
    // Picks are zero-based, hence the + 1. With three weights, bundleCount 2 and full bundles, the
    // first pick gives 1 to 3 and each extra adds 3, so 7 to 9 bundles result.
    for (int32_t extra = 0; extra < bundleCount; ++extra)
        bundles += fullBundles ? bundleWeights->GetLength() : ChanceUtil::PickWeightedIndex(bundleWeights) + 1;

    // The level data's own list: a removal holds for as long as the data lives.
    RowList* rows = Checked(data->ModifierRows);
    if (FirstRunGateHolds())
        RemoveRows(rows, &IsFirstRunExcludedRow);
    if (GetResourceNeighbours().IsUnlimitedKeysActive())
        RemoveRows(rows, &IsUpgradeExcludedRow);

    // The resources the player runs short of come first.
    RowList* forced = Nuvra::Vorpex::New<RowList>();
    // These rows are taken from the queue and not drawn by weight, so their weight of 0 has no
    // effect. At most three are queued, one per resource.
    if (LevelDatabase::GetResourceAmount(LevelDatabase::kHealth) <= 2)
        forced->Add(Row(0, 0, 1));
    if (LevelDatabase::GetResourceAmount(LevelDatabase::kKeys) <= 1)
        forced->Add(Row(0, 1, 1));
    if (LevelDatabase::GetResourceAmount(LevelDatabase::kPower) <= 1)
        forced->Add(Row(0, 2, 1));
    // Bundles may be fewer than the queued rows, and the leftover rows are discarded; shuffling
    // lets chance decide which scarce resource is served.
    Shuffle(forced);

    for (int32_t j = 0; j < bundles; ++j)
    {
        IntArray* row = nullptr;
        if (forced->GetCount() > 0)
        {
            row = (*forced)[0];
            ListRemoveAt(forced, 0);
        }
        else
        {
            // Reached once the queue is empty. The same row can be drawn again for a later bundle,
            // since drawing does not remove it.
            row = (*rows)[ChanceUtil::PickWeightedRow(rows, 0)];
        }
        const int32_t drops = multiplier * (*row)[2];
        // The flag is false only for the first drop of the first bundle and true for all later
        // ones.
        for (int32_t k = 0; k < drops; ++k)
            SpawnDropAtDropPoint((*row)[1], j != 0 || k != 0);
    }
}
} // namespace Game

// The coroutines are registered through their Routine wrappers, which return IEnumerator, and not
// as the ManagedEnumerator methods behind them. A method renamed in the class must be renamed here
// as well.
VORPEX_BEGIN_CLASS(Game::RoomEncounter, "Game", "RoomEncounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(spawnedEnemies, kFieldPrivate)
    VORPEX_FIELD(spawnedEnemyObjects, kFieldPrivate)
    VORPEX_FIELD(waitingForClear, kFieldPublic)
    VORPEX_FIELD(watchingContents, kFieldPrivate)
    VORPEX_FIELD(barrierObject, kFieldPrivate)
    VORPEX_FIELD(watchedObjects, kFieldPrivate)
    VORPEX_FIELD(roomNumber, kFieldPrivate)
    VORPEX_FIELD(room, kFieldPrivate)
    VORPEX_FIELD(roomKind, kFieldPrivate)
    VORPEX_FIELD(layoutReader, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(exitObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(liveEnemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LayoutReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finishedGroups, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cleared, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runsLayout, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(PlaceExitOnly)
    VORPEX_METHOD(RegisterEnemy)
    VORPEX_METHOD(OnGroupFinished)
    VORPEX_METHOD(OnSpawnGroupCleared)
    VORPEX_METHOD(get_GroupCount)
    VORPEX_METHOD(ClearRoom)
    VORPEX_METHOD(Finish)
    VORPEX_METHOD(add_LayoutReady)
    VORPEX_METHOD(remove_LayoutReady)
    VORPEX_METHOD(get_Armed)
    VORPEX_METHOD(set_Armed)
    VORPEX_METHOD(get_FinishedGroups)
    VORPEX_METHOD(set_FinishedGroups)
    VORPEX_METHOD(get_Cleared)
    VORPEX_METHOD(set_Cleared)
    VORPEX_METHOD(LoadLayoutRoutine)
    VORPEX_METHOD(ArmLaterRoutine)
    VORPEX_METHOD(CheckLayoutCleared)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(CheckEnemiesCleared)
    VORPEX_METHOD(CheckWatchedContents)
    VORPEX_METHOD(ClearSpawned)
    VORPEX_METHOD(SpawnEnemyGroup)
    VORPEX_METHOD(SetEnemyRegistered)
    VORPEX_METHOD(CompleteRoomRoutine)
    VORPEX_METHOD(WatchContentsRoutine)
    VORPEX_METHOD(get_RoomNumber)
    VORPEX_METHOD(set_RoomNumber)
    VORPEX_METHOD(get_OwnerRoom)
    VORPEX_METHOD(set_OwnerRoom)
    VORPEX_METHOD(get_RoomKind)
    VORPEX_METHOD(set_RoomKind)
    VORPEX_METHOD(SpawnDropAtDropPoint)
    VORPEX_METHOD(SpawnDropAmount)
    VORPEX_METHOD(SpawnDropRing)
    VORPEX_METHOD(SpawnItemAtDropPoint)
    VORPEX_METHOD(SpawnItemWithBonusDrop)
    VORPEX_METHOD(SpawnPrefabAtDropPoint)
    VORPEX_METHOD(SpawnPrefabAtMarkers)
    VORPEX_METHOD(SpawnRewardDrops)
    VORPEX_METHOD(IsFirstRunExcludedRow)
    VORPEX_METHOD(IsUpgradeExcludedRow)
VORPEX_END_CLASS()
