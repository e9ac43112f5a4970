// The floating on-screen sticks in the running arena against the real
// input layer: where a touch places them, how their home follows the
// screen's width, what they hand out (dead zone, proportional output, no
// NaN from a zero radius or divisor), when they return home, how showing
// and hiding combine, the gamepad's hiding, the aiming stick's tap timing
// and the mouse standing in for a touch.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/TouchControls/OnScreenControl.h"

#include "Classes/Headless/ReplayFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

struct Sticks
{
    InputController* m_Input = nullptr;
    OnScreenControl* m_Left = nullptr;
    OnScreenControl* m_Right = nullptr;
};

OnScreenControl* AddStick(const char* name, int32_t side)
{
    GameObject* object = GameObject::New(NewString(name));
    OnScreenControl* stick = object->AddComponent<OnScreenControl>();
    GameObject* visual = GameObject::New(NewString("Visual"));
    visual->get_transform()->set_parent(object->get_transform());
    stick->visual = visual;
    stick->side = side;
    stick->homeScheme0 = Vector2(side == 0 ? -800.0f : 800.0f, -500.0f);
    stick->homeScheme1 = Vector2(side == 0 ? -700.0f : 700.0f, -300.0f);
    return stick;
}

// A player, the input layer with zones left of x = -100 and right of
// x = 100 below y = 300, and two sticks the input layer does not drive:
// the scenarios step them themselves.
Sticks MakeSticks(FakeServices& fakes, int32_t characters = 1)
{
    fakes.m_Progression.m_CharactersToSpawn = characters;
    InputController* input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    input->controlAreaInnerX = 100.0f;
    input->controlAreaTop = 300.0f;
    input->controlMargin = 0.0f;
    GameObject::New(NewString(Names::kCameraPivotObject));
    Sticks sticks;
    sticks.m_Input = input;
    sticks.m_Left = AddStick("Left Stick", 0);
    sticks.m_Right = AddStick("Right Stick", 1);
    return sticks;
}

// A touch at a point in centred reference units, seen from the next frame.
void Touch(GameArena& arena, int32_t finger, int32_t phase, Vector2 at)
{
    // Touches arrive in the root view's points, y down.
    const Vector2 pixels = ScreenTimeUtil::ReferenceToScreen(at.x, at.y);
    const Nuvra::TouchView& view = *Nuvra::GetTouchRootView();
    const double viewX = pixels.x / NuvraEngine::Screen::get_width() * view.m_Width;
    const double viewY = (1.0 - pixels.y / NuvraEngine::Screen::get_height()) * view.m_Height;
    Nuvra::ReplayEvent event;
    event.m_Kind = Nuvra::ReplayEventKind::kTouch;
    event.m_Input.m_Index = finger;
    event.m_Input.m_Phase = phase;
    event.m_Input.m_X = viewX;
    event.m_Input.m_Y = viewY;
    arena.Feed(event);
}

// One frame with the input layer's own pass held back, then the stick's.
void Step(GameArena& arena, Sticks& sticks, OnScreenControl* stick)
{
    sticks.m_Input->controlsLocked = true;
    arena.StepFrames(1);
    sticks.m_Input->controlsLocked = false;
    sticks.m_Input->PartitionTouches();
    stick->UpdateTouch();
}

Vector2 At(OnScreenControl* stick)
{
    const Vector3 p = stick->get_transform()->get_localPosition();
    return Vector2(p.x, p.y);
}

bool Shown(OnScreenControl* stick) { return stick->visual->get_activeSelf(); }

constexpr int32_t kBegan = 0, kMoved = 1, kEnded = 3;

void HomesPerScreenWidth(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    arena.StepFrames(1);
    // The arena's screen is 1334 x 750 pixels, 2732 reference units wide:
    // 342 units more on each side than the authored 2048. An x of 0 counts
    // as the right side.
    Trace("reference width %.0f", ScreenTimeUtil::get_ReferenceResolution().x);
    for (const float x : {-800.0f, 800.0f, 0.0f, -1.0f})
    {
        sticks.m_Left->SetHome(x, 10.0f);
        const Vector2 home = sticks.m_Left->get_HomePosition();
        Trace("home %.0f becomes %.0f %.0f", x, home.x, home.y);
    }
    // Scheme 1 picks the second authored home; a height replaces the y.
    sticks.m_Input->set_InputDeviceKind(1);
    sticks.m_Left->PlaceAtHome();
    Trace("scheme 1 at %.0f %.0f", At(sticks.m_Left).x, At(sticks.m_Left).y);
    sticks.m_Left->SetHomeHeight(-420.0f);
    Trace("height -420 at %.0f %.0f", At(sticks.m_Left).x, At(sticks.m_Left).y);
}

