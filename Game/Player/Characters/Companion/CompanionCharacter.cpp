/*
 * Runs a character whose shots, dashes and casts are acted out by a separate companion object.
 * UpdateAimAndFire turns a fresh stick press, or a held stick in god mode, into a call of Fire,
 * while SnapToGround and FaceDirection place and turn the companion between shots. The firing and
 * the facing code share fireCooldown; shieldCharges links OnPreparedForPlay, AbsorbHit,
 * BreakShield and the shield visuals in Update. The companion's own references are tested with
 * Exists before use, so an empty one drops that part of the show and leaves the rest running.
 */
#include "Game/Player/Characters/Companion/CompanionCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Enemies/CompanionVisual.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Items/CompanionWeapon.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;
using namespace DashAccess;

namespace
{
// Compared with a squared length, so a vector shorter than 0.00001 counts as zero.
constexpr float kZeroAim = 1e-10f;
// As the base loop: frame steps adding up to the cooldown leave a few ulps
// over, and within them the cooldown counts as run out.
constexpr float kCooldownSlack = 1e-5f;
// The companion keeps the last shot's aim this long after the cooldown.
constexpr float kAimHoldAfterCooldown = -0.1f;
constexpr float kIdleTurnRate = 5.0f;
constexpr int32_t kShieldInvulnerabilityReason = 5;
constexpr int32_t kStrongCastKind = 2;
constexpr int32_t kStrafeState = 3;

// The companion's states and triggers on the characters' shared controller.
constexpr const char* kIdleState = "Idle";
constexpr const char* kFireState = "Recoil";
constexpr const char* kDashState = "Special";
constexpr const char* kEffectState = "Burst";
constexpr const char* kCastTrigger = "CompanionCastNormal";
constexpr const char* kStrongCastTrigger = "CompanionCastStrong";
constexpr const char* kCastEndTrigger = "CompanionCastEnd";

// Invoke finds the method by this text, so it has to change together with the method's name.
constexpr const char* kFollowUpMethod = "PlayCompanionEffect";
constexpr const char* kFireSound = "companion_fire";
constexpr const char* kShieldBreakSound = "companion_shield_break";
constexpr const char* kRelicShieldBreakSound = "companion_shield_break_relic";
constexpr const char* kShieldStreakStat = "shieldStreak";
constexpr const char* kShieldBreakStat = "shieldBreaks";

bool IsZero(Vector3 v)
{
    return v.get_sqrMagnitude() < kZeroAim;
}

Vector3 Flat(Vector3 v)
{
    return Vector3(v.x, 0.0f, v.z);
}

// Gives null when the manager, its collection or an active relic is absent; BreakShield then falls
// back to the plain break sound and effect.
ShieldRelicUpgrade* ActiveShieldRelic()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind4UpgradeCollection* relics = manager != nullptr ? manager->kind4Upgrades : nullptr;
    return relics != nullptr ? Active(relics->shieldRelic) : nullptr;
}
} // namespace

void CompanionCharacter::ManagedConstructor()
{
    // The base runs first so that the defaults below stand over anything it sets.
    PlayerCharacter::ManagedConstructor();
    readyThreshold = 0.15f;
    followUpDelay = 0.15f;
}

void CompanionCharacter::Awake()
{
    PlayerCharacter::Awake();
    // Set after the base Awake, so this set replaces whatever the base left in weaponSet.
    weaponSet = companionWeaponSet;
}

void CompanionCharacter::Start()
{
    PlayerCharacter::Start();
    if (!Exists(companion))
        return;
    // Under the body's parent the companion stays where it is put when the
    // body moves.
    companion->get_transform()->set_parent(get_transform()->get_parent());
    // Once it is no longer under the body, the companion does not follow the body's active state
    // by itself. It is matched here once, and OnEnable and OnDisable keep the two in step
    // afterwards.
    companion->SetActive(get_gameObject()->get_activeSelf());
}

