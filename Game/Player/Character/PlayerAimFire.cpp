// The player's aiming and firing loop, its cooldown arithmetic and the
// per-frame choice of facing and locomotion state.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
// Compared with a squared length, so vectors shorter than about 1e-5 count as zero.
constexpr float kZeroAim = 1e-10f;
// Limits the product of the engine's time scale and the character's own factor: 0.5 times 0.2 is
// 0.1 and may fire, 0.5 times 0.05 is 0.025 and may not.
constexpr float kLowestFiringScale = 0.05f;
// Frame steps that add up to the cooldown exactly leave a few float ulps
// over (15 × float(1/60) is 1e-8 short of 0.25): within this the cooldown
// counts as run out, so a weapon fires on its own rhythm, not a frame late.
constexpr float kCooldownSlack = 1e-5f;
// How long the body keeps facing the cursor after the aim is released.
constexpr float kCursorFacingTime = 0.2f;

bool IsZero(Vector3 v)
{
    return v.get_sqrMagnitude() < kZeroAim;
}
} // namespace

// Runs the cooldown down before any check, so it keeps falling, below zero too, while the player
// can't fire or doesn't aim. isAiming starts each call as false and is set only once a usable aim
// is found, which UpdateFacingAndAnimation relies on.
void PlayerCharacter::UpdateAimAndFire()
{
    fireCooldown -= NuvraEngine::Time::get_deltaTime() * timeFactor;
    isAiming = false;
    if (!CanFire())
        return;
    // No null check is needed here, because CanFire has already refused when input is null.
    aimDirection = input->get_AimDirection();
    if (IsZero(aimDirection))
        return;
    // Remembered so that UpdateFacingAndAnimation can keep the body turned to the cursor for a
    // moment after release.
    lastAimTime = NuvraEngine::Time::get_time();
    isAiming = true;
    aimDirection.y = 0.0f;
    bodyTransform->set_forward(aimDirection);
    if (fireCooldown <= kCooldownSlack)
    {
        // Sets the full interval before the shot, without carrying over the overshoot: at -0.01
        // with an interval of 0.25 the next wait is 0.25, not 0.24.
        ResetFireCooldown();
        Fire();
    }
}

bool PlayerCharacter::CanFire()
{
    if (NuvraEngine::Time::get_timeScale() * timeFactor < kLowestFiringScale)
        return false;
    if (aimingDash || isBusy || aimingAbility || isDashing || isCasting)
        return false;
    if (input == nullptr || !input->AreSecondaryControlsUsable())
        return false;
    if (!s_ControlEnabled)
        return false;
    // An entry stops the shot only if its own blocking flag is set as well.
    LeveledUpgrade* blocker = upgradeSlots != nullptr ? upgradeSlots->GetBlockingEntry() : nullptr;
    return blocker == nullptr || !blocker->blocking;
}

void PlayerCharacter::SetFireCooldown(float seconds)
{
    // God mode cuts the wait to a third: 0.3 seconds become 0.1.
    fireCooldown = DevConsole::IsGodModeOn() ? seconds / 3.0f : seconds;
}

// While empowered, the interval is scaled by the value: 0.4 seconds with 0.5 gives 0.2. A value of
// zero or less is ignored. Without a weapon set the interval is 0, so the cooldown no longer holds
// back a shot.
void PlayerCharacter::ResetFireCooldown()
{
    const float interval = weaponSet != nullptr ? weaponSet->fireInterval : 0.0f;
    SetFireCooldown(m_Empowered && m_EmpoweredValue > 0.0f ? interval * m_EmpoweredValue : interval);
}

// Entering again while already empowered replaces the value and restarts the cooldown but pushes
// no second request. The generation grows on each entry, which lets RestoreAfterEmpowered notice
// that the mode was entered anew.
void PlayerCharacter::EnterEmpoweredMode(float value)
{
    EndActionLock(false);
    if (!m_Empowered)
        PushActionRequest(kEmpoweredRequest);
    m_Empowered = true;
    m_EmpoweredValue = value;
    ++m_EmpoweredGeneration;
    ResetFireCooldown();
}

