/*
 * Applies a discount to the upgrades of three collections when the relic is acquired and reverts
 * it when the relic is removed. Both directions use the same walk, so they reach collections and
 * lists by the same route. Apart from that, the relic answers price questions on demand, and those
 * answers depend on whether it is active at that moment.
 */
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"

#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Every upgrade of the kind-3, kind-4 and kind-2 collections, in that order
// and each in its own list order.
template <class Visit>
void ForEachPricedUpgrade(Visit visit)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // Without a live manager nothing is visited, so acquiring or removing the relic changes no
    // prices.
    if (!NuvraEngine::Obj<UpgradeManager>(manager))
        return;
    UpgradeCollection* const collections[] = {manager->kind3Upgrades, manager->kind4Upgrades, manager->kind2Upgrades};
    for (UpgradeCollection* collection : collections)
    {
        if (collection == nullptr)
            continue;
        UpgradeCollection::UpgradeList* all = collection->GetAllUpgrades();
        for (int32_t index = 0; all != nullptr && index < all->GetCount(); ++index)
        {
            // Empty fields of a collection are skipped, not discounted.
            if (UpgradeEffect* upgrade = (*all)[index])
                visit(upgrade);
        }
    }
}
} // namespace

void DiscountRelic::OnAcquired(PlayerCharacter*)
{
    // The factor is the share still to be paid: a discountFraction of 0.25 gives 0.75. It is
    // worked out once, so every upgrade in the walk gets the same factor.
    const float factor = 1.0f - discountFraction;
    ForEachPricedUpgrade([factor](UpgradeEffect* upgrade) { upgrade->ApplyDiscount(factor); });
}

void DiscountRelic::OnRemoved(PlayerCharacter* owner)
{
    UpgradeEffect::OnRemoved(owner);
    ForEachPricedUpgrade([](UpgradeEffect* upgrade) { upgrade->RevertDiscount(); });
}

// An inactive relic gives 1, which leaves a multiplied price unchanged. The character kind plays
// no part here; AppliesToPrices is the check that covers it.
float DiscountRelic::GetPriceFactor() { return IsActive() ? 1.0f - discountFraction : 1.0f; }

// For character kind 3 this is false even while the relic is owned.
bool DiscountRelic::AppliesToPrices() { return IsActive() && SelectedCharacterKind() != 3; }

// Returns the collection's relic whether or not it is owned, so callers still need IsActive() or
// one of the price methods, and must allow for null.
DiscountRelic* DiscountRelic::Held()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!NuvraEngine::Obj<UpgradeManager>(manager) || manager->kind3Upgrades == nullptr)
        return nullptr;
    return manager->kind3Upgrades->discountRelic;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DiscountRelic, "Game", "DiscountRelic", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(discountFraction, kFieldPublic)
    VORPEX_FIELD(costFraction, kFieldPublic)
    VORPEX_METHOD(GetPriceFactor)
    VORPEX_METHOD(AppliesToPrices)
VORPEX_END_CLASS()
