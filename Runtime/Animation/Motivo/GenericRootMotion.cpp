/*
 * Samples a clip's motion at its start, its stop, the previous time and the current time, and
 * turns the last two into a frame delta. Motion curves take precedence and are used as sampled;
 * root curves first pass through ProjectRoot and then ApplyLoopBlendComponents, in that order,
 * because the second copies from the already projected start. ClipMotionDelta then works out the
 * movement, and ClipMotionVelocityStep receives it together with the output record.
 */
#include "Runtime/Animation/Motivo/GenericRootMotion.h"

#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// sin(2 pi x) for x in turns, |x| <= 0.25; good to about 1e-6, which keeps
// the offset rotation well inside 1e-4 without a library call.
float SinTurns(float x)
{
    const float x2 = x * x;
    return x * (6.2831855f + x2 * (-41.283184f + x2 * 76.03546f));
}

} // namespace

RootProjection MakeRootProjection(const ClipMuscleConstant& constant, const xform& start0)
{
    // Inverting the start's yaw once here lets ProjectRoot remove the clip's initial heading with
    // one product per transform.
    return RootProjection{start0, float4(QuaternionConjugate(YawProjection(start0.q).Get())),
                          OrientationOffsetRotation(constant.m_OrientationOffsetY)};
}

void ProjectRoot(xform& x, const RootProjection& projection, const ClipMuscleConstant& constant)
{
    x.q = YawProjection(x.q);
    if (constant.m_KeepOriginalPositionY)
        x.t.y -= projection.m_Start0.t.y;
    if (constant.m_KeepOriginalPositionXZ)
    {
        // Subtracted along the clip's own axes: removing the start yaw further down changes the
        // rotation only, not this translation.
        x.t.x -= projection.m_Start0.t.x;
        x.t.z -= projection.m_Start0.t.z;
    }
    // Added whether or not the start height was removed: sampled 1.5, start 1.2 and level 0.1 give
    // 0.4 with the flag and 1.6 without.
    x.t.y += constant.m_Level;
    if (constant.m_KeepOriginalOrientation)
        x.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(x.q.Get(), projection.m_StartYawConjugate.Get())));
    x.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(projection.m_Omega.Get(), x.q.Get())));
    x.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
}

void ApplyLoopBlendComponents(xform& x, const xform& projectedStart, const ClipMuscleConstant& constant)
{
    // A component copied from the start is the same in all the transforms treated this way, so it
    // adds no movement between them.
    if (constant.m_LoopBlendOrientation)
        x.q = projectedStart.q;
    if (constant.m_LoopBlendPositionY)
        x.t.y = projectedStart.t.y;
    if (constant.m_LoopBlendPositionXZ)
    {
        x.t.x = projectedStart.t.x;
        x.t.z = projectedStart.t.z;
    }
}

xform ClipMotionDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const xform& now,
                      const xform& past, xform start, xform stop, const ClipTime& current, const ClipTime& previous)
{
    if (constant.m_LoopTime)
    {
        // Widened: two saturated indexes may lie a whole range apart.
        const int64_t diff = int64_t(current.m_Cycle) - int64_t(previous.m_Cycle);
        // Clamped before narrowing, since the 64-bit distance can exceed what int32_t holds.
        const int32_t crossings = int32_t(std::min<int64_t>(std::llabs(diff), INT32_MAX));
        // The ends trade places when the cycle moved against the sign of the speed: from cycle 2
        // to 1 at speed 1, diff is -1 and they swap. A diff of 0 counts as forward, so a negative
        // speed swaps then too. Both are by-value parameters, so the caller's transforms stay as
        // they were.
        if ((diff < 0) != (input.m_Speed < 0.0f))
            std::swap(start, stop);
        return ComputeLoopDelta(now, past, start, stop, crossings);
    }
    if (input.m_Time != input.m_PreviousTime)
        return XformRigidMul(XformRigidInverse(past), now);
    return xform();
}

float4 OrientationOffsetRotation(float degrees)
{
    // fmod keeps the sign and stays within one turn, so a single correction reaches -pi .. pi: 270
    // degrees becomes -90.
    float angle = std::fmod(degrees * 0.017453292f, kTwoPi);
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    // The limit lies just short of a quarter turn, which keeps the cosine below from reaching 0 at
    // 180 degrees.
    const float half = std::clamp(angle * 0.5f, -1.5707954f, 1.5707954f);
    const float turns = half / kTwoPi;
    // The divisor is the cosine, taken as the sine of the complementary angle. Normalising (0,
    // tan, 0, 1) gives (0, sin, 0, cos): for 90 degrees turns is 0.125, the tangent 1 and the
    // result about (0, 0.707, 0, 0.707).
    const float tangent = SinTurns(turns) / SinTurns(0.25f - std::fabs(turns));
    return float4(QuaternionNormalize(Float4{0.0f, tangent, 0.0f, 1.0f}));
}

void EvaluateGenericRootMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                               MotionOutput& output, ClipMemory& memory)
{
    const bool motionCurves = HasMotionCurves(constant);
    const bool rootCurves = HasRootCurves(constant);
    output.m_Velocity = float4();
    output.m_AngularVelocity = float4();
    output.m_MotionX = xform();
    if (!motionCurves && !rootCurves)
        return;

    const bool negative = input.m_Time < 0.0f;
    const ClipTime previous = ComputeClipMuscleTime(constant, input.m_PreviousTime, input, negative);
    const ClipTime current = ComputeClipMuscleTime(constant, input.m_Time, input, negative);

    xform start, stop, past, now;
    if (motionCurves)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        past = EvaluateMotionX(constant, memory, previous.m_Seconds);
        now = EvaluateMotionX(constant, memory, current.m_Seconds);
    }
    else
    {
        start = GetRootStartX(constant);
        stop = GetRootStopX(constant);
        past = EvaluateRootX(constant, memory, previous.m_Seconds);
        now = EvaluateRootX(constant, memory, current.m_Seconds);
        // Built before the loop overwrites start, because it must keep the start as sampled.
        const RootProjection projection = MakeRootProjection(constant, start);
        for (xform* x : {&start, &stop, &past, &now})
            ProjectRoot(*x, projection, constant);
        for (xform* x : {&stop, &past, &now, &start})
            ApplyLoopBlendComponents(*x, start, constant);
    }

    output.m_MotionX = now;
    output.m_MotionStartX = start;
    output.m_MotionStopX = stop;

    const xform delta = ClipMotionDelta(constant, input, now, past, start, stop, current, previous);
    // rootCurves says only that the clip has root curves; it can be true even when the motion
    // curves supplied the delta.
    ClipMotionVelocityStep(constant, input, delta, rootCurves, output);
}
} // namespace Nuvra::Motivo
