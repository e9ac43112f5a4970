#pragma once
// The internal-call bindings of the network module: the natives of the
// scripting API's WWW over the engine's web requests.
//
//   InstallNetworkBindings();                  // before the scripting runtime starts

namespace Nuvra
{
void InstallNetworkBindings();
// Every registrar of the network bindings.
void RegisterNetworkBindings();
void RegisterWWWBindings();
} // namespace Nuvra
