// One Animator over a generic hierarchy of 100 bones, held in a transition
// between two states whose clips move every bone (dense position and
// rotation curves): its update and pose passes per frame, against a
// hand-written loop that samples the same two clips, blends them with the
// transition's weight, normalises the rotations and writes the 100
// transforms through their setters. Then 200 such animators per frame
// through the same passes (time per animator), and 200 humanoid animators
// walking with IK on the feet through the real human kernels (retarget, IK,
// twist) on the generated whole body (time per animator).
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/HumanoidCharacterFixtures.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;

constexpr uint32_t kBones = 100;
constexpr uint32_t kCurvesPerBone = 7; // position 3, rotation 4
// 31 samples enclose 30 intervals, so at 30 samples per second a clip lasts exactly one second.
constexpr uint32_t kFrames = 31;
constexpr float kSampleRate = 30.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kCrowd = 200;

// Clip bindings hash this name and the characters' bones are created with it. Both must use this
// function, or the curves find no transform.
std::string BoneName(uint32_t bone)
{
    return "Bone" + std::to_string(bone);
}

// Builds a looping clip directly in memory: dense samples for 700 curves (100 bones with 7 each),
// then the bindings that tell which transform each group of curves drives.
AnimationClip* MakeBoneClip(float phase)
{
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    // The records are made in the clip's own allocator because the clip goes on using them after
    // this function returns.
    memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant* muscle = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* curves = NewBlobRecord<Clip>(allocator);
    const uint32_t curveCount = kBones * kCurvesPerBone;
    DenseClip& dense = curves->m_DenseClip;
    dense.m_FrameCount = int32_t(kFrames);
    dense.m_CurveCount = curveCount;
    dense.m_SampleRate = kSampleRate;
    AllocateBlobArray(dense.m_SampleArray.m_Count, dense.m_SampleArray.m_Data, size_t(kFrames) * curveCount,
                      &allocator);
    for (uint32_t f = 0; f < kFrames; ++f)
    {
        for (uint32_t b = 0; b < kBones; ++b)
        {
            // Samples are stored frame by frame, and bone by bone within a frame: frame 2 of bone
            // 3 starts at 2 * 700 + 3 * 7 = 1421.
            float* v = &dense.m_SampleArray[f * curveCount + b * kCurvesPerBone];
            const float s = std::sin(0.2f * float(f) + phase + float(b));
            const float half = 0.5f * s;
            // The position, then a rotation about y by s radians. Its x and z are 0 and sine and
            // cosine use the same half angle, so the quaternion has unit length as written.
            const float values[kCurvesPerBone] = {s, 0.5f * s, float(b), 0.0f, std::sin(half), 0.0f, std::cos(half)};
            for (uint32_t c = 0; c < kCurvesPerBone; ++c)
                v[c] = values[c];
        }
    }
    muscle->m_Clip.Set(curves);
    // The last sample's time, not the number of samples over the rate: 30 / 30 = 1 s.
    muscle->m_StopTime = float(kFrames - 1) / kSampleRate;
    muscle->m_LoopTime = true;
    clip->SetMuscleClip(muscle, 1024);
    AnimationClipBindingConstant& stored = clip->GetBindingConstant();
    for (uint32_t b = 0; b < kBones; ++b)
    {
        const std::string name = BoneName(b);
        // Bindings follow the order of the curves, position (3) before rotation (4) for each bone.
        // Changing the order here without changing the sample layout above would feed position
        // curves to rotations.
        for (uint32_t attribute : {GenericBinding::kPosition, GenericBinding::kRotation})
        {
            GenericBinding binding;
            // The bones sit directly under the animated root, so a bone's path is its bare name.
            binding.path = PathHashFromState(AppendPathHash(kEmptyPathState, name.c_str()));
            binding.attribute = attribute;
            binding.classID = ClassIDs::Transform;
            stored.genericBindings.push_back(binding);
        }
    }
    return clip;
}

