#pragma once
// What the hazard zone's suites share: a zone on real physics (a trigger
// sphere on a kinematic body), enemies and a player foot that walk in and
// out of it by being placed, and an open combat room the zone belongs to.

#include "Game/World/Hazards/HazardZone.h"

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Waypath
{
class WaypathCore;
}

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;
class Room;
}

namespace Game::Testing
{
class GameArena;
class FakeServices;

// A zone of that radius; its fields as a new zone has them.
HazardZone* MakeHazardZone(const char* name, NuvraEngine::Vector3 at, float radius);
// An enabled enemy with 100 health and a small collider under the enemy tag.
EnemyCharacter* MakeZoneEnemy(const char* name, NuvraEngine::Vector3 at);
// The player (20 health, no grace time between hits) with a foot collider
// under the player tag, at the given point.
PlayerCharacter* MakeZonePlayer(FakeServices& fakes, GameArena& arena, NuvraEngine::Vector3 at);
// An open combat room made current: a zone belongs to it.
Room* MakeOpenRoom();
// A path core named `name` with one 16 x 8 grid of 1-unit cells centred at
// (0, 0, z), over a floor of its own (layer 10), layer 11 its obstacles;
// searches run at its fixed point.
Waypath::WaypathCore* MakeFloorGraphs(const char* name, float z);
// Health as a whole number, for traces.
int32_t HealthOf(EnemyCharacter* enemy);
} // namespace Game::Testing
