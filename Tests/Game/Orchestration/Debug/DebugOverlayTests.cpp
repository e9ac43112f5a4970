// The debug overlay and the console's data: the stored options of a fresh
// install, the quality level chosen by the device model, the device-mode
// switch and the fixed step it picks, what the log capture keeps, the
// setters' clamping and saving, the screen log's stacking, and console
// seconds that run at the console's speed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>

namespace Game::Testing
{
// Waits console seconds on start and records the frame it ends in.
class ConsoleWaiter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ConsoleWaiter, NuvraEngine::ScriptBehaviour)
public:
    // Hands the runtime the coroutine that Wait builds. Its body reads the field only once it is
    // run, not when the component is added.
    System::Collections::IEnumerator* Start() { return Wait(); }
    Nuvra::Vorpex::ManagedEnumerator Wait()
    {
        co_yield ScreenTimeUtil::WaitConsoleSeconds(seconds);
        Trace("waited %g", static_cast<double>(seconds));
    }
    // Set by the scenario after AddComponent has returned, which is early enough because the wait
    // reads it only when the coroutine starts in a later frame.
    float seconds;
};
} // namespace Game::Testing

// The managed name is Game.ConsoleWaiter although the C++ type sits in Game::Testing. It shares
// the content image with the game's own classes, so the name must stay unique there: a second
// class of a taken name is refused with an error.
VORPEX_BEGIN_CLASS(Game::Testing::ConsoleWaiter, "Game", "ConsoleWaiter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(seconds, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Passed to Run as the registration step. Asking for VorpexClass() is what registers the waiter,
// on top of the scripts that the arena tests share.
void RegisterDebugScripts()
{
    RegisterArenaScripts();
    ConsoleWaiter::VorpexClass();
}

class DebugOverlayTests : public CoreArenaTest
{
protected:
    // A scenario receives nothing but the arena, so tests that repeat one with different values
    // hand them over through s_Model and s_TimeScale, set before the call.
    static ArenaRun RunDebug(GameArena::Scenario scenario) { return Run(scenario, &RegisterDebugScripts); }
};

// Builds the core, puts a GameCamera on the camera object found by name, then adds the overlay to
// the core. MakeCore has to come first, since the Find result is used without a check.
DebugOverlay* MakeOverlay()
{
    GameObject* core = MakeCore({});
    GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    return core->AddComponent<DebugOverlay>();
}

void FreshInstall(GameArena& arena)
{
    FakeServices fakes;
    DebugOverlay* overlay = MakeOverlay();
    // Read before any frame has run, so these are the values the overlay holds as soon as it is
    // added with nothing saved.
    Trace("quality %d fog %d auto %d secondary %d extra %d choice %d", overlay->get_QualityLevel(),
          overlay->get_FogEffects(), overlay->get_AutoSetting(), overlay->get_SecondarySetting(),
          overlay->get_ExtraEffects(), overlay->get_SettingChoice());
    // An exact float comparison works here because the step is stored and read back without
    // arithmetic; the trace shows 1 for a match.
    Trace("visible %d step %d", DebugOverlay::IsVisible(), NuvraEngine::Time::get_fixedDeltaTime() == 0.03333f);
    arena.StepFrames(1);
    // This is the engine's level, which is separate from the overlay's own setting: the overlay
    // still answers 2 while the engine runs at 1.
    Trace("engine quality %d", NuvraEngine::QualitySettings::GetQualityLevel());
    // Hidden by the console: the next floor's physics step.
    DevConsole* console = DevConsole::get_Instance();
    console->HideOverlay = true;
    // The physics step is picked when this is called, not when the switch flips. With the overlay
    // hidden it goes from 0.03333 to 0.01666, and BaseFixedStep follows.
    overlay->ApplyFixedStep();
    Trace("hidden: visible %d step %d base %d", DebugOverlay::IsVisible(),
          NuvraEngine::Time::get_fixedDeltaTime() == 0.01666f, overlay->BaseFixedStep == 0.01666f);
    // HideOverlay is still set, so this shows that the show switch wins when both are on. No
    // second ApplyFixedStep is needed for visibility to change.
    console->ShowOverlay = true;
    Trace("hidden and shown: visible %d", DebugOverlay::IsVisible());
}

TEST_F(DebugOverlayTests, AFreshInstallHasItsDefaultsAndTheConsoleHidesTheOverlayForTheNextFloor)
{
    const ArenaRun run = RunDebug(&FreshInstall);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The number that opens each trace line is the frame it was written in: 0 before the first
    // StepFrames, 1 after it.
    const std::vector<std::string> expected = {
        "0 quality 2 fog 1 auto 1 secondary 1 extra 1 choice 60",
        "0 visible 1 step 1",
        "1 engine quality 1",
        "1 hidden: visible 0 step 1 base 1",
        "1 hidden and shown: visible 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Before the overlay wakes, and once it is gone, the device side is off
// and the console's show switch alone decides.
void WithoutAnOverlay(GameArena& arena)
{
    FakeServices fakes;
    GameObject* core = MakeCore({});
    GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    DevConsole* console = DevConsole::get_Instance();
    // IsVisible is static and has to answer while no overlay exists.
    Trace("none: visible %d", DebugOverlay::IsVisible());
    console->ShowOverlay = true;
    Trace("none, shown: visible %d", DebugOverlay::IsVisible());
    // Switched off again before the overlay is added, so that the visible 1 traced next can only
    // come from the overlay's own device side.
    console->ShowOverlay = false;
    DebugOverlay* overlay = core->AddComponent<DebugOverlay>();
    Trace("woken: visible %d", DebugOverlay::IsVisible());
    NuvraEngine::Object::Destroy(overlay);
    // Visibility is read only after a stepped frame, which gives the destruction time to take
    // effect.
    arena.StepFrames(1);
    Trace("destroyed: visible %d", DebugOverlay::IsVisible());
}

TEST_F(DebugOverlayTests, WithoutAnOverlayTheConsoleShowSwitchAloneDecidesVisibility)
{
    const ArenaRun run = RunDebug(&WithoutAnOverlay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 none: visible 0",
        "0 none, shown: visible 1",
        "0 woken: visible 1",
        "1 destroyed: visible 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The model that the replaced device call answers. It must be set before each run, because the
// call itself takes no argument through which a case could be chosen.
const char* s_Model = nullptr;

System::String* ModelUnderTest()
{
    return NewString(s_Model);
}

void ModelDecidesQuality(GameArena& arena)
{
    FakeServices fakes;
    // Replaced before the overlay is made, so the overlay meets the chosen model whether it asks
    // while waking or in its first frame.
    Nuvra::RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceModel", &ModelUnderTest);
    DebugOverlay* overlay = MakeOverlay();
    arena.StepFrames(1);
    // Index 0 relies on the overlay having put the device model into its error list by the end of
    // the first frame.
    Trace("%s: weak %d later %d quality %d, first error row '%s'", s_Model, overlay->WeakDevice, overlay->LaterDevice,
          NuvraEngine::QualitySettings::GetQualityLevel(),
          Utf8((*overlay->ErrorLines)[0]->message).c_str());
}

TEST_F(DebugOverlayTests, AWeakListedModelStartsAtQualityZeroAndAnyOtherAtOne)
{
    struct Case
    {
        const char* m_Model;
        const char* m_Expected;
    };
    // The two flags are independent, and only the weak one lowers the quality: iPad2,5 has both
    // and starts at 0, while iPhone9,1 is only a later device and starts at 1.
    const Case cases[] = {
        {"iPhone3,1", "1 iPhone3,1: weak 1 later 0 quality 0, first error row 'Device model: iPhone3,1'"},
        {"iPad2,5", "1 iPad2,5: weak 1 later 1 quality 0, first error row 'Device model: iPad2,5'"},
        {"iPhone9,1", "1 iPhone9,1: weak 0 later 1 quality 1, first error row 'Device model: iPhone9,1'"},
    };
    for (const Case& entry : cases)
    {
        s_Model = entry.m_Model;
        const ArenaRun run = RunDebug(&ModelDecidesQuality);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        // The model is a row of the overlay's own error list, not an error of the log.
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
        EXPECT_EQ(run.m_Trace, std::vector<std::string>{entry.m_Expected});
    }
}

void CaptureAndSetters(GameArena& arena)
{
    FakeServices fakes;
    DebugOverlay* overlay = MakeOverlay();
    arena.StepFrames(1);
    // Drops the device model row that start-up leaves in the error list; otherwise the error
    // counts below would begin at 1 and row 0 would not be the logged error.
    overlay->ClearLog();
    // Warnings go into neither list, errors only into ErrorLines and plain lines only into
    // LogLines, so each of the three calls moves at most one count.
    NuvraEngine::Debug::LogWarning(NewString("a warning"));
    Trace("after warning: lines %d errors %d", overlay->LogLines->GetCount(), overlay->ErrorLines->GetCount());
    NuvraEngine::Debug::LogError(NewString("an error"));
    Trace("after error: lines %d errors %d '%s'", overlay->LogLines->GetCount(), overlay->ErrorLines->GetCount(),
          Utf8((*overlay->ErrorLines)[0]->message).c_str());
    NuvraEngine::Debug::Log(NewString("a line"));
    Trace("after line: lines %d errors %d", overlay->LogLines->GetCount(), overlay->ErrorLines->GetCount());
    // Looks a key up in the fake progression store. The answer -99 stands for a key that was not
    // written, which keeps it apart from a saved 0.
    const auto saved = [&](const char* key) {
        const auto found = fakes.m_Progression.m_Ints.find(key);
        return found != fakes.m_Progression.m_Ints.end() ? found->second : -99;
    };
    // Above the range, so 5 becomes 2, and the clamped value is what gets saved. The change also
    // makes the camera rig reapply once.
    overlay->set_QualityLevel(5);
    Trace("quality 5: %d saved %d camera %d", overlay->get_QualityLevel(), saved("overlayQuality"),
          fakes.m_CameraRig.m_Reapplied);
    overlay->set_QualityLevel(-1);
    Trace("quality -1: %d saved %d", overlay->get_QualityLevel(), saved("overlayQuality"));
    // The camera count reaches 3 here: one from quality 5, then two more from quality -1 and this
    // call together.
    overlay->set_FogEffects(false);
    Trace("fog off: saved %d camera %d", saved("overlayFog"), fakes.m_CameraRig.m_Reapplied);
    overlay->SetSettingChoiceText(NewString("45"));
    Trace("choice '45': %d", overlay->get_SettingChoice());
    // Text that is no number gives 0 and is saved as such; the earlier 45 is not kept.
    overlay->SetSettingChoiceText(NewString("abc"));
    Trace("choice 'abc': %d saved %d", overlay->get_SettingChoice(), saved("overlayChoice"));
    // The next wake-up reads what was saved.
    GameObject* again = GameObject::New(NewString("Second Overlay"));
    // The values are traced without a frame in between, so they are loaded during AddComponent.
    // The saved 0, 0 and 0 differ from the fresh defaults 2, 1 and 60, which proves that they come
    // from the store.
    DebugOverlay* reloaded = again->AddComponent<DebugOverlay>();
    Trace("reloaded: quality %d fog %d choice %d", reloaded->get_QualityLevel(), reloaded->get_FogEffects(),
          reloaded->get_SettingChoice());
}

TEST_F(DebugOverlayTests, TheCaptureKeepsErrorsAndLinesAndTheSettersClampAndSave)
{
    const ArenaRun run = RunDebug(&CaptureAndSetters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The logged error is expected here, so the log is compared with that single entry instead of
    // being required to be empty.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{"1 error an error"});
    const std::vector<std::string> expected = {
        "1 after warning: lines 0 errors 0",
        "1 after error: lines 0 errors 1 'an error'",
        "1 after line: lines 1 errors 1",
        "1 quality 5: 2 saved 2 camera 1",
        "1 quality -1: 0 saved 0",
        "1 fog off: saved 0 camera 3",
        "1 choice '45': 45",
        "1 choice 'abc': 0 saved 0",
        "1 reloaded: quality 0 fog 0 choice 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ScreenLogStacks(GameArena& arena)
{
    FakeServices fakes;
    GameObject* holder = GameObject::New(NewString("Screen Log"));
    AddScreenLog(holder);
    for (const char* text : {"one", "two", "three"})
    {
        // Each place is read right after its entry is added. The local height is 50 times the
        // number of entries before it, so the third lands at 100.
        GameObject* entry = NuvraEngine::Obj<ScreenLogList>(ScreenLogList::get_Instance())->AddEntry(NewString(text));
        const NuvraEngine::Vector3 at = entry->get_transform()->get_localPosition();
        Trace("%s at %g %g %g under %s", text, at.x, at.y, at.z,
              Utf8(entry->get_transform()->get_parent()->get_gameObject()->get_name()).c_str());
    }
    arena.StepFrames(1);
}

TEST_F(DebugOverlayTests, ScreenLogEntriesStackFiftyUnitsApart)
{
    const ArenaRun run = RunDebug(&ScreenLogStacks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"0 one at 0 0 0 under Screen Log", "0 two at 0 50 0 under Screen Log",
                                               "0 three at 0 100 0 under Screen Log"};
    EXPECT_EQ(run.m_Trace, expected);
}

// The console speed for the next run of ConsoleSeconds, set by the test before it calls RunDebug.
float s_TimeScale = 1.0f;

void ConsoleSeconds(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    DevConsole::get_Instance()->TimeScale = s_TimeScale;
    // Game time stopped: console seconds run on unscaled time.
    arena.StepFrames(1);
    // With game time at zero, a wait that counted scaled time would not end, so a trace line
    // proves that unscaled time is used.
    NuvraEngine::Time::set_timeScale(0.0f);
    GameObject::New(NewString("Waiter"))->AddComponent<ConsoleWaiter>()->seconds = 0.5f;
    // Well past frame 62, the latest end allowed for a finite case, so an empty trace at speed 0
    // means that the wait stood still and was not merely cut short.
    arena.StepFrames(120);
}

TEST_F(DebugOverlayTests, ConsoleSecondsEndAfterUnscaledTimeTimesTheConsoleSpeedAndNeverAtSpeedZero)
{
    // Started in frame 1: 0.5 s of 1/60 s frames at the console's speed
    // takes 30 frames at speed 1 and 60 at speed 0.5 (one more when the
    // float sum of the steps lands just below 0.5).
    const struct
    {
        float m_Scale;
        int m_FirstFrame;
        // Both bounds are inclusive, and -1 marks a speed at which the wait must not end.
        int m_LastFrame;
    } cases[] = {{1.0f, 31, 31}, {0.5f, 61, 62}, {0.0f, -1, -1}};
    for (const auto& entry : cases)
    {
        s_TimeScale = entry.m_Scale;
        const ArenaRun run = RunDebug(&ConsoleSeconds);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        if (entry.m_FirstFrame < 0)
        {
            EXPECT_TRUE(run.m_Trace.empty()) << ::testing::PrintToString(run.m_Trace);
            // Leaves before the checks below, which need a trace line to read.
            continue;
        }
        ASSERT_EQ(run.m_Trace.size(), 1u) << "console speed " << entry.m_Scale;
        int frame = -1;
        // The frame is parsed out of the line because the half-speed case may end in either of two
        // frames, which one fixed expected string could not cover.
        ASSERT_EQ(std::sscanf(run.m_Trace[0].c_str(), "%d waited 0.5", &frame), 1) << run.m_Trace[0];
        EXPECT_GE(frame, entry.m_FirstFrame) << "console speed " << entry.m_Scale;
        EXPECT_LE(frame, entry.m_LastFrame) << "console speed " << entry.m_Scale;
    }
}
} // namespace
} // namespace Game::Testing
