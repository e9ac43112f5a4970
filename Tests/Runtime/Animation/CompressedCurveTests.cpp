// Rotation curves compressed and back: key times in hundredths, values in
// 32 bits, slopes in 6 bits (one set or two); the negative-time notice; and
// stored compressed curves whose counts disagree.

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// A rotation curve about z through the given key times, slopes a quarter
// of the value (out-slopes equal unless differ is set on a key).
QuaternionCurve MakeRotationCurve(const std::vector<float>& times, int differingKey = -1)
{
    QuaternionCurve curve;
    curve.path = "Root/Arm";
    for (size_t i = 0; i < times.size(); ++i)
    {
        // The angle depends on the key's index and not on its time: keys 0, 1 and 2 stand at 0,
        // 0.4 and 0.8 radians wherever they lie. Sine and cosine of one angle keep the quaternion
        // at unit length.
        const float angle = 0.4f * float(i);
        KeyframeQuat key(times[i], Quaternionf(0.0f, 0.0f, std::sin(angle), std::cos(angle)));
        // The derivative of (sin, cos) by the angle is (cos, -sin), here scaled by 0.25.
        key.inSlope = Quaternionf(0.0f, 0.0f, 0.25f * std::cos(angle), -0.25f * std::sin(angle));
        key.outSlope = key.inSlope;
        // The default of -1 matches no index, so all keys keep equal slopes. Changing a single
        // component of one key is enough to call for a second set of slopes.
        if (int(i) == differingKey)
            key.outSlope.z = -1.0f;
        curve.curve.AddKey(key);
    }
    return curve;
}

std::vector<float> KeyTimes(const AnimationCurveQuat& curve)
{
    std::vector<float> times;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        times.push_back(curve.GetKey(i).time);
    return times;
}

TEST(CompressedAnimationCurve, TimesAreHundredthsBetweenKeys)
{
    const QuaternionCurve source = MakeRotationCurve({0.0f, 0.5f, 1.0f});
    PackedIntVector times;
    CompressedAnimationCurve::CompressTimes(source.curve, times);
    // Sized beforehand, because UnpackInts writes through a bare pointer and cannot grow the
    // vector.
    std::vector<uint32_t> deltas(3);
    ASSERT_TRUE(times.UnpackInts(deltas.data()));
    // The first entry belongs to the first key, at 0. The others are distances to the key before:
    // 0.5 - 0.0 and 1.0 - 0.5 both give 50 hundredths.
    EXPECT_EQ(deltas, (std::vector<uint32_t>{0, 50, 50}));

    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(source);
    QuaternionCurve back;
    ASSERT_TRUE(packed.DecompressQuaternionCurve(back));
    EXPECT_EQ(KeyTimes(back.curve), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(back.path, "Root/Arm");
}

TEST(CompressedAnimationCurve, ValuesAndSlopesComeBackWithinTheirQuantisation)
{
    struct Case
    {
        int differingKey;
        uint32_t slopeItems;
    };
    // Three keys of four components need 12 slopes when in and out agree. When key 1 differs, the
    // out-slopes of all keys are stored as well, which makes 24.
    for (const Case c : {Case{-1, 12}, Case{1, 24}})
    {
        SCOPED_TRACE(c.differingKey);
        QuaternionCurve source = MakeRotationCurve({0.0f, 0.25f, 0.75f}, c.differingKey);
        source.curve.SetPreInfinity(4); // ping-pong, stored as 0
        CompressedAnimationCurve packed;
        packed.CompressQuaternionCurve(source);
        EXPECT_EQ(packed.m_Slopes.m_NumItems, c.slopeItems);
        EXPECT_EQ(packed.m_Slopes.m_BitSize, 6);
        EXPECT_EQ(packed.m_Values.m_NumItems, 3u);

        QuaternionCurve back;
        ASSERT_TRUE(packed.DecompressQuaternionCurve(back));
        ASSERT_EQ(back.curve.GetKeyCount(), 3);
        EXPECT_EQ(back.curve.GetPreInfinity(), source.curve.GetPreInfinity());
        EXPECT_EQ(back.curve.GetPostInfinity(), source.curve.GetPostInfinity());
        // Six bits hold the steps 0 to 63, so the range is divided into 63 intervals. A slope may
        // be off by up to one interval.
        const float slopeStep = packed.m_Slopes.m_Range / 63.0f;
        for (int i = 0; i < 3; ++i)
        {
            const KeyframeQuat& a = source.curve.GetKey(i);
            const KeyframeQuat& b = back.curve.GetKey(i);
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_NEAR(CurveValueTraits<Quaternionf>::Get(b.value, k), CurveValueTraits<Quaternionf>::Get(a.value, k),
                            0.01f);
                EXPECT_NEAR(CurveValueTraits<Quaternionf>::Get(b.inSlope, k),
                            CurveValueTraits<Quaternionf>::Get(a.inSlope, k), slopeStep);
                EXPECT_NEAR(CurveValueTraits<Quaternionf>::Get(b.outSlope, k),
                            CurveValueTraits<Quaternionf>::Get(a.outSlope, k), slopeStep);
            }
        }
        // With one stored set, both slopes come from the same number and are exactly equal. With
        // key 1 differing, the in-slope is about 0.23 and the out-slope -1, so they must not come
        // back equal.
        EXPECT_EQ(back.curve.GetKey(1).outSlope.z == back.curve.GetKey(1).inSlope.z, c.differingKey < 0);
    }
}

