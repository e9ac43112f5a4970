// State machine behaviours as the controller playable runs them: shared
// ones used in place and unshared ones cloned per animator, and messages
// delivered to the behaviours of one state and layer, in both hook forms,
// past exceptions and unknown IDs, and stopped when a behaviour drops the
// controller.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/StateMachineBehaviourMessages.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Animation/Director/DirectorTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
using NuvraEngine::Animator;
using NuvraEngine::AnimatorStateInfo;
using NuvraEngine::StateMachineBehaviour;

// The playable a ControllerDropper drops the controller of.
AnimatorControllerPlayable* g_DropTarget = nullptr;

// The other recorders here derive from this one, so they share the name field and Name(). That
// lets the fixture name a behaviour through InstanceOf<HookRecorder> whatever its class, and each
// event then tells which behaviour ran.
class HookRecorder : public StateMachineBehaviour
{
    VORPEX_CLASS(HookRecorder, StateMachineBehaviour)
public:
    void OnStateEnter(Animator* animator, AnimatorStateInfo info, int32_t layer) override
    {
        // The digit in "enter3" is the parameter count of the hook form, which sets these events
        // apart from the "enter4" ones of PlayableHookRecorder. The state info is questioned while
        // the hook runs, so the event also proves that the info handed over is usable there.
        ScriptingTests::Record("enter3 " + Name() + " layer " + std::to_string(layer) +
                               (animator == nullptr ? " no animator" : " animator") + Names(info));
    }
    void OnStateMachineEnter(Animator*, int32_t machine) override
    {
        ScriptingTests::Record("machine enter2 " + Name() + " " + std::to_string(machine));
    }
    // Adds the spellings that match in the order of the list below, so a state that knows all
    // three gives " Idle Base.Idle Layer.Base.Idle". Expected events depend on this order.
    static std::string Names(const AnimatorStateInfo& info)
    {
        std::string seen;
        for (const char* name : {"Idle", "Base.Idle", "Layer.Base.Idle"})
            seen += info.IsName(Vorpex::NewString(name)) ? std::string(" ") + name : "";
        seen += info.IsTag(Vorpex::NewString("Calm")) ? " tag" : "";
        // std::to_string prints six decimals, so 0 becomes "0.000000" and the cut to four
        // characters leaves "0.00". The cut is by characters: 12.345678 would give "12.3".
        seen += " t=" + std::to_string(info.m_NormalizedTime).substr(0, 4);
        return seen;
    }
    std::string Name() const { return std::string(1, static_cast<char>(name)); }

    // Held as an integer because it is a registered script field. Name() turns it back into a
    // letter, so 97 reads "a", and a behaviour nobody named shows up as "?".
    int32_t name = '?';
};

// Behaves exactly like its base. The difference is the attribute in its registration below, which
// makes the playable use the asset itself.
class SharedHookRecorder : public HookRecorder
{
    VORPEX_CLASS(SharedHookRecorder, HookRecorder)
};

class PlayableHookRecorder : public HookRecorder
{
    VORPEX_CLASS(PlayableHookRecorder, HookRecorder)
public:
    using HookRecorder::OnStateEnter;
    // An overload beside the inherited three-parameter hook, not a replacement for it. The
    // delivery test expects a single "enter4" event from such a behaviour, so the form with the
    // playable takes precedence and the plain one must not run as well.
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t layer, ControllerPlayable* playable) override
    {
        ScriptingTests::Record("enter4 " + Name() + " layer " + std::to_string(layer) +
                               (playable != nullptr ? " playable" : " no playable"));
    }
};

class ThrowingHook : public HookRecorder
{
    VORPEX_CLASS(ThrowingHook, HookRecorder)
public:
    // Raises before anything is recorded, so an event in a test that uses this class must come
    // from another behaviour.
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) override
    {
        Vorpex::RaiseException(System::Exception::VorpexClass(), "hook failed");
    }
};

class ControllerDropper : public HookRecorder
{
    VORPEX_CLASS(ControllerDropper, HookRecorder)
public:
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) override
    {
        // Recorded before the controller goes, so the event shows that the hook was reached even
        // though the playable is no longer valid when it returns.
        ScriptingTests::Record("drop " + Name());
        // Runs in the middle of a delivery: the sender is still on the stack and has to notice,
        // once the hook returns, that the controller it was working for is gone. Play() must have
        // set g_DropTarget by then.
        g_DropTarget->SetController(nullptr);
    }
};

