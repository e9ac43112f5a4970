/*
 * Damages the player or an enemy entering its trigger. SetArmed switches the collider, and
 * OnTriggerEnter checks that same collider before it acts. Enemy hits are spaced by one timer that
 * Update advances and a hit resets; player hits don't consult it. The player reference is cached
 * and fetched again when it is gone.
 */
#include "Game/UI/World/GroundHazard.h"

#include "Game/Combat/HitData.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Object;

void GroundHazard::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    playerDamage = 1;
    playerDamageHard = 2;
    enemyDamage = 1;
    cooldown = 1.0f;
}

void GroundHazard::Start()
{
    player = RunPlayer();
}

void GroundHazard::Update()
{
    timer += NuvraEngine::Time::get_deltaTime();
}

// Looked up on first use rather than in Start, so SetArmed works even when called before Start has
// run; a collider that has been destroyed is looked up again.
NuvraEngine::Collider* GroundHazard::GetCollider()
{
    if (!Object::op_Implicit(hazardCollider))
        hazardCollider = GetComponent<NuvraEngine::Collider>();
    return hazardCollider;
}

void GroundHazard::SetArmed(bool on)
{
    if (NuvraEngine::Collider* area = GetCollider(); Object::op_Implicit(area))
        area->set_enabled(on);
    // Plays on each call with true, even if already armed; disarming is silent, and the end sound
    // is a separate call.
    if (on && armSound != nullptr)
        SoundFacade::Play(armSound, false);
}

// Takes a switch, not an amount: true applies the alpha field, false full opacity. It affects only
// the first renderer found on this object or its children.
void GroundHazard::SetAlpha(bool faded)
{
    auto* renderer = GetComponentInChildren<NuvraEngine::Renderer>();
    if (!Object::op_Implicit(renderer))
        return;
    NuvraEngine::Material* material = renderer->get_material();
    // The colour is a copy, so it must be written back to the material to take effect.
    NuvraEngine::Color colour = material->get_color();
    colour.a = faded ? alpha : 1.0f;
    material->set_color(colour);
}

void GroundHazard::PlayEndSound()
{
    if (endSound != nullptr)
        SoundFacade::Play(endSound, false);
}

void GroundHazard::DestroySelf()
{
    Object::Destroy(get_gameObject());
}

void GroundHazard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // A disarmed hazard touches nothing, whatever the engine still reports
    // from the frame it was switched off.
    NuvraEngine::Collider* area = GetCollider();
    // With no collider found at all, the hazard counts as armed.
    if (!Object::op_Implicit(other) || (Object::op_Implicit(area) && !area->get_enabled()))
        return;
    if (other->CompareTag(NewString(Names::kPlayerTag)))
    {
        // Start only fetches the player, so it can be called again here; the check before the hit
        // covers a player still not found.
        if (!Obj<PlayerCharacter>(player))
            Start();
        GameFlowController* flow = GameFlowController::get_Instance();
        // Without a flow controller the normal damage applies.
        const bool hard = flow != nullptr && flow->get_Difficulty() == 2;
        if (Obj<PlayerCharacter>(player) && !player->get_IsPassThrough())
            player->TakeHit(hard ? playerDamageHard : playerDamage, NewString(kDamageSource), nullptr);
    }
    if (other->CompareTag(NewString(Names::kEnemyTag)) && IsReady())
    {
        auto* enemy = other->GetComponentInParent<EnemyCharacter>();
        if (!Obj<EnemyCharacter>(enemy))
            return;
        enemy->TakeHit(HitData::Make(true, false, false, false, nullptr, nullptr, false,
                                     static_cast<float>(enemyDamage), NuvraEngine::Vector3(0.0f, 0.0f, 0.0f)));
        // One timer serves the whole hazard, so a hit on one enemy restarts the count for all of
        // them. A tagged object with no EnemyCharacter has returned above and leaves the timer as
        // it was.
        timer = 0.0f;
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GroundHazard, "Game", "GroundHazard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(alpha, kFieldPublic)
    VORPEX_FIELD(playerDamage, kFieldPublic)
    VORPEX_FIELD(playerDamageHard, kFieldPublic)
    VORPEX_FIELD(enemyDamage, kFieldPublic)
    VORPEX_FIELD(cooldown, kFieldPublic)
    VORPEX_FIELD(armSound, kFieldPublic)
    VORPEX_FIELD(endSound, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hazardCollider, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetArmed)
    VORPEX_METHOD(SetAlpha)
    VORPEX_METHOD(PlayEndSound)
    VORPEX_METHOD(DestroySelf)
    VORPEX_METHOD(IsReady)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
