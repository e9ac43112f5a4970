// Trees of animation playables over clips of constant float curves: one
// value slot shared by every clip, so a blend shows as one number.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Director/Playables/RootMotionNode.h"
#include "Runtime/Animation/Motivo/SkeletonValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/FakeHumanEvaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// Counts every allocation made through it.
struct TallyAllocator final : memory::Allocator
{
    // m_Made only grows, so a test can zero it to count the allocations of one step. m_Live is the
    // balance of allocations and releases and is never reset by a test, because a final value of 0
    // is the proof that all was given back.
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        ++m_Made;
        ++m_Live;
        return m_Heap.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override
    {
        // A null pointer was never counted by Allocate as a live block, so it must not lower
        // m_Live; the heap still gets the call.
        if (pointer != nullptr)
            --m_Live;
        m_Heap.Deallocate(pointer);
    }
    memory::MotivoAllocator m_Heap{kMemAnimation};
    int m_Made = 0;
    int m_Live = 0;
};

// A clip playable that tells when it is evaluated and released.
class WatchedClipPlayable : public AnimationClipPlayable
{
public:
    // The count goes up before the base class does the work, so it tells whether a mixer asked for
    // this input at all, whatever the clip then wrote.
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  AnimationNodeOutput& output) override
    {
        ++m_Evaluations;
        AnimationClipPlayable::Evaluate(constant, input, output);
    }
    // The name is logged before the base class releases its memory, so the log shows the order in
    // which nodes were reached. Without a log the node works as a plain clip playable, which is
    // what most tests here use.
    void ReleaseHandle() override
    {
        if (m_Log != nullptr)
            m_Log->push_back(m_Name);
        AnimationClipPlayable::ReleaseHandle();
    }
    int m_Evaluations = 0;
    std::vector<std::string>* m_Log = nullptr;
    std::string m_Name;
};

// Unlike the watched clip, this mixer does not test m_Log, so a test must set it before anything
// can release the node.
class WatchedMixer : public AnimationMixerPlayable
{
public:
    void ReleaseHandle() override
    {
        m_Log->push_back(m_Name);
        AnimationMixerPlayable::ReleaseHandle();
    }
    std::vector<std::string>* m_Log = nullptr;
    std::string m_Name;
};

// A test makes its clips first, then calls Bind, then builds nodes and runs them. Bind lays out
// the values from the clips that exist at that moment, so a clip made later has no place in the
// bindings.
class AnimationPlayableTree : public ::testing::Test
{
protected:
    // Teardown goes from users to what they use: trees first, then the output and arrays laid out
    // by the bindings, then the bindings, then the clips they were built from. The pointers stay
    // null until Bind, so a test that never binds can still be torn down.
    ~AnimationPlayableTree() override
    {
        // Only roots are listed, because DestroyTree takes the connected inputs along. A node made
        // with Node must therefore hang below a root by now, or be destroyed by the test itself,
        // or the live count that follows is not 0.
        for (AnimationPlayable* root : m_Roots)
            root->DestroyTree(m_Nodes);
        EXPECT_EQ(m_Nodes.m_Live, 0);
        if (m_Output != nullptr)
            DestroyAnimationNodeOutput(m_Output, m_Heap);
        if (m_Defaults != nullptr)
            DestroyValueArray(m_Defaults, m_Heap);
        if (m_Mask != nullptr)
            DestroyValueArrayMask(m_Mask, m_Heap);
        if (m_Bindings != nullptr)
            DestroyAnimationSetBindings(m_Bindings, m_Heap);
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }

    // A clip whose one curve holds value; deltas and reference as given.
    AnimationClip* Clip(float value, std::pair<float, float> delta = {0.0f, 0.0f}, float reference = 0.0f)
    {
        // Every clip made here binds its curve to the same class and number, Animator and 7, which
        // is why they all land in one value slot. A test that needs a second slot builds its own
        // recipe with another number.
        AnimatorClipRecipe recipe;
        recipe.m_Constants = {value};
        recipe.m_Bindings = {FloatBinding(ClassIDs::Animator, 7)};
        recipe.m_Deltas = {delta};
        recipe.m_ReferencePose = {reference};
        m_Clips.push_back(MakeAnimatorClip(recipe));
        return m_Clips.back();
    }
    // The clip hands out its muscle constant as const. Tests change it in place, some of them
    // after Bind, and the next evaluation works with the new settings.
    static ClipMuscleConstant& Muscle(AnimationClip* clip)
    {
        return const_cast<ClipMuscleConstant&>(*clip->GetMuscleClip());
    }

    // Bindings over every clip made so far, defaults 0, one output.
    void Bind(bool rootMotion = false)
    {
        // Call this once per test: the pointers it sets are the only record of what the destructor
        // has to free.
        dynamic_array<AnimationClip*> list(kMemDynamicArray);
        for (AnimationClip* clip : m_Clips)
            list.push_back(clip);
        m_Bindings = CreateAnimationSetBindingsForClips(list, m_Heap);
        const AnimationSet& set = *m_Bindings->m_AnimationSet;
        m_Defaults = CreateValueArray(*set.m_ValueConstant, m_Heap);
        m_Mask = CreateValueArrayMask(*set.m_ValueConstant, m_Heap);
        // The constant only borrows the layout, defaults and clip records. They belong to the
        // fixture and live until its destructor, so nodes may go on using m_Constant for the whole
        // test.
        m_Constant.m_ValueConstant = set.m_ValueConstant;
        m_Constant.m_DefaultValues = m_Defaults;
        m_Constant.m_ClipRecords = set.m_Clips;
        m_Constant.m_ClipCount = set.m_ClipCount;
        m_Constant.m_ReferenceStride = set.m_ReferenceStride;
        m_Constant.m_RootMotion = rootMotion;
        m_Output = CreateAnimationNodeOutput(*set.m_ValueConstant, true, false, true, m_Heap);
        m_Input.m_Temporary = &m_Temporary;
    }

