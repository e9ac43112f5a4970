// Clip values: a sampled clip written into the set's value array (defaults
// and the caller's mark where the clip has no curve, Euler rotations
// converted, object references looked up in the clip's table), the start,
// stop and reference values of a clip, and the set's sampling memory.

#include "Runtime/Animation/Motivo/ClipValues.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/EulerQuaternion.h"
#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
// Sine and cosine of 45 degrees. A 90-degree turn about one axis uses the half angle, so its
// quaternion holds this value in that axis and in w: about y it is (0, 0.7071, 0, 0.7071).
constexpr float kHalfSqrt2 = 0.70710678f;
constexpr float kTolerance = 1e-4f;
// The polynomial sine and cosine are within 4e-4 of the true ones; a
// product of three half-angle rotations within three times that.
constexpr float kPolynomialTolerance = 1.5e-3f;

// Compares component by component, so a quaternion and its negation, which are the same rotation,
// count as different. Expected values must carry the sign that the conversion produces.
void ExpectNear(const float4& actual, const float4& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// A set of two positions, two rotations, one scale, one float and three
// references over one clip of 24 dense curves; every curve map -1 until a
// test names a curve.
class ClipValueFill : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so a test may change the record, curves and
    // defaults freely without affecting the next one.
    ClipValueFill()
    {
        // The float type passed here is only a starting value: the loop below overwrites all nine
        // descriptions.
        m_Constant = CreateValueArrayConstant(kFloatValueType, 9, m_Allocator);
        const uint32_t types[] = {kPositionValueType,   kPositionValueType, kQuaternionValueType,
                                  kQuaternionValueType, kScaleValueType,    kFloatValueType,
                                  kIntValueType,        kIntValueType,      kIntValueType};
        // Running index within each type, with the type constant as the subscript, so the
        // constants used here must stay below 16. The two positions get 0 and 1, the two rotations
        // 0 and 1, the scale and the float 0, and the three references 0 to 2. The IDs simply run
        // from 1 to 9.
        uint32_t next[16] = {};
        for (uint32_t i = 0; i < 9; ++i)
            m_Constant->m_ValueArray[i] = ValueConstant{i + 1, 0, types[i], next[types[i]]++};
        // The arrays and the mask are sized from the descriptions, so they must be created after
        // the loop has set the types.
        m_Defaults = CreateValueArray(*m_Constant, m_Allocator);
        // Three equal components can't come from three neighbouring curves, since each curve holds
        // its own index. A default is therefore never mistaken for a sampled position.
        m_Defaults->m_PositionValues[0] = float4(9, 9, 9, 0);
        m_Defaults->m_PositionValues[1] = float4(8, 8, 8, 0);
        m_Defaults->m_FloatValues[0] = -5.0f;
        // Lies outside the reference table, so a test that expects 1003 here also proves that the
        // default was replaced.
        m_Defaults->m_IntValues[0] = 77;
        m_Values = CreateValueArray(*m_Constant, m_Allocator);
        m_Mask = CreateValueArrayMask(*m_Constant, m_Allocator);

        m_Muscle = NewBlobRecord<ClipMuscleConstant>(m_Allocator);
        Clip* clip = NewBlobRecord<Clip>(m_Allocator);
        // Only the dense part has curves, so the clip's range is 0 to 23 and every index check in
        // these tests measures against 24.
        clip->m_DenseClip.m_CurveCount = kCurveCount;
        m_Muscle->m_Clip.Set(clip);
        m_Record.m_Clip = m_Muscle;
        // Each map has one entry per value of its type and must match the counts in the
        // descriptions above. Rotations have two maps, one for quaternion curves and one for Euler
        // curves, both subscripted by rotation.
        m_Record.m_PositionCurveIndices = Indices(2);
        m_Record.m_ScaleCurveIndices = Indices(1);
        m_Record.m_QuaternionCurveIndices = Indices(2);
        m_Record.m_EulerCurveIndices = Indices(2);
        m_Record.m_EulerOrders = Indices(2);
        m_Record.m_FloatCurveIndices = Indices(1);
        m_Record.m_ReferenceCurveIndices = Indices(3);
        // The table is handed over as raw bytes, but the count beside it is in entries: 3, not 12.
        // The record only points at the fixture's array.
        m_Record.m_ReferenceMapping = reinterpret_cast<const uint8_t*>(m_References);
        m_Record.m_ReferenceMappingCount = 3;
        // Each curve holds its own index, so an expected value names the curves it was read from:
        // a position mapped to curve 3 would be (3, 4, 5).
        for (uint32_t i = 0; i < kCurveCount; ++i)
            m_Curves[i] = float(i);
        // The output points at m_Curves and holds no copy, so a test can change a curve afterwards
        // and the next call sees it.
        m_Output.m_Values = m_Curves;
    }

    // The fill with -1 is needed although the memory arrives zeroed: 0 is a valid curve index and
    // would bind every value to the first curve.
    int16_t* Indices(uint32_t count)
    {
        int16_t* indices = memory::NewZeroedArray<int16_t>(count, m_Allocator);
        for (uint32_t i = 0; i < count; ++i)
            indices[i] = -1;
        return indices;
    }

    static constexpr uint32_t kCurveCount = 24;
    // The descriptions, arrays, clip records and index maps all come from here. No test releases
    // them one by one.
    memory::ChainedAllocator m_Allocator;
    ValueArrayConstant* m_Constant = nullptr;
    ValueArray* m_Defaults = nullptr;
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_Mask = nullptr;
    ClipMuscleConstant* m_Muscle = nullptr;
    AnimationSetClip m_Record;
    int32_t m_References[3] = {1001, 1002, 1003};
    float m_Curves[kCurveCount] = {};
    ClipOutput m_Output;
};

