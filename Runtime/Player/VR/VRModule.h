#pragma once
// The VR module: chooses the VR device kind from the player settings
// before the graphics device exists, creates the device (VRDevice.h) and
// keeps it in step with the player: every frame it pauses and resumes the
// player when the device's focus changes, carries out requested device
// changes, refreshes render targets after a quality change and advances the
// device's splash screen (VRSplashScreen.h) until it is finished. Scripts
// read it through VR.VRSettings.enabled.
//
//   RegisterVRModule(registry);               // the program's module list
//   ...engine start-up: the device is made before the graphics device...
//   GetCurrentVRDevice()->GetEnabled();       // false with the null device
//
// The module installs the current device as the pause state's VR device
// (PlayerPauseServices::GetVRDevice). Main thread only.

#include "Runtime/Player/VR/VRDevice.h"

#include <cstdint>

namespace Nuvra
{
struct ModuleCallbackRegistry;
class LoadedObjectQueue;
class PauseStateVRDevice;

// The current device; null before the module made one and after clean-up.
VRDevice* GetCurrentVRDevice();
// Makes a device made outside the factory (with NUVRA_NEW, label VR) the
// current one, replacing the current device; the module frees it.
void InstallVRDevice(VRDevice* device);
// The current device as the pause state sees it; null without one.
PauseStateVRDevice* GetPauseStateVRDevice();

namespace VRDeviceFactory
{
// "runNativeTests" gives 0; else "oculus" with VR support, "none" without,
// "stereo" instead when stereoscopic 3D is on and the preference
// "Screenmanager Stereo 3D" (default 1) is not 0.
int32_t ChooseDeviceKind();
// Replaces the current device: kind 1 the stereo device, any other kind the
// null device (without message and frame hooks).
void CreateDevice(int32_t kind);
void DestroyDevice();
// Records a change, carried out at the start of the next frame that can.
void RequestDeviceChange(int32_t kind, bool forced);
} // namespace VRDeviceFactory

// A quality change asks for the device's render targets to be refreshed.
void RequestVRRenderTargetRefresh();
// The pending change's kind, or -1 when none is pending.
int32_t GetPendingVRDeviceChange();
bool IsVRRenderTargetRefreshPending();

// The player loop's frame-begin hook and the scene-loaded hook.
void VRFrameBegin();
void VRSceneLoaded(int32_t sceneHandle, LoadedObjectQueue& loaded, int loadMode);

// Registers the module's start-up and clean-up in the module registry.
void RegisterVRModule(ModuleCallbackRegistry& registry);
// The module's start-up and clean-up themselves (the registry runs them).
void InitializeVRModule();
void CleanupVRModule();
} // namespace Nuvra
