#pragma once
// The internal-call bindings of the network module: the natives of the
// scripting API's WWW over the engine's web requests, and those of the
// multiplayer layer's script records (players, view IDs, the BitStream).
//
//   InstallNetworkBindings();                  // before the scripting runtime starts

namespace Nuvra
{
void InstallNetworkBindings();
// Every registrar of the network bindings.
void RegisterNetworkBindings();
void RegisterWWWBindings();
void RegisterNetworkScriptingBindings();
} // namespace Nuvra
