/*
 * Gathers the upgrade slot widgets below this object, then either binds them to pool entries or
 * replays their reveal. Both public calls collect again first, so widgets added or removed since
 * the last call are accounted for.
 */
#include "Game/UI/UpgradeSlotWidgetGroup.h"

#include "Game/Core/Support/Checked.h"
#include "Game/UI/UpgradeSlotWidget.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <string>

namespace Game
{
void UpgradeSlotWidgetGroup::CollectWidgets()
{
    widgets = GetComponentsInChildren<UpgradeSlotWidget>(false);
}

void UpgradeSlotWidgetGroup::AssignFromPool(PoolTable* table)
{
    CollectWidgets();
    for (int32_t i = 0; widgets != nullptr && i < widgets->GetLength(); ++i)
    {
        UpgradeSlotWidget* widget = (*widgets)[i];
        if (widget->slot == nullptr)
        {
            NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kMissingSlotText), widget);
            return;
        }
        UpgradeNode* entry = nullptr;
        // The table is checked inside the loop, so it goes untouched when there are no widgets. A
        // null entry counts as a missing key: with keys 3, 9, 4 and no 9, the first widget is
        // bound and the third is never reached.
        if (!Checked(table)->TryGetValue(widget->slot->poolKey, entry) || entry == nullptr)
        {
            NuvraEngine::Debug::LogError(
                Nuvra::Vorpex::NewString((kMissingKeyPrefix + std::to_string(widget->slot->poolKey)).c_str()), widget);
            return;
        }
        widget->slot->upgradeId = entry->upgradeId;
        widget->Refresh(false);
    }
}

// Leaves the bound upgrade ids alone.
void UpgradeSlotWidgetGroup::RefreshAll()
{
    CollectWidgets();
    for (int32_t i = 0; widgets != nullptr && i < widgets->GetLength(); ++i)
        (*widgets)[i]->Refresh(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeSlotWidgetGroup, "Game", "UpgradeSlotWidgetGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(widgets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(RefreshAll)
VORPEX_END_CLASS()
