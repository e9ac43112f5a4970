#pragma once
// The player's side of a finished scene load: the scene-load-completed
// callbacks, unused temporary render textures released, the delayed calls
// waiting for loading to complete, game time restarting its frame
// accounting, and the quality level re-applied.

namespace Nuvra
{
void InstallPlayerSceneLoadCompletion();
void RemovePlayerSceneLoadCompletion();
} // namespace Nuvra
