#pragma once
// The player's side of a finished scene load: the engine's preparation of
// the activated scene (PrepareSceneActivation), then game time restarting
// its frame accounting.

namespace Nuvra
{
void InstallPlayerSceneLoadCompletion();
void RemovePlayerSceneLoadCompletion();
} // namespace Nuvra