    // The new node belongs to whoever destroys its tree. The clip argument is used only for clip
    // playables; the compile-time test lets mixers, which have no m_Clip, go through the same
    // function.
    template <class T = WatchedClipPlayable> T* Node(AnimationClip* clip = nullptr)
    {
        T* node = CreateAnimationPlayable<T>(m_Nodes);
        if constexpr (std::is_base_of_v<AnimationClipPlayable, T>)
            node->m_Clip = clip;
        return node;
    }
    // Registers the node for the destructor. Use it for the top of a tree only: a node that is
    // also connected below another root would be destroyed twice.
    template <class T> T* Root()
    {
        T* root = Node<T>();
        m_Roots.push_back(root);
        return root;
    }

    // Memory comes first, then preparation, then evaluation. Preparation gets no layer output
    // here, so a test that wants a pose captured calls the steps itself. After one Run, a test
    // that changes only weights or clip times may call Evaluate directly.
    void Run(AnimationPlayable& root)
    {
        AllocateTree(root, m_Constant);
        root.PrepareEvaluation(m_Constant, nullptr);
        root.Evaluate(m_Constant, m_Input, *m_Output);
    }
    // Slot 0 is the value shared by all clips from Clip. Read it together with Written, since the
    // number alone does not tell whether the last evaluation produced it.
    float Value() const { return m_Output->m_Values->m_FloatValues[0]; }
    bool Written() const { return m_Output->m_ValuesMask->m_FloatValues[0]; }

    TallyAllocator m_Nodes;
    TallyAllocator m_Temporary;
    memory::MotivoAllocator m_Heap{kMemAnimation};
    std::vector<AnimationClip*> m_Clips;
    std::vector<AnimationPlayable*> m_Roots;
    AnimationSetBindings* m_Bindings = nullptr;
    ValueArray* m_Defaults = nullptr;
    ValueArrayMask* m_Mask = nullptr;
    AnimationNodeOutput* m_Output = nullptr;
    EvaluationConstant m_Constant;
    AnimationEvaluationInput m_Input;
};

TEST_F(AnimationPlayableTree, MixerBlendsByWeightAndEvaluatesALoneFullWeightStraight)
{
    // The value 100 is far from the others, so even a small share of the clip with weight 0 would
    // show. The right blend is 0.6 + 7 = 7.6.
    AnimationClip* hundred = Clip(100.0f);
    AnimationClip* two = Clip(2.0f);
    AnimationClip* ten = Clip(10.0f);
    Bind();
    auto* mixer = Root<AnimationMixerPlayable>();
    WatchedClipPlayable* skipped = Node(hundred);
    Playable::Connect(skipped, mixer, -1, -1);
    Playable::Connect(Node(two), mixer, -1, -1);
    Playable::Connect(Node(ten), mixer, -1, -1);
    mixer->SetInputWeight(0, 0.0f);
    mixer->SetInputWeight(1, 0.3f);
    mixer->SetInputWeight(2, 0.7f);
    Run(*mixer);
    EXPECT_NEAR(Value(), 0.3f * 2.0f + 0.7f * 10.0f, 1e-5f);
    EXPECT_TRUE(Written());
    EXPECT_EQ(skipped->m_Evaluations, 0);
    // A bound mixer blends in the scratch it keeps for its binding.
    EXPECT_EQ(m_Temporary.m_Made, 0);
    EXPECT_EQ(m_Temporary.m_Live, 0);

    // 0 and 1.0: the second alone, straight into the output; the mixer
    // takes no temporary of its own beyond what the clip takes.
    m_Temporary.m_Made = 0;
    // Evaluating the input directly gives the yardstick: the number of temporary allocations the
    // clip makes by itself. The mixer is then held to exactly that number.
    mixer->GetAnimationInput(2)->Evaluate(m_Constant, m_Input, *m_Output);
    const int clipAlone = m_Temporary.m_Made;
    mixer->SetInputWeight(1, 0.0f);
    mixer->SetInputWeight(2, 1.0f);
    m_Temporary.m_Made = 0;
    mixer->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_EQ(Value(), 10.0f);
    EXPECT_EQ(m_Temporary.m_Made, clipAlone);

    // Two halves take the weighted path.
    mixer->SetInputWeight(1, 0.5f);
    mixer->SetInputWeight(2, 0.5f);
    // 0.5 * 2 + 0.5 * 10 = 6.
    mixer->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_NEAR(Value(), 6.0f, 1e-5f);

    // Nothing weighted: nothing written.
    mixer->SetInputWeight(1, 0.0f);
    mixer->SetInputWeight(2, 0.0f);
    // The output still carries the written mark of the blend before, so a false mark afterwards
    // shows that the mixer clears the mask even when no input is evaluated.
    mixer->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_FALSE(Written());
}

// An input that marks its value written and leaves the value as it finds
// it: it shows what a mixer's scratch holds when the evaluation starts.
class MarkOnlyPlayable : public AnimationPlayable
{
public:
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput&,
                  AnimationNodeOutput& output) override
    {
        // Marking the value makes the mixer count it at this input's weight, so whatever number
        // was left in the scratch enters the blend instead of being ignored.
        SetValueArrayMask(*output.m_ValuesMask, true);
        ResetNodeOutputMotion(constant, output);
    }
};

TEST_F(AnimationPlayableTree, MixerScratchStartsEachEvaluationAsANewOutput)
{
    AnimationClip* ten = Clip(10.0f);
    Bind();
    auto* mixer = Root<AnimationMixerPlayable>();
    Playable::Connect(Node<MarkOnlyPlayable>(), mixer, -1, -1);
    Playable::Connect(Node(ten), mixer, -1, -1);
    mixer->SetInputWeight(0, 0.5f);
    mixer->SetInputWeight(1, 0.5f);
    // Regression: a kept scratch reused as the last frame's clip left it
    // gave the first input 10 instead of a new output's 0.
    for (int frame = 0; frame < 2; ++frame)
    {
        Run(*mixer);
        // A new output holds 0, so the blend is 0.5 * 0 + 0.5 * 10 = 5. The second frame is the
        // telling one: a scratch still holding the clip's 10 would give 5 + 5 = 10.
        EXPECT_EQ(Value(), 0.5f * 10.0f) << "frame " << frame;
    }

    // A mixer evaluated without its binding's memory gets the same result
    // from temporary scratch, all of it released.
    auto* unbound = Root<AnimationMixerPlayable>();
    auto* clip = Node(ten);
    Playable::Connect(Node<MarkOnlyPlayable>(), unbound, -1, -1);
    Playable::Connect(clip, unbound, -1, -1);
    unbound->SetInputWeight(0, 0.5f);
    unbound->SetInputWeight(1, 0.5f);
    // Only the clip gets its memory. The mixer above it is left out on purpose, so it has no kept
    // scratch when Evaluate is called.
    AllocateTree(*clip, m_Constant);
    m_Temporary.m_Made = 0;
    unbound->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_EQ(Value(), 0.5f * 10.0f);
    // Without this check the test could pass on kept scratch and say nothing about the temporary
    // path.
    EXPECT_GT(m_Temporary.m_Made, 0);
    EXPECT_EQ(m_Temporary.m_Live, 0);
}

