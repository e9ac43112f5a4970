#pragma once
// DropChanceRelic: while owned, the drop code may get one extra drop at a
// death; chance A or chance B (the caller says which) against one uniform
// draw.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class DropChanceRelic : public UpgradeEffect
{
    VORPEX_CLASS(DropChanceRelic, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void TryDrop(bool useB, float x, float y, float z);

    float chanceA;
    float chanceB;
    int32_t dropAmount;
};
} // namespace Game