TEST_F(CoreArenaTest, StickHomesKeepTheirDistanceFromTheirOwnEdgeOnWiderScreens)
{
    const ArenaRun run = Run(&HomesPerScreenWidth);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 reference width 2732",
        "1 home -800 becomes -1142 10",
        "1 home 800 becomes 1142 10",
        "1 home 0 becomes 342 10",
        "1 home -1 becomes -343 10",
        "1 scheme 1 at -1042 -300",
        "1 height -420 at -1042 -420",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The same sticks after the shell reports a 4:3 view: the authored homes
// stand unchanged, a scheme's home is placed on request whatever the input
// layer's scheme, and a height always starts from the input layer's scheme.
void HomesOnAFourByThreeScreen(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    arena.StepFrames(1);
    Nuvra::EngineReportViewResize(1024, 768, 3);
    arena.StepFrames(1);
    ScreenTimeUtil::RefreshScreenMetrics();
    Trace("screen %d x %d, reference width %.0f", NuvraEngine::Screen::get_width(),
          NuvraEngine::Screen::get_height(), ScreenTimeUtil::get_ReferenceResolution().x);
    for (const float x : {-800.0f, 800.0f})
    {
        sticks.m_Right->SetHome(x, -450.0f);
        Trace("home %.0f stays %.0f %.0f", x, sticks.m_Right->get_HomePosition().x,
              sticks.m_Right->get_HomePosition().y);
    }
    OnScreenControl* left = sticks.m_Left;
    left->PlaceAtSchemeHome(1);
    Trace("scheme 1 home with the input on scheme %d: at %.0f %.0f", sticks.m_Input->get_InputDeviceKind(),
          At(left).x, At(left).y);
    left->SetHomeHeight(-420.0f);
    Trace("height -420: at %.0f %.0f, home %.0f %.0f", At(left).x, At(left).y, left->get_HomePosition().x,
          left->get_HomePosition().y);
    // A moved stick returns to that home.
    left->get_transform()->set_localPosition(Vector3(-100.0f, 0.0f, 0.0f));
    left->ReturnHome();
    Trace("returned: state %d at %.0f %.0f shown %d", left->get_State(), At(left).x, At(left).y, Shown(left));
}

TEST_F(CoreArenaTest, StickHomesStandAsAuthoredOnAFourByThreeScreen)
{
    const ArenaRun run = Run(&HomesOnAFourByThreeScreen);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 screen 1024 x 768, reference width 2048",
        "2 home -800 stays -800 -450",
        "2 home 800 stays 800 -450",
        "2 scheme 1 home with the input on scheme 0: at -700 -300",
        "2 height -420: at -800 -420, home -800 -420",
        "2 returned: state 3 at -800 -420 shown 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PlacementAndOutput(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    arena.StepFrames(1);
    OnScreenControl* left = sticks.m_Left;
    left->dragRadius = 200.0f;
    left->outputDivisor = 1.0f;
    left->yawOffset = 0.0f;
    left->PlaceAtHome();
    const auto report = [&](const char* what) {
        const Vector3 move = left->GetMoveDirection();
        Trace("%s: state %d at %.0f %.0f shown %d move %.2f %.2f %.2f", what, left->get_State(), At(left).x,
              At(left).y, Shown(left), move.x, move.y, move.z);
    };
    // Above the zone's top: the touch never places the stick; dragged down
    // into the zone it is placed on the first moved frame inside.
    Touch(arena, 1, kBegan, Vector2(-600.0f, 500.0f));
    Step(arena, sticks, left);
    report("began above the zone");
    Touch(arena, 1, kMoved, Vector2(-600.0f, 400.0f));
    Step(arena, sticks, left);
    report("moved still above");
    Touch(arena, 1, kMoved, Vector2(-600.0f, 0.0f));
    Step(arena, sticks, left);
    report("moved inside");
    // Proportional below the drag radius, length 1 at it; further out the
    // stick trails the finger at the radius.
    for (const float dx : {100.0f, 200.0f, 400.0f})
    {
        Touch(arena, 1, kMoved, Vector2(-600.0f + dx, 0.0f));
        Step(arena, sticks, left);
        report(dx == 100.0f ? "half the radius" : dx == 200.0f ? "at the radius" : "beyond the radius");
    }
    // A zero drag radius with the finger on the stick, or a zero divisor:
    // no output rather than NaN.
    left->dragRadius = 0.0f;
    Touch(arena, 1, kMoved, At(left));
    Step(arena, sticks, left);
    report("zero radius, finger on the stick");
    left->dragRadius = 200.0f;
    left->outputDivisor = 0.0f;
    Touch(arena, 1, kMoved, At(left) + Vector2(50.0f, 0.0f));
    Step(arena, sticks, left);
    report("zero divisor");
    left->outputDivisor = 1.0f;
    // Leaving the zone releases it.
    Touch(arena, 1, kMoved, Vector2(0.0f, 0.0f));
    Step(arena, sticks, left);
    report("finger left the zone");
    Touch(arena, 1, kEnded, Vector2(0.0f, 0.0f));
    Step(arena, sticks, left);
}

TEST_F(CoreArenaTest, AStickIsPlacedOnlyInsideItsZoneAndGivesAProportionalFiniteOutput)
{
    const ArenaRun run = Run(&PlacementAndOutput);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 began above the zone: state 3 at -1142 -500 shown 0 move 0.00 0.00 0.00",
        "3 moved still above: state 3 at -1142 -500 shown 0 move 0.00 0.00 0.00",
        "4 moved inside: state 0 at -600 0 shown 1 move 0.00 0.00 0.00",
        "5 half the radius: state 0 at -600 0 shown 1 move 0.50 0.00 0.00",
        "6 at the radius: state 0 at -600 0 shown 1 move 1.00 0.00 0.00",
        "7 beyond the radius: state 0 at -400 0 shown 1 move 1.00 0.00 0.00",
        "8 zero radius, finger on the stick: state 0 at -400 0 shown 1 move 0.00 0.00 0.00",
        "9 zero divisor: state 0 at -400 0 shown 1 move 0.00 0.00 0.00",
        "10 finger left the zone: state 1 at -400 0 shown 0 move 0.00 0.00 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The sticks live on the persistent root and outlive the scene whose camera
// pivot they found at start: a run's scene change destroys that pivot while
// a finger may hold the stick.
void PivotReplaced(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    arena.StepFrames(1);
    OnScreenControl* left = sticks.m_Left;
    left->dragRadius = 200.0f;
    left->outputDivisor = 1.0f;
    left->yawOffset = 0.0f;
    const auto report = [&](const char* what, float dx) {
        Touch(arena, 1, kMoved, Vector2(-600.0f + dx, 0.0f));
        Step(arena, sticks, left);
        const Vector3 move = left->GetMoveDirection();
        const auto shown = [](float v) { return std::fabs(v) < 0.005f ? 0.0f : v; };
        Trace("%s: state %d move %.2f %.2f", what, left->get_State(), shown(move.x), shown(move.z));
    };
    Touch(arena, 1, kBegan, Vector2(-600.0f, 0.0f));
    Step(arena, sticks, left);
    report("start pivot", 100.0f);
    NuvraEngine::Object::Destroy(GameObject::Find(NewString(Names::kCameraPivotObject)));
    report("pivot destroyed, none left", 100.0f);
    GameObject* pivot = GameObject::New(NewString(Names::kCameraPivotObject));
    pivot->get_transform()->set_localEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    report("new pivot turned 90", 200.0f);
    Touch(arena, 1, kEnded, Vector2(-400.0f, 0.0f));
    Step(arena, sticks, left);
}

TEST_F(CoreArenaTest, AStickHeldAcrossTheLossOfItsCameraPivotTurnsByTheNextPivotInstead)
{
    const ArenaRun run = Run(&PivotReplaced);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 start pivot: state 0 move 0.50 0.00",
        "4 pivot destroyed, none left: state 0 move 0.50 0.00",
        "5 new pivot turned 90: state 0 move 0.00 -1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void DeadZoneAndReturn(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    arena.StepFrames(1);
    NuvraEngine::Time::set_timeScale(1.0f);
    OnScreenControl* right = sticks.m_Right;
    right->deadZone = 50.0f;
    right->dragRadius = 200.0f;
    right->yawOffset = 0.0f;
    const Vector2 at(600.0f, 0.0f);
    // Inside the dead zone the first three frames answer zero, then the
    // last direction handed out; the aim offset likewise.
    const std::pair<int32_t, float> frames[] = {{kBegan, 0.0f}, {kMoved, 80.0f}, {kMoved, 10.0f}, {kMoved, 10.0f}};
    for (const auto& [phase, dx] : frames)
    {
        Touch(arena, 2, phase, at + Vector2(dx, 0.0f));
        Step(arena, sticks, right);
        const Vector3 move = right->GetMoveDirection();
        const Vector2 aim = right->GetAimOffset();
        Trace("held %d offset %.0f: move %.0f %.0f aim %.0f %.0f", right->get_HeldFrames(), dx, move.x, move.z,
              aim.x, aim.y);
    }
    // Released: home after exactly the delay of accumulated frame time.
    float fourFrames = 0.0f;
    for (int i = 0; i < 4; ++i)
        fourFrames += NuvraEngine::Time::get_deltaTime();
    right->returnDelay = fourFrames;
    Touch(arena, 2, kEnded, at);
    Step(arena, sticks, right);
    for (int i = 0; i < 4; ++i)
    {
        Step(arena, sticks, right);
        Trace("after release: state %d at %.0f %.0f shown %d", right->get_State(), At(right).x, At(right).y,
              Shown(right));
    }
    // A touch before the delay ran out places the stick at the touch.
    Touch(arena, 2, kBegan, at);
    Step(arena, sticks, right);
    Touch(arena, 2, kEnded, at);
    Step(arena, sticks, right);
    Step(arena, sticks, right);
    Touch(arena, 2, kBegan, Vector2(500.0f, -200.0f));
    Step(arena, sticks, right);
    Trace("touched during the delay: state %d at %.0f %.0f shown %d", right->get_State(), At(right).x, At(right).y,
          Shown(right));
    Touch(arena, 2, kEnded, Vector2(500.0f, -200.0f));
    Step(arena, sticks, right);
}

TEST_F(CoreArenaTest, ARightStickIgnoresItsDeadZoneAtFirstAndReturnsHomeAfterItsDelay)
{
    const ArenaRun run = Run(&DeadZoneAndReturn);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 held 0 offset 0: move 0 0 aim 0 0",
        "3 held 1 offset 80: move 80 0 aim 80 0",
        "4 held 2 offset 10: move 0 0 aim 0 0",
        "5 held 3 offset 10: move 80 0 aim 80 0",
        "7 after release: state 1 at 600 0 shown 0",
        "8 after release: state 1 at 600 0 shown 0",
        "9 after release: state 1 at 600 0 shown 0",
        "10 after release: state 3 at 1142 -500 shown 1",
        "14 touched during the delay: state 0 at 500 -200 shown 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ShowingAndHiding(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    GameObject* prefab = GameObject::New(NewString("Highlight"));
    sticks.m_Left->highlightPrefab = prefab;
    arena.StepFrames(1);
    OnScreenControl* left = sticks.m_Left;
    const auto report = [&](const char* what) {
        Trace("%s: shown %d requested %d menu %d highlight %d", what, Shown(left), left->get_HiddenByRequest(),
              left->get_HiddenByMenu(), left->highlightInstance != nullptr && left->highlightShown);
    };
    report("started");
    left->ShowFromMenu();
    report("shown from the menu");
    left->Hide(true);
    left->Show(false);
    report("hidden on request, then shown");
    left->Show(true);
    report("shown by force");
    left->SetHighlight(true);
    report("highlighted");
    Trace("highlight under the stick %d at %.0f", left->highlightInstance->get_transform()->get_parent() ==
                                                     left->get_transform(),
          left->highlightInstance->get_transform()->get_localPosition().get_magnitude());
    // With the gamepad in use the visual and the highlight go every frame,
    // and no new highlight is made.
    sticks.m_Input->gamepadActive = true;
    arena.StepFrames(1);
    report("gamepad");
    left->visual->SetActive(true);
    arena.StepFrames(1);
    report("gamepad, next frame");
    left->SetHighlight(true);
    report("highlight asked with the gamepad");
}

TEST_F(CoreArenaTest, AStickHiddenOnRequestStaysHiddenUntilForcedAndAGamepadHidesItEveryFrame)
{
    const ArenaRun run = Run(&ShowingAndHiding);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 started: shown 0 requested 0 menu 1 highlight 0",
        "1 shown from the menu: shown 1 requested 0 menu 0 highlight 0",
        "1 hidden on request, then shown: shown 0 requested 1 menu 0 highlight 0",
        "1 shown by force: shown 1 requested 0 menu 0 highlight 0",
        "1 highlighted: shown 1 requested 0 menu 0 highlight 1",
        "1 highlight under the stick 1 at 0",
        "2 gamepad: shown 0 requested 0 menu 0 highlight 0",
        "3 gamepad, next frame: shown 0 requested 0 menu 0 highlight 0",
        "3 highlight asked with the gamepad: shown 0 requested 0 menu 0 highlight 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void TapsAndMouse(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    arena.StepFrames(1);
    NuvraEngine::Time::set_timeScale(1.0f);
    sticks.m_Input->maxTapDuration = 0.1f;
    GameFlowController::get_Instance()->set_GameMode(1);
    fakes.m_Ui.m_GameUiState = 2;
    // A tap of 3 frames reaches the game UI, one of 10 does not; the stick's
    // own Update times them, the frame the finger lifts included (4 frames
    // of the arena's 0.99 preparation scale).
    for (const int held : {3, 10})
    {
        Touch(arena, 5, kBegan, Vector2(600.0f, 0.0f));
        arena.StepFrames(1);
        for (int i = 0; i < held; ++i)
        {
            Touch(arena, 5, kMoved, Vector2(600.0f, 0.0f));
            arena.StepFrames(1);
        }
        Touch(arena, 5, kEnded, Vector2(600.0f, 0.0f));
        arena.StepFrames(2);
        Trace("held %d frames: taps %zu, timer %.0f", held, fakes.m_Ui.m_Clicks.size(), sticks.m_Input->tapTimer);
    }
    for (float click : fakes.m_Ui.m_Clicks)
        Trace("tap after %.4f s", click);
    // Without touches the mouse drives the phases: its button going down
    // places the stick, held it follows, going up releases it.
    OnScreenControl* left = sticks.m_Left;
    left->dragRadius = 100.0f;
    const auto mouseAt = [&](Vector2 at) {
        const Vector2 pixels = ScreenTimeUtil::ReferenceToScreen(at.x, at.y);
        Nuvra::GetInputManager().SetMousePosition(pixels.x, pixels.y);
    };
    mouseAt(Vector2(-600.0f, 0.0f));
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, true);
    Step(arena, sticks, left);
    Trace("mouse down: state %d at %.0f %.0f", left->get_State(), At(left).x, At(left).y);
    mouseAt(Vector2(-300.0f, 0.0f));
    Step(arena, sticks, left);
    Trace("mouse dragged: state %d at %.0f %.0f", left->get_State(), At(left).x, At(left).y);
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, false);
    Step(arena, sticks, left);
    Trace("mouse up: state %d", left->get_State());
}

