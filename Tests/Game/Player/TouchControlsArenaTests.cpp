// The touch frame with its two control sets in the running arena: the sets
// feed the movement and the aim and follow the locks; a tap on a HUD
// button fires nothing; the placement outlives its controller; a gamepad's
// secondary press puts the cursor at its distance.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Camera/CameraLens.h"
#include "Game/Player/Input/HudTouchTargets.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/TouchControls/OnScreenControl.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cmath>
#include <limits>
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

// The control sets' own tracking as the touch controls will answer it:
// each call recorded with the object's name, fixed outputs.
struct RecordingControls : OnScreenControlServices
{
    // The first three calls are logged with the name of the object they came for; the two getters
    // below log nothing, so reading a direction leaves no entry in a trace.
    void UpdateTouch(OnScreenControl* control) override { Record("update", control); }
    void ReturnHome(OnScreenControl* control) override { Record("home", control); }
    void SetHighlight(OnScreenControl* control, bool on) override
    {
        Record(on ? "marker on" : "marker off", control);
    }
    Vector3 GetMoveDirection(OnScreenControl*) override { return m_Move; }
    Vector2 GetAimOffset(OnScreenControl*) override { return m_Stick; }

    // The entries build up in call order in one text, so a trace also proves which set was served
    // first.
    void Record(const char* what, OnScreenControl* control)
    {
        m_Calls += (m_Calls.empty() ? "" : ", ") + std::string(what) + " " +
                   Utf8(control->get_gameObject()->get_name());
    }
    // Reading also empties the record, so each trace covers the calls since the last Take. A bare
    // call throws away what earlier steps recorded. "none" keeps an empty record visible in the
    // trace.
    std::string Take()
    {
        std::string calls = m_Calls.empty() ? "none" : m_Calls;
        m_Calls.clear();
        return calls;
    }

    // Both values pass into the input controller unchanged or turned by the camera: the movement
    // is expected back as 0.6 and -0.8, while the stick, pushed straight up, must come out as an
    // aim ahead along z.
    Vector3 m_Move = Vector3(0.6f, 0.0f, -0.8f);
    Vector2 m_Stick = Vector2(0.0f, 0.5f);
    std::string m_Calls;
};

// The four stored numbers of a placement, x and y for each set. Placement shows that one bad or
// missing number discards all of them.
const char* const kPlacementKeys[] = {ControlPlacementKeys::kPrimaryX, ControlPlacementKeys::kPrimaryY,
                                      ControlPlacementKeys::kSecondaryX, ControlPlacementKeys::kSecondaryY};

// Plain pointers to objects living in the arena; the struct owns none of them. Placement destroys
// the input object, after which m_Input must not be used.
struct Course
{
    InputController* m_Input = nullptr;
    OnScreenControl* m_Movement = nullptr;
    OnScreenControl* m_Aim = nullptr;
};

// The parent is looked up by name, so the core with its named root must exist before this call.
OnScreenControl* AddControls(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_parent(
        GameObject::Find(NewString(Names::kNamedObjectRoot))->get_transform());
    return object->AddComponent<OnScreenControl>();
}

// The numbers are set before the first frame, so the controller starts with them. The margin of 40
// shows up on both control sets once they are bound. Placement calls this again for its later
// controllers, which gives them the same settings as the first.
InputController* AddInput()
{
    InputController* input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    input->controlMargin = 40.0f;
    input->touchDeadBand = 100.0f;
    input->defaultTouchBandBottom = -700.0f;
    input->defaultTouchBandTop = 700.0f;
    return input;
}

// Everything the touch scenarios share, in dependency order: preferences, core, control sets,
// input, camera. The caller still has to step frames before the controller has started and bound
// its sets.
Course MakeCourse(FakeServices& fakes)
{
    // Stored placements would be read by the controller as it starts. Clearing them first keeps
    // the scenarios independent of one another, and Placement relies on it for its "placement 0"
    // at the first start.
    for (const char* key : kPlacementKeys)
        NuvraEngine::PlayerPrefs::DeleteKey(NewString(key));
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The debug overlay, hidden: the actions ask it.
    GameObject::Find(NewString(Names::kGameManagerObject))->AddComponent<DebugOverlay>();
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    Course course;
    course.m_Movement = AddControls("MovementControls");
    course.m_Aim = AddControls("AimControls");
    course.m_Input = AddInput();
    // The camera carries the name by which the game looks it up. It stands 30 up and looks at a
    // point 15 further along z, a steep view down in which the top of the screen lies towards
    // positive z. That is why a stick pushed up means an aim ahead.
    GameObject* camera = GameObject::New(NewString(Names::kCameraObject));
    camera->get_transform()->set_position(Vector3(0.0f, 30.0f, -10.0f));
    camera->get_transform()->LookAt(Vector3(0.0f, 0.0f, 5.0f));
    return course;
}

