#pragma once
// Kind4UpgradeCollection: the kind-4 upgrades the player's special actions
// read by name, the extra charges and the out-of-charges bonus.

#include "Game/Progression/Upgrades/UpgradeCollection.h"

namespace Game
{
class ExtraChargesUpgrade;
class PowerStatUpgrade;
class ShieldRelicUpgrade;

class Kind4UpgradeCollection : public UpgradeCollection
{
    VORPEX_CLASS(Kind4UpgradeCollection, UpgradeCollection)
public:
    // The named upgrades the content holds; absent ones are left out.
    UpgradeList* GetAllUpgrades() override;
    int32_t GetKind() override { return 4; }
    // The extra charges' value while owned, else 0.
    int32_t GetExtraCharges();

    // While active, the aim's enemy search no longer needs a clear line of
    // sight.
    UpgradeEffect* clearSight;

    ExtraChargesUpgrade* extraCharges;
    PowerStatUpgrade* powerStat;
    // Answers for the player when a companion shield charge breaks.
    ShieldRelicUpgrade* shieldRelic;
    // The two upgrades told when the player stands on a new floor.
    UpgradeEffect* floorStartA;
    UpgradeEffect* floorStartB;
};
} // namespace Game
