#pragma once
// HudPromptSet: the HUD's room prompts: a prompt button, six icon parents
// that receive the played character's icons, the timed gauge with its
// panel and marker, and the gauge's shown state. The HUD panel spawns the
// icons, hides and shows the parents and keeps the gauge in step. Each
// frame the set shows the hints that fit the device in use (the two touch
// hints or the gamepad hint) and, inside an active room with its sequence
// running, the variant of the two icon pairs that the timed gauge's
// switches ask for; outside such a room all six icon parents are hidden.
// The parents are paired: 1/2 is pair A (2 for switch one on), 4/5 pair B
// (5 for switch two on), 3 and 6 the spares that are only ever hidden.
//
//   set->SetSuppressed(true);
//   set->SetSpawnedIcon(1, icon);     // parents 1..6

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Behaviour;
class GameObject;
class Object;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitPanel;
}

namespace Game
{
class Room;
class TimedGauge;

// The icons of one character: three prefabs, each spawned under two parents.
class HudCharacterIcons : public System::Object
{
    VORPEX_CLASS(HudCharacterIcons, System::Object)
public:
    int32_t characterIndex;
    NuvraEngine::GameObject* firstPrefab;
    NuvraEngine::GameObject* secondPrefab;
    NuvraEngine::GameObject* thirdPrefab;
};

// Whether the timed gauge is on screen.
class HudGaugeState : public System::Object
{
    VORPEX_CLASS(HudGaugeState, System::Object)
public:
    bool shown;
};

class HudPromptSet : public System::Object
{
    VORPEX_CLASS(HudPromptSet, System::Object)
public:
    using IconList = System::Collections::Generic::List<HudCharacterIcons*>;
    static constexpr int32_t kIconParents = 6;

    void ManagedConstructor() override;

    void SetSuppressed(bool value) { suppressed = value; }
    void set_Suppressed(bool value) { suppressed = value; }
    bool get_Suppressed() { return suppressed; }
    NuvraEngine::Object* get_LinkedObject() { return linkedObject; }
    void set_LinkedObject(NuvraEngine::Object* value) { linkedObject = value; }
    // One frame of following the device in use and the current room.
    void Tick();

    // Parent n (1..6); null outside.
    NuvraEngine::GameObject* GetIconParent(int32_t number);
    // The icon spawned under parent n (1..6); null outside or when none.
    NuvraEngine::GameObject* GetSpawnedIcon(int32_t number);
    void SetSpawnedIcon(int32_t number, NuvraEngine::GameObject* icon);

    TimedGauge* timedGauge;
    // The two touch hints and the gamepad hint.
    NuvraEngine::Behaviour* promptBehaviourA;
    NuvraEngine::Behaviour* promptBehaviourB;
    NuvraEngine::Behaviour* promptBehaviourC;
    Kite::ToolkitPanel* gaugePanel;
    NuvraEngine::GameObject* gaugeMarker;
    NuvraEngine::GameObject* promptButton;
    NuvraEngine::GameObject* icon1Parent;
    NuvraEngine::GameObject* icon2Parent;
    NuvraEngine::GameObject* icon3Parent;
    NuvraEngine::GameObject* icon4Parent;
    NuvraEngine::GameObject* icon5Parent;
    NuvraEngine::GameObject* icon6Parent;
    IconList* characterIcons;
    HudGaugeState* gaugeState;
    bool suppressed;
    NuvraEngine::GameObject* spawnedIcon1;
    NuvraEngine::GameObject* spawnedIcon2;
    NuvraEngine::GameObject* spawnedIcon3;
    NuvraEngine::GameObject* spawnedIcon4;
    NuvraEngine::GameObject* spawnedIcon5;
    NuvraEngine::GameObject* spawnedIcon6;
    // Runtime: the current room's object last seen and its room.
    NuvraEngine::GameObject* currentRoom;
    Room* roomComponent;
    NuvraEngine::Object* linkedObject;

private:
    NuvraEngine::GameObject** SpawnedSlot(int32_t number);
    void ShowDeviceHints();
    // One pair: `first` for the switch off, `second` for it on.
    void ShowPair(NuvraEngine::GameObject* first, NuvraEngine::GameObject* second, bool switchOn);
    void HideRoomIcons();
};
// The HUD input hints go by this name too.
using HudInputHints = HudPromptSet;
} // namespace Game
