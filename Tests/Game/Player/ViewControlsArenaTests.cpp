// The developer view controls in the running arena (function keys over the
// engine's own key state, the layers through a UI stand-in whose panels are
// real objects), and the two small view behaviours: texture tiling that
// follows a scale and a scrolling UI texture.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/View/DeveloperViewControls.h"
#include "Game/Player/View/TextureTilingFromScale.h"
#include "Game/Player/View/UiTextureScroller.h"
#include "Game/UI/Panels/CursorController.h"
#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// A run state of kind 0 without the in-run state's scene loads: only its
// kind counts for the views.
RunState* PlainRunState()
{
    RunState* run = Nuvra::Vorpex::New<RunState>();
    run->Describe("Run", "", 1, 0);
    return run;
}

using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

constexpr int32_t kF1 = 282, kF2 = 283, kF3 = 284, kKeypad1 = 257, kKeypad7 = 263;

// The UI layers as objects: the overlay panel shows and hides by name, the
// cursor's hidden mode disables its component and the restore enables it.
struct ViewUi : UiServices
{
    GameObject* m_Overlay = nullptr;
    GameObject* m_Hud = nullptr;
    GameObject* m_Indicators = nullptr;
    CursorController* m_Cursor = nullptr;
    std::vector<std::string> m_Calls;

    // The name is ignored here and in the two calls below: whichever panel is asked for, the
    // overlay answers. The HUD and the indicators are only handed out as objects, so hiding them
    // is left to the caller.
    NuvraEngine::GameObject* FindPanelObject(System::String*) override { return m_Overlay; }
    void ShowPanel(System::String*) override { m_Overlay->SetActive(true); }
    void HidePanel(System::String*) override { m_Overlay->SetActive(false); }
    NuvraEngine::GameObject* GetHudPanelObject() override { return m_Hud; }
    NuvraEngine::GameObject* GetIndicatorsObject() override { return m_Indicators; }
};

// Scenarios are plain functions, so the objects they share with the trace helpers live here.
// MakeView fills them anew for each scenario and has to run before a helper reads them.
ViewUi* s_Ui = nullptr;
DeveloperViewControls* s_View = nullptr;
GameObject* s_Roots[3] = {};
GameObject* s_Corner = nullptr;
NuvraEngine::Camera* s_MainCamera = nullptr;

GameObject* Named(const char* name)
{
    return GameObject::New(NewString(name));
}

// The core with the console's cheat switch as given, three gameplay roots,
// the corner camera, the game camera with its cursor, and the UI layers.
void MakeView(bool cheats)
{
    // Static because the services pointer set below is used in frames stepped long after this
    // function has returned. The assignment that follows drops the object pointers an earlier
    // scenario left in it.
    static ViewUi ui;
    ui = ViewUi();
    s_Ui = &ui;
    SetUiServices(&ui);
    MakeCore(CoreParts{false, true});
    DevConsole::get_Instance()->CheatsEnabled = cheats;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const char* rootNames[3] = {"Root A", "Root B", "Root C"};
    for (int i = 0; i < 3; ++i)
        s_Roots[i] = Named(rootNames[i]);
    registry->gameplayRootA = s_Roots[0];
    registry->gameplayRootB = s_Roots[1];
    registry->gameplayRootC = s_Roots[2];
    s_Corner = Named("Corner Camera");
    s_Corner->AddComponent<NuvraEngine::Camera>();
    // Starts switched off, so a trace that shows the corner camera on can only come from the view
    // controls.
    s_Corner->SetActive(false);
    registry->sceneObjectA = s_Corner;
    // The content's scene may bring its own camera object: the registry finds that one.
    GameObject* cameraObject = GameObject::Find(NewString(Names::kCameraObject));
    if (!NuvraEngine::Object::op_Implicit(cameraObject))
        cameraObject = Named(Names::kCameraObject);
    s_MainCamera = cameraObject->GetComponent<NuvraEngine::Camera>();
    if (!NuvraEngine::Object::op_Implicit(s_MainCamera))
        s_MainCamera = cameraObject->AddComponent<NuvraEngine::Camera>();
    GameCamera* rig = cameraObject->GetComponent<GameCamera>();
    if (!NuvraEngine::Object::op_Implicit(rig))
        rig = cameraObject->AddComponent<GameCamera>();
    ui.m_Cursor = cameraObject->AddComponent<CursorController>();
    rig->cursorController = ui.m_Cursor;
    ui.m_Overlay = Named("Overlay");
    ui.m_Hud = Named("Hud");
    ui.m_Indicators = Named("Indicators");
    // Added last, when the roots, cameras, cursor and layers it works on are in place.
    s_View = Named("View Controls")->AddComponent<DeveloperViewControls>();
}

