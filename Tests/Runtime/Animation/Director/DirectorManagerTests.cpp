// The director player and manager driven through the player loop itself:
// the manager fills the loop's director hooks, the test records the loop's
// own hooks and every phase callback in one trace, and the loop's time
// manager runs on a manual clock.

#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Runtime/Animation/Director/DirectorTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using Trace = std::vector<std::string>;

size_t Count(const Trace& trace, const std::string& line)
{
    return static_cast<size_t>(std::count(trace.begin(), trace.end(), line));
}

// The trace without the lines that start with the prefix.
Trace Without(const Trace& trace, const std::string& prefix)
{
    Trace kept;
    for (const std::string& line : trace)
    {
        if (line.rfind(prefix, 0) != 0)
            kept.push_back(line);
    }
    return kept;
}

class DirectorManagerTest : public ::testing::Test
{
protected:
    static constexpr double kFrameSeconds = 0.05;

    DirectorManagerTest()
    {
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Time = MakeManager<TimeManager>();
        m_Time->ResetToDefaults();
        m_Time->ResetTime(true);
        SetManagerInTable(kTimeManagerIndex, m_Time);
        m_DelayedCalls = MakeManager<DelayedCallManager>();
        SetManagerInTable(kDelayedCallManagerIndex, m_DelayedCalls);
        // Fresh managers for each test: the environment's class start-up
        // made the first ones.
        CleanupBehaviourManagers();
        InitializeBehaviourManagers();
        CreateDirectorManager();
        // The loop's own animation hook marks where phases 3 and 4 must fall;
        // the one the animation module installed comes back afterwards.
        m_PreviousAnimationHook = GetPlayerLoopHooks().animationUpdate;
        GetPlayerLoopHooks().animationUpdate = [] { g_DirectorTrace.push_back("animationUpdate"); };
        g_DirectorTrace.clear();
    }
    ~DirectorManagerTest() override
    {
        for (RecordingDirectorPlayer* player : m_Players)
            DestroySingleObject(player);
        m_Nodes.clear();
        DestroyDirectorManager();
        GetPlayerLoopHooks().animationUpdate = m_PreviousAnimationHook;
        // The environment's class start-up made a manager that later tests
        // run their frames through: leave one behind.
        CreateDirectorManager();
        // Fresh behaviour managers again, as the class start-up left them.
        CleanupBehaviourManagers();
        InitializeBehaviourManagers();
        SetManagerInTable(kDelayedCallManagerIndex, nullptr);
        DestroySingleObject(m_DelayedCalls);
        SetManagerInTable(kTimeManagerIndex, nullptr);
        DestroySingleObject(m_Time);
        SetPlayerClock(m_PreviousClock);
    }

    void Frame()
    {
        m_Clock.Advance(kFrameSeconds);
        PlayerLoop();
    }

    RecordingPlayable* Node(const char* name)
    {
        m_Nodes.push_back(std::make_unique<RecordingPlayable>(name));
        return m_Nodes.back().get();
    }
    RecordingDirectorPlayer* Player()
    {
        m_Players.push_back(MakeDirectorPlayer());
        return m_Players.back();
    }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    PlayerLoopHooks::Hook m_PreviousAnimationHook = nullptr;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
    // Declared after the players' list so that nodes go after the players.
    std::vector<RecordingDirectorPlayer*> m_Players;
    std::vector<std::unique_ptr<RecordingPlayable>> m_Nodes;
};

TEST_F(DirectorManagerTest, EachPhaseRunsAtItsPointOfTheLoop)
{
    RecordingDirectorPlayer* player = Player();
    player->m_TracePhases = true;
    player->Play(Node("R"), nullptr);
    // Bind prepares the tree once.
    EXPECT_EQ(g_DirectorTrace, (Trace{"visit R", "prepare R"}));
    g_DirectorTrace.clear();

    m_Clock.Advance(TimeManager::kDefaultFixedDeltaTime * 1.5);
    m_Time->Update(); // past the nominal first frame
    m_Time->StepFixed();
    g_DirectorTrace.clear();
    m_Clock.Advance(TimeManager::kDefaultFixedDeltaTime);
    PlayerLoop();

    // One fixed step; the graph is prepared at its phase 2 and processed
    // by the plain player's callback there; the player's other callbacks
    // run at their own phases with the same task. Phase 6 needs a device
    // that can render; this loop has none.
    const Trace expected = {"phase 0: 1", "animationUpdate", "phase 1: 1", "prepare R", "process R", "phase 2: 1",
                            "phase 3: 1", "animationUpdate", "phase 4: 1", "phase 5: 1"};
    EXPECT_EQ(Without(g_DirectorTrace, "visit"), expected);
}

