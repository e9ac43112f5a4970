#pragma once
// NavigationOverride: the game's key navigation. It leaves panels alone
// that the UI manager does not let the player use (not the top of the
// modal stack), selects itself when the controller takes over the event
// system, can take the UI manager's saved focus as its click target, and
// with autoClick clicks whatever a navigation key selected at the end of
// that frame. Candidates in a direction lie within 45 degrees of it; the
// distance across the direction counts double.
//
//   {"script": "Game.NavigationOverride", "fields": {"startsSelected": true, "autoClick": true}}

#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Platform/Vorpex/ManagedEnumerator.h"

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class NavigationOverride : public Kite::ToolkitKeyNavigation
{
    VORPEX_CLASS(NavigationOverride, Kite::ToolkitKeyNavigation)
public:
    // The least dot product of the direction and a candidate's offset.
    static constexpr float kMinimumAlignment = 0.707f;

    void Start() {}
    void OnEnable() override;
    void OnDisable() override;
    void Update();
    void OnKey(NuvraEngine::KeyCode key) override;
    void OnClick() override;

    NuvraEngine::GameObject* GetLeft() override;
    NuvraEngine::GameObject* GetRight() override;
    NuvraEngine::GameObject* GetUp() override;
    NuvraEngine::GameObject* GetDown() override;
    // The nearest navigation in the direction (in this object's space).
    NuvraEngine::GameObject* FindInDirection(bool horizontal, NuvraEngine::Vector3 direction);
    Nuvra::Vorpex::ManagedEnumerator ClickAfterFrame();

    // Serialized, in this order.
    bool useSavedFocus;
    bool autoClick;
    // Run time.
    bool entered;
    bool controllerWasOn;

    // The running auto-click and the navigation it runs on.
    static inline NuvraEngine::Coroutine* pendingClick = nullptr;
    static inline NavigationOverride* pendingOwner = nullptr;

private:
    NuvraEngine::GameObject* Towards(NuvraEngine::GameObject* explicitTarget, bool horizontal,
                                     NuvraEngine::Vector3 direction);
    bool PanelInteractive();
};

// A navigation that clicks what it selects; the switch is its content's.
class NavigationAutoClick : public NavigationOverride
{
    VORPEX_CLASS(NavigationAutoClick, NavigationOverride)
};
} // namespace Game
