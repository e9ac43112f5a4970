// The small scene components in the running arena: the sound player's
// callbacks and delayed stop, the patrol mover's orders and halt, the two
// debug-overlay switches, the lock indicator, the delayed activator, the
// exit trigger and the character menu's state.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/World/Scene/CharacterLockIndicator.h"
#include "Game/World/Scene/DebugPoseSwitch.h"
#include "Game/World/Scene/DebugVisibilityHider.h"
#include "Game/World/Scene/MenuState.h"
#include "Game/World/Scene/ObjectSoundPlayer.h"
#include "Game/World/Scene/PatrolWaypointMover.h"
#include "Game/World/Scene/SmallSceneBehaviours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Adds nothing to the fixture; it only groups these tests under a suite name of their own.
class SceneComponentTests : public CoreArenaTest
{
};

// The exit code comes first, because the trace of a failed run may be cut short and would only
// mislead. The trace and the log are both checked with EXPECT, so one failure does not hide the
// other.
void ExpectCleanRun(const ArenaRun& run, const std::vector<std::string>& expected)
{
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// An empty list becomes "-", so "no calls" stays visible in a trace line, as in "crate: used 0,
// calls -".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : ", ") + line;
    return text.empty() ? "-" : text;
}

SoundEvent* Sound(const char* path)
{
    auto* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(path);
    return sound;
}

// --- Sound player --------------------------------------------------------------------

void SoundsItsCallbacks(GameArena& arena)
{
    FakeServices fakes;
    ObjectSoundPlayer* both = GameObject::New(NewString("Both"))->AddComponent<ObjectSoundPlayer>();
    both->sound = Sound("both");
    // Both flags are set on purpose, to show what happens when they compete: the expected calls
    // are the event first and then its end, so the sound does not outlive the object.
    both->playOnDisable = true;
    both->stopOnDisable = true;
    ObjectSoundPlayer* timed = GameObject::New(NewString("Timed"))->AddComponent<ObjectSoundPlayer>();
    timed->sound = Sound("timed");
    timed->stopAfterDelay = true;
    timed->stopDelay = 0.1f;
    arena.StepFrames(1);
    // Cleared after the first frame, so calls made while the two players start up don't count
    // towards the disable.
    fakes.m_Presentation.m_Calls.clear();
    // The disable callback runs inside SetActive. The calls can therefore be read without another
    // step, and the line still carries frame 1.
    both->get_gameObject()->SetActive(false);
    Trace("disabled: %s", Joined(fakes.m_Presentation.m_Calls).c_str());
    fakes.m_Presentation.m_Calls.clear();
    // 0.1 s is passed after six frames of 1/60 s; thirty more stop nothing.
    arena.StepFrames(36);
    // The flag is traced along with the calls: "end timed" has to appear a single time although
    // the player went on running for about thirty frames after its stop.
    Trace("delayed stop: %s, stopped %d", Joined(fakes.m_Presentation.m_Calls).c_str(), timed->stopped);
}

TEST_F(SceneComponentTests, SoundPlayerStopWinsOnDisableAndTheDelayedStopComesOnce)
{
    ExpectCleanRun(Run(&SoundsItsCallbacks), {"1 disabled: event both, end both", "37 delayed stop: end timed, stopped 1"});
}

// --- Patrol mover --------------------------------------------------------------------

PatrolWaypointMover* MakeMover(const char* name, bool loop, bool halted)
{
    GameObject* object = GameObject::New(NewString(name));
    // The start lies away from all three waypoints, so a halted mover that moved or jumped to a
    // waypoint would show it in its position.
    object->get_transform()->set_position(Vector3(5.0f, 5.0f, 5.0f));
    PatrolWaypointMover* mover = object->AddComponent<PatrolWaypointMover>();
    mover->waypoints = Nuvra::Vorpex::New<PatrolWaypointMover::WaypointList>();
    for (int point = 0; point < 3; ++point)
    {
        GameObject* waypoint = GameObject::New(NewString(("Waypoint " + std::to_string(point)).c_str()));
        // The points lie on the x axis at 0, 2 and 4.
        waypoint->get_transform()->set_position(Vector3(2.0f * static_cast<float>(point), 0.0f, 0.0f));
        mover->waypoints->Add(waypoint);
    }
    mover->speed = 12.0f;
    mover->loop = loop;
    mover->halted = halted;
    return mover;
}

