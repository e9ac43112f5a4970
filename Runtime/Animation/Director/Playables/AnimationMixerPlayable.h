#pragma once
// AnimationMixerPlayable: blends its inputs by their port weights. A single
// input at weight exactly 1 evaluates straight into the output, with no
// temporary memory at all.
//
// The scratch output its inputs evaluate into and the weight sums depend
// only on the bound value layout, so the mixer keeps them from its memory
// allocation to its release (a rebinding drops them). Like every animation
// playable it is evaluated by one thread at a time: its animator's job.

#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"

namespace Nuvra
{
class AnimationMixerPlayable : public AnimationPlayable
{
public:
    ~AnimationMixerPlayable() override;

    void AllocateMemory(const EvaluationConstant& constant) override;
    void ReleaseHandle() override;
    void ReleaseBindings() override;
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  Motivo::AnimationNodeOutput& output) override;
    // A mixer that hands its output to its one input (the only one weighted,
    // at exactly 1) lets that input accumulate itself.
    bool AccumulateInto(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                        Motivo::AnimationNodeOutput& output, Motivo::ValueArrayWeight& weights, float w) override;

private:
    // The input Evaluate hands the whole output to; null for none.
    AnimationPlayable* PassedOnInput() const;

    // The scratch records and the layout they were made for.
    struct Scratch
    {
        const Motivo::ValueArrayConstant* m_ValueConstant = nullptr;
        bool m_Motion = false;
        bool m_Humanoid = false;
        bool m_NoExtraPose = false;
        Motivo::AnimationNodeOutput* m_Output = nullptr;
        Motivo::ValueArrayWeight* m_Weights = nullptr;
    };

    // True when the kept records fit an evaluation of this constant.
    bool ScratchFits(const EvaluationConstant& constant, bool motion) const;
    void DestroyScratch();

    Scratch m_Scratch;
};
} // namespace Nuvra
