// The running player's phases as traces: every hook of the loop, the
// neighbours' seams, the stand-in device's frame calls, the start-up and
// shutdown callback arrays and a test behaviour's updates append their
// names, and each scenario compares a whole frame (or the whole start-up or
// shutdown) with its expected list. Each test runs in a child process over
// the sample Data folder, with a manual clock, since start-up happens once
// per process.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/ThreadHeapRequests.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Core/Platform/Linux/UserDefaults.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopNeighbours.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Player/Startup/StartupChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// One traced event and how many device calls had been recorded before it,
// so the device's own list can be merged in at the right places.
struct TraceEntry
{
    std::string m_Name;
    size_t m_DeviceCalls;
};
std::vector<TraceEntry>* g_Trace = nullptr;

RecordingGfxDevice* StandInDevice()
{
    return HasGfxDevice() ? dynamic_cast<RecordingGfxDevice*>(&GetGfxDevice()) : nullptr;
}

void Trace(const char* name)
{
    if (g_Trace == nullptr)
        return;
    RecordingGfxDevice* device = StandInDevice();
    g_Trace->push_back(TraceEntry{name, device != nullptr ? device->GetRecordedCalls().size() : 0});
}

// The device calls that mark a frame's shape; the state calls in between
// belong to the device's own tests.
bool IsFrameCall(const std::string& call)
{
    return call == "BeginFrame" || call == "EndFrame" || call == "PresentFrame" || call == "HandleInvalidState";
}

// The trace so far with the device's frame calls merged in; both are emptied.
std::vector<std::string> TakeTrace()
{
    std::vector<std::string> merged;
    RecordingGfxDevice* device = StandInDevice();
    const std::vector<std::string> none;
    const std::vector<std::string>& calls = device != nullptr ? device->GetRecordedCalls() : none;
    size_t next = 0;
    const auto flush = [&](size_t upTo) {
        for (; next < upTo && next < calls.size(); ++next)
        {
            if (IsFrameCall(calls[next]))
                merged.push_back(calls[next]);
        }
    };
    for (const TraceEntry& entry : *g_Trace)
    {
        flush(entry.m_DeviceCalls);
        merged.push_back(entry.m_Name);
    }
    flush(calls.size());
    g_Trace->clear();
    if (device != nullptr)
        device->ClearRecordedCalls();
    return merged;
}

class TracingNeighbours final : public PlayerLoopNeighbours
{
public:
    void NotifyRendererVisibilityChanges() override { Trace("NotifyRendererVisibilityChanges"); }
    void RendererSceneEndOfFrame() override { Trace("RendererSceneEndOfFrame"); }
    void ClearCameraIntermediateRenderers() override { Trace("ClearCameraIntermediateRenderers"); }
    void UpdateProceduralMaterialsAndRenderers() override { Trace("UpdateProceduralMaterialsAndRenderers"); }
    void UpdateSkinning() override { Trace("UpdateSkinning"); }
    void PrepareCameraFrame() override { Trace("PrepareCameraFrame"); }
    void RenderDisplayCameras(int32_t display) override { Trace(display == 0 ? "RenderDisplayCameras 0" : "RenderDisplayCameras other"); }
    void DeliverPendingSocialCallback() override { Trace("DeliverPendingSocialCallback"); }
    int32_t GetDisplayCount() override { return m_DisplayCount; }
    // Only display 0 is active, as on a player with one screen in use.
    int32_t m_DisplayCount = 1;
    void StartShaderSystem() override { Trace("StartShaderSystem"); }
    void WaitForScreenshotWriter() override { Trace("WaitForScreenshotWriter"); }
};
TracingNeighbours s_Neighbours;

#define NUVRA_TRACE_HOOK(entry) hooks.entry = [] { Trace(#entry); }

