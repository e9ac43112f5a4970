#pragma once
// The engine classes of the scripting bridge's library (script assets, the
// script assembly manager), registered with the class registry beside
// RegisterEngineClasses by the player and every test binary that links the
// bridge, before the registry initialises its classes.

namespace Nuvra
{
class ClassRegistry;

void RegisterScriptingClasses(ClassRegistry& registry);
void RegisterScriptingClasses();
} // namespace Nuvra
