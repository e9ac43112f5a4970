#include "Game/Run/ActionBar/ActionBarUpgrades.h"

#include "Game/Progression/Upgrades/Kinds/CardActionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/ActionBar/ActionBarNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// The player's own collection holds kind 2; the manager's relics kind 3.
constexpr int32_t kPlayerCollection = 2;
constexpr int32_t kManagerCollection = 3;

UpgradeEffect* Active(const char* id, int32_t kind)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!NuvraEngine::Obj<UpgradeManager>(manager))
        return nullptr;
    UpgradeEffect* upgrade = manager->FindInCollection(Nuvra::Vorpex::NewString(id), kind);
    return upgrade != nullptr && upgrade->IsActive() ? upgrade : nullptr;
}

int32_t ValueOf(UpgradeEffect* upgrade)
{
    if (upgrade == nullptr || !upgrade->GetScriptingClass()->IsSubclassOf(CardActionUpgrade::VorpexClass()))
        return upgrade != nullptr ? 1 : 0;
    return static_cast<CardActionUpgrade*>(upgrade)->value;
}

ActionBarUpgrades s_Default;
ActionBarUpgrades* s_Current = &s_Default;
} // namespace

int32_t ActionBarUpgrades::VariantCharges()
{
    return ValueOf(Active(ActionBarNames::kVariantChargesUpgrade, kPlayerCollection));
}
bool ActionBarUpgrades::VariantChoiceOption()
{
    return Active(ActionBarNames::kVariantChoiceUpgrade, kPlayerCollection) != nullptr;
}
bool ActionBarUpgrades::TransmuteActive() { return Active(ActionBarNames::kTransmuteUpgrade, kPlayerCollection) != nullptr; }
int32_t ActionBarUpgrades::TransmuteValue() { return ValueOf(Active(ActionBarNames::kTransmuteUpgrade, kPlayerCollection)); }
bool ActionBarUpgrades::RevealCharges(int32_t& value)
{
    UpgradeEffect* upgrade = Active(ActionBarNames::kRevealChargesUpgrade, kManagerCollection);
    value = ValueOf(upgrade);
    return upgrade != nullptr;
}

ActionBarUpgrades& GetActionBarUpgrades() { return *s_Current; }
ActionBarUpgrades* SetActionBarUpgrades(ActionBarUpgrades* upgrades)
{
    ActionBarUpgrades* previous = s_Current == &s_Default ? nullptr : s_Current;
    s_Current = upgrades != nullptr ? upgrades : &s_Default;
    return previous;
}
} // namespace Game
