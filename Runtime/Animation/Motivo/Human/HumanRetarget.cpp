/*
 * Turns a normalized human pose into local transforms for one particular skeleton. HumanRetargetTo
 * scales the root and goal positions to the human's size, applies the muscles to a copy of the
 * human's own skeleton pose, and re-expresses the hips relative to the body frame those muscles
 * produce. A second pose, if given, then replaces the muscles, fingers and translations and
 * supplies the goals. Translation offsets follow, and the root transform goes into node 0 last.
 * globalPose serves as working space along the way.
 */
#include "Runtime/Animation/Motivo/Human/HumanRetarget.h"

#include "Runtime/Animation/Motivo/Human/BodyFrame.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/Human/MuscleApplication.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
// The frame bone of each translation entry; the moved bone is GetTDoFBone.
constexpr int32_t kTDoFFrameBone[kTDoFCount] = {kHips, kSpine, kChest, kHips, kHips, kChest, kChest};

// Null when the node has no axes, which callers treat as length 0 or an identity rotation. node
// must be a valid index.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    return id >= 0 ? &skeleton.m_AxesArray[size_t(id)] : nullptr;
}

xform ScaledTranslation(const xform& x, float scale)
{
    xform scaled = x;
    scaled.t = float4(x.t.x * scale, x.t.y * scale, x.t.z * scale, x.t.w * scale);
    return scaled;
}

// The fold takes the pose as writable and must come before the muscles are set from it. It
// therefore runs on outPose and not on the caller's const input.
void ApplyMuscles(const Human& human, HumanPose& pose, SkeletonPose& localPose)
{
    HumanFoldMissingBoneMuscles(human, pose);
    HumanSetSkeletonMuscles(human, pose, localPose);
}
} // namespace

void HumanRetargetTo(const Human& human, const HumanPose& basePose, const HumanPose* secondPose, const xform& rootX,
                     HumanPose& outPose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    HumanPoseCopy(outPose, basePose, false);
    // Only the position is scaled, and before rootX is applied, so rootX itself is taken in the
    // skeleton's units. At a scale of 0.9 a root height of 1 becomes 0.9.
    outPose.m_RootX = XformMul(rootX, ScaledTranslation(basePose.m_RootX, human.m_Scale));

    const HumanPose& goalSource = secondPose != nullptr ? *secondPose : basePose;
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
    {
        xform& x = outPose.m_GoalArray[size_t(goal)].m_X;
        x = XformMul(rootX, ScaledTranslation(goalSource.m_GoalArray[size_t(goal)].m_X, human.m_Scale));
        if (goal > kRightFootGoal)
            continue;
        // The goal names the ankle's target; moving it back by the foot's
        // length along the goal's x axis gives where the foot bone sits.
        const int32_t foot = human.m_HumanBoneIndex[size_t(goal == kLeftFootGoal ? kLeftFoot : kRightFoot)];
        const Axes* axes = NodeAxes(skeleton, foot);
        const float length = axes != nullptr ? axes->m_Length : 0.0f;
        const Float4 back = QuaternionRotate(x.q.Get(), Float4{x.s.x * length, 0.0f, 0.0f, 0.0f});
        x.t.Set(x.t.Get() - back);
    }

    // Starts from the human's stored pose, so nothing left in localPose from an earlier call shows
    // through.
    SkeletonPoseCopy(*human.m_SkeletonPose, localPose);
    ApplyMuscles(human, outPose, localPose);
    SkeletonPoseComputeGlobal(skeleton, localPose, globalPose);

    // Measures where the body frame lies with basePose's muscles applied and stores the hips
    // relative to it. The root transform written to node 0 then places the body frame, not the
    // hips. This needs the global pass just above; afterwards globalPose is no longer current with
    // localPose, so a caller that needs it current must compute it again.
    const xform body = HumanComputeBodyX(human, globalPose);
    const int32_t hipsNode = human.m_HumanBoneIndex[kHips];
    const xform hips = globalPose.m_X[size_t(hipsNode)];
    const Float4 inverse = QuaternionConjugate(body.q.Get());
    xform& hipsLocal = localPose.m_X[size_t(hipsNode)];
    hipsLocal.t.Set(QuaternionRotate(inverse, hips.t.Get() - body.t.Get()));
    hipsLocal.q.Set(QuaternionNormalize(QuaternionMultiply(inverse, hips.q.Get())));
    hipsLocal.s = hips.s;

    if (secondPose != nullptr)
    {
        // Transforms are skipped so that the root and goals already scaled and placed above
        // survive.
        HumanPoseCopy(outPose, *secondPose, true);
        ApplyMuscles(human, outPose, localPose);
    }
    if (human.m_HasTDoF)
        HumanApplyTDoF(human, outPose, localPose, globalPose);
    localPose.m_X[0] = outPose.m_RootX;
}

void HumanApplyTDoF(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    for (int32_t i = 0; i < kTDoFCount; ++i)
    {
        const int32_t a = human.m_HumanBoneIndex[size_t(GetTDoFBone(i))];
        const int32_t b = human.m_HumanBoneIndex[size_t(kTDoFFrameBone[i])];
        if (a < 0 || b < 0)
            continue;
        const int32_t parent = skeleton.m_Node[b].m_ParentId;
        // A root frame bone has no parent to measure from.
        if (parent < 0)
            continue;
        // Globals are computed as if the frame bone's parent were the origin, which is enough
        // because just the local transform of the moved bone is kept. These entries of globalPose
        // are overwritten.
        globalPose.m_X[size_t(parent)] = xform();
        globalPose.m_X[size_t(b)] = localPose.m_X[size_t(b)];
        SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, a, b);

        const xform& frame = globalPose.m_X[size_t(b)];
        const Axes* axes = NodeAxes(skeleton, b);
        const Float4 post = axes != nullptr ? axes->m_PostQ.Get() : Float4{0.0f, 0.0f, 0.0f, 1.0f};
        const Float4 t = pose.m_TDoFArray[size_t(i)].Get();
        // The translation is given along the frame bone's axes, hence the rotation by frame and
        // post. With frame scale 1 and a human scale of 0.9, an entry of 0.1 moves the bone by
        // 0.09.
        const Float4 offset = QuaternionRotate(QuaternionNormalize(QuaternionMultiply(frame.q.Get(), post)),
                                               frame.s.Get() * t * MathSimd::Splat(human.m_Scale));
        xform& moved = globalPose.m_X[size_t(a)];
        moved.t.Set(moved.t.Get() + offset);
        // Only the moved bone's local transform is written back. Later entries read localPose
        // again and so build on this move.
        SkeletonPoseComputeLocalNodes(skeleton, globalPose, localPose, a, a);
    }
}
} // namespace Nuvra::Motivo
