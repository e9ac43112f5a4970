/*
 * Flies a thrown weapon to a point or after a moving transform, hits enemies on the way and
 * applies the add-ons it was given. ConfigureDamage sets the base and has to come before the other
 * Configure methods, which add to it; Launch then starts the flight. Update moves the weapon by
 * FlightShare, while the contact messages lead to HitEnemy, which records the survivors in
 * hitEnemies. At the end Update stores the kill count and Chain links one of those survivors to a
 * neighbour; ended shuts out later hits.
 */
#include "Game/World/Upgrades/ThrownWeapon.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/LinkEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Stats/StatKey.h"
#include "Game/World/Upgrades/PlayerTether.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

constexpr int32_t kBossKind = 3;
constexpr int32_t kEaseSquare = 3;

bool Alive(Object* object) { return Object::op_Implicit(object); }

// Gives null without a registry, so callers need to test just the player.
PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr ? registry->GetPlayer() : nullptr;
}

// The player's outgoing-damage scaling, or the amount itself without a player.
float Scaled(float amount)
{
    PlayerCharacter* player = CurrentPlayer();
    return Alive(player) ? player->ScaleOutgoingDamage(amount) : amount;
}

// An enemy without settings counts as an ordinary one.
bool IsBoss(EnemyCharacter* enemy) { return enemy->settings != nullptr && enemy->settings->kind == kBossKind; }

// Compares pointers, so two enemies of the same sort stay distinct. The list has to exist; the
// constructor sees to that.
bool Contains(System::Collections::Generic::List<EnemyCharacter*>* list, EnemyCharacter* enemy)
{
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if ((*list)[at] == enemy)
            return true;
    return false;
}

// Returns the transform and not a position because Chain also parents the link to it and hands it
// to the tether, which both need something that moves with the enemy.
NuvraEngine::Transform* Anchor(EnemyCharacter* enemy)
{
    if (enemy->settings != nullptr && Alive(enemy->settings->root))
        return enemy->settings->root->get_transform();
    return enemy->get_transform();
}
} // namespace

void ThrownWeapon::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    hitEnemies = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
    // Both speeds are distance per unit of unscaled time. They are public, so a prefab can replace
    // these starting values.
    followSpeed = 0.1f;
    pointSpeed = 0.5f;
    // Stays on until ConfigureDamage turns it off, so a weapon used without that call burns what
    // it hits.
    burnOnHit = true;
}

void ThrownWeapon::Awake() { cachedTransform = get_transform(); }

void ThrownWeapon::Launch(NuvraEngine::Transform* follow, bool toPoint, Vector3 point)
{
    // Covers a launch that comes before Awake has stored the transform.
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    // Exactly one mode is on after a launch. With both off, FlightShare gives 0 and Update does
    // nothing, which is the state before launch.
    followMode = !toPoint;
    pointMode = toPoint;
    targetPoint = point;
    const Vector3 here = cachedTransform->get_position();
    if (toPoint)
    {
        const Vector3 facing(point.x - here.x, 0.0f, point.z - here.z);
        // The facing is flattened to keep the weapon level, and a point straight above or below
        // gives no direction, so the rotation is kept.
        if (facing.get_sqrMagnitude() > 0.0f)
            cachedTransform->set_forward(facing);
    }
    followTarget = follow;
    startTime = UnscaledClock::GetTime();
    startPosition = here;
    // Measured to the given point in follow mode too, so there the point decides how long the
    // flight takes while followTarget decides where it ends.
    distance = (point - startPosition).get_magnitude();
}

float ThrownWeapon::FlightShare()
{
    if (!followMode && !pointMode)
        return 0.0f;
    const float speed = followMode ? followSpeed : pointSpeed;
    const float elapsed = UnscaledClock::GetTime() - startTime;
    // A flight of no length is over at once.
    if (distance <= 0.0f)
        return 1.0f;
    return elapsed * speed / distance;
}

