/*
 * Owns the current VR device and passes engine events, frame hooks, pause queries and graphics
 * events on to it. VRDeviceFactory chooses, creates and destroys devices; a change requested at
 * run time is only noted and is carried out at the start of a frame, while a scene load may choose
 * a device afresh. The forwarding functions look up the device on each call and accept that there
 * is none, so a swap needs no new registration. InitializeVRModule has to run before the graphics
 * device is created, since the callback for that moment creates the first VR device.
 */
#include "Runtime/Player/VR/VRModule.h"

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GfxDeviceVR.h"
#include "Runtime/Objects/PlayerPauseServices.h"
#include "Runtime/Objects/PlayerPauseState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerSettings.h"

namespace Nuvra
{
namespace
{
// ChooseDeviceKind reads this with a default of 1, so a user who has stored nothing gets stereo
// when the project allows it.
constexpr const char* kStereoPreference = "Screenmanager Stereo 3D";

// Owned by this module. Change it through InstallDevice, so that the pointer given to SetVRDevice
// stays the same as this one.
VRDevice* s_Device = nullptr;
bool s_ChangePending = false;
// Has meaning only while s_ChangePending is true.
int32_t s_PendingKind = 0;
bool s_RefreshPending = false;

bool VRSupported()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->virtualRealitySupported;
}

// The pause state's view of the current device.
class PauseStateDevice final : public PauseStateVRDevice
{
public:
    // The device is looked up on each call, so the pause state may keep this object across device
    // changes. Without a device the queries answer false.
    bool GetEnabled() override { return s_Device != nullptr && s_Device->GetEnabled(); }
    bool GetPauseOverride() override { return s_Device != nullptr && s_Device->GetPauseOverride(); }
    bool KeepsApplicationRunning() override { return s_Device != nullptr && s_Device->KeepsApplicationRunning(); }
    void WaitForPauseOverride() override
    {
        if (s_Device != nullptr)
            s_Device->WaitForPauseOverride();
    }
    void SetPaused(bool paused) override
    {
        if (s_Device != nullptr)
            s_Device->SetPaused(paused);
    }
};
PauseStateDevice s_PauseStateDevice;

void InstallDevice(VRDevice* device)
{
    s_Device = device;
    SetVRDevice(device);
}

void DeleteDevice(VRDevice* device)
{
    // The memory label must match the one used by NUVRA_NEW when the device was allocated.
    NUVRA_DELETE(device, kMemVR);
}

// The player loop's four frame hooks, forwarded to the device of the moment.
void FixedStepVR()
{
    if (s_Device != nullptr)
        s_Device->OnFixedStep();
}
void LateUpdateVR()
{
    if (s_Device != nullptr)
        s_Device->OnLateUpdate();
}
void LateUpdateVR2()
{
    if (s_Device != nullptr)
        s_Device->OnPostLateUpdate();
}
void EndOfFrameVR()
{
    if (s_Device != nullptr)
        s_Device->OnEndOfFrame();
}

// The frame-begin hook is left out on purpose: it belongs to the module and must go on running to
// carry out changes while these four are off.
void SetFrameHooks(bool set)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.fixedStepVR = set ? &FixedStepVR : nullptr;
    hooks.lateUpdateVR = set ? &LateUpdateVR : nullptr;
    hooks.lateUpdateVR2 = set ? &LateUpdateVR2 : nullptr;
    hooks.endOfFrameVR = set ? &EndOfFrameVR : nullptr;
}

void CarryOutPendingChange()
{
    if (!s_ChangePending)
        return;
    // The request stays pending in these states, and VRFrameBegin tries again on the next frame.
    if (GetPauseState() == kPauseStateBackground ||
        (HasGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererNull))
        return;
    if (s_Device != nullptr)
    {
        // CreateDevice deletes the old device without stopping it, so both calls have to come
        // first.
        s_Device->Stop();
        s_Device->OnShutdown();
    }
    VRDeviceFactory::CreateDevice(s_PendingKind);
    if (s_Device != nullptr)
    {
        // The engine's graphics event is not tied to a device swap, so the new device is told
        // here, before it starts.
        s_Device->OnGraphicsInitialized();
        s_Device->Start();
    }
    // Cleared last, so a change or refresh requested by either device during the swap is dropped
    // as well.
    s_ChangePending = false;
    s_RefreshPending = false;
}

