/*
 * Runs a character whose sustained fire fills one meter through two weapon stages and then an
 * overcharge that drains it again. UpdateAimAndFire charges or drains the meter and leaves its
 * wish in pendingMode; SnapToGround hands that to SetMode, which swaps weapons and effects, and
 * then resets the wish to 0. A stage therefore has to be requested again before the next ground
 * step, or it ends and the meter is lost. The gauge, aim flag and weapon tint follow from meter
 * and mode, while the body glow follows health.
 */
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Character/DashSteps.h"
#include "Game/Player/Characters/CharacterAnimator.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Items/StageWeapon.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Panels/Gauge/OverchargeGaugePanel.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Camera/CamShake.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;
using namespace DashAccess;

namespace
{
constexpr int32_t kStageResourceKind = 2;
constexpr float kGodModeBlastInterval = 0.25f;
constexpr float kZeroAim = 1e-10f;

constexpr const char* kTintProperty = "_Color";
constexpr const char* kGlowProperty = "_EmissionColor";
constexpr const char* kPulseProperty = "_Pulse";

constexpr const char* kAimFlagOvercharged = "aimOvercharged";
constexpr const char* kAimFlagStage2 = "aimStage2";
// Any other mode aims with the base's own aim flag.
constexpr const char* kAimFlag = "Aim";
constexpr const char* kDashState = "Special";

constexpr const char* kOverchargeFireSound = "overcharge_fire";
constexpr const char* kDischargeSound = "overcharge_discharge";
constexpr const char* kOverchargeReadySound = "overcharge_ready";
constexpr const char* kStage1LoopSound = "overcharge_stage1_loop";
constexpr const char* kStage2LoopSound = "overcharge_stage2_loop";

constexpr const char* kGaugePanel = "OverchargeGauge";
constexpr float kDefaultGaugeHeight = 4.0f;
// A quarter into stage 2 the gauge shows its stage-2 marker.
constexpr float kStage2MarkerShare = 0.25f;

constexpr const char* kCrowdTimeStat = "overcharge_crowd_time";
constexpr const char* kStage1Stat = "overcharge_stage1";
constexpr const char* kOverchargeStat = "overcharge_count";
// Streaks an overcharge breaks.
constexpr const char* kStreakStats[] = {"overcharge_streak_shots", "overcharge_streak_rooms", "overcharge_streak_kills"};

// Scales the frame by the character's own timeFactor, so charging, draining and the fire cooldown
// slow down together: a 0.02 s frame at factor 0.5 counts as 0.01 s.
float FrameTime(float timeFactor)
{
    return NuvraEngine::Time::get_deltaTime() * timeFactor;
}

float Clamp01(float value)
{
    return std::fmin(std::fmax(value, 0.0f), 1.0f);
}

void SetFill(Kite::KiteSprite* fill, float amount)
{
    if (NuvraEngine::Obj<Kite::KiteSprite>(fill))
        fill->set_FillAmount(amount);
}

void SetShown(GameObject* part, bool shown)
{
    if (NuvraEngine::Obj<GameObject>(part))
        part->SetActive(shown);
}

void StopStageLoops()
{
    GameAudioManager::StopSound(NewString(kStage1LoopSound));
    GameAudioManager::StopSound(NewString(kStage2LoopSound));
}
} // namespace

void OverchargeCharacter::ManagedConstructor()
{
    PlayerCharacter::ManagedConstructor();
    gaugeHeight = kDefaultGaugeHeight;
}

void OverchargeCharacter::Awake()
{
    // Has to come before the base Awake, so that the base already finds the stage weapon set in
    // weaponSet when it wakes.
    weaponSet = stageWeaponSet;
    PlayerCharacter::Awake();
}

