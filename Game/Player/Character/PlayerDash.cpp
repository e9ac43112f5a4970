// The dash: queued behind a running action, started on an accepted target,
// moved in a straight line by one of the movers, ended with its upgrade
// effects (missiles, the frenzy, the decoy left at the start).

#include "Game/Player/PlayerCharacter.h"

#include "Game/Enemies/Presentation/PlayerGlowController.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Combat/Localization.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Character/DashMissileSetup.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/Character/DashSteps.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

using namespace DashAccess;

namespace
{
using DashAccess::Active;
using DashAccess::Camera;
using DashAccess::DashCollection;
using DashAccess::Exists;
using DashAccess::Play;

// The collision request a dash holds through its grace time.
constexpr int32_t kDashRequest = 1;

float Yaw(NuvraEngine::Transform* body)
{
    return body->get_rotation().get_eulerAngles().y;
}
} // namespace

// Zero for an ordinary dash, so callers can add the result without asking which kind of dash it
// is.
float PlayerCharacter::GetPowerBonus()
{
    return IsPowerDash() ? powerBonus : 0.0f;
}

void PlayerCharacter::RequestDash(bool aimFirst)
{
    StartCoroutine(DashWhenFree(aimFirst));
}

// Waits until no action or lock is running, then either opens the aim or dashes to the cursor.
// dashInputBlocked is held during the wait, and TryDash passes it to DecideDash as part of the
// next press.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::DashWhenFree(bool aimFirst)
{
    dashInputBlocked = true;
    while (isBusy || isDashing)
        co_yield nullptr;
    // Lifted before the input check, so leaving early for want of input doesn't keep the dash
    // blocked.
    dashInputBlocked = false;
    if (input == nullptr)
        co_return;
    // Only opens the aim: the cursor changes, targeting starts and aimingDash stops the player
    // from firing. The move needs a later ExecuteDash.
    if (aimFirst)
    {
        GetUiServices().SetCursorMode(2);
        input->BeginDashTargeting(0, true, 1);
        aimingDash = true;
        co_return;
    }
    input->BeginDashTargeting(0, false, 1);
    input->AddDashTargetAtCursor(false, false, false);
    ExecuteDash();
}

// Shows the refusal at the spot and starts targeting afresh, so the player can choose another
// point.
void PlayerCharacter::RefuseDashTarget(Vector3 target)
{
    Play(ActionSounds::kDashRefused);
    GetUiServices().ShowRefusalMarker(InputController::WorldToReference(target));
    Kind2UpgradeCollection* dash = DashCollection();
    input->BeginDashTargeting(0, dash != nullptr && dash->markerStyle, 1);
}

// Checks the target, pays for the dash, sets the state the movers depend on and starts one of
// them. False means nothing was paid. True means the dash is under way, not that it has landed.
bool PlayerCharacter::ExecuteDash()
{
    if (input == nullptr || !Exists(bodyTransform) || !input->UpdateDashTargeting(1, false, false, false))
        return false;
    Vector3 target;
    if (!GetDashTarget(target))
        return false;
    // A valid landing is enough. If it fails, the path probe can still save the dash, but only
    // with validateDashPath on.
    if (!ValidateLanding(2) && !(validateDashPath && ProbePathToward(target)))
    {
        RefuseDashTarget(target);
        return false;
    }
    // Read again after the checks, so if they changed the stored target, the changed point is
    // used.
    GetDashTarget(target);
    dashTarget = target;
    const Vector3 from = bodyTransform->get_position();
    char line[96];
    std::snprintf(line, sizeof(line), "Player dash from (%.1f, %.1f) to (%.1f, %.1f)", from.x, from.z, target.x,
                  target.z);
    NuvraEngine::Debug::Log(NewString(line));
    input->UnlockControls();
    aimingDash = false;
    SetSlowMotion(false, false);
    // The refusals lie above this point, so a charge is taken only for a dash that goes ahead.
    ConsumeDashCharge();
    ProgressTracker::AddToStat(NewString(ActionStatistics::kDashes), 1);
    SetAnimState(8, false);
    // EndDash takes this request back, though only after the grace time; the collision change
    // below is undone there at once.
    PushActionRequest(kDashRequest);
    OnDashVisual(true);
    dashInputBlocked = true;
    SetDashCollisions(true);
    // Must be set before a mover starts: DashMoveB runs only while it is true and would otherwise
    // quit without moving or calling EndDash.
    isBusy = true;
    if (IsPowerDash())
        Play(ActionSounds::kDashPower);
    StartDashStartEffects();
    Kind2UpgradeCollection* dash = DashCollection();
    // An active leap replaces the straight move; the two are not combined.
    if (dash != nullptr && Active(dash->leap) != nullptr)
        StartLeapMove();
    else
        StartDashMove();
    if (dash != nullptr && Active(dash->dashDecoy) != nullptr)
        PlaceDecoy();
    return true;
}

