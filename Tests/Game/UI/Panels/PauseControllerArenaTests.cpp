// The pause controller in the game's main scene: a full pause and resume
// traced step by step, and the cases where a request must not toggle (the
// permission, the focus path, the busy UI, time stopped elsewhere, the run
// map, a double press).

#include "Tests/Game/UI/Panels/PauseArena.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PauseController.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// The macro is a string literal that the compiler joins with the path behind it, so the golden
// list is found in the source tree whatever the working directory is.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/Panels/PauseGolden.txt";
// Values for GameState::kind. In the cases below, a focus loss or a key pauses in kind 2 and does
// nothing in kind 4, while kind 1 changes how a pause treats the player's control lock.
constexpr int kRoomKind = 2;
constexpr int kRunMapKind = 1;
constexpr int kOtherKind = 4;

class PauseControllerTest : public GameContentArenaTest<PauseControllerTest>
{
public:
    // The fixture hands itself to its base as the template argument, which is how the base can
    // reach this name.
    static constexpr const char* kBundleName = "pause-main";
};

// Runs the frames first and traces afterwards, so the line shows the state at the end of the wait.
// SoundsSince uses up what it reports, so a line holds just the sounds since the trace before it.
void Step(GameArena& arena, const char* when, int frames)
{
    arena.StepFrames(frames);
    Trace("%s: %s;%s", when, PauseState().c_str(), SoundsSince().c_str());
}

// The console's normal time scale is 0.5 here, so the resume's restore
// cannot be mistaken for a reset to 1.
void FullPauseAndResume(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    // Both scales are set: the console's is the one a resume goes back to, and the engine's makes
    // the game already run at that speed before the pause.
    DevConsole::get_Instance()->TimeScale = 0.5f;
    NuvraEngine::Time::set_timeScale(0.5f);
    PauseController* pause = ScenePause();
    // A camera sequence had suspended the cursor: the pause brings it back.
    EntityRegistry::get_Instance()->get_GameCamera()->cursorController->SetCursorMode(4);
    // Besides the starting state, this line uses up earlier sounds, so the next one shows what the
    // press itself caused.
    Trace("running: %s;%s", PauseState().c_str(), SoundsSince().c_str());
    // The flag first; time still runs until the end of this frame.
    pause->OnPauseButton();
    // Traced without stepping a frame, which separates what the press does at once from what waits
    // for the frame's end. The resume below is traced in the same three stages: at once, one frame
    // on, thirty more frames on.
    Trace("pause pressed: %s;%s", PauseState().c_str(), SoundsSince().c_str());
    Step(arena, "next frame", 1);
    Step(arena, "half a second on", 30);
    pause->OnPauseButton();
    Trace("resume pressed: %s;%s", PauseState().c_str(), SoundsSince().c_str());
    Step(arena, "next frame", 1);
    Step(arena, "half a second on", 30);
}

TEST_F(PauseControllerTest, APauseStopsTimeAtTheFramesEndAndTheResumeUndoesEachStepBackToTheConsolesTimeScale)
{
    // The scenario runs twice and the traces have to match. Without that, a golden list could
    // record a state that changes from run to run.
    const ArenaRun first = Run(&FullPauseAndResume);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = Run(&FullPauseAndResume);
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    // Reading the errors as a list makes a failure print the messages themselves rather than a
    // count.
    EXPECT_EQ(ErrorsAfterStartUp(first), std::vector<std::string>{});
    // Compares the first trace with the stored list. The header text is part of the call, so it is
    // written again whenever the list is.
    ExpectGoldenList(kGoldenPath,
                     "# One pause and resume in a played room (\"<frame> <when>: <state>; <sounds>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see PauseControllerArenaTests.cpp.\n",
                     first.m_Trace);
}

// The permission guards the way into a pause but not the way out. The first press is refused; the
// second pauses while allowed; the third comes with the permission withdrawn again and still
// resumes, so a player cannot be stuck in the pause menu.
void Permission(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    PauseController* pause = ScenePause();
    PauseController::set_AllowPause(false);
    pause->OnPauseButton();
    Step(arena, "refused while running", 30);
    // Allowed just long enough for one press: the flag is withdrawn before a frame runs, and the
    // pause that began still completes.
    PauseController::set_AllowPause(true);
    pause->OnPauseButton();
    PauseController::set_AllowPause(false);
    Step(arena, "paused, then refused", 30);
    pause->OnPauseButton();
    Step(arena, "the button while refused", 30);
}

