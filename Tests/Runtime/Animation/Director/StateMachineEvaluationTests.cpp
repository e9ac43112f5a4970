// State machine evaluation through the controller playable: exit times,
// conditions and triggers, interruption rules, transition timing, goto
// requests, selector walks and the playables the transitions leave in the
// motion-set mixers.

#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/StateMachineEvaluation.h"
#include "Tests/Runtime/Animation/Director/ControllerPlayableTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// The second trigger of the trigger test is kTrigger + 1, so 211 has to stay free as well.
constexpr uint32_t kB1 = 201, kB2 = 202, kB3 = 203, kTrigger = 210, kSpeed = 220;
constexpr float kNoTime = -std::numeric_limits<float>::infinity();

TEST(StateMachineExitTime, CrossingsOfTheExitTime)
{
    struct Case
    {
        // Times are in state lengths, with whole cycles counted: 2.85 is 85% through the third
        // cycle. m_Remaining is how far the current time lies past the crossing, as in 3.05 - 2.9
        // = 0.15.
        float m_Previous, m_Current, m_Exit;
        bool m_Fires;
        float m_Remaining;
    };
    const Case cases[] = {
        {0.80f, 0.95f, 0.9f, true, 0.05f},
        {2.85f, 3.05f, 0.9f, true, 0.15f}, // every cycle: crosses 2.9
        {3.90f, 4.10f, 0.02f, true, 0.08f},
        {0.95f, 1.05f, 0.02f, true, 0.03f}, // wrapped from 0.95 to 0.05
        {0.20f, 0.30f, 0.9f, false, 0.0f},
        {1.40f, 1.60f, 1.5f, true, 0.10f},
        {2.40f, 2.60f, 1.5f, false, 0.0f}, // above 1: only the time itself
    };
    TransitionConstant transition;
    transition.m_HasExitTime = true;
    for (const Case& c : cases)
    {
        transition.m_ExitTime = c.m_Exit;
        // Starts at a value that no case expects, and is compared only when the transition fires.
        float remaining = -1.0f;
        EXPECT_EQ(EvaluateTransition(transition, c.m_Previous, c.m_Current, nullptr, nullptr, remaining), c.m_Fires)
            << c.m_Previous << " -> " << c.m_Current << " exit " << c.m_Exit;
        if (c.m_Fires)
        {
            EXPECT_NEAR(remaining, c.m_Remaining, 1e-5f);
        }
    }
    // Without an exit time and without conditions nothing ever fires.
    TransitionConstant never;
    // This transition has no conditions, so the null value pointers are never needed. The long
    // span from 0 to 100 shows that time alone cannot fire it.
    float remaining = 0.0f;
    EXPECT_FALSE(EvaluateTransition(never, 0.0f, 100.0f, nullptr, nullptr, remaining));
}

TEST(StateMachineConditions, ModesByParameterType)
{
    memory::ChainedAllocator blob;
    ControllerBuilder builder(blob);
    builder.Bool(1, true);
    builder.Int(2, 3);
    builder.Float(3, 0.5f);
    ControllerConstant* constant = builder.Build();
    struct Case
    {
        uint32_t m_Mode, m_Parameter;
        float m_Threshold;
        bool m_Passes;
    };
    // Parameter 1 is a bool, 2 the int 3 and 3 the float 0.5. The modes depend on the type:
    // "greater" fails on the bool, "if" fails on the int although it is not zero, and "equals"
    // fails on the float although 0.5 equals the threshold. Raw mode 5 fails even for 3 against 3,
    // and so does parameter 99, which was never added.
    const Case cases[] = {{kConditionIf, 1, 0, true},         {kConditionIfNot, 1, 0, false},
                          {kConditionGreater, 1, 0, false},   {kConditionGreater, 2, 2.5f, true},
                          {kConditionLess, 2, 2.5f, false},   {kConditionEquals, 2, 3.0f, true},
                          {kConditionNotEqual, 2, 3.0f, false}, {kConditionIf, 2, 0, false},
                          {kConditionGreater, 3, 0.25f, true}, {kConditionEquals, 3, 0.5f, false},
                          {5, 2, 3.0f, false},                {kConditionIf, 99, 0, false}};
    for (const Case& c : cases)
    {
        ConditionConstant condition{c.m_Mode, c.m_Parameter, c.m_Threshold};
        EXPECT_EQ(EvaluateCondition(condition, constant->m_Values.Get(), constant->m_DefaultValues.Get()), c.m_Passes)
            << "mode " << c.m_Mode << " parameter " << c.m_Parameter;
    }
}