// Puts g_Replacement in place of the controller when a selector is entered.
AnimatorController* g_Replacement = nullptr;
class ControllerReplacer : public HookRecorder
{
    VORPEX_CLASS(ControllerReplacer, HookRecorder)
public:
    // Uses the machine hook because that message is sent while PrepareFrame takes a transition
    // through an entry selector. The swap therefore happens inside an evaluation, not between two
    // frames.
    void OnStateMachineEnter(Animator*, int32_t) override
    {
        ScriptingTests::Record("replace " + Name());
        g_DropTarget->SetController(g_Replacement);
    }
};

// An "OnStateEnter" of one parameter fits neither form.
class WrongHook : public HookRecorder
{
    VORPEX_CLASS(WrongHook, HookRecorder)
public:
    // The C++ name does not matter to the lookup. The registration below publishes this method as
    // "OnStateEnter", and under that name the script cache meets it.
    void Wrong(Animator*) { ScriptingTests::Record("wrong"); }
};
} // namespace Nuvra::Testing

namespace
{
using AnimatorStateInfoValue = NuvraEngine::AnimatorStateInfo;
using Hook3 = void (Nuvra::Testing::HookRecorder::*)(NuvraEngine::Animator*, AnimatorStateInfoValue, int32_t);
using Hook4 = void (Nuvra::Testing::PlayableHookRecorder::*)(
    NuvraEngine::Animator*, AnimatorStateInfoValue, int32_t, NuvraEngine::StateMachineBehaviour::ControllerPlayable*);
using MachineHook2 = void (Nuvra::Testing::HookRecorder::*)(NuvraEngine::Animator*, int32_t);
using ThrowHook = void (Nuvra::Testing::ThrowingHook::*)(NuvraEngine::Animator*, AnimatorStateInfoValue, int32_t);
using DropHook = void (Nuvra::Testing::ControllerDropper::*)(NuvraEngine::Animator*, AnimatorStateInfoValue, int32_t);
using ReplaceHook = void (Nuvra::Testing::ControllerReplacer::*)(NuvraEngine::Animator*, int32_t);
} // namespace

