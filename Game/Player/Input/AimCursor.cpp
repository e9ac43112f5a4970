// The aim cursor and the movement vector: sticks and keys turned into a
// screen cursor over a ground point and a horizontal direction. The
// camera looks down the diagonal, so the screen's up is the world's
// (1, 0, 1) and its right is (1, 0, -1).

#include "Game/Player/InputController.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/Camera/CameraLens.h"
#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// Both vectors are about 1.414 long, so a full push on one axis overshoots 1 and is cut back in
// UpdateMoveDirection: (1, 0, 1) becomes about (0.707, 0, 0.707).
const Vector3 kScreenUp(1.0f, 0.0f, 1.0f);
const Vector3 kScreenRight(1.0f, 0.0f, -1.0f);
// The input manager's axes the keyboard falls back on.
constexpr const char* kHorizontalAxis = "Horizontal";
constexpr const char* kVerticalAxis = "Vertical";
// The kit's two menu-cursor axes (outside the indexed table).
constexpr const char* kMenuCursorHorizontal = "MenuCursorHorizontal";
constexpr const char* kMenuCursorVertical = "MenuCursorVertical";
// Stick and cursor speeds are given for a screen this many pixels high.
constexpr float kReferenceHeight = 1536.0f;

PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr)
        return nullptr;
    return registry->GetPlayer();
}

NuvraEngine::GameObject* CameraObject()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr ? registry->FindCameraObject() : nullptr;
}

float KitAxis(Joyline::KitPlayer* player, int32_t action)
{
    const std::string_view name = ActionNames::Get(action);
    return player->GetAxis(NewString(name.data(), name.size()));
}

float KitAxis(Joyline::KitPlayer* player, const char* name)
{
    return player->GetAxis(NewString(name));
}

// Null until the kit reports ready; the callers then skip their gamepad reading for that frame.
Joyline::KitPlayer* KitPlayerZero()
{
    return Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
}

// A vector too short to have a usable direction becomes zero, which avoids dividing by a length
// near 0.
Vector3 Normalised(Vector3 value)
{
    return value.get_magnitude() > 0.00001f ? value / value.get_magnitude() : Vector3(0.0f, 0.0f, 0.0f);
}
} // namespace

float InputController::GetPlayerAimHeight()
{
    PlayerCharacter* player = CurrentPlayer();
    return player != nullptr ? player->aimHeight : 0.0f;
}

Vector2 InputController::GetPlayerScreenPoint()
{
    PlayerCharacter* player = CurrentPlayer();
    // A continued run's character has no body until its floor places it,
    // while the menus already read the cursor.
    if (player == nullptr || player->get_BodyTransform() == nullptr)
        return Vector2(0.0f, 0.0f);
    const Vector3 origin = player->get_BodyTransform()->get_position() + Vector3(0.0f, GetPlayerAimHeight(), 0.0f);
    const Vector3 screen = CameraLens::WorldToScreenPoint(CameraObject(), origin);
    return Vector2(screen.x, screen.y);
}

// Casts the screen point onto the plane y = 0 and, if asked, moves the result up to the player's
// aim height in a second pass. A NaN x stands for no screen point and gives the player's body
// position, or the world origin without a body.
Vector3 InputController::ScreenToGround(bool useAimHeight, float x, float y)
{
    PlayerCharacter* player = CurrentPlayer();
    if (std::isnan(x))
        return player != nullptr && player->get_BodyTransform() != nullptr ? player->get_BodyTransform()->get_position()
                                                                         : Vector3(0.0f, 0.0f, 0.0f);
    const NuvraEngine::Plane ground(Vector3(0.0f, 1.0f, 0.0f), 0.0f);
    const float height = useAimHeight ? GetPlayerAimHeight() : 0.0f;
    const auto hit = [&](Vector3 screen) {
        const NuvraEngine::Ray ray = CameraLens::ScreenPointToRay(CameraObject(), screen);
        float enter = 0.0f;
        ground.Raycast(ray, enter);
        return ray.GetPoint(enter);
    };
    const Vector3 p = hit(Vector3(x, y, 0.0f));
    if (std::fabs(height) < 0.01f)
        return p;
    // Adding the height to p alone would shift it on the screen. Instead the point below p is
    // projected and cast again, then raised. With view rays along (1, -1, 0), p = (10, 0, 0) and a
    // height of 1, the ray through (10, -1, 0) meets the ground at x = 9, and (9, 1, 0) lies on
    // the same view ray as p.
    const Vector3 lowered = CameraLens::WorldToScreenPoint(CameraObject(), Vector3(p.x, p.y - height, p.z));
    const Vector3 q = hit(Vector3(lowered.x, lowered.y, 0.0f));
    return Vector3(q.x, q.y + height, q.z);
}

