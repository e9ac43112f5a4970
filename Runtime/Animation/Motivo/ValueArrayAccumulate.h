#pragma once
// One value's step of a weighted blend, shared by the blend of whole value
// arrays and by clips sampled straight into a blend: the first input to
// reach a value starts its sum and its value at 0, each input then adds its
// weight to the sum and its weighted value to the value. Rotations first
// move to the hemisphere of what is already there. Integers are not
// interpolated: the heaviest input so far gives the value.

#include "Runtime/Animation/Motivo/Float4Record.h"

#include <xmmintrin.h>

namespace Nuvra::Motivo
{
inline float DotOf4(MathSimd::Float4 a, MathSimd::Float4 b)
{
    const MathSimd::Float4 product = a * b;
    return (product[0] + product[1]) + (product[2] + product[3]);
}

// b moved to the hemisphere of a: negated (its sign bits flipped) where the
// dot product is below zero. Without a branch: across a pose the sign
// follows the data and a branch on it mispredicts about every other bone.
inline MathSimd::Float4 AlignSign(MathSimd::Float4 a, MathSimd::Float4 b)
{
    const __m128 below = _mm_cmplt_ps(_mm_set1_ps(DotOf4(a, b)), _mm_setzero_ps());
    return _mm_xor_ps(b, _mm_and_ps(below, _mm_set1_ps(-0.0f)));
}

template <bool kAlignSign>
inline void AccumulateValue4(float4& value, float& sum, bool& touched, MathSimd::Float4 input, float w,
                             MathSimd::Float4 weight)
{
    if (!touched)
    {
        sum = 0.0f;
        value = float4();
        touched = true;
    }
    const MathSimd::Float4 current = value.Get();
    const MathSimd::Float4 contribution = kAlignSign ? AlignSign(current, input) : input;
    sum += w;
    value.Set(current + weight * contribution);
}

inline void AccumulateFloat(float& value, float& sum, bool& touched, float input, float w)
{
    if (!touched)
    {
        sum = 0.0f;
        value = 0.0f;
        touched = true;
    }
    sum += w;
    value += w * input;
}

inline void AccumulateInt(int32_t& value, float& heaviest, bool& touched, int32_t input, float w)
{
    if (!touched)
    {
        // Below any weight, so the first input always takes the value.
        heaviest = -1.0f;
        value = 0;
        touched = true;
    }
    if (heaviest < w)
    {
        heaviest = w;
        value = input;
    }
}
} // namespace Nuvra::Motivo
