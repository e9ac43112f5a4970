// The floating on-screen sticks in the running arena against the real
// input layer: where a touch places them, how their home follows the
// screen's width, what they hand out (dead zone, proportional output, no
// NaN from a zero radius or divisor), when they return home, how showing
// and hiding combine, the gamepad's hiding, the aiming stick's tap timing
// and the mouse standing in for a touch.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Debug/ScreenLogList.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/TouchControls/OnScreenControl.h"

#include "Classes/Headless/ReplayFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Platform/TouchTracking.h"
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
Sticks MakeSticks(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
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
} // namespace
} // namespace Game::Testing
