// The enemy's tuning records: their constructor defaults, the damage and
// speed read once per difficulty, and their managed field lists in
// declaration order, so prefabs load the whole tuning.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/World/Random/RandomSlotTable.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/UI/GaugeBar.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::New;

// Values that differ from a cleared field are set here and nothing else is, so hasCachedDamage is
// left false and the first get_Damage still goes to the difficulty list. A new option whose
// default isn't zero, false or null needs its line here.
void EnemySettings::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    note = Nuvra::Vorpex::NewString("");
    // An empty list rather than none, so code that walks it on an enemy with nothing linked finds
    // a count of 0.
    linkedObjects = New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    // UpdateNavGraph uses this as the box's size and centres it 0.5 above the body. With the
    // default, a body at height 0 gets a box from 0 to 1 in height and half a unit to each side.
    // It matters only when updatesGraph is set.
    graphBoundsSize = NuvraEngine::Vector3(1.0f, 1.0f, 1.0f);
}

// Looks the value up on the first call and hands it to set_Damage, which keeps it; later calls
// return the kept number without touching the list. A difficulty changed after that first read
// therefore doesn't reach this enemy.
int32_t EnemySettings::get_Damage()
{
    // The separate flag, not a special number, tells whether a value is kept, so a damage of 0 set
    // from outside counts as kept and isn't replaced by the list's entry or the fallback of 1.
    if (!hasCachedDamage)
        set_Damage(DifficultyTables::GetInt(damageByDifficulty, 1));
    return cachedDamage;
}

// Calling this before the first get_Damage means the difficulty list is never consulted: after
// set_Damage(5) the getter returns 5 whatever the entries say. Neither accessor clears the flag
// again.
void EnemySettings::set_Damage(int32_t value)
{
    cachedDamage = value;
    hasCachedDamage = true;
}

void EnemyMovement::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Every physics step reads the speed: a new record has no entries
    // rather than no list.
    speedByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    contactEffectHeight = 1.5f;
}

// Same first-read scheme as get_Damage, but the fallback is 0. An enemy without an entry is then
// below the standing speed of 0.1, and GetSeparation gives it no push from its neighbours.
float EnemyMovement::get_Speed()
{
    if (!hasCachedSpeed)
        set_Speed(DifficultyTables::GetFloat(speedByDifficulty, 0.0f));
    return cachedSpeed;
}

// Overwrites the kept speed without remembering the list's entry. A caller that scales it has to
// undo its own factor: 4 scaled by 0.5 is kept as 2, and scaling by 0.5 again gives 1, not 2.
// SetMoveSpeed ends here too.
void EnemyMovement::set_Speed(float value)
{
    cachedSpeed = value;
    hasCachedSpeed = true;
}

// Both difficulty lists start empty, and the current health and shield amounts aren't derived from
// them here; that has to happen after the lists have been filled.
void EnemyHealth::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    healthByDifficulty = New<System::Collections::Generic::List<float>>();
    shieldByDifficulty = New<System::Collections::Generic::List<float>>();
    extraBars = New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
}

namespace
{
// Makes a delegate without a target, so the named method must be a static one of EnemyCharacter
// with exactly that many parameters. The slot is taken by reference: the first enemy constructed
// fills it and later ones get the same delegate. Sharing is harmless because combining delegates
// yields a new one and leaves this one as it was.
template <class Event>
Event* EmptyHandler(Event*& cached, const char* method, int32_t arguments)
{
    if (cached == nullptr)
        cached = static_cast<Event*>(Nuvra::Vorpex::NewDelegate(
            Event::VorpexClass(), nullptr,
            EnemyCharacter::VorpexClass()->FindMethod(method, arguments, Nuvra::Vorpex::kFindMethodStaticOnly)));
    return cached;
}
} // namespace