// Keeps two facts apart: whether the object is active and whether a menu lock hides it. A reset
// with a gamepad gives hidden without locked, which one flag could not show.
std::string Shown(const Course& course)
{
    char text[96];
    std::snprintf(text, sizeof(text), "movement %s%s, aim %s%s",
                  course.m_Movement->get_gameObject()->get_activeSelf() ? "shown" : "hidden",
                  course.m_Movement->get_HiddenByMenu() ? " locked" : "",
                  course.m_Aim->get_gameObject()->get_activeSelf() ? "shown" : "hidden",
                  course.m_Aim->get_HiddenByMenu() ? " locked" : "");
    return text;
}

// Works through one controller without a restart, so each step begins from the locks the one
// before it left behind. After the start no more frames are stepped, which is why all its traces
// carry the number 3.
void SticksAndLocks(GameArena& arena)
{
    FakeServices fakes;
    RecordingControls controls;
    // The services are shared by the whole program. The previous ones are kept and put back at the
    // end, because the recorder is a local and would be gone while still in use.
    OnScreenControlServices* previous = SetOnScreenControlServices(&controls);
    Course course = MakeCourse(fakes);
    InputController* input = course.m_Input;
    // The controller starts and binds its two sets within these frames; the next trace checks that
    // both were found and given the margin.
    arena.StepFrames(2);
    // The frames' own input passes are not part of this: only the direct calls below.
    input->controlsLocked = true;
    arena.StepFrames(1);
    input->controlsLocked = false;
    // Drops the calls made during the frames above, so the traces start from a clean record.
    controls.Take();
    Trace("bound: movement %d, aim %d, margins %.0f %.0f",
          input->get_PrimaryTouchControls() == course.m_Movement,
          input->get_SecondaryTouchControls() == course.m_Aim, course.m_Movement->margin,
          course.m_Aim->margin);

    // One pass updates the movement set and then the aim set, and takes the two directions from
    // them for the reads below.
    input->ProcessTouch();
    const Vector3 move = input->get_MoveDirection();
    const Vector3 aim = input->get_AimDirection();
    Trace("sticks: %s; move %.1f %.1f, aim set %d, aim ahead %d", controls.Take().c_str(), move.x, move.z,
          aim.get_magnitude() > 0.0f, aim.z > std::fabs(aim.x));
    // With the aim set locked it is not even updated: the record names the movement set alone. The
    // stick is also brought to rest, and the aim has to come out as zero.
    input->secondaryControlsLocked = true;
    controls.m_Stick = Vector2(0.0f, 0.0f);
    input->ProcessTouch();
    Trace("aim set locked: %s; aim zero %d", controls.Take().c_str(),
          input->get_AimDirection() == Vector3(0, 0, 0));
    input->secondaryControlsLocked = false;

    input->LockControls();
    Trace("locked: %s", Shown(course).c_str());
    input->UnlockControls();
    Trace("unlocked: %s", Shown(course).c_str());
    // Hides the aim set alone and marks it locked, while the movement set stays shown.
    input->SetSecondaryControlsHidden(true, true);
    Trace("actions hidden: %s", Shown(course).c_str());
    // A hide by request is separate from the menu lock. The reset below must clear both kinds, so
    // the movement set is given one and the aim set still has the other from the step before.
    course.m_Movement->Hide(true);
    input->ResetControls(false);
    Trace("reset: %s, requested hide kept %d; %s", Shown(course).c_str(),
          course.m_Movement->get_HiddenByRequest(), controls.Take().c_str());
    // With a gamepad active the same reset leaves both sets hidden, and neither is marked locked.
    input->gamepadActive = true;
    input->ResetControls(false);
    Trace("reset with a gamepad: %s", Shown(course).c_str());
    SetOnScreenControlServices(previous);
}

