#pragma once
// PeriodicRespawner: keeps one instance of its prefab under a spawn point,
// replaced by a fresh one every `interval` seconds (at start too).
// EffectEmitter: spawns a pooled effect at a spawn point on request.
//
//   respawner->prefab = crate;  respawner->spawnPoint = marker;  respawner->interval = 3;
//   emitter->Spawn();

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PeriodicRespawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PeriodicRespawner, NuvraEngine::ScriptBehaviour)
public:
    // The game audio manager's entry the respawn plays.
    static constexpr const char* kRespawnSound = "HazardRespawn";

    void Start();
    void Update();
    void Respawn();

    NuvraEngine::GameObject* prefab;
    NuvraEngine::GameObject* spawnPoint;
    float interval;
    float elapsed;
    NuvraEngine::GameObject* currentInstance;
};

class EffectEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EffectEmitter, NuvraEngine::ScriptBehaviour)
public:
    NuvraEngine::GameObject* Spawn();

    NuvraEngine::GameObject* prefab;
    NuvraEngine::GameObject* spawnPoint;
    float lifetime;
};
} // namespace Game
