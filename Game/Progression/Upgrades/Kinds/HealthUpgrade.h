#pragma once
// HealthUpgrade: the two maximum-health upgrades of the primary
// collection. While one is owned the player's maximum health includes its
// bonus; acquiring it re-applies the maximum and heals by the growth (or
// fully, with full heal set), removing it lowers the maximum again.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class HealthUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HealthUpgrade, UpgradeEffect)
public:
    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;

    int32_t maxHealthBonus;
    bool fullHeal;
};
} // namespace Game
