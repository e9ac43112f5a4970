/*
 * Routes humanoid kernel calls through one program-wide slot that starts out on an implementation
 * doing almost nothing. Callers fetch the current implementation with GetHumanEvaluation and call
 * it directly, so they need no branch for absent kernels. SetHumanEvaluation swaps the slot's
 * content for later fetches; a reference fetched earlier still names the former object.
 */
#include "Runtime/Animation/Motivo/HumanEvaluation.h"

#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra::Motivo
{
namespace
{
// Touches nothing: poses stay as their owners reset them.
class NullHumanEvaluation final : public HumanEvaluation
{
public:
    void HumanPoseReset(HumanPose&) override {}
    void HumanPoseClear(HumanPose&) override {}
    void HumanPoseCopy(HumanPose&, const HumanPose&, bool) override {}
    void HumanPoseMaskedCopy(HumanPose&, const HumanPose&, const HumanPoseMask&) override {}
    void HumanPoseAccumulate(HumanPose&, const HumanPose&, float) override {}
    void HumanPoseBlendComplete(HumanPose&, float) override {}
    void HumanPoseMaskClear(HumanPose&, const HumanPoseMask&) override {}
    void HumanPoseLayerOverride(HumanPose&, const HumanPose&, const HumanPoseMask&, float) override {}
    void HumanPoseLayerAdditive(HumanPose&, const HumanPose&, const HumanPoseMask&, float) override {}
    void HumanPoseSub(HumanPose&, const HumanPose&, const HumanPose&) override {}
    void HumanPoseMirror(HumanPose&) override {}
    // Neither out nor the two skeleton poses are written, so a caller reads back whatever they
    // held before the call.
    void HumanRetargetTo(const Human&, const HumanPose&, const HumanPose*, const xform&, HumanPose&,
                         SkeletonPose&, SkeletonPose&) override
    {
    }
    void HumanSolveIK(const Human&, HumanPose&, SkeletonPose&, SkeletonPose&, SkeletonPose&) override {}
    void HumanTwistDistribute(const Human&, SkeletonPose&, SkeletonPose&) override {}
    float4 HumanGoalHint(const Human&, const SkeletonPose&, int32_t) override { return float4(); }
    // Without kernels a humanoid clip yields no motion; its pose keeps
    // what its owner reset it to.
    void EvaluateHumanClip(const ClipMuscleConstant&, const ClipMuscleInput&, MotionOutput& motion, HumanPose&,
                           ClipMemory&) override
    {
        // The motion is the one output written here; left alone, it could still hold values from
        // an earlier evaluation.
        MotionOutputReset(motion);
    }
    void ClipReferencePose(const ClipMuscleConstant&, HumanPose&, bool) override {}
};

NullHumanEvaluation s_NullEvaluation;
// constinit demands constant initialization, so the slot already refers to the null implementation
// when dynamic initializers elsewhere run.
constinit ServiceSlot<HumanEvaluation> s_Evaluation(s_NullEvaluation);
} // namespace

HumanEvaluation& GetHumanEvaluation()
{
    return s_Evaluation.Get();
}

// The answer can be passed back in to restore the former state, null included.
HumanEvaluation* SetHumanEvaluation(HumanEvaluation* evaluation)
{
    return s_Evaluation.Install(evaluation);
}
} // namespace Nuvra::Motivo
