#pragma once
// The animation module's start and stop: start-up publishes MotivoAnimation
// (GetMotivoAnimation) and installs its skinning-matrix job in the slot
// skinned meshes call; clean-up takes both out again.
//
//   RegisterAnimationModule(registry);    // by the player's module list
//   ModuleCallbackRegistry::RunModuleStartup();
//
// Main thread only.

namespace Nuvra
{
struct ModuleCallbackRegistry;

void RegisterAnimationModule(ModuleCallbackRegistry& registry);

namespace AnimationModule
{
void Initialize();
void Cleanup();
} // namespace AnimationModule
} // namespace Nuvra
