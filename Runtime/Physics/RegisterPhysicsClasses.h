#pragma once
// The classes nuvra_physics implements. The player and every test binary
// that links nuvra_physics call this next to RegisterEngineClasses(),
// before ClassRegistry::InitializeClasses. The physics manager's class
// initialisation starts the physics kit; its clean-up stops it.

namespace Nuvra
{
class ClassRegistry;

void RegisterPhysicsClasses(ClassRegistry& registry);
void RegisterPhysicsClasses();
} // namespace Nuvra
