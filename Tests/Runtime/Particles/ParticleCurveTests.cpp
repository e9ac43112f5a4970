/*
 * These tests check curve evaluation at three levels: the key-by-key animation curve, the two
 * polynomial forms built from it, and the scaled curve pair that picks between them. MakeCurve
 * turns short key lists into curves, and MakeMinMax sets the fields of a pair and rebuilds its
 * fast forms, as a read from a file does. Most expected values come from EvaluateAnimationCurve or
 * from integrals that can be worked by hand. The polynomial forms are built first, then
 * integrated, and only then asked for integrals or ranges. The last test runs one shared size
 * module from several threads and compares the result with a single-threaded run.
 */
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Slopes default to 0, so a key written as {time, value} has flat tangents. A pair such as {0, 0},
// {1, 1} is therefore an ease curve and not a straight line.
struct Key
{
    float time;
    float value;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
};

AnimationCurve MakeCurve(std::initializer_list<Key> keys)
{
    AnimationCurve curve;
    for (const Key& k : keys)
    {
        AnimationCurve::Keyframe key(k.time, k.value);
        key.inSlope = k.inSlope;
        key.outSlope = k.outSlope;
        curve.AddKey(key);
    }
    return curve;
}

// The fields are written directly, so the rebuild has to come last, after mode, scalar and both
// curves are in place. Its result is kept in hasTwoSegmentForm, the flag the tests read to learn
// whether the fast path applies.
MinMaxCurve MakeMinMax(int16_t mode, float scalar, const AnimationCurve& upper, const AnimationCurve& lower)
{
    MinMaxCurve value;
    value.minMaxState = mode;
    value.scalar = scalar;
    value.maxCurve = upper;
    value.minCurve = lower;
    value.hasTwoSegmentForm = value.RebuildTwoSegmentForms();
    return value;
}

TEST(TwoSegmentPolyCurve, SupportDependsOnKeyCountAndEndTimes)
{
    struct Case
    {
        const char* what;
        AnimationCurve curve;
        bool supported;
    };
    // Up to three keys fit two segments. With two or more, the outer keys must also lie close to 0
    // and 1: 0.00005 off is accepted, 0.001 off is not. A single key needs no particular time.
    const Case cases[] = {
        {"no keys", MakeCurve({}), true},
        {"one key anywhere", MakeCurve({{0.4f, 2.0f}}), true},
        {"ends within the tolerance", MakeCurve({{0.00005f, 1.0f}, {0.5f, 2.0f}, {0.99995f, 0.0f}}), true},
        {"first key at 0.001", MakeCurve({{0.001f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}}), false},
        {"four keys", MakeCurve({{0.0f, 1.0f}, {0.3f, 2.0f}, {0.6f, 0.0f}, {1.0f, 1.0f}}), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TwoSegmentPolyCurve::IsCurveSupported(c.curve), c.supported) << c.what;
        TwoSegmentPolyCurve form;
        // Building must give the same verdict as the query, so a caller may rely on either one.
        EXPECT_EQ(form.BuildFromCurve(c.curve, 1.0f), c.supported) << c.what;
    }
}

TEST(MinMaxCurve, FourKeysHaveNoFastFormAndEvaluateThroughTheCurve)
{
    AnimationCurve curve = MakeCurve({{0.0f, 1.0f}, {0.3f, 2.0f}, {0.6f, 0.0f}, {1.0f, 1.0f}});
    MinMaxCurve value = MakeMinMax(kMinMaxCurve, 3.0f, curve, curve);
    EXPECT_FALSE(value.hasTwoSegmentForm);
    // The three times fall one in each segment (0 to 0.3, 0.3 to 0.6, 0.6 to 1), so every pair of
    // neighbouring keys is used. The weight 0.7 must have no effect in this mode.
    for (float t : {0.1f, 0.45f, 0.9f})
        EXPECT_FLOAT_EQ(value.Evaluate(t, 0.7f), 3.0f * EvaluateAnimationCurve(curve, t)) << t;
}

