// The leap, the dash's variant under the leap upgrade: the body vanishes,
// the camera pans ahead to the target while the path below is swept, the
// body falls from above onto the target and slams the ground, hitting
// every enemy around it. Clearing isBusy (a cancel) ends the pan and the
// fall early and lands without a slam.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/Character/DashSteps.h"
#include "Game/Player/Character/TimedEffect.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/SweepableTrigger.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
using DashAccess::Active;
using DashAccess::Camera;
using DashAccess::DashCollection;
using DashAccess::Exists;
using DashAccess::Play;

// The pan leads the fall by this much; the sweep waits for it.
constexpr float kPanLead = 0.06f;
// Effects sit this far above the ground they mark.
constexpr float kEffectLift = 0.1f;
// Below this console time scale the pan keeps to game time.
constexpr float kSlowConsoleScale = 0.99f;
} // namespace

// Only the first part is looked at, because SetBodyVisible switches the parts together. A body
// without renderers or without parts counts as hidden, so the leap neither hides nor shows it.
bool PlayerCharacter::IsBodyHidden()
{
    if (bodyRenderers == nullptr || bodyRenderers->GetCount() == 0 || bodyParts == nullptr || bodyParts->GetCount() == 0)
        return true;
    NuvraEngine::GameObject* first = (*bodyParts)[0];
    return !Exists(first) || !first->get_activeSelf();
}

void PlayerCharacter::StartLeap()
{
    StartCoroutine(LeapRoutine());
    Play(ActionSounds::kLeap);
}

void PlayerCharacter::Vanish()
{
    LeapUpgrade* leap = DashCollection()->leap;
    set_ControlEnabled(false);
    if (Exists(leapObject))
        leapObject->SetActive(true);
    // SetBodyVisible(false) below turns the hover visuals off as well, so this flag makes a
    // difference only when the body was hidden already and that call is skipped.
    if (leapHidesHoverVisuals)
        SetHoverVisuals(false);
    // Remembered before the body is switched off, because LeapRoutine uses it to decide whether to
    // show the body again. Read after the hiding it would be true every time, and the body would
    // stay invisible through the fall.
    leap->wasHidden = IsBodyHidden();
    if (!leap->wasHidden)
        SetBodyVisible(false);
    SpawnTimedEffect(leap->vanishEffect, bodyTransform->get_position(), Quaternion::get_identity(), 1.0f);
}

