// Script playables and the NuvraEngine.Experimental.Director.Playable
// internal calls through the managed API: the scripting runtime running
// with "NuvraEngine.dll" open, the animation classes and bindings installed
// and a DirectorManager scheduling the graphs.

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Director/Playable.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Animation/Director/DirectorTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
using ManagedPlayable = NuvraEngine::Experimental::Director::Playable;
using NuvraEngine::Experimental::Director::FrameData;
using NuvraEngine::Experimental::Director::PlayState;

// The script hooks append here: "PrepareFrame A t=0.50", "OnSetTime A 2.5" ...
std::vector<std::string> g_ScriptTrace;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// A script class with all four hooks; each instance has a one-letter name.
class TracingPlayable : public ManagedPlayable
{
    VORPEX_CLASS(TracingPlayable, ManagedPlayable)
    void PrepareFrame(FrameData info) override
    {
        g_ScriptTrace.push_back(Name() + Format(" prepare t=%.2f", info.m_Time) + Format(" n=%.0f", info.m_UpdateId));
        if (raiseInPrepare)
            Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "hook failed");
        if (releaseInPrepare)
            Dispose();
    }
    void ProcessFrame(FrameData info, System::Object* playerData) override
    {
        g_ScriptTrace.push_back(Name() + " process" + (playerData != nullptr ? " with data" : ""));
    }
    void OnSetTime(float localTime) override { g_ScriptTrace.push_back(Name() + Format(" time %.1f", localTime)); }
    void OnSetPlayState(PlayState state) override
    {
        g_ScriptTrace.push_back(Name() + " state " + std::to_string(static_cast<int>(state)));
    }
    std::string Name() const { return std::string(1, static_cast<char>(name)); }

    int32_t name = '?';
    bool raiseInPrepare = false;
    bool releaseInPrepare = false;
};

// Only "PrepareFrame": time and play state stop at its node.
class PrepareOnlyPlayable : public ManagedPlayable
{
    VORPEX_CLASS(PrepareOnlyPlayable, ManagedPlayable)
    void PrepareFrame(FrameData) override { g_ScriptTrace.push_back("prepare-only"); }
};

// None of the four hooks.
class SilentPlayable : public ManagedPlayable
{
    VORPEX_CLASS(SilentPlayable, ManagedPlayable)
};
} // namespace Nuvra::Testing

VORPEX_BEGIN_CLASS(Nuvra::Testing::TracingPlayable, "DirectorTests", "TracingPlayable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(raiseInPrepare, kFieldPublic)
    VORPEX_FIELD(releaseInPrepare, kFieldPublic)
    VORPEX_METHOD(PrepareFrame)
    VORPEX_METHOD(ProcessFrame)
    VORPEX_METHOD(OnSetTime)
    VORPEX_METHOD(OnSetPlayState)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::PrepareOnlyPlayable, "DirectorTests", "PrepareOnlyPlayable",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(PrepareFrame)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::SilentPlayable, "DirectorTests", "SilentPlayable",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;
using Trace = std::vector<std::string>;

class AnimationBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterAnimationClasses();
        if (!HaveMessageHandler())
            CreateMessageHandler();
        GetClassRegistry().InitializeClasses();
        BuildMessageTable();
        InitializeManagerTableClassIDs();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallAnimationBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        const char* names[] = {NuvraEngine::kEngineImageName};
        OpenScriptAssemblies(names, 1);
        LogCapture quietLog;
        ConsoleCapture quietConsole;
        ReleaseCommonScriptingClasses();
        GetCommonScriptingClasses();
    }

    void TearDown() override
    {
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AnimationBindingsTestEnvironment);

template <class T>
T* NewPlayable(char name = '?')
{
    T* playable = Vorpex::New<T>();
    if constexpr (std::is_same_v<T, TracingPlayable>)
        playable->name = name;
    return playable;
}

Playable* NativeOf(ManagedPlayable* playable)
{
    return static_cast<Playable*>(playable->m_NativeHandle);
}

