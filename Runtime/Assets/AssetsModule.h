#pragma once
// The assets module's place in the engine: it installs the preload manager
// as the engine's background loader (scene loads from the scene manager,
// the player loop's integration step, the quit and clean-up steps) when
// the engine's modules start, and takes it out again at their clean-up.
// At graphics start-up it registers the built-in resources table and makes
// the registry the engine's built-in resource query.
//
//   void RegisterLinkedModules(ModuleCallbackRegistry& registry)
//   {
//       RegisterAssetsModule(registry);
//   }
//   SetPlayerStaticModules(&RegisterLinkedModules);   // before start-up
//
// Tests install and remove it directly.

namespace Nuvra
{
struct ModuleCallbackRegistry;

void RegisterAssetsModule(ModuleCallbackRegistry& registry);
void InstallPreloadBackgroundLoader();
// Destroys the preload manager (which stops its thread) and puts the
// stand-in loader back.
void RemovePreloadBackgroundLoader();
} // namespace Nuvra
