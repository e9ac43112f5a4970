/*
 * Computes a weighted average of the inputs by adding each one into the output and dividing out
 * the weights at the end. Evaluate first tries two shortcuts, no weighted input and one input at
 * full weight, and only then clears the output and starts summing. An input may add its values
 * itself through AccumulateInto; otherwise it is evaluated into a scratch output and added from
 * there. The scratch is made by AllocateMemory and reused while ScratchFits accepts it, and
 * temporary records stand in when it does not.
 */
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"

#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

#include <typeinfo>

namespace Nuvra
{
using namespace Motivo;

namespace
{
// Whether the outputs of this binding carry motion; an evaluation into an
// output without one uses temporary scratch instead of the kept one.
bool EvaluatesMotion(const EvaluationConstant& constant)
{
    return constant.m_RootMotion || constant.m_Humanoid;
}
} // namespace

AnimationMixerPlayable::~AnimationMixerPlayable()
{
    DestroyScratch();
}

void AnimationMixerPlayable::DestroyScratch()
{
    DestroyAnimationNodeOutput(m_Scratch.m_Output, m_Allocator);
    DestroyValueArrayWeight(m_Scratch.m_Weights, m_Allocator);
    // Clearing the record leaves null pointers, so ScratchFits answers false and nothing refers to
    // the freed memory.
    m_Scratch = Scratch{};
}

void AnimationMixerPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    const bool motion = EvaluatesMotion(constant);
    // A repeated call with the same layout keeps the records. The four layout fields stored below
    // are exactly those ScratchFits compares, so a new layout property must be added in both
    // places.
    if (constant.m_ValueConstant != nullptr && !ScratchFits(constant, motion))
    {
        DestroyScratch();
        m_Scratch.m_ValueConstant = constant.m_ValueConstant;
        m_Scratch.m_Motion = motion;
        m_Scratch.m_Humanoid = constant.m_Humanoid;
        m_Scratch.m_NoExtraPose = constant.m_NoExtraPose;
        m_Scratch.m_Weights = CreateValueArrayWeight(*constant.m_ValueConstant, m_Allocator);
        m_Scratch.m_Output = CreateAnimationNodeOutput(*constant.m_ValueConstant, motion, constant.m_Humanoid,
                                                       constant.m_NoExtraPose, m_Allocator);
    }
    AnimationPlayable::AllocateMemory(constant);
}

void AnimationMixerPlayable::ReleaseHandle()
{
    DestroyScratch();
    AnimationPlayable::ReleaseHandle();
}

void AnimationMixerPlayable::ReleaseBindings()
{
    // Scratch is matched by the address of the value constant, not by its contents. Dropping it
    // here prevents a later constant placed at the same address from passing as the old layout.
    DestroyScratch();
    AnimationPlayable::ReleaseBindings();
}

bool AnimationMixerPlayable::ScratchFits(const EvaluationConstant& constant, bool motion) const
{
    // The null test comes first so that an empty record cannot match a constant whose fields
    // happen to equal the defaults.
    return m_Scratch.m_Output != nullptr && m_Scratch.m_ValueConstant == constant.m_ValueConstant &&
           m_Scratch.m_Motion == motion && m_Scratch.m_Humanoid == constant.m_Humanoid &&
           m_Scratch.m_NoExtraPose == constant.m_NoExtraPose;
}

// Weights 0, 1, 0 give the second input. Weights 1 and 0.5 give null because two inputs count, and
// a lone 0.5 gives null because it is not exactly 1.
AnimationPlayable* AnimationMixerPlayable::PassedOnInput() const
{
    int32_t gathered = 0;
    int32_t first = -1;
    ForEachAnimationInput([&](AnimationPlayable&, int32_t index, float weight) {
        if (weight > 0.0f)
        {
            if (gathered++ == 0)
                first = index;
        }
    });
    // The count is tested first: with no weighted input, first is still -1 and must not be used as
    // a port index.
    return gathered == 1 && GetInputWeight(first) == 1.0f ? GetAnimationInput(first) : nullptr;
}

bool AnimationMixerPlayable::AccumulateInto(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                            AnimationNodeOutput& output, ValueArrayWeight& weights, float w)
{
    // Only an exact AnimationMixerPlayable qualifies. A derived class may override Evaluate, and
    // passing the call on to the input would bypass whatever it does there.
    if (typeid(*this) != typeid(AnimationMixerPlayable))
        return false;
    AnimationPlayable* passedOn = PassedOnInput();
    // Several mixers in a row are followed down this way until a node accumulates or refuses. A
    // refusal leaves the output untouched, so the caller can still use its scratch.
    return passedOn != nullptr && passedOn->AccumulateInto(constant, input, output, weights, w);
}

