#pragma once
// AnimationMixerPlayable: blends its inputs by their port weights. A single
// input at weight exactly 1 evaluates straight into the output, with no
// temporary memory at all.

#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"

namespace Nuvra
{
class AnimationMixerPlayable : public AnimationPlayable
{
public:
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  Motivo::AnimationNodeOutput& output) override;
};
} // namespace Nuvra
