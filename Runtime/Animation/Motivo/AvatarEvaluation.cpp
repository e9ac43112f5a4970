/*
 * Allocates and frees the per-animator records and runs the humanoid and root-motion steps on
 * them. The steps pass data only through those records: the motion output yields the delta that
 * moves the avatar root, the blended human pose is retargeted to a local pose of the human
 * skeleton, IK adjusts that pose, and the last step writes it into the avatar pose. The order
 * matters, since the feet pivot rewrites the velocity and predicts from the unmoved root, while
 * retargeting and the final write read the moved one. A step that lacks a record it needs returns
 * early and leaves its results as they were.
 */
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"

#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/SkeletonChain.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Core/Math/RotationConversions.h"

#include <cmath>

namespace Nuvra::Motivo
{
using MathSimd::Float4;
using MathSimd::Splat;

namespace
{
MotionOutput* NewMotionOutput(memory::Allocator& allocator)
{
    return NewBlobRecord<MotionOutput>(allocator);
}

// Only the memory is released and no destructor runs, so a record that holds pointers to other
// records must have those freed first.
void FreeRecord(void* record, memory::Allocator& allocator)
{
    if (record != nullptr)
        allocator.Deallocate(record);
}

// Vectors here use three lanes of four. Resetting w keeps whatever lane-wise arithmetic left
// there, such as the quotient of a division by scale, out of stored transforms.
Float4 WithW(Float4 v, float w)
{
    v[3] = w;
    return v;
}

// w is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Float4 Lerp4(Float4 a, Float4 b, float w)
{
    return a + Splat(w) * (b - a);
}

float Length3(Float4 v)
{
    return std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]);
}

// X(p) = X.t + rotate(X.q, X.s p).
Float4 ApplyX(const xform& x, Float4 p)
{
    return WithW(x.t.Get() + QuaternionRotate(x.q.Get(), x.s.Get() * p), 0.0f);
}

// The inverse of X applied to p.
Float4 ApplyInverseX(const xform& x, Float4 p)
{
    return WithW(QuaternionRotate(QuaternionConjugate(x.q.Get()), p - x.t.Get()) / x.s.Get(), 0.0f);
}

// Everything the human steps need; null when the avatar is not humanoid
// or a record the step works on is missing.
struct HumanParts
{
    const Human* m_Human = nullptr;
    const Skeleton* m_Skeleton = nullptr;
    HumanPose* m_Pose = nullptr;
};

// Sets all three pointers or none, so callers test m_Human alone before using the others.
HumanParts GetHumanParts(const AvatarConstant& constant, const AvatarWorkspace& workspace)
{
    HumanParts parts;
    if (!IsHumanoid(constant) || workspace.m_HumanPose == nullptr)
        return parts;
    parts.m_Human = constant.m_Human.Get();
    parts.m_Skeleton = parts.m_Human->m_Skeleton.Get();
    parts.m_Pose = workspace.m_HumanPose;
    return parts;
}

// CreateAvatarOutput makes the three poses together or not at all. Steps that write human bones
// test this as well as GetHumanParts, because an avatar can be humanoid and still have no avatar
// skeleton.
bool HasSkeletonPoses(const AvatarOutput& output)
{
    return output.m_HumanPoseLocal != nullptr && output.m_HumanPoseGlobal != nullptr &&
           output.m_HumanPoseScratch != nullptr;
}

// Only weights are zeroed. Goal transforms and hints stay, and AvatarRetarget relies on that when
// it shifts the feet goals after this call.
void ClearIKWeights(HumanPose& pose)
{
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
        goal.m_HintWeightT = 0.0f;
    }
    pose.m_LookAtWeight = float4();
}

// One weight above zero is enough, be it look-at, goal position, goal rotation or hint. Zero and
// negative weights do not ask for IK.
bool NeedsIK(const HumanPose& pose)
{
    const float4& look = pose.m_LookAtWeight;
    if (look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f)
        return true;
    for (const HumanGoal& goal : pose.m_GoalArray)
    {
        if (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f)
            return true;
    }
    return false;
}