TEST_F(AnimationPlayableTree, ALoneLayerIsCopiedIntoTheOutputAndItsKeptPoseUnderItsMask)
{
    AnimationClip* clip = Clip(4.0f);
    Bind();
    auto* layers = Root<AnimationLayerMixerPlayable>();
    WatchedClipPlayable* node = Node(clip);
    Playable::Connect(node, layers, -1, -1);
    layers->SetInputWeight(0, 0.0f); // a lone layer plays whatever its weight
    Run(*layers);
    EXPECT_EQ(node->m_Evaluations, 1);
    EXPECT_EQ(Value(), 4.0f);
    EXPECT_TRUE(Written());
    ASSERT_EQ(layers->m_LayerPoses.size(), 1u);
    EXPECT_EQ(layers->m_LayerPoses[0]->m_Values->m_FloatValues[0], 4.0f);

    // The first evaluation ran with no mask on the layer and let everything through. This one has
    // a mask with every value off, so both the output and the kept pose must lose their written
    // marks, although the clip underneath still produces its value.
    SetValueArrayMask(*m_Mask, false);
    layers->GetLayer(0).m_ValueMask = m_Mask;
    layers->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_FALSE(Written());
    EXPECT_FALSE(layers->m_LayerPoses[0]->m_ValuesMask->m_FloatValues[0]);
}

TEST_F(AnimationPlayableTree, LayersOfWeightZeroAreSkippedAndLateInputsStayInBounds)
{
    AnimationClip* low = Clip(1.0f);
    AnimationClip* high = Clip(5.0f);
    AnimationClip* late = Clip(9.0f);
    Bind();
    auto* layers = Root<AnimationLayerMixerPlayable>();
    WatchedClipPlayable* base = Node(low);
    WatchedClipPlayable* top = Node(high);
    Playable::Connect(base, layers, -1, -1);
    Playable::Connect(top, layers, -1, -1);
    // With two layers a weight of 0 does count, unlike for a lone layer: the clip on top must not
    // even be evaluated.
    layers->SetInputWeight(1, 0.0f);
    Run(*layers);
    EXPECT_EQ(base->m_Evaluations, 1);
    EXPECT_EQ(top->m_Evaluations, 0);
    EXPECT_EQ(Value(), 1.0f);

    layers->SetInputWeight(1, 0.5f);
    layers->Evaluate(m_Constant, m_Input, *m_Output);
    // An overriding layer moves the value towards its own: from 1 halfway to 5 is 3.
    EXPECT_NEAR(Value(), 3.0f, 1e-5f);
    // An additive layer puts its weighted value on top of what lies below instead: 1 + 0.5 * 5 =
    // 3.5. The clip's reference value is 0, so its full 5 is added.
    layers->GetLayer(1).m_Additive = 1;
    layers->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_NEAR(Value(), 1.0f + 0.5f * 5.0f, 1e-5f);

    // Connected after the kept poses were made: a third layer without a
    // kept pose evaluates into the shared temporary output.
    WatchedClipPlayable* third = Node(late);
    Playable::Connect(third, layers, -1, -1);
    AllocateTree(*layers, m_Constant); // the mixer's memory is ready: poses kept
    // The number of kept poses stays at the two inputs there were when the memory was made, so the
    // third layer's index lies past the end of m_LayerPoses and must not be used to read it.
    ASSERT_EQ(layers->m_LayerPoses.size(), 2u);
    layers->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_EQ(third->m_Evaluations, 1);
    // The third layer overrides with its weight as Connect left it, so the 9 hides the additive
    // blend of the two layers below.
    EXPECT_EQ(Value(), 9.0f);
    EXPECT_EQ(m_Temporary.m_Live, 0);
    // Records shorter than the inputs read as a zeroed layer.
    layers->m_Layers.resize(1);
    // The cast selects the const GetLayer, which has to answer for index 2 with only one record
    // left. The second layer loses its additive flag in the same way, but the third still covers
    // the result.
    EXPECT_EQ(static_cast<const AnimationLayerMixerPlayable*>(layers)->GetLayer(2).m_Additive, 0);
    layers->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_EQ(Value(), 9.0f);
}

TEST(AnimationLayerMixer, HandBitsFollowTheHumansHands)
{
    struct Case
    {
        bool hasHuman, left, right;
        bool bit57, bit58;
    };
    const Case cases[] = {
        {false, false, false, false, false},
        {true, true, false, true, false},
        {true, false, true, false, true},
        {true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hasHuman << c.left << c.right);
        // Both hand flags are set from the case even when there is no human; the null pointer
        // passed below must then be enough to clear both bits.
        Human human{};
        human.m_HasLeftHand = c.left;
        human.m_HasRightHand = c.right;
        const HumanPoseMask mask = LayerBlendHumanMask(FullHumanPoseMask(), c.hasHuman ? &human : nullptr);
        EXPECT_EQ(HumanPoseMaskBit(mask, 57), c.bit57);
        EXPECT_EQ(HumanPoseMaskBit(mask, 58), c.bit58);
        // The neighbouring bits start set in the full mask and must stay set, so the function may
        // touch bits 57 and 58 only.
        EXPECT_TRUE(HumanPoseMaskBit(mask, 56));
        EXPECT_TRUE(HumanPoseMaskBit(mask, 59));
    }
}