// Fixture for tests that describe a small machine, start it and advance it frame by frame. States,
// parameters and transitions are described first, Finish() builds them and starts the playable,
// and after that a test only sets parameters, sends goto requests and steps.
class StateMachineScenario : public ControllerPlayableTest
{
protected:
    // States 0 .. count - 1, each playing its own 1 s clip.
    void States(uint32_t count)
    {
        // State i gets the name hash 1000 + 10 * i, so a goto request with 1010 means state 1. Its
        // full path hash is 2 higher, for example 1002 for state 0.
        for (uint32_t i = 0; i < count; ++i)
            Machine().State(1000 + 10 * i, {LeafTree(Clip())});
    }
    void Finish()
    {
        // The machine is built here, so its states and transitions have to be complete before this
        // call.
        Builder().Layer(Builder().Machine(Machine().Build()));
        Start();
    }
    // A failed ASSERT in a helper leaves only the helper; the calling test is marked as failed but
    // runs on.
    void SetBool(uint32_t id, bool value) { ASSERT_EQ(m_Playable->SetBool(id, &value), kParameterDone); }
    bool GetBool(uint32_t id) const
    {
        // The result of the call is not checked, so a parameter that cannot be read comes back as
        // false. Triggers are read this way too.
        bool value = false;
        m_Playable->GetBool(id, &value);
        return value;
    }
    // During a transition input 0 belongs to the state being left, or to the pose that replaces
    // it, and input 1 to the destination.
    AnimationPlayable* MixerInput(int32_t index) const { return LayerInput()->GetAnimationInput(index); }
};

TEST_F(StateMachineScenario, AnExitTimeStartsTheTransitionAndCarriesThePendingTime)
{
    States(2);
    TransitionConstant& toOne = Machine().Transition(0, 1);
    toOne.m_HasExitTime = true;
    toOne.m_ExitTime = 0.9f;
    toOne.m_TransitionDuration = 0.5f;
    Finish();

    struct Frame
    {
        uint32_t m_Current;
        bool m_InTransition;
        float m_CurrentTime;
        // m_Exit follows the state on input 0 and m_Enter the destination. State 0 therefore reads
        // kStateCodeEnter, 28 and kStateCodeExit down the m_Exit column, while state 1 shows
        // kStateCodeEnter and 28 under m_Enter and moves to the m_Exit column in frame 4, once it
        // is the only state.
        StateCode m_Enter, m_Exit;
        float m_Weight0, m_Weight1;
    };
    // 1 s states at 0.5 s per frame: the exit time passes in frame 2 with
    // 0.1 left, which both the blend (0.1 / 0.5) and the next state start
    // with; frame 3 advances the blend by 0.5 / 0.5 and finishes it.
    const Frame frames[] = {
        {0, false, 0.5f, kStateCodeIdle, kStateCodeEnter, 1.0f, 1.0f},
        {0, true, 1.0f, kStateCodeEnter, StateCode(28), 0.8f, 0.2f},
        {1, false, 0.6f, StateCode(28), kStateCodeExit, 0.0f, 1.0f},
        {1, false, 1.1f, kStateCodeIdle, StateCode(28), 1.0f, 1.0f},
    };
    int n = 0;
    for (const Frame& f : frames)
    {
        Step(0.5f);
        ++n;
        EXPECT_EQ(Memory().m_CurrentStateIndex, f.m_Current) << "frame " << n;
        EXPECT_EQ(Memory().m_InTransition, f.m_InTransition) << "frame " << n;
        // Read after the step, this field holds the time the frame has just reached. In frame 3
        // the new current state stands at 0.1 + 0.5 = 0.6.
        EXPECT_NEAR(Memory().m_CurrentStatePreviousTime, f.m_CurrentTime, 1e-5f) << "frame " << n;
        EXPECT_EQ(Output().m_EnterCode, f.m_Enter) << "frame " << n;
        EXPECT_EQ(Output().m_ExitCode, f.m_Exit) << "frame " << n;
        // In frame 3 the transition is already over but the weights still show the finished blend,
        // 0 and 1. Input 0 is back at weight 1 only in frame 4.
        EXPECT_FLOAT_EQ(LayerInput()->GetInputWeight(0), f.m_Weight0) << "frame " << n;
        EXPECT_FLOAT_EQ(LayerInput()->GetInputWeight(1), f.m_Weight1) << "frame " << n;
        if (n == 2)
        {
            EXPECT_NEAR(Memory().m_NextStatePreviousTime, 0.1f, 1e-5f);
        }
    }
    EXPECT_EQ(Memory().m_ExitStateIndex, 0u);
}