// The request stays in place here; RestoreAfterEmpowered removes it, after a delay if one is
// given.
void PlayerCharacter::LeaveEmpoweredMode()
{
    m_Empowered = false;
    m_EmpoweredValue = 1.0f;
    ResetFireCooldown();
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RestoreAfterEmpowered(float seconds)
{
    // Taken before the wait and compared after it. If the mode is entered again meanwhile, the
    // number has moved on, say from 3 to 4, and this older run leaves the request alone.
    const int32_t generation = m_EmpoweredGeneration;
    if (seconds > 0.0f)
        co_yield ScreenTimeUtil::WaitConsoleSeconds(seconds);
    if (!m_Empowered && generation == m_EmpoweredGeneration)
        RemoveRequest(kEmpoweredRequest);
}

// Unlike ResetFireCooldown, credits the overshoot, but at most one frame of it. With 0.25 seconds
// and a frame of 0.016, a cooldown of -0.004 gives 0.246, one of -3 gives 0.234, and one still
// above zero gives the full 0.25. God mode isn't applied here.
void PlayerCharacter::RestartFireCooldown(float seconds)
{
    const float frame = NuvraEngine::Time::get_deltaTime() * timeFactor;
    fireCooldown = seconds - std::max(0.0f, std::min(frame, -fireCooldown));
}

void PlayerCharacter::Fire()
{
    // The first shot after each preparation is logged: enough to follow a
    // scripted run without one line per shot.
    if (!m_FiredSincePrepared)
    {
        m_FiredSincePrepared = true;
        char line[64];
        std::snprintf(line, sizeof line, "Player character %d fires", characterIndex);
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    }
    GetProgressionServices().RecordShot(this);
    GameFlowController* flow = GameFlowController::get_Instance();
    if (flow != nullptr && flow->get_GameMode() != 0)
        GetUiServices().CountShot();
}

// Rebuilds the pose each time: clears the flags, finds a move and an aim direction, turns the
// body, then sets the states that fit.
void PlayerCharacter::UpdateFacingAndAnimation()
{
    // After a cast of state 13 the flags are left standing and castAnimPending is raised.
    // SetAnimState then lets idle be added on top, while the first other state, such as moving,
    // clears the cast pose.
    if (animState == 13 && !isCasting)
        castAnimPending = true;
    else if (!externallyMoved)
    {
        ClearAnimFlags();
        animState = 0;
    }
    Vector3 move;
    Vector3 aim;
    bool aiming = false;
    if (isCasting)
    {
        PlayCastPose(true);
        LeveledUpgrade* ability = upgradeSlots != nullptr ? upgradeSlots->get_Current() : nullptr;
        if (ability != nullptr && !IsZero(ability->targetPoint))
        {
            aim = ability->targetPoint - bodyTransform->get_position();
            aiming = true;
        }
    }
    else if (isAiming)
    {
        SetAnimState(2, true);
        aim = aimDirection;
        aiming = true;
    }
    const bool moving = get_IsMoving();
    if (moving)
        move = m_Movement.m_MoveInput;
    // Only the facing uses this fallback; aiming stays false, so the body turns to the cursor
    // without taking the aiming pose. An aim last held at 10.0 counts until 10.2.
    if (input != nullptr && NuvraEngine::Time::get_time() < lastAimTime + kCursorFacingTime && IsZero(aim) &&
        !DebugOverlay::IsVisible())
        aim = input->CursorToGround(true) - bodyTransform->get_position();
    FaceDirection(move, aim);
    if (moving)
    {
        if (aiming || (input != nullptr && input->get_GamepadActive()))
            SetStrafe(true);
        else
            SetAnimState(3, true);
    }
    else if (!aiming)
        SetAnimState(1, true);
}

// The aim wins over the movement. With the height removed, nothing may be left of the direction,
// and the body then keeps its facing.
void PlayerCharacter::FaceDirection(Vector3 move, Vector3 aim)
{
    const Vector3 d = IsZero(aim) ? move : aim;
    const Vector3 flat(d.x, 0.0f, d.z);
    if (!IsZero(flat))
        bodyTransform->set_forward(flat);
}

void PlayerCharacter::PlayCastPose(bool force)
{
    switch (castKind)
    {
    case 0:
        SetAnimState(11, force);
        break;
    case 1:
        SetAnimState(12, force);
        break;
    case 2:
        // Unforced, so that animState records 13, which UpdateFacingAndAnimation looks for once
        // the cast is over. A forced state is normally not recorded.
        SetAnimState(13, false);
        break;
    default:
        break;
    }
}

// Measured from the direction to the facing, so its sign is the reverse of the one in
// SetMoveDirectionState: facing (0, 0, 1) with direction (1, 0, 0) gives a negative angle.
float PlayerCharacter::SignedAngleToFacing(Vector3 direction)
{
    const Vector3 forward = bodyTransform->get_forward();
    const float angle = Vector3::Angle(direction, forward);
    return Vector3::Cross(direction, forward).y < 0.0f ? -angle : angle;
}
} // namespace Game
