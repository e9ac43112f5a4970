/*
 * Keeps the lists of what currently exists in a run (enemies, rooms, projectiles, drops, remains)
 * together with the player characters, the camera and the decoy target, and answers questions
 * about them by scanning those lists. Other code adds and removes entries, but an entry can be
 * destroyed while still listed, so many scans test for life and several drop dead entries on the
 * way. SpawnPlayers has to run before a player is asked for, and selectedCharacter then decides
 * which one is returned. The bulk clears destroy what a list holds and empty it for reuse.
 */
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Registry/ActiveCharacter.h"
#include "Game/Core/Registry/StartCharacter.h"

#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/TransformPositions.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string_view>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;

// Degrees per radian as the cone query converts its angle.
constexpr float kDegreesPerRadian = 57.29578f;
// How many positions a scan reads in one call into the engine.
constexpr int32_t kPositionChunk = 64;
// The cone query's distance limit when the caller gives none.
constexpr float kDefaultConeDistance = 1000.0f;
// The level whose limited objects carry navigation markers, and the text
// that marks a forced room as one that does.
constexpr int32_t kMarkerLevel = 2;
constexpr std::u16string_view kMarkerRoomText = u"Marker";

// Asks the engine instead of comparing the pointer, since a destroyed object can leave a non-null
// pointer behind in a list or cache. Marker records and target points are compared with nullptr
// instead.
bool Alive(Object* object)
{
    return Object::op_Implicit(object);
}

Vector3 PositionOf(GameObject* object)
{
    return Obj<GameObject>(object)->get_transform()->get_position();
}

// The enemy's root position: its first field's game object.
Vector3 RootPositionOf(EnemyCharacter* enemy)
{
    return enemy->GetRootTransform()->get_position();
}

// Measures on the floor plane, leaving height out, and compares squares to avoid a root. The edge
// is outside: from (0, 0) the point x 3, z 4 gives 9 + 16 = 25, which is not below a squared
// radius of 25.
bool Within(const Vector3& position, float x, float z, float radiusSquared)
{
    const float dx = position.x - x;
    const float dz = position.z - z;
    return dx * dx + dz * dz < radiusSquared;
}

// Destroys the live entries, then empties the list in one go; dead entries are skipped and vanish
// with Clear. The list object itself survives, so it can be filled again. The flag matters for
// component lists alone: true destroys the whole game object, false just the component.
template <class T>
void DestroyAll(System::Collections::Generic::List<T*>* list, bool destroyGameObject)
{
    for (int32_t index = list->GetCount() - 1; index >= 0; --index)
    {
        T* entry = (*list)[index];
        if (!Alive(entry))
            continue;
        // Decided at compile time, so the get_gameObject call is not built for lists of
        // GameObject, which are no components.
        if constexpr (std::is_base_of_v<NuvraEngine::Component, T>)
        {
            if (destroyGameObject)
            {
                Object::Destroy(entry->get_gameObject());
                // The component goes with its game object, so it needs no Destroy of its own.
                continue;
            }
        }
        Object::Destroy(entry);
    }
    list->Clear();
}

// Records are not engine objects, so DestroyAll does not fit them. Each one destroys the objects
// it holds, while the target it follows is left alone.
void DestroyMarkerRecords(System::Collections::Generic::List<MarkerRecord*>* records)
{
    for (int32_t index = records->GetCount() - 1; index >= 0; --index)
    {
        MarkerRecord* record = (*records)[index];
        if (record != nullptr)
            record->DestroyObjects();
    }
    records->Clear();
}

