#pragma once
// What the followers share: the living player of the registry, the game
// camera's facing, and turning a flat offset about the world's up axis.

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class PlayerCharacter;

// The registry's selected player, or null before the players exist.
PlayerCharacter* FindPlayer();
// The registry's player when it exists, has a body and is alive; else null.
PlayerCharacter* FindLivePlayer();
// The player when its object still exists and it is not dead.
bool IsLive(PlayerCharacter* player);
// Points the transform's forward axis along the game camera's base offset
// (nothing without a camera).
void FaceCameraDirection(NuvraEngine::Transform* transform);
// The offset turned by degrees about (0, 1, 0).
NuvraEngine::Vector3 TurnAboutUp(NuvraEngine::Vector3 offset, float degrees);
// Where a follower stands: the target point plus the offset, keeping its
// own height when asked.
NuvraEngine::Vector3 FollowPoint(NuvraEngine::Vector3 target, NuvraEngine::Vector3 offset,
                                 NuvraEngine::Vector3 own, bool keepOwnHeight);
} // namespace Game
