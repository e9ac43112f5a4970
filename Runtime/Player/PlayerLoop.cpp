/*
 * Runs one frame of the player: clock and uploads, input and loading, fixed steps, script updates,
 * rendering, then the present and end-of-frame upkeep. PlayerLoop drives the sequence and reaches
 * other modules through nullable hooks, the neighbours object, the module registry and the manager
 * getters, so a missing hook or module is passed over. File-level flags link the stages: rendering
 * marks a present as pending, and presenting clears the mark. Stage order is part of the
 * behaviour, because scripts, animation, physics and rendering each see what the stages before
 * them left behind.
 */
#include "Runtime/Player/PlayerLoop.h"

#include "Platform/Vorpex/Finalization.h"
#include "Runtime/Core/Callbacks/MainThreadCallbackQueue.h"
#include "Runtime/Core/Jobs/BackgroundWorkerPool.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Services/FrameTimingRecord.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Objects/BackgroundLoader.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/UpdateManager.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Platform/NativeMessageQueue.h"
#include "Runtime/Player/PlayerLoopNeighbours.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Shaders/Shader.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kUnusedRenderTextureFrames = 15;
constexpr int32_t kSendMouseEventsArgument = 1;

// Handed out by reference from GetPlayerLoopHooks, so a hook assigned there takes effect the next
// time the loop reaches its call.
PlayerLoopHooks s_Hooks;
PlayerLoopNeighbours s_NullNeighbours;
// constinit guarantees the slot is initialised before any dynamic initialiser runs, so start-up
// code in other translation units can use it whatever the link order.
constinit ServiceSlot<PlayerLoopNeighbours> s_Neighbours(s_NullNeighbours);

bool s_InPlayerLoop = false;
// Set once the displays are rendered; cleared by PresentFrame or by a resolution change.
// PlayerLoop presents only while it is set, so a frame skipped for a lost device does not present.
bool s_PresentPending = false;
// Set only by PlayerLoop after it has presented; a present made through RenderAllDisplays(true)
// leaves it alone. A resolution change sets it back to false.
bool s_FirstPresentDone = false;
// Incremented near the end of PlayerLoop, so code running during the first frame reads 0. A
// refused recursive call does not count.
uint32_t s_FrameCount = 0;

// Clears the recursion guard on every way out of a frame, an exception
// included, so one failed frame cannot refuse all later ones.
struct PlayerLoopGuard
{
    PlayerLoopGuard() { s_InPlayerLoop = true; }
    ~PlayerLoopGuard() { s_InPlayerLoop = false; }
    PlayerLoopGuard(const PlayerLoopGuard&) = delete;
    PlayerLoopGuard& operator=(const PlayerLoopGuard&) = delete;
};

inline void CallHook(PlayerLoopHooks::Hook hook)
{
    if (hook != nullptr)
        hook();
}

uint64_t ReadTicks()
{
    // Nanoseconds of the player clock: the loop's durations follow the same
    // clock as game time, so a manual clock drives both.
    return static_cast<uint64_t>(GetTimeSinceStartup() * 1e9);
}

// Adds the time a stretch of the frame took to one field of the record.
class TimedStretch
{
public:
    explicit TimedStretch(uint64_t& field) : m_Field(field), m_Start(ReadTicks()) {}
    ~TimedStretch() { m_Field += ReadTicks() - m_Start; }
    TimedStretch(const TimedStretch&) = delete;
    TimedStretch& operator=(const TimedStretch&) = delete;

private:
    uint64_t& m_Field;
    uint64_t m_Start;
};

// Runs the delayed calls that match the pass mask. The table is checked first, so a player without
// the manager simply skips the pass.
void RunDelayedCalls(int32_t passMask)
{
    if (HasManagerInTable(kDelayedCallManagerIndex))
        GetDelayedCallManager().Update(passMask);
}

// Calls the managed mouse-event method once per frame, and only when the build settings say that
// scripts use such events, which spares other games the script call.
void SendMouseEvents()
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || !build->usesOnMouseEvents)
        return;
    // The method cached with the common classes: a look-up by name each
    // frame would allocate its key.
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    if (classes == nullptr || classes->m_SendMouseEventsDoSendMouseEvents.m_Method == nullptr)
        return;
    ScriptingInvocation invocation(classes->m_SendMouseEventsDoSendMouseEvents.m_Method);
    invocation.m_Arguments.AddInt(kSendMouseEventsArgument);
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
}

