#pragma once
// MinMaxCurveIntegral: the first or second integral over normalised time of
// a MinMaxCurve's lower and upper forms, for the closed-form start of
// particles born in a batch (how far a velocity, force or spin has carried a
// particle over the part of its life already lived).
//
//   MinMaxCurveIntegral integral(curve, 1, curve.hasTwoSegmentForm);
//   float moved = integral.At(age01, weight) * lifetime;
//
// Built from copies of the two-segment forms when asked (the caller knows
// the curve has them), else from piecewise forms built for the call.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/PiecewisePolyCurve.h"
#include "Runtime/Particles/TwoSegmentPolyCurve.h"

namespace Nuvra
{
class MinMaxCurveIntegral
{
public:
    // order 1: first integral, 2: second integral.
    MinMaxCurveIntegral(const MinMaxCurve& curve, int order, bool fromTwoSegmentForms);

    // lerp(lower integral at c, upper integral at c, w).
    float At(float c, float w) const;

private:
    bool m_Fast;
    int m_Order;
    TwoSegmentPolyCurve m_FastUpper, m_FastLower;
    PiecewisePolyCurve m_Upper, m_Lower;
};
} // namespace Nuvra