// Engine events, to the device of the moment.
void CreateChosenDevice()
{
    VRDeviceFactory::CreateDevice(VRDeviceFactory::ChooseDeviceKind());
}
void DeviceGraphicsInitialized()
{
    if (s_Device != nullptr)
        s_Device->OnGraphicsInitialized();
}
void DeviceShutdown()
{
    if (s_Device != nullptr)
        s_Device->OnShutdown();
}
void DeviceAudioConfigurationChanged()
{
    if (s_Device != nullptr)
        s_Device->OnAudioConfigurationChanged();
}

// The graphics device's three one-argument events, to the device of the moment.
class DeviceEventForwarder final : public GfxDeviceVRForwarder
{
public:
    void ForwardFirst(int32_t value) override
    {
        if (s_Device != nullptr)
            s_Device->OnGfxDeviceEventFirst(value);
    }
    void ForwardSecond(int32_t value) override
    {
        if (s_Device != nullptr)
            s_Device->OnGfxDeviceEventSecond(value);
    }
    void ForwardThird(int32_t value) override
    {
        if (s_Device != nullptr)
            s_Device->OnGfxDeviceEventThird(value);
    }
};
DeviceEventForwarder s_DeviceEventForwarder;
} // namespace

VRDevice* GetCurrentVRDevice()
{
    return s_Device;
}

void InstallVRDevice(VRDevice* device)
{
    // Takes ownership: the device is later freed by DeleteDevice and must be allocated to match.
    // Unlike CreateDevice, this neither calls Initialize nor sets the four frame hooks. Null
    // simply removes the current device.
    VRDeviceFactory::DestroyDevice();
    InstallDevice(device);
}

PauseStateVRDevice* GetPauseStateVRDevice()
{
    // Null tells the pause state that there is no device; otherwise it gets the shared adapter,
    // not the device itself.
    return s_Device != nullptr ? &s_PauseStateDevice : nullptr;
}

namespace VRDeviceFactory
{
int32_t ChooseDeviceKind()
{
    // The sources are tried in order of precedence. A native test run gets no VR, and a command
    // line option decides alone: an unknown name gives kind 0 and does not fall through to the
    // project settings.
    if (NativeTestsRequested())
        return kVRDeviceNone;
    // "-vrdevice <name>" picks a device by its kind name, for showing one off.
    if (HasCommandLineOption("vrdevice"))
        return GetVRDeviceKindFromName(GetCommandLineOptionValue("vrdevice").c_str());
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const char* name = settings != nullptr && settings->virtualRealitySupported ? "oculus" : "none";
    // Stereo output wins over VR support: with both set and no stored preference, the name ends as
    // "stereo" and the result is 1.
    if (settings != nullptr && settings->m_Stereoscopic3D && GetPreferenceInt(kStereoPreference, 1) != 0)
        name = "stereo";
    return GetVRDeviceKindFromName(name);
}

void CreateDevice(int32_t kind)
{
    // The old device goes first, so two devices do not exist side by side.
    DestroyDevice();
    VRDevice* device = nullptr;
    if (kind == kVRDeviceStereo)
        device = NUVRA_NEW(VRDeviceStereo, kMemVR)();
    else if (kind == kVRDeviceSplit)
        device = NUVRA_NEW(VRDeviceSplit, kMemVR)();
    // The kinds this platform lacks give the null device, silently.
    if (device == nullptr)
    {
        // The frame hooks stay off for the null device, but s_Device is still set, so callers find
        // a device to ask.
        InstallDevice(NUVRA_NEW(VRDeviceNull, kMemVR)());
        return;
    }
    // Installed before Initialize, so code reached from there already sees it as the current
    // device.
    InstallDevice(device);
    if (device->Initialize())
    {
        PrintConsole("[VRDevice] Successfully created device %s.\n", device->GetDeviceName());
        // Set only after Initialize succeeds, so the frame hooks do not reach a device that failed
        // to initialize.
        SetFrameHooks(true);
        return;
    }
    // The message needs the device's name, so it must be written before DestroyDevice frees the
    // device.
    ErrorString(FormatString("[VRDevice] Initialization of device %s failed.\n", device->GetDeviceName()).c_str());
    DestroyDevice();
    InstallDevice(NUVRA_NEW(VRDeviceNull, kMemVR)());
}

void DestroyDevice()
{
    if (s_Device == nullptr)
        return;
    // The hooks and both pointers are cleared before the delete, so code reached from the
    // destructor finds no device instead of one half destroyed.
    SetFrameHooks(false);
    VRDevice* device = s_Device;
    InstallDevice(nullptr);
    DeleteDevice(device);
}

void RequestDeviceChange(int32_t kind, bool forced)
{
    if (!VRSupported())
    {
        WarningString("Virtual Reality is not supported in this project. Enable Virtual Reality Supported in "
                      "Player Settings.");
        return;
    }
    // Having no device counts as kind 0.
    const int32_t current = s_Device != nullptr ? s_Device->GetDeviceKind() : kVRDeviceNone;
    // With kind 2 current, another request for 2 is ignored unless forced, which is how Reload
    // gets through. Kinds outside 0 to 5 are ignored even when forced.
    if (kind < 0 || kind >= kVRDeviceKindCount || (kind == current && !forced))
        return;
    // A later request replaces an earlier one that has not been carried out yet.
    s_ChangePending = true;
    s_PendingKind = kind;
}
} // namespace VRDeviceFactory

