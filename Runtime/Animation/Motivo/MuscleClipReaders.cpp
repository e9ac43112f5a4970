/*
 * Assembles transforms from groups of seven consecutive entries in the clip's index array, and
 * maps normalized time to clip seconds. Each public reader only picks the start of its group;
 * EvaluateGroup samples the curves at a time, while StoredGroup takes the saved start or stop
 * values without sampling. Both fill gaps with the component defaults and finish in MakeXform.
 */
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
// Defaults of T.x .. Q.w for a curve the clip lacks.
constexpr float kComponentDefaults[kCurvesPerTransform] = {0, 0, 0, 0, 0, 0, 1};

xform MakeXform(const float (&c)[kCurvesPerTransform])
{
    xform x;
    x.t = float4(c[0], c[1], c[2], 0.0f);
    const float lengthSquared = c[3] * c[3] + c[4] * c[4] + c[5] * c[5] + c[6] * c[6];
    // All four rotation curves at 0 give no direction: keep the identity
    // rather than spread NaN into every later pose.
    if (lengthSquared > 0.0f)
    {
        // Interpolated or stored components need not have unit length: (0, 0, 0, 2) has a squared
        // length of 4, so scaling by 0.5 gives (0, 0, 0, 1).
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        x.q = float4(c[3] * inverse, c[4] * inverse, c[5] * inverse, c[6] * inverse);
    }
    return x;
}

xform EvaluateGroup(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t start, float time)
{
    float components[kCurvesPerTransform];
    const Clip* clip = constant.m_Clip.Get();
    for (int32_t i = 0; i < kCurvesPerTransform; ++i)
    {
        const int32_t curve = constant.m_IndexArray[size_t(start + i)];
        // With no clip the whole group takes its defaults, which gives the identity transform.
        components[i] = (curve == -1 || clip == nullptr) ? kComponentDefaults[i]
                                                          : EvaluateClipCurve(*clip, time, memory, uint32_t(curve));
    }
    return MakeXform(components);
}

xform StoredGroup(const ClipMuscleConstant& constant, int32_t start, bool stop)
{
    float components[kCurvesPerTransform];
    for (int32_t i = 0; i < kCurvesPerTransform; ++i)
    {
        const int32_t curve = constant.m_IndexArray[size_t(start + i)];
        // An index the delta array does not hold reads as missing.
        if (curve < 0 || uint32_t(curve) >= constant.m_ValueArrayDelta.m_Count)
            components[i] = kComponentDefaults[i];
        else
            components[i] = stop ? constant.m_ValueArrayDelta[uint32_t(curve)].m_Stop
                                 : constant.m_ValueArrayDelta[uint32_t(curve)].m_Start;
    }
    return MakeXform(components);
}
} // namespace

xform EvaluateMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return EvaluateGroup(constant, memory, kMotionCurveStart, time);
}

xform EvaluateRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return EvaluateGroup(constant, memory, kRootCurveStart, time);
}

xform EvaluateGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t goal, float time)
{
    if (goal < 0 || goal >= kGoalCount)
        return xform();
    // Goals lie one after another, seven entries each, so goal 2 starts 14 entries after
    // kGoalCurveStart.
    return EvaluateGroup(constant, memory, kGoalCurveStart + kCurvesPerTransform * goal, time);
}

xform GetMotionStartX(const ClipMuscleConstant& constant)
{
    return StoredGroup(constant, kMotionCurveStart, false);
}

xform GetMotionStopX(const ClipMuscleConstant& constant)
{
    return StoredGroup(constant, kMotionCurveStart, true);
}

xform GetRootStartX(const ClipMuscleConstant& constant)
{
    return StoredGroup(constant, kRootCurveStart, false);
}

xform GetRootStopX(const ClipMuscleConstant& constant)
{
    return StoredGroup(constant, kRootCurveStart, true);
}

float ComputeClipTime(bool loop, float t, float start, float stop, float offset, float speed, bool negative,
                      float& normalized, float& cycles)
{
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    float whole = 0.0f;
    // modf truncates towards zero and keeps the sign, so 2.25 gives 2 cycles and 0.25, while -0.25
    // gives 0 cycles and -0.25. The offset affects the position only when looping, but cycles is
    // written either way.
    const float fraction = std::modf(t + offset, &whole);
    cycles = whole;
    float n = loop ? fraction : clamped;
    // Lifts a negative fraction into the clip: t = -0.25 with no offset becomes 0.75, or 1.5
    // seconds in a clip from 0 to 2.
    if (loop && negative)
        n += 1.0f;
    // The sign bit is tested, so a speed of -0.0 also mirrors; 0.75 becomes 0.25.
    if (std::signbit(speed))
        n = 1.0f - n;
    normalized = n;
    return start + (stop - start) * n;
}
} // namespace Nuvra::Motivo
