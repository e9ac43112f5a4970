/*
 * Drops one item in a room and later completes that room, each step after its own delay in a
 * coroutine. BeginReward stores the room that the completion uses, so it or set_OwnerRoom must run
 * before FinishReward.
 */
#include "Game/World/Rooms/RoomRewardEvent.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Run/Room.h"
#include "Game/World/Rooms/RoomEncounter.h"

#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RoomRewardEvent::BeginReward(Room* owner)
{
    room = owner;
    roomNumber = Checked(owner)->get_RoomIndex();
    StartCoroutine(DropReward());
}

void RoomRewardEvent::FinishReward()
{
    StartCoroutine(CompleteLater());
}

Nuvra::Vorpex::ManagedEnumerator RoomRewardEvent::DropReward()
{
    co_yield NuvraEngine::WaitForSeconds::New(kDropDelay);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Checked after the wait, because the registry or the current room object may have gone in
    // that second; then nothing drops. The drop point is likewise looked up only now.
    if (!NuvraEngine::Object::op_Implicit(registry) || registry->GetCurrentRoomObject() == nullptr)
        co_return;
    PickupSpawner::SpawnItemPickup(kRewardItem, false, false, RoomEncounter::GetDropPointPosition());
}

Nuvra::Vorpex::ManagedEnumerator RoomRewardEvent::CompleteLater()
{
    co_yield NuvraEngine::WaitForSeconds::New(kCompletionDelay);
    // Uses the room field as it stands when the two seconds are over.
    Checked(room)->Complete();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoomRewardEvent, "Game", "RoomRewardEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(roomNumber, kFieldPrivate)
    VORPEX_FIELD(room, kFieldPrivate)
    VORPEX_METHOD(BeginReward)
    VORPEX_METHOD(FinishReward)
    VORPEX_METHOD(get_RoomNumber)
    VORPEX_METHOD(set_RoomNumber)
    VORPEX_METHOD(get_OwnerRoom)
    VORPEX_METHOD(set_OwnerRoom)
VORPEX_END_CLASS()
