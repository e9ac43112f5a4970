#pragma once
// The scripting bridge's ScriptComponentServices (Runtime/Objects/
// AddComponentScripting.h): script assets, the attribute queries and class
// facts for the component rules. Installed by StartScriptingRuntime,
// removed by CleanupScriptingRuntime. Main thread only.

namespace Nuvra
{
void InstallScriptComponentServices();
// Puts back the services it replaced.
void RemoveScriptComponentServices();
} // namespace Nuvra
