// State machines per frame. Blend trees: a freeform directional node of 8
// children and a 1D node of 5 evaluated through their plans, beside the
// same formulas as plain loops over flat arrays. Controllers: two layers,
// each a state machine of 10 states with 3 transitions and a 1D tree of
// two clips per state (exit-time transitions keep it moving), stepped by
// PrepareFrame and evaluated; beside the same clip playables under
// fixed-weight mixers. The ratios are what the evaluation adds.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/AnimationSet.h"
#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Tests/Support/StateMachineFixtures.h"
#include "bench/animation/DenseTransformClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;
using Testing::BlendTreeBuilder;
using Testing::ControllerBuilder;
using Testing::StateMachineBuilder;

// Times blend tree and controller evaluation against simpler equivalents, on two scenes that are
// built once, on first use, and then shared. In the tree benchmarks a frame writes new parameter
// values into the array the evaluation input points at and evaluates the plan; the flat loops
// compute the same point themselves and read child data copied from the built trees. In the
// controller benchmarks a frame advances a local clock, prepares the playables and evaluates them
// into one shared output. What a run leaves in a scene is the starting state of the next run.
constexpr uint32_t kX = 1, kY = 2, kSpeed = 3, kNever = 4;
// The child lists, thresholds and duration tables below are written out for 8 and 5 entries, so
// changing a count here means editing those too.
constexpr uint32_t kDirectionalChildren = 8, kLinearChildren = 5;
constexpr uint32_t kStates = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Parameters and one tree of each kind, with flat copies of their data.
struct BlendTreeScene
{
    BlendTreeScene()
    {
        ControllerBuilder parameters(m_Blob);
        // The order of these two calls matters: the benchmarks write kX through m_FloatValues[0]
        // and kY through m_FloatValues[1].
        parameters.Float(kX, 0.3f);
        parameters.Float(kY, 0.6f);
        m_Constant = parameters.Build();
        m_Input.m_ValuesConstant = m_Constant->m_Values.Get();
        // Points at the array itself, so writing to m_DefaultValues changes the parameters the
        // next evaluation reads.
        m_Input.m_Values = m_Constant->m_DefaultValues.Get();

        BlendTreeBuilder directional(m_Blob);
        std::vector<Vector2f> positions;
        for (uint32_t i = 0; i < kDirectionalChildren; ++i)
        {
            // Children stand 45 degrees apart, at radius 1 for even and 2 for odd indices: child 0
            // at (1, 0), child 1 near (1.41, 1.41), child 2 near (0, 1). None sits at the origin,
            // which the flat loop needs when it divides by the child's length.
            const float angle = 6.2831853f * float(i) / float(kDirectionalChildren);
            const float radius = i % 2 == 0 ? 1.0f : 2.0f;
            positions.push_back(Vector2f(radius * std::cos(angle), radius * std::sin(angle)));
        }
        // The blend node is node 0 and names nodes 1 to 8 as its children, so the leaves have to
        // be appended after it, in order.
        directional.Node2D(kBlendTreeFreeformDirectional2D, kX, kY, {1, 2, 3, 4, 5, 6, 7, 8},
                           {positions[0], positions[1], positions[2], positions[3], positions[4], positions[5],
                            positions[6], positions[7]});
        for (uint32_t i = 0; i < kDirectionalChildren; ++i)
            directional.Leaf(i);
        m_Directional = directional.Build();

        BlendTreeBuilder linear(m_Blob);
        linear.Node1D(kX, {1, 2, 3, 4, 5}, {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f});
        for (uint32_t i = 0; i < kLinearChildren; ++i)
            linear.Leaf(i);
        m_Linear = linear.Build();
        m_DirectionalPlan = CreateBlendTreePlan(*m_Directional, m_Input.m_ValuesConstant, m_Heap);
        m_LinearPlan = CreateBlendTreePlan(*m_Linear, m_Input.m_ValuesConstant, m_Heap);

        for (uint32_t i = 0; i < kDirectionalChildren; ++i)
        {
            // Gives durations from 1.0 to 1.7. The tables in the flat loops repeat these numbers
            // and must change with them.
            m_Muscles[i].m_StopTime = 1.0f + 0.1f * float(i);
            m_MusclePointers[i] = &m_Muscles[i];
        }
        m_Clips.m_Clips = m_MusclePointers;
        m_Clips.m_Count = kDirectionalChildren;
        // Room for nine nodes, the blend node and its eight leaves. The linear tree has six, so
        // both trees can use the same output and workspace.
        m_Output = CreateBlendTreeOutput(kDirectionalChildren + 1, m_Heap);
        m_Scratch = CreateBlendTreeWorkspace(kDirectionalChildren + 1, m_Heap);

        // Taken from the built tree instead of being recomputed, so the flat loops work on the
        // same precomputed child data. The pair arrays are square, 8 by 8, and the loop indexes
        // them as j * n + i.
        const Blend2dDataConstant& data = *m_Directional->m_NodeArray[0]->m_Blend2dData;
        m_Positions.assign(data.m_ChildPositionArray.begin(), data.m_ChildPositionArray.end());
        m_Magnitudes.assign(data.m_ChildMagnitudeArray.begin(), data.m_ChildMagnitudeArray.end());
        m_Pairs.assign(data.m_ChildPairVectorArray.begin(), data.m_ChildPairVectorArray.end());
        m_Factors.assign(data.m_ChildPairAvgMagInvArray.begin(), data.m_ChildPairAvgMagInvArray.end());
        const Blend1dDataConstant& thresholds = *m_Linear->m_NodeArray[0]->m_Blend1dData;
        m_Thresholds.assign(thresholds.m_ChildThresholdArray.begin(), thresholds.m_ChildThresholdArray.end());
    }

