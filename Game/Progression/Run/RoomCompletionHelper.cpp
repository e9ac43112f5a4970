/*
 * Runs two delayed room actions as coroutines on this component. Complete stores its room for
 * CompleteLater, while SpawnLater asks the registry for the current room, so neither entry point
 * depends on the other having run.
 */
#include "Game/Progression/Run/RoomCompletionHelper.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Run/MarkerBehaviour.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void RoomCompletionHelper::Complete(Room* target)
{
    room = target;
    // Copied now, so the index can still be read after the room is gone; a missing room gives 0.
    roomIndex = Obj<Room>(target) ? target->get_RoomIndex() : 0;
    // The coroutine reads the room field after its wait, not the argument, so a set_Room in
    // between changes which room is completed.
    StartCoroutine(CompleteLater());
}

Nuvra::Vorpex::ManagedEnumerator RoomCompletionHelper::CompleteLater()
{
    co_yield ScreenTimeUtil::WaitGameSeconds(kCompleteSeconds);
    // The room may have gone with a scene change meanwhile.
    if (Obj<Room>(room))
        room->Complete();
}

void RoomCompletionHelper::SpawnRoomPrefab()
{
    StartCoroutine(SpawnLater());
}

Nuvra::Vorpex::ManagedEnumerator RoomCompletionHelper::SpawnLater()
{
    co_yield ScreenTimeUtil::WaitGameSeconds(kSpawnSeconds);
    // Asked for after the wait, so the prefab goes to the room that is current then, not to the
    // one at the time of the call.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* roomObject = Obj<EntityRegistry>(registry) ? registry->GetCurrentRoomObject() : nullptr;
    if (!Obj<GameObject>(roomObject))
        co_return;
    MarkerBehaviour* marker = roomObject->GetComponentInChildren<MarkerBehaviour>();
    // A missing room or marker ends the routine quietly; a missing resource is logged as an error.
    if (!Obj<MarkerBehaviour>(marker))
        co_return;
    NuvraEngine::Object* resource = NuvraEngine::Resources::Load(NewString(kSpawnResource));
    if (resource == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Room completion: no resource at Prefabs/RoomCompletionMark"));
        co_return;
    }
    // Only x and z come from the marker: one at (3, 5, -2) puts the prefab at (3, 0.1, -2).
    const NuvraEngine::Vector3 at = marker->get_transform()->get_position();
    NuvraEngine::Object* clone = NuvraEngine::Object::Instantiate(resource, NuvraEngine::Vector3(at.x, kSpawnHeight, at.z),
                                                                  NuvraEngine::Quaternion::get_identity());
    // The resource is loaded without a type and static_cast checks nothing, so the class is tested
    // first; a clone of another kind stays unparented.
    if (clone != nullptr && clone->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass()))
        static_cast<GameObject*>(clone)->get_transform()->set_parent(roomObject->get_transform());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoomCompletionHelper, "Game", "RoomCompletionHelper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(roomIndex, kFieldPublic)
    VORPEX_FIELD(room, kFieldPublic)
    VORPEX_METHOD(Complete)
    VORPEX_METHOD(SpawnRoomPrefab)
    VORPEX_METHOD(get_RoomIndex)
    VORPEX_METHOD(set_RoomIndex)
    VORPEX_METHOD(get_Room)
    VORPEX_METHOD(set_Room)
VORPEX_END_CLASS()