TEST_F(AnimationPlayableTree, ClipTimeAdvancesOncePerFrameAndMarksItsFirstMove)
{
    // Advancing time needs neither a clip nor bindings, so this test skips Bind and drives
    // PrepareFrame by hand.
    auto* clip = Root<WatchedClipPlayable>();
    PlayableFrameInfo frame;
    frame.m_FrameCounter = 1;
    frame.m_PreviousTime = 1.0f;
    frame.m_Time = 1.0f; // no time passes: not started yet
    clip->PrepareFrame(frame);
    EXPECT_EQ(clip->m_PlaybackStage, 0);
    EXPECT_EQ(clip->m_EventFlags, AnimationClipPlayable::kEventFlagsIdle);

    frame.m_FrameCounter = 2;
    frame.m_Time = 1.25f;
    // A quarter of a second at factor 2 moves the clip by 0.5.
    clip->m_TimeScaleFactor = 2.0f;
    clip->PrepareFrame(frame);
    // The second call carries the same frame counter and must change nothing. If it advanced
    // again, the clip time would be 1.0 and the first-frame mark would be lost.
    clip->PrepareFrame(frame);
    EXPECT_EQ(clip->m_ClipTime, 0.5f);
    EXPECT_EQ(clip->m_PreviousClipTime, 0.0f);
    EXPECT_EQ(clip->m_EventFlags, AnimationClipPlayable::kFirstFrame);
    EXPECT_EQ(clip->m_PlaybackStage, 1);

    frame.m_FrameCounter = 3;
    // The frame's times are unchanged, so only the new counter lets the clip advance by another
    // 0.5, to 1.0. That is the second move, so the first-frame mark is gone and the stage goes to
    // 2.
    clip->PrepareFrame(frame);
    EXPECT_EQ(clip->m_PlaybackStage, 2);
    EXPECT_EQ(clip->m_EventFlags, AnimationClipPlayable::kEventFlagsIdle);
    clip->SetTime(3.0);
    EXPECT_EQ(clip->GetTime(), 3.0);
    // SetTime keeps the time the clip had reached, 1.0, as the previous time, so the jump to 3
    // still has a start.
    EXPECT_EQ(clip->m_PreviousClipTime, 1.0f);
}

TEST_F(AnimationPlayableTree, EventWindowsOpenBeforeTheStartAndStopAtTheExit)
{
    AnimationClip* clip = Clip(1.0f);
    AnimationEvent atStart;
    clip->GetEvents().push_back(atStart);
    Muscle(clip).m_StopTime = 2.0f; // two seconds long
    Bind();
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    AllocateTree(*node, m_Constant);

    dynamic_array<AnimationEventWindow> windows(kMemDynamicArray);
    // The weight is full here, so it is the playback stage alone that holds the window back.
    node->CollectEvents(windows, 1.0f);
    EXPECT_TRUE(windows.empty()); // not started

    PlayableFrameInfo frame;
    frame.m_FrameCounter = 1;
    frame.m_Time = 0.1;
    node->PrepareFrame(frame);
    node->CollectEvents(windows, 0.0f); // the first frame counts at any weight
    ASSERT_EQ(windows.size(), 1u);
    // The window opens about a millionth of a second before 0, so an event placed exactly at time
    // 0 lies inside it and not on its edge.
    EXPECT_LT(windows[0].m_PreviousTime, 0.0f);
    EXPECT_NEAR(windows[0].m_PreviousTime, -1e-6f, 1e-7f);
    EXPECT_NEAR(windows[0].m_Time, 0.1f, 1e-6f);
    EXPECT_EQ(windows[0].m_ClipInstanceID, uint32_t(clip->GetInstanceID()));

    // Bit 1 on a looping clip: the window ends at the transition's exit.
    Muscle(clip).m_LoopTime = true;
    StateMachineMemory exit;
    node->m_ExitInfo = &exit;
    struct Case
    {
        bool fixed;
        float start, duration;
        float time, previous;
    };
    // The start is a fraction of the clip, so 0.25 of 2 s is 0.5 s. In the first case the exit at
    // 0.8 lies before the previous time 1.0, so both ends are pulled to 0.8 and the window is
    // empty. In the last, 1.8 + 0.5 = 2.3 is past the stop at 2, and no limit applies.
    const Case cases[] = {
        {true, 0.25f, 0.3f, 0.8f, 0.8f},  // 0.5 s into the clip, plus 0.3 s
        {false, 0.25f, 0.3f, 1.1f, 1.0f}, // plus 0.3 of the clip's 2 s
        {true, 0.9f, 0.5f, 1.5f, 1.0f},   // past the stop: left as it is
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start + c.duration);
        exit.m_FixedTransition = c.fixed;
        exit.m_TransitionStartTime = c.start;
        exit.m_TransitionDuration = c.duration;
        // Times and flags are set anew for each case, so a window shortened by one case cannot
        // affect the next.
        node->m_ClipTime = 1.5f;
        node->m_PreviousClipTime = 1.0f;
        node->SetEventFlags(AnimationClipPlayable::kLimitToExit);
        windows.clear();
        node->CollectEvents(windows, 1.0f);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_NEAR(windows[0].m_Time, c.time, 1e-5f);
        EXPECT_NEAR(windows[0].m_PreviousTime, c.previous, 1e-5f);
    }
}

TEST_F(AnimationPlayableTree, NeedsRebindFromAnyConnectBelowUntilPrepared)
{
    AnimationClip* clip = Clip(1.0f);
    Bind();
    auto* mixer = Root<AnimationMixerPlayable>();
    auto* inner = Node<AnimationMixerPlayable>();
    Playable::Connect(inner, mixer, -1, -1);
    mixer->PrepareEvaluation(m_Constant, nullptr);
    EXPECT_FALSE(mixer->NeedsRebind());
    // The new input goes to the inner mixer while the outer one is asked, so the need to rebind
    // has to be visible at least one level above the changed node.
    Playable::Connect(Node(clip), inner, -1, -1);
    EXPECT_TRUE(mixer->NeedsRebind());
    mixer->PrepareEvaluation(m_Constant, nullptr);
    EXPECT_FALSE(mixer->NeedsRebind());
}

