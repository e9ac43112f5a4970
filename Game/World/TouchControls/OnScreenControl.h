#pragma once
// One on-screen control set (a virtual stick with its button) as the input
// layer reaches it. Showing, hiding and the lock live here; the control's
// own touch tracking, its home position and its hold marker come with the
// touch controls and go to their services until then (no movement and no
// stick deflection by default, recorded in tests).
//
//   control->UpdateControl();
//   Vector3 move = control->GetMoveVector();

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class OnScreenControl;

class OnScreenControlServices
{
public:
    virtual ~OnScreenControlServices() = default;
    virtual void UpdateControl(OnScreenControl*) {}
    virtual void ResetToHome(OnScreenControl*) {}
    virtual void SetHoldMarker(OnScreenControl*, bool) {}
    virtual NuvraEngine::Vector3 GetMoveVector(OnScreenControl*)
    {
        return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    }
    virtual NuvraEngine::Vector2 GetStickOffset(OnScreenControl*) { return NuvraEngine::Vector2(0.0f, 0.0f); }
};
OnScreenControlServices& GetOnScreenControlServices();
OnScreenControlServices* SetOnScreenControlServices(OnScreenControlServices* services);

class OnScreenControl : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OnScreenControl, NuvraEngine::ScriptBehaviour)
public:
    // Deactivates the control; remember marks the hide as requested, so
    // that a later Enable keeps it hidden.
    void Hide(bool remember);
    void SetHiddenByRequest(bool value) { hiddenByRequest = value; }
    bool get_HiddenByRequest() { return hiddenByRequest; }
    // Locks and hides it without remembering the hide.
    void Disable();
    // Unlocks it and shows it unless a hide was requested.
    void Enable();
    bool get_Locked() { return locked; }

    void SetHoldMarker(bool on) { GetOnScreenControlServices().SetHoldMarker(this, on); }
    void UpdateControl() { GetOnScreenControlServices().UpdateControl(this); }
    void ResetToHome() { GetOnScreenControlServices().ResetToHome(this); }
    // The movement input in world XZ, zero without one.
    NuvraEngine::Vector3 GetMoveVector() { return GetOnScreenControlServices().GetMoveVector(this); }
    // The stick's deflection, zero without aim input.
    NuvraEngine::Vector2 GetStickOffset() { return GetOnScreenControlServices().GetStickOffset(this); }

    // Distance from the screen edges in centred reference units; the input
    // layer writes it at start.
    float margin;
    bool hiddenByRequest;
    bool locked;
};
} // namespace Game
