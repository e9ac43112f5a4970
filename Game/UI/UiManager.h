#pragma once
// The UI manager as the game core reaches it: the flow states open their
// panel by name. The panels come with the UI manager; until then the
// request goes to the UI services (no panel by default, recorded in tests).

namespace System
{
class String;
}

namespace Game
{
class UiServices
{
public:
    virtual ~UiServices() = default;
    virtual void GetOrCreatePanel(System::String*) {}
    // The target indicators re-placed after the screen size changed.
    virtual void RefreshIndicators() {}
    // The aspect of the UI layout root (0 until the UI root exists: the
    // screen's own aspect) and the game UI's state with its click entry.
    virtual float GetLayoutAspect() { return 0.0f; }
    virtual int GetGameUiState() { return 0; }
    virtual void RaisePointerClick(float) {}
    // The game UI controller's shot counter grows by one.
    virtual void CountShot() {}
    // Pausing allowed or refused, the pause state and the cursor's mode.
    virtual void SetAllowPause(bool) {}
    virtual bool IsPaused() { return false; }
    virtual void SetCursorMode(int) {}
    // The UI manager's screen fader toward an alpha over unscaled seconds.
    virtual void FadeScreen(float, float, int) {}
    // The HUD's last-chance countdown label.
    virtual void SetCountdownLabel(System::String*) {}
};
UiServices& GetUiServices();
UiServices* SetUiServices(UiServices* services);

class UiManager
{
public:
    static void GetOrCreatePanel(System::String* name) { GetUiServices().GetOrCreatePanel(name); }
};
} // namespace Game