// The global transform of node (composed from the root down).
xform ChainGlobal(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    const SkeletonChain chain(skeleton, node, -1, false);
    xform global;
    for (uint32_t i = 0; i < chain.size(); ++i)
    {
        const xform& local = pose.m_X[uint32_t(chain.TopDown(i))];
        // The parent stands on the left. With translations only, a root at x = 1 and a child at x
        // = 2 compose to x = 3. The first node is taken as it is, and an empty chain returns the
        // default transform.
        global = i == 0 ? local : XformMul(global, local);
    }
    return global;
}

// The same walk over matrices, for workspaces that hold m_AvatarPoseAffine instead of
// m_AvatarPose.
AffineX ChainGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& pose, int32_t node)
{
    const SkeletonChain chain(skeleton, node, -1, false);
    AffineX global;
    for (uint32_t i = 0; i < chain.size(); ++i)
    {
        const AffineX& local = pose.m_X[uint32_t(chain.TopDown(i))];
        global = i == 0 ? local : AffineMul(global, local);
    }
    return global;
}

// The human node's avatar node when it addresses the avatar pose; -1 otherwise.
int32_t HumanRootAvatarNode(const AvatarConstant& constant, uint32_t avatarNodeCount)
{
    if (constant.m_HumanSkeletonIndexArray.size() == 0)
        return -1;
    // Entry 0 belongs to the human root. The sign is tested before the cast, and the limit is the
    // size of the pose about to be written, not that of the avatar skeleton.
    const int32_t node = constant.m_HumanSkeletonIndexArray[0];
    return node >= 0 && uint32_t(node) < avatarNodeCount ? node : -1;
}
} // namespace

// --- Records ----------------------------------------------------------------

AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewBlobRecord<AvatarInput>(allocator);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    FreeRecord(input, allocator);
}

AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewBlobRecord<AvatarMemory>(allocator);
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    FreeRecord(memory, allocator);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, memory::Allocator& allocator)
{
    AvatarOutput* output = NewBlobRecord<AvatarOutput>(allocator);
    // Both skeletons are required because the poses are only of use when AvatarWriteSkeletonPose
    // has an avatar skeleton to write to. All three are sized by the human skeleton, not the
    // avatar's.
    if (IsHumanoid(constant) && !constant.m_AvatarSkeleton.IsNull())
    {
        const Skeleton& skeleton = *constant.m_Human->m_Skeleton;
        output->m_HumanPoseLocal = CreateSkeletonPose(skeleton, allocator);
        output->m_HumanPoseGlobal = CreateSkeletonPose(skeleton, allocator);
        output->m_HumanPoseScratch = CreateSkeletonPose(skeleton, allocator);
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The poses go first because the record holds the only pointers to them used here.
    DestroySkeletonPose(output->m_HumanPoseScratch, allocator);
    DestroySkeletonPose(output->m_HumanPoseGlobal, allocator);
    DestroySkeletonPose(output->m_HumanPoseLocal, allocator);
    allocator.Deallocate(output);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, bool hasTransformHierarchy,
                                       bool applyRootMotion, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewBlobRecord<AvatarWorkspace>(allocator);
    // This tests the human itself, not IsHumanoid, so a human whose skeleton is empty still gets a
    // motion output and both human poses.
    const bool hasHuman = !constant.m_Human.IsNull();
    const uint32_t nodeCount = AvatarSkeletonNodeCount(constant);
    // At most one of the two avatar poses is made, and AvatarWriteSkeletonPose picks its branch by
    // which one is set. A generic rig with a transform hierarchy gets neither.
    if (!hasTransformHierarchy)
    {
        if (nodeCount != 0)
            workspace->m_AvatarPoseAffine = CreateSkeletonMatrixPose(*constant.m_AvatarSkeleton, allocator);
    }
    else if (hasHuman && nodeCount != 0)
    {
        workspace->m_AvatarPose = CreateSkeletonPose(*constant.m_AvatarSkeleton, allocator);
    }
    if (hasHuman || constant.m_RootMotionBoneIndex != -1 || applyRootMotion)
    {
        workspace->m_Motion = NewMotionOutput(allocator);
        if (hasHuman)
        {
            workspace->m_HumanPoseExtra = CreateHumanPose(allocator);
            workspace->m_HumanPose = CreateHumanPose(allocator);
        }
    }
    return workspace;
}

// An existing motion output is kept, but the value and mask pointers are overwritten. A bound
// workspace therefore has to go through UnbindAvatarWorkspace before it is bound again, or the old
// arrays are lost.
void BindAvatarWorkspace(AvatarWorkspace& workspace, bool needsMotion, const ValueArrayConstant& valueConstant,
                         memory::Allocator& allocator)
{
    if (needsMotion && workspace.m_Motion == nullptr)
        workspace.m_Motion = NewMotionOutput(allocator);
    workspace.m_Values = CreateValueArray(valueConstant, allocator);
    workspace.m_ValuesMask = CreateValueArrayMask(valueConstant, allocator);
}

// This also frees a motion output made by CreateAvatarWorkspace. A later bind brings it back only
// with needsMotion; without it, AvatarEvaluateFeetPivot and AvatarApplyRootMotion do nothing.
void UnbindAvatarWorkspace(AvatarWorkspace& workspace, memory::Allocator& allocator)
{
    FreeRecord(workspace.m_Motion, allocator);
    DestroyValueArray(workspace.m_Values, allocator);
    DestroyValueArrayMask(workspace.m_ValuesMask, allocator);
    // Cleared pointers let a later bind see that no motion output exists, and keep
    // DestroyAvatarWorkspace from freeing the same memory twice.
    workspace.m_Motion = nullptr;
    workspace.m_Values = nullptr;
    workspace.m_ValuesMask = nullptr;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyValueArray(workspace->m_Values, allocator);
    DestroyValueArrayMask(workspace->m_ValuesMask, allocator);
    DestroySkeletonPose(workspace->m_AvatarPose, allocator);
    DestroySkeletonPose(workspace->m_AvatarPoseAffine, allocator);
    FreeRecord(workspace->m_Motion, allocator);
    DestroyHumanPose(workspace->m_HumanPose, allocator);
    DestroyHumanPose(workspace->m_HumanPoseExtra, allocator);
    allocator.Deallocate(workspace);
}

AnimationNodeOutput* CreateAnimationNodeOutput(const ValueArrayConstant& valueConstant, bool hasMotion, bool isHuman,
                                               bool noExtraPose, memory::Allocator& allocator)
{
    AnimationNodeOutput* output = NewBlobRecord<AnimationNodeOutput>(allocator);
    output->m_Values = CreateValueArray(valueConstant, allocator);
    output->m_ValuesMask = CreateValueArrayMask(valueConstant, allocator);
    // A human always gets a motion output, even when hasMotion is false.
    if (hasMotion || isHuman)
        output->m_Motion = NewMotionOutput(allocator);
    if (isHuman)
    {
        output->m_HumanPose = CreateHumanPose(allocator);
        if (!noExtraPose)
            output->m_HumanPoseExtra = CreateHumanPose(allocator);
    }
    return output;
}

void DestroyAnimationNodeOutput(AnimationNodeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValuesMask, allocator);
    FreeRecord(output->m_Motion, allocator);
    DestroyHumanPose(output->m_HumanPose, allocator);
    DestroyHumanPose(output->m_HumanPoseExtra, allocator);
    allocator.Deallocate(output);
}

// Contents are reset in place and nothing is reallocated, so pointers to the parts stay valid and
// a part that was never created stays null.
void ResetAnimationNodeOutput(AnimationNodeOutput& output)
{
    if (output.m_Values != nullptr)
        ResetValueArray(*output.m_Values);
    if (output.m_ValuesMask != nullptr)
        ClearValueArrayMask(*output.m_ValuesMask);
    if (output.m_Motion != nullptr)
        *output.m_Motion = MotionOutput{};
    if (output.m_HumanPose != nullptr)
        *output.m_HumanPose = HumanPose{};
    if (output.m_HumanPoseExtra != nullptr)
        *output.m_HumanPoseExtra = HumanPose{};
}