// Holds the two clips, the controller and the characters of the generic benchmarks, and the
// hand-written loop's own bones and clip memory. The constructor builds all of it, the crowd
// included, even when only one benchmark is selected, but ahead of the timed loops.
class AnimatorScene
{
public:
    AnimatorScene()
    {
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
        // Different phases give the two clips different poses, so the transition blends unequal
        // values.
        m_Clips[0] = MakeBoneClip(0.0f);
        m_Clips[1] = MakeBoneClip(1.3f);
        m_Controller = static_cast<AnimatorController*>(
            ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        // The leaves below name the clips by their place in this list, 0 and 1, so the order of
        // m_Clips decides which state plays which clip.
        for (AnimationClip* clip : m_Clips)
            m_Controller->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(clip->GetInstanceID()));
        // The builders work in the controller's own blob allocator, since the controller keeps the
        // finished constant.
        memory::Allocator& blob = m_Controller->GetBlobAllocator();
        const uint32_t go = uint32_t(AnimatorStringToHash("Go"));
        Nuvra::Testing::BlendTreeBuilder first(blob);
        first.Leaf(0, 1.0f);
        Nuvra::Testing::BlendTreeBuilder second(blob);
        second.Leaf(1, 1.0f);
        Nuvra::Testing::StateMachineBuilder machine(blob);
        machine.State(1000, {first.Build()});
        machine.State(2000, {second.Build()});
        // A transition that lasts far longer than the run: both clips play.
        TransitionConstant& across = machine.Transition(0, 1);
        // The condition tests the same "Go" parameter that builder.Bool creates as true below, so
        // the transition starts without a caller setting it.
        machine.Condition(across, kConditionIf, go);
        // With clips of one second and frames of 1/60 s, some 60 million frames would pass before
        // the transition ends.
        across.m_TransitionDuration = 1.0e6f;
        Nuvra::Testing::ControllerBuilder builder(blob);
        builder.Bool(go, true);
        builder.Layer(builder.Machine(machine.Build()));
        m_Controller->SetControllerConstant(builder.Build(), 0);
        m_Controller->AwakeAfterLoad(kAwakeLoadedFromFile);

        // Characters come after the controller is awake, because MakeCharacter assigns it and runs
        // an update at once.
        m_Single = MakeCharacter();
        for (int i = 0; i < kCrowd; ++i)
            m_Crowd.push_back(MakeCharacter());

        // The reference loop's own records and transforms.
        for (int i = 0; i < 2; ++i)
        {
            const Clip& curves = *m_Clips[i]->GetMuscleClip()->m_Clip;
            // Separate from what the animators use, so the hand-written loop neither reads nor
            // disturbs their sampling state.
            m_Memory[i] = CreateClipMemory(curves, GetClipCurveCount(curves), m_Heap);
            m_Output[i] = CreateClipOutput(curves, m_Heap);
        }
        GameObject* root = CreateGameObject("Reference", "Transform", nullptr);
        for (uint32_t b = 0; b < kBones; ++b)
        {
            GameObject* bone = CreateGameObject(BoneName(b).c_str(), "Transform", nullptr);
            // The same flat shape as a character, 100 bones under one root, so that the cost of
            // the transform setters compares.
            bone->GetTransform().SetParent(&root->GetTransform());
            m_ReferenceBones.push_back(&bone->GetTransform());
        }
    }

    Animator* MakeCharacter()
    {
        GameObject* root = CreateGameObject("Character", "Transform", "Animator", nullptr);
        for (uint32_t b = 0; b < kBones; ++b)
        {
            GameObject* bone = CreateGameObject(BoneName(b).c_str(), "Transform", nullptr);
            bone->GetTransform().SetParent(&root->GetTransform());
        }
        auto* animator = root->QueryComponent<Animator>();
        // Curves find their bones by path, so the whole hierarchy has to stand before the
        // controller is set and the first update runs.
        animator->SetController(m_Controller);
        // Into the transition, and some way along it.
        animator->Update(0.1f);
        return animator;
    }

    AnimationClip* m_Clips[2] = {};
    AnimatorController* m_Controller = nullptr;
    Animator* m_Single = nullptr;
    std::vector<Animator*> m_Crowd;
    memory::MotivoAllocator m_Heap{kMemAnimation};
    ClipMemory* m_Memory[2] = {};
    ClipOutput* m_Output[2] = {};
    std::vector<Transform*> m_ReferenceBones;
};