// The focus path stands still while the debug overlay shows (the device
// behaviour); these cases hide it.
void HideOverlay()
{
    // Both flags are set, one to hide the overlay and one to stop showing it. Focus scenarios call
    // this after EnterPlay and before their first focus change.
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
}

// Four focus changes, two frames apart: a loss outside a room, a gain in a room, a loss in a room
// and a gain while paused. Just the third pauses. The last shows that getting the focus back does
// not resume; the player has to do that.
void FocusPath(GameArena& arena)
{
    EnterPlay(arena, kOtherKind);
    HideOverlay();
    PauseController* pause = ScenePause();
    pause->OnApplicationFocus(false);
    Step(arena, "focus lost outside a room", 2);
    // The kind is changed on the state already running, so no state switch happens and nothing but
    // the kind differs from the case before.
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    state->kind = kRoomKind;
    pause->OnApplicationFocus(true);
    Step(arena, "focus gained in a room", 2);
    // Two frames later the HUD's alpha is 0.87, and after two more it is 0.73. That fits a fade
    // losing one fifteenth a frame: 1 - 2/15, then 1 - 4/15. A longer wait here would change the
    // expected numbers.
    pause->OnApplicationFocus(false);
    Step(arena, "focus lost in a room", 2);
    pause->OnApplicationFocus(true);
    Step(arena, "focus gained while paused", 2);
}

// The cut-scene pauses itself on focus loss: the pause panel stays shut
// while one plays, and opens once none does.
void FocusDuringCutscene(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    HideOverlay();
    PauseController* pause = ScenePause();
    // The flag is set directly and no cut-scene really runs, so the scenario tests the pause's
    // check and not the playback.
    CutsceneDirector::set_IsPlaying(true);
    pause->OnApplicationFocus(false);
    Step(arena, "focus lost during a cut-scene", 2);
    // The focus comes back before the second loss, so that loss is a fresh change and not a repeat
    // of the first. The flag is cleared in between, which leaves it as the one thing that differs.
    pause->OnApplicationFocus(true);
    CutsceneDirector::set_IsPlaying(false);
    pause->OnApplicationFocus(false);
    Step(arena, "focus lost after it", 2);
}

// A focus loss during busy UI is not dropped; it waits for the UI to go idle. The pause sounds are
// counted along with the flag, because two queued requests could pause and resume again and leave
// a flag that looks right.
void BusyUi(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    HideOverlay();
    PauseController* pause = ScenePause();
    UiManager* ui = UiManager::get_Instance();
    // Two losses while the UI is busy: one waiting request, one pause.
    ui->set_IsBusy(true);
    pause->OnApplicationFocus(false);
    pause->OnApplicationFocus(false);
    arena.StepFrames(5);
    // Still 0 and 0 at frame 9: the requests have waited five frames without acting.
    Trace("busy, two losses: paused %d pause sounds %d", PauseController::get_IsPaused(), PauseSounds());
    ui->set_IsBusy(false);
    arena.StepFrames(2);
    // Two idle frames later there is one pause and one sound, so the two losses became a single
    // request.
    Trace("idle again: paused %d pause sounds %d", PauseController::get_IsPaused(), PauseSounds());
    // Resumed; a loss waits while busy, and a pause meanwhile stays.
    pause->TogglePause();
    // Lets the resume take effect before the UI goes busy again; the game has to be running for
    // the next loss to ask for a pause.
    arena.StepFrames(2);
    ui->set_IsBusy(true);
    pause->OnApplicationFocus(false);
    arena.StepFrames(2);
    // Pauses directly while the loss still waits. When the UI goes idle, the waiting request must
    // see that the game is already paused; a blind toggle would resume it. The sound count then
    // reads 2, one for each real pause.
    pause->TogglePause();
    ui->set_IsBusy(false);
    arena.StepFrames(3);
    Trace("paused meanwhile: paused %d pause sounds %d", PauseController::get_IsPaused(), PauseSounds());
}

// A scale of 0.00005 counts as stopped although it is not exactly zero. The pause remembers that
// time stood still before it came, and the resume leaves the scale as it was instead of starting
// time for whoever stopped it.
void TimeStoppedElsewhere(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    PauseController* pause = ScenePause();
    NuvraEngine::Time::set_timeScale(0.00005f);
    pause->OnPauseButton();
    Step(arena, "paused over stopped time", 30);
    Trace("time already stopped %d", PauseController::get_TimeAlreadyStopped());
    pause->OnPauseButton();
    Step(arena, "resumed", 30);
    // Printed with five decimals because the state line's two would show 0.00 both for this scale
    // and for a real zero.
    Trace("time scale %.5f", NuvraEngine::Time::get_timeScale());
}

