// The 32 easing curves and the choice of one by easing kind. All arithmetic
// is single precision (the one double comparison in EaseOutBounce aside), so
// a curve gives the same bits on every machine the build targets.

#include "Game/Presentation/Tween/TweenEngine.h"

#include <cmath>

namespace Game
{
namespace
{
// Computes eased values between a start and an end from a progress value, normally 0 to 1, and
// maps a kind number to the function that does it. Most curves work out a fraction of the span and
// scale it by end - start, so a falling range needs no special case. Only the linear and spring
// curves clamp their input; back, elastic and spring can leave the start-to-end range on the way.
// ChooseEaseCurve stores the selected function in the tween, and the name table and function table
// share one index order.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBackOvershoot = 1.70158f;
// One more than the overshoot, so that at full progress the bracket in EaseInBack is 2.70158 -
// 1.70158 = 1 and the curve lands on the end.
constexpr float kBackOvershootPlusOne = 2.70158f;
// The overshoot 1.70158 times 1.525, for the curve that fits a back movement into each half; the
// constant after it is again one more.
constexpr float kBackInOut = 2.5949094f;
constexpr float kBackInOutPlusOne = 3.5949094f;
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period, which sets the sine to -1 where its argument is 0. That is what makes
// the elastic curves meet their end points and the two halves of the in-out form join.
constexpr float kElasticShift = 0.075f;

float Pow2(float x)
{
    return std::exp2(x);
}

float Clamp01(float t)
{
    // A NaN fails both comparisons and comes back unchanged.
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
} // namespace

// Indexed by easing kind, so the order must stay the same as in kCurves inside CurveOfKind.
const char* const kEaseKindNames[kEaseKindCount] = {
    "Linear",    "Spring",   "InQuad",     "OutQuad",   "InOutQuad", "InCubic",    "OutCubic",  "InOutCubic",
    "InQuart",   "OutQuart", "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",    "OutSine",
    "InOutSine", "InExpo",   "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InBounce",
    "OutBounce", "InOutBounce", "InBack",  "OutBack",   "InOutBack", "InElastic",  "OutElastic", "InOutElastic",
};

float TweenEngine::EaseLinear(float start, float end, float value)
{
    const float t = Clamp01(value);
    return start + (end - start) * t;
}

float TweenEngine::EaseSpring(float start, float end, float value)
{
    // The clamp is needed for more than range: above 1, the fractional power of 1 - t would have a
    // negative base and give NaN.
    const float t = Clamp01(value);
    // The sine term fades out as t nears 1, leaving exactly t = 1 there. On the way the curve
    // overshoots: t = 0.5 gives about 1.05 of the span.
    const float u = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                    (1.0f + 1.2f * (1.0f - t));
    return start + (end - start) * u;
}

float TweenEngine::EaseInQuad(float start, float end, float value)
{
    return (end - start) * value * value + start;
}

float TweenEngine::EaseOutQuad(float start, float end, float value)
{
    // A downward parabola with its peak at value 1: halfway gives -(0.5 x -1.5) = 0.75 of the
    // span.
    return -(end - start) * value * (value - 2.0f) + start;
}

float TweenEngine::EaseInOutQuad(float start, float end, float value)
{
    const float d = end - start;
    float s = value * 2.0f;
    if (s < 1.0f)
        return d / 2.0f * s * s + start;
    // Shifts by 1, not 2 as in the higher powers, because the formula below is the out-parabola on
    // 0 to 1. Value 0.75 gives s = 0.5 and 0.875 of the span.
    s -= 1.0f;
    return -d / 2.0f * (s * (s - 2.0f) - 1.0f) + start;
}

float TweenEngine::EaseInCubic(float start, float end, float value)
{
    return (end - start) * value * value * value + start;
}

float TweenEngine::EaseOutCubic(float start, float end, float value)
{
    const float s = value - 1.0f;
    return (end - start) * (s * s * s + 1.0f) + start;
}

float TweenEngine::EaseInOutCubic(float start, float end, float value)
{
    const float d = end - start;
    float s = value * 2.0f;
    if (s < 1.0f)
        return d / 2.0f * s * s * s + start;
    // Moves s to -1 to 0, so the cube rises from -1 to 0 and adding 2 continues from the midpoint.
    // Value 0.75 gives s = -0.5 and (2 - 0.125) / 2 = 0.9375.
    s -= 2.0f;
    return d / 2.0f * (s * s * s + 2.0f) + start;
}

float TweenEngine::EaseInQuart(float start, float end, float value)
{
    return (end - start) * value * value * value * value + start;
}

float TweenEngine::EaseOutQuart(float start, float end, float value)
{
    const float s = value - 1.0f;
    // An even power loses the sign of s, hence the negated span and the - 1; the cubic and quintic
    // forms keep the sign and add 1 instead.
    return -(end - start) * (s * s * s * s - 1.0f) + start;
}

float TweenEngine::EaseInOutQuart(float start, float end, float value)
{
    const float d = end - start;
    float s = value * 2.0f;
    if (s < 1.0f)
        return d / 2.0f * s * s * s * s + start;
    s -= 2.0f;
    return -d / 2.0f * (s * s * s * s - 2.0f) + start;
}

float TweenEngine::EaseInQuint(float start, float end, float value)
{
    return (end - start) * value * value * value * value * value + start;
}

float TweenEngine::EaseOutQuint(float start, float end, float value)
{
    const float s = value - 1.0f;
    return (end - start) * (s * s * s * s * s + 1.0f) + start;
}

float TweenEngine::EaseInOutQuint(float start, float end, float value)
{
    const float d = end - start;
    float s = value * 2.0f;
    if (s < 1.0f)
        return d / 2.0f * s * s * s * s * s + start;
    s -= 2.0f;
    return d / 2.0f * (s * s * s * s * s + 2.0f) + start;
}

float TweenEngine::EaseInSine(float start, float end, float value)
{
    const float d = end - start;
    // One minus a quarter cosine wave, so the slope is flat at the start and steepest at the end.
    return -d * std::cos(value * kHalfPi) + d + start;
}

float TweenEngine::EaseOutSine(float start, float end, float value)
{
    return (end - start) * std::sin(value * kHalfPi) + start;
}

float TweenEngine::EaseInOutSine(float start, float end, float value)
{
    return -(end - start) / 2.0f * (std::cos(kPi * value) - 1.0f) + start;
}

float TweenEngine::EaseInExpo(float start, float end, float value)
{
    // At value 0 the power is 2^-10, so the curve starts 1/1024 of the span past start rather than
    // exactly on it.
    return (end - start) * Pow2(10.0f * (value - 1.0f)) + start;
}

float TweenEngine::EaseOutExpo(float start, float end, float value)
{
    return (end - start) * (1.0f - Pow2(-10.0f * value)) + start;
}

float TweenEngine::EaseInOutExpo(float start, float end, float value)
{
    const float d = end - start;
    const float s = value * 2.0f;
    if (s < 1.0f)
        return d / 2.0f * Pow2(10.0f * (s - 1.0f)) + start;
    // Both halves give half the span at s = 1: this one as (2 - 1) / 2, the first as 2^0 / 2.
    return d / 2.0f * (2.0f - Pow2(-10.0f * (s - 1.0f))) + start;
}

float TweenEngine::EaseInCirc(float start, float end, float value)
{
    // Needs value between -1 and 1; beyond that the root's argument is negative and the result is
    // NaN.
    return -(end - start) * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}

float TweenEngine::EaseOutCirc(float start, float end, float value)
{
    const float s = value - 1.0f;
    return (end - start) * std::sqrt(1.0f - s * s) + start;
}

float TweenEngine::EaseInOutCirc(float start, float end, float value)
{
    const float d = end - start;
    float s = value * 2.0f;
    if (s < 1.0f)
        return -d / 2.0f * (std::sqrt(1.0f - s * s) - 1.0f) + start;
    s -= 2.0f;
    return d / 2.0f * (std::sqrt(1.0f - s * s) + 1.0f) + start;
}

float TweenEngine::EaseInBounce(float start, float end, float value)
{
    const float d = end - start;
    // EaseOutBounce run backwards and flipped. It is called with start 0 so that d minus its
    // result is a plain offset, and start is added once at the end.
    return d - EaseOutBounce(0.0f, d, 1.0f - value) + start;
}

float TweenEngine::EaseOutBounce(float start, float end, float value)
{
    const float t = value;
    float u;
    // Four parabolas of equal steepness, split at 4/11, 8/11 and 10/11. Each meets its neighbour
    // at u = 1: 7.5625 x (4/11)^2 = 1, and from the other side 7.5625 x (2/11)^2 + 0.75 = 1. The
    // added constants are the low points of the bounces.
    if (t < 0.36363637f)
    {
        u = 7.5625f * t * t;
    }
    else if (t < 0.72727275f)
    {
        const float s = t - 0.54545456f;
        u = 7.5625f * s * s + 0.75f;
    }
    else if (static_cast<double>(t) < 0.9090909090909091)
    {
        const float s = t - 0.8181818f;
        u = 7.5625f * s * s + 0.9375f;
    }
    else
    {
        const float s = t - 0.95454544f;
        u = 7.5625f * s * s + 0.984375f;
    }
    return (end - start) * u + start;
}

float TweenEngine::EaseInOutBounce(float start, float end, float value)
{
    const float d = end - start;
    // Each half runs a whole bounce at half height. Value 0.25 uses the bounce at 0.5, which is
    // 0.765625, giving (1 - 0.765625) / 2, about 0.117 of the span.
    if (value < 0.5f)
        return (d - EaseOutBounce(0.0f, d, 1.0f - value * 2.0f)) * 0.5f + start;
    return EaseOutBounce(0.0f, d, value * 2.0f - 1.0f) * 0.5f + d * 0.5f + start;
}

float TweenEngine::EaseInBack(float start, float end, float value)
{
    // The bracket is negative until value reaches about 0.63, which pulls the result behind start
    // first: value 0.5 gives about -0.088 of the span.
    return (end - start) * value * value * (kBackOvershootPlusOne * value - kBackOvershoot) + start;
}

float TweenEngine::EaseOutBack(float start, float end, float value)
{
    const float s = value - 1.0f;
    // Mirrors EaseInBack, passing the end before settling: value 0.5 gives about 1.088 of the
    // span.
    return (end - start) * (s * s * (kBackOvershootPlusOne * s + kBackOvershoot) + 1.0f) + start;
}

float TweenEngine::EaseInOutBack(float start, float end, float value)
{
    const float d = end - start;
    float s = value * 2.0f;
    if (s < 1.0f)
        return d / 2.0f * (s * s * (kBackInOutPlusOne * s - kBackInOut)) + start;
    s -= 2.0f;
    return d / 2.0f * (s * s * (kBackInOutPlusOne * s + kBackInOut) + 2.0f) + start;
}

float TweenEngine::EaseInElastic(float start, float end, float value)
{
    // The exact end points are returned directly because the wave does not vanish at value 0: the
    // formula there would be off by about 1/2048 of the span.
    if (value == 0.0f)
        return start;
    if (value == 1.0f)
        return end;
    const float d = end - start;
    const float s = value - 1.0f;
    return start - d * Pow2(10.0f * s) * std::sin((s - kElasticShift) * kTwoPi / kElasticPeriod);
}

float TweenEngine::EaseOutElastic(float start, float end, float value)
{
    if (value == 0.0f)
        return start;
    if (value == 1.0f)
        return end;
    const float d = end - start;
    // The decaying power shrinks the swing around end; at value 1 it would still leave about
    // 1/2048 of the span, which the early return avoids.
    return d * Pow2(-10.0f * value) * std::sin((value - kElasticShift) * kTwoPi / kElasticPeriod) + d + start;
}

float TweenEngine::EaseInOutElastic(float start, float end, float value)
{
    if (value == 0.0f)
        return start;
    const float twice = value * 2.0f;
    if (twice == 2.0f)
        return end;
    const float d = end - start;
    const float s = twice - 1.0f;
    // Shared by both halves. At the middle s is 0 and the wave is -1, so either branch gives half
    // the span and the join has no jump.
    const float wave = std::sin((s - kElasticShift) * kTwoPi / kElasticPeriod);
    if (twice < 1.0f)
        return start - 0.5f * d * Pow2(10.0f * s) * wave;
    return d * Pow2(-10.0f * s) * wave * 0.5f + d + start;
}

EaseCurveFunction TweenEngine::CurveOfKind(int32_t kind)
{
    // The position in this array is the kind number, for example 21 selects EaseOutCirc. Inserting
    // an entry anywhere but the end renumbers the kinds after it.
    static constexpr EaseCurveFunction kCurves[kEaseKindCount] = {
        &EaseLinear,    &EaseSpring,   &EaseInQuad,     &EaseOutQuad,    &EaseInOutQuad,   &EaseInCubic,
        &EaseOutCubic,  &EaseInOutCubic, &EaseInQuart,  &EaseOutQuart,   &EaseInOutQuart,  &EaseInQuint,
        &EaseOutQuint,  &EaseInOutQuint, &EaseInSine,   &EaseOutSine,    &EaseInOutSine,   &EaseInExpo,
        &EaseOutExpo,   &EaseInOutExpo, &EaseInCirc,    &EaseOutCirc,    &EaseInOutCirc,   &EaseInBounce,
        &EaseOutBounce, &EaseInOutBounce, &EaseInBack,  &EaseOutBack,    &EaseInOutBack,   &EaseInElastic,
        &EaseOutElastic, &EaseInOutElastic,
    };
    // Returns null for a number outside the table instead of choosing a substitute, which is left
    // to the caller.
    return kind >= 0 && kind < kEaseKindCount ? kCurves[kind] : nullptr;
}

// Stores a function pointer, so a later change to easeKind has no effect on easeCurve until this
// runs again.
void TweenEngine::ChooseEaseCurve()
{
    EaseCurveFunction curve = CurveOfKind(easeKind);
    // A kind outside the table (the punch requests write 32; callers may box
    // any number) would leave steps that read the curve without one, so the
    // tween could never advance. The default kind's curve stands in; the
    // punch steps never read it.
    easeCurve = curve != nullptr ? curve : CurveOfKind(TweenDefaults::easeKind);
}
} // namespace Game
