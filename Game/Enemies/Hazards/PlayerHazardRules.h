#pragma once
// The rules every enemy hazard shares when it meets the player: who counts
// as the player, how much a hit deals on the current difficulty, and the
// one call through which the player takes it.
//
//   if (PlayerHazardRules::IsPlayer(other))
//       PlayerHazardRules::Hurt(PlayerHazardRules::DamageOrOne(table), NewString(kSource), nullptr);

#include "Game/World/Tuning/DifficultyValues.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;

namespace PlayerHazardRules
{
// The collider carries the player's tag.
bool HasPlayerTag(NuvraEngine::Collider* other);
// The player's tag, and its object is the registry's player object.
bool IsPlayer(NuvraEngine::Collider* other);
// The run's player, or null outside a run.
PlayerCharacter* Player();
// The current difficulty's entry, 1 when the table has none (or there is
// no table).
int32_t DamageOrOne(const DifficultyInt& table);
// The player's damage entry, the enemy (or none) as the attacker;
// whether the hit was taken. No player: false.
bool Hurt(int32_t damage, System::String* source, EnemyCharacter* attacker);
} // namespace PlayerHazardRules
} // namespace Game
