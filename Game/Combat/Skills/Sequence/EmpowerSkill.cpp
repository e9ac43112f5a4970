/*
 * Runs one empowered state from cast to clean-up. Use places the aura, switches the player into
 * empowered mode and starts EmpowerRoutine, which counts elapsed up to the level's duration and
 * then calls Finish for the end sound and End. A direct call to End skips the blast and the end
 * sound. The aura pointer doubles as the identity of the running state, so a routine whose aura
 * has been replaced or cleared stops quietly.
 */
#include "Game/Combat/Skills/Sequence/EmpowerSkill.h"

#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Sequence/EmpowerAura.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

void EmpowerSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    endValue = 0.3f;
}

float EmpowerSkill::GetDuration() { return LevelValue(level, durationLevel1, durationLevel2, durationLevel3); }

int32_t EmpowerSkill::GetAuraDamage()
{
    return ScaledDamage(player, LevelValue(level, auraDamageLevel1, auraDamageLevel2, auraDamageLevel3));
}

// With a duration of 8 and 2 elapsed this gives 0.75. A zero or negative duration gives 0 instead
// of being divided by.
float EmpowerSkill::GetFill()
{
    const float duration = GetDuration();
    return duration > 0.0f ? 1.0f - elapsed / duration : 0.0f;
}

Vector3 EmpowerSkill::GetBarAnchor()
{
    return player->get_BodyTransform()->get_position() + Vector3(0.0f, barHeight, 0.0f);
}

void EmpowerSkill::Use()
{
    LeveledUpgrade::Use();
    // A cast during a running state skips this block, so no second aura or routine appears; the
    // reset of elapsed below is what restarts the routine's count.
    if (!active)
    {
        End();
        GameObject* prefab = level >= 3 ? auraPrefabLevel3 : auraPrefab;
        NuvraEngine::Transform* body = player->get_BodyTransform();
        GameObject* placed = Place(prefab, body->get_position(), body->get_rotation());
        EmpowerAura* auraComponent = RequireComponent<EmpowerAura>(placed);
        // Parenting makes the aura, and with it the centre of its pulses, follow the body.
        placed->get_transform()->set_parent(body);
        auraComponent->Init(this);
        // Set before StartCoroutine below, because the routine remembers this pointer in its first
        // step.
        aura = placed;
        player->EnterEmpoweredMode(attackValue);
        active = true;
        // The countdown shows on the UI's bar panel when it has one; the
        // skill keeps it on a gauge of its own aura otherwise.
        GameObject* panel = GetUiServices().GetOrCreatePanelObject(NewString(kPanelName));
        bar = panel != nullptr ? panel->GetComponent<TimedGauge>() : nullptr;
        // Also reached when the panel exists but carries no gauge. EmpowerRoutine needs a live
        // bar, as it leaves its loop without one.
        if (!NuvraEngine::Object::op_Implicit(bar))
            bar = placed->AddComponent<TimedGauge>();
        player->StartCoroutine(EmpowerRoutine());
    }
    elapsed = 0.0f;
    if (NuvraEngine::Object::op_Implicit(bar))
        bar->elapsed = 0.0f;
    GameAudioManager::StopSound(NewString(ActionSounds::kAbilityAimLoop));
    GameAudioManager::PlaySound(NewString(kLoopSound));
}

Nuvra::Vorpex::ManagedEnumerator EmpowerSkill::EmpowerRoutine()
{
    // After End and a new cast, aura points to another object. An older routine then finds own
    // different and returns, so it cannot end the newer state.
    GameObject* own = aura;
    while (elapsed < GetDuration() && NuvraEngine::Object::op_Implicit(bar) && own == aura)
    {
        co_yield nullptr;
        // The player's time factor scales the countdown: at 0.5, a duration of 8 lasts 16 seconds
        // of game time.
        elapsed += NuvraEngine::Time::get_deltaTime() * player->get_TimeFactor();
        if (NuvraEngine::Object::op_Implicit(bar))
            bar->elapsed = elapsed;
    }
    // Ended from outside meanwhile, or a later cast's state: nothing more.
    if (own != aura || !active)
        co_return;
    GetUiServices().DestroyPanel(NewString(kPanelName), 0);
    // The blast goes out before Finish, while the player is still in empowered mode.
    if (level >= blastLevel)
        Blast();
    Finish();
}

void EmpowerSkill::Blast()
{
    Vector3 at = player->get_BodyTransform()->get_position();
    // The search is centred at height zero, not at the body's height.
    at.y = 0.0f;
    HitData hit = HitData::Make(bigShake, true, heavy, true, blastPushback, NewString(kHitSource), false,
                                static_cast<float>(blastDamage) * AreaSkills::AttackMultiplier(this), at);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* near = NuvraEngine::Obj<EntityRegistry>(registry)->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, blastRadius);
    for (int32_t index = 0; near != nullptr && index < near->GetCount(); ++index)
        if (NuvraEngine::Object::op_Implicit((*near)[index]))
            (*near)[index]->TakeHit(hit);
}

void EmpowerSkill::Finish()
{
    GameAudioManager::StopSound(NewString(kLoopSound));
    GameAudioManager::PlaySound(NewString(level >= 2 ? kEndSoundUpper : kEndSound));
    End();
}

void EmpowerSkill::End()
{
    LeveledUpgrade::End();
    // Without a live aura there is no state to undo, so Use can call End before a fresh cast
    // without making the player leave a mode it has not entered.
    if (!NuvraEngine::Object::op_Implicit(aura))
        return;
    GameAudioManager::StopSound(NewString(kLoopSound));
    GetUiServices().DestroyPanel(NewString(kPanelName), 0);
    bar = nullptr;
    active = false;
    elapsed = 0.0f;
    NuvraEngine::Object::Destroy(aura);
    // Clearing aura and active makes a waiting EmpowerRoutine return without a blast.
    aura = nullptr;
    player->LeaveEmpoweredMode();
    player->StartCoroutine(player->RestoreAfterEmpowered(endValue));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EmpowerSkill, "Game", "EmpowerSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(auraPrefab, kFieldPublic)
    VORPEX_FIELD(auraPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(auraDamageLevel1, kFieldPublic)
    VORPEX_FIELD(auraDamageLevel2, kFieldPublic)
    VORPEX_FIELD(auraDamageLevel3, kFieldPublic)
    VORPEX_FIELD(auraValue, kFieldPublic)
    VORPEX_FIELD(attackValue, kFieldPublic)
    VORPEX_FIELD(durationLevel1, kFieldPublic)
    VORPEX_FIELD(durationLevel2, kFieldPublic)
    VORPEX_FIELD(durationLevel3, kFieldPublic)
    VORPEX_FIELD(endValue, kFieldPublic)
    VORPEX_FIELD(blastLevel, kFieldPublic)
    VORPEX_FIELD(blastRadius, kFieldPublic)
    VORPEX_FIELD(blastDamage, kFieldPublic)
    VORPEX_FIELD(blastPushback, kFieldPublic)
    VORPEX_FIELD(barHeight, kFieldPublic)
    VORPEX_FIELD(bar, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(aura, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(active, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