void CompanionCharacter::OnEnable()
{
    PlayerCharacter::OnEnable();
    if (!Exists(companion))
        return;
    companion->SetActive(true);
    PlayCompanionState(kIdleState);
}

void CompanionCharacter::OnDisable()
{
    PlayerCharacter::OnDisable();
    if (Exists(companion))
        companion->SetActive(false);
}

void CompanionCharacter::Update()
{
    PlayerCharacter::Update();
    // Both shield objects are derived from the charge count every frame, so code that changes
    // shieldCharges need not touch them. SetActive is called only when the state differs.
    const bool shown = shieldCharges > 0;
    if (Exists(shieldIndicator) && shieldIndicator->get_activeSelf() != shown)
        shieldIndicator->SetActive(shown);
    Kind4UpgradeCollection* held = get_Kind4Upgrades();
    const bool reflecting = shown && held != nullptr && held->Deflect != nullptr && held->Deflect->IsActive();
    if (Exists(shieldReflector) && shieldReflector->get_activeSelf() != reflecting)
        shieldReflector->SetActive(reflecting);
}

void CompanionCharacter::SnapToGround()
{
    PlayerCharacter::SnapToGround();
    // While isBusy is set the companion keeps its own place, so a position given by AimedDash is
    // not overwritten before the move is over.
    if (!isBusy && Exists(companion) && Exists(bodyTransform))
        companion->get_transform()->set_position(bodyTransform->get_position());
}

void CompanionCharacter::OnPreparedForPlay()
{
    // Assigned, not added: preparing again never stacks charges, and charges left over from before
    // are dropped to one.
    shieldCharges = 1;
}

bool CompanionCharacter::AbsorbHit(int32_t damage, System::String* source, GameObject* attacker)
{
    // The base gets the first say, so a hit it already absorbs costs no shield charge. True means
    // the hit was absorbed.
    if (PlayerCharacter::AbsorbHit(damage, source, attacker))
        return true;
    if (shieldCharges <= 0)
        return false;
    BreakShield(attacker);
    return true;
}

// Spends a charge without checking that one is left; AbsorbHit makes that check before calling.
// The charge, the invulnerability and the stats are handled before the run state test, so they
// apply outside a run too, while sound and effects need a run.
void CompanionCharacter::BreakShield(GameObject* attacker)
{
    --shieldCharges;
    PushRequestFor(kShieldInvulnerabilityReason, shieldInvulnerability);
    ProgressTracker::SetStat(NewString(kShieldStreakStat), 0, 0);
    ProgressTracker::AddToStat(NewString(kShieldBreakStat), 1);
    if (!GameFlowController::IsInRunState())
        return;
    // An active relic takes over the whole answer to the break: its own sound and Trigger replace
    // the plain sound and the effect below.
    if (ShieldRelicUpgrade* relic = ActiveShieldRelic())
    {
        Play(kRelicShieldBreakSound);
        relic->Trigger(this);
        return;
    }
    Play(kShieldBreakSound);
    if (!Exists(shieldBreakEffect) || !Exists(bodyTransform))
        return;
    auto* effect = NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Object::Instantiate(shieldBreakEffect, bodyTransform->get_position(), Quaternion::get_identity()));
    if (effect == nullptr)
        return;
    Transform* placed = effect->get_transform();
    // With a living attacker the effect points at it. Without one it is pitched by 90 degrees and
    // given a random turn, so repeated breaks do not look alike.
    if (Exists(attacker))
        GameUtil::TurnTowards(placed, attacker->get_transform()->get_position());
    else
        placed->set_rotation(Quaternion::Euler(90.0f, NuvraEngine::Random::Range(0.0f, 360.0f), 0.0f));
    // Attached last, after position and rotation are set, so that the effect travels with the body
    // from here on.
    placed->set_parent(bodyTransform);
}

void CompanionCharacter::StartDashMove()
{
    AimedDash();
}

