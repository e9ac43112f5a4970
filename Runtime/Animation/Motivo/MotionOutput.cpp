/*
 * Combines the motion of several animation inputs and converts between velocities and per-step
 * deltas. The two flags and the mask become a list of member pointers, which copy, add, normalise
 * and blend all walk, so one accumulation needs the same flags and mask in every call. It runs
 * from clear through weighted adds to normalise, because the sums start from zero quaternions and
 * regain unit length only at the end. Blending needs no such bracket. The conversions depend on
 * m_DeltaTime, which the combining functions leave alone.
 */
#include "Runtime/Animation/Motivo/MotionOutput.h"

#include "Runtime/Animation/Motivo/XformMath.h"

#include <cmath>
#include <initializer_list>
#include <xmmintrin.h>

namespace Nuvra::Motivo
{
using MathSimd::Float4;
using MathSimd::Splat;

namespace
{
const xform kIdentityX;

float Dot4(Float4 a, Float4 b)
{
    const Float4 product = a * b;
    return (product[0] + product[1]) + (product[2] + product[3]);
}

// |v| of the x, y, z lanes by the refined reciprocal square root estimate
// (lengthSquared times its reciprocal root); 0 for a zero vector.
float Length3(Float4 v)
{
    const Float4 squares = v * v;
    const float lengthSquared = (squares[0] + squares[1]) + squares[2];
    // The negated test also sends NaN to 0, and it keeps a zero away from the estimate, whose
    // reciprocal root would be infinite.
    if (!(lengthSquared > 0.0f))
        return 0.0f;
    float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(lengthSquared)));
    // The hardware estimate holds only about 12 bits; each Newton-Raphson step roughly doubles
    // that, so two come close to float precision.
    for (int step = 0; step < 2; ++step)
        estimate = estimate * (1.5f - 0.5f * lengthSquared * estimate * estimate);
    return lengthSquared * estimate;
}

Float4 WithW(Float4 v, float w)
{
    v[3] = w;
    return v;
}

// One quarter-turn polynomial for sine and cosine, in turns.
float TurnsPolynomial(float y)
{
    // The distance to the nearest whole turn folds y into an r between -0.25 and 0.25, where the
    // odd polynomial approximates the sine of r turns, which is the cosine of y turns. At y = 0, r
    // is 0.25 and the result about 0.25 * 4 = 1; at y = 0.25 both are 0.
    const float r = 0.25f - std::fabs(y - std::nearbyint(y));
    const float r2 = r * r;
    return r * (6.2831855f - 41.283184f * r2 + 76.03546f * r2 * r2);
}

// Approximates the arcsine for s from 0 to 1. Rounding can push the length of a unit quaternion's
// vector part just above 1, so rest is held at 0 to keep the square root from giving NaN.
float FastAsin(float s)
{
    const float rest = 1.0f - s;
    return 1.57046f - std::sqrt(rest > 0.0f ? rest : 0.0f) * (1.57046f - 0.202755f * s + 0.0472596f * s * s);
}

// Decides whether the velocities and the gravity weight take part. Root motion alone is enough;
// without it a humanoid needs the mask's root bit.
bool MotionFieldsLive(bool rootMotion, bool humanoid, const HumanPoseMask& mask)
{
    return rootMotion || (humanoid && HumanPoseMaskBit(mask, kHumanPoseMaskRootBit));
}

// The live transforms of the output, in the order every combining
// operation handles them; count of them filled in.
struct LiveTransforms
{
    // Seven slots fit the largest case: three motion transforms, root and body, and two feet.
    // Collecting a further transform means enlarging this array.
    xform MotionOutput::* m_Fields[7];
    uint32_t m_Count = 0;
};

