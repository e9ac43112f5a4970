// Keyframed curves: wrapped and clamped evaluation, steps, key editing,
// range extraction, loop keys, and the caches agreeing with the keys.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Tests/Runtime/Core/Math/RecordingTransfer.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Nuvra;

namespace
{
// As a slope, infinity marks a step: the segment holds its left value instead of curving.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Public wrap-mode numbers as scripts pass them.
constexpr int kPublicClamp = 1;
constexpr int kPublicLoop = 2;
constexpr int kPublicPingPong = 4;

// Keys (0, 0) and (1, 1), slopes 0, with the given public post-wrap mode.
AnimationCurve RampCurve(int postMode)
{
    // With zero slopes the segment is 3t² − 2t³, which gives 0.15625 at 0.25, 0.5 at 0.5 and
    // 0.84375 at 0.75. Several tests below rely on these numbers.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    curve.SetPostInfinity(postMode);
    return curve;
}

// Builds a key with both slopes set, for float, vector and rotation curves alike.
template <class T> KeyframeTpl<T> Key(float time, const T& value, const T& inSlope, const T& outSlope)
{
    KeyframeTpl<T> key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Compares component by component, so a quaternion and its negation count as different although
// they describe the same rotation.
template <class T> float MaxDifference(const T& a, const T& b)
{
    float difference = 0.0f;
    for (int c = 0; c < CurveValueTraits<T>::kComponentCount; ++c)
        difference =
            std::max(difference, std::fabs(CurveValueTraits<T>::Get(a, c) - CurveValueTraits<T>::Get(b, c)));
    return difference;
}

// Sweep times that stay clear of key times (and of their repeated copies)
// by a fraction of the step, where a step segment jumps.
std::vector<float> SweepTimes(float from, float to, float step)
{
    std::vector<float> times;
    // The time is summed in double, because thousands of float additions of 0.001 would drift
    // towards the key times the offset is meant to avoid.
    for (double t = from + 0.37 * step; t < to; t += step)
        times.push_back(float(t));
    return times;
}
} // namespace

// Time 1.25 lies 0.25 past the last key. Clamp stays at 1, loop continues at 0.25 with 0.15625,
// and ping-pong runs back to 0.75 with 0.84375.
TEST(AnimationCurve, RampEvaluatesByWrapMode)
{
    struct Case
    {
        int m_PostMode;
        float m_Time, m_Expected;
        float m_ExpectedUncached; // differs only where t is exactly the last key
    };
    const Case cases[] = {
        {kPublicClamp, 0.5f, 0.5f, 0.5f},
        {kPublicLoop, 0.5f, 0.5f, 0.5f},
        {kPublicClamp, 1.0f, 1.0f, 1.0f},
        // Wrapped evaluation takes t >= last as past the end: 1 wraps to 0.
        // The uncached form wraps only t > last and gives the last key.
        {kPublicLoop, 1.0f, 0.0f, 1.0f},
        {kPublicClamp, 1.25f, 1.0f, 1.0f},
        {kPublicLoop, 1.25f, 0.15625f, 0.15625f},
        {kPublicPingPong, 1.25f, 0.84375f, 0.84375f}, // the value at 0.75
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.m_PostMode << " time " << c.m_Time);
        // A new curve for each row starts with unfilled caches, so no row can be answered from an
        // earlier one.
        AnimationCurve curve = RampCurve(c.m_PostMode);
        EXPECT_NEAR(c.m_Expected, EvaluateAnimationCurve(curve, c.m_Time), 1e-6f);
        EXPECT_NEAR(c.m_ExpectedUncached, curve.EvaluateWithoutCache(c.m_Time), 1e-6f);
    }
}

TEST(AnimationCurve, OneKeyAndNoKey)
{
    AnimationCurve single;
    single.AddKey(Keyframe(3.0f, 7.0f));
    // With a single key its value holds at all times, before, at and after the key.
    for (float t : {-100.0f, 3.0f, 1e6f})
    {
        EXPECT_EQ(7.0f, EvaluateAnimationCurve(single, t));
        EXPECT_EQ(7.0f, single.EvaluateClamp(t));
        EXPECT_EQ(7.0f, single.EvaluateWithoutCache(t));
    }

    AnimationCurve empty;
    EXPECT_EQ(0.0f, EvaluateAnimationCurve(empty, 0.5f));
    EXPECT_EQ(0.0f, empty.EvaluateClamp(0.5f));
    EXPECT_EQ(0.0f, empty.EvaluateWithoutCache(0.5f));
    AnimationCurveQuat emptyRotation;
    // An empty rotation curve gives four zeros and not the identity, so the result is not a usable
    // rotation.
    EXPECT_EQ(Quaternionf(0, 0, 0, 0), emptyRotation.EvaluateClamp(1.0f));
    // The range of an empty curve is inverted, with the start above the end, so it cannot be
    // mistaken for a real one.
    EXPECT_EQ((std::pair<float, float>(kInfinity, -kInfinity)), empty.GetRange());
}

