/*
 * Drives an enemy's hazard through a cycle of picking a size, easing toward it and picking again.
 * Start finds the owner through the parent transform, detaches from it and makes the first pick;
 * from then on Update follows the owner and moves the scale. PickTargetSize and Update share
 * targetScale, lerpT and soundReady: the pick restarts the easing and may use up the grow sound,
 * and Update gives the sound back after a cooldown. Touch damage runs apart from this cycle,
 * through the trigger callback.
 */
#include "Game/Enemies/Hazards/PulsingHazard.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Random;
using NuvraEngine::Vector3;

namespace
{
// The object test comes first, so get_IsDead is not called on a missing enemy.
bool OwnerAlive(EnemyCharacter* owner) { return NuvraEngine::Obj<EnemyCharacter>(owner) && !owner->get_IsDead(); }
} // namespace

void PulsingHazard::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Both fields are registered as not serialized, so these constants, not saved component data,
    // supply their values.
    soundCooldown = 4.0f;
    minGrowthForSound = 1.0f;
}

void PulsingHazard::Start()
{
    cachedTransform = get_transform();
    NuvraEngine::Transform* parent = cachedTransform->get_parent();
    // The owner must be read before the reparenting below, while the enemy is still the parent.
    // Only the direct parent is searched.
    owner = Object::op_Implicit(parent) ? parent->GetComponent<EnemyCharacter>() : nullptr;
    cachedTransform->set_parent(Object::op_Implicit(parent) ? parent->get_parent() : nullptr);
    const float size = Random::Range(sizeRange.x, sizeRange.y);
    cachedTransform->set_localScale(Vector3(size, size, size));
    PickTargetSize();
}

void PulsingHazard::PickTargetSize()
{
    const float first = Random::Range(sizeRange.x, sizeRange.y);
    const float second = Random::Range(sizeRange.x, sizeRange.y);
    // A weighted mean in which the first roll counts double, so the result stays inside sizeRange.
    // Rolls of 1 and 4 give (1 + 2) / 1.5 = 2.
    const float size = (first + 0.5f * second) / 1.5f;
    // A zero target marks the first pick, which may therefore sound without waiting for the
    // cooldown.
    if (targetScale == 0.0f)
        soundReady = true;
    lerpT = 0.0f;
    targetScale = size * sizeFactor;
    const float current = cachedTransform->get_localScale().x;
    // Growth is measured from the present scale. With the threshold at 1, going from 2 to 3.5
    // plays the sound and going from 2 to 2.8 does not.
    if (soundReady && current < targetScale && targetScale - current > minGrowthForSound)
    {
        SoundFacade::Play(growSound, false);
        soundReady = false;
    }
}

void PulsingHazard::Update()
{
    if (!OwnerAlive(owner))
    {
        Object::Destroy(get_gameObject());
        // Destroy does not end this call, so the return keeps the code below from using a dead or
        // missing owner.
        return;
    }
    if (NuvraEngine::Transform* body = owner->get_BodyTransform(); Object::op_Implicit(body))
        cachedTransform->set_position(body->get_position());
    if (NuvraEngine::Mathf::Abs(cachedTransform->get_localScale().x - targetScale) < 0.1f)
        PickTargetSize();
    const float dt = NuvraEngine::Time::get_deltaTime();
    lerpT += dt * growSpeed;
    // The start value is the current scale, not the scale at the pick, so the motion speeds up as
    // lerpT grows. From 1 toward 3, lerpT 0.1 gives 1.2, then 0.2 gives 1.56.
    const float size = NuvraEngine::Mathf::Lerp(cachedTransform->get_localScale().x, targetScale, lerpT);
    cachedTransform->set_localScale(Vector3(size, size, size));
    if (spin)
    {
        Vector3 angles = cachedTransform->get_localEulerAngles();
        angles.y += dt * spinSpeed;
        cachedTransform->set_localEulerAngles(angles);
    }
    if (!soundReady)
    {
        cooldownTimer += dt;
        if (cooldownTimer > soundCooldown)
        {
            cooldownTimer = 0.0f;
            soundReady = true;
        }
    }
}

int32_t PulsingHazard::GetDamage() { return PlayerHazardRules::DamageOrOne(damageByDifficulty); }

void PulsingHazard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!PlayerHazardRules::IsPlayer(other))
        return;
    // The enemy can be gone before the next Update notices, in which case the touch still hurts,
    // without the bonus.
    const int32_t bonus = NuvraEngine::Obj<EnemyCharacter>(owner) ? owner->get_BonusDamage() : 0;
    if (PlayerHazardRules::Hurt(GetDamage() + bonus, Nuvra::Vorpex::NewString(kDamageSource), owner))
        SoundFacade::Play(hitSound, false);
}

// Cuts a grow sound that would otherwise play on after the hazard is gone.
void PulsingHazard::OnDestroy() { SoundFacade::Stop(growSound); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PulsingHazard, "Game", "PulsingHazard", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(growSpeed, kFieldPublic)
    VORPEX_FIELD(sizeRange, kFieldPublic)
    VORPEX_FIELD(sizeFactor, kFieldPublic)
    VORPEX_FIELD(spin, kFieldPublic)
    VORPEX_FIELD(spinSpeed, kFieldPublic)
    VORPEX_FIELD(damageByDifficulty, kFieldPublic)
    VORPEX_FIELD(growSound, kFieldPublic)
    VORPEX_FIELD(soundCooldown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(minGrowthForSound, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitSound, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lerpT, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(soundReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cooldownTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(PickTargetSize)
    VORPEX_METHOD(GetDamage)
VORPEX_END_CLASS()
