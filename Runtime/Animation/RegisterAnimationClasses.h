#pragma once
// The classes nuvra_animation implements. The player, the data writer and
// every test binary that links nuvra_animation call this next to
// RegisterEngineClasses(), before ClassRegistry::InitializeClasses; the
// module's asset and component classes add their rows here as they come.

namespace Nuvra
{
class ClassRegistry;

void RegisterAnimationClasses(ClassRegistry& registry);
void RegisterAnimationClasses();
} // namespace Nuvra