TEST(AnimationCurve, InfiniteSlopeHoldsTheValueUntilTheNextKey)
{
    AnimationCurve curve;
    // The infinite slope sits on the outgoing side of the left key, which is enough to turn the
    // whole segment into a step.
    curve.AddKey(Key(0.0f, 2.0f, 0.0f, kInfinity));
    curve.AddKey(Keyframe(1.0f, 5.0f));
    for (float t : {0.0f, 0.5f, 0.999f})
    {
        EXPECT_EQ(2.0f, EvaluateAnimationCurve(curve, t));
        EXPECT_EQ(2.0f, curve.EvaluateClamp(t));
        EXPECT_EQ(2.0f, curve.EvaluateWithoutCache(t));
    }
    // At exactly the next key's time the new value applies; the step holds only for times before
    // it.
    EXPECT_EQ(5.0f, EvaluateAnimationCurve(curve, 1.0f));
    EXPECT_EQ(5.0f, curve.EvaluateClamp(1.0f));

    // A vector steps per component; a rotation steps as a whole.
    AnimationCurveVec3 vector;
    // Only x has an infinite slope, so x stays at 0 while y passes through 0.5 halfway.
    vector.AddKey(Key(0.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(kInfinity, 0, 0)));
    vector.AddKey(KeyframeVec3(1.0f, Vector3f(1, 1, 1)));
    const Vector3f v = vector.EvaluateClamp(0.5f);
    EXPECT_EQ(0.0f, v.x);
    EXPECT_NEAR(0.5f, v.y, 1e-6f);

    AnimationCurveQuat rotation;
    // A single infinite component, here z, holds all four, since a rotation with only some
    // components moving would be distorted.
    rotation.AddKey(
        Key(0.0f, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, kInfinity, 0)));
    rotation.AddKey(KeyframeQuat(1.0f, Quaternionf(1, 0, 0, 0)));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), rotation.EvaluateClamp(0.5f));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), rotation.EvaluateWithoutCache(0.5f));
}

// The clamped evaluation returns the first or last value outside the keys, even with looping and
// ping-pong set on the curve.
TEST(AnimationCurve, ClampIgnoresWrapModes)
{
    AnimationCurve curve = RampCurve(kPublicLoop);
    curve.SetPreInfinity(kPublicPingPong);
    EXPECT_EQ(0.0f, curve.EvaluateClamp(-3.0f));
    EXPECT_EQ(1.0f, curve.EvaluateClamp(1.25f));
    EXPECT_EQ(1.0f, curve.EvaluateClamp(40.0f));
    EXPECT_EQ(0.0f, curve.EvaluateClamp(-3000.0f)); // outside the lead-in cache: refilled
}