// The scene is kept for the whole program, so animators carry their state along: a crowd run with
// two workers goes on from where the run with one worker stopped.
AnimatorScene& Scene()
{
    static AnimatorScene scene;
    return scene;
}

// The director's frame for a list of animators: the clock, the state
// machines (the director's preparation walk), then the two passes.
void RunPasses(dynamic_array<DirectorTask>& tasks, std::vector<DirectorGraph*>& graphs, float delta)
{
    for (size_t i = 0; i < tasks.size(); ++i)
    {
        // tasks[i] and graphs[i] belong to the same animator. The clock has to advance first,
        // because PrepareFrame is given the frame info it leaves behind.
        graphs[i]->Advance(delta, 1.0f);
        tasks[i].m_Root->PrepareFrame(graphs[i]->GetFrameInfo());
    }
    // The passes take the whole list, so they wait until each animator in it is prepared; the pose
    // pass comes after the update pass.
    Animator::UpdatePass(tasks);
    Animator::PosePass(tasks);
}

// Fills both lists in step, one entry per animator, which RunPasses relies on. It appends without
// clearing, so callers start with empty lists.
void Tasks(const std::vector<Animator*>& animators, dynamic_array<DirectorTask>& tasks,
           std::vector<DirectorGraph*>& graphs)
{
    for (Animator* animator : animators)
    {
        tasks.push_back(DirectorTask{animator->GetGraph(), animator, 0, animator->GetPlayable(), 0});
        graphs.push_back(animator->GetGraph());
    }
}

void Animator_OneInTransition(benchmark::State& state)
{
    AnimatorScene& scene = Scene();
    dynamic_array<DirectorTask> tasks(kMemTempAlloc);
    std::vector<DirectorGraph*> graphs;
    // Taken once, before the timed loop. The entries keep the graph and playable of this moment,
    // so an animator's controller must not be replaced while the lists are in use.
    Tasks({scene.m_Single}, tasks, graphs);
    for (auto _ : state)
        RunPasses(tasks, graphs, kFrameSeconds);
    state.SetItemsProcessed(state.iterations());
}

