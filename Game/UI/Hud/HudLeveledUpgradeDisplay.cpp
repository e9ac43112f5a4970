/*
 * Pushes the id and level of the slot table's current leveled upgrade into one ability slot
 * widget, looked up afresh through the upgrade manager on each refresh, with no copy kept here.
 */
#include "Game/UI/Hud/HudLeveledUpgradeDisplay.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void HudLeveledUpgradeDisplay::Refresh()
{
    if (!NuvraEngine::Object::op_Implicit(slot))
        return;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeSlotTable* table = manager != nullptr ? manager->slotTable : nullptr;
    LeveledUpgrade* current = table != nullptr ? table->get_Current() : nullptr;
    // A missing manager, a missing table and a table without a current entry all arrive here as
    // null.
    if (current == nullptr)
    {
        slot->ShowUpgrade(nullptr, 0);
        return;
    }
    slot->ShowUpgrade(current->id, current->level);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HudLeveledUpgradeDisplay, "Game", "HudLeveledUpgradeDisplay",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(slot, kFieldPublic)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