// AddKey returns the index where the key was inserted, not the order of adding: time 0 goes in
// front of time 1 and also gets index 0. A time that is already present gives -1 and leaves the
// existing value alone, so the 99 never appears.
TEST(AnimationCurve, KeysStayOrderedAndUnique)
{
    AnimationCurve curve;
    EXPECT_EQ(0, curve.AddKey(Keyframe(1.0f, 1.0f)));
    EXPECT_EQ(0, curve.AddKey(Keyframe(0.0f, 0.0f)));
    EXPECT_EQ(2, curve.AddKey(Keyframe(3.0f, 3.0f)));
    EXPECT_EQ(2, curve.AddKey(Keyframe(2.0f, 2.0f)));
    EXPECT_EQ(-1, curve.AddKey(Keyframe(2.0f, 99.0f)));
    ASSERT_EQ(4, curve.GetKeyCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(float(i), curve.GetKey(i).value);
    EXPECT_EQ((std::pair<float, float>(0.0f, 3.0f)), curve.GetRange());

    // The end index is exclusive: keys 1 and 2 go, and the key at time 3 moves down to index 1.
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(3.0f, curve.GetKey(1).time);

    LogCapture log;
    // An end beyond the key count removes nothing at all, not even the valid part, and logs one
    // message.
    curve.RemoveKeys(1, 5);
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(1u, log.Entries().size());
}

TEST(AnimationCurve, KeyChangesResetTheCaches)
{
    AnimationCurve curve = RampCurve(kPublicClamp);
    // Both evaluations run first so that their caches hold the old segment. Without a reset, the
    // checks after the new key would still give 0.5.
    EXPECT_NEAR(0.5f, EvaluateAnimationCurve(curve, 0.5f), 1e-6f);
    EXPECT_NEAR(0.5f, curve.EvaluateClamp(0.5f), 1e-6f);
    curve.AddKey(Keyframe(0.5f, 4.0f));
    EXPECT_EQ(4.0f, EvaluateAnimationCurve(curve, 0.5f));
    EXPECT_EQ(4.0f, curve.EvaluateClamp(0.5f));

    // Scaling moves the key from 0.5 to 1 and the last one from 1 to 2, so cached segment times
    // are out of date here too.
    curve.ScaleTime(2.0f);
    EXPECT_EQ(4.0f, EvaluateAnimationCurve(curve, 1.0f));
    EXPECT_EQ(2.0f, curve.GetKey(2).time);
}

// A slope is value per time, so stretching time by 3 divides it by 3: 3 becomes 1 and -6 becomes
// -2. This keeps the shape of the curve.
TEST(AnimationCurve, ScaleTimeDividesSlopes)
{
    AnimationCurve curve;
    curve.AddKey(Key(1.0f, 0.0f, 3.0f, -6.0f));
    curve.ScaleTime(3.0f);
    EXPECT_EQ(3.0f, curve.GetKey(0).time);
    EXPECT_EQ(1.0f, curve.GetKey(0).inSlope);
    EXPECT_EQ(-2.0f, curve.GetKey(0).outSlope);
}

// One key has a NaN time and one an infinite value component; both are removed. The key with a NaN
// slope stays, so the curve can still hold invalid slopes afterwards.
TEST(AnimationCurve, RemoveInvalidKeysLooksAtTimesAndValuesOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const KeyframeVec3 keys[] = {
        KeyframeVec3(0.0f, Vector3f(0, 0, 0)), KeyframeVec3(nan, Vector3f(1, 1, 1)),
        KeyframeVec3(2.0f, Vector3f(0, kInfinity, 0)),
        Key(3.0f, Vector3f(3, 3, 3), Vector3f(nan, 0, 0), Vector3f(0, 0, 0)), // slopes are not examined
    };
    AnimationCurveVec3 curve;
    curve.Assign(keys, keys + 4);
    curve.RemoveInvalidKeys();
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.GetKey(0).time);
    EXPECT_EQ(3.0f, curve.GetKey(1).time);
}

TEST(AnimationCurve, PublicWrapModesMapToStoredOnes)
{
    // Indexed by the public mode: 0 is stored as 3, 2 as 1 and 4 as 0. The others, including the
    // unlisted 3 and 5 to 8, become 2, which is clamp.
    const int expected[] = {3, 2, 1, 2, 0, 2, 2, 2, 2};
    for (int mode = 0; mode <= 8; ++mode)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(mode);
        curve.SetPostInfinity(mode);
        EXPECT_EQ(expected[mode], curve.GetPreInfinity()) << mode;
        EXPECT_EQ(expected[mode], curve.GetPostInfinity()) << mode;
    }
    AnimationCurve curve;
    curve.SetPreInfinity(-1); // above 4 when compared unsigned
    EXPECT_EQ(kCurveWrapClamp, curve.GetPreInfinity());

    // Stored 3 evaluates like repeat.
    AnimationCurve mapped = RampCurve(kPublicClamp);
    mapped.SetPreInfinity(0);
    AnimationCurve repeat = RampCurve(kPublicClamp);
    repeat.SetPreInfinity(kPublicLoop);
    // Time -0.75 wraps to 0.25 on this one-second curve, hence the 0.15625 below.
    EXPECT_NEAR(EvaluateAnimationCurve(repeat, -0.75f), EvaluateAnimationCurve(mapped, -0.75f), 1e-6f);
    EXPECT_NEAR(0.15625f, EvaluateAnimationCurve(mapped, -0.75f), 1e-6f);
}

