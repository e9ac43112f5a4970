/*
 * Times a charge and the blast that follows it with one countdown. BeginCountdown or ChargeNow
 * sets the clock, UpdateBehaviour runs it down, starts the charge when the rest is shorter than
 * the charge time, and fires from the first muzzle at zero. The charging and fired flags tell
 * TurnStep whether to track the target, hold still or sweep. Fire swaps the charge effect for the
 * blast, EndBlast marks the run done, and End removes whatever is still out.
 */
#include "Game/Enemies/Behaviours/Ranged/EnemyChargedBlastBehaviour.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kPlayerTarget = 0;
constexpr float kLeadRange = 8.0f;
// The linear lead's scale, as the shared prediction uses.
constexpr float kLinearLeadScale = 0.117f;

void PlayIfSet(SoundEvent* sound)
{
    if (sound != nullptr)
        SoundFacade::Play(sound, false);
}

void StopIfSet(SoundEvent* sound)
{
    if (sound != nullptr)
        SoundFacade::Stop(sound);
}

void DestroyIfAlive(GameObject*& object)
{
    if (Obj<GameObject>(object))
        NuvraEngine::Object::Destroy(object);
    // The parameter is a reference, so the caller's field is cleared too and a second call finds
    // nothing to destroy.
    object = nullptr;
}

// The charge effect is the pool's: it goes back there rather than being
// destroyed under the pool's feet, and only while it is still out (once its
// lifetime is over the pool may have handed the copy to someone else).
void ReturnEffect(GameObject*& effect)
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (Obj<GameObject>(effect) && effect->get_activeSelf())
    {
        if (Obj<EffectSpawner>(spawner))
            spawner->Despawn(effect, true, 0.0f);
        else
            NuvraEngine::Object::Destroy(effect);
    }
    // Forgotten even when it was already inactive: Fire and End both come here, and the later call
    // must not touch a copy that has gone back.
    effect = nullptr;
}
} // namespace

void EnemyChargedBlastBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    // An empty table gives the default charge time for every difficulty.
    chargeTimeByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
}

System::String* EnemyChargedBlastBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

float EnemyChargedBlastBehaviour::GetChargeTime()
{
    return DifficultyTables::GetFloat(chargeTimeByDifficulty, kDefaultChargeTime);
}

void EnemyChargedBlastBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    // Zero means that no clock is running. A rest left over from an interrupted run would
    // otherwise fire a blast without any clip event.
    countdown = 0.0f;
    if (!holdMovement)
    {
        Vector3 offset(0.0f, 0.0f, 0.0f);
        EntityRegistry* registry = EntityRegistry::get_Instance();
        PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
        // A live decoy turns the lead off, since the offset is worked out from the player's
        // motion. The registry is used unchecked here because a live player can only have come
        // from a live registry.
        if (leadTarget && target->kind == kPlayerTarget && Obj<PlayerCharacter>(player) &&
            Obj<Transform>(player->get_BodyTransform()) && !Obj<GameObject>(registry->GetDecoyTarget()))
            offset = PredictPlayerPosition(player, leadGain, kLeadRange) - player->get_BodyTransform()->get_position();
        FaceTargetWithOffset(offset);
    }
    charging = false;
    fired = false;
}

