#pragma once
// The kind-4 shield relic: when the companion character's shield breaks
// while it is active, the relic answers for the player. What the answer
// does comes with the upgrade systems; until then the trigger goes to the
// progression services (nothing happens by default, recorded in tests).
//
//   if (relic->IsActive()) relic->Trigger(player);

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class ShieldRelicUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ShieldRelicUpgrade, UpgradeEffect)
public:
    void Trigger(PlayerCharacter* player);
};
} // namespace Game