namespace
{
// The keys are unevenly spaced over -0.5 to 1.5, with steep slopes and a step between 0.5 and 1,
// so a cache that kept the wrong segment would give a clearly different value.
AnimationCurve SweepCurve(int preMode, int postMode)
{
    AnimationCurve curve;
    curve.AddKey(Key(-0.5f, 1.0f, 0.0f, 2.0f));
    curve.AddKey(Key(0.25f, -1.0f, -3.0f, 1.0f));
    curve.AddKey(Key(0.5f, 0.5f, 0.0f, kInfinity)); // a step
    curve.AddKey(Key(1.0f, 2.0f, 4.0f, -1.0f));
    curve.AddKey(Key(1.5f, 0.0f, 0.5f, 0.5f));
    curve.SetPreInfinity(preMode);
    curve.SetPostInfinity(postMode);
    return curve;
}
} // namespace

// The uncached evaluation is the reference. The sweep runs well past both ends of the two-second
// curve, so the wrapping on either side repeats more than once in each direction or nearly so.
TEST(AnimationCurve, CachedEvaluationEqualsUncachedOverADenseSweep)
{
    const int modes[] = {kPublicClamp, kPublicLoop, kPublicPingPong};
    std::vector<float> times = SweepTimes(-4.0f, 6.0f, 0.001f);
    std::vector<float> shuffled = times;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(9));
    for (int pre : modes)
    {
        for (int post : modes)
        {
            SCOPED_TRACE(testing::Message() << "pre " << pre << " post " << post);
            // One curve object serves both orders, so the shuffled pass starts with caches left
            // over from the increasing one.
            AnimationCurve curve = SweepCurve(pre, post);
            // Increasing times hit the caches; shuffled ones miss them.
            for (const std::vector<float>* order : {&times, &shuffled})
            {
                for (float t : *order)
                {
                    const float uncached = curve.EvaluateWithoutCache(t);
                    ASSERT_NEAR(uncached, EvaluateAnimationCurve(curve, t), 2e-4f) << "t " << t;
                    // EvaluateClamp ignores the wrap modes, so its reference is taken at a time
                    // already limited to the keys. At exactly 1.5 this works for looping curves as
                    // well, because the uncached form wraps only times beyond the last key.
                    const float clampT = std::min(std::max(t, -0.5f), 1.5f);
                    ASSERT_NEAR(curve.EvaluateWithoutCache(clampT), curve.EvaluateClamp(t), 2e-4f)
                        << "t " << t;
                }
            }
        }
    }
}

TEST(AnimationCurve, VectorAndRotationCachesEqualUncachedOverADenseSweep)
{
    AnimationCurveVec3 vector;
    // In the first segment z steps while x and y still curve, so the cache has to treat the
    // components separately.
    vector.AddKey(Key(0.0f, Vector3f(0, 1, 2), Vector3f(0, 0, 0), Vector3f(1, -1, kInfinity)));
    vector.AddKey(Key(0.75f, Vector3f(1, -2, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 1)));
    vector.AddKey(Key(2.0f, Vector3f(-1, 0, 1), Vector3f(1, 1, 1), Vector3f(0, 0, 0)));

    AnimationCurveQuat rotation;
    rotation.AddKey(
        Key(0.0f, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0.5f, 0, 0, -0.1f)));
    // The infinite y slope makes the second rotation segment a step for all components, while the
    // first one is a smooth curve.
    rotation.AddKey(Key(0.5f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Quaternionf(0, 1, 0, 0),
                        Quaternionf(0, kInfinity, 0, 0)));
    rotation.AddKey(
        Key(1.25f, Quaternionf(0, 0.7f, 0, 0.7f), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)));

    // The times also lie before and after the keys. No wrap mode is set, and a new curve clamps on
    // both sides, so both evaluations can be compared there directly.
    for (float t : SweepTimes(-1.0f, 3.0f, 0.001f))
    {
        ASSERT_LT(MaxDifference(vector.EvaluateWithoutCache(t), vector.EvaluateClamp(t)), 2e-4f) << "t " << t;
        ASSERT_LT(MaxDifference(rotation.EvaluateWithoutCache(t), rotation.EvaluateClamp(t)), 2e-4f)
            << "t " << t;
    }
}

