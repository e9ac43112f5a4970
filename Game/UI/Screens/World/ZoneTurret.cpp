/*
 * Runs a trap that tracks who is in its trigger zone, builds up a charge and fires bursts from a
 * coroutine. The trigger callbacks record occupants and activity; Update reads them through
 * IsActive, advances the timers, spawns the warning and starts BurstRoutine. The firing flag ties
 * the two together: the coroutine sets it and clears it when done, and Update starts no second
 * burst while it is set. Arm and Disarm bracket an enabled period, and Shutdown, also raised by
 * the player's run end, keeps the turret quiet until the next Arm.
 */
#include "Game/UI/Screens/World/ZoneTurret.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

bool FlowExists() { return Alive(GameFlowController::get_Instance()); }

// Turns a pool that fails the Alive test into nullptr, so callers need one plain pointer check.
EffectSpawner* Pool()
{
    EffectSpawner* pool = EffectSpawner::get_Instance();
    return Alive(pool) ? pool : nullptr;
}

// A fresh delegate of the turret's handler: removing one compares target
// and method, so the delegate made at disarm removes the one made at arm.
PlayerEvent* ShutdownHandler(ZoneTurret* turret)
{
    // The handler is looked up by its name and a count of 0 parameters, so Shutdown has to stay
    // registered under that name in the class table below.
    return static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), turret,
        ZoneTurret::VorpexClass()->FindMethod("Shutdown", 0, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}

std::string NameOf(NuvraEngine::Object* object)
{
    return Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
}
} // namespace

void ZoneTurret::ManagedConstructor()
{
    RoomHazard::ManagedConstructor();
    enemiesInside = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
    // Starts far beyond the default linger (100 against 1 second), so a new turret counts as idle
    // and not as just having lost its target.
    timeSinceActivity = kIdleSinceActivity;
    lingerTime = kDefaultLinger;
    warningLeadTime = kDefaultWarningLead;
}

void ZoneTurret::CacheComponents()
{
    ownTransform = get_transform();
    animator = GetComponent<NuvraEngine::Animator>();
}

// Works on the cached player, so Arm has to read the player before calling this, and Disarm
// unsubscribes from that same object. Without a player there is nothing to follow.
void ZoneTurret::FollowPlayerEvent(bool follow)
{
    if (!Alive(player))
        return;
    if (follow)
        player->add_onRunEnd(ShutdownHandler(this));
    else
        player->remove_onRunEnd(ShutdownHandler(this));
}

void ZoneTurret::Arm()
{
    if (!FlowExists())
        return;
    // Undoes an earlier Shutdown, so a turret that is enabled again works again.
    disabled = false;
    // No player yet (a scene without one) leaves the turret to enemies.
    player = CurrentPlayerOrNone();
    FollowPlayerEvent(true);
    startTimer = 0.0f;
    // Drawn anew on each Arm, so always-on turrets with the same range need not fire in step. Only
    // always-on mode waits for it.
    startDelay = NuvraEngine::Random::Range(startDelayMin, startDelayMax);
}

void ZoneTurret::Disarm()
{
    if (!FlowExists())
        return;
    FollowPlayerEvent(false);
    // The next Arm starts from an empty zone: occupants recorded before the turret was disabled
    // are forgotten.
    enemiesInside = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
    playerInside = false;
    firing = false;
    // A zone-watching turret rests at full charge, ready for whoever enters next; an always-on one
    // has to build its charge up from 0 before it fires.
    charge = alwaysOn ? 0.0f : chargeTime;
    startTimer = 0.0f;
    if (SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Stop(loopSound);
    ReturnToPool(warning);
    ReturnToPool(muzzleFlash);
}

// Takes the field by reference and clears it even when there is no pool to take the instance back,
// so the caller never keeps a pointer to an effect it has given up.
void ZoneTurret::ReturnToPool(GameObject*& instance)
{
    if (Alive(instance))
        if (EffectSpawner* pool = Pool())
            pool->Despawn(instance, false, 0.0f);
    instance = nullptr;
}

void ZoneTurret::SetAnimatorParameter(bool value)
{
    if (Alive(animator) && animatorParameter != nullptr)
        animator->SetBool(animatorParameter, value);
}

void ZoneTurret::Shutdown()
{
    SetAnimatorParameter(false);
    disabled = true;
    if (SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Stop(loopSound);
    // Has to come before the reset routine is started, or it would stop that one too. It also cuts
    // off a running burst, which then never reaches its own clearing of firing; the next line does
    // that instead.
    StopAllCoroutines();
    firing = false;
    charge = alwaysOn ? 0.0f : chargeTime;
    StartCoroutine(AnimatorResetRoutine());
}

// Writes false a second time after the delay. Update returns early while the turret is disabled,
// so it does not write the parameter in between.
Nuvra::Vorpex::ManagedEnumerator ZoneTurret::AnimatorResetRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kAnimatorResetDelay);
    SetAnimatorParameter(false);
}