TEST_F(DirectorManagerTest, PlayingAgainReleasesTheFirstGraphAndRunsOnlyTheSecond)
{
    RecordingDirectorPlayer* player = Player();
    player->Play(Node("First"), nullptr);
    DirectorGraph* first = player->GetGraph();
    player->Play(Node("Second"), nullptr);
    EXPECT_NE(player->GetGraph(), first);
    EXPECT_TRUE(first->IsDestroyed());
    g_DirectorTrace.clear();

    Frame();
    EXPECT_EQ(Count(g_DirectorTrace, "process First"), 0u);
    EXPECT_EQ(Count(g_DirectorTrace, "prepare First"), 0u);
    EXPECT_EQ(Count(g_DirectorTrace, "process Second"), 1u);
    EXPECT_EQ(GetDirectorManager()->GetRegisteredGraphCount(), 1u);
}

TEST_F(DirectorManagerTest, AManualGraphIsNeverAdvancedOrRun)
{
    RecordingDirectorPlayer* player = Player();
    player->m_TimeMode = kDirectorTimeManual;
    player->Play(Node("R"), nullptr);
    g_DirectorTrace.clear();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Without(g_DirectorTrace, "animationUpdate"), (Trace{}));
    EXPECT_EQ(player->GetGraph()->GetFrameInfo().m_FrameCounter, 0u);
    EXPECT_EQ(player->GetTime(), 0.0);
    EXPECT_EQ(GetDirectorManager()->GetRegisteredGraphCount(), 0u);
}

TEST_F(DirectorManagerTest, APhaseZeroGraphAdvancesByTheFixedDeltaAtEveryFixedStep)
{
    RecordingDirectorPlayer* player = Player();
    player->m_Phase = kDirectorFixedUpdate;
    player->m_TracePhases = true;
    RecordingPlayable* root = Node("R");
    player->Play(root, nullptr);
    g_DirectorTrace.clear();

    uint32_t fixedSteps = 0;
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        fixedSteps = static_cast<uint32_t>(Count(g_DirectorTrace, "phase 0: 1"));
    }
    ASSERT_GT(fixedSteps, 5u); // 0.05 s frames at 0.02 s steps
    const PlayableFrameInfo& info = player->GetGraph()->GetFrameInfo();
    EXPECT_EQ(info.m_FrameCounter, fixedSteps);
    EXPECT_NEAR(info.m_Time, fixedSteps * static_cast<double>(m_Time->GetFixedDeltaTime()), 1e-6);
    // Prepared inside each fixed step, before the step's animation hook.
    EXPECT_EQ(Count(g_DirectorTrace, "prepare R"), fixedSteps);
    const auto prepare = std::find(g_DirectorTrace.begin(), g_DirectorTrace.end(), "prepare R");
    ASSERT_NE(prepare, g_DirectorTrace.end());
    EXPECT_EQ(*(prepare + 1), "phase 0: 1");
    EXPECT_EQ(root->m_LastPreparedTime, info.m_Time);
}

TEST_F(DirectorManagerTest, ATopologyChangeUnderABoundRootIsReportedOnce)
{
    RecordingDirectorPlayer* player = Player();
    RecordingPlayable* root = Node("R");
    player->Play(root, nullptr);
    Frame();
    EXPECT_EQ(player->m_TopologyChanges, 0);

    ASSERT_TRUE(Playable::Connect(Node("C"), root, -1, -1));
    Frame();
    EXPECT_EQ(player->m_TopologyChanges, 1);
    EXPECT_EQ(player->m_FlagsSeenAtChange, PlayableFrameInfo::kTopologyChanged);
    EXPECT_EQ(player->GetGraph()->GetFrameInfo().m_Flags, PlayableFrameInfo::kTopologyChanged);

    // The next advance clears the bit; nothing changed, nothing reported.
    Frame();
    EXPECT_EQ(player->m_TopologyChanges, 1);
    EXPECT_EQ(player->GetGraph()->GetFrameInfo().m_Flags, 0u);
}

