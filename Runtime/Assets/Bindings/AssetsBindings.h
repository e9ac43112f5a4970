#pragma once
// The internal-call bindings of the assets library: the native bodies of
// NuvraEngine.Resources. The player (and the tests that drive them from
// scripts) install them before the scripting runtime starts.
//
//   InstallAssetsBindings();
//   StartScriptingRuntimeForDataFolder(data);

namespace Nuvra
{
void InstallAssetsBindings();
void RegisterAssetsBindings();
void RegisterResourcesBindings();
} // namespace Nuvra
