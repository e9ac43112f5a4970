// Animation playables per frame: a mixer of four clip playables (generic
// clips of 100 transforms with position, rotation and scale curves) under
// a two-layer layer mixer, prepared and evaluated through the tree; against
// the same sampling, clip-to-value, weighted-blend and layer-blend calls
// made directly in a loop. The ratio is what the tree itself costs.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Director/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Motivo/ClipValues.h"
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "bench/animation/DenseTransformClip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;

constexpr int kClips = 4;
constexpr double kFrameSeconds = 1.0 / 60.0;

AnimationClip* MakeClip(float phase)
{
    return MakeDenseTransformClip(phase);
}

// Holds the playable tree and, beside it, the buffers with which the direct loop repeats the same
// work. Both benchmarks use the same clips, defaults and m_Output, so each overwrites the result
// of the other, and they cannot run at the same time.
class PlayableScene
{
public:
    PlayableScene()
    {
        // Another benchmark of this program may have set the runtime up.
        if (!GetClassRegistry().IsClassRegistered(ClassIDs::Animation))
        {
            RegisterEngineClasses();
            RegisterAnimationClasses();
            if (!HaveMessageHandler())
                CreateMessageHandler();
            GetClassRegistry().InitializeClasses();
            GetClassRegistry().CallClassInitializeCallbacks();
            BuildMessageTable();
        }
        dynamic_array<AnimationClip*> list(kMemDynamicArray);
        // One clip more than the mixer takes: the phases are 0, 0.7, 1.4, 2.1 and 2.8, and the
        // last clip, at index kClips, goes to the top layer.
        for (int i = 0; i < kClips + 1; ++i)
        {
            m_Clips.push_back(MakeClip(0.7f * float(i)));
            list.push_back(m_Clips.back());
        }
        // The direct loop takes set.m_Clips[i] for clip i of this list, so it counts on the
        // bindings keeping the order.
        m_Bindings = CreateAnimationSetBindingsForClips(list, m_Heap);
        const AnimationSet& set = *m_Bindings->m_AnimationSet;
        m_Defaults = CreateValueArray(*set.m_ValueConstant, m_Heap);
        // The same constant goes to AllocateTree below and to PrepareEvaluation and Evaluate in
        // each frame, so the tree is sized and run against one set of values.
        m_Constant.m_ValueConstant = set.m_ValueConstant;
        m_Constant.m_DefaultValues = m_Defaults;
        m_Constant.m_ClipRecords = set.m_Clips;
        m_Constant.m_ClipCount = set.m_ClipCount;
        m_Constant.m_ReferenceStride = set.m_ReferenceStride;
        m_Output = CreateAnimationNodeOutput(*set.m_ValueConstant, false, false, true, m_Heap);

        // Layer 0: the mixer of four clips; layer 1: the fifth clip on top.
        m_Root = CreateAnimationPlayable<AnimationLayerMixerPlayable>(m_Heap);
        auto* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(m_Heap);
        for (int i = 0; i < kClips; ++i)
        {
            auto* clip = CreateAnimationPlayable<AnimationClipPlayable>(m_Heap);
            clip->m_Clip = m_Clips[size_t(i)];
            Playable::Connect(clip, mixer, -1, -1);
            // This addresses the connection just made as input i, so the clips have to be
            // connected in index order.
            mixer->SetInputWeight(i, kWeights[i]);
            m_ClipNodes.push_back(clip);
        }
        auto* top = CreateAnimationPlayable<AnimationClipPlayable>(m_Heap);
        top->m_Clip = m_Clips[size_t(kClips)];
        // Appended after the mixer's four clips, so the frame loop prepares the top layer's clip
        // together with them.
        m_ClipNodes.push_back(top);
        Playable::Connect(mixer, m_Root, -1, -1);
        Playable::Connect(top, m_Root, -1, -1);
        // The mixer was connected first and is input 0; top is input 1. Swapping the two Connect
        // calls would give this weight to the mixer's layer.
        m_Root->SetInputWeight(1, kTopWeight);
        // Called once the tree is complete: it gets only the root, so a node connected later would
        // not be reached by this call.
        AllocateTree(*m_Root, m_Constant);

        // The direct loop's own memory, as the nodes hold theirs.
        for (int i = 0; i < kClips + 1; ++i)
        {
            const Clip& curves = *set.m_Clips[i].m_Clip->m_Clip.Get();
            // One memory, output and scratch per clip, five of each. SampleClip is handed the same
            // memory for a clip in each frame, so clips must not share it.
            m_ClipMemory.push_back(CreateClipMemory(curves, GetClipCurveCount(curves), m_Heap));
            m_ClipOutput.push_back(CreateClipOutput(curves, m_Heap));
            m_Scratch.push_back(CreateAnimationNodeOutput(*set.m_ValueConstant, false, false, true, m_Heap));
        }
        m_Weights = CreateValueArrayWeight(*set.m_ValueConstant, m_Heap);
        m_Mixed = CreateAnimationNodeOutput(*set.m_ValueConstant, false, false, true, m_Heap);
    }

