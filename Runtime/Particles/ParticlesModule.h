#pragma once
// ParticlesModule: the particle module's interface object and its place in
// the frame. Registering puts its start-up and clean-up into the module
// registry; start-up installs the interface (the loop completes pending
// updates through it before the renderer bookkeeping pass), the three
// particle hooks of the player loop and the scene-loaded callback; clean-up
// removes them again.
//
//   RegisterParticlesModule(registry);        // by the player's module list

namespace Nuvra
{
struct ModuleCallbackRegistry;

void RegisterParticlesModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
