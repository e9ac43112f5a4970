#include "Game/Player/Input/ActionNames.h"

namespace Game::ActionNames
{
namespace
{
constexpr std::string_view kNames[kNoAction] = {
    "Move Horizontal", "Move Vertical", "Aim Horizontal", "Aim Vertical", "Aim",
    "Dash",            "Ability",       "Menu Confirm",   "Menu Back",    "Pause",
    "Next Tab",        "Previous Tab",  "",               "Map",          "Menu Up",
    "Menu Down",       "Cancel",        "Menu Left",      "Menu Right",   "Details",
    "Skip",
};
} // namespace

std::string_view Get(int32_t index)
{
    if (index < 0 || index >= kNoAction)
        return {};
    return kNames[index];
}
} // namespace Game::ActionNames