// Each nested record is created through its own constructor, so its defaults are in place as soon
// as the enemy exists. The physics step, the sounds and the behaviour selection read settings,
// movement and sounds without a null check, so these must not be left out.
void EnemyCharacter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    using System::Collections::Generic::List;
    settings = New<EnemySettings>();
    health = New<EnemyHealth>();
    death = New<EnemyDeathSettings>();
    guard = New<EnemyGuard>();
    effects = New<TimedEffectHolder>();
    sounds = New<EnemySounds>();
    movement = New<EnemyMovement>();
    bossVariantNames = New<StringList>();
    maxSpinSpeed = 60.0f;
    pathConstraint = Waypath::NearestNodeConstraint::New();
    excludedRenderers = New<List<NuvraEngine::Renderer*>>();
    destroyOnDeath = New<GameObjectList>();
    startCanAct = true;
    EnemyClassState& shared = EnemyClassState::Get();
    // The number is the handler's parameter count and must change along with its signature. These
    // three events start with a handler that stands in for no subscriber; onSignal isn't given
    // one, which is why RaiseSignal tests for null.
    onDeath = EmptyHandler(shared.emptyDeathHandler, "NoDeathSubscriber", 2);
    onCorpseLaunch = EmptyHandler(shared.emptyCorpseLaunchHandler, "NoCorpseLaunchSubscriber", 2);
    onTrigger = EmptyHandler(shared.emptyTriggerHandler, "NoTriggerSubscriber", 2);
    acceptedSources = New<StringList>();
    // Empty until behaviours are added, and their order then decides priority. With a count of 0
    // SelectBehaviour picks nothing, not even a fallback.
    behaviours = New<List<EnemyBehaviour*>>();
    drawTable = RandomSlotTable::New();
    speedFactors = New<List<float>>();
    controlTimer = 9999.0f;
    effectDurationFactor = 1.0f;
    attachments = New<OrderedMap<NuvraEngine::GameObject*, int32_t>>();
    attachedObjects = New<OrderedMap<NuvraEngine::GameObject*, NuvraEngine::GameObject*>>();
    spawnedObjects = New<GameObjectList>();
}

void TimedEffectHolder::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    list = New<System::Collections::Generic::List<TimedEffect*>>();
}

// These three are starting values only: the fields are registered as public and serialized, so a
// prefab's own numbers replace them.
void EnemyDeathSettings::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    deathEffectLifetime = 2.0f;
    deathEffectHeight = 1.5f;
    destroyDelay = 0.4f;
}
} // namespace Game

