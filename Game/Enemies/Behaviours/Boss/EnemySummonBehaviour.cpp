/*
 * Turns the owner's target point into a new enemy. CanStart holds the behaviour back while the
 * registry is full, and Begin and End switch the indicator mark on and off around it.
 * UpdateBehaviour only turns the enemy and reports busy for as long as the owner has a target
 * point; the summon itself happens in SummonAtTargetPoint, which clears that point and so lets the
 * behaviour finish.
 */
#include "Game/Enemies/Behaviours/Boss/EnemySummonBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Run/Room.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Spawning/EnemySpawner.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

void EnemySummonBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    summonedHealth = Nuvra::Vorpex::New<DifficultyIntList>();
}

System::String* EnemySummonBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

bool EnemySummonBehaviour::CanStart()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    BalanceSettings* balance = BalanceSettings::get_Instance();
    const int32_t cap = Obj<BalanceSettings>(balance) ? balance->MaxLiveEnemies : kDefaultEnemyCap;
    // With a cap of 10, a count of 9 passes and 10 refuses. Without a registry or an enemy list
    // the cap is skipped and the base decides alone.
    if (Obj<EntityRegistry>(registry) && registry->GetEnemies() != nullptr && registry->GetEnemies()->GetCount() >= cap)
        return false;
    return EnemyBehaviour::CanStart();
}

void EnemySummonBehaviour::SetAlert(bool on)
{
    TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
    // The mark is set and removed by the same root object, so the root must stay the same between
    // Begin and End.
    if (Obj<TargetIndicatorManager>(indicators) && Obj<EnemyCharacter>(owner) && owner->settings != nullptr &&
        Obj<GameObject>(owner->settings->root))
        indicators->SetBehaviourMark(on, owner->settings->root);
}

void EnemySummonBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    SetAlert(true);
}

void EnemySummonBehaviour::End(bool fromSelection)
{
    // Sound and mark are cleared whatever ended the behaviour, even if no summon took place.
    EnemyBehaviour::End(fromSelection);
    if (Obj<EnemyCharacter>(owner))
        owner->StopSound(kCastSound);
    SetAlert(false);
}

int32_t EnemySummonBehaviour::UpdateBehaviour()
{
    // Without a movement record there is no turn speed: it stands still.
    if (!holdMovement && movement != nullptr)
        TurnTowardTarget(Vector3(0.0f, 0.0f, 0.0f));
    // An owner that is gone also counts as done, so the behaviour cannot wait for a point nobody
    // can clear.
    return Obj<EnemyCharacter>(owner) && owner->targetPoint != nullptr ? kBusy : kDone;
}

Vector3 EnemySummonBehaviour::ResolveSummonPoint(Vector3 point)
{
    const int32_t mask = (1 << GameUtil::get_Layer9()) | (1 << GameUtil::get_Layer7());
    NuvraEngine::RaycastHit hit;
    // The ray starts above the point so that a point level with the floor can still hit it. The
    // first thing hit on the masked layers must carry the ground tag; another hit, or none, sends
    // the point to the navigation graph.
    if (NuvraEngine::Physics::Raycast(point + Vector3(0.0f, kRayLift, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                                      kRayLength, mask) &&
        hit.get_collider()->CompareTag(Nuvra::Vorpex::NewString(Names::kGroundTag)))
        return point;
    return ScreenTimeUtil::SnapToNavGraph(point);
}

void EnemySummonBehaviour::SummonAtTargetPoint()
{
    // A dead owner summons nothing and keeps its target point.
    if (!Obj<EnemyCharacter>(owner) || owner->get_IsDead())
        return;
    owner->PlaySound(kCastSound);
    TargetPoint* point = owner->targetPoint;
    if (point == nullptr)
        return;
    const Vector3 resolved = ResolveSummonPoint(point->GetPosition());
    // Only x and z come from the point: a resolved (4, 0.3, 7) with the summoner at height 0
    // spawns at (4, 0, 7).
    const Vector3 spawn(resolved.x, ownTransform->get_position().y, resolved.z);
    GameObject* instance = Obj<GameObject>(enemyPrefab)
                               ? dynamic_cast<GameObject*>(Object::Instantiate(
                                     enemyPrefab, spawn, NuvraEngine::Quaternion::get_identity()))
                               : nullptr;
    EffectSpawner* pool = EffectSpawner::get_Instance();
    // The effect does not depend on the enemy: it plays even when no instance was made.
    if (Obj<EffectSpawner>(pool) && Obj<GameObject>(spawnEffectPrefab))
        pool->Spawn(spawnEffectPrefab, nullptr, spawn, NuvraEngine::Quaternion::get_identity(), kSpawnEffectLifetime);

    EnemyCharacter* summoned = Obj<GameObject>(instance) ? instance->GetComponent<EnemyCharacter>() : nullptr;
    // Sent before the set-up below, whose values replace what a receiver may have written to the
    // same fields. An instance without a receiver is accepted.
    if (Obj<GameObject>(instance))
        instance->SendMessage(Nuvra::Vorpex::NewString(kSummonedMessage), nullptr,
                              NuvraEngine::SendMessageOptions::DontRequireReceiver);
    if (Obj<EnemyCharacter>(summoned))
    {
        NuvraEngine::Transform* body =
            Obj<NuvraEngine::Transform>(summoned->get_BodyTransform()) ? summoned->get_BodyTransform()
                                                                         : instance->get_transform();
        // The newcomer becomes a sibling of the summoner, not its child, so it does not move along
        // with it.
        body->set_parent(ownTransform->get_parent());
        if (summoned->death != nullptr)
            summoned->death->noDrops = true;
        summoned->spawnedByRoom = true;
        const float health = static_cast<float>(DifficultyTables::GetInt(summonedHealth, 0));
        if (summoned->health != nullptr)
        {
            // One table value fills both the current and the maximum health, so the enemy starts
            // full.
            summoned->health->current = health;
            if (owner->health != nullptr)
                summoned->health->set_OneHit(owner->health->get_OneHit());
        }
        summoned->set_MaxHealth(health);
        // The newcomer is entered with the summoner's spawner and with the current room; each is
        // skipped on its own if it is not there.
        EnemySpawner* spawner = owner->get_Spawner();
        summoned->set_Spawner(spawner);
        if (Obj<EnemySpawner>(spawner))
            spawner->AddSpawned(instance);
        EntityRegistry* registry = EntityRegistry::get_Instance();
        Room* room = Obj<EntityRegistry>(registry) ? registry->GetCurrentRoomComponent() : nullptr;
        if (Obj<Room>(room))
            room->TrackEnemy(summoned, true);
    }
    // The remains it stood on are used up by the summon.
    if (Obj<EnemyRemains>(point->remains))
        point->remains->Finish(true);
    // Reached even when no enemy was created, so a failed summon cannot keep the owner busy: the
    // next update finds no point and reports done.
    owner->targetPoint = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemySummonBehaviour, "Game", "EnemySummonBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(spawnEffectPrefab, kFieldPublic)
    VORPEX_FIELD(enemyPrefab, kFieldPublic)
    VORPEX_FIELD(summonedHealth, kFieldPublic)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(SummonAtTargetPoint)
VORPEX_END_CLASS()