void OverchargeCharacter::Start()
{
    if (Exists(bodyRenderer))
        savedBodyMaterial = bodyRenderer->get_sharedMaterial();
    // Only the first renderer's material is kept, and OnMaterialChanged later restores it to the
    // whole array; the tint renderers are thus expected to share one material.
    if (tintRenderers != nullptr && tintRenderers->GetCount() > 0 && Exists((*tintRenderers)[0]))
        savedTintMaterial = (*tintRenderers)[0]->get_sharedMaterial();
    // Both stage weapons wake once so that their first equip finds them set up.
    for (int32_t stage = 1; stage <= 2; ++stage)
    {
        if (StageWeapon* weapon = WeaponOfStage(stage))
        {
            weapon->SetActive(true);
            weapon->SetActive(false);
        }
    }
    PlayerCharacter::Start();
}

void OverchargeCharacter::OnEnable()
{
    PlayerCharacter::OnEnable();
    meter = 0.0f;
}

void OverchargeCharacter::ResetRunCounters()
{
    PlayerCharacter::ResetRunCounters();
    meter = 0.0f;
}

void OverchargeCharacter::ResetSequenceUpgrades()
{
    PlayerCharacter::ResetSequenceUpgrades();
    GetProgressionServices().BlastUpgradeStep(static_cast<int32_t>(BlastStep::Reset));
    refundCharges = false;
}

void OverchargeCharacter::Update()
{
    UpdateGlow();
    UpdateGauge();
    PlayerCharacter::Update();
}

void OverchargeCharacter::OnDisable()
{
    PlayerCharacter::OnDisable();
    if (!Exists(gauge))
        return;
    GetUiServices().DestroyPanel(NewString(kGaugePanel), 1);
    gauge = nullptr;
}

// Fetches the panel on first need, tries again on later frames while it is missing, then fills it
// from meter and mode. With thresholds 3 and 8, a meter of 1.5 fills the first bar to 0.5; a meter
// of 5.5 fills it fully and the second to (5.5 - 3) / 5 = 0.5.
void OverchargeCharacter::UpdateGauge()
{
    System::String* name = NewString(kGaugePanel);
    if (!Exists(gauge))
    {
        GameObject* panel = GetUiServices().GetOrCreatePanelObject(name);
        gauge = Exists(panel) ? panel->GetComponent<OverchargeGaugePanel>() : nullptr;
        if (!Exists(gauge))
        {
            gauge = nullptr;
            return;
        }
    }
    GameObject* panel = gauge->get_gameObject();
    if (meter <= 0.0f)
    {
        // Leaving early on a hidden panel keeps the hide and the loop stop to one frame per
        // emptying. The reset of lastGaugeMode below lets the stage 1 loop start again with the
        // next charge.
        if (!panel->get_activeSelf())
            return;
        GetUiServices().HidePanel(name);
        StopStageLoops();
        lastGaugeMode = 0;
        return;
    }
    if (!panel->get_activeSelf())
        GetUiServices().ShowPanel(name);
    PlaceGauge(panel);
    // Thresholds without width count as complete rather than divide by zero.
    const float span = stage2Threshold - stage1Threshold;
    const float first = Clamp01(stage1Threshold > 0.0f ? meter / stage1Threshold : 1.0f);
    // Left unclamped: the value is negative during stage 1, and the checks below use its sign to
    // switch the stage 2 look on and off.
    const float stage2 = span > 0.0f ? (meter - stage1Threshold) / span : (meter >= stage1Threshold ? 1.0f : 0.0f);
    SetFill(gauge->firstFill, first);
    SetFill(gauge->secondFill, stage2);
    if (stage2 > 0.0f)
        gauge->SetStage2Look(true);
    if (stage2 >= kStage2MarkerShare)
        SetShown(gauge->stage2Marker, true);
    if (mode == kOvercharged)
    {
        // An overcharge starts with the meter at span, so both bars begin full and empty together;
        // these values replace the two set above.
        const float both = Clamp01(span > 0.0f ? meter / span : 1.0f);
        SetFill(gauge->firstFill, both);
        SetFill(gauge->secondFill, both);
        if (Exists(gauge->overchargeMarker) && !gauge->overchargeMarker->get_activeSelf())
        {
            gauge->overchargeMarker->SetActive(true);
            GameAudioManager::PlaySound(NewString(kOverchargeReadySound));
        }
    }
    else if (stage2 < kStage2MarkerShare)
    {
        SetShown(gauge->overchargeMarker, false);
        SetShown(gauge->stage2Marker, false);
        if (stage2 <= 0.0f)
            gauge->SetStage2Look(false);
    }
    // Comparing with lastGaugeMode starts a loop once per stage instead of every frame. An
    // overcharge has no loop, so entering it just silences stage 2.
    if (mode == lastGaugeMode)
        return;
    lastGaugeMode = mode;
    StopStageLoops();
    if (mode == 1)
        GameAudioManager::PlaySound(NewString(kStage1LoopSound));
    else if (mode == 2)
        GameAudioManager::PlaySound(NewString(kStage2LoopSound));
}