// Writes the engine's key state, which holds until it is written again: a scenario that presses a
// key must also let it go.
void Key(int32_t code, bool down)
{
    Nuvra::GetInputManager().SetKeyState(code, down);
}

// One frame with the key going down, one with it coming up.
void Tap(GameArena& arena, int32_t code)
{
    Key(code, true);
    arena.StepFrames(1);
    Key(code, false);
    arena.StepFrames(1);
}

const char* Flag(bool value)
{
    return value ? "1" : "0";
}

// Writes one line per call with 1 for shown and 0 for hidden. The three root digits are A, B and C
// in order, and the cursor counts as shown in any mode but the hidden one. The expected lines
// further down carry the frame number in front.
void TraceLayers(const char* when)
{
    Trace("%s: hudHidden %s cleanView %s roots %s%s%s overlay %s hud %s indicators %s cursor %s", when,
          Flag(s_View->hudHidden), Flag(s_View->cleanView), Flag(s_Roots[0]->get_activeSelf()),
          Flag(s_Roots[1]->get_activeSelf()), Flag(s_Roots[2]->get_activeSelf()),
          Flag(s_Ui->m_Overlay->get_activeSelf()), Flag(s_Ui->m_Hud->get_activeSelf()),
          Flag(s_Ui->m_Indicators->get_activeSelf()), Flag(s_Ui->m_Cursor->get_CursorMode() != DeveloperViewControls::kCursorHidden));
}

// The cursor's start suspends it while no pointer is in use; the cases
// start from a shown cursor.
void ResumeCursor()
{
    s_Ui->m_Cursor->SetCursorMode(DeveloperViewControls::kCursorRestore);
}

void TraceSystemCursor(const char* when)
{
    Trace("%s: system cursor %s", when, Flag(s_Ui->m_Cursor->get_ShowSystemCursor()));
}

void HudThenCleanView(GameArena& arena)
{
    FakeServices fakes;
    MakeView(true);
    arena.StepFrames(2);
    // Has to follow the stepped frames: resumed before its start had run, the cursor would be
    // suspended again and the first trace would read 0.
    ResumeCursor();
    Tap(arena, kF1);
    TraceLayers("F1");
    TraceSystemCursor("F1");
    Tap(arena, kF2);
    TraceLayers("F2");
    TraceSystemCursor("F2");
    Tap(arena, kF2);
    TraceLayers("F2 again");
    TraceSystemCursor("F2 again");
    for (const std::string& call : s_Ui->m_Calls)
        Trace("%s", call.c_str());
}

void CornerViewSize(GameArena& arena)
{
    FakeServices fakes;
    MakeView(true);
    arena.StepFrames(1);
    Key(kKeypad7, true);
    // The shrink below takes 4.4 s from 0.66 to 0, which is 0.15 a second. At that rate 3 s add
    // 0.45 and would reach 1.11, so a reading of 1.0000 shows the upper limit at work.
    arena.StepFrames(180);
    Trace("keypad 7 for 3 s: %.4f", s_View->pipSize);
    arena.StepFrames(60);
    Trace("a second more: %.4f", s_View->pipSize);
    Key(kKeypad7, false);
    // The size stands at 1 after the growth, so it is put back to the starting 0.66 from which the
    // 4.4 s are counted.
    s_View->pipSize = 0.66f;
    // Both held: keypad 1 wins.
    Key(kKeypad7, true);
    Key(kKeypad1, true);
    // 258 frames are 4.3 s and take off 0.645, leaving about 0.015, just over the 0.01 asked for.
    // Six more frames make 264, or 4.4 s, and bring it to 0.
    arena.StepFrames(258);
    Trace("keypad 1 for 4.3 s: %s", s_View->pipSize > 0.01f ? "above 0" : "0");
    arena.StepFrames(6);
    Trace("keypad 1 for 4.4 s: %s", std::fabs(s_View->pipSize) < 1e-4f ? "0" : "above 0");
    Key(kKeypad1, false);
    Key(kKeypad7, false);
}