void TraceEveryHook()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    NUVRA_TRACE_HOOK(frameBeginVR);
    NUVRA_TRACE_HOOK(textUpdate);
    NUVRA_TRACE_HOOK(directorBeforeFixed);
    NUVRA_TRACE_HOOK(directorFixedBegin);
    NUVRA_TRACE_HOOK(physicsFirstFixedStep);
    NUVRA_TRACE_HOOK(directorFixedUpdate);
    NUVRA_TRACE_HOOK(animationUpdate);
    NUVRA_TRACE_HOOK(fixedStepVR);
    NUVRA_TRACE_HOOK(physicsFixedStep);
    NUVRA_TRACE_HOOK(physics2DFixedStep);
    NUVRA_TRACE_HOOK(directorFixedEnd);
    NUVRA_TRACE_HOOK(physicsAfterFixedLoop);
    NUVRA_TRACE_HOOK(physics2DAfterFixedLoop);
    NUVRA_TRACE_HOOK(guiBeforeUpdate);
    NUVRA_TRACE_HOOK(speedTreeUpdate);
    NUVRA_TRACE_HOOK(directorAfterUpdate);
    NUVRA_TRACE_HOOK(directorBeforeAnimation);
    NUVRA_TRACE_HOOK(directorAfterAnimation);
    NUVRA_TRACE_HOOK(particlesBeforeLateUpdate);
    NUVRA_TRACE_HOOK(lateUpdateVR);
    NUVRA_TRACE_HOOK(lateUpdateVR2);
    NUVRA_TRACE_HOOK(directorAfterLateUpdate);
    NUVRA_TRACE_HOOK(particlesAfterAudio);
    NUVRA_TRACE_HOOK(physicsBeforeRender);
    NUVRA_TRACE_HOOK(particlesBeforeRender);
    NUVRA_TRACE_HOOK(giUpdate);
    NUVRA_TRACE_HOOK(directorBeforeRender);
    NUVRA_TRACE_HOOK(endOfFrameVR);
    hooks.guiPerDisplay = [](int32_t display) { Trace(display == 0 ? "guiPerDisplay 0" : "guiPerDisplay other"); };
}

// A script whose update phases append themselves.
class PhaseProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PhaseProbe, NuvraEngine::ScriptBehaviour)
    void FixedUpdate() { Trace("FixedUpdate"); }
    void Update()
    {
        Trace("Update");
        if (s_RequestInputReset)
        {
            // A text field taking focus asks for the input to be reset.
            s_RequestInputReset = false;
            GetInputManagerPtr()->SetTextFieldInput(true);
            s_KeyHeldAfterRequest = GetInputManagerPtr()->GetKey(kHeldKey);
        }
    }

public:
    static constexpr int32_t kHeldKey = 'a';
    static inline bool s_RequestInputReset = false;
    static inline bool s_KeyHeldAfterRequest = false;

private:
    void LateUpdate() { Trace("LateUpdate"); }
};

VORPEX_BEGIN_CLASS(PhaseProbe, "Tests", "PhaseProbe", "Tests.dll", kTypeAttributePublic)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()

// The modules the player links, with a start-up and a clean-up that trace.
void RegisterTracedModules(ModuleCallbackRegistry& registry)
{
    RegisterPlayerModules(registry);
    registry.m_Initialize.Register([] { Trace("moduleStartup"); });
    registry.m_Cleanup.Register([] { Trace("moduleCleanup"); });
}

// The shell's start on the manual clock, with everything traced from the
// runtime's start on and the probe's script image open.
void StartTraced(const std::string& bundle, ManualPlayerClock& clock)
{
    SetPlayerClock(&clock);
    SetConsolePrintHandler(PrintToStandardError);
    g_Trace = new std::vector<TraceEntry>();
    TraceEveryHook();
    SetPlayerLoopNeighbours(&s_Neighbours);
    SetPlayerStaticModules(&RegisterTracedModules);
    const char* const argv[] = {"nuvra-player"};
    EngineInitRuntime(1, argv);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_PlayerInitNoGraphics.Register([] { Trace("managersLoaded"); });
    callbacks.m_InitializeEngineGraphics.Register([] { Trace("graphicsInitialized"); });
    // The graphics start-up installs the vegetation wind in its hook; traced in its place.
    callbacks.m_InitializeEngineGraphics.Register(
        [] { GetPlayerLoopHooks().speedTreeUpdate = [] { Trace("speedTreeUpdate"); }; });
    callbacks.m_SceneLoadCompleted.Register([] { Trace("sceneLoadCompleted"); });
    callbacks.m_PlayerShutdown.Register([] { Trace("playerShutdown"); });
    callbacks.m_EngineCleanupEarly.Register([] { Trace("engineCleanupEarly"); });
    callbacks.m_EngineCleanupLate.Register([] { Trace("engineCleanupLate"); });
    NuvraEngine::RegisterScriptingApiClasses();
    PhaseProbe::VorpexClass();
    EngineInitApplicationNoGraphics(bundle.c_str());
    const char* images[] = {NuvraEngine::kEngineImageName, "Tests.dll"};
    OpenScriptAssemblies(images, 2);
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    InstallRecordingDevice();
    EngineInitApplicationGraphics();
    if (RecordingGfxDevice* device = StandInDevice())
        device->SetRecording(true);
    EngineLoadApplication();
}

