#pragma once
// LobbedShotSkill: the skill that lobs a bomb to the aim point. Its record
// is what the bomb reads at launch: flight speed, radii, arc height, the
// per-level full and minimum damage, and the level from which the damage no
// longer falls off with distance.

#include "Game/Combat/Skills/LeveledUpgrade.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LobbedShotSkill : public LeveledUpgrade
{
    VORPEX_CLASS(LobbedShotSkill, LeveledUpgrade)
public:
    // Every cast adds one here.
    static constexpr const char* kCastStatistic = "lobbedShots";

    void ManagedConstructor() override;
    // Lobs a bomb from the cast point to the aim point.
    void Use() override;

    // The level's damage × the player's attack multiplier, truncated; the
    // minimum equals the full damage from uniformDamageLevel on.
    int32_t FullDamage();
    int32_t MinDamage();

    NuvraEngine::GameObject* bombPrefab;
    float flightSpeed;
    float innerRadius;
    float outerRadius;
    int32_t fullDamageLevel1;
    int32_t fullDamageLevel2;
    int32_t fullDamageLevel3;
    int32_t minDamageLevel1;
    int32_t minDamageLevel2;
    int32_t minDamageLevel3;
    float arcHeight;
    int32_t uniformDamageLevel;
    NuvraEngine::GameObject* aimMarkerPrefab;
};
} // namespace Game
