/*
 * Evaluates a particle setting and finds the ranges of its value and of its integrals. Whoever
 * changes the scalar, the mode or a curve must rebuild the two-segment forms, because they hold
 * the scalar already multiplied in. When the curves do not fit those forms, evaluation falls back
 * to the AnimationCurves and the integral ranges to piecewise forms. The raw curves do not contain
 * the scalar, so code reading them applies it itself.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// Coefficients below this count as zero, which avoids dividing by a nearly vanished quadratic
// term.
constexpr float kDerivativeEpsilon = 1e-5f;

float Lerp(float a, float b, float r)
{
    return (1.0f - r) * a + r * b;
}

// Extends range by the keys and the extremes of every segment of curve.
void ExtendByCurve(ValueRange& range, const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    // The first key is added on its own; after that each segment adds its own end, so every key is
    // covered once.
    ExtendRange(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        float c[4];
        GetSegmentCubic(curve, i, c);
        // The cubic is in time since the segment's first key, so valid roots lie between 0 and
        // this length.
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        // Zeros of the derivative 3a·x² + 2b·x + c.
        const float qa = 3.0f * c[0];
        const float qb = 2.0f * c[1];
        const float qc = c[2];
        float roots[2];
        int rootCount = 0;
        if (std::fabs(qa) < kDerivativeEpsilon)
        {
            // The derivative is a straight line with one root. If qb vanishes too, the segment has
            // no inner extreme to look for and its ends suffice.
            if (std::fabs(qb) > kDerivativeEpsilon)
                roots[rootCount++] = -qc / qb;
        }
        else
        {
            // For x³ - 3x² over length 3, qa is 3, qb is -6 and qc is 0, so disc is 36 and the
            // roots are 2 and 0. The value at 2 is -4, which the end values 0 and 0 would have
            // missed.
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f)
            {
                const float s = std::sqrt(disc);
                roots[rootCount++] = (s - qb) / (2.0f * qa);
                roots[rootCount++] = (-s - qb) / (2.0f * qa);
            }
        }
        // A root outside the segment belongs to the cubic's continuation, which the curve never
        // reaches.
        for (int r = 0; r < rootCount; ++r)
            if (roots[r] >= 0.0f && roots[r] < length)
                ExtendRange(range, TwoSegmentPolyCurve::EvaluateSegment({c[0], c[1], c[2], c[3]}, roots[r]));
        ExtendRange(range, TwoSegmentPolyCurve::EvaluateSegment({c[0], c[1], c[2], c[3]}, length));
    }
}
} // namespace

MinMaxCurve::MinMaxCurve()
{
    // With the upper curve at 1 and the lower at 0, a blend of the default curves runs from 0 to
    // scalar.
    MakeFlatCurve(maxCurve, twoSegmentCurves[0], 1.0f);
    MakeFlatCurve(minCurve, twoSegmentCurves[1], 0.0f);
}

MinMaxCurve MinMaxCurve::Constant(float value)
{
    MinMaxCurve curve;
    curve.SetScalar(value);
    return curve;
}

// Writing scalar directly would leave Evaluate reading forms that still contain the old factor.
void MinMaxCurve::SetScalar(float value)
{
    scalar = value;
    hasTwoSegmentForm = RebuildTwoSegmentForms();
}

bool MinMaxCurve::RebuildTwoSegmentForms()
{
    // On failure the lower form keeps its old content. The false result, stored in
    // hasTwoSegmentForm, sends Evaluate to the curves instead.
    if (!twoSegmentCurves[0].BuildFromCurve(maxCurve, scalar))
        return false;
    // The choice of curve depends on the mode, so changing minMaxState calls for a rebuild as
    // well.
    return twoSegmentCurves[1].BuildFromCurve(UsesMinCurve() ? minCurve : maxCurve, scalar);
}

bool MinMaxCurve::CanBuildPiecewiseCurves() const
{
    if (!PiecewisePolyCurve::IsCurveSupported(maxCurve))
        return false;
    return !UsesMinCurve() || PiecewisePolyCurve::IsCurveSupported(minCurve);
}

void MinMaxCurve::BuildPiecewiseCurves(PiecewisePolyCurve& outMax, PiecewisePolyCurve& outMin) const
{
    outMax.BuildFromCurve(maxCurve, scalar);
    // Without a lower curve both outputs come from maxCurve, so a later blend gives the same value
    // for any weight.
    outMin.BuildFromCurve(UsesMinCurve() ? minCurve : maxCurve, scalar);
}

float MinMaxCurve::EvaluateFirstKeys(float r) const
{
    return Lerp(scalar * FirstKeyValue(minCurve), scalar * FirstKeyValue(maxCurve), r);
}

float MinMaxCurve::EvaluateCurves(float t, float r)
{
    // Update jobs of several systems, and render jobs of several cameras,
    // may read one curve at once: the uncached evaluation writes nothing.
    const float upper = scalar * maxCurve.EvaluateWithoutCache(t);
    if (minMaxState == kMinMaxCurve)
        return upper;
    // A weight of 0 gives the lower curve and 1 the upper: values 2 and 6 with r at 0.25 give 3.
    return Lerp(scalar * minCurve.EvaluateWithoutCache(t), upper, r);
}

float MinMaxCurve::EvaluateStart(float t, float r)
{
    // Only mode 3 departs from Evaluate: it takes its two constants from the first keys and
    // ignores t.
    if (minMaxState == kMinMaxTwoScalars)
        return EvaluateFirstKeys(r);
    return Evaluate(t, r);
}

ValueRange MinMaxCurve::GetValueRange() const
{
    // The inverted infinite range lets the first value set both ends.
    ValueRange range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    ExtendByCurve(range, maxCurve);
    if (UsesMinCurve())
        ExtendByCurve(range, minCurve);
    return ValueRange(scalar * range.first, scalar * range.second);
}

ValueRange MinMaxCurve::GetIntegralRange() const
{
    if (hasTwoSegmentForm)
    {
        // Integration rewrites a form in place, so it works on copies; Evaluate still needs the
        // originals.
        TwoSegmentPolyCurve upper = twoSegmentCurves[0];
        TwoSegmentPolyCurve lower = twoSegmentCurves[1];
        upper.Integrate();
        lower.Integrate();
        // A blended integral lies between the lower and the upper one at every time, so the
        // combined range holds for any weight.
        return CombineRanges(upper.FindIntegralRange(), lower.FindIntegralRange());
    }
    PiecewisePolyCurve upper, lower;
    BuildPiecewiseCurves(upper, lower);
    upper.Integrate();
    lower.Integrate();
    return CombineRanges(upper.FindIntegralRange(), lower.FindIntegralRange());
}

ValueRange MinMaxCurve::GetDoubleIntegralRange() const
{
    if (hasTwoSegmentForm)
    {
        TwoSegmentPolyCurve upper = twoSegmentCurves[0];
        TwoSegmentPolyCurve lower = twoSegmentCurves[1];
        upper.DoubleIntegrate();
        lower.DoubleIntegrate();
        return CombineRanges(upper.FindDoubleIntegralRange(), lower.FindDoubleIntegralRange());
    }
    PiecewisePolyCurve upper, lower;
    BuildPiecewiseCurves(upper, lower);
    upper.DoubleIntegrate();
    lower.DoubleIntegrate();
    return CombineRanges(upper.FindDoubleIntegralRange(), lower.FindDoubleIntegralRange());
}

template <class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.TransferWithTypeName(maxCurve, "maxCurve", "AnimationCurve");
    transfer.TransferWithTypeName(minCurve, "minCurve", "AnimationCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    // The forms are not stored. They are rebuilt last, because the rebuild reads the scalar, both
    // curves and the mode.
    if constexpr (TransferFunction::kIsReading)
        hasTwoSegmentForm = RebuildTwoSegmentForms();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(MinMaxCurve)
} // namespace Nuvra