// Projects a point gaugeHeight above the body to the screen, converts it to the UI's reference
// coordinates and adds the offset. Without a camera or body the panel stays where it was.
void OverchargeCharacter::PlaceGauge(GameObject* panel)
{
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    if (!Exists(view) || !Exists(bodyTransform))
        return;
    const Vector3 anchor = bodyTransform->get_position() + Vector3::get_up() * gaugeHeight;
    const Vector3 screen = view->WorldToScreenPoint(anchor);
    const NuvraEngine::Vector2 reference = InputController::ScreenToReference(NuvraEngine::Vector2(screen.x, screen.y));
    // The offset follows the direction of the toolkit root's scale.
    Vector3 unit = Vector3::get_one().get_normalized();
    auto* roots = Kite::ToolkitRoot::get_List();
    // Normalising shrinks the offset: a uniform positive scale gives about 0.577 per axis, so an
    // offset of 100 moves the panel by about 57.7. The fallback gives the same.
    if (roots != nullptr && roots->get_Count() > 0 && Exists((*roots)[0]))
        unit = (*roots)[0]->get_transform()->get_localScale().get_normalized();
    panel->get_transform()->set_localPosition(
        Vector3(reference.x + gaugeOffset.x * unit.x, reference.y + gaugeOffset.y * unit.y, 0.0f));
}

void OverchargeCharacter::SnapToGround()
{
    PlayerCharacter::SnapToGround();
    // While time stands still nothing is applied or cleared, so a pause cannot end a stage through
    // the 0 left in pendingMode.
    if (NuvraEngine::Time::get_timeScale() == 0.0f)
        return;
    SetMode(pendingMode);
    // Back to 0 as the default: a frame that asks for nothing ends the stage. An overcharge
    // resists this, because SetMode lets it go only with forceModeChange set.
    pendingMode = 0;
    forceModeChange = false;
}

void OverchargeCharacter::UpdateAimAndFire()
{
    fireCooldown -= FrameTime(timeFactor);
    const bool canFire = CanFire();
    Vector3 aim = input != nullptr ? input->get_AimDirection() : Vector3::get_zero();
    if (controlsReversed)
        aim = aim * -1.0f;
    const bool firing = canFire && aim.get_sqrMagnitude() >= kZeroAim;
    // An overcharge keeps the aiming state even with the stick released, and it drains either way;
    // firing then only adds the sound in Drain.
    isAiming = firing || mode == kOvercharged;
    if (mode == kOvercharged)
    {
        Drain(firing);
        return;
    }
    if (!firing)
    {
        // Letting go in stage 1 or 2 asks for mode 0, and SetMode then empties the meter, so a
        // partial charge cannot be kept.
        pendingMode = 0;
        return;
    }
    aimDirection = aim;
    if (fireCooldown <= 0.0f)
    {
        ResetFireCooldown();
        Fire();
    }
    // The first firing frame only asks for stage 1; the meter starts to rise once SnapToGround has
    // applied the mode.
    if (mode <= 0)
        pendingMode = 1;
    if (mode == kOvercharged)
        Drain(firing);
    else if (mode == 2)
        ChargeStage2();
    else if (mode == 1)
        ChargeStage1();
}

