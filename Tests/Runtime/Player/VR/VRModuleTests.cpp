// The VR module: the device kind chosen from the player settings, the
// preference and the command line; device creation with its message and
// frame hooks; change requests; the per-frame focus handling against the
// real pause state; the scene-loaded hook; the registration in the engine
// events; the pause state reaching the current device.

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/GfxDevice/GfxDeviceVR.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/PlayerPauseServices.h"
#include "Runtime/Objects/PlayerPauseState.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerPauseServicesImpl.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::MakeManager;

// The fixture deletes this key before and after each test, so a value stored by one test can't
// decide the device kind in another.
constexpr const char* kStereoPreference = "Screenmanager Stereo 3D";

// A stereo device whose focus the test sets, as a headset reports it.
class FocusDevice final : public VRDeviceStereo
{
public:
    // Reads through the pointer on each call, so a test changes the focus between frames by
    // writing its own local bool. m_Focus must be set before the first frame, because it is
    // dereferenced without a check.
    bool HasFocus() override { return *m_Focus; }
    bool* m_Focus = nullptr;
};

// Records the graphics device's events as they reach it.
class EventDevice final : public VRDeviceStereo
{
public:
    // Each override appends a label, and for the numbered events the value, to one list. A single
    // comparison then checks which channel fired, with what and in what order:
    // ForwardToVRDeviceSecond(-2) gives "second -2".
    void OnGfxDeviceEventFirst(int32_t value) override { m_Events.push_back("first " + std::to_string(value)); }
    void OnGfxDeviceEventSecond(int32_t value) override { m_Events.push_back("second " + std::to_string(value)); }
    void OnGfxDeviceEventThird(int32_t value) override { m_Events.push_back("third " + std::to_string(value)); }
    void OnGraphicsInitialized() override { m_Events.push_back("initialized"); }
    void OnShutdown() override { m_Events.push_back("shutdown"); }
    std::vector<std::string> m_Events;
};

// Counts what the pause state asks of audio: one call per pause change.
class CountingPauseServices final : public PlayerPauseServices
{
public:
    void SetAudioPaused(bool paused) override { m_AudioCalls.push_back(paused); }
    std::optional<bool> QueryAudioPause() override { return std::nullopt; }
    void SetCursorInsideScreen(bool) override {}
    void SetCursorLockAllowed(bool) override {}
    // Goes to the real look-up, so the pause state still sees the device a test installs while the
    // audio calls are only recorded.
    PauseStateVRDevice* GetVRDevice() override { return GetPauseStateVRDevice(); }
    std::vector<bool> m_AudioCalls;
};

// Gives each test its own player and build settings in the manager table, then undoes the
// process-wide state a test may leave behind: the current device, the module's registration, the
// pause state, the stored preference and the table slots.
class VRModuleTest : public ::testing::Test
{
protected:
    VRModuleTest()
    {
        m_Settings = MakeManager<PlayerSettings>();
        SetManagerInTable(kPlayerSettingsIndex, m_Settings);
        m_Build = MakeManager<BuildSettings>();
        SetManagerInTable(kBuildSettingsIndex, m_Build);
        DeletePreferenceKey(kStereoPreference);
    }
    // The order matters. The device and the module go while the settings still exist, and the
    // table slots are cleared before the managers are destroyed, so that no slot ever names a
    // destroyed object.
    ~VRModuleTest() override
    {
        VRDeviceFactory::DestroyDevice();
        // Runs after every test, including those that never initialised the module and those that
        // have already cleaned it up, so it has to tolerate both.
        CleanupVRModule();
        // A test that stops at a failed assertion may leave the player paused or in the
        // background, which would hold back the device changes of the next one.
        SetPauseState(kPauseStateRunning, false);
        DeletePreferenceKey(kStereoPreference);
        SetManagerInTable(kBuildSettingsIndex, nullptr);
        SetManagerInTable(kPlayerSettingsIndex, nullptr);
        DestroySingleObject(m_Build);
        DestroySingleObject(m_Settings);
    }

    PlayerSettings* m_Settings = nullptr;
    BuildSettings* m_Build = nullptr;
};

