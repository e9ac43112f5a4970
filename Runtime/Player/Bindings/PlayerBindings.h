#pragma once
// The internal-call bindings of the player library: the native bodies of
// Time, PlayerPrefs, Profiler, Application, AsyncOperation, the scene
// classes, TextAsset and Debug's build flag.
//
//   InstallPlayerBindings();                  // before the scripting runtime starts
//   StartScriptingRuntimeForDataFolder(data);  // registers them with the rest
//
// Each bindings file registers the calls of one managed class; the player
// binary and its tests add them to the bridge's registrars. Main thread.

namespace Nuvra
{
void InstallPlayerBindings();
// Every registrar of this library, in the order of the managed class names.
void RegisterPlayerBindings();

void RegisterApplicationBindings();
void RegisterAsyncOperationBindings();
void RegisterDebugBuildBindings();
// ADBannerView, ADInterstitialAd and Device (namespace NuvraEngine.iOS).
void RegisterDeviceServiceBindings();
void RegisterPlayerPrefsBindings();
void RegisterProfilerBindings();
void RegisterSceneBindings();
void RegisterSceneManagerBindings();
void RegisterTextAssetBindings();
void RegisterTimeBindings();
} // namespace Nuvra