void OverchargeCharacter::ChargeStage1()
{
    RecordCrowdTime();
    pendingMode = 1;
    // When stage 1 needs the resource and none is left, firing keeps the stage alive but the meter
    // stands still. The amount is only checked here, not spent.
    if (!needsResourceForStage1 || GetRunServices().GetResourceAmount(kStageResourceKind) > 0)
        meter += chargeRate * FrameTime(timeFactor);
    const float f = stage1Threshold > 0.0f ? meter / stage1Threshold : 1.0f;
    TintStageWeapon(f, tintStage1From, tintStage1To, accentStage1From, accentStage1To);
    if (meter >= stage1Threshold)
    {
        // The meter is carried over, not reset: stage 2 counts on from stage1Threshold up to
        // stage2Threshold.
        pendingMode = 2;
        GetProgressionServices().BlastUpgradeStep(static_cast<int32_t>(BlastStep::StageComplete));
        ProgressTracker::AddToStat(NewString(kStage1Stat), 1);
    }
}

// Fills the rest of the meter without the resource check of stage 1. God mode replaces completion
// with a repeated blast step, so the stage lasts as long as the firing does.
void OverchargeCharacter::ChargeStage2()
{
    meter += chargeRate * FrameTime(timeFactor);
    godModeTick += FrameTime(timeFactor);
    RecordCrowdTime();
    pendingMode = 2;
    const bool god = DevConsole::IsGodModeOn();
    const float span = stage2Threshold - stage1Threshold;
    // A stage 2 without width is complete as soon as it starts.
    const float g = god || span <= 0.0f ? 1.0f : (meter - stage1Threshold) / span;
    // Starts from the colours stage 1 ends on, so the tint runs on without a jump.
    TintStageWeapon(g, tintStage1To, tintStage2To, accentStage1To, accentStage2To);
    if (god && godModeTick > kGodModeBlastInterval)
    {
        godModeTick = 0.0f;
        GetProgressionServices().BlastUpgradeStep(static_cast<int32_t>(BlastStep::Blast));
    }
    if (meter >= stage2Threshold && !god)
    {
        // The meter is cut to the width of stage 2, the scale the gauge uses for an overcharge.
        // With thresholds 3 and 8 it is set to 5, and a drainRate of 2 at normal speed then
        // empties it in 2.5 s.
        meter = span;
        GetProgressionServices().BlastUpgradeStep(static_cast<int32_t>(BlastStep::Overcharge));
        pendingMode = kOvercharged;
        if (GameFlowController::IsInRunState())
        {
            ProgressTracker::AddToStat(NewString(kOverchargeStat), 1);
            for (const char* streak : kStreakStats)
                ProgressTracker::SetStat(NewString(streak), 0, 0);
        }
    }
}

void OverchargeCharacter::Drain(bool firing)
{
    meter -= drainRate * FrameTime(timeFactor);
    if (firing)
        Play(kOverchargeFireSound);
    if (meter <= 0.0f)
    {
        meter = 0.0f;
        pendingMode = 0;
        // SetMode refuses to leave an overcharge without this flag, so it has to accompany the
        // request for mode 0.
        forceModeChange = true;
    }
}

// Returns null for a mode other than 1 or 2 and when the set is missing, which is why SetMode can
// read stageWeaponSet without a test of its own once it has a weapon.
StageWeapon* OverchargeCharacter::WeaponOfStage(int32_t stage)
{
    if (stageWeaponSet == nullptr)
        return nullptr;
    return stage == 1 ? stageWeaponSet->stage1Weapon : stage == 2 ? stageWeaponSet->stage2Weapon : nullptr;
}

void OverchargeCharacter::TintStageWeapon(float f, Color from, Color to, Color accentFrom, Color accentTo)
{
    // Both stages tint the first stage weapon: the meter's colour lives on it.
    StageWeapon* weapon = WeaponOfStage(1);
    if (weapon == nullptr || weapon->materials == nullptr)
        return;
    const Color tint = Color::Lerp(from, to, f);
    const Color accent = Color::Lerp(accentFrom, accentTo, f);
    // Slots 0 to 2 take the tint and slot 3 the accent; further materials are left as they are.
    for (int32_t index = 0; index < weapon->materials->GetCount() && index < 4; ++index)
    {
        Material* material = (*weapon->materials)[index];
        if (Exists(material))
            material->SetColor(NewString(kTintProperty), index < 3 ? tint : accent);
    }
}

