#pragma once
// The game's action names in the input kit's map, by index: 0 and 1 move,
// 2 and 3 aim, 4 the aim button (also the keyboard binding that aims), 5
// the secondary action (dash), 6 the primary action (ability), 16 cancel.
// Index 12 has no name and 21 stands for no action.

#include <cstdint>
#include <string_view>

namespace Game::ActionNames
{
constexpr int32_t kNoAction = 21;

// The text of an index; empty for 12, for 21 and above and below 0.
std::string_view Get(int32_t index);
inline bool IsUnnamed(int32_t index)
{
    return index == 12 || index == kNoAction;
}
} // namespace Game::ActionNames