// Level 2, or the console forcing level 2 or a room named as a marker room.
bool UsesMarkers()
{
    if (GameFlowController::get_CurrentLevel() == kMarkerLevel)
        return true;
    // The console is optional: without a live one, the current level alone decides.
    DevConsole* console = DevConsole::get_Instance();
    if (!Alive(console))
        return false;
    if (console->ForceLevel && console->ForcedLevel == kMarkerLevel)
        return true;
    // The view reads the managed string's own characters without copying them, so it must not
    // outlive this expression. The search is case-sensitive and matches anywhere in the name:
    // "BigMarkerRoom" counts, "marker" does not.
    System::String* room = console->ForcedRoomName;
    return console->ForceRoom && room != nullptr &&
           std::u16string_view(room->GetChars(), static_cast<size_t>(room->GetLength())).find(kMarkerRoomText) !=
               std::u16string_view::npos;
}

template <class T>
System::Collections::Generic::List<T>* NewList()
{
    return New<System::Collections::Generic::List<T>>();
}
} // namespace

// Creates the lists up front, so the methods below use them without null tests. The player map is
// the exception: it stays unset until SpawnPlayers, which is why GetPlayer tests it.
void EntityRegistry::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    enemies = NewList<EnemyCharacter*>();
    rooms = NewList<Room*>();
    runObjects = NewList<GameObject*>();
    namedObjects = NewList<GameObject*>();
    drops = NewList<GameObject*>();
    projectileObjects = NewList<GameObject*>();
    projectiles = NewList<NuvraEngine::Component*>();
    indicatedObjects = NewList<GameObject*>();
    limitedObjects = NewList<GameObject*>();
    worldObjects = NewList<GameObject*>();
    statWorldObjects = NewList<GameObject*>();
    areaRecords = NewList<AreaRecord*>();
    markerRecords = NewList<MarkerRecord*>();
    targetPoints = NewList<TargetPoint*>();
    targetObjects = NewList<GameObject*>();
    props = NewList<GameObject*>();
    explosiveProps = NewList<GameObject*>();
    rewardFlags = NewList<bool>();
    // Filled to its full length at once, so that a flag can be read or set by index without adding
    // it first.
    for (int32_t i = 0; i < kRewardFlagCount; ++i)
        rewardFlags->Add(false);
}

void EntityRegistry::Awake()
{
    ClaimPersistentInstance(Instance, this);
}

void EntityRegistry::Start()
{
    // Does nothing when a caller has already spawned the players, so it does not matter which of
    // the two comes first.
    SpawnPlayers();
    Obj<GameObject> root = GameObject::Find(Nuvra::Vorpex::NewString(Names::kNamedObjectRoot));
    // Asking for Transforms is a way to reach the game objects below the root, since each carries
    // one. FindNamedObject later searches this list by name instead of the scene.
    System::ArrayOf<NuvraEngine::Transform*>* children = root->GetComponentsInChildren<NuvraEngine::Transform>();
    for (int32_t index = 0; index < children->GetLength(); ++index)
        namedObjects->Add((*children)[index]->get_gameObject());
}

void EntityRegistry::SpawnPlayers()
{
    if (playersSpawned)
        return;
    // Set before the work starts, so a call that comes back here while the characters are being
    // spawned returns at once instead of building a second map.
    playersSpawned = true;
    achievementManager = Obj<GameObject>(playerSpawnerObject)->GetComponent<AchievementManager>();
    // The map must exist before the manager is called, because the manager fills the one it is
    // given. The start character is chosen last, as it is looked up in that map.
    players = New<PlayerMap>();
    Obj<AchievementManager>(achievementManager)->SpawnPlayers(players);
    SelectStartCharacter();
}

