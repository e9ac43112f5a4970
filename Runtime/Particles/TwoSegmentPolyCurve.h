#pragma once
// TwoSegmentPolyCurve: the fast form of a curve of at most three keys, two
// cubics split at the middle key. Per-particle evaluation is one comparison
// and one cubic; Integrate and DoubleIntegrate turn a copy into its first or
// second integral over normalised time, for closed-form displacement.
//
//   TwoSegmentPolyCurve form;
//   if (form.BuildFromCurve(curve, scalar)) value = form.Evaluate(t);
//   TwoSegmentPolyCurve integral = form;
//   integral.Integrate();
//   float moved = integral.EvaluateIntegral(age);
//
// The caller knows which of the three states (plain, integrated, double
// integrated) a form is in.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/PolyCurveMath.h"

namespace Nuvra
{
struct TwoSegmentPolyCurve
{
    struct Segment
    {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 0.0f;
    };
    static constexpr float kEndTolerance = 1e-4f;

    Segment segments[2];
    float splitTime = 1.0f;
    float integralAtSplit = 0.0f; // written by DoubleIntegrate only

    // At most three keys, and two or three only when the first lies at 0 and
    // the last at 1 within kEndTolerance.
    static bool IsCurveSupported(const AnimationCurve& curve);
    // False, leaving the form as it was, for an unsupported curve.
    bool BuildFromCurve(const AnimationCurve& curve, float scale);

    // Segment 1 past splitTime; chosen by index rather than a branch, since
    // particle ages arrive in no order.
    float Evaluate(float t) const
    {
        const int second = t > splitTime;
        const float x = t - splitTime * static_cast<float>(second); // t itself in segment 0
        return EvaluateSegment(segments[second], x);
    }

    void Integrate();
    void DoubleIntegrate();
    // After Integrate / DoubleIntegrate; segment 1 continues past t = 1.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // Exact extremes over 0..1 (after Integrate), starting from (0, 0).
    ValueRange FindIntegralRange() const;
    // Sampled at 20 times from 0.05 (after DoubleIntegrate).
    ValueRange FindDoubleIntegralRange() const;

    static float EvaluateSegment(const Segment& s, float x) { return s.d + x * (s.c + x * (s.b + x * s.a)); }
};
} // namespace Nuvra