    memory::ChainedAllocator m_Blob;
    memory::MotivoAllocator m_Heap{kMemAnimation};
    ControllerConstant* m_Constant = nullptr;
    BlendTreeInput m_Input;
    BlendTreeConstant* m_Directional = nullptr;
    BlendTreeConstant* m_Linear = nullptr;
    BlendTreePlan* m_DirectionalPlan = nullptr;
    BlendTreePlan* m_LinearPlan = nullptr;
    ClipMuscleConstant m_Muscles[kDirectionalChildren];
    const ClipMuscleConstant* m_MusclePointers[kDirectionalChildren] = {};
    BlendTreeClipList m_Clips;
    BlendTreeOutput* m_Output = nullptr;
    BlendTreeWorkspace* m_Scratch = nullptr;
    std::vector<Vector2f> m_Positions, m_Pairs;
    std::vector<float> m_Magnitudes, m_Factors, m_Thresholds;
};

BlendTreeScene& Trees()
{
    static BlendTreeScene scene;
    return scene;
}

// What the flat loops write per weighted leaf, as the evaluation does.
struct FlatLeaf
{
    float m_Weight;
    uint32_t m_Clip;
    float m_TimeFactor;
    uint32_t m_LeafNumber;
};

// The parameter point walks round a circle so every frame differs.
float Wobble(uint64_t frame, float scale)
{
    // A step of 0.01 radians makes a full turn in about 628 frames. An offset of 157 frames is
    // 1.57 radians, close to a quarter turn, so calls with frame and frame + 157 behave as sine
    // and cosine.
    return scale * std::sin(0.01f * float(frame));
}

void BlendTree_Directional(benchmark::State& state)
{
    BlendTreeScene& scene = Trees();
    uint64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        // With scale 1.5 the point stays about 1.5 from the origin, between the two rings of
        // children. The flat loop uses the same frames and scale, and can divide by r because it
        // never gets near zero.
        scene.m_Constant->m_DefaultValues->m_FloatValues[0] = Wobble(frame, 1.5f);
        scene.m_Constant->m_DefaultValues->m_FloatValues[1] = Wobble(frame + 157, 1.5f);
        EvaluateBlendTreePlan(*scene.m_DirectionalPlan, scene.m_Input, *scene.m_Output, *scene.m_Scratch,
                              scene.m_Clips);
        benchmark::DoNotOptimize(scene.m_Output->m_Duration);
    }
}

