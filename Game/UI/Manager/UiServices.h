#pragma once
// The UI as the game core reaches it: the flow states, the player and the
// sequences open panels, fade and guard screens through these services.
// The UI manager installs its own answers at class registration; what it
// does not own (the HUD's, the drawer's and the game UI's calls) keeps the
// neutral answers here until its class lands, and tests install the
// recording fake.

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class Object;
class String;
}

namespace NuvraEngine
{
class Component;
class Coroutine;
class GameObject;
}

namespace Game
{
class UiServices
{
public:
    virtual ~UiServices() = default;
    virtual void GetOrCreatePanel(System::String*) {}
    // The named panel's object, made when missing; its show and hide.
    virtual NuvraEngine::GameObject* GetOrCreatePanelObject(System::String*) { return nullptr; }
    virtual void ShowPanel(System::String*) {}
    virtual void HidePanel(System::String*) {}
    // The target indicators' pixel distances recomputed after the screen
    // size changed.
    virtual void RefreshIndicators() {}
    // An on-screen indicator of a kind pointing at the target, and its end.
    virtual void AddIndicatorTarget(NuvraEngine::GameObject*, int32_t) {}
    virtual void RemoveIndicatorTarget(NuvraEngine::GameObject*, int32_t) {}
    // The aspect of the UI layout root (0 until the UI root exists: the
    // screen's own aspect) and the game UI's state with its click entry.
    virtual float GetLayoutAspect() { return 0.0f; }
    // The game UI controller's walk out of the scene (its routine arrives
    // with the in-run sequences); skipWalk jumps to the walk's end.
    virtual void BeginExitWalk(bool) {}
    virtual int GetGameUiState() { return 0; }
    virtual void RaisePointerClick(float) {}
    // The game UI controller's shot counter grows by one.
    virtual void CountShot() {}
    // The game UI controller's counter of enemies hit by counted shots
    // grows by one.
    virtual void CountShotHit() {}
    // Each change of the pause permission (heard only: the flag is the
    // pause controller's), the pause state and the software cursor's mode
    // on the game camera rig.
    virtual void SetAllowPause(bool) {}
    virtual bool IsPaused() { return false; }
    virtual void SetCursorMode(int) {}
    // The UI manager's screen fader toward an alpha over unscaled seconds.
    virtual void FadeScreen(float, float, int) {}
    // The HUD's last-chance countdown label.
    virtual void SetLastChanceLabel(System::String*) {}
    // A panel's first label, the panel opened by name when it is not open
    // (null without the UI); its text, colour and place in reference units;
    // a panel closed by name (mode 1 at once, 0 with its closing).
    virtual NuvraEngine::Component* OpenPanelLabel(System::String*) { return nullptr; }
    virtual void SetLabelText(NuvraEngine::Component*, System::String*) {}
    virtual void SetLabelColour(NuvraEngine::Component*, NuvraEngine::Color) {}
    virtual void PlaceLabel(NuvraEngine::Component*, NuvraEngine::Vector3) {}
    virtual void DestroyPanel(System::String*, int32_t) {}
    // The HUD's refused-target marker at a point in reference units, the
    // game UI's action counters (0 dash, 1 ability, 2 the mode-1 ability)
    // and the HUD's action feedback and targeting state.
    virtual void ShowRefusalMarker(NuvraEngine::Vector2) {}
    virtual void CountAction(int32_t) {}
    // A dash (1) or an ability (2) as it fires, whatever it costs: the
    // tutorial's action steps wait for both.
    virtual void RecordPlayerAction(int32_t) {}
    virtual void ShowActionFeedback(bool, bool) {}
    virtual void ShowTargetingState(int32_t) {}
    // False while a transition or a screen fade runs (none without the UI).
    virtual bool TryStartScreenTransition(float) { return true; }
    // --- Marked target: the indicator's marked look and the HUD widgets ---
    virtual void SetIndicatorMarked(bool, NuvraEngine::GameObject*) {}
    virtual void ShowMarkedTargetWidgets(NuvraEngine::GameObject*) {}
    virtual void HideMarkedTargetWidgets() {}

