/*
 * Finds the real roots of cubics and turns curve segments and constant values into polynomial data
 * for the particle curves. SolveCubic falls back from cubic to quadratic to linear as the leading
 * coefficients become negligible. The two curve helpers work through AnimationCurve's own cache
 * and key functions, and nothing here keeps state between calls.
 */
#include "Runtime/Particles/PolyCurveMath.h"

#include "Runtime/Particles/TwoSegmentPolyCurve.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr double kCubicEpsilon = 1e-4;
constexpr float kQuadraticEpsilon = 1e-5f;

double RealCubeRoot(double value)
{
    // std::pow returns NaN for a negative base with a fractional exponent, so the sign is handled
    // separately.
    return value < 0.0 ? -std::pow(-value, 1.0 / 3.0) : std::pow(value, 1.0 / 3.0);
}
} // namespace

int SolveCubic(double a, double b, double c, double d, float roots[3])
{
    if (std::fabs(a) >= kCubicEpsilon)
    {
        // Substituting x = y − f removes the square term and leaves y³ + 3py + 2q = 0. For x³ −
        // 6x² + 11x − 6, f is −2, p is −1/3 and q is 0; the discriminant is negative, the cosine
        // form gives 3, and the quadratic below gives 2 and 1.
        const double f = b / (3.0 * a);
        const double p = c / (3.0 * a) - f * f;
        const double q = d / (2.0 * a) + f * f * f - f * c / (2.0 * a);
        const double discriminant = p * p * p + q * q;
        double root;
        if (discriminant >= 0.0)
        {
            const double u = RealCubeRoot(std::sqrt(discriminant) - q);
            // u is 0 only when p and q are both 0: a triple root at −f (the
            // formula would divide 0 by 0 there).
            root = u != 0.0 ? u - f - p / u : -f;
        }
        else
        {
            const double m = std::sqrt(-p * p * p);
            // Rounding can push the ratio just past ±1, where acos would return NaN.
            const double theta = std::acos(std::clamp(-q / m, -1.0, 1.0));
            const double k = std::pow(m, 1.0 / 3.0);
            root = (k - p / k) * std::cos(theta / 3.0) - f;
        }
        roots[0] = static_cast<float>(root);

        // The other two from the quadratic left after dividing out roots[0].
        const float fa = static_cast<float>(a);
        const float fb = static_cast<float>(b);
        const float fc = static_cast<float>(c);
        const float r = roots[0];
        const float quadB = fa * r + fb;
        const float quadC = fa * r * r + fb * r + fc;
        const float disc = quadB * quadB - 4.0f * fa * quadC;
        if (disc < 0.0f)
            return 1;
        const float s = std::sqrt(disc);
        roots[1] = (s - quadB) / (2.0f * fa);
        roots[2] = (-s - quadB) / (2.0f * fa);
        return 3;
    }

    const float fb = static_cast<float>(b);
    const float fc = static_cast<float>(c);
    const float fd = static_cast<float>(d);
    if (std::fabs(fb) < kQuadraticEpsilon)
    {
        if (std::fabs(fc) > kQuadraticEpsilon)
        {
            roots[0] = -fd / fc;
            return 1;
        }
        // Only the constant is left, which reports no root even when d is 0.
        return 0;
    }
    const float disc = fc * fc - 4.0f * fb * fd;
    if (disc < 0.0f)
        return 0;
    const float s = std::sqrt(disc);
    roots[0] = (s - fc) / (2.0f * fb);
    roots[1] = (-s - fc) / (2.0f * fb);
    return 2;
}

void GetSegmentCubic(const AnimationCurve& curve, int lhs, float coefficients[4])
{
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, lhs, lhs + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        coefficients[i] = cache.m_Coefficients[i];
}

void MakeFlatCurve(AnimationCurve& curve, TwoSegmentPolyCurve& form, float value)
{
    const AnimationCurve::Keyframe keys[2] = {AnimationCurve::Keyframe(0.0f, value),
                                              AnimationCurve::Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    // Both keys hold the same value, so either both stay or both go.
    curve.RemoveInvalidKeys();
    curve.ResetCaches();
    form.BuildFromCurve(curve, 1.0f);
}
} // namespace Nuvra
