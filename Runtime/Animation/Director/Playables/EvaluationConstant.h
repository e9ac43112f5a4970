#pragma once
// What an animator hands to every node of its playable tree for one
// evaluation: the value layout and defaults the nodes' outputs follow, the
// clip binding table, the gravity-weight slot and the three flags that say
// which parts of an output exist. And the per-node input record, which
// layers and mixers rewrite on the way down.

#include "Runtime/Animation/Motivo/AnimationSet.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Animation/Motivo/HumanPoseMask.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"

#include <cstdint>

namespace Nuvra
{
class AnimationClip;

namespace Motivo
{
struct Human;
struct Skeleton;
struct SkeletonPose;
struct TransformBinding;
} // namespace Motivo

struct EvaluationConstant
{
    const Motivo::ValueArrayConstant* m_ValueConstant = nullptr;
    const Motivo::ValueArray* m_DefaultValues = nullptr;
    // One record per clip the animator plays, in the animation set's order.
    const Motivo::AnimationSetClip* m_ClipRecords = nullptr;
    uint32_t m_ClipCount = 0;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_ReferenceStride = -1;
    // Clip memory covers the record's evaluated curves instead of all.
    bool m_LimitClipCurves = false;
    bool m_RootMotion = false;
    bool m_Humanoid = false;
    bool m_NoExtraPose = false;
    // The avatar's human; its hands decide two bits of a layer's mask.
    const Motivo::Human* m_Human = nullptr;
    // Generic root motion: the node whose transform the motion moves, on
    // the avatar skeleton whose channels bind to values (-1: none).
    int32_t m_RootMotionNodeIndex = -1;
    const Motivo::Skeleton* m_Skeleton = nullptr;
    const Motivo::SkeletonPose* m_DefaultPose = nullptr;
    const Motivo::TransformBinding* m_SkeletonBindings = nullptr;
    const int32_t* m_NodeToBinding = nullptr;
};

struct AnimationEvaluationInput
{
    const Motivo::AvatarInput* m_AvatarInput = nullptr; // null: the defaults
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 0.0f;
    bool m_Additive = false;
    const Motivo::HumanPoseMask* m_HumanMask = nullptr; // null: every bit
    // What a node that writes no defaults keeps; null: the defaults.
    const Motivo::ValueArray* m_CurrentValues = nullptr;
    // Where the evaluation's temporary outputs come from; null: the
    // evaluating thread's "TempAlloc" memory.
    Motivo::memory::Allocator* m_Temporary = nullptr;
};
} // namespace Nuvra