void ThrownWeapon::Update()
{
    // Keeps a finished weapon, or one not yet launched, where it is.
    if (ended || (!followMode && !pointMode))
        return;
    const float t = FlightShare();
    if (followMode)
    {
        // This way out records no throw kills and makes no chain, unlike the normal end below.
        if (!Alive(followTarget))
        {
            // The thrower is gone: the flight has nothing to come back to.
            ended = true;
            Object::Destroy(get_gameObject());
            return;
        }
        // Turns before moving, while the weapon is still some way from the target; after the last
        // step both may share one position and leave no direction to look in.
        cachedTransform->LookAt(followTarget);
        // Runs from the fixed start to the target's present position, so a moving target is still
        // met when the share reaches 1. The cap stops the share from leaving that range.
        cachedTransform->set_position(Vector3::Lerp(startPosition, followTarget->get_position(), std::clamp(t, 0.0f, 1.0f)));
    }
    else
        cachedTransform->set_position(Vector3::Lerp(startPosition, targetPoint, GameUtil::Ease(kEaseSquare, t)));
    // Tested after the move, so the weapon is in its final place when it ends.
    if (t <= kEndShare)
        return;
    // Set before the rest, so a contact reported while the object awaits destruction is turned
    // away by HitEnemy.
    ended = true;
    // Stores the kills of this single throw, whereas the kill stats in HitEnemy add up over
    // throws.
    ProgressTracker::SetStat(NewString(kThrowKillsStat), killCount, 0);
    Chain();
    Object::Destroy(get_gameObject());
}

void ThrownWeapon::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Accepts just trigger colliders that carry the enemy tag; solid parts and scenery pass
    // without effect.
    if (Alive(other) && other->get_isTrigger() && other->CompareTag(NewString(Names::kEnemyTag)))
        HitEnemy(other);
}

void ThrownWeapon::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    // The same filter as for triggers, reached by the other contact message. Both may report one
    // enemy, and the list in HitEnemy keeps a survivor from being hit twice.
    if (collision == nullptr)
        return;
    NuvraEngine::Collider* other = collision->get_collider();
    if (Alive(other) && other->get_isTrigger() && other->CompareTag(NewString(Names::kEnemyTag)))
        HitEnemy(other);
}

void ThrownWeapon::HitEnemy(NuvraEngine::Collider* other)
{
    if (ended)
        return;
    // An enemy may have several colliders; looking up the parents brings them all to one
    // character, so the list check works per enemy.
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (!Alive(enemy) || Contains(hitEnemies, enemy))
        return;
    const Vector3 own = cachedTransform->get_position();
    // The ray starts a little above the weapon. If it finds nothing, or the collider sits exactly
    // at the start, this lifted position serves as the hit point.
    const Vector3 origin(own.x, own.y + kRayLift, own.z);
    Vector3 point = origin;
    NuvraEngine::RaycastHit ray{};
    const Vector3 toward = other->get_transform()->get_position() - origin;
    // Casts against this one collider, so something standing between weapon and enemy cannot take
    // the hit point.
    if (toward.get_sqrMagnitude() > 0.0f && other->Raycast(NuvraEngine::Ray(origin, toward), ray, kRayLength))
        point = ray.get_point();
    if (Alive(hitEffect))
        Object::Instantiate(hitEffect, point, cachedTransform->get_rotation());
    // The flags go in the order B, C, A. The damage is scaled here, at the moment of the hit, so a
    // change in the player's scaling during the flight counts.
    const HitData hit = HitData::Make(hitFlagB, hitFlagC, hitFlagA, false, hitReference, NewString(kHitSource), true,
                                      Scaled(static_cast<float>(damage)), point);
    GameAudioManager::PlaySound(NewString(kHitSound));
    // Counts a kill when the hit was accepted and left no health. The early return means a killed
    // enemy gets no effects and is not listed, so Chain starts from enemies that survived their
    // hit.
    if (enemy->TakeHit(hit) && enemy->health->current <= 0.0f)
    {
        ++killCount;
        ProgressTracker::AddToStat(NewString(kKillStat), 1);
        ProgressTracker::AddToStat(JoinStatKey(NewString(kKillOfPrefix), enemy->GetEnemyId()), 1);
        return;
    }
    hitEnemies->Add(enemy);
    if (slowOnHit)
    {
        // A boss has the strength reduced or raised by its duration factor, while the duration
        // stays the same: 0.5 at a factor of 0.4 becomes 0.2.
        const float strength = IsBoss(enemy) ? slowStrength * enemy->get_EffectDurationFactor() : slowStrength;
        enemy->RegisterHitEffect(SlowEffect::New(NewString(kSlowName), true, strength, slowDuration), true, true);
    }
    if (freezeOnHit)
    {
        // A freeze already running only starts over; no second one is added.
        if (!enemy->RestartTimedEffect(NewString(kFreezeName)))
        {
            enemy->RegisterHitEffect(AnimatorFreezeEffect::New(NewString(kFreezeName), freezeDuration), false, false);
            GameAudioManager::PlaySound(NewString(kFreezeSound));
        }
        // The stopped animation and the hold on the enemy are two effects with names of their own.
        // Each is checked separately, so if one has run out it is added again while the other
        // starts over.
        if (!enemy->RestartTimedEffect(NewString(kFreezeHoldName)))
            enemy->RegisterHitEffect(IncapacitateEffect::New(NewString(kFreezeHoldName), freezeDuration), false, false);
    }
    if (burnOnHit)
    {
        // The hits and the visual below share burnDuration, so the flames last as long as the
        // damage.
        enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString(kBurnName), burnHit, burnInterval, burnDuration), true,
                                 true);
        enemy->RegisterHitEffect(
            AttachedPrefabEffect::New(NewString(kBurnVisualName), burnPrefab, true, true, burnDuration), true, true);
        ProgressTracker::AddToStat(NewString(kBurnStat), 1);
        // Bosses and ordinary enemies are counted under different prefixes, per enemy id, while
        // the stat above counts both together.
        ProgressTracker::AddToStat(
            JoinStatKey(NewString(IsBoss(enemy) ? kBossBurnOfPrefix : kBurnOfPrefix), enemy->GetEnemyId()), 1);
    }
}

