#pragma once
// The game's keyboard bindings: each name holds two key codes, either of
// which holds the binding (0 stands for no second key). A name the table
// does not know writes a debug line naming it and counts as not held. Once
// the key capture store woke, its bindings (the player's own) answer; the
// codes here are the store's defaults and answer only before it.
//
//   if (KeyBindingTable::WasPressed(KeyBindingTable::kSecondaryAction)) Dash();

#include <cstdint>
#include <string_view>

namespace Game
{
struct KeyBinding
{
    std::string_view m_Name;
    int32_t m_First;
    int32_t m_Second;
};

class KeyBindingTable
{
public:
    // The aim binding shares its name with the kit's aim action.
    static constexpr std::string_view kAim = "Aim";
    static constexpr std::string_view kSecondaryAction = "SecondaryAction";
    static constexpr std::string_view kPrimaryAction = "PrimaryAction";
    static constexpr std::string_view kMoveRight = "MoveRight";
    static constexpr std::string_view kMoveLeft = "MoveLeft";
    static constexpr std::string_view kMoveUp = "MoveUp";
    static constexpr std::string_view kMoveDown = "MoveDown";
    // The two-button hold's actions (the input kit's buttons of these names too).
    static constexpr std::string_view kHoldFirst = "HoldFirst";
    static constexpr std::string_view kHoldSecond = "HoldSecond";

    // The binding of a name, null when the table (or the store) has none.
    static const KeyBinding* Find(std::string_view name);
    static bool IsHeld(std::string_view name);
    static bool WasPressed(std::string_view name);
};
} // namespace Game
