#pragma once
// MaxHealthDrop: one more point of maximum health, and a heal of two.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class MaxHealthDrop : public Drop
{
    VORPEX_CLASS(MaxHealthDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 12;
    static constexpr const char* kSound = "PickupMaxHealth";
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