void PlayerCharacter::StartDashMove()
{
    if (PlayerGlowController* glow = PlayerGlowController::On(this))
        glow->Flash(false);
    StartCoroutine(DashMoveB(bodyTransform->get_position(), dashTarget));
}

// Places the body by elapsed time along the line from start to target: 6 units at a speed of 20
// take 0.3 seconds. It watches dashTarget on the way and ends the dash itself on arrival.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::DashMoveB(Vector3 from, Vector3 to)
{
    if (GameCamera* camera = Camera())
        camera->EnableEffectSlot6();
    dashTarget = to;
    Vector3 target = to;
    // Without a speed the dash lands at once rather than never.
    const auto durationTo = [&](Vector3 point) {
        return dashSpeed > 0.0f ? (point - from).get_magnitude() / dashSpeed : 0.0f;
    };
    float duration = durationTo(target);
    // Starts with one frame already counted, so the body moves on the first pass: a frame of 0.02
    // in a 0.3 second dash covers about 7 percent.
    float elapsed = NuvraEngine::Time::get_deltaTime();
    while (isBusy && elapsed < duration)
    {
        // A moved target (the snap on a released button) keeps the start.
        if (dashTarget != target)
        {
            // The elapsed time is kept while the line and its duration are worked out anew from
            // the original start, so the body can shift to a different line within one frame.
            target = dashTarget;
            duration = durationTo(target);
        }
        bodyTransform->set_position(Vector3::Lerp(from, target, elapsed / duration));
        // Opens dash input shortly before landing: with a duration of 0.3 and a release time of
        // 0.1, after 0.2 seconds. A dash requested then waits in DashWhenFree until isBusy clears.
        if (elapsed > duration - dashReleaseTime)
            dashInputBlocked = false;
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_deltaTime() * timeFactor;
    }
    // Something else ended the dash, so the body stays where it is and the end effects are
    // skipped.
    if (!isBusy)
        co_return;
    // The last step of the loop falls short of the target, so the landing point is set exactly.
    bodyTransform->set_position(target);
    // Leaves the body a forward velocity of 85 percent of the walking speed, 8.5 for a moveSpeed
    // of 10, rather than a standstill.
    m_Movement.m_Velocity = bodyTransform->get_forward() * (moveSpeed * 0.85f);
    EndDash();
    dashInputBlocked = false;
}

// Covers the same straight line, but leaves the timing to LinearDashProgress and keeps the target
// it was given; a change to dashTarget doesn't redirect it.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::DashMoveC(Vector3 from, Vector3 to)
{
    if (GameCamera* camera = Camera())
        camera->EnableEffectSlot6();
    LinearDashProgress progress;
    if (!progress.Begin((to - from).get_magnitude(), dashSpeed, dashReleaseTime, NuvraEngine::Time::get_deltaTime()))
        co_return;
    Kind2UpgradeCollection* dash = DashCollection();
    // The frenzy flag is read on each step, so a frenzy that ends during the dash is noticed.
    while (isBusy && !progress.Advance(NuvraEngine::Time::get_deltaTime(), timeFactor, dash != nullptr && dash->frenzyActive))
    {
        // After arrival the steps may go on for a while; the body is then no longer moved by them.
        if (!progress.m_Arrived)
            bodyTransform->set_position(Vector3::Lerp(from, to, progress.m_T));
        if (progress.m_Released)
            dashInputBlocked = false;
        co_yield nullptr;
    }
    if (!isBusy)
        co_return;
    bodyTransform->set_position(to);
    m_Movement.m_Velocity = bodyTransform->get_forward() * (moveSpeed * 0.85f);
    EndDash();
    dashInputBlocked = false;
}

// Fires the upgrade effects while isBusy still holds, then frees the player and undoes what
// ExecuteDash set up. The collision request and the dash material outlast the landing by the grace
// time.
void PlayerCharacter::EndDash()
{
    SetAnimState(1, false);
    if (GameCamera* camera = Camera())
        camera->DisableEffectSlot6();
    Kind2UpgradeCollection* dash = DashCollection();
    if (dash != nullptr && Active(dash->dashFrenzy) != nullptr)
        StartDashFrenzy();
    if (dash != nullptr && Active(dash->dashMissiles) != nullptr)
        FireDashMissiles();
    // From here on, DashWhenFree and AbilityAimWhenFree can go ahead with an action that was
    // waiting.
    isBusy = false;
    OnDashEnded();
    const Vector3 forward = bodyTransform->get_forward();
    // Looks along the flattened forward direction, which removes any tilt left by the dash.
    bodyTransform->LookAt(bodyTransform->get_position() + Vector3(forward.x, 0.0f, forward.z));
    SetDashCollisions(false);
    // The slam upgrade lengthens the grace: 0.2 seconds with a bonus of 0.3 gives 0.5. Request and
    // material share the value, so they run out together.
    const float grace = dashGraceTime + (dash != nullptr && dash->slamCharge != nullptr ? dash->slamCharge->GetBonusTime() : 0.0f);
    StartCoroutine(RemoveRequestAfter(kDashRequest, grace));
    if (Exists(dashMaterial))
        StartCoroutine(RemoveMaterialAfter(priorityMaterialStack, dashMaterial, grace));
    OnDashVisual(false);
    Play(ActionSounds::kDashEnd);
    StopFrenzyLoops(true);
}

