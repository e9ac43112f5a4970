#pragma once
// AnimationLayerMixerPlayable: stacks its inputs as layers, each under its
// value and human masks, overriding or adding to what lies below by the
// port weight. With m_KeepLayerPoses each layer evaluates into a pose of
// its own, kept from frame to frame (a pose playable captures from it).
//
// An input port connected after AllocateMemory may have no layer record
// or kept pose yet: it counts as a zeroed layer and evaluates into the
// shared temporary output.

#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Motivo/ValueArray.h"

namespace Nuvra
{
struct AnimationLayer
{
    uint8_t m_ApplyRootMotion = 0;
    uint8_t m_Additive = 0;
    const Motivo::ValueArrayMask* m_ValueMask = nullptr;
    const Motivo::HumanPoseMask* m_HumanMask = nullptr; // null: the input's
};

class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    ~AnimationLayerMixerPlayable() override;

    bool ConnectInput(Playable* input, int32_t index) override;
    void ReleaseHandle() override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  Motivo::AnimationNodeOutput& output) override;

    // The layer of an input; an input past the records reads as a zeroed
    // layer (the write form grows the records first).
    const AnimationLayer& GetLayer(int32_t index) const;
    AnimationLayer& GetLayer(int32_t index);

    dynamic_array<Motivo::AnimationNodeOutput*> m_LayerPoses{kMemDynamicArray};
    dynamic_array<AnimationLayer> m_Layers{kMemDynamicArray};
    uint8_t m_KeepLayerPoses = 1;

private:
    AnimationLayer m_Discarded;
    void DestroyLayerPoses();
    void EvaluateLayer(const EvaluationConstant& constant, const AnimationEvaluationInput& input, int32_t index,
                       Motivo::AnimationNodeOutput& target);
};
} // namespace Nuvra

namespace Nuvra
{
// The human mask a layer blends under: the hand bits (57 left, 58 right)
// stay only for a human that has that hand.
Motivo::HumanPoseMask LayerBlendHumanMask(const Motivo::HumanPoseMask& mask, const Motivo::Human* human);
} // namespace Nuvra
