// The player's body movement: the input direction turned into a velocity
// (coasting, ice, speed factors, reversed controls), stuns and grabs, and
// the move itself through the character controller.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/PlayerStatUpgrades.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
// The raw-input fallback's axes (the project's input manager has them).
constexpr const char* kRawHorizontalAxis = "Raw Horizontal";
constexpr const char* kRawVerticalAxis = "Raw Vertical";
// Sent to the grabber when a hit frees the player.
constexpr const char* kGrabReleasedMessage = "OnGrabReleased";
// Invoke and CancelInvoke look methods up by these strings, so renaming a method without its
// string breaks the timer.
constexpr const char* kEndStunMethod = "EndStun";
constexpr const char* kEndReversalMethod = "EndTimedReversal";

// False for null and also for an object the engine has already destroyed, which a plain null test
// would let through.
bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

// Gathers the inputs of one movement step, so that the step, the move and the clamp after it all
// work from the same values.
MovementFrame PlayerCharacter::MakeMovementFrame()
{
    MovementFrame frame;
    frame.m_MoveSpeed = moveSpeed;
    frame.m_SlideTime = slideTime;
    frame.m_Reversed = controlsReversed;
    frame.m_OnIce = onIcyFloor;
    // The tuning singleton's grip pair joins here when it exists.
    frame.m_DeltaTime = NuvraEngine::Time::get_deltaTime();
    frame.m_FixedDeltaTime = NuvraEngine::Time::get_fixedDeltaTime();
    frame.m_TimeFactor = timeFactor;
    return frame;
}

// With the debug overlay visible, aiming blocks movement on any device. Otherwise aiming blocks it
// only while a gamepad is active and aim hold is enabled, so a player without an active gamepad
// can walk and aim at once.
bool PlayerCharacter::CanMove()
{
    const bool aiming = aimingAbility || aimingDash;
    if (DebugOverlay::get_Instance() != nullptr && DebugOverlay::IsVisible())
    {
        if (aiming)
            return false;
    }
    else if (aiming && input != nullptr && input->get_GamepadActive() && input->AimHoldEnabled())
        return false;
    if (movementLocked)
        return false;
    return s_ControlEnabled && !externallyMoved;
}

// A player who may not move is still stepped, with a zero direction, so the velocity keeps being
// updated and the body keeps being moved instead of freezing at its last values.
void PlayerCharacter::ApplyMoveInput()
{
    if (CanMove() && input != nullptr)
    {
        Move(input->get_MoveDirection());
        return;
    }
    m_Movement.m_SlideSpeed = 0.0f;
    m_Movement.m_IsMoving = false;
    const MovementFrame frame = MakeMovementFrame();
    StepVelocity(m_Movement, frame, Vector3(0.0f, 0.0f, 0.0f));
    MoveBody(frame);
}

void PlayerCharacter::Move(Vector3 direction)
{
    const MovementFrame frame = MakeMovementFrame();
    StepMove(m_Movement, frame, direction);
    MoveBody(frame);
}

void PlayerCharacter::MoveBody(const MovementFrame& frame)
{
    // Without a character controller the velocity is kept but the body stays.
    if (!Exists(controller))
        return;
    NuvraEngine::Transform* body = get_transform();
    const Vector3 before = body->get_position();
    // The time factor scales the player's step apart from the world's: velocity 5, a delta of 0.01
    // and a factor of 2 give a move of 0.1 instead of 0.05.
    controller->Move(m_Movement.m_Velocity * frame.m_DeltaTime * frame.m_TimeFactor);
    // Collisions can cut the move short, so the velocity is checked against the distance really
    // covered; this is why the position is read before the move.
    ClampToAchieved(m_Movement, frame, body->get_position() - before);
}