TEST(AnimationCurve, ExtractRangeSplitsAndShifts)
{
    AnimationCurve source;
    source.AddKey(Keyframe(0.0f, 0.0f));
    source.AddKey(Keyframe(1.0f, 1.0f));
    source.AddKey(Keyframe(2.0f, 0.0f));

    AnimationCurve destination;
    destination.AddKey(Keyframe(9.0f, 9.0f));
    // Both ends clamp to the last key: shorter than 0.001, destination untouched.
    EXPECT_FALSE(AnimationCurve::ExtractRange(source, destination, 2.5f, 3.0f));
    ASSERT_EQ(1, destination.GetKeyCount());
    EXPECT_EQ(9.0f, destination.GetKey(0).time);
    AnimationCurve empty;
    // An empty source fails in the same way and leaves the destination as it was.
    EXPECT_FALSE(AnimationCurve::ExtractRange(empty, destination, 0.0f, 1.0f));
    EXPECT_EQ(1, destination.GetKeyCount());

    // Starting before the first key: times shift by the unclamped start.
    ASSERT_TRUE(AnimationCurve::ExtractRange(source, destination, -0.5f, 1.5f));
    ASSERT_EQ(3, destination.GetKeyCount());
    // Subtracting the start of -0.5 moves the source key from 0 to 0.5, so the extract begins with
    // a gap before its first key.
    EXPECT_EQ(0.5f, destination.GetKey(0).time);
    EXPECT_EQ(0.0f, destination.GetKey(0).value);
    EXPECT_EQ(1.5f, destination.GetKey(1).time);
    EXPECT_EQ(1.0f, destination.GetKey(1).value);
    // The end at 1.5 falls between two keys, so a new key is made there and shifted to 2. Halfway
    // from 1 down to 0 the value is 0.5 and the slope is -1.5; both sides get this slope so that
    // the curve runs on smoothly.
    const Keyframe& split = destination.GetKey(2);
    EXPECT_EQ(2.0f, split.time);
    EXPECT_NEAR(0.5f, split.value, 1e-6f);
    EXPECT_NEAR(-1.5f, split.inSlope, 1e-6f);
    EXPECT_EQ(split.inSlope, split.outSlope);
    // The split key keeps the shape: the extract follows the source.
    for (float t = 0.5f; t <= 2.0f; t += 0.0625f)
        EXPECT_NEAR(source.EvaluateClamp(t - 0.5f), destination.EvaluateClamp(t), 1e-5f) << t;
}

// No source key lies between 1 and 3, so both keys of the result are computed from the one segment
// and shifted back by 1.
TEST(AnimationCurve, ExtractRangeInsideOneSegmentSplitsBothEnds)
{
    AnimationCurve source;
    source.AddKey(Key(0.0f, 0.0f, 0.0f, 2.0f));
    source.AddKey(Key(4.0f, 1.0f, -1.0f, 0.0f));
    AnimationCurve destination;
    ASSERT_TRUE(AnimationCurve::ExtractRange(source, destination, 1.0f, 3.0f));
    ASSERT_EQ(2, destination.GetKeyCount());
    EXPECT_EQ(0.0f, destination.GetKey(0).time);
    EXPECT_EQ(2.0f, destination.GetKey(1).time);
    // Steps of 0.125 are exact in float, so the loop really reaches the end time 2.
    for (float t = 0.0f; t <= 2.0f; t += 0.125f)
        EXPECT_NEAR(source.EvaluateClamp(t + 1.0f), destination.EvaluateClamp(t), 1e-5f) << t;
}

// Outside the segment the curve counts as flat. The split key takes the value of the nearer end,
// but the slope facing the segment becomes 0, in place of the 5 or 7 stored there.
TEST(AnimationCurve, SplitKeyOutsideTheSegmentTakesTheNearerEnd)
{
    const Keyframe lhs = Key(0.0f, 1.0f, 0.0f, 5.0f), rhs = Key(1.0f, 3.0f, 7.0f, 0.0f);
    const Keyframe before = SplitSegmentKey(lhs, rhs, -0.5f);
    EXPECT_EQ(1.0f, before.value);
    EXPECT_EQ(0.0f, before.outSlope);
    const Keyframe after = SplitSegmentKey(lhs, rhs, 1.5f);
    EXPECT_EQ(3.0f, after.value);
    EXPECT_EQ(0.0f, after.inSlope);
    // Splitting a step keeps the left value and the infinite slope, so the rest of the segment
    // remains a step up to the right key.
    const Keyframe stepped = SplitSegmentKey(Key(0.0f, 1.0f, 0.0f, kInfinity), rhs, 0.5f);
    EXPECT_EQ(1.0f, stepped.value);
    EXPECT_EQ(kInfinity, stepped.outSlope);
}