// A part is copied only when both sides have it, so outputs created with different flags can be
// mixed. A destination part with no counterpart in the source keeps its old contents.
void CopyAnimationNodeOutput(const AnimationNodeOutput& source, AnimationNodeOutput& destination, bool rootMotion,
                             bool humanoid, bool copyHuman, const HumanPoseMask& humanMask)
{
    if (source.m_Values != nullptr && destination.m_Values != nullptr)
        ValueArrayCopy(*source.m_Values, *destination.m_Values);
    if (source.m_ValuesMask != nullptr && destination.m_ValuesMask != nullptr)
        CopyValueArrayMask(*destination.m_ValuesMask, *source.m_ValuesMask);
    if (source.m_Motion != nullptr && destination.m_Motion != nullptr)
        MotionOutputCopy(*destination.m_Motion, *source.m_Motion, rootMotion, humanoid, humanMask);
    if (!copyHuman)
        return;
    HumanEvaluation& human = GetHumanEvaluation();
    if (source.m_HumanPose != nullptr && destination.m_HumanPose != nullptr)
        human.HumanPoseMaskedCopy(*destination.m_HumanPose, *source.m_HumanPose, humanMask);
    if (source.m_HumanPoseExtra != nullptr && destination.m_HumanPoseExtra != nullptr)
        human.HumanPoseMaskedCopy(*destination.m_HumanPoseExtra, *source.m_HumanPoseExtra, humanMask);
}

// --- Steps ------------------------------------------------------------------

void AvatarEvaluateFeetPivot(const BindingValues& values, const AvatarInput& input, AvatarWorkspace& workspace,
                             AvatarMemory& memory, AvatarOutput& output)
{
    // Run this before AvatarApplyRootMotion: m_NextAvatarX is m_AvatarX times this frame's delta,
    // so a root that had already moved would be predicted one step too far.
    if (values.m_AvatarConstant == nullptr || workspace.m_Motion == nullptr)
        return;
    const HumanParts parts = GetHumanParts(*values.m_AvatarConstant, workspace);
    if (parts.m_Human == nullptr)
        return;
    MotionOutput& motion = *workspace.m_Motion;
    xform delta = MotionOutputGetDeltaX(motion);
    const float dt = motion.m_DeltaTime;

    const Float4 leftGoal = parts.m_Pose->m_GoalArray[kLeftFootGoal].m_X.t.Get();
    const Float4 rightGoal = parts.m_Pose->m_GoalArray[kRightFootGoal].m_X.t.Get();
    float leftSpeed = 0.0f;
    float rightSpeed = 0.0f;
    if (dt != 0.0f)
    {
        // The goal is moved by the root delta and expressed in the frame of the motion's foot
        // transform; its distance from that origin over the time step is the speed. A distance of
        // 0.02 in 0.02 seconds gives 1. With a zero time step both speeds stay 0.
        leftSpeed = Length3(ApplyInverseX(motion.m_LeftFootX, ApplyX(delta, leftGoal))) / dt;
        rightSpeed = Length3(ApplyInverseX(motion.m_RightFootX, ApplyX(delta, rightGoal))) / dt;
    }

    // On the first evaluation m_Pivot holds no earlier result to correct against. The flag is read
    // here but not cleared.
    if (!memory.m_FirstEval)
    {
        // This needs the pivot weight of the previous evaluation, the one m_Pivot was stored with,
        // so it has to come before both are updated below.
        const Float4 between = Lerp4(motion.m_LeftFootX.t.Get(), motion.m_RightFootX.t.Get(), memory.m_PivotWeight);
        const Float4 offset = memory.m_Pivot.Get() - between;
        const float k = input.m_FeetPivotWeight * motion.m_HorizontalWeight;
        // Only x and z are corrected, so the pivot never changes the root's height. With a stored
        // pivot at x = 0.30, a current one at 0.25 and k = 1, the root is pushed by 0.05; k = 0
        // turns the correction off.
        const Float4 horizontal{k * offset[0], 0.0f, k * offset[2], 0.0f};
        // Same result as composing delta with a translation by horizontal: the correction is
        // scaled and turned by delta before it is added.
        delta.t.Set(WithW(delta.t.Get() + QuaternionRotate(delta.q.Get(), delta.s.Get() * horizontal), 0.0f));
        // The corrected translation goes back as a velocity into the motion output, from which
        // AvatarApplyRootMotion takes its own delta. A zero time step stores zero velocity rather
        // than dividing by it.
        motion.m_Velocity = dt == 0.0f ? float4() : float4(delta.t.Get() / Splat(dt));
    }

    // The faster a foot moves, the further the pivot moves to the other one.
    const float total = leftSpeed + rightSpeed;
    // A shift of 0 means the middle between the feet, which is also the result when neither foot
    // moves.
    float shift = 0.0f;
    if (total > 0.0f)
    {
        float w = leftSpeed / total;
        w = w < 0.0f ? 0.0f : w;
        shift = w > 1.0f ? 0.5f : w - 0.5f;
    }
    // With speeds of 3 left and 1 right, w is 0.75 and the shift 0.25. At a horizontal weight of 1
    // the pivot weight becomes 0.75, nearer the right, slower foot; at 0 it returns to 0.5.
    memory.m_PivotWeight = shift * motion.m_HorizontalWeight + 0.5f;
    memory.m_Pivot.Set(WithW(leftGoal + (rightGoal - leftGoal) * Splat(memory.m_PivotWeight), 0.0f));

    // The human scale is applied only after the velocity was stored, so the velocity stays
    // unscaled and AvatarApplyRootMotion can apply the scale once itself.
    delta.t.Set(delta.t.Get() * Splat(parts.m_Human->m_Scale));
    output.m_NextAvatarX = XformMul(memory.m_AvatarX, delta);
}

