#pragma once
// MinMaxCurve: the float value of a particle setting: a constant, a curve,
// or a random blend between two curves or two constants. Beside its two
// AnimationCurves it keeps fast two-segment forms with `scalar` multiplied
// in, rebuilt whenever the value changes; evaluation uses them when both
// curves fit.
//
//   MinMaxCurve speed;                         // constant 1
//   speed.scalar = 5.0f;
//   speed.minMaxState = kMinMaxCurve;
//   speed.hasTwoSegmentForm = speed.RebuildTwoSegmentForms();
//   float v = speed.Evaluate(age01, weight);   // curves over a particle's life
//   float s = speed.EvaluateStart(t01, weight); // mode 3 from the first keys
//
// A mode outside 0..3 (from a file) evaluates as a constant and keeps its
// stored value. Not synchronised: changed on the main thread only after the
// owning system's jobs have completed.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/PiecewisePolyCurve.h"
#include "Runtime/Particles/TwoSegmentPolyCurve.h"

#include <cstdint>

namespace Nuvra
{
enum MinMaxCurveState : int16_t
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

class MinMaxCurve
{
public:
    static constexpr const char* kTypeName = "MinMaxCurve";

    TwoSegmentPolyCurve twoSegmentCurves[2]; // [0] from maxCurve, [1] the lower one; not stored
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxScalar;
    bool hasTwoSegmentForm = false; // not stored
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    MinMaxCurve();
    // A constant (mode 0) of value, its forms rebuilt.
    static MinMaxCurve Constant(float value);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Builds [0] from maxCurve and, only if that worked, [1] from minCurve
    // (modes 2 and 3) or maxCurve; true when both were built.
    bool RebuildTwoSegmentForms();
    // Sets scalar and rebuilds the forms into hasTwoSegmentForm.
    void SetScalar(float value);

    bool UsesMinCurve() const { return minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars; }
    bool CanBuildPiecewiseCurves() const;
    void BuildPiecewiseCurves(PiecewisePolyCurve& outMax, PiecewisePolyCurve& outMin) const;

    // Mode 3 through the two-segment forms (values over a particle's life).
    float Evaluate(float t, float r)
    {
        if (minMaxState != kMinMaxCurve && minMaxState != kMinMaxTwoCurves && minMaxState != kMinMaxTwoScalars)
            return scalar; // mode 0 and stored modes outside 0..3
        if (!hasTwoSegmentForm)
            return EvaluateCurves(t, r);
        // Mode 1 builds both forms from maxCurve: the weight has no effect.
        const float upper = twoSegmentCurves[0].Evaluate(t);
        if (minMaxState == kMinMaxCurve)
            return upper;
        return (1.0f - r) * twoSegmentCurves[1].Evaluate(t) + r * upper;
    }
    // Mode 3 from the first keys of the two curves (start values, rates).
    float EvaluateStart(float t, float r);
    // The first key's value of each curve times scalar, mixed by r.
    float EvaluateFirstKeys(float r) const;

    // (scalar × lowest, scalar × highest) of the keys and segment extremes;
    // low is above high for a negative scalar.
    ValueRange GetValueRange() const;
    ValueRange GetIntegralRange() const;
    ValueRange GetDoubleIntegralRange() const;

private:
    // Without fast forms: the AnimationCurves times scalar.
    float EvaluateCurves(float t, float r);
};

// The pair helpers: (lower of the lows, higher of the highs).
inline ValueRange CombineRanges(const ValueRange& a, const ValueRange& b)
{
    return ValueRange(a.first < b.first ? a.first : b.first, a.second > b.second ? a.second : b.second);
}

// The value of the first key, 0 for a curve without keys.
inline float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}
} // namespace Nuvra