TEST_F(StateMachineScenario, ASelfTransitionIsRefusedOnlyWhileIdle)
{
    States(2);
    Builder().Bool(kB1, false);
    Builder().Bool(kB2, false);
    TransitionConstant& toOne = Machine().Transition(0, 1);
    Machine().Condition(toOne, kConditionIf, kB1);
    // At 0.1 s per step a duration of 10 keeps the blend far from its end, so it is still running
    // when the self-transition is tried.
    toOne.m_TransitionDuration = 10.0f;
    toOne.m_InterruptionSource = kInterruptionSource;
    // The self-transition is listed after this one. With ordered interruption it would not be let
    // in.
    toOne.m_OrderedInterruption = false;
    TransitionConstant& toSelf = Machine().Transition(0, 0);
    Machine().Condition(toSelf, kConditionIf, kB2);
    toSelf.m_TransitionDuration = 10.0f;
    Finish();

    // Stays true for the rest of the test. What changes below is whether a transition is running,
    // not the condition of the self-transition.
    SetBool(kB2, true);
    Step(0.1f);
    Step(0.1f);
    EXPECT_FALSE(Memory().m_InTransition);

    // State 0 is still idle, so the self-transition is passed over again although its condition
    // holds, and 0 -> 1 starts.
    SetBool(kB1, true);
    Step(0.1f);
    EXPECT_EQ(Memory().m_NextStateIndex, 1u);
    // With b1 off, only the self-transition can still pass its condition in the next step.
    SetBool(kB1, false);
    // Now a transition runs: the same self-transition interrupts it, and
    // the interrupted blend is frozen into a pose playable on input 0.
    Step(0.1f);
    EXPECT_TRUE(Memory().m_InTransition);
    EXPECT_TRUE(Memory().m_InInterruptedTransition);
    EXPECT_TRUE(Output().m_Interrupted);
    EXPECT_EQ(Memory().m_NextStateIndex, 0u);
    auto* pose = dynamic_cast<AnimationPosePlayable*>(MixerInput(0));
    ASSERT_NE(pose, nullptr);
    // Still 1 after the step: evaluating the machine only asks for the pose, and the capture
    // itself has not happened yet.
    EXPECT_EQ(pose->m_CapturePending, 1);
    // State 0 is now the destination, so it has a mixer of its own on input 1 beside the frozen
    // pose.
    EXPECT_NE(dynamic_cast<AnimationMixerPlayable*>(MixerInput(1)), nullptr);
}

