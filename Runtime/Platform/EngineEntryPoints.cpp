/*
 * Carries the shell's calls into the engine: start-up in stages, the per-frame input and loop
 * calls, pause and focus changes, and the final teardown. The stages share file-level state,
 * namely the selected rendering API, the "res:" handler, the graphics device made here and the
 * table of pending platform events. The API must be selected before the graphics stage, which
 * reads it to decide whether to create a device. Activity changes are recorded as flags and reach
 * scripts when DeliverPlatformEvents runs, while cleanup takes the engine down in an order that
 * keeps script callbacks working.
 */
#include "Runtime/Platform/EngineEntryPoints.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/PlayerPauseState.h"
#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Platform/AssetCatalogFileSystem.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

#include <cstdlib>

namespace Nuvra
{
namespace
{
// The exit code for a start-up failure, as seen by whoever launched the process.
constexpr int kStartupFailureExitCode = 1;
constexpr int32_t kDefaultFrameRate = 30;
constexpr int32_t kMaximumFrameRate = 60;
// Build settings' graphics-device types.
constexpr int32_t kDeviceTypeOpenGLES2 = 8;
constexpr int32_t kDeviceTypeOpenGLES3 = 11;
constexpr int32_t kDeviceTypeMetal = 16;

// No operation changes the target after start-up.
int32_t s_TargetFrameRate = -1;
// Written by EngineSetRenderingAPI and read back through the source object below.
int32_t s_RenderingAPI = kShellAPINone;
// Set by the resign and become-active calls and consumed by the next EngineSetPause, so that
// scripts do not hear the same change twice.
bool s_ActiveStateEventRecorded = false;
// One flag per event, indexed by PlatformEvent. An event recorded twice before delivery is
// therefore delivered once.
bool s_PendingEvents[kPlatformEventCount] = {};
AssetCatalogFileSystem* s_AssetCatalog = nullptr;
// Set only when EngineInitApplicationGraphics creates the device. If a device already existed this
// stays null, and cleanup leaves that device alone.
GfxDevice* s_GraphicsDevice = nullptr;

// The graphics device is made for the API the shell selected.
class ShellRenderingAPISource final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return s_RenderingAPI; }
};
// Has static storage because its address is handed to SetRenderingAPISource.
ShellRenderingAPISource s_RenderingAPISource;

// Ends the process at once without running EngineCleanup; callers rely on it not returning.
[[noreturn]] void FailStartup(const char* reason)
{
    PrintConsole("   %s\n", reason);
    std::exit(kStartupFailureExitCode);
}

struct ManagedEvent
{
    const char* m_Namespace;
    const char* m_ClassName;
    const char* m_MethodName;
};
// Indexed directly by PlatformEvent, so the rows must keep the order of the enum's values before
// kPlatformEventWillResignActive. The last two events have no row, as they become pause messages
// instead.
constexpr ManagedEvent kManagedEvents[] = {
    {"NuvraEngine", "Display", "FireDisplaysUpdated"},
    {"NuvraEngine.iOS", "ADBannerView", "FireBannerWasClicked"},
    {"NuvraEngine.iOS", "ADBannerView", "FireBannerWasLoaded"},
    {"NuvraEngine.iOS", "ADBannerView", "FireBannerFailedToLoad"},
    {"NuvraEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded"},
    {"NuvraEngine.iOS", "ADInterstitialAd", "FireInterstitialWasViewed"},
};

void SendApplicationPause(bool paused)
{
    SendMessageToAllActiveGameObjects(kOnApplicationPause, MessageData::FromBool(paused));
}
} // namespace

