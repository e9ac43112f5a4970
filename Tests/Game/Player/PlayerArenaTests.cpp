// The player and the input controller in the running arena: the frame
// after a preparation is the first that answers input, the player's own
// lock, fall death at the height limit, the console's time scale on
// re-enabling, the order of the frame's steps, reversal, stun and grab, a
// body without a character controller; the controller's lock while the
// player is away, the screen log lines of a reset, the joystick it keeps,
// its status handlers, the game UI's click, and the aim cursor's timeline.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Classes/Headless/ReplayFile.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineManager.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitEvents.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Runtime/Player/InputManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"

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
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

struct DeathHooks : PlayerFrameHooks
{
    void Die(PlayerCharacter*, bool forced) override { Trace("died forced %d", forced ? 1 : 0); }
};

void FeedLine(GameArena& arena, const char* line)
{
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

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

// With the hooks the game installs at start-up (no test's own), the fall
// out of the level kills the player.
void FallWithTheGamesHooks(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes);
    arena.StepFrames(2);
    PlayerCharacter::set_ControlEnabled(false);
    player->get_transform()->set_position(Vector3(0.0f, -30.0f, 0.0f));
    arena.StepFrames(1);
    Trace("fell: dead %d", player->get_IsDead() ? 1 : 0);
    PlayerCharacter::set_ControlEnabled(true);
}

TEST_F(CoreArenaTest, ThePlayerFallingOutOfTheLevelDiesThroughTheHooksTheGameInstalls)
{
    const ArenaRun run = Run(&FallWithTheGamesHooks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"3 fell: dead 1"});
}

// Every later system's step of the player's frame, traced in the order the
// frame reaches it; the countdowns also show whether the body was snapped
// to the ground before them.
struct OrderHooks : PlayerFrameHooks
{
    bool AdvanceCountdowns(PlayerCharacter* player) override
    {
        Trace("  countdowns at height %.2f", player->get_transform()->get_position().y);
        return m_KillInCountdowns;
    }
    void UpdateAbilityAim(PlayerCharacter*) override { Trace("  ability aim"); }
    void UpdateDashStart(PlayerCharacter* player) override
    {
        Trace("  dash start");
        player->isBusy = m_BusyFromDash;
    }
    void UpdateUpgrades(PlayerCharacter*) override { Trace("  upgrades"); }
    void Die(PlayerCharacter*, bool forced) override { Trace("  die forced %d", forced ? 1 : 0); }
    bool m_KillInCountdowns = false;
    bool m_BusyFromDash = false;
};

void FrameOrder(GameArena& arena)
{
    FakeServices fakes;
    OrderHooks hooks;
    PlayerFrameHooks* previous = SetPlayerFrameHooks(&hooks);
    PlayerCharacter* player = MakePlayer(fakes);
    player->timeScaleEaseRate = 1.0f;
    arena.StepFrames(2);
    // Easing up at one per unscaled second: the scale moves only in frames
    // that reach the time-scale step.
    player->currentTimeScale = 0.5f;
    player->targetTimeScale = 1.0f;
    InputController* input = InputController::get_Instance();
    float step = 0.0f;
    // One frame from a height of 2 with a fresh input, so the trace shows
    // whether the snap and the movement ran.
    const auto frame = [&](const char* label) {
        Trace("%s", label);
        step += 0.1f;
        input->set_MoveDirection(Vector3(step, 0.0f, 0.0f));
        Vector3 position = player->get_transform()->get_position();
        player->get_transform()->set_position(Vector3(position.x, 2.0f, position.z));
        arena.StepFrames(1);
        Trace("  height %.2f velocity %.2f scale %.2f", player->get_transform()->get_position().y,
              player->get_Velocity().x, player->get_CurrentTimeScale());
    };
    frame("plain");
    player->SetControlsLocked(true, false);
    frame("locked");
    player->SetControlsLocked(false, false);
    player->isDead = true;
    frame("dead");
    player->isDead = false;
    hooks.m_KillInCountdowns = true;
    frame("killed by a countdown");
    hooks.m_KillInCountdowns = false;
    player->isBusy = true;
    frame("busy");
    player->isBusy = false;
    player->isStunned = true;
    frame("stunned");
    player->isStunned = false;
    player->aimingAbility = true;
    frame("aiming an ability");
    player->aimingAbility = false;
    player->aimingDash = true;
    frame("aiming a dash");
    hooks.m_BusyFromDash = true;
    frame("a dash that starts");
    player->isBusy = false;
    player->aimingDash = false;
    hooks.m_BusyFromDash = false;
    // The right Control key opens the developer panel only in a state of
    // kind 0 (the idle state is kind 4).
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "right ctrl", "down": true})");
    frame("right Control in the idle state");
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "right ctrl", "down": false})");
    arena.StepFrames(1);
    GameFlowController::get_Instance()->get_CurrentState()->kind = 0;
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "right ctrl", "down": true})");
    frame("right Control in play");
    Trace("panels: %s", fakes.m_Ui.m_Panels.empty() ? "none" : fakes.m_Ui.m_Panels.back().c_str());
    SetPlayerFrameHooks(previous);
}