void BlendTree_DirectionalLoop(benchmark::State& state)
{
    BlendTreeScene& scene = Trees();
    constexpr uint32_t n = kDirectionalChildren;
    float angles[n], differences[n], weights[n];
    FlatLeaf leaves[n];
    const float durations[n] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f};
    uint64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        const float x = Wobble(frame, 1.5f), y = Wobble(frame + 157, 1.5f);
        const float r = std::sqrt(x * x + y * y);
        for (uint32_t i = 0; i < n; ++i)
        {
            const Vector2f& p = scene.m_Positions[i];
            const float length = std::sqrt(p.x * p.x + p.y * p.y);
            // The clamp keeps rounding from pushing the cosine beyond -1 or 1, where acos would
            // return NaN.
            float a = std::acos(std::clamp((p.x * x + p.y * y) / (r * length), -1.0f, 1.0f));
            // acos gives no direction, so the sign comes from the cross product: positive when the
            // point lies counterclockwise from the child.
            angles[i] = p.x * y - p.y * x < 0.0f ? -a : a;
            differences[i] = r - scene.m_Magnitudes[i];
        }
        float sum = 0.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            // Starts at 1 when the point lies in the child's direction and falls to about 0 at a
            // half turn; a quarter turn gives 0.5.
            float h = 1.0f - std::fabs(angles[i]) * 0.31830987f;
            for (uint32_t j = 0; j < n; ++j)
            {
                if (j == i)
                    continue;
                const Vector2f& v = scene.m_Pairs[j * n + i];
                // g is 1 when the angle and the radius difference are both zero, and reaches 0
                // once the projection on v is as long as v itself. The smallest g over the other
                // children caps the weight, so one value at or below zero rules child i out and
                // ends the inner loop.
                const float g =
                    1.0f - (v.x * angles[i] + v.y * differences[i] * scene.m_Factors[j * n + i]) / (v.x * v.x + v.y * v.y);
                if (g <= 0.0f)
                {
                    h = 0.0f;
                    break;
                }
                h = std::min(h, g);
            }
            weights[i] = h;
            sum += h;
        }
        float duration = 0.0f;
        uint32_t written = 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            // If no child kept a weight, each gets 1/8, which also avoids dividing by zero.
            weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(n);
            // Zero weights are skipped, so leaves is packed from the front. The duration is a
            // weighted mean: weights 0.25 and 0.75 on clips 0 and 1 give 0.25 * 1.0 + 0.75 * 1.1 =
            // 1.075.
            if (weights[i] > 0.0f)
            {
                leaves[written++] = FlatLeaf{weights[i], i, 1.0f, i};
                duration += weights[i] * durations[i];
            }
        }
        benchmark::DoNotOptimize(leaves);
        benchmark::DoNotOptimize(duration);
    }
}

void BlendTree_Linear(benchmark::State& state)
{
    BlendTreeScene& scene = Trees();
    uint64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        // The value swings to 1.2 on both sides, past the outer thresholds -1 and 1, so frames
        // beyond the ends of the range are measured too.
        scene.m_Constant->m_DefaultValues->m_FloatValues[0] = Wobble(frame, 1.2f);
        EvaluateBlendTreePlan(*scene.m_LinearPlan, scene.m_Input, *scene.m_Output, *scene.m_Scratch, scene.m_Clips);
        benchmark::DoNotOptimize(scene.m_Output->m_Duration);
    }
}

void BlendTree_LinearLoop(benchmark::State& state)
{
    BlendTreeScene& scene = Trees();
    constexpr uint32_t n = kLinearChildren;
    const float* t = scene.m_Thresholds.data();
    const float durations[n] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f};
    FlatLeaf leaves[n];
    uint64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        const float x = std::clamp(Wobble(frame, 1.2f), t[0], t[n - 1]);
        float duration = 0.0f, sum = 0.0f;
        uint32_t written = 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            float w = 0.0f;
            // At most two neighbours get a weight. For x = 0.2, child 2 at threshold 0 takes this
            // branch and gets (0.2 - 0.5) / (0 - 0.5) = 0.6, child 3 takes the next one and gets
            // 0.4, and the duration is 0.6 * 1.2 + 0.4 * 1.3 = 1.24. On an inner threshold, such
            // as x = 0.5, child 2 gets 0 and child 3 gets 1.
            if (i + 1 < n && x >= t[i] && x <= t[i + 1])
                w = (x - t[i + 1]) / (t[i] - t[i + 1]);
            else if (i > 0 && x < t[i] && x >= t[i - 1])
                w = (x - t[i - 1]) / (t[i] - t[i - 1]);
            else if ((i == 0 && x < t[0]) || (i == n - 1 && x >= t[n - 1]))
                w = 1.0f;
            if (w > 0.0f)
            {
                leaves[written++] = FlatLeaf{w, i, 1.0f, i};
                duration += w * durations[i];
                sum += w;
            }
        }
        benchmark::DoNotOptimize(leaves);
        // Divides only when the weights add up to less than 1, and the test for a positive sum
        // rules out division by zero.
        benchmark::DoNotOptimize(sum > 0.0f && sum < 1.0f ? duration / sum : duration);
    }
}