TEST_F(CoreArenaTest, AShortTapOnTheAimingStickReachesTheGameUiAndTheMouseStandsInForATouch)
{
    const ArenaRun run = Run(&TapsAndMouse);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "7 held 3 frames: taps 1, timer -1",
        "20 held 10 frames: taps 1, timer -1",
        "20 tap after 0.0495 s",
        "21 mouse down: state 0 at -600 0",
        "22 mouse dragged: state 0 at -400 0",
        "23 mouse up: state 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ResetAndTargets(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    GameObject* logObject = GameObject::New(NewString("Screen Log"));
    ScreenLogList* list = AddScreenLog(logObject);
    GameObject* prefab = GameObject::New(NewString("Highlight"));
    sticks.m_Left->highlightPrefab = prefab;
    sticks.m_Right->highlightPrefab = prefab;
    arena.StepFrames(1);
    InputController* input = sticks.m_Input;
    input->PrimaryTouchControls = sticks.m_Left;
    input->SecondaryTouchControls = sticks.m_Right;
    const auto report = [&](const char* what) {
        Trace("%s: left shown %d req %d menu %d hl %d, right shown %d req %d menu %d hl %d", what,
              Shown(sticks.m_Left), sticks.m_Left->get_HiddenByRequest(), sticks.m_Left->get_HiddenByMenu(),
              sticks.m_Left->highlightShown, Shown(sticks.m_Right), sticks.m_Right->get_HiddenByRequest(),
              sticks.m_Right->get_HiddenByMenu(), sticks.m_Right->highlightShown);
    };
    // Quiet: nothing written, nothing listed, the flags cleared and both
    // sticks back from the menu, their request and highlight gone.
    input->logStateChanges = false;
    input->primaryActionBlocked = true;
    input->secondaryActionBlocked = true;
    input->controlsLocked = true;
    sticks.m_Left->Hide(true);
    sticks.m_Right->SetHighlight(true);
    const int32_t before = list->entries->GetCount();
    input->ResetControls(false);
    Trace("quiet reset: lines %d, blocked %d %d locked %d", list->entries->GetCount() - before,
          input->primaryActionBlocked, input->secondaryActionBlocked, input->controlsLocked);
    report("quiet reset");
    // Off touch both sticks only hide.
    input->gamepadActive = true;
    input->ResetControls(false);
    report("reset with a gamepad");
    input->gamepadActive = false;
    // The target points are the list handed in.
    auto* points = Nuvra::Vorpex::New<System::Collections::Generic::List<Vector3>>();
    points->Add(Vector3(1.0f, 0.0f, 2.0f));
    input->set_TargetPoints(points);
    Trace("target points replaced %d, first %.0f %.0f", input->get_TargetPoints() == points,
          (*input->get_TargetPoints())[0].x, (*input->get_TargetPoints())[0].z);
    input->set_TargetPoints(nullptr);
    Trace("no target points %d", input->get_TargetPoints() == nullptr);
}

