#pragma once
// The classes nuvra_player implements. The player and every test binary
// that links nuvra_player call this next to RegisterEngineClasses() and
// RegisterGraphicsClasses(), before ClassRegistry::InitializeClasses.

namespace Nuvra
{
class ClassRegistry;

void RegisterPlayerClasses(ClassRegistry& registry);
void RegisterPlayerClasses();
} // namespace Nuvra
