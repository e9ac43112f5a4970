/*
 * Blends value arrays kind by kind: positions, scales and floats by plain arithmetic, rotations as
 * quaternions, integers by picking one input. Accumulation keeps its state in three arrays that
 * belong together: running values, weight sums and touched flags. The flags must be cleared before
 * the first input, and all three must reach the completion step unchanged, since it reads the sums
 * to see how much weight is missing. Layering uses its flags the other way round: a set flag means
 * the output holds no result yet and the defaults are the base. Subtraction and additive layering
 * use matching multiplication orders for rotations.
 */
#include "Runtime/Animation/Motivo/ValueArrayBlend.h"

#include "Runtime/Animation/Motivo/ValueArrayAccumulate.h"
#include "Runtime/Animation/Motivo/XformMath.h"

namespace Nuvra::Motivo
{
using MathSimd::Float4;
using MathSimd::Splat;

namespace
{
Float4 NormalizeOrIdentity(Float4 q)
{
    return QuaternionNormalizeOrIdentity(q);
}

// The rotation q scaled by t: vector part times t, scalar part kept.
Float4 WeightRotation(Float4 q, float t)
{
    // Scaling only the vector part and normalising is cheaper than a true angle interpolation and
    // only approximates it. At t = 0 no rotation is left, at t = 1 q comes back at unit length.
    // Between them the angle is not linear: 90 degrees at t = 0.5 gives about 53 degrees, not 45.
    const Float4 scale{t, t, t, 1.0f};
    return NormalizeOrIdentity(q * scale);
}

// Positions and scales share every kernel: four lanes, plain arithmetic.
template <class Function>
void ForEachLinear4(ValueArray& values, const ValueArrayMask& mask, Function function)
{
    // The member pointer passed with each element lets the function fetch the same slot of further
    // arrays, such as the reference or the loop's start and stop. The bounds come from values, so
    // the mask and those arrays need at least as many elements.
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        function(values.m_PositionValues[i], mask.m_PositionValues[i], i, &ValueArray::m_PositionValues);
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        function(values.m_ScaleValues[i], mask.m_ScaleValues[i], i, &ValueArray::m_ScaleValues);
}

// One kind of four-lane values accumulated. A template so that each kind
// gets its own loop without a per-element test of the kind.
template <bool kAlignSign>
void Accumulate4(uint32_t count, float4* values, float* sums, bool* touched, const float4* inputs,
                 const bool* present, float w)
{
    const Float4 weight = Splat(w);
    for (uint32_t i = 0; i < count; ++i)
    {
        // An absent input leaves value, sum and flag alone, so each value gathers its own total
        // weight.
        if (present[i])
            AccumulateValue4<kAlignSign>(values[i], sums[i], touched[i], inputs[i].Get(), w, weight);
    }
}
} // namespace

void ValueArrayBlendAccumulate(ValueArray& output, ValueArrayWeight& weights, ValueArrayMask& outputMask,
                               const ValueArray& input, const ValueArrayMask& inputMask, float w)
{
    // For example, inputs 4 and 8 with weights 0.25 and 0.75 make the value 1, then 7, and the sum
    // 0.25, then 1. The result is a plain weighted sum; nothing here divides by the total.
    Accumulate4<false>(output.m_PositionCount, output.m_PositionValues.Get(), weights.m_PositionValues.Get(),
                       outputMask.m_PositionValues.Get(), input.m_PositionValues.Get(),
                       inputMask.m_PositionValues.Get(), w);
    Accumulate4<true>(output.m_QuaternionCount, output.m_QuaternionValues.Get(), weights.m_QuaternionValues.Get(),
                      outputMask.m_QuaternionValues.Get(), input.m_QuaternionValues.Get(),
                      inputMask.m_QuaternionValues.Get(), w);
    Accumulate4<false>(output.m_ScaleCount, output.m_ScaleValues.Get(), weights.m_ScaleValues.Get(),
                       outputMask.m_ScaleValues.Get(), input.m_ScaleValues.Get(), inputMask.m_ScaleValues.Get(), w);

    float* floats = output.m_FloatValues.Get();
    float* floatSums = weights.m_FloatValues.Get();
    bool* floatTouched = outputMask.m_FloatValues.Get();
    const float* floatInputs = input.m_FloatValues.Get();
    const bool* floatPresent = inputMask.m_FloatValues.Get();
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        if (floatPresent[i])
            AccumulateFloat(floats[i], floatSums[i], floatTouched[i], floatInputs[i], w);
    }
    // For integers the weight slot holds the largest weight seen so far, not a sum.
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
    {
        if (inputMask.m_IntValues[i])
            AccumulateInt(output.m_IntValues[i], weights.m_IntValues[i], outputMask.m_IntValues[i],
                          input.m_IntValues[i], w);
    }
}

