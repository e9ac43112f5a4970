/*
 * Moves the limbs of a local pose towards the goals of a human pose, and suggests hint positions
 * for the middle joints. Positions and hints of all four limbs are solved first, and rotations
 * follow in a second loop, because bending a limb also turns the bone at its end. The solvers read
 * global transforms, so the affected chain is recomputed from localPose before each one runs.
 * After the rotation loop globalPose is not refreshed, so callers needing final globals must
 * recompute them.
 */
#include "Runtime/Animation/Motivo/Human/HumanGoalPass.h"

#include "Runtime/Animation/Motivo/Human/GoalRotation.h"
#include "Runtime/Animation/Motivo/Human/LimbSolve.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
constexpr int32_t kGoals = 4;
constexpr float kHintTolerance = 0.05f;

struct LimbNodes
{
    int32_t top, mid, end, hips;
};

// The limb's nodes, or false when one is missing from the skeleton.
bool FindLimb(const Human& human, int32_t goal, LimbNodes& nodes)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const GoalBones& bones = GoalBoneTable(goal);
    nodes = {human.m_HumanBoneIndex[size_t(bones.m_Top)], human.m_HumanBoneIndex[size_t(bones.m_Mid)],
             human.m_HumanBoneIndex[size_t(bones.m_End)], human.m_HumanBoneIndex[kHips]};
    // Hips are tested too, since the chain recomputation starts there.
    for (int32_t node : {nodes.top, nodes.mid, nodes.end, nodes.hips})
        if (node < 0 || int64_t(node) >= int64_t(skeleton.m_NodeCount))
            return false;
    return true;
}
} // namespace

void HumanSolveGoals(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                     SkeletonPose& scratchPose)
{
    if (human.m_Skeleton.IsNull())
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    for (int32_t goal = 0; goal < kGoals; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[size_t(goal)];
        LimbNodes limb;
        if (!FindLimb(human, goal, limb))
            continue;
        if (g.m_WeightT > 0.0f)
        {
            const float w = std::min(g.m_WeightT, 1.0f);
            // The chain is rebuilt from the hips because localPose is the authority and globalPose
            // may hold older values.
            SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, limb.end, limb.hips);
            const float4& endT = globalPose.m_X[size_t(limb.end)].t;
            // The stretch aims at a point part of the way to the goal: with an end at x = 2, a
            // goal at 6 and a weight of 0.25, x becomes 3. It is built before LimbStretch, as endT
            // refers into the globalPose passed there.
            const float4 target(endT.x + (g.m_X.t.x - endT.x) * w, endT.y + (g.m_X.t.y - endT.y) * w,
                                endT.z + (g.m_X.t.z - endT.z) * w, 0.0f);
            // Goals 0 and 1 are legs, 2 and 3 arms. A weight of 0.5 with a stretch setting of 0.5
            // allows 0.25.
            const float stretch = w * (goal < 2 ? human.m_LegStretch : human.m_ArmStretch);
            LimbStretch(skeleton, limb.top, limb.mid, limb.end, target, stretch, localPose, globalPose);
            // Stretching affects the limb itself, so recomputing from its top is enough before the
            // solve. LimbSolve is given the full goal together with the weight, not the blended
            // point.
            SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, limb.end, limb.top);
            LimbSolve(skeleton, limb.top, limb.mid, limb.end, g.m_X, localPose, globalPose, w);
        }
        if (g.m_HintWeightT > 0.0f)
        {
            // Needed even when the position goal was skipped, and after a solve it picks up the
            // new bend.
            SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, limb.end, limb.top);
            LimbHintSolve(skeleton, limb.top, limb.mid, limb.end, g.m_HintT, localPose, globalPose,
                          std::min(g.m_HintWeightT, 1.0f), kHintTolerance);
        }
    }
    for (int32_t goal = 0; goal < kGoals; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[size_t(goal)];
        LimbNodes limb;
        // Written as a negated comparison so that a NaN weight is skipped along with zero and
        // negative ones.
        if (!(g.m_WeightR > 0.0f) || !FindLimb(human, goal, limb))
            continue;
        const float w = std::min(g.m_WeightR, 1.0f);
        // GoalRotationSolve takes the parent's rotation from globalPose, so the chain must reflect
        // the position solves above.
        SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, limb.end, limb.hips);
        const int32_t goalNode = human.m_HumanBoneIndex[size_t(GoalBoneTable(goal).m_Goal)];
        const int32_t axesId = skeleton.m_Node[goalNode].m_AxesId;
        const Float4 post = axesId >= 0 ? skeleton.m_AxesArray[size_t(axesId)].m_PostQ.Get()
                                        : Float4{0.0f, 0.0f, 0.0f, 1.0f};
        // Goal rotations are given in the bone's axes frame, which is its global rotation times
        // post. Without axes, post is the identity and the two frames coincide.
        const float4 current(
            QuaternionNormalize(QuaternionMultiply(globalPose.m_X[size_t(goalNode)].q.Get(), post)));
        float4 target = g.m_X.q;
        // A quaternion and its negative are the same rotation; flipping the target when the dot
        // product is negative makes the blend take the shorter way round.
        if (current.x * target.x + current.y * target.y + current.z * target.z + current.w * target.w < 0.0f)
            target = float4(-target.x, -target.y, -target.z, -target.w);
        const Float4 blended{current.x + (target.x - current.x) * w, current.y + (target.y - current.y) * w,
                             current.z + (target.z - current.z) * w, current.w + (target.w - current.w) * w};
        // The componentwise blend is not unit length, so it is normalised first. The conjugate of
        // post then turns the axes frame back into the bone's own rotation.
        const float4 rotation(
            QuaternionNormalize(QuaternionMultiply(QuaternionNormalize(blended), QuaternionConjugate(post))));
        GoalRotationSolve(human, rotation, goal, localPose, globalPose, scratchPose);
    }
}

float4 HumanGoalHint(const Human& human, const SkeletonPose& globalPose, int32_t goal)
{
    LimbNodes limb;
    if (human.m_Skeleton.IsNull() || goal < 0 || goal >= kGoals || !FindLimb(human, goal, limb))
        return float4();
    // For a hand the middle joint's present position is the hint, so globalPose must be current.
    const float4 mid = globalPose.m_X[size_t(limb.mid)].t;
    if (goal >= 2)
        return mid;
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t axesId = skeleton.m_Node[limb.end].m_AxesId;
    const Float4 post =
        axesId >= 0 ? skeleton.m_AxesArray[size_t(axesId)].m_PostQ.Get() : Float4{0.0f, 0.0f, 0.0f, 1.0f};
    const Float4 frame = QuaternionNormalize(QuaternionMultiply(globalPose.m_X[size_t(limb.end)].q.Get(), post));
    const float4 y(QuaternionRotate(frame, Float4{0.0f, 1.0f, 0.0f, 0.0f}));
    // For a foot the hint is moved from the middle joint against the y axis of the foot's axes
    // frame, by a distance that follows the human's size: a scale of 2 moves it 0.5.
    const float s = 0.25f * human.m_Scale;
    return float4(mid.x - s * y.x, mid.y - s * y.y, mid.z - s * y.z, mid.w);
}
} // namespace Nuvra::Motivo