TEST_F(CoreArenaTest, PlayerFrameRunsItsStepsInOrderAndStopsWhereLockDeathAndBusyStates)
{
    const ArenaRun run = Run(&FrameOrder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Frame 1 is the first after the entry frame. Locked: nothing, not even
    // the snap; dead: snapped and eased, then nothing; a killing countdown,
    // busy and stunned stop before the movement (busy eases at the busy
    // rate, 0 here); an ability aim or a dash start comes before firing,
    // and a dash that leaves the player busy ends the frame there.
    const std::vector<std::string> expected = {
        "1   countdowns at height 0.10",
        "1   upgrades",
        "2 plain",
        "2   countdowns at height 0.10",
        "2   upgrades",
        "3   height 0.10 velocity 0.85 scale 0.52",
        "3 locked",
        "4   height 2.00 velocity 0.85 scale 0.52",
        "4 dead",
        "5   height 0.10 velocity 0.85 scale 0.53",
        "5 killed by a countdown",
        "5   countdowns at height 0.10",
        "6   height 0.10 velocity 0.85 scale 0.55",
        "6 busy",
        "6   countdowns at height 0.10",
        "7   height 0.10 velocity 0.85 scale 0.55",
        "7 stunned",
        "7   countdowns at height 0.10",
        "8   height 0.10 velocity 0.85 scale 0.57",
        "8 aiming an ability",
        "8   countdowns at height 0.10",
        "8   ability aim",
        "8   upgrades",
        "9   height 0.10 velocity 5.95 scale 0.58",
        "9 aiming a dash",
        "9   countdowns at height 0.10",
        "9   dash start",
        "9   upgrades",
        "10   height 0.10 velocity 6.80 scale 0.60",
        "10 a dash that starts",
        "10   countdowns at height 0.10",
        "10   dash start",
        "11   height 0.10 velocity 6.80 scale 0.62",
        "11 right Control in the idle state",
        "11   countdowns at height 0.10",
        "11   upgrades",
        "12   height 0.10 velocity 8.50 scale 0.63",
        "12   countdowns at height 0.10",
        "12   upgrades",
        "13 right Control in play",
        "13   countdowns at height 0.10",
        "13   upgrades",
        "14   height 0.10 velocity 9.35 scale 0.67",
        "14 panels: Developer Panel",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Without a flow controller the player only walks on the raw key axes:
// none of the frame's other steps runs.
void WithoutFlow(GameArena& arena)
{
    FakeServices fakes;
    OrderHooks hooks;
    PlayerFrameHooks* previous = SetPlayerFrameHooks(&hooks);
    GameObject* body = GameObject::New(NewString("Lone Player"));
    PlayerCharacter* player = body->AddComponent<PlayerCharacter>();
    player->moveSpeed = 10.0f;
    arena.StepFrames(2);
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "right", "down": true})");
    arena.StepFrames(2);
    const Vector3 velocity = player->get_Velocity();
    Trace("velocity %.2f %.2f %.2f, locked %d", velocity.x, velocity.y, velocity.z,
          player->get_ControlsLocked() ? 1 : 0);
    SetPlayerFrameHooks(previous);
}

TEST_F(CoreArenaTest, WithoutAFlowControllerThePlayerWalksOnTheRawKeysAndNothingElseRuns)
{
    const ArenaRun run = Run(&WithoutFlow);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Along the screen's right, the diagonal (1, 0, -1), at 0.85 of the
    // speed; still locked, as nothing prepared it for play.
    const std::vector<std::string> expected = {"4 velocity 6.01 0.00 -6.01, locked 1"};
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
    ScreenLogList* list = AddScreenLog(logObject);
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
        Trace("screen log: %s", Utf8((*list->entries)[index]->get_View()->get_gameObject()->get_name()).c_str());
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
        "2 blocked 1 locked 0",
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
// The input kit on the game's own data, as the main scene's manager loads it.
void StartGameKit()
{
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Input/Game.joyline");
    std::stringstream text;
    text << file.rdbuf();
    GameObject* kit = GameObject::New(NewString("Input Kit"));
    kit->AddComponent<Joyline::JoylineManager>();
    Joyline::JoylineKit::Stop();
    Joyline::JoylineKit::Start(NewString(text.str().c_str()));
}

void GamepadWalk(GameArena& arena)
{
    FakeServices fakes;
    StartGameKit();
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

std::string Members(System::MulticastDelegate* event, InputController* input)
{
    std::string names;
    System::ArrayOf<System::Delegate*>* members = event != nullptr ? event->GetInvocationList() : nullptr;
    for (int32_t index = 0; members != nullptr && index < members->GetLength(); ++index)
    {
        System::Delegate* member = (*members)[index];
        if (member->get_Target() == input)
            names += (names.empty() ? "" : " ") + member->GetMethod()->m_Name;
    }
    return names;
}

void JoystickChoice(GameArena& arena)
{
    FakeServices fakes;
    StartGameKit();
    NuvraEngine::PlayerPrefs::SetString(NewString("PreferredJoystick"), NewString("Arena Pad"));
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Other Pad"})");
    arena.StepFrames(2);
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    const auto report = [&](const char* when, InputController* input) {
        std::string line = when;
        for (int32_t index = 0; index < manager->get_joystickCount(); ++index)
        {
            Joyline::JoystickController* joystick = manager->GetJoystickAt(index);
            line += " | " + Utf8(joystick->get_name()) + (manager->IsJoystickAssigned(joystick->get_id()) ? " on" : " off");
            if (joystick->get_id() == input->get_ActiveJoystickId())
                line += " active";
        }
        Trace("%s; stored %s", line.c_str(),
              Utf8(NuvraEngine::PlayerPrefs::GetString(NewString("PreferredJoystick"))).c_str());
    };
    // The controller wakes with three pads listed: the later of the two
    // with the stored name is the one it keeps.
    GameObject* inputObject = GameObject::New(NewString("Input"));
    InputController* input = inputObject->AddComponent<InputController>();
    report("at start", input);
    // A joystick already held by a player is left as it is: nothing is
    // stored either.
    NuvraEngine::PlayerPrefs::SetString(NewString("PreferredJoystick"), NewString("none"));
    input->AssignJoystick(manager->GetJoystickAt(1));
    report("assigned again", input);
    input->AssignJoystick(manager->GetJoystickAt(2));
    report("the other pad", input);

    Trace("connected: %s", Members(Joyline::JoylineKit::controllerConnected, input).c_str());
    Trace("about to disconnect: %s", Members(Joyline::JoylineKit::controllerPreDisconnect, input).c_str());
    Trace("disconnected: %s", Members(Joyline::JoylineKit::controllerDisconnected, input).c_str());
    // The handlers take a pad coming and going without a word.
    FeedLine(arena, R"({"frame": 0, "event": "controllerDisconnect", "controller": 0})");
    arena.StepFrames(2);
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Late Pad"})");
    arena.StepFrames(2);
    Trace("joysticks %d", manager->get_joystickCount());
}

TEST_F(CoreArenaTest, TheControllerKeepsTheLastPadWithTheStoredNameAndLeavesAnAssignedOneAlone)
{
    const ArenaRun run = Run(&JoystickChoice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 at start | Arena Pad off | Arena Pad on active | Other Pad off; stored Arena Pad",
        "2 assigned again | Arena Pad off | Arena Pad on active | Other Pad off; stored none",
        "2 the other pad | Arena Pad off | Arena Pad off | Other Pad on active; stored Other Pad",
        "2 connected: OnControllerConnected",
        "2 about to disconnect: OnControllerPreDisconnect",
        "2 disconnected: OnControllerDisconnected",
        "6 joysticks 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// A left click held for `frames` frames at an engine time scale (the
// player, settled at its target, leaves the engine's scale alone).
void HoldClick(GameArena& arena, float scale, int frames)
{
    NuvraEngine::Time::set_timeScale(scale);
    arena.StepFrames(1);
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "mouse 0", "down": true})");
    arena.StepFrames(1 + frames);
    Trace("held %.4f s", InputController::get_Instance()->get_HoldTime());
    FeedLine(arena, R"({"frame": 0, "event": "key", "key": "mouse 0", "down": false})");
    arena.StepFrames(1);
}

void GameUiClick(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes);
    // The preparation leaves the scale at 0.99 for the easing to lift.
    player->timeScaleEaseRate = 2.0f;
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    input->pointerMode = true;
    GameFlowController::get_Instance()->set_GameMode(1);
    fakes.m_Ui.m_GameUiState = 2;
    // 30 frames of 0.98 of a sixtieth are 0.49 s of game time, of a full
    // sixtieth 0.5 s: the first reaches the game UI, the second does not.
    HoldClick(arena, 0.98f, 30);
    HoldClick(arena, 1.0f, 30);
    // Outside game mode 1 no click is handed on.
    GameFlowController::get_Instance()->set_GameMode(0);
    HoldClick(arena, 0.98f, 30);
    for (float click : fakes.m_Ui.m_Clicks)
        Trace("click after %.4f s", click);
}