TEST_F(AnimationPlayableTree, AClipWithoutMuscleConstantWritesNothingOrTheCurrentValues)
{
    // The node never gets this clip. It is made only so that Bind finds a curve and the layout has
    // a slot 0 to check.
    Clip(1.0f);
    Bind();
    auto* node = Root<WatchedClipPlayable>(); // no clip at all
    ValueArray* current = CreateValueArray(*m_Constant.m_ValueConstant, m_Heap);
    current->m_FloatValues[0] = 42.0f;
    m_Input.m_CurrentValues = current;
    Run(*node);
    EXPECT_FALSE(Written());
    // With default writing off, the values passed in m_CurrentValues are copied to the output and
    // marked written. The first run had the same array at hand and still wrote nothing, so this
    // flag alone makes the difference.
    node->m_WriteDefaultValues = 0;
    node->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_TRUE(Written());
    EXPECT_EQ(Value(), 42.0f);
    DestroyValueArray(current, m_Heap);
}

// A clip playable that a mixer evaluates into its scratch, never one that
// accumulates itself: what the straight path is compared with.
class EvaluatedClipPlayable : public AnimationClipPlayable
{
};

TEST_F(AnimationPlayableTree, ClipsAccumulatedStraightGiveWhatEvaluatedClipsGive)
{
    // The deltas and the reference matter only in some cases: the additive case subtracts 0.5, and
    // the loop blend case adds 3 - 1 = 2 per finished cycle.
    AnimationClip* two = Clip(2.0f, {1.0f, 3.0f}, 0.5f);
    AnimationClip* ten = Clip(10.0f);
    // A second value only this clip animates.
    AnimatorClipRecipe other;
    other.m_Constants = {-4.0f};
    // The number 8 gives this clip a slot of its own. Each slot is then written by only some of
    // the inputs, so the weights that reach it sum to less than the total.
    other.m_Bindings = {FloatBinding(ClassIDs::Animator, 8)};
    m_Clips.push_back(MakeAnimatorClip(other));
    AnimationClip* four = m_Clips.back();
    Bind();
    ValueArray* current = CreateValueArray(*m_Constant.m_ValueConstant, m_Heap);
    // 42 and up differ from every clip value and from the default 0, so a kept current value
    // cannot be mistaken for either.
    for (uint32_t i = 0; i < current->m_FloatCount; ++i)
        current->m_FloatValues[i] = 42.0f + float(i);

    // The same tree twice: two clips under a mixer, one behind a mixer that
    // passes its output on, and a third clip of the other value.
    struct Tree
    {
        AnimationMixerPlayable* m_Mixer;
        std::vector<AnimationClipPlayable*> m_Clips;
    };
    // The two trees differ only in the type of their clip nodes. EvaluatedClipPlayable adds
    // nothing to its base, so a difference in the results can come only from the way the mixer
    // takes in its clips.
    auto build = [&](bool straight) {
        Tree tree{Root<AnimationMixerPlayable>(), {}};
        auto* passOn = Node<AnimationMixerPlayable>();
        for (AnimationClip* clip : {two, ten, four})
            tree.m_Clips.push_back(straight ? Node<AnimationClipPlayable>(clip) : Node<EvaluatedClipPlayable>(clip));
        Playable::Connect(tree.m_Clips[0], passOn, -1, -1);
        Playable::Connect(passOn, tree.m_Mixer, -1, -1);
        Playable::Connect(tree.m_Clips[1], tree.m_Mixer, -1, -1);
        Playable::Connect(tree.m_Clips[2], tree.m_Mixer, -1, -1);
        return tree;
    };
    const Tree straight = build(true), evaluated = build(false);

    struct Case
    {
        const char* m_Name;
        float m_Weights[3];
        bool m_Additive = false;
        bool m_LoopBlend = false;
        bool m_RootMotion = false;
        bool m_KeepCurrent = false;
    };
    for (const Case& c : {Case{"weights summing to 1", {0.3f, 0.5f, 0.2f}},
                          Case{"weights summing below 1", {0.25f, 0.25f, 0.0f}},
                          Case{"additive", {0.3f, 0.7f, 0.0f}, true},
                          Case{"loop blend", {0.6f, 0.4f, 0.0f}, false, true},
                          Case{"root motion", {0.5f, 0.5f, 0.0f}, false, false, true},
                          Case{"current values kept", {0.4f, 0.6f, 0.0f}, false, false, false, true}})
    {
        m_Input.m_Additive = c.m_Additive;
        m_Constant.m_RootMotion = c.m_RootMotion;
        m_Input.m_CurrentValues = c.m_KeepCurrent ? current : nullptr;
        // Both flags are set for every case, so the loop blend case does not leave them on for
        // those after it.
        Muscle(two).m_LoopTime = Muscle(two).m_LoopBlend = c.m_LoopBlend;
        std::vector<float> results[2];
        std::vector<bool> written[2];
        for (int t = 0; t < 2; ++t)
        {
            const Tree& tree = t == 0 ? straight : evaluated;
            for (int i = 0; i < 3; ++i)
            {
                tree.m_Mixer->SetInputWeight(i, c.m_Weights[i]);
                // At 2.5 the one-second clip has finished two cycles, so with loop blend on its
                // value becomes 2 + 2 * (3 - 1) = 6.
                tree.m_Clips[size_t(i)]->m_ClipTime = 2.5f;
                tree.m_Clips[size_t(i)]->m_WriteDefaultValues = c.m_KeepCurrent ? 0 : 1;
            }
            // Both trees write into the same output, so the results are copied out before the
            // other tree runs.
            Run(*tree.m_Mixer);
            for (uint32_t i = 0; i < m_Output->m_Values->m_FloatCount; ++i)
            {
                results[t].push_back(m_Output->m_Values->m_FloatValues[i]);
                written[t].push_back(m_Output->m_ValuesMask->m_FloatValues[i]);
            }
        }
        // The comparison is exact, without a tolerance: both paths must do the same float
        // arithmetic in the same order, not just come close.
        EXPECT_EQ(results[0], results[1]) << c.m_Name;
        EXPECT_EQ(written[0], written[1]) << c.m_Name;
        // Guards against both trees agreeing only because neither wrote anything.
        EXPECT_TRUE(written[0][0]) << c.m_Name;
    }
    // The input must let go of the array before it is freed.
    m_Input.m_CurrentValues = nullptr;
    DestroyValueArray(current, m_Heap);
}

