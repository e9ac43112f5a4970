#pragma once
// The game's one input layer: keys, mouse, gamepad sticks and the input
// kit turned into a movement vector, an on-screen aim cursor and a set of
// lock and block flags. The player calls ProcessInput every frame; other
// game code reads the results and raises and clears the locks.
//
//   Vector3 move = InputController::get_Instance()->get_MoveDirection();

#include "Game/Player/Input/DashTargeting.h"
#include "Game/Player/Input/KeyAxisSmoother.h"
#include "Game/Player/Input/TouchZones.h"
#include "Game/Player/Input/StickAim.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace System
{
class String;
}
namespace NuvraEngine
{
class GameObject;
}
namespace Joyline
{
class ControllerStatusEventArgs;
class JoystickController;
}

namespace Game
{
class OnScreenControl;
class PlayerCharacter;
class TouchControlPlacement;
class TouchLayout;

class InputController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InputController, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;

    static InputController* get_Instance() { return Instance; }
    static void set_Instance(InputController* value) { Instance = value; }
    static System::String* GetActionName(int32_t index);
    static bool IsUnnamedAction(int32_t index);

    void Awake();
    void Start();
    void Update();
    void ProcessInput(float playerTimeFactor);

    // Locks and blocks.
    bool IsInputAllowed();
    void LockControls();
    void UnlockControls();
    void ResetControls(bool log);
    void SetUiBlock(bool blocked, bool quiet);
    void SetSecondaryActionBlocked(bool blocked, bool quiet);
    void SetSecondaryControlsLocked(bool locked, bool quiet);
    void SetSecondaryControlsHidden(bool hidden, bool quiet);
    // The secondary set shown or hidden for that request without touching
    // the stored flag: a control reset shows it but keeps the flag.
    void RefreshSecondaryControls(bool hidden);
    void SetTargetingBlocked(bool value) { targetingBlocked = value; }
    bool get_ControlsLocked() { return controlsLocked; }
    bool get_ActionsBlocked() { return actionsBlocked; }
    bool AreSecondaryControlsUsable() { return !actionsBlocked && !secondaryControlsLocked; }

    // The input kit.
    void ConnectInputKit();
    void AssignJoystick(Joyline::JoystickController* joystick);
    // The kit's controller-status events. A connection gives player 0 the
    // joystick and restores the stored maps once; the other two need
    // nothing.
    void OnControllerConnected(Joyline::ControllerStatusEventArgs* args);
    void OnControllerPreDisconnect(Joyline::ControllerStatusEventArgs*) {}
    void OnControllerDisconnected(Joyline::ControllerStatusEventArgs*) {}

    // Player 0's joystick maps: kept in the preferences, restored once,
    // and the kit's first maps put back when an action is left unbound.
    void CacheDefaultMaps();
    void ApplyDefaultMaps();
    static void SaveControllerMaps();
    // The pad's user-assignable maps back to the kit's first maps (not saved).
    void ResetJoystickMaps();
    void LoadControllerMaps();
    static bool HasUnboundAction();

    // Aim tuning and the game UI's click.
    void BlendAimTuning(float t);
    void UpdateGameUiClick();

    // Aim cursor and movement.
    void ProcessPointerAndGamepad();
    void UpdateMoveDirection();
    void ReadKeyboardMove();
    void ReadGamepadMove();
    void UpdateAimCursor();
    void MoveMenuCursor(NuvraEngine::Vector2 stick);
    void MoveSlowMotionCursor(NuvraEngine::Vector2 stick);
    NuvraEngine::Vector2 AimOffsetToScreen(NuvraEngine::Vector2 offset);
    void RefreshStickCursor();
    void CenterCursorForGamepad();
    static NuvraEngine::Vector2 GetPlayerScreenPoint();
    NuvraEngine::Vector3 GetPlayerAimGroundPoint();
    NuvraEngine::Vector3 ScreenToGround(bool useAimHeight, float x, float y);
    NuvraEngine::Vector3 CursorToGround(bool useAimHeight);
    static float GetPlayerAimHeight();
    static bool IsGameplayContext();
    static bool IsMenuContext();