// Leaves the current mode, then enters the next. The old weapon is put away before mode changes,
// since WeaponOfStage(mode) still has to name it. Asking for the current mode does nothing, so the
// repeated calls from SnapToGround do not equip the weapon again.
void OverchargeCharacter::SetMode(int32_t next)
{
    // God mode skips stage 1, so firing goes straight to stage 2 and its repeated blasts.
    if (next == 1 && DevConsole::IsGodModeOn())
        next = 2;
    if (next == mode || (mode == kOvercharged && !forceModeChange))
        return;
    if (next == 0)
    {
        // Breaking off a charge loses it and plays the same sound as a spent overcharge; the
        // delayed discharge effect further down belongs to the overcharge alone.
        meter = 0.0f;
        Play(kDischargeSound);
    }
    if (mode == 1 || mode == 2)
    {
        if (StageWeapon* weapon = WeaponOfStage(mode))
        {
            weapon->PutAway();
            weapon->SwitchBeamOff();
            weapon->SetActive(false);
        }
    }
    else if (mode == kOvercharged)
    {
        // The spent overcharge lets go of its energy a moment later.
        SetOverchargeObjectsActive(false);
        Discharge();
    }
    mode = next;
    if (mode == 1 || mode == 2)
    {
        if (StageWeapon* weapon = WeaponOfStage(mode))
        {
            weapon->SetActive(true);
            weapon->Equip(mode == 1 ? stageWeaponSet->stage1Value : stageWeaponSet->stage2Value,
                          mode == 1 ? stageWeaponSet->stage1Power : stageWeaponSet->stage2Power);
            weapon->SwitchBeamOn(stageWeaponSet);
        }
        if (mode == 2 && stage2Shake != nullptr)
        {
            if (GameCamera* camera = Camera())
                camera->AddShake(stage2Shake);
        }
    }
    else if (mode == kOvercharged)
        SetOverchargeObjectsActive(true);
}

void OverchargeCharacter::SetOverchargeObjectsActive(bool active)
{
    for (int32_t index = 0; overchargeObjects != nullptr && index < overchargeObjects->GetCount(); ++index)
    {
        if (Exists((*overchargeObjects)[index]))
            (*overchargeObjects)[index]->SetActive(active);
    }
}

void OverchargeCharacter::UpdateGlow()
{
    if (!Exists(savedBodyMaterial))
        return;
    // One health point is held back: a full bar glows at (max - 1) / max.
    const float f = maxHealth > 0 ? static_cast<float>(health - 1) / static_cast<float>(maxHealth) : 0.0f;
    // The two halves blend separately and meet at glowHalf. With maxHealth 4, health 3 gives f =
    // 0.5 and so glowHalf exactly, while health 4 gives 0.75, midway between glowHalf and
    // glowFull.
    const Color glow = f > 0.5f ? Color::Lerp(glowHalf, glowFull, (f - 0.5f) * 2.0f) : Color::Lerp(glowLow, glowHalf, f * 2.0f);
    savedBodyMaterial->SetColor(NewString(kGlowProperty), glow);
    // The pulse speed steps on absolute health, not on its share of maxHealth. The sine below is
    // moved from -1..1 to 0..1.
    const float speed = health >= 4 ? pulseFast : health >= 2 ? pulseMid : pulseSlow;
    savedBodyMaterial->SetFloat(NewString(kPulseProperty),
                                std::sin(speed * NuvraEngine::Time::get_time()) * 0.5f + 0.5f);
}

void OverchargeCharacter::OnDashPaid()
{
    if (refundCharges)
        ++dashCharges;
}

