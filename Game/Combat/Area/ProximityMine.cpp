/*
 * Waits for an enemy to touch it or for its fuse to run out, then either explodes after a delay or
 * fades away. Setup loads the values for the current level; Update and OnTriggerEnter decide when
 * to act. Detonate sets the exploded flag and starts two coroutines side by side: one waits and
 * deals the blast, the other only speeds up the animation over the same delay. The blast routine
 * ends by destroying the object, and so does a fade that is allowed to run.
 */
#include "Game/Combat/Area/ProximityMine.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/SkillDamage.h"

#include "Game/Combat/Area/AreaFalloff.h"
#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/World/AttractionField.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;
} // namespace

void ProximityMine::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The animation speed reached at the end of the detonation delay; SpeedUpRoutine climbs to it
    // from 1.
    detonationAnimSpeed = 24.0f;
    fadeDuration = 0.4f;
}

void ProximityMine::Setup(CappedPlacementSkill* from)
{
    settings = from;
    // The index counts from 0 while LevelValue is given a level counted from 1, so index 0 asks
    // for level 1.
    const int32_t index = from->MineLevelIndex();
    innerRadius = LevelValue(index + 1, from->innerRadiusLevel1, from->innerRadiusLevel2, from->innerRadiusLevel3);
    outerRadius = LevelValue(index + 1, from->outerRadiusLevel1, from->outerRadiusLevel2, from->outerRadiusLevel3);
    fullDamage = LevelValue(index + 1, from->fullDamageLevel1, from->fullDamageLevel2, from->fullDamageLevel3);
    minDamage = LevelValue(index + 1, from->minDamageLevel1, from->minDamageLevel2, from->minDamageLevel3);
    detonationDelay = from->detonationDelay;
    // One radius drives both the trigger and the indicator, so the ring shown matches the reach
    // that sets the mine off.
    const float r = from->triggerRadius;
    if (Object::op_Implicit(triggerCollider))
        triggerCollider->set_radius(r);
    if (Object::op_Implicit(rangeIndicator))
        rangeIndicator->get_transform()->set_localScale(Vector3(r, r, 1.0f));
    // A fuse of 0 or less never counts down in Update, so such a mine does not expire and waits
    // for an enemy.
    fuseTime = from->fuseTime;
}

void ProximityMine::Update()
{
    if (fuseTime <= 0.0f)
        return;
    fuseTime -= NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor();
    // Passing below zero happens once per fuse: 0.01 left and a step of 0.02 gives -0.01, and from
    // the next frame the first test returns early.
    if (fuseTime >= 0.0f)
        return;
    if (settings != nullptr && settings->detonateOnExpiry)
        Detonate();
    else
        Dismiss();
}

void ProximityMine::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!exploded && Object::op_Implicit(other) && other->CompareTag(NewString(Names::kEnemyTag)))
        Detonate();
}