void PatrolsInOrder(GameArena& arena)
{
    FakeServices fakes;
    PatrolWaypointMover* pingPong = MakeMover("Ping-pong", false, false);
    PatrolWaypointMover* looping = MakeMover("Loop", true, false);
    PatrolWaypointMover* halted = MakeMover("Halted", false, true);
    std::vector<std::string> visitsPingPong;
    std::vector<std::string> visitsLoop;
    // The indexes are read only after one frame, so that the movers have started. The first visit
    // expected from both is 1, which means that the index already stands at 1 here.
    arena.StepFrames(1);
    int32_t lastPingPong = pingPong->index;
    int32_t lastLoop = looping->index;
    // The frame limit ends the loop for a mover that gets stuck, which then fails on a short list.
    // Six visits are enough to see the ping-pong turn at both ends: 1, 2, 1, 0, 1, 2.
    for (int frame = 0; frame < 120 && visitsPingPong.size() < 6; ++frame)
    {
        arena.StepFrames(1);
        // A change of target means the old one was reached.
        if (pingPong->index != lastPingPong)
            visitsPingPong.push_back(std::to_string(lastPingPong));
        // The loop's list stops at four entries, because this mover keeps going until the
        // ping-pong one has its six. The entries 1, 2, 0, 1 contain the jump from the last point
        // to the first, where the two modes part.
        if (looping->index != lastLoop && visitsLoop.size() < 4)
            visitsLoop.push_back(std::to_string(lastLoop));
        // Updated on every frame, whether or not a visit was recorded; otherwise one change of
        // target would be counted again on the next frame.
        lastPingPong = pingPong->index;
        lastLoop = looping->index;
    }
    Trace("ping-pong visits %s", Joined(visitsPingPong).c_str());
    Trace("loop visits %s", Joined(visitsLoop).c_str());
    const Vector3 at = halted->get_transform()->get_position();
    Trace("halted at (%g, %g, %g)", at.x, at.y, at.z);
}