void ZoneTurret::Update()
{
    if (disabled)
        return;
    // Takes effect from the next frame: the rest of this Update still runs. Within this class only
    // Arm clears the flag again.
    if (onlyWhileRoomOpen && !PlayerCharacter::CanActInCurrentRoom())
        disabled = true;
    const float step = NuvraEngine::Time::get_deltaTime();
    // The charge does not grow during the start delay, so the two times add up: with a delay of 2
    // and a chargeTime of 3 the first burst comes after about 5 seconds.
    if (alwaysOn && startTimer < startDelay)
    {
        startTimer += step;
        return;
    }
    timeSinceActivity += step;
    charge += step;
    if (trackPlayer && Alive(player))
        TurnTowards(player->get_transform()->get_position());
    if (!alwaysOn)
    {
        // From the last entry back, so removing by position keeps the
        // entries still to visit where they are.
        for (int32_t at = enemiesInside->GetCount() - 1; at >= 0; --at)
        {
            // Enemies that die or vanish inside the zone are dropped here, since they would
            // otherwise keep HasEnemies true. The Alive test comes first because get_IsDead needs
            // an object that still exists.
            EnemyCharacter* enemy = (*enemiesInside)[at];
            if (!Alive(enemy))
                ListRemoveAt(enemiesInside, at);
            else if (enemy->get_IsDead())
                RemoveEnemy(enemy);
        }
    }
    // Fills the charge while idle, so the first target to enter does not have to be charged for.
    if (!IsActive() && charge < chargeTime)
        charge = chargeTime;
    // With a chargeTime of 3 and a lead of 1 the warning appears once the charge reaches 2. The
    // test for a live warning keeps it to one instance until BurstRoutine or Disarm returns it.
    if (Alive(warningPrefab) && !Alive(warning) && charge >= chargeTime - warningLeadTime)
        if (EffectSpawner* pool = Pool())
        {
            NuvraEngine::Transform* at = Alive(warningAnchor) ? warningAnchor : ownTransform;
            warning = pool->Spawn(warningPrefab, at, at->get_position(), at->get_rotation(), 0.0f);
            NuvraEngine::Debug::Log(NewString(("Zone turret: " + NameOf(this) + " warns").c_str()));
        }
    // The charge restarts when the burst begins, not when it ends, so both run side by side. With
    // a chargeTime of 3 and a burst lasting 4 seconds, the charge is full at 3 but firing holds
    // the next burst back until 4.
    if (IsActive() && charge >= chargeTime && !firing)
    {
        charge = 0.0f;
        timeSinceActivity = 0.0f;
        StartCoroutine(BurstRoutine());
    }
    // Despite its name the effect is spawned while a burst runs, not while the charge builds. It
    // stays through pauses shorter than lingerTime and goes back to the pool once the turret has
    // been quiet for longer.
    if (Alive(chargeEffectPrefab) && (Alive(chargeEffect) || firing))
    {
        if (firing && !Alive(chargeEffect))
        {
            if (EffectSpawner* pool = Pool())
            {
                NuvraEngine::Transform* at = Alive(chargeEffectAnchor) ? chargeEffectAnchor : ownTransform;
                chargeEffect = pool->Spawn(chargeEffectPrefab, at, at->get_position(), at->get_rotation(), 0.0f);
            }
        }
        else if (!firing && timeSinceActivity > lingerTime)
        {
            ReturnToPool(chargeEffect);
        }
    }
    if (Alive(animator))
        SetAnimatorParameter(firing);
}

// timeSinceActivity restarts on an entry and at the start of a burst, not on an exit. With a
// linger of 1, a player who leaves 0.4 seconds after entering keeps the turret active for another
// 0.6.
bool ZoneTurret::IsActive() { return playerInside || HasEnemies() || timeSinceActivity < lingerTime || alwaysOn; }

void ZoneTurret::TurnTowards(Vector3 point)
{
    NuvraEngine::Transform* pivot = useAlternatePivot ? alternatePivot : ownTransform;
    if (!Alive(pivot))
        return;
    const Vector3 direction = (point - pivot->get_position()).get_normalized();
    const Vector3 forward = pivot->get_forward();
    // Rounding can push the dot product of two unit vectors just past 1, where Acos has no result,
    // hence the clamp.
    const float angle = NuvraEngine::Mathf::Acos(NuvraEngine::Mathf::Clamp(Vector3::Dot(forward, direction), -1.0f, 1.0f)) *
                        kRadiansToDegrees;
    // The cross product's y tells the side: facing (0,0,1) with the target towards (1,0,0) gives y
    // = 1, a positive turn about the vertical axis.
    const float sign = Vector3::Cross(forward, direction).y > 0.0f ? 1.0f : -1.0f;
    // The most this frame may turn: a turnSpeed of 90 and a frame of 0.02 seconds give 1.8
    // degrees. A target 30 degrees off is approached by 1.8, one 1 degree off is met exactly
    // instead of being overshot.
    const float limit = turnSpeed * NuvraEngine::Time::get_deltaTime();
    if (trackPlayer && angle > limit)
        pivot->Rotate(Vector3(0.0f, sign, 0.0f), limit);
    else
        pivot->Rotate(Vector3(0.0f, sign, 0.0f), angle);
}