TEST_F(StateMachineScenario, OnlyStartedTransitionsAndTakenSelectorsConsumeTriggers)
{
    States(3);
    Builder().Trigger(kTrigger);
    Builder().Trigger(kTrigger + 1);
    Builder().Bool(kB1, false);
    // 0 -> 1 needs the trigger and b1; 1 -> selector -> 2 needs trigger 2.
    TransitionConstant& toOne = Machine().Transition(0, 1);
    Machine().Condition(toOne, kConditionIf, kTrigger);
    Machine().Condition(toOne, kConditionIf, kB1);
    // The returned index stands in for a state index as the destination of a transition. The first
    // argument makes this an entry selector; the tests that follow such a walk read 2 in the
    // transition type for true and 4 for false.
    const uint32_t selector = Machine().Selector(true, 777);
    Machine().SelectorTransition(selector, 2, {{kConditionIf, kTrigger + 1}});
    // Leaving state 1 needs b2, and going on from the selector needs the second trigger. The two
    // are tested on different transitions, so the test covers a trigger that only the selector's
    // own transition reads.
    TransitionConstant& toSelector = Machine().Transition(1, selector);
    Machine().Condition(toSelector, kConditionIf, kB2);
    Builder().Bool(kB2, false);
    Finish();

    // b1 is still false, so 0 -> 1 tests this trigger, fails on its other condition and must leave
    // the trigger set for a later frame.
    ASSERT_EQ(m_Playable->SetTrigger(kTrigger), kParameterDone);
    Step(0.1f);
    EXPECT_TRUE(GetBool(kTrigger)) << "tested by a transition that failed";
    SetBool(kB1, true);
    Step(0.1f);
    EXPECT_FALSE(GetBool(kTrigger)) << "consumed by the transition that started";
    EXPECT_EQ(Memory().m_NextStateIndex, 1u);
    Step(0.1f); // duration 0: finished

    ASSERT_EQ(m_Playable->SetTrigger(kTrigger + 1), kParameterDone);
    SetBool(kB2, true);
    Step(0.1f);
    EXPECT_EQ(Memory().m_NextStateIndex, 2u);
    EXPECT_EQ(Memory().m_TransitionType, 1u | 2u); // through an entry selector
    EXPECT_FALSE(GetBool(kTrigger + 1)) << "consumed by the selector transition taken";
}

TEST_F(StateMachineScenario, ASelectorWalkWithNoPassingTransitionLandsOnStateZero)
{
    States(3);
    Builder().Bool(kB1, false);
    const uint32_t selector = Machine().Selector(false, 778);
    // The selector's only way out needs b1, which stays false throughout the test, so the walk
    // finds no transition to take.
    Machine().SelectorTransition(selector, 2, {{kConditionIf, kB1}});
    TransitionConstant& out = Machine().Transition(1, selector);
    out.m_HasExitTime = true;
    out.m_ExitTime = 0.5f;
    Finish();
    // State 0 has no transitions here, so the goto request is what brings the machine to state 1.
    ASSERT_TRUE(m_Playable->GotoState(0, 1010, 0.0f, 0.0f, 0.0f)); // by name: state 1
    Step(0.25f);
    EXPECT_EQ(Memory().m_CurrentStateIndex, 1u);
    // Half a second is half of the 1 s state, enough to reach the exit time of 0.5 even from time
    // 0.
    Step(0.5f);
    // State 0 is the fallback. The selector's own target, state 2, is not taken because its
    // condition failed.
    EXPECT_EQ(Memory().m_NextStateIndex, 0u);
    EXPECT_EQ(Memory().m_TransitionType, 1u | 4u);
}

TEST_F(StateMachineScenario, ACycleOfSelectorsResolvesToStateZeroWithOneError)
{
    States(2);
    Builder().Bool(kB1, false);
    const uint32_t first = Machine().Selector(true, 1);
    const uint32_t second = Machine().Selector(true, 2);
    // An empty condition list lets a selector transition pass, so these two lead from first to
    // second and back without end.
    Machine().SelectorTransition(first, second, {});
    Machine().SelectorTransition(second, first, {});
    TransitionConstant& enter = Machine().Transition(1, first);
    Machine().Condition(enter, kConditionIf, kB1);
    Finish();
    ASSERT_TRUE(m_Playable->GotoState(0, 1010, 0.0f, 0.0f, 0.0f));
    Step(0.1f);
    // Capturing starts only now, so the entries counted below come from the step that walks the
    // circle and not from the setup.
    LogCapture log;
    // Regression: the walk used to follow the circle forever.
    SetBool(kB1, true);
    Step(0.1f);
    EXPECT_EQ(Memory().m_NextStateIndex, 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Mode & kLogModeError, uint32_t(kLogModeError));
}

