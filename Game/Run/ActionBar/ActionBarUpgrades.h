#pragma once
// The card-action upgrades the action bar and the variant choice read:
// the kind-0 charges and the two-preview option of the variant choice,
// the transmute charge and its bonus card, and the first floor's
// reveal-current charges. The game answers from the upgrade manager;
// tests install their own answers.

#include <cstdint>

namespace Game
{
class ActionBarUpgrades
{
public:
    virtual ~ActionBarUpgrades() = default;
    // The active upgrade's value, else 0.
    virtual int32_t VariantCharges();
    virtual bool VariantChoiceOption();
    virtual bool TransmuteActive();
    virtual int32_t TransmuteValue();
    // Active: true with its value.
    virtual bool RevealCharges(int32_t& value);
};
ActionBarUpgrades& GetActionBarUpgrades();
ActionBarUpgrades* SetActionBarUpgrades(ActionBarUpgrades* upgrades);
} // namespace Game