// Replaces the command line for a scope. The command line keeps the
// pointers it is given, so the saved arguments it gets back live on.
class CommandLineScope
{
public:
    // The first scope copies the current arguments into static storage, and each destructor points
    // the command line at that copy. Scopes must not nest: an inner one would find the outer's
    // arguments current and overwrite the saved ones with them.
    explicit CommandLineScope(std::vector<const char*> arguments) : m_Arguments(std::move(arguments))
    {
        const char* const* saved = GetCommandLineArgumentVector();
        static std::vector<std::string> s_Saved;
        static std::vector<const char*> s_SavedPointers;
        // Equal pointers mean that an earlier scope has already put the static copy back, so there
        // is nothing new to save. Assigning here would read from the very strings being replaced.
        if (saved != s_SavedPointers.data())
        {
            // All strings are in place before any pointer is taken. Collecting c_str() while
            // s_Saved still grew could leave pointers into strings that had moved.
            s_Saved.assign(saved, saved + GetCommandLineArgumentCount());
            s_SavedPointers.clear();
            for (const std::string& argument : s_Saved)
                s_SavedPointers.push_back(argument.c_str());
        }
        m_Restore = &s_SavedPointers;
        // Passes the member's array, not the parameter's, because the command line goes on using
        // it until the destructor. Only pointers are held, so the strings themselves must outlive
        // the scope; the tests pass literals.
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }
    ~CommandLineScope() { SetupCommandLine(static_cast<int>(m_Restore->size()), m_Restore->data()); }

private:
    std::vector<const char*> m_Arguments;
    std::vector<const char*>* m_Restore = nullptr;
};

TEST_F(VRModuleTest, TheKindComesFromTheSettingsThePreferenceAndTheCommandLine)
{
    struct Case
    {
        bool m_Supported;
        bool m_Stereoscopic;
        int32_t m_Preference; // -1: not stored (reads as 1)
        bool m_NativeTests;
        int32_t m_Kind;
    };
    for (const Case& c : {
             // A stored preference of 0 switches stereo off even when the settings ask for it, so
             // {true, true, 0} falls back to Oculus while {true, true, 3} gives stereo.
             // "-runNativeTests" overrides the settings and gives no VR.
             Case{false, false, -1, false, kVRDeviceNone},
             Case{true, false, -1, false, kVRDeviceOculus},
             Case{false, true, 0, false, kVRDeviceNone},
             Case{true, true, 0, false, kVRDeviceOculus},
             Case{false, true, -1, false, kVRDeviceStereo},
             Case{true, true, 3, false, kVRDeviceStereo},
             Case{true, true, -1, true, kVRDeviceNone},
             Case{true, false, -1, true, kVRDeviceNone},
         })
    {
        m_Settings->virtualRealitySupported = c.m_Supported;
        m_Settings->m_Stereoscopic3D = c.m_Stereoscopic;
        if (c.m_Preference >= 0)
            SetPreferenceInt(kStereoPreference, c.m_Preference);
        else
            DeletePreferenceKey(kStereoPreference);
        std::vector<const char*> arguments = {"player"};
        if (c.m_NativeTests)
            arguments.push_back("-runNativeTests");
        // Declared inside the loop, so the saved arguments are back before the next case builds
        // its own.
        CommandLineScope commandLine(arguments);
        EXPECT_EQ(VRDeviceFactory::ChooseDeviceKind(), c.m_Kind)
            << c.m_Supported << c.m_Stereoscopic << " " << c.m_Preference << " " << c.m_NativeTests;
    }
    // "-vrdevice" names the kind outright; an unknown name is no VR.
    for (const auto& [name, kind] : {std::pair{"split", kVRDeviceSplit}, std::pair{"Stereo", kVRDeviceStereo},
                                     std::pair{"nonsense", kVRDeviceNone}})
    {
        // The last case above leaves VR supported, stereo off and no preference, which alone would
        // choose Oculus. The results here therefore come from the option, and "nonsense" doesn't
        // fall back to the settings. "Stereo" with a capital shows that case is ignored.
        CommandLineScope commandLine({"player", "-vrdevice", name});
        EXPECT_EQ(VRDeviceFactory::ChooseDeviceKind(), kind) << name;
    }
}