TEST_F(CoreArenaTest, AClickShorterThanHalfASecondReachesTheGameUiInGameModeOne)
{
    const ArenaRun run = Run(&GameUiClick);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // In game mode 0 the hold is not even timed: the last value stays.
    const std::vector<std::string> expected = {
        "34 held 0.4900 s", "67 held 0.5000 s", "100 held 0.5000 s", "101 click after 0.4900 s",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void AimTimeline(GameArena& arena)
{
    FakeServices fakes;
    StartGameKit();
    PlayerCharacter* player = MakePlayer(fakes);
    arena.StepFrames(2);
    // The arena's camera tilted down onto the player at the origin, which
    // it sees in the middle of the screen.
    GameObject* camera = GameObject::Find(NewString("Main Camera"));
    camera->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(50.0f, 0.0f, 0.0f));
    InputController* input = InputController::get_Instance();
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    arena.StepFrames(2);
    input->pointerMode = true;
    const auto stick = [&](const char* element, float value) {
        char line[160];
        std::snprintf(line, sizeof line,
                      R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "%s", "value": %g})",
                      element, static_cast<double>(value));
        FeedLine(arena, line);
    };
    // Frames of one phase; the trace keeps every `every`th and the last.
    const auto frames = [&](const char* label, int count, int every) {
        for (int frame = 1; frame <= count; ++frame)
        {
            arena.StepFrames(1);
            if (frame % every != 0 && frame != count)
                continue;
            const NuvraEngine::Vector2 cursor = input->get_CursorPosition();
            const Vector3 reach = input->CursorToGround(false) - input->GetPlayerAimGroundPoint();
            const Vector3 move = input->get_MoveDirection();
            Trace("%s: gamepad %d cursor %.1f %.1f reach %.2f move %.2f %.2f %.2f", label,
                  input->get_GamepadActive() ? 1 : 0, cursor.x, cursor.y, reach.get_magnitude(), move.x, move.y,
                  move.z);
        }
    };
    // Below the activation the stick leaves the pointer's cursor where it
    // is (the kit's activity hands the device over at the frame's end).
    stick("rightStickX", 0.3f);
    frames("0.3", 1, 1);
    stick("rightStickX", 0.0f);
    arena.StepFrames(1);
    input->gamepadActive = false;
    // Past it the cursor starts from the player at once.
    stick("rightStickX", 0.34f);
    frames("0.34", 1, 1);
    // Full deflection reaches the current reach of 7, at the follow speed's
    // limits of 25 and then 5 units per second.
    stick("rightStickX", 1.0f);
    frames("full", 48, 8);
    // Centred: the aim stays for 0.4 s, then the reach shrinks by 0.9 a
    // second.
    stick("rightStickX", 0.0f);
    frames("snap back", 23, 23);
    frames("snap back", 3, 1);
    frames("snap back", 60, 30);
    // Both sticks of the left pad at once: (2, 0, 0) on the ground, clamped.
    stick("leftStickX", 1.0f);
    stick("leftStickY", 1.0f);
    frames("diagonal", 1, 1);
    stick("leftStickX", 0.0f);
    stick("leftStickY", 0.0f);
    // A far reach on a screen wider than the UI layout (4:3): the cursor
    // stops 2 % of the layout's width inside its right edge.
    fakes.m_Ui.m_LayoutAspect = 4.0f / 3.0f;
    input->aimReach = 40.0f;
    input->currentAimReach = 40.0f;
    stick("rightStickX", 1.0f);
    frames("far", 120, 120);
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    const float layout = height * 4.0f / 3.0f;
    Trace("screen %.0f x %.0f, right border %.1f", width, height, (width - layout) * 0.5f + layout * 0.98f);
    // A touch moves the pointer: the cursor goes where it is and the pad
    // is out of use until the kit sees it again.
    stick("rightStickX", 0.0f);
    arena.StepFrames(2);
    FeedLine(arena, R"({"frame": 0, "event": "touch", "id": 1, "phase": "began", "x": 260, "y": 80})");
    frames("touch", 2, 1);
    (void)player;
}

