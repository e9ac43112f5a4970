#pragma once
// The classes nuvra_engine implements. The player and every test binary
// that links nuvra_engine call this before ClassRegistry::InitializeClasses.
//
//   RegisterEngineClasses();
//   GetClassRegistry().InitializeClasses();
//   InitializeManagerTableClassIDs();

namespace Nuvra
{
class ClassRegistry;

void RegisterEngineClasses(ClassRegistry& registry);
void RegisterEngineClasses();
} // namespace Nuvra
