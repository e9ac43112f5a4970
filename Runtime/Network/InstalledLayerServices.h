#pragma once
// The multiplayer layer's own implementation of the network manager's
// seam (NetworkLayerServices): one object the network registration
// installs. Today it carries the master-server client's two operations
// (packets from the master server go to the interface; a disconnect drops
// the host's registration and closes the query peer); the NAT, proxy and
// tester operations keep the null answers until they are built.
//
//   InstallNetworkLayerServices();   // from RegisterNetworkClasses, once

namespace Nuvra
{
void InstallNetworkLayerServices();
} // namespace Nuvra