void PlayerCharacter::SnapTargetToPlayer()
{
    if (input == nullptr || input->DashTargets == nullptr || input->DashTargets->GetCount() == 0)
        return;
    SetDashTarget(bodyTransform->get_position());
    if (!ValidateLanding(2) && validateDashPath && !ProbeLineToward(dashTarget))
        return;
    // DashMoveB compares this field with its own target on each step, so writing it redirects a
    // dash already in flight.
    GetDashTarget(dashTarget);
}

// Fires one missile plus the extra ones, spread as a fan around the facing. EndDash calls it only
// with an active missile upgrade, which is why dashMissiles is read without a check.
void PlayerCharacter::FireDashMissiles()
{
    Kind2UpgradeCollection* dash = DashCollection();
    DashMissilesUpgrade* missiles = dash->dashMissiles;
    ExtraMissilesUpgrade* extra = dash->extraMissiles;
    const bool extraActive = Active(extra) != nullptr;
    // An extra count of 2 gives three missiles.
    const int32_t n = 1 + (extraActive ? extra->count : 0);
    const Vector3 position = bodyTransform->get_position();
    const std::vector<EnemyCharacter*> targets =
        ChooseMissileTargets(position, bodyTransform->get_forward(), missiles->searchRange, n);
    const float jitter = NuvraEngine::Random::Range(0.0f, missiles->maxJitter);
    // Decides which side the random jitter turns the fan to.
    const float sign = NuvraEngine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    const MissileFan fan = PlanMissileFan(extraActive, extraActive ? extra->count : 0, extra != nullptr ? extra->spacing : 0.0f,
                                          static_cast<int32_t>(targets.size()), jitter * sign);
    // The fan's yaw is relative to the body. With a first yaw of -10, a step of 10 and three
    // missiles, they leave at -10, 0 and 10 degrees from the facing.
    Quaternion rotation = Quaternion::Euler(0.0f, Yaw(bodyTransform) + fan.m_FirstYaw, 0.0f);
    const Quaternion step = Quaternion::AngleAxis(fan.m_Step, Vector3(0.0f, 1.0f, 0.0f));
    for (int32_t j = 0; j < fan.m_Count; ++j)
    {
        // Missiles past the targeted ones get no target and just keep their place in the fan.
        SpawnMissile(missiles->missilePrefab, j < fan.m_Targeted ? targets[j]->get_transform() : nullptr, rotation);
        rotation = rotation * step;
    }
}

void PlayerCharacter::SpawnMissile(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* target, Quaternion rotation)
{
    Play(ActionSounds::kMissile);
    // Starts one unit above the body's position, not at its origin.
    const Vector3 at = bodyTransform->get_position() + Vector3(0.0f, 1.0f, 0.0f);
    ++dashMissilesFired;
    if (Exists(prefab))
        NuvraEngine::Object::Instantiate(prefab, at, rotation);
    // The homing flight comes with the projectiles; its spawn is recorded.
    float yaw = rotation.get_eulerAngles().y - Yaw(bodyTransform);
    // Brings the difference into the range from -180 to 180: a missile at 5 degrees and a body at
    // 355 give -350, which becomes 10.
    yaw = std::remainder(yaw, 360.0f);
    GetCombatServices().SpawnDashEffect(MissileRole(DashCollection()), at.x, at.y, at.z, yaw, target);
}

// The extra seconds count only while frenzyExtend is active: a base of 3 with 2 extra gives 5.
float PlayerCharacter::GetFrenzyDuration()
{
    Kind2UpgradeCollection* dash = DashCollection();
    DashFrenzyUpgrade* frenzy = dash->dashFrenzy;
    return frenzy->baseDuration + (Active(dash->frenzyExtend) != nullptr ? frenzy->extraSeconds : 0.0f);
}

