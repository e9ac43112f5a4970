/*
 * Samples a humanoid clip, finds the motion transform that carries the body, and expresses pose,
 * feet and target relative to it. The start, stop, past and current motions come first, since the
 * loop correction, the target and the velocity step are all built from them. MotionOutput is read
 * as well as written: it arrives with the previous body, feet and motion, which must be consumed
 * before the new values replace them. Everything is computed unmirrored apart from the target,
 * which is mirrored on its own; the pose, velocities and feet are mirrored at the end.
 */
#include "Runtime/Animation/Motivo/Human/HumanClipEvaluation.h"

#include "Runtime/Animation/Motivo/GenericRootMotion.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseFromCurves.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
// Target index 0 is the motion transform, 1 the body, and 2 to 5 the four goals, so index 4 means
// goal 2.
constexpr int32_t kBodyTarget = 1;
constexpr int32_t kFirstGoalTarget = 2;
constexpr int32_t kLastTarget = 5;

// The curves of one clip time, read through the sampler.
class SampledCurves final : public HumanCurveSource
{
public:
    SampledCurves(HumanClipSampler& sampler, float time, uint32_t count)
        : m_Sampler(sampler), m_Time(time), m_Count(count)
    {
    }
    bool Read(uint32_t curve, float& value) const override
    {
        // A curve past the count is reported as absent and leaves value untouched.
        if (curve >= m_Count)
            return false;
        value = m_Sampler.Curve(curve, m_Time);
        return true;
    }

private:
    HumanClipSampler& m_Sampler;
    float m_Time;
    uint32_t m_Count;
};

// x scaled by f: translation f x.t, rotation reduced towards the identity,
// scale 1.
xform WeightX(const xform& x, float f)
{
    xform r;
    r.t = float4(f * x.t.x, f * x.t.y, f * x.t.z, 0.0f);
    r.q = WeightedRotation(x.q, f);
    return r;
}

xform RigidMul(const xform& a, const xform& b)
{
    return XformRigidMul(a, b);
}

xform RigidMul(const xform& a, const xform& b, const xform& c)
{
    return XformRigidMul(XformRigidMul(a, b), c);
}

// All three transforms must be in the same space. Heights of 1.0, 0.1 and 0.05 give 0.05.
float LowestHeight(const xform& body, const xform& leftFoot, const xform& rightFoot)
{
    return std::min({body.t.y, leftFoot.t.y, rightFoot.t.y});
}

int32_t CycleDifference(int32_t later, int32_t earlier)
{
    // Subtracting in 64 bits and clamping avoids signed overflow for cycles far apart, such as
    // INT32_MAX and -1.
    const int64_t n = int64_t(later) - int64_t(earlier);
    return int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// The linear and angular speed of a foot from previous to current over dt.
void FootSpeeds(const xform& previous, const xform& current, float dt, float& linear, float& angular)
{
    const float dx = current.t.x - previous.t.x;
    const float dy = current.t.y - previous.t.y;
    const float dz = current.t.z - previous.t.z;
    // Callers must make sure dt is not zero.
    linear = std::sqrt(dx * dx + dy * dy + dz * dz) / dt;
    const float4 d(QuaternionMultiply(QuaternionConjugate(previous.q.Get()), current.q.Get()));
    // Dividing by w also makes a quaternion and its negative give the same angles; a zero w is
    // nudged so the division stays finite.
    const float w = d.w == 0.0f ? 1e-6f : d.w;
    // Each axis is measured on its own in radians. For a 90 degree turn about x, d.x / w is 1, its
    // arctangent is 45 degrees, and doubling gives 90.
    const float ax = 2.0f * std::atan(d.x / w);
    const float ay = 2.0f * std::atan(d.y / w);
    const float az = 2.0f * std::atan(d.z / w);
    angular = std::sqrt(ax * ax + ay * ay + az * az) / dt;
}
} // namespace

xform ClipMemorySampler::Motion(float time)
{
    return EvaluateMotionX(m_Constant, m_Memory, time);
}

xform ClipMemorySampler::Root(float time)
{
    return EvaluateRootX(m_Constant, m_Memory, time);
}

xform ClipMemorySampler::Goal(int32_t goal, float time)
{
    return EvaluateGoalX(m_Constant, m_Memory, goal, time);
}

