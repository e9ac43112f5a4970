// The HUD's answers to the slot table: a selected leveled upgrade shown on
// ability slot one, and the leveled-upgrade display refreshed once an
// override ends, and the gained and lost upgrades' notices queued for the
// notice feed; and the upgrades' price rows from the level data's price
// table, the heart-paying character's own section for it. The other
// neighbours' calls keep their null answers.

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudLeveledUpgradeDisplay.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;

HudPanel* LiveHud()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Object::op_Implicit(ui) ? ui->get_HudPanel() : nullptr;
    return Object::op_Implicit(hud) ? hud : nullptr;
}

class HudUpgradeNeighbours final : public UpgradeNeighbours
{
public:
    // The coin rows would price a heart-paying character out of every
    // offer: the table's second section holds its prices in hearts. Before
    // the tables are loaded the shipped fallback rows answer.
    bool GetPriceRow(int32_t rarity, bool kind3Table, int32_t& minimum, int32_t& maximum) override
    {
        LevelDatabase* data = LevelDatabase::get_Instance();
        LevelDatabase::RowListArray* sections = Object::op_Implicit(data) ? data->PriceRowsByCharacter : nullptr;
        if (sections == nullptr || sections->GetLength() < 2)
            return UpgradeNeighbours::GetPriceRow(rarity, kind3Table, minimum, maximum);
        LevelDatabase::RowList* rows = (*sections)[kind3Table ? 1 : 0];
        if (rows == nullptr || rarity < 0 || rarity >= rows->GetCount())
            return false;
        LevelDatabase::IntArray* row = (*rows)[rarity];
        if (row == nullptr || row->GetLength() < 2)
            return false;
        minimum = (*row)[0];
        maximum = (*row)[1];
        return true;
    }
    void ShowLeveledUpgrade(LeveledUpgrade* entry) override
    {
        if (HudPanel* hud = LiveHud(); hud != nullptr && entry != nullptr)
            hud->ShowLeveledUpgrade(entry->id, entry->level);
    }
    // Gained and lost upgrades go to the UI manager's notice queues, which
    // the HUD's notice feed drains.
    void ShowUpgradeNotice(int32_t kind, System::String* id, bool delayed, bool special) override
    {
        UiManager* ui = UiManager::get_Instance();
        if (Object::op_Implicit(ui))
            ui->ShowUpgradeNotice(kind, id, Nuvra::Vorpex::NewString(""), delayed, special);
    }
    void ShowUpgradeRemovedNotice(int32_t kind, System::String* id) override
    {
        UiManager* ui = UiManager::get_Instance();
        if (Object::op_Implicit(ui))
            ui->ShowUpgradeRemovedNotice(kind, id, Nuvra::Vorpex::NewString(""));
    }
    void RefreshLeveledDisplay() override
    {
        HudPanel* hud = LiveHud();
        auto* display = hud != nullptr ? hud->GetComponentInChildren<HudLeveledUpgradeDisplay>(true) : nullptr;
        if (Object::op_Implicit(display))
            display->Refresh();
    }
};

HudUpgradeNeighbours s_HudUpgradeNeighbours;
} // namespace

void HudPanel::InstallServices()
{
    SetUpgradeNeighbours(&s_HudUpgradeNeighbours);
}
} // namespace Game
