#pragma once
// The overview panel and its two ways in: the hub's station, a trigger that
// pops the panel in over a stopped hub when the player walks onto it, and
// the pause menu's button, which opens the pointer variant while a game
// controller drives the pointer and the touch variant otherwise.
//
// The panel closes with its own button or the menu-back input (Escape, the
// controller's back action), and undoes what its opener did: after the
// station, time, controls, the on-screen sticks, the backdrop and pausing
// come back (pausing one frame later, so the Escape that closed the panel
// does not also pause the game); after the menu button, the hidden menus
// show again.
//
//   station->OnTouch(true);   // "Overview station: the overview panel opened"
//   panel->Close();           // "Overview: closed, the hub goes on"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class OverviewStation;
class PlayerCharacter;

class OverviewPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OverviewPanel, NuvraEngine::ScriptBehaviour)
public:
    // The window placed at (775, 575, 0) world, scaled to 0.01, then its
    // position and scale tweeners enabled and played forward.
    void PopIn();
    void set_Flag(bool value) { flag = value; }
    bool get_Flag() { return flag; }
    // The opener the close gives back to: a station, or the menus.
    void OpenedByStation(OverviewStation* opener) { station = opener; }
    void OpenedFromMenus() { fromMenus = true; }
    // The close button's click: the transition guard first.
    void OnClick();
    // Undoes the opener's steps and destroys the panel; a second call does nothing.
    void Close();
    void Update();

    // Serialized, in this order.
    NuvraEngine::GameObject* window;
    bool flag;
    // Set when opened, not serialized.
    OverviewStation* station;
    bool fromMenus;
    bool closed;
};

class OverviewStation : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OverviewStation, NuvraEngine::ScriptBehaviour)
public:
    void Begin();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    // Ignored for a dead player, a leave (entered false), while busy and at
    // time scale 0.
    void OnTouch(bool entered);
    void StartBusy();
    // Only while the time scale is above 0.
    static void SetControlsHidden(bool hidden);
    int32_t get_StationFlags() { return stationFlags; }
    void set_StationFlags(int32_t value) { stationFlags = value; }
    // The panel's close: what the open routine stopped runs again.
    void Release();

    // Serialized, in this order.
    bool panelArgument;
    float busyTime;
    PlayerCharacter* player;
    bool busy;
    int32_t stationFlags;
    bool companionHidden;
    int32_t sticksHidden;
    // The floor's loading screen, still waiting for its tap behind the
    // hub, was hidden under the panel and comes back with the close.
    bool loadingHidden;

private:
    Nuvra::Vorpex::ManagedEnumerator OpenRoutine();
    Nuvra::Vorpex::ManagedEnumerator BusyRoutine();
};

class OverviewPanelButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OverviewPanelButton, NuvraEngine::ScriptBehaviour)
public:
    // Game mode 0: kept only while no run entry is open; other modes: hidden.
    void Begin();
    void OnClick();
    void set_PanelFlag(bool value) { panelFlag = value; }

    bool panelFlag;
};
} // namespace Game
