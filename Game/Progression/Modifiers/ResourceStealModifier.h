#pragma once
// Resource steal: every time the player takes damage while the modifier is
// active, resources 0, 2 and 3 are taken (half of each, rounded up, while
// the settings' steal-half flag is set) and the steal sound plays.

#include "Game/Progression/Modifiers/RunModifier.h"

#include <cstdint>

namespace Game
{
class PlayerEvent;

class ResourceStealModifier : public RunModifier
{
    VORPEX_CLASS(ResourceStealModifier, RunModifier)
public:
    static constexpr const char* kStealSound = "modifier_resourceSteal";

    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
    // The player's damaged event.
    void OnPlayerDamaged();
    // Takes the kind's share: ceil(n / 2) with the steal-half flag, else n.
    static void Steal(int32_t kind);

    // The subscription, kept so the end takes off exactly this handler.
    PlayerEvent* damagedHandler;
};
} // namespace Game
