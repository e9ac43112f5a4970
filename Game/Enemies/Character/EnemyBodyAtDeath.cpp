#include "Game/Enemies/Character/EnemyBodyAtDeath.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Transform;

namespace
{
// A corpse takes the body's place; the enemy's own object goes this soon
// after its colliders are off.
constexpr float kBodyRemovalDelay = 0.05f;

void SetCollidersEnabled(EnemyCharacter* enemy, bool on)
{
    for (int32_t at = 0; enemy->colliders != nullptr && at < enemy->colliders->GetLength(); ++at)
    {
        if (Obj<NuvraEngine::CapsuleCollider> collider = (*enemy->colliders)[at])
            collider->set_enabled(on);
    }
}

void StartRagdoll(EnemyCharacter* enemy)
{
    if (Obj<NuvraEngine::Animator> animator = enemy->animator)
        animator->set_enabled(false);
    enemy->stunned = true;
    SetCollidersEnabled(enemy, false);
    if (Obj<NuvraEngine::Rigidbody> body = enemy->rigidbody)
    {
        body->set_velocity(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
        body->set_isKinematic(true);
    }
    for (int32_t at = 0; enemy->behaviours != nullptr && at < enemy->behaviours->GetCount(); ++at)
    {
        if (Obj<EnemyBehaviour> behaviour = (*enemy->behaviours)[at])
            behaviour->set_enabled(false);
    }
    if (Obj<EnemyRemains> remains = enemy->death->ragdollControl)
    {
        remains->set_enabled(true);
        remains->SetPhysics(true);
    }
    enemy->get_gameObject()->set_layer(GameUtil::get_Layer11());
}

void SpawnCorpse(EnemyCharacter* enemy, Transform* body)
{
    Object* copy = Object::Instantiate(enemy->death->corpsePrefab, body->get_position(), body->get_rotation());
    NuvraEngine::CheckedCastTo<GameObject>(copy)->get_transform()->set_parent(enemy->get_transform()->get_parent());
    SetCollidersEnabled(enemy, false);
    Object::Destroy(enemy->get_gameObject(), kBodyRemovalDelay);
}
} // namespace

void LeaveBodyAtDeath(EnemyCharacter* enemy)
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    if (TargetPoint* held = enemy->targetPoint)
    {
        held->Release();
        if (registry)
            registry->targetPoints->Add(held);
        enemy->targetPoint = nullptr;
    }
    Obj<Transform> body = enemy->bodyTransform;
    if (enemy->death->ragdoll)
        StartRagdoll(enemy);
    else if (enemy->death->spawnCorpse && Obj<GameObject>(enemy->death->corpsePrefab) && body)
        SpawnCorpse(enemy, body.Get());
    else if (registry)
        registry->targetPoints->Add(TargetPoint::New(static_cast<NuvraEngine::Component*>(enemy)));
}
} // namespace Game
