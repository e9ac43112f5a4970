/*
 * Runs a damaging area placed by an upgrade. Init copies the upgrade's numbers into the zone,
 * Start begins the lifetime wait, and colliders found by the trigger callback or by the per-frame
 * overlap check go through Enter, which strikes props once and puts timed effects on enemies. The
 * inside list is shared by both ways in, so one arrival is handled once. When the wait runs out
 * End destroys the object, and OnDestroy then tells the listeners.
 */
#include "Game/World/Upgrades/DamageZone.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Uses the engine's own bool conversion rather than a pointer comparison; AttackMultiplier relies
// on it giving false for a null player.
bool Alive(Object* object) { return Object::op_Implicit(object); }

// As a mask, -1 has every bit set, so the overlap query leaves out no layer.
constexpr int32_t kAllLayers = -1;

// Falls back to 1, which leaves damage unscaled, when there is no registry or no live player.
float AttackMultiplier()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    return Alive(player) ? player->GetAttackMultiplier() : 1.0f;
}
} // namespace

void DamageZoneEnded::Invoke(DamageZone* zone)
{
    // The argument array holds the address of the parameter, not the zone pointer itself, so it is
    // valid only during this call.
    void* arguments[] = {&zone};
    DynamicInvoke(arguments);
}

// Creates the lists before any callback can use them; inside is read without a null check.
void DamageZone::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    spare = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    inside = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Collider*>>();
}

// Has to run before the lifetime wait starts, since that reads lifetime. The attack multiplier is
// taken once here, so a later change of the player's attack does not alter this zone's hits.
void DamageZone::Init(ZoneUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    lifetime = upgrade->LevelDuration();
    flagA = upgrade->hitFlagA;
    flagB = upgrade->hitFlagB;
    flagC = upgrade->hitFlagC;
    const float multiplier = AttackMultiplier();
    touchHit = HitData::Make(flagB, flagC, flagA, true, upgrade->hitReference, NewString(kHitSource), false,
                             upgrade->LevelDamage() * multiplier, Vector3());
    touchInterval = upgrade->touchInterval;
    effectDuration = upgrade->effectDuration;
    tickInterval = upgrade->tickInterval;
    attachPrefab = upgrade->attachPrefab;
    // The threshold level itself counts: with a threshold of 3, level 2 gives no attached visual
    // and level 3 does.
    attachEnabled = upgrade->level >= upgrade->thresholdLevel;
    // HitData is copied by value, so the tick hit keeps the flags and source of the touch hit
    // while its damage is replaced without changing touchHit. A tickDamage of 3 with a multiplier
    // of 1.5 gives 4.5.
    tickHit = touchHit;
    tickHit.damage = static_cast<float>(upgrade->tickDamage) * multiplier;
    state = 0;
}

void DamageZone::Start() { lifetimeRoutine = StartCoroutine(LifetimeRoutine()); }

Nuvra::Vorpex::ManagedEnumerator DamageZone::LifetimeRoutine()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(lifetime);
    // Cleared first, because this routine is finishing and must not be stopped later through a
    // stale handle.
    lifetimeRoutine = nullptr;
    End(false);
}

// With restart set, the zone lives on for a full lifetime counted from now; otherwise it stops its
// loop sound and goes. Listeners are not told here but from OnDestroy.
void DamageZone::End(bool restart)
{
    if (restart)
    {
        // The earlier wait would still end the zone at its old time.
        if (lifetimeRoutine != nullptr)
            StopCoroutine(lifetimeRoutine);
        lifetimeRoutine = StartCoroutine(LifetimeRoutine());
        return;
    }
    GameAudioManager::StopSound(NewString(kLoopSound));
    Object::Destroy(get_gameObject());
}

void DamageZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!Alive(other) || ListContains(inside, other))
        return;
    // Recorded before Enter, so the next overlap check does not treat the same collider as a new
    // arrival.
    inside->Add(other);
    Enter(other);
}

void DamageZone::Update() { WatchEntries(); }

// Compares the colliders now within the sphere with those known from before and enters the new
// ones. Without a live sphere collider it leaves the inside list as it was.
void DamageZone::WatchEntries()
{
    NuvraEngine::SphereCollider* area = GetComponentInChildren<NuvraEngine::SphereCollider>();
    if (!Alive(area))
        return;
    const NuvraEngine::Bounds bounds = area->get_bounds();
    // The extents are half the size of the bounds, so for a sphere x is its radius: a radius of 2
    // gives a box 4 wide and extents.x of 2.
    System::ArrayOf<NuvraEngine::Collider*>* overlaps =
        NuvraEngine::Physics::OverlapSphere(bounds.get_center(), bounds.get_extents().x, kAllLayers);
    auto* now = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Collider*>>();
    for (int32_t at = 0; overlaps != nullptr && at < overlaps->GetLength(); ++at)
    {
        NuvraEngine::Collider* c = (*overlaps)[at];
        // The zone's own colliders lie within the sphere too and are skipped.
        if (!Alive(c) || c->GetComponentInParent<DamageZone>() == this)
            continue;
        now->Add(c);
        if (!ListContains(inside, c))
        {
            inside->Add(c);
            Enter(c);
        }
    }
    // Replacing the list forgets colliders that have left, so one that comes back is entered
    // again.
    inside = now;
}