TEST_F(CoreArenaTest, AQuietControlResetClearsTheFlagsAndBringsBothSticksBackFromTheMenu)
{
    const ArenaRun run = Run(&ResetAndTargets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 quiet reset: lines 0, blocked 0 0 locked 0",
        "1 quiet reset: left shown 1 req 0 menu 0 hl 0, right shown 1 req 0 menu 0 hl 0",
        "1 reset with a gamepad: left shown 0 req 0 menu 0 hl 0, right shown 0 req 0 menu 0 hl 0",
        "1 target points replaced 1, first 1 2",
        "1 no target points 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// An announced reset lists the set flags, blocking first, and clears all
// but the blocking one; the secondary stick is shown again all the same.
void AnnouncedReset(GameArena& arena)
{
    FakeServices fakes;
    Sticks sticks = MakeSticks(fakes);
    GameObject* logObject = GameObject::New(NewString("Screen Log"));
    ScreenLogList* list = AddScreenLog(logObject);
    arena.StepFrames(1);
    InputController* input = sticks.m_Input;
    input->PrimaryTouchControls = sticks.m_Left;
    input->SecondaryTouchControls = sticks.m_Right;
    input->SetSecondaryControlsHidden(true, true);
    input->SetSecondaryControlsLocked(true, true);
    input->SetUiBlock(true, true);
    input->SetSecondaryActionBlocked(true, true);
    // A stick left where a finger had it goes back to its home.
    sticks.m_Left->ShowFromMenu();
    sticks.m_Left->get_transform()->set_localPosition(Vector3(-300.0f, 0.0f, 0.0f));
    Trace("before: right shown %d menu %d", Shown(sticks.m_Right), sticks.m_Right->get_HiddenByMenu());
    const int32_t before = list->entries->GetCount();
    input->ResetControls(true);
    for (int32_t index = before; index < list->entries->GetCount(); ++index)
        Trace("screen log: %s", Utf8((*list->entries)[index]->get_View()->get_gameObject()->get_name()).c_str());
    Trace("after: blocked %d primary %d secondary %d locked %d usable %d; right shown %d menu %d; "
          "left at %.0f %.0f",
          input->get_ActionsBlocked(), input->primaryActionBlocked, input->secondaryActionBlocked,
          input->secondaryControlsLocked, input->AreSecondaryControlsUsable(), Shown(sticks.m_Right),
          sticks.m_Right->get_HiddenByMenu(), At(sticks.m_Left).x, At(sticks.m_Left).y);
    // Callers that show the secondary controls still clear it.
    input->SetSecondaryControlsHidden(false, true);
    Trace("shown by its setter: blocked %d usable %d", input->get_ActionsBlocked(),
          input->AreSecondaryControlsUsable());
}

TEST_F(CoreArenaTest, AnAnnouncedControlResetListsTheSetFlagsAndKeepsTheBlockingOne)
{
    const ArenaRun run = Run(&AnnouncedReset);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 before: right shown 0 menu 1",
        "1 screen log: Actions were blocked",
        "1 screen log: The primary action was blocked",
        "1 screen log: The secondary action was blocked",
        "1 screen log: The secondary controls were locked",
        "1 after: blocked 1 primary 0 secondary 0 locked 0 usable 0; right shown 1 menu 0; "
        "left at -1142 -500",
        "1 shown by its setter: blocked 0 usable 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Character 3 is the charging one; the rest plain.
PlayerCharacter* AddCharacter(GameObject* body, int32_t index)
{
    body->SetActive(false);
    PlayerCharacter* player = nullptr;
    if (index == 3)
    {
        auto* leveling = body->AddComponent<LevelingCharacter>();
        leveling->chargeTime = 1.0f;
        player = leveling;
    }
    else
        player = body->AddComponent<PlayerCharacter>();
    player->bodyTransform = body->get_transform();
    body->SetActive(true);
    return player;
}

void FourthCharacter(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_AddCharacter = &AddCharacter;
    Sticks sticks = MakeSticks(fakes, 4);
    arena.StepFrames(1);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    OnScreenControl* right = sticks.m_Right;
    right->dragRadius = 200.0f;
    right->yawOffset = 0.0f;
    const Vector2 at(600.0f, 0.0f);
    // Charged and selected, the fresh touch answers zero for its first
    // three frames; uncharged, or another character, at once.
    struct Case
    {
        const char* m_What;
        int32_t m_Selected;
        bool m_Charged;
    };
    for (const Case& c : {Case{"charged", 3, true}, Case{"not charged", 3, false}, Case{"character 0", 0, true}})
    {
        registry->set_SelectedCharacter(c.m_Selected);
        auto* leveling = static_cast<LevelingCharacter*>(registry->get_Players()->Get(3));
        leveling->charge = c.m_Charged ? 1.0f : 0.5f;
        std::string answers;
        Touch(arena, 3, kBegan, at);
        Step(arena, sticks, right);
        for (int i = 0; i < 3; ++i)
        {
            Touch(arena, 3, kMoved, at + Vector2(80.0f, 0.0f));
            Step(arena, sticks, right);
            char text[32];
            std::snprintf(text, sizeof text, " %d:%.0f", right->get_HeldFrames(), right->GetMoveDirection().x);
            answers += text;
        }
        Touch(arena, 3, kEnded, at);
        Step(arena, sticks, right);
        Trace("%s:%s", c.m_What, answers.c_str());
        right->ReturnHome();
    }
}

TEST_F(CoreArenaTest, TheAimingStickWaitsTwoFramesForTheChargedFourthCharacter)
{
    const ArenaRun run = Run(&FourthCharacter);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "6 charged: 1:0 2:0 3:80",
        "11 not charged: 1:80 2:80 3:80",
        "16 character 0: 1:80 2:80 3:80",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
