/*
 * Answers the card-action upgrade questions from the player's primary upgrade collection, through
 * one replaceable object. Each query names a collection entry, and a missing manager, collection
 * or entry counts the same as an inactive upgrade.
 */
#include "Game/Run/ActionBar/ActionBarUpgrades.h"

#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CardActionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// The bar's upgrades are fixed entries of the player's primary collection.
Kind3UpgradeCollection* Primary()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return NuvraEngine::Obj<UpgradeManager>(manager) ? manager->kind3Upgrades : nullptr;
}

// The entry is a pointer to member, so one lookup serves every query, and the null and activity
// checks stay in one place.
CardActionUpgrade* Active(CardActionUpgrade* Kind3UpgradeCollection::*entry)
{
    Kind3UpgradeCollection* primary = Primary();
    CardActionUpgrade* upgrade = primary != nullptr ? primary->*entry : nullptr;
    return upgrade != nullptr && upgrade->IsActive() ? upgrade : nullptr;
}

int32_t ValueOf(CardActionUpgrade* upgrade) { return upgrade != nullptr ? upgrade->value : 0; }

ActionBarUpgrades s_Default;
ActionBarUpgrades* s_Current = &s_Default;
} // namespace

int32_t ActionBarUpgrades::VariantCharges()
{
    return ValueOf(Active(&Kind3UpgradeCollection::cardVariantCharges));
}
bool ActionBarUpgrades::VariantChoiceOption()
{
    return Active(&Kind3UpgradeCollection::cardVariantChoice) != nullptr;
}
bool ActionBarUpgrades::TransmuteActive() { return Active(&Kind3UpgradeCollection::cardTransmute) != nullptr; }
int32_t ActionBarUpgrades::TransmuteValue() { return ValueOf(Active(&Kind3UpgradeCollection::cardTransmute)); }
// The flag tells an active upgrade of value 0 from an inactive one; value is written in both
// cases.
bool ActionBarUpgrades::RevealCharges(int32_t& value)
{
    CardActionUpgrade* upgrade = Active(&Kind3UpgradeCollection::cardRevealCharges);
    value = ValueOf(upgrade);
    return upgrade != nullptr;
}

ActionBarUpgrades& GetActionBarUpgrades() { return *s_Current; }
// Only the pointer is kept, so an installed object must outlive its use. Null reinstates the
// default.
ActionBarUpgrades* SetActionBarUpgrades(ActionBarUpgrades* upgrades)
{
    // The default is reported as null, so passing the result back later restores whatever was
    // installed before.
    ActionBarUpgrades* previous = s_Current == &s_Default ? nullptr : s_Current;
    s_Current = upgrades != nullptr ? upgrades : &s_Default;
    return previous;
}
} // namespace Game
