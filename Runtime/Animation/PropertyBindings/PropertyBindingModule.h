#pragma once
// The animation module's part of the property bindings' wiring: it makes
// the PropertyBindingCache, installs the registry through which modules
// below animation (renderers, sprites, lights, skinning) register their
// custom bindings, taking over what they registered before it existed, and
// installs the animation part of the script components' module services, so
// the script-enabled binding (custom type 24) reaches the same registry.
//
//   InstallPropertyBindingModule();      // from RegisterAnimationClasses()
//   ...
//   UninstallPropertyBindingModule();    // tests; the player keeps it
//
// Main thread only.

namespace Nuvra
{
void InstallPropertyBindingModule();
void UninstallPropertyBindingModule();
} // namespace Nuvra