void AnimationMixerPlayable::Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                      AnimationNodeOutput& output)
{
    bool anyWeighted = false;
    ForEachAnimationInput([&](AnimationPlayable&, int32_t, float weight) { anyWeighted |= weight > 0.0f; });
    // Nothing would be summed, so the output is marked as holding no values and its motion is
    // reset, rather than completing a blend with a total of zero.
    if (!anyWeighted)
    {
        SetValueArrayMask(*output.m_ValuesMask, false);
        ResetNodeOutputMotion(constant, output);
        return;
    }
    // Taken before the output is cleared, since the input writes all of it by itself.
    if (AnimationPlayable* passedOn = PassedOnInput())
    {
        passedOn->Evaluate(constant, input, output);
        return;
    }

    const bool motion = EvaluatesMotion(constant) && output.m_Motion != nullptr;
    const HumanPoseMask mask = input.m_HumanMask != nullptr ? *input.m_HumanMask : FullHumanPoseMask();
    HumanEvaluation& human = GetHumanEvaluation();
    // The inputs are added to what is already in the output, so it must start from cleared sums.
    ClearValueArrayMask(*output.m_ValuesMask);
    if (motion)
        MotionOutputClear(*output.m_Motion);
    if (constant.m_Humanoid)
    {
        if (output.m_HumanPose != nullptr)
            human.HumanPoseClear(*output.m_HumanPose);
        if (output.m_HumanPoseExtra != nullptr)
            human.HumanPoseClear(*output.m_HumanPoseExtra);
    }

    // The kept scratch starts as a new one would; the weights need no reset:
    // a sum is written before it is read, at the first input touching it.
    // A mixer evaluated outside its binding's memory makes temporary ones.
    TemporaryEvaluationAllocator scope(input);
    memory::Allocator& temporary = scope;
    // The flag includes whether this output has motion, while AllocateMemory stored only what the
    // binding asks for. A binding with root motion and an output without it therefore do not
    // match.
    const bool kept = ScratchFits(constant, motion);
    ValueArrayWeight* weights =
        kept ? m_Scratch.m_Weights : CreateValueArrayWeight(*constant.m_ValueConstant, temporary);
    AnimationNodeOutput* scratch = kept ? m_Scratch.m_Output
                                        : CreateAnimationNodeOutput(*constant.m_ValueConstant, motion,
                                                                    constant.m_Humanoid, constant.m_NoExtraPose,
                                                                    temporary);
    // Reset only once an input needs it: inputs that accumulate themselves
    // never touch the scratch.
    bool scratchReady = !kept;
    // Weights need not add up to 1: 0.25 and 0.5 give a total of 0.75, which is handed to the
    // motion and human pose completion below.
    float total = 0.0f;
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t, float weight) {
        if (!(weight > 0.0f))
            return;
        // Added before AccumulateInto is tried, so an input that accumulates itself counts in the
        // total as well.
        total += weight;
        if (node.AccumulateInto(constant, input, output, *weights, weight))
            return;
        // Only the first use resets a kept scratch; later inputs evaluate over what the one before
        // them left.
        if (!scratchReady)
        {
            ResetAnimationNodeOutput(*scratch);
            scratchReady = true;
        }
        node.Evaluate(constant, input, *scratch);
        // Each value has its own weight sum, because the inputs' masks can leave it out of some of
        // them. Motion and human poses share the single total instead.
        ValueArrayBlendAccumulate(*output.m_Values, *weights, *output.m_ValuesMask, *scratch->m_Values,
                                  *scratch->m_ValuesMask, weight);
        if (motion && scratch->m_Motion != nullptr)
            MotionOutputAddWeighted(*output.m_Motion, *scratch->m_Motion, constant.m_RootMotion, constant.m_Humanoid,
                                    mask, weight);
        if (constant.m_Humanoid)
        {
            if (output.m_HumanPose != nullptr && scratch->m_HumanPose != nullptr)
                human.HumanPoseAccumulate(*output.m_HumanPose, *scratch->m_HumanPose, weight);
            if (output.m_HumanPoseExtra != nullptr && scratch->m_HumanPoseExtra != nullptr)
                human.HumanPoseAccumulate(*output.m_HumanPoseExtra, *scratch->m_HumanPoseExtra, weight);
        }
    });
    // Must follow the last input, as it turns the sums into final values using the per-value
    // weights and the defaults.
    ValueArrayBlendComplete(*output.m_Values, *output.m_ValuesMask, *weights, constant.m_DefaultValues);
    if (motion)
        MotionOutputNormalize(*output.m_Motion, constant.m_RootMotion, constant.m_Humanoid, mask, total);
    if (constant.m_Humanoid)
    {
        if (output.m_HumanPose != nullptr)
            human.HumanPoseBlendComplete(*output.m_HumanPose, total);
        if (output.m_HumanPoseExtra != nullptr)
            human.HumanPoseBlendComplete(*output.m_HumanPoseExtra, total);
    }
    // Kept records stay for the next frame; only the temporary pair is destroyed, by the allocator
    // that made it.
    if (!kept)
    {
        DestroyAnimationNodeOutput(scratch, temporary);
        DestroyValueArrayWeight(weights, temporary);
    }
}
} // namespace Nuvra
