// The easing curves in single precision: the worked values, the curves that
// clamp and those that extrapolate, the exact ends of the elastic curves,
// the bounce segments' boundaries, and the choice of a curve by kind.

#include "Game/Presentation/Tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game
{
namespace
{
// One row of the table below. The curve is a plain function pointer called as start, end, value,
// so m_Start, m_End and m_Value go in that order. m_What is what a failure prints, which makes a
// distinct text per row worth keeping.
struct CurveCase
{
    const char* m_What;
    EaseCurveFunction m_Curve;
    float m_Start;
    float m_End;
    float m_Value;
    float m_Expected;
    float m_Tolerance; // 0: bit for bit
};

TEST(TweenEasing, CurvesGiveTheirWorkedValues)
{
    // The last bounce arc at value 1: 0.04545456 squared times 7.5625 is about 0.015625, and
    // 0.984375 on top brings it to about 1. Its row compares bit for bit, so the sum is worked out
    // in single precision here instead of being written as 1.0f, which rounding may miss.
    const float bounceEnd = 7.5625f * (1.0f - 0.95454544f) * (1.0f - 0.95454544f) + 0.984375f;
    // Rows with a tolerance hold rounded or computed decimals, and rows with 0 pin a result
    // exactly. Out bounce at 0.5, for example, lies 0.04545 before the middle of the second arc:
    // 7.5625 times that squared is 0.015625, plus 0.75 gives 0.765625.
    const CurveCase cases[] = {
        {"in expo at 0 is 1/1024", &TweenEngine::EaseInExpo, 0, 1, 0, 1.0f / 1024.0f, 0},
        {"out expo at 1 is 1023/1024", &TweenEngine::EaseOutExpo, 0, 1, 1, 1023.0f / 1024.0f, 0},
        {"out bounce at 0.5", &TweenEngine::EaseOutBounce, 0, 1, 0.5f, 0.765625f, 1e-6f},
        {"spring overshoots at 0.5", &TweenEngine::EaseSpring, 0, 1, 0.5f, 1.0510f, 1e-4f},
        {"in back undershoots at 0.5", &TweenEngine::EaseInBack, 0, 1, 0.5f, -0.0877f, 1e-4f},
        {"out elastic at 0.5", &TweenEngine::EaseOutElastic, 0, 1, 0.5f, 1.015625f, 1e-6f},
        {"linear clamps above", &TweenEngine::EaseLinear, 2, 5, 1.5f, 5.0f, 0},
        {"linear clamps below", &TweenEngine::EaseLinear, 2, 5, -1.0f, 2.0f, 0},
        {"spring clamps above", &TweenEngine::EaseSpring, 2, 5, 1.5f, 5.0f, 0},
        {"spring clamps below", &TweenEngine::EaseSpring, 2, 5, -1.0f, 2.0f, 0},
        {"in quad extrapolates", &TweenEngine::EaseInQuad, 0, 1, 2.0f, 4.0f, 0},
        {"in elastic at 0", &TweenEngine::EaseInElastic, 3, 7, 0, 3.0f, 0},
        {"in elastic at 1", &TweenEngine::EaseInElastic, 3, 7, 1, 7.0f, 0},
        {"out elastic at 0", &TweenEngine::EaseOutElastic, 3, 7, 0, 3.0f, 0},
        {"out elastic at 1", &TweenEngine::EaseOutElastic, 3, 7, 1, 7.0f, 0},
        {"in-out elastic at 0", &TweenEngine::EaseInOutElastic, 3, 7, 0, 3.0f, 0},
        {"in-out elastic at 1", &TweenEngine::EaseInOutElastic, 3, 7, 1, 7.0f, 0},
        {"out bounce at 1 takes the last segment", &TweenEngine::EaseOutBounce, 0, 1, 1, bounceEnd, 0},
        {"in-out bounce at 0.5 is the middle", &TweenEngine::EaseInOutBounce, 2, 6, 0.5f, 4.0f, 0},
        {"in-out sine at 0.5 is the middle", &TweenEngine::EaseInOutSine, 0, 1, 0.5f, 0.5f, 1e-6f},
    };
    for (const CurveCase& c : cases)
    {
        // The rows share the two assertions below, so without this trace a failure would not say
        // which curve broke.
        SCOPED_TRACE(c.m_What);
        const float result = c.m_Curve(c.m_Start, c.m_End, c.m_Value);
        // A clamped or end value must be the given bound itself, 5.0f and not a neighbour of it,
        // so these rows get no tolerance.
        if (c.m_Tolerance == 0.0f)
            EXPECT_EQ(result, c.m_Expected);
        else
            EXPECT_NEAR(result, c.m_Expected, c.m_Tolerance);
    }
}

TEST(TweenEasing, BounceSegmentBoundariesBelongToTheLaterSegment)
{
    // At 1/2.75 the first segment would give 1.0; the second gives its own
    // parabola, 0.75 above the middle of its arc.
    const float second = 0.36363637f - 0.54545456f;
    // Neighbouring arcs meet here at about 1: the offset is -0.1818, squared times 7.5625 is 0.25,
    // plus 0.75. A tolerance could not tell them apart, hence the exact comparison with the same
    // factors.
    EXPECT_EQ(TweenEngine::EaseOutBounce(0, 1, 0.36363637f), 7.5625f * second * second + 0.75f);
    const float third = 0.72727275f - 0.8181818f;
    // The same at 2/2.75: the offset is -0.0909, which gives 0.0625 plus 0.9375.
    EXPECT_EQ(TweenEngine::EaseOutBounce(0, 1, 0.72727275f), 7.5625f * third * third + 0.9375f);
}

TEST(TweenEasing, EveryKindSelectsItsOwnCurveAndOthersSelectNone)
{
    // Each of the 32 kinds binds a distinct curve; 16 is in-out sine.
    for (int32_t a = 0; a < kEaseKindCount; ++a)
    {
        // Two missing curves would compare equal below, so a null ends the test here with the
        // kind's number.
        ASSERT_NE(TweenEngine::CurveOfKind(a), nullptr) << a;
        // Starting at a + 1 compares each pair once and never a kind with itself.
        for (int32_t b = a + 1; b < kEaseKindCount; ++b)
            EXPECT_NE(TweenEngine::CurveOfKind(a), TweenEngine::CurveOfKind(b)) << a << " and " << b;
    }
    EXPECT_EQ(TweenEngine::CurveOfKind(TweenDefaults::easeKind), &TweenEngine::EaseInOutSine);
    EXPECT_EQ(TweenEngine::CurveOfKind(0), &TweenEngine::EaseLinear);
    EXPECT_EQ(TweenEngine::CurveOfKind(31), &TweenEngine::EaseInOutElastic);
    // -1 and 32 are the nearest numbers outside the range 0 to 31, so an off-by-one in the range
    // check shows here.
    EXPECT_EQ(TweenEngine::CurveOfKind(-1), nullptr);
    EXPECT_EQ(TweenEngine::CurveOfKind(32), nullptr);
}

TEST(TweenVocabulary, SharedTextsAreOneText)
{
    // Compares the characters, not the pointers: the constants may be separate objects as long as
    // they spell the same word.
    EXPECT_STREQ(TweenKind::Color, TweenVariant::Color);
    EXPECT_STREQ(TweenKind::Color, TweenArgKey::Color);
    EXPECT_STREQ(TweenKind::Scale, TweenVariant::Scale);
    EXPECT_STREQ(TweenKind::Scale, TweenArgKey::Scale);
    EXPECT_STREQ(TweenArgKey::Position, TweenVariant::Position);
    EXPECT_STREQ(TweenArgKey::Rotation, TweenVariant::Rotation);
    EXPECT_STREQ(TweenArgKey::To, TweenVariant::To);
    // The constant is named UpdateParams, without the On of its neighbours, yet its text is still
    // OnUpdate's followed by the suffix. The std::string makes the plus a concatenation.
    EXPECT_EQ(std::string(TweenArgKey::OnUpdate) + TweenArgKey::ParamsSuffix, TweenArgKey::UpdateParams);
    EXPECT_EQ(std::string(TweenArgKey::OnUpdate) + TweenArgKey::Target, TweenArgKey::OnUpdateTarget);
    EXPECT_EQ(std::string(TweenArgKey::OnStart) + TweenArgKey::Target, TweenArgKey::OnStartTarget);
    EXPECT_EQ(std::string(TweenArgKey::OnStart) + TweenArgKey::ParamsSuffix, TweenArgKey::OnStartParams);
    EXPECT_EQ(std::string(TweenArgKey::OnComplete) + TweenArgKey::Target, TweenArgKey::OnCompleteTarget);
    EXPECT_EQ(std::string(TweenArgKey::OnComplete) + TweenArgKey::ParamsSuffix, TweenArgKey::OnCompleteParams);
}
} // namespace
} // namespace Game