void FinishTraced(ChildChecks& checks)
{
    SetPlayerLoopNeighbours(nullptr);
    GetPlayerLoopHooks() = PlayerLoopHooks();
    delete g_Trace;
    g_Trace = nullptr;
    checks.Finish();
}

// Prints both lists when they differ, so a failing child shows where.
void ExpectTrace(ChildChecks& checks, const std::vector<std::string>& got, const std::vector<std::string>& expected,
                 const char* what)
{
    if (got != expected)
    {
        std::fprintf(stderr, "%s\n  got:     ", what);
        for (const std::string& name : got)
            std::fprintf(stderr, "%s, ", name.c_str());
        std::fprintf(stderr, "\n  expected: ");
        for (const std::string& name : expected)
            std::fprintf(stderr, "%s, ", name.c_str());
        std::fprintf(stderr, "\n");
    }
    checks.Expect(got == expected, what);
}

using Names = std::vector<std::string>;

void Append(Names& list, const Names& more)
{
    list.insert(list.end(), more.begin(), more.end());
}

// One frame's expected trace: the given number of fixed steps, with or
// without a device that can render.
Names ExpectedFrame(int fixedSteps, bool deviceValid)
{
    Names frame = {"frameBeginVR", "NotifyRendererVisibilityChanges", "textUpdate",
                   "directorBeforeFixed"};
    for (int step = 0; step < fixedSteps; ++step)
    {
        frame.push_back("directorFixedBegin");
        if (step == 0)
            frame.push_back("physicsFirstFixedStep");
        Append(frame, {"FixedUpdate", "directorFixedUpdate", "animationUpdate", "fixedStepVR", "physicsFixedStep",
                       "physics2DFixedStep", "directorFixedEnd"});
    }
    Append(frame, {"physicsAfterFixedLoop", "physics2DAfterFixedLoop", "guiBeforeUpdate", "speedTreeUpdate", "Update",
                   "directorAfterUpdate", "directorBeforeAnimation", "animationUpdate", "directorAfterAnimation",
                   "particlesBeforeLateUpdate", "LateUpdate", "lateUpdateVR", "lateUpdateVR2",
                   "directorAfterLateUpdate", "particlesAfterAudio"});
    if (deviceValid)
        frame.push_back("physicsBeforeRender");
    Append(frame, {"particlesBeforeRender", "UpdateProceduralMaterialsAndRenderers", "giUpdate"});
    if (deviceValid)
    {
        Append(frame, {"UpdateSkinning", "directorBeforeRender", "PrepareCameraFrame", "BeginFrame",
                       "RenderDisplayCameras 0", "guiPerDisplay 0", "endOfFrameVR", "EndFrame", "PresentFrame"});
    }
    else
    {
        // Rendering is skipped, and with it the cameras' own intermediate
        // renderers (they were meant for this frame's render); the
        // end-of-frame calls and the device's end of frame still run.
        Append(frame, {"HandleInvalidState", "ClearCameraIntermediateRenderers", "endOfFrameVR", "EndFrame"});
    }
    Append(frame, {"RendererSceneEndOfFrame", "DeliverPendingSocialCallback"});
    return frame;
}

