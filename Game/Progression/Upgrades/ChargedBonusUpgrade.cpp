/*
 * Keeps a single charge and mirrors it on the HUD. Charge sets it, ConsumeBonus spends it, and
 * both go through SetCharged, which stores the state before touching the HUD. OnUpdate repeats
 * SetCharged with the current state until a live HUD panel has taken it, and again when that panel
 * is replaced.
 */
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"

#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/UpgradeHud.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Null when there is no live manager or no kind-3 collection; the collection's own field may be
// null as well, so callers must check.
FloorBonusUpgrade* FloorBonus()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!NuvraEngine::Obj<UpgradeManager>(manager) || manager->kind3Upgrades == nullptr)
        return nullptr;
    return manager->kind3Upgrades->floorBonusUpgrade;
}
} // namespace

void ChargedBonusUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    bonus = 1;
}

void ChargedBonusUpgrade::SetCharged(bool value)
{
    charged = value;
    HudPanel* hud = LiveHudPanel();
    if (hud == nullptr)
        return;
    // Marked before the upgrade panel is looked up, so a HUD without one is not tried again on
    // every update.
    hudShown = true;
    hudPanel = hud;
    HudUpgradePanel* record = hud->upgradePanel;
    if (record == nullptr)
        return;
    ShowHudObject(record->activeUpgradeObject, IsActive());
    const bool hasPanel = NuvraEngine::Object::op_Implicit(record->panel);
    if (charged)
    {
        // The HUD fades the panel in itself once asked.
        if (hasPanel && record->panel->get_Alpha() == 0.0f)
            record->revealRequested = true;
        return;
    }
    if (hasPanel)
        record->panel->set_Alpha(0.0f);
    ShowHudObject(record->revealedStateObject, false);
    ShowHudObject(record->hiddenStateObject, true);
}

void ChargedBonusUpgrade::OnAcquired(PlayerCharacter*)
{
    // If no HUD is live yet, this stays false and OnUpdate shows the look later.
    hudShown = false;
    SetCharged(false);
}

void ChargedBonusUpgrade::OnUpdate(PlayerCharacter*)
{
    HudPanel* hud = LiveHudPanel();
    if (hud == nullptr || hud != hudPanel)
        hudShown = false;
    if (hudShown)
        return;
    SetCharged(charged);
}

void ChargedBonusUpgrade::OnRemoved(PlayerCharacter*) { SetCharged(false); }

void ChargedBonusUpgrade::Charge()
{
    if (IsActive())
        SetCharged(true);
}

int32_t ChargedBonusUpgrade::ConsumeBonus()
{
    if (!IsActive() || !charged)
        return 0;
    // The charge is spent before the amount is worked out, and the floor bonus is taken only with
    // a charge: bonus 1 and a floor bonus of 2 give 3, while an uncharged call leaves the floor
    // bonus untouched.
    SetCharged(false);
    FloorBonusUpgrade* floorBonus = FloorBonus();
    return bonus + (floorBonus != nullptr ? floorBonus->TakeBonus() : 0);
}
} // namespace Game

// Only bonus is serialized; the charge and the HUD tracking are runtime state.
VORPEX_BEGIN_CLASS(Game::ChargedBonusUpgrade, "Game", "ChargedBonusUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(bonus, kFieldPublic)
    VORPEX_FIELD(hudShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(charged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hudPanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Charged)
    VORPEX_METHOD(SetCharged)
    VORPEX_METHOD(Charge)
    VORPEX_METHOD(ConsumeBonus)
VORPEX_END_CLASS()