    // The direct loop reads these constants as well, so a change here reaches both sides of the
    // comparison. The four weights add up to 1.
    static constexpr float kWeights[kClips] = {0.1f, 0.2f, 0.3f, 0.4f};
    static constexpr float kTopWeight = 0.5f;

    // The bindings, nodes, outputs and clip memories are made from this heap, so the pointers
    // below are good only while it lives.
    memory::MotivoAllocator m_Heap{kMemAnimation};
    std::vector<AnimationClip*> m_Clips;
    AnimationSetBindings* m_Bindings = nullptr;
    ValueArray* m_Defaults = nullptr;
    EvaluationConstant m_Constant;
    AnimationEvaluationInput m_Input;
    AnimationNodeOutput* m_Output = nullptr;
    AnimationLayerMixerPlayable* m_Root = nullptr;
    std::vector<AnimationClipPlayable*> m_ClipNodes;
    std::vector<ClipMemory*> m_ClipMemory;
    std::vector<ClipOutput*> m_ClipOutput;
    std::vector<AnimationNodeOutput*> m_Scratch;
    ValueArrayWeight* m_Weights = nullptr;
    AnimationNodeOutput* m_Mixed = nullptr;
};

PlayableScene& Scene()
{
    static PlayableScene scene;
    return scene;
}

void PlayableTree_Evaluate(benchmark::State& state)
{
    PlayableScene& scene = Scene();
    PlayableFrameInfo frame;
    for (auto _ : state)
    {
        ++frame.m_FrameCounter;
        // The old time has to be saved before the clock moves on; together they give the clip
        // nodes the step from t to t + 1/60 s.
        frame.m_PreviousTime = frame.m_Time;
        frame.m_Time += kFrameSeconds;
        // The mixers' weights stay as the scene set them, and this loop calls PrepareFrame on the
        // clip nodes alone.
        for (AnimationClipPlayable* clip : scene.m_ClipNodes)
            clip->PrepareFrame(frame);
        // Both passes are given the root and the same constant, and preparation has to come before
        // the evaluation of that frame.
        scene.m_Root->PrepareEvaluation(scene.m_Constant, nullptr);
        scene.m_Root->Evaluate(scene.m_Constant, scene.m_Input, *scene.m_Output);
        benchmark::DoNotOptimize(scene.m_Output->m_Values->m_PositionValues.Get());
    }
}