// Runs the leap up to the start of the fall and ends without waiting for FallOnto, so the player
// is still in the air when this routine is done. The upgrade is read without a null check: the
// dash collection and its leap must exist.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::LeapRoutine()
{
    LeapUpgrade* leap = DashCollection()->leap;
    // Both branches free the camera, start the same pan, wait for kPanLead and sweep. With this
    // set, the steps run in a nested coroutine that this one waits for, so keeping the two alike
    // means changing both.
    const bool ownRoutine = Exists(input) && input->pointerMode && input->placeCursorOnSecondaryPressWithUpgrade;
    Vanish();
    OnDashVisual(false);
    GetDashTarget(dashTarget);
    // The target keeps the body's own height, so LookAt turns the body without tilting it and the
    // sweep runs level.
    dashTarget.y = bodyTransform->get_position().y;
    bodyTransform->LookAt(dashTarget);
    const float duration = LeapFallDuration(leap->leapHeight, leap->fallSpeed);
    if (ownRoutine)
    {
        co_yield StartCoroutine(OwnLeapRoutine(duration));
    }
    else
    {
        if (GameCamera* camera = Camera())
            camera->set_FollowPlayer(false);
        // With a fall of 0.4 s the pan takes 0.46 s and the fall starts about 0.06 s in, so at
        // normal time scale camera and body arrive at about the same moment.
        StartCoroutine(PanCameraTo(duration + kPanLead, dashTarget));
        co_yield NuvraEngine::WaitForSeconds::New(kPanLead);
        SweepPath(bodyTransform->get_position(), dashTarget);
    }
    SetAnimState(10, false);
    dashInputBlocked = false;
    if (!leap->wasHidden)
        SetBodyVisible(true);
    // Zero seconds starts no removal timer: the dash material stays on the priority stack until it
    // is removed by hand.
    if (Exists(dashMaterial))
        PushPriorityMaterial(dashMaterial, 0.0f);
    OnDashVisual(true);
    StartCoroutine(FallOnto(dashTarget + Vector3(0.0f, leap->leapHeight, 0.0f), dashTarget));
    Play(ActionSounds::kFall);
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::OwnLeapRoutine(float duration)
{
    if (GameCamera* camera = Camera())
        camera->set_FollowPlayer(false);
    StartCoroutine(PanCameraTo(duration + kPanLead, dashTarget));
    co_yield NuvraEngine::WaitForSeconds::New(kPanLead);
    SweepPath(bodyTransform->get_position(), dashTarget);
}

void PlayerCharacter::SweepPath(Vector3 from, Vector3 to)
{
    LeapUpgrade* leap = DashCollection()->leap;
    const Vector3 path = to - from;
    const float distance = path.get_magnitude();
    // Nothing to sweep without a path or a body to sweep it with.
    if (distance <= 0.0f || leap->sweepRadius <= 0.0f)
        return;
    // Dividing by the distance gives a unit direction, and the return above keeps that distance
    // from being zero. The mask ~0 takes in all layers, and triggers are asked for explicitly
    // because the loop skips everything else.
    auto* hits = NuvraEngine::Physics::SphereCastAll(from, leap->sweepRadius, path / distance, distance, ~0,
                                                     NuvraEngine::QueryTriggerInteraction::HitTriggers);
    for (int32_t index = 0; hits != nullptr && index < hits->GetLength(); ++index)
    {
        NuvraEngine::Collider* collider = (*hits)[index].get_collider();
        if (!Exists(collider) || !collider->get_isTrigger())
            continue;
        SweepableTrigger* trigger = collider->GetComponent<SweepableTrigger>();
        if (Exists(trigger) && trigger->AcceptsSweep())
            trigger->TakeSweep(leap->sweepValue);
    }
}

// Moves the camera's follow target from where the body stands now to the end point. Progress is
// divided by the duration, so it must be above zero; both callers add kPanLead to the fall's
// length. Clearing isBusy ends the loop, and the target then jumps straight to the end.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::PanCameraTo(float duration, Vector3 end)
{
    float t0 = NuvraEngine::Time::get_unscaledTime();
    const Vector3 start = bodyTransform->get_position();
    float t = 0.0f;
    while (t < 1.0f && isBusy)
    {
        if (GameCamera* camera = Camera())
            camera->set_FollowTarget(Vector3::Lerp(start, end, GameUtil::Ease(1, t)));
        co_yield nullptr;
        // A slowed console slows the pan with the game: the unscaled time
        // it loses is taken off the start.
        DevConsole* console = DevConsole::get_Instance();
        const float multiplier = console != nullptr ? console->TimeScale : 1.0f;
        if (multiplier < kSlowConsoleScale)
            t0 -= NuvraEngine::Time::get_unscaledDeltaTime() * (1.0f - multiplier);
        t = (NuvraEngine::Time::get_unscaledTime() - t0) / duration;
    }
    if (GameCamera* camera = Camera())
        camera->set_FollowTarget(end);
}

// Drops the body in a straight line, then returns the camera to the player and switches off
// leapObject, which Vanish switched on. Only the slam at the end depends on isBusy; the other
// landing steps run either way.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::FallOnto(Vector3 from, Vector3 to)
{
    if (GameCamera* camera = Camera())
        camera->EnableEffectSlot6();
    const float duration = LeapFallDuration(DashCollection()->leap->leapHeight, DashCollection()->leap->fallSpeed);
    // A fall of no time lands at once.
    const float rate = duration > 0.0f ? 1.0f / duration : 0.0f;
    // One frame's advance is counted at once, so the first position is already below the top. With
    // a duration of 0.5 s and frames of 0.02 s the rate is 2, and t starts at 0.04.
    float t = duration > 0.0f ? NuvraEngine::Time::get_deltaTime() * rate : 1.0f;
    Kind2UpgradeCollection* dash = DashCollection();
    while (t < 1.0f)
    {
        bodyTransform->set_position(Vector3::Lerp(from, to, t));
        co_yield nullptr;
        t += NuvraEngine::Time::get_deltaTime() * rate * (dash->frenzyActive ? timeFactor : 1.0f);
    }
    // The loop ends once t reaches 1 without placing the body for that step, so the exact landing
    // point is set here, before Slam takes its centre from it.
    bodyTransform->set_position(to);
    if (GameCamera* camera = Camera())
        camera->set_FollowPlayer(true);
    if (Exists(leapObject))
        leapObject->SetActive(false);
    SetHoverVisuals(true);
    if (isBusy)
        Slam();
}

// Expects the body to be at its landing point: the effects, the hit and the search for enemies all
// use its position. Gives back the control that Vanish took and closes the move with EndDash.
void PlayerCharacter::Slam()
{
    Kind2UpgradeCollection* dash = DashCollection();
    LeapUpgrade* leap = dash->leap;
    set_ControlEnabled(true);
    const Vector3 p = bodyTransform->get_position();
    const Vector3 lifted(p.x, p.y + kEffectLift, p.z);
    SpawnTimedEffect(leap->slamEffect, lifted, bodyTransform->get_rotation(), 7.5f);
    if (GameCamera* camera = Camera())
        camera->AddDefaultShake(true);
    SlamExtraUpgrade* shock = Active(dash->slamShock);
    SlamExtraUpgrade* scatter = Active(dash->slamScatter);
    SlamExtraUpgrade* charge = Active(dash->slamCharge);
    const SlamDamage planned =
        PlanSlamDamage(leap->slamDamage, shock != nullptr, shock != nullptr ? shock->extraDamage : 0, scatter != nullptr,
                       scatter != nullptr ? scatter->extraDamage : 0, charge != nullptr,
                       charge != nullptr ? charge->damageBonus : 0.0f);
    if (scatter != nullptr)
    {
        const Quaternion yaw = Quaternion::Euler(0.0f, NuvraEngine::Random::Range(0.0f, 360.0f), 0.0f);
        // Parented beside the body and not under it, the pieces do not follow the player as it
        // moves on.
        if (NuvraEngine::GameObject* pieces = SpawnTimedEffect(scatter->effectPrefab, p, yaw, 2.0f))
            pieces->get_transform()->set_parent(bodyTransform->get_parent());
        Play(ActionSounds::kScatter);
    }
    if (charge != nullptr)
        charge->SetCharged(true);
    HitData hit = HitData::Make(false, leap->slamFlagA, leap->slamFlagB, leap->slamFlagC, leap->slamHitEffect, nullptr,
                                true, ScaleOutgoingDamage(planned.m_BeforeScaling), p);
    if (shock != nullptr)
    {
        // The shock's hit: its own effect, and its extra once more unscaled.
        hit.knockback = 1;
        hit.pushback = shock->hitEffect;
        // Added after ScaleOutgoingDamage has run, so this extra is not multiplied: if scaling
        // turned a planned 10 into 20, an extra of 5 makes 25, not 30.
        hit.damage += planned.m_UnscaledExtra;
        Play(ActionSounds::kShock);
        SpawnTimedEffect(shock->effectPrefab, lifted, bodyTransform->get_rotation(), 3.0f);
    }
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Without a registry the list is null and the loop is skipped, but the log line and EndDash
    // still follow.
    auto* enemies = registry != nullptr ? registry->GetEnemiesInRadius(nullptr, p.x, p.y, p.z, leap->slamRadius) : nullptr;
    int32_t struck = 0;
    for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!Exists(enemy))
            continue;
        ++struck;
        // Only the hit that kills counts: an enemy dead already is no kill.
        if (enemy->TakeHit(hit) && enemy->health->current <= 0.0f)
        {
            ++slamKills;
            ProgressTracker::AddToStat(NewString(ActionStatistics::kSlamKills), 1);
        }
    }
    char line[96];
    std::snprintf(line, sizeof(line), "Player slam at (%.1f, %.1f): %d enemies hit for %.1f", p.x, p.z, struck,
                  hit.damage);
    NuvraEngine::Debug::Log(NewString(line));
    m_Movement.m_Velocity = Vector3();
    EndDash();
}
} // namespace Game