// Applies a start character given as text. The text must be a whole number that is a key in the
// player map and leads to a live character; otherwise the error is logged and the current
// selection stays.
void EntityRegistry::SelectStartCharacter()
{
    if (!HasStartCharacter())
        return;
    const std::string& text = GetStartCharacterText();
    char* end = nullptr;
    const long index = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so end must have reached the terminator.
    // "2" passes; "2x" stops at the x and is refused, and so is an empty text, which would
    // otherwise read as 0.
    const bool number = !text.empty() && end != nullptr && *end == '\0';
    PlayerCharacter* next = nullptr;
    // The range is tested before the cast to int32_t, so a negative or larger value never reaches
    // the map as some other index. Later tests rely on earlier ones: next is looked at after the
    // lookup has succeeded.
    if (!number || index < 0 || index > INT_MAX || !players->TryGetValue(static_cast<int32_t>(index), next) ||
        !Alive(next))
    {
        char line[160];
        // At most 40 characters of the text are printed, and snprintf cuts the line to the buffer,
        // so a long text cannot overrun it.
        std::snprintf(line, sizeof line, "Start character '%.40s' is no playable character index; character %d plays",
                      text.c_str(), selectedCharacter);
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line));
        return;
    }
    // The prefabs leave every character but the first inactive: the chosen
    // one takes its place before any of them starts.
    PlayerCharacter* current = nullptr;
    // When the chosen character is already the selected one, it is left on here; switching it off
    // and on again would be a needless change of state.
    if (players->TryGetValue(selectedCharacter, current) && Alive(current) && current != next)
        current->get_gameObject()->SetActive(false);
    selectedCharacter = static_cast<int32_t>(index);
    next->get_gameObject()->SetActive(true);
    char line[96];
    std::snprintf(line, sizeof line, "Start character: %d", selectedCharacter);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

// Checks the choice before touching anything, so a false result leaves the characters as they
// were. It does not change selectedCharacter: GetPlayer goes on returning the selected one until
// that is set elsewhere.
bool ShowOnlyCharacter(EntityRegistry* registry, int32_t index)
{
    PlayerMap* players = registry != nullptr ? registry->get_Players() : nullptr;
    PlayerCharacter* chosen = nullptr;
    if (players == nullptr || !players->TryGetValue(index, chosen) || !Alive(chosen))
        return false;
    // The others go off before the chosen one comes on, so two characters are not active together
    // in between. Dead entries are passed over.
    for (int32_t k = 0; k < players->get_Count(); ++k)
        if (PlayerCharacter* other = players->GetValueAt(k); Alive(other) && other != chosen)
            other->get_gameObject()->SetActive(false);
    chosen->get_gameObject()->SetActive(true);
    return true;
}

// Raises a managed exception with a clear text when called before SpawnPlayers has made the map,
// instead of failing on a null pointer.
PlayerCharacter* EntityRegistry::GetPlayer()
{
    if (players == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "The registry has no player characters yet.");
    return players->Get(selectedCharacter);
}

GameObject* EntityRegistry::GetPlayerObject()
{
    return Obj<PlayerCharacter>(GetPlayer())->get_gameObject();
}

// The cached camera is looked up again once it is no longer alive, for instance after a scene
// change has destroyed it. SceneLoadState tests FindCameraObject before it calls this, because the
// lookup here needs that object.
GameCamera* EntityRegistry::get_GameCamera()
{
    if (!Alive(gameCameraCache))
        gameCameraCache = Obj<GameObject>(FindCameraObject())->GetComponent<GameCamera>();
    return gameCameraCache;
}

// Finding by name searches the scene, so the result is kept for as long as the object lives. While
// none is found, each call searches again.
GameObject* EntityRegistry::FindCameraObject()
{
    if (!Alive(cameraObjectCache))
        cameraObjectCache = GameObject::Find(Nuvra::Vorpex::NewString(Names::kCameraObject));
    return cameraObjectCache;
}

// Turns a destroyed decoy into a plain nullptr, so callers can compare the result directly, as
// GetTargetNear does.
GameObject* EntityRegistry::GetDecoyTarget()
{
    return Alive(decoyTarget) ? decoyTarget : nullptr;
}

// Clears the slot just for the object that holds it. If a second decoy has replaced the first, the
// first one's late clean-up leaves the second in place.
void EntityRegistry::ClearDecoyTarget(GameObject* object)
{
    if (decoyTarget == object)
        decoyTarget = nullptr;
}

