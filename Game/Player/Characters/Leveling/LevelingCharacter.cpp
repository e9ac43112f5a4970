/*
 * Runs a character that fires a stream or a charged shot and gains levels from experience. Each
 * aim update lets UpdateCharge read the stick and perhaps fire, then UpdateBubble shows the
 * resulting charge. Fire picks the shot, and StreamShot sets the streaming flag that SnapToGround
 * turns into particles and a sound loop. Experience comes in through AddXp, which leads to
 * CheckLevelUp and its rewards. The snapshot methods carry xp and level between sessions, while
 * the need for the next level is worked out again from levelThresholds.
 */
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"

#include "Game/Player/Characters/CharacterAnimator.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Combat/Localization.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/Progression/Shots/FlyingShots.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Panels/Gauge/CharacterGauges.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
// Compared with a squared length, so an aim shorter than 0.00001 counts as none.
constexpr float kZeroAim = 1e-10f;
// As the base loop: frame steps adding up to the cooldown leave a few ulps.
constexpr float kCooldownSlack = 1e-5f;
constexpr float kLevelUpEffectLifetime = 3.0f;
constexpr const char* kChargedShotSound = "leveling_charged_shot";
constexpr const char* kChargeReadySound = "leveling_charge_ready";
constexpr const char* kLevelUpSound = "leveling_level_up";
constexpr const char* kStreamLoopSound = "leveling_stream_loop";
constexpr const char* kStreamEndSound = "leveling_stream_end";
constexpr const char* kChargedShotFlag = "chargedShot";
constexpr const char* kExperienceStat = "experience";
constexpr const char* kRunExperienceStat = "runExperience";
// Each level-up reveals a room card of this kind and drops pickups of the
// reward kind.
constexpr int32_t kLevelUpCardKind = 2;
// The one result of RevealRoomCard, apart from a negative one, that lets the level-up effect and
// sound play at once.
constexpr int32_t kRevealedFloorState = 2;
constexpr int32_t kLevelRewardDropKind = 30;
constexpr const char* kLevelUpStat = "levelUps";

bool IsZero(Vector3 v)
{
    return v.get_sqrMagnitude() < kZeroAim;
}

// A missing table counts as an empty one. Together with ThresholdData this hands the level helpers
// a length of 0 and a null pointer, never a length without data.
int32_t ThresholdCount(System::ArrayOf<int32_t>* thresholds)
{
    return thresholds != nullptr ? thresholds->GetLength() : 0;
}

const int32_t* ThresholdData(System::ArrayOf<int32_t>* thresholds)
{
    return thresholds != nullptr ? thresholds->GetData() : nullptr;
}
} // namespace

void LevelingCharacter::Awake()
{
    // Set before the base Awake, so the base already finds the stream set in weaponSet.
    weaponSet = streamWeaponSet;
    // Starting as shown keeps the ready sound silent if the first update already finds the charge
    // ready.
    readyShown = true;
    PlayerCharacter::Awake();
}

void LevelingCharacter::Update()
{
    PlayerCharacter::Update();
    DevConsole* console = DevConsole::get_Instance();
    // The cheat grants just the experience still missing: with 30 of 100 it adds 70, which lands
    // on the need and gives one level.
    if (console != nullptr && console->CheatsEnabled && NuvraEngine::Input::GetKeyDown(NuvraEngine::KeyCode::Backspace))
        AddXp(XpToNextLevel() - xp);
}

void LevelingCharacter::ResetRunCounters()
{
    PlayerCharacter::ResetRunCounters();
    xp = 0;
    level = 0;
    // Without a table there is no first entry to read, so the error is logged and xpToNext keeps
    // its old value.
    if (ThresholdCount(levelThresholds) == 0)
    {
        NuvraEngine::Debug::LogError(NewString("LevelingCharacter: levelThresholds is empty"), this);
        return;
    }
    xpToNext = (*levelThresholds)[0];
}

void LevelingCharacter::WriteSnapshot(RunSnapshot* snapshot)
{
    PlayerCharacter::WriteSnapshot(snapshot);
    if (snapshot == nullptr)
        return;
    // Only xp and level are stored here. xpToNext is left out because RestoreFromSnapshot reads it
    // from the table again.
    snapshot->trackValueA = xp;
    snapshot->trackValueB = level;
    // The HUD's meter gauge keeps a drop the map has not answered yet.
    if (MeterGauge* gauge = NuvraEngine::Object::FindObjectOfType<MeterGauge>())
        gauge->SaveState(snapshot);
}