class PlayableBindingsTest : public ::testing::Test
{
protected:
    PlayableBindingsTest() : m_HadManager(GetDirectorManager() != nullptr)
    {
        CreateDirectorManager();
        g_ScriptTrace.clear();
        g_DirectorTrace.clear();
    }
    ~PlayableBindingsTest() override
    {
        if (m_Player != nullptr)
            DestroySingleObject(m_Player);
        DestroyDirectorManager();
        // Later tests find the manager (and the loop's hooks) as the test
        // before them left it: this binary's start-up makes none.
        if (m_HadManager)
            CreateDirectorManager();
    }

    // Plays the root on a player at phase 2; the bind prepares it once.
    void Play(ManagedPlayable* root, System::Object* userData = nullptr)
    {
        if (m_Player == nullptr)
            m_Player = MakeDirectorPlayer();
        m_Player->Play(NativeOf(root), userData);
    }
    // One frame of the director: the clocks, then phase 2.
    void Frame()
    {
        GetDirectorManager()->UpdateFrameClocks();
        GetDirectorManager()->RunPhase(kDirectorAfterUpdate);
    }

    const bool m_HadManager;
    RecordingDirectorPlayer* m_Player = nullptr;
};

TEST_F(PlayableBindingsTest, ScriptHooksRunWithTheFrameAndPassTimeAndStateOn)
{
    TracingPlayable* root = NewPlayable<TracingPlayable>('A');
    TracingPlayable* child = NewPlayable<TracingPlayable>('B');
    ASSERT_TRUE(ManagedPlayable::Connect(child, root));
    System::Object* userData = Vorpex::New<SilentPlayable>();
    Play(root, userData);
    EXPECT_EQ(g_ScriptTrace, (Trace{"A prepare t=0.00 n=0", "B prepare t=0.00 n=0"}));

    // A hook that raises is logged; the walk carries on.
    child->raiseInPrepare = true;
    g_ScriptTrace.clear();
    LogCapture log;
    m_Player->SetTime(0.5);
    GetDirectorManager()->RunPhase(kDirectorAfterUpdate);
    EXPECT_EQ(g_ScriptTrace,
              (Trace{"A prepare t=0.50 n=0", "B prepare t=0.50 n=0", "A process with data", "B process with data"}));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("hook failed"), std::string::npos);

    g_ScriptTrace.clear();
    root->set_time(2.5);
    root->set_state(PlayState::Paused);
    EXPECT_EQ(g_ScriptTrace, (Trace{"A time 2.5", "B time 2.5", "A state 0", "B state 0"}));
    EXPECT_EQ(child->get_state(), PlayState::Paused);
}

TEST_F(PlayableBindingsTest, AClassWithOnlyPrepareFrameStopsTimeAndStateAtItsNode)
{
    PrepareOnlyPlayable* root = NewPlayable<PrepareOnlyPlayable>();
    TracingPlayable* child = NewPlayable<TracingPlayable>('B');
    ASSERT_TRUE(ManagedPlayable::Connect(child, root));
    root->set_time(1.0);
    root->set_state(PlayState::Paused);
    EXPECT_EQ(g_ScriptTrace, (Trace{}));
    // The node stores its own state; the child never hears of it.
    EXPECT_EQ(root->get_state(), PlayState::Paused);
    EXPECT_EQ(child->get_state(), PlayState::Playing);
}

