/*
 * Runs one hook throw as a small state machine on three flags. Begin sets aiming and turns the
 * enemy; Fire clears aiming, sets fired and hands the spawned hook its owner, target, anchor and
 * speeds. StartWaiting makes the behaviour busy again, and Finish marks it done. UpdateBehaviour
 * only reads the flags: it answers busy while aiming or waiting and running in between.
 */
#include "Game/Enemies/Behaviours/Ranged/EnemyAimedShotBehaviour.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Projectiles/HookProjectile.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// The target kind that allows leading; any other kind is faced without an offset.
constexpr int32_t kPlayerTarget = 0;
constexpr float kLeadRange = 8.0f;
} // namespace

void EnemyAimedShotBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    // An empty table reads as 1 for every difficulty.
    hookReelSpeed.floatByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
}

System::String* EnemyAimedShotBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyAimedShotBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    aiming = true;
    fired = false;
    waiting = false;
    AimNow();
}

void EnemyAimedShotBehaviour::AimNow()
{
    if (!running)
        return;
    aiming = true;
    // An enemy that holds its movement still counts as aiming, and so stays busy, but is not
    // turned.
    if (holdMovement)
        return;
    Vector3 offset(0.0f, 0.0f, 0.0f);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
    // The lead is how far the predicted position lies from the current one: from (2, 0, 6) to (3,
    // 0, 6) it is (1, 0, 0). A live decoy keeps it at zero, since the player's motion says nothing
    // about the decoy. The registry needs no check of its own here, because player is null unless
    // the registry was alive.
    if (leadTarget && target->kind == kPlayerTarget && Obj<PlayerCharacter>(player) &&
        Obj<Transform>(player->get_BodyTransform()) && !Obj<GameObject>(registry->GetDecoyTarget()))
        offset = PredictPlayerPosition(player, leadGain, kLeadRange) - player->get_BodyTransform()->get_position();
    FaceTargetWithOffset(offset);
}

int32_t EnemyAimedShotBehaviour::UpdateBehaviour()
{
    const bool holding = aiming || waiting;
    // Turning stops with the shot, so an enemy waiting on its hook is no longer turned from here.
    if (!holdMovement && !fired && holding)
        FaceTarget();
    return holding ? kBusy : kRunning;
}

void EnemyAimedShotBehaviour::StartWaiting()
{
    aiming = false;
    waiting = true;
}

void EnemyAimedShotBehaviour::Fire()
{
    if (!Obj<EnemyCharacter>(owner) || owner->get_IsDead() || !running)
        return;
    // The flags change before the target is checked, so a throw that finds no target still ends
    // the aiming and the busy answer with it.
    aiming = false;
    fired = true;
    GameObject* aimed = GetTargetObject();
    if (!Obj<GameObject>(aimed) || movement == nullptr)
        return;
    Transform* anchor = Obj<GameObject>(movement->muzzle) ? movement->muzzle->get_transform() : ownTransform;
    owner->PlaySound(kThrowSound);
    // The hook's heading is the enemy's own yaw plus the flat angle from its forward to the line
    // from anchor to target: 30 and 15 degrees give 45. Pitch and roll are zero, so it starts out
    // level.
    const float yaw = ownTransform->get_localEulerAngles().y +
                      ScreenTimeUtil::SignedFlatAngle(ownTransform->get_forward(),
                                                      aimed->get_transform()->get_position() - anchor->get_position());
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Obj<EffectSpawner>(spawner) || !Obj<GameObject>(movement->projectilePrefab))
        return;
    GameObject* instance = spawner->InstantiatePooled(movement->projectilePrefab, anchor->get_position(),
                                                      NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f));
    HookProjectile* hook = Obj<GameObject>(instance) ? instance->GetComponent<HookProjectile>() : nullptr;
    if (!Obj<HookProjectile>(hook))
        return;
    hook->set_Owner(get_gameObject());
    hook->set_Target(aimed);
    hook->set_Hand(anchor);
    hook->set_Enemy(owner);
    hook->reelSpeed = hookReelSpeed.GetValue();
    hook->data.SetIntForCurrentDifficulty(hook->data.GetDamage() + owner->get_BonusDamage());
    // The time factor is read once, at the throw; this behaviour does not pass on later changes.
    hook->SetSpeedMultiplier(owner->get_TimeFactor());
}

void EnemyAimedShotBehaviour::Finish()
{
    // An event arriving after the run has ended must not mark the behaviour done.
    if (running)
        state = kDone;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyAimedShotBehaviour, "Game", "EnemyAimedShotBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(leadTarget, kFieldPublic)
    VORPEX_FIELD(leadGain, kFieldPublic)
    VORPEX_FIELD(hookReelSpeed, kFieldPublic)
    VORPEX_FIELD(aiming, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(waiting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(AimNow)
    VORPEX_METHOD(StartWaiting)
    VORPEX_METHOD(Fire)
    VORPEX_METHOD(Finish)
VORPEX_END_CLASS()