// Picks what something at this point should go for: the decoy or the player. With character 1
// selected a live decoy wins at any distance; with the others the nearer one wins.
GameObject* EntityRegistry::GetTargetNear(float x, float y, float z)
{
    GameObject* decoy = GetDecoyTarget();
    // Fetched before the decoy is considered, so the call raises without a player map even when a
    // decoy exists.
    GameObject* player = GetPlayerObject();
    if (selectedCharacter == 1)
        return decoy != nullptr ? decoy : player;
    if (decoy == nullptr)
        return player;
    const Vector3 point(x, y, z);
    // These distances include height, unlike the radius queries. On a tie the player is the
    // target, as the comparison is strict.
    const float toDecoy = Vector3::Distance(PositionOf(decoy), point);
    const float toPlayer = Vector3::Distance(PositionOf(player), point);
    return toDecoy < toPlayer ? decoy : player;
}

GameObject* EntityRegistry::GetCurrentRoomObject()
{
    return Alive(CurrentRoom) ? CurrentRoom->get_gameObject() : nullptr;
}

Room* EntityRegistry::GetCurrentRoomComponent()
{
    return Alive(CurrentRoom) ? CurrentRoom->get_gameObject()->GetComponent<Room>() : nullptr;
}

// Adding an enemy twice leaves one entry, so a single RemoveEnemy is enough and the radius queries
// do not return it twice.
void EntityRegistry::AddEnemy(EnemyCharacter* enemy)
{
    if (!ListContains(enemies, enemy))
        enemies->Add(enemy);
}

void EntityRegistry::RemoveEnemy(EnemyCharacter* enemy)
{
    ListRemove(enemies, enemy);
}

// Finds enemies whose own radius plus the extra reaches the point, height ignored. Positions are
// read in chunks to save calls into the engine: 130 live enemies take three reads, of 64, 64 and
// 2. Dead enemies are removed from the registry's list on the way.
EntityRegistry::List<EnemyCharacter*>* EntityRegistry::GetEnemiesInRadius(EnemyCharacter* exclude, float x, float,
                                                                            float z, float extra)
{
    List<EnemyCharacter*>* result = NewList<EnemyCharacter*>();
    EnemyCharacter* chunk[kPositionChunk];
    NuvraEngine::Transform* transforms[kPositionChunk];
    Vector3 positions[kPositionChunk];
    for (int32_t index = 0; index < enemies->GetCount();)
    {
        int32_t gathered = 0;
        while (gathered < kPositionChunk && index < enemies->GetCount())
        {
            EnemyCharacter* enemy = (*enemies)[index];
            if (!Alive(enemy))
            {
                // The index stays where it is, because another entry now stands at that place and
                // has to be looked at next.
                ListRemoveAt(enemies, index);
                continue;
            }
            NuvraEngine::Transform* transform = enemy->GetRootTransform();
            chunk[gathered] = enemy;
            transforms[gathered++] = transform;
            ++index;
            // A destroyed transform raises when it is read: the chunk ends
            // there, so no entry after it is pruned before the raise, as when
            // each position was read in turn.
            if (!Alive(transform))
                break;
        }
        NuvraEngine::ReadWorldPositions(transforms, gathered, positions);
        for (int32_t at = 0; at < gathered; ++at)
        {
            // The reach differs per enemy: with a radius of 1 and an extra of 4 it is 5, so an
            // enemy 4.9 away is kept and one exactly 5 away is not.
            const float reach = chunk[at]->get_Radius() + extra;
            if (Within(positions[at], x, z, reach * reach))
                result->Add(chunk[at]);
        }
    }
    // Taken out of the result afterwards, which keeps the scan free of the test. The registry's
    // own list is not touched, and without a live exclude the result stays whole.
    if (Alive(exclude))
        ListRemove(result, exclude);
    return result;
}

// Compares root positions with one fixed radius; the enemies' own radii do not count, unlike in
// GetEnemiesInRadius. The registry's list is left unchanged.
EntityRegistry::List<EnemyCharacter*>* EntityRegistry::GetEnemiesNear(float x, float, float z, float radius)
{
    List<EnemyCharacter*>* result = NewList<EnemyCharacter*>();
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (Within(RootPositionOf(enemy), x, z, radius * radius))
            result->Add(enemy);
    }
    return result;
}