TEST_F(DirectorManagerTest, BindingANullRootOrPlayerLogsAndBindsNothing)
{
    RecordingDirectorPlayer* player = Player();
    LogCapture log;
    player->Play(nullptr, nullptr);
    DirectorGraph graph;
    graph.Bind(Node("R"), nullptr, -1, nullptr);
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    EXPECT_EQ(messages, (std::vector<std::string>{"The playable you are trying to bind is null.",
                                                  "The player you are trying to bind is null."}));
    EXPECT_EQ(player->GetGraph()->GetBindingCount(), 0u);
    EXPECT_EQ(graph.GetBindingCount(), 0u);
    Frame(); // a registered graph without bindings runs nothing
}

TEST_F(DirectorManagerTest, ARootWhoseOutputIsTakenStillBinds)
{
    RecordingDirectorPlayer* player = Player();
    RecordingPlayable* root = Node("R");
    ASSERT_TRUE(root->SetOutput(Node("Parent"), 0));
    LogCapture log;
    player->Play(root, nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it "
              "first");
    EXPECT_EQ(player->GetGraph()->GetBindingCount(), 1u);
    g_DirectorTrace.clear();
    Frame();
    EXPECT_EQ(Count(g_DirectorTrace, "process R"), 1u);
}

// A bound root destroyed by its owner is forgotten by the graph's tasks:
// the next phase walks nothing instead of freed memory.
TEST_F(DirectorManagerTest, ADestroyedRootIsNotWalked)
{
    RecordingDirectorPlayer* player = Player();
    auto root = std::make_unique<RecordingPlayable>("R");
    player->Play(root.get(), nullptr);
    Frame();
    root.reset();
    g_DirectorTrace.clear();
    Frame();
    EXPECT_EQ(Without(g_DirectorTrace, "animationUpdate"), (Trace{}));
}

// Graphs played while a phase runs wait in the add queue; a root destroyed
// before their registration is forgotten by them as well.
TEST_F(DirectorManagerTest, AGraphPlayedInsideAPhaseRunsFromTheNextRun)
{
    RecordingDirectorPlayer* host = Player();
    host->m_RunInsidePhase = true;
    host->Play(Node("Host"), nullptr);
    RecordingDirectorPlayer* kept = Player();
    RecordingDirectorPlayer* orphaned = Player();
    RecordingPlayable* keptRoot = Node("Kept");
    auto orphanedRoot = std::make_unique<RecordingPlayable>("Orphaned");
    // Destroyed while its graph still waits for registration.
    g_InsidePhase = [&] {
        kept->Play(keptRoot, nullptr);
        orphaned->Play(orphanedRoot.get(), nullptr);
        EXPECT_EQ(GetDirectorManager()->GetRegisteredGraphCount(), 1u);
        orphanedRoot.reset();
    };
    Frame();
    g_InsidePhase = nullptr;
    g_DirectorTrace.clear();
    Frame();
    EXPECT_EQ(GetDirectorManager()->GetRegisteredGraphCount(), 3u);
    EXPECT_EQ(Count(g_DirectorTrace, "process Kept"), 1u);
    EXPECT_EQ(Count(g_DirectorTrace, "process Host"), 1u);
    EXPECT_EQ(Count(g_DirectorTrace, "process Orphaned"), 0u);
}

TEST_F(DirectorManagerTest, DestroyingThePlayerUnregistersItsGraph)
{
    RecordingDirectorPlayer* player = Player();
    player->Play(Node("R"), nullptr);
    EXPECT_EQ(GetDirectorManager()->GetRegisteredGraphCount(), 1u);
    DestroySingleObject(player);
    m_Players.clear();
    EXPECT_EQ(GetDirectorManager()->GetRegisteredGraphCount(), 0u);
    g_DirectorTrace.clear();
    Frame();
    EXPECT_EQ(Without(g_DirectorTrace, "animationUpdate"), (Trace{}));
}