// A touch fed to the screen, seen by the next frame; the frame's own input
// pass is held back so that only the direct touch frame reads it.
Vector2 TouchAt(GameArena& arena, InputController* input, int32_t phase, double x, double y)
{
    // The caller passes phase 0 to put the finger down and phase 3 to lift it. The index stays 1,
    // so both belong to the same finger.
    Nuvra::ReplayEvent event;
    event.m_Kind = Nuvra::ReplayEventKind::kTouch;
    event.m_Input.m_Index = 1;
    event.m_Input.m_Phase = phase;
    event.m_Input.m_X = x;
    event.m_Input.m_Y = y;
    arena.Feed(event);
    // The lock covers just the stepped frame and is lifted afterwards, or the direct ProcessTouch
    // that follows would be held back as well.
    input->controlsLocked = true;
    arena.StepFrames(1);
    input->controlsLocked = false;
    // The position comes back in the controller's own coordinates, which are not the x and y fed
    // in. Without a touch it is NaN, which equals no point, so a lost touch cannot pass for a real
    // one.
    return NuvraEngine::Input::get_touchCount() > 0 ? InputController::GetTouchPosition(0)
                                                    : Vector2(NAN, NAN);
}

// The same point is tapped four times while the button over it changes, so the button is the one
// thing that can make the results differ.
void HudButtons(GameArena& arena)
{
    FakeServices fakes;
    Course course = MakeCourse(fakes);
    InputController* input = course.m_Input;
    arena.StepFrames(2);
    // A point right of the centre, half way up, inside the right tap zone.
    const double x = 281.0, y = 333.0;
    // An ability being aimed takes the tap without using it.
    EntityRegistry::get_Instance()->GetPlayer()->aimingAbility = true;
    // The modes are reset between the touch and the pass, so the values in the trace come from
    // this tap. Lifting the finger afterwards lets the next call begin a new touch. A tap takes
    // two frames, which gives the trace numbers 3, 5, 7 and 9.
    const auto tap = [&](const char* what)
    {
        const Vector2 at = TouchAt(arena, input, 0, x, y);
        input->ResetAimModes();
        input->ProcessTouch();
        Trace("%s: zone %d, ability %d, dash %d", what, input->GetTouchZone(at.x, at.y),
              input->primaryAimMode, input->secondaryAimMode);
        TouchAt(arena, input, 3, x, y);
        return at;
    };
    const Vector2 at = tap("open screen");
    GameObject* button = GameObject::New(NewString("Pause Button"));
    // The box is built around the measured position, so the test needs no knowledge of how the
    // screen point was converted. It reaches 30 to each side, and the corners are given larger
    // first here and smaller first in the later call.
    arena.Expect(HudTouchTargets::Register(2, button, at + Vector2(30.0f, 30.0f), at - Vector2(30.0f, 30.0f)),
                 "the HUD's button is registered");
    tap("over a HUD button");
    // The button stays registered while hidden. The tap must count again, so the button's state is
    // checked at the time of the touch and not when it is registered.
    button->SetActive(false);
    tap("the button hidden");
    button->SetActive(true);
    // Registering slot 2 again replaces its old box. The new one begins 40 away from the touch;
    // had the old one stayed, the tap would still be swallowed.
    HudTouchTargets::Register(2, button, at + Vector2(40.0f, 40.0f), at + Vector2(90.0f, 90.0f));
    tap("the button beside the touch");
    Trace("slot 4 refused %d", !HudTouchTargets::Register(4, button, at, at));
    // The registered targets are not tied to this scenario, so they are cleared before the next
    // one can meet them.
    HudTouchTargets::Clear();
}

