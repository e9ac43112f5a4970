/*
 * Measures how far a clip moves between two times and turns that movement into velocities. Cycle
 * indexes come from ComputeClipMuscleTime, ComputeLoopDelta carries the motion over n loop
 * boundaries with the help of XformPow, and ClipMotionVelocityStep writes the delta to a
 * MotionOutput. Deltas start from the inverse of the previous transform, so they are expressed in
 * that transform's space. No state is held here: callers pass in the output and clip memory.
 */
#include "Runtime/Animation/Motivo/ClipMotion.h"

#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <cmath>
#include <limits>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
Float4 WithW(Float4 v, float w)
{
    v[3] = w;
    return v;
}

constexpr float4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};

// Above this many copies a cycle delta is composed by repeated squaring:
// the plain product of millions of copies would stall the frame, while the
// few crossings of an ordinary frame keep the plain product's rounding.
constexpr int32_t kPlainPowLimit = 16;

// Converting NaN or an out-of-range float to int32_t is undefined, so those cases return before
// the cast. The bound is 2^31 because a float cannot hold 2^31 - 1. In range, the cast truncates
// toward zero: -1.5 gives -1.
int32_t SaturatedCycle(float cycles)
{
    if (std::isnan(cycles))
        return 0;
    if (cycles >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (cycles <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(cycles);
}
} // namespace

// Applies b first, then a. Scales are ignored and the result has unit scale; renormalizing keeps
// rounding from building up over long products.
xform XformRigidMul(const xform& a, const xform& b)
{
    xform r;
    const Float4 aq = a.q.Get();
    r.t.Set(WithW(a.t.Get() + QuaternionRotate(aq, b.t.Get()), 0.0f));
    r.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(aq, b.q.Get())));
    r.s = kUnitScale;
    return r;
}

// The conjugate inverts a rotation only while a.q has unit length.
xform XformRigidInverse(const xform& a)
{
    xform r;
    const Float4 q = QuaternionConjugate(a.q.Get());
    r.q.Set(q);
    r.t.Set(WithW(QuaternionRotate(q, -a.t.Get()), 0.0f));
    r.s = kUnitScale;
    return r;
}

xform XformFullInverse(const xform& a)
{
    xform r;
    // The w lane is no scale, so its quotient is replaced by 1.
    const Float4 s = WithW(MathSimd::Splat(1.0f) / a.s.Get(), 1.0f);
    const Float4 q = QuaternionConjugate(a.q.Get());
    r.s.Set(s);
    r.q.Set(q);
    r.t.Set(WithW(s * QuaternionRotate(q, -a.t.Get()), 0.0f));
    return r;
}

// Dropping x and z leaves a shorter quaternion, hence the normalization: y 0.3 and w 0.4 become
// 0.6 and 0.8.
float4 YawProjection(const float4& q)
{
    return float4(QuaternionNormalizeOrIdentity(Float4{0.0f, q.y, 0.0f, q.w}));
}

ClipTime ComputeClipMuscleTime(const ClipMuscleConstant& constant, float u, const ClipMuscleInput& input,
                               bool negative)
{
    float cycles = 0.0f;
    ClipTime result;
    result.m_Seconds = ComputeClipTime(constant.m_LoopTime, u, constant.m_StartTime, constant.m_StopTime,
                                       constant.m_CycleOffset + input.m_CycleOffset, input.m_Speed, negative,
                                       result.m_Fraction, cycles);
    result.m_Cycle = SaturatedCycle(cycles);
    return result;
}