void EntityRegistry::AddRoom(Room* room)
{
    rooms->Add(room);
}

// The first live room with that index wins when several share it; nullptr when there is none.
Room* EntityRegistry::FindRoom(int32_t index)
{
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
    {
        Room* room = (*rooms)[at];
        if (Alive(room) && room->get_RoomIndex() == index)
            return room;
    }
    return nullptr;
}

GameObject* EntityRegistry::FindRoomObject(int32_t index)
{
    Room* room = FindRoom(index);
    return room != nullptr ? room->get_gameObject() : nullptr;
}

// Shows at most one room. Once a match has been shown, further rooms with the same index are
// hidden like the rest, and an index that matches nothing hides every live room.
void EntityRegistry::ShowOnlyRoom(int32_t index)
{
    bool shown = false;
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
    {
        Room* room = (*rooms)[at];
        if (!Alive(room))
            continue;
        const bool show = !shown && room->get_RoomIndex() == index;
        shown = shown || show;
        room->get_gameObject()->SetActive(show);
    }
}

void EntityRegistry::RemoveRoomObject(GameObject* gameObject)
{
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
    {
        Room* room = (*rooms)[at];
        if (Alive(room) && room->get_gameObject() == gameObject)
        {
            Object::Destroy(gameObject);
            // Removing inside the loop is fine here because the method returns straight after, so
            // the index is not used again.
            ListRemoveAt(rooms, at);
            return;
        }
    }
}

Room* EntityRegistry::FindRoomOfKind(int32_t kind)
{
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
    {
        Room* room = (*rooms)[at];
        if (Alive(room) && room->get_Data() != nullptr && room->get_Data()->Category == kind)
            return room;
    }
    return nullptr;
}

// If no room of the kind exists, chosen is null, no live room equals it, and all of them are
// switched off.
void EntityRegistry::ActivateOnlyRoomOfKind(int32_t kind)
{
    Room* chosen = FindRoomOfKind(kind);
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
        if (Room* room = (*rooms)[at]; Alive(room))
            room->get_gameObject()->SetActive(room == chosen);
}

void EntityRegistry::RemoveRoomByIndex(int32_t index)
{
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
    {
        Room* room = (*rooms)[at];
        if (!Alive(room))
            continue;
        // Matches the index in the room's data, whereas FindRoom asks the room itself. Rooms
        // without data cannot match and are passed over.
        RoomData* data = room->get_Data();
        if (data != nullptr && data->Index == index)
        {
            Object::Destroy(room->get_gameObject());
            ListRemoveAt(rooms, at);
            return;
        }
    }
}

void EntityRegistry::AddProjectileObject(GameObject* object)
{
    projectileObjects->Add(object);
}

// Works on the list of projectile game objects. The separate list of projectile components, filled
// by AddProjectile, keeps its entry until a radius query finds it dead or a clear empties it.
bool EntityRegistry::RemoveProjectile(GameObject* object)
{
    return ListRemove(projectileObjects, object);
}

void EntityRegistry::AddProjectile(NuvraEngine::Component* projectile)
{
    projectiles->Add(projectile);
}

GameObject* EntityRegistry::FindProjectileByName(System::String* name)
{
    for (int32_t at = 0; at < projectileObjects->GetCount(); ++at)
    {
        GameObject* object = (*projectileObjects)[at];
        if (Alive(object) && TextEquals(object->get_name(), name))
            return object;
    }
    return nullptr;
}