TEST_F(PlayableBindingsTest, CallbacksAreFoundOncePerNormalisedClass)
{
    DirectorManager& manager = *GetDirectorManager();
    TracingPlayable* first = NewPlayable<TracingPlayable>('A');
    TracingPlayable* second = NewPlayable<TracingPlayable>('B');
    const int16_t index = NativeOf(first)->GetCallbacksIndex();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(NativeOf(second)->GetCallbacksIndex(), index);

    // A generated class (a generic definition here) normalises to its base
    // and shares the base's record instead of getting one of its own.
    Vorpex::ScriptingClass generated;
    generated.m_Name = "TracingPlayable`1";
    generated.m_Kind = Vorpex::ClassKind::kGenericDefinition;
    generated.m_Parent = TracingPlayable::VorpexClass();
    EXPECT_EQ(manager.GetScriptCallbacksIndex(&generated), index);
    EXPECT_EQ(manager.GetScriptCallbacksCount(), 1u);

    // A class with none of the four hooks gets no record and never calls back.
    SilentPlayable* silent = NewPlayable<SilentPlayable>();
    EXPECT_EQ(NativeOf(silent)->GetCallbacksIndex(), -1);
    EXPECT_EQ(manager.GetScriptCallbacksCount(), 1u);
    EXPECT_TRUE(NativeOf(silent)->IsThreadSafe());
    ASSERT_TRUE(ManagedPlayable::Connect(first, silent));
    Play(silent);
    Frame();
    silent->set_time(3.0);
    // Only the script child below the silent root spoke.
    for (const std::string& line : g_ScriptTrace)
        EXPECT_EQ(line[0], 'A') << line;
    EXPECT_FALSE(g_ScriptTrace.empty());
}

TEST_F(PlayableBindingsTest, AfterASceneUnloadTheScriptPlayablesAreGone)
{
    TracingPlayable* root = NewPlayable<TracingPlayable>('A');
    TracingPlayable* child = NewPlayable<TracingPlayable>('B');
    ASSERT_TRUE(ManagedPlayable::Connect(child, root));
    Play(root);
    Frame();
    EXPECT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 2u);

    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke();
    EXPECT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 0u);
    EXPECT_EQ(GetDirectorManager()->GetScriptCallbacksCount(), 0u);
    EXPECT_EQ(root->m_NativeHandle, nullptr);
    EXPECT_FALSE(ManagedPlayable::op_Implicit(child));
    // The graph still bound to the player walks nothing.
    g_ScriptTrace.clear();
    Frame();
    EXPECT_EQ(g_ScriptTrace, (Trace{}));
}

// Regression: a node released and then caught by a scene unload before the
// next phase run was scheduled for destruction twice.
TEST_F(PlayableBindingsTest, ANodeReleasedBeforeASceneUnloadIsDestroyedOnce)
{
    TracingPlayable* released = NewPlayable<TracingPlayable>('A');
    TracingPlayable* kept = NewPlayable<TracingPlayable>('B');
    released->Dispose();
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke();
    EXPECT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 0u);
    EXPECT_EQ(kept->m_NativeHandle, nullptr);
    Frame();
}

// A hook that releases its own node: the walk that called it goes on with
// the node alive, and the node is destroyed at the next phase run.
TEST_F(PlayableBindingsTest, ANodeReleasedInsideItsOwnHookGoesAfterTheWalk)
{
    TracingPlayable* root = NewPlayable<TracingPlayable>('A');
    TracingPlayable* child = NewPlayable<TracingPlayable>('B');
    ASSERT_TRUE(ManagedPlayable::Connect(child, root));
    Play(root);
    Frame();
    ASSERT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 2u);

    child->releaseInPrepare = true;
    g_ScriptTrace.clear();
    Frame();
    // Released in its prepare: it no longer calls back, the root still does.
    EXPECT_EQ(g_ScriptTrace, (Trace{"A prepare t=0.00 n=2", "B prepare t=0.00 n=2", "A process"}));
    EXPECT_EQ(child->m_NativeHandle, nullptr);
    Frame();
    EXPECT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 1u);
    EXPECT_EQ(root->get_inputCount(), 1);
    EXPECT_EQ(root->GetInput(0), nullptr);
}