// The casts to the member pointer types above pick the overload to register. PlayableHookRecorder
// needs this most: its using declaration keeps the three-parameter OnStateEnter visible beside its
// own, so the bare name would stand for two functions.
VORPEX_BEGIN_CLASS(Nuvra::Testing::HookRecorder, "AnimationTests", "HookRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<Hook3>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMachineEnter", static_cast<MachineHook2>(&Self::OnStateMachineEnter),
                     kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::SharedHookRecorder, "AnimationTests", "SharedHookRecorder",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::SharedBetweenAnimatorsAttribute)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::PlayableHookRecorder, "AnimationTests", "PlayableHookRecorder",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<Hook4>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::ThrowingHook, "AnimationTests", "ThrowingHook", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<ThrowHook>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::ControllerDropper, "AnimationTests", "ControllerDropper",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<DropHook>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::ControllerReplacer, "AnimationTests", "ControllerReplacer",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("OnStateMachineEnter", static_cast<ReplaceHook>(&Self::OnStateMachineEnter),
                     kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::WrongHook, "AnimationTests", "WrongHook", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("OnStateEnter", &Self::Wrong, kMethodPublic)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;
using ScriptingTests::Events;
using Lines = std::vector<std::string>;

const int32_t kIdleName = AnimatorStringToHash("Idle");
const int32_t kIdlePath = AnimatorStringToHash("Base.Idle");
// State messages find their behaviours under this full path hash together with the layer, so
// Attach takes this one and not the short name or the path.
const int32_t kIdleFullPath = AnimatorStringToHash("Layer.Base.Idle");
const int32_t kCalm = AnimatorStringToHash("Calm");
// Serves as the path of the entry selector in SetUp and as the key of the machine's behaviours.
// The hook receives it unchanged, hence "machine enter2 a 4242" in the expected events.
constexpr uint32_t kMachinePath = 4242;

// A test first adds assets with Behaviour(), then ties them to keys with Attach(), then calls
// Play(), and sends messages or prepares frames after that. Play() copies what was attached into
// the controller and creates the running behaviours, so later additions would not take part.
class StateMachineBehaviourMessages : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        BuildScriptingClassTables();
        m_GameObject->SetActive(true);
        m_Controller = static_cast<AnimatorController*>(
            ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        // Two layers over one machine of one state, "Layer.Base.Idle".
        ControllerBuilder builder(m_Controller->GetBlobAllocator());
        // The builders are locals, but the constant they build is used until the controller dies.
        // It is therefore allocated from the controller's own blob allocator.
        StateMachineBuilder machine(m_Controller->GetBlobAllocator());
        StateConstant& idle = machine.State(0, {});
        // States are numbered in the order they are added, so this one is index 1, the target of
        // the selector transition below.
        machine.State(50, {});
        // Idle leaves at once through an entry selector into state 1.
        const uint32_t selector = machine.Selector(true, kMachinePath);
        machine.SelectorTransition(selector, 1, {});
        TransitionConstant& leave = machine.Transition(0, selector);
        leave.m_HasExitTime = true;
        // The replacement test steps to 0.3 and then to 0.6. The first frame stays short of 0.5
        // and the second passes it, so the transition starts in the second frame.
        leave.m_ExitTime = 0.5f;
        idle.m_NameID = uint32_t(kIdleName);
        idle.m_PathID = uint32_t(kIdlePath);
        idle.m_FullPathID = uint32_t(kIdleFullPath);
        idle.m_TagID = uint32_t(kCalm);
        const uint32_t index = builder.Machine(machine.Build());
        // Both layers use the same machine index, so they report the same state with the same full
        // path. Behaviours of the two are told apart by the layer in the key alone.
        builder.Layer(index);
        builder.Layer(index);
        m_Controller->SetControllerConstant(builder.Build(), 0);
        m_Player = MakeDirectorPlayer();
        // Drops whatever was recorded while setting up, so a test compares its own events and no
        // others.
        Events().clear();
    }
    void TearDown() override
    {
        // Stays null in a test that never calls Play(), such as the one on the wrong parameter
        // count.
        if (m_Playable != nullptr)
        {
            // The behaviours go first, while the playable is whole, then the controller, then the
            // playable itself. Some tests have already destroyed the behaviours or cleared the
            // controller, so both calls must also work when there is nothing left to release.
            m_Playable->DestroyBehaviours();
            m_Playable->SetController(nullptr);
            m_Playable->DestroyTree(m_Heap);
        }
        // These globals outlive the fixture. Left set, they would point the hooks of the next test
        // at a destroyed playable.
        g_DropTarget = nullptr;
        g_Replacement = nullptr;
        // The controller and the player are destroyed after the playable, which refers to both.
        DestroySingleObject(m_Controller);
        DestroySingleObject(m_Player);
        ScriptFrameTest::TearDown();
    }

    // A behaviour asset of the controller, as loading one makes it.
    ScriptBehaviour* Behaviour(ScriptingClassPtr klass, char name)
    {
        ScriptBehaviour* component = AddScript(klass);
        // Needs a class derived from HookRecorder, since the instance is accessed as one.
        InstanceOf<HookRecorder>(component)->name = name;
        // The persistent flag is changed while the component is disabled, so that enabling it
        // again takes it through the enable path as an asset and not as an ordinary scene
        // component.
        component->SetEnabled(false);
        component->SetIsPersistent(true);
        component->SetEnabled(true);
        // The position in this list is the number Attach() and Running() use: the first behaviour
        // added is 0, the second 1.
        m_Controller->GetStateMachineBehaviourList().push_back(PPtr<ScriptBehaviour>::FromInstanceID(component->GetInstanceID()));
        m_Assets.push_back(component);
        return component;
    }
    // The behaviours (indices into the list) of a state key.
    void Attach(uint32_t state, int32_t layer, std::vector<uint32_t> behaviours)
    {
        // Only collected here; Play() writes the description. It makes one range per entry and
        // merges nothing, so a key should be attached once with all its behaviours.
        m_Attached.push_back({StateKey{state, layer}, std::move(behaviours)});
    }
    void Play()
    {
        // The description lists its keys in ascending order, as stored.
        std::sort(m_Attached.begin(), m_Attached.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The indices of all keys go into one flat list, and each key gets a start and a count in
        // it. If the sorted keys hold {0, 1}, {2} and {0}, the list is 0, 1, 2, 0 and the ranges
        // are (0, 2), (2, 1) and (3, 1).
        StateMachineBehaviourVectorDescription& description = m_Controller->GetDescription();
        for (const auto& [key, behaviours] : m_Attached)
        {
            const uint32_t start = uint32_t(description.m_StateMachineBehaviourIndices.size());
            for (uint32_t b : behaviours)
                description.m_StateMachineBehaviourIndices.push_back(b);
            description.m_StateMachineBehaviourRanges.insert({key, StateRange{start, uint32_t(behaviours.size())}});
        }
        m_Playable = CreateAnimationPlayable<AnimatorControllerPlayable>(m_Heap);
        m_Playable->SetController(m_Controller);
        // Comes after SetController, because the running behaviours are made from the list of the
        // controller that is set.
        m_Playable->CreateBehaviours(m_Player);
        g_DropTarget = m_Playable;
    }
    // Returns what the sender returns: true when a behaviour was called, even if its hook threw,
    // and false when the message is unknown.
    bool Enter(int32_t layer, uint32_t message = kStateMachineMessageEnter)
    {
        Nuvra::AnimatorStateInfo info;
        // EXPECT and not ASSERT, because the ASSERT macros of gtest return without a value and so
        // do not compile in a function that returns bool. Tests that call this before any frame is
        // prepared see the state at time zero.
        EXPECT_TRUE(m_Playable->GetAnimatorStateInfo(layer, kCurrentAnimatorState, info));
        return SendStateMessage(m_Playable->GetBehaviourContext(), info, layer, message);
    }
    // Goes from the instance ID kept by the playable to the object. For an unshared behaviour that
    // is the clone, for a shared one the asset itself.
    ScriptBehaviour* Running(size_t index) const
    {
        PPtr<ScriptBehaviour> reference;
        reference.SetInstanceID(m_Playable->GetBehaviours()[index]);
        return reference;
    }

    AnimatorController* m_Controller = nullptr;
    RecordingDirectorPlayer* m_Player = nullptr;
    // The playable is created from this allocator and must be destroyed with the same one, as
    // TearDown does.
    Motivo::memory::MotivoAllocator m_Heap{kMemAnimation};
    AnimatorControllerPlayable* m_Playable = nullptr;
    std::vector<ScriptBehaviour*> m_Assets;
    std::vector<std::pair<StateKey, std::vector<uint32_t>>> m_Attached;
};

TEST_F(StateMachineBehaviourMessages, SharedBehavioursServeInPlaceAndUnsharedOnesAreClonedAndDestroyed)
{
    ScriptBehaviour* unshared = Behaviour(HookRecorder::VorpexClass(), 'u');
    ScriptBehaviour* shared = Behaviour(SharedHookRecorder::VorpexClass(), 's');
    Play();
    ASSERT_EQ(m_Playable->GetBehaviours().size(), 2u);
    ScriptBehaviour* clone = Running(0);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, unshared);
    EXPECT_EQ(clone->GetHideFlags(), 61u);
    EXPECT_EQ(m_Playable->GetBehaviours()[1], shared->GetInstanceID());
    // Saved now because the clone pointer must not be used once DestroyBehaviours has run. The ID
    // can still be looked up, and finding nothing proves the clone is gone.
    const int32_t cloneID = clone->GetInstanceID();

    m_Playable->DestroyBehaviours();
    EXPECT_TRUE(m_Playable->GetBehaviours().empty());
    EXPECT_EQ(FindInObjectIDMap(cloneID), nullptr);
    EXPECT_NE(FindInObjectIDMap(shared->GetInstanceID()), nullptr) << "a shared behaviour is never destroyed";
    EXPECT_NE(FindInObjectIDMap(unshared->GetInstanceID()), nullptr);
}