// Dead entries are dropped from the registry's list during the scan; the index moves on just for
// entries that stay.
EntityRegistry::ObjectList* EntityRegistry::GetProjectileObjectsInRadius(float x, float, float z, float radius)
{
    ObjectList* result = NewList<GameObject*>();
    for (int32_t index = 0; index < projectileObjects->GetCount();)
    {
        GameObject* object = (*projectileObjects)[index];
        if (!Alive(object))
        {
            ListRemoveAt(projectileObjects, index);
            continue;
        }
        if (Within(PositionOf(object), x, z, radius * radius))
            result->Add(object);
        ++index;
    }
    return result;
}

EntityRegistry::List<NuvraEngine::Component*>* EntityRegistry::GetProjectilesInRadius(float x, float, float z,
                                                                                       float radius)
{
    List<NuvraEngine::Component*>* result = NewList<NuvraEngine::Component*>();
    for (int32_t index = 0; index < projectiles->GetCount();)
    {
        NuvraEngine::Component* projectile = (*projectiles)[index];
        if (!Alive(projectile))
        {
            ListRemoveAt(projectiles, index);
            continue;
        }
        if (Within(projectile->get_transform()->get_position(), x, z, radius * radius))
            result->Add(projectile);
        ++index;
    }
    return result;
}

// Collects projectiles within a distance and an angle around a direction. The angle is the full
// opening, so 90 keeps what lies up to 45 degrees to either side. A distance of zero or less means
// the default limit.
EntityRegistry::ObjectList* EntityRegistry::GetProjectileObjectsInCone(float x, float y, float z, float dirX,
                                                                        float dirY, float dirZ, float angle,
                                                                        float maxDistance)
{
    const float limit = maxDistance > 0.0f ? maxDistance : kDefaultConeDistance;
    const Vector3 direction = Vector3(dirX, dirY, dirZ).get_normalized();
    ObjectList* result = NewList<GameObject*>();
    for (int32_t index = 0; index < projectileObjects->GetCount(); ++index)
    {
        GameObject* object = (*projectileObjects)[index];
        const Vector3 offset = PositionOf(object) - Vector3(x, y, z);
        const float horizontal = offset.x * offset.x + offset.z * offset.z;
        // Tested on the floor plane and squared. A projectile exactly at the limit is kept, unlike
        // in the radius queries, where the edge is outside.
        if (limit * limit < horizontal)
            continue;
        // At the query's own horizontal position there is no direction;
        // the angle test (which only rejects angles above the half angle)
        // never rejects it, so the entry is kept.
        if (horizontal == 0.0f)
        {
            result->Add(object);
            continue;
        }
        // An offset of (3, 0, 4) has a horizontal length of 5 and becomes (0.6, 0, 0.8). Against
        // the direction (0, 0, 1) the cosine is 0.8, about 36.9 degrees: inside an angle of 90,
        // outside one of 60.
        const Vector3 unit = offset / std::sqrt(horizontal);
        // acos is defined from -1 to 1 only. Rounding, or a height difference left in the offset,
        // can push the product past that, and the result would be NaN.
        const float cosine = std::clamp(Vector3::Dot(direction, unit), -1.0f, 1.0f);
        const float degrees = std::acos(cosine) * kDegreesPerRadian;
        if (degrees > angle / 2.0f)
            continue;
        result->Add(object);
    }
    return result;
}

// Both lists have to go: one holds game objects, the other components, whose game objects are
// destroyed too because of the flag.
void EntityRegistry::DestroyProjectiles()
{
    DestroyAll(projectileObjects, false);
    DestroyAll(projectiles, true);
}

void EntityRegistry::DestroyIndicatedObjects()
{
    DestroyAll(indicatedObjects, false);
}

void EntityRegistry::ClearPickupLists()
{
    DestroyAll(limitedObjects, false);
    DestroyMarkerRecords(markerRecords);
}

void EntityRegistry::ClearLimitedAndMarkers()
{
    DestroyAll(limitedObjects, false);
    DestroyMarkerRecords(markerRecords);
}