void LevelingCharacter::RestoreFromSnapshot(RunSnapshot* snapshot)
{
    PlayerCharacter::RestoreFromSnapshot(snapshot);
    if (snapshot == nullptr)
        return;
    xp = snapshot->trackValueA;
    if (MeterGauge* gauge = NuvraEngine::Object::FindObjectOfType<MeterGauge>())
        gauge->RestoreState(snapshot);
    // The stored level stays as it is for the display; only the need is
    // read from the table's nearest entry.
    level = snapshot->trackValueB;
    const int32_t count = ThresholdCount(levelThresholds);
    // The helper reports false for an empty table. A level outside the table is only a warning,
    // since xpToNext has been filled from an entry by then.
    if (!StoredLevelNeed(ThresholdData(levelThresholds), count, level, xpToNext))
        NuvraEngine::Debug::LogError(NewString("LevelingCharacter: levelThresholds is empty"), this);
    else if (level < 0 || level >= count)
        NuvraEngine::Debug::LogWarning(
            NewString("LevelingCharacter: the stored level lies outside levelThresholds; its last entry is used"),
            this);
}

int32_t LevelingCharacter::XpToNextLevel()
{
    // The discount is applied on each reading and xpToNext keeps the full need, so switching the
    // discount takes effect at once and never builds up.
    return DiscountedNeed(xpToNext, xpDiscountActive, xpDiscount);
}

// Only gains are counted in the stats, though xp takes any amount. The heal depends on
// lastChanceActive and not on the amount, and the level check comes last so that it sees the new
// total.
void LevelingCharacter::AddXp(int32_t amount)
{
    if (amount > 0)
    {
        ProgressTracker::AddToStat(NewString(kExperienceStat), amount);
        ProgressTracker::AddToStat(NewString(kRunExperienceStat), amount);
    }
    xp += amount;
    if (lastChanceActive)
        ChangeHealth(xpHealAmount);
    CheckLevelUp();
}

// Gives at most one level per call and carries the rest over: with a need of 100 and 250 xp, the
// level rises by one and 150 xp remain. A further level waits for the next AddXp.
void LevelingCharacter::CheckLevelUp()
{
    const int32_t need = XpToNextLevel();
    if (xp < need)
        return;
    ++level;
    // Subtracts the discounted need read before the level changed, the same number xp was just
    // compared with.
    xp -= need;
    // Takes the raised level and the old undiscounted need, so this has to follow the increment
    // above.
    xpToNext = NextLevelNeed(ThresholdData(levelThresholds), ThresholdCount(levelThresholds), level, xpToNext,
                             thresholdStep);
    const int32_t floorState = GetRunServices().RevealRoomCard(kLevelUpCardKind);
    if (floorState < 0)
        NuvraEngine::Debug::LogError(NewString("LevelingCharacter: no current floor to reveal a room card on"), this);
    // With a floor the celebration waits for a revealed floor; without one
    // it still plays.
    if (floorState < 0 || floorState == kRevealedFloorState)
    {
        EffectSpawner* spawner = EffectSpawner::get_Instance();
        if (Obj<EffectSpawner>(spawner) && bodyTransform != nullptr)
            spawner->Spawn(levelUpEffect, bodyTransform, bodyTransform->get_position(),
                           NuvraEngine::Quaternion::get_identity(), kLevelUpEffectLifetime);
        GameAudioManager::PlaySound(NewString(kLevelUpSound));
    }
    if (bodyTransform != nullptr)
    {
        // The drops share one point, levelRewardHeight above the body. A count of zero or less
        // drops nothing.
        const Vector3 at = bodyTransform->get_position() + Vector3::get_up() * levelRewardHeight;
        for (int32_t drop = 0; drop < levelRewardDrops; ++drop)
            GetCombatServices().SpawnDrop(kLevelRewardDropKind, at.x, at.y, at.z);
    }
    if (levelRewardRefill)
    {
        // The charges are set to the freshly computed amounts, not added to, so a refill cannot
        // pile them up.
        dashCharges = ComputeDashCharges();
        abilityCharges = ComputeAbilityCharges();
    }
    ProgressTracker::AddToStat(NewString(kLevelUpStat), 1);
}

LevelingAimSettings LevelingCharacter::AimSettings()
{
    return {holdWindow, tapWindow, alwaysTap, chargeTime};
}

void LevelingCharacter::UpdateAimAndFire()
{
    // The charge comes first, so a shot that empties it is already seen by the bubble in the same
    // frame.
    UpdateCharge();
    UpdateBubble();
}