// Four controllers follow one another on the same preferences: one that stores a placement, one
// that restores it, and two that meet damaged values.
void Placement(GameArena& arena)
{
    FakeServices fakes;
    RecordingControls controls;
    OnScreenControlServices* previous = SetOnScreenControlServices(&controls);
    Course course = MakeCourse(fakes);
    arena.StepFrames(2);
    Trace("first start: placement %d", course.m_Input->get_ControlPlacement() != nullptr);
    controls.Take();
    // With true as the last argument the sets are left where they are and nothing is recorded;
    // with false, as below, both are sent home.
    course.m_Input->SetControlPlacement(Vector2(-700.0f, -420.0f), Vector2(650.0f, -380.0f), true);
    Trace("kept: %s", controls.Take().c_str());
    // The record is kept to compare addresses: the second call has to change the existing
    // placement and not make a new one.
    TouchControlPlacement* first = course.m_Input->get_ControlPlacement();
    course.m_Input->SetControlPlacement(Vector2(-720.0f, -400.0f), Vector2(660.0f, -390.0f), false);
    Trace("moved: %s, same record %d", controls.Take().c_str(),
          course.m_Input->get_ControlPlacement() == first);
    NuvraEngine::Object::Destroy(course.m_Input->get_gameObject());
    // A frame passes so that the destroyed controller is gone before the next one starts. Together
    // with the two starting frames this makes 2 + 1 + 2 = 5 in the trace.
    arena.StepFrames(1);

    // A new controller on the same preferences.
    InputController* next = AddInput();
    arena.StepFrames(2);
    TouchControlPlacement* restored = next->get_ControlPlacement();
    // A failed restore is written as a trace line of its own instead of crashing on the null
    // record.
    if (restored == nullptr)
        Trace("restored: none");
    else
        Trace("restored: %.0f %.0f, %.0f %.0f", restored->primaryPosition.x, restored->primaryPosition.y,
              restored->secondaryPosition.x, restored->secondaryPosition.y);
    NuvraEngine::Object::Destroy(next->get_gameObject());
    arena.StepFrames(1);

    // One of the four numbers is spoiled and the other three remain valid. The controller must
    // then have no placement at all, not one with three good numbers.
    NuvraEngine::PlayerPrefs::SetFloat(NewString(ControlPlacementKeys::kSecondaryY),
                                       std::numeric_limits<float>::quiet_NaN());
    InputController* corrupt = AddInput();
    arena.StepFrames(2);
    Trace("a number that is not one: placement %d", corrupt->get_ControlPlacement() != nullptr);
    NuvraEngine::PlayerPrefs::DeleteKey(NewString(ControlPlacementKeys::kPrimaryX));
    // The spoiled number is replaced by an ordinary one, so the missing primary x is the sole
    // reason for the next refusal.
    NuvraEngine::PlayerPrefs::SetFloat(NewString(ControlPlacementKeys::kSecondaryY), 1.0f);
    NuvraEngine::Object::Destroy(corrupt->get_gameObject());
    arena.StepFrames(1);
    InputController* partial = AddInput();
    arena.StepFrames(2);
    Trace("one number missing: placement %d", partial->get_ControlPlacement() != nullptr);
    SetOnScreenControlServices(previous);
}

// The cursor is always aimed at the same ground point, and the five cases differ in the settings
// alone. No frame passes between them, so nothing else moves the cursor.
void CursorPlacement(GameArena& arena)
{
    FakeServices fakes;
    Course course = MakeCourse(fakes);
    InputController* input = course.m_Input;
    GameObject* upgrades = GameObject::New(NewString("Upgrades"));
    Kind2UpgradeCollection* dash = Nuvra::Vorpex::New<Kind2UpgradeCollection>();
    upgrades->AddComponent<UpgradeManager>()->kind2Upgrades = dash;
    dash->leap = Nuvra::Vorpex::New<LeapUpgrade>();
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    const Vector3 body = player->get_BodyTransform()->get_position();
    // The aimed point lies at 6 and 8 from the body, a distance of 10. Pulled in to 5 along the
    // same direction it comes to 3 and 4; left alone it stays at 6 and 8.
    input->cursorPressDistance = 5.0f;
    // The dash itself stays silent: only the cursor moves.
    input->actionsBlocked = true;
    struct Case
    {
        const char* m_What;
        bool m_Gamepad, m_Plain, m_WithUpgrade, m_Leap;
    };
    // A cursor is moved with a gamepad and either the plain setting without the leap or the
    // upgrade setting with it. The second case has the leap but the plain setting, so the cursor
    // stays.
    const Case cases[] = {
        {"plain", true, true, false, false},           {"plain with the leap", true, true, false, true},
        {"with the upgrade", true, false, true, true}, {"neither setting", true, false, false, false},
        {"no gamepad", false, true, true, false},
    };
    for (const Case& c : cases)
    {
        input->gamepadActive = c.m_Gamepad;
        input->placeCursorOnSecondaryPress = c.m_Plain;
        input->placeCursorOnSecondaryPressWithUpgrade = c.m_WithUpgrade;
        dash->leap->set_State(c.m_Leap ? 3 : 0);
        const Vector3 aimed = body + Vector3(6.0f, 0.0f, 8.0f);
        // The cursor is held in screen coordinates, so the ground point at height 0 is projected
        // through the camera first. CursorToGround takes it back again, and the trace is relative
        // to the body.
        const Vector3 screen = CameraLens::WorldToScreenPoint(
            EntityRegistry::get_Instance()->FindCameraObject(), Vector3(aimed.x, 0.0f, aimed.z));
        input->cursorPosition = Vector2(screen.x, screen.y);
        // The press is followed by its release, so the next case does not start with the button
        // held.
        input->OnSecondaryButton(true);
        input->OnSecondaryButton(false);
        const Vector3 ground = input->CursorToGround(false);
        Trace("%s: cursor at %.2f %.2f", c.m_What, ground.x - body.x, ground.z - body.z);
    }
}

