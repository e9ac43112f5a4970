/*
 * Runs three independent world behaviours: a single delayed buff for nearby enemies, a carrier
 * that takes riders along, and a spawner on a random timer. The buff goes from Start through
 * BurstRoutine, which waits, to Burst, which does the work once. The carrier makes riders children
 * of its own transform, so moving itself in Update moves them too. The spawner's Start has to set
 * its interval and cached transform before Update uses them.
 */
#include "Game/Enemies/World/EnemyWorldComponents.h"

#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

Nuvra::Vorpex::ManagedEnumerator EnemyDamageBuffBurst::BurstRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(buffDelay);
    Burst();
}

int32_t EnemyDamageBuffBurst::Burst()
{
    const Vector3 at = get_transform()->get_position();
    auto* near = Checked(EntityRegistry::get_Instance())->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, buffRadius);
    // Without a difficulty table the bonus is 0, yet both effects are still registered, so the
    // enemies get the aura with no added damage.
    const int32_t bonus = bonusByDifficulty.intByDifficulty != nullptr ? bonusByDifficulty.GetValue() : 0;
    int32_t count = 0;
    // The null test sits in the loop condition, so a missing result list gives a count of 0 and
    // not an error.
    for (int32_t index = 0; near != nullptr && index < near->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*near)[index];
        if (!NuvraEngine::Obj<EnemyCharacter>(enemy))
            continue;
        // Each enemy gets effect objects of its own, and both take the same buffDuration, so bonus
        // and aura are set to last equally long.
        enemy->RegisterHitEffect(DamageBonusEffect::New(NewString(kBonusEffectName), kTimed, bonus, buffDuration), true,
                                 true);
        enemy->RegisterHitEffect(
            AttachedPrefabEffect::New(NewString(kAuraEffectName), auraPrefab, true, false, buffDuration), true, true);
        ++count;
    }
    return count;
}

void TaggedRiderCarrier::Update()
{
    // Copies the position alone; the carrier keeps its own rotation whichever way followTarget
    // turns.
    get_transform()->set_position(Checked(followTarget)->get_transform()->get_position());
}

void TaggedRiderCarrier::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // The collider is tested before its tag is read, as CompareTag is called on it.
    if (Object::op_Implicit(other) && other->CompareTag(NewString(kRiderTag)))
        other->get_transform()->set_parent(get_transform());
}

void TaggedRiderCarrier::OnTriggerExit(NuvraEngine::Collider* other)
{
    // The parent is cleared whatever it is at that moment: a parent the rider had before it
    // stepped on is not restored.
    if (Object::op_Implicit(other) && other->CompareTag(NewString(kRiderTag)))
        other->get_transform()->set_parent(nullptr);
}

void RandomIntervalSpawner::Start()
{
    cachedTransform = get_transform();
    // The first interval is drawn here, so the first spawn waits as well: with a range of (2, 5)
    // it comes 2 to 5 seconds after Start.
    interval = NuvraEngine::Random::Range(intervalRange.x, intervalRange.y);
    timer = 0.0f;
}

void RandomIntervalSpawner::Update()
{
    timer += NuvraEngine::Time::get_deltaTime();
    if (timer < interval)
        return;
    // The timer restarts from zero and drops the overshoot: an interval of 2.0 reached at 2.03
    // does not carry the 0.03 into the next one.
    timer = 0.0f;
    interval = NuvraEngine::Random::Range(intervalRange.x, intervalRange.y);
    // The position is read at spawn time, so a moving spawner drops its objects along its way. The
    // identity rotation ignores how the spawner itself is turned.
    Object::Instantiate(spawnPrefab, cachedTransform->get_position(), NuvraEngine::Quaternion::get_identity());
}
} // namespace Game

// Start is the one method listed for Vorpex; BurstRoutine and Burst are reached from it by plain
// C++ calls.
VORPEX_BEGIN_CLASS(Game::EnemyDamageBuffBurst, "Game", "EnemyDamageBuffBurst", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(buffDuration, kFieldPublic)
    VORPEX_FIELD(bonusByDifficulty, kFieldPublic)
    VORPEX_FIELD(buffRadius, kFieldPublic)
    VORPEX_FIELD(buffDelay, kFieldPublic)
    VORPEX_FIELD(auraPrefab, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TaggedRiderCarrier, "Game", "TaggedRiderCarrier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(followTarget, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(OnTriggerStay)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RandomIntervalSpawner, "Game", "RandomIntervalSpawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(spawnPrefab, kFieldPublic)
    VORPEX_FIELD(intervalRange, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(interval, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyWorldMarkerA, "Game", "EnemyWorldMarkerA", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyWorldMarkerB, "Game", "EnemyWorldMarkerB", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyWorldMarkerC, "Game", "EnemyWorldMarkerC", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
