// The blending kernels of value arrays: mixing inputs by weight, layering,
// subtracting a reference and the loop adjustment, over one value of each
// blended kind.

#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::MotivoAllocator;

constexpr float kTolerance = 1e-5f;

// A unit rotation of angle radians about the axis (x, y, z), unit length.
float4 Rotation(float angle, float x, float y, float z)
{
    // A quaternion holds half the angle: Rotation(1, 0, 1, 0) is about (0, 0.479, 0, 0.878), from
    // sin 0.5 and cos 0.5.
    const float s = std::sin(angle / 2);
    return float4(x * s, y * s, z * s, std::cos(angle / 2));
}

// Compares component by component, so q and -q count as different; ExpectSameRotation is for
// results whose sign may differ.
void ExpectNear(const float4& actual, const float4& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// q and -q are one rotation.
void ExpectSameRotation(const float4& actual, const float4& expected)
{
    // For unit quaternions this is the cosine of half the angle between them, up to sign. The
    // cosine is flat near 1, so the tolerance lets differences of up to about 0.009 radians pass.
    // Both sides need unit length, or the product moves away from 1 by itself.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, kTolerance);
}

float4 Normalized(const float4& q)
{
    // q must not be zero, since the division would then give NaN.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return float4(q.x / length, q.y / length, q.z / length, q.w / length);
}

// One float, one integer, one position, one quaternion, one scale and one
// bool, with arrays made from that constant on demand; everything is given
// back at the end.
class ValueArrayBlend : public ::testing::Test
{
protected:
    ValueArrayBlend() : m_Allocator(kMemAnimation)
    {
        m_Constant = CreateValueArrayConstant(0, 6, m_Allocator);
        const uint32_t types[] = {kFloatValueType,      kIntValueType,   kPositionValueType,
                                  kQuaternionValueType, kScaleValueType, kBoolValueType};
        // Six values of six kinds, so every kind's array holds one element and the tests use index
        // 0 throughout. The types must be set before any array, mask or weight set is created,
        // because those are laid out from this constant.
        for (uint32_t i = 0; i < 6; ++i)
            m_Constant->m_ValueArray[i] = ValueConstant{i, 0, types[i], 0};
    }
    ~ValueArrayBlend() override
    {
        // This body runs before the members are destroyed, so m_Allocator is still there to take
        // everything back.
        for (ValueArray* values : m_Arrays)
            DestroyValueArray(values, m_Allocator);
        for (ValueArrayMask* mask : m_Masks)
            DestroyValueArrayMask(mask, m_Allocator);
        for (ValueArrayWeight* weights : m_Weights)
            DestroyValueArrayWeight(weights, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
    }

    // The fixture owns the array. The vector stores pointers, so references handed out earlier
    // stay valid when it grows, and a test can hold several at once or pass a result straight into
    // a call. The bool is not set here.
    ValueArray& Values(float f, int32_t i, float4 position, float4 rotation, float4 scale)
    {
        ValueArray* values = CreateValueArray(*m_Constant, m_Allocator);
        values->m_FloatValues[0] = f;
        values->m_IntValues[0] = i;
        values->m_PositionValues[0] = position;
        values->m_QuaternionValues[0] = rotation;
        values->m_ScaleValues[0] = scale;
        m_Arrays.push_back(values);
        return *values;
    }
    // The flag goes to every kind; a test that wants a mixed mask changes single entries
    // afterwards.
    ValueArrayMask& Mask(bool flag)
    {
        ValueArrayMask* mask = CreateValueArrayMask(*m_Constant, m_Allocator);
        SetValueArrayMask(*mask, flag);
        m_Masks.push_back(mask);
        return *mask;
    }
    // Each blend takes a new set: accumulating records the input weights here, and completing
    // reads them to see how much is left for the defaults.
    ValueArrayWeight& Weights()
    {
        m_Weights.push_back(CreateValueArrayWeight(*m_Constant, m_Allocator));
        return *m_Weights.back();
    }

    MotivoAllocator m_Allocator;
    ValueArrayConstant* m_Constant = nullptr;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueArrayMask*> m_Masks;
    std::vector<ValueArrayWeight*> m_Weights;
};

TEST_F(ValueArrayBlend, OneInputIsCompletedWithTheDefaults)
{
    const float4 rotation = Rotation(1.0f, 0, 1, 0);
    const float4 fallbackRotation = Rotation(-0.5f, 1, 0, 0);
    ValueArray& input = Values(2.0f, 5, float4(1, 2, 3, 0), rotation, float4(2, 2, 2, 2));
    ValueArray& defaults = Values(10.0f, 7, float4(10, 0, 0, 0), fallbackRotation, float4(1, 1, 1, 1));
    // The 99s and 9s must vanish. With the output mask still false, the first input replaces what
    // the output held instead of adding to it.
    ValueArray& output = Values(99.0f, 99, float4(9, 9, 9, 9), float4(9, 9, 9, 9), float4(9, 9, 9, 9));
    ValueArrayMask& outputMask = Mask(false);
    ValueArrayWeight& weights = Weights();

    ValueArrayBlendAccumulate(output, weights, outputMask, input, Mask(true), 0.3f);
    ValueArrayBlendComplete(output, outputMask, weights, &defaults);

    // 0.3 * 2 + 0.7 * 10 = 7.6: the defaults get the weight the input left over.
    EXPECT_NEAR(output.m_FloatValues[0], 0.3f * 2.0f + 0.7f * 10.0f, kTolerance);
    // Integers are not mixed. The input's 5 stands although its weight is below the 0.7 left for
    // the default 7.
    EXPECT_EQ(output.m_IntValues[0], 5);
    ExpectNear(output.m_PositionValues[0], float4(0.3f + 7.0f, 0.6f, 0.9f, 0));
    ExpectNear(output.m_ScaleValues[0], float4(1.3f, 1.3f, 1.3f, 1.3f));
    // The expected rotation is the weighted sum brought back to unit length, not a spherical
    // interpolation. The two inputs have a positive dot product, about 0.85, so neither is negated
    // before the sum.
    const float4 sum(0.3f * rotation.x + 0.7f * fallbackRotation.x, 0.3f * rotation.y + 0.7f * fallbackRotation.y,
                     0.3f * rotation.z + 0.7f * fallbackRotation.z, 0.3f * rotation.w + 0.7f * fallbackRotation.w);
    ExpectNear(output.m_QuaternionValues[0], Normalized(sum));
}

TEST_F(ValueArrayBlend, WeightsAreSummedNotDividedAndIntegersTakeTheHeaviestInput)
{
    struct Case
    {
        float m_First, m_Second;
        int32_t m_Integer;
    };
    // With 0.8 and 0.8 the float is 0.8 * 1 + 0.8 * 3 = 3.2; dividing by the total of 1.6 would
    // give 2. The integer changes only for a strictly heavier input: 0.5 against 0.5 keeps the
    // first, 0.4 then 0.6 takes the second.
    for (const Case& c : {Case{0.8f, 0.8f, 1}, Case{0.5f, 0.5f, 1}, Case{0.4f, 0.6f, 2}, Case{0.6f, 0.4f, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.m_First << " then " << c.m_Second);
        ValueArray& a = Values(1.0f, 1, float4(1, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
        ValueArray& b = Values(3.0f, 2, float4(0, 1, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
        // The defaults are large so that even a small share of them would show in the result.
        ValueArray& defaults = Values(100.0f, 9, float4(100, 100, 100, 0), float4(0, 0, 0, 1), float4(5, 5, 5, 5));
        ValueArray& output = Values(0, 0, float4(), float4(), float4());
        ValueArrayMask& outputMask = Mask(false);
        ValueArrayWeight& weights = Weights();
        ValueArrayBlendAccumulate(output, weights, outputMask, a, Mask(true), c.m_First);
        ValueArrayBlendAccumulate(output, weights, outputMask, b, Mask(true), c.m_Second);
        const float total = c.m_First + c.m_Second;
        ValueArrayBlendComplete(output, outputMask, weights, &defaults);
        // The defaults fill only what is missing up to 1. The weights here total 1 or 1.6, so the
        // fill is 0; a plain 1 - total would be -0.6 for the latter and pull the result away from
        // the defaults.
        const float fill = total < 1.0f ? 1.0f - total : 0.0f;
        EXPECT_NEAR(output.m_FloatValues[0], c.m_First * 1.0f + c.m_Second * 3.0f + fill * 100.0f, kTolerance);
        ExpectNear(output.m_PositionValues[0], float4(c.m_First + fill * 100, c.m_Second + fill * 100, fill * 100, 0));
        EXPECT_EQ(output.m_IntValues[0], c.m_Integer);
    }
}

TEST_F(ValueArrayBlend, OppositeQuaternionsAccumulateAlongTheFirst)
{
    const float4 q = Rotation(0.8f, 0, 0, 1);
    // The same rotation with all signs turned. Added as it stands, 0.5 * q + 0.5 * -q would cancel
    // to zero; the second input has to be negated to agree with the sum so far, which gives q.
    const float4 minusQ(-q.x, -q.y, -q.z, -q.w);
    ValueArray& output = Values(0, 0, float4(), float4(), float4());
    ValueArrayMask& outputMask = Mask(false);
    ValueArrayWeight& weights = Weights();
    ValueArrayBlendAccumulate(output, weights, outputMask, Values(0, 0, float4(), q, float4()), Mask(true), 0.5f);
    ValueArrayBlendAccumulate(output, weights, outputMask, Values(0, 0, float4(), minusQ, float4()), Mask(true),
                              0.5f);
    // Checked before completion as well, so the sign is shown to be settled while accumulating and
    // not by the later normalisation.
    ExpectNear(output.m_QuaternionValues[0], q);
    // Null defaults are allowed; here the weights already total 1.
    ValueArrayBlendComplete(output, outputMask, weights, nullptr);
    ExpectNear(output.m_QuaternionValues[0], q);
}

TEST_F(ValueArrayBlend, ARotationOfNoWeightAndNoDefaultIsTheIdentity)
{
    ValueArray& output = Values(0, 0, float4(), float4(), float4());
    ValueArrayMask& outputMask = Mask(false);
    ValueArrayWeight& weights = Weights();
    ValueArrayBlendAccumulate(output, weights, outputMask, Values(0, 0, float4(), Rotation(1, 0, 1, 0), float4()),
                              Mask(true), 0.0f);
    // The weighted sum is (0, 0, 0, 0), which has no direction to normalise, and there is no
    // default to fill it. The result must be the exact identity, not the NaN that dividing by zero
    // length would give.
    ValueArrayBlendComplete(output, outputMask, weights, nullptr);
    EXPECT_EQ(output.m_QuaternionValues[0], float4(0, 0, 0, 1));
}

TEST_F(ValueArrayBlend, InputsLeaveValuesOutsideTheirMaskAlone)
{
    ValueArray& output = Values(4.0f, 4, float4(4, 4, 4, 4), float4(0, 0, 0, 1), float4(4, 4, 4, 4));
    ValueArrayMask& outputMask = Mask(false);
    ValueArrayWeight& weights = Weights();
    ValueArrayMask& inputMask = Mask(false);
    // Only the float takes part, so the other kinds must keep the 4s set above.
    inputMask.m_FloatValues[0] = true;
    ValueArrayBlendAccumulate(output, weights, outputMask, Values(2.0f, 2, float4(), float4(), float4()), inputMask,
                              0.5f);
    // 0.5 * 2 = 1: the old 4 is replaced, since the output mask did not yet mark the float as
    // written.
    EXPECT_EQ(output.m_FloatValues[0], 1.0f);
    EXPECT_EQ(output.m_IntValues[0], 4);
    EXPECT_EQ(output.m_PositionValues[0], float4(4, 4, 4, 4));
    // The output mask records what has been written, so a masked-out value stays unmarked and the
    // float becomes marked.
    EXPECT_FALSE(outputMask.m_PositionValues[0]);
    EXPECT_TRUE(outputMask.m_FloatValues[0]);
}

TEST_F(ValueArrayBlend, LayerBlendOverridesOrAddsOverTheBase)
{
    const float4 baseRotation = Rotation(0.4f, 0, 1, 0);
    const float4 layerRotation = Rotation(1.2f, 0, 1, 0);
    struct Case
    {
        const char* m_Name;
        bool m_Additive;
        float m_Weight;
        float m_Float;
        int32_t m_Integer;
        float4 m_Position;
        float4 m_Rotation;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The base is 2 and the layer 6: override at 0.5 gives 4, additive at 0.5 gives 2 + 0.5 * 6 =
    // 5. Integers take the layer's 8 only in override with a weight above one half, so 0.5 keeps
    // 3. A NaN weight acts as 1 on the mixed kinds but leaves the integer at the base. The
    // additive rotation comes to about 1.059 radians, not 0.4 + 0.5 * 1.2 = 1.
    const std::vector<Case> cases = {
        {"override 1", false, 1.0f, 6.0f, 8, float4(6, 6, 6, 6), layerRotation},
        {"override 0.5", false, 0.5f, 4.0f, 3, float4(4, 4, 4, 4), Rotation(0.8f, 0, 1, 0)},
        {"override 0.75", false, 0.75f, 5.0f, 8, float4(5, 5, 5, 5), Rotation(1.0f, 0, 1, 0)},
        {"override not a number", false, nan, 6.0f, 3, float4(6, 6, 6, 6), layerRotation},
        {"additive 0", true, 0.0f, 2.0f, 3, float4(2, 2, 2, 2), baseRotation},
        // The weighted rotation scales the vector part: half-angle
        // atan(w tan(half-angle)).
        {"additive 0.5", true, 0.5f, 5.0f, 3, float4(5, 5, 5, 5),
         Rotation(0.4f + 2 * std::atan(0.5f * std::tan(0.6f)), 0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ValueArray& defaults = Values(0, 0, float4(), float4(0, 0, 0, 1), float4());
        ValueArray& output = Values(2.0f, 3, float4(2, 2, 2, 2), baseRotation, float4(2, 2, 2, 2));
        ValueArray& layer = Values(6.0f, 8, float4(6, 6, 6, 6), layerRotation, float4(6, 6, 6, 6));
        // Nothing is pending, so the blend starts from the output itself and the zeros in the
        // defaults must not show.
        ValueArrayMask& pending = Mask(false);
        ValueArrayLayerBlend(defaults, layer, Mask(true), c.m_Additive, output, pending, c.m_Weight);
        EXPECT_NEAR(output.m_FloatValues[0], c.m_Float, kTolerance);
        EXPECT_EQ(output.m_IntValues[0], c.m_Integer);
        ExpectNear(output.m_PositionValues[0], c.m_Position);
        // Scale follows the same arithmetic as position; additive layers add to it and do not
        // multiply.
        ExpectNear(output.m_ScaleValues[0], c.m_Position);
        // The additive rotation is not renormalised, so compare rotations.
        ExpectSameRotation(output.m_QuaternionValues[0], c.m_Rotation);
    }
}

TEST_F(ValueArrayBlend, LayerBlendStartsFromTheDefaultsWherePending)
{
    ValueArray& defaults = Values(10.0f, 10, float4(10, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray& output = Values(2.0f, 3, float4(2, 2, 2, 2), float4(0, 0, 0, 1), float4(2, 2, 2, 2));
    ValueArray& layer = Values(6.0f, 8, float4(6, 0, 0, 0), float4(0, 0, 0, 1), float4(3, 3, 3, 3));
    // Pending marks values that no layer has written yet; for these the base is the default, not
    // what the output happens to hold.
    ValueArrayMask& pending = Mask(true);
    ValueArrayMask& layerMask = Mask(true);
    layerMask.m_ScaleValues[0] = false;
    ValueArrayLayerBlend(defaults, layer, layerMask, false, output, pending, 0.5f);
    // (10 + 6) / 2 = 8; starting from the output's 2 would give 4.
    EXPECT_EQ(output.m_FloatValues[0], 8.0f);
    // Weight 0.5 does not take the layer's 8, but the base is still the default, so 10 replaces
    // the old 3.
    EXPECT_EQ(output.m_IntValues[0], 10);
    EXPECT_EQ(output.m_PositionValues[0], float4(8, 0, 0, 0));
    // Outside the layer's mask the output is not even set to its default, and the value stays
    // pending for a later layer.
    EXPECT_EQ(output.m_ScaleValues[0], float4(2, 2, 2, 2));
    // Cleared once blended, so that the next layer builds on this result instead of starting from
    // the defaults again.
    EXPECT_FALSE(pending.m_FloatValues[0]);
    EXPECT_FALSE(pending.m_IntValues[0]);
    EXPECT_TRUE(pending.m_ScaleValues[0]);
}

TEST_F(ValueArrayBlend, SubtractingItselfLeavesZeroAndTheIdentity)
{
    const float4 rotation = Rotation(0.7f, 0.6f, 0.8f, 0);
    ValueArray& values = Values(3.0f, 4, float4(1, 2, 3, 4), rotation, float4(2, 3, 4, 5));
    ValueArray& reference = Values(3.0f, 9, float4(1, 2, 3, 4), rotation, float4(2, 3, 4, 5));
    // The reference comes first and the result replaces values. Integers are not subtracted: 4
    // stays 4 although the reference holds 9.
    ValueArraySub(reference, values, Mask(true));
    EXPECT_EQ(values.m_FloatValues[0], 0.0f);
    EXPECT_EQ(values.m_IntValues[0], 4);
    EXPECT_EQ(values.m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_EQ(values.m_ScaleValues[0], float4(0, 0, 0, 0));
    // Subtracting equal floats gives exactly 0, but the relative rotation goes through products
    // that round, hence the tolerance.
    ExpectNear(values.m_QuaternionValues[0], float4(0, 0, 0, 1));
}

TEST_F(ValueArrayBlend, LoopMovesByTheWeightedDifference)
{
    struct Case
    {
        const char* m_Name;
        float4 m_Start, m_Stop;
        float m_Weight;
        float m_Float;
        float4 m_Position;
        float4 m_Rotation;
    };
    const float4 rotation = Rotation(0.5f, 0, 0, 1);
    const float4 start = Rotation(0.3f, 0, 0, 1);
    // Each value moves by weight * (start - stop): 1 + 0.5 * (2 - 1) = 1.5. The rotation
    // difference of 0.3 radians is weighted through the tangent of its half angle, which adds
    // about 0.151 to the 0.5.
    const std::vector<Case> cases = {
        {"no weight", start, float4(0, 0, 0, 1), 0.0f, 1.0f, float4(1, 1, 1, 1), rotation},
        {"start equals stop", start, start, 0.7f, 1.0f, float4(1, 1, 1, 1), rotation},
        {"half the way", start, float4(0, 0, 0, 1), 0.5f, 1.5f, float4(1.5f, 1.5f, 1.5f, 1.5f),
         Rotation(0.5f + 2 * std::atan(0.5f * std::tan(0.15f)), 0, 0, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const bool same = c.m_Start == c.m_Stop;
        ValueArray& startValues = Values(2.0f, 0, float4(2, 2, 2, 2), c.m_Start, float4(2, 2, 2, 2));
        // Where the rotations match, the very same array is passed as start and stop, so the other
        // kinds differ by zero too; separate arrays would hold 2 and 1.
        ValueArray& stopValues = same ? startValues : Values(1.0f, 0, float4(1, 1, 1, 1), c.m_Stop, float4(1, 1, 1, 1));
        ValueArray& values = Values(1.0f, 6, float4(1, 1, 1, 1), rotation, float4(1, 1, 1, 1));
        ValueArrayLoop(startValues, stopValues, values, Mask(true), c.m_Weight);
        EXPECT_NEAR(values.m_FloatValues[0], c.m_Float, kTolerance);
        // Integers are left out of the loop adjustment at any of these weights.
        EXPECT_EQ(values.m_IntValues[0], 6);
        ExpectNear(values.m_PositionValues[0], c.m_Position);
        ExpectNear(values.m_ScaleValues[0], c.m_Position);
        ExpectSameRotation(values.m_QuaternionValues[0], c.m_Rotation);
    }
}
} // namespace
} // namespace Nuvra::Motivo::Testing