TEST_F(VRModuleTest, OnlyTheStereoAndSplitKindsMakeADeviceWithMessageAndFrameHooks)
{
    // Held by reference, so the checks below see the hooks as each CreateDevice and DestroyDevice
    // leaves them.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // None of these values has a device of its own here. Each yields the null device, without a
    // message and without hooks, rather than a null pointer, so callers still have an object to
    // ask.
    for (const int32_t kind : {0, 3, 4, 5, 9})
    {
        ConsoleCapture console;
        VRDeviceFactory::CreateDevice(kind);
        ASSERT_NE(GetCurrentVRDevice(), nullptr);
        EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceNone) << kind;
        EXPECT_EQ(GetVRDevice(), GetCurrentVRDevice());
        EXPECT_EQ(console.Text(), "") << kind;
        EXPECT_EQ(hooks.fixedStepVR, nullptr);
        EXPECT_EQ(hooks.endOfFrameVR, nullptr);
    }

    {
        // The split device: enabled, with no eye textures outside a camera's render.
        ConsoleCapture console;
        VRDeviceFactory::CreateDevice(kVRDeviceSplit);
        EXPECT_EQ(console.Text(), "[VRDevice] Successfully created device split.\n");
        ASSERT_NE(GetCurrentVRDevice(), nullptr);
        EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceSplit);
        EXPECT_TRUE(GetCurrentVRDevice()->GetEnabled());
        EXPECT_NE(hooks.endOfFrameVR, nullptr);
        // Called with no camera rendering, so the hook has to cope with there being no eye
        // textures.
        hooks.endOfFrameVR();
    }

    ConsoleCapture console;
    VRDeviceFactory::CreateDevice(kVRDeviceStereo);
    EXPECT_EQ(console.Text(), "[VRDevice] Successfully created device stereo.\n");
    ASSERT_NE(GetCurrentVRDevice(), nullptr);
    EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceStereo);
    EXPECT_NE(hooks.fixedStepVR, nullptr);
    EXPECT_NE(hooks.lateUpdateVR, nullptr);
    EXPECT_NE(hooks.lateUpdateVR2, nullptr);
    EXPECT_NE(hooks.endOfFrameVR, nullptr);
    hooks.endOfFrameVR(); // reaches the device without effect

    // Destroying leaves no device at all, unlike CreateDevice(kVRDeviceNone), which leaves the
    // null device. The hooks must be cleared with it, or the player loop would call into a
    // destroyed device.
    VRDeviceFactory::DestroyDevice();
    EXPECT_EQ(GetCurrentVRDevice(), nullptr);
    EXPECT_EQ(GetVRDevice(), nullptr);
    EXPECT_EQ(hooks.fixedStepVR, nullptr);
    EXPECT_EQ(hooks.lateUpdateVR, nullptr);
    EXPECT_EQ(hooks.lateUpdateVR2, nullptr);
    EXPECT_EQ(hooks.endOfFrameVR, nullptr);
}

TEST_F(VRModuleTest, ChangeRequestsAreCheckedThenCarriedOutAtTheNextFrame)
{
    VRDeviceFactory::CreateDevice(kVRDeviceNone);
    {
        LogCapture log;
        // Refused at the request itself, because the settings don't support VR: the warning comes
        // at once and nothing is left pending for the next frame.
        VRDeviceFactory::RequestDeviceChange(kVRDeviceStereo, false);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message, "Virtual Reality is not supported in this project. Enable Virtual "
                                              "Reality Supported in Player Settings.");
        // Tests the one bit, since the mode may carry other flags as well.
        EXPECT_NE(log.Entries()[0].m_Mode & kLogModeWarning, 0u);
        // -1 stands for "no change pending" throughout this test.
        EXPECT_EQ(GetPendingVRDeviceChange(), -1);
    }

    m_Settings->virtualRealitySupported = true;
    for (const int32_t ignored : {6, -1, 0})
    {
        VRDeviceFactory::RequestDeviceChange(ignored, false);
        EXPECT_EQ(GetPendingVRDeviceChange(), -1) << ignored;
    }
    // With true as the second argument a request is recorded even for the kind that is already
    // current; the loop above passes false.
    VRDeviceFactory::RequestDeviceChange(kVRDeviceNone, true);
    EXPECT_EQ(GetPendingVRDeviceChange(), kVRDeviceNone);
    // There is one pending slot, so a later request replaces the earlier one.
    VRDeviceFactory::RequestDeviceChange(kVRDeviceStereo, false);
    EXPECT_EQ(GetPendingVRDeviceChange(), kVRDeviceStereo);

    // In the background the change waits.
    SetPauseState(kPauseStateBackground, false);
    VRFrameBegin();
    EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceNone);
    SetPauseState(kPauseStateRunning, false);

    // Asks for a refresh as well, to show that the frame which swaps the device uses up both
    // requests.
    RequestVRRenderTargetRefresh();
    ConsoleCapture console;
    VRFrameBegin();
    ASSERT_NE(GetCurrentVRDevice(), nullptr);
    EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceStereo);
    // The new device is already started in the frame that creates it, without a scene load.
    EXPECT_TRUE(GetCurrentVRDevice()->IsRunning());
    EXPECT_EQ(GetPendingVRDeviceChange(), -1);
    EXPECT_FALSE(IsVRRenderTargetRefreshPending());
    EXPECT_EQ(console.Text(), "[VRDevice] Successfully created device stereo.\n");

    // A device's reload asks for itself again; a quality change for a refresh.
    GetCurrentVRDevice()->Reload();
    // Stereo is already the current kind, yet it is pending: a reload isn't dropped as a request
    // for the same kind.
    EXPECT_EQ(GetPendingVRDeviceChange(), kVRDeviceStereo);
    GetCurrentVRDevice()->OnQualityChanged();
    EXPECT_TRUE(IsVRRenderTargetRefreshPending());
}

