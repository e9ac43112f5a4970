#pragma once
// The seams a lower library calls through and only the player can fill,
// because the answer lives in a module above it: the active colour space
// (player settings and device caps), the device's event reports (the
// module interfaces' device-event callbacks), a network view's observed
// rigid body (the 3D physics module), the displays the loop renders and
// cameras size themselves by (the shell's display manager), and the
// process-wide services torn down after the last frame (the download
// cache, the web connection).
//
//   InstallPlayerSeams();          // before the engine starts
//   ... the application runs and shuts the player down ...
//   RemovePlayerSeams();           // after it ended
//
// Main thread only.

namespace Nuvra
{
class ColorSpaceSource;
class GfxDeviceEventSink;
class NetworkObservedStates;
class PlayerDisplayList;

void InstallPlayerSeams();
// Also puts the download cache's and the web connection layer's shutdown
// into the player's shutdown. RemovePlayerSeams takes all of it out again.
void RemovePlayerSeams();

// The player's implementations, so a test can see they are the ones installed.
const ColorSpaceSource& GetPlayerColorSpaceSource();
GfxDeviceEventSink& GetPlayerGfxDeviceEventSink();
NetworkObservedStates& GetPlayerNetworkObservedStates();
PlayerDisplayList& GetPlayerDisplayList();
} // namespace Nuvra