TEST_F(StateMachineScenario, InterruptionSourcesChooseWhichListsMayInterrupt)
{
    struct Case
    {
        uint32_t m_Source;
        uint32_t m_Next;
    };
    // Running 0 -> 1; state 0 offers 0 -> 2 and state 1 offers 1 -> 3, both
    // on b2: the list tested first wins.
    const Case cases[] = {{kInterruptionNone, 1}, {kInterruptionSource, 2}, {kInterruptionDestination, 3},
                          {kInterruptionSourceThenDestination, 2}, {kInterruptionDestinationThenSource, 3},
                          {9, 1}};
    for (const Case& c : cases)
    {
        // Each case needs a machine of its own, because the interruption source is part of the
        // constant that Finish() builds.
        Reset();
        States(4);
        Builder().Bool(kB1, false);
        Builder().Bool(kB2, false);
        TransitionConstant& running = Machine().Transition(0, 1);
        Machine().Condition(running, kConditionIf, kB1);
        running.m_TransitionDuration = 10.0f;
        running.m_InterruptionSource = InterruptionSource(c.m_Source);
        // 0 -> 2 is listed after the running transition, so ordered interruption would keep it out
        // and hide the effect of the source.
        running.m_OrderedInterruption = false;
        // Both addresses are taken before either transition is filled in, so adding the second
        // must not move the first.
        for (TransitionConstant* offered : {&Machine().Transition(0, 2), &Machine().Transition(1, 3)})
        {
            Machine().Condition(*offered, kConditionIf, kB2);
            offered->m_TransitionDuration = 10.0f;
        }
        Finish();
        SetBool(kB1, true);
        Step(0.1f);
        // Turned off before b2 goes on, so the next step can only be decided by the two offered
        // transitions.
        SetBool(kB1, false);
        SetBool(kB2, true);
        Step(0.1f);
        EXPECT_EQ(Memory().m_NextStateIndex, c.m_Next) << "source " << c.m_Source;
        // The flag has to agree with the destination: set when state 2 or 3 took over, clear when
        // 0 -> 1 went on.
        EXPECT_EQ(Memory().m_InInterruptedTransition, c.m_Next != 1) << "source " << c.m_Source;
    }
}

TEST_F(StateMachineScenario, AnOrderedInterruptionLetsOnlyEarlierTransitionsIn)
{
    struct Case
    {
        uint32_t m_Parameter;
        uint32_t m_Next;
    };
    // State 0 lists 0 -> 2 (b2), 0 -> 1 (b1, the running one), 0 -> 3 (b3).
    for (const Case& c : {Case{kB3, 1}, Case{kB2, 2}})
    {
        Reset();
        States(4);
        for (uint32_t id : {kB1, kB2, kB3})
            Builder().Bool(id, false);
        // The order of the Transition() calls sets the priorities: this one gets index 0, the
        // running one 1 and 0 -> 3 gets 2.
        Machine().Condition(Machine().Transition(0, 2), kConditionIf, kB2);
        TransitionConstant& running = Machine().Transition(0, 1);
        Machine().Condition(running, kConditionIf, kB1);
        running.m_TransitionDuration = 10.0f;
        running.m_InterruptionSource = kInterruptionSource;
        running.m_OrderedInterruption = true;
        Machine().Condition(Machine().Transition(0, 3), kConditionIf, kB3);
        Finish();
        SetBool(kB1, true);
        Step(0.1f);
        // Ordering is judged by this index, so the test first makes sure that the running
        // transition is the second in the list.
        ASSERT_EQ(Memory().m_TransitionIndex, 1);
        SetBool(kB1, false);
        SetBool(c.m_Parameter, true);
        Step(0.1f);
        EXPECT_EQ(Memory().m_NextStateIndex, c.m_Next) << "parameter " << c.m_Parameter;
    }
}