TEST_F(VRModuleTest, LosingFocusPausesThePlayerOnceAndRegainingItResumesOnce)
{
    CountingPauseServices services;
    // The earlier services are kept and put back at the end of the test, because `services` is a
    // local and the global pointer must not outlive it.
    PlayerPauseServices* previous = SetPlayerPauseServices(&services);
    bool focus = true;
    FocusDevice* device = NUVRA_NEW(FocusDevice, kMemVR)();
    device->m_Focus = &focus;
    InstallVRDevice(device);

    VRFrameBegin();
    EXPECT_TRUE(services.m_AudioCalls.empty());
    focus = false;
    // Two frames without focus must give one pause. The device's paused flag is what tells the
    // second frame that the loss has been dealt with, and the same holds for the two frames after
    // the focus returns.
    VRFrameBegin();
    VRFrameBegin();
    EXPECT_EQ(GetPauseState(), kPauseStatePaused);
    EXPECT_TRUE(device->GetPausedByDevice());
    EXPECT_EQ(services.m_AudioCalls, std::vector<bool>({true}));
    focus = true;
    VRFrameBegin();
    VRFrameBegin();
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    EXPECT_FALSE(device->GetPausedByDevice());
    EXPECT_EQ(services.m_AudioCalls, std::vector<bool>({true, false}));

    // Running in the background, only rendering pauses.
    m_Settings->runInBackground = true;
    focus = false;
    VRFrameBegin();
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    // With runInBackground the pause state stays as it is, so the loss shows only in the camera
    // manager's VR pause, which goes to 1 and back to 0.
    EXPECT_EQ(GetCameraRenderManager().GetVRPaused(), 1);
    EXPECT_TRUE(device->GetPausedByDevice());
    focus = true;
    VRFrameBegin();
    EXPECT_EQ(GetCameraRenderManager().GetVRPaused(), 0);
    EXPECT_FALSE(device->GetPausedByDevice());
    // Still the two calls from the first half: the background case left audio alone.
    EXPECT_EQ(services.m_AudioCalls.size(), 2u);
    SetPlayerPauseServices(previous);
}

TEST_F(VRModuleTest, ASceneLoadStartsOrReplacesTheDevice)
{
    LoadedObjectQueue loaded(kMemTempAlloc);
    VRDeviceFactory::CreateDevice(kVRDeviceNone);
    // The last argument is the load mode. The settings choose no VR and the null device is
    // current, so mode 2 has nothing to replace and only starts it.
    VRSceneLoaded(0, loaded, 2);
    EXPECT_TRUE(GetCurrentVRDevice()->IsRunning()); // same kind: started
    // Mode 3 stops the device that mode 2 started. Modes 5 and 1 must then leave it stopped, which
    // the check after both confirms.
    VRSceneLoaded(0, loaded, 3);
    EXPECT_FALSE(GetCurrentVRDevice()->IsRunning());
    VRSceneLoaded(0, loaded, 5); // not a load mode
    VRSceneLoaded(0, loaded, 1);
    EXPECT_FALSE(GetCurrentVRDevice()->IsRunning());

    // The settings now ask for stereo: the next single load makes that device.
    m_Settings->m_Stereoscopic3D = true;
    ConsoleCapture console;
    // The chosen kind now differs from the current one, so the load replaces the device and starts
    // the new one in the same call.
    VRSceneLoaded(0, loaded, 4);
    EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceStereo);
    EXPECT_TRUE(GetCurrentVRDevice()->IsRunning());
}