void PlayableTree_DirectCalls(benchmark::State& state)
{
    PlayableScene& scene = Scene();
    const AnimationSet& set = *scene.m_Bindings->m_AnimationSet;
    float time = 0.0f;
    for (auto _ : state)
    {
        time += float(kFrameSeconds);
        // Brings one clip from the running time to a value array in three steps: the time within
        // the clip, its curves sampled into the clip's own output, and those curves spread over
        // the values and mask of into, which the blends read.
        const auto sample = [&](int i, AnimationNodeOutput& into) {
            const ClipMuscleConstant& muscle = *set.m_Clips[i].m_Clip;
            float normalized = 0.0f, cycles = 0.0f;
            // The time goes in as a fraction of the clip's length and comes back in seconds: 0.5 s
            // into a clip of 2 s is passed as 0.25. The clip's length must not be zero.
            const float seconds = ComputeClipTime(true, time / (muscle.m_StopTime - muscle.m_StartTime),
                                                  muscle.m_StartTime, muscle.m_StopTime, 0.0f, 1.0f, false,
                                                  normalized, cycles);
            SampleClip(*muscle.m_Clip.Get(), seconds, *scene.m_ClipMemory[size_t(i)], *scene.m_ClipOutput[size_t(i)]);
            ValueArrayFromClip(*scene.m_Defaults, *scene.m_ClipOutput[size_t(i)], set.m_Clips[i],
                               set.m_ReferenceStride, *into.m_Values, *into.m_ValuesMask, false);
        };
        // m_Mixed is reused, so its mask still holds the previous frame's marks until it is
        // cleared here.
        ClearValueArrayMask(*scene.m_Mixed->m_ValuesMask);
        for (int i = 0; i < kClips; ++i)
        {
            sample(i, *scene.m_Scratch[size_t(i)]);
            // Each call adds one clip with its weight. m_Weights carries the sums on to
            // ValueArrayBlendComplete, which can therefore run only after the last clip.
            ValueArrayBlendAccumulate(*scene.m_Mixed->m_Values, *scene.m_Weights, *scene.m_Mixed->m_ValuesMask,
                                      *scene.m_Scratch[size_t(i)]->m_Values, *scene.m_Scratch[size_t(i)]->m_ValuesMask,
                                      PlayableScene::kWeights[i]);
        }
        ValueArrayBlendComplete(*scene.m_Mixed->m_Values, *scene.m_Mixed->m_ValuesMask, *scene.m_Weights,
                                scene.m_Defaults);
        // The top layer has a single clip, so it skips the weighted blend and goes from its
        // scratch output straight into the layer blend.
        sample(kClips, *scene.m_Scratch[size_t(kClips)]);
        // The output mask starts out set, passes through both layer blends and is inverted after
        // them, so these steps belong together.
        SetValueArrayMask(*scene.m_Output->m_ValuesMask, true);
        // The mixed layer goes in first at full weight and the fifth clip on top of it at
        // kTopWeight, 0.5. The second call blends over what the first has written, so their order
        // matters.
        ValueArrayLayerBlend(*scene.m_Defaults, *scene.m_Mixed->m_Values, *scene.m_Mixed->m_ValuesMask, false,
                             *scene.m_Output->m_Values, *scene.m_Output->m_ValuesMask, 1.0f);
        ValueArrayLayerBlend(*scene.m_Defaults, *scene.m_Scratch[size_t(kClips)]->m_Values,
                             *scene.m_Scratch[size_t(kClips)]->m_ValuesMask, false, *scene.m_Output->m_Values,
                             *scene.m_Output->m_ValuesMask, PlayableScene::kTopWeight);
        InvertValueArrayMask(*scene.m_Output->m_ValuesMask);
        benchmark::DoNotOptimize(scene.m_Output->m_Values->m_PositionValues.Get());
    }
}
} // namespace

BENCHMARK(PlayableTree_Evaluate)->Name("AnimationPlayableTree4x100/playables");
// "direct_calls" is in main's list of references, so the ratio printed for "playables" is the
// tree's time over this loop's.
BENCHMARK(PlayableTree_DirectCalls)->Name("AnimationPlayableTree4x100/direct_calls");
} // namespace Nuvra
