#pragma once
// RangeBonusUpgrade: extra shot range per character; the fourth
// character's bounce shots take their own value.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class RangeBonusUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(RangeBonusUpgrade, PassiveUpgradeEffect)
public:
    // By the registry's selected character; 0 for an index outside 0-3.
    // The caller tests IsActive.
    float GetValue(bool bounceShot);

    float ValueA;
    float ValueB;
    float ValueC;
    float ValueD;
    float BounceValue;
};
} // namespace Game