// Sorts by tag: a prop takes the touch hit directly, an enemy gets up to three named effects, and
// anything else is ignored.
void DamageZone::Enter(NuvraEngine::Collider* other)
{
    if (!Alive(other))
        return;
    if (other->CompareTag(NewString(Names::kPropTag)))
    {
        System::Object* boxed = nullptr;
        PropHitReceiver::HitStruck(other, touchHit, boxed);
        return;
    }
    if (!other->CompareTag(NewString(Names::kEnemyTag)))
        return;
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (!Alive(enemy))
        return;
    GameAudioManager::PlaySound(NewString(kHitSound));
    // One delegate serves both the touch and the tick effect, so damageTotal gathers the damage of
    // the two together.
    auto* tally = static_cast<PeriodicHitNotifier*>(Nuvra::Vorpex::NewDelegate(
        PeriodicHitNotifier::VorpexClass(), this,
        DamageZone::VorpexClass()->FindMethod("AddTickDamage", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    // An effect of this name already on the enemy is restarted; a new one is registered only when
    // there was none to restart, so repeated entries do not stack.
    if (!enemy->RestartTimedEffect(NewString(kTouchName)))
    {
        // An interval of exactly 0 is replaced by kLeastInterval; any other value is passed on
        // unchanged.
        PeriodicHitEffect* touch = PeriodicHitEffect::New(NewString(kTouchName), touchHit,
                                                          touchInterval != 0.0f ? touchInterval : kLeastInterval,
                                                          kTouchDuration);
        touch->notifier = tally;
        enemy->RegisterHitEffect(touch, false, false);
    }
    if (attachEnabled && !enemy->RestartTimedEffect(NewString(kVisualName)))
        enemy->RegisterHitEffect(AttachedPrefabEffect::New(NewString(kVisualName), attachPrefab, true, true, effectDuration),
                                 false, false);
    if (!enemy->RestartTimedEffect(NewString(kTickName)))
    {
        PeriodicHitEffect* tick = PeriodicHitEffect::New(NewString(kTickName), tickHit, tickInterval, effectDuration);
        tick->notifier = tally;
        enemy->RegisterHitEffect(tick, false, false);
    }
}

void DamageZone::AddTickDamage(PeriodicHitEffect* effect)
{
    // The fraction is dropped on each call, before adding: two hits of 4.5 add 8, not 9.
    if (effect != nullptr)
        damageTotal += static_cast<int32_t>(effect->hit.damage);
}

// The zone is gone whichever way it went: its listeners hear it once.
void DamageZone::OnDestroy() { RaiseEnded(); }

// The flag is set before the listeners run, so a call back into this method from one of them does
// nothing.
void DamageZone::RaiseEnded()
{
    if (endRaised)
        return;
    endRaised = true;
    if (Ended != nullptr)
        Ended->Invoke(this);
}

void DamageZone::add_Ended(DamageZoneEnded* handler)
{
    Ended = static_cast<DamageZoneEnded*>(System::Delegate::Combine(Ended, handler));
}

// Removing the last handler leaves Ended null, which is why RaiseEnded tests it.
void DamageZone::remove_Ended(DamageZoneEnded* handler)
{
    Ended = static_cast<DamageZoneEnded*>(System::Delegate::Remove(Ended, handler));
}
} // namespace Game

// Enter finds AddTickDamage by name and parameter count, so a rename must change that string and
// the method entry below together.
VORPEX_BEGIN_CLASS(Game::DamageZoneEnded, "Game", "DamageZoneEnded", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DamageZone, "Game", "DamageZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(spare, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(state, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(touchHit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(touchInterval, kFieldPublic)
    VORPEX_FIELD(flagA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flagB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flagC, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attachEnabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectDuration, kFieldPublic)
    VORPEX_FIELD(tickHit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tickInterval, kFieldPublic)
    VORPEX_FIELD(attachPrefab, kFieldPublic)
    VORPEX_FIELD(Ended, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageTotal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifetimeRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(endRaised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(AddTickDamage)
VORPEX_END_CLASS()
