/*
 * Runs a damage field as a coroutine on the player. Use replaces the previous field and starts
 * FieldRoutine, which clones the field object, adds up player time and calls Pulse on the spot
 * where the cast was made. Pulse hits the enemies within the radius and, from the slow level,
 * slows them. The routine writes fieldElapsed and Pulse reads it to pick the boss's resistance, so
 * the two depend on running together.
 */
#include "Game/Combat/Skills/Area/PulseFieldSkill.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

constexpr const char* kCastSound = "pulse_field_cast";
constexpr const char* kHitSound = "pulse_field_hit";
constexpr const char* kHitSource = "PulseField";
constexpr const char* kSlowName = "PulseFieldSlow";
constexpr int32_t kBossKind = 3;

// The boss's resistance for the part of the field's life that has passed.
float BossResistance(float elapsed, float duration)
{
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(balance))
        return 0.0f;
    // With a duration of 9, the first value holds below 2.9997, the second below 5.9994 and the
    // last from there on. Without balance settings the result is 0.
    if (elapsed < duration * 0.3333f)
        return balance->BossSlowResistFirst;
    if (elapsed < duration * 0.6666f)
        return balance->BossSlowResistSecond;
    return balance->BossSlowResistLast;
}
} // namespace

NuvraEngine::GameObject* PulseFieldSkill::GetFieldPrefab()
{
    // Level 3 alone has its own prefab; any other level uses fieldPrefab.
    return level == 3 ? AreaSkills::RequirePrefab(fieldPrefabLevel3, "fieldPrefabLevel3")
                      : AreaSkills::RequirePrefab(fieldPrefab, "fieldPrefab");
}

float PulseFieldSkill::GetPulseDamage()
{
    // Pulse asks for this at each pulse, so a multiplier that changes while the field stands
    // counts from the next pulse.
    return static_cast<float>(LevelValue(level, pulseDamageLevel1, pulseDamageLevel2, pulseDamageLevel3)) *
           AreaSkills::AttackMultiplier(this);
}

void PulseFieldSkill::Use()
{
    GameAudioManager::StopSound(NewString(ActionSounds::kAbilityAimLoop));
    GameAudioManager::PlaySound(NewString(kCastSound));
    LeveledUpgrade::Use();
    // Checked before the old field goes, so a failing cast leaves it be.
    GetFieldPrefab();
    if (blastOnCast)
        BlastObstacles();
    if (NuvraEngine::Object::op_Implicit(fieldInstance))
        NuvraEngine::Object::Destroy(fieldInstance);
    // Without this stop the old routine would go on pulsing at its own centre, and both routines
    // would add to the one fieldElapsed.
    if (fieldRoutine != nullptr)
        player->StopCoroutine(fieldRoutine);
    // The routine belongs to the player, not to the field object, so destroying that object does
    // not stop the pulses.
    fieldRoutine = player->StartCoroutine(FieldRoutine());
}

void PulseFieldSkill::End()
{
    LeveledUpgrade::End();
    if (NuvraEngine::Object::op_Implicit(fieldInstance))
        NuvraEngine::Object::Destroy(fieldInstance);
}

void PulseFieldSkill::BlastObstacles()
{
    // Props take a fixed damage of 1, whatever the level or attack multiplier, with guard break as
    // the one flag set.
    const HitData hit = HitData::Make(false, false, false, true, nullptr, nullptr, false, 1.0f, Vector3(0.0f, 0.0f, 0.0f));
    PropHitReceiver::HitPropsAround(player->get_BodyTransform()->get_position(), fieldRadius, hit);
}

