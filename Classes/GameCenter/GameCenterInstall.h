#pragma once
// The shell's start-up of the game service's social platform: the
// internal-call bindings, the loop's pending-callback step, and the local
// social service over the persistent data folder (made once the player's
// folders exist, removed at shutdown).
//
//   InstallGameCenterPlatform();     // before the scripting runtime starts

namespace Nuvra
{
void InstallGameCenterPlatform();
void RemoveGameCenterPlatform();
} // namespace Nuvra
