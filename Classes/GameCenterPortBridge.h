#pragma once
// The game's achievement-service port over the Game Center plugin, and the
// plugin over the social service: the flow controller's sign-in and the
// achievement goals then reach the same local player and achievement store
// the engine's game-service platform uses.
//
//   InstallGameCenterPortBridge();      // the game program, after class registration

namespace Nuvra
{
void InstallGameCenterPortBridge();
} // namespace Nuvra