TEST(MinMaxCurve, SingleKeyIsAConstantAndNoKeysIsZero)
{
    MinMaxCurve single = MakeMinMax(kMinMaxCurve, 2.5f, MakeCurve({{0.3f, 4.0f}}), MakeCurve({}));
    ASSERT_TRUE(single.hasTwoSegmentForm);
    MinMaxCurve empty = MakeMinMax(kMinMaxCurve, 2.5f, MakeCurve({}), MakeCurve({}));
    ASSERT_TRUE(empty.hasTwoSegmentForm);
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        // 4.0 from the only key times the scalar 2.5 gives 10 at every time, before and after the
        // key at 0.3 alike.
        EXPECT_EQ(single.Evaluate(t, 0.3f), 10.0f);
        EXPECT_EQ(empty.Evaluate(t, 0.3f), 0.0f);
    }
}

TEST(MinMaxCurve, ModeOneIgnoresTheWeightAndModeThreeStartUsesOnlyFirstKeys)
{
    // Both slopes equal the rise over the run, 1, so this is the straight line from 0 to 1.
    const AnimationCurve rising = MakeCurve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
    MinMaxCurve curve = MakeMinMax(kMinMaxCurve, 2.0f, rising, MakeCurve({}));
    EXPECT_EQ(curve.Evaluate(0.5f, 0.0f), curve.Evaluate(0.5f, 1.0f));

    // Four keys each: the first keys alone decide, at any time.
    MinMaxCurve constants = MakeMinMax(kMinMaxTwoScalars, 2.0f,
                                       MakeCurve({{0.0f, 5.0f}, {0.3f, 9.0f}, {0.6f, 9.0f}, {1.0f, 9.0f}}),
                                       MakeCurve({{0.0f, 1.0f}, {0.3f, -9.0f}, {0.6f, -9.0f}, {1.0f, -9.0f}}));
    for (float t : {0.0f, 0.5f, 0.99f})
    {
        EXPECT_FLOAT_EQ(constants.EvaluateStart(t, 0.0f), 2.0f);
        EXPECT_FLOAT_EQ(constants.EvaluateStart(t, 1.0f), 10.0f);
        // The scalar 2 turns the first keys into 2 (lower) and 10 (upper), and the weight blends
        // them: 2 + 0.25 × 8 = 4. The 9 and -9 keys would show up here if the time were used.
        EXPECT_FLOAT_EQ(constants.EvaluateStart(t, 0.25f), 4.0f);
    }
}

