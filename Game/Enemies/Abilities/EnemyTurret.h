#pragma once
// EnemyTurret: a turret on an enemy that turns toward the nearest player
// or decoy (at most turnSpeed degrees per second, about its own up axis)
// and fires a projectile every fireInterval while the target is in
// fireRange. Out of range its timer keeps running, so the first shot
// comes at once when the target steps into range. A dead enemy's turret
// neither turns nor fires.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class EnemyTurret : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyTurret, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void Aim();
    void Fire();
    // Invoked by name (an animation event): the enemy's action ends.
    void CancelEnemyBehaviour();

    EnemyCharacter* enemy;
    float aimRange;
    float turnSpeed;
    float fireRange;
    float fireInterval;
    NuvraEngine::GameObject* projectilePrefab;
    NuvraEngine::GameObject* muzzle;
    NuvraEngine::Transform* turretTransform;
    NuvraEngine::Transform* target;
    float timer;
};
} // namespace Game