// Brings up everything that needs no graphics device. The scripting runtime and the engine both
// work from the "Data" folder inside the bundle.
void EngineInitApplicationNoGraphics(const char* bundlePath)
{
    const EngineString dataPath = JoinPath(bundlePath, "Data");
    InstallPlayerBindings();
    if (!StartScriptingRuntimeForDataFolder(dataPath.c_str()))
        FailStartup("Vorpex intialization failed");
    // Registered before the engine starts, so "res:" names can already be resolved during that
    // step.
    s_AssetCatalog = CreateAssetCatalogFileSystem(bundlePath);
    if (!PlayerInitEngineNoGraphics(dataPath.c_str(), bundlePath))
        FailStartup("engine intialization failed");
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        const PlayerSettings& settings = GetPlayerSettings();
        ApplyPlayerOrientationSettings(*screen, settings);
        ApplyDefaultOrientation(*screen, settings.defaultScreenOrientation);
    }
}

// Translates the build's device types into shell codes, keeping the build's order. A list of 16,
// 11, 8 with maxCount 2 writes Metal and OpenGLES3 and returns 2.
int32_t EngineSelectRenderingAPI(int32_t maxCount, int32_t* apis)
{
    // Never beyond maxCount: with no room there is nothing to write, not
    // even the default.
    if (maxCount <= 0 || apis == nullptr)
        return 0;
    int32_t written = 0;
    if (const BuildSettings* build = GetBuildSettingsPtr())
    {
        const int32_t listed = static_cast<int32_t>(build->m_GraphicsAPIs.size());
        // Each entry writes at most one code, so bounding the index by maxCount bounds the writes
        // as well.
        for (int32_t index = 0; index < listed && index < maxCount; ++index)
        {
            switch (build->m_GraphicsAPIs[index])
            {
            case kDeviceTypeMetal:
                apis[written++] = kShellAPIMetal;
                break;
            case kDeviceTypeOpenGLES3:
                apis[written++] = kShellAPIOpenGLES3;
                break;
            case kDeviceTypeOpenGLES2:
                apis[written++] = kShellAPIOpenGLES2;
                break;
            default:
                break;
            }
        }
    }
    // Reached with nothing written when there are no build settings, the list is empty or the
    // entries read are of other types. The check at the top guarantees room for this one code.
    if (written == 0)
        apis[written++] = kShellAPIOpenGLES2;
    return written;
}

// Has to come before EngineInitApplicationGraphics, which looks at the selection when it creates
// the device.
void EngineSetRenderingAPI(int32_t api)
{
    s_RenderingAPI = api;
    SetRenderingAPISource(&s_RenderingAPISource);
}

void EngineInitApplicationGraphics()
{
    // No rendering API (the shell found no context) or a device that would
    // not start ends the start-up here.
    if (!HasGfxDevice())
    {
        if (s_RenderingAPI != kShellAPINone)
            s_GraphicsDevice = CreateGraphicsDevice(0);
        if (s_GraphicsDevice == nullptr)
            FailStartup("gfx device intialization failed");
    }
    if (!PlayerInitEngineGraphics())
        FailStartup("gfx intialization failed");
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the sensors are started with a frequency of 0.
    StartMotionSensors(GetAccelerometerSource(), settings != nullptr ? settings->accelerometerFrequency : 0);
    InitInputState();
}

void EngineLoadApplication()
{
    // The returned operation is released here without looking at its result; a null one means
    // there is nothing to release.
    if (AsyncOperation* operation = LoadFirstSceneForPlayer())
        AsyncOperation::Release(operation);
    if (HasGfxDevice())
        GetGfxDevice().BeginFrameStats();
}

// A target of zero or less, such as the initial -1, gives 30. Positive targets are capped: 45
// stays 45 and 120 becomes 60.
int32_t EngineDisplayLinkFrameRate()
{
    if (s_TargetFrameRate <= 0)
        return kDefaultFrameRate;
    return s_TargetFrameRate > kMaximumFrameRate ? kMaximumFrameRate : s_TargetFrameRate;
}

void EngineSetFocus(bool focused)
{
    NotifyApplicationFocus(focused);
}

// True for the background state alone; any other pause state counts as not paused.
bool EngineIsPaused()
{
    return GetPauseState() == kPauseStateBackground;
}

