// The player's numbered animation state turned into animator flags and
// plays, and the cast swing with its hand trails and cast effect.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Enemies/Presentation/PlayerGlowController.h"
#include "Game/Combat/MineDropSkill.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;

namespace
{
// The animator asset's parameter and state names.
constexpr const char* kIdleFlag = "Idle";
constexpr const char* kAimFlag = "Aim";
constexpr const char* kMoveFlag = "Move";
// Indexed by state minus 3, so the order is tied to states 3 to 6.
constexpr const char* kMoveFlags[] = {"MoveA", "MoveB", "MoveC", "MoveD"};
constexpr const char* kFlag8 = "Special";
constexpr const char* kFlag8Hover = "SpecialHover";
constexpr const char* kFlag10 = "Burst";
constexpr const char* kDeathFlag = "Death";
// Indexed by state minus 11, which equals the cast kind; StartCast and PlayCastPose rely on the
// same numbering.
constexpr const char* kCastFlags[] = {"Cast0", "Cast1", "Cast2"};
constexpr const char* kFloorExitFlag = "FloorExit";
constexpr const char* kFloorArrivalState = "FloorArrival";
constexpr const char* kFlag17 = "Hold";
constexpr const char* kState18 = "Recoil";
constexpr const char* kFlag19 = "Channel";
constexpr const char* kHoverFlag = "Hover";
constexpr const char* kCharacterFlags[] = {"ChargeA", "ChargeB"};
// Passed to Invoke as text, so a renamed method has to be renamed here too; the compiler won't
// notice a mismatch.
constexpr const char* kDestroyTrailsMethod = "DestroyCastTrailsNow";
constexpr const char* kAfterResetPoseMethod = "ClearFlag17";
// Trails outlive the cast by this much, so the swing's tail stays visible.
constexpr float kTrailLinger = 0.2f;
constexpr float kSmallestCastSpeed = 0.005f;
} // namespace

// Works in two ways. An unforced call ignores the state it is already in, otherwise records the
// new one, clears the flags and sets its own. A forced call adds its flags on top and leaves both
// the record and the other flags alone, except when a finished cast pose is pending.
void PlayerCharacter::SetAnimState(int32_t state, bool force)
{
    // Returns before anything is recorded, so a state requested while the object is inactive can
    // be requested again later.
    if (!get_gameObject()->get_activeInHierarchy() || animator == nullptr)
        return;
    bool clear = true;
    // A pending cast pose overrides force: with 13 recorded, a forced 3 is recorded and clears the
    // cast flags. State 1 doesn't use up the mark, so a forced idle leaves the cast pose standing.
    if (state != 1 && castAnimPending)
        castAnimPending = false;
    else if (force)
        clear = false;
    if (clear)
    {
        // Keeps a repeated request from playing the same clip again.
        if (state == animState)
            return;
        animState = state;
        ClearAnimFlags();
    }
    const auto set = [&](const char* name) { animator->SetBool(NewString(name), true); };
    const auto play = [&](const char* name) { animator->PlayByName(NewString(name)); };
    // No upgrade system tells of the hover upgrade yet: it is never active.
    const bool hover = false;
    switch (state)
    {
    case 1:
        set(kIdleFlag);
        break;
    case 2:
        animator->SetBool(GetAimFlagName(), true);
        break;
    // State 5, for example, sets the general move flag and MoveC.
    case 3:
    case 4:
    case 5:
    case 6:
        set(kMoveFlag);
        set(kMoveFlags[state - 3]);
        break;
    case 7:
        play(kDeathFlag);
        break;
    case 8:
        set(kFlag8);
        play(hover ? kFlag8Hover : kFlag8);
        break;
    case 10:
        set(kFlag10);
        play(kFlag10);
        break;
    case 11:
    case 12:
        set(kCastFlags[state - 11]);
        break;
    case 13:
        play(kCastFlags[2]);
        set(kCastFlags[2]);
        break;
    case 14:
        play(kIdleFlag);
        // Written out here because ClearAnimFlags doesn't touch this flag.
        animator->SetBool(NewString(kHoverFlag), hover);
        break;
    case 15:
        set(kFloorExitFlag);
        break;
    case 16:
        play(kFloorArrivalState);
        break;
    case 17:
        set(kFlag17);
        break;
    case 18:
        play(kState18);
        break;
    case 19:
        set(kFlag19);
        break;
    // Numbers without a case, such as 9, set nothing, yet an unforced call has already recorded
    // them and cleared the flags.
    default:
        break;
    }
}

// Leaves animState as it is, so a caller that wants the same state accepted again must reset it,
// as UpdateFacingAndAnimation does. The flag of state 17 isn't in the list; ClearFlag17 ends that
// one.
void PlayerCharacter::ClearAnimFlags()
{
    if (!get_gameObject()->get_activeInHierarchy() || animator == nullptr)
        return;
    const auto clear = [&](const char* name) { animator->SetBool(NewString(name), false); };
    for (const char* name : {kIdleFlag, kFlag19, kMoveFlag, kMoveFlags[0], kMoveFlags[1], kMoveFlags[2],
                             kMoveFlags[3], kFlag8, kFlag10, kDeathFlag, kFloorExitFlag, kCastFlags[0], kCastFlags[2],
                             kCastFlags[1]})
        clear(name);
    animator->SetBool(GetAimFlagName(), false);
    // The two charge flags are touched for character 1 alone.
    if (characterIndex == 1)
    {
        clear(kCharacterFlags[0]);
        clear(kCharacterFlags[1]);
    }
}