float ClipMemorySampler::Curve(uint32_t curve, float time)
{
    const Clip* clip = m_Constant.m_Clip.Get();
    // With no clip, each curve reads as zero.
    return clip == nullptr ? 0.0f : EvaluateClipCurve(*clip, time, m_Memory, curve);
}

void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& motion,
                       HumanPose& pose, HumanClipSampler& sampler)
{
    const bool negative = input.m_Time < 0.0f;
    const ClipTime current = ComputeClipMuscleTime(constant, input.m_Time, input, negative);
    // The sign flag comes from the current time and is used for the previous time too, so both are
    // converted under the same rule even when they straddle zero.
    const ClipTime previous = ComputeClipMuscleTime(constant, input.m_PreviousTime, input, negative);
    const bool loopBlend = constant.m_LoopTime && constant.m_LoopBlend;
    // Two mirror settings cancel: a mirrored clip played with a mirrored input comes out
    // unmirrored.
    const bool mirror = constant.m_Mirror != input.m_Mirror;
    const bool motionCurves = HasMotionCurves(constant);
    const bool heightFromFeet = constant.m_HeightFromFeet;
    const HumanPose& delta = constant.m_DeltaPose;

    // A negative curve count is raised to zero before the cast, which would otherwise turn it into
    // a huge limit.
    HumanPoseFromCurveSource(
        constant, SampledCurves(sampler, current.m_Seconds, uint32_t(std::max(GetClipCurveCount(constant), 0))),
        pose);
    const xform bodyNow = pose.m_RootX;

    // The body and feet at the clip's start and stop, in clip space.
    const xform bodyStart = constant.m_StartX;
    // The root delta takes the stop body to the start body, so the stop is recovered by undoing it
    // from the start.
    const xform bodyStop = XformMul(bodyStart, XformFullInverse(delta.m_RootX));
    const xform previousRoot = motion.m_RootX;

    // Start, stop, previous and current motion.
    xform start, stop, past, now;
    RootProjection projection{};
    // Start and projection are captured by reference, so both must be set before the first call.
    // Height matters just when the clip takes its height from the feet.
    const auto project = [&](xform x, float height) {
        if (heightFromFeet)
            x.t.y = height;
        ProjectRoot(x, projection, constant);
        ApplyLoopBlendComponents(x, start, constant);
        return x;
    };
    // The feet at the stop are found as the body was, by undoing each goal's delta from its start
    // transform, then placed in clip space through the stop body.
    const auto stopHeight = [&] {
        const xform left = XformMul(XformMul(bodyStop, constant.m_LeftFootStartX),
                                    XformFullInverse(delta.m_GoalArray[kLeftFootGoal].m_X));
        const xform right = XformMul(XformMul(bodyStop, constant.m_RightFootStartX),
                                     XformFullInverse(delta.m_GoalArray[kRightFootGoal].m_X));
        return LowestHeight(bodyStop, left, right);
    };
    if (motionCurves)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        past = motion.m_AuxX;
        now = sampler.Motion(current.m_Seconds);
    }
    else
    {
        xform start0 = bodyStart;
        // The start height is replaced before the projection is made, so the projection is built
        // from the same lowered transform that is then projected.
        if (heightFromFeet)
            start0.t.y = LowestHeight(bodyStart, XformMul(bodyStart, constant.m_LeftFootStartX),
                                      XformMul(bodyStart, constant.m_RightFootStartX));
        projection = MakeRootProjection(constant, start0);
        start = start0;
        // Start is projected without the loop-blend components, because those are applied against
        // start itself.
        ProjectRoot(start, projection, constant);
        stop = project(bodyStop, heightFromFeet ? stopHeight() : 0.0f);
        // The previous feet are stored relative to the previous body, so they are multiplied by it
        // to get heights. This must happen before the feet in motion are overwritten further down.
        past = project(previousRoot,
                       LowestHeight(previousRoot, XformMul(previousRoot, motion.m_LeftFootX),
                                    XformMul(previousRoot, motion.m_RightFootX)));
        now = project(bodyNow, LowestHeight(bodyNow, XformMul(bodyNow, pose.m_GoalArray[kLeftFootGoal].m_X),
                                            XformMul(bodyNow, pose.m_GoalArray[kRightFootGoal].m_X)));
        motion.m_HorizontalWeight = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }
    motion.m_MotionX = now;
    // Multiplying by this on the left moves a clip-space transform into the current motion's
    // frame.
    const xform nowInverse = XformRigidInverse(now);

    // How the body's offset from its motion differs between start and stop.
    const xform correction = loopBlend ? RigidMul(XformRigidInverse(RigidMul(XformRigidInverse(stop), bodyStop)),
                                                  XformRigidInverse(start), bodyStart)
                                       : xform();

    // The target.
    {
        const int32_t k = std::clamp(input.m_TargetIndex, 0, kLastTarget);
        // The motion and body targets give a negative number here, which later code uses to tell
        // them from goals.
        int32_t goal = k - kFirstGoalTarget;
        if (mirror && goal >= 0)
            goal ^= 1; // left and right of the same limb
        // A target time of exactly 1 skips the time conversion and uses the stop second, fraction
        // 1, cycle 0 and the stop body derived above.
        const bool atStop = input.m_TargetTime == 1.0f;
        float targetSeconds = constant.m_StopTime;
        float targetFraction = 1.0f;
        int32_t targetCycle = 0;
        xform targetBody = bodyStop;
        if (!atStop)
        {
            const ClipTime t = ComputeClipMuscleTime(constant, input.m_TargetTime, input, input.m_TargetTime < 0.0f);
            targetSeconds = t.m_Seconds;
            targetFraction = t.m_Fraction;
            targetCycle = t.m_Cycle;
            targetBody = sampler.Root(targetSeconds);
        }
        // The goal is relative to the body, so it has to be multiplied by a body transform before
        // it is a clip-space target.
        const xform targetGoal = goal >= 0 ? sampler.Goal(goal, targetSeconds) : xform();
        xform targetMotion;
        if (motionCurves)
            targetMotion = atStop ? stop : sampler.Motion(targetSeconds);
        else if (!heightFromFeet)
            targetMotion = project(targetBody, 0.0f);
        else if (atStop)
            targetMotion = project(targetBody, stopHeight());
        else
            targetMotion = project(targetBody, LowestHeight(targetBody,
                                                            XformMul(targetBody, sampler.Goal(0, targetSeconds)),
                                                            XformMul(targetBody, sampler.Goal(1, targetSeconds))));

        xform target;
        if (!loopBlend)
        {
            target = k == 0 ? targetMotion : k == kBodyTarget ? targetBody : RigidMul(targetBody, targetGoal);
        }
        else
        {
            // When the target lies in another cycle, the start-to-stop motion is applied once for
            // each cycle between. A target in cycle 3 seen from cycle 1 is moved on by two such
            // steps; an earlier cycle gives a negative power.
            const int32_t cycles = CycleDifference(targetCycle, current.m_Cycle);
            const xform shifted =
                RigidMul(targetMotion, XformPow(RigidMul(XformRigidInverse(start), stop), cycles));
            if (k == 0)
                target = shifted;
            else
            {
                // Takes the body's offset from its own motion at the target time, corrected by the
                // fraction reached there, and reattaches it to the shifted motion.
                const xform body = RigidMul(shifted, XformRigidInverse(targetMotion),
                                            RigidMul(targetBody, WeightX(correction, targetFraction)));
                target = k == kBodyTarget
                             ? body
                             : RigidMul(body, RigidMul(targetGoal, WeightX(delta.m_GoalArray[size_t(goal)].m_X,
                                                                           targetFraction)));
            }
        }
        target = RigidMul(nowInverse, target);
        // The goal index was already switched to the opposite limb, so the sampled transform is
        // mirrored back for that side.
        if (mirror)
            target = goal >= 0 ? MirrorGoalX(target, goal) : MirrorPlainX(target);
        motion.m_BodyX = target;
    }

    // Loop blend: the pose carries the share of the cycle's delta its
    // fraction has reached.
    xform previousBody = previousRoot;
    // Copied because the loop blend adjusts them before the new feet are stored.
    xform previousLeft = motion.m_LeftFootX;
    xform previousRight = motion.m_RightFootX;
    if (loopBlend)
    {
        HumanPose weighted;
        HumanPoseWeight(weighted, delta, current.m_Fraction);
        HumanPoseAdd(pose, pose, weighted);
        // Replaces whatever root the pose addition produced. At fraction 1 the full correction
        // gives the body the same offset from the stop motion as it had from the start motion,
        // which closes the loop; at fraction 0 the body is unchanged.
        pose.m_RootX = RigidMul(bodyNow, WeightX(correction, current.m_Fraction));
        // The previous body and feet are corrected with the previous fraction, so that last
        // frame's values get the share they had reached then.
        previousBody = RigidMul(previousRoot, WeightX(correction, previous.m_Fraction));
        previousLeft = RigidMul(previousLeft, WeightX(delta.m_GoalArray[kLeftFootGoal].m_X, previous.m_Fraction));
        previousRight = RigidMul(previousRight, WeightX(delta.m_GoalArray[kRightFootGoal].m_X, previous.m_Fraction));
    }

    // Into motion space.
    const xform body = RigidMul(nowInverse, pose.m_RootX);
    pose.m_RootX = body;
    // Goals arrive relative to the body and leave relative to the motion, like the root itself.
    for (HumanGoal& g : pose.m_GoalArray)
        g.m_X = RigidMul(body, g.m_X);
    const xform pastInverse = XformRigidInverse(past);
    // These stay in the past motion's frame, not the current one; the foot speeds below depend on
    // that.
    motion.m_LeftFootX = RigidMul(pastInverse, previousBody, previousLeft);
    motion.m_RightFootX = RigidMul(pastInverse, previousBody, previousRight);

    const xform step = ClipMotionDelta(constant, input, now, past, start, stop, current, previous);
    ClipMotionVelocityStep(constant, input, step, !motionCurves, motion);

    // Foot speeds from the unmirrored feet.
    float4 speeds;
    const float dt = motion.m_DeltaTime;
    // With no time elapsed the speeds keep their default value, avoiding a division by zero.
    if (dt != 0.0f)
    {
        // The inverse step carries last frame's feet from the past motion's frame into the current
        // one. The body's travel thus drops out, and a foot planted on the ground shows no speed.
        const xform stepInverse = XformRigidInverse(step);
        FootSpeeds(RigidMul(stepInverse, motion.m_LeftFootX), pose.m_GoalArray[kLeftFootGoal].m_X, dt, speeds.x,
                   speeds.y);
        FootSpeeds(RigidMul(stepInverse, motion.m_RightFootX), pose.m_GoalArray[kRightFootGoal].m_X, dt, speeds.z,
                   speeds.w);
    }

    if (mirror)
    {
        // Mirroring waits until the speeds are taken, because they compare feet of the same
        // unmirrored side.
        HumanPoseMirror(pose);
        motion.m_Velocity.x = -motion.m_Velocity.x;
        // Reflection across x flips the linear velocity's x but, for angular velocity, the y and z
        // components, since a turn about x looks the same in the mirror.
        motion.m_AngularVelocity.y = -motion.m_AngularVelocity.y;
        motion.m_AngularVelocity.z = -motion.m_AngularVelocity.z;
        // The feet change sides first, then each is mirrored for the side it now belongs to. The
        // speed pairs change sides as well: (1, 2, 3, 4) becomes (3, 4, 1, 2).
        std::swap(motion.m_LeftFootX, motion.m_RightFootX);
        motion.m_LeftFootX = MirrorGoalX(motion.m_LeftFootX, kLeftFootGoal);
        motion.m_RightFootX = MirrorGoalX(motion.m_RightFootX, kRightFootGoal);
        speeds = float4(speeds.z, speeds.w, speeds.x, speeds.y);
    }
    motion.m_PeakSpeeds = speeds;
}

void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& motion,
                       HumanPose& pose, ClipMemory& memory)
{
    // The sampler holds references to the clip and memory, so it must not outlive this call.
    ClipMemorySampler sampler(constant, memory);
    EvaluateHumanClip(constant, input, motion, pose, sampler);
}

void ClipReferencePose(const ClipMuscleConstant& constant, HumanPose& reference)
{
    HumanPoseInit(reference);
    // The pose is initialised before either source fills it. A nonzero count of stored reference
    // values decides which source is used.
    if (constant.m_ValueArrayReferencePose.m_Count != 0)
        HumanPoseFromReferencePose(constant, reference);
    else
        HumanPoseFromDeltaStart(constant, constant.m_ValueArrayDelta, reference);
}
} // namespace Nuvra::Motivo
