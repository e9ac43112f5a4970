#pragma once
// Small scene tools: a UI hint that stands at the screen point of its world
// object, the keyboard inspection of a shown model, a collider that exists
// only while the debug overlay is up, a relay to a panel's toggle, a
// logger of an object's life and a holder of two colours.
//
//   anchor->SetShown(true);   // the hint at the object's screen point

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Animator;
class Collider;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class DrawerToggle;

class WorldHintAnchor : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WorldHintAnchor, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void RefreshScreenPosition();
    void SetShown(bool show);
    static void SetShown(WorldHintAnchor* anchor, bool show);
    void HideNow();
    void HideUnlessKept(bool keep);
    void OnDisable() { HideUnlessKept(false); }

    bool hintFlagA;
    bool hintFlagB;
    System::String* hintText;
    float hintDuration;
    NuvraEngine::Vector3 screenOffset;
    NuvraEngine::Vector3 screenPosition;
    bool shown;
};

// Turns the shown model with A and D, plays its trigger with W and ends
// with Escape; the player's controls stay locked while it lives.
class InspectView : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InspectView, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDroppedPanel = "InspectHint";
    static constexpr const char* kRigObject = "Inspect Rig";
    static constexpr const char* kPlayTrigger = "Inspect";
    static constexpr int32_t kPlayKey = 119;   // W
    static constexpr int32_t kRightKey = 100;  // D
    static constexpr int32_t kLeftKey = 97;    // A
    static constexpr int32_t kLeaveKey = 27;   // Escape
    // Degrees per unscaled second.
    static constexpr float kTurnRate = 10.0f;

    void Start();
    void OnDestroy();
    void Update();
    float get_Angle() { return angle; }

    NuvraEngine::Animator* animator;
    NuvraEngine::Transform* rig;
    float angle;
};

class DebugOverlayCollider : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DebugOverlayCollider, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    NuvraEngine::Collider* collider;
};

class PanelToggleRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PanelToggleRelay, NuvraEngine::ScriptBehaviour)
public:
    void Toggle();

    DrawerToggle* panel;
};

class LifecycleLogger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LifecycleLogger, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPrefix = "Lifecycle: ";

    void ManagedConstructor() override;
    void Awake() { LogIf(log1, " woke"); }
    void OnEnable() { LogIf(log2, " enabled"); }
    void Start() { LogIf(log3, " started"); }
    void OnDisable() { LogIf(log4, " disabled"); }
    void OnDestroy() { LogIf(log5, " destroyed"); }

    bool log1;
    bool log2;
    bool log3;
    bool log4;
    bool log5;

private:
    void LogIf(bool on, const char* suffix);
};

class ColourPair : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ColourPair, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;

    NuvraEngine::Color first;
    NuvraEngine::Color second;
};
} // namespace Game