// Gives each kind of value a curve, leaves position 1 without one, and runs the fill with both
// settings of the mark. The sampled values must not depend on the mark.
TEST_F(ClipValueFill, AnimatedValuesComeFromTheirCurvesAndTheRestFromTheDefaults)
{
    m_Record.m_PositionCurveIndices[0] = 0;
    // Both kinds on rotation 0: the quaternion wins. Rotation 1 has Euler
    // curves only: 90 degrees about y.
    m_Record.m_QuaternionCurveIndices[0] = 3;
    // Would give angles of 7, 8 and 9 degrees if it were used. The expected (3, 4, 5, 6) shows
    // that the quaternion curves were taken as they are, without normalizing.
    m_Record.m_EulerCurveIndices[0] = 7;
    m_Record.m_EulerCurveIndices[1] = 10;
    // Curves 10 to 12 are the x, y and z angles in degrees. Only y turns, so the order of the axes
    // makes no difference to the result.
    m_Curves[10] = 0.0f;
    m_Curves[11] = 90.0f;
    m_Curves[12] = 0.0f;
    m_Record.m_ScaleCurveIndices[0] = 13;
    m_Record.m_FloatCurveIndices[0] = 16;
    // Reference curves select entries of the clip's table by truncation;
    // a value outside the table selects none.
    m_Record.m_ReferenceCurveIndices[0] = 17;
    m_Record.m_ReferenceCurveIndices[1] = 18;
    m_Record.m_ReferenceCurveIndices[2] = 19;
    // Truncation picks entry 2, which is 1003. Rounding would give 3, which is outside the table,
    // so this value tells the two apart.
    m_Curves[17] = 2.7f;
    // One below the first entry.
    m_Curves[18] = -1.0f;
    // Equal to the number of entries, so it is the first index past the end.
    m_Curves[19] = 3.0f;

    // Both passes write into the same values and mask, so the second one also shows that a fill
    // overwrites what an earlier fill left.
    for (bool mark : {false, true})
    {
        SCOPED_TRACE(mark);
        ValueArrayFromClip(*m_Defaults, m_Output, m_Record, 4, *m_Values, *m_Mask, mark);

        EXPECT_EQ(m_Values->m_PositionValues[0], float4(0, 1, 2, 0));
        EXPECT_TRUE(m_Mask->m_PositionValues[0]);
        EXPECT_EQ(m_Values->m_PositionValues[1], float4(8, 8, 8, 0));
        // The value itself is the default either way. The mark only decides whether a value
        // without a curve is flagged as written.
        EXPECT_EQ(m_Mask->m_PositionValues[1], mark);
        EXPECT_EQ(m_Values->m_QuaternionValues[0], float4(3, 4, 5, 6));
        ExpectNear(m_Values->m_QuaternionValues[1], float4(0, kHalfSqrt2, 0, kHalfSqrt2));
        EXPECT_TRUE(m_Mask->m_QuaternionValues[1]);
        // The fourth component is 1 for a scale but 0 for a position, and no curve supplies it.
        EXPECT_EQ(m_Values->m_ScaleValues[0], float4(13, 14, 15, 1));
        EXPECT_EQ(m_Values->m_FloatValues[0], 16.0f);
        EXPECT_EQ(m_Values->m_IntValues[0], 1003);
        // A pick outside the table gives 0. The value still counts as animated because it has a
        // curve, so its flag is set even when the mark is false.
        EXPECT_EQ(m_Values->m_IntValues[1], 0);
        EXPECT_EQ(m_Values->m_IntValues[2], 0);
        EXPECT_TRUE(m_Mask->m_IntValues[2]);
    }
}

