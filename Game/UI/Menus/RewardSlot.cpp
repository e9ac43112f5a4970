/*
 * Handles a press on one reward choice: it puts the slot's upgrade into its collection, logs the
 * id and reports back to the panel.
 */
#include "Game/UI/Menus/RewardSlot.h"

#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/UI/Menus/FloorRewardPanel.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
void RewardSlot::Choose()
{
    // The chosen flag belongs to the panel, so once it is set a press on another slot of that
    // panel does nothing either.
    if (!NuvraEngine::Obj<FloorRewardPanel>(panel) || panel->chosen)
        return;
    if (upgrade != nullptr && collection != nullptr)
    {
        collection->Acquire(upgrade, true, false);
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(
            ("Floor reward: " + MenuSupport::Utf8(upgrade->id) + " acquired").c_str()));
    }
    // Reached without an upgrade or a collection too, so an empty slot still reports the choice.
    panel->OnRewardChosen();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RewardSlot, "Game", "RewardSlot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(panel, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(nameLabel, kFieldPublic)
    VORPEX_FIELD(descriptionLabel, kFieldPublic)
    VORPEX_METHOD(Choose)
VORPEX_END_CLASS()
