#pragma once
// GroundSpawner: puts one enemy into the level when its parent enemy
// signals. The enemy lands where the spawner stands when there is ground
// below it, else (a hole, or ground marked as no place to spawn) on the
// nearest walkable node of the path graph at the spawner's height. It
// fires once, whatever the signal said. The newcomer sounds its spawn
// sound, drops nothing and counts in no statistic (its parent's fight
// pays out), joins its parent's owner and takes its base value.
//
//   spawner->Parent = summoner;  spawner->Prefab = minionPrefab;   // Start subscribes

#include "Game/World/Tuning/DifficultyValues.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class EnemySignalEvent;

class GroundSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GroundSpawner, NuvraEngine::ScriptBehaviour)
public:
    // Ground carrying this tag is no place to spawn on.
    static constexpr const char* kMarkedGroundTag = "NoSpawnGround";
    static constexpr float kRayLift = 5.0f;
    static constexpr float kRayLength = 6.0f;

    void Start();
    void OnParentSignal(bool value);
    void Spawn();
    // Where Spawn puts the enemy.
    NuvraEngine::Vector3 FindSpawnPoint();

    EnemyCharacter* Parent;
    NuvraEngine::GameObject* Prefab;
    bool SpawnEnabled;
    // The spawned enemy's base value: DifficultyValue's for the current
    // difficulty when set, else the enemy's own.
    bool UseDifficultyValue;
    DifficultyInt DifficultyValue;
    EnemySignalEvent* signalHandler;
};
} // namespace Game