// Links at most one pair per throw. It goes through the survivors in the order they were hit and
// stops at the first that has a living neighbour within chainRadius; if none has, nothing happens.
void ThrownWeapon::Chain()
{
    if (!chain)
        return;
    for (int32_t at = 0; at < hitEnemies->GetCount(); ++at)
    {
        EnemyCharacter* first = (*hitEnemies)[at];
        // An enemy that survived the hit may have died or vanished during the rest of the flight,
        // for instance from the burn.
        if (!Alive(first) || first->get_IsDead())
            continue;
        const Vector3 from = Anchor(first)->get_position();
        EnemyCharacter* second = LevelDatabase::FindNearestEnemy(false, first, from, chainRadius);
        if (!Alive(second) || second->get_IsDead())
            continue;
        // The link is set up in both directions, each enemy's effect pointing at the other.
        first->RegisterHitEffect(DamageLinkEffect::New(NewString(kChainName), second, chainDuration), false, false);
        second->RegisterHitEffect(DamageLinkEffect::New(NewString(kChainName), first, chainDuration), false, false);
        first->RegisterHitEffect(
            AttachedPrefabEffect::New(NewString(kChainVisualName), chainAttachedPrefab, true, true, chainDuration), false,
            false);
        second->RegisterHitEffect(
            AttachedPrefabEffect::New(NewString(kChainVisualName), chainAttachedPrefab, true, true, chainDuration), false,
            false);
        // The visible link is optional; without its prefab the two effects above still work.
        if (Alive(chainPrefab))
        {
            auto* link = NuvraEngine::CheckedCast<NuvraEngine::GameObject>(
                Object::Instantiate(chainPrefab, from, NuvraEngine::Quaternion::get_identity()));
            if (link != nullptr)
            {
                // Hangs on the first enemy, so it moves with it and goes if that anchor is
                // destroyed before the timer.
                link->get_transform()->set_parent(Anchor(first));
                if (PlayerTether* tether = link->GetComponentInChildren<PlayerTether>(); Alive(tether))
                    tether->SetEnds(Anchor(first), Anchor(second));
                // The same duration as the link effects, so the visual does not outlast them.
                Object::Destroy(link, chainDuration);
            }
        }
        GameAudioManager::PlaySound(NewString(kChainSound));
        return;
    }
}