// On the run map the pause leaves the player's control lock as it finds it. A player locked before
// stays locked through pause and resume, and one who was free reads locked 0 even while paused. In
// a room, by contrast, the pause locks the player and the resume frees them.
void RunMap(GameArena& arena)
{
    EnterPlay(arena, kRunMapKind);
    PauseController* pause = ScenePause();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The expectation reports a missing player, and the return after it keeps the lines below from
    // using one.
    arena.Expect(NuvraEngine::Object::op_Implicit(player), "the main scene's player");
    if (!NuvraEngine::Object::op_Implicit(player))
        return;
    player->SetControlsLocked(true, true);
    pause->OnPauseButton();
    Step(arena, "paused on the map, locked before", 30);
    pause->OnPauseButton();
    Step(arena, "resumed on the map", 30);
    // Done while running, so the second pause starts from a free player; the state line at frame
    // 94 then shows locked 0 with the panel open.
    player->SetControlsLocked(false, true);
    pause->OnPauseButton();
    Step(arena, "paused on the map, free before", 30);
}

// The second press comes one frame after the first and would resume if it counted. It is ignored:
// thirty frames later the game is still paused, with one pause sound and no resume sound.
void DoublePress(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    PauseController* pause = ScenePause();
    pause->OnPauseButton();
    arena.StepFrames(1);
    pause->OnPauseButton();
    Step(arena, "two presses a frame apart", 30);
}

// A panel that was never made counts as closed, just like one that exists but is inactive. That
// matters for the pause menu, which the tutorial case expects not to be open.
bool PanelOpen(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(Nuvra::Vorpex::NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) && panel->get_gameObject()->get_activeInHierarchy();
}

// In the tutorial the options panel stands for the pause menu.
void TutorialPause(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    // Set after EnterPlay and before the press, so the pause already finds the mode when it picks
    // its panel.
    GameFlowController::get_Instance()->set_GameMode(1);
    PauseController* pause = ScenePause();
    pause->OnPauseButton();
    arena.StepFrames(30);
    Trace("tutorial pause: options %d pause menu %d paused %d", PanelOpen("PauseOptions"), PanelOpen("PauseMenu"),
          PauseController::get_IsPaused());
    pause->OnPauseButton();
    arena.StepFrames(30);
    Trace("resumed: options %d paused %d", PanelOpen("PauseOptions"), PauseController::get_IsPaused());
}

// The flow's pause event writes the flag alone, through the subscription
// the scene component made when it was enabled.
void FlowPauseEvent(GameArena& arena)
{
    // Raising the event pauses nothing by itself: at frame 5 the flag is 1 while time runs at
    // 1.00, the panel is shut and no sound played. The second event takes the flag back, so this
    // path must not be mistaken for a full pause.
    EnterPlay(arena, kRoomKind);
    GameFlowController* flow = GameFlowController::get_Instance();
    Raise(flow->PauseStateChanged, true);
    Step(arena, "the flow says paused", 1);
    Raise(flow->PauseStateChanged, false);
    Step(arena, "the flow says running", 1);
}

// One key down for a frame, then up.
void PressKey(GameArena& arena, int32_t key)
{
    // The key has to stay down across a stepped frame to be seen. The release is set after that
    // frame and is read in the next one, so two presses need at least one frame between them; the
    // Step calls in PauseKeys give thirty.
    Nuvra::GetInputManager().SetKeyState(key, true);
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(key, false);
}

// Escape and the input kit's pause binding (P) are the keyboard's pause
// button: in play they toggle, outside play they do nothing. Once no key
// reached the pause at all.
void PauseKeys(GameArena& arena)
{
    constexpr int32_t kEscape = 27;
    constexpr int32_t kP = 112;
    // Starts in a kind outside play, so the first Escape must do nothing; the kind is then changed
    // in place and the same key pauses, resumes, and the other key pauses again. A press costs one
    // frame and a Step thirty, which gives the traced frames 35, 66, 97 and 128.
    EnterPlay(arena, kOtherKind);
    PressKey(arena, kEscape);
    Step(arena, "escape outside play", 30);
    GameFlowController::get_Instance()->get_CurrentState()->kind = kRoomKind;
    PressKey(arena, kEscape);
    Step(arena, "escape in a room", 30);
    PressKey(arena, kEscape);
    Step(arena, "escape again", 30);
    PressKey(arena, kP);
    Step(arena, "the pause binding", 30);
}

// One row of the table: the name is added to failure messages, the scenario is run, and its full
// trace is compared with the expected lines, frame numbers included.
struct PauseCase
{
    const char* m_Name;
    GameArena::Scenario m_Scenario;
    std::vector<std::string> m_Expected;
};