TEST_F(AnimationPlayableTree, AdditiveSubtractsTheReferenceAndLoopBlendAddsEachCycle)
{
    AnimationClip* clip = Clip(5.0f, {1.0f, 3.0f}, 2.0f);
    Bind();
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    Run(*node);
    EXPECT_EQ(Value(), 5.0f);
    m_Input.m_Additive = true;
    node->Evaluate(m_Constant, m_Input, *m_Output);
    // 5 less the reference 2 is 3.
    EXPECT_NEAR(Value(), 3.0f, 1e-6f);

    m_Input.m_Additive = false;
    Muscle(clip).m_LoopTime = true;
    Muscle(clip).m_LoopBlend = true;
    node->m_ClipTime = 2.5f; // two whole cycles done
    node->Evaluate(m_Constant, m_Input, *m_Output);
    // The curve gains 3 - 1 = 2 from start to stop, so two finished cycles lift the constant 5 to
    // 9.
    EXPECT_NEAR(Value(), 5.0f + 2.0f * (3.0f - 1.0f), 1e-5f);
    EXPECT_EQ(m_Temporary.m_Live, 0);
}

TEST_F(AnimationPlayableTree, GravityWeightFromTheWrittenValueTheClipOrOne)
{
    AnimationClip* clip = Clip(0.25f);
    Bind();
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    struct Case
    {
        const char* name;
        int32_t index;
        bool rootMotion, loopBlendY;
        float expected;
    };
    // An index of 0 or more takes the weight from that float value and wins over the clip's
    // setting. With -1 the clip's height setting decides, giving 1 when the height is blended and
    // 0 when it moves. Without root motion the result is 1, even though the height setting alone
    // would give 0.
    const Case cases[] = {
        {"written by the clip", 0, true, true, 0.25f},
        {"the clip's, blended height", -1, true, true, 1.0f},
        {"the clip's, moving height", -1, true, false, 0.0f},
        {"no motion produced", -1, false, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Constant.m_GravityWeightIndex = c.index;
        m_Constant.m_RootMotion = c.rootMotion;
        Muscle(clip).m_LoopBlendPositionY = c.loopBlendY;
        // -7 is no case's answer, so a weight that is left unwritten fails the check.
        m_Output->m_Motion->m_GravityWeight = -7.0f;
        Run(*node);
        EXPECT_EQ(m_Output->m_Motion->m_GravityWeight, c.expected);
    }
}

TEST_F(AnimationPlayableTree, RootMotionVelocitiesAreScaledByTheStepUnlessBlendedLinearly)
{
    // One dense curve, 0 to 1 over the clip's second, drives MotionT.x.
    AnimatorClipRecipe recipe;
    recipe.m_Dense = 1;
    recipe.m_Bindings = {FloatBinding(ClassIDs::Animator, 7)};
    recipe.m_HumanCurves = {{0, 0}};
    recipe.m_Deltas = {{0.0f, 1.0f}};
    m_Clips.push_back(MakeAnimatorClip(recipe));
    AnimationClip* clip = m_Clips.back();
    DenseClip& dense = Muscle(clip).m_Clip->m_DenseClip;
    // Two samples one second apart form a straight line, so sampling at 0.6 s gives 0.6 and the
    // speed is 1 per second all along.
    dense.m_FrameCount = 2;
    dense.m_SampleRate = 1.0f;
    // One curve of two frames needs two samples. They come from the clip's own allocator, like the
    // data they extend.
    AllocateBlobArray(dense.m_SampleArray.m_Count, dense.m_SampleArray.m_Data, 2, &clip->GetClipAllocator());
    dense.m_SampleArray[0] = 0.0f;
    dense.m_SampleArray[1] = 1.0f;
    Bind(true);
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    AvatarInput avatar;
    m_Input.m_AvatarInput = &avatar;
    for (bool linear : {false, true})
    {
        SCOPED_TRACE(linear);
        avatar.m_LinearVelocityBlending = linear;
        // The step from 0.2 to 0.6 starts away from 0, so position and movement differ: the
        // position is 0.6 while the distance covered is 0.4.
        node->m_PreviousClipTime = 0.2f;
        node->m_ClipTime = 0.6f;
        Run(*node);
        const MotionOutput& motion = *m_Output->m_Motion;
        EXPECT_NEAR(motion.m_DeltaTime, 0.4f, 1e-6f);
        EXPECT_NEAR(motion.m_MotionX.t.x, 0.6f, 1e-6f);
        // 0.4 over 0.4 s is 1 per second; scaled, the step's 0.4.
        EXPECT_NEAR(motion.m_Velocity.x, linear ? 1.0f : 0.4f, 1e-5f);
        EXPECT_NEAR(Value(), 0.6f, 1e-6f);
    }
}

TEST_F(AnimationPlayableTree, HumanoidClipsGoThroughTheHumanEvaluation)
{
    AnimationClip* clip = Clip(1.0f);
    Bind();
    m_Constant.m_Humanoid = true;
    // The output from Bind was made without a human pose, so it is replaced before a humanoid clip
    // runs.
    DestroyAnimationNodeOutput(m_Output, m_Heap);
    m_Output = CreateAnimationNodeOutput(*m_Constant.m_ValueConstant, true, true, false, m_Heap);
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    node->m_Mirror = 1;
    // Records the names of the human evaluation calls while it is in scope, so the test checks
    // which kernels run and in what order, not what they compute.
    FakeHumanEvaluation human;
    Run(*node);
    EXPECT_EQ(human.m_Calls, (std::vector<std::string>{"EvaluateHumanClip", "HumanPoseCopy"}));
    human.m_Calls.clear();
    m_Input.m_Additive = true;
    node->Evaluate(m_Constant, m_Input, *m_Output);
    // The reference pose is fetched only for an additive clip, and mirrored because the node is.
    // It has to be mirrored like the clip's own pose, or the subtraction would mix left and right.
    EXPECT_EQ(human.m_Calls,
              (std::vector<std::string>{"EvaluateHumanClip", "ClipReferencePose(mirrored)", "HumanPoseCopy"}));
}

// The real humanoid kernels (installed with the animation classes): the
// clip's one curve drives the root's height and muscle 5.
class HumanoidPlayableTree : public AnimationPlayableTree
{
protected:
    AnimationClip* HumanClip(float value, float reference = 0.0f)
    {
        // Start and stop get the same value, so the clip covers no distance over a cycle and
        // looping would shift nothing.
        AnimationClip* clip = Clip(value, {value, value}, reference);
        Muscle(clip).m_IndexArray[kRootCurveStart + 1] = 0;
        Muscle(clip).m_IndexArray[kMuscleCurveStart + 5] = 0;
        return clip;
    }
    void BindHumanoid()
    {
        Bind();
        m_Constant.m_Humanoid = true;
        // The tests read m_HumanPose through Pose, so the output has to be made again with a human
        // pose in it.
        DestroyAnimationNodeOutput(m_Output, m_Heap);
        m_Output = CreateAnimationNodeOutput(*m_Constant.m_ValueConstant, true, true, true, m_Heap);
    }
    HumanPose& Pose() { return *m_Output->m_HumanPose; }
};

TEST_F(HumanoidPlayableTree, AClipFillsThePoseAndTheMotion)
{
    AnimationClip* clip = HumanClip(0.4f);
    BindHumanoid();
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    Run(*node);
    EXPECT_NEAR(Pose().m_DoFArray[5], 0.4f, 1e-6f);
    // The body at height 0.4 becomes the motion; the root sits on it.
    EXPECT_NEAR(m_Output->m_Motion->m_MotionX.t.y, 0.4f, 1e-6f);
    EXPECT_NEAR(Pose().m_RootX.t.y, 0.0f, 1e-6f);
    EXPECT_EQ(Pose().m_RootX.q, float4(0, 0, 0, 1));
}

TEST_F(HumanoidPlayableTree, AnAdditiveClipSubtractsItsReferencePose)
{
    AnimationClip* clip = HumanClip(0.4f, 0.1f);
    BindHumanoid();
    auto* node = Root<WatchedClipPlayable>();
    node->m_Clip = clip;
    m_Input.m_Additive = true;
    Run(*node);
    // The muscle is 0.4 in the clip and 0.1 in its reference, which leaves 0.3.
    EXPECT_NEAR(Pose().m_DoFArray[5], 0.3f, 1e-6f);
    EXPECT_NEAR(Pose().m_RootX.t.y, 0.3f, 1e-6f); // the body in clip space less the reference's
    for (const HumanGoal& goal : Pose().m_GoalArray)
        EXPECT_EQ(goal.m_X, xform());
    // An additive clip gives no motion of its own: the transform is the identity and the time step
    // is 0.
    EXPECT_EQ(m_Output->m_Motion->m_MotionX, xform());
    EXPECT_EQ(m_Output->m_Motion->m_DeltaTime, 0.0f);
}

TEST_F(HumanoidPlayableTree, AMixerOfTwoClipsIsTheWeightedSumCompleted)
{
    AnimationClip* a = HumanClip(0.2f);
    AnimationClip* b = HumanClip(0.9f);
    BindHumanoid();
    // Each clip alone, then the blend the kernels would give.
    HumanPose poses[2];
    for (int i = 0; i < 2; ++i)
    {
        auto* alone = Root<WatchedClipPlayable>();
        alone->m_Clip = i == 0 ? a : b;
        Run(*alone);
        // The pose is copied, because the next run writes into the same output.
        poses[i] = Pose();
    }
    HumanPose expected;
    HumanPoseClear(expected);
    // The expected pose is built with the same kernels, weights and order as the mixer should use,
    // and completed with the total weight 0.3 + 0.7 = 1. That is why the comparisons below can be
    // exact.
    GetHumanEvaluation().HumanPoseAccumulate(expected, poses[0], 0.3f);
    GetHumanEvaluation().HumanPoseAccumulate(expected, poses[1], 0.7f);
    GetHumanEvaluation().HumanPoseBlendComplete(expected, 1.0f);

    auto* mixer = Root<AnimationMixerPlayable>();
    Playable::Connect(Node(a), mixer, -1, -1);
    Playable::Connect(Node(b), mixer, -1, -1);
    mixer->SetInputWeight(0, 0.3f);
    mixer->SetInputWeight(1, 0.7f);
    Run(*mixer);
    EXPECT_NEAR(Pose().m_DoFArray[5], 0.3f * 0.2f + 0.7f * 0.9f, 1e-6f);
    for (int j = 0; j < kMuscleCount; ++j)
        EXPECT_EQ(Pose().m_DoFArray[size_t(j)], expected.m_DoFArray[size_t(j)]) << j;
    EXPECT_EQ(Pose().m_RootX, expected.m_RootX);
    EXPECT_EQ(Pose().m_GoalArray[3].m_X, expected.m_GoalArray[3].m_X);
}

TEST_F(AnimationPlayableTree, TreesReleaseInputsFirstAndDestroyEveryNodeThroughTheAllocator)
{
    Clip(1.0f);
    Bind();
    std::vector<std::string> log;
    // Made with Node and not with Root, because the test destroys this tree itself and the
    // destructor must not do it again.
    auto* root = Node<WatchedMixer>();
    auto* inner = Node<WatchedMixer>();
    WatchedClipPlayable* a = Node();
    WatchedClipPlayable* b = Node();
    root->m_Log = inner->m_Log = a->m_Log = b->m_Log = &log;
    root->m_Name = "root";
    inner->m_Name = "inner";
    a->m_Name = "a";
    b->m_Name = "b";
    Playable::Connect(inner, root, -1, -1);
    Playable::Connect(b, root, -1, -1);
    Playable::Connect(a, inner, -1, -1);
    AllocateTree(*root, m_Constant);
    EXPECT_TRUE(a->IsMemoryReady());
    DeallocateTree(*root);
    // Inputs are released before the node they feed, in the order they were connected: a and inner
    // are finished before b is reached, and root comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "inner", "b", "root"}));
    EXPECT_FALSE(root->IsMemoryReady());
    // DeallocateTree gives back what the nodes hold but leaves the four nodes themselves; only
    // DestroyTree returns those to the allocator.
    EXPECT_EQ(m_Nodes.m_Live, 4);
    root->DestroyTree(m_Nodes);
    EXPECT_EQ(m_Nodes.m_Live, 0);
}

TEST_F(AnimationPlayableTree, APosePlayableOutputsTheCapturedPose)
{
    Clip(1.0f);
    Bind();
    auto* pose = Root<AnimationPosePlayable>();
    AllocateTree(*pose, m_Constant);
    AnimationNodeOutput* layer = CreateAnimationNodeOutput(*m_Constant.m_ValueConstant, true, false, true, m_Heap);
    layer->m_Values->m_FloatValues[0] = 6.5f;
    SetValueArrayMask(*layer->m_ValuesMask, true);
    // The layer already holds 6.5, so the 0 checked below shows that nothing is captured unless it
    // was asked for.
    pose->PrepareEvaluation(m_Constant, layer); // nothing pending
    pose->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_EQ(Value(), 0.0f);
    // The request serves one capture: PrepareEvaluation takes the pose and clears the flag, so
    // later frames keep showing the same pose.
    pose->m_CapturePending = 1;
    pose->PrepareEvaluation(m_Constant, layer);
    EXPECT_EQ(pose->m_CapturePending, 0);
    // The layer changes after the capture, which proves that the playable holds a copy and does
    // not read the layer again.
    layer->m_Values->m_FloatValues[0] = 1.0f; // later changes stay out
    pose->Evaluate(m_Constant, m_Input, *m_Output);
    EXPECT_EQ(Value(), 6.5f);
    DestroyAnimationNodeOutput(layer, m_Heap);
}
TEST(RootMotionNode, TheNodeIsReExpressedRelativeToTheMotion)
{
    memory::MotivoAllocator heap(kMemAnimation);
    memory::ChainedAllocator blob;
    // Two nodes; positions bound to values 0 and 1, rotations and scales
    // from the default pose (the top turned a quarter about y).
    Skeleton* skeleton = Motivo::Testing::MakeSkeleton(blob, {-1, 0}, {10, 11});
    SkeletonPose* defaults = CreateSkeletonPose(*skeleton, heap);
    // Equal y and w parts of sqrt(0.5) make a turn of 90 degrees. With a turned parent, a wrong
    // order of composition gives a visibly different position.
    defaults->m_X[0].q = float4(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    ValueArrayConstant* layout = CreateValueArrayConstant(kPositionValueType, 2, heap);
    ValueArray* values = CreateValueArray(*layout, heap);
    values->m_PositionValues[0] = float4(1.0f, 0.0f, 0.0f, 0.0f);
    values->m_PositionValues[1] = float4(0.0f, 2.0f, 3.0f, 0.0f);
    Motivo::TransformBinding bindings[2];
    // Only the positions are bound. Rotation and scale keep their unbound defaults, so they must
    // be taken from the default pose.
    bindings[0].m_PositionIndex = 0;
    bindings[1].m_PositionIndex = 1;
    const int32_t nodeToBinding[2] = {0, 1};

    xform top = defaults->m_X[0];
    top.t = values->m_PositionValues[0];
    xform child;
    child.t = values->m_PositionValues[1];
    // The global place of the node before the change: the quarter turn takes (0, 2, 3) to (3, 2,
    // 0), and the top's offset makes it (4, 2, 0).
    const xform earlier = XformMul(top, child);
    xform motion;
    motion.t = float4(0.5f, 0.0f, -1.0f, 0.0f);
    // The half angle 0.3 in sine and cosine gives a unit quaternion that turns by 0.6 radians
    // about y.
    motion.q = float4(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f));

    EvaluationConstant constant;
    constant.m_Skeleton = skeleton;
    constant.m_DefaultPose = defaults;
    constant.m_SkeletonBindings = bindings;
    constant.m_NodeToBinding = nodeToBinding;
    constant.m_RootMotionNodeIndex = 1;
    ExpressRootMotionNodeRelative(constant, *values, motion, heap);

    // The top becomes the identity; the node, under the motion, lands where
    // it was: motion composed with its new local gives the earlier global.
    EXPECT_EQ(values->m_PositionValues[0], float4());
    xform moved;
    moved.t = values->m_PositionValues[1];
    // The rotation has no value slot to be written to, so the node keeps its default one and only
    // its position can be compared.
    moved.q = defaults->m_X[1].q;
    const xform relative = XformInvMul(motion, earlier);
    EXPECT_NEAR(moved.t.x, relative.t.x, 1e-5f);
    EXPECT_NEAR(moved.t.y, relative.t.y, 1e-5f);
    EXPECT_NEAR(moved.t.z, relative.t.z, 1e-5f);
    // Makes sure the test can fail: x alone goes from 0 to about 2.3, so a function that left the
    // child's position unchanged would not pass.
    EXPECT_GT(std::fabs(relative.t.x - child.t.x) + std::fabs(relative.t.z - child.t.z), 0.5f);

    // No node named: the values stay.
    const float4 before = values->m_PositionValues[1];
    constant.m_RootMotionNodeIndex = -1;
    ExpressRootMotionNodeRelative(constant, *values, motion, heap);
    EXPECT_EQ(values->m_PositionValues[1], before);

    // The skeleton is not freed here because it was built in blob, not in heap.
    DestroyValueArray(values, heap);
    DestroyValueArrayConstant(layout, heap);
    DestroySkeletonPose(defaults, heap);
}
} // namespace
} // namespace Nuvra::Testing
