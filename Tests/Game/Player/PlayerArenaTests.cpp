// The player and the input controller in the running arena: the frame
// after a preparation is the first that answers input, the player's own
// lock, fall death at the height limit, the console's time scale on
// re-enabling, reversal, stun and grab, a body without a character
// controller; the controller's lock while the player is away, and the
// screen log lines of a reset.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Debug/ScreenLogList.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Classes/Headless/ReplayFile.h"
#include "Platform/Joyline/JoylineKit.h"
#include "Platform/Joyline/JoylineManager.h"
#include "Platform/Vorpex/Delegate.h"
#include "Runtime/Player/InputManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

struct DeathHooks : PlayerFrameHooks
{
    void Die(PlayerCharacter*, bool forced) override { Trace("died forced %d", forced ? 1 : 0); }
};

// The registry object with a flow controller, the input controller and
// one spawned player walking along +x.
PlayerCharacter* MakePlayer(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    GameObject* inputObject = GameObject::New(NewString("Input"));
    inputObject->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->moveSpeed = 10.0f;
    return player;
}

void TraceFrames(GameArena& arena, PlayerCharacter* player, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        Trace("locked %d input %.2f", player->get_ControlsLocked() ? 1 : 0, player->get_MoveInput().x);
    }
}

void LockAndEntry(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes);
    InputController::get_Instance()->set_MoveDirection(Vector3(1.0f, 0.0f, 0.0f));
    TraceFrames(arena, player, 3);
    player->SetControlsLocked(true, false);
    InputController::get_Instance()->set_MoveDirection(Vector3(0.5f, 0.0f, 0.0f));
    TraceFrames(arena, player, 2);
    // Unchanged and not forced: the input controller is not told.
    InputController::get_Instance()->controlsLocked = false;
    player->SetControlsLocked(true, false);
    Trace("input controller locked %d", InputController::get_Instance()->controlsLocked ? 1 : 0);
    player->SetControlsLocked(false, false);
    TraceFrames(arena, player, 1);
}