// Regression: the clone copied the behaviour's whole game object; with an
// animator of the same controller on it, each copy's animator cloned the
// behaviour again until the stack overflowed.
TEST_F(StateMachineBehaviourMessages, ABehaviourOnTheAnimatorsOwnObjectIsClonedAloneOnce)
{
    ScriptBehaviour* behaviour = Behaviour(HookRecorder::VorpexClass(), 'o');
    EngineString error;
    auto* animator =
        static_cast<Nuvra::Animator*>(m_GameObject->AddComponent(ClassIDs::Animator, nullptr, &error));
    ASSERT_NE(animator, nullptr) << error.c_str();
    animator->SetController(m_Controller);
    // Counted after the animator was added, so a component that cloning put on the original object
    // would change the number.
    const int components = m_GameObject->GetComponentCount();

    Play();
    ScriptBehaviour* clone = Running(0);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, behaviour);
    EXPECT_EQ(clone->GetGameObjectPtr(), nullptr) << "the behaviour is copied without its object";
    EXPECT_EQ(m_GameObject->GetComponentCount(), components);
    // The clone carries the field value that was set on the asset before Play().
    EXPECT_EQ(InstanceOf<HookRecorder>(clone)->name, 'o');
}

TEST_F(StateMachineBehaviourMessages, MessagesReachTheStateAndLayerTheyAreFor)
{
    Behaviour(HookRecorder::VorpexClass(), 'a');
    Behaviour(PlayableHookRecorder::VorpexClass(), 'b');
    Behaviour(HookRecorder::VorpexClass(), 'c');
    Attach(uint32_t(kIdleFullPath), 0, {0, 1});
    Attach(uint32_t(kIdleFullPath), 1, {2});
    // Behaviour 0 is listed under two keys, once for the state and once for the machine. The same
    // running object answers both, which is why "a" appears in two of the expected events.
    Attach(kMachinePath, 0, {0});
    Play();

    // The hooks record no "setup" themselves; the recorder puts it in front of events that arrive
    // before a frame has been run.
    EXPECT_TRUE(Enter(0));
    EXPECT_TRUE(Enter(1));
    EXPECT_TRUE(SendStateMachineMessage(m_Playable->GetBehaviourContext(), kMachinePath, 0,
                                        kStateMachineMessageMachineEnter));
    // The state info names the state by short name, path and full path and
    // carries its tag, so IsName and IsTag answer inside the hook.
    EXPECT_EQ(Events(), (Lines{"setup enter3 a layer 0 animator Idle Base.Idle Layer.Base.Idle tag t=0.00",
                               "setup enter4 b layer 0 playable",
                               "setup enter3 c layer 1 animator Idle Base.Idle Layer.Base.Idle tag t=0.00",
                               "setup machine enter2 a 4242"}));

    // No behaviours for the key: nothing looked up, nothing delivered.
    Events().clear();
    // Layer 1 runs the same machine, but kMachinePath was attached for layer 0 alone, so the key
    // with layer 1 has no range.
    EXPECT_FALSE(SendStateMachineMessage(m_Playable->GetBehaviourContext(), kMachinePath, 1,
                                         kStateMachineMessageMachineEnter));
    EXPECT_TRUE(Events().empty());
}