// The entries are member pointers, so one list addresses the matching fields of source and
// destination. m_AuxX is not listed and stays untouched by the operations that use the list.
LiveTransforms CollectLiveTransforms(bool rootMotion, bool humanoid, const HumanPoseMask& mask)
{
    LiveTransforms live;
    if (rootMotion)
    {
        live.m_Fields[live.m_Count++] = &MotionOutput::m_MotionX;
        live.m_Fields[live.m_Count++] = &MotionOutput::m_MotionStartX;
        live.m_Fields[live.m_Count++] = &MotionOutput::m_MotionStopX;
    }
    if (!humanoid)
        return live;
    if (HumanPoseMaskBit(mask, kHumanPoseMaskRootBit))
    {
        live.m_Fields[live.m_Count++] = &MotionOutput::m_RootX;
        live.m_Fields[live.m_Count++] = &MotionOutput::m_BodyX;
    }
    if (HumanPoseMaskBit(mask, kHumanPoseMaskLeftFootBit))
        live.m_Fields[live.m_Count++] = &MotionOutput::m_LeftFootX;
    if (HumanPoseMaskBit(mask, kHumanPoseMaskRightFootBit))
        live.m_Fields[live.m_Count++] = &MotionOutput::m_RightFootX;
    return live;
}

Float4 Lerp(Float4 a, Float4 b, float w)
{
    return a + Splat(w) * (b - a);
}

float Lerp(float a, float b, float w)
{
    return a + w * (b - a);
}

Float4 Max4(Float4 a, Float4 b)
{
    return Float4{a[0] > b[0] ? a[0] : b[0], a[1] > b[1] ? a[1] : b[1], a[2] > b[2] ? a[2] : b[2],
                  a[3] > b[3] ? a[3] : b[3]};
}
} // namespace

void MotionOutputReset(MotionOutput& out)
{
    out.m_DeltaTime = 0.0f;
    out.m_Velocity = float4();
    out.m_AngularVelocity = float4();
    out.m_GravityWeight = 0.0f;
    out.m_HorizontalWeight = 0.0f;
    for (xform MotionOutput::* field : {&MotionOutput::m_MotionX, &MotionOutput::m_MotionStartX,
                                        &MotionOutput::m_MotionStopX, &MotionOutput::m_RootX,
                                        &MotionOutput::m_LeftFootX, &MotionOutput::m_RightFootX,
                                        &MotionOutput::m_BodyX})
        out.*field = kIdentityX;
}

void MotionOutputClear(MotionOutput& out)
{
    out.m_Velocity = float4();
    out.m_AngularVelocity = float4();
    xform zero;
    // A default xform holds the identity rotation, which would count in the sum like an extra
    // input of weight 1; a zero quaternion adds nothing.
    zero.q = float4();
    for (xform MotionOutput::* field : {&MotionOutput::m_MotionX, &MotionOutput::m_MotionStartX,
                                        &MotionOutput::m_MotionStopX, &MotionOutput::m_RootX,
                                        &MotionOutput::m_LeftFootX, &MotionOutput::m_RightFootX,
                                        &MotionOutput::m_BodyX})
        out.*field = zero;
    out.m_GravityWeight = 0.0f;
    out.m_HorizontalWeight = 0.0f;
    out.m_PeakSpeeds = float4();
}

// Overwrites only the live fields and leaves the rest of dst as it was, including its m_DeltaTime.
// The three motion transforms need rootMotion, root and body need humanoid with the root bit, and
// each foot needs humanoid with its own bit.
void MotionOutputCopy(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool humanoid,
                      const HumanPoseMask& mask)
{
    if (MotionFieldsLive(rootMotion, humanoid, mask))
    {
        dst.m_Velocity = src.m_Velocity;
        dst.m_AngularVelocity = src.m_AngularVelocity;
        dst.m_GravityWeight = src.m_GravityWeight;
    }
    const LiveTransforms live = CollectLiveTransforms(rootMotion, humanoid, mask);
    for (uint32_t i = 0; i < live.m_Count; ++i)
        dst.*live.m_Fields[i] = src.*live.m_Fields[i];
    if (!humanoid)
        return;
    // These two follow the humanoid flag alone, whatever the mask holds.
    dst.m_HorizontalWeight = src.m_HorizontalWeight;
    dst.m_PeakSpeeds = src.m_PeakSpeeds;
}