TEST_F(StateMachineScenario, TransitionTiming)
{
    struct Case
    {
        float m_StateLength;
        float m_Duration;
        bool m_Fixed;
        int m_FramesToFinish; // frames after the one that starts it, at 0.125 s
    };
    // Duration 0 finishes in the frame it starts; 0.25 s fixed takes two
    // frames whatever the state's length; 0.25 of a 2 s state takes four.
    const Case cases[] = {{1.0f, 0.0f, false, 0}, {4.0f, 0.25f, true, 2}, {0.5f, 0.25f, true, 2},
                          {2.0f, 0.25f, false, 4}};
    for (const Case& c : cases)
    {
        Reset();
        Machine().State(1000, {LeafTree(Clip(c.m_StateLength))});
        Machine().State(1010, {LeafTree(Clip())});
        Builder().Bool(kB1, false);
        TransitionConstant& go = Machine().Transition(0, 1);
        Machine().Condition(go, kConditionIf, kB1);
        go.m_TransitionDuration = c.m_Duration;
        go.m_HasFixedDuration = c.m_Fixed;
        Finish();
        Step(0.125f);
        SetBool(kB1, true);
        // A transition started by a condition alone has no time left over from a crossing, so the
        // blend begins at 0 in this frame and the frames counted below cover its whole duration.
        Step(0.125f);
        SetBool(kB1, false);
        int frames = 0;
        // The limit of 10 turns a blend that never ends into a failed comparison instead of a
        // hanging test.
        while (Memory().m_InTransition && frames < 10)
        {
            Step(0.125f);
            ++frames;
        }
        EXPECT_EQ(frames, c.m_FramesToFinish) << "length " << c.m_StateLength << " duration " << c.m_Duration;
        EXPECT_EQ(Memory().m_CurrentStateIndex, 1u);
    }
}

TEST_F(StateMachineScenario, AStateAtSpeedZeroHasNoEndAndLeavesNoPendingTime)
{
    StateConstant& still = Machine().State(1000, {LeafTree(Clip())});
    // A state that does not advance has an infinite duration, and its time stays at 0 however long
    // it is stepped.
    still.m_Speed = 0.0f;
    Machine().State(1010, {LeafTree(Clip())});
    Builder().Bool(kB1, false);
    TransitionConstant& go = Machine().Transition(0, 1);
    Machine().Condition(go, kConditionIf, kB1);
    go.m_TransitionDuration = 1.0f;
    // A relative duration would be measured against the infinite length of the source state. A
    // fixed one gives the blend a real second to run.
    go.m_HasFixedDuration = true;
    go.m_TransitionOffset = 0.25f;
    Finish();
    Step(0.5f);
    EXPECT_TRUE(std::isinf(Memory().m_CurrentStateDuration));
    EXPECT_EQ(Memory().m_CurrentStatePreviousTime, 0.0f);
    SetBool(kB1, true);
    Step(0.5f);
    // The test stops here if no transition started, because the destination's time would then mean
    // nothing. Multiplying 0 by the infinite duration gives NaN, so leftover time worked out that
    // way would spoil the offset compared below.
    ASSERT_TRUE(Memory().m_InTransition);
    // The destination starts exactly at its offset.
    EXPECT_FLOAT_EQ(Memory().m_NextStatePreviousTime, 0.25f);
}

TEST_F(StateMachineScenario, GotoRequestsFindStatesByAnyHashAndWaitForUnknownOnes)
{
    States(3);
    Finish();
    Step(0.25f);
    // 1020 is state 2's name hash; its full path is 1022.
    ASSERT_TRUE(m_Playable->GotoState(0, 1020, 0.5f, 0.0f, 0.0f));
    // The request takes effect in this step. The state lands exactly on the requested 0.5, without
    // the 0.25 s of the step on top, and with no duration it gets there without a transition.
    Step(0.25f);
    EXPECT_EQ(Memory().m_CurrentStateIndex, 2u);
    EXPECT_FALSE(Memory().m_InTransition);
    EXPECT_NEAR(Memory().m_CurrentStatePreviousTime, 0.5f, 1e-6f);

    // No state has this hash, yet the call returns true: the result says that the request was
    // taken, not that the state exists.
    ASSERT_TRUE(m_Playable->GotoState(0, 0xBADu, 0.0f, 0.0f, 0.0f));
    // Several steps show that the request is neither dropped nor applied to some other state after
    // a while.
    for (int i = 0; i < 3; ++i)
        Step(0.25f);
    EXPECT_TRUE(Memory().m_ActiveGotoState) << "an unknown state stays pending";
    EXPECT_EQ(Memory().m_CurrentStateIndex, 2u);
}