void CompanionCharacter::AimedDash()
{
    PlayerCharacter::AimedDash();
    // The base dash has already run, so leaving here skips only the companion's part. The count is
    // tested because the first target is read right after.
    if (!Exists(companion) || !Exists(input) || input->DashTargets == nullptr || input->DashTargets->GetCount() == 0 ||
        !Exists(bodyTransform))
        return;
    Transform* at = companion->get_transform();
    at->set_position((*input->DashTargets)[0]);
    // Turned after the move, so from the dash target the companion looks back at the body.
    GameUtil::TurnTowards(at, bodyTransform->get_position());
    PlayCompanionState(kDashState);
    if (Exists(companionVisual))
        companionVisual->SetDashPose();
}

void CompanionCharacter::StartCast(int32_t kind, float speed)
{
    PlayerCharacter::StartCast(kind, speed);
    // Kind 2 takes the strong pose and trigger; any other kind takes the normal ones. EndCast uses
    // one trigger for both.
    const bool strong = kind == kStrongCastKind;
    if (Exists(companionVisual))
        companionVisual->SetCastPose(strong);
    SetCompanionTrigger(strong ? kStrongCastTrigger : kCastTrigger);
}

void CompanionCharacter::EndCast()
{
    PlayerCharacter::EndCast();
    SetCompanionTrigger(kCastEndTrigger);
}

// Fires once per press by comparing the stick with wasHeld, which also stays true through the
// cooldown. Releasing the stick with less than readyThreshold left sets fireReady, and a new press
// then is buffered. With the default 0.15, a release at 0.1 and a press at 0.05 fire on the first
// frame the cooldown has run out, provided the stick is still held. A release and press both made
// at 0.2 or earlier are not buffered, and the stick must be let go again.
void CompanionCharacter::UpdateAimAndFire()
{
    fireCooldown -= NuvraEngine::Time::get_deltaTime() * timeFactor;
    Vector3 aim = input != nullptr ? input->get_AimDirection() : Vector3::get_zero();
    const bool held = !IsZero(aim);
    // Taken before any shot of this frame, so the tests below see the cooldown as it was on entry
    // even after ResetFireCooldown.
    const bool cooling = fireCooldown > kCooldownSlack;
    isAiming = held || cooling;
    // A buffered press fires as a fresh one once the cooldown is over.
    if (shotBuffered && !cooling)
        wasHeld = false;
    if (held && CanFire())
    {
        if (wasHeld && !DevConsole::IsGodModeOn())
        {
            // Still the same press: only a release late in the cooldown
            // lets it count, and then it waits for the cooldown's end.
            if (fireReady)
            {
                shotBuffered = true;
                bufferedAim = aim;
            }
        }
        else if (!cooling)
        {
            // God mode fires on a held stick too, but still only at the
            // cooldown's end, never every frame.
            fireReady = false;
            shotBuffered = false;
            lastAimTime = NuvraEngine::Time::get_time();
            if (controlsReversed)
                aim = aim * -1.0f;
            // Stored before Fire, which turns the companion by aimDirection; FaceDirection reads
            // it again to hold the shot's aim.
            aimDirection = aim;
            ResetFireCooldown();
            Fire();
            if (followUpEnabled)
                Invoke(NewString(kFollowUpMethod), followUpDelay);
        }
    }
    else if (!held && fireCooldown < readyThreshold)
        fireReady = true;
    // Here isAiming still means held or cooling, so a press that begins during the cooldown counts
    // as an old one next frame. The next line then narrows it to the cooldown alone, which a shot
    // just fired has restarted.
    wasHeld = isAiming;
    isAiming = fireCooldown > kCooldownSlack;
}

void CompanionCharacter::Fire()
{
    PlayerCharacter::Fire();
    if (Exists(companion) && Exists(bodyTransform))
    {
        // Companion and head turn to the same point, one aim vector away from the body, not from
        // their own positions.
        const Vector3 target = bodyTransform->get_position() + aimDirection;
        GameUtil::TurnTowards(companion->get_transform(), target);
        if (Exists(companionHead))
            GameUtil::TurnTowards(companionHead->get_transform(), target);
    }
    if (Exists(companionAnimator))
        companionAnimator->PlayByName(NewString(kFireState), 0, 0.0f);
    if (Exists(companionVisual))
        companionVisual->SetFirePose();
    Play(kFireSound);
    if (Exists(companionWeapon))
        companionWeapon->FireStep();
}