void MotionOutputAddWeighted(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool humanoid,
                             const HumanPoseMask& mask, float w)
{
    const Float4 weight = Splat(w);
    if (MotionFieldsLive(rootMotion, humanoid, mask))
    {
        dst.m_Velocity.Set(dst.m_Velocity.Get() + weight * src.m_Velocity.Get());
        dst.m_AngularVelocity.Set(dst.m_AngularVelocity.Get() + weight * src.m_AngularVelocity.Get());
        dst.m_GravityWeight += w * src.m_GravityWeight;
    }
    const LiveTransforms live = CollectLiveTransforms(rootMotion, humanoid, mask);
    for (uint32_t i = 0; i < live.m_Count; ++i)
    {
        xform& to = dst.*live.m_Fields[i];
        const xform& from = src.*live.m_Fields[i];
        to.t.Set(to.t.Get() + weight * from.t.Get());
        // q and -q are one rotation: the source joins the accumulated
        // hemisphere, so opposite signs add up instead of cancelling.
        const Float4 q = from.q.Get();
        // Against a freshly cleared rotation the dot product is 0, so the first input keeps its
        // sign and sets the hemisphere for those that follow.
        const Float4 aligned = Dot4(q, to.q.Get()) < 0.0f ? -q : q;
        to.q.Set(to.q.Get() + weight * aligned);
    }
    if (!humanoid)
        return;
    dst.m_HorizontalWeight += w * src.m_HorizontalWeight;
    // The maximum ignores w, so an input with a small weight can still set the peak.
    dst.m_PeakSpeeds.Set(Max4(dst.m_PeakSpeeds.Get(), src.m_PeakSpeeds.Get()));
}

void MotionOutputNormalize(MotionOutput& out, bool rootMotion, bool humanoid, const HumanPoseMask& mask,
                           float total)
{
    // Dividing turns the weighted sum into an average: 0.3 * 1 + 0.3 * 0.5 = 0.45 with a total of
    // 0.6 gives 0.75. The velocities are not divided and stay weighted sums.
    if (MotionFieldsLive(rootMotion, humanoid, mask) && total > 0.0f)
        out.m_GravityWeight /= total;
    float missing = 1.0f - total;
    // A total of 0.6 leaves 0.4 to add to the w of each rotation, pulling it towards identity; a
    // total above 1 leaves nothing to add.
    missing = missing < 0.0f ? 0.0f : (missing > 1.0f ? 1.0f : missing);
    const Float4 fill{0.0f, 0.0f, 0.0f, missing};
    const LiveTransforms live = CollectLiveTransforms(rootMotion, humanoid, mask);
    for (uint32_t i = 0; i < live.m_Count; ++i)
    {
        xform& x = out.*live.m_Fields[i];
        x.q.Set(QuaternionNormalizeOrIdentity(x.q.Get() + fill));
    }
    if (humanoid && total > 0.0f)
        out.m_HorizontalWeight /= total;
}