void TraceRect(const char* what, NuvraEngine::Rect rect)
{
    Trace("%s %.2f %.2f %.2f %.2f", what, rect.m_XMin, rect.m_YMin, rect.m_Width, rect.m_Height);
}

void CornerViewOnlyInRun(GameArena& arena)
{
    FakeServices fakes;
    MakeView(true);
    // In a state that is no run, F3 still flips the picture flag but the corner camera stays off.
    // The run state set afterwards shows it without another key press.
    GameFlowController::get_Instance()->SetState(Nuvra::Vorpex::New<StartupState>());
    arena.StepFrames(2);
    Tap(arena, kF3);
    Trace("idle state after F3: corner %s picture %s", Flag(s_Corner->get_activeSelf()),
          Flag(s_View->pictureInPicture));
    GameFlowController::get_Instance()->SetState(PlainRunState());
    arena.StepFrames(1);
    Trace("run state: corner %s", Flag(s_Corner->get_activeSelf()));
    TraceRect("main", s_MainCamera->get_rect());
    TraceRect("corner", s_Corner->GetComponent<NuvraEngine::Camera>()->get_rect());
    Tap(arena, kF3);
    Trace("run state after F3: corner %s", Flag(s_Corner->get_activeSelf()));
    TraceRect("main", s_MainCamera->get_rect());
}

void CheatsOff(GameArena& arena)
{
    FakeServices fakes;
    MakeView(false);
    // A run state, so that F3 would have a visible effect if the cheat switch let it through.
    GameFlowController::get_Instance()->SetState(PlainRunState());
    arena.StepFrames(2);
    ResumeCursor();
    for (int32_t key : {kF1, kF2, kF3})
        Tap(arena, key);
    Key(kKeypad7, true);
    arena.StepFrames(30);
    Key(kKeypad7, false);
    TraceLayers("cheats off");
    Trace("picture %s corner %s size %.2f calls %zu", Flag(s_View->pictureInPicture), Flag(s_Corner->get_activeSelf()),
          s_View->pipSize, s_Ui->m_Calls.size());
}

void InspectorSwitches(GameArena& arena)
{
    FakeServices fakes;
    MakeView(true);
    arena.StepFrames(1);
    ResumeCursor();
    // Each switch on, then off again: the layers it hid come back, the
    // indicators stay hidden.
    s_View->hideIndicators = s_View->hideUiPanel = s_View->hideCursor = s_View->hideHudPanel = true;
    arena.StepFrames(1);
    TraceLayers("switches on");
    s_View->hideIndicators = s_View->hideUiPanel = s_View->hideCursor = s_View->hideHudPanel = false;
    arena.StepFrames(1);
    TraceLayers("switches off");
    // A layer someone else hid is not this component's to show.
    s_Ui->m_Hud->SetActive(false);
    // The controls' own switch for the HUD is off and they did not hide it this time, so a frame
    // of theirs must leave it hidden.
    arena.StepFrames(1);
    TraceLayers("hud hidden elsewhere");
}

void FloorView(GameArena& arena)
{
    FakeServices fakes;
    MakeView(true);
    GameState* floor = Nuvra::Vorpex::New<StartupState>();
    // The kind alone makes F1 open the floor view here: the roots stay visible and the UI goes,
    // the reverse of F1 elsewhere.
    floor->kind = 1;
    GameFlowController::get_Instance()->SetState(floor);
    arena.StepFrames(1);
    ResumeCursor();
    Tap(arena, kF1);
    TraceLayers("F1 on a floor");
    Trace("floor view %s", Flag(s_View->floorViewActive));
    // What the player's floor arrival calls.
    s_View->OnPlayerFloorEvent();
    // Traced without stepping a frame: the event does its work within the call. The hidden-HUD
    // flag stays 1, so the picture falls back to the ordinary F1 view, roots off and UI on.
    TraceLayers("next floor");
    Trace("floor view %s", Flag(s_View->floorViewActive));
}