bool IsDeviceValid()
{
    // The short circuit matters: GetGfxDevice is reached only when a device exists.
    return HasGfxDevice() && GetGfxDevice().IsValidState();
}

// Runs as many fixed steps as StepFixed grants, which may be none in a short frame or several in a
// long one. Within a step, scripts run first, then animation, then physics, then delayed calls, so
// forces and poses set by scripts are in place when physics simulates. Without a time manager no
// step runs.
void RunFixedSteps(TimeManager* time, FrameTimingRecord& timing)
{
    if (time == nullptr)
        return;
    for (int32_t step = 0; time->StepFixed(); ++step)
    {
        CallHook(s_Hooks.directorFixedBegin);
        // Runs at most once per frame and only if there is a step at all: with three steps it is
        // called in the first, with none it is not called.
        if (step == 0)
            CallHook(s_Hooks.physicsFirstFixedStep);
        {
            TimedStretch stretch(timing.m_FixedUpdateTicks);
            // Listeners and sources of physics-moved objects follow the step.
            if (IAudio* audio = GetAudioModule())
                audio->FixedUpdate();
            GetFixedBehaviourManager().Update();
            CallHook(s_Hooks.directorFixedUpdate);
        }
        {
            TimedStretch stretch(timing.m_AnimationTicks);
            CallHook(s_Hooks.animationUpdate);
        }
        CallHook(s_Hooks.fixedStepVR);
        {
            TimedStretch stretch(timing.m_PhysicsTicks);
            CallHook(s_Hooks.physicsFixedStep);
            CallHook(s_Hooks.physics2DFixedStep);
        }
        CallHook(s_Hooks.directorFixedEnd);
        {
            TimedStretch stretch(timing.m_DelayedCallTicks);
            RunDelayedCalls(kRunFixedFrameRate);
        }
        ++timing.m_FixedStepCount;
    }
}
} // namespace

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

PlayerLoopNeighbours& GetPlayerLoopNeighbours()
{
    return s_Neighbours.Get();
}

PlayerLoopNeighbours* SetPlayerLoopNeighbours(PlayerLoopNeighbours* neighbours)
{
    return s_Neighbours.Install(neighbours);
}

bool IsPresentPending()
{
    return s_PresentPending;
}

bool IsFirstPresentDone()
{
    return s_FirstPresentDone;
}

uint32_t GetPlayerLoopFrameCount()
{
    return s_FrameCount;
}

void UpdateMouseInsideScreen()
{
    ScreenManager* screen = GetScreenManagerPtr();
    InputManager* input = GetInputManagerPtr();
    if (screen == nullptr || input == nullptr)
        return;
    const float x = input->GetMousePosition()[0];
    const float y = input->GetMousePosition()[1];
    // All four edges count as inside: on a 1920 wide screen x = 0 and x = 1920 are inside, while
    // -1 and 1921 are outside.
    const bool inside = x >= 0.0f && y >= 0.0f && x <= static_cast<float>(screen->GetWidth()) &&
                        y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideScreen(inside);
}

// Runs the overlay hook and then the GUI hook with sRGB writing off, and afterwards restores the
// value found on entry, so the cameras of the next display are not affected. A device must exist.
void RenderDisplayGUI(int32_t display)
{
    GfxDevice& device = GetGfxDevice();
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    if (s_Hooks.overlayPerDisplay != nullptr)
        s_Hooks.overlayPerDisplay(display);
    if (s_Hooks.guiPerDisplay != nullptr)
        s_Hooks.guiPerDisplay(display);
    device.SetSRGBWrite(sRGBWrite);
}

void PresentFrame()
{
    GfxDevice& device = GetGfxDevice();
    device.SetInvertProjection(false);
    // The capture has to precede the present, because the back buffer's contents can no longer be
    // relied on once it has been swapped.
    CaptureScreenshotBeforePresent();
    device.PresentFrame();
    s_PresentPending = false;
}

