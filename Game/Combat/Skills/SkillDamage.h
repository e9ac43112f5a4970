#pragma once
// A skill's damage scaled by the player's attack multiplier: every skill and
// the objects it places read the one factor the same way.
//
//   const int32_t damage = ScaledDamage(player, LevelValue(level, damageLevel1, damageLevel2, damageLevel3));

#include <cstdint>

namespace Game
{
class PlayerCharacter;

// The run's player from the entity registry; null when there is none.
PlayerCharacter* RunPlayer();
// The first component of the player's attack multiplier; 1 without a live player.
float AttackFactorOf(PlayerCharacter* player);
// damage × the attack factor, truncated.
int32_t ScaledDamage(PlayerCharacter* player, int32_t damage);
// damage × the attack factor, rounded to the nearest int.
int32_t RoundedScaledDamage(PlayerCharacter* player, int32_t damage);
} // namespace Game
