// The controller playable's own operations: parameter access and its
// result codes, consumed triggers, layer weights, goto-state requests and
// their refusals, state queries, and a controller replaced under it.

#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Tests/Runtime/Animation/Director/ControllerPlayableTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <limits>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// Parameter 7 is driven by the clips' one curve (an Animator float binding).
constexpr uint32_t kCurveDriven = 7, kFloat = 301, kBool = 302, kInt = 303, kTrigger = 304, kOther = 305;
constexpr float kNoTime = -std::numeric_limits<float>::infinity();

class ControllerPlayable : public ControllerPlayableTest
{
protected:
    // Two states on one machine, two layers over it unless told otherwise.
    void Basic(bool awake = false)
    {
        Builder().Float(kCurveDriven, 0.0f);
        Builder().Float(kFloat, 0.5f);
        Builder().Bool(kBool, false);
        Builder().Int(kInt, 3);
        Builder().Trigger(kTrigger);
        Builder().Trigger(kOther);
        Machine().State(1000, {LeafTree(Clip())});
        Machine().State(1010, {LeafTree(Clip())});
        TransitionConstant& go = Machine().Transition(0, 1);
        Machine().Condition(go, kConditionIf, kTrigger);
        go.m_TransitionDuration = 10.0f;
        const uint32_t machine = Builder().Machine(Machine().Build());
        Builder().Layer(machine, 0, 0.3f);
        Builder().Layer(machine, 0, 0.5f);
        Start();
        if (awake)
        {
            m_Controller->AwakeAfterLoad(kAwakeLoadedFromFile);
            ASSERT_NE(m_Controller->GetAnimationSetBindings(), nullptr);
        }
    }
    std::vector<std::string> Warnings(const LogCapture& log) const
    {
        std::vector<std::string> found;
        for (const LogCapture::Entry& entry : log.Entries())
            found.push_back(entry.m_Message);
        return found;
    }
};

TEST_F(ControllerPlayable, ParameterAccessAnswersResultCodes)
{
    Basic(true);
    float f = 9.0f;
    bool b = true;
    int32_t i = 9;
    EXPECT_EQ(m_Playable->SetTrigger(kBool), kParameterDone); // a bool takes a trigger's set
    EXPECT_EQ(m_Playable->GetBool(kBool, &b), kParameterDone);
    EXPECT_TRUE(b);
    EXPECT_EQ(m_Playable->SetBool(kFloat, &b), kParameterTypeMismatch);
    EXPECT_EQ(m_Playable->GetInteger(kFloat, &i), kParameterTypeMismatch);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(m_Playable->GetFloat(999, &f), kParameterNotFound);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(m_Playable->GetInteger(kInt, &i), kParameterDone);
    EXPECT_EQ(i, 3);

    // A curve drives it: scripts cannot set it, but may read it.
    const float value = 4.0f;
    EXPECT_EQ(m_Playable->SetFloat(kCurveDriven, &value), kParameterCurveDriven);
    EXPECT_EQ(m_Playable->GetFloat(kCurveDriven, &f), kParameterDone);
    EXPECT_EQ(f, 0.0f);

    // Without a controller every query is refused as not valid.
    m_Playable->SetController(nullptr);
    EXPECT_EQ(m_Playable->GetFloat(kFloat, &f), kParameterNotValid);
    EXPECT_EQ(m_Playable->SetTrigger(kTrigger), kParameterNotValid);
    EXPECT_FALSE(m_Playable->IsValid());
    EXPECT_EQ(m_Playable->GetLayerCount(), 0);
}

TEST_F(ControllerPlayable, ATriggerIsResetOnlyWhenATransitionConsumedIt)
{
    Basic();
    ASSERT_EQ(m_Playable->SetTrigger(kTrigger), kParameterDone);
    ASSERT_EQ(m_Playable->SetTrigger(kOther), kParameterDone);
    Step(0.1f);
    bool consumed = true, other = false;
    m_Playable->GetBool(kTrigger, &consumed);
    m_Playable->GetBool(kOther, &other);
    EXPECT_FALSE(consumed);
    EXPECT_TRUE(other) << "no transition tests it";
    EXPECT_TRUE(m_Playable->IsInTransition(0));
}

TEST_F(ControllerPlayable, LayerZeroAlwaysWeighsOne)
{
    Basic();
    m_Playable->SetLayerWeight(1, 0.25f);
    Step(0.1f);
    AnimationLayerMixerPlayable* layers = m_Playable->GetLayerMixer();
    ASSERT_EQ(layers->GetInputCount(), 2);
    // Layer 0's stored weight is 0.3; it counts as 1. Layer 1: its motion
    // set's automatic weight (1, it plays a clip) times 0.25.
    EXPECT_EQ(layers->GetInputWeight(0), 1.0f);
    EXPECT_EQ(layers->GetInputWeight(1), 0.25f);
    EXPECT_EQ(m_Playable->GetLayerCount(), 2);
}