// A value is taken whole or not at all. From index 22, curves 22 and 23 exist but 24 doesn't, so
// the position keeps its full default instead of mixing two curves with it.
TEST_F(ClipValueFill, AnIndexWhoseCurvesRunPastTheClipReadsNothing)
{
    // A position needs three curves; the clip has 24.
    m_Record.m_PositionCurveIndices[0] = int16_t(kCurveCount - 2);
    // A float needs one curve, so the first index past the end is 24 itself.
    m_Record.m_FloatCurveIndices[0] = int16_t(kCurveCount);
    // With the mark false, a cleared flag can only mean that the index was treated as no curve.
    ValueArrayFromClip(*m_Defaults, m_Output, m_Record, 4, *m_Values, *m_Mask, false);
    EXPECT_EQ(m_Values->m_PositionValues[0], float4(9, 9, 9, 0));
    EXPECT_FALSE(m_Mask->m_PositionValues[0]);
    EXPECT_EQ(m_Values->m_FloatValues[0], -5.0f);
    EXPECT_FALSE(m_Mask->m_FloatValues[0]);
}

// The unqualified EulerToQuaternion takes degrees and an integer order, while the engine's takes
// radians and a RotationOrder. The cast between them relies on both numbering the orders alike
// from 0.
TEST(EulerRotation, EveryOrderComposesAsTheEngineRotationOfThatOrderAndZeroIsTheIdentity)
{
    // A general case, one with a negative angle and one beyond 180 degrees, and one with two right
    // angles, where two axes can line up. Signs are compared too, so both functions must pick the
    // same one of the two quaternions for a rotation.
    const float4 angles[] = {float4(30, 50, 70, 0), float4(-120, 10, 200, 0), float4(90, 90, 0, 0)};
    for (int32_t order = 0; order < kEulerOrderCount; ++order)
    {
        SCOPED_TRACE(order);
        // Compared exactly: at zero the polynomials must give a sine of 0 and a cosine of 1 with
        // no error at all.
        EXPECT_EQ(EulerToQuaternion(float4(0, 0, 0, 0), order), float4(0, 0, 0, 1));
        for (const float4& degrees : angles)
        {
            constexpr float kRadians = 3.14159265f / 180.0f;
            const Quaternionf expected = Nuvra::EulerToQuaternion(
                Vector3f(degrees.x * kRadians, degrees.y * kRadians, degrees.z * kRadians),
                RotationOrder(order));
            const float4 actual = EulerToQuaternion(degrees, order);
            EXPECT_NEAR(actual.x, expected.x, kPolynomialTolerance);
            EXPECT_NEAR(actual.y, expected.y, kPolynomialTolerance);
            EXPECT_NEAR(actual.z, expected.z, kPolynomialTolerance);
            EXPECT_NEAR(actual.w, expected.w, kPolynomialTolerance);
        }
    }
}

