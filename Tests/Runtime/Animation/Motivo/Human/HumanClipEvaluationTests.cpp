// Humanoid clip evaluation over a generated clip whose human curves move
// linearly from frame 0 (time 0) to frame 1 (time 1): the motion from the
// body and its pose relative to it, height from feet, loop-blend flags,
// the loop blend of the pose, mirroring, targets and foot speeds.

#include "Runtime/Animation/Motivo/Human/HumanClipEvaluation.h"

#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Serialize/BlobAllocator.h"
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Motivo
{
namespace
{
using MathSimd::Float4;
using Testing::ExpectFloat4Near;
using Testing::ExpectPosesNear;
using Testing::ExpectXformNear;

float4 Yaw(float angle)
{
    return float4(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f));
}

struct Curve
{
    int32_t m_Slot;
    float m_Start;
    float m_Stop;
};

// Seven curves of a transform from slot: t at the two frames, q at the two.
void AddTransform(std::vector<Curve>& curves, int32_t slot, const xform& a, const xform& b)
{
    const float av[7] = {a.t.x, a.t.y, a.t.z, a.q.x, a.q.y, a.q.z, a.q.w};
    const float bv[7] = {b.t.x, b.t.y, b.t.z, b.q.x, b.q.y, b.q.z, b.q.w};
    for (int i = 0; i < 7; ++i)
        curves.push_back(Curve{slot + i, av[i], bv[i]});
}

xform X(float x, float y, float z, float4 q = float4(0, 0, 0, 1))
{
    xform r;
    r.t = float4(x, y, z, 0.0f);
    r.q = q;
    return r;
}

// A humanoid clip of one second, dense, two frames; every flag clear.
struct HumanClip
{
    HumanClip(const std::vector<Curve>& curves)
    {
        constant = NewBlobRecord<ClipMuscleConstant>(allocator);
        constant->m_KeepOriginalPositionY = false;
        Clip* clip = NewBlobRecord<Clip>(allocator);
        constant->m_Clip.Set(clip);
        const uint32_t count = uint32_t(curves.size());
        clip->m_DenseClip.m_FrameCount = 2;
        clip->m_DenseClip.m_CurveCount = count;
        clip->m_DenseClip.m_SampleRate = 1.0f;
        AllocateBlobArray(clip->m_DenseClip.m_SampleArray.m_Count, clip->m_DenseClip.m_SampleArray.m_Data,
                          2 * count, &allocator);
        AllocateBlobArray(constant->m_ValueArrayDelta.m_Count, constant->m_ValueArrayDelta.m_Data, count,
                          &allocator);
        for (uint32_t i = 0; i < count; ++i)
        {
            clip->m_DenseClip.m_SampleArray[i] = curves[i].m_Start;
            clip->m_DenseClip.m_SampleArray[count + i] = curves[i].m_Stop;
            constant->m_ValueArrayDelta[i] = ValueDelta{curves[i].m_Start, curves[i].m_Stop};
            constant->m_IndexArray[size_t(curves[i].m_Slot)] = int32_t(i);
        }
        clip->m_Binding.Set(CreateValueArrayConstant(kFloatValueType, count, allocator));
        memory = CreateClipMemory(*clip, count, allocator);
    }
    ~HumanClip() { DestroyClipMemory(memory, allocator); }

    // The start and stop body and feet stored as the clip's builder would.
    void SetStartStop(const xform& bodyStart, const xform& bodyStop, const xform& footStart, const xform& footStop)
    {
        constant->m_StartX = bodyStart;
        constant->m_DeltaPose.m_RootX = XformMul(XformFullInverse(bodyStop), bodyStart);
        constant->m_LeftFootStartX = footStart;
        constant->m_RightFootStartX = footStart;
        for (int g = 0; g < 2; ++g)
            constant->m_DeltaPose.m_GoalArray[size_t(g)].m_X = XformMul(XformFullInverse(footStop), footStart);
    }

    // The previous transforms, then the evaluation.
    void Evaluate(const ClipMuscleInput& input, MotionOutput& motion, HumanPose& pose, HumanClipSampler* sampler = nullptr)
    {
        SamplePreviousMotionTransforms(*constant, input, motion, *memory);
        if (sampler != nullptr)
            EvaluateHumanClip(*constant, input, motion, pose, *sampler);
        else
            EvaluateHumanClip(*constant, input, motion, pose, *memory);
    }

    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;
};

// The real sampler, counting the transforms read at other times than one.
class CountingSampler final : public HumanClipSampler
{
public:
    CountingSampler(HumanClip& clip, float now) : m_Real(*clip.constant, *clip.memory), m_Now(now) {}
    xform Motion(float time) override { return Count(time), m_Real.Motion(time); }
    xform Root(float time) override { return Count(time), m_Real.Root(time); }
    xform Goal(int32_t goal, float time) override { return Count(time), m_Real.Goal(goal, time); }
    float Curve(uint32_t curve, float time) override { return Count(time), m_Real.Curve(curve, time); }
    int m_Elsewhere = 0;

private:
    void Count(float time) { m_Elsewhere += time != m_Now ? 1 : 0; }
    ClipMemorySampler m_Real;
    float m_Now;
};

ClipMuscleInput At(float time, float previous)
{
    ClipMuscleInput input;
    input.m_Time = time;
    input.m_PreviousTime = previous;
    input.m_TargetTime = time;
    return input;
}

// A body walking forward along z while turning, feet below it.
std::vector<Curve> WalkingBody(float footY = -0.9f)
{
    std::vector<Curve> curves;
    AddTransform(curves, kRootCurveStart, X(0.0f, 1.0f, 0.0f, Yaw(0.0f)), X(0.5f, 1.2f, 2.0f, Yaw(0.6f)));
    AddTransform(curves, kGoalCurveStart, X(0.1f, footY, 0.0f), X(0.1f, footY, 0.4f));
    AddTransform(curves, kGoalCurveStart + 7, X(-0.1f, footY, 0.2f), X(-0.1f, footY, 0.2f));
    curves.push_back(Curve{kMuscleCurveStart + 18, 0.0f, 1.0f});
    return curves;
}

TEST(HumanClipEvaluation, MotionFromTheBodyAndThePoseRelativeToIt)
{
    HumanClip clip(WalkingBody());
    clip.constant->m_LeftFootStartX = X(0.1f, -0.9f, 0.0f);
    clip.constant->m_RightFootStartX = X(-0.1f, -0.9f, 0.2f);
    MotionOutput motion;
    HumanPose pose;
    clip.Evaluate(At(0.5f, 0.25f), motion, pose);

    const xform body = X(0.25f, 1.1f, 1.0f, Yaw(0.3f)); // half way; the yaw's chord is normalised
    ExpectFloat4Near(motion.m_MotionX.t, body.t, 1e-5f, "field 5 t");
    ExpectFloat4Near(motion.m_MotionX.q, body.q, 1e-3f, "field 5 q");
    ExpectXformNear(pose.m_RootX, xform(), 1e-3f, "root relative to the motion");
    const xform foot = XformRigidMul(XformRigidInverse(motion.m_MotionX),
                                     XformRigidMul(body, X(0.1f, -0.9f, 0.2f)));
    ExpectXformNear(pose.m_GoalArray[0].m_X, foot, 1e-3f, "left foot");
    EXPECT_NEAR(pose.m_DoFArray[18], 0.5f, 1e-6f);
    EXPECT_EQ(motion.m_HorizontalWeight, 1.0f);
    EXPECT_NEAR(motion.m_DeltaTime, 0.25f, 1e-6f);
    EXPECT_GT(motion.m_Velocity.z, 0.0f);
}

TEST(HumanClipEvaluation, HeightFromFeet)
{
    const struct
    {
        float m_FootY;
        bool m_KeepY;
        float m_Height;
    } cases[] = {
        {0.2f, false, 1.1f},         // both feet above the body: the body's
        {-1.5f, false, 1.1f - 1.5f}, // the left foot below it: the foot's
        {-1.5f, true, 1.1f - 1.5f - (1.0f - 0.9f)}, // less the lowest start height
    };
    for (const auto& c : cases)
    {
        HumanClip clip(WalkingBody(c.m_FootY));
        clip.constant->m_HeightFromFeet = true;
        clip.constant->m_KeepOriginalPositionY = c.m_KeepY;
        clip.constant->m_StartX = X(0.0f, 1.0f, 0.0f);
        clip.constant->m_LeftFootStartX = X(0.1f, -0.9f, 0.0f);
        clip.constant->m_RightFootStartX = X(-0.1f, 0.3f, 0.0f);
        MotionOutput motion;
        HumanPose pose;
        clip.Evaluate(At(0.5f, 0.25f), motion, pose);
        EXPECT_NEAR(motion.m_MotionX.t.y, c.m_Height, 1e-5f) << c.m_FootY << " " << c.m_KeepY;
    }
}

TEST(HumanClipEvaluation, LoopBlendXZAndMotionCurves)
{
    HumanClip clip(WalkingBody());
    clip.constant->m_LoopTime = true;
    clip.constant->m_LoopBlendPositionXZ = true;
    MotionOutput motion;
    HumanPose pose;
    clip.Evaluate(At(0.5f, 0.25f), motion, pose);
    EXPECT_EQ(motion.m_HorizontalWeight, 0.0f);
    EXPECT_EQ(motion.m_Velocity.x, 0.0f);
    EXPECT_EQ(motion.m_Velocity.z, 0.0f);

    std::vector<Curve> curves = WalkingBody();
    AddTransform(curves, kMotionCurveStart, X(0, 0, 0), X(0, 0, 3));
    HumanClip withMotion(curves);
    withMotion.constant->m_LoopBlendPositionXZ = true;
    MotionOutput fromCurves;
    fromCurves.m_HorizontalWeight = 7.0f;
    withMotion.Evaluate(At(0.5f, 0.25f), fromCurves, pose);
    EXPECT_EQ(fromCurves.m_HorizontalWeight, 7.0f);
    ExpectFloat4Near(fromCurves.m_MotionX.t, float4(0, 0, 1.5f, 0), 1e-5f, "motion curves");
}

TEST(HumanClipEvaluation, LoopBlendOfThePose)
{
    // The body leans forward by the stop, so its offset from its motion
    // differs between start and stop: the loop blend spreads the difference
    // over the cycle.
    const xform start = X(0.0f, 1.0f, 0.0f);
    const xform stop = X(0.5f, 1.2f, 2.0f, float4(QuaternionNormalize(Float4{0.1f, 0.3f, 0.0f, 1.0f})));
    std::vector<Curve> curves;
    AddTransform(curves, kRootCurveStart, start, stop);
    AddTransform(curves, kGoalCurveStart, X(0.1f, -0.9f, 0.0f), X(0.1f, -0.9f, 0.4f));
    curves.push_back(Curve{kMuscleCurveStart + 3, 0.0f, 1.0f});
    HumanClip plain(curves);
    plain.constant->m_LoopTime = true;
    plain.SetStartStop(start, stop, X(0.1f, -0.9f, 0.0f), X(0.1f, -0.9f, 0.4f));
    HumanClip blended(curves);
    blended.constant->m_LoopTime = true;
    blended.constant->m_LoopBlend = true;
    blended.SetStartStop(start, stop, X(0.1f, -0.9f, 0.0f), X(0.1f, -0.9f, 0.4f));
    blended.constant->m_DeltaPose.m_DoFArray[3] = -1.0f; // start less stop

    MotionOutput motion;
    HumanPose sampled, atStart;
    plain.Evaluate(At(0.0f, 0.0f), motion, sampled);
    blended.Evaluate(At(0.0f, 0.0f), motion, atStart);
    ExpectPosesNear(atStart, sampled, 1e-5f); // f 0: as sampled

    HumanPose plainEnd, blendedEnd;
    plain.Evaluate(At(0.999f, 0.99f), motion, plainEnd);
    blended.Evaluate(At(0.999f, 0.99f), motion, blendedEnd);
    EXPECT_GT(std::fabs(plainEnd.m_RootX.q.x), 0.09f); // leaning, unblended
    ExpectXformNear(blendedEnd.m_RootX, atStart.m_RootX, 2e-3f, "back to the start's offset");
    // The values gain f times the cycle's delta: 0.999 + 0.999 * (0 - 1).
    EXPECT_NEAR(blendedEnd.m_DoFArray[3], 0.0f, 1e-4f);
}

TEST(HumanClipEvaluation, MirrorByTheClipAndByTheInputCancels)
{
    HumanClip clip(WalkingBody());
    MotionOutput plainMotion, mirroredMotion;
    HumanPose plain, mirrored;
    ClipMuscleInput input = At(0.5f, 0.25f);
    input.m_TargetIndex = 2;
    input.m_TargetTime = 0.75f;
    clip.Evaluate(input, plainMotion, plain);
    clip.constant->m_Mirror = true;
    input.m_Mirror = true;
    clip.Evaluate(input, mirroredMotion, mirrored);
    ExpectPosesNear(mirrored, plain, 0.0f, true);
    ExpectXformNear(mirroredMotion.m_BodyX, plainMotion.m_BodyX, 0.0f, "target");
    ExpectFloat4Near(mirroredMotion.m_Velocity, plainMotion.m_Velocity, 0.0f, "velocity");

    // Only one of them: the pose mirrored, the left foot target taken
    // from the right foot.
    input.m_Mirror = false;
    HumanPose once;
    clip.Evaluate(input, mirroredMotion, once);
    HumanPose expected = plain;
    HumanPoseMirror(expected);
    ExpectPosesNear(once, expected, 1e-6f);
    EXPECT_NEAR(mirroredMotion.m_Velocity.x, -plainMotion.m_Velocity.x, 1e-6f);
}

TEST(HumanClipEvaluation, Targets)
{
    HumanClip clip(WalkingBody());
    const xform stop = X(0.5f, 1.2f, 2.0f, Yaw(0.6f));
    clip.SetStartStop(X(0.0f, 1.0f, 0.0f), stop, X(0.1f, -0.9f, 0.0f), X(0.1f, -0.9f, 0.4f));

    // Body target at the stop: the stored stop, nothing sampled for it.
    {
        ClipMuscleInput input = At(0.5f, 0.25f);
        input.m_TargetIndex = 1;
        input.m_TargetTime = 1.0f;
        CountingSampler sampler(clip, 0.5f);
        MotionOutput motion;
        HumanPose pose;
        clip.Evaluate(input, motion, pose, &sampler);
        EXPECT_EQ(sampler.m_Elsewhere, 0);
        ExpectXformNear(motion.m_BodyX, XformRigidMul(XformRigidInverse(motion.m_MotionX), stop), 1e-5f, "body");
    }
    // Root-motion target at the current time without loop blend: identity.
    {
        MotionOutput motion;
        HumanPose pose;
        clip.Evaluate(At(0.5f, 0.25f), motion, pose);
        ExpectXformNear(motion.m_BodyX, xform(), 1e-5f, "now");
    }
    // Under loop blend a target n cycles later is shifted by the cycle's
    // motion n times.
    clip.constant->m_LoopTime = true;
    clip.constant->m_LoopBlend = true;
    const xform cycle = XformRigidMul(XformRigidInverse(X(0.0f, 1.0f, 0.0f)), X(0.5f, 1.2f, 2.0f, Yaw(0.6f)));
    for (int n : {1, 2})
    {
        ClipMuscleInput input = At(0.5f, 0.25f);
        input.m_TargetTime = 0.5f + float(n);
        MotionOutput motion;
        HumanPose pose;
        clip.Evaluate(input, motion, pose);
        ExpectXformNear(motion.m_BodyX, XformPow(cycle, n), 1e-4f, "later cycle");
    }
}

TEST(HumanClipEvaluation, FootSpeedsAndAZeroTimeStep)
{
    std::vector<Curve> curves;
    AddTransform(curves, kGoalCurveStart, X(0, 0, 0), X(1, 0, 0));
    AddTransform(curves, kGoalCurveStart + 7, X(0, 0, 0), X(0, 0, 0, Yaw(1.0f)));
    HumanClip clip(curves);
    MotionOutput motion;
    HumanPose pose;
    clip.Evaluate(At(0.5f, 0.25f), motion, pose);
    EXPECT_NEAR(motion.m_PeakSpeeds.x, 1.0f, 1e-4f);  // left: one unit a second
    EXPECT_NEAR(motion.m_PeakSpeeds.y, 0.0f, 1e-4f);
    EXPECT_NEAR(motion.m_PeakSpeeds.z, 0.0f, 1e-4f);
    EXPECT_NEAR(motion.m_PeakSpeeds.w, 1.0f, 2e-2f);  // right: about a radian a second

    ClipMuscleInput still = At(0.5f, 0.5f);
    clip.Evaluate(still, motion, pose);
    EXPECT_EQ(motion.m_DeltaTime, 0.0f);
    EXPECT_EQ(motion.m_Velocity, float4());
    EXPECT_EQ(motion.m_AngularVelocity, float4());
    EXPECT_EQ(motion.m_PeakSpeeds, float4());
}
} // namespace
} // namespace Nuvra::Motivo