void MotionOutputBlend(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool humanoid,
                       const HumanPoseMask& mask, float w)
{
    // Unlike the path below, the copy replaces the peak speeds instead of keeping the larger ones.
    if (!(w < 1.0f))
    {
        MotionOutputCopy(dst, src, rootMotion, humanoid, mask);
        return;
    }
    if (MotionFieldsLive(rootMotion, humanoid, mask))
    {
        dst.m_Velocity.Set(Lerp(dst.m_Velocity.Get(), src.m_Velocity.Get(), w));
        dst.m_AngularVelocity.Set(Lerp(dst.m_AngularVelocity.Get(), src.m_AngularVelocity.Get(), w));
        dst.m_GravityWeight = Lerp(dst.m_GravityWeight, src.m_GravityWeight, w);
    }
    const LiveTransforms live = CollectLiveTransforms(rootMotion, humanoid, mask);
    for (uint32_t i = 0; i < live.m_Count; ++i)
    {
        xform& to = dst.*live.m_Fields[i];
        const xform& from = src.*live.m_Fields[i];
        to.t.Set(Lerp(to.t.Get(), from.t.Get(), w));
        // Scale is interpolated here, whereas the weighted add leaves the scale of dst as it is.
        to.s.Set(Lerp(to.s.Get(), from.s.Get(), w));
        const Float4 base = to.q.Get();
        const Float4 q = from.q.Get();
        const Float4 aligned = Dot4(base, q) < 0.0f ? -q : q;
        // A straight mix of two unit quaternions falls short of unit length, for example about
        // 0.707 at w = 0.5 when they are orthogonal, so it has to be normalised.
        to.q.Set(QuaternionNormalizeOrIdentity(base + Splat(w) * (aligned - base)));
    }
    if (!humanoid)
        return;
    dst.m_HorizontalWeight = Lerp(dst.m_HorizontalWeight, src.m_HorizontalWeight, w);
    dst.m_PeakSpeeds.Set(Max4(dst.m_PeakSpeeds.Get(), src.m_PeakSpeeds.Get()));
}

float4 MotionOutputGetDeltaPosition(const MotionOutput& out)
{
    return float4(WithW(out.m_Velocity.Get() * Splat(out.m_DeltaTime), 0.0f));
}

float4 MotionOutputGetDeltaRotation(const MotionOutput& out)
{
    const Float4 v = out.m_AngularVelocity.Get() * Splat(out.m_DeltaTime);
    const float angle = Length3(v);
    // Leaving early avoids dividing by a zero angle below.
    if (angle == 0.0f)
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    // Half the angle, in turns.
    constexpr float kInverseFourPi = 0.07957747f;
    // For an angle of pi, x is 0.25: the sine is the polynomial at 0, about 1, and the cosine the
    // polynomial at 0.25, which is 0, so a half turn gives the axis with w 0.
    const float x = angle * kInverseFourPi;
    const float sine = TurnsPolynomial(x - 0.25f);
    const float cosine = TurnsPolynomial(x);
    return float4(WithW(v * Splat(sine / angle), cosine));
}

xform MotionOutputGetDeltaX(const MotionOutput& out)
{
    xform delta;
    delta.t = MotionOutputGetDeltaPosition(out);
    delta.q = MotionOutputGetDeltaRotation(out);
    return delta;
}

// Inverse of MotionOutputGetDeltaPosition: a move of 1 in 0.5 seconds is stored as 2 per second.
// m_DeltaTime has to be set first.
void MotionOutputSetVelocity(MotionOutput& out, const float4& deltaT)
{
    out.m_Velocity = out.m_DeltaTime == 0.0f ? float4()
                                              : float4(WithW(deltaT.Get() / Splat(out.m_DeltaTime), 0.0f));
}

void MotionOutputSetAngularVelocity(MotionOutput& out, const float4& deltaQ)
{
    const Float4 q = QuaternionNormalizeOrIdentity(deltaQ.Get());
    // For a unit quaternion this length is the sine of half the angle, so twice its arcsine is the
    // angle, and dividing by s makes the axis unit length. A quarter turn about z, (0, 0, 0.7071,
    // 0.7071), gives about 1.571 on z.
    const float s = Length3(q);
    // The sign of w is not consulted: more than half a turn gives its
    // complement about the same axis.
    const Float4 rotation = s == 0.0f ? Float4{0.0f, 0.0f, 0.0f, 0.0f}
                                      : WithW(q, 0.0f) * Splat(2.0f * FastAsin(s) / s);
    out.m_AngularVelocity =
        out.m_DeltaTime == 0.0f ? float4() : float4(WithW(rotation / Splat(out.m_DeltaTime), 0.0f));
}

// The scale of deltaX is ignored, since the velocities have no place for it.
void MotionOutputSetVelocities(MotionOutput& out, const xform& deltaX)
{
    MotionOutputSetVelocity(out, deltaX.t);
    MotionOutputSetAngularVelocity(out, deltaX.q);
}
} // namespace Nuvra::Motivo