TEST(AnimationCurve, LoopKeyRepeatsTheFirstKey)
{
    AnimationCurve curve = RampCurve(kPublicLoop);
    AnimationCurve::AddLoopKey(curve, 2.0f);
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(2.0f, curve.GetKey(2).time);
    EXPECT_EQ(0.0f, curve.GetKey(2).value);
    // Key 0 looks back to the key before the loop key: (0 − 1)/(0 − 1) and
    // (1 − 0)/(1 − 0) average to 1. The loop key looks on to key 1: −1.
    EXPECT_EQ(1.0f, curve.GetKey(0).inSlope);
    EXPECT_EQ(1.0f, curve.GetKey(0).outSlope);
    EXPECT_EQ(-1.0f, curve.GetKey(2).inSlope);

    AnimationCurve::AddLoopKey(curve, 2.0f); // a key is there already: none added
    EXPECT_EQ(3, curve.GetKeyCount());
    // Without a first key there is nothing to repeat, so the curve stays empty.
    AnimationCurve empty;
    AnimationCurve::AddLoopKey(empty, 1.0f);
    EXPECT_EQ(0, empty.GetKeyCount());
}

TEST(AnimationCurve, LastQuaternionKeyIsMadeContinuous)
{
    AnimationCurveQuat curve;
    curve.AddKey(KeyframeQuat(0.0f, Quaternionf(0, 0, 0, 1)));
    // The last key lies on the opposite side of the first: their dot product is -0.8.
    // Interpolating the components would go the long way round, so the key is negated, which
    // leaves its rotation unchanged.
    curve.AddKey(KeyframeQuat(1.0f, Quaternionf(0, -0.6f, 0, -0.8f)));
    MakeLastQuaternionKeyContinuous(curve);
    EXPECT_EQ(Quaternionf(0, 0.6f, 0, 0.8f), curve.GetKey(1).value);
    // Half the slope from the previous key; the last key's next key is key 1
    // itself, which adds nothing.
    EXPECT_NEAR(0.3f, curve.GetKey(1).inSlope.y, 1e-6f);
    EXPECT_NEAR(-0.1f, curve.GetKey(1).outSlope.w, 1e-6f);
}

TEST(AnimationCurve, FieldListAndReadResetsCaches)
{
    AnimationCurve curve = RampCurve(kPublicLoop);
    // Fills the clamp cache now, so that the read further down has something out of date to
    // discard.
    EXPECT_NEAR(0.5f, curve.EvaluateClamp(0.5f), 1e-6f);

    RecordingTransfer writer;
    curve.Transfer(writer);
    // The wrap modes are written in their stored numbering: the public loop mode 2 appears as 1,
    // and the untouched side as 2, clamp.
    const std::vector<std::string> expected = {
        "version=2",
        "m_Curve:vector[2]",
        "data:Keyframe{",
        "time:float=0",
        "value:float=0",
        "inSlope:float=0",
        "outSlope:float=0",
        "}",
        "data:Keyframe{",
        "time:float=1",
        "value:float=1",
        "inSlope:float=0",
        "outSlope:float=0",
        "}",
        "m_PreInfinity:int=2",
        "m_PostInfinity:int=1",
        "m_RotationOrder:int=4",
    };
    EXPECT_EQ(expected, writer.m_Fields);

    // Read the same layout with the second key's value raised to 3: the
    // clamp cache filled above must not answer the next evaluation.
    RecordingTransfer reader(true);
    // One number for each value read, in layout order and without the version: the key count 2,
    // four numbers for each key, then both wrap modes and the rotation order.
    reader.m_Replacements = {2, 0, 0, 0, 0, 1, 3, 0, 0, 2, 2, 4};
    curve.Transfer(reader);
    // The ramp now rises to 3, so its middle is 1.5; an answer from the old cache would still be
    // 0.5.
    EXPECT_NEAR(1.5f, curve.EvaluateClamp(0.5f), 1e-6f);
    EXPECT_EQ(kCurveWrapClamp, curve.GetPostInfinity());

    // The vector and rotation variants store the same layout with their value types.
    AnimationCurveQuat rotation;
    rotation.AddKey(KeyframeQuat(0.0f, Quaternionf(0, 0, 0, 1)));
    RecordingTransfer rotationWriter;
    rotation.Transfer(rotationWriter);
    // A quaternion takes six entries, an opening line, four components and a closing line, which
    // puts inSlope at index 10 and its w at 14.
    EXPECT_EQ("value:Quaternionf{", rotationWriter.m_Fields[4]);
    EXPECT_EQ("inSlope:Quaternionf{", rotationWriter.m_Fields[10]);
    EXPECT_EQ("w:float=0", rotationWriter.m_Fields[14]);
}
