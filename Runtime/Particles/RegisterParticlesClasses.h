#pragma once
// The classes nuvra_particles implements (the particle system component).
// The player, the data writer and every test binary that links
// nuvra_particles call this next to RegisterEngineClasses(), before
// ClassRegistry::InitializeClasses.

namespace Nuvra
{
class ClassRegistry;

void RegisterParticlesClasses(ClassRegistry& registry);
void RegisterParticlesClasses();
} // namespace Nuvra