void PulseFieldSkill::Pulse(Vector3 centre)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(registry))
        return;
    // The search is made anew for each pulse, so enemies that walk in or out between pulses are
    // counted correctly. A null list is caught by the loop's condition.
    auto* enemies = registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, fieldRadius);
    HitData hit = AreaSkills::SkillHit(this, GetPulseDamage(), NewString(kHitSource));
    // SkillHit leaves the origin at zero. It is set to where the player stands now, which may be
    // away from the field's centre.
    hit.origin = player->get_BodyTransform()->get_position();
    // The count is read again at every step: a hit may change the list.
    for (int32_t at = 0; enemies != nullptr && at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        if (!NuvraEngine::Object::op_Implicit(enemy))
            continue;
        enemy->TakeHit(hit);
        GameAudioManager::PlaySound(NewString(kHitSound));
        // With slowLevel 2, a level 1 field deals its damage and goes on to the next enemy.
        if (level < slowLevel)
            continue;
        float factor = slowFactor;
        // Enemies without settings are treated as ordinary ones and get the plain slowFactor.
        if (enemy->settings != nullptr && enemy->settings->kind == kBossKind)
        {
            const float resistance = BossResistance(fieldElapsed, fieldDuration);
            factor = factor + (1.0f - factor) * (1.0f - resistance);
            // A boss's factor can differ from one pulse to the next, so the running slow is ended
            // before the new one is registered under the same name.
            enemy->EndTimedEffect(NewString(kSlowName));
        }
        enemy->RegisterHitEffect(SlowEffect::New(NewString(kSlowName), true, factor, slowDuration), true, true);
    }
}

Nuvra::Vorpex::ManagedEnumerator PulseFieldSkill::FieldRoutine()
{
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // Copied once: the field stays here when the player walks on.
    const Vector3 centre = body->get_position();
    // A clone that is not a game object leaves the field without an object.
    NuvraEngine::Object* clone = NuvraEngine::Object::Instantiate(GetFieldPrefab(), centre, body->get_rotation());
    fieldInstance = clone != nullptr && clone->GetScriptingClass()->IsSubclassOf(NuvraEngine::GameObject::VorpexClass())
                        ? static_cast<NuvraEngine::GameObject*>(clone)
                        : nullptr;
    fieldElapsed = 0.0f;
    float t = 0.0f;
    // Starts full so that the first pulse does not wait a whole interval. With an interval of 0.5
    // and a first step of 0.02 it reaches 0.52, pulses once and keeps 0.02 towards the next.
    float accumulator = pulseInterval;
    PlayerCharacter* caster = player;
    while (true)
    {
        // Tested before the next step is added, so pulses that fell due in the step that reached
        // the duration have already been made.
        if (t >= fieldDuration)
        {
            if (NuvraEngine::Object::op_Implicit(fieldInstance))
                NuvraEngine::Object::Destroy(fieldInstance);
            co_return;
        }
        // A time factor of 0 freezes the field: neither its age nor its pulses advance.
        const float dt = NuvraEngine::Time::get_deltaTime() * caster->get_TimeFactor();
        t += dt;
        accumulator += dt;
        // Advances in step with t, but as a member, so that Pulse can see the field's age.
        fieldElapsed += dt;
        co_yield nullptr;
        // An accumulator exactly at the interval waits for the next frame.
        while (accumulator > pulseInterval)
        {
            Pulse(centre);
            accumulator -= pulseInterval;
        }
    }
}
} // namespace Game

// The last three fields are run-time state and are flagged as not serialized.
VORPEX_BEGIN_CLASS(Game::PulseFieldSkill, "Game", "PulseFieldSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(fieldPrefab, kFieldPublic)
    VORPEX_FIELD(fieldPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(blastOnCast, kFieldPublic)
    VORPEX_FIELD(pulseDamageLevel1, kFieldPublic)
    VORPEX_FIELD(pulseDamageLevel2, kFieldPublic)
    VORPEX_FIELD(pulseDamageLevel3, kFieldPublic)
    VORPEX_FIELD(pulseInterval, kFieldPublic)
    VORPEX_FIELD(fieldDuration, kFieldPublic)
    VORPEX_FIELD(fieldRadius, kFieldPublic)
    VORPEX_FIELD(slowLevel, kFieldPublic)
    VORPEX_FIELD(slowFactor, kFieldPublic)
    VORPEX_FIELD(slowDuration, kFieldPublic)
    VORPEX_FIELD(fieldInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fieldRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fieldElapsed, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
