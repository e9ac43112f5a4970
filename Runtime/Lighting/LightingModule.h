#pragma once
// The lighting module's start-up and clean-up: while it runs, camera
// culling finds the listed lights through its light culler and the realtime
// GI kit allocates through the engine.
//
//   RegisterLightingModule(registry);   // by the player's module list

namespace Nuvra
{
struct ModuleCallbackRegistry;

void RegisterLightingModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