// Renders every active display and marks a present as pending. With false the device frame stays
// open, which lets PlayerLoop run end-of-frame calls before it ends the frame and presents; with
// true both happen here.
void RenderAllDisplays(bool endFrameAndPresent)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Repeats until the device is valid again or recovery reports failure. On failure the cameras'
    // queued intermediate renderers are dropped, since no camera will consume them this frame.
    while (!device.IsValidState())
    {
        if (!device.HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            GetPlayerLoopNeighbours().ClearCameraIntermediateRenderers();
            return;
        }
    }
    PlayerLoopNeighbours& neighbours = GetPlayerLoopNeighbours();
    neighbours.PrepareCameraFrame();
    // A frame may already have been opened by earlier work; beginning only when outside one keeps
    // begin and end paired.
    if (!device.IsInsideFrame())
        device.BeginFrame();

    ScreenManager* screen = GetScreenManagerPtr();
    const int32_t displayCount = neighbours.GetDisplayCount();
    for (int32_t display = 0; display < displayCount; ++display)
    {
        if (!neighbours.IsDisplayActive(display))
            continue;
        if (screen != nullptr)
            screen->SelectRenderDisplay(display);
        device.SetDisplayTarget(display);
        neighbours.RenderDisplayCameras(display);
        RenderDisplayGUI(display);
        if (screen != nullptr && screen->IsStereoscopic())
        {
            // The GUI is drawn a second time for the other stereo target, then target 0 is
            // restored so that the next display starts from it.
            device.SetStereoTarget(1);
            RenderDisplayGUI(display);
            device.SetStereoTarget(0);
        }
    }
    s_PresentPending = true;
    if (endFrameAndPresent)
    {
        device.EndFrame();
        PresentFrame();
    }
    // Leaves display 0 selected, so that screen queries made after rendering refer to the main
    // display and not to the last one drawn.
    if (screen != nullptr)
        screen->SelectRenderDisplay(0);
}

void EndOfFrameDelayedCalls()
{
    RunDelayedCalls(kEndOfFrame);
    CallHook(s_Hooks.endOfFrameVR);
}