void ValueArrayBlendComplete(ValueArray& output, const ValueArrayMask& outputMask, const ValueArrayWeight& weights,
                             const ValueArray* defaults)
{
    // Without defaults, positions, scales and floats keep their partial sums as accumulated;
    // rotations are still normalised below.
    if (defaults != nullptr)
    {
        const auto fill4 = [&](uint32_t count, OffsetPtr<float4> ValueArray::*slot,
                               OffsetPtr<bool> ValueArrayMask::*maskSlot,
                               OffsetPtr<float> ValueArrayWeight::*weightSlot, bool alignSign) {
            float4* values = (output.*slot).Get();
            const float4* fallback = (defaults->*slot).Get();
            const bool* touched = (outputMask.*maskSlot).Get();
            const float* sums = (weights.*weightSlot).Get();
            for (uint32_t i = 0; i < count; ++i)
            {
                // The flag has to be tested first: a value no input reached was never reset, so
                // its sum may be left over from an earlier blend. Sums of 1 or more need no
                // filling and are not scaled back. The negated comparison also skips a sum that is
                // not a number.
                if (!touched[i] || !(sums[i] < 1.0f))
                    continue;
                const Float4 value = values[i].Get();
                // q and -q are the same rotation, but adding them with opposite signs would cancel
                // them out, so the default first moves to the hemisphere of the blended value.
                const Float4 fill = alignSign ? AlignSign(value, fallback[i].Get()) : fallback[i].Get();
                // The default takes the missing weight: an input 4 of weight 0.25 left 1 here, and
                // a default of 8 makes it 1 + 0.75 * 8 = 7.
                values[i].Set(value + Splat(1.0f - sums[i]) * fill);
            }
        };
        fill4(output.m_PositionCount, &ValueArray::m_PositionValues, &ValueArrayMask::m_PositionValues,
              &ValueArrayWeight::m_PositionValues, false);
        fill4(output.m_QuaternionCount, &ValueArray::m_QuaternionValues, &ValueArrayMask::m_QuaternionValues,
              &ValueArrayWeight::m_QuaternionValues, true);
        fill4(output.m_ScaleCount, &ValueArray::m_ScaleValues, &ValueArrayMask::m_ScaleValues,
              &ValueArrayWeight::m_ScaleValues, false);
        // Integers have no such step: the heaviest input already gave a whole value.
        for (uint32_t i = 0; i < output.m_FloatCount; ++i)
        {
            const float sum = weights.m_FloatValues[i];
            if (outputMask.m_FloatValues[i] && sum < 1.0f)
                output.m_FloatValues[i] += (1.0f - sum) * defaults->m_FloatValues[i];
        }
    }
    // Four rotations at a time; untouched ones go through the arithmetic
    // but are not stored back.
    float4* rotations = output.m_QuaternionValues.Get();
    const bool* touched = outputMask.m_QuaternionValues.Get();
    const uint32_t count = output.m_QuaternionCount;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        // Skips the arithmetic when none of the four would be stored.
        if (!(touched[i] || touched[i + 1] || touched[i + 2] || touched[i + 3]))
            continue;
        Float4 four[4] = {rotations[i].Get(), rotations[i + 1].Get(), rotations[i + 2].Get(), rotations[i + 3].Get()};
        QuaternionNormalizeOrIdentity4(four);
        for (uint32_t lane = 0; lane < 4; ++lane)
        {
            if (touched[i + lane])
                rotations[i + lane].Set(four[lane]);
        }
    }
    // The rest that does not fill a group of four: with 10 rotations the loop above handles 0 to 7
    // and this one 8 and 9.
    for (; i < count; ++i)
    {
        if (touched[i])
            rotations[i].Set(NormalizeOrIdentity(rotations[i].Get()));
    }
}