// ---- the two small view behaviours ----------------------------------------------

void TilingFollowsScale(GameArena&)
{
    struct TilingCase
    {
        bool m_UseX, m_UseY, m_Swap;
    };
    const TilingCase cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, false}, {true, true, true},
    };
    NuvraEngine::Material* base = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    for (const TilingCase& row : cases)
    {
        GameObject* piece = Named("Floor Piece");
        // Scale and tiling use five different numbers, so each traced value tells its source. A 5
        // in the second place, for example, shows that the tiling follows the z scale and not the
        // y scale of 3.
        piece->get_transform()->set_localScale(NuvraEngine::Vector3(2.0f, 3.0f, 5.0f));
        auto* renderer = piece->AddComponent<NuvraEngine::MeshRenderer>();
        // Each piece gets a copy of the material, so the tiling one case writes cannot become the
        // starting value of the next.
        renderer->set_material(NuvraEngine::Material::New(base));
        renderer->get_material()->set_mainTextureScale(NuvraEngine::Vector2(7.0f, 11.0f));
        auto* tiling = piece->AddComponent<TextureTilingFromScale>();
        tiling->targetRenderer = renderer;
        tiling->useX = row.m_UseX;
        tiling->useY = row.m_UseY;
        tiling->swapAxes = row.m_Swap;
        // Called directly instead of through a stepped frame, which is why these trace lines carry
        // frame 0.
        tiling->Update();
        const NuvraEngine::Vector2 t = renderer->get_material()->get_mainTextureScale();
        Trace("x %d y %d swap %d: %.0f %.0f", row.m_UseX, row.m_UseY, row.m_Swap, t.x, t.y);
    }
    // Without a renderer nothing happens and nothing is logged.
    Named("Bare")->AddComponent<TextureTilingFromScale>()->Update();
}

