#pragma once
// AnimationPosePlayable: outputs a pose captured earlier. Setting
// m_CapturePending makes the next PrepareEvaluation copy the layer pose it
// is handed into the node's buffer.

#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"

namespace Nuvra
{
class AnimationPosePlayable : public AnimationPlayable
{
public:
    ~AnimationPosePlayable() override;

    void ReleaseHandle() override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void PrepareEvaluation(const EvaluationConstant& constant, Motivo::AnimationNodeOutput* layerPose) override;
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  Motivo::AnimationNodeOutput& output) override;

    Motivo::AnimationNodeOutput* m_PoseBuffer = nullptr;
    uint8_t m_CapturePending = 0;

private:
    void DestroyPoseBuffer();
};
} // namespace Nuvra
