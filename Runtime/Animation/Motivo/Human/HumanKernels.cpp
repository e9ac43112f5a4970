/*
 * Puts the free humanoid functions behind the virtual HumanEvaluation interface and hands one
 * object of that type to SetHumanEvaluation. Calls are forwarded with their arguments as given,
 * except in two places: the IK pass chains the look-at and the limb goals, and the clip reference
 * step builds a reference pose and subtracts it. The class declares no data of its own; poses,
 * skeleton buffers and clip memory come in from the caller with each call.
 */
#include "Runtime/Animation/Motivo/Human/HumanKernels.h"

#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/Human/HumanClipEvaluation.h"
#include "Runtime/Animation/Motivo/Human/HumanGoalPass.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseBlending.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/Human/HumanRetarget.h"
#include "Runtime/Animation/Motivo/Human/LookAt.h"
#include "Runtime/Animation/Motivo/Human/TwistDistribution.h"

namespace Nuvra::Motivo
{
namespace
{
class HumanKernels final : public HumanEvaluation
{
public:
    // The Motivo:: prefix matters wherever a member shares its name with the free function: the
    // member hides the function, so an unqualified call here would call itself without end.
    void HumanPoseReset(HumanPose& pose) override { Motivo::HumanPoseReset(pose); }
    void HumanPoseClear(HumanPose& pose) override { Motivo::HumanPoseClear(pose); }
    void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipTransforms) override
    {
        Motivo::HumanPoseCopy(destination, source, skipTransforms);
    }
    void HumanPoseMaskedCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask) override
    {
        Motivo::HumanPoseMaskedCopy(destination, source, mask);
    }
    void HumanPoseAccumulate(HumanPose& out, const HumanPose& pose, float weight) override
    {
        Motivo::HumanPoseAccumulate(out, pose, weight);
    }
    void HumanPoseBlendComplete(HumanPose& pose, float weightTotal) override
    {
        Motivo::HumanPoseBlendComplete(pose, weightTotal);
    }
    void HumanPoseMaskClear(HumanPose& pose, const HumanPoseMask& mask) override
    {
        Motivo::HumanPoseMaskClear(pose, mask);
    }
    void HumanPoseLayerOverride(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask,
                                float weight) override
    {
        Motivo::HumanPoseLayerOverride(out, layer, mask, weight);
    }
    void HumanPoseLayerAdditive(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask,
                                float weight) override
    {
        Motivo::HumanPoseLayerAdditive(out, layer, mask, weight);
    }
    void HumanPoseSub(HumanPose& out, const HumanPose& pose, const HumanPose& reference) override
    {
        Motivo::HumanPoseSub(out, pose, reference);
    }
    void HumanPoseMirror(HumanPose& pose) override { Motivo::HumanPoseMirror(pose); }

    void HumanRetargetTo(const Human& human, const HumanPose& base, const HumanPose* second, const xform& rootX,
                         HumanPose& out, SkeletonPose& local, SkeletonPose& global) override
    {
        Motivo::HumanRetargetTo(human, base, second, rootX, out, local, global);
    }
    // The look-at first, then the four limb goals.
    void HumanSolveIK(const Human& human, HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                      SkeletonPose& scratch) override
    {
        // Both steps work on the same local and global poses, so the goals are solved on the
        // skeleton as the look-at left it.
        HumanLookAt(human, pose, local, global);
        HumanSolveGoals(human, pose, local, global, scratch);
    }
    void HumanTwistDistribute(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose) override
    {
        Motivo::HumanTwistDistribute(human, localPose, scratchPose);
    }
    float4 HumanGoalHint(const Human& human, const SkeletonPose& global, int32_t goal) override
    {
        return Motivo::HumanGoalHint(human, global, goal);
    }

    void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipMuscleInput& input, MotionOutput& motion,
                           HumanPose& pose, ClipMemory& memory) override
    {
        Motivo::EvaluateHumanClip(clip, input, motion, pose, memory);
    }
    // Turns pose into its difference from the clip's reference pose, in place. A muscle at 0.5
    // with a reference of 0.2 leaves 0.3. With mirror the reference changes sides before the
    // subtraction, so the clip's left arm values are taken from the pose's right arm.
    void ClipReferencePose(const ClipMuscleConstant& clip, HumanPose& pose, bool mirror) override
    {
        HumanPose reference;
        Motivo::ClipReferencePose(clip, reference);
        if (mirror)
            Motivo::HumanPoseMirror(reference);
        Motivo::HumanPoseSub(pose, pose, reference);
        // The subtraction above also wrote goal differences; they are dropped here, while the root
        // keeps its difference. Only the transforms are reset, the goals' other fields stay.
        for (HumanGoal& goal : pose.m_GoalArray)
            goal.m_X = xform();
    }
};

// Static, because the slot is given this object's address and not a copy.
HumanKernels s_Kernels;
} // namespace

void InstallHumanKernels()
{
    SetHumanEvaluation(&s_Kernels);
}
} // namespace Nuvra::Motivo