// Regression: mode 3 read from a file may hold curves without keys; their
// first key reads as 0 instead of past an empty array.
TEST(MinMaxCurve, ModeThreeWithEmptyCurvesReadsZero)
{
    // Only the upper curve is empty. Weight 1 takes it alone and gives 0, while weight 0 takes the
    // lower key, 1 × 4 = 4, so one empty side does not disturb the other.
    MinMaxCurve value = MakeMinMax(kMinMaxTwoScalars, 4.0f, MakeCurve({}), MakeCurve({{0.0f, 1.0f}}));
    EXPECT_FLOAT_EQ(value.EvaluateStart(0.5f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(value.EvaluateStart(0.5f, 0.0f), 4.0f);
}

// Regression: a mode outside 0..3 read from a file evaluates as a constant
// and is stored back as read.
TEST(MinMaxCurve, UnknownModeFromAFileEvaluatesAsConstantAndIsKept)
{
    MinMaxCurve written = MakeMinMax(kMinMaxCurve, 3.0f, MakeCurve({{0.0f, 0.0f}, {1.0f, 1.0f}}), MakeCurve({}));
    // The mode is changed after the helper has built a valid curve, so the bytes hold 7 beside
    // intact curve data.
    written.minMaxState = 7;
    const dynamic_array<uint8_t> bytes = WriteToBytes(written);
    MinMaxCurve read;
    ASSERT_TRUE(ReadFromBytes<BinaryStreamReader>(bytes, read));
    EXPECT_EQ(read.minMaxState, 7);
    // The scalar alone answers. The stored curve would give 0.5 at this time, hence 1.5 after
    // scaling, so 3 shows that it was not consulted.
    EXPECT_EQ(read.Evaluate(0.5f, 0.5f), 3.0f);
    EXPECT_EQ(read.EvaluateStart(0.5f, 0.5f), 3.0f);
    EXPECT_TRUE(read.hasTwoSegmentForm) << "every read rebuilds the forms";
}

TEST(MinMaxCurve, FastFormsAgreeWithTheCurvesOverADenseSweep)
{
    const AnimationCurve upper = MakeCurve({{0.0f, 1.0f, 0.0f, 2.0f}, {0.4f, 3.0f, -1.0f, -1.0f}, {1.0f, -2.0f, 4.0f, 0.0f}});
    AnimationCurve lower = MakeCurve({{0.0f, -1.0f, 0.0f, 0.5f}, {1.0f, 0.5f, 3.0f, 0.0f}});
    // In the two-scalar mode Evaluate is still expected to follow both curves over time. Only
    // EvaluateStart is reduced to the first keys there.
    for (int16_t mode : {kMinMaxCurve, kMinMaxTwoCurves, kMinMaxTwoScalars})
    {
        MinMaxCurve value = MakeMinMax(mode, 1.5f, upper, lower);
        ASSERT_TRUE(value.hasTwoSegmentForm) << mode;
        AnimationCurve upperCopy = upper;
        for (int i = 0; i <= 1000; ++i)
        {
            const float t = i / 1000.0f;
            // The weight cycles through 0, 1/6 and so on up to 1, so both pure curves and the
            // blends between them are met all along the time range.
            const float r = (i % 7) / 6.0f;
            const float high = 1.5f * EvaluateAnimationCurve(upperCopy, t);
            // With a single curve both ends of the blend are the same, which makes the weight drop
            // out of the expected value.
            const float low = mode == kMinMaxCurve ? high : 1.5f * EvaluateAnimationCurve(lower, t);
            EXPECT_NEAR(value.Evaluate(t, r), (1.0f - r) * low + r * high, 1e-4f) << "mode " << mode << " t " << t;
        }
    }
}

TEST(PiecewisePolyCurve, InnerKeysGetFlatEndsAndTheLastEndIs101)
{
    AnimationCurve curve = MakeCurve({{0.2f, 2.0f, 0.0f, 1.0f}, {0.8f, 4.0f, 1.0f, 0.0f}});
    ASSERT_TRUE(PiecewisePolyCurve::IsCurveSupported(curve));
    PiecewisePolyCurve form;
    form.BuildFromCurve(curve, 1.0f);
    // The keys at 0.2 and 0.8 give one segment between them, plus a flat one before and a flat one
    // after. In each row of coefficients, index 3 is the constant term and index 2 the linear one,
    // so a flat end holds the key's value and a 0.
    ASSERT_EQ(form.segmentCount, 3);
    EXPECT_EQ(form.segmentEnd[0], 0.2f);
    EXPECT_EQ(form.segmentEnd[1], 0.8f);
    EXPECT_EQ(form.segmentEnd[2], 1.01f);
    EXPECT_EQ(form.coefficients[0][3], 2.0f);
    EXPECT_EQ(form.coefficients[0][2], 0.0f);
    EXPECT_EQ(form.coefficients[2][3], 4.0f);
    EXPECT_EQ(form.coefficients[2][2], 0.0f);

    // Eight keys from 0.1 to 0.9: seven key segments plus both flat ends.
    AnimationCurve eight;
    for (int i = 0; i < 8; ++i)
        eight.AddKey(AnimationCurve::Keyframe(0.1f + i * (0.8f / 7.0f), static_cast<float>(i)));
    // Seven segments between keys and two flat ends make nine, which is more than the form
    // accepts.
    EXPECT_FALSE(PiecewisePolyCurve::IsCurveSupported(eight));
}

TEST(PolyCurveIntegrals, RangesOfSignedCurvesStartAtZero)
{
    for (float sign : {1.0f, -1.0f})
    {
        // Positive (or negative) everywhere: 1 + t² scaled by sign.
        AnimationCurve curve = MakeCurve({{0.0f, sign * 1.0f, 0.0f, 0.0f}, {1.0f, sign * 2.0f, sign * 2.0f, 0.0f}});
        TwoSegmentPolyCurve two;
        ASSERT_TRUE(two.BuildFromCurve(curve, 1.0f));
        // Integrate changes the form itself, so from here on it is read through the integral
        // calls.
        two.Integrate();
        const ValueRange twoRange = two.FindIntegralRange();
        PiecewisePolyCurve piecewise;
        piecewise.BuildFromCurve(curve, 1.0f);
        piecewise.Integrate();
        const ValueRange pieceRange = piecewise.FindIntegralRange();
        if (sign > 0.0f)
        {
            EXPECT_EQ(twoRange.first, 0.0f);
            // The integral t + t³/3 only rises, from 0 to 4/3 at t = 1, so its range is its start
            // and its end. With the sign turned, the range becomes -4/3 to 0.
            EXPECT_FLOAT_EQ(twoRange.second, two.EvaluateIntegral(1.0f));
            EXPECT_EQ(pieceRange.first, 0.0f);
            EXPECT_FLOAT_EQ(pieceRange.second, piecewise.EvaluateIntegral(1.01f));
            EXPECT_GT(pieceRange.second, twoRange.second) << "the piecewise form runs on to 1.01";
        }
        else
        {
            EXPECT_FLOAT_EQ(twoRange.first, two.EvaluateIntegral(1.0f));
            EXPECT_EQ(twoRange.second, 0.0f);
            EXPECT_FLOAT_EQ(pieceRange.first, piecewise.EvaluateIntegral(1.01f));
            EXPECT_EQ(pieceRange.second, 0.0f);
        }
    }
}

TEST(PolyCurveIntegrals, ClosedFormsMatchKnownIntegrals)
{
    // A constant 2: integral 2t, double integral t².
    AnimationCurve flat = MakeCurve({{0.0f, 2.0f}, {1.0f, 2.0f}});
    TwoSegmentPolyCurve once, twice;
    ASSERT_TRUE(once.BuildFromCurve(flat, 1.0f));
    // The copy must be taken before either integration, because each one works on the plain
    // polynomial and alters it in place.
    twice = once;
    once.Integrate();
    twice.DoubleIntegrate();
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(0.5f), 0.25f);
    // 0.05f * 20 comes to 1, the end of life. The double integral t² grows all the way, so its
    // highest value lies there.
    EXPECT_FLOAT_EQ(twice.FindDoubleIntegralRange().second, twice.EvaluateDoubleIntegral(0.05f * 20));

    // A three-key ramp up and down integrates the same in both forms.
    AnimationCurve tent = MakeCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 2.0f, -2.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
    TwoSegmentPolyCurve tentTwo;
    ASSERT_TRUE(tentTwo.BuildFromCurve(tent, 1.0f));
    PiecewisePolyCurve tentPiece;
    tentPiece.BuildFromCurve(tent, 1.0f);
    TwoSegmentPolyCurve tentTwice = tentTwo;
    PiecewisePolyCurve tentPieceTwice = tentPiece;
    tentTwo.Integrate();
    tentPiece.Integrate();
    tentTwice.DoubleIntegrate();
    tentPieceTwice.DoubleIntegrate();
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        EXPECT_NEAR(tentTwo.EvaluateIntegral(t), tentPiece.EvaluateIntegral(t), 1e-6f) << t;
        EXPECT_NEAR(tentTwice.EvaluateDoubleIntegral(t), tentPieceTwice.EvaluateDoubleIntegral(t), 1e-6f) << t;
    }
    // The tent is a triangle of base 1 and height 1, so its area is 0.5.
    EXPECT_NEAR(tentTwo.EvaluateIntegral(1.0f), 0.5f, 1e-6f);

    // Beyond the last end the piecewise integrals answer 1.
    EXPECT_EQ(tentPiece.EvaluateIntegral(1.02f), 1.0f);
    EXPECT_EQ(tentPieceTwice.EvaluateDoubleIntegral(1.02f), 1.0f);
}

