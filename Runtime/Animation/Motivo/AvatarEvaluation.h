#pragma once
// The per-animator records of an avatar's evaluation and the steps the
// animator runs on them each frame. AvatarInput is what the animator tells
// the evaluation, AvatarMemory what persists between frames (the avatar
// root, the feet and their pivot), AvatarWorkspace the evaluation's target
// (values, motion, human poses, avatar skeleton pose) and AvatarOutput the
// human skeleton poses and the predicted root. AnimationNodeOutput is what
// one playable of the evaluation tree produces.
//
//   AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, true, false, allocator);
//   BindAvatarWorkspace(*workspace, needsMotion, *bindingValues->m_ValueConstant, allocator);
//   ...                                           // the playables evaluate into the workspace
//   AvatarEvaluateFeetPivot(*bindingValues, *input, *workspace, *memory, *output);
//   AvatarApplyRootMotion(avatar, *input, *workspace, *memory, *output);
//   AvatarRetarget(avatar, *input, *workspace, *memory, *output, false);
//   AvatarSolveIK(avatar, *input, *workspace, *memory, *output, firstPass);
//   AvatarWriteSkeletonPose(avatar, *input, *workspace, *memory, *output);
//
// Every step but AvatarApplyRootMotion works on humanoid avatars only
// (IsHumanoid) and does nothing otherwise; the human pose mathematics runs
// through HumanEvaluation.h. Steps run on the caller's thread over these
// records alone. Indices between the avatar skeleton, the human skeleton
// and the poses come from different assets: every one is checked against
// the pose it addresses, and one that lies outside is passed over.

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Animation/Motivo/BindingValues.h"
#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/ValueArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct alignas(4) AvatarInput
{
    float m_DeltaTime = 0.0f;
    float m_FeetPivotWeight = 1.0f;
    bool m_LinearVelocityBlending = false;
    // Any current state asks for foot IK: the retarget step sets the feet goals.
    bool m_FeetIK = false;
};

struct alignas(16) AvatarMemory
{
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f; // 0 left foot, 1 right foot
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct alignas(16) AvatarOutput
{
    // Poses of the human skeleton; null unless humanoid with an avatar skeleton.
    SkeletonPose* m_HumanPoseLocal = nullptr;
    SkeletonPose* m_HumanPoseGlobal = nullptr;
    SkeletonPose* m_HumanPoseScratch = nullptr;
    xform m_NextAvatarX;
    bool m_FirstIKPass = false;
    bool m_RunIKAndSkeleton = false;
    bool m_WritePending = false;
};

struct alignas(8) AvatarWorkspace
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValuesMask = nullptr;
    SkeletonPose* m_AvatarPose = nullptr;             // with a transform hierarchy
    SkeletonMatrixPose* m_AvatarPoseAffine = nullptr; // without one
    MotionOutput* m_Motion = nullptr;
    HumanPose* m_HumanPoseExtra = nullptr; // the base pose
    HumanPose* m_HumanPose = nullptr;      // the blended pose
    // Set by the binder for a human that failed HumanCheck: its bones keep
    // the default pose, retargeting, IK and twist are not run on it.
    bool m_HumanSkeletonDisabled = false;
};

struct alignas(8) AnimationNodeOutput
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValuesMask = nullptr;
    MotionOutput* m_Motion = nullptr;
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_HumanPoseExtra = nullptr;
};

AvatarInput* CreateAvatarInput(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

// The avatar pose for the hierarchy (humanoid avatars) or in matrices
// (optimised animators); a motion output and, when humanoid, the two human
// poses when the avatar has a human or a root-motion bone or root motion
// is applied. Values come with BindAvatarWorkspace.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, bool hasTransformHierarchy,
                                       bool applyRootMotion, memory::Allocator& allocator);
// A motion output when needed and none exists yet; values and mask for
// valueConstant.
void BindAvatarWorkspace(AvatarWorkspace& workspace, bool needsMotion, const ValueArrayConstant& valueConstant,
                         memory::Allocator& allocator);
// Frees the motion output, values and mask.
void UnbindAvatarWorkspace(AvatarWorkspace& workspace, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);

AnimationNodeOutput* CreateAnimationNodeOutput(const ValueArrayConstant& valueConstant, bool hasMotion, bool isHuman,
                                               bool noExtraPose, memory::Allocator& allocator);
void DestroyAnimationNodeOutput(AnimationNodeOutput* output, memory::Allocator& allocator);
// Every part back to what CreateAnimationNodeOutput gives.
void ResetAnimationNodeOutput(AnimationNodeOutput& output);
// Values and mask, the motion output through the motion flags and the
// human mask, and with copyHuman the human poses through the mask.
void CopyAnimationNodeOutput(const AnimationNodeOutput& source, AnimationNodeOutput& destination, bool rootMotion,
                             bool humanoid, bool copyHuman, const HumanPoseMask& humanMask);

// The feet pivot: foot speeds from the motion's foot transforms, the pivot
// correction of the velocity (not on the first evaluation), the new pivot,
// and the predicted root m_NextAvatarX.
void AvatarEvaluateFeetPivot(const BindingValues& values, const AvatarInput& input, AvatarWorkspace& workspace,
                             AvatarMemory& memory, AvatarOutput& output);
// m_AvatarX moved by this frame's motion delta.
void AvatarApplyRootMotion(const AvatarConstant& constant, const AvatarInput& input, AvatarWorkspace& workspace,
                           AvatarMemory& memory, AvatarOutput& output);
// The human pose onto the human skeleton; IK weights cleared, feet goals
// set when the input asks for foot IK.
void AvatarRetarget(const AvatarConstant& constant, const AvatarInput& input, AvatarWorkspace& workspace,
                    AvatarMemory& memory, AvatarOutput& output, bool fullPose);
// The IK pass when any weight asks for it (goal hints on the first pass);
// the feet stored in the memory; IK weights cleared.
void AvatarSolveIK(const AvatarConstant& constant, const AvatarInput& input, AvatarWorkspace& workspace,
                   AvatarMemory& memory, AvatarOutput& output, bool firstPass);
// The human skeleton pose, twisted, written into the avatar pose.
void AvatarWriteSkeletonPose(const AvatarConstant& constant, const AvatarInput& input, AvatarWorkspace& workspace,
                             AvatarMemory& memory, AvatarOutput& output);
} // namespace Nuvra::Motivo
