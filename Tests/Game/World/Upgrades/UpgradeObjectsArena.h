#pragma once
// What the arena tests of the objects upgrades put into the world share:
// a player in a fresh core, stand-in enemies with a trigger body, walls on
// the wall layer, and a position printed with two decimals.

#include "Tests/Game/Core/CoreArena.h"

#include "ScriptingAPI/Math/Vectors.h"

#include <string>

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;
} // namespace Game

namespace Game::Testing
{
// The core (with its debug overlay) and the player, one frame stepped.
PlayerCharacter* MakeArenaPlayer(GameArena& arena);
// The player's time held at the factor: its own time scaling stops.
void HoldPlayerTime(PlayerCharacter* player, float factor);
// An enemy standing at the point, registered, with health and a trigger
// capsule tagged as an enemy on the character-parts layer.
EnemyCharacter* MakeArenaEnemy(const char* name, NuvraEngine::Vector3 at, float radius, float health);
// A wall box on the walls layer.
void MakeArenaWall(NuvraEngine::Vector3 centre, NuvraEngine::Vector3 size);
std::string At(NuvraEngine::Vector3 p);
} // namespace Game::Testing