// The flag is the force argument: false still enters state 3, but through the recording and
// clearing path.
void PlayerCharacter::SetStrafe(bool flag)
{
    SetAnimState(3, flag);
}

System::String* PlayerCharacter::GetAimFlagName()
{
    return NewString(kAimFlag);
}

void PlayerCharacter::ClearFlag17()
{
    if (animator != nullptr)
        animator->SetBool(NewString(kFlag17), false);
}

// Enters state 14 now and has ClearFlag17 called by name after the given seconds.
void PlayerCharacter::EnterStateThenInvoke(float seconds)
{
    SetAnimState(14, false);
    Invoke(NewString(kAfterResetPoseMethod), seconds);
}

void PlayerCharacter::StartCast(int32_t kind, float speed)
{
    // A second start during a cast would multiply the animator's speed once more, so it is
    // ignored.
    if (isCasting)
        return;
    // With the flag of an earlier kind 2 cast still set, Idle is played first. If that pose is
    // pending, this also moves animState off 13; otherwise the request for 13 further down would
    // be dropped as unchanged.
    if (kind == 2 && animator != nullptr && animator->GetBool(NewString(kCastFlags[2])))
        SetAnimState(14, true);
    ClearAnimFlags();
    isCasting = true;
    castKind = kind;
    if (PlayerGlowController* glow = PlayerGlowController::On(this))
        glow->FlashShort();
    // The one ability kind with a cast speed of its own swings at that
    // speed, unless the debug overlay is up.
    float s = speed;
    if (!DebugOverlay::IsVisible())
    {
        if (MineDropSkill* ability = MineDropSkill::As(upgradeSlots != nullptr ? upgradeSlots->get_Current() : nullptr))
            s = ability->ownAnimationSpeed;
    }
    castSpeedFactor = FloorCastSpeed(s);
    // A kind outside 0 to 2 gets no pose, but the speed change and the trail on hand B still
    // follow.
    if (kind >= 0 && kind <= 2)
        SetAnimState(11 + kind, false);
    // Trails of the previous cast may still be lingering. They must go before the two fields are
    // overwritten, or nothing would point to them any more.
    DestroyCastTrails();
    const auto trailAt = [&](Transform* socket) -> GameObject* {
        if (!NuvraEngine::Object::op_Implicit(castTrailPrefab) || !NuvraEngine::Object::op_Implicit(socket))
            return nullptr;
        auto* trail = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(
            castTrailPrefab, socket->get_position(), NuvraEngine::Quaternion::get_identity()));
        // Attached to the socket so that the trail follows the hand through the swing.
        if (trail != nullptr)
            trail->get_transform()->set_parent(socket);
        return trail;
    };
    castTrailB = trailAt(handSocketB);
    // Does nothing without a spawner, a prefab or an anchor, so a missing effect doesn't stop the
    // cast.
    const auto spawnEffect = [&](Transform* anchor) {
        EffectSpawner* spawner = EffectSpawner::get_Instance();
        if (spawner == nullptr || !NuvraEngine::Object::op_Implicit(castEffectPrefab) ||
            !NuvraEngine::Object::op_Implicit(anchor))
            return;
        spawner->Spawn(castEffectPrefab, bodyTransform->get_parent(), anchor->get_position(), anchor->get_rotation(),
                       1.0f);
    };
    if (kind == 0 || kind == 2)
        castTrailA = trailAt(handSocketA);
    if (kind == 0)
        spawnEffect(castAnchorA);
    else if (kind == 1)
        spawnEffect(castAnchorB);
    // Multiplied onto the current speed, so a slowed character also casts slowly: 0.5 with a
    // factor of 2 runs at 1.0.
    if (animator != nullptr)
        animator->set_speed(animator->get_speed() * castSpeedFactor);
}

// A speed of 0.005 or less, negative ones included, counts as not set and becomes 1, so the clip
// can't stand still or run backwards.
float PlayerCharacter::FloorCastSpeed(float speed)
{
    return speed > kSmallestCastSpeed ? speed : 1.0f;
}

// Works out the speed from the current skill alone; unlike StartCast it takes no speed from a
// caller and doesn't ask about the debug overlay.
float PlayerCharacter::CurrentCastSpeed()
{
    LeveledUpgrade* current = upgradeSlots != nullptr ? upgradeSlots->get_Current() : nullptr;
    if (current == nullptr)
        return 1.0f;
    if (MineDropSkill* mine = MineDropSkill::As(current))
        return FloorCastSpeed(mine->ownAnimationSpeed);
    return FloorCastSpeed(current->castSpeed);
}

void PlayerCharacter::EndCast()
{
    isCasting = false;
    // Set to timeFactor rather than divided by castSpeedFactor, so a time factor that changed
    // during the cast is picked up.
    if (animator != nullptr)
        animator->set_speed(timeFactor);
    Invoke(NewString(kDestroyTrailsMethod), kTrailLinger);
}

void PlayerCharacter::DestroyCastTrails()
{
    if (NuvraEngine::Object::op_Implicit(castTrailA))
        NuvraEngine::Object::Destroy(castTrailA);
    if (NuvraEngine::Object::op_Implicit(castTrailB))
        NuvraEngine::Object::Destroy(castTrailB);
    // Cleared so that the delayed call from EndCast finds nothing left if StartCast has already
    // removed the trails.
    castTrailA = nullptr;
    castTrailB = nullptr;
}

// The entry that EndCast reaches by name through Invoke.
void PlayerCharacter::DestroyCastTrailsNow()
{
    DestroyCastTrails();
}
} // namespace Game