void PlayerLoop()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    if (HasGfxDevice())
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        if (quality != nullptr)
            GetGfxDevice().ProcessAsyncUploads(quality->GetCurrent().asyncUploadTimeSlice,
                                               quality->GetCurrent().asyncUploadBufferSize);
    }

    if (s_InPlayerLoop)
    {
        ErrorString("An abnormal situation has occurred: the PlayerLoop internal function has been called "
                    "recursively. Please contact Customer Support with a sample project so that we can "
                    "reproduce the problem and troubleshoot it.");
        return;
    }
    // Created only after the recursion test. Were it created earlier, a refused nested call would
    // clear the flag on return while the outer frame was still running.
    PlayerLoopGuard guard;
    FrameTimingRecord& timing = GetFrameTimingRecord();
    PlayerLoopNeighbours& neighbours = GetPlayerLoopNeighbours();
    InputManager* input = GetInputManagerPtr();

    CallHook(s_Hooks.frameBeginVR);
    ProcessMainThreadCallbacks();
    if (BackgroundWorkerPool* workers = GetBackgroundWorkerPoolIfExists())
        workers->RunMainThreadCallbacks();
    UpdateMouseInsideScreen();
    // Loading: the asset-bundle download jobs, then the loader's main-thread step.
    CallHook(s_Hooks.assetBundleDownloads);
    GetBackgroundLoader().UpdateFromMainThread();
    neighbours.NotifyRendererVisibilityChanges();
    TrimTemporaryRenderTextures(kUnusedRenderTextureFrames);
    CallHook(s_Hooks.textUpdate);
    if (input != nullptr)
        input->ProcessInput();
    {
        TimedStretch stretch(timing.m_DelayedCallTicks);
        RunDelayedCalls(kRunStartupFrame);
    }
    DeliverPlatformEvents();

    CallHook(s_Hooks.directorBeforeFixed);
    RunFixedSteps(time, timing);
    CallHook(s_Hooks.physicsAfterFixedLoop);
    CallHook(s_Hooks.physics2DAfterFixedLoop);

    // Remembers the text-field state before GUI and scripts run, for the comparison near the end
    // of the frame.
    const bool resetRequestedBefore = input != nullptr && input->GetTextFieldInput();
    CallHook(s_Hooks.guiBeforeUpdate);
    SendMouseEvents();
    CallHook(s_Hooks.speedTreeUpdate);
    {
        TimedStretch stretch(timing.m_UpdateTicks);
        GetBehaviourManager().Update();
        CallHook(s_Hooks.directorAfterUpdate);
    }
    {
        TimedStretch stretch(timing.m_DelayedCallTicks);
        RunDelayedCalls(kRunDynamicFrameRate);
    }
    {
        TimedStretch stretch(timing.m_AnimationTicks);
        CallHook(s_Hooks.directorBeforeAnimation);
        CallHook(s_Hooks.animationUpdate);
        CallHook(s_Hooks.directorAfterAnimation);
    }
    // The network manager and the master-server interface pump their
    // connections here, when they exist.
    for (const ManagerTableIndex index : {kNetworkManagerIndex, kMasterServerInterfaceIndex})
    {
        if (GameManager* manager = GetManagerFromTable(index))
            manager->NetworkUpdateHook();
    }
    CallHook(s_Hooks.particlesBeforeLateUpdate);
    {
        TimedStretch stretch(timing.m_UpdateTicks);
        GetLateBehaviourManager().Update();
        CallHook(s_Hooks.lateUpdateVR);
        CallHook(s_Hooks.lateUpdateVR2);
        CallHook(s_Hooks.directorAfterLateUpdate);
    }
    {
        TimedStretch stretch(timing.m_DelayedCallTicks);
        RunDelayedCalls(kRunDynamicFrameRate);
    }
    if (IAudio* audio = GetAudioModule())
        audio->Update();
    CallHook(s_Hooks.particlesAfterAudio);
    // Tested once and reused, so the physics, skinning and director steps before rendering all act
    // on the same answer within a frame.
    const bool deviceValid = IsDeviceValid();
    if (deviceValid)
        CallHook(s_Hooks.physicsBeforeRender);
    CallHook(s_Hooks.particlesBeforeRender);
    neighbours.UpdateProceduralMaterialsAndRenderers();
    CallHook(s_Hooks.giUpdate);
    if (deviceValid)
    {
        TimedStretch stretch(timing.m_SkinningTicks);
        neighbours.UpdateSkinning();
    }
    DeliverQueuedMessages(GetNativeMessageQueue());
    GetUpdateManager().Update();
    if (deviceValid)
        CallHook(s_Hooks.directorBeforeRender);

    {
        TimedStretch stretch(timing.m_RenderTicks);
        RenderAllDisplays(false);
        // Runs after the cameras and GUI have drawn but before EndFrame, so end-of-frame script
        // code can still work with the rendered image.
        EndOfFrameDelayedCalls();
        // Finalisers run here, on the main thread between script calls,
        // never inside one and never on the collector's thread.
        Vorpex::RunPendingFinalizers();
        if (HasGfxDevice())
        {
            GfxDevice& device = GetGfxDevice();
            // The frame is ended even when nothing is pending; only the present depends on the
            // flag.
            device.EndFrame();
            if (s_PresentPending)
            {
                // The record starts afresh with each presented frame; this
                // frame's rendering time is added after the clear.
                timing.Reset();
                PresentFrame();
                s_FirstPresentDone = true;
            }
        }
    }

    neighbours.RendererSceneEndOfFrame();
    // Applied after the present, so a frame is never resized halfway. When a stored resolution was
    // applied, both flags fall back and IsFirstPresentDone answers false until a frame at the new
    // size has been presented.
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && screen->ApplyStoredResolution())
    {
        s_PresentPending = false;
        s_FirstPresentDone = false;
    }
    if (input != nullptr)
    {
        input->ResetInputAfterFrame();
    }
    // GUI events the displays' GUI passes did not use are offered once only.
    if (GUIEventManager* events = GetGUIEventManager())
        events->Clear();
    Shader::ProcessQueuedChecks();
    // Resets input only in the frame where a text field gains it: false before and true now
    // resets, while true in both leaves input alone. Keys pressed on later frames of typing are
    // therefore kept.
    if (input != nullptr && !resetRequestedBefore && input->GetTextFieldInput())
        input->ResetInput();
    GetMemoryManager().FrameMaintenance(false);
    neighbours.DeliverPendingSocialCallback();

    const uint32_t previousFrame = s_FrameCount++;
    if (HasGfxDevice())
    {
        DynamicVBOFrameTick();
        // Only the low 16 bits of the count before the increment are passed on, so the device sees
        // 65535 followed by 0.
        GetGfxDevice().BeginDynamicVBOFrame(static_cast<uint16_t>(previousFrame));
        GetGfxDevice().ResetFrameStats();
    }
}
} // namespace Nuvra