    NuvraEngine::Vector3 get_MoveDirection() { return MoveDirection; }
    void set_MoveDirection(NuvraEngine::Vector3 value) { MoveDirection = value; }
    NuvraEngine::Vector3 get_AimDirection() { return AimDirection; }
    // The aim toward a ground point: the vector from the player's body.
    void AimAt(NuvraEngine::Vector3 point);
    void AimAtCursor();
    // The body position of the best enemy near the line from the player to
    // the point, else the point.
    NuvraEngine::Vector3 SnapToEnemy(NuvraEngine::Vector3 point);
    NuvraEngine::Vector2 get_CursorPosition() { return cursorPosition; }
    // With a gamepad: the cursor on the point that far from the player, in
    // the cursor's current direction.
    void PlaceCursorAtDistance(float distance);
    bool IsAimAssistEnabled();

    // The two actions from buttons, keys and taps.
    void TriggerPrimaryAction();
    void TriggerSecondaryAction();
    void OnPrimaryButton(bool pressed);
    void OnSecondaryButton(bool pressed);
    void OnCancelButton(bool pressed);
    void ProcessGamepadActions();
    void ProcessKeyboardActions();
    void ProcessKeyboardAim();
    void UpdateAimReach();
    void CancelAimModes();
    void ResetAimModes();
    Nuvra::Vorpex::ManagedEnumerator BeginAimReachDelay();

    // Touch: tap zones, the control areas and the two layouts, in centred
    // reference units.
    void ProcessTouch();
    void PartitionTouches();
    static NuvraEngine::Vector2 GetTouchPosition(int32_t index);
    static bool IsLeftTouch(int32_t index) { return GetTouchPosition(index).x < 0.0f; }
    static bool IsRightTouch(int32_t index) { return GetTouchPosition(index).x > 0.0f; }
    int32_t GetTouchZone(float x, float y);
    bool IsInLeftControlArea(float x, float y) { return InLeftControlArea(MakeTouchGeometry(), x, y); }
    bool IsInRightControlArea(float x, float y) { return InRightControlArea(MakeTouchGeometry(), x, y); }
    NuvraEngine::Vector2 ClampControlHeight(NuvraEngine::Vector2 p) { return Game::ClampControlHeight(MakeTouchGeometry(), p); }
    NuvraEngine::Vector2 ClampLeftControl(NuvraEngine::Vector2 p) { return Game::ClampLeftControl(MakeTouchGeometry(), p); }
    NuvraEngine::Vector2 ClampRightControl(NuvraEngine::Vector2 p) { return Game::ClampRightControl(MakeTouchGeometry(), p); }
    void AimFromTouchStick(NuvraEngine::Vector3 stick);
    void AdjustTouchBand(float t);
    void ApplyTouchLayout(float t);
    int32_t ToggleTouchLayout(float t);
    void RestoreTouchLayout() { touchLayout = savedTouchLayout; }
    bool IsDefaultTouchBand();
    NuvraEngine::Vector2 GetTouchBand() { return NuvraEngine::Vector2(touchBandBottom, touchBandTop); }
    int32_t get_TouchLayout() { return touchLayout; }
    void set_TouchLayout(int32_t value) { touchLayout = value; }
    // The control scheme is the touch layout: it picks the sticks' authored
    // homes and the band edge the slider moves.
    int32_t get_InputDeviceKind() { return touchLayout; }
    void set_InputDeviceKind(int32_t value) { touchLayout = value; }
    // The control mode of each kind of control (touch, and a device: a
    // pointer or a gamepad); the scheme in use is re-selected from them.
    int32_t get_ControlMode1() { return controlMode1; }
    int32_t get_ControlMode2() { return controlMode2; }
    void SetControlModes(int32_t mode1, int32_t mode2)
    {
        controlMode1 = mode1;
        controlMode2 = mode2;
    }
    void SelectControlMode() { touchLayout = pointerMode || gamepadActive ? controlMode2 : controlMode1; }
    static NuvraEngine::Vector2 GetScreenHalfExtents();
    int32_t get_TouchCount() { return TouchCount; }
    // Whether a touch stands over one of the HUD's own buttons, those the
    // HUD registered in HudTouchTargets; fromReference: (x, y) in centred
    // reference units, else screen pixels.
    static bool IsOverHud(bool fromReference, float x, float y);
    // Whether the UI takes touch index (the mouse when there are no
    // touches): a press the UI's hit test claims never reaches the tap
    // zones or a dash target.
    static bool IsTouchOverUi(int32_t index);
    // The two on-screen control sets: movement and aim.
    OnScreenControl* get_PrimaryTouchControls() { return PrimaryTouchControls; }
    OnScreenControl* get_SecondaryTouchControls() { return SecondaryTouchControls; }
    // Where the control sets sit; stored in the player preferences and
    // taken up again at start. Unless keepPositions both sets go home.
    TouchControlPlacement* get_ControlPlacement() { return controlPlacement; }
    void SetControlPlacement(NuvraEngine::Vector2 primaryPosition, NuvraEngine::Vector2 secondaryPosition,
                             bool keepPositions);
    // The saved touch layout's side (TouchControlsConfig): the scheme is the
    // touch layout number (get_InputDeviceKind above), the zone blend places
    // the band, and the layout's two zone vectors become the placement record.
    void SetZoneBlend(float t) { ApplyTouchLayout(t); }
    void ApplyTouchLayout(TouchLayout* layout, bool keepSticks);

