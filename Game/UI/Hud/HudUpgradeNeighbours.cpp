// The HUD's answers to the slot table: a selected leveled upgrade shown on
// ability slot one, and the leveled-upgrade display refreshed once an
// override ends, and the gained and lost upgrades' notices queued for the
// notice feed. The other neighbours' calls keep their null answers.

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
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