TEST_F(StateMachineScenario, ClipPlayablesFollowTheStateTimeAndCodes)
{
    States(1);
    // A leaf whose clip is past the controller's list gets an empty playable.
    BlendTreeBuilder pastList(m_Controller->GetBlobAllocator());
    // Leaf index 40 lies past the end of the controller's clip list.
    pastList.Leaf(40);
    Machine().State(2000, {pastList.Build()});
    Finish();
    Step(0.25f);
    // The path down to a clip is the layer's input 0, which is the mixer of the current state, and
    // then that mixer's input for the leaf.
    auto* stateMixer = MixerInput(0);
    ASSERT_NE(stateMixer, nullptr);
    auto* clip = dynamic_cast<AnimationClipPlayable*>(stateMixer->GetAnimationInput(0));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_Clip, m_Clips[0]);
    EXPECT_EQ(clip->GetPlayState(), 0) << "the state machine drives its time";
    EXPECT_EQ(clip->m_EventFlags, int32_t(kStateCodeEnter));
    EXPECT_FLOAT_EQ(clip->m_ClipTime, 0.25f);
    EXPECT_EQ(clip->m_StateInfo.m_FullPathHash, 1002u);
    Step(0.25f);
    // 28 is the code for a state that simply goes on playing, the same value the exit time test
    // sees after its first frame.
    EXPECT_EQ(clip->m_EventFlags, 28);
    EXPECT_FLOAT_EQ(clip->m_ClipTime, 0.5f);
    // The previous time is the one the last frame reached, so the two values enclose the span from
    // 0.25 to 0.5 that this frame played.
    EXPECT_FLOAT_EQ(clip->m_PreviousClipTime, 0.25f);

    ASSERT_TRUE(m_Playable->GotoState(0, 2000, 0.0f, 0.0f, 0.0f));
    Step(0.25f);
    Step(0.25f);
    ASSERT_EQ(Memory().m_CurrentStateIndex, 1u);
    // Looked up again, because stateMixer above was read while state 0 was current.
    auto* empty = dynamic_cast<AnimationClipPlayable*>(MixerInput(0)->GetAnimationInput(0));
    // The playable itself still exists for the missing clip; only its m_Clip is null.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_Clip, nullptr);
}

TEST_F(StateMachineScenario, PendingMessagesFollowTheStatesRoles)
{
    States(2);
    Builder().Bool(kB1, false);
    TransitionConstant& go = Machine().Transition(0, 1);
    Machine().Condition(go, kConditionIf, kB1);
    Finish();
    // A reference into the playable, so it shows what each later step writes and can also be used
    // to clear the slots.
    StateMachinePendingMessages& pending = *m_Playable->GetPendingMessages(0);
    Step(0.25f);
    EXPECT_EQ(pending.m_Slots[kPendingCurrentState].m_StateIndex, 0);
    // The first frame of a state brings the enter message together with the update, move and IK
    // messages, not in place of them.
    EXPECT_EQ(pending.m_Slots[kPendingCurrentState].m_Messages,
              uint32_t(kStateMachineMessageEnter | kStateMachineMessageUpdate | kStateMachineMessageMove |
                       kStateMachineMessageIK));
    // Cleared by hand so that the bits read after the next step come from that step alone.
    pending = StateMachinePendingMessages();
    SetBool(kB1, true);
    Step(0.25f); // duration 0: starts and finishes
    // The transition is over within the step, so state 0 is already in the exited slot and state 1
    // in the current one. Single bits are tested here because a slot may hold other messages as
    // well.
    EXPECT_EQ(pending.m_Slots[kPendingExitedState].m_StateIndex, 0);
    EXPECT_NE(pending.m_Slots[kPendingExitedState].m_Messages & kStateMachineMessageExit, 0u);
    EXPECT_EQ(pending.m_Slots[kPendingCurrentState].m_StateIndex, 1);
    EXPECT_NE(pending.m_Slots[kPendingCurrentState].m_Messages & kStateMachineMessageEnter, 0u);
}
} // namespace
} // namespace Nuvra::Testing
