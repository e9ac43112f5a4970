/*
 * Holds back a station's completion until a payment was made. PaidOption calls MarkPaid, which
 * raises the paid flag, tells the room's objects and clears two content flags of the room's data;
 * OnComplete later reads the flag and passes to the base only when it is set.
 */
#include "Game/World/Stations/PaidStation.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void PaidStation::MarkPaid()
{
    // Set before the registry is checked, so the payment counts even when there is no room to
    // notify.
    paid = true;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return;
    // Reaches the room object and its children; objects without a handler for the message are no
    // error.
    if (NuvraEngine::GameObject* roomObject = registry->GetCurrentRoomObject(); Obj<NuvraEngine::GameObject>(roomObject))
        roomObject->BroadcastMessage(Nuvra::Vorpex::NewString(kPaidMessage), nullptr,
                                     NuvraEngine::SendMessageOptions::DontRequireReceiver);
    // The room holds nothing more to do.
    Room* current = registry->get_CurrentRoom();
    // A room without data is skipped, and the payment still stands.
    if (RoomData* record = Obj<Room>(current) ? current->get_Data() : nullptr; record != nullptr)
    {
        record->ContentFlag2 = false;
        record->ContentFlag13 = false;
    }
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Paid station: paid"));
}

void PaidStation::OnComplete()
{
    if (paid)
        InteractionStation::OnComplete();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PaidStation, "Game", "PaidStation", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(paid, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(MarkPaid)
VORPEX_END_CLASS()