// The UI's own event camera over the UI layer, one world unit a pixel with
// the screen centre at the origin, and a button box on that layer at a
// screen point, as the panels' cards and buttons carry them.
constexpr int32_t kUiClaimLayer = 5;

// Half the screen's height as the orthographic size is what makes one unit equal one pixel. The
// mask has the bit of the UI layer alone, so this camera sees none of the world's objects.
void UiClaimCamera()
{
    GameObject* go = GameObject::New(NewString("UiClaimCamera"));
    go->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* camera = go->AddComponent<NuvraEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(NuvraEngine::Screen::get_height() * 0.5f);
    camera->set_depth(1.0f);
    camera->set_cullingMask(1 << kUiClaimLayer);
    go->AddComponent<UICamera>();
}

// The camera looks at the origin, so half the screen's size is subtracted: a point in the middle
// of the screen lands on 0, 0. The box reaches 40 pixels to each side of it.
GameObject* UiClaimButton(Vector2 screen)
{
    GameObject* go = GameObject::New(NewString("UiClaimCard"));
    go->set_layer(kUiClaimLayer);
    go->get_transform()->set_position(Vector3(screen.x - NuvraEngine::Screen::get_width() * 0.5f,
                                              screen.y - NuvraEngine::Screen::get_height() * 0.5f, 0.0f));
    go->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(80.0f, 80.0f, 1.0f));
    return go;
}