void LevelingCharacter::UpdateCharge()
{
    const float step = NuvraEngine::Time::get_deltaTime() * timeFactor;
    // The cooldown runs down even while firing is not allowed, but the charge grows only while the
    // player has control.
    fireCooldown -= step;
    if (get_ControlEnabled())
        charge += step;
    // Cleared before the early returns below, so a frame without a usable aim never keeps the old
    // value.
    isAiming = false;
    if (!CanFire())
        return;
    // The fields go in by position, so their order here must match LevelingAimState.
    // ReadLevelingAim works on this copy, and each value has to be written back below or its
    // change is lost.
    LevelingAimState state{aimDirection, previousAim, lastAim, holdTimer, tapTimer, charge, streaming};
    ReadLevelingAim(state, AimSettings(), input->get_AimDirection(), step);
    aimDirection = state.m_Aim;
    previousAim = state.m_PreviousAim;
    lastAim = state.m_LastAim;
    holdTimer = state.m_HoldTimer;
    tapTimer = state.m_TapTimer;
    charge = state.m_Charge;
    streaming = state.m_Streaming;
    // Tested after the write-back, so the timers, the charge and the streaming flag advance even
    // when there is no aim.
    if (IsZero(aimDirection))
        return;
    lastAimTime = NuvraEngine::Time::get_time();
    // Reversed only after the reading, so previousAim and lastAim keep the direction as it was
    // read.
    if (controlsReversed)
        aimDirection = -aimDirection;
    isAiming = true;
    aimDirection.y = 0.0f;
    bodyTransform->set_forward(aimDirection);
    if (fireCooldown <= kCooldownSlack)
    {
        Fire();
        // Emptied after Fire, which needs the charge to choose between the charged shot and the
        // stream. Stream shots empty it as well.
        charge = 0.0f;
    }
}

void LevelingCharacter::UpdateBubble()
{
    // The charge as a share from 0 to 1: with a chargeTime of 2, a charge of 0.5 gives 0.25, so a
    // bubbleMaxScale of 4 makes the target 1. A chargeTime of zero or less counts as full and
    // avoids the division.
    const float full = chargeTime > 0.0f ? std::fmin(std::fmax(charge / chargeTime, 0.0f), 1.0f) : 1.0f;
    bubbleTarget = bubbleMaxScale * full;
    float d = bubbleTarget - bubbleScale;
    const float m = bubbleScaleSpeed * NuvraEngine::Time::get_deltaTime() * timeFactor;
    // Limits the change to one frame's step in either direction: with a gap of -1 and a step of
    // 0.2 the bubble shrinks by 0.2. A smaller gap is closed exactly, so the scale does not swing
    // around its target.
    if (std::fabs(d) > m)
        d = d > 0.0f ? m : -m;
    bubbleScale += d;
    if (Obj<GameObject>(bubble))
        Obj<GameObject>(bubble)->get_transform()->set_localScale(Vector3::get_one() * bubbleScale);
    // Shown a little ahead of the full charge: with a chargeTime of 2 and a readyLead of 0.25 it
    // comes on once the charge passes 1.75.
    const bool ready = charge + readyLead > chargeTime;
    if (Obj<GameObject>(readyIndicator))
        Obj<GameObject>(readyIndicator)->SetActive(ready);
    // Plays only on the change to ready. Any frame below the limit, such as the one after a shot,
    // arms it again.
    if (ready && !readyShown)
        GameAudioManager::PlaySound(NewString(kChargeReadySound));
    readyShown = ready;
}

void LevelingCharacter::Fire()
{
    if (IsCharged())
        ChargedShot();
    else
    {
        StreamShot();
        // A cooldown shorter than a frame gives a second shot, never a third.
        if (fireCooldown <= 0.0f)
            StreamShot();
    }
    // The base runs last, after the shot has been made and the cooldown restarted.
    PlayerCharacter::Fire();
}

Vector3 LevelingCharacter::ShotOrigin()
{
    return Obj<GameObject>(variantObject) ? Obj<GameObject>(variantObject)->get_transform()->get_position()
                                          : bodyTransform->get_position();
}

void LevelingCharacter::SetChargedShotFlag(bool charged)
{
    // Does nothing when the reference is empty or is not an Animator, so a shot never depends on
    // it.
    if (NuvraEngine::Animator* body = AsCharacterAnimator(animator))
        body->SetBool(NewString(kChargedShotFlag), charged);
}

void LevelingCharacter::StreamShot()
{
    SetChargedShotFlag(false);
    PlayerShotPool::get_Instance()->ShootSpread(streamWeaponSet, ShotOrigin(), bodyTransform->get_rotation());
    // Tells SnapToGround to start the stream's particles and loop; the shot itself starts neither.
    streaming = true;
    RestartFireCooldown(streamWeaponSet != nullptr ? streamWeaponSet->fireInterval : 0.0f);
}

void LevelingCharacter::ChargedShot()
{
    SetChargedShotFlag(true);
    PlayerShotPool::get_Instance()->ShootCharged(ShotOrigin(), bodyTransform->get_rotation());
    GameAudioManager::PlaySound(NewString(kChargedShotSound));
    SetFireCooldown(chargedWeaponSet != nullptr ? chargedWeaponSet->fireInterval : 0.0f);
}

