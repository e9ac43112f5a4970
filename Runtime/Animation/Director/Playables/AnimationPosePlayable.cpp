/*
 * Replays a stored pose instead of computing one. AllocateMemory makes the buffer,
 * PrepareEvaluation fills it once when a capture is pending, and Evaluate copies it out on each
 * call until the next capture. The buffer lasts until ReleaseHandle or destruction.
 */
#include "Runtime/Animation/Director/Playables/AnimationPosePlayable.h"

namespace Nuvra
{
using namespace Motivo;

AnimationPosePlayable::~AnimationPosePlayable()
{
    DestroyPoseBuffer();
}

void AnimationPosePlayable::DestroyPoseBuffer()
{
    if (m_PoseBuffer != nullptr)
        DestroyAnimationNodeOutput(m_PoseBuffer, m_Allocator);
    // A null pointer lets the next AllocateMemory build a new buffer.
    m_PoseBuffer = nullptr;
}

void AnimationPosePlayable::ReleaseHandle()
{
    DestroyPoseBuffer();
    AnimationPlayable::ReleaseHandle();
}

void AnimationPosePlayable::AllocateMemory(const EvaluationConstant& constant)
{
    // An existing buffer is kept, so allocating again does not lose the captured pose.
    if (m_PoseBuffer == nullptr && constant.m_ValueConstant != nullptr)
        m_PoseBuffer = CreateAnimationNodeOutput(*constant.m_ValueConstant, constant.m_RootMotion, constant.m_Humanoid,
                                                 constant.m_NoExtraPose, m_Allocator);
    AnimationPlayable::AllocateMemory(constant);
}

void AnimationPosePlayable::PrepareEvaluation(const EvaluationConstant& constant, AnimationNodeOutput* layerPose)
{
    // The request stays pending until both a layer pose and a buffer are present, so one made too
    // early is served by a later call.
    if (m_CapturePending != 0 && layerPose != nullptr && m_PoseBuffer != nullptr)
    {
        CopyAnimationNodeOutput(*layerPose, *m_PoseBuffer, constant.m_RootMotion, constant.m_Humanoid,
                                constant.m_Humanoid, FullHumanPoseMask());
        m_CapturePending = 0;
    }
    AnimationPlayable::PrepareEvaluation(constant, layerPose);
}

void AnimationPosePlayable::Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                     AnimationNodeOutput& output)
{
    // With no buffer, the output's motion and human poses are reset and nothing is copied.
    if (m_PoseBuffer == nullptr)
    {
        ResetNodeOutputMotion(constant, output);
        return;
    }
    // The capture took the pose under the full mask; the caller's human mask applies only here, so
    // one capture can serve different masks.
    CopyAnimationNodeOutput(*m_PoseBuffer, output, constant.m_RootMotion, constant.m_Humanoid, constant.m_Humanoid,
                            input.m_HumanMask != nullptr ? *input.m_HumanMask : FullHumanPoseMask());
}
} // namespace Nuvra
