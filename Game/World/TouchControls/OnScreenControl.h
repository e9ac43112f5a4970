#pragma once
// One floating on-screen stick: it rests at a home position, jumps under a
// touch that begins (or drags) into its screen zone, trails the finger at
// a fixed distance and, after release, comes back home after a delay. The
// input layer drives it once a frame (UpdateTouch, then GetMoveDirection
// on the movement stick and GetAimOffset on the aiming stick). Positions
// are centred reference units (1536 per screen height).
//
//   control->UpdateTouch();
//   Vector3 move = control->GetMoveDirection();
//
// The per-frame entry points go through a service slot so the input
// layer's own tests can record what it asks of the sticks; the real stick
// behaviour is the slot's default.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class InputController;
class OnScreenControl;

class OnScreenControlServices
{
public:
    virtual ~OnScreenControlServices() = default;
    virtual void UpdateTouch(OnScreenControl* control);
    virtual void ReturnHome(OnScreenControl* control);
    virtual void SetHighlight(OnScreenControl* control, bool on);
    virtual NuvraEngine::Vector3 GetMoveDirection(OnScreenControl* control);
    virtual NuvraEngine::Vector2 GetAimOffset(OnScreenControl* control);
};
OnScreenControlServices& GetOnScreenControlServices();

OnScreenControlServices* SetOnScreenControlServices(OnScreenControlServices* services);

class OnScreenControl : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OnScreenControl, NuvraEngine::ScriptBehaviour)
public:
    // The stick states: finger down, released (timer running), at home.
    static constexpr int32_t kActive = 0;
    static constexpr int32_t kReleased = 1;
    static constexpr int32_t kHome = 3;

    void ManagedConstructor() override;
    void Start();
    void Update();

    void Hide(bool remember);
    void Show(bool force);
    void HideFromMenu();
    void ShowFromMenu();
    void SetHighlight(bool on) { GetOnScreenControlServices().SetHighlight(this, on); }
    void UpdateTouch() { GetOnScreenControlServices().UpdateTouch(this); }
    // The movement in world XZ, zero while no finger holds the stick.
    NuvraEngine::Vector3 GetMoveDirection() { return GetOnScreenControlServices().GetMoveDirection(this); }
    // The finger's offset from the stick, zero while no finger holds it.
    NuvraEngine::Vector2 GetAimOffset() { return GetOnScreenControlServices().GetAimOffset(this); }
    void ReturnHome() { GetOnScreenControlServices().ReturnHome(this); }
    void Release();
    void PlaceAtHome();
    void PlaceAtSchemeHome(int32_t scheme);
    void SetHomeHeight(float y);
    void SetHome(float x, float y) { ComputeHome(x, y); }
    // Home positions are authored for a 2048-unit-wide screen; on a wider
    // one a stick keeps its distance from its own edge.
    void ComputeHome(float x, float y);

    // The real stick behaviour behind the service slot.
    void StepTouch();
    void GoHome();
    void ApplyHighlight(bool on);
    NuvraEngine::Vector3 ComputeMoveDirection();
    NuvraEngine::Vector2 ComputeAimOffset();

    NuvraEngine::Vector2 get_HomePosition() { return homePosition; }
    void set_HomePosition(NuvraEngine::Vector2 value) { homePosition = value; }
    int32_t get_State() { return state; }
    void set_State(int32_t value) { state = value; }
    float get_ReleaseTimer() { return releaseTimer; }
    void set_ReleaseTimer(float value) { releaseTimer = value; }
    bool get_HiddenByMenu() { return hiddenByMenu; }
    void set_HiddenByMenu(bool value) { hiddenByMenu = value; }
    bool get_HiddenByRequest() { return hiddenByRequest; }
    void set_HiddenByRequest(bool value) { hiddenByRequest = value; }
    int32_t get_HeldFrames() { return heldFrames; }

    NuvraEngine::Vector2 lastAimOffset;
    NuvraEngine::Vector3 lastMoveDirection;
    float dragRadius;
    float outputDivisor;
    float returnDelay;
    float deadZone;
    int32_t side;
    float yawOffset;
    NuvraEngine::Vector2 homeScheme0;
    NuvraEngine::Vector2 homeScheme1;
    bool highlightShown;
    NuvraEngine::GameObject* visual;
    NuvraEngine::GameObject* highlightPrefab;
    NuvraEngine::GameObject* highlightInstance;
    InputController* input;
    NuvraEngine::Transform* cameraPivot;
    int32_t heldFrames;
    bool placed;
    NuvraEngine::Vector2 homePosition;
    int32_t state;
    float releaseTimer;
    bool hiddenByMenu;
    bool hiddenByRequest;
    // Distance from the screen edges in centred reference units; the input
    // layer writes it at start for its control areas.
    float margin;

private:
    InputController* Input();
    int32_t ZoneTouchCount();
    int32_t ZoneFirstTouch();
    bool InZone(NuvraEngine::Vector2 p);
    NuvraEngine::Vector2 ClampToZone(NuvraEngine::Vector2 p);
    NuvraEngine::Vector2 FingerPosition();
    NuvraEngine::Vector2 RotatedOffset();
    static NuvraEngine::Transform* FindCameraPivot();
    NuvraEngine::Transform* CameraPivot();
    void MoveTo(NuvraEngine::Vector2 p);
    NuvraEngine::Vector2 Position();
    void PlaceAt(NuvraEngine::Vector2 q);
    void FollowFinger(NuvraEngine::Vector2 finger);
    NuvraEngine::GameObject* Visual();
    void UpdateTapTiming();
};
} // namespace Game
