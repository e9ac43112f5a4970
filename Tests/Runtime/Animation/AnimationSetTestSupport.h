#pragma once
// Clips for the animation set tests: an AnimatorClip holds a muscle clip
// with the given numbers of streamed and dense curves, then constant curves
// with the given values, and one stored binding per curve group; bindings
// are made by the small helpers below.
//
//   AnimatorClipRecipe recipe;
//   recipe.m_Dense = 3;
//   recipe.m_Bindings = {Position(kHips)};
//   AnimationClip* clip = MakeAnimatorClip(recipe);   // destroyed by the caller

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/GenericBinding.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
struct AnimatorClipRecipe
{
    uint32_t m_Streamed = 0;
    uint32_t m_Dense = 0;
    std::vector<float> m_Constants;
    std::vector<GenericBinding> m_Bindings;
    // (humanoid curve, clip curve) pairs of the human index array.
    std::vector<std::pair<int32_t, int32_t>> m_HumanCurves;
    // Start and stop per curve, and the reference pose (may stay empty).
    std::vector<std::pair<float, float>> m_Deltas;
    std::vector<float> m_ReferencePose;
    // Instance IDs of the object-reference table.
    std::vector<int32_t> m_References;
};

AnimationClip* MakeAnimatorClip(const AnimatorClipRecipe& recipe);

GenericBinding TransformBinding(uint32_t path, uint32_t attribute, uint8_t customType = 0);
GenericBinding FloatBinding(uint16_t classID, uint32_t attribute);
GenericBinding ReferenceBinding(uint16_t classID, uint32_t attribute);
} // namespace Nuvra::Testing
