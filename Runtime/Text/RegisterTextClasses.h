#pragma once
// The classes nuvra_text implements. The player and every test binary that
// links nuvra_text call this next to RegisterEngineClasses(), before
// ClassRegistry::InitializeClasses. The font class's initialisation starts
// FreeType; its clean-up shuts it down.

namespace Nuvra
{
class ClassRegistry;

void RegisterTextClasses(ClassRegistry& registry);
void RegisterTextClasses();
} // namespace Nuvra
