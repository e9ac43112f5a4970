#pragma once
// HitDropUpgrade: when the player is hit, pickups scatter where it stood
// and one drop is chosen by weight: index 0 gives kind 2, 1 kind 1, 2 kind 0.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class HitDropUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HitDropUpgrade, UpgradeEffect)
public:
    static constexpr const char* kHitDropSound = "UpgradeHitDrop";

    void OnPlayerHit(float x, float y, float z);

    int32_t pickupCount;
    int32_t weightA;
    int32_t weightB;
    int32_t weightC;
};
} // namespace Game