// Sets the damage outright and clears freeze and burn, so it undoes add-ons applied earlier. A
// base of 10 followed by a freeze with 3 extra gives 13; in the reverse order the result is 10 and
// no freeze.
void ThrownWeapon::ConfigureDamage(ThrowUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    damage = upgrade->damage;
    hitFlagA = upgrade->hitFlagA;
    hitFlagB = upgrade->hitFlagB;
    hitFlagC = upgrade->hitFlagC;
    hitReference = upgrade->hitReference;
    hitEffect = upgrade->hitEffect;
    freezeOnHit = false;
    // Burning is the burn add-on's: a weapon without it burns nothing and
    // counts no burns.
    burnOnHit = false;
}

void ThrownWeapon::ConfigureFreeze(ThrowFreezeUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    freezeOnHit = true;
    freezeDuration = upgrade->freezeDuration;
    // Added, not assigned, so the extras of several add-ons sum up in whatever order they come
    // after ConfigureDamage.
    damage += upgrade->extraDamage;
}

void ThrownWeapon::ConfigureSlow(ThrowSlowUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    slowOnHit = true;
    slowStrength = upgrade->slowStrength;
    slowDuration = upgrade->slowDuration;
    damage += upgrade->extraDamage;
}

// The one add-on here that brings no extra damage; its settings are not used until the flight
// ends.
void ThrownWeapon::ConfigureChain(ThrowChainUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    chain = true;
    chainRadius = upgrade->chainRadius;
    chainDuration = upgrade->chainDuration;
    chainPrefab = upgrade->chainPrefab;
    chainAttachedPrefab = upgrade->chainAttachedPrefab;
}

void ThrownWeapon::ConfigureBurn(ThrowBurnUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    damage += upgrade->extraDamage;
    burnOnHit = true;
    burnPrefab = upgrade->burnPrefab;
    burnInterval = upgrade->burnInterval;
    burnDuration = upgrade->burnDuration;
    // Scaled once, at setup, unlike the weapon's own damage: a later change in the player's
    // scaling does not reach the burn. The position is left at zero because the place of the hit
    // is not known yet.
    burnHit = HitData::Make(upgrade->hitFlagA, upgrade->hitFlagB, false, false, nullptr, nullptr, true,
                            Scaled(upgrade->burnDamage), Vector3());
}
} // namespace Game

// The settings the upgrades fill in are registered as public, and the state of a flight as private
// and unserialized, so a prefab carries no half-finished flight. A field added to the class needs
// its line here as well.
VORPEX_BEGIN_CLASS(Game::ThrownWeapon, "Game", "ThrownWeapon", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(hitEnemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(followSpeed, kFieldPublic)
    VORPEX_FIELD(pointSpeed, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitReference, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(freezeOnHit, kFieldPublic)
    VORPEX_FIELD(freezeDuration, kFieldPublic)
    VORPEX_FIELD(slowOnHit, kFieldPublic)
    VORPEX_FIELD(slowStrength, kFieldPublic)
    VORPEX_FIELD(slowDuration, kFieldPublic)
    VORPEX_FIELD(hitEffect, kFieldPublic)
    VORPEX_FIELD(followMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pointMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(followTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(distance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(killCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(chain, kFieldPublic)
    VORPEX_FIELD(chainRadius, kFieldPublic)
    VORPEX_FIELD(chainDuration, kFieldPublic)
    VORPEX_FIELD(chainPrefab, kFieldPublic)
    VORPEX_FIELD(chainAttachedPrefab, kFieldPublic)
    VORPEX_FIELD(burnOnHit, kFieldPublic)
    VORPEX_FIELD(burnPrefab, kFieldPublic)
    VORPEX_FIELD(burnHit, kFieldPublic)
    VORPEX_FIELD(burnInterval, kFieldPublic)
    VORPEX_FIELD(burnDuration, kFieldPublic)
    VORPEX_FIELD(ended, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(Launch)
VORPEX_END_CLASS()