// A node that only counts, from whichever thread prepares it.
class CountingPlayable : public Playable
{
public:
    void PrepareFrame(const PlayableFrameInfo&) override { m_Prepared.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> m_Prepared{0};
};

// The same world with a job queue whose workers prepare thread-safe trees.
class DirectorManagerThreaded : public DirectorManagerTest
{
};

// Thread-safe trees are prepared as jobs on the workers while the main
// thread prepares the others; each tree is prepared exactly once per phase
// and its topology change is seen by its own player.
TEST_F(DirectorManagerThreaded, ThreadSafeTreesArePreparedOnWorkers)
{
    constexpr int kTreeCount = 16;
    CreateJobQueue("Director Test Jobs", "Director Test Worker", 4);
    std::vector<std::unique_ptr<CountingPlayable>> roots;
    std::vector<std::unique_ptr<CountingPlayable>> children;
    for (int i = 0; i < kTreeCount; ++i)
    {
        roots.push_back(std::make_unique<CountingPlayable>());
        Player()->Play(roots.back().get(), nullptr);
    }
    for (int i = 0; i < kTreeCount; ++i)
    {
        ASSERT_TRUE(m_Players[static_cast<size_t>(i)]->GetGraph()->GetFrameInfo().m_ThreadSafe);
        // Half the trees change under their root before the phase.
        if (i % 2 == 0)
        {
            children.push_back(std::make_unique<CountingPlayable>());
            ASSERT_TRUE(Playable::Connect(children.back().get(), roots[static_cast<size_t>(i)].get(), -1, -1));
        }
    }
    GetDirectorManager()->UpdateFrameClocks();
    GetDirectorManager()->RunPhase(kDirectorAfterUpdate);
    for (int i = 0; i < kTreeCount; ++i)
    {
        // Once at bind, once in the phase.
        EXPECT_EQ(roots[static_cast<size_t>(i)]->m_Prepared.load(), 2) << i;
        EXPECT_EQ(m_Players[static_cast<size_t>(i)]->m_TopologyChanges, i % 2 == 0 ? 1 : 0) << i;
    }
    for (const std::unique_ptr<CountingPlayable>& child : children)
        EXPECT_EQ(child->m_Prepared.load(), 1);
    DestroyJobQueue();
    for (RecordingDirectorPlayer* player : m_Players)
        DestroySingleObject(player);
    m_Players.clear();
}

TEST(DirectorManagerLifetime, TheManagerFillsAndClearsTheNineLoopHooks)
{
    CreateDirectorManager();
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (PlayerLoopHooks::Hook hook :
         {hooks.directorBeforeFixed, hooks.directorFixedBegin, hooks.directorFixedUpdate, hooks.directorFixedEnd,
          hooks.directorAfterUpdate, hooks.directorBeforeAnimation, hooks.directorAfterAnimation,
          hooks.directorAfterLateUpdate, hooks.directorBeforeRender})
        EXPECT_NE(hook, nullptr);
    DestroyDirectorManager();
    EXPECT_EQ(GetDirectorManager(), nullptr);
    for (PlayerLoopHooks::Hook hook :
         {hooks.directorBeforeFixed, hooks.directorFixedBegin, hooks.directorFixedUpdate, hooks.directorFixedEnd,
          hooks.directorAfterUpdate, hooks.directorBeforeAnimation, hooks.directorAfterAnimation,
          hooks.directorAfterLateUpdate, hooks.directorBeforeRender})
        EXPECT_EQ(hook, nullptr);
    CreateDirectorManager();
}

TEST_F(DirectorManagerTest, AControllerPlayableBoundToAPlayerAdvancesItsStateMachines)
{
    auto* controller = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    {
        ControllerBuilder builder(controller->GetBlobAllocator());
        StateMachineBuilder machine(controller->GetBlobAllocator());
        machine.State(1000, {});
        machine.State(1010, {});
        Motivo::TransitionConstant& leave = machine.Transition(0, 1);
        leave.m_HasExitTime = true;
        leave.m_ExitTime = 0.5f;
        builder.Layer(builder.Machine(machine.Build()));
        controller->SetControllerConstant(builder.Build(), 0);
    }
    Motivo::memory::MotivoAllocator heap(kMemAnimation);
    auto* playable = CreateAnimationPlayable<AnimatorControllerPlayable>(heap);
    playable->SetController(controller);
    RecordingDirectorPlayer* player = Player();
    player->Play(playable, nullptr);

    // States without motions last 1 s: the exit time passes after 0.5 s of
    // frames the director's clock hands the playable.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(playable->GetStateMachineMemory(0)->m_CurrentStateIndex, 1u);
    EXPECT_EQ(playable->GetMemory().m_ControllerMemory->m_FirstEval, Motivo::kControllerFirstAdvance);

    player->Stop();
    playable->SetController(nullptr);
    playable->DestroyTree(heap);
    DestroySingleObject(controller);
}
} // namespace
} // namespace Nuvra::Testing