xform XformPow(const xform& x, int32_t n)
{
    if (n < 1)
        return xform();
    // A single copy keeps its scale; two or more come out with unit scale.
    if (n == 1)
        return x;
    if (n <= kPlainPowLimit)
    {
        xform r = x;
        for (int32_t i = 1; i < n; ++i)
            r = XformRigidMul(r, x);
        return r;
    }
    // Copies of one transform commute, so squaring composes the same motion.
    xform result;
    xform base = x;
    base.s = kUnitScale;
    uint32_t remaining = uint32_t(n);
    // Each set bit of n multiplies in the matching square: 20 is 16 + 4, so x^4 and x^16 are
    // combined after four squarings instead of 19 products.
    while (remaining != 0)
    {
        if ((remaining & 1u) != 0)
            result = XformRigidMul(result, base);
        remaining >>= 1;
        if (remaining != 0)
            base = XformRigidMul(base, base);
    }
    return result;
}

// Crossing boundaries, the path runs from previous to stop, through n - 1 whole cycles, then from
// start to current. With translation along one axis, start 0, stop 10, previous 9 and current 2, n
// = 1 gives 1 + 2 = 3 and n = 3 gives 1 + 20 + 2 = 23.
xform ComputeLoopDelta(const xform& current, const xform& previous, const xform& start, const xform& stop,
                       int32_t n)
{
    const xform previousInverse = XformRigidInverse(previous);
    if (n <= 0)
        return XformRigidMul(previousInverse, current);
    const xform startInverse = XformRigidInverse(start);
    xform toStop = XformRigidMul(previousInverse, stop);
    if (n >= 2)
        toStop = XformRigidMul(toStop, XformPow(XformRigidMul(startInverse, stop), n - 1));
    return XformRigidMul(XformRigidMul(toStop, startInverse), current);
}

void ClipMotionVelocityStep(const ClipMuscleConstant& constant, const ClipMuscleInput& input, xform d,
                            bool constrained, MotionOutput& output)
{
    // Dividing by w gives half-angle tangents, equal for q and -q. The substitute keeps a half
    // turn, where w is 0, from dividing by zero.
    const float w = d.q.w == 0.0f ? 1e-6f : d.q.w;
    float vx = d.q.x / w;
    float vy = d.q.y / w;
    float vz = d.q.z / w;
    if (constrained)
    {
        vx = 0.0f;
        vz = 0.0f;
        if (constant.m_LoopBlendPositionY)
            d.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
        {
            d.t.x = 0.0f;
            d.t.z = 0.0f;
        }
        if (constant.m_LoopBlendOrientation)
            vy = 0.0f;
    }
    const float4 rho(QuaternionNormalize(Float4{vx, vy, vz, 1.0f}));
    // Normalized time step times clip length over speed: from 0.5 to 0.6 in a 2 second clip at
    // speed 2 is 0.1 seconds. Speed 0 gives 0 instead of a division by zero.
    output.m_DeltaTime = input.m_Speed == 0.0f ? 0.0f
                                               : (input.m_Time - input.m_PreviousTime) *
                                                     (constant.m_StopTime - constant.m_StartTime) /
                                                     std::fabs(input.m_Speed);
    MotionOutputSetVelocity(output, d.t);
    MotionOutputSetAngularVelocity(output, rho);
}

void SamplePreviousMotionTransforms(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                    MotionOutput& output, ClipMemory& memory)
{
    // One time serves all four samples, so they describe the same instant.
    const float time = ComputeClipMuscleTime(constant, input.m_PreviousTime, input, input.m_Time < 0.0f).m_Seconds;
    output.m_AuxX = EvaluateMotionX(constant, memory, time);
    output.m_RootX = EvaluateRootX(constant, memory, time);
    output.m_LeftFootX = EvaluateGoalX(constant, memory, 0, time);
    output.m_RightFootX = EvaluateGoalX(constant, memory, 1, time);
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    for (int32_t slot = kRootCurveStart; slot < kRootCurveStart + kCurvesPerTransform; ++slot)
    {
        if (constant.m_IndexArray[size_t(slot)] != -1)
            return true;
    }
    return false;
}

int32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip == nullptr ? 0 : int32_t(GetClipCurveCount(*clip));
}
} // namespace Nuvra::Motivo