// Scripts are told, if at all, before the pause state changes. Preferences are synchronised last,
// on resuming as well as on pausing, so values scripts set in that message are already in place.
void EngineSetPause(bool paused)
{
    // A pause that comes with a resign or become-active event is told to
    // scripts by the next frame's platform events, not here.
    if (!s_ActiveStateEventRecorded)
        SendApplicationPause(paused);
    // Cleared on each call, so one recorded event silences one pause message and a later plain
    // pause is announced directly.
    s_ActiveStateEventRecorded = false;
    SetPauseState(paused ? kPauseStateBackground : kPauseStateRunning, true);
    SyncPreferences();
}

void EngineWillResignActive()
{
    // Must be set before the shell's matching EngineSetPause call, which tests it.
    s_ActiveStateEventRecorded = true;
    SetPlatformEventPending(kPlatformEventWillResignActive);
}

void EngineDidBecomeActive()
{
    s_ActiveStateEventRecorded = true;
    SetPlatformEventPending(kPlatformEventDidBecomeActive);
}

// Does nothing unless the player is running, so sensors are not polled and touches not published
// while paused.
void EngineUpdateInputs()
{
    if (GetPauseState() != kPauseStateRunning)
        return;
    PollMotionSensors();
    PublishTouches();
}

// The quit request is checked after the frame, so the frame that raised it still completes.
// Without an input manager the loop carries on.
bool EnginePlayerLoop()
{
    PlayerLoop();
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->ShouldQuit())
        return true;
    EngineCleanup();
    return false;
}

void EngineCleanup()
{
    StopMotionSensors();
    // Scripts hear "OnApplicationQuit" inside the player's shutdown and may
    // still read touches or load from "res:" there: the input state and the
    // asset-catalog handler go after it.
    ShutdownPlayer();
    ShutdownInputState();
    if (s_AssetCatalog != nullptr)
    {
        DestroyAssetCatalogFileSystem(s_AssetCatalog);
        s_AssetCatalog = nullptr;
    }
    // Render textures are released while their device still exists. The global device is reset
    // before the delete so that it cannot point at freed memory, but only if it is still the one
    // made here.
    if (s_GraphicsDevice != nullptr)
    {
        GetRenderTextureStartup().ReleaseBeforeDeviceDestroyed();
        if (HasGfxDevice() && &GetGfxDevice() == s_GraphicsDevice)
            SetGfxDevice(nullptr);
        NUVRA_DELETE(s_GraphicsDevice, kMemGfxDevice);
        s_GraphicsDevice = nullptr;
    }
    RuntimeCleanup();
}

// The event is used as an index unchecked, so it must be below kPlatformEventCount.
void SetPlatformEventPending(PlatformEvent event)
{
    s_PendingEvents[event] = true;
}

bool IsPlatformEventPending(PlatformEvent event)
{
    return s_PendingEvents[event];
}

// Delivers the managed events in enum order, then resign, then become-active. If both of the last
// two are pending, scripts hear a pause followed by a resume in the same call.
void DeliverPlatformEvents()
{
    for (int32_t event = 0; event < kPlatformEventWillResignActive; ++event)
    {
        if (!s_PendingEvents[event])
            continue;
        // Cleared before the script runs, so an event the script records again for itself is kept
        // for the next delivery instead of being wiped.
        s_PendingEvents[event] = false;
        // A class the loaded scripts do not hold is skipped.
        ScriptingInvocation invocation("NuvraEngine.dll", kManagedEvents[event].m_Namespace, kManagedEvents[event].m_ClassName,
                                       kManagedEvents[event].m_MethodName);
        ScriptingObjectPtr exception = nullptr;
        if (invocation.HasMethod())
            invocation.Invoke(exception);
    }
    if (s_PendingEvents[kPlatformEventWillResignActive])
    {
        s_PendingEvents[kPlatformEventWillResignActive] = false;
        SendApplicationPause(true);
    }
    if (s_PendingEvents[kPlatformEventDidBecomeActive])
    {
        s_PendingEvents[kPlatformEventDidBecomeActive] = false;
        SendApplicationPause(false);
    }
}
} // namespace Nuvra