void PlayerCharacter::MoveWithRawInput()
{
    // The camera looks along the diagonal: the two axes run along the two
    // horizontal diagonals, the vertical pair first, so that up walks up
    // the screen and right to its right, as under the input controller.
    const float x = NuvraEngine::Input::GetAxis(NewString(kRawVerticalAxis));
    const float y = NuvraEngine::Input::GetAxis(NewString(kRawHorizontalAxis));
    const Vector3 direction = Vector3(1.0f, 0.0f, 1.0f) * x + Vector3(1.0f, 0.0f, -1.0f) * y;
    // Normalizing keeps two held axes from being faster than one: both at 1 add up to (2, 0, 0),
    // which becomes (1, 0, 0). It also drops partial tilt, so an axis at 0.5 gives the same
    // direction length as one at 1.
    Move(direction.get_normalized());
}

// The ray starts 10 above the body and is 20 long, so it finds ground up to 10 below it. A miss
// keeps the last known ground height. That height is refreshed even while control is disabled;
// only the placement is skipped then.
void PlayerCharacter::SnapToGround()
{
    NuvraEngine::Transform* body = get_transform();
    Vector3 position = body->get_position();
    NuvraEngine::RaycastHit hit;
    // Masking with 31 keeps each shift count between 0 and 31, as a 32-bit shift needs; layer 8
    // gives the bit 256.
    const int32_t mask = (1 << (GameUtil::get_Layer7() & 31)) | (1 << (GameUtil::get_Layer8() & 31));
    if (NuvraEngine::Physics::Raycast(position + Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 20.0f,
                                      mask))
        groundHeight = hit.get_point().y;
    if (!s_ControlEnabled)
        return;
    position.y = groundHeight + 0.1f;
    body->set_position(position);
}

// The speed is rebuilt from the base value each time, so repeated changes leave no rounding drift.
// Upgrade bonuses are added before the factor applies: base 5, bonus 1 and a resulting factor of
// 0.5 give 3. A frozen speed is left alone, though factors added meanwhile stay stored for the
// next unfrozen recompute.
void PlayerCharacter::RecomputeMoveSpeed()
{
    if (speedFrozen)
        return;
    float speedBonus = 0.0f;
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (NuvraEngine::Object::op_Implicit(upgrades) && upgrades->kind3Upgrades != nullptr &&
        upgrades->kind3Upgrades->upgrade08 != nullptr)
        speedBonus = upgrades->kind3Upgrades->upgrade08->GetSpeedBonus();
    if (NuvraEngine::Object::op_Implicit(upgrades) && upgrades->kind2Upgrades != nullptr &&
        upgrades->kind2Upgrades->slamCharge != nullptr)
        speedBonus += upgrades->kind2Upgrades->slamCharge->GetSpeedBonus();
    moveSpeed = (baseMoveSpeed + speedBonus) *
                SmallestSpeedFactor(std::span<const float>(speedFactors->GetData(), speedFactorCount));
}

void PlayerCharacter::AddSpeedFactor(float factor)
{
    if (speedFactorCount == speedFactors->GetLength())
    {
        // The array has spare room beyond the count; when 4 of 4 slots are used it is replaced by
        // one of 8 with the same order.
        System::ArrayOf<float>* grown = Nuvra::Vorpex::NewArray<float>(speedFactorCount * 2);
        std::copy_n(speedFactors->GetData(), speedFactorCount, grown->GetData());
        speedFactors = grown;
    }
    (*speedFactors)[speedFactorCount++] = factor;
    RecomputeMoveSpeed();
}

// The match is exact, so callers must pass the same float they added. If two effects added equal
// factors, one call removes one entry and the other stays in force. An unknown factor leaves the
// list as it was.
void PlayerCharacter::RemoveSpeedFactor(float factor)
{
    float* first = speedFactors->GetData();
    float* last = first + speedFactorCount;
    float* found = std::find(first, last, factor);
    if (found != last)
    {
        // Later entries move down one slot: removing 0.5 from {0.5, 0.8, 0.6} leaves {0.8, 0.6},
        // and the stale last slot falls outside the count.
        std::copy(found + 1, last, found);
        --speedFactorCount;
    }
    RecomputeMoveSpeed();
    // The visual is shared by all factors, so it goes only with the last one.
    if (speedFactorCount == 0 && Exists(speedEffect))
    {
        NuvraEngine::Object::Destroy(speedEffect);
        speedEffect = nullptr;
    }
}

