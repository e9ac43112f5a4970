#pragma once
// RefillPickup: a chest that tops the player's money up to the starting
// money instead of giving rolled contents.

#include "Game/Progression/Pickups/ItemPickup.h"

namespace Game
{
class RefillPickup : public ItemPickup
{
    VORPEX_CLASS(RefillPickup, ItemPickup)
public:
    // Only the contents visual; nothing is rolled.
    void Start() override;
    void ReleaseContents() override;
};
} // namespace Game