Vector3 InputController::CursorToGround(bool useAimHeight)
{
    return ScreenToGround(useAimHeight, cursorPosition.x, cursorPosition.y);
}

Vector3 InputController::GetPlayerAimGroundPoint()
{
    const Vector2 player = GetPlayerScreenPoint();
    return ScreenToGround(false, player.x, player.y);
}

// The step of 3% of the screen height per unit serves to find the ground direction; the distance
// is then set anew from the offset's length. On a 1080 pixel high screen an offset of (0, 5)
// probes 162 pixels up and lands 5 world units from the origin. A zero offset has no direction and
// stays at the player's point.
Vector2 InputController::AimOffsetToScreen(Vector2 offset)
{
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    const Vector2 screen = GetPlayerScreenPoint() + offset * (height * 0.03f);
    const Vector3 ground = ScreenToGround(false, screen.x, screen.y);
    const Vector3 origin = GetPlayerAimGroundPoint();
    const Vector3 point = origin + Normalised(ground - origin) * offset.get_magnitude();
    const Vector3 result = CameraLens::WorldToScreenPoint(CameraObject(), point);
    return Vector2(result.x, result.y);
}

void InputController::PlaceCursorAtDistance(float distance)
{
    PlayerCharacter* player = CurrentPlayer();
    if (!gamepadActive || player == nullptr)
        return;
    const Vector3 body = player->get_BodyTransform()->get_position();
    const Vector3 ground = CursorToGround(false);
    const Vector3 across(ground.x - body.x, 0.0f, ground.z - body.z);
    // A cursor right on the player has no direction to keep.
    if (across.get_magnitude() <= 0.00001f)
        return;
    // Keeps the direction from the player to the cursor and replaces the distance, working on the
    // ground so that the result is in world units and not in pixels.
    const Vector3 point = Vector3(body.x, ground.y, body.z) + Normalised(across) * distance;
    const Vector3 screen = CameraLens::WorldToScreenPoint(CameraObject(), point);
    cursorPosition = Vector2(screen.x, screen.y);
}

// Uses the smoothed aim that the last m_StickAim.Update left behind, so it has to run after that
// call to show the current frame's stick.
void InputController::RefreshStickCursor()
{
    stickCursorPosition = cursorPosition = AimOffsetToScreen(m_StickAim.m_Smoothed);
}

void InputController::CenterCursorForGamepad()
{
    if (gamepadActive)
        cursorPosition = Vector2(NuvraEngine::Screen::get_width() * 0.5f, NuvraEngine::Screen::get_height() * 0.5f);
}

bool InputController::IsGameplayContext()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    if (state == nullptr || !state->AllowsPlayerInput() || state->kind == 6 || state->kind == 7)
        return false;
    // The cut-scene director and the pause controller join here once they exist.
    if (NuvraEngine::Time::get_timeScale() == 0.0f || flow->get_InputBlocked())
        return false;
    PlayerCharacter* player = CurrentPlayer();
    return player != nullptr && !player->isDead;
}

