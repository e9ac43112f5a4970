#pragma once
// Small steps the scripted sequences share: showing and hiding optional
// objects, the player they act on, player time, and the camera curves'
// begin and end.

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CurveMover;
class PlayerCharacter;

namespace Sequences
{
// Nothing happens to an object that is not there.
void SetObjectActive(NuvraEngine::GameObject* object, bool active);
// The registry's player; a missing registry or player is the
// null-reference error of the coroutine that asked.
PlayerCharacter* RequirePlayer();
// This frame's player time: frame time × the player's time factor.
float PlayerDeltaTime(PlayerCharacter* player);
// A camera curve's BeginSequence or EndSequence; a missing curve is the
// null-reference error of the coroutine that asked.
void BeginCurve(CurveMover* curve);
void EndCurve(CurveMover* curve);
} // namespace Sequences
} // namespace Game