TEST_F(StateMachineBehaviourMessages, AnUnknownMessageWarnsOncePerBehaviour)
{
    Behaviour(HookRecorder::VorpexClass(), 'a');
    Behaviour(HookRecorder::VorpexClass(), 'b');
    Attach(uint32_t(kIdleFullPath), 0, {0, 1});
    Play();
    LogCapture log;
    EXPECT_FALSE(Enter(0, 3));
    // Both attached behaviours produce a warning, so the message is judged per behaviour and the
    // first failure does not end the loop.
    ASSERT_EQ(log.Entries().size(), 2u);
    for (const LogCapture::Entry& entry : log.Entries())
    {
        EXPECT_EQ(entry.m_Message, "Unknow Message ID: 3");
        EXPECT_EQ(entry.m_Mode & kLogModeWarning, uint32_t(kLogModeWarning));
        // The warning is tied to the player, not to the behaviour that could not be called.
        EXPECT_EQ(entry.m_InstanceID, m_Player->GetInstanceID());
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(StateMachineBehaviourMessages, AnExceptionIsLoggedAndTheNextBehaviourStillRuns)
{
    Behaviour(ThrowingHook::VorpexClass(), 't');
    Behaviour(HookRecorder::VorpexClass(), 'a');
    Attach(uint32_t(kIdleFullPath), 0, {0, 1});
    Play();
    LogCapture log;
    EXPECT_TRUE(Enter(0));
    ASSERT_EQ(Events().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The rest of the event is checked in the delivery test.
    EXPECT_EQ(Events()[0].rfind("setup enter3 a", 0), 0u);
    bool logged = false;
    // The exception must name the running clone and not the asset it came from. The search accepts
    // further entries in the log, since the test makes no claim about them.
    for (const LogCapture::Entry& entry : log.Entries())
        logged = logged || (entry.m_Message.find("hook failed") != std::string::npos &&
                            entry.m_InstanceID == Running(0)->GetInstanceID());
    EXPECT_TRUE(logged);
}

TEST_F(StateMachineBehaviourMessages, ABehaviourThatDropsTheControllerStopsTheRest)
{
    Behaviour(ControllerDropper::VorpexClass(), 'd');
    Behaviour(HookRecorder::VorpexClass(), 'a');
    Attach(uint32_t(kIdleFullPath), 0, {0, 1});
    Play();
    // Sends the message directly instead of through Enter(), because the test makes no claim about
    // the return value once the controller is dropped in mid-delivery.
    Nuvra::AnimatorStateInfo info;
    ASSERT_TRUE(m_Playable->GetAnimatorStateInfo(0, kCurrentAnimatorState, info));
    SendStateMessage(m_Playable->GetBehaviourContext(), info, 0, kStateMachineMessageEnter);
    // Behaviour "a" comes second in the same range, so its missing event shows that delivery
    // stopped after the first hook.
    EXPECT_EQ(Events(), (Lines{"setup drop d"}));
    EXPECT_FALSE(m_Playable->IsValid());
}

TEST_F(StateMachineBehaviourMessages, ABehaviourReplacingTheControllerMidEvaluationStopsIt)
{
    // The replacement: one layer, one state.
    g_Replacement = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    {
        ControllerBuilder builder(g_Replacement->GetBlobAllocator());
        StateMachineBuilder machine(g_Replacement->GetBlobAllocator());
        machine.State(900, {});
        builder.Layer(builder.Machine(machine.Build()));
        g_Replacement->SetControllerConstant(builder.Build(), 0);
    }
    Behaviour(ControllerReplacer::VorpexClass(), 'r');
    Attach(kMachinePath, 0, {0});
    Play();
    PlayableFrameInfo frame;
    frame.m_FrameCounter = 1;
    frame.m_Time = 0.3;
    // Reaches 0.3, short of the exit time, so no selector is entered and nothing is recorded.
    m_Playable->PrepareFrame(frame);
    ASSERT_TRUE(Events().empty());
    // Regression: the new records passed as valid while the evaluation went
    // on writing the released ones (ASan reports the write).
    frame.m_FrameCounter = 2;
    // The step from 0.3 to 0.6 passes the exit time. Idle leaves through the selector, the machine
    // hook runs, and the controller is swapped within this call.
    frame.m_PreviousTime = 0.3;
    frame.m_Time = 0.6;
    m_Playable->PrepareFrame(frame);
    EXPECT_EQ(Events(), (Lines{"setup replace r"}));
    EXPECT_EQ(m_Playable->GetController(), g_Replacement);
    ASSERT_TRUE(m_Playable->IsValid());
    // Index 0 is the replacement's single state. Together with the check below, it shows that
    // neither the old target state 1 nor the old transition was written into the new memory.
    EXPECT_EQ(m_Playable->GetStateMachineMemory(0)->m_CurrentStateIndex, 0u);
    EXPECT_FALSE(m_Playable->IsInTransition(0));
    // The replacement runs from the next frame on.
    frame.m_FrameCounter = 3;
    frame.m_PreviousTime = 0.6;
    frame.m_Time = 0.9;
    m_Playable->PrepareFrame(frame);
    // The third frame advances by 0.9 - 0.6 = 0.3. Had the replacement already taken part in the
    // second frame, another 0.3 would have been added and the value would be 0.6.
    EXPECT_FLOAT_EQ(m_Playable->GetStateMachineMemory(0)->m_CurrentStatePreviousTime, 0.3f);
    // The test made the replacement and destroys it itself, as TearDown knows only m_Controller.
    // The playable has to let go of it first.
    m_Playable->SetController(nullptr);
    DestroySingleObject(g_Replacement);
}

TEST_F(StateMachineBehaviourMessages, AHookOfTheWrongParameterCountIsRefused)
{
    ScriptClassCache* cache = FindOrBuildScriptClassCache(WrongHook::VorpexClass(), nullptr);
    ASSERT_NE(cache, nullptr);
    cache->Retain();
    // WrongHook inherits an OnStateEnter with a fitting parameter list, yet the result is null:
    // the lookup stops at the nearest method of that name and does not fall back on the base
    // class.
    EXPECT_EQ(cache->GetMethod(kScriptMethodOnStateEnter), nullptr);
    // The slot just before the machine exit hook. It is filled by the method inherited from
    // HookRecorder, so refusing one hook leaves the others of the class in place.
    EXPECT_NE(cache->GetMethod(kScriptMethodOnStateMachineExit - 1), nullptr) << "the plain machine enter hook";
    cache->Release();
}
} // namespace
} // namespace Nuvra::Testing