TEST_F(VRModuleTest, TheModuleMakesTheNullDeviceSilentlyBeforeGraphics)
{
    InitializeVRModule();
    EXPECT_EQ(GetPlayerLoopHooks().frameBeginVR, &VRFrameBegin);
    ConsoleCapture console;
    // Fires the engine event instead of calling CreateDevice, so the device can only come from the
    // module's registration.
    GetGlobalCallbacks().m_BeforeGraphicsDeviceCreated.Invoke();
    ASSERT_NE(GetCurrentVRDevice(), nullptr);
    EXPECT_EQ(GetCurrentVRDevice()->GetDeviceKind(), kVRDeviceNone);
    EXPECT_FALSE(GetCurrentVRDevice()->GetEnabled());
    EXPECT_EQ(console.Text(), "");

    // The player's pause services answer the module's device.
    InstallPlayerPauseServices();
    PauseStateVRDevice* device = GetPlayerPauseServices().GetVRDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->GetEnabled());
    // Removed before the clean-up below, so the services are gone before the device they answer
    // with.
    RemovePlayerPauseServices();

    CleanupVRModule();
    EXPECT_EQ(GetCurrentVRDevice(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().frameBeginVR, nullptr);
    // Firing the event again shows that the clean-up withdrew the registration: no new device
    // appears.
    GetGlobalCallbacks().m_BeforeGraphicsDeviceCreated.Invoke();
    EXPECT_EQ(GetCurrentVRDevice(), nullptr);
}

TEST_F(VRModuleTest, TheGraphicsDeviceReachesTheCurrentDeviceOnlyWhileTheModuleRuns)
{
    RecordingGfxDevice* gfx = CreateRecordingGfxDevice();
    EventDevice* device = NUVRA_NEW(EventDevice, kMemVR)();
    InstallVRDevice(device);

    // Before the module runs the device layer has nowhere to send them.
    gfx->ForwardToVRDeviceFirst(1);
    GetGfxDeviceVREvents().m_DeviceInitialized.Invoke();
    EXPECT_TRUE(device->m_Events.empty());

    InitializeVRModule();
    InitializeVRModule(); // a second initialisation registers nothing twice
    // Each event must show up once in the list. Had the second initialisation registered again,
    // "first 7" would stand there twice.
    gfx->ForwardToVRDeviceFirst(7);
    gfx->ForwardToVRDeviceSecond(-2);
    gfx->ForwardToVRDeviceThird(0);
    GetGfxDeviceVREvents().m_DeviceInitialized.Invoke();
    GetGfxDeviceVREvents().m_DeviceShutdown.Invoke();
    EXPECT_EQ(device->m_Events,
              (std::vector<std::string>{"first 7", "second -2", "third 0", "initialized", "shutdown"}));

    // Without a device the events are dropped, not sent to a dead one.
    InstallVRDevice(nullptr);
    // `device` must not be read from here on. There is nothing to compare; the check is that both
    // calls return with no device installed.
    gfx->ForwardToVRDeviceFirst(3);
    GetGfxDeviceVREvents().m_DeviceShutdown.Invoke();

    // After clean-up a new device hears nothing from the graphics device.
    CleanupVRModule();
    // A new device is needed because the earlier one is gone. Its empty list shows that both
    // routes, the forwarded values and the events, were cut by the clean-up.
    EventDevice* later = NUVRA_NEW(EventDevice, kMemVR)();
    InstallVRDevice(later);
    gfx->ForwardToVRDeviceSecond(4);
    GetGfxDeviceVREvents().m_DeviceInitialized.Invoke();
    GetGfxDeviceVREvents().m_DeviceShutdown.Invoke();
    EXPECT_TRUE(later->m_Events.empty());
    NUVRA_DELETE(gfx, kMemGfxDevice);
}
} // namespace
} // namespace Nuvra
