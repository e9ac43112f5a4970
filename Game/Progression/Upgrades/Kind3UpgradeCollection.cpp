/*
 * Gives the kind-3 upgrades a number from 1 to 24 and builds both the full list and the random
 * pick from those numbers. GetDeclared is the single place that ties a number to a field; the two
 * tables of positions depend on it, so changing its array changes what both methods return. Tick
 * adds the one upgrade outside that numbering which needs a regular update.
 */
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"

#include "Game/Player/Dash/DashEffectUpgrades.h"

#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/Kinds/DropChanceRelic.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PlayerStatUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/TimedBonusUpgrade.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/CardActionUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
// Positions start at 1, so position 14 reads index 13, the discount relic. Anything outside 1 to
// 24 gives null, and so does an empty field, so a caller cannot tell the two apart.
UpgradeEffect* Kind3UpgradeCollection::GetDeclared(int32_t position)
{
    UpgradeEffect* const declared[] = {upgrade01, upgrade02, upgrade03, upgrade04, upgrade05, upgrade06, upgrade07, upgrade08, upgrade09, upgrade10, upgrade11, upgrade12, upgrade13, discountRelic, upgrade15, upgrade16, upgrade17, upgrade18, upgrade19, upgrade20, upgrade21, upgrade22, upgrade23, upgrade24};
    return position >= 1 && position <= 24 ? declared[position - 1] : nullptr;
}

// Empty fields go in as null, so the list has 24 entries and the places stay fixed.
UpgradeCollection::UpgradeList* Kind3UpgradeCollection::GetAllUpgrades()
{
    // Positions 19 and 20 come right after 10, which moves 11 to 18 back by two: position 19 is at
    // index 10 and position 11 at index 12. An index in the list is therefore not the position
    // minus one throughout.
    static constexpr int32_t kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24};
    UpgradeList* list = Nuvra::Vorpex::New<UpgradeList>();
    for (int32_t position : kOrder)
        list->Add(GetDeclared(position));
    return list;
}

// May return null when the chosen field is empty, and does not check whether the upgrade is
// already owned.
UpgradeEffect* Kind3UpgradeCollection::PickRandomUpgrade()
{
    // Position 21 stands at indexes 8 and 17, so it comes up in 2 of 18 rolls, and each other
    // entry in 1 of 18. The exclusive bound of 18 below must follow the length of this table.
    static constexpr int32_t kChoices[] = {1, 2, 3, 5, 6, 7, 8, 9, 21, 19, 20, 12, 13, 15, 16, 17, 18, 21};
    return GetDeclared(kChoices[NuvraEngine::Random::Range(0, 18)]);
}

void Kind3UpgradeCollection::Tick()
{
    UpgradeCollection::Tick();
    // The charged bonus has no declared position, so code that walks GetAllUpgrades does not meet
    // it; this is where it gets its update, after the base class has done its own. A missing or
    // inactive one is skipped.
    if (chargedBonusUpgrade == nullptr || !chargedBonusUpgrade->IsActive())
        return;
    chargedBonusUpgrade->OnUpdate(CurrentPlayerOrNone());
}
} // namespace Game

// The entries after upgrade24 have no position in GetDeclared, so neither the list nor the random
// pick can return them.
VORPEX_BEGIN_CLASS(Game::Kind3UpgradeCollection, "Game", "Kind3UpgradeCollection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(upgrade01, kFieldPublic)
    VORPEX_FIELD(upgrade02, kFieldPublic)
    VORPEX_FIELD(upgrade03, kFieldPublic)
    VORPEX_FIELD(upgrade04, kFieldPublic)
    VORPEX_FIELD(upgrade05, kFieldPublic)
    VORPEX_FIELD(upgrade06, kFieldPublic)
    VORPEX_FIELD(upgrade07, kFieldPublic)
    VORPEX_FIELD(upgrade08, kFieldPublic)
    VORPEX_FIELD(upgrade09, kFieldPublic)
    VORPEX_FIELD(upgrade10, kFieldPublic)
    VORPEX_FIELD(upgrade11, kFieldPublic)
    VORPEX_FIELD(upgrade12, kFieldPublic)
    VORPEX_FIELD(upgrade13, kFieldPublic)
    VORPEX_FIELD(discountRelic, kFieldPublic)
    VORPEX_FIELD(upgrade15, kFieldPublic)
    VORPEX_FIELD(upgrade16, kFieldPublic)
    VORPEX_FIELD(upgrade17, kFieldPublic)
    VORPEX_FIELD(upgrade18, kFieldPublic)
    VORPEX_FIELD(upgrade19, kFieldPublic)
    VORPEX_FIELD(upgrade20, kFieldPublic)
    VORPEX_FIELD(upgrade21, kFieldPublic)
    VORPEX_FIELD(upgrade22, kFieldPublic)
    VORPEX_FIELD(upgrade23, kFieldPublic)
    VORPEX_FIELD(upgrade24, kFieldPublic)
    VORPEX_FIELD(dropChanceRelic, kFieldPublic)
    VORPEX_FIELD(secondChanceUpgrade, kFieldPublic)
    VORPEX_FIELD(chargedBonusUpgrade, kFieldPublic)
    VORPEX_FIELD(floorBonusUpgrade, kFieldPublic)
    VORPEX_FIELD(dashPing, kFieldPublic)
    VORPEX_FIELD(secondWind, kFieldPublic)
    VORPEX_FIELD(floorStartA, kFieldPublic)
    VORPEX_FIELD(floorStartB, kFieldPublic)
    VORPEX_FIELD(cardVariantCharges, kFieldPublic)
    VORPEX_FIELD(cardTransmute, kFieldPublic)
    VORPEX_FIELD(cardVariantChoice, kFieldPublic)
    VORPEX_FIELD(cardRevealCharges, kFieldPublic)
VORPEX_END_CLASS()