void CheckFramePhases(const std::string& bundle)
{
    ChildChecks checks;
    ManualPlayerClock clock;
    StartTraced(bundle, clock);
    ExpectTrace(checks, TakeTrace(),
                {"moduleStartup", "managersLoaded", "graphicsInitialized", "StartShaderSystem", "sceneLoadCompleted",
                 "UpdateProceduralMaterialsAndRenderers"},
                "start-up runs its stages in order");
    checks.Expect(GetMotivoAnimation() != nullptr && GetSkinnedMeshPoseHook() != nullptr,
                  "module start-up publishes the animation interface and the skinning job");

    // The data folder is the file system's current directory: the player's
    // relative file names resolve inside it.
    checks.Expect(GetCurrentDirectory() == JoinPath(bundle.c_str(), "Data"), "start-up gives the file system its data folder");
    checks.Expect(FileExists("globalgamemanagers") && GetPlayerDataFolder() == GetCurrentDirectory(),
                  "a relative name finds the data folder's file");

    GameObject* probe = CreateGameObjectWithTransform("PhaseProbe");
    probe->AddComponent(ClassIDs::ScriptBehaviour, PhaseProbe::VorpexClass(), nullptr);
    EnginePlayerLoop(); // the probe's first frame starts it
    // A fixed step no nominal advance lands on: 1/32 s.
    TimeManager& time = GetTimeManager();
    time.SetFixedDeltaTime(0.03125f);
    time.ResetTime(true);
    TakeTrace();

    // A GUI event no GUI pass used is gone at the end of the frame.
    InputEvent event(0);
    event.SetType(InputEvent::kTypeMouseDown);
    GetGUIEventManager()->QueueEvent(event);
    EnginePlayerLoop();
    ExpectTrace(checks, TakeTrace(), ExpectedFrame(1, true), "the first frame after a reset runs one fixed step");
    checks.Expect(GetGUIEventManager()->GetCount() == 0, "the frame's end clears the GUI events");
    checks.Expect(time.GetFixedTime() == 0.0 && time.GetFrameTime() == 0.0, "that step does not advance fixed time");

    s_Neighbours.m_DisplayCount = 2;
    EnginePlayerLoop(); // the nominal advance after a reset: 0.02 s, short of a fixed step
    ExpectTrace(checks, TakeTrace(), ExpectedFrame(0, true),
                "a frame shorter than the fixed step runs none, and of two displays only display 0 renders");
    s_Neighbours.m_DisplayCount = 1;

    clock.Advance(1.0); // capped at 1/3 s: fixed time catches up by 11 steps of 1/32
    InputManager& input = *GetInputManagerPtr();
    input.SetKeyState(PhaseProbe::kHeldKey, true);
    PhaseProbe::s_RequestInputReset = true;
    EnginePlayerLoop();
    ExpectTrace(checks, TakeTrace(), ExpectedFrame(11, true), "a 1 s frame runs the capped number of fixed steps");
    checks.Expect(PhaseProbe::s_KeyHeldAfterRequest && !input.GetKey(PhaseProbe::kHeldKey),
                  "an input reset asked for during Update happens at the end of that frame");
    input.SetTextFieldInput(false);

    StandInDevice()->SetLost(true, false);
    EnginePlayerLoop();
    ExpectTrace(checks, TakeTrace(), ExpectedFrame(0, false), "a lost device skips rendering, scripts still update");
    StandInDevice()->SetLost(true, true);
    EnginePlayerLoop();
    const Names recovered = TakeTrace();
    checks.Expect(std::count(recovered.begin(), recovered.end(), "HandleInvalidState") == 1 &&
                      std::count(recovered.begin(), recovered.end(), "PresentFrame") == 1,
                  "a device that recovers renders and presents the frame");

    EngineCleanup();
    ExpectTrace(checks, TakeTrace(),
                {"playerShutdown", "engineCleanupEarly", "engineCleanupLate", "WaitForScreenshotWriter",
                 "moduleCleanup"},
                "shutdown runs its stages in order");
    checks.Expect(GetMotivoAnimation() == nullptr && GetSkinnedMeshPoseHook() == nullptr,
                  "module clean-up takes the animation interface and the skinning job out");
    checks.Expect(GetCurrentDirectory().empty(), "relative paths leave the data folder with the runtime");
    FinishTraced(checks);
}

