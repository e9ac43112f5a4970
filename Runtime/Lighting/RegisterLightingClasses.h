#pragma once
// The classes nuvra_lighting implements. The player, the data writer and
// every test binary that links nuvra_lighting call this next to
// RegisterEngineClasses(), before ClassRegistry::InitializeClasses.

namespace Nuvra
{
class ClassRegistry;

void RegisterLightingClasses(ClassRegistry& registry);
void RegisterLightingClasses();
} // namespace Nuvra