void EnemyChargedBlastBehaviour::End(bool fromSelection)
{
    // An interrupted run comes through here as well, so neither the effect nor the blast outlives
    // the behaviour.
    ReturnEffect(chargeEffect);
    DestroyIfAlive(blast);
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemyChargedBlastBehaviour::UpdateBehaviour()
{
    TurnStep();
    if (countdown > 0.0f)
    {
        const float factor = Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f;
        // The clock runs in the enemy's own time: at a factor of 0.5, a charge of 0.75 seconds
        // takes 1.5.
        countdown -= EnemyCharacter::get_TimeStep() * factor;
        // After BeginCountdown the clock stands at 1.0, so with a charge time of 0.75 the charge
        // starts once about 0.25 has passed. A charge time above 1.0 starts it on the first
        // update, and the shot still comes when the 1.0 is used up.
        if (!charging && countdown < GetChargeTime())
            StartCharge();
        if (countdown <= 0.0f)
            FireFromMuzzle();
    }
    return kBusy;
}

void EnemyChargedBlastBehaviour::TurnStep()
{
    // Before the charge the enemy tracks its target; while charging it holds still, which fixes
    // the direction of the shot. After the shot it turns again only if a sweep speed is set.
    if (holdMovement || (charging && !fired) || (fired && sweepTurnSpeed == 0.0f))
        return;
    Vector3 offset(0.0f, 0.0f, 0.0f);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
    // The lead here is linear: a player moving at 5 units per second with a gain of 1 is led by 5
    // * 0.117 = 0.585 units along the movement.
    if (leadTarget && target->kind == kPlayerTarget && Obj<PlayerCharacter>(player) &&
        Obj<NuvraEngine::CharacterController>(player->controller))
        offset = player->controller->get_velocity() * (leadGain * kLinearLeadScale);
    if (fired)
        TurnTowardTargetAtSpeed(sweepTurnSpeed, offset);
    else
        TurnTowardTarget(offset);
}

void EnemyChargedBlastBehaviour::StartCharge()
{
    if (!running)
        return;
    // Set before the effect is looked up, so an enemy without one still holds its aim during the
    // charge.
    charging = true;
    if (movement == nullptr || !Obj<GameObject>(movement->muzzleFlashPrefab))
        return;
    PlayIfSet(chargeSound);
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    Transform* muzzle = Obj<GameObject>(movement->muzzle) ? movement->muzzle->get_transform() : ownTransform;
    if (!Obj<EffectSpawner>(spawner))
        return;
    // With the default charge time the effect is given 0.75 + 0.5 = 1.25 seconds, so it does not
    // run out before the shot.
    const float chargeTime = GetChargeTime();
    chargeEffect = spawner->Spawn(movement->muzzleFlashPrefab, muzzle, muzzle->get_position(),
                                  ownTransform->get_rotation(), chargeTime + kChargeEffectExtra);
    if (!Obj<GameObject>(chargeEffect))
        return;
    auto* particles = chargeEffect->GetComponentInChildren<NuvraEngine::ParticleSystem>();
    // Particles live as long as the charge lasts, so the effect keeps pace with the difficulty's
    // charge time.
    if (Obj<NuvraEngine::ParticleSystem>(particles))
        particles->set_startLifetime(chargeTime);
}

void EnemyChargedBlastBehaviour::BeginCountdown()
{
    countdown = kCountdownSeconds;
    PlayIfSet(chargeSound);
}

void EnemyChargedBlastBehaviour::ChargeNow()
{
    if (!running)
        return;
    // This sets charging, which keeps UpdateBehaviour from starting the charge again while the
    // clock set below runs down.
    StartCharge();
    countdown = GetChargeTime();
}

void EnemyChargedBlastBehaviour::PlayCue()
{
    PlayIfSet(cueSound);
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kCueSound);
}

void EnemyChargedBlastBehaviour::FireFromMuzzle()
{
    if (movement != nullptr)
        Fire(movement->muzzle);
}

// Reached only by a clip event; the countdown always fires from the first muzzle.
void EnemyChargedBlastBehaviour::FireFromSecondMuzzle()
{
    if (movement != nullptr)
        Fire(movement->secondMuzzle);
}

void EnemyChargedBlastBehaviour::Fire(GameObject* anchor)
{
    // Both flags are set before any check. A shot fired early by the clip then keeps
    // UpdateBehaviour from starting a charge afterwards, and the charge effect goes back even if
    // the owner is dead or the target gone.
    charging = true;
    fired = true;
    ReturnEffect(chargeEffect);
    if (!running || !Obj<EnemyCharacter>(owner) || owner->get_IsDead() || !Obj<GameObject>(GetTargetObject()))
        return;
    // A blast sound set on this behaviour takes the place of the owner's own, and only that branch
    // cuts the charge sound short.
    if (blastSound != nullptr)
    {
        StopIfSet(chargeSound);
        SoundFacade::Play(blastSound, false);
    }
    else
    {
        owner->PlaySound(kBlastSound);
    }
    if (movement == nullptr || !Obj<GameObject>(movement->projectilePrefab))
        return;
    Transform* at = Obj<GameObject>(anchor) ? anchor->get_transform() : ownTransform;
    // The blast is a plain instance, not a pooled one, which is why End destroys it instead of
    // handing it to the spawner. It takes the body's rotation, not the muzzle's.
    auto* made = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(movement->projectilePrefab, at->get_position(), ownTransform->get_rotation()));
    // Hanging the blast on the muzzle makes it follow the enemy, so the turning in TurnStep sweeps
    // it.
    made->get_transform()->set_parent(at);
    blast = made;
}

// UpdateBehaviour answers busy on every call, so the run's finish is signalled through state here.
// The blast object stays until End destroys it.
void EnemyChargedBlastBehaviour::EndBlast()
{
    StopIfSet(blastSound);
    charging = false;
    state = kDone;
}
} // namespace Game

// The clip events refer to methods by name, so renaming one here means changing the clips too.
VORPEX_BEGIN_CLASS(Game::EnemyChargedBlastBehaviour, "Game", "EnemyChargedBlastBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sweepTurnSpeed, kFieldPublic)
    VORPEX_FIELD(leadTarget, kFieldPublic)
    VORPEX_FIELD(leadGain, kFieldPublic)
    VORPEX_FIELD(charging, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(chargeEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blast, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(chargeTimeByDifficulty, kFieldPublic)
    VORPEX_FIELD(cueSound, kFieldPublic)
    VORPEX_FIELD(chargeSound, kFieldPublic)
    VORPEX_FIELD(blastSound, kFieldPublic)
    VORPEX_FIELD(countdown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(BeginCountdown)
    VORPEX_METHOD(ChargeNow)
    VORPEX_METHOD(PlayCue)
    VORPEX_METHOD(FireFromMuzzle)
    VORPEX_METHOD(FireFromSecondMuzzle)
    VORPEX_METHOD(EndBlast)
VORPEX_END_CLASS()
