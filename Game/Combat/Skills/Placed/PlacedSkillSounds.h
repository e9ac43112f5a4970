#pragma once
// The sounds of the placing skills, by their names in the game's sound
// table, and the player's action sound a placing cast cuts short.

namespace Game::PlacedSkillSounds
{
inline constexpr const char* kPlayerAction = "playerAction";
inline constexpr const char* kMinePlaced = "skillMinePlace";
} // namespace Game::PlacedSkillSounds