// Not the opposite of IsGameplayContext: state kind 1 can satisfy both. The flow and its state
// need no null check here, since IsGameplayContext answers true only when both exist.
bool InputController::IsMenuContext()
{
    if (!IsGameplayContext())
        return true;
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow->get_CurrentState()->kind == 1;
}

// Copies the controller's tuning into the stick stepper. It runs before each Update in
// UpdateAimCursor, so a changed field takes effect on the next step.
void InputController::SyncStickAim()
{
    m_StickAim.m_CurrentReach = currentAimReach;
    m_StickAim.m_MinReachBase = minAimReachBase;
    m_StickAim.m_MinReachSkew = minAimReachSkew;
    m_StickAim.m_InnerZone = stickInnerZone;
    m_StickAim.m_ReleaseDrop = releaseDrop;
    m_StickAim.m_InnerZoneHold = innerZoneHold;
    m_StickAim.m_ReachDecayBase = reachDecayBase;
}

void InputController::UpdateAimCursor()
{
    Joyline::KitPlayer* kit = KitPlayerZero();
    if (kit == nullptr)
        return;
    const bool menu = IsMenuContext();
    PlayerCharacter* player = CurrentPlayer();
    const bool slow = player != nullptr && player->slowMotionOn;
    const Vector2 aim(KitAxis(kit, 2), KitAxis(kit, 3));
    const Vector2 cursorAxes(KitAxis(kit, kMenuCursorHorizontal), KitAxis(kit, kMenuCursorVertical));
    // The pointer axes this context reads: the aim stick, and in a menu the
    // menu cursor's axes too.
    const float pointerMove =
        menu ? std::max(cursorAxes.get_magnitude(), aim.get_magnitude()) : aim.get_magnitude();
    if (pointerMove > kPointerTakeover)
        controllerPointerActive = true;
    // Tested before the menu case, so slow-motion aiming wins when both conditions hold.
    if (slow && stickAimInSlowMotion)
    {
        MoveSlowMotionCursor(aim);
        gamepadActive = true;
    }
    else if (menu)
    {
        // The stronger of the two sources is used, not their sum, so pushing both does not double
        // the cursor's speed.
        const Vector2 v = cursorAxes.get_magnitude() > aim.get_magnitude() ? cursorAxes : aim;
        if (!gamepadActive)
        {
            // Until the stick passes stickActivation the mouse keeps the cursor. Returning here
            // also skips the clamp and leaves stickCursorStarted as it was.
            if (v.get_magnitude() <= stickActivation)
                return;
            cursorPosition = GetPlayerScreenPoint();
        }
        GameFlowController* flow = GameFlowController::get_Instance();
        if (flow != nullptr && flow->get_CurrentState() != nullptr && flow->get_CurrentState()->kind == 1)
            MoveMenuCursor(v);
        gamepadActive = true;
    }
    else
    {
        Vector2 v = aim;
        float length = v.get_magnitude();
        // A corner push of (1, 1) has length 1.414 and becomes about (0.707, 0.707), so diagonals
        // reach no further than straight pushes.
        if (length > 1.0f)
        {
            v = v / length;
            length = 1.0f;
        }
        if (!gamepadActive)
        {
            if (length <= stickActivation)
                return;
            cursorPosition = GetPlayerScreenPoint();
        }
        if (player != nullptr && player->get_isActiveAndEnabled())
        {
            SyncStickAim();
            m_StickAim.Update(v, length, UnscaledClock::GetDeltaTime());
            RefreshStickCursor();
        }
        else
            stickCursorPosition = GetPlayerScreenPoint();
        gamepadActive = true;
    }
    // Read by the cursor moves on the next frame: true lets them continue from the present
    // position, false makes them pick a new start. Holding an aim button or returning to plain
    // gameplay therefore resets the start.
    stickCursorStarted = (menu || slow) && !primaryAimHeld && !secondaryAimHeld;
    ClampCursor();
}