void Animator_HandWrittenBlend(benchmark::State& state)
{
    AnimatorScene& scene = Scene();
    float time = 0.0f;
    // A fixed weight: the loop does the same arithmetic for any value, so it need not follow the
    // animator's transition.
    const float weight = 0.25f;
    for (auto _ : state)
    {
        time += kFrameSeconds;
        for (int i = 0; i < 2; ++i)
        {
            const ClipMuscleConstant& muscle = *scene.m_Clips[i]->GetMuscleClip();
            const float length = muscle.m_StopTime - muscle.m_StartTime;
            // Wraps the running time into the clip: at 2.25 s with a length of 1 s, floor gives 2
            // and 0.25 s remains.
            const float seconds = time - length * std::floor(time / length);
            SampleClip(*muscle.m_Clip, seconds, *scene.m_Memory[i], *scene.m_Output[i]);
        }
        const float* a = scene.m_Output[0]->m_Values;
        const float* b = scene.m_Output[1]->m_Values;
        for (uint32_t bone = 0; bone < kBones; ++bone)
        {
            // The values come in the curve order of MakeBoneClip: for each bone 0 to 2 are the
            // position and 3 to 6 the rotation, so bone 10 starts at 70.
            const float* pa = a + bone * kCurvesPerBone;
            const float* pb = b + bone * kCurvesPerBone;
            const Vector3f position(pa[0] + (pb[0] - pa[0]) * weight, pa[1] + (pb[1] - pa[1]) * weight,
                                    pa[2] + (pb[2] - pa[2]) * weight);
            // q and -q are the same rotation, so a negative dot product means the second is stored
            // with the opposite sign and is flipped to blend the short way. For (0, 0, 0, 1) and
            // (0, 0, 0, -1) the dot is -1 and w becomes 0.75 + 0.25 = 1; without the flip, equal
            // weights would cancel to zero.
            const float sign = pa[3] * pb[3] + pa[4] * pb[4] + pa[5] * pb[5] + pa[6] * pb[6] < 0.0f ? -1.0f : 1.0f;
            Quaternionf rotation(pa[3] * (1.0f - weight) + sign * pb[3] * weight,
                                 pa[4] * (1.0f - weight) + sign * pb[4] * weight,
                                 pa[5] * (1.0f - weight) + sign * pb[5] * weight,
                                 pa[6] * (1.0f - weight) + sign * pb[6] * weight);
            // A weighted sum of two different unit quaternions is shorter than 1 and has to be
            // scaled back to be a rotation.
            rotation = Normalize(rotation);
            Transform& transform = *scene.m_ReferenceBones[bone];
            transform.SetLocalPosition(position);
            transform.SetLocalRotation(rotation);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// A crowd's frames on a job system of the asked number of workers.
void RunCrowd(benchmark::State& state, const std::vector<Animator*>& animators)
{
    // A queue that already exists may have another number of workers, so it is replaced by one
    // with the benchmark's argument: 1, 2 or 8.
    if (GetJobQueue() != nullptr)
        DestroyJobQueue();
    CreateJobQueue("Nuvra Job System", "Worker Thread", int(state.range(0)));
    dynamic_array<DirectorTask> tasks(kMemTempAlloc);
    std::vector<DirectorGraph*> graphs;
    Tasks(animators, tasks, graphs);
    for (auto _ : state)
        RunPasses(tasks, graphs, kFrameSeconds);
    // Items are animators: the reported rate is time per animator.
    state.SetItemsProcessed(state.iterations() * int64_t(animators.size()));
    // The run takes its queue down again, after the timed loop, so that the next argument starts
    // from its own.
    DestroyJobQueue();
}

void Animator_Crowd(benchmark::State& state)
{
    // Scene() is evaluated before RunCrowd begins, so the characters are built ahead of the new
    // queue and outside the timing.
    RunCrowd(state, Scene().m_Crowd);
}

// The same body, walk and controller for every humanoid of the crowd.
class HumanoidCrowd
{
public:
    HumanoidCrowd()
    {
        Scene(); // the classes are registered
        m_Avatar = Nuvra::Testing::MakeHumanoidAvatar("Crowd");
        m_Walk = Nuvra::Testing::MakeWalkMuscleClip();
        m_Controller = Nuvra::Testing::MakeWalkController(*m_Walk);
        for (int i = 0; i < kCrowd; ++i)
        {
            m_Characters.push_back(std::make_unique<Nuvra::Testing::HumanoidCharacter>(*m_Avatar, *m_Controller));
            // One step before any timing, as MakeCharacter does for the generic characters, so the
            // first measured frame is not the first update.
            m_Characters.back()->m_Animator->Update(0.1f);
            m_Animators.push_back(m_Characters.back()->m_Animator);
        }
    }

    Avatar* m_Avatar = nullptr;
    AnimationClip* m_Walk = nullptr;
    AnimatorController* m_Controller = nullptr;
    std::vector<std::unique_ptr<Nuvra::Testing::HumanoidCharacter>> m_Characters;
    std::vector<Animator*> m_Animators;
};

void Animator_HumanoidCrowd(benchmark::State& state)
{
    // The library calls this function several times, for each worker count and while it looks for
    // an iteration count. The static keeps the 200 characters from being built anew each time.
    static HumanoidCrowd crowd;
    RunCrowd(state, crowd.m_Animators);
}
} // namespace

BENCHMARK(Animator_OneInTransition)->Name("Animator100Bones/animator_passes");
// This is the reference of the case, by its entry in main's list.
BENCHMARK(Animator_HandWrittenBlend)->Name("Animator100Bones/hand_written");
// The printed ratio uses time per iteration, and one iteration covers the whole crowd: a ratio of
// 300 would mean 300 / 200 = 1.5 per animator.
BENCHMARK(Animator_Crowd)->Name("Animator100Bones/crowd_of_200")->ArgName("workers")->Arg(1)->Arg(2)->Arg(8);
// No variant of "HumanoidWalk" is in main's list of references, so this case appears in the usual
// table but prints no ratios.
BENCHMARK(Animator_HumanoidCrowd)
    ->Name("HumanoidWalk/crowd_of_200")
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8);
} // namespace Nuvra
