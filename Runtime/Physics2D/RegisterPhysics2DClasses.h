#pragma once
// The classes nuvra_physics2d implements. The player and every test binary
// that links nuvra_physics2d call this next to RegisterEngineClasses(),
// before ClassRegistry::InitializeClasses. The settings class's
// initialisation builds the 2D world; its clean-up destroys it.

namespace Nuvra
{
class ClassRegistry;

void RegisterPhysics2DClasses(ClassRegistry& registry);
void RegisterPhysics2DClasses();
} // namespace Nuvra
