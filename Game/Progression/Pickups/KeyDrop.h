#pragma once
// KeyDrop: a key; shown on screen while it lies in the room.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class KeyDrop : public Drop
{
    VORPEX_CLASS(KeyDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 5;
    static constexpr const char* kSound = "PickupKey";
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
