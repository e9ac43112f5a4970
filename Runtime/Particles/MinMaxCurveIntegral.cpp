/*
 * Integrates both bounds of a curve once or twice in the constructor, so that At only evaluates
 * two polynomials and blends them.
 */
#include "Runtime/Particles/MinMaxCurveIntegral.h"

namespace Nuvra
{
MinMaxCurveIntegral::MinMaxCurveIntegral(const MinMaxCurve& curve, int order, bool fromTwoSegmentForms)
    : m_Fast(fromTwoSegmentForms), m_Order(order)
{
    if (m_Fast)
    {
        // Copies are integrated in place, which leaves the curve's own forms fit for evaluation.
        m_FastUpper = curve.twoSegmentCurves[0];
        m_FastLower = curve.twoSegmentCurves[1];
        if (m_Order == 2)
        {
            m_FastUpper.DoubleIntegrate();
            m_FastLower.DoubleIntegrate();
        }
        else
        {
            m_FastUpper.Integrate();
            m_FastLower.Integrate();
        }
        return;
    }
    curve.BuildPiecewiseCurves(m_Upper, m_Lower);
    // An order other than 2 is handled as a first integral, here and in At.
    if (m_Order == 2)
    {
        m_Upper.DoubleIntegrate();
        m_Lower.DoubleIntegrate();
    }
    else
    {
        m_Upper.Integrate();
        m_Lower.Integrate();
    }
}

float MinMaxCurveIntegral::At(float c, float w) const
{
    float lo, hi;
    if (m_Fast)
    {
        lo = m_Order == 2 ? m_FastLower.EvaluateDoubleIntegral(c) : m_FastLower.EvaluateIntegral(c);
        hi = m_Order == 2 ? m_FastUpper.EvaluateDoubleIntegral(c) : m_FastUpper.EvaluateIntegral(c);
    }
    else
    {
        lo = m_Order == 2 ? m_Lower.EvaluateDoubleIntegral(c) : m_Lower.EvaluateIntegral(c);
        hi = m_Order == 2 ? m_Upper.EvaluateDoubleIntegral(c) : m_Upper.EvaluateIntegral(c);
    }
    // The weight does not change over the integrated time, so blending the two integrals equals
    // integrating the blended curve.
    return (1.0f - w) * lo + w * hi;
}
} // namespace Nuvra
