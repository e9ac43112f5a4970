#pragma once
// EmitterSkill: places an emitter at the aim point (its own prefab at
// level 1) that fires the skill's shots for its durations; level 3 fires a
// shot prefab of its own.

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EmitterSkill : public LeveledUpgrade
{
    VORPEX_CLASS(EmitterSkill, LeveledUpgrade)
public:
    static constexpr const char* kCastSound = "skillEmitterPlace";

    void Use() override;

    // The emitter prefab and the shot prefab of the level.
    NuvraEngine::GameObject* EmitterPrefab() { return level == 1 ? emitterPrefabLevel1 : emitterPrefab; }
    NuvraEngine::GameObject* ShotPrefab() { return level == 3 ? projectilePrefabLevel3 : projectilePrefab; }
    // The scaled damage of the level.
    int32_t Damage();

    NuvraEngine::GameObject* emitterPrefabLevel1;
    NuvraEngine::GameObject* emitterPrefab;
    NuvraEngine::GameObject* projectilePrefab;
    NuvraEngine::GameObject* projectilePrefabLevel3;
    float projectileSpeed;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    float fireDuration;
    int32_t extendLevel;
    float extendDuration;
    int32_t upgradeLevel;
};
} // namespace Game
