/*
 * Replaces a spawned object at a fixed interval and, through a separate component, hands out
 * pooled effects on request. Start and Update both go through Respawn, which resets the timer,
 * destroys the old instance and then makes the new one. EffectEmitter keeps no timer or instance
 * of its own: its caller gets what EffectSpawner returns, or null when something it needs is
 * absent.
 */
#include "Game/World/Hazards/PeriodicRespawner.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void PeriodicRespawner::Start() { Respawn(); }

void PeriodicRespawner::Update()
{
    elapsed += NuvraEngine::Time::get_deltaTime();
    if (elapsed > interval)
        Respawn();
}

void PeriodicRespawner::Respawn()
{
    // The timer restarts before the checks, so an absent prefab or spawn point is tried again
    // after a full interval, not on the next frame. Overshoot is dropped: with interval 3 and a
    // respawn at 3.02, the next wait still counts from 0.
    elapsed = 0.0f;
    if (Alive(currentInstance))
        NuvraEngine::Object::Destroy(currentInstance);
    // Cleared before the checks below, so an early return does not keep a pointer to the destroyed
    // object.
    currentInstance = nullptr;
    if (!Alive(prefab) || !Alive(spawnPoint))
        return;
    NuvraEngine::Transform* at = spawnPoint->get_transform();
    NuvraEngine::Object* copy = NuvraEngine::Object::Instantiate(prefab, at->get_position(), at->get_rotation());
    // Anything but a game object leaves no instance to replace later.
    currentInstance = dynamic_cast<NuvraEngine::GameObject*>(copy);
    if (Alive(currentInstance))
        currentInstance->get_transform()->set_parent(at);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kRespawnSound));
}

NuvraEngine::GameObject* EffectEmitter::Spawn()
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Alive(spawner) || !Alive(prefab) || !Alive(spawnPoint))
        return nullptr;
    NuvraEngine::Transform* at = spawnPoint->get_transform();
    return spawner->Spawn(prefab, at, at->get_position(), at->get_rotation(), lifetime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PeriodicRespawner, "Game", "PeriodicRespawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(spawnPoint, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Respawn)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EffectEmitter, "Game", "EffectEmitter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(spawnPoint, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_METHOD(Spawn)
VORPEX_END_CLASS()