TEST_F(ControllerPlayable, GotoStateRefusalsWarn)
{
    // Layer 1 plays motion set 1 of the machine (a synchronized layer);
    // layer 2 names a state machine the controller lacks.
    Builder().Float(kFloat, 0.0f);
    StateMachineBuilder synced(m_Controller->GetBlobAllocator(), 2);
    synced.State(1000, {LeafTree(Clip()), LeafTree(Clip())});
    synced.State(1010, {LeafTree(Clip()), nullptr});
    const uint32_t machine = Builder().Machine(synced.Build());
    Builder().Layer(machine, 0);
    Builder().Layer(machine, 1);
    Builder().Layer(5, 0);
    Start();

    struct Case
    {
        int32_t m_Layer;
        uint32_t m_State;
        std::vector<std::string> m_Warnings;
    };
    const Case cases[] = {
        {-1, 0xBAD, {"Animator.GotoState: State could not be found", "Invalid Layer Index '-1'"}},
        {7, 1002, {"Invalid Layer Index '7'"}},
        {2, 1002, {"Animator.GotoState: Cannot find statemachine"}},
        {1, 1002, {"Calling Animator.GotoState on Synchronize layer"}},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(m_Playable->GotoState(c.m_Layer, c.m_State, 0.0f, 0.0f, 0.0f)) << c.m_Layer;
        EXPECT_EQ(Warnings(log), c.m_Warnings) << c.m_Layer;
        for (const LogCapture::Entry& entry : log.Entries())
            EXPECT_EQ(entry.m_Mode & kLogModeWarning, uint32_t(kLogModeWarning));
    }
    // The invalid layer index names the controller; the goto warnings none.
    LogCapture log;
    m_Playable->GotoState(7, 1002, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_InstanceID, m_Controller->GetInstanceID());
    EXPECT_FALSE(Memory().m_ActiveGotoState);

    // Layer -1 finds the owning layer of the state's machine.
    EXPECT_TRUE(m_Playable->GotoState(-1, 1010, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Memory().m_ActiveGotoState);

    // Regression: the layer naming a missing state machine indexed past the
    // mixer table; it keeps an empty mixer and weighs nothing.
    Step(0.1f);
    ASSERT_NE(LayerInput(2), nullptr);
    EXPECT_EQ(LayerInput(2)->GetAnimationInput(0), nullptr);
    EXPECT_EQ(m_Playable->GetLayerMixer()->GetInputWeight(2), 0.0f);
    EXPECT_NE(LayerInput(1)->GetAnimationInput(0), nullptr) << "the synchronized layer's motion set is filled";
}

TEST_F(ControllerPlayable, GotoWithoutATimeLeavesTheCurrentStateAndStartsAnotherAtZero)
{
    Basic();
    Step(0.25f);
    EXPECT_FALSE(m_Playable->GotoState(0, 1002, kNoTime, 0.0f, 0.0f));
    EXPECT_FALSE(Memory().m_ActiveGotoState);
    EXPECT_TRUE(m_Playable->GotoState(0, 1012, kNoTime, 0.0f, 0.0f));
    const GotoStateRequest& request = m_Playable->GetMemory().m_ControllerInput->m_GotoStateRequests[0];
    EXPECT_EQ(request.m_StateID, 1012u);
    EXPECT_EQ(request.m_NormalizedTime, 0.0f);
    Step(0.25f);
    EXPECT_EQ(Memory().m_CurrentStateIndex, 1u);
    EXPECT_EQ(Memory().m_CurrentStatePreviousTime, 0.0f);
}

TEST_F(ControllerPlayable, StateInfoOfCurrentNextAndExitStates)
{
    Basic();
    Step(0.25f);
    AnimatorStateInfo info;
    ASSERT_TRUE(m_Playable->GetAnimatorStateInfo(0, kCurrentAnimatorState, info));
    EXPECT_EQ(info.m_NameHash, 1000u);
    EXPECT_EQ(info.m_PathHash, 1001u);
    EXPECT_EQ(info.m_FullPathHash, 1002u);
    EXPECT_FLOAT_EQ(info.m_NormalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.m_Length, 1.0f);
    EXPECT_EQ(info.m_Loop, 1);
    EXPECT_FALSE(m_Playable->GetAnimatorStateInfo(0, kNextAnimatorState, info)) << "no transition runs";
    m_Playable->SetTrigger(kTrigger);
    Step(0.25f);
    ASSERT_TRUE(m_Playable->GetAnimatorStateInfo(0, kNextAnimatorState, info));
    EXPECT_EQ(info.m_FullPathHash, 1012u);
    EXPECT_FALSE(m_Playable->GetStateInfo(0, 5, info));
}

TEST_F(ControllerPlayable, ReplacingTheControllerRebuildsTheTreeFromItsDefaults)
{
    Basic();
    const float changed = 2.0f;
    m_Playable->SetFloat(kFloat, &changed);
    m_Playable->SetTrigger(kTrigger);
    Step(0.25f);
    ASSERT_TRUE(m_Playable->IsInTransition(0));
    AnimationLayerMixerPlayable* before = m_Playable->GetLayerMixer();
    ASSERT_NE(before, nullptr);

    // A second controller: one layer, its own defaults.
    AnimatorController* second =
        static_cast<AnimatorController*>(ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    {
        ControllerBuilder builder(second->GetBlobAllocator());
        builder.Float(kFloat, 0.75f);
        StateMachineBuilder machine(second->GetBlobAllocator());
        machine.State(2000, {});
        builder.Layer(builder.Machine(machine.Build()));
        second->SetControllerConstant(builder.Build(), 0);
    }
    m_Playable->SetController(second);
    float value = 0.0f;
    EXPECT_EQ(m_Playable->GetFloat(kFloat, &value), kParameterDone);
    EXPECT_EQ(value, 0.75f);
    EXPECT_FALSE(m_Playable->IsInTransition(0));
    ASSERT_NE(m_Playable->GetLayerMixer(), nullptr);
    EXPECT_EQ(m_Playable->GetLayerMixer()->GetInputCount(), 1);
    EXPECT_EQ(m_Playable->GetInputCount(), 1);
    m_Playable->SetController(nullptr);
    EXPECT_EQ(m_Playable->GetLayerMixer(), nullptr);
    DestroySingleObject(second);
}
} // namespace
} // namespace Nuvra::Testing
