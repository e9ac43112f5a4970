#pragma once
// The classes nuvra_graphics implements. The player and every test binary
// that links nuvra_graphics call this next to RegisterEngineClasses(),
// before ClassRegistry::InitializeClasses.

namespace Nuvra
{
class ClassRegistry;

void RegisterGraphicsClasses(ClassRegistry& registry);
void RegisterGraphicsClasses();
} // namespace Nuvra
