#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"

#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
UpgradeCollection::UpgradeList* Kind4UpgradeCollection::GetAllUpgrades()
{
    UpgradeList* list = Nuvra::Vorpex::New<UpgradeList>();
    for (UpgradeEffect* upgrade : {static_cast<UpgradeEffect*>(extraCharges), static_cast<UpgradeEffect*>(powerStat),
                                   static_cast<UpgradeEffect*>(shieldRelic)})
    {
        if (upgrade != nullptr)
            list->Add(upgrade);
    }
    if (clearSight != nullptr)
        list->Add(clearSight);
    return list;
}

int32_t Kind4UpgradeCollection::GetExtraCharges()
{
    return extraCharges != nullptr && extraCharges->IsActive() ? extraCharges->charges : 0;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Kind4UpgradeCollection, "Game", "Kind4UpgradeCollection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(clearSight, kFieldPublic)
    VORPEX_FIELD(extraCharges, kFieldPublic)
    VORPEX_FIELD(powerStat, kFieldPublic)
    VORPEX_FIELD(shieldRelic, kFieldPublic)
    VORPEX_FIELD(floorStartA, kFieldPublic)
    VORPEX_FIELD(floorStartB, kFieldPublic)
VORPEX_END_CLASS()