// A scene unload from inside a phase (a hook that loads a scene) would free
// nodes the running walk still holds: the clear waits for the next run.
TEST_F(PlayableBindingsTest, ClearingScriptStateInsideAPhaseWaitsForTheNextRun)
{
    TracingPlayable* root = NewPlayable<TracingPlayable>('A');
    m_Player = MakeDirectorPlayer();
    m_Player->m_RunInsidePhase = true;
    g_InsidePhase = [] { GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke(); };
    Play(root);
    Frame();
    g_InsidePhase = nullptr;
    EXPECT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 1u);
    EXPECT_NE(root->m_NativeHandle, nullptr);
    Frame();
    EXPECT_EQ(GetDirectorManager()->GetScriptPlayableCount(), 0u);
    EXPECT_EQ(root->m_NativeHandle, nullptr);
}

// Every call that fetches the node raises "GetRef" once it is gone.
TEST_F(PlayableBindingsTest, ACallOnAReleasedNodeRaisesGetRef)
{
    TracingPlayable* playable = NewPlayable<TracingPlayable>('A');
    playable->Dispose();
    auto* list = Vorpex::New<System::Collections::Generic::List<ManagedPlayable*>>();
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"get_time", [&] { playable->get_time(); }},
        {"set_time", [&] { playable->set_time(1.0); }},
        {"get_state", [&] { playable->get_state(); }},
        {"set_state", [&] { playable->set_state(PlayState::Paused); }},
        {"GetInput", [&] { playable->GetInput(0); }},
        {"GetOutput", [&] { playable->GetOutput(0); }},
        {"GetInputs", [&] { playable->GetInputs(); }},
        {"GetOutputs", [&] { playable->GetOutputs(); }},
        {"GetInputsInternal", [&] { playable->GetInputsInternal(list); }},
        {"GetOutputsInternal", [&] { playable->GetOutputsInternal(list); }},
        {"get_inputCount", [&] { playable->get_inputCount(); }},
        {"get_outputCount", [&] { playable->get_outputCount(); }},
        {"ClearInputs", [&] { playable->ClearInputs(); }},
        {"GetUniqueIDInternal", [&] { playable->GetUniqueIDInternal(); }},
        {"SetInputWeightInternal", [&] { playable->SetInputWeightInternal(0, 1.0f); }},
        {"GetInputWeightInternal", [&] { playable->GetInputWeightInternal(0); }},
    };
    for (const auto& [name, call] : calls)
    {
        const RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException") << name;
        EXPECT_EQ(raised.m_Message, "GetRef") << name;
    }
    // Release, connection and disconnection take a missing node as none.
    EXPECT_FALSE(CatchManaged([&] { playable->ReleaseEnginePlayable(); }).m_WasRaised);
    EXPECT_FALSE(CatchManaged([&] { ManagedPlayable::DisconnectInternal(playable, 0); }).m_WasRaised);
    TracingPlayable* live = NewPlayable<TracingPlayable>('B');
    EXPECT_TRUE(ManagedPlayable::ConnectInternal(playable, live, -1, -1));
    EXPECT_EQ(live->get_inputCount(), 1);
    EXPECT_EQ(live->GetInput(0), nullptr);
}

