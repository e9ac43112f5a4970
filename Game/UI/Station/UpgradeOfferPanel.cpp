/*
 * Finds the offer views under the panel and gives each its upgrade id before it draws itself.
 * Binding and refreshing both collect the views afresh, while GetView and the view count use the
 * list left by the last collection, so one of these calls has to come first.
 */
#include "Game/UI/Station/UpgradeOfferPanel.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace Game
{
System::ArrayOf<UpgradeOfferView*>* UpgradeOfferPanel::CollectViews()
{
    views = GetComponentsInChildren<UpgradeOfferView>(true);
    return views;
}

void UpgradeOfferPanel::BindViews(NodeMap* poolList)
{
    CollectViews();
    for (int32_t i = 0; i < views->GetLength(); ++i)
    {
        UpgradeOfferView* view = (*views)[i];
        if (poolList != nullptr)
        {
            // The key is the view's slot index, not its position i in the list. A node without an
            // upgrade supplies its own stored id instead.
            UpgradeNode* node = Checked(poolList->Get(Checked(view->slot)->index));
            view->upgradeId = node->get_Upgrade() != nullptr ? node->get_Upgrade()->id : node->upgradeId;
        }
        // Comes after the id is set, because Refresh looks the upgrade up by that id.
        view->Refresh(false);
    }
}

void UpgradeOfferPanel::RefreshViews()
{
    CollectViews();
    for (int32_t i = 0; i < views->GetLength(); ++i)
        (*views)[i]->Refresh(true);
}

UpgradeOfferView* UpgradeOfferPanel::GetView(int32_t i)
{
    // Asking before the views are collected raises the same error as a bad index.
    if (views == nullptr || i < 0 || i >= views->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Upgrade offer panel: no offer view at that index");
    return (*views)[i];
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeOfferPanel, "Game", "UpgradeOfferPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(views, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
