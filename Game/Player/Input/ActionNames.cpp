/*
 * Turns an action index into its text with a bounds check followed by a table lookup, so a
 * negative index or kNoAction gets an empty view instead of reading outside the array.
 */
#include "Game/Player/Input/ActionNames.h"

namespace Game::ActionNames
{
namespace
{
constexpr std::string_view kNames[kNoAction] = {
    "MoveHorizontal", "MoveVertical", "AimHorizontal", "AimVertical", "Aim",     "Dash",    "Ability",
    "MenuConfirm",    "MenuBack",     "Pause",         "NextTab",     "PreviousTab", "",    "Map",
    "MenuUp",         "MenuDown",     "Cancel",        "MenuLeft",    "MenuRight", "Details", "Skip",
};
} // namespace

std::string_view Get(int32_t index)
{
    if (index < 0 || index >= kNoAction)
        return {};
    return kNames[index];
}
} // namespace Game::ActionNames
