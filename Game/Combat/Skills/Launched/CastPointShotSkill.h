#pragma once
// CastPointShotSkill: fires a CastPointProjectile from the cast point
// along the player's facing; the damage each shot dealt goes to analytics
// when it ends.

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class Projectile;

class CastPointShotSkill : public LeveledUpgrade
{
    VORPEX_CLASS(CastPointShotSkill, LeveledUpgrade)
public:
    static constexpr const char* kCastSound = "skillCastPointShot";

    void Use() override;
    // The scaled damage of the level.
    int32_t Damage();
    // The shot's end handler.
    void OnShotEnded(Projectile* shot);

    NuvraEngine::GameObject* projectilePrefab;
    float projectileSpeed;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    System::Object* shotValueA;
    System::Object* shotValueB;
    float shotValueC;
    float shotValueD;
    int32_t bonusLevel;
    float bonusValue;
};
} // namespace Game
