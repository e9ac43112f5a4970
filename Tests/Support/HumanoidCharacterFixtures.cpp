/*
 * Makes a walking humanoid for tests out of an avatar, a muscle clip, a controller and a hierarchy
 * of game objects. One table of sine waves feeds both the clip's stored samples and
 * WalkMuscleValue, so played results can be checked against the same source. The avatar is written
 * out and read back rather than filled in directly. HumanoidCharacter then creates one transform
 * per avatar node, in node order, and hands avatar and controller to the Animator; it keeps a
 * reference to the avatar, which must outlive it.
 */
#include "Tests/Support/HumanoidCharacterFixtures.h"

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <string>

namespace Nuvra::Testing
{
using namespace Motivo;
using Motivo::Testing::BuildHumanoidAvatar;
using Motivo::Testing::HumanRigOptions;

namespace
{
// 31 samples span 30 intervals. The last sample is a full turn after the first and so equals it up
// to rounding, which lets the clip loop without a jump.
constexpr int32_t kWalkFrames = 31;
constexpr float kTwoPi = 6.28318531f;

// The comparison is exact, and an unknown name gives -1, so each name in the walk table must match
// the muscle table letter for letter.
int32_t MuscleNamed(const char* name)
{
    for (int32_t m = 0; m < kMuscleCount; ++m)
        if (std::strcmp(GetMuscleName(m), name) == 0)
            return m;
    return -1;
}

// One full sine turn over the clip. With amplitude 0.6 and phase 0, frame 5 is a sixth of a turn:
// 0.6 * sin(60 degrees), about 0.52.
float WalkSample(const WalkMuscle& walk, int32_t frame)
{
    return walk.amplitude * std::sin(kTwoPi * float(frame) / float(kWalkFrames - 1) + walk.phase);
}
} // namespace

const std::vector<WalkMuscle>& WalkMuscles()
{
    // Built once, on the first call. The order of the entries is also the order of the muscle
    // curves in the clip.
    static const std::vector<WalkMuscle> s_Muscles = {
        {MuscleNamed("Spine Front-Back"), 0.2f, 0.0f},
        {MuscleNamed("Spine Left-Right"), 0.1f, 1.0f},
        {MuscleNamed("Spine Twist Left-Right"), 0.15f, 0.5f},
        {MuscleNamed("Chest Front-Back"), 0.15f, 2.0f},
        {MuscleNamed("Head Nod Down-Up"), 0.2f, 0.3f},
        {MuscleNamed("Left Upper Leg Front-Back"), 0.6f, 0.0f},
        {MuscleNamed("Right Upper Leg Front-Back"), 0.5f, 2.6f},
        {MuscleNamed("Left Lower Leg Stretch"), 0.5f, 1.2f},
        {MuscleNamed("Right Lower Leg Stretch"), 0.5f, 4.3f},
        {MuscleNamed("Left Arm Front-Back"), 0.4f, 2.8f},
        {MuscleNamed("Right Arm Front-Back"), 0.4f, 0.0f},
        {MuscleNamed("Left Arm Down-Up"), 0.3f, 0.7f},
        {MuscleNamed("Right Arm Down-Up"), -0.2f, 0.2f},
        {MuscleNamed("Left Forearm Twist In-Out"), 0.8f, 0.0f},
        {MuscleNamed("Right Forearm Twist In-Out"), 0.5f, 1.5f},
        {MuscleNamed("Left Forearm Stretch"), 0.4f, 2.5f},
    };
    return s_Muscles;
}

// Mixes neighbouring samples linearly instead of evaluating the sine at the exact time, since the
// clip holds samples and not the curve itself. A muscle outside the table gives 0.
float WalkMuscleValue(int32_t muscle, float time)
{
    for (const WalkMuscle& walk : WalkMuscles())
        if (walk.muscle == muscle)
        {
            const float frames = float(kWalkFrames - 1) * (time - kWalkLength * std::floor(time / kWalkLength));
            const int32_t frame = int32_t(frames);
            // The share of the next sample: a position of 7.5 takes half of sample 7 and half of
            // sample 8.
            const float u = frames - float(frame);
            return WalkSample(walk, frame) + (WalkSample(walk, frame + 1) - WalkSample(walk, frame)) * u;
        }
    return 0.0f;
}

Vector3f WalkFootGoal(int32_t goal)
{
    // Any goal other than the left foot's is taken as the right one.
    return Vector3f(goal == kLeftFootGoal ? -0.1f : 0.1f, -0.75f, 0.05f);
}

Avatar* MakeHumanoidAvatar(const char* name, const HumanRigOptions& options)
{
    StoredAvatar* stored = MakeStoredAvatar();
    stored->m_Constant = BuildHumanoidAvatar(stored->m_Allocator, stored->m_TOS, options);
    // The bytes must be complete before the stored object is destroyed, and they must stay alive
    // until the reader is closed, because the provider reads from them.
    const dynamic_array<uint8_t> bytes = WriteObjectData(*stored);
    DestroySingleObject(stored);
    auto* avatar = static_cast<Avatar*>(ProduceObject(ClassIDs::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    // Goes out of scope with this function, and so does anything placed in it.
    memory::ChainedAllocator unused;
    reader.SetBlobAllocator(&unused);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    avatar->Transfer(reader);
    reader.GetCachedReader().Close();
    avatar->SetName(name);
    // Comes last, when the transferred data and the name are in place.
    avatar->AwakeAfterLoad(kAwakeLoadedFromFile);
    return avatar;
}

// Bakes the walk into a dense clip with the constant curves first and the muscles after them. The
// sample columns, the index array and the bindings all follow this one order, so a curve added to
// one has to be added to all three.
AnimationClip* MakeWalkMuscleClip()
{
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant* muscle = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* curves = NewBlobRecord<Clip>(allocator);
    // The root stands at the hips' height and faces ahead; the feet's goals
    // stay where the feet stand under it; then the muscles.
    std::vector<std::pair<int32_t, float>> fixed; // (humanoid curve, value)
    // Three position values, then the quaternion as x, y, z, w; the closing 1 makes it the
    // identity rotation.
    const float root[kCurvesPerTransform] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t c = 0; c < kCurvesPerTransform; ++c)
        fixed.emplace_back(kRootCurveStart + c, root[c]);
    for (int32_t goal : {kLeftFootGoal, kRightFootGoal})
    {
        const Vector3f at = WalkFootGoal(goal);
        const float values[kCurvesPerTransform] = {at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, 1.0f};
        for (int32_t c = 0; c < kCurvesPerTransform; ++c)
            fixed.emplace_back(kGoalCurveStart + goal * kCurvesPerTransform + c, values[c]);
    }
    const std::vector<WalkMuscle>& walk = WalkMuscles();
    // With seven curves a transform this is 7 for the root, 14 for the two feet and 16 muscles: 37
    // columns.
    const uint32_t curveCount = uint32_t(fixed.size() + walk.size());
    DenseClip& dense = curves->m_DenseClip;
    dense.m_FrameCount = kWalkFrames;
    dense.m_CurveCount = curveCount;
    // Intervals and not samples per unit of time, so that the last frame falls exactly on the
    // clip's end.
    dense.m_SampleRate = float(kWalkFrames - 1) / kWalkLength;
    AllocateBlobArray(dense.m_SampleArray.m_Count, dense.m_SampleArray.m_Data, size_t(kWalkFrames) * curveCount,
                      &allocator);
    for (int32_t f = 0; f < kWalkFrames; ++f)
    {
        // Samples lie frame after frame. With 37 columns, column 9 of frame 2 is at 2 * 37 + 9 =
        // 83.
        float* values = &dense.m_SampleArray[size_t(f) * curveCount];
        for (size_t c = 0; c < fixed.size(); ++c)
            values[c] = fixed[c].second;
        for (size_t m = 0; m < walk.size(); ++m)
            values[fixed.size() + m] = WalkSample(walk[m], f);
    }
    muscle->m_Clip.Set(curves);
    // Leads from a humanoid curve to its column in the samples. The muscles follow behind the
    // constants, so the first one gets column 21 when there are 21 constants.
    for (size_t c = 0; c < fixed.size(); ++c)
        muscle->m_IndexArray[size_t(fixed[c].first)] = int32_t(c);
    for (size_t m = 0; m < walk.size(); ++m)
        muscle->m_IndexArray[size_t(kMuscleCurveStart + walk[m].muscle)] = int32_t(fixed.size() + m);
    muscle->m_StopTime = kWalkLength;
    muscle->m_LoopTime = true;
    clip->SetMuscleClip(muscle, 1024);
    // Each curve is stored as a float binding of the Animator named by its
    // humanoid curve, which makes the clip a humanoid one.
    AnimationClipBindingConstant& stored = clip->GetBindingConstant();
    // The attribute is the checksum of the curve's name without its terminating zero. Calls must
    // come in column order, so that binding i describes column i.
    auto bindCurve = [&](int32_t humanCurve) {
        GenericBinding binding;
        const char* name = GetHumanCurveName(humanCurve);
        binding.attribute = Crc32(name, std::strlen(name));
        binding.classID = ClassIDs::Animator;
        stored.genericBindings.push_back(binding);
    };
    for (const auto& [humanCurve, value] : fixed)
        bindCurve(humanCurve);
    for (const WalkMuscle& m : walk)
        bindCurve(kMuscleCurveStart + m.muscle);
    return clip;
}

AnimatorController* MakeWalkController(AnimationClip& walk, bool mirrored)
{
    auto* controller = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    controller->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(walk.GetInstanceID()));
    // The builders all allocate from the controller's own blob allocator, so what they build is
    // not tied to this function's scope.
    memory::Allocator& blob = controller->GetBlobAllocator();
    BlendTreeBuilder tree(blob);
    tree.Leaf(0, kWalkLength);
    StateMachineBuilder machine(blob);
    StateConstant& state = machine.State(uint32_t(AnimatorStringToHash("Walk")), {tree.Build()});
    state.m_IKOnFeet = true;
    // Mirroring is a setting of the state alone; the clip is the same either way.
    state.m_Mirror = mirrored;
    ControllerBuilder builder(blob);
    LayerConstant& layer = builder.Layer(builder.Machine(machine.Build()));
    layer.m_IKPass = true;
    // The whole body: every part, goal and finger group.
    layer.m_BodyMask.word0 = layer.m_BodyMask.word1 = layer.m_BodyMask.word2 = 0xFFFFFFFFu;
    controller->SetControllerConstant(builder.Build(), 0);
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    return controller;
}

HumanoidCharacter::HumanoidCharacter(const Avatar& avatar, AnimatorController& controller) : m_Avatar(avatar)
{
    m_Root = CreateGameObject("Humanoid", "Transform", "Animator", nullptr);
    const AvatarConstant& constant = *avatar.GetAvatarConstant();
    const Skeleton& skeleton = *constant.m_AvatarSkeleton;
    const SkeletonPose& rest = *constant.m_DefaultPose;
    const TOSVector& tos = avatar.GetTOS();
    // The root object stands for node 0, so the loop starts at 1 and m_Nodes can be indexed by
    // avatar node.
    m_Nodes.push_back(&m_Root->GetTransform());
    for (uint32_t n = 1; n < skeleton.m_NodeCount; ++n)
    {
        const auto name = tos.find(constant.m_SkeletonNameIDArray[n]);
        GameObject* bone =
            CreateGameObject(name != tos.end() ? name->second.c_str() : "Node", "Transform", nullptr);
        Transform& t = bone->GetTransform();
        // The parent's transform is already in the list because parents have lower node numbers.
        // The local values are set afterwards, as they are relative to this parent.
        t.SetParent(m_Nodes[size_t(skeleton.m_Node[n].m_ParentId)]);
        const xform& x = rest.m_X[n];
        t.SetLocalPosition(Vector3f(x.t.x, x.t.y, x.t.z));
        t.SetLocalRotation(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
        m_Nodes.push_back(&t);
    }
    m_Animator = m_Root->QueryComponent<Animator>();
    // Avatar and controller are given only once the whole hierarchy stands, with the names that
    // the avatar's path hashes were made from.
    m_Animator->SetAvatar(const_cast<Avatar*>(&avatar));
    m_Animator->SetController(&controller);
}

HumanoidCharacter::~HumanoidCharacter()
{
    // Avatar and controller are not destroyed here; they stay with the caller.
    if (m_Root != nullptr)
        DestroyObjectChecked(m_Root, true);
}

// Goes from human bone to human node, then to avatar node, then to its transform. The bone must be
// present in the body. For avatars made here the second step changes nothing, as both skeletons
// are the same.
Transform& HumanoidCharacter::Bone(int32_t humanBone) const
{
    const AvatarConstant& constant = *m_Avatar.GetAvatarConstant();
    const int32_t humanNode = constant.m_Human->m_HumanBoneIndex[size_t(humanBone)];
    return *m_Nodes[size_t(constant.m_HumanSkeletonIndexArray[size_t(humanNode)])];
}

void HumanoidCharacter::ReadLocalPose(SkeletonPose& pose) const
{
    // Stops at the shorter of the two, and pose entries beyond that keep their old values.
    for (size_t n = 0; n < m_Nodes.size() && n < pose.m_X.size(); ++n)
    {
        const Vector3f p = m_Nodes[n]->GetLocalPosition();
        const Quaternionf q = m_Nodes[n]->GetLocalRotation();
        pose.m_X[uint32_t(n)].t = float4(p.x, p.y, p.z, 0.0f);
        pose.m_X[uint32_t(n)].q = float4(q.x, q.y, q.z, q.w);
        // Scale is set to one and not read from the transform.
        pose.m_X[uint32_t(n)].s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
} // namespace Nuvra::Testing
