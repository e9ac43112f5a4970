#pragma once
// The internal-call bodies of the managed GameCenterPlatform and
// GcLeaderboard: thin starts of the platform side's operations.
//
//   InstallGameCenterBindings();      // before the scripting runtime starts

namespace Nuvra
{
void InstallGameCenterBindings();
void RegisterGameCenterBindings();
} // namespace Nuvra
