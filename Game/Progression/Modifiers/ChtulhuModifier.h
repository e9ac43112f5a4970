#pragma once
// The special room's modifier (kind 11): no rule of its own while the room
// lasts; its two static operations make a record the special room and
// rebuild a record's live room.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class RoomData;

class ChtulhuModifier : public RunModifier
{
    VORPEX_CLASS(ChtulhuModifier, RunModifier)
public:
    System::String* GetName() override;
    // The record becomes the special room: its kind set-up, its look, the
    // kind-11 modifier and a reward of that tier.
    static void ConfigureRoom(RoomData* record);
    // The record's live room is replaced by one built afresh at its place.
    static void RebuildRoom(RoomData* record);
};
} // namespace Game