// Freezing makes RecomputeMoveSpeed return early, so later factor changes cannot overwrite this
// speed.
void PlayerCharacter::SetLockedSpeed(float speed)
{
    speedFrozen = true;
    moveSpeed = speed;
}

// The old visual goes first so that repeated calls never stack two. The flag is set before the
// prefab test, so controls reverse even with no visual to show.
void PlayerCharacter::ShowReversalEffect()
{
    DestroyReversalEffect();
    controlsReversed = true;
    if (!Exists(reversalEffectPrefab))
        return;
    NuvraEngine::Transform* body = get_transform();
    reversalEffect = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(reversalEffectPrefab, body->get_position(), body->get_rotation()));
    reversalEffect->get_transform()->set_parent(body);
}

void PlayerCharacter::DestroyReversalEffect()
{
    if (Exists(reversalEffect))
        NuvraEngine::Object::Destroy(reversalEffect);
    reversalEffect = nullptr;
}

void PlayerCharacter::ReverseControlsFor(float seconds)
{
    if (isInvulnerable || keepReversal)
        return;
    // A duration of exactly zero asks for a reversal with no timer of its own.
    if (seconds == 0.0f)
    {
        StartPermanentReversal();
        return;
    }
    // A pending end must go first, or it would cut the new reversal short: 5 seconds started at 0
    // and again at 4 should end at 9, not 5.
    CancelInvoke(NewString(kEndReversalMethod));
    ShowReversalEffect();
    Invoke(NewString(kEndReversalMethod), seconds);
}

void PlayerCharacter::EndTimedReversal()
{
    controlsReversed = false;
    DestroyReversalEffect();
}

void PlayerCharacter::StartPermanentReversal()
{
    keepReversal = true;
    ShowReversalEffect();
}

void PlayerCharacter::EndPermanentReversal()
{
    keepReversal = false;
    controlsReversed = false;
    DestroyReversalEffect();
}

// Leaves a reversal started by StartPermanentReversal in place; that one ends through
// EndPermanentReversal, which clears the keep flag.
void PlayerCharacter::EndReversal()
{
    if (keepReversal)
        return;
    CancelInvoke(NewString(kEndReversalMethod));
    controlsReversed = false;
    DestroyReversalEffect();
}

// A new stun replaces the remaining time, even with a shorter one: 1 second given while 3 are left
// ends after 1. The flag is raised after the reset, so nothing the reset clears can undo it.
void PlayerCharacter::Stun(float seconds)
{
    if (isDead || isInvulnerable)
        return;
    CancelInvoke(NewString(kEndStunMethod));
    ResetTransientState();
    isStunned = true;
    Invoke(NewString(kEndStunMethod), seconds);
}

// Letting go here sends the grabber no message; ReleaseGrab does that.
void PlayerCharacter::SetGrabbed(bool grabbed, NuvraEngine::ScriptBehaviour* by)
{
    isGrabbed = grabbed;
    grabber = grabbed ? by : nullptr;
}

void PlayerCharacter::ReleaseGrab()
{
    if (!isGrabbed)
        return;
    // A grabber destroyed while holding the player would leave it stuck:
    // the grab ends either way, the message only goes to one that exists.
    if (Exists(grabber))
        grabber->get_gameObject()->SendMessage(NewString(kGrabReleasedMessage), nullptr,
                                               NuvraEngine::SendMessageOptions::DontRequireReceiver);
    // Cleared after the message, so its receiver still finds the player marked as grabbed.
    isGrabbed = false;
    grabber = nullptr;
}
} // namespace Game
