#pragma once
// PiecewisePolyCurve: a curve of up to eight cubic segments (its key
// segments plus flat ends before the first and after the last key), built on
// request for closed-form integrals of curves the two-segment form cannot
// hold. The last segment always ends at 1.01, so t = 1 falls inside.
//
//   if (PiecewisePolyCurve::IsCurveSupported(curve)) {
//       PiecewisePolyCurve form;
//       form.BuildFromCurve(curve, scalar);
//       form.Integrate();
//       float moved = form.EvaluateIntegral(age);
//   }

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/PolyCurveMath.h"

#include <cstdint>

namespace Nuvra
{
struct PiecewisePolyCurve
{
    static constexpr int kMaxSegments = 8;
    static constexpr float kLastSegmentEnd = 1.01f;

    float coefficients[kMaxSegments][4] = {}; // a, b, c, d in local time
    float integralAtStart[kMaxSegments] = {};
    float doubleIntegralAtStart[kMaxSegments] = {};
    float segmentEnd[kMaxSegments] = {};
    int32_t segmentCount = 1;

    // (keys − 1) plus a flat start when the first key is not at exactly 0
    // and a flat end when the last is not at exactly 1, at most eight.
    static bool IsCurveSupported(const AnimationCurve& curve);
    // The caller has tested support.
    void BuildFromCurve(const AnimationCurve& curve, float scale);

    void Integrate();
    void DoubleIntegrate();
    // After Integrate / DoubleIntegrate; 1 beyond the last segment's end.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    ValueRange FindIntegralRange() const;
    ValueRange FindDoubleIntegralRange() const;

    float SegmentStart(int i) const { return i == 0 ? 0.0f : segmentEnd[i - 1]; }

private:
    void ComputeIntegralAtStart();
    int FindSegment(float t) const;
};
} // namespace Nuvra
