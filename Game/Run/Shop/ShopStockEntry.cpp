/*
 * Creates stock entries and draws the upgrade of those that need one. New asks CurrentRarity for
 * the rarity of the current level and difficulty, and the slot table picks a random code of that
 * rarity. Each New of an upgrade is therefore a fresh random draw, which lets the shop redraw a
 * duplicate simply by calling it again.
 */
#include "Game/Run/Shop/ShopStockEntry.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::Obj;

namespace
{
// Indexed by the kind's value, so the order must follow the enumerators. The stand also builds its
// title keys from these names, so a changed name needs a matching localisation key.
constexpr const char* kKindNames[] = {"Upgrade", "SkillLevel", "Ware"};
} // namespace

std::string ShopStockEntry::KindName(int32_t kind)
{
    // A kind without an enumerator is named by its number.
    if (kind >= 0 && kind < 3)
        return kKindNames[kind];
    return std::to_string(kind);
}

int32_t ShopStockEntry::CurrentRarity()
{
    // Without a planner or rows the rarity is 1. The test for an empty list also protects the
    // clamp below, whose upper bound would otherwise be -1, under its lower bound of 0.
    ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
    if (!Obj<ExtraRoomPlanner>(planner) || planner->shopRarities == nullptr || planner->shopRarities->GetCount() == 0)
        return 1;
    // Levels are 1-based; a level past the rows takes the last one.
    const int32_t row = std::clamp(GameFlowController::get_CurrentLevel() - 1, 0, planner->shopRarities->GetCount() - 1);
    // With four rows, level 1 reads row 0, level 4 reads row 3, and level 6 reads row 3 as well.
    ShopRarityRow* rarities = (*planner->shopRarities)[row];
    if (rarities == nullptr)
        return 1;
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool hard = Obj<GameFlowController>(flow) && flow->get_Difficulty() == 2;
    return hard ? rarities->hard : rarities->normal;
}

ShopStockEntry* ShopStockEntry::New(int32_t index, int32_t kind, int32_t basePrice)
{
    auto* entry = Nuvra::Vorpex::New<ShopStockEntry>();
    entry->Index = index;
    entry->Kind = kind;
    // The base price is taken over unchanged and is what the stand shows and charges.
    entry->Price = basePrice;
    if (kind == kUpgrade)
    {
        UpgradeManager* manager = UpgradeManager::get_Instance();
        UpgradeSlotTable* table = Obj<UpgradeManager>(manager) ? manager->slotTable : nullptr;
        // The code holds the table entry and a level digit, which IsUnique later splits by
        // dividing by 10. Without a table the entry is still returned, but no upgrade is drawn for
        // it.
        if (table != nullptr)
            entry->UpgradeId = table->PickRandomCode(CurrentRarity());
        else
            NuvraEngine::Debug::LogError(
                Nuvra::Vorpex::NewString("ShopStockEntry: no upgrade slot table to draw the entry's upgrade from"));
    }
    return entry;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ShopStockEntry, "Game", "ShopStockEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Index, kFieldPublic)
    VORPEX_FIELD(Kind, kFieldPublic)
    VORPEX_FIELD(Price, kFieldPublic)
    VORPEX_FIELD(UpgradeId, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ShopStockDefinition, "Game", "ShopStockDefinition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(basePrice, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ShopRarityRow, "Game", "ShopRarityRow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(normal, kFieldPublic)
    VORPEX_FIELD(hard, kFieldPublic)
VORPEX_END_CLASS()
