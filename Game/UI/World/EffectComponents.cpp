/*
 * Four independent components that share no state. The material curve recomputes its value each
 * frame from a stored start time, the activator works through coroutines started by name, and the
 * spawner does its work once in Start. The hit zone needs Init first, because its trigger handlers
 * send the hit built there; interval then decides whether entering or staying counts, and Expire
 * ends the zone.
 */
#include "Game/UI/World/EffectComponents.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

// --- UnscaledMaterialCurve --------------------------------------------------------

void UnscaledMaterialCurve::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    unusedValue = 2.0f;
}

void UnscaledMaterialCurve::Awake()
{
    curveRenderer = GetComponent<NuvraEngine::Renderer>();
}

void UnscaledMaterialCurve::OnEnable()
{
    // Each enable restarts the curve from time 0; unscaled time keeps it running while the game's
    // time scale is 0.
    startTime = Time::get_unscaledTime();
}

void UnscaledMaterialCurve::OnDisable()
{
    Write(0.0f);
}

void UnscaledMaterialCurve::Write(float value)
{
    if (Object::op_Implicit(curveRenderer))
        curveRenderer->get_material()->SetFloat(NewString(kProperty), value);
}

void UnscaledMaterialCurve::Update()
{
    if (curve == nullptr)
        return;
    // A zero duration would give an infinite or NaN time: the curve's end.
    const float elapsed = Time::get_unscaledTime() - startTime;
    // With duration 2, half a second after enabling, the curve is read at 0.25. Nothing stops at
    // 1: later frames pass larger values, and the curve's own handling past its end decides the
    // result.
    Write(curve->Evaluate(duration > 0.0f ? elapsed / duration : 1.0f));
}

// --- DelayedEffectActivator -------------------------------------------------------

Nuvra::Vorpex::ManagedEnumerator DelayedEffectActivator::StartRoutine()
{
    co_yield nullptr;
    if (!Object::op_Implicit(target))
        co_return;
    // Collected before the target is hidden, with true so that inactive children count too; the
    // loop setting below is then applied while the target is already off.
    particles = target->GetComponentsInChildren<NuvraEngine::ParticleSystem>(true);
    target->SetActive(false);
    // The string has to match the method name registered below, so renaming FirstActivation means
    // changing both.
    StartCoroutine(NewString(kFirstRoutine));
    for (int32_t index = 0; particles != nullptr && index < particles->GetLength(); ++index)
        (*particles)[index]->set_loop(loop);
    // Both waits begin in this same frame, so secondDelay counts from the hiding and not from the
    // first activation: delays of 1 and 3 bring the target back at 1 s and replay it at 3 s.
    if (secondPass)
        StartCoroutine(NewString(kSecondRoutine));
}

Nuvra::Vorpex::ManagedEnumerator DelayedEffectActivator::FirstActivationBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(firstDelay);
    if (Object::op_Implicit(target))
    {
        target->SetActive(true);
        ++activations;
    }
}

Nuvra::Vorpex::ManagedEnumerator DelayedEffectActivator::SecondActivationBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(secondDelay);
    if (Object::op_Implicit(target))
    {
        // Off for a moment first, so the effect plays again from its start.
        target->SetActive(false);
        target->SetActive(true);
        ++activations;
    }
}

// --- UpgradeHitZone ---------------------------------------------------------------

void UpgradeHitZone::Init(LeveledUpgrade* upgrade)
{
    if (upgrade == nullptr)
        return;
    // Damage is worked out once here and stored in the hit, so later changes to the player don't
    // reach a zone already set up.
    const float damage = static_cast<float>(ScaledDamage(RunPlayer(), upgrade->GetLevelValue()));
    hit = HitData::Make(upgrade->bigShake, upgrade->knockback, upgrade->heavy, true,
                        upgrade->pushback,
                        NewString(kEffectName), false, damage, Vector3(0.0f, 0.0f, 0.0f));
    levelValue = static_cast<float>(upgrade->GetLevelValue());
    // Replaces any value set on the prefab; with lingerLevel 3, a level 2 upgrade leaves nothing
    // behind and level 3 does.
    linger = upgrade->level >= lingerLevel;
}