void ProximityMine::Detonate()
{
    // The fuse goes on counting after an enemy has set the mine off, so expiry can call this a
    // second time; the flag keeps it to one blast.
    if (exploded)
        return;
    if (Object::op_Implicit(animator))
        animator->SetTrigger(NewString(kDetonateTrigger));
    GameAudioManager::PlaySound(NewString(kArmSound));
    // The coroutines run on this object, so none is started once it is gone.
    if (!Object::op_Implicit(get_gameObject()))
        return;
    exploded = true;
    StartCoroutine(DetonationRoutine());
    StartCoroutine(SpeedUpRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ProximityMine::DetonationRoutine()
{
    NuvraEngine::Transform* own = get_transform();
    // The lure is placed before the wait, so it is out during the delay. Without lure settings it
    // still appears, just not configured from here.
    if (Object::op_Implicit(lurePrefab))
    {
        auto* lure = NuvraEngine::CheckedCast<NuvraEngine::GameObject>(
            Object::Instantiate(lurePrefab, own->get_position(), own->get_rotation()));
        AttractionField* field = lure != nullptr ? lure->GetComponent<AttractionField>() : nullptr;
        if (Object::op_Implicit(field) && settings != nullptr && settings->lure != nullptr)
            field->Configure(settings->lure);
    }
    co_yield ScreenTimeUtil::WaitGameSeconds(detonationDelay);
    // Read after the wait, so the blast is centred on where the mine stands at that moment.
    const Vector3 centre = own->get_position();
    if (EffectSpawner* spawner = EffectSpawner::get_Instance();
        spawner != nullptr && Object::op_Implicit(explosionEffect))
        spawner->Spawn(explosionEffect, nullptr, centre, Quaternion::get_identity(), kEffectLifetime);
    GameAudioManager::PlaySound(NewString(kExplosionSound));
    // Without settings the three flags fall back to false and the blast still goes ahead.
    const bool heavy = settings != nullptr && settings->heavy;
    const bool bigShake = settings != nullptr && settings->bigShake;
    const bool knockback = settings != nullptr && settings->knockback;
    const HitData hit =
        HitData::Make(bigShake, knockback, heavy, true, nullptr, NewString(kHitSource), false, 0.0f, Vector3());
    // Each enemy's damage comes from DamageFor, which measures from the mine's transform, so the
    // object must outlive this call.
    killCount += HitEnemiesAround(centre, outerRadius, hit, [this](NuvraEngine::Transform* body) { return DamageFor(body); },
                                  kKillTotalStatistic);
    ProgressTracker::SetStat(NewString(kKillStatistic), killCount, 0);
    // Props get a plainer hit than enemies do: no shake, knockback or heavy flag, and no source
    // name.
    PropHitReceiver::HitPropsAround(centre, outerRadius,
                                    HitData::Make(false, false, false, true, nullptr, nullptr, false, 1.0f, Vector3()));
    Remove();
}

// Accumulates the share of the delay that has passed. With a delay of 2, a frame of 0.02 and a
// time factor of 1, each frame adds 0.01; halfway through, the default end speed of 24 gives 12.5.
// It touches nothing but the animator, so the blast does not depend on it.
Nuvra::Vorpex::ManagedEnumerator ProximityMine::SpeedUpRoutine()
{
    float s = 0.0f;
    while (s < 1.0f)
    {
        co_yield nullptr;
        // A delay of 0 or less has nothing to speed through.
        s = detonationDelay > 0.0f ? s + NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor() / detonationDelay : 1.0f;
        if (Object::op_Implicit(animator))
            animator->set_speed(NuvraEngine::Mathf::Lerp(1.0f, detonationAnimSpeed, s));
    }
}

void ProximityMine::Dismiss() { StartCoroutine(FadeOut()); }

void ProximityMine::Remove() { Object::Destroy(get_gameObject()); }

Nuvra::Vorpex::ManagedEnumerator ProximityMine::FadeOut()
{
    // When this is set nothing fades and nothing is removed: the mine stays where it is.
    if (keepAfterFade)
        co_return;
    // Starts at one frame's time, so the first pass already shows some fading. A fade duration
    // shorter than that skips the loop, and the mine is removed at once.
    float elapsed = NuvraEngine::Time::get_deltaTime();
    NuvraEngine::Renderer* first =
        renderers != nullptr && renderers->GetCount() > 0 ? (*renderers)[0] : nullptr;
    // The first renderer's colour stands for all of them, with white when it cannot be read. Only
    // alpha changes afterwards: from 0.8 it is 0.4 halfway through.
    const NuvraEngine::Color c0 = Object::op_Implicit(first) && colorProperty != nullptr
                                      ? first->get_material()->GetColor(colorProperty)
                                      : NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    while (elapsed <= fadeDuration)
    {
        const float t = elapsed / fadeDuration;
        const NuvraEngine::Color c(c0.r, c0.g, c0.b, NuvraEngine::Mathf::Lerp(c0.a, 0.0f, t));
        for (int32_t index = 0; renderers != nullptr && colorProperty != nullptr && index < renderers->GetCount(); ++index)
        {
            if (Object::op_Implicit((*renderers)[index]))
                (*renderers)[index]->get_material()->SetColor(colorProperty, c);
        }
        // The animation slows to a stop in step with the fade.
        if (Object::op_Implicit(animator))
            animator->set_speed(NuvraEngine::Mathf::Lerp(1.0f, 0.0f, t));
        co_yield nullptr;
        // Plain frame time, unlike the fuse, so the player's time factor does not stretch the
        // fade.
        elapsed += NuvraEngine::Time::get_deltaTime();
    }
    Remove();
}

// Measures the full distance, height included, where the lobbed bomb ignores height. The attack
// factor is read at the blast and scales the minimum damage too: with radii 1 and 3 and damage 30
// to 10, a distance of 2 gives 20, and a factor of 1.5 makes it 30.
float ProximityMine::DamageFor(NuvraEngine::Transform* target)
{
    const float d = Vector3::Distance(get_transform()->get_position(), target->get_position());
    return AreaFalloff(d, innerRadius, outerRadius, static_cast<float>(fullDamage), static_cast<float>(minDamage)) *
           AttackFactorOf(RunPlayer());
}
} // namespace Game

// Update and OnTriggerEnter are registered for the engine to call; the remaining methods are
// reached from C++.
VORPEX_BEGIN_CLASS(Game::ProximityMine, "Game", "ProximityMine", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(detonationAnimSpeed, kFieldPublic)
    VORPEX_FIELD(renderers, kFieldPublic)
    VORPEX_FIELD(colorProperty, kFieldPublic)
    VORPEX_FIELD(fadeDuration, kFieldPublic)
    VORPEX_FIELD(lurePrefab, kFieldPublic)
    VORPEX_FIELD(explosionEffect, kFieldPublic)
    VORPEX_FIELD(rangeIndicator, kFieldPublic)
    VORPEX_FIELD(innerRadius, kFieldPublic)
    VORPEX_FIELD(outerRadius, kFieldPublic)
    VORPEX_FIELD(fullDamage, kFieldPublic)
    VORPEX_FIELD(minDamage, kFieldPublic)
    VORPEX_FIELD(detonationDelay, kFieldPublic)
    VORPEX_FIELD(keepAfterFade, kFieldPublic)
    VORPEX_FIELD(killCount, kFieldPublic)
    VORPEX_FIELD(triggerCollider, kFieldPublic)
    VORPEX_FIELD(settings, kFieldPublic)
    VORPEX_FIELD(fuseTime, kFieldPublic)
    VORPEX_FIELD(exploded, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