// Two clips sampled straight into a blend beside each written into a value
// array and blended from it: the values, sums and flags bit for bit.
TEST_F(ClipValueFill, AccumulatingStraightFromTheCurvesEqualsFillingThenBlending)
{
    m_Record.m_PositionCurveIndices[0] = 0;
    m_Record.m_PositionCurveIndices[1] = int16_t(kCurveCount - 2); // runs past the curves: none
    m_Record.m_QuaternionCurveIndices[0] = 3;
    m_Record.m_EulerCurveIndices[1] = 10;
    // Curves 21, 22 and 23, the last window of three that fits. The position above starts one
    // later, at 22, and falls outside.
    m_Record.m_ScaleCurveIndices[0] = int16_t(kCurveCount - 3); // the last three curves
    m_Record.m_FloatCurveIndices[0] = 16;
    m_Record.m_ReferenceCurveIndices[0] = 17;
    m_Record.m_ReferenceCurveIndices[2] = 18;
    m_Defaults->m_QuaternionValues[0] = float4(0, 0, 0, 1);
    m_Defaults->m_QuaternionValues[1] = float4(0, 0, 0, 1);
    m_Defaults->m_ScaleValues[0] = float4(2, 2, 2, 1);

    // The second clip's rotation lies in the other hemisphere of the first's.
    float first[kCurveCount], second[kCurveCount];
    // Rotation 0 reads curves 3 to 6: (0.01, 0.38, 0.75, 1.12) in the first clip and (-0.89,
    // -1.42, -1.95, -2.48) in the second. Their dot product is about -4.79, so the blend has to
    // handle opposite signs.
    for (uint32_t i = 0; i < kCurveCount; ++i)
    {
        first[i] = 0.37f * float(i) - 1.1f;
        second[i] = -0.53f * float(i) + 0.7f;
    }
    // Reference 0 picks entry 1 (1002) in the first clip and entry 2 (1003) in the second.
    // Reference 2 picks entry 0 (1001) in the second clip, while the first clip's curve 18 is
    // about 5.56 and picks nothing.
    first[17] = 1.2f;
    second[17] = 2.9f;
    second[18] = 0.5f;

    struct Blend
    {
        ValueArray* m_Values;
        ValueArrayWeight* m_Weights;
        ValueArrayMask* m_Mask;
    };
    // Accumulation adds to what the arrays already hold, so each pair of weights needs new ones
    // for both paths.
    auto make = [&]() {
        return Blend{CreateValueArray(*m_Constant, m_Allocator), CreateValueArrayWeight(*m_Constant, m_Allocator),
                     CreateValueArrayMask(*m_Constant, m_Allocator)};
    };
    // Compares bits, not numbers: 0 and -0 differ here, and no rounding difference passes. Both
    // paths must therefore do the same arithmetic in the same order. The count is tested first, so
    // memcmp is not called for an empty array.
    const auto sameBytes = [](const auto* a, const auto* b, uint32_t count) {
        return count == 0 || std::memcmp(a, b, count * sizeof(*a)) == 0;
    };
    for (bool mark : {false, true})
    {
        // The weights add up to one, stay below one with a tie, or leave the second clip almost
        // nothing.
        for (const std::pair<float, float>& weights :
             std::vector<std::pair<float, float>>{{0.3f, 0.7f}, {0.25f, 0.25f}, {0.9f, 1e-4f}})
        {
            SCOPED_TRACE(::testing::Message() << "mark " << mark << ", weights " << weights.first << " and "
                                              << weights.second);
            Blend filled = make(), straight = make();
            ValueArray* scratch = CreateValueArray(*m_Constant, m_Allocator);
            ValueArrayMask* scratchMask = CreateValueArrayMask(*m_Constant, m_Allocator);
            // The pair deduces a pointer from each curve array, so the output below reads the
            // arrays in place.
            for (const auto& [curves, w] : {std::pair{first, weights.first}, std::pair{second, weights.second}})
            {
                ClipOutput output;
                output.m_Values = curves;
                // The scratch pair is reused for the second clip without clearing. This works
                // because the fill writes each value and flag, including those without a curve.
                ValueArrayFromClip(*m_Defaults, output, m_Record, 4, *scratch, *scratchMask, mark);
                ValueArrayBlendAccumulate(*filled.m_Values, *filled.m_Weights, *filled.m_Mask, *scratch, *scratchMask,
                                          w);
                ValueArrayAccumulateFromClip(*m_Defaults, output, m_Record, 4, *straight.m_Values,
                                             *straight.m_Weights, *straight.m_Mask, mark, w);
            }
            // Two positions, two rotations, a scale, a float and three
            // references.
            EXPECT_TRUE(sameBytes(filled.m_Values->m_PositionValues.Get(), straight.m_Values->m_PositionValues.Get(),
                                  2));
            EXPECT_TRUE(
                sameBytes(filled.m_Values->m_QuaternionValues.Get(), straight.m_Values->m_QuaternionValues.Get(), 2));
            EXPECT_TRUE(sameBytes(filled.m_Values->m_ScaleValues.Get(), straight.m_Values->m_ScaleValues.Get(), 1));
            EXPECT_TRUE(sameBytes(filled.m_Values->m_FloatValues.Get(), straight.m_Values->m_FloatValues.Get(), 1));
            EXPECT_TRUE(sameBytes(filled.m_Values->m_IntValues.Get(), straight.m_Values->m_IntValues.Get(), 3));
            // Entry k here, in sums and in flags must describe the same kind: positions,
            // rotations, scales, floats, references. A new kind needs an entry in all three and a
            // higher loop bound.
            const uint32_t counts[] = {2, 2, 1, 1, 3};
            const OffsetPtr<float> ValueArrayWeight::*sums[] = {
                &ValueArrayWeight::m_PositionValues, &ValueArrayWeight::m_QuaternionValues,
                &ValueArrayWeight::m_ScaleValues, &ValueArrayWeight::m_FloatValues, &ValueArrayWeight::m_IntValues};
            const OffsetPtr<bool> ValueArrayMask::*flags[] = {
                &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_ScaleValues,
                &ValueArrayMask::m_FloatValues, &ValueArrayMask::m_IntValues};
            for (int kind = 0; kind < 5; ++kind)
            {
                EXPECT_TRUE(sameBytes((filled.m_Weights->*sums[kind]).Get(), (straight.m_Weights->*sums[kind]).Get(),
                                      counts[kind]))
                    << "sums of kind " << kind;
                EXPECT_TRUE(sameBytes((filled.m_Mask->*flags[kind]).Get(), (straight.m_Mask->*flags[kind]).Get(),
                                      counts[kind]))
                    << "flags of kind " << kind;
            }
            // The blend did reach the cases it is about: a value from the
            // last curves, a value without curves, a reference pick.
            EXPECT_TRUE(straight.m_Mask->m_ScaleValues[0]);
            EXPECT_EQ(straight.m_Mask->m_PositionValues[1], mark);
            // The heavier clip supplies the reference: 0.7 against 0.3 gives the second clip's
            // 1003. At the tie of 0.25 the first clip's 1002 stays, because the second must be
            // strictly heavier.
            EXPECT_EQ(straight.m_Values->m_IntValues[0], weights.second > weights.first ? 1003 : 1002);
        }
    }
}