// The card is put on the tap point, moved aside, and then put back but hidden. The tap stays the
// same, so a changed result comes from the card.
void UiTapClaims(GameArena& arena)
{
    FakeServices fakes;
    Course course = MakeCourse(fakes);
    InputController* input = course.m_Input;
    // The left control area reaches over the tap point: a tap the UI takes
    // goes on to the control sets, which must not come to it either.
    input->controlAreaInnerX = 100.0f;
    input->controlAreaTop = 700.0f;
    UiClaimCamera();
    arena.StepFrames(2);
    // Left of the centre, half way up: the dash's tap zone.
    const double x = 94.0, y = 333.0;
    GameObject* sentinel = GameObject::New(NewString("EventPassHit"));
    const auto tap = [&](const char* what)
    {
        TouchAt(arena, input, 0, x, y);
        input->ResetAimModes();
        UICamera::hitObject = sentinel;
        // The pass runs first and the pointer press is asked for afterwards in the same frame, so
        // both answers concern the same touch.
        input->ProcessTouch();
        Vector2 press;
        const bool pressed = input->GetPointerPress(press);
        Trace("%s: dash %d, target press %d, event pass hit kept %d, movement stick %s", what,
              input->secondaryAimMode, pressed, UICamera::hitObject == sentinel,
              course.m_Movement->get_State() == OnScreenControl::kActive ? "taken" : "resting");
        TouchAt(arena, input, 3, x, y);
    };
    tap("open ground");
    // Read in the frame in which the finger was lifted, where the touch is still reported. These
    // are raw screen coordinates, as UiClaimButton needs them, and not the converted ones TouchAt
    // returns.
    const Vector2 screen = NuvraEngine::Input::get_touchCount() > 0 ? NuvraEngine::Input::GetTouch(0).get_position()
                                                                    : Vector2(NAN, NAN);
    arena.Expect(!std::isnan(screen.x), "the tap was seen as a touch");
    GameObject* card = UiClaimButton(screen);
    // The new card gets a frame before the tap; the moves and the hiding below are followed by one
    // too.
    arena.StepFrames(1);
    tap("on a UI card");
    // Beside the touch, and hidden: neither takes the tap.
    card->get_transform()->set_position(card->get_transform()->get_position() + Vector3(200.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    tap("card beside the touch");
    // Back over the tap point first, then hidden, so that being hidden is the one reason the card
    // does not take the tap.
    card->get_transform()->set_position(card->get_transform()->get_position() - Vector3(200.0f, 0.0f, 0.0f));
    card->SetActive(false);
    arena.StepFrames(1);
    tap("card hidden");
}

TEST_F(CoreArenaTest, TheControlSetsFeedMovementAndAimAndFollowTheLocks)
{
    const ArenaRun run = Run(&SticksAndLocks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // "locked" follows the menu lock, so it is missing in the last line, where the gamepad hides
    // the sets. The two markers are switched off by the first reset.
    const std::vector<std::string> expected = {
        "3 bound: movement 1, aim 1, margins 40 40",
        "3 sticks: update MovementControls, update AimControls; move 0.6 -0.8, aim set 1, aim ahead 1",
        "3 aim set locked: update MovementControls; aim zero 1",
        "3 locked: movement hidden locked, aim hidden locked",
        "3 unlocked: movement shown, aim shown",
        "3 actions hidden: movement shown, aim hidden locked",
        "3 reset: movement shown, aim shown, requested hide kept 0; marker off MovementControls, marker off "
        "AimControls",
        "3 reset with a gamepad: movement hidden, aim hidden",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, ATapOnAHudButtonInsideAZoneFiresNothing)
{
    const ArenaRun run = Run(&HudButtons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // In the second line the button changes the zone itself to 3, so neither tap action is
    // reached. The dash stays 0 throughout because the point lies in the ability's zone.
    const std::vector<std::string> expected = {
        "3 open screen: zone 1, ability 1, dash 0",
        "5 over a HUD button: zone 3, ability 0, dash 0",
        "7 the button hidden: zone 1, ability 1, dash 0",
        "9 the button beside the touch: zone 1, ability 1, dash 0",
        "10 slot 4 refused 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, TheControlPlacementOutlivesItsControllerAndBadStoredNumbersAreIgnored)
{
    const ArenaRun run = Run(&Placement);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 first start: placement 0",
        "2 kept: none",
        "2 moved: home MovementControls, home AimControls, same record 1",
        "5 restored: -720 -400, 660 -390",
        "8 a number that is not one: placement 0",
        "11 one number missing: placement 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, AGamepadsSecondaryPressPutsTheCursorAtItsDistanceUnlessTheLeapTakesOver)
{
    const ArenaRun run = Run(&CursorPlacement);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 plain: cursor at 3.00 4.00",
        "2 plain with the leap: cursor at 6.00 8.00",
        "2 with the upgrade: cursor at 3.00 4.00",
        "2 neither setting: cursor at 6.00 8.00",
        "2 no gamepad: cursor at 6.00 8.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
TEST_F(CoreArenaTest, ATapTheUiTakesReachesNeitherTheTapZonesNorADashTarget)
{
    const ArenaRun run = Run(&UiTapClaims);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The count is checked first and ends the test if it is wrong, because the loop below reads
    // the traces by index.
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    const char* const expected[] = {
        "open ground: dash 1, target press 1, event pass hit kept 1, movement stick resting",
        "on a UI card: dash 0, target press 0, event pass hit kept 1, movement stick resting",
        "card beside the touch: dash 1, target press 1, event pass hit kept 1, movement stick resting",
        "card hidden: dash 1, target press 1, event pass hit kept 1, movement stick resting",
    };
    // The expected texts leave out the frame number, so they are searched for within each line. A
    // mismatch does not stop the loop, and all differing lines are reported.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(run.m_Trace[i].find(expected[i]), std::string::npos) << run.m_Trace[i];
}
} // namespace
} // namespace Game::Testing
