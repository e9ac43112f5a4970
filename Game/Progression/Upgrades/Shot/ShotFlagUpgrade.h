#pragma once
// ShotFlagUpgrade: a passive upgrade whose meaning is one flag the
// player's shots read while it is owned (piercing, passing walls).

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class ShotFlagUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(ShotFlagUpgrade, PassiveUpgradeEffect)
public:
    bool Flag;
};
} // namespace Game