void OverchargeCharacter::OnAbilityPaid()
{
    if (refundCharges)
        ++abilityCharges;
}

void OverchargeCharacter::OnPreparedForPlay()
{
    GetProgressionServices().RegisterShotOwner(this);
    // The flag lets even a running overcharge be ended here; SetMode(0) then switches its objects
    // off and starts the delayed discharge.
    forceModeChange = true;
    SetMode(0);
}

// Swaps in an override material, or puts back the ones saved in Start. UpdateGlow goes on writing
// to the saved body material meanwhile, so its glow is current when it returns.
void OverchargeCharacter::OnMaterialChanged(Material* material, bool on)
{
    if (Exists(bodyRenderer))
        bodyRenderer->set_material(on ? material : savedBodyMaterial);
    for (int32_t index = 0; tintRenderers != nullptr && index < tintRenderers->GetCount(); ++index)
    {
        if (Exists((*tintRenderers)[index]))
            (*tintRenderers)[index]->set_material(on ? material : savedTintMaterial);
    }
}

void OverchargeCharacter::SetBodyVisible(bool visible)
{
    if (Exists(bodyRenderer))
        bodyRenderer->get_gameObject()->SetActive(visible);
}

void OverchargeCharacter::OnDashVisual(bool on)
{
    if (Exists(dashVisual))
        dashVisual->SetActive(on);
}

System::String* OverchargeCharacter::GetAimFlagName()
{
    return NewString(mode == kOvercharged ? kAimFlagOvercharged : mode == 2 ? kAimFlagStage2 : kAimFlag);
}

void OverchargeCharacter::Discharge()
{
    StartCoroutine(DelayedDischarge());
}

Nuvra::Vorpex::ManagedEnumerator OverchargeCharacter::DelayedDischarge()
{
    co_yield NuvraEngine::WaitForSeconds::New(dischargeDelay);
    // The spawner is looked up and the references are tested after the wait, because they may have
    // gone in the meantime. The effect appears where the body is then, not where the overcharge
    // ended.
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Exists(dischargeEffect) || !Exists(spawner) || !Exists(bodyTransform))
        co_return;
    spawner->Spawn(dischargeEffect, bodyTransform, bodyTransform->get_position(), bodyTransform->get_rotation(),
                   dischargeLifetime);
}

Nuvra::Vorpex::ManagedEnumerator OverchargeCharacter::DashRoutine(Vector3 from, Vector3 to)
{
    return OverchargeDash(from, to);
}

// Moves the hidden body in a straight line, one step per frame. isBusy doubles as the cancel
// signal: once it is cleared elsewhere the loop ends, and the routine returns without touching the
// velocity or calling EndDash.
Nuvra::Vorpex::ManagedEnumerator OverchargeCharacter::OverchargeDash(Vector3 from, Vector3 to)
{
    HideBody();
    if (NuvraEngine::Animator* body = AsCharacterAnimator(animator))
        body->PlayByName(NewString(kDashState));
    if (GameCamera* camera = Camera())
        camera->DisableEffectSlot6();
    LinearDashProgress progress;
    const bool moves = progress.Begin((to - from).get_magnitude(), dashSpeed, dashReleaseTime,
                                      NuvraEngine::Time::get_deltaTime());
    GameUtil::TurnTowards(bodyTransform, to);
    // When Begin reports no movement, the wait and the loop are skipped and the body is put on the
    // target in the same frame.
    if (moves)
        co_yield nullptr;
    Kind2UpgradeCollection* dash = DashCollection();
    while (moves && !progress.m_Arrived)
    {
        progress.Advance(NuvraEngine::Time::get_deltaTime(), timeFactor, dash != nullptr && dash->frenzyActive);
        if (progress.m_Arrived || !isBusy)
            break;
        if (progress.m_Released)
            dashInputBlocked = false;
        bodyTransform->set_position(Vector3::Lerp(from, to, progress.m_T));
        co_yield nullptr;
    }
    SetBodyVisible(true);
    // Cancelled or arrived, the body ends on the target: a cancel never
    // leaves it hidden half-way inside whatever it was crossing.
    bodyTransform->set_position(to);
    if (!isBusy)
        co_return;
    ClearVelocity();
    EndDash();
    dashInputBlocked = false;
}