void AvatarApplyRootMotion(const AvatarConstant& constant, const AvatarInput&, AvatarWorkspace& workspace,
                           AvatarMemory& memory, AvatarOutput&)
{
    if (workspace.m_Motion == nullptr)
        return;
    // Multiplying on the right applies the delta in the root's own space, so it follows the
    // avatar's heading. Only humanoid motion is multiplied by the human scale; a generic rig's
    // delta is used as it is.
    xform delta = MotionOutputGetDeltaX(*workspace.m_Motion);
    if (IsHumanoid(constant))
        delta.t.Set(delta.t.Get() * Splat(constant.m_Human->m_Scale));
    memory.m_AvatarX = XformMul(memory.m_AvatarX, delta);
}

void AvatarRetarget(const AvatarConstant& constant, const AvatarInput& input, AvatarWorkspace& workspace,
                    AvatarMemory& memory, AvatarOutput& output, bool fullPose)
{
    const HumanParts parts = GetHumanParts(constant, workspace);
    if (parts.m_Human == nullptr || workspace.m_HumanPoseExtra == nullptr || !HasSkeletonPoses(output) ||
        workspace.m_HumanSkeletonDisabled)
        return;
    HumanEvaluation& human = GetHumanEvaluation();
    HumanPose& pose = *parts.m_Pose;
    HumanPose reference;
    const HumanPose* second = nullptr;
    // A full pose replaces the base pose in m_HumanPoseExtra and is retargeted alone. Otherwise
    // the base pose stays and the blended pose is passed beside it as a second, partial pose.
    if (fullPose)
        human.HumanPoseCopy(*workspace.m_HumanPoseExtra, pose, false);
    else
    {
        // Muscles, hands and translations only: root and goals stay default.
        human.HumanPoseCopy(reference, pose, true);
        second = &reference;
    }
    human.HumanRetargetTo(*parts.m_Human, *workspace.m_HumanPoseExtra, second, memory.m_AvatarX, pose,
                          *output.m_HumanPoseLocal, *output.m_HumanPoseGlobal);
    // Weights left from blending end here, so AvatarSolveIK sees only those set after this point,
    // including the feet weights below.
    ClearIKWeights(pose);
    if (!input.m_FeetIK)
        return;
    const float spacing = parts.m_Human->m_Scale * parts.m_Human->m_FeetSpacing;
    for (int32_t goalIndex : {int32_t(kLeftFootGoal), int32_t(kRightFootGoal)})
    {
        HumanGoal& goal = pose.m_GoalArray[uint32_t(goalIndex)];
        goal.m_WeightT = 1.0f;
        goal.m_WeightR = 1.0f;
        const float side = goalIndex == kLeftFootGoal ? -1.0f : 1.0f;
        // Each foot moves outward along its goal's own z axis: with identity rotation, unit avatar
        // scale and a spacing of 0.1, the left goal shifts by z = -0.1 and the right by 0.1.
        Float4 offset = QuaternionRotate(goal.m_X.q.Get(), Float4{0.0f, 0.0f, side * spacing, 0.0f});
        // Dropping the vertical part keeps a tilted foot from raising or lowering its goal.
        offset[1] = 0.0f;
        offset = WithW(offset * memory.m_AvatarX.s.Get(), 0.0f);
        goal.m_X.t.Set(goal.m_X.t.Get() + offset);
    }
}