    // --- The flow's sequences ------------------------------------------------------
    // Panels made (shown or not, at once or animated) and all destroyed;
    // the menu root and the auxiliary object switched on and off.
    // False when no panel could be made (without a UI: none is).
    virtual bool CreatePanel(System::String*, bool, bool) { return false; }
    virtual void DestroyAllPanels(bool, bool) {}
    virtual void SetMenuRootActive(bool) {}
    virtual void SetAuxObjectActive(bool) {}
    // The screen overlay faded in or out (at once or animated, or over
    // seconds), the first fade overlay's fade (a wait: null when there is
    // nothing to wait for) and the menu backdrop's fade.
    virtual void FadeScreenOverlay(bool, bool) {}
    virtual System::Object* FadeOverlayA(bool, bool) { return nullptr; }
    virtual void FadeMenuBackdrop(bool, bool) {}
    // The HUD's delayed hide and restore routines, the mode overlay
    // routine, the alternative end panel's routine, the special companion's
    // teardown and the end screen's flag.
    virtual void StartDelayedHudHide() {}
    virtual void StartHudRestore() {}
    virtual void StartModeOverlay() {}
    virtual void StartAltEndPanel() {}
    virtual void DestroySpecialCompanion() {}
    virtual void ClearEndScreenFlag() {}
    // The HUD drawer hidden or shown (at once or animated) and the HUD
    // panel's drawer flag.
    virtual void HideDrawer(bool) {}
    // Whether the drawer is closed and at rest (false without a UI manager).
    virtual bool IsDrawerClosed() { return false; }
    virtual void ShowDrawer(bool) {}
    virtual void SetDrawerShown(bool) {}
    // The HUD panel's second drawer, the difficulty badge's.
    virtual void SetBadgeDrawerShown(bool) {}
    // A message sent to the HUD panel's object (or to its drawer's) when
    // that object is active; nothing without a HUD.
    virtual void SendHudMessage(System::String*, bool /*toDrawer*/) {}

    // --- Floor transitions and scripted camera moves ---------------------------
    // The HUD shown (at once or faded in) and hidden, its counters redrawn
    // after a drop, and the floor banner of the HUD panel.
    virtual void ShowHud(bool) {}
    virtual void HideHud(bool) {}
    virtual void RefreshHudCounters() {}
    virtual void ShowFloorBanner() {}
    // The UI manager's busy flag, held while the next level is prepared.
    virtual bool GetIsBusy() { return false; }
    virtual void SetIsBusy(bool) {}
    // The HUD drawer hidden; its closing routine, to wait on (null: none).
    virtual NuvraEngine::Coroutine* HideDrawerAndRunClosing() { return nullptr; }
    // The game UI controller told the player stands on a new floor.
    virtual void NotifyFloorArrived() {}
    // The two flags held while a scripted camera move runs (the second is
    // only ever set) and the timed screen fade.
    virtual void SetCameraSequenceFlag(bool) {}
    virtual void SetCameraSequenceSeenFlag(bool) {}
    virtual void FadeScreenTimed(bool, float) {}
    // The layout refresh coroutine, started once the reference resolution
    // is first computed.
    virtual void StartLayoutRefresh() {}

    // --- The level exit's calls --------------------------------------------------
    // A new instance of the named panel (no look for an open one).
    virtual void CreatePanel(System::String*) {}
    // The main screen overlay's colour.
    virtual void SetOverlayColour(NuvraEngine::Color) {}
    // The named panel's dialogue label shows a text for some seconds.
    virtual void ShowDialogueText(System::String*, System::String*, float) {}

    // --- Menu input and the developer view -------------------------------------
    // The object that held the selection when the last modal panel opened.
    virtual NuvraEngine::GameObject* GetSavedFocus() { return nullptr; }
    // No panel, or an active one that is always interactive or on top of
    // the modal stack.
    virtual bool IsPanelInteractive(NuvraEngine::GameObject*) { return true; }
    // The instantiated panel of that name, re-activated, or none; and the
    // same without re-activating it.
    virtual NuvraEngine::GameObject* FindAndActivatePanel(System::String*) { return nullptr; }
    virtual NuvraEngine::GameObject* FindPanelObject(System::String*) { return nullptr; }
    // The open panels from the top of the stack down (0 the top); none past the last.
    virtual NuvraEngine::GameObject* GetStackedPanel(int32_t) { return nullptr; }
    // The HUD panel's and the target indicators' objects.
    virtual NuvraEngine::GameObject* GetHudPanelObject() { return nullptr; }
    virtual NuvraEngine::GameObject* GetIndicatorsObject() { return nullptr; }
    // The system pointer stays visible whatever the cursor's mode.
    virtual void SetShowSystemCursor(bool) {}
    // The HUD panel refreshed after a player change (the console's character switch).
    virtual void RefreshHudPanel(bool) {}
    // --- The small scene components' calls ------------------------------------------
    // The companion object of a panel (named after it plus the companion
    // suffix), none when it is not there; a panel re-shown or created by
    // name, the flag first running the manager's panel pass.
    virtual NuvraEngine::GameObject* FindPanelCompanion(System::String*) { return nullptr; }
    virtual void ShowOrCreatePanel(System::String*, int32_t) {}
    // --- The run modifiers' card ------------------------------------------------------
    // The room card panel's script (on the given panel object, which may be
    // missing) shows the current room's challenge or modifier card.
    virtual void ShowRoomCard(NuvraEngine::GameObject*) {}
};
UiServices& GetUiServices();
UiServices* SetUiServices(UiServices* services);

} // namespace Game
