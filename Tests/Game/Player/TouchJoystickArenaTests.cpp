// On-screen sticks, a touch pad and a button drawn as GUI textures in the
// running arena, under touches fed to the engine: a finger taken over by
// another stick, the dead zone, the pad's fading, touch and tilt reaching
// the input kit's actions through its custom controllers, the test
// content's touch scene, and the two controller-driven movers.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/Input/Devices/ControllerMover.h"
#include "Game/Player/Input/Devices/TouchControllerBridge.h"
#include "Game/Player/Input/Devices/TouchJoystick.h"

#include "Classes/Headless/ReplayFile.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Runtime/Platform/Accelerometer.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Rect;
using Nuvra::Vorpex::NewString;

// A touch at a screen pixel (origin lower left), given to the replay feed
// in the root view's points (origin top left; the view is 375 x 667
// points over the whole screen).
void Touch(GameArena& arena, int id, const char* phase, float x, float y)
{
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    char line[256];
    std::snprintf(line, sizeof(line), R"({"frame": 0, "event": "touch", "id": %d, "phase": "%s", "x": %.6f, "y": %.6f})",
                  id, phase, x * 375.0f / width, (height - y) * 667.0f / height);
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

template <class Control>
Control* MakeControl(const char* name, Rect inset)
{
    GameObject* object = GameObject::New(NewString(name));
    // A GUI texture's scale adds a share of the screen to its inset.
    object->get_transform()->set_localScale(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    object->AddComponent<NuvraEngine::GUITexture>()->set_pixelInset(inset);
    return object->AddComponent<Control>();
}

void StartGameKit()
{
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Input/Game.joyline");
    std::stringstream text;
    text << file.rdbuf();
    Joyline::JoylineKit::Stop();
    Joyline::JoylineKit::Start(NewString(text.str().c_str()));
}

// Two decimals, without a negative zero: touches reach the screen through
// the root view's points, a hair off the pixel asked for.
float Round(float value)
{
    const float rounded = std::round(value * 100.0f) / 100.0f;
    return rounded == 0.0f ? 0.0f : rounded;
}

std::string Stick(const char* name, TouchJoystick* stick)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s %s (%.2f, %.2f)", name, stick->IsFingerDown() ? "held" : "free",
                  Round(stick->position.x), Round(stick->position.y));
    return text;
}

void Sticks(GameArena& arena)
{
    // Two sticks side by side, 200 pixels each, centred at x 200 and 500.
    TouchJoystick* left = MakeControl<TouchJoystick>("Left", Rect(100, 100, 200, 200));
    TouchJoystick* right = MakeControl<TouchJoystick>("Right", Rect(400, 100, 200, 200));
    arena.StepFrames(1);
    Touch(arena, 1, "began", 250, 200);
    arena.StepFrames(1);
    Trace("%s | %s", Stick("left", left).c_str(), Stick("right", right).c_str());
    // The finger slides onto the right stick, which takes it.
    Touch(arena, 1, "moved", 450, 250);
    arena.StepFrames(1);
    Trace("%s | %s", Stick("left", left).c_str(), Stick("right", right).c_str());
    Touch(arena, 1, "ended", 450, 250);
    arena.StepFrames(1);
    Trace("%s | %s", Stick("left", left).c_str(), Stick("right", right).c_str());

    // The dead zone, normalised: 0.2 of travel rests, the rest stretches.
    TouchJoystick* zoned = MakeControl<TouchJoystick>("Zoned", Rect(700, 100, 200, 200));
    zoned->deadZone = NuvraEngine::Vector2(0.2f, 0.2f);
    zoned->normalize = true;
    arena.StepFrames(1);
    int finger = 2;
    for (float x : {860.0f, 810.0f, 740.0f, 880.0f})
    {
        Touch(arena, finger, "began", x, 200);
        arena.StepFrames(1);
        Trace("raw %.2f: %s", (x - 800.0f) / 100.0f, Stick("zoned", zoned).c_str());
        Touch(arena, finger, "ended", x, 200);
        arena.StepFrames(1);
        ++finger;
    }
}