// A record goes once both its target and its marker are dead; while either lives it stays. Nothing
// is destroyed here, the entry just leaves the list.
void EntityRegistry::PruneMarkerRecords()
{
    for (int32_t index = 0; index < markerRecords->GetCount();)
    {
        MarkerRecord* record = (*markerRecords)[index];
        if (record == nullptr || (!record->IsTargetAlive() && !record->IsMarkerAlive()))
        {
            ListRemoveAt(markerRecords, index);
            continue;
        }
        ++index;
    }
}

// Compares by identity, so it also finds the record of a component that has since been destroyed.
MarkerRecord* EntityRegistry::FindMarkerRecord(NuvraEngine::Component* component)
{
    for (int32_t at = 0; at < markerRecords->GetCount(); ++at)
    {
        MarkerRecord* record = (*markerRecords)[at];
        if (record != nullptr && record->target == component)
            return record;
    }
    return nullptr;
}

bool EntityRegistry::RemoveAreaRecord(AreaRecord* record)
{
    return ListRemove(areaRecords, record);
}

bool EntityRegistry::RemoveIndicatedObject(GameObject* object)
{
    return ListRemove(indicatedObjects, object);
}

void EntityRegistry::AddDrop(GameObject* object)
{
    if (!ListContains(drops, object))
        drops->Add(object);
}

bool EntityRegistry::RemoveDrop(GameObject* object)
{
    return ListRemove(drops, object);
}

void EntityRegistry::RemoveProp(GameObject* object) { ListRemove(props, object); }

void EntityRegistry::RemoveExplosiveProp(GameObject* object) { ListRemove(explosiveProps, object); }

// Appends the object and returns the list's length, which lets a caller compare it with a limit.
// Where markers are in use, remains that are tracked also get a marker record and a target point.
// New entries go to the end, and TakeOldestLimitedObject relies on that order.
int32_t EntityRegistry::AddLimitedObject(GameObject* object)
{
    // Remains listed already keep the record and point they got then.
    if (ListContains(limitedObjects, object))
        return limitedObjects->GetCount();
    limitedObjects->Add(object);
    if (UsesMarkers())
    {
        EnemyRemains* remains = Obj<GameObject>(object)->GetComponent<EnemyRemains>();
        if (Alive(remains) && remains->get_Level2Tracked())
        {
            markerRecords->Add(MarkerRecord::New(remains));
            targetPoints->Add(TargetPoint::New(remains));
        }
    }
    return limitedObjects->GetCount();
}

// The same pattern as PruneMarkerRecords: a point is dropped when neither its target is valid nor
// its anchor lies on the graph.
void EntityRegistry::PruneTargetPoints()
{
    for (int32_t index = 0; index < targetPoints->GetCount();)
    {
        TargetPoint* point = (*targetPoints)[index];
        if (point == nullptr || (!point->IsTargetValid() && !point->IsAnchorOnGraph()))
            ListRemoveAt(targetPoints, index);
        else
            ++index;
    }
}

bool EntityRegistry::RemoveLimitedObject(GameObject* object)
{
    return ListRemove(limitedObjects, object);
}

// Scans from the front, where the longest listed object stands, and passes over pinned remains.
// With A pinned, then B and C, it returns B and leaves A and C. The object is taken off the list
// but not destroyed; that is up to the caller.
GameObject* EntityRegistry::TakeOldestLimitedObject()
{
    for (int32_t index = 0; index < limitedObjects->GetCount(); ++index)
    {
        GameObject* object = (*limitedObjects)[index];
        EnemyRemains* remains = Obj<GameObject>(object)->GetComponent<EnemyRemains>();
        if (!Alive(remains))
        {
            ListRemoveAt(limitedObjects, index);
            // An entry without live remains is dropped and ends the call, so nullptr does not
            // prove that the list is empty.
            return nullptr;
        }
        if (remains->get_Pinned())
            continue;
        ListRemoveAt(limitedObjects, index);
        return object;
    }
    return nullptr;
}

bool EntityRegistry::RemoveWorldObject(GameObject* object)
{
    return ListRemove(worldObjects, object);
}