void OverchargeCharacter::RecordCrowdTime()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = registry != nullptr ? registry->GetEnemies() : nullptr;
    if (enemies == nullptr || enemies->GetCount() == 0)
        return;
    // Adds the frame in whole milliseconds while at least one enemy is registered. The cast drops
    // the fraction, so a 0.0167 s frame adds 16; timeFactor plays no part.
    ProgressTracker::AddToStat(NewString(kCrowdTimeStat), static_cast<int32_t>(NuvraEngine::Time::get_deltaTime() * 1000.0f));
}
} // namespace Game

// These blocks register the fields and methods of the two classes by name. Running state such as
// meter, mode and the saved materials is marked kFieldNotSerialized, unlike the thresholds, rates
// and colours.
VORPEX_BEGIN_CLASS(Game::OverchargeWeaponSet, "Game", "OverchargeWeaponSet", NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(stage1Value, kFieldPublic)
    VORPEX_FIELD(stage2Value, kFieldPublic)
    VORPEX_FIELD(stage1Power, kFieldPublic)
    VORPEX_FIELD(stage2Power, kFieldPublic)
    VORPEX_FIELD(stage1Weapon, kFieldPublic)
    VORPEX_FIELD(stage2Weapon, kFieldPublic)
    VORPEX_FIELD(TickDamage, kFieldPublic)
    VORPEX_FIELD(TickDamageAlt, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OverchargeCharacter, "Game", "OverchargeCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(dashVisual, kFieldPublic)
    VORPEX_FIELD(stageWeaponSet, kFieldPublic)
    VORPEX_FIELD(chargeRate, kFieldPublic)
    VORPEX_FIELD(drainRate, kFieldPublic)
    VORPEX_FIELD(stage1Threshold, kFieldPublic)
    VORPEX_FIELD(stage2Threshold, kFieldPublic)
    VORPEX_FIELD(gauge, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tintStage1From, kFieldPublic)
    VORPEX_FIELD(tintStage1To, kFieldPublic)
    VORPEX_FIELD(tintStage2To, kFieldPublic)
    VORPEX_FIELD(accentStage1From, kFieldPublic)
    VORPEX_FIELD(accentStage1To, kFieldPublic)
    VORPEX_FIELD(accentStage2To, kFieldPublic)
    VORPEX_FIELD(overchargeObjects, kFieldPublic)
    VORPEX_FIELD(dischargeEffect, kFieldPublic)
    VORPEX_FIELD(dischargeDelay, kFieldPublic)
    VORPEX_FIELD(dischargeLifetime, kFieldPublic)
    VORPEX_FIELD(tintRenderers, kFieldPublic)
    VORPEX_FIELD(bodyRenderer, kFieldPublic)
    VORPEX_FIELD(savedTintMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedBodyMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(glowFull, kFieldPublic)
    VORPEX_FIELD(glowHalf, kFieldPublic)
    VORPEX_FIELD(glowLow, kFieldPublic)
    VORPEX_FIELD(pulseFast, kFieldPublic)
    VORPEX_FIELD(pulseMid, kFieldPublic)
    VORPEX_FIELD(pulseSlow, kFieldPublic)
    VORPEX_FIELD(meter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pendingMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(forceModeChange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(gaugeHeight, kFieldPublic)
    VORPEX_FIELD(gaugeOffset, kFieldPublic)
    VORPEX_FIELD(needsResourceForStage1, kFieldPublic)
    VORPEX_FIELD(stage2Shake, kFieldPublic)
    VORPEX_FIELD(blastShake, kFieldPublic)
    VORPEX_FIELD(godModeTick, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastGaugeMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(refundCharges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(IsOvercharged)
    VORPEX_METHOD(get_RefundCharges)
    VORPEX_METHOD(set_RefundCharges)
VORPEX_END_CLASS()