TEST_F(PlayerStartupThreaded, FramesStartUpAndShutdownRunTheirPhasesInOrder)
{
    EXPECT_EXIT(CheckFramePhases(*s_Bundle), ::testing::ExitedWithCode(0),
                "Skipped rendering frame because GfxDevice is in invalid state \\(device lost\\)\n(.|\n)*RESULT ok");
}
// An asynchronous scene load completes inside the loading step of a frame:
// the load-completed callbacks, then the delayed calls waiting for a load;
// the frame after it does not advance time.
void CheckSceneLoadCompletion(const std::string& bundle)
{
    ChildChecks checks;
    ManualPlayerClock clock;
    StartTraced(bundle, clock);
    AsyncOperation* operation = LoadFirstScene(true);
    DelayedCallManager& calls = GetDelayedCallManager();
    calls.CallDelayed([](Object*, void*) { Trace("afterLoadingCompleted"); }, calls.GetInstanceID(), nullptr, nullptr,
                      kAfterLoadingCompleted, 0.0f, 0.0f);
    TakeTrace();
    Names completing;
    checks.Expect(RunFramesUntilLoaded(operation, [&] { completing = TakeTrace(); }), "frames complete the load");
    const auto loading = std::find(completing.begin(), completing.end(), "frameBeginVR");
    const Names expected = {"frameBeginVR", "sceneLoadCompleted", "UpdateProceduralMaterialsAndRenderers",
                            "afterLoadingCompleted", "NotifyRendererVisibilityChanges"};
    const Names slice(loading, loading + std::min(completing.end() - loading, static_cast<std::ptrdiff_t>(expected.size())));
    ExpectTrace(checks, slice, expected, "the load completes within the frame's loading step");
    const double frameTime = GetTimeManager().GetFrameTime();
    clock.Advance(0.25);
    EnginePlayerLoop();
    checks.Expect(GetTimeManager().GetFrameTime() == frameTime, "the frame after the load does not advance time");
    if (operation != nullptr)
        AsyncOperation::Release(operation);
    EngineCleanup();
    FinishTraced(checks);
}