// Keeps the cursor 2% inside a centred area of the UI's aspect. At 2560 by 1080 with an aspect of
// 16:9 the area is 1920 wide and starts at 320, so x stays within 358.4 to 2201.6 and y within
// 21.6 to 1058.4.
void InputController::ClampCursor()
{
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    const float aspect = UiManager::get_ScreenAspect();
    const float areaWidth = height * aspect;
    const float left = (width - areaWidth) * 0.5f;
    cursorPosition.x = std::clamp(cursorPosition.x, left + areaWidth * 0.02f, left + areaWidth * 0.98f);
    cursorPosition.y = std::clamp(cursorPosition.y, height * 0.02f, height * 0.98f);
}

void InputController::MoveMenuCursor(Vector2 stick)
{
    // Centring takes effect only if gamepadActive is already set, so the flag must be raised after
    // this call. A stick that has just taken over from the mouse keeps the player's screen point
    // set by UpdateAimCursor; a gamepad already in use starts from the screen's centre.
    if (!stickCursorStarted)
        CenterCursorForGamepad();
    gamepadActive = true;
    cursorPosition = cursorPosition + stick * menuCursorSpeed *
                                          (NuvraEngine::Screen::get_height() / kReferenceHeight) *
                                          UnscaledClock::GetDeltaTime();
}

void InputController::MoveSlowMotionCursor(Vector2 stick)
{
    if (!stickCursorStarted)
        cursorPosition = GetPlayerScreenPoint();
    gamepadActive = true;
    // The speed scales with the screen height: 1000 at the reference height of 1536 becomes 500
    // pixels a second at 768, which is the same share of the screen.
    cursorPosition = cursorPosition + stick * slowMotionCursorSpeed *
                                          (NuvraEngine::Screen::get_height() / kReferenceHeight) *
                                          UnscaledClock::GetDeltaTime();
}

void InputController::ProcessPointerAndGamepad()
{
    // Both vectors are cleared first because the movement readers add to MoveDirection; without
    // this, movement would pile up from frame to frame.
    AimDirection = Vector3(0.0f, 0.0f, 0.0f);
    MoveDirection = Vector3(0.0f, 0.0f, 0.0f);
    UpdateMoveDirection();
    ProcessGamepadActions();
    ProcessKeyboardActions();
}

// The keyboard goes first and the gamepad is asked only when it gave nothing, so the two do not
// add up. Lengths below 1 are kept, which preserves a partly pushed stick.
void InputController::UpdateMoveDirection()
{
    ReadKeyboardMove();
    if (MoveDirection == Vector3(0.0f, 0.0f, 0.0f))
        ReadGamepadMove();
    const float length = MoveDirection.get_magnitude();
    if (length > 1.0f)
        MoveDirection = MoveDirection / length;
}

void InputController::ReadKeyboardMove()
{
    float vertical = m_VerticalKeys.m_Value;
    if (vertical == 0.0f)
        vertical = NuvraEngine::Input::GetAxis(NewString(kVerticalAxis));
    MoveDirection = MoveDirection + kScreenUp * vertical;
    float horizontal = m_HorizontalKeys.m_Value;
    if (horizontal == 0.0f)
        horizontal = NuvraEngine::Input::GetAxis(NewString(kHorizontalAxis));
    MoveDirection = MoveDirection + kScreenRight * horizontal;
    // The threshold applies to the combined vector, whose axes are 1.414 long: a single axis at
    // 0.36 gives 0.509 and passes. Weaker input still moves the player but does not switch the
    // active device.
    if (MoveDirection.get_magnitude() > 0.5f)
        gamepadActive = false;
}

void InputController::ReadGamepadMove()
{
    Joyline::KitPlayer* kit = KitPlayerZero();
    if (kit == nullptr)
        return;
    MoveDirection = MoveDirection + kScreenUp * KitAxis(kit, 1) + kScreenRight * KitAxis(kit, 0);
    if (MoveDirection.get_magnitude() > 0.5f)
        gamepadActive = true;
}
} // namespace Game