void LevelingCharacter::SetBodyVisible(bool visible)
{
    PlayerCharacter::SetBodyVisible(visible);
    if (Obj<GameObject>(bubble))
        Obj<GameObject>(bubble)->SetActive(visible);
}

NuvraEngine::ParticleSystem* LevelingCharacter::StreamParticles()
{
    // Covers both a missing weapon set and a missing particle system, so callers have a single
    // null to test.
    if (streamWeaponSet == nullptr || !Obj<NuvraEngine::ParticleSystem>(streamWeaponSet->streamParticles))
        return nullptr;
    return streamWeaponSet->streamParticles;
}

void LevelingCharacter::SnapToGround()
{
    PlayerCharacter::SnapToGround();
    // Streaming alone is not enough: locked controls or a blocked shot also end the visible
    // stream, even while the flag is still set.
    const bool streamOn = streaming && !controlsLocked && CanFire();
    NuvraEngine::ParticleSystem* particles = StreamParticles();
    const bool playing = particles != nullptr && particles->get_isPlaying();
    if (!streamOn)
    {
        if (playing)
            particles->Stop(true);
        // The end sound belongs to a loop that was really on, so it plays once and not on every
        // frame without a stream.
        if (streamSoundOn)
        {
            GameAudioManager::StopSound(NewString(kStreamLoopSound));
            GameAudioManager::PlaySound(NewString(kStreamEndSound));
        }
        streamSoundOn = false;
        return;
    }
    if (playing)
        return;
    if (particles != nullptr)
        particles->Play(true);
    // Without particles to tell it, a loop already on is not started again.
    if (!streamSoundOn)
        GameAudioManager::PlaySound(NewString(kStreamLoopSound));
    streamSoundOn = true;
}

void LevelingCharacter::OnPreparedForPlay()
{
    GetProgressionServices().RegisterShotOwner(this);
    GetProgressionServices().SetShotWeaponSet(chargedWeaponSet);
    // The charged set is handed to the shared services and to a static record, so preparing this
    // character replaces the one set there before.
    BounceShot::WeaponRecord = chargedWeaponSet;
    charge = 0.0f;
    streaming = false;
    // The preparation's last step: a stream left playing from before stops.
    // Its loop goes with it: the controls stay locked until the entry step,
    // so no ground step would end it while the player waits.
    if (NuvraEngine::ParticleSystem* particles = StreamParticles(); particles != nullptr && particles->get_isPlaying())
        particles->Stop(true);
    // The loop is cut without the end sound that SnapToGround would play, and clearing the flag
    // keeps that sound from following later.
    if (streamSoundOn)
        GameAudioManager::StopSound(NewString(kStreamLoopSound));
    streamSoundOn = false;
}

void LevelingCharacter::OnDashVisual(bool on)
{
    if (Obj<GameObject>(dashVisual))
        Obj<GameObject>(dashVisual)->SetActive(on);
}
} // namespace Game

// Registers the weapon set as serializable, which the character itself is not. Fields marked as
// not serialized, such as the discount, the level rewards and the stream flags, hold values of the
// current play and not stored settings.
VORPEX_BEGIN_CLASS(Game::LevelingWeaponSet, "Game", "LevelingWeaponSet", NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(streamParticles, kFieldPublic)
    VORPEX_FIELD(RangeSpread, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LevelingCharacter, "Game", "LevelingCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(dashVisual, kFieldPublic)
    VORPEX_FIELD(streamWeaponSet, kFieldPublic)
    VORPEX_FIELD(chargedWeaponSet, kFieldPublic)
    VORPEX_FIELD(levelThresholds, kFieldPublic)
    VORPEX_FIELD(thresholdStep, kFieldPublic)
    VORPEX_FIELD(xpToNext, kFieldPublic)
    VORPEX_FIELD(xp, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(xpDiscountActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(xpDiscount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelRewardDrops, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelRewardHeight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelRewardRefill, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(xpHealAmount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levelUpEffect, kFieldPublic)
    VORPEX_FIELD(chargeTime, kFieldPublic)
    VORPEX_FIELD(holdWindow, kFieldPublic)
    VORPEX_FIELD(tapWindow, kFieldPublic)
    VORPEX_FIELD(alwaysTap, kFieldPublic)
    VORPEX_FIELD(bubble, kFieldPublic)
    VORPEX_FIELD(readyIndicator, kFieldPublic)
    VORPEX_FIELD(bubbleMaxScale, kFieldPublic)
    VORPEX_FIELD(bubbleScaleSpeed, kFieldPublic)
    VORPEX_FIELD(bubbleScale, kFieldPublic)
    VORPEX_FIELD(bubbleTarget, kFieldPublic)
    VORPEX_FIELD(charge, kFieldPublic)
    VORPEX_FIELD(readyLead, kFieldPublic)
    VORPEX_FIELD(streaming, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(streamSoundOn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(readyShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
