/*
 * Fits a two-segment limb to a target by lengthening it, bending and aiming it, and swivelling it
 * about its own line. The three limb functions measure in globalPose and leave their result in
 * localPose: a joint is turned in global space and its local rotation is then derived from that.
 * Globals are not fully rebuilt afterwards, so a caller chaining the steps has to recompute the
 * chain in between; after LimbStretch even the segment lengths in globalPose are still the old
 * ones. LimbBlendPower gives the curve by which LimbSolve returns the top joint to its earlier
 * rotation.
 */
#include "Runtime/Animation/Motivo/Human/LimbSolve.h"

#include "Runtime/Animation/Motivo/Human/FastTrigonometry.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/Human/Vector3.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
// v without its part along the unit direction a.
float4 Rejection(const float4& v, const float4& a)
{
    const float d = Dot3(v, a);
    return float4(v.x - a.x * d, v.y - a.y * d, v.z - a.z * d, 0.0f);
}

float QuaternionDot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// normalize(from + (to - from) * w), to taken on from's side.
float4 BlendRotation(const float4& from, float4 to, float w)
{
    // q and -q are the same rotation; without the flip the blend could go the long way round or
    // pass near a zero quaternion.
    if (QuaternionDot(from, to) < 0.0f)
        to = float4(-to.x, -to.y, -to.z, -to.w);
    return float4(QuaternionNormalize(Float4{from.x + (to.x - from.x) * w, from.y + (to.y - from.y) * w,
                                             from.z + (to.z - from.z) * w, from.w + (to.w - from.w) * w}));
}

// The turn is multiplied on the left, so it acts about global axes rather than the node's own.
// Descendants keep their old globals until they are recomputed.
void TurnGlobal(SkeletonPose& globalPose, int32_t node, const float4& turn)
{
    float4& q = globalPose.m_X[size_t(node)].q;
    q.Set(QuaternionNormalize(QuaternionMultiply(turn.Get(), q.Get())));
}

float Acos(float s)
{
    return 1.5707964f - FastAsin(s);
}

float Log2(float y)
{
    // The exponent field less 127 is the whole part, and the mantissa bits give m in 0 .. 1. The
    // polynomial is 0 at m = 0 and 1 at m = 1, so results join up across powers of two. A y of 0
    // has no bits set and gives -127, not minus infinity.
    const uint32_t bits = std::bit_cast<uint32_t>(y);
    const float e = float(int32_t((bits >> 23) & 0xFFu) - 127);
    const float m = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u) - 1.0f;
    return e + 1.4379071f * m + m * m * (0.19438113f * m - 0.6322882f);
}

float Exp2(float p)
{
    // p must lie in -127 .. 128, the upper end excluded, because i + 127 goes straight into the
    // exponent field. At -127 that field is 0, so whole and the result are 0.
    const float i = std::floor(p);
    const float f = p - i;
    const float whole = std::bit_cast<float>(uint32_t(int32_t(i) + 127) << 23);
    return (1.0f + 0.6822701f * f + 0.31772992f * f * f) * whole;
}
} // namespace

float LimbBlendPower(float w)
{
    const float y = 1.0f - std::clamp(w, 0.0f, 1.0f);
    // At w = 1 the product is -508; raised to -127 it makes Exp2 return exactly 0. At w = 0.5 it
    // is 4 * -1, giving 0.0625.
    return Exp2(std::max(4.0f * Log2(y), -127.0f));
}

void LimbStretch(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& target,
                 const float& stretch, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    (void)skeleton;
    const float4& topT = globalPose.m_X[size_t(top)].t;
    const float reach = Length3(Sub3(globalPose.m_X[size_t(mid)].t, topT)) +
                        Length3(Sub3(globalPose.m_X[size_t(end)].t, globalPose.m_X[size_t(mid)].t));
    // A limb of no length has no ratio to stretch by.
    if (!(reach > 0.0f) || !(stretch > 0.0f))
        return;
    const float ratio = Length3(Sub3(target, topT)) / reach;
    if (!(ratio > 1.0f - stretch))
        return;
    // k climbs from 0 at a ratio of 1 - stretch to 1 at 1 + stretch, and squaring it makes the
    // lengthening start gently. With stretch 0.1, a ratio of 1 gives k = 0.5 and f = 1.025; a
    // ratio of 1.1 gives f = 1.1, just enough to reach.
    const float k = std::clamp((ratio - (1.0f - stretch)) / (2.0f * stretch), 0.0f, 1.0f);
    const float f = 1.0f + stretch * k * k;
    for (int32_t node : {mid, end})
    {
        float4& t = localPose.m_X[size_t(node)].t;
        t = float4(t.x * f, t.y * f, t.z * f, t.w);
    }
}

