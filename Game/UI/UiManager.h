#pragma once
// The UI manager as the game core reaches it: the flow states open their
// panel by name. The panels come with the UI manager; until then the
// request goes to the UI services (no panel by default, recorded in tests).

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
    // The target indicators re-placed after the screen size changed.
    virtual void RefreshIndicators() {}
    // An on-screen indicator of a kind pointing at the target, and its end.
    virtual void AddIndicatorTarget(NuvraEngine::GameObject*, int32_t) {}
    virtual void RemoveIndicatorTarget(NuvraEngine::GameObject*, int32_t) {}
    // The aspect of the UI layout root (0 until the UI root exists: the
    // screen's own aspect) and the game UI's state with its click entry.
    virtual float GetLayoutAspect() { return 0.0f; }
    virtual int GetGameUiState() { return 0; }
    virtual void RaisePointerClick(float) {}
    // The game UI controller's shot counter grows by one.
    virtual void CountShot() {}
    // The game UI controller's counter of enemies hit by counted shots
    // grows by one.
    virtual void CountShotHit() {}
    // Pausing allowed or refused, the pause state and the cursor's mode.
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
    virtual void ShowActionFeedback(bool, bool) {}
    virtual void ShowTargetingState(int32_t) {}
    virtual void TryStartScreenTransition(float) {}
    // --- Marked target: the indicator's marked look and the HUD widgets ---
    virtual void SetIndicatorMarked(bool, NuvraEngine::GameObject*) {}
    virtual void ShowMarkedTargetWidgets(NuvraEngine::GameObject*) {}
    virtual void HideMarkedTargetWidgets() {}

    // --- The flow's sequences ------------------------------------------------------
    // Panels made (shown or not, at once or animated) and all destroyed;
    // the menu root and the auxiliary object switched on and off.
    virtual void CreatePanel(System::String*, bool, bool) {}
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
    virtual void ShowDrawer(bool) {}
    virtual void SetDrawerShown(bool) {}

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
};
UiServices& GetUiServices();
UiServices* SetUiServices(UiServices* services);

class UiManager
{
public:
    static void GetOrCreatePanel(System::String* name) { GetUiServices().GetOrCreatePanel(name); }
    static void DestroyPanel(System::String* name, int32_t mode) { GetUiServices().DestroyPanel(name, mode); }
    static NuvraEngine::GameObject* GetOrCreatePanelObject(System::String* name)
    {
        return GetUiServices().GetOrCreatePanelObject(name);
    }
    static void ShowPanel(System::String* name) { GetUiServices().ShowPanel(name); }
    static void HidePanel(System::String* name) { GetUiServices().HidePanel(name); }
    // -1: the transition's default duration.
    static void TryStartScreenTransition(float seconds) { GetUiServices().TryStartScreenTransition(seconds); }

    // --- Screen aspect ---------------------------------------------------------------
    // Width over height of the UI layout, or of the screen while the UI
    // root has none (1 for a screen without height).
    static float get_ScreenAspect();
    // --- The flow's sequences ------------------------------------------------------
    static void CreatePanel(System::String* name, bool show, bool instant) { GetUiServices().CreatePanel(name, show, instant); }
    static void DestroyAllPanels(bool a, bool b) { GetUiServices().DestroyAllPanels(a, b); }
    static void SetMenuRootActive(bool active) { GetUiServices().SetMenuRootActive(active); }
    static void SetAuxObjectActive(bool active) { GetUiServices().SetAuxObjectActive(active); }
    static void FadeScreen(bool in, bool instant) { GetUiServices().FadeScreenOverlay(in, instant); }
    static System::Object* FadeOverlayA(bool in, bool instant) { return GetUiServices().FadeOverlayA(in, instant); }
    static void FadeMenuBackdrop(bool in, bool instant) { GetUiServices().FadeMenuBackdrop(in, instant); }
    static void StartDelayedHudHide() { GetUiServices().StartDelayedHudHide(); }
    static void StartHudRestore() { GetUiServices().StartHudRestore(); }
    static void StartModeOverlay() { GetUiServices().StartModeOverlay(); }
    static void StartAltEndPanel() { GetUiServices().StartAltEndPanel(); }
    static void DestroySpecialCompanion() { GetUiServices().DestroySpecialCompanion(); }

    // --- Floor transitions and scripted camera moves ---------------------------
    static void ShowHud(bool instant) { GetUiServices().ShowHud(instant); }
    static void HideHud(bool instant) { GetUiServices().HideHud(instant); }
    static bool get_IsBusy() { return GetUiServices().GetIsBusy(); }
    static void set_IsBusy(bool value) { GetUiServices().SetIsBusy(value); }
    static void set_CameraSequenceFlag(bool value) { GetUiServices().SetCameraSequenceFlag(value); }
    static void set_CameraSequenceSeenFlag(bool value) { GetUiServices().SetCameraSequenceSeenFlag(value); }
    static void FadeScreenTimed(bool fadeIn, float seconds) { GetUiServices().FadeScreenTimed(fadeIn, seconds); }
    static void StartLayoutRefresh() { GetUiServices().StartLayoutRefresh(); }

    // --- The level exit's calls --------------------------------------------------
    static void CreatePanel(System::String* name) { GetUiServices().CreatePanel(name); }
    static void SetOverlayColour(NuvraEngine::Color colour) { GetUiServices().SetOverlayColour(colour); }
    // The UI manager's screen fader toward a target over unscaled seconds.
    static void FadeTo(float target, float seconds, int32_t easeKind)
    {
        GetUiServices().FadeScreen(target, seconds, easeKind);
    }
    static void ShowDialogueText(System::String* panel, System::String* text, float seconds)
    {
        GetUiServices().ShowDialogueText(panel, text, seconds);
    }
};

// The HUD drawer (the UI manager's sliding panel) as the flow reaches it.
class SlidingPanel
{
public:
    static void Hide(bool instant) { GetUiServices().HideDrawer(instant); }
    static void Show(bool instant) { GetUiServices().ShowDrawer(instant); }
    // The hide and its closing routine, to wait on (null: none).
    static NuvraEngine::Coroutine* HideAndRunClosing() { return GetUiServices().HideDrawerAndRunClosing(); }
};

class HudPanel
{
public:
    static void SetDrawerShown(bool shown) { GetUiServices().SetDrawerShown(shown); }
    // The marked-target widgets for the enemy object, and their end.
    static void ShowMarkedTarget(NuvraEngine::GameObject* enemy) { GetUiServices().ShowMarkedTargetWidgets(enemy); }
    static void HideMarkedTarget() { GetUiServices().HideMarkedTargetWidgets(); }
};
} // namespace Game
