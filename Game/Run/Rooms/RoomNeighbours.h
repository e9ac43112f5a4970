#pragma once
// What a room reaches of its neighbours: the player's entry-finished event
// and room-clear flag, the HUD's room layouts and fight counter, the game
// UI's room-five condition, the room's encounter (its spawner and reward
// component), the five room challenges and the charge drop. The room's
// encounter, the challenges and the charge drop are the real ones; the others answer
// neutrally (nothing subscribed, no challenge) until their neighbours land
// and install their own answers. Tests install a recording fake.

#include <cstdint>

namespace NuvraEngine
{
class Component;
}

namespace System
{
class Object;
}

namespace Game
{
class Drop;
class Room;

class RoomNeighbours
{
public:
    virtual ~RoomNeighbours() = default;
    // The room's handler joins the player's entry-finished event; it
    // removes itself when it runs (forChallenge: the challenge's handler).
    virtual void SubscribeToPlayerEntry(Room*, bool /*forChallenge*/) {}
    virtual void UnsubscribeFromPlayerEntry(Room*, bool /*forChallenge*/) {}
    virtual void SetPlayerRoomClear(bool) {}
    virtual void ShowRoomClearHud(bool) {}
    virtual void ShowRoomFightHud(bool) {}
    // The fight panel's counter hidden when the room goes.
    virtual void HideFightCounter() {}
    // With nothing to ask, room five completes like any other.
    virtual bool IsRoomFiveReady() { return true; }
    // The combat room's encounter got (from the room's object or a child)
    // or added and set up for the room; the fight it starts calls the
    // room's SetUpChallenge. Answers the encounter.
    virtual NuvraEngine::Component* SetUpSpawner(Room* room);
    // A clear handed to the room's encounter, which completes the room itself.
    virtual void HandClearToSpawner(Room* room);
    // A non-combat room's encounter got or added and set up; answers it.
    virtual NuvraEngine::Component* SetUpReward(Room* room);
    // A completed side room's way back to the map opened by its encounter
    // (nothing for a room without one).
    virtual void OpenSideRoomExit(Room* room);
    // A challenge of the kind (0..4); null for another kind.
    virtual System::Object* CreateChallenge(int32_t kind);
    virtual void BeginChallenge(System::Object* challenge, Room* room);
    // One tick; answers whether the challenge has ended (before or during it).
    virtual bool TickChallenge(System::Object* challenge);
    virtual bool HasChallengeEnded(System::Object* challenge);
    virtual void EndChallenge(System::Object* challenge);
    // A charge drop is neither kept nor cashed: it expires when the room is left.
    virtual bool IsChargeDrop(Drop* drop);
    virtual void ExpireChargeDrop(Drop* drop);
};
RoomNeighbours& GetRoomNeighbours();
RoomNeighbours* SetRoomNeighbours(RoomNeighbours* neighbours);
} // namespace Game
