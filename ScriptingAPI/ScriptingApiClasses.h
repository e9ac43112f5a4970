#pragma once
// The managed engine API's image and the registration of its classes.
//
//   RegisterScriptingApiClasses();   // once, before the script assemblies are opened
//
// Classes register with the runtime on first use; registering them all up
// front is what lets look-ups by name ("NuvraEngine", "StackTraceUtility")
// find them, as opening the API's assembly would.

namespace NuvraEngine
{
inline constexpr const char* kEngineImageName = "NuvraEngine.dll";
// The image of the project's own script code (the sample's and the game's
// classes), listed second after the engine's.
inline constexpr const char* kGameScriptImageName = "GameScripts.dll";

void RegisterScriptingApiClasses();
} // namespace NuvraEngine