void AvatarSolveIK(const AvatarConstant& constant, const AvatarInput&, AvatarWorkspace& workspace,
                   AvatarMemory& memory, AvatarOutput& output, bool firstPass)
{
    const HumanParts parts = GetHumanParts(constant, workspace);
    if (parts.m_Human == nullptr || !HasSkeletonPoses(output) || workspace.m_HumanSkeletonDisabled)
        return;
    HumanPose& pose = *parts.m_Pose;
    SkeletonPose& local = *output.m_HumanPoseLocal;
    SkeletonPose& global = *output.m_HumanPoseGlobal;
    const bool needsIK = NeedsIK(pose);
    // The root is taken from the human pose even when no IK runs, because AvatarWriteSkeletonPose
    // later reads it from this local pose.
    if (local.m_X.size() != 0)
        local.m_X[0] = pose.m_RootX;
    if (needsIK || firstPass)
    {
        // Both the hints and the solver read global transforms, so these are rebuilt after the
        // root was replaced. When neither is wanted the work is skipped and the global pose keeps
        // its old contents.
        SkeletonPoseComputeGlobal(*parts.m_Skeleton, local, global);
        HumanEvaluation& human = GetHumanEvaluation();
        if (firstPass)
        {
            for (int32_t goal = 0; goal < kGoalCount; ++goal)
                pose.m_GoalArray[uint32_t(goal)].m_HintT = human.HumanGoalHint(*parts.m_Human, global, goal);
        }
        if (needsIK)
            human.HumanSolveIK(*parts.m_Human, pose, local, global, *output.m_HumanPoseScratch);
    }
    // Stored after the solver has run and whether or not it did, so the memory always receives the
    // goals this pass ended with.
    memory.m_LeftFootX = pose.m_GoalArray[kLeftFootGoal].m_X;
    memory.m_RightFootX = pose.m_GoalArray[kRightFootGoal].m_X;
    // Weights count for one pass only; another pass solves nothing unless they are set again.
    ClearIKWeights(pose);
}