    // Dash targets: a selection begun, polled until complete.
    void BeginDashTargeting(int32_t markerKind, bool showHint, int32_t hintKind);
    bool UpdateDashTargeting(int32_t expectedPoints, bool useAimHeight, bool checkWalkable, bool keepAim);
    void AddDashTargetAtCursor(bool useAimHeight, bool placeMarker, bool snap);
    bool TryTargetAtCursor(bool useAimHeight, bool checkWalkable);
    void PlaceTargetMarker();
    void DestroyTargetMarker();
    static bool IsWalkablePoint(NuvraEngine::Vector3 point);
    bool GetPointerPress(NuvraEngine::Vector2& screenPoint);
    bool UpdateDragPoint(bool useAimHeight, NuvraEngine::Vector3& dragPoint);
    bool get_TargetPicked() { return m_Targeting.m_TargetPicked; }
    void set_TargetPicked(bool value) { m_Targeting.m_TargetPicked = value; }
    const DashTargeting& GetTargeting() { return m_Targeting; }
    // The current aim or movement target points, element 0 the current
    // one; a portal hands in a list of its own.
    System::Collections::Generic::List<NuvraEngine::Vector3>* get_TargetPoints() { return DashTargets; }
    void set_TargetPoints(System::Collections::Generic::List<NuvraEngine::Vector3>* value) { DashTargets = value; }
    // A world point on screen in centred reference units, and a screen
    // point in pixels converted the same way.
    static NuvraEngine::Vector2 WorldToReference(NuvraEngine::Vector3 point);
    static NuvraEngine::Vector2 ScreenToReference(NuvraEngine::Vector2 pixels);
    bool get_GamepadActive() { return gamepadActive; }
    // Whether a held aim button enters an aim mode (the movement stops
    // while a gamepad aims then).
    bool AimHoldEnabled() { return holdToAimButtons || autoAimWithStick; }
    int32_t get_ActiveJoystickId() { return ActiveJoystickId; }
    float get_HoldTime() { return HoldTime; }
    StickAim& GetStickAim() { return m_StickAim; }

    bool logStateChanges;
    float clickTimeLimit;
    bool pointerMode;
    bool gamepadActive;
    bool targetingBlocked;
    bool secondaryControlsLocked;
    bool primaryActionBlocked;
    bool secondaryActionBlocked;
    bool actionsBlocked;
    bool controlsLocked;
    float menuCursorSpeed;
    float slowMotionCursorSpeed;
    float minAimReachBase;
    float aimReach;
    float aimReachWhileAiming;
    float minAimReachSkew;
    bool stickAimInSlowMotion;
    bool autoAimWithStick;
    bool holdToAimButtons;
    float currentAimReach;
    NuvraEngine::Vector2 cursorPosition;
    NuvraEngine::Vector3 lastMousePosition;
    NuvraEngine::Vector2 stickCursorPosition;
    float stickActivation;
    float stickInnerZone;
    float reachDecayBase;
    float smoothingBase, smoothingStart, smoothingEnd;
    float minSpeedBase, minSpeedStart, minSpeedEnd;
    float maxSpeedBase, maxSpeedStart, maxSpeedEnd;
    float tuningRampDelay;
    float tuningRampDuration;
    float releaseDrop;
    float innerZoneHold;
    bool gamepadUseReported;
    float aimModeTime;
    bool stickCursorStarted;
    bool primaryAimHeld, primaryAimMode, secondaryAimHeld, secondaryAimMode;
    float keyPressRate;
    float keyReleaseRate;
    float snapMaxAngle;
    float snapMaxDistance;
    float snapAngleWeight;