void LimbSolve(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const xform& goalX,
               SkeletonPose& localPose, SkeletonPose& globalPose, float weight)
{
    // Both are saved before the mid joint is reset below, since the blends at the end work back to
    // them. At weight 0 the reset is thereby undone.
    const float4 restTop = localPose.m_X[size_t(top)].q;
    const float4 restMid = localPose.m_X[size_t(mid)].q;

    const float4& topT = globalPose.m_X[size_t(top)].t;
    const float a = Length3(Sub3(globalPose.m_X[size_t(mid)].t, topT));
    const float b = Length3(Sub3(globalPose.m_X[size_t(end)].t, globalPose.m_X[size_t(mid)].t));
    // A segment of no length gives no triangle to solve.
    if (!(a * b > 0.0f))
        return;

    // The solve starts from a mid joint with no y muscle and nine tenths of its z muscle; x is
    // kept. The globals down to end must follow, because c and the bend axis are measured from
    // them.
    const float4 m = SkeletonGetDoF(skeleton, localPose, mid);
    SkeletonSetDoF(skeleton, localPose, float4(m.x, 0.0f, 0.9f * m.z, 0.0f), mid);
    SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, end, mid);

    const float4 topP = globalPose.m_X[size_t(top)].t;
    const float4 upper = Sub3(globalPose.m_X[size_t(mid)].t, topP);
    const float4 lower = Sub3(globalPose.m_X[size_t(end)].t, globalPose.m_X[size_t(mid)].t);
    const float c = Length3(Sub3(globalPose.m_X[size_t(end)].t, topP));
    const float d = Length3(Sub3(goalX.t, topP));
    // Law of cosines for the angle inside the mid joint. With a = b = 1, c = 1.4142 and d = 1 the
    // cosines are 0 and 0.5, so delta is 90 - 60 = 30 degrees of extra bend. The clamp turns a
    // goal out of reach into a straight limb, and one too near into a fully folded limb.
    const float cosNow = std::clamp((a * a + b * b - c * c) / (a * b) / 2.0f, -1.0f, 1.0f);
    const float cosGoal = std::clamp((a * a + b * b - d * d) / (a * b) / 2.0f, -1.0f, 1.0f);
    const float delta = Acos(cosNow) - Acos(cosGoal);

    float4 axis = Cross3(upper, lower);
    // A straight limb has no bend plane: bend about an axis fixed by the
    // upper segment alone, so the result is repeatable and never NaN.
    if (!(Length3(axis) > 1e-6f * a * b))
        axis = FixedPerpendicular(upper);
    const float axisLength = Length3(axis);
    const SinCos half = FastSinCos(delta * 0.5f);
    const float s = half.m_Sin / axisLength;
    TurnGlobal(globalPose, mid, float4(axis.x * s, axis.y * s, axis.z * s, half.m_Cos));
    SkeletonPoseComputeLocalNodes(skeleton, globalPose, localPose, mid, mid);
    localPose.m_X[size_t(mid)].q = BlendRotation(restMid, localPose.m_X[size_t(mid)].q, weight);

    // The top joint is aimed after the mid blend, so that it points the end actually obtained, at
    // partial weight too, toward the goal.
    SkeletonPoseComputeGlobalNode(skeleton, localPose, globalPose, end, mid);
    TurnGlobal(globalPose, top, ShortestArc(Sub3(globalPose.m_X[size_t(end)].t, topP), Sub3(goalX.t, topP)));
    SkeletonPoseComputeLocalNodes(skeleton, globalPose, localPose, top, top);

    // The top joint follows the goal much sooner than the mid joint: at weight 0.5 it gives back
    // just 0.0625 of its turn. This blend goes to localPose alone; globalPose keeps the full aim.
    const float k = LimbBlendPower(weight);
    localPose.m_X[size_t(top)].q = BlendRotation(localPose.m_X[size_t(top)].q, restTop, k);
}

void LimbHintSolve(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& hint,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float tolerance)
{
    const float4 topT = globalPose.m_X[size_t(top)].t;
    const float4 midT = globalPose.m_X[size_t(mid)].t;
    const float4 endT = globalPose.m_X[size_t(end)].t;
    const float4 limb = Sub3(endT, topT);
    const float l = Length3(limb);
    if (!(l > 0.0f))
        return;
    const float4 along(limb.x / l, limb.y / l, limb.z / l, 0.0f);
    // bend and toward are both perpendicular to the line from top to end, so unless they are
    // opposite the arc between them turns about that line and leaves the end in place.
    const float4 bend = Rejection(Sub3(midT, topT), along);
    const float k0 = Length3(bend);
    if (!(k0 > 0.0f))
        return;
    const float4 toward = Rejection(Sub3(hint, topT), along);
    if (!(Length3(toward) > 0.0f))
        return;
    const float e = (Length3(Sub3(midT, topT)) + Length3(Sub3(endT, midT))) * tolerance;
    if (!(k0 > e))
        return;
    // The hint fades in as the bend grows from e to 2e, which avoids a jump when a nearly straight
    // limb has no clear bend direction. For a limb of length 1 and tolerance 0.05, a bend of 0.075
    // gets half the weight. A tolerance of 0 takes the first branch and never divides by e.
    const float k = k0 > 2.0f * e ? weight : weight * (1.0f - (2.0f * e - k0) / e);
    TurnGlobal(globalPose, top, WeightedRotation(ShortestArc(bend, toward), k));
    SkeletonPoseComputeLocalNodes(skeleton, globalPose, localPose, top, top);
}
} // namespace Nuvra::Motivo
