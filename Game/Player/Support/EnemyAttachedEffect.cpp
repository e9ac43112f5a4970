/*
 * Keeps an effect at a fixed distance from an enemy's body and removes it once the enemy is dead
 * or gone. Start records the distance, Update applies it every frame, and the first Update without
 * a living enemy sets finished and starts the closing coroutine. That coroutine stops the
 * particles, waits for lingerTime and destroys the object.
 */
#include "Game/Player/Support/EnemyAttachedEffect.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void EnemyAttachedEffect::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    lingerTime = kDefaultLinger;
}

void EnemyAttachedEffect::Start()
{
    // The enemy has to be assigned before Start, because its body is read here without a check.
    NuvraEngine::Transform* body = Obj<NuvraEngine::Transform>(Obj<EnemyCharacter>(enemy)->get_BodyTransform()).operator->();
    // The offset is a difference of world positions, so it does not turn with the body. An effect
    // at height 3 over a body at height 1 stays 2 above it.
    offset = get_transform()->get_position() - body->get_position();
    get_transform()->set_parent(body->get_parent());
}

void EnemyAttachedEffect::Update()
{
    if (finished)
        return;
    if (NuvraEngine::Object::op_Implicit(enemy) && !enemy->get_IsDead())
    {
        if (faceCamera)
            get_transform()->set_forward(
                Obj<GameCamera>(Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_GameCamera())->get_BaseOffset());
        get_transform()->set_position(Obj<NuvraEngine::Transform>(enemy->get_BodyTransform())->get_position() + offset);
        return;
    }
    // Set before the coroutine starts, so later updates return early and the ending runs only
    // once.
    finished = true;
    StartCoroutine(EndRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemyAttachedEffect::End()
{
    if (NuvraEngine::Object::op_Implicit(particles))
        particles->Stop(true);
    co_yield NuvraEngine::WaitForSeconds::New(lingerTime);
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyAttachedEffect, "Game", "EnemyAttachedEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(lingerTime, kFieldPublic)
    VORPEX_FIELD(faceCamera, kFieldPublic)
    VORPEX_FIELD(particles, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(EndRoutine)
VORPEX_END_CLASS()
