/*
 * Stacks weighted inputs in index order, so a higher index is blended over what lower ones left in
 * the output. Each layer is evaluated into a pose of its own or a shared temporary one, cut down
 * by its masks, and then blended in by port weight: values first, then motion, then human poses.
 * Kept poses are made by AllocateMemory and last until ReleaseHandle or destruction, so they can
 * be read between frames. A mixer with a single input takes a shorter path that writes straight
 * into the output.
 */
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/HumanEvaluation.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

namespace Nuvra
{
using namespace Motivo;

namespace
{
// The const GetLayer returns a reference to this record, so it has to outlive the call.
const AnimationLayer kZeroedLayer{};
// Bit numbers count across the whole mask, while word1 starts at bit 32: 57 becomes bit 25 of
// word1 and 58 becomes bit 26.
constexpr uint32_t kLeftHandBit = 57;
constexpr uint32_t kRightHandBit = 58;
} // namespace

HumanPoseMask LayerBlendHumanMask(const HumanPoseMask& mask, const Human* human)
{
    HumanPoseMask result = mask;
    // A null human counts as having neither hand, so both bits are cleared.
    if (human == nullptr || !human->m_HasLeftHand)
        result.word1 &= ~(1u << (kLeftHandBit - 32));
    if (human == nullptr || !human->m_HasRightHand)
        result.word1 &= ~(1u << (kRightHandBit - 32));
    return result;
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    DestroyLayerPoses();
}

void AnimationLayerMixerPlayable::DestroyLayerPoses()
{
    for (AnimationNodeOutput* pose : m_LayerPoses)
        DestroyAnimationNodeOutput(pose, m_Allocator);
    m_LayerPoses.clear();
}

bool AnimationLayerMixerPlayable::ConnectInput(Playable* input, int32_t index)
{
    const bool connected = AnimationPlayable::ConnectInput(input, index);
    // The records are set to the port count, which also drops any that the write form of GetLayer
    // had grown beyond it. Resizing may move the records, so don't hold a reference from GetLayer
    // across a connection.
    if (connected)
        m_Layers.resize(size_t(GetInputCount()));
    return connected;
}

void AnimationLayerMixerPlayable::ReleaseHandle()
{
    DestroyLayerPoses();
    AnimationPlayable::ReleaseHandle();
}

const AnimationLayer& AnimationLayerMixerPlayable::GetLayer(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Layers.size())
        return kZeroedLayer;
    return m_Layers[size_t(index)];
}

AnimationLayer& AnimationLayerMixerPlayable::GetLayer(int32_t index)
{
    // Asking for index 4 with two records grows the array to five. The cast to size_t is only
    // meaningful once the sign has been checked.
    if (index >= 0 && size_t(index) >= m_Layers.size())
        m_Layers.resize(size_t(index) + 1);
    // A negative index has no layer: writes land in a record nobody reads.
    if (index < 0)
        return m_Discarded = AnimationLayer{};
    return m_Layers[size_t(index)];
}

void AnimationLayerMixerPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    // Poses are built only while the memory is not yet marked ready, so calling this again before
    // a release leaves them and their contents alone.
    if (m_KeepLayerPoses != 0 && !IsMemoryReady() && constant.m_ValueConstant != nullptr)
    {
        const size_t count = size_t(GetInputCount());
        if (m_LayerPoses.size() != count)
        {
            DestroyLayerPoses();
            for (size_t i = 0; i < count; ++i)
                m_LayerPoses.push_back(CreateAnimationNodeOutput(*constant.m_ValueConstant, constant.m_RootMotion,
                                                                 constant.m_Humanoid, constant.m_NoExtraPose,
                                                                 m_Allocator));
        }
        // Starting from the defaults gives a layer that Evaluate skips for its weight a defined
        // set of values for anyone reading its kept pose.
        if (constant.m_DefaultValues != nullptr)
        {
            for (AnimationNodeOutput* pose : m_LayerPoses)
                ValueArrayCopy(*constant.m_DefaultValues, *pose->m_Values);
        }
    }
    m_MemoryReady.store(1);
}

// The caller must have checked that the port is connected, because the input is dereferenced here
// without a test.
void AnimationLayerMixerPlayable::EvaluateLayer(const EvaluationConstant& constant,
                                                const AnimationEvaluationInput& input, int32_t index,
                                                AnimationNodeOutput& target)
{
    // This method is not const, so the call picks the write form of GetLayer and a missing record
    // is added on the spot.
    const AnimationLayer& layer = GetLayer(index);
    // Changes go into a copy, so one layer's additive flag and masks don't carry over to the next.
    AnimationEvaluationInput layerInput = input;
    layerInput.m_Additive = layer.m_Additive != 0;
    // The layer's human mask replaces the caller's; the two are not intersected.
    if (layer.m_HumanMask != nullptr)
        layerInput.m_HumanMask = layer.m_HumanMask;
    // Every layer, whatever its index, is given the values of the bottom layer's pose as the
    // current ones.
    if (m_KeepLayerPoses != 0 && !m_LayerPoses.empty())
        layerInput.m_CurrentValues = m_LayerPoses[0]->m_Values;
    GetAnimationInput(index)->Evaluate(constant, layerInput, target);
    // The value mask is applied after the evaluation because the input writes the target's mask
    // itself. The blend that follows then sees only values both masks allow.
    if (layer.m_ValueMask != nullptr)
        AndValueArrayMask(*target.m_ValuesMask, *layer.m_ValueMask);
}