TEST_F(PlayerStartupThreaded, AnAsynchronousLoadCompletesInsideTheLoadingStep)
{
    EXPECT_EXIT(CheckSceneLoadCompletion(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}

// Steady frames make no heap request on the main thread: frames 10 to 100
// of the sample at 60 frames a second, its physics, text, scripts and
// managers running. Its cameras are switched off for them: culling, the
// forward loop's records and sorts and the job records they schedule still
// take heap memory every frame, which this check does not cover yet.
void CheckSteadyFramesAllocateNothing(const std::string& bundle)
{
    ChildChecks checks;
    ManualPlayerClock clock;
    SetPlayerClock(&clock);
    PlayerStartupStart(bundle);
    constexpr double kFrame = 1.0 / 60.0;
    for (int frame = 1; frame < 10; ++frame)
    {
        clock.Advance(kFrame);
        EnginePlayerLoop();
    }
    dynamic_array<Object*> cameras(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Camera, cameras, false);
    checks.Expect(!cameras.empty(), "the sample has a camera");
    for (Object* camera : cameras)
        static_cast<Behaviour*>(camera)->SetEnabled(false);
    const uint64_t before = GetThreadHeapRequestCount();
    for (int frame = 10; frame <= 100; ++frame)
    {
        clock.Advance(kFrame);
        EnginePlayerLoop();
    }
    const uint64_t requests = GetThreadHeapRequestCount() - before;
    if (requests != 0)
        std::fprintf(stderr, "heap requests in frames 10 to 100: %llu\n", static_cast<unsigned long long>(requests));
    checks.Expect(requests == 0, "steady frames allocate nothing");
    checks.Expect(GetTimeManager().GetFrameCount() == 100, "the frames ran");
    EngineCleanup();
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, SteadyFramesAllocateNothing)
{
    EXPECT_EXIT(CheckSteadyFramesAllocateNothing(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}

// A folder the parent names and its death-test children find: a child runs
// the test body again from the start (with a suite folder of its own), so
// the parent's name travels in the environment, which the child inherits.
std::string SharedWithChildren(const char* variable, const std::string& parentsChoice)
{
    if (std::getenv(variable) == nullptr)
        setenv(variable, parentsChoice.c_str(), 1);
    return std::getenv(variable);
}

// Preferences written while the player runs are in the store's file once
// it has shut down, without anyone saving them.
TEST_F(PlayerStartupThreaded, PreferencesWrittenBeforeShutdownAreOnDiskAfterIt)
{
    const std::string root = SharedWithChildren("NUVRA_TEST_PREFERENCES_ROOT", *s_Bundle + "-preferences");
    EXPECT_EXIT(
        {
            ChildChecks checks;
            setenv("NUVRA_APPLICATION_ROOT", root.c_str(), 1);
            PlayerStartupStart(*s_Bundle);
            checks.Expect(SetPreferenceInt("ScenarioScore", 1234), "the score is set");
            checks.Expect(SetPreferenceString("ScenarioName", "Nuvra"), "the name is set");
            EngineCleanup();
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "RESULT ok");
    std::ifstream file(root + "/Preferences/UserDefaults", std::ios::binary);
    ASSERT_TRUE(file.good()) << "no store file was written";
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::map<std::string, UserDefaultValue> entries;
    EXPECT_EQ(ParseUserDefaults(text, entries), 0u);
    EXPECT_EQ(entries["ScenarioScore"], UserDefaultValue::Integer(1234));
    EXPECT_EQ(entries["ScenarioName"], UserDefaultValue::String("Nuvra"));
    std::filesystem::remove_all(root);
    unsetenv("NUVRA_TEST_PREFERENCES_ROOT");
}
// Writes a global managers file whose path ID 11, the build settings' place,
// holds a time manager (the player settings and the input manager are where
// they belong), made from fresh objects of a started engine.
void WriteManagersWithTimeManagerAt11(const std::string& bundle, const std::string& path)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    const int32_t classes[] = {ClassIDs::PlayerSettings, ClassIDs::InputManager, ClassIDs::TimeManager};
    const int64_t pathIDs[] = {1, 2, 11};
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<Object*> made;
    for (size_t index = 0; index < std::size(classes); ++index)
    {
        Object* object = ProduceObject(classes[index], 0, kMemBaseObject, kCreateObjectDefault);
        object->ResetToDefaults();
        writer.AddObject(*object, pathIDs[index]);
        made.push_back(object);
    }
    checks.Expect(writer.WriteToFile(path.c_str()), "the fixture is written");
    for (Object* object : made)
        DestroySingleObject(object);
    EngineCleanup();
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, AManagerOfTheWrongClassStopsStartUpWithTheLoadersText)
{
    const char* variable = "NUVRA_TEST_WRONG_MANAGER_BUNDLE";
    const std::string bundle =
        SharedWithChildren(variable, std::getenv(variable) != nullptr ? "" : CopyOfBundle("wrong-manager"));
    const std::string managers = bundle + "/Data/globalgamemanagers";
    EXPECT_EXIT(WriteManagersWithTimeManagerAt11(*s_Bundle, managers + ".fixture"), ::testing::ExitedWithCode(0),
                "RESULT ok");
    // In the second child the fixture is already in place.
    std::error_code code;
    std::filesystem::rename(managers + ".fixture", managers, code);
    EXPECT_EXIT(PlayerStartupStart(bundle), ::testing::ExitedWithCode(1),
                "PlayerInitEngineNoGraphics settings: Failed to load BuildSettings \\(internal index #10\\)\\.\r\n"
                "Most likely data file is corrupted, or built with mismatching\r\neditor and platform support "
                "versions\\.\n   engine intialization failed\n$");
    std::filesystem::remove_all(bundle);
    unsetenv(variable);
}
} // namespace
} // namespace Nuvra::Testing