void AvatarWriteSkeletonPose(const AvatarConstant& constant, const AvatarInput&, AvatarWorkspace& workspace,
                             AvatarMemory& memory, AvatarOutput& output)
{
    const HumanParts parts = GetHumanParts(constant, workspace);
    if (parts.m_Human == nullptr || !HasSkeletonPoses(output))
        return;
    const Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    // The base for nodes without a human counterpart is m_AvatarSkeletonPose, not m_DefaultPose.
    const SkeletonPose* avatarDefault = constant.m_AvatarSkeletonPose.Get();
    if (avatarSkeleton == nullptr || avatarDefault == nullptr)
        return;

    // The global pose is reused as the working pose.
    SkeletonPose& working = *output.m_HumanPoseGlobal;
    // Twist and the hips change below must not alter the retargeted local pose, hence the copy.
    // From here on m_HumanPoseGlobal holds local transforms and has to be recomputed before it is
    // read as global again.
    SkeletonPoseCopy(*output.m_HumanPoseLocal, working);
    if (!workspace.m_HumanSkeletonDisabled)
        GetHumanEvaluation().HumanTwistDistribute(*parts.m_Human, working, *output.m_HumanPoseScratch);
    // Node 0 is the human root and node 1 the hips; without both there is nothing to re-parent and
    // the avatar pose is left untouched.
    if (working.m_X.size() < 2)
        return;
    const uint32_t humanCount = working.m_X.size();
    const uint32_t indexCount = constant.m_HumanSkeletonIndexArray.size();
    // The shorter of the two bounds the copy: 25 human nodes with a table of 20 entries write 20.
    // An empty table also makes the root lookup fail, so the null toAvatar is never used.
    const uint32_t writeCount = humanCount < indexCount ? humanCount : indexCount;
    const int32_t* toAvatar = indexCount != 0 ? &constant.m_HumanSkeletonIndexArray[0] : nullptr;

    if (SkeletonPose* avatarPose = workspace.m_AvatarPose)
    {
        const uint32_t nodeCount = avatarPose->m_X.size();
        const int32_t rootNode = HumanRootAvatarNode(constant, nodeCount);
        if (nodeCount == 0 || rootNode < 0)
            return;
        // Every node starts from the stored pose, so those no human node maps to do not keep last
        // frame's values. The root must be set before ChainGlobal, which starts its product there.
        SkeletonPoseCopy(*avatarDefault, *avatarPose);
        avatarPose->m_X[0] = memory.m_AvatarX;
        if (workspace.m_HumanSkeletonDisabled)
            return; // nothing was retargeted: the default pose stands
        // The hips move from under the human root to under the avatar node
        // the human root maps to.
        working.m_X[1] = XformMul(working.m_X[0], working.m_X[1]);
        // With translations only, a human root at x = 2 and hips at y = 1 put the hips at (2, 1).
        // If the avatar node sits at x = 0.5, the hips become (1.5, 1) under it and stay where
        // they were in the world.
        working.m_X[0] = ChainGlobal(*avatarSkeleton, *avatarPose, rootNode);
        working.m_X[1] = XformInvMul(working.m_X[0], working.m_X[1]);
        // Entry 0 now holds the avatar node's own local transform, so the indexed copy writes that
        // node back unchanged.
        working.m_X[0] = avatarPose->m_X[uint32_t(rootNode)];
        SkeletonPoseCopyIndexed(working, *avatarPose, writeCount, toAvatar);
        return;
    }
    if (SkeletonMatrixPose* affine = workspace.m_AvatarPoseAffine)
    {
        const uint32_t nodeCount = affine->m_X.size();
        const int32_t rootNode = HumanRootAvatarNode(constant, nodeCount);
        if (nodeCount == 0 || rootNode < 0)
            return;
        // The same sequence for matrices; the order of default pose, root and hips matters here
        // for the same reasons.
        SkeletonPoseToMatrices(*avatarDefault, *affine);
        affine->m_X[0] = XformToAffine(memory.m_AvatarX);
        if (workspace.m_HumanSkeletonDisabled)
            return;
        working.m_X[1] = XformMul(working.m_X[0], working.m_X[1]);
        // The hips are re-parented as transforms, so the node's composed matrix is converted
        // first; the indexed copy then turns the finished pose into matrices.
        working.m_X[0] = AffineToXform(ChainGlobal(*avatarSkeleton, *affine, rootNode));
        working.m_X[1] = XformInvMul(working.m_X[0], working.m_X[1]);
        working.m_X[0] = AffineToXform(affine->m_X[uint32_t(rootNode)]);
        SkeletonPoseToMatricesIndexed(working, *affine, writeCount, toAvatar);
    }
}
} // namespace Nuvra::Motivo
