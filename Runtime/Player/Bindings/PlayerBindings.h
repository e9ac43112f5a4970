#pragma once
// The internal-call bindings of the player library: the native bodies of
// Time, PlayerPrefs, Profiler, Application, AsyncOperation, the scene
// classes, TextAsset and Debug's build flag; Input, TouchScreenKeyboard,
// Cursor, Screen and SystemInfo.
//
//   InstallPlayerBindings();                  // before the scripting runtime starts
//   StartScriptingRuntimeForDataFolder(data);  // registers them with the rest
//
// Each bindings file registers the calls of one managed class; the player
// binary and its tests add them to the bridge's registrars. Main thread.

#include <cstdint>

namespace Nuvra
{
struct Touch;

void InstallPlayerBindings();
// Every registrar of this library, in the order of the managed class names.
void RegisterPlayerBindings();

void RegisterApplicationBindings();
void RegisterAsyncOperationBindings();
void RegisterCursorBindings();
void RegisterDebugBuildBindings();
void RegisterInputBindings();
// ADBannerView, ADInterstitialAd and Device (namespace NuvraEngine.iOS).
void RegisterDeviceServiceBindings();
void RegisterPlayerPrefsBindings();
void RegisterProfilerBindings();
void RegisterQualitySettingsBindings();
void RegisterSceneBindings();
void RegisterSceneManagerBindings();
void RegisterScreenBindings();
void RegisterSystemInfoBindings();
void RegisterTextAssetBindings();
void RegisterTimeBindings();
void RegisterTouchScreenKeyboardBindings();

// Where Input.GetTouch reads a touch once the index passed its bounds
// check: the platform's touch snapshot unless replaced; a reader that
// cannot supply the record makes the call raise "Internal error.". Null
// restores the snapshot; answers the previous reader.
using TouchRecordReader = bool (*)(int32_t index, Touch& touch);
TouchRecordReader SetTouchRecordReader(TouchRecordReader reader);
void RegisterVRSettingsBindings();
} // namespace Nuvra