int32_t ZoneTurret::EntryOf(NuvraEngine::Collider* other)
{
    if (other->CompareTag(NewString(Names::kPlayerTag)))
        return kPlayerEntry;
    if (other->CompareTag(NewString(Names::kEnemyTag)))
        return kEnemyEntry;
    return -1;
}

bool ZoneTurret::IsExcluded(EnemyCharacter* enemy)
{
    // An enemy without settings is not excluded and counts as a target.
    return !unconditional && enemy->settings != nullptr && enemy->settings->kind == kIgnoredEnemyKind;
}

bool ZoneTurret::IsPlayerProtected()
{
    return !unconditional && Alive(player) && player->hoverUpgrade != nullptr && player->hoverUpgrade->IsActive();
}

void ZoneTurret::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // An always-on turret needs no occupants, as IsActive is true for it anyway. Colliders that
    // are triggers themselves are ignored, so another zone overlapping this one does not count.
    if (alwaysOn || disabled || !Alive(other) || other->get_isTrigger())
        return;
    // Comes before the tag is looked at, so any solid collider starts the sound, target or not.
    if (loopSoundOnEnter)
        PlayLoopSound();
    switch (EntryOf(other))
    {
    case kEnemyEntry:
        if (EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>(); Alive(enemy) && !IsExcluded(enemy))
        {
            AddEnemy(enemy);
            timeSinceActivity = 0.0f;
        }
        break;
    case kPlayerEntry:
        if (IsPlayerProtected())
            break;
        playerInside = true;
        timeSinceActivity = 0.0f;
        break;
    default:
        break;
    }
}

void ZoneTurret::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (alwaysOn || disabled || !Alive(other) || other->get_isTrigger())
        return;
    if (stopSoundOnExit)
    {
        if (SoundEvent::HoldsEvent(loopSound))
            SoundFacade::Stop(loopSound);
        if (SoundEvent::HoldsEvent(exitSound))
            SoundFacade::Play(exitSound, false);
    }
    switch (EntryOf(other))
    {
    case kEnemyEntry:
        if (EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>(); Alive(enemy) && !IsExcluded(enemy))
            RemoveEnemy(enemy);
        break;
    case kPlayerEntry:
        // Cleared without asking for protection, so a player whose upgrade became active inside
        // the zone is still taken out on leaving.
        playerInside = false;
        break;
    default:
        break;
    }
    if (!IsActive())
        charge = chargeTime;
}

// Keeps each enemy in the list once, even if several of its colliders enter. Update relies on this
// when it removes a dead enemy by value during its backward walk.
void ZoneTurret::AddEnemy(EnemyCharacter* enemy)
{
    if (!ListContains(enemiesInside, enemy))
        enemiesInside->Add(enemy);
}

void ZoneTurret::RemoveEnemy(EnemyCharacter* enemy) { ListRemove(enemiesInside, enemy); }

