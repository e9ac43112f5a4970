#pragma once
// RoomExit: the way out of a cleared combat room. The encounter places it
// from the layout (inactive: its prefab is stored so) and activates it once
// the room is cleared; the player walking into its trigger leaves the room
// for the floor's map, once.
//
//   exit->set_Owner(encounter);
//   exit->Activate();          // shown; its trigger now takes the player

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class RoomEncounter;

class RoomExit : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomExit, NuvraEngine::ScriptBehaviour)
public:
    void Activate();
    // The room became active again (the player is back in it): the exit
    // takes the player once more.
    void OnEnable() { used = false; }
    void OnTriggerEnter(NuvraEngine::Collider* other);
    RoomEncounter* get_Owner() { return owner; }
    void set_Owner(RoomEncounter* value) { owner = value; }
    bool get_Activated() { return activated; }

    RoomEncounter* owner;
    bool activated;
    bool used;
};
} // namespace Game
