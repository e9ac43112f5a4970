#pragma once
// RoomRewardEvent: the small controller of a room that hands out one item
// and then completes. Both operations are reached by name from the room's
// set-up and the item's collection.
//
//   reward->BeginReward(room);     // item 2 at the drop point a second later
//   reward->FinishReward();        // the room completes two seconds later

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class Room;

class RoomRewardEvent : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomRewardEvent, NuvraEngine::ScriptBehaviour)
public:
    // The item the event hands out.
    static constexpr int32_t kRewardItem = 2;
    static constexpr float kDropDelay = 1.0f;
    static constexpr float kCompletionDelay = 2.0f;

    void BeginReward(Room* owner);
    void FinishReward();

    int32_t get_RoomNumber() { return roomNumber; }
    void set_RoomNumber(int32_t value) { roomNumber = value; }
    Room* get_OwnerRoom() { return room; }
    void set_OwnerRoom(Room* value) { room = value; }

    int32_t roomNumber;
    Room* room;

private:
    // Nothing drops when the room is no longer the current one.
    Nuvra::Vorpex::ManagedEnumerator DropReward();
    Nuvra::Vorpex::ManagedEnumerator CompleteLater();
};
} // namespace Game