TEST_F(CoreArenaTest, TheAimCursorFollowsTheStickFromItsActivationAndStaysInsideTheBorder)
{
    const ArenaRun run = Run(&AimTimeline);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The player stands in the middle of the 1334 x 750 screen; the decay
    // starts in the 24th centred frame and takes a tenth of the reach each
    // second.
    const std::vector<std::string> expected = {
        "5 0.3: gamepad 1 cursor 0.0 0.0 reach 13.45 move 0.00 0.00 0.00",
        "7 0.34: gamepad 1 cursor 676.1 375.5 reach 0.22 move 0.00 0.00 0.00",
        "15 full: gamepad 1 cursor 790.0 375.5 reach 2.97 move 0.00 0.00 0.00",
        "23 full: gamepad 1 cursor 857.9 375.5 reach 4.61 move 0.00 0.00 0.00",
        "31 full: gamepad 1 cursor 898.2 375.5 reach 5.58 move 0.00 0.00 0.00",
        "39 full: gamepad 1 cursor 926.1 375.5 reach 6.25 move 0.00 0.00 0.00",
        "47 full: gamepad 1 cursor 953.7 375.5 reach 6.92 move 0.00 0.00 0.00",
        "55 full: gamepad 1 cursor 957.1 375.5 reach 7.00 move 0.00 0.00 0.00",
        "78 snap back: gamepad 1 cursor 957.1 375.5 reach 7.00 move 0.00 0.00 0.00",
        "79 snap back: gamepad 1 cursor 957.1 375.5 reach 7.00 move 0.00 0.00 0.00",
        "80 snap back: gamepad 1 cursor 956.6 375.5 reach 6.99 move 0.00 0.00 0.00",
        "81 snap back: gamepad 1 cursor 956.1 375.5 reach 6.98 move 0.00 0.00 0.00",
        "111 snap back: gamepad 1 cursor 941.2 375.5 reach 6.62 move 0.00 0.00 0.00",
        "141 snap back: gamepad 1 cursor 927.1 375.5 reach 6.28 move 0.00 0.00 0.00",
        "142 diagonal: gamepad 1 cursor 926.7 375.5 reach 6.27 move 1.00 0.00 0.00",
        "262 far: gamepad 1 cursor 1147.0 375.5 reach 11.58 move 0.00 0.00 0.00",
        "262 screen 1334 x 750, right border 1147.0",
        "265 touch: gamepad 0 cursor 924.9 660.0 reach 17.27 move 0.00 0.00 0.00",
        "266 touch: gamepad 0 cursor 924.9 660.0 reach 17.27 move 0.00 0.00 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