TEST_F(SceneComponentTests, PatrolMoverPingPongsOrLoopsOverItsWaypointsAndAHaltedOneStays)
{
    const ArenaRun run = Run(&PatrolsInOrder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    // Searched for and not compared whole, because the line starts with the frame number, which
    // depends on how long the mover took.
    EXPECT_NE(run.m_Trace[0].find("ping-pong visits 1, 2, 1, 0, 1, 2"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("loop visits 1, 2, 0, 1"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[2].find("halted at (5, 5, 5)"), std::string::npos) << run.m_Trace[2];
}

// --- Debug overlay switches ----------------------------------------------------------------

DevConsole* MakeOverlay()
{
    // The console is fetched last, once the core and the overlay exist. It is returned because the
    // scenario switches the overlay through its ShowOverlay.
    GameObject* core = MakeCore({});
    DebugOverlay* overlay = core->AddComponent<DebugOverlay>();
    overlay->DeviceMode = false;
    return DevConsole::get_Instance();
}

void HidesByOverlay(GameArena& arena)
{
    FakeServices fakes;
    DevConsole* console = MakeOverlay();
    struct Case
    {
        bool visible;
        bool keepVisible;
        bool keepHidden;
    };
    // Each overlay state is tried with its own keep flag and with the opposite one. A prop stays
    // active only if the flag for the current state is set: with the overlay shown, keepVisible
    // keeps it and keepHidden alone does not.
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, false, true}, {false, true, false}};
    for (const Case& entry : cases)
    {
        // Set before the hider is created, so the state is already in place when the hider first
        // runs.
        console->ShowOverlay = entry.visible;
        // Each case gets a new prop. Those of earlier cases stay in the arena, but the trace reads
        // only the current one.
        DebugVisibilityHider* hider = GameObject::New(NewString("Prop"))->AddComponent<DebugVisibilityHider>();
        hider->keepWhenDebugVisible = entry.keepVisible;
        hider->keepWhenDebugHidden = entry.keepHidden;
        arena.StepFrames(1);
        Trace("overlay %d, keep visible %d, keep hidden %d: active %d", entry.visible, entry.keepVisible, entry.keepHidden,
              hider->get_gameObject()->get_activeSelf());
    }

    DebugPoseSwitch* pose = GameObject::New(NewString("Posed"))->AddComponent<DebugPoseSwitch>();
    // The debug pose keeps its default scale, so scale 1 or 2 in the trace tells which pose was
    // applied, independently of the position.
    pose->debugPose->position = Vector3(1.0f, 2.0f, 3.0f);
    pose->normalPose->position = Vector3(-1.0f, 0.0f, 0.0f);
    pose->normalPose->scale = Vector3(2.0f, 2.0f, 2.0f);
    // Going back to true shows that the pose follows the switch during the run and is not chosen
    // once at the start.
    for (const bool visible : {true, false, true})
    {
        console->ShowOverlay = visible;
        arena.StepFrames(1);
        const Vector3 at = pose->get_transform()->get_localPosition();
        Trace("pose with overlay %d: (%g, %g, %g) scale %g", visible, at.x, at.y, at.z,
              pose->get_transform()->get_localScale().x);
    }
}

TEST_F(SceneComponentTests, DebugSwitchesFollowTheOverlay)
{
    ExpectCleanRun(Run(&HidesByOverlay), {
                                             "1 overlay 1, keep visible 1, keep hidden 0: active 1",
                                             "2 overlay 1, keep visible 0, keep hidden 1: active 0",
                                             "3 overlay 0, keep visible 0, keep hidden 1: active 1",
                                             "4 overlay 0, keep visible 1, keep hidden 0: active 0",
                                             "5 pose with overlay 1: (1, 2, 3) scale 1",
                                             "6 pose with overlay 0: (-1, 0, 0) scale 2",
                                             "7 pose with overlay 1: (1, 2, 3) scale 1",
                                         });
}

// --- Lock indicator, delayed activator, exit trigger, menu state ------------------------------------

void SmallBehaviours(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    // Only character 1 is unlocked, and this happens before the indicators exist. Character 2
    // serves as the locked counterpart.
    flow->SetCharacterUnlocked(1, 1);

    // Without an unlocked look nothing changes, not even the flag.
    CharacterLockIndicator* partial = GameObject::New(NewString("Partial"))->AddComponent<CharacterLockIndicator>();
    partial->lockedObject = GameObject::New(NewString("Locked look"));
    // The locked look starts hidden and the flag starts true, so if the indicator applied a locked
    // state in spite of the missing look, at least one of the two values would flip.
    partial->lockedObject->SetActive(false);
    partial->isUnlocked = true;
    // Both looks start active, as new objects do. The expected trace has the locked look switched
    // off for character 1, while for character 2 both looks stay active and only the flag reads 0.
    const auto MakeIndicator = [](int32_t character) {
        CharacterLockIndicator* indicator = GameObject::New(NewString("Indicator"))->AddComponent<CharacterLockIndicator>();
        indicator->characterIndex = character;
        indicator->unlockedObject = GameObject::New(NewString("Unlocked look"));
        indicator->lockedObject = GameObject::New(NewString("Locked look"));
        return indicator;
    };
    CharacterLockIndicator* unlocked = MakeIndicator(1);
    CharacterLockIndicator* locked = MakeIndicator(2);

    GameObject* target = GameObject::New(NewString("Target"));
    DelayedActivator* now = GameObject::New(NewString("Now"))->AddComponent<DelayedActivator>();
    now->target = target;
    now->sound = Sound("appear");
    arena.StepFrames(1);
    Trace("partial: locked look %d, unlocked %d", partial->lockedObject->get_activeSelf(), partial->get_IsUnlocked());
    Trace("character 1: unlocked look %d, locked look %d, unlocked %d", unlocked->unlockedObject->get_activeSelf(),
          unlocked->lockedObject->get_activeSelf(), unlocked->get_IsUnlocked());
    Trace("character 2: unlocked look %d, locked look %d, unlocked %d", locked->unlockedObject->get_activeSelf(),
          locked->lockedObject->get_activeSelf(), locked->get_IsUnlocked());
    // Together with the first step this makes six frames. The sound list still holds a single
    // "event appear", and the activator has disabled itself, so the extra frames did not trigger
    // it again.
    arena.StepFrames(5);
    Trace("delay 0: target %d, activator enabled %d, sounds %s", target->get_activeSelf(), now->get_enabled(),
          Joined(fakes.m_Presentation.m_Calls).c_str());

    // Two triggers: each fires once, for the player's tag only.
    GameObject* player = GameObject::New(NewString("Player"));
    player->set_tag(NewString("Player"));
    NuvraEngine::Collider* playerCollider = player->AddComponent<NuvraEngine::BoxCollider>();
    NuvraEngine::Collider* otherCollider = GameObject::New(NewString("Crate"))->AddComponent<NuvraEngine::BoxCollider>();
    ExitWalkTrigger* first = GameObject::New(NewString("Exit A"))->AddComponent<ExitWalkTrigger>();
    ExitWalkTrigger* second = GameObject::New(NewString("Exit B"))->AddComponent<ExitWalkTrigger>();
    // The trigger is called directly, without physics, so no frame has to pass. The crate goes
    // first: used must still be 0 afterwards, or the player's entry would find the trigger spent.
    first->OnTriggerEnter(otherCollider);
    Trace("crate: used %d, calls %s", first->used, Joined(fakes.m_Ui.m_Calls).c_str());
    first->OnTriggerEnter(playerCollider);
    // The second entry into the same trigger must add nothing. Three calls with the player give
    // two "exit walk 0" entries, one per trigger, which also shows that the used flag belongs to
    // the instance.
    first->OnTriggerEnter(playerCollider);
    second->OnTriggerEnter(playerCollider);
    Trace("player: %s", Joined(fakes.m_Ui.m_Calls).c_str());

    // Created on its own, without a game object or a frame, so the trace shows just the values
    // that construction sets: an empty panel name and the numbers 0 and 4.
    auto* menu = Nuvra::Vorpex::New<MenuState>();
    Trace("menu state %s: panel '%s', ints %d %d", Utf8(menu->stateName).c_str(), Utf8(menu->panelName).c_str(), menu->runTag,
          menu->kind);
}

TEST_F(SceneComponentTests, LockIndicatorDelayedActivatorExitTriggerAndMenuState)
{
    ExpectCleanRun(Run(&SmallBehaviours), {
                                              "1 partial: locked look 0, unlocked 1",
                                              "1 character 1: unlocked look 1, locked look 0, unlocked 1",
                                              "1 character 2: unlocked look 1, locked look 1, unlocked 0",
                                              "6 delay 0: target 1, activator enabled 0, sounds event appear",
                                              "6 crate: used 0, calls -",
                                              "6 player: exit walk 0, exit walk 0",
                                              "6 menu state Character Menu: panel '', ints 0 4",
                                          });
}
} // namespace
} // namespace Game::Testing