void RequestVRRenderTargetRefresh()
{
    // Repeated requests merge into one flag, which VRFrameBegin handles.
    s_RefreshPending = true;
}

int32_t GetPendingVRDeviceChange()
{
    return s_ChangePending ? s_PendingKind : -1;
}

bool IsVRRenderTargetRefreshPending()
{
    return s_RefreshPending;
}

void VRFrameBegin()
{
    if (s_Device != nullptr)
    {
        // Focus and the device's pause flag are compared so that work is done only when they call
        // for a change: lost focus pauses once, and regained focus resumes once.
        const bool focus = s_Device->HasFocus();
        const bool pausedByDevice = s_Device->GetPausedByDevice();
        // A player that runs in the background stops only its VR camera rendering; otherwise the
        // pause state of the whole player changes.
        if (RunInBackground())
        {
            if (focus && pausedByDevice)
            {
                s_Device->SetPausedByDevice(false);
                GetCameraRenderManager().SetVRPaused(0);
            }
            else if (!focus && !pausedByDevice)
            {
                GetCameraRenderManager().SetVRPaused(1);
                s_Device->SetPausedByDevice(true);
            }
        }
        else
        {
            if (focus && pausedByDevice)
            {
                s_Device->SetPausedByDevice(false);
                SetPauseState(kPauseStateRunning, true);
            }
            else if (!focus && !pausedByDevice)
            {
                SetPauseState(kPauseStatePaused, true);
                s_Device->SetPausedByDevice(true);
            }
        }
    }
    // May replace the device, so s_Device is read again below instead of being kept from above.
    CarryOutPendingChange();
    if (s_Device == nullptr)
        return;
    // The flag is cleared only when the device reports success, so a failed refresh is tried again
    // next frame. In the background the request waits.
    if (s_RefreshPending && GetPauseState() != kPauseStateBackground && s_Device->RefreshRenderTargets())
        s_RefreshPending = false;
    // Advance returns false when the splash screen is done, and it is destroyed at that point.
    if (VRSplashScreen* splash = s_Device->GetSplashScreen(); splash != nullptr && !splash->Advance(*s_Device))
        s_Device->DestroySplashScreen();
}

void VRSceneLoaded(int32_t, LoadedObjectQueue&, int loadMode)
{
    if (s_Device == nullptr || loadMode < 0 || loadMode > 4)
        return;
    // Mode 0 only updates tracking and mode 3 stops the device. Modes 2 and 4 go on to choose and
    // start a device below, and mode 1 does nothing.
    switch (loadMode)
    {
    case 0:
        s_Device->UpdateTracking();
        return;
    case 3:
        s_Device->Stop();
        return;
    case 2:
    case 4:
        break;
    default:
        return;
    }
    // A device already rendering in stereo is left alone, so the load does not interrupt it.
    if (s_Device->IsRunning() && s_Device->IsStereoRendering())
        return;
    // Earlier requests are dropped because the kind is chosen afresh from the settings.
    s_RefreshPending = false;
    s_ChangePending = false;
    const int32_t kind = VRDeviceFactory::ChooseDeviceKind();
    // With VR supported, a disabled device is recreated even if its kind is already the right one.
    if (kind != s_Device->GetDeviceKind() || (VRSupported() && !s_Device->GetEnabled()))
    {
        s_ChangePending = true;
        s_PendingKind = kind;
        // Tried at once instead of at the next frame. In the background, or with the null
        // renderer, the change stays pending for VRFrameBegin.
        CarryOutPendingChange();
    }
    else
    {
        // The right device is already there, so it is started again without being recreated.
        s_Device->Start();
    }
}

