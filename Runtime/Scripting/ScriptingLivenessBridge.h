#pragma once
// The scripting runtime's ScriptingLiveness (Runtime/Objects/
// ScriptingLiveness.h): unused-asset collection keeps what scripts still
// hold. The walk reports managed engine objects (NuvraEngine.Object and
// derived classes) reached from the statics and from given roots; a script
// component's managed side is its instance and the enumerators of its
// running coroutines. Installed by StartScriptingRuntime, removed by
// CleanupScriptingRuntime. Main thread only.

namespace Nuvra
{
void InstallScriptingLiveness();
// Puts back the implementation it replaced.
void RemoveScriptingLiveness();
} // namespace Nuvra