TEST_F(PlayableBindingsTest, PortQueriesHandOutManagedNodesAndNullsForEmptySlots)
{
    TracingPlayable* parent = NewPlayable<TracingPlayable>('P');
    TracingPlayable* child = NewPlayable<TracingPlayable>('C');
    ASSERT_TRUE(ManagedPlayable::Connect(child, parent));
    ASSERT_TRUE(ManagedPlayable::ConnectInternal(nullptr, parent, -1, -1)); // an empty second input
    EXPECT_EQ(parent->GetInput(0), child);
    EXPECT_EQ(child->GetOutput(0), parent);
    for (int32_t index : {-1, 2})
        EXPECT_EQ(parent->GetInput(index), nullptr) << index;
    System::ArrayOf<ManagedPlayable*>* inputs = parent->GetInputs();
    ASSERT_EQ(inputs->GetLength(), 2);
    EXPECT_EQ((*inputs)[0], child);
    EXPECT_EQ((*inputs)[1], nullptr);
    // A bound root's output holds the player, which is no node.
    Play(parent);
    EXPECT_EQ(parent->GetOutput(0), nullptr);

    // A list whose array is long enough keeps it; a short one gets an exact one.
    auto* list = Vorpex::New<System::Collections::Generic::List<ManagedPlayable*>>();
    for (int i = 0; i < 5; ++i)
        list->Add(nullptr);
    System::ArrayOf<ManagedPlayable*>* longArray = list->m_Items;
    const int32_t version = list->m_Version;
    parent->GetInputsInternal(list);
    EXPECT_EQ(list->m_Items, longArray);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ((*list)[0], child);
    EXPECT_EQ(list->m_Version, version + 1);
    auto* empty = Vorpex::New<System::Collections::Generic::List<ManagedPlayable*>>();
    child->GetOutputsInternal(empty);
    EXPECT_EQ(empty->m_Items->GetLength(), 1);
    EXPECT_EQ((*empty)[0], parent);
    const RaisedException raised = CatchManaged([&] { parent->GetInputsInternal(nullptr); });
    EXPECT_EQ(raised.m_ClassName, "ArgumentException");
    EXPECT_EQ(raised.m_Message, "The results list cannot be null");
}

TEST_F(PlayableBindingsTest, WeightsIdentityAndArgumentChecks)
{
    TracingPlayable* parent = NewPlayable<TracingPlayable>('P');
    TracingPlayable* child = NewPlayable<TracingPlayable>('C');
    ASSERT_TRUE(ManagedPlayable::Connect(child, parent));
    EXPECT_TRUE(parent->SetInputWeightInternal(0, -0.5f));
    EXPECT_EQ(parent->GetInputWeightInternal(0), 1.0f);
    EXPECT_TRUE(parent->SetInputWeightInternal(3, 0.5f));
    for (int32_t index : {-1, 1})
        EXPECT_EQ(parent->GetInputWeightInternal(index), -1.0f) << index;

    // Serial numbers rise; equality follows the native node.
    EXPECT_LT(parent->m_UniqueId, child->m_UniqueId);
    EXPECT_LT(child->m_UniqueId, ManagedPlayable::GenerateUniqueId());
    EXPECT_TRUE(parent->Equals(parent));
    EXPECT_FALSE(parent->Equals(child));
    EXPECT_TRUE(ManagedPlayable::op_Equality(parent->GetOutput(0), nullptr));
    EXPECT_TRUE(ManagedPlayable::op_Equality(child->GetOutput(0), parent));

    // The managed checks come before the engine is asked.
    struct Case
    {
        const char* m_What;
        std::function<void()> m_Call;
        const char* m_Raised;
    };
    const Case cases[] = {
        {"null source", [&] { ManagedPlayable::Connect(nullptr, parent); }, "NullReferenceException"},
        {"null target", [&] { ManagedPlayable::Connect(child, nullptr); }, "NullReferenceException"},
        {"target port past the inputs", [&] { ManagedPlayable::Connect(child, parent, -1, 1); },
         "IndexOutOfRangeException"},
        {"negative weight index", [&] { parent->GetInputWeight(-2); }, "IndexOutOfRangeException"},
        {"disconnect past the inputs", [&] { ManagedPlayable::Disconnect(parent, 1); }, "IndexOutOfRangeException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatchManaged(c.m_Call).m_ClassName, c.m_Raised) << c.m_What;
}

TEST(PlayableBindingsCompleteness, EveryCallOfThePlayableClassIsRegistered)
{
    const std::map<std::string, std::vector<std::string>> listed = ScriptingTests::ReadListedInternalCallNames();
    const auto found = listed.find("NuvraEngine.Experimental.Director.Playable");
    ASSERT_NE(found, listed.end());
    EXPECT_EQ(found->second.size(), 21u);
    for (const std::string& name : found->second)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}
} // namespace
} // namespace Nuvra::Testing
