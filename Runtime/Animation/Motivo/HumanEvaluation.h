#pragma once
// HumanEvaluation: the humanoid kernels the avatar evaluation and the
// mixers call (pose copies and blends, retargeting a pose onto the human
// skeleton, IK, twist distribution, goal hints). The kernels are a module
// of their own; until one is installed the null implementation answers,
// which touches nothing, so human poses keep their reset values and the
// human bones their default pose while generic values still play.
//
//   GetHumanEvaluation().HumanPoseCopy(destination, source, false);
//   HumanEvaluation* previous = SetHumanEvaluation(&kernels);   // start-up or a test's set-up
//
// The slot is not synchronised: installing happens while no evaluation
// runs; the operations themselves run on whichever thread evaluates.

#include "Runtime/Animation/Motivo/Float4Record.h"
#include "Runtime/Animation/Motivo/HumanPoseMask.h"
#include "Runtime/Animation/Motivo/Xform.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipMuscleInput;
struct Human;
struct HumanPose;
struct MotionOutput;
struct SkeletonPose;

class HumanEvaluation
{
public:
    virtual ~HumanEvaluation() = default;

    // Pose operations.
    virtual void HumanPoseReset(HumanPose& pose) = 0;
    virtual void HumanPoseClear(HumanPose& pose) = 0;
    // Unless skipTransforms, the root and goal transforms too; always the
    // muscles, finger values and translation values.
    virtual void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipTransforms) = 0;
    virtual void HumanPoseMaskedCopy(HumanPose& destination, const HumanPose& source,
                                     const HumanPoseMask& mask) = 0;
    virtual void HumanPoseAccumulate(HumanPose& out, const HumanPose& pose, float weight) = 0;
    virtual void HumanPoseBlendComplete(HumanPose& pose, float weightTotal) = 0;
    virtual void HumanPoseMaskClear(HumanPose& pose, const HumanPoseMask& mask) = 0;
    virtual void HumanPoseLayerOverride(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask,
                                        float weight) = 0;
    virtual void HumanPoseLayerAdditive(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask,
                                        float weight) = 0;
    // out = pose relative to reference.
    virtual void HumanPoseSub(HumanPose& out, const HumanPose& pose, const HumanPose& reference) = 0;
    // Left and right exchanged, in place.
    virtual void HumanPoseMirror(HumanPose& pose) = 0;

    // Skeleton operations.
    // Places base (muscles and goals from second when given) in avatar
    // space under rootX into out, and fills the human skeleton's local
    // and global poses from it.
    virtual void HumanRetargetTo(const Human& human, const HumanPose& base, const HumanPose* second,
                                 const xform& rootX, HumanPose& out, SkeletonPose& local,
                                 SkeletonPose& global) = 0;
    // Look-at and the four goals of pose solved on the human skeleton.
    virtual void HumanSolveIK(const Human& human, HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                              SkeletonPose& scratch) = 0;
    // The human's twist factors spread over the forearms, arms, lower and
    // upper legs of pose.
    virtual void HumanTwistDistribute(const Human& human, SkeletonPose& pose, SkeletonPose& scratch) = 0;
    // The hint position of a goal taken from the global pose.
    virtual float4 HumanGoalHint(const Human& human, const SkeletonPose& global, int32_t goal) = 0;

    // Clip operations.
    // A humanoid clip's motion, root, goals and muscles at the input's
    // times into motion and pose.
    virtual void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipMuscleInput& input, MotionOutput& motion,
                                   HumanPose& pose, ClipMemory& memory) = 0;
    // pose made relative to the clip's reference pose (mirrored when
    // asked), its goals back to the identity.
    virtual void ClipReferencePose(const ClipMuscleConstant& clip, HumanPose& pose, bool mirror) = 0;
};

HumanEvaluation& GetHumanEvaluation();
// Null puts the null implementation back; answers the one replaced (null
// when the null implementation was answering).
HumanEvaluation* SetHumanEvaluation(HumanEvaluation* evaluation);
} // namespace Nuvra::Motivo