void UpgradeHitZone::Expire()
{
    if (linger && Object::op_Implicit(lingeringChild))
    {
        lingeringChild->SetActive(true);
        // Moved out to the zone's own parent first, because destroying the zone takes its children
        // with it; the child then lasts 2 more seconds through its own delayed Destroy.
        lingeringChild->get_transform()->set_parent(get_transform()->get_parent());
        Object::Destroy(lingeringChild, kLingerLife);
    }
    Object::Destroy(get_gameObject());
}

namespace
{
// Turns a collider into a living enemy or null. The live check comes first so that the calls after
// it have a valid collider. The enemy is looked up through the parents, so a collider on a child
// object counts, while trigger colliders, other tags and dead enemies give null.
EnemyCharacter* EnemyOf(NuvraEngine::Collider* other)
{
    if (!Object::op_Implicit(other) || other->get_isTrigger() || !other->CompareTag(NewString(Names::kEnemyTag)))
        return nullptr;
    auto* enemy = other->GetComponentInParent<EnemyCharacter>();
    return Obj<EnemyCharacter>(enemy) && !enemy->get_IsDead() ? enemy : nullptr;
}
} // namespace

void UpgradeHitZone::OnTriggerEnter(NuvraEngine::Collider* other) { OnEnter(other); }
void UpgradeHitZone::OnTriggerStay(NuvraEngine::Collider* other) { OnStay(other); }

void UpgradeHitZone::OnEnter(NuvraEngine::Collider* other)
{
    // A positive interval leaves the work to OnStay; with interval 0 OnStay returns at once and
    // only entry hits.
    if (interval > 0.0f)
        return;
    EnemyCharacter* enemy = EnemyOf(other);
    if (enemy == nullptr)
        return;
    GameAudioManager::PlaySound(NewString(kHitSound));
    enemy->TakeHit(hit);
}

void UpgradeHitZone::OnStay(NuvraEngine::Collider* other)
{
    // Acts on even frames, such as 100 and 102, and not at all in mode 1, where a positive
    // interval leaves the zone with no hits.
    if (interval == 0.0f || Time::get_frameCount() % 2 != 0 || mode == 1)
        return;
    EnemyCharacter* enemy = EnemyOf(other);
    if (enemy == nullptr)
        return;
    GameAudioManager::PlaySound(NewString(kHitSound));
    System::String* name = NewString(kEffectName);
    // One name is used to find, end and register the effect, so the three must change together;
    // the sound above has played whichever branch is taken.
    if (enemy->FindTimedEffect(name) != nullptr)
    {
        enemy->EndTimedEffect(name);
        return;
    }
    enemy->RegisterHitEffect(PeriodicHitEffect::New(name, hit, interval, kEffectInterval), false, false);
}

// --- PrefabSpawner ----------------------------------------------------------------

void PrefabSpawner::Start()
{
    if (!Object::op_Implicit(prefab))
        return;
    Object* made = Object::Instantiate(prefab);
    auto* copy = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(made);
    if (copy == nullptr)
        return;
    NuvraEngine::Transform* placed = copy->get_transform();
    // Parent first: the resets below are local, so they are measured from this object when
    // parented and from the scene's origin when not.
    if (parentToSelf)
        placed->set_parent(get_transform());
    if (resetPosition)
        placed->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    if (resetRotation)
        placed->set_localRotation(NuvraEngine::Quaternion::get_identity());
    if (resetScale)
        placed->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UnscaledMaterialCurve, "Game", "UnscaledMaterialCurve", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(unusedValue, kFieldPublic)
    VORPEX_FIELD(curve, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(curveRenderer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DelayedEffectActivator, "Game", "DelayedEffectActivator", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(firstDelay, kFieldPublic)
    VORPEX_FIELD(loop, kFieldPublic)
    VORPEX_FIELD(secondPass, kFieldPublic)
    VORPEX_FIELD(secondDelay, kFieldPublic)
    VORPEX_FIELD(particles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(activations, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(FirstActivation)
    VORPEX_METHOD(SecondActivation)
    VORPEX_METHOD(StopAll)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeHitZone, "Game", "UpgradeHitZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lingeringChild, kFieldPublic)
    VORPEX_FIELD(linger, kFieldPublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(levelValue, kFieldPublic)
    VORPEX_FIELD(lingerLevel, kFieldPublic)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(Expire)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PrefabSpawner, "Game", "PrefabSpawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(resetPosition, kFieldPublic)
    VORPEX_FIELD(resetRotation, kFieldPublic)
    VORPEX_FIELD(resetScale, kFieldPublic)
    VORPEX_FIELD(parentToSelf, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