void ScrollerMoves(GameArena& arena)
{
    GameObject* go = Named("Stripes");
    auto* texture = go->AddComponent<Kite::KiteTexture>();
    texture->set_UvRect(NuvraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    auto* scroller = go->AddComponent<UiTextureScroller>();
    scroller->texture = texture;
    Trace("defaults speed %.2f x %d y %d", scroller->speed, scroller->scrollX, scroller->scrollY);
    arena.StepFrames(60);
    const NuvraEngine::Rect rect = texture->get_UvRect();
    Trace("after 60 frames: %.3f %.3f %.0f %.0f", rect.m_XMin, rect.m_YMin, rect.m_Width, rect.m_Height);
}

class ViewControlsArenaTest : public CoreArenaTest
{
};

TEST_F(ViewControlsArenaTest, F1ThenF2ClearsTheHudFlagBringsTheRootsBackAndHidesEveryUiLayer)
{
    const ArenaRun run = Run(&HudThenCleanView);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Two frames to settle and two for each tap give the frame numbers 4, 6 and 8. F2 takes over
    // from F1: it clears the HUD flag and brings the roots back. The system cursor flag stays 1
    // while the game cursor is hidden and drops to 0 only on the second F2.
    const std::vector<std::string> expected = {
        "4 F1: hudHidden 1 cleanView 0 roots 000 overlay 1 hud 1 indicators 1 cursor 1",
        "4 F1: system cursor 1",
        "6 F2: hudHidden 0 cleanView 1 roots 111 overlay 0 hud 0 indicators 0 cursor 0",
        "6 F2: system cursor 1",
        // The indicators stay hidden: only the UI places them again.
        "8 F2 again: hudHidden 0 cleanView 0 roots 111 overlay 1 hud 1 indicators 0 cursor 1",
        "8 F2 again: system cursor 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(ViewControlsArenaTest, KeypadSevenGrowsTheCornerViewToOneAndKeypadOneShrinksItToZeroIn4Point4Seconds)
{
    const ArenaRun run = Run(&CornerViewSize);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frame numbers add up from the steps: 1 + 180 = 181, then 241, 499 and 505.
    const std::vector<std::string> expected = {
        "181 keypad 7 for 3 s: 1.0000",
        "241 a second more: 1.0000",
        "499 keypad 1 for 4.3 s: above 0",
        "505 keypad 1 for 4.4 s: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(ViewControlsArenaTest, TheCornerViewFollowsF3OnlyInRunStates)
{
    const ArenaRun run = Run(&CornerViewOnlyInRun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The corner size of 0.66 splits the screen: the main view shrinks to 1 - 0.66 = 0.34 on each
    // axis, and the corner view begins there and reaches the far edge. With F3 off again the main
    // view gets the full screen back.
    const std::vector<std::string> expected = {
        "4 idle state after F3: corner 0 picture 1",
        "5 run state: corner 1",
        "5 main 0.00 0.00 0.34 0.34",
        "5 corner 0.34 0.34 0.66 0.66",
        "7 run state after F3: corner 0",
        "7 main 0.00 0.00 1.00 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(ViewControlsArenaTest, WithTheCheatSwitchOffNoKeyHasAnEffect)
{
    const ArenaRun run = Run(&CheatsOff);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Frame 38 is two frames to settle, six for the three taps and thirty with the keypad held.
    // The size still reads the default 0.66.
    const std::vector<std::string> expected = {
        "38 cheats off: hudHidden 0 cleanView 0 roots 111 overlay 1 hud 1 indicators 1 cursor 1",
        "38 picture 0 corner 0 size 0.66 calls 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(ViewControlsArenaTest, InspectorSwitchesKeepTheirLayersHiddenAndGiveBackOnlyWhatTheyHid)
{
    const ArenaRun run = Run(&InspectorSwitches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The indicators stay 0 after their switch goes off, while the other three layers return
    // within one frame.
    const std::vector<std::string> expected = {
        "2 switches on: hudHidden 0 cleanView 0 roots 111 overlay 0 hud 0 indicators 0 cursor 0",
        "3 switches off: hudHidden 0 cleanView 0 roots 111 overlay 1 hud 1 indicators 0 cursor 1",
        "4 hud hidden elsewhere: hudHidden 0 cleanView 0 roots 111 overlay 1 hud 0 indicators 0 cursor 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(ViewControlsArenaTest, F1OnAFloorShowsTheRootsWithoutUiUntilThePlayerReachesTheNextFloor)
{
    const ArenaRun run = Run(&FloorView);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 F1 on a floor: hudHidden 1 cleanView 0 roots 111 overlay 0 hud 0 indicators 0 cursor 0",
        "3 floor view 1",
        "3 next floor: hudHidden 1 cleanView 0 roots 000 overlay 1 hud 1 indicators 0 cursor 1",
        "3 floor view 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(ViewControlsArenaTest, TilingTakesOnlyTheChosenAxesAndSwapTradesThem)
{
    const ArenaRun run = Run(&TilingFollowsScale);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // X takes the x scale 2 and y the z scale 5, while an axis not chosen keeps its 7 or 11. Swap
    // trades the finished pair, 2 5 into 5 2.
    const std::vector<std::string> expected = {
        "0 x 0 y 0 swap 0: 7 11", "0 x 1 y 0 swap 0: 2 11", "0 x 0 y 1 swap 0: 7 5",
        "0 x 1 y 1 swap 0: 2 5",  "0 x 1 y 1 swap 1: 5 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(ViewControlsArenaTest, TheScrollerMovesTheUvRectangleAlongXAtItsSpeed)
{
    const ArenaRun run = Run(&ScrollerMoves);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 60 frames are one second, so a speed of 0.5 moves the rectangle by 0.5 along x; y and the
    // size stay as they were.
    const std::vector<std::string> expected = {
        "0 defaults speed 0.50 x 1 y 0",
        "60 after 60 frames: 0.500 0.000 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