TEST_F(CoreArenaTest, AStickTakenOverByAnotherLetsGoAndItsDeadZoneStretchesTheRest)
{
    const ArenaRun run = Run(&Sticks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 left held (0.50, 0.00) | right free (0.00, 0.00)",
        "3 left free (0.00, 0.00) | right held (-0.50, 0.50)",
        "4 left free (0.00, 0.00) | right free (0.00, 0.00)",
        "6 raw 0.60: zoned held (0.50, 0.00)",
        "8 raw 0.10: zoned held (0.00, 0.00)",
        "10 raw -0.60: zoned held (-0.50, 0.00)",
        "12 raw 0.80: zoned held (0.75, 0.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PadAndButton(GameArena& arena)
{
    TouchJoystick* pad = MakeControl<TouchJoystick>("Pad", Rect(1000, 300, 200, 200));
    pad->touchPad = true;
    pad->fadeOnTouch = true;
    pad->touchZone = Rect(1000, 300, 200, 200);
    TouchButton* button = MakeControl<TouchButton>("Button", Rect(100, 500, 100, 100));
    const auto trace = [&](const char* when) {
        Trace("%s: pad alpha %.3f x %.2f, button %d", when, pad->gui->get_color().a, pad->position.x,
              button->pressed ? 1 : 0);
    };
    arena.StepFrames(1);
    trace("at rest");
    Touch(arena, 1, "began", 1100, 400);
    Touch(arena, 2, "began", 150, 550);
    arena.StepFrames(1);
    trace("held");
    // The pad reads the drag from where the finger landed, half its zone
    // to full travel.
    Touch(arena, 1, "moved", 1150, 400);
    arena.StepFrames(1);
    trace("dragged");
    Touch(arena, 1, "ended", 1150, 400);
    Touch(arena, 2, "ended", 150, 550);
    arena.StepFrames(1);
    trace("released");
}

TEST_F(CoreArenaTest, ATouchPadFadesInWhileHeldAndReadsTheDragAndAButtonIsPressedWhileHeld)
{
    const ArenaRun run = Run(&PadAndButton);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 at rest: pad alpha 0.025 x 0.00, button 0",
        "2 held: pad alpha 0.150 x 0.00, button 1",
        "3 dragged: pad alpha 0.150 x 0.50, button 1",
        "4 released: pad alpha 0.025 x 0.00, button 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// An on-screen set of two sticks and two buttons, as the kit's touch
// controller has, on a bridge into the kit.
TouchControllerBridge* MakeBridge(const char* tag, bool callbacks, std::vector<GameObject*>& made)
{
    GameObject* object = GameObject::New(NewString("Touch Set"));
    TouchControlSet* set = object->AddComponent<TouchControlSet>();
    set->sticks = Nuvra::Vorpex::NewArray<TouchJoystick*>(2);
    (*set->sticks)[0] = MakeControl<TouchJoystick>("Move Stick", Rect(100, 100, 200, 200));
    (*set->sticks)[1] = MakeControl<TouchJoystick>("Aim Stick", Rect(700, 100, 200, 200));
    set->buttons = Nuvra::Vorpex::NewArray<TouchButton*>(2);
    (*set->buttons)[0] = MakeControl<TouchButton>("Dash Button", Rect(400, 100, 100, 100));
    (*set->buttons)[1] = MakeControl<TouchButton>("Ability Button", Rect(550, 100, 100, 100));
    made = {object, (*set->sticks)[0]->get_gameObject(), (*set->sticks)[1]->get_gameObject(),
            (*set->buttons)[0]->get_gameObject(), (*set->buttons)[1]->get_gameObject()};
    // The kit reads the fields once the bridge wakes, so they are set on
    // an inactive object first.
    object->SetActive(false);
    TouchControllerBridge* bridge = object->AddComponent<TouchControllerBridge>();
    bridge->controllerTag = NewString(tag);
    bridge->useUpdateCallbacks = callbacks;
    object->SetActive(true);
    return bridge;
}

void IntoTheKit(GameArena& arena)
{
    StartGameKit();
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    for (bool callbacks : {false, true})
    {
        std::vector<GameObject*> made;
        MakeBridge("TouchControls", callbacks, made);
        arena.StepFrames(1);
        Touch(arena, 1, "began", 250, 150);
        Touch(arena, 2, "began", 450, 150);
        arena.StepFrames(1);
        Trace("callbacks %d: move %.2f %.2f, dash %d", callbacks ? 1 : 0, player->GetAxis(NewString("MoveHorizontal")),
              player->GetAxis(NewString("MoveVertical")), player->GetButton(NewString("Dash")) ? 1 : 0);
        Touch(arena, 1, "ended", 250, 150);
        Touch(arena, 2, "ended", 450, 150);
        arena.StepFrames(1);
        Trace("callbacks %d released: move %.2f, dash %d", callbacks ? 1 : 0,
              player->GetAxis(NewString("MoveHorizontal")), player->GetButton(NewString("Dash")) ? 1 : 0);
        for (GameObject* object : made)
            NuvraEngine::Object::Destroy(object);
        arena.StepFrames(1);
    }

    // Tilt: the device's acceleration through the kit's tilt controller
    // moves the target by speed 10 a second.
    GameObject* target = GameObject::New(NewString("Tilted"));
    TiltController* tilt = GameObject::New(NewString("Tilt"))->AddComponent<TiltController>();
    tilt->target = target->get_transform();
    // Set where the sensor's handler puts it: the replay's samples reach
    // it on the sensor thread's own clock, not the arena's.
    Nuvra::EngineSetAcceleration(0.6f, -0.8f, 0.1f, 0.0);
    arena.StepFrames(1);
    arena.StepFrames(1);
    const NuvraEngine::Vector3 at = target->get_transform()->get_position();
    Trace("tilt: actions %.2f %.2f, target moved %.4f %.4f", player->GetAxis(NewString("TiltHorizontal")),
          player->GetAxis(NewString("TiltVertical")), at.x, at.y);

    // A set whose tag the kit lacks: one error, and frames go on.
    std::vector<GameObject*> made;
    MakeBridge("Nothing", false, made);
    arena.StepFrames(2);
    Trace("missing controller: frames go on");
}

TEST_F(CoreArenaTest, TouchAndTiltReachTheKitsActionsAndAMissingCustomControllerOnlyLogs)
{
    const ArenaRun run = Run(&IntoTheKit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 callbacks 0: move 0.50 -0.50, dash 1",
        "3 callbacks 0 released: move 0.00, dash 0",
        "6 callbacks 1: move 0.50 -0.50, dash 1",
        "7 callbacks 1 released: move 0.00, dash 0",
        "10 tilt: actions 0.60 -0.80, target moved 0.2000 -0.2667",
        "12 missing controller: frames go on",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("\"Nothing\""), std::string::npos) << log[0];
}

// The test content's touch scene: a stick with a dead zone, a fading
// touch pad and two buttons on the kit's touch controller.
void ContentScene(GameArena& arena)
{
    StartGameKit();
    NuvraEngine::SceneManagement::SceneManager::LoadScene(1, NuvraEngine::SceneManagement::LoadSceneMode::Additive);
    arena.StepFrames(2);
    TouchJoystick* pad = nullptr;
    System::ArrayOf<TouchJoystick*>* sticks = NuvraEngine::Object::FindObjectsOfType<TouchJoystick>();
    for (int32_t index = 0; sticks != nullptr && index < sticks->GetLength(); ++index)
        if ((*sticks)[index]->touchPad)
            pad = (*sticks)[index];
    arena.Expect(pad != nullptr, "the scene's touch pad");
    if (pad == nullptr)
        return;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    Touch(arena, 1, "began", 260, 200);
    Touch(arena, 2, "began", 1050, 350);
    Touch(arena, 3, "began", 450, 150);
    arena.StepFrames(1);
    Trace("held: move %.2f, dash %d, pad alpha %.3f", Round(player->GetAxis(NewString("MoveHorizontal"))),
          player->GetButton(NewString("Dash")) ? 1 : 0, pad->gui->get_color().a);
}

TEST_F(CoreArenaTest, TheTouchSceneOfTheTestContentFeedsTheKit)
{
    const ArenaRun run = Run(&ContentScene);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"3 held: move 0.50, dash 1, pad alpha 0.150"});
}

void Feed(GameArena& arena, const char* line)
{
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// The two test movers on one pad: the left stick walks them, the right
// trigger (the primary button) fires the bullet prefab along their right.
template <class Mover>
void DriveMover(GameArena& arena, const char* name)
{
    // The prefab waits out of the way; its copies are the bullets.
    GameObject* prefab = GameObject::New(NewString("Bullet"));
    prefab->get_transform()->set_position(NuvraEngine::Vector3(0.0f, 50.0f, 0.0f));
    prefab->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<NuvraEngine::CharacterController>();
    Mover* mover = object->AddComponent<Mover>();
    mover->bulletPrefab = prefab;
    arena.StepFrames(1);
    Feed(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickX", "value": 1})");
    arena.StepFrames(30);
    Feed(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickX", "value": 0})");
    Feed(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "rightTrigger", "value": 1})");
    arena.StepFrames(2);
    Feed(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "rightTrigger", "value": 0})");
    arena.StepFrames(1);
    int32_t bullets = 0;
    float speed = 0.0f;
    System::ArrayOf<NuvraEngine::Rigidbody*>* bodies = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::Rigidbody>();
    // The copies of the prefab, not the prefab nor the arena's falling box.
    std::vector<GameObject*> shot;
    for (int32_t index = 0; bodies != nullptr && index < bodies->GetLength(); ++index)
    {
        GameObject* body = (*bodies)[index]->get_gameObject();
        if (body == prefab || Utf8(body->get_name()).rfind("Bullet", 0) != 0)
            continue;
        shot.push_back(body);
        ++bullets;
        speed = (*bodies)[index]->get_velocity().x;
    }
    Trace("%s: moved %.2f, bullets %d at %.1f", name, Round(object->get_transform()->get_position().x), bullets, speed);
    NuvraEngine::Object::Destroy(object);
    for (GameObject* body : shot)
        NuvraEngine::Object::Destroy(body);
    NuvraEngine::Object::Destroy(prefab);
    arena.StepFrames(1);
}

void Movers(GameArena& arena)
{
    StartGameKit();
    Feed(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    arena.StepFrames(1);
    DriveMover<ControllerMover>(arena, "mover");
    DriveMover<ControllerMoverVelocity>(arena, "velocity mover");
}

TEST_F(CoreArenaTest, ControllerMoversWalkByTheStickAndFireAlongTheirRight)
{
    const ArenaRun run = Run(&Movers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Half a second of full stick at 1 and 3 units a second; one bullet
    // each, at 20 and 15.
    const std::vector<std::string> expected = {
        "35 mover: moved 0.50, bullets 1 at 20.0",
        "70 velocity mover: moved 1.50, bullets 1 at 15.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