bool EntityRegistry::RemoveStatWorldObject(GameObject* object)
{
    return ListRemove(statWorldObjects, object);
}

GameObject* EntityRegistry::FindNamedObject(System::String* name)
{
    for (int32_t at = 0; at < namedObjects->GetCount(); ++at)
    {
        GameObject* object = (*namedObjects)[at];
        if (Alive(object) && TextEquals(object->get_name(), name))
            return object;
    }
    return nullptr;
}

// Empties the run's lists. For enemies and projectiles the flag takes the whole game object, for
// rooms the Room component alone; on the lists of game objects it has no effect.
void EntityRegistry::ClearRunLists()
{
    DestroyAll(enemies, true);
    DestroyAll(rooms, false);
    DestroyAll(runObjects, false);
    DestroyAll(drops, false);
    DestroyAll(projectileObjects, false);
    DestroyAll(projectiles, true);
    DestroyAll(indicatedObjects, false);
    DestroyAll(worldObjects, false);
    DestroyAll(statWorldObjects, false);
    DestroyAll(limitedObjects, false);
    DestroyMarkerRecords(markerRecords);
}

// Here the flag is true, so the rooms' game objects are destroyed along with their components.
void EntityRegistry::ResetFloorLists()
{
    DestroyAll(rooms, true);
}

// Sets the followed component alone; marker and secondObject are not assigned here, and
// DestroyObjects copes with either being absent.
MarkerRecord* MarkerRecord::New(NuvraEngine::Component* followed)
{
    MarkerRecord* record = Nuvra::Vorpex::New<MarkerRecord>();
    record->target = followed;
    return record;
}

bool MarkerRecord::IsTargetAlive()
{
    return Alive(target);
}

bool MarkerRecord::IsMarkerAlive()
{
    return Alive(marker);
}

// Destroys the game objects behind the marker and the second object, each tested on its own as one
// may be gone before the other. The record itself stays usable and has to be taken off its list
// separately.
void MarkerRecord::DestroyObjects()
{
    if (Alive(marker))
        NuvraEngine::Object::Destroy(marker->get_gameObject());
    if (Alive(secondObject))
        NuvraEngine::Object::Destroy(secondObject->get_gameObject());
}
} // namespace Game

// These blocks describe the classes to the Vorpex runtime and stand outside the namespace, hence
// the full names. The registry's lists are marked as not serialized, which fits the constructor
// creating them; playerSpawnerObject carries no such mark, and SpawnPlayers reads it without ever
// assigning it.
VORPEX_BEGIN_CLASS(Game::MarkerRecord, "Game", "MarkerRecord", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(secondObject, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AreaRecord, "Game", "AreaRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(width, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EntityRegistry, "Game", "EntityRegistry", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(enemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rooms, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(namedObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(drops, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectileObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectiles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(indicatedObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(limitedObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(worldObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(statWorldObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(areaRecords, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markerRecords, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetPoints, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(props, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(explosiveProps, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pathfinderObject, kFieldPublic)
    VORPEX_FIELD(gameCameraCache, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sceneObjectA, kFieldPublic)
    VORPEX_FIELD(cameraObjectCache, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(gameplayRootA, kFieldPublic)
    VORPEX_FIELD(gameplayRootB, kFieldPublic)
    VORPEX_FIELD(gameplayRootC, kFieldPublic)
    VORPEX_FIELD(sceneObjectB, kFieldPublic)
    VORPEX_FIELD(playerSpawnerObject, kFieldPublic)
    VORPEX_FIELD(selectedCharacter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(players, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RunScratchObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(achievementManager, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CurrentRoom, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(decoyTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(anchorObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgradeWidgetA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgradeWidgetB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstPipCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondPipCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedMarkerObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playersSpawned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(uiCameraObject, kFieldPublic)
    VORPEX_FIELD(heartBar, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rewardFlags, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_HeartBar)
    VORPEX_METHOD(set_HeartBar)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
