/*
 * Turns an animation curve into cubic pieces and evaluates its first or second integral from them.
 * BuildFromCurve fills the pieces, then either Integrate or DoubleIntegrate rewrites the
 * coefficients in place, once; the matching evaluate and range methods are valid only after that.
 * Each piece works in time local to its start, and the integrals accumulated up to that start are
 * stored beside it.
 */
#include "Runtime/Particles/PiecewisePolyCurve.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int kDoubleIntegralSamples = 20;
constexpr float kDoubleIntegralStep = 0.05f;

// Coefficients run from the cubic term in c[0] to the constant in c[3].
float Horner(const float c[4], float x)
{
    return c[3] + x * (c[2] + x * (c[1] + x * c[0]));
}
} // namespace

// Counts the pieces BuildFromCurve would need: one between each pair of keys, plus a flat one
// before a first key not at 0 and after a last key not at 1. Keys at 0.2, 0.5 and 0.8 need 4.
bool PiecewisePolyCurve::IsCurveSupported(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count <= 1)
        return true;
    // The comparisons are exact on purpose: a key at 0.00001 needs its flat start.
    const int segments =
        (count - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
    return segments <= kMaxSegments;
}

void PiecewisePolyCurve::BuildFromCurve(const AnimationCurve& curve, float scale)
{
    *this = PiecewisePolyCurve();
    // One all-zero piece is the fallback, so an empty curve evaluates to 0.
    segmentCount = 1;
    segmentEnd[0] = kLastSegmentEnd;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    if (count == 1)
    {
        coefficients[0][3] = curve.GetKey(0).value * scale;
        return;
    }
    if (!IsCurveSupported(curve))
        return; // callers test first; an unsupported curve stays the zero form

    int segment = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        coefficients[0][3] = curve.GetKey(0).value;
        segmentEnd[0] = curve.GetKey(0).time;
        segment = 1;
    }
    for (int i = 0; i + 1 < count; ++i, ++segment)
    {
        GetSegmentCubic(curve, i, coefficients[segment]);
        segmentEnd[segment] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        coefficients[segment][0] = coefficients[segment][1] = coefficients[segment][2] = 0.0f;
        coefficients[segment][3] = curve.GetKey(count - 1).value;
        segmentEnd[segment] = 1.0f;
        ++segment;
    }
    segmentCount = segment;
    segmentEnd[segmentCount - 1] = kLastSegmentEnd;
    // The pieces were built from unscaled key values, so the scale is applied once here; the
    // single-key case above applies its own.
    for (int i = 0; i < segmentCount; ++i)
        for (float& c : coefficients[i])
            c *= scale;
}

// Needs the original coefficients, so both integration methods call it before dividing them.
void PiecewisePolyCurve::ComputeIntegralAtStart()
{
    integralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float* c = coefficients[i];
        const float length = segmentEnd[i] - SegmentStart(i);
        integralAtStart[i + 1] =
            integralAtStart[i] + length * (c[3] + length * (c[2] / 2.0f + length * (c[1] / 3.0f + length * c[0] / 4.0f)));
    }
}

// Divides so that x times the polynomial gives the integral within a piece; the factor x is left
// to EvaluateIntegral.
void PiecewisePolyCurve::Integrate()
{
    ComputeIntegralAtStart();
    for (int i = 0; i < segmentCount; ++i)
    {
        coefficients[i][0] /= 4.0f;
        coefficients[i][1] /= 3.0f;
        coefficients[i][2] /= 2.0f;
    }
}

// The divisors leave a factor of x squared to the evaluation. A constant curve of 2 stores 1,
// which at t = 0.5 gives 0.25.
void PiecewisePolyCurve::DoubleIntegrate()
{
    ComputeIntegralAtStart();
    for (int i = 0; i < segmentCount; ++i)
    {
        coefficients[i][0] /= 20.0f;
        coefficients[i][1] /= 12.0f;
        coefficients[i][2] /= 6.0f;
        coefficients[i][3] /= 2.0f;
    }
    // Runs after the division, since it evaluates the rewritten coefficients at each piece's full
    // length.
    doubleIntegralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float length = std::max(segmentEnd[i] - SegmentStart(i), 0.0f);
        doubleIntegralAtStart[i + 1] = doubleIntegralAtStart[i] + length * integralAtStart[i] +
                                       length * length * Horner(coefficients[i], length);
    }
}

// A time on a boundary belongs to the earlier piece. Returns -1 past the last end, for which the
// evaluators return 1.
int PiecewisePolyCurve::FindSegment(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
        if (t <= segmentEnd[i])
            return i;
    return -1;
}

float PiecewisePolyCurve::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return integralAtStart[i] + x * Horner(coefficients[i], x);
}

float PiecewisePolyCurve::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return doubleIntegralAtStart[i] + x * integralAtStart[i] + x * x * Horner(coefficients[i], x);
}

ValueRange PiecewisePolyCurve::FindIntegralRange() const
{
    ValueRange range(0.0f, 0.0f);
    for (int i = 0; i < segmentCount; ++i)
    {
        const float* c = coefficients[i];
        const float start = SegmentStart(i);
        const float end = segmentEnd[i];
        float roots[3];
        // The integral can turn only where the curve crosses zero. Multiplying by 4, 3 and 2
        // undoes the division in Integrate and recovers the curve itself.
        const int count = SolveCubic(4.0 * c[0], 3.0 * c[1], 2.0 * c[2], c[3], roots);
        for (int r = 0; r < count; ++r)
        {
            const float t = roots[r] + start;
            if (start <= t && t < end)
                ExtendRange(range, EvaluateIntegral(t));
        }
        ExtendRange(range, EvaluateIntegral(end));
    }
    return range;
}

// Samples at steps of 0.05 instead of solving for extremes, so a peak between two samples is
// missed. The value 0 at the start is already in the range.
ValueRange PiecewisePolyCurve::FindDoubleIntegralRange() const
{
    ValueRange range(0.0f, 0.0f);
    float t = 0.0f;
    for (int i = 0; i < kDoubleIntegralSamples; ++i)
    {
        t += kDoubleIntegralStep;
        ExtendRange(range, EvaluateDoubleIntegral(t));
    }
    return range;
}
} // namespace Nuvra
