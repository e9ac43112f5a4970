// The HUD's answers to the slot table: a selected leveled upgrade shown on
// ability slot one, and the leveled-upgrade display refreshed once an
// override ends. The other neighbours' calls keep their null answers.

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Game/UI/Hud/HudLeveledUpgradeDisplay.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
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
