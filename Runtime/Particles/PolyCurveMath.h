#pragma once
// Small routines shared by the particle curves' polynomial forms: the real
// roots of a cubic, range extension, the cubic of one curve segment, and the
// flat two-key curve default values start from.

#include "Runtime/Core/Math/AnimationCurve.h"

#include <utility>

namespace Nuvra
{
struct TwoSegmentPolyCurve;

// (low, high) of a value, integral or double integral.
using ValueRange = std::pair<float, float>;

inline void ExtendRange(ValueRange& range, float value)
{
    range.first = value < range.first ? value : range.first;
    range.second = value > range.second ? value : range.second;
}

// Real roots of a·x³ + b·x² + c·x + d (0 to 3, repeated roots not merged).
// The first root of a true cubic is found in double precision; the rest
// from the remaining quadratic in single precision.
int SolveCubic(double a, double b, double c, double d, float roots[3]);

// The cubic of segment lhs..lhs+1 as a, b, c, d in local time (t minus the
// left key's time); constant where a slope is infinite.
void GetSegmentCubic(const AnimationCurve& curve, int lhs, float coefficients[4]);

// Makes curve the two flat keys (0, value) and (1, value), drops keys that
// are not finite, resets its caches and builds form from it with scale 1.
void MakeFlatCurve(AnimationCurve& curve, TwoSegmentPolyCurve& form, float value);
} // namespace Nuvra