// Runs at the end of each dash with an active frenzy upgrade. Every run counts a trigger, renews
// the add-ons and starts a timeout, but the sound, the glow and the frenzy object come only when
// the clock says the frenzy was turned on.
void PlayerCharacter::StartDashFrenzy()
{
    Kind2UpgradeCollection* dash = DashCollection();
    DashFrenzyUpgrade* frenzy = dash->dashFrenzy;
    FrenzyClock clock{frenzy->triggerCounter, dash->frenzyActive};
    int32_t remembered = 0;
    const bool turnedOn = clock.Trigger(remembered);
    // The clock worked on a copy. The count must be stored before FrenzyTimeout starts, which
    // takes it as the mark of its own trigger.
    frenzy->triggerCounter = clock.m_Triggers;
    if (GameCamera* camera = Camera())
        camera->Flash(true);
    StartFrenzyAddOns(GetFrenzyDuration());
    if (turnedOn)
    {
        dash->frenzyActive = true;
        Play(ActionSounds::kFrenzyStart);
        if (PlayerGlowController* glow = PlayerGlowController::On(this))
            glow->ShowFull();
        if (Exists(frenzy->frenzyPrefab))
            frenzy->liveFrenzy = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
                frenzy->frenzyPrefab, bodyTransform->get_position(), bodyTransform->get_rotation()));
    }
    StartCoroutine(FrenzyTimeout(GetFrenzyDuration()));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::FrenzyTimeout(float duration)
{
    Kind2UpgradeCollection* dash = DashCollection();
    // Compared with the count at the end of the wait. If another dash has triggered since, say 5
    // against a remembered 4, TimeoutEnds can tell that this timeout is not the latest.
    const int32_t remembered = dash->dashFrenzy->triggerCounter;
    while (duration > 0.0f)
    {
        co_yield nullptr;
        // Counts unscaled time and leaves out timeFactor, unlike the dash movement, so slow motion
        // doesn't stretch the frenzy.
        duration -= NuvraEngine::Time::get_unscaledDeltaTime();
    }
    FrenzyClock clock{dash->dashFrenzy->triggerCounter, dash->frenzyActive};
    if (clock.TimeoutEnds(remembered))
        EndDashFrenzy();
}

void PlayerCharacter::EndDashFrenzy()
{
    Kind2UpgradeCollection* dash = DashCollection();
    // Returns unless a frenzy is running, so a repeated call doesn't end the add-ons twice.
    if (dash == nullptr || !dash->frenzyActive)
        return;
    if (GameCamera* camera = Camera())
        camera->Flash(false);
    if (dash->dashFrenzy != nullptr && Exists(dash->dashFrenzy->liveFrenzy))
        NuvraEngine::Object::Destroy(dash->dashFrenzy->liveFrenzy);
    dash->frenzyActive = false;
    if (PlayerGlowController* glow = PlayerGlowController::On(this))
        glow->FadeOut();
    EndFrenzyAddOns();
}

// Tells the previous decoy to expire, has the enemies choose again, then creates the new decoy
// where the body stands and equips it with the active decoy upgrades.
void PlayerCharacter::PlaceDecoy()
{
    Kind2UpgradeCollection* dash = DashCollection();
    DashDecoyUpgrade* decoy = dash->dashDecoy;
    if (Exists(decoy->liveDecoy))
        decoy->liveDecoy->SendMessage(NewString(ActionNamesText::kDecoyExpireMessage));
    // Every enemy decides anew whether it goes for the new decoy.
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
    {
        auto* enemies = registry->GetEnemies();
        for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
        {
            if (Exists((*enemies)[index]))
                (*enemies)[index]->RollDecoyTargeting();
        }
    }
    if (!Exists(decoy->decoyPrefab))
        return;
    auto* instance = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
        decoy->decoyPrefab, bodyTransform->get_position(), bodyTransform->get_rotation()));
    // Kept so that the next call can find this decoy and tell it to expire.
    decoy->liveDecoy = instance;
    instance->set_name(NewString(ActionNamesText::kDecoyObjectName));
    LootDropper* dropper = instance->GetComponent<LootDropper>();
    Play(ActionSounds::kDecoy);
    if (!Exists(dropper))
        return;
    // The basic set-up comes first; the burst, aura and guard settings are then added one by one,
    // independent of each other.
    dropper->Configure(decoy);
    if (Active(dash->decoyBurst) != nullptr)
        dropper->ConfigureBurst(dash->decoyBurst);
    if (Active(dash->decoyAura) != nullptr)
        dropper->ConfigureAura(dash->decoyAura);
    if (Active(dash->decoyGuard) != nullptr)
        dropper->ConfigureGuard();
}
// Changes the move speed only when the charge really switches. The new value is stored before
// RecomputeMoveSpeed runs, so a calculation that reads it sees the current state.
void SlamExtraUpgrade::SetCharged(bool value)
{
    if (charged == value)
        return;
    charged = value;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    if (Exists(player))
        player->RecomputeMoveSpeed();
}
} // namespace Game
