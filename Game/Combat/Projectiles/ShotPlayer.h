#pragma once
// The registry's player for the shot variants: none (instead of the
// registry's raise) while no character is spawned.

namespace Game
{
class PlayerCharacter;

PlayerCharacter* ShotPlayer();
} // namespace Game
