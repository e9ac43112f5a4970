#pragma once
// OrbitTuning: how an orbiting flyer circles, follows and shoots, and the
// values drawn from that tuning when the flyer wakes. Ranges are closed;
// the radius and speed ranges are per difficulty, so a swarm of one prefab
// spreads out differently on each difficulty.

#include "Game/World/Tuning/DifficultyEntries.h"

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
class Component;
} // namespace NuvraEngine

namespace Game
{
class OrbitTuning : public System::Object
{
    VORPEX_CLASS(OrbitTuning, System::Object)
public:
    // Fresh empty difficulty lists: they read 1 for every difficulty.
    void ManagedConstructor() override;

    // Degrees per second.
    DifficultyFloatList* angularSpeedMin;
    DifficultyFloatList* angularSpeedMax;
    DifficultyFloatList* radiusMin;
    DifficultyFloatList* radiusMax;
    bool randomDirection;
    // 0 turns by positive angles about world up, anything else negative.
    int32_t direction;
    bool randomMoveSpeed;
    // Units per second of the radial correction.
    float moveSpeed;
    float moveSpeedMin;
    float moveSpeedMax;
    bool setHeight;
    bool randomHeight;
    float height;
    float heightMin;
    float heightMax;
    bool randomAnimatorSpeed;
    float animatorSpeed;
    float animatorSpeedMin;
    float animatorSpeedMax;
    bool attack;
    NuvraEngine::GameObject* projectilePrefab;
    NuvraEngine::GameObject* muzzle;
    bool randomAttackRange;
    float attackRange;
    float attackRangeMin;
    float attackRangeMax;
    bool randomAttackInterval;
    float attackInterval;
    float attackIntervalMin;
    float attackIntervalMax;
    // Run-time: the drawn values and what is circled.
    NuvraEngine::Component* aimTracker;
    NuvraEngine::GameObject* center;
    float radius;
    int32_t clockwise;
    float angularSpeed;
    float currentMoveSpeed;
    float currentAnimatorSpeed;
    float currentAttackRange;
    float currentAttackInterval;
    float currentHeight;
    NuvraEngine::Vector3 lastCenterPosition;
};
} // namespace Game
