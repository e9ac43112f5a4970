#pragma once
// Stations that open a piece of in-run UI with a tweened bubble.
// GuidedHintStation and SimpleHintStation drive the overlay's animated
// object (the parameter of the station's kind), hide the secondary
// on-screen controls while needed and undo it all on close; a station just
// closed ignores show requests for 0.5 s. While the game is paused a guided
// station drops its panel to depth 0 and its collider off. DrawerToggle
// opens and closes a HUD drawer; while it is open pausing is refused and
// Escape closes it.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitPanel;
}

namespace Game
{
class GuidedHintStation : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GuidedHintStation, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Begin();
    void Start() { Begin(); }
    void Tick();
    void Update() { Tick(); }
    void SetControlsHidden(bool hidden);
    void Close();
    void RequestShown(bool show);
    void SetShown(bool show);
    void AfterShown();
    bool get_Shown() { return shown; }
    void set_Shown(bool value) { shown = value; }
    bool get_ExternallyControlled() { return externallyControlled; }
    void set_ExternallyControlled(bool value) { externallyControlled = value; }
    void StartBusy();
    Nuvra::Vorpex::ManagedEnumerator BusyRoutine();
    // The overlay animator parameter of a kind (null for kind 3 and
    // unknown kinds).
    static const char* ParameterOf(int32_t kind);

    NuvraEngine::GameObject* bubble;
    NuvraEngine::GameObject* blocker;
    bool reactsToPause;
    int32_t kind;
    bool controlsHiddenByStation;
    bool busy;
    Kite::ToolkitPanel* parentPanel;
    int32_t panelDepth;
    bool hideControlsRequested;
    bool shown;
    bool externallyControlled;
    float requestTimer;
};

class SimpleHintStation : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SimpleHintStation, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void RequestShown(bool show);
    void SetShown(bool show);
    void AfterShown();
    void Close();
    void StartBusy();
    Nuvra::Vorpex::ManagedEnumerator BusyRoutine();

    NuvraEngine::GameObject* bubble;
    bool controlsHidden;
    bool shown;
    bool busy;
    NuvraEngine::Animator* hintAnimator;
};

class DrawerToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DrawerToggle, NuvraEngine::ScriptBehaviour)
public:
    void Tick();
    void Update() { Tick(); }
    void Toggle();
    void Reveal();
    static void SetControlsHidden(bool hidden);
    // The input kit's menu-back action, pressed this frame.
    static bool CloseActionDown();

    NuvraEngine::GameObject* bubble;
    NuvraEngine::Collider* blockCollider;
    Kite::ToolkitPanel* drawerPanel;
    bool tweenersForward;
    bool open;
};
} // namespace Game