TEST(SolveCubic, RootsOfCubicsAndLowerDegrees)
{
    float roots[3];
    // (x − 1)(x − 2)(x − 3)
    ASSERT_EQ(SolveCubic(1.0, -6.0, 11.0, -6.0, roots), 3);
    // The order of the roots is left open, so each expected root is searched for among all three.
    for (float expected : {1.0f, 2.0f, 3.0f})
    {
        bool found = false;
        for (float r : roots)
            found = found || std::fabs(r - expected) < 1e-4f;
        EXPECT_TRUE(found) << expected;
    }
    // A triple root at 0 takes the degenerate branch without a NaN.
    ASSERT_GE(SolveCubic(1.0, 0.0, 0.0, 0.0, roots), 1);
    EXPECT_EQ(roots[0], 0.0f);
    // Quadratic and linear fall-backs, and no root at all.
    ASSERT_EQ(SolveCubic(0.0, 1.0, 0.0, -4.0, roots), 2);
    // x² - 4 has the roots 2 and -2. Either may come first, so only the magnitude is compared.
    EXPECT_FLOAT_EQ(std::fabs(roots[0]), 2.0f);
    ASSERT_EQ(SolveCubic(0.0, 0.0, 2.0, -1.0, roots), 1);
    EXPECT_FLOAT_EQ(roots[0], 0.5f);
    EXPECT_EQ(SolveCubic(0.0, 0.0, 0.0, 1.0, roots), 0);
    // x² + 1 has no real root, and the constant equation 1 = 0 above has none either. Both must
    // report a count of 0.
    EXPECT_EQ(SolveCubic(0.0, 1.0, 0.0, 1.0, roots), 0);
}