void CompanionCharacter::FaceDirection(Vector3 move, Vector3 aim)
{
    // The body follows the movement and the companion the aim, each on its own. The height is
    // removed so neither tilts, and a zero vector is skipped because it gives no direction to
    // face.
    if (!IsZero(Flat(move)))
        bodyTransform->set_forward(Flat(move));
    if (!Exists(companion))
        return;
    Transform* at = companion->get_transform();
    // The live aim wins, then the last shot's aim, then an eased turn to the body's forward. The
    // cooldown keeps falling below zero, so at -0.05 the old aim still holds and at -0.2 the
    // companion is already turning back.
    if (!IsZero(Flat(aim)))
        at->set_forward(Flat(aim));
    else if (fireCooldown >= kAimHoldAfterCooldown && !IsZero(Flat(aimDirection)))
        at->set_forward(Flat(aimDirection));
    else
        GameUtil::TurnTowardsSmooth(at, bodyTransform->get_position() + bodyTransform->get_forward(), kIdleTurnRate);
}

void CompanionCharacter::OnDashVisual(bool on)
{
    if (Exists(dashVisual))
        dashVisual->SetActive(on);
}

void CompanionCharacter::SetStrafe(bool flag)
{
    SetAnimState(kStrafeState, flag);
}

// Invoked by name followUpDelay after a shot when followUpEnabled is set, so it can run after the
// stick is released.
void CompanionCharacter::PlayCompanionEffect()
{
    PlayCompanionState(kEffectState);
    if (Exists(companionVisual))
        companionVisual->SpawnEffect();
}

void CompanionCharacter::ResetCompanion()
{
    if (Exists(companionVisual))
        companionVisual->SetIdlePose();
    PlayCompanionState(kIdleState);
}

void CompanionCharacter::PlayCompanionState(const char* state)
{
    if (Exists(companionAnimator))
        companionAnimator->PlayByName(NewString(state));
}

void CompanionCharacter::SetCompanionTrigger(const char* trigger)
{
    if (Exists(companionAnimator))
        companionAnimator->SetTrigger(NewString(trigger));
}
} // namespace Game

// The fields marked as not serialized hold the state of the current play, the shield charges and
// the press tracking, and so do not belong to the stored settings.
VORPEX_BEGIN_CLASS(Game::CompanionCharacter, "Game", "CompanionCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(dashVisual, kFieldPublic)
    VORPEX_FIELD(companionWeaponSet, kFieldPublic)
    VORPEX_FIELD(shieldInvulnerability, kFieldPublic)
    VORPEX_FIELD(shieldCharges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fireReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shotBuffered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bufferedAim, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shieldIndicator, kFieldPublic)
    VORPEX_FIELD(shieldReflector, kFieldPublic)
    VORPEX_FIELD(shieldBreakEffect, kFieldPublic)
    VORPEX_FIELD(readyThreshold, kFieldPublic)
    VORPEX_FIELD(companion, kFieldPublic)
    VORPEX_FIELD(companionVisual, kFieldPublic)
    VORPEX_FIELD(companionAnimator, kFieldPublic)
    VORPEX_FIELD(companionHead, kFieldPublic)
    VORPEX_FIELD(companionWeapon, kFieldPublic)
    VORPEX_FIELD(followUpEnabled, kFieldPublic)
    VORPEX_FIELD(followUpDelay, kFieldPublic)
    VORPEX_FIELD(wasHeld, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(get_ShieldCharges)
    VORPEX_METHOD(PlayCompanionEffect)
    VORPEX_METHOD(ResetCompanion)
VORPEX_END_CLASS()