Nuvra::Vorpex::ManagedEnumerator ZoneTurret::BurstRoutine()
{
    firing = true;
    int32_t shots = 0;
    if (Alive(warning) && returnWarningAtBurstStart)
        ReturnToPool(warning);
    if (fireSoundOncePerBurst && SoundEvent::HoldsEvent(fireSound))
        SoundFacade::Play(fireSound, false);
    NuvraEngine::Debug::Log(NewString(("Zone turret: " + NameOf(this) + " fires a burst").c_str()));
    while (shots < shotsPerBurst)
    {
        // Fetched again for each shot, because the pool may have gone during the wait since the
        // last one.
        EffectSpawner* pool = Pool();
        // Each shot takes back the flash of the shot before. The last flash of a burst stays out
        // until the next burst or Disarm.
        ReturnToPool(muzzleFlash);
        NuvraEngine::Transform* at = Alive(muzzle) ? muzzle : ownTransform;
        if (Alive(muzzleFlashPrefab) && pool != nullptr)
            muzzleFlash = pool->Spawn(muzzleFlashPrefab, ownTransform, at->get_position(), at->get_rotation(), 0.0f);
        if (!fireSoundOncePerBurst && SoundEvent::HoldsEvent(fireSound))
            SoundFacade::Play(fireSound, false);
        // Either fault leaves firing set: the turret stays quiet until it is
        // shut down or disarmed.
        if (!Alive(projectilePrefab))
        {
            NuvraEngine::Debug::LogError(
                NewString(("Zone turret: " + NameOf(this) + " has no projectile prefab").c_str()), this);
            co_return;
        }
        GameObject* shot = pool != nullptr ? pool->InstantiatePooled(projectilePrefab, at->get_position(), at->get_rotation())
                                           : nullptr;
        if (!Alive(shot))
        {
            NuvraEngine::Debug::LogError(
                NewString(("Zone turret: " + NameOf(this) + " got no projectile from the pool").c_str()), this);
            co_return;
        }
        ++shots;
        if (Projectile* projectile = shot->GetComponent<Projectile>(); Alive(projectile))
        {
            projectile->set_Owner(get_gameObject());
            // Adds a random offset to the yaw the shot was spawned with: a yaw of 90 and a spread
            // of 5 give a heading between 85 and 95.
            if (spread > kMinSpread)
                projectile->SetYaw(projectile->get_CachedTransform()->get_eulerAngles().y +
                                   NuvraEngine::Random::Range(-spread, spread));
        }
        // Waits after the last shot as well, so firing stays set for the whole shotsPerBurst times
        // shotInterval: 3 shots at 0.2 take about 0.6 seconds.
        co_yield NuvraEngine::WaitForSeconds::New(shotInterval);
    }
    if (Alive(warning) && !returnWarningAtBurstStart)
        ReturnToPool(warning);
    firing = false;
}

void ZoneTurret::PlayLoopSound()
{
    if (SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Play(loopSound, false);
}

void ZoneTurret::PlayExitSound()
{
    // Needs a loop sound to be set too, while OnTriggerExit asks for the exit sound alone.
    if (SoundEvent::HoldsEvent(loopSound) && SoundEvent::HoldsEvent(exitSound))
        SoundFacade::Play(exitSound, false);
}
} // namespace Game

// Awake, OnEnable and OnDisable are the names under which CacheComponents, Arm and Disarm are
// registered, so renaming the C++ methods leaves those names as they are. Fields marked not
// serialized hold run-time state that Awake, Arm, Update and the trigger callbacks build up.
VORPEX_BEGIN_CLASS(Game::ZoneTurret, "Game", "ZoneTurret", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(alwaysOn, kFieldPublic)
    VORPEX_FIELD(startDelayMin, kFieldPublic)
    VORPEX_FIELD(startDelayMax, kFieldPublic)
    VORPEX_FIELD(chargeTime, kFieldPublic)
    VORPEX_FIELD(shotsPerBurst, kFieldPublic)
    VORPEX_FIELD(shotInterval, kFieldPublic)
    VORPEX_FIELD(spread, kFieldPublic)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(muzzle, kFieldPublic)
    VORPEX_FIELD(muzzleFlashPrefab, kFieldPublic)
    VORPEX_FIELD(fireSound, kFieldPublic)
    VORPEX_FIELD(fireSoundOncePerBurst, kFieldPublic)
    VORPEX_FIELD(muzzleFlash, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(trackPlayer, kFieldPublic)
    VORPEX_FIELD(turnSpeed, kFieldPublic)
    VORPEX_FIELD(useAlternatePivot, kFieldPublic)
    VORPEX_FIELD(alternatePivot, kFieldPublic)
    VORPEX_FIELD(animatorParameter, kFieldPublic)
    VORPEX_FIELD(unconditional, kFieldPublic)
    VORPEX_FIELD(loopSoundOnEnter, kFieldPublic)
    VORPEX_FIELD(stopSoundOnExit, kFieldPublic)
    VORPEX_FIELD(loopSound, kFieldPublic)
    VORPEX_FIELD(exitSound, kFieldPublic)
    VORPEX_FIELD(ownTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(enemiesInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startDelay, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(charge, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(disabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playerInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timeSinceActivity, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lingerTime, kFieldPublic)
    VORPEX_FIELD(chargeEffectPrefab, kFieldPublic)
    VORPEX_FIELD(chargeEffectAnchor, kFieldPublic)
    VORPEX_FIELD(chargeEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnWarningAtBurstStart, kFieldPublic)
    VORPEX_FIELD(warningLeadTime, kFieldPublic)
    VORPEX_FIELD(warningPrefab, kFieldPublic)
    VORPEX_FIELD(warningAnchor, kFieldPublic)
    VORPEX_FIELD(warning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Awake", &Self::CacheComponents, kMethodPublic)
    VORPEX_METHOD_EX("OnEnable", &Self::Arm, kMethodPublic)
    VORPEX_METHOD_EX("OnDisable", &Self::Disarm, kMethodPublic)
    VORPEX_METHOD(Shutdown)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(PlayLoopSound)
    VORPEX_METHOD(PlayExitSound)
VORPEX_END_CLASS()