TEST(MinMaxCurve, ValueRangeCoversSegmentExtremesAndFollowsTheScalarSign)
{
    // 0 → 1 → 0 with a bump above 1 inside the first segment.
    AnimationCurve bump = MakeCurve({{0.0f, 0.0f, 0.0f, 6.0f}, {0.5f, 1.0f, -4.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    MinMaxCurve value = MakeMinMax(kMinMaxCurve, 1.0f, bump, MakeCurve({}));
    const ValueRange range = value.GetValueRange();
    EXPECT_FLOAT_EQ(range.first, 0.0f);
    AnimationCurve copy = bump;
    float highest = 0.0f;
    for (int i = 0; i <= 1000; ++i)
        highest = std::max(highest, EvaluateAnimationCurve(copy, i / 1000.0f));
    EXPECT_GT(range.second, 1.0f);
    EXPECT_NEAR(range.second, highest, 1e-3f);

    value.scalar = -2.0f;
    const ValueRange negative = value.GetValueRange();
    EXPECT_FLOAT_EQ(negative.first, -0.0f);
    // The scalar multiplies both ends without swapping them: about 0 to 1.27 becomes -0 to -2.54.
    // Callers must not take the first value for the smaller one.
    EXPECT_FLOAT_EQ(negative.second, -2.0f * range.second);
    EXPECT_GT(negative.first, negative.second) << "low above high for a negative scalar";

    // Mode 2 widens by the lower curve.
    MinMaxCurve two = MakeMinMax(kMinMaxTwoCurves, 1.0f, bump, MakeCurve({{0.0f, -3.0f}, {1.0f, -3.0f}}));
    EXPECT_FLOAT_EQ(two.GetValueRange().first, -3.0f);
}

TEST(MinMaxCurve, IntegralRangesIncludeTheScalar)
{
    MinMaxCurve constant = MakeMinMax(kMinMaxCurve, 2.0f, MakeCurve({{0.0f, 1.0f}, {1.0f, 1.0f}}), MakeCurve({}));
    const ValueRange once = constant.GetIntegralRange();
    EXPECT_FLOAT_EQ(once.first, 0.0f);
    EXPECT_FLOAT_EQ(once.second, 2.0f);
    const ValueRange twice = constant.GetDoubleIntegralRange();
    EXPECT_FLOAT_EQ(twice.first, 0.0f);
    // The scaled curve is a constant 2, so its double integral is t², which is 1 at the end of
    // life.
    EXPECT_NEAR(twice.second, 1.0f, 1e-5f * 25);
    // Without fast forms the piecewise forms answer the same value.
    MinMaxCurve slow = constant;
    slow.hasTwoSegmentForm = false;
    // Clearing the flag is enough to send the query to the piecewise form. That form runs on to
    // 1.01, so the top is 2.02 instead of 2.
    EXPECT_NEAR(slow.GetIntegralRange().second, 2.0f * 1.01f, 1e-5f);
}

TEST(ColorRGBA32, ByteSwappedReadKeepsTheChannels)
{
    ColorRGBA32 written(1, 2, 3, 4);
    dynamic_array<uint8_t> bytes = WriteToBytes(written);
    EXPECT_EQ(ToVector(bytes), Bytes({1, 2, 3, 4}));
    ColorRGBA32 read;
    // The bytes are in plain order and only the reader swaps. A colour must pass as four single
    // bytes, because a swap as one 32-bit value would turn 1, 2, 3, 4 into 4, 3, 2, 1.
    ASSERT_TRUE(ReadFromBytes<SwappedBinaryStreamReader>(bytes, read, kTransferSwapEndian));
    EXPECT_EQ(read, ColorRGBA32(1, 2, 3, 4));
    ASSERT_TRUE(ReadFromBytes<BinaryStreamReader>(bytes, read));
    EXPECT_EQ(read, ColorRGBA32(1, 2, 3, 4));
}

// Regression: evaluating a general curve wrote its segment cache, so the
// update jobs of systems that share a size module raced on it (the
// thread-sanitizer run catches the write; any run catches a torn value).
TEST(MinMaxCurveThreaded, SystemsSharingOneCurveReadItFromSeveralJobsAtOnce)
{
    SizeModule shared;
    shared.enabled = true;
    // Four keys: no two-segment form, so every particle goes through the keys.
    shared.curve = MakeMinMax(kMinMaxCurve, 2.0f,
                              MakeCurve({{0.0f, 0.0f, 0.0f, 3.0f}, {0.3f, 1.0f}, {0.6f, 0.2f}, {1.0f, 1.5f}}),
                              MakeCurve({}));
    ASSERT_FALSE(shared.curve.hasTwoSegmentForm);

    constexpr size_t kParticles = 4096;
    constexpr int kSystems = 4;
    // Each system's particles sit at their own ages, so the jobs keep
    // moving the cache between segments.
    ParticleStorage particles[kSystems];
    std::vector<float> expected[kSystems];
    for (int s = 0; s < kSystems; ++s)
    {
        particles[s].Resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            // Ages are percentages. Steps of 37 modulo 100 jump between segments: particles 0, 1
            // and 2 of system 0 sit at 0, 37 and 74, each between a different pair of keys. The
            // offset of 11 per system keeps the jobs out of step with each other.
            particles[s].age[i] = static_cast<float>((i * 37 + static_cast<size_t>(s) * 11) % 100);
            particles[s].randomSeed[i] = static_cast<uint32_t>(i);
        }
        // The module multiplies into the array, so both runs must start from sizes of 1. The
        // reference is computed before any thread exists.
        expected[s].assign(kParticles, 1.0f);
        shared.MultiplySizes(particles[s], expected[s].data(), 0, kParticles); // one job alone
    }

    std::vector<float> sizes[kSystems];
    std::vector<std::thread> jobs;
    for (int s = 0; s < kSystems; ++s)
    {
        sizes[s].assign(kParticles, 1.0f);
        // The system index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, and each job writes only its own size
        // array.
        jobs.emplace_back([&, s] { shared.MultiplySizes(particles[s], sizes[s].data(), 0, kParticles); });
    }
    // Every thread has to be joined before the sizes are read, and before the vector of threads is
    // destroyed.
    for (std::thread& job : jobs)
        job.join();
    for (int s = 0; s < kSystems; ++s)
        EXPECT_EQ(sizes[s], expected[s]) << "system " << s;
}
} // namespace
} // namespace Nuvra