TEST(CompressedAnimationCurve, NegativeKeyTimesAreNoticedOnceAndComeBackShifted)
{
    LogCapture log;
    // Two of the three curves start below zero, yet one message is expected: the notice is given
    // per clip and not per curve.
    const QuaternionCurve curves[] = {MakeRotationCurve({-0.25f, 0.75f}), MakeRotationCurve({-1.0f, 0.0f}),
                                      MakeRotationCurve({0.0f})};
    dynamic_array<CompressedAnimationCurve> packed(kMemAnimation);
    CompressRotationCurves(curves, 3, "Walk", 42, packed);
    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message,
              "Animation Clip Walk contains negative time keys. This may cause your animation to look wrong, as "
              "negative time keys are not supported in compressed animation clips!");
    EXPECT_EQ(entries[0].m_Mode, 0x4u);
    EXPECT_EQ(entries[0].m_InstanceID, 42);

    dynamic_array<QuaternionCurve> back(kMemAnimation);
    DecompressRotationCurves(packed, back);
    ASSERT_EQ(back.size(), 3u);
    // The first key moves from -0.25 to 0 and the distance of 1.0 to the next is kept, so 0.75
    // becomes 1.0. The whole curve shifts and its spacing survives.
    EXPECT_EQ(KeyTimes(back[0].curve), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(KeyTimes(back[2].curve), (std::vector<float>{0.0f}));
}

TEST(CompressedAnimationCurve, StoredCurvesWhoseCountsDisagreeLoadEmpty)
{
    struct Case
    {
        const char* what;
        void (*spoil)(CompressedAnimationCurve&);
    };
    // Each case starts from a sound curve of 3 keys, 3 values and 12 slopes. Two values do not fit
    // three keys, 11 slopes are below 3 * 4 = 12, and 25 are above 3 * 8 = 24.
    const Case cases[] = {
        {"values for another key count", [](CompressedAnimationCurve& c) { c.m_Values.m_NumItems = 2; }},
        {"fewer than four slopes per key", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 11; }},
        {"more than eight slopes per key", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 25; }},
        {"time data short of its count", [](CompressedAnimationCurve& c) { c.m_Times.m_NumItems = 300; }},
        {"value data short of its count",
         [](CompressedAnimationCurve& c) {
             // Both counts go to 4 so that they still agree with each other, unlike in the first
             // case.
             c.m_Times.m_NumItems = 4;
             c.m_Values.m_NumItems = 4;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CompressedAnimationCurve packed;
        packed.CompressQuaternionCurve(MakeRotationCurve({0.0f, 0.25f, 0.5f}));
        c.spoil(packed);
        // Through the stored form, as a file would bring it.
        StoredData stored = StoreWithTree(packed, CompressedAnimationCurve::kTypeName);
        CompressedAnimationCurve read;
        // Reading succeeds even though the counts disagree. The mismatch is found when the curve
        // is decompressed.
        ASSERT_TRUE(ReadGuided(stored, read, CompressedAnimationCurve::kTypeName));
        // Capturing starts after the read, so the single entry expected below comes from the
        // decompression.
        LogCapture log;
        // Starts with one key, so the count of zero below shows that a failed decompression
        // empties its target and does not leave the old content.
        QuaternionCurve curve = MakeRotationCurve({0.0f});
        EXPECT_FALSE(read.DecompressQuaternionCurve(curve));
        EXPECT_EQ(curve.curve.GetKeyCount(), 0);
        EXPECT_EQ(TestLogEntries(log).size(), 1u);
    }
}
} // namespace
} // namespace Nuvra