// Registers the engine and animation classes before the registry initialises them, and builds the
// message table last. The early return takes a registered Animation class as proof that all of
// these steps have been done.
void EnsureRuntime()
{
    // Another benchmark of this program may have set the runtime up.
    if (GetClassRegistry().IsClassRegistered(ClassIDs::Animation))
        return;
    RegisterEngineClasses();
    RegisterAnimationClasses();
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
}

// Two layers of 10 states over four clips, and the same clips under plain
// mixers.
class ControllerScene
{
public:
    static constexpr int kClipCount = 4;

    ControllerScene()
    {
        EnsureRuntime();
        m_Controller = static_cast<AnimatorController*>(
            ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        for (int i = 0; i < kClipCount; ++i)
        {
            m_Clips.push_back(MakeDenseTransformClip(0.9f * float(i)));
            // The position in this list is the clip index that the tree leaves below refer to.
            m_Controller->GetAnimationClipList().push_back(
                PPtr<AnimationClip>::FromInstanceID(m_Clips.back()->GetInstanceID()));
        }
        memory::Allocator& blob = m_Controller->GetBlobAllocator();
        ControllerBuilder builder(blob);
        // Between thresholds 0 and 1 a speed of 0.4 weighs a state's two clips 0.6 and 0.4, the
        // same weights the fixed mixers are given.
        builder.Float(kSpeed, 0.4f);
        builder.Int(kNever, 0);
        for (uint32_t layer = 0; layer < 2; ++layer)
        {
            StateMachineBuilder machine(blob);
            for (uint32_t s = 0; s < kStates; ++s)
            {
                BlendTreeBuilder tree(blob);
                tree.Node1D(kSpeed, {1, 2}, {0.0f, 1.0f});
                // Neighbouring states share a clip, and the index wraps: state 3 of layer 1 plays
                // clips 0 and 1.
                tree.Leaf((s + layer) % kClipCount);
                tree.Leaf((s + layer + 1) % kClipCount);
                // The factor 100 keeps the ids of the layers apart: 0 to 9 and 100 to 109.
                machine.State(100 * layer + s, {tree.Build()});
            }
            for (uint32_t s = 0; s < kStates; ++s)
            {
                // The exit-time transitions form a ring, with state 9 leading back to state 0, so
                // every state has a way onward without any parameter change.
                TransitionConstant& next = machine.Transition(s, (s + 1) % kStates);
                next.m_HasExitTime = true;
                next.m_ExitTime = 0.9f;
                next.m_TransitionDuration = 0.1f;
                // These two transitions compare kNever, which is set to 0 and not changed here,
                // with 99. They add conditions to test but do not fire.
                for (uint32_t skip : {3u, 7u})
                    machine.Condition(machine.Transition(s, (s + skip) % kStates), kConditionEquals, kNever, 99.0f);
            }
            builder.Layer(builder.Machine(machine.Build()), 0, layer == 0 ? 1.0f : 0.5f);
        }
        // The constant was built in the controller's own blob allocator. It has to be set before
        // AwakeAfterLoad, and the animation set bindings are read only after that call.
        m_Controller->SetControllerConstant(builder.Build(), 0);
        m_Controller->AwakeAfterLoad(kAwakeLoadedFromFile);

        const AnimationSet& set = *m_Controller->GetAnimationSetBindings()->m_AnimationSet;
        m_Defaults = CreateValueArray(*set.m_ValueConstant, m_Heap);
        // The evaluation constant takes its layout and clip records from the controller's
        // animation set. Both playable trees are allocated and evaluated with it, which lets them
        // write to the same m_Output.
        m_Constant.m_ValueConstant = set.m_ValueConstant;
        m_Constant.m_DefaultValues = m_Defaults;
        m_Constant.m_ClipRecords = set.m_Clips;
        m_Constant.m_ClipCount = set.m_ClipCount;
        m_Constant.m_ReferenceStride = set.m_ReferenceStride;
        m_Output = CreateAnimationNodeOutput(*set.m_ValueConstant, false, false, true, m_Heap);

        m_Playable = CreateAnimationPlayable<AnimatorControllerPlayable>(m_Heap);
        m_Playable->SetController(m_Controller);
        AllocateTree(*m_Playable, m_Constant);

        // The reference: per layer a mixer of the two clips a state plays.
        m_Fixed = CreateAnimationPlayable<AnimationLayerMixerPlayable>(m_Heap);
        for (int layer = 0; layer < 2; ++layer)
        {
            auto* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(m_Heap);
            for (int c = 0; c < 2; ++c)
            {
                auto* clip = CreateAnimationPlayable<AnimationClipPlayable>(m_Heap);
                // Picks the clips of state 0 in each layer: 0 and 1 for the first, 1 and 2 for the
                // second.
                clip->m_Clip = m_Clips[size_t((layer + c) % kClipCount)];
                Playable::Connect(clip, mixer, -1, -1);
                mixer->SetInputWeight(c, c == 0 ? 0.6f : 0.4f);
                m_FixedClips.push_back(clip);
            }
            Playable::Connect(mixer, m_Fixed, -1, -1);
        }
        // Matches the weight of 0.5 that the controller's second layer was built with.
        m_Fixed->SetInputWeight(1, 0.5f);
        AllocateTree(*m_Fixed, m_Constant);
    }

    memory::MotivoAllocator m_Heap{kMemAnimation};
    AnimatorController* m_Controller = nullptr;
    std::vector<AnimationClip*> m_Clips;
    ValueArray* m_Defaults = nullptr;
    EvaluationConstant m_Constant;
    AnimationEvaluationInput m_Input;
    AnimationNodeOutput* m_Output = nullptr;
    AnimatorControllerPlayable* m_Playable = nullptr;
    AnimationLayerMixerPlayable* m_Fixed = nullptr;
    std::vector<AnimationClipPlayable*> m_FixedClips;
};

ControllerScene& Controllers()
{
    static ControllerScene scene;
    return scene;
}

void Controller_StateMachines(benchmark::State& state)
{
    ControllerScene& scene = Controllers();
    // The clock is local to a run, while the playables in the shared scene carry their state over
    // from earlier runs.
    PlayableFrameInfo frame;
    for (auto _ : state)
    {
        ++frame.m_FrameCounter;
        frame.m_PreviousTime = frame.m_Time;
        frame.m_Time += kFrameSeconds;
        // The order matters: PrepareFrame steps the state machines and may start a transition, so
        // the rebind check has to follow it and come before PrepareEvaluation and Evaluate use the
        // tree. The cost of a rebind counts towards the measured time.
        scene.m_Playable->PrepareFrame(frame);
        scene.m_Playable->AdvanceFirstEval();
        // What the animator does after a transition built new clip nodes.
        if (scene.m_Playable->NeedsRebind())
            AllocateTree(*scene.m_Playable, scene.m_Constant);
        scene.m_Playable->PrepareEvaluation(scene.m_Constant, nullptr);
        scene.m_Playable->Evaluate(scene.m_Constant, scene.m_Input, *scene.m_Output);
        benchmark::DoNotOptimize(scene.m_Output->m_Values->m_PositionValues.Get());
    }
}

void Controller_FixedMixers(benchmark::State& state)
{
    ControllerScene& scene = Controllers();
    PlayableFrameInfo frame;
    for (auto _ : state)
    {
        ++frame.m_FrameCounter;
        frame.m_PreviousTime = frame.m_Time;
        frame.m_Time += kFrameSeconds;
        // The mixer weights stay constant, so only the clips are given the new time, through a
        // flat list and without any state machine work.
        for (AnimationClipPlayable* clip : scene.m_FixedClips)
            clip->PrepareFrame(frame);
        scene.m_Fixed->PrepareEvaluation(scene.m_Constant, nullptr);
        scene.m_Fixed->Evaluate(scene.m_Constant, scene.m_Input, *scene.m_Output);
        benchmark::DoNotOptimize(scene.m_Output->m_Values->m_PositionValues.Get());
    }
}
} // namespace

// The part of each name before the slash is shared by an evaluation and its reference, so one
// benchmark filter selects the pair to compare.
BENCHMARK(BlendTree_Directional)->Name("BlendTreeFreeformDirectional8/evaluate");
BENCHMARK(BlendTree_DirectionalLoop)->Name("BlendTreeFreeformDirectional8/flat_loop");
BENCHMARK(BlendTree_Linear)->Name("BlendTree1D5/evaluate");
BENCHMARK(BlendTree_LinearLoop)->Name("BlendTree1D5/flat_loop");
BENCHMARK(Controller_StateMachines)->Name("Controller2x10States/state_machines");
BENCHMARK(Controller_FixedMixers)->Name("Controller2x10States/fixed_mixers");
} // namespace Nuvra