// Each list in these registrations follows its header's declaration order, so a field added to a
// header belongs at the same place here. The cached damage and speed, with their flags, are marked
// as not serialized: a prefab can't carry a kept value over, and every loaded enemy reads its
// difficulty lists afresh.
VORPEX_BEGIN_CLASS(Game::EnemySettings, "Game", "EnemySettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(effectiveKind, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(note, kFieldPublic)
    VORPEX_FIELD(unregistered, kFieldPublic)
    VORPEX_FIELD(selfDestructs, kFieldPublic)
    VORPEX_FIELD(hasCachedDamage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedDamage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageByDifficulty, kFieldPublic)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(weightClass, kFieldPublic)
    VORPEX_FIELD(groupedThinking, kFieldPublic)
    VORPEX_FIELD(everyNthTick, kFieldPublic)
    VORPEX_FIELD(thinkInterval, kFieldPublic)
    VORPEX_FIELD(linkedObjects, kFieldPublic)
    VORPEX_FIELD(randomStartDelay, kFieldPublic)
    VORPEX_FIELD(maxStartDelay, kFieldPublic)
    VORPEX_FIELD(noIndicator, kFieldPublic)
    VORPEX_FIELD(updatesGraph, kFieldPublic)
    VORPEX_FIELD(graphBoundsCentre, kFieldPublic)
    VORPEX_FIELD(graphBoundsSize, kFieldPublic)
    VORPEX_FIELD(dropTier, kFieldPublic)
    VORPEX_FIELD(startDelay, kFieldPublic)
    VORPEX_FIELD(startElapsed, kFieldPublic)
    VORPEX_FIELD(golden, kFieldPublic)
    VORPEX_METHOD(get_Damage)
    VORPEX_METHOD(set_Damage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyHealth, "Game", "EnemyHealth", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(healthByDifficulty, kFieldPublic)
    VORPEX_FIELD(current, kFieldPublic)
    VORPEX_FIELD(bar, kFieldPublic)
    VORPEX_FIELD(hasShield, kFieldPublic)
    VORPEX_FIELD(shieldByDifficulty, kFieldPublic)
    VORPEX_FIELD(shield, kFieldPublic)
    VORPEX_FIELD(shieldBar, kFieldPublic)
    VORPEX_FIELD(hasExtraBars, kFieldPublic)
    VORPEX_FIELD(extraBars, kFieldPublic)
    VORPEX_FIELD(shieldAnimates, kFieldPublic)
    VORPEX_FIELD(shieldAnimatorBool, kFieldPublic)
    VORPEX_FIELD(barAnchor, kFieldPublic)
    VORPEX_FIELD(barOffset, kFieldPublic)
    VORPEX_FIELD(shieldBarOffset, kFieldPublic)
    VORPEX_FIELD(oneHit, kFieldPublic)
    VORPEX_FIELD(barsHidden, kFieldPublic)
    VORPEX_FIELD(marked, kFieldPublic)
    VORPEX_FIELD(lastHitTime, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyDeathSettings, "Game", "EnemyDeathSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(marked, kFieldPublic)
    VORPEX_FIELD(ragdoll, kFieldPublic)
    VORPEX_FIELD(ragdollControl, kFieldPublic)
    VORPEX_FIELD(spawnCorpse, kFieldPublic)
    VORPEX_FIELD(corpseNotLaunched, kFieldPublic)
    VORPEX_FIELD(corpsePrefab, kFieldPublic)
    VORPEX_FIELD(launchHeight, kFieldPublic)
    VORPEX_FIELD(launchSpeed, kFieldPublic)
    VORPEX_FIELD(deathEffect, kFieldPublic)
    VORPEX_FIELD(deathEffectLifetime, kFieldPublic)
    VORPEX_FIELD(deathEffectHeight, kFieldPublic)
    VORPEX_FIELD(destroyDelay, kFieldPublic)
    VORPEX_FIELD(deathEffectPrefab, kFieldPublic)
    VORPEX_FIELD(destroyedObject, kFieldPublic)
    VORPEX_FIELD(hiddenObject, kFieldPublic)
    VORPEX_FIELD(noDrops, kFieldPublic)
    VORPEX_FIELD(noStatistics, kFieldPublic)
    VORPEX_FIELD(ragdollRenderers, kFieldPublic)
    VORPEX_FIELD(ragdollMaterials, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyGuard, "Game", "EnemyGuard", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(marked, kFieldPublic)
    VORPEX_FIELD(startsUp, kFieldPublic)
    VORPEX_FIELD(armourPieces, kFieldPublic)
    VORPEX_FIELD(brokenPieces, kFieldPublic)
    VORPEX_FIELD(fragile, kFieldPublic)
    VORPEX_FIELD(blocks, kFieldPublic)
    VORPEX_FIELD(staggerTime, kFieldPublic)
    VORPEX_FIELD(piecesFly, kFieldPublic)
    VORPEX_FIELD(immuneSourceCheck, kFieldPublic)
    VORPEX_FIELD(pieceForce, kFieldPublic)
    VORPEX_FIELD(pieceLift, kFieldPublic)
    VORPEX_FIELD(up, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyMovement, "Game", "EnemyMovement", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hasCachedSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speedByDifficulty, kFieldPublic)
    VORPEX_FIELD(graphIndex, kFieldPublic)
    VORPEX_FIELD(contactDamage, kFieldPublic)
    VORPEX_FIELD(contactFlash, kFieldPublic)
    VORPEX_FIELD(contactFlashTime, kFieldPublic)
    VORPEX_FIELD(contactMaterial, kFieldPublic)
    VORPEX_FIELD(contactEffect, kFieldPublic)
    VORPEX_FIELD(contactEffectPrefab, kFieldPublic)
    VORPEX_FIELD(contactEffectHeight, kFieldPublic)
    VORPEX_FIELD(bodyCollider, kFieldPublic)
    VORPEX_FIELD(externalRigidbody, kFieldPublic)
    VORPEX_FIELD(ignoresSeparation, kFieldPublic)
    VORPEX_FIELD(savedMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extra, kFieldPublic)
    VORPEX_FIELD(sliding, kFieldPublic)
    VORPEX_FIELD(marked, kFieldPublic)
    VORPEX_METHOD(get_Speed)
    VORPEX_METHOD(set_Speed)
VORPEX_END_CLASS()