    // Buttons and aim modes.
    bool placeCursorOnSecondaryPress;
    bool placeCursorOnSecondaryPressWithUpgrade;
    float cursorPressDistance;
    bool releaseSuppressed;
    bool pointerPressPending;
    bool assistEngaged;
    // The cone aim assist of character 1: its angle as a fraction of
    // assistMaxAngle (the state carried between frames), its tuning and
    // the weight of the last enemy's angle.
    float assistAngle;
    float assistTurnRate;
    float assistStrength;
    float assistMaxAngle;
    float assistFullAngle;
    float assistWeight;
    // Touch zones, control areas and layouts (reference units).
    float touchDeadBand;
    float controlAreaInnerX;
    float controlAreaTop;
    float controlMargin;
    float touchBandBottom;
    float touchBandTop;
    float defaultTouchBandBottom;
    float defaultTouchBandTop;
    int32_t savedTouchLayout;
    int32_t touchLayout;
    int32_t controlMode1;
    int32_t controlMode2;
    float lowerLayoutTop;
    float lowerLayoutBottomMin;
    float lowerLayoutBottomMax;
    float lowerLayoutBottomOffset;
    float upperLayoutBottom;
    float upperLayoutTopMin;
    float upperLayoutTopMax;
    float upperLayoutTopOffset;
    int32_t TouchCount;
    int32_t LeftTouchCount;
    int32_t RightTouchCount;
    System::Collections::Generic::List<int32_t>* LeftTouches;
    System::Collections::Generic::List<int32_t>* RightTouches;
    // The aiming stick's tap timing in game mode 1: the finger being timed,
    // its time held (negative while idle) and the longest tap.
    int32_t tapFingerId;
    float tapTimer;
    float maxTapDuration;
    // Dash targeting.
    bool requireMinDrag;
    float minDragDistance;
    float markerLength;
    int32_t targetingFingerId;
    NuvraEngine::GameObject* markerPrefab;
    NuvraEngine::GameObject* markerInstance;
    bool slowMotionTargetingWithGamepad;

    // Controller maps: player 0's map texts as first seen, and whether
    // stored maps were applied.
    System::ArrayOf<System::String*>* defaultMapTexts;
    bool savedMapsLoaded;

    NuvraEngine::Vector3 MoveDirection;
    NuvraEngine::Vector3 AimDirection;
    float HoldTime;
    int32_t ActiveJoystickId;
    // The dash targets chosen by targeting; the first is the current one,
    // which the player's landing checks correct in place.
    System::Collections::Generic::List<NuvraEngine::Vector3>* DashTargets;
    // The two on-screen control sets and their stored placement.
    OnScreenControl* PrimaryTouchControls;
    OnScreenControl* SecondaryTouchControls;
    TouchControlPlacement* controlPlacement;
    // The zone vectors a reset touch layout starts from (authored).
    NuvraEngine::Vector2 defaultZoneVectorA;
    NuvraEngine::Vector2 defaultZoneVectorB;
    // The console's mouse-always switch, read at start: the software
    // cursor is drawn for the mouse too.
    bool mouseAlways;
    // A game controller drives the on-screen pointer: its pointer axes
    // moved by more than half, and the mouse has not moved since. Narrower
    // than gamepadActive, which any of the kit's inputs sets (keys and
    // buttons too): the software cursor is drawn only for this.
    bool controllerPointerActive;
    // How far the pointer axes (or the mouse, in pixels) move to take it.
    static constexpr float kPointerTakeover = 0.5f;

private:
    void LogChange(const char* what, bool value, bool quiet);
    void BindTouchControls();
    void RestoreControlPlacement();
    void ClampCursor();
    // The tuning values in use, mirrored into the stick aim each frame.
    void SyncStickAim();
    TouchGeometry MakeTouchGeometry();
    TouchLayouts MakeTouchLayouts();
    void RefuseTarget(NuvraEngine::Vector3 point);
    void ShowTargetMarker();
    void HideTargetingHint();
    void SyncDashTargets();
    // The aim's two character assists; each answers the point (or the
    // direction) to use.
    NuvraEngine::Vector3 ApplyConeAssist(PlayerCharacter* player, NuvraEngine::Vector3 point);
    NuvraEngine::Vector3 ApplyLockOn(PlayerCharacter* player, NuvraEngine::Vector3 point);
    DashTargeting m_Targeting;

    KeyAxisSmoother m_HorizontalKeys;
    KeyAxisSmoother m_VerticalKeys;
    StickAim m_StickAim;
    static inline InputController* Instance = nullptr;
};
} // namespace Game