void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& pendingDefault, float w)
{
    // A weight that is not a number compares false everywhere: it takes the
    // layer as it is (and the base for integers).
    const bool whole = !(w < 1.0f);
    const Float4 weight = Splat(w);

    const auto blend4 = [&](uint32_t count, OffsetPtr<float4> ValueArray::*slot,
                            OffsetPtr<bool> ValueArrayMask::*maskSlot, bool rotation) {
        const float4* fallback = (defaults.*slot).Get();
        const float4* layerValues = (layer.*slot).Get();
        const bool* present = (layerMask.*maskSlot).Get();
        float4* values = (output.*slot).Get();
        bool* pending = (pendingDefault.*maskSlot).Get();
        for (uint32_t i = 0; i < count; ++i)
        {
            // A value the layer lacks keeps its pending flag, so a later layer still starts from
            // the default.
            if (!present[i])
                continue;
            // Only the first layer to reach a value sees the default. With default 10, a layer of
            // 20 at weight 0.5 writes 15 and clears the flag; an override layer of 5 at 0.5 then
            // starts from 15 and writes 10.
            const Float4 base = pending[i] ? fallback[i].Get() : values[i].Get();
            const Float4 top = layerValues[i].Get();
            Float4 result;
            if (whole)
                result = top;
            else if (rotation && additive)
                result = QuaternionMultiply(base, WeightRotation(top, w));
            else if (rotation)
                result = NormalizeOrIdentity(base + weight * (AlignSign(base, top) - base));
            else if (additive)
                result = base + weight * top;
            else
                result = base + weight * (top - base);
            // Stored even at weight 0, where an override layer just writes its base. This puts the
            // default into the output, which must happen before the flag is cleared.
            values[i].Set(result);
            pending[i] = false;
        }
    };
    blend4(layer.m_PositionCount, &ValueArray::m_PositionValues, &ValueArrayMask::m_PositionValues, false);
    blend4(layer.m_QuaternionCount, &ValueArray::m_QuaternionValues, &ValueArrayMask::m_QuaternionValues, true);
    blend4(layer.m_ScaleCount, &ValueArray::m_ScaleValues, &ValueArrayMask::m_ScaleValues, false);

    for (uint32_t i = 0; i < layer.m_FloatCount; ++i)
    {
        if (!layerMask.m_FloatValues[i])
            continue;
        const float base = pendingDefault.m_FloatValues[i] ? defaults.m_FloatValues[i] : output.m_FloatValues[i];
        const float top = layer.m_FloatValues[i];
        float result;
        if (whole)
            result = top;
        else if (additive)
            result = w * top + base;
        else
            result = w * top + (1.0f - w) * base;
        output.m_FloatValues[i] = result;
        pendingDefault.m_FloatValues[i] = false;
    }
    // Integers are never interpolated, additive or not.
    for (uint32_t i = 0; i < layer.m_IntCount; ++i)
    {
        if (!layerMask.m_IntValues[i])
            continue;
        const int32_t base = pendingDefault.m_IntValues[i] ? defaults.m_IntValues[i] : output.m_IntValues[i];
        // The layer wins only above one half; at exactly 0.5 the base stays. A pending base is the
        // default, so it too is written here.
        output.m_IntValues[i] = w > 0.5f ? layer.m_IntValues[i] : base;
        pendingDefault.m_IntValues[i] = false;
    }
}

void ValueArraySub(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    ForEachLinear4(values, mask, [&](float4& value, bool present, uint32_t i, OffsetPtr<float4> ValueArray::*slot) {
        if (present)
            value.Set(value.Get() - (reference.*slot)[i].Get());
    });
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        if (mask.m_FloatValues[i])
            values.m_FloatValues[i] -= reference.m_FloatValues[i];
    }
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        // The conjugate is the inverse only for a unit quaternion, so the reference must be
        // normalised. Standing on the left, it gives the difference that, multiplied onto the
        // right of the reference, yields the value again.
        const Float4 inverse = QuaternionConjugate(reference.m_QuaternionValues[i].Get());
        values.m_QuaternionValues[i].Set(
            NormalizeOrIdentity(QuaternionMultiply(inverse, values.m_QuaternionValues[i].Get())));
    }
}

void ValueArrayLoop(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask,
                    float w)
{
    // At weight 1 a value equal to stop lands on start. With start 0, stop 10 and weight 0.5, a
    // value of 5 becomes 5 + 0.5 * (0 - 10) = 0.
    const Float4 weight = Splat(w);
    ForEachLinear4(values, mask, [&](float4& value, bool present, uint32_t i, OffsetPtr<float4> ValueArray::*slot) {
        if (present)
            value.Set(value.Get() + weight * ((start.*slot)[i].Get() - (stop.*slot)[i].Get()));
    });
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        if (mask.m_FloatValues[i])
            values.m_FloatValues[i] += w * (start.m_FloatValues[i] - stop.m_FloatValues[i]);
    }
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        // The rotation that takes stop to start when applied on the right, so it is multiplied
        // onto the right of the value below. Swapping either order would turn about different
        // axes.
        const Float4 difference = QuaternionMultiply(QuaternionConjugate(stop.m_QuaternionValues[i].Get()),
                                                     start.m_QuaternionValues[i].Get());
        values.m_QuaternionValues[i].Set(NormalizeOrIdentity(
            QuaternionMultiply(values.m_QuaternionValues[i].Get(), WeightRotation(difference, w))));
    }
}
} // namespace Nuvra::Motivo
