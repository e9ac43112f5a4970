#pragma once
// TetherSkill: the skill that fires the player's rope tether toward the aim
// point. Below its multi-tether level only one tether holds at a time: a
// new one releases the one before (the tether itself decides, reading this
// record).

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class TetherSkill : public LeveledUpgrade
{
    VORPEX_CLASS(TetherSkill, LeveledUpgrade)
public:
    void ManagedConstructor() override;
    void Use() override;
    // The level's tick damage × the player's attack multiplier, not cut.
    float GetTickDamage();

    // Carries a TetherProjectile.
    NuvraEngine::GameObject* projectilePrefab;
    float projectileSpeed;
    float maxTetherTime;
    float tickInterval;
    float tickDamageLevel1;
    float tickDamageLevel2;
    float tickDamageLevel3;
    int32_t multiTetherLevel;
    float maxRopeLength;
    // How far ahead of the body the tether starts.
    float spawnForward;
};
} // namespace Game