void AnimationLayerMixerPlayable::Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                                           AnimationNodeOutput& output)
{
    HumanEvaluation& human = GetHumanEvaluation();
    const HumanPoseMask inputMask = input.m_HumanMask != nullptr ? *input.m_HumanMask : FullHumanPoseMask();
    // With one input there is nothing to blend: the port weight is not read and no temporary
    // output is made.
    if (GetInputCount() == 1)
    {
        if (GetAnimationInput(0) == nullptr)
            return;
        EvaluateLayer(constant, input, 0, output);
        const AnimationLayer& layer = GetLayer(0);
        const HumanPoseMask mask = layer.m_HumanMask != nullptr ? *layer.m_HumanMask : inputMask;
        // The mask is used as it stands here; the hand bits are not trimmed as they are for
        // stacked layers.
        if (constant.m_Humanoid && output.m_HumanPose != nullptr)
            human.HumanPoseMaskClear(*output.m_HumanPose, mask);
        // The kept pose still has to follow the output, since a capture and the next EvaluateLayer
        // both read it.
        if (m_KeepLayerPoses != 0 && !m_LayerPoses.empty())
            CopyAnimationNodeOutput(output, *m_LayerPoses[0], constant.m_RootMotion, constant.m_Humanoid,
                                    constant.m_Humanoid, FullHumanPoseMask());
        return;
    }

    // While layers are stacked the mask works inverted: it starts all true and is flipped after
    // the loop, so an entry still true by then ends up false, meaning not written.
    SetValueArrayMask(*output.m_ValuesMask, true);
    ResetNodeOutputMotion(constant, output);
    const bool motion = (constant.m_RootMotion || constant.m_Humanoid) && output.m_Motion != nullptr;

    TemporaryEvaluationAllocator scope(input);
    memory::Allocator& temporary = scope;
    // Made when the first layer without a kept pose needs it, then reused. Sharing works because
    // each layer is blended into the output before the next one overwrites it.
    AnimationNodeOutput* shared = nullptr;
    for (int32_t i = 0; i < GetInputCount(); ++i)
    {
        const float weight = GetInputWeight(i);
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (GetAnimationInput(i) == nullptr || !(weight > 0.0f))
            continue;
        AnimationNodeOutput* target = nullptr;
        if (m_KeepLayerPoses != 0 && size_t(i) < m_LayerPoses.size())
            target = m_LayerPoses[size_t(i)];
        else
        {
            if (shared == nullptr)
                shared = CreateAnimationNodeOutput(*constant.m_ValueConstant, constant.m_RootMotion,
                                                   constant.m_Humanoid, constant.m_NoExtraPose, temporary);
            target = shared;
        }
        EvaluateLayer(constant, input, i, *target);
        const AnimationLayer& layer = GetLayer(i);
        const bool additive = layer.m_Additive != 0;
        ValueArrayLayerBlend(*constant.m_DefaultValues, *target->m_Values, *target->m_ValuesMask, additive,
                             *output.m_Values, *output.m_ValuesMask, weight);
        const HumanPoseMask mask =
            LayerBlendHumanMask(layer.m_HumanMask != nullptr ? *layer.m_HumanMask : inputMask, constant.m_Human);
        // Additive layers leave the motion alone. Root motion needs both the binding and the
        // layer's own flag, while the human part of the motion depends on the binding only.
        if (!additive && motion && target->m_Motion != nullptr)
            MotionOutputBlend(*output.m_Motion, *target->m_Motion,
                              constant.m_RootMotion && layer.m_ApplyRootMotion != 0, constant.m_Humanoid, mask,
                              weight);
        if (constant.m_Humanoid && output.m_HumanPose != nullptr && target->m_HumanPose != nullptr)
        {
            if (additive)
                human.HumanPoseLayerAdditive(*output.m_HumanPose, *target->m_HumanPose, mask, weight);
            else
                human.HumanPoseLayerOverride(*output.m_HumanPose, *target->m_HumanPose, mask, weight);
            // The extra pose is blended only where bit 0 of the layer's mask is set, on top of
            // both sides having one.
            if (output.m_HumanPoseExtra != nullptr && target->m_HumanPoseExtra != nullptr &&
                HumanPoseMaskBit(mask, 0))
            {
                if (additive)
                    human.HumanPoseLayerAdditive(*output.m_HumanPoseExtra, *target->m_HumanPoseExtra, mask, weight);
                else
                    human.HumanPoseLayerOverride(*output.m_HumanPoseExtra, *target->m_HumanPoseExtra, mask, weight);
            }
        }
    }
    InvertValueArrayMask(*output.m_ValuesMask);
    // Has to go back to the allocator that made it, while the scope object is still alive.
    if (shared != nullptr)
        DestroyAnimationNodeOutput(shared, temporary);
}
} // namespace Nuvra