TEST_F(CoreArenaTest, PlayerAnswersInputFromTheFrameAfterItsPreparationAndNotWhileLocked)
{
    const ArenaRun run = Run(&LockAndEntry);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 locked 1 input 0.00", "2 locked 0 input 1.00", "3 locked 0 input 1.00",
        "4 locked 1 input 1.00", "5 locked 1 input 1.00", "5 input controller locked 0",
        "6 locked 0 input 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void FallAndTimeScale(GameArena& arena)
{
    FakeServices fakes;
    DeathHooks hooks;
    PlayerFrameHooks* previous = SetPlayerFrameHooks(&hooks);
    PlayerCharacter* player = MakePlayer(fakes);
    arena.StepFrames(2);
    // The ground snap holds the body only while control is enabled.
    for (float height : {-24.99f, -25.0f})
    {
        PlayerCharacter::set_ControlEnabled(false);
        player->get_transform()->set_position(Vector3(0.0f, height, 0.0f));
        Trace("height %.2f", height);
        arena.StepFrames(1);
    }
    PlayerCharacter::set_ControlEnabled(true);
    // Re-enabled with the console at half speed.
    DevConsole::get_Instance()->TimeScale = 0.5f;
    player->set_enabled(false);
    player->set_enabled(true);
    Trace("engine time scale %.2f", NuvraEngine::Time::get_timeScale());
    // The preparation drops every damage subscriber.
    player->onDamaged = Nuvra::Vorpex::NewDelegate(System::Delegate::VorpexClass(), player, nullptr);
    player->PrepareForPlay();
    Trace("damage subscribers %d", player->onDamaged == nullptr ? 0 : 1);
    SetPlayerFrameHooks(previous);
}

TEST_F(CoreArenaTest, PlayerDiesAtTheHeightLimitAndReEnablingTakesTheConsoleTimeScale)
{
    const ArenaRun run = Run(&FallAndTimeScale);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 height -24.99", "3 height -25.00", "3 died forced 1", "4 engine time scale 0.50",
        "4 damage subscribers 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ReversalStunGrab(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes);
    arena.StepFrames(2);
    player->ReverseControlsFor(0.0f);
    player->EndReversal();
    arena.StepFrames(30);
    Trace("reversed after a hit %d", player->controlsReversed ? 1 : 0);
    player->EndPermanentReversal();
    Trace("reversed after the end %d", player->controlsReversed ? 1 : 0);
    player->ReverseControlsFor(0.25f);
    arena.StepFrames(10);
    Trace("timed reversal %d", player->controlsReversed ? 1 : 0);
    arena.StepFrames(10);
    Trace("timed reversal %d", player->controlsReversed ? 1 : 0);

    player->isInvulnerable = true;
    player->Stun(1.0f);
    Trace("stunned while invulnerable %d", player->isStunned ? 1 : 0);
    player->isInvulnerable = false;
    player->Stun(0.1f);
    Trace("stunned %d", player->isStunned ? 1 : 0);
    arena.StepFrames(8);
    Trace("stunned %d", player->isStunned ? 1 : 0);

    // A grabber destroyed while holding: the grab still ends.
    GameObject* grabberObject = GameObject::New(NewString("Grabber"));
    player->SetGrabbed(true, grabberObject->AddComponent<GameCamera>());
    NuvraEngine::Object::Destroy(grabberObject);
    arena.StepFrames(1);
    player->ReleaseGrab();
    Trace("grabbed %d", player->get_IsGrabbed() ? 1 : 0);

    // No character controller: the velocity is there, the body stays.
    InputController::get_Instance()->set_MoveDirection(Vector3(1.0f, 0.0f, 0.0f));
    const float before = player->get_transform()->get_position().x;
    arena.StepFrames(3);
    Trace("velocity %.2f moved %.2f", player->get_Velocity().x, player->get_transform()->get_position().x - before);
}

TEST_F(CoreArenaTest, PlayerReversalStunAndGrabEndAsTheirRulesSay)
{
    const ArenaRun run = Run(&ReversalStunGrab);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "32 reversed after a hit 1", "32 reversed after the end 0", "42 timed reversal 1", "52 timed reversal 0",
        "52 stunned while invulnerable 0", "52 stunned 1", "60 stunned 0", "61 grabbed 0",
        "64 velocity 8.50 moved 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void LocksAndReset(GameArena& arena)
{
    FakeServices fakes;
    GameObject* logObject = GameObject::New(NewString("Screen Log"));
    ScreenLogList* list = logObject->AddComponent<ScreenLogList>();
    list->anchor = logObject->get_transform();
    PlayerCharacter* player = MakePlayer(fakes);
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    input->LockControls();
    player->get_gameObject()->SetActive(false);
    input->UnlockControls();
    Trace("locked while the player is away %d", input->get_ControlsLocked() ? 1 : 0);
    player->get_gameObject()->SetActive(true);
    input->UnlockControls();
    Trace("locked with the player back %d", input->get_ControlsLocked() ? 1 : 0);

    input->SetSecondaryControlsHidden(true, true);
    input->SetSecondaryControlsLocked(true, true);
    const int32_t before = list->entries->GetCount();
    input->ResetControls(true);
    for (int32_t index = before; index < list->entries->GetCount(); ++index)
        Trace("screen log: %s", Utf8((*list->entries)[index]->get_name()).c_str());
    Trace("blocked %d locked %d", input->get_ActionsBlocked() ? 1 : 0, input->secondaryControlsLocked ? 1 : 0);
}

TEST_F(CoreArenaTest, InputKeepsItsLockWhileThePlayerIsAwayAndAResetListsWhatItClears)
{
    const ArenaRun run = Run(&LocksAndReset);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 locked while the player is away 1",
        "2 locked with the player back 0",
        "2 screen log: Actions were blocked",
        "2 screen log: The secondary controls were locked",
        "2 blocked 0 locked 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
void AimTuningRamp(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes);
    (void)player;
    arena.StepFrames(1);
    InputController* input = InputController::get_Instance();
    input->pointerMode = true;
    input->secondaryAimMode = true;
    input->tuningRampDelay = 0.06f;
    // Without a ramp: the start tuning until the delay has passed, then the end.
    input->tuningRampDuration = 0.0f;
    for (int frame = 0; frame < 5; ++frame)
    {
        arena.StepFrames(1);
        const StickAim& aim = input->GetStickAim();
        Trace("smoothing %.3f max %.1f", aim.m_Smoothing, aim.m_MaxSpeed);
    }
    // With a ramp of 0.05 s: from the end tuning back to the start.
    input->aimModeTime = 0.0f;
    input->tuningRampDuration = 0.05f;
    for (int frame = 0; frame < 8; ++frame)
    {
        arena.StepFrames(1);
        Trace("ramp smoothing %.3f", input->GetStickAim().m_Smoothing);
    }
    input->secondaryAimMode = false;
    arena.StepFrames(1);
    Trace("base smoothing %.3f", input->GetStickAim().m_Smoothing);
}

TEST_F(CoreArenaTest, SecondaryAimTuningWaitsForItsDelayWithoutARampAndBlendsBackWithOne)
{
    const ArenaRun run = Run(&AimTuningRamp);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Frames of 1/60 s: the delay of 0.06 s has passed by the fifth frame;
    // with the ramp the blend factor runs 2 - (elapsed - 0.06) / 0.05.
    const std::vector<std::string> expected = {
        "2 smoothing 0.900 max 25.0", "3 smoothing 0.900 max 25.0", "4 smoothing 0.900 max 25.0",
        "5 smoothing 0.900 max 25.0", "6 smoothing 0.500 max 50.0",
        "7 ramp smoothing 0.500", "8 ramp smoothing 0.500", "9 ramp smoothing 0.500",
        "10 ramp smoothing 0.500", "11 ramp smoothing 0.553", "12 ramp smoothing 0.687",
        "13 ramp smoothing 0.820", "14 ramp smoothing 0.900", "15 base smoothing 0.980",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
void FeedLine(GameArena& arena, const char* line)
{
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

void GamepadWalk(GameArena& arena)
{
    FakeServices fakes;
    // The game's own kit data, as the main scene's manager loads it.
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Input/Game.joyline");
    std::stringstream text;
    text << file.rdbuf();
    GameObject* kit = GameObject::New(NewString("Input Kit"));
    kit->AddComponent<Joyline::JoylineManager>();
    Joyline::JoylineKit::Stop();
    Joyline::JoylineKit::Start(NewString(text.str().c_str()));
    PlayerCharacter* player = MakePlayer(fakes);
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    arena.StepFrames(2);
    Trace("joystick %d gamepad %d", input->get_ActiveJoystickId(), input->get_GamepadActive() ? 1 : 0);
    FeedLine(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickX", "value": 1})");
    for (int frame = 0; frame < 3; ++frame)
    {
        arena.StepFrames(1);
        const Vector3 move = input->get_MoveDirection();
        Trace("gamepad %d move %.2f %.2f %.2f reports %d", input->get_GamepadActive() ? 1 : 0, move.x, move.y,
              move.z, fakes.m_Analytics.m_GamepadFlags);
    }
    // The mouse moves: the gamepad is out of use in that frame; the next
    // stick input takes it back and reports again.
    FeedLine(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickX", "value": 0})");
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetMousePosition(100.0f, 120.0f);
    arena.StepFrames(1);
    Trace("mouse moved: gamepad %d reports %d", input->get_GamepadActive() ? 1 : 0, fakes.m_Analytics.m_GamepadFlags);
    FeedLine(arena, R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickY", "value": 1})");
    arena.StepFrames(2);
    Trace("stick again: gamepad %d reports %d", input->get_GamepadActive() ? 1 : 0, fakes.m_Analytics.m_GamepadFlags);
    (void)player;
}

TEST_F(CoreArenaTest, APadsStickMovesAlongTheScreensRightAndAMouseMoveHandsBackUntilTheNextStickInput)
{
    const ArenaRun run = Run(&GamepadWalk);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The kit gives a new pad to player 0 as it connects, so the
    // controller's assignment leaves it alone (no stored name, no id).
    const std::vector<std::string> expected = {
        "4 joystick -1 gamepad 0",
        "5 gamepad 1 move 0.71 0.00 -0.71 reports 1",
        "6 gamepad 1 move 0.71 0.00 -0.71 reports 1",
        "7 gamepad 1 move 0.71 0.00 -0.71 reports 1",
        "9 mouse moved: gamepad 0 reports 1",
        "11 stick again: gamepad 1 reports 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
