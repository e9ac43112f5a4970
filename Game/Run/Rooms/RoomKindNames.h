#pragma once
// The names of the room categories, by category value: the label keys and
// pick statistics end in them, and a plain non-combat room's layout is
// named after its category.

#include <cstdint>

namespace Game::RoomKindNames
{
inline constexpr const char* kCategoryNames[] = {"Combat", "SideA", "SideB",     "Special", "Unset",
                                                 "Added",  "Kind6", "Alternate", "Extra"};
inline constexpr int32_t kCategoryCount = sizeof kCategoryNames / sizeof kCategoryNames[0];

// The category's name, or "Unknown" outside the list.
inline const char* CategoryName(int32_t category)
{
    return category >= 0 && category < kCategoryCount ? kCategoryNames[category] : "Unknown";
}
} // namespace Game::RoomKindNames