TEST_F(ClipValueFill, StartStopAndReferenceValuesComeFromTheMuscleConstant)
{
    // Each delta pairs a start value with a stop value, here i and 100 + i, so a result shows both
    // its curve and which end it came from.
    std::vector<ValueDelta> deltas(kCurveCount);
    for (uint32_t i = 0; i < kCurveCount; ++i)
        deltas[i] = ValueDelta{float(i), float(100 + i)};
    AllocateBlobArray(m_Muscle->m_ValueArrayDelta.m_Count, m_Muscle->m_ValueArrayDelta.m_Data, kCurveCount,
                      &m_Allocator);
    std::copy(deltas.begin(), deltas.end(), m_Muscle->m_ValueArrayDelta.data());
    m_Record.m_PositionCurveIndices[0] = 0;
    m_Record.m_PositionCurveIndices[1] = 3;
    // Rotation 1 has Euler curves only: 90 degrees about z at the start,
    // 0 at the stop; its four-curve window would reach past the deltas.
    m_Record.m_EulerCurveIndices[1] = int16_t(kCurveCount - 3);
    m_Muscle->m_ValueArrayDelta[kCurveCount - 3] = ValueDelta{0, 0};
    m_Muscle->m_ValueArrayDelta[kCurveCount - 2] = ValueDelta{0, 0};
    // The angles sit at 21, 22 and 23, the last three deltas. A quaternion read from 21 would also
    // need 24, so the range check must use three curves for Euler rotations.
    m_Muscle->m_ValueArrayDelta[kCurveCount - 1] = ValueDelta{90, 0};
    m_Record.m_FloatCurveIndices[0] = 16;
    // The mask is an input in this test: it selects the values to read, whereas ValueArrayFromClip
    // writes it.
    SetValueArrayMask(*m_Mask, true);
    m_Mask->m_PositionValues[1] = false;
    ValueArray* start = CreateValueArray(*m_Constant, m_Allocator);
    ValueArray* stop = CreateValueArray(*m_Constant, m_Allocator);
    ValueArray* reference = CreateValueArray(*m_Constant, m_Allocator);

    // Without a reference pose the reference is the start.
    GetClipStartStopValues(*m_Muscle, m_Record, *m_Mask, *start, *stop, *reference);
    EXPECT_EQ(start->m_PositionValues[0], float4(0, 1, 2, 0));
    EXPECT_EQ(stop->m_PositionValues[0], float4(100, 101, 102, 0));
    EXPECT_EQ(reference->m_PositionValues[0], float4(0, 1, 2, 0));
    // Position 1 is mapped to curve 3 and would be (3, 4, 5) if the mask were ignored.
    EXPECT_EQ(start->m_PositionValues[1], float4(0, 0, 0, 0)); // masked out
    ExpectNear(start->m_QuaternionValues[1], float4(0, 0, kHalfSqrt2, kHalfSqrt2));
    ExpectNear(stop->m_QuaternionValues[1], float4(0, 0, 0, 1));
    // Selected by the mask but without curves, so it becomes the identity rotation and not four
    // zeros.
    EXPECT_EQ(start->m_QuaternionValues[0], float4(0, 0, 0, 1)); // no curve
    EXPECT_EQ(start->m_FloatValues[0], 16.0f);
    EXPECT_EQ(stop->m_FloatValues[0], 116.0f);

    // A flat 0.5 matches neither the start nor the stop values, so it can only come from the
    // reference pose.
    std::vector<float> pose(kCurveCount, 0.5f);
    AllocateBlobArray(m_Muscle->m_ValueArrayReferencePose.m_Count, m_Muscle->m_ValueArrayReferencePose.m_Data,
                      kCurveCount, &m_Allocator);
    std::copy(pose.begin(), pose.end(), m_Muscle->m_ValueArrayReferencePose.data());
    // The same three arrays are filled again. Only the reference has a new source now that the
    // pose array is no longer empty.
    GetClipStartStopValues(*m_Muscle, m_Record, *m_Mask, *start, *stop, *reference);
    EXPECT_EQ(reference->m_PositionValues[0], float4(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(reference->m_FloatValues[0], 0.5f);
}

TEST_F(ClipValueFill, SetMemoryCoversPlayableClipsAndSharesOneOutput)
{
    // A clip of 2 dense and 6 constant curves, of which the record plays 5.
    ClipMuscleConstant* muscle = NewBlobRecord<ClipMuscleConstant>(m_Allocator);
    Clip* clip = NewBlobRecord<Clip>(m_Allocator);
    clip->m_DenseClip.m_CurveCount = 2;
    AllocateBlobArray(clip->m_ConstantClip.data.m_Count, clip->m_ConstantClip.data.m_Data, 6, &m_Allocator);
    muscle->m_Clip.Set(clip);
    AnimationSet* set = CreateAnimationSet(3, 1, 0, m_Allocator);
    set->m_Clips[1].m_Clip = muscle;
    // The record plays 5 of the clip's 8 curves. The 2 dense ones come first, leaving 5 - 2 = 3
    // constant curves when the record's count is used, and all 6 otherwise.
    set->m_Clips[1].m_CurveCount = 5;
    // The largest clip of the set, with 24 curves against 8. Slot 0 keeps no clip and so must get
    // no memory.
    set->m_Clips[2] = m_Record;
    for (bool useRecordCount : {true, false})
    {
        SCOPED_TRACE(useRecordCount);
        AnimationSetMemory* memory = CreateAnimationSetMemory(*set, useRecordCount, m_Allocator);
        EXPECT_EQ(memory->m_ClipMemory[0], nullptr);
        ASSERT_NE(memory->m_ClipMemory[1], nullptr);
        EXPECT_EQ(memory->m_ClipMemory[1]->m_ConstantCount, useRecordCount ? 3u : 6u);
        // The shared output holds the largest clip whole, whatever the
        // records evaluate, so no curve index reads past it.
        EXPECT_EQ(memory->m_ClipOutputCount, kCurveCount);
        DestroyAnimationSetMemory(memory, m_Allocator);
    }

    // Two slots without clips: the output record still exists and can be dereferenced, but it has
    // no curve buffer.
    AnimationSet* empty = CreateAnimationSet(2, 1, 0, m_Allocator);
    AnimationSetMemory* memory = CreateAnimationSetMemory(*empty, true, m_Allocator);
    EXPECT_EQ(memory->m_ClipOutputCount, 0u);
    EXPECT_EQ(memory->m_ClipOutput->m_Values, nullptr);
    DestroyAnimationSetMemory(memory, m_Allocator);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
