/*
 * Turns a short animation curve into two cubics, each in time measured from its own start, and
 * integrates them by rescaling coefficients in place. Integration leaves out one or two factors of
 * time, which the matching evaluator multiplies back in. A form must therefore be built first,
 * integrated once by one of the two methods, and then read only by the evaluator and range search
 * of that state.
 */
#include "Runtime/Particles/TwoSegmentPolyCurve.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kMaxKeys = 3;
constexpr int kDoubleIntegralSamples = 20;
constexpr float kDoubleIntegralStep = 0.05f;

void ScaleSegment(TwoSegmentPolyCurve::Segment& s, float a, float b, float c, float d)
{
    s.a *= a;
    s.b *= b;
    s.c *= c;
    s.d *= d;
}
} // namespace

bool TwoSegmentPolyCurve::IsCurveSupported(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > kMaxKeys)
        return false;
    // A curve with no key or one key is constant, so its key time does not matter.
    if (count <= 1)
        return true;
    return std::fabs(curve.GetKey(0).time) <= kEndTolerance &&
           std::fabs(curve.GetKey(count - 1).time - 1.0f) <= kEndTolerance;
}

bool TwoSegmentPolyCurve::BuildFromCurve(const AnimationCurve& curve, float scale)
{
    if (!IsCurveSupported(curve))
        return false;
    // Nothing is written before the support check passes. A split at 1 makes segment 0 cover the
    // whole range unless a middle key moves it.
    splitTime = 1.0f;
    segments[0] = Segment();
    segments[1] = Segment();
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0].d = segments[1].d = curve.GetKey(0).value * scale;
        return true;
    }
    float cubic[4];
    GetSegmentCubic(curve, 0, cubic);
    segments[0] = Segment{cubic[0], cubic[1], cubic[2], cubic[3]};
    if (count == 3)
    {
        GetSegmentCubic(curve, 1, cubic);
        segments[1] = Segment{cubic[0], cubic[1], cubic[2], cubic[3]};
        splitTime = curve.GetKey(1).time;
    }
    else
    {
        segments[1] = segments[0];
    }
    for (Segment& s : segments)
        ScaleSegment(s, scale, scale, scale, scale);
    return true;
}

void TwoSegmentPolyCurve::Integrate()
{
    // The integral of ax^3 + bx^2 + cx + d is x times a cubic with a/4, b/3, c/2 and d. Calling
    // this twice would divide again.
    for (Segment& s : segments)
        ScaleSegment(s, 1.0f / 4.0f, 1.0f / 3.0f, 1.0f / 2.0f, 1.0f);
}

void TwoSegmentPolyCurve::DoubleIntegrate()
{
    const Segment& s0 = segments[0];
    const float split = splitTime;
    // Must be taken before the scaling below, since it needs the plain coefficients. A constant 2
    // split at 0.5 gives 1.
    integralAtSplit = split * (s0.d + split * (s0.c / 2.0f + split * (s0.b / 3.0f + split * s0.a / 4.0f)));
    for (Segment& s : segments)
        ScaleSegment(s, 1.0f / 20.0f, 1.0f / 12.0f, 1.0f / 6.0f, 1.0f / 2.0f);
}

float TwoSegmentPolyCurve::EvaluateIntegral(float t) const
{
    // Time is divided between the segments, and a zero share adds nothing. For a constant 2 split
    // at 0.5, t = 0.75 gives 0.5 * 2 + 0.25 * 2 = 1.5.
    const float x0 = t < splitTime ? t : splitTime;
    const float x1 = t - splitTime > 0.0f ? t - splitTime : 0.0f;
    return x0 * EvaluateSegment(segments[0], x0) + x1 * EvaluateSegment(segments[1], x1);
}

float TwoSegmentPolyCurve::EvaluateDoubleIntegral(float t) const
{
    const float x0 = t < splitTime ? t : splitTime;
    const float x1 = t - splitTime > 0.0f ? t - splitTime : 0.0f;
    // The first term carries the first integral reached at the split through the remaining time.
    // For that same constant, t = 1 gives 0.5 + 0.25 + 0.25 = 1.
    return x1 * integralAtSplit + x0 * x0 * EvaluateSegment(segments[0], x0) +
           x1 * x1 * EvaluateSegment(segments[1], x1);
}

ValueRange TwoSegmentPolyCurve::FindIntegralRange() const
{
    ValueRange range(0.0f, 0.0f);
    const float starts[2] = {0.0f, splitTime};
    const float ends[2] = {splitTime, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        // The extremes of an integral lie at the zeros of the cubic before
        // integration, whose coefficients are these times 4, 3, 2 and 1.
        const Segment& s = segments[i];
        float roots[3];
        const int count = SolveCubic(4.0 * s.a, 3.0 * s.b, 2.0 * s.c, s.d, roots);
        for (int r = 0; r < count; ++r)
        {
            // Roots are in segment time, so the start is added before the range test. The end is
            // excluded because it is evaluated separately below.
            const float t = roots[r] + starts[i];
            if (starts[i] <= t && t < ends[i])
                ExtendRange(range, EvaluateIntegral(t));
        }
        ExtendRange(range, EvaluateIntegral(ends[i]));
    }
    return range;
}

ValueRange TwoSegmentPolyCurve::FindDoubleIntegralRange() const
{
    ValueRange range(0.0f, 0.0f);
    float t = 0.0f;
    for (int i = 0; i < kDoubleIntegralSamples; ++i)
    {
        // Stepping before sampling covers 0.05 to about 1; time 0 is already in the range as 0.
        t += kDoubleIntegralStep;
        ExtendRange(range, EvaluateDoubleIntegral(t));
    }
    return range;
}
} // namespace Nuvra