// The expected frame numbers follow from the scenarios: EnterPlay takes four frames, so a first
// Step of 30 is traced at 34 and the next at 64. Adding or removing a stepped frame anywhere in a
// scenario or in EnterPlay shifts each later line of that case.
TEST_F(PauseControllerTest, ARequestTogglesOnlyWhenThePermissionTheFocusTheUiTheMapAndTheGuardAllowIt)
{
    // "<state>" is paused, time scale, pause panel shown, HUD alpha, player
    // locked, indicators shown, backdrop alpha, cursor mode.
    const std::vector<PauseCase> cases = {
        {"a refused pause still resumes", &Permission,
         {"34 refused while running: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;",
          "64 paused, then refused: paused 1 time 0.00 panel 1 hud 0.00 locked 1 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]",
          "94 the button while refused: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0; "
          "[sound ui_resume] [refresh music] [resume all sounds]"}},
        {"focus", &FocusPath,
         {"6 focus lost outside a room: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;",
          "8 focus gained in a room: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;",
          // The HUD and the backdrop are two frames into their fades.
          "10 focus lost in a room: paused 1 time 0.00 panel 1 hud 0.87 locked 1 indicators 0 backdrop 0.20 cursor 0; "
          "[sound ui_pause] [pause all sounds]",
          "12 focus gained while paused: paused 1 time 0.00 panel 1 hud 0.73 locked 1 indicators 0 backdrop 0.33 cursor 0;"}},
        {"focus during a cut-scene", &FocusDuringCutscene,
         {"6 focus lost during a cut-scene: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;",
          "8 focus lost after it: paused 1 time 0.00 panel 1 hud 0.87 locked 1 indicators 0 backdrop 0.20 cursor 0; "
          "[sound ui_pause] [pause all sounds]"}},
        {"busy UI", &BusyUi,
         {"9 busy, two losses: paused 0 pause sounds 0", "11 idle again: paused 1 pause sounds 1",
          "18 paused meanwhile: paused 1 pause sounds 2"}},
        {"time stopped elsewhere", &TimeStoppedElsewhere,
         {"34 paused over stopped time: paused 1 time 0.00 panel 1 hud 0.00 locked 1 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]",
          "34 time already stopped 1",
          "64 resumed: paused 0 time 0.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0; "
          "[sound ui_resume] [refresh music] [resume all sounds]",
          "64 time scale 0.00005"}},
        {"run map", &RunMap,
         {"34 paused on the map, locked before: paused 1 time 0.00 panel 1 hud 0.00 locked 1 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]",
          "64 resumed on the map: paused 0 time 1.00 panel 0 hud 1.00 locked 1 indicators 1 backdrop 0.00 cursor 0; "
          "[sound ui_resume] [refresh music] [resume all sounds]",
          "94 paused on the map, free before: paused 1 time 0.00 panel 1 hud 0.00 locked 0 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]"}},
        {"tutorial mode", &TutorialPause,
         {"34 tutorial pause: options 1 pause menu 0 paused 1", "64 resumed: options 0 paused 0"}},
        {"flow event", &FlowPauseEvent,
         {"5 the flow says paused: paused 1 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;",
          "6 the flow says running: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;"}},
        {"pause keys", &PauseKeys,
         {"35 escape outside play: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0;",
          "66 escape in a room: paused 1 time 0.00 panel 1 hud 0.00 locked 1 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]",
          "97 escape again: paused 0 time 1.00 panel 0 hud 1.00 locked 0 indicators 1 backdrop 0.00 cursor 0; "
          "[sound ui_resume] [refresh music] [resume all sounds]",
          "128 the pause binding: paused 1 time 0.00 panel 1 hud 0.00 locked 1 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]"}},
        {"double press", &DoublePress,
         {"35 two presses a frame apart: paused 1 time 0.00 panel 1 hud 0.00 locked 1 indicators 0 backdrop 1.00 cursor 0; "
          "[sound ui_pause] [pause all sounds]"}},
    };
    for (const PauseCase& pauseCase : cases)
    {
        const ArenaRun run = Run(pauseCase.m_Scenario);
        // A run that did not end normally stops the table here, since its trace means little. A
        // differing trace or a logged error is just noted, and the later cases still run.
        ASSERT_EQ(run.m_ExitCode, 0) << pauseCase.m_Name << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, pauseCase.m_Expected) << pauseCase.m_Name;
        EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{}) << pauseCase.m_Name;
    }
}
} // namespace
} // namespace Game::Testing