void InitializeVRModule()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // The Contains checks here and below make a repeated call harmless: no callback is registered
    // twice.
    if (!callbacks.m_BeforeGraphicsDeviceCreated.Contains(&CreateChosenDevice))
        callbacks.m_BeforeGraphicsDeviceCreated.Register(&CreateChosenDevice);
    if (!callbacks.m_InitializeEngineGraphics.Contains(&DeviceGraphicsInitialized))
        callbacks.m_InitializeEngineGraphics.Register(&DeviceGraphicsInitialized);
    if (!callbacks.m_PlayerShutdown.Contains(&DeviceShutdown))
        callbacks.m_PlayerShutdown.Register(&DeviceShutdown);
    if (!callbacks.m_AudioConfigurationChanged.Contains(&DeviceAudioConfigurationChanged))
        callbacks.m_AudioConfigurationChanged.Register(&DeviceAudioConfigurationChanged);
    if (!callbacks.m_SceneIntegratingAfterAwake.Contains(&VRSceneLoaded))
        callbacks.m_SceneIntegratingAfterAwake.Register(&VRSceneLoaded);
    GetPlayerLoopHooks().frameBeginVR = &VRFrameBegin;
    GfxDeviceVREvents& deviceEvents = GetGfxDeviceVREvents();
    // These are the same two functions as in the engine callbacks above, so a device's OnShutdown
    // and OnGraphicsInitialized can run more than once in its life and must cope with that.
    if (!deviceEvents.m_DeviceShutdown.Contains(&DeviceShutdown))
        deviceEvents.m_DeviceShutdown.Register(&DeviceShutdown);
    if (!deviceEvents.m_DeviceInitialized.Contains(&DeviceGraphicsInitialized))
        deviceEvents.m_DeviceInitialized.Register(&DeviceGraphicsInitialized);
    SetGfxDeviceVRForwarder(&s_DeviceEventForwarder);
}

void CleanupVRModule()
{
    // Also clears the four frame hooks. OnShutdown is not called from here; it comes from the
    // callbacks unregistered below.
    VRDeviceFactory::DestroyDevice();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_BeforeGraphicsDeviceCreated.Unregister(&CreateChosenDevice);
    callbacks.m_InitializeEngineGraphics.Unregister(&DeviceGraphicsInitialized);
    callbacks.m_PlayerShutdown.Unregister(&DeviceShutdown);
    callbacks.m_AudioConfigurationChanged.Unregister(&DeviceAudioConfigurationChanged);
    callbacks.m_SceneIntegratingAfterAwake.Unregister(&VRSceneLoaded);
    // Cleared only if it is still this module's function, so a hook set by other code survives.
    // The forwarder below is treated the same way.
    if (GetPlayerLoopHooks().frameBeginVR == &VRFrameBegin)
        GetPlayerLoopHooks().frameBeginVR = nullptr;
    GetGfxDeviceVREvents().m_DeviceShutdown.Unregister(&DeviceShutdown);
    GetGfxDeviceVREvents().m_DeviceInitialized.Unregister(&DeviceGraphicsInitialized);
    if (GetGfxDeviceVRForwarder() == &s_DeviceEventForwarder)
        SetGfxDeviceVRForwarder(nullptr);
    // s_PendingKind may keep its old value, since it is not read while the flag is false.
    s_ChangePending = false;
    s_RefreshPending = false;
}

void RegisterVRModule(ModuleCallbackRegistry& registry)
{
    // Nothing is set up yet at this point; the work starts when the registry runs its initialize
    // callbacks.
    registry.m_Initialize.Register(&InitializeVRModule);
    registry.m_Cleanup.Register(&CleanupVRModule);
}
} // namespace Nuvra
