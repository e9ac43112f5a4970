#pragma once
// Where player 0's joystick maps live in the player preferences: a count
// and one map text per index. The count is read back from a file outside
// the game's control, so readers walk only the texts that are there.

#include <cstdint>
#include <string>

namespace Game
{
constexpr const char* kStoredMapCountKey = "ControllerMapCount";
// No player holds more joystick maps than this; a larger stored count is
// a damaged file, not a set to walk.
constexpr int32_t kMaxStoredMaps = 64;

std::string StoredMapKey(int32_t index);
// How many map texts to read for the stored count: the leading texts that
// are present, at most the count (every present one for a negative count)
// and never more than kMaxStoredMaps.
int32_t CountStoredMapTexts(int32_t storedCount);
} // namespace Game
