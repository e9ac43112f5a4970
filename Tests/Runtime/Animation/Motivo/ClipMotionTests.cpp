/*
 * Checks how a clip's motion and root curves become root motion, from the small kernels up to the
 * whole evaluation. The kernel tests mostly pass hand-made transforms and times straight to one
 * function, so a wrong number points at one rule. The generic root motion tests build a small
 * dense clip with MotionClip, evaluate it between a previous and a current time, and read
 * velocities and transforms from a MotionOutput. Those times are fractions of the clip, so 1.3 is
 * 0.3 into the second cycle, while velocities are per second. The fixture's clip lasts one second,
 * so both scales agree there at speed 1.
 */
#include "Runtime/Animation/Motivo/ClipMotion.h"
#include "Runtime/Animation/Motivo/GenericRootMotion.h"
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace Nuvra;
using namespace Nuvra::Motivo;
using Nuvra::Motivo::memory::ChainedAllocator;

namespace
{
constexpr float kPi = 3.14159265f;

xform Move(float x, float y = 0.0f, float z = 0.0f)
{
    xform r;
    r.t = float4(x, y, z, 0.0f);
    return r;
}

// A rotation about y. A quaternion holds the half angle, hence 360 and not 180 in the divisor:
// Yaw(90) is (0, 0.7071, 0, 0.7071).
float4 Yaw(float degrees)
{
    const float half = degrees * kPi / 360.0f;
    return float4(0.0f, std::sin(half), 0.0f, std::cos(half));
}

xform Turn(float degrees)
{
    xform r;
    r.q = Yaw(degrees);
    return r;
}

// Compares component by component, so a quaternion and its negation differ here although they
// stand for the same rotation. Used on rotations, this also pins the sign.
void ExpectNear4(const float4& a, const float4& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// Motion curves (slots 0-6 on curves 0-6) and root curves (slots 7-13 on
// curves 7-13) as dense frames spread evenly over the clip's one second;
// each frame holds T.x .. Q.w of the motion, then of the root.
using Frame = std::array<float, 14>;

// Owns a clip, the constant that points at it and the clip memory an evaluation needs. The
// constant holds the address of the member clip and the destructor frees the memory, so an
// instance is used where it was built and not copied.
struct MotionClip
{
    // The two flags only decide which slots are bound; the samples of the 14 curves are stored
    // either way.
    MotionClip(const std::vector<Frame>& frames, bool motion, bool root)
    {
        clip.m_DenseClip.m_FrameCount = int32_t(frames.size());
        clip.m_DenseClip.m_CurveCount = 14;
        // Needs at least two frames: 2 frames give a rate of 1 per second, which puts the last
        // frame exactly on the stop time of 1.
        clip.m_DenseClip.m_SampleRate = float(frames.size() - 1);
        AllocateBlobArray(clip.m_DenseClip.m_SampleArray.m_Count, clip.m_DenseClip.m_SampleArray.m_Data,
                          frames.size() * 14, &blob);
        // Samples lie frame after frame: curve 7 of frame 1 is element 1 * 14 + 7 = 21.
        for (size_t f = 0; f < frames.size(); ++f)
            for (size_t c = 0; c < 14; ++c)
                clip.m_DenseClip.m_SampleArray[uint32_t(f * 14 + c)] = frames[f][c];
        AllocateBlobArray(constant.m_ValueArrayDelta.m_Count, constant.m_ValueArrayDelta.m_Data, 14, &blob);
        // Start and stop values come from the first and last frame, so they agree with sampling
        // the clip at times 0 and 1.
        for (uint32_t c = 0; c < 14; ++c)
            constant.m_ValueArrayDelta[c] = ValueDelta{frames.front()[c], frames.back()[c]};
        // -1 marks a slot that has no curve. Clearing the whole array first leaves bound only the
        // groups asked for below.
        for (size_t slot = 0; slot < kHumanCurveCount; ++slot)
            constant.m_IndexArray[slot] = -1;
        for (int32_t c = 0; c < 7; ++c)
        {
            if (motion)
                constant.m_IndexArray[size_t(c)] = c;
            if (root)
                constant.m_IndexArray[size_t(7 + c)] = 7 + c;
        }
        constant.m_Clip.Set(&clip);
        constant.m_StartTime = 0.0f;
        constant.m_StopTime = 1.0f;
        // On by default, this flag would take the root's height out of the stored start, so a test
        // that wants it turns it on itself.
        constant.m_KeepOriginalPositionY = false;
        // Comes after the clip is filled in because the memory is created from it. The destructor
        // hands it back to the same heap.
        memory = CreateClipMemory(clip, 14, heap);
    }
    ~MotionClip() { DestroyClipMemory(memory, heap); }

    ChainedAllocator blob;
    memory::MotivoAllocator heap{kMemAnimation};
    Clip clip;
    ClipMuscleConstant constant;
    ClipMemory* memory = nullptr;
};

// Motion moving one unit along x over the clip, no root.
std::vector<Frame> StraightMotion()
{
    // Only element 0, the motion's T.x, changes. Elements 6 and 13 are the w of the two rotations,
    // kept at 1 so that both are the identity.
    return {Frame{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, Frame{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}};
}

ClipMuscleInput Input(float previous, float current, float speed = 1.0f)
{
    ClipMuscleInput input;
    input.m_PreviousTime = previous;
    input.m_Time = current;
    input.m_Speed = speed;
    return input;
}
} // namespace

TEST(ClipMotionKernels, LoopDeltaAddsOneCycleDeltaPerWholeCycleCrossed)
{
    // Motion 0.1 at the start, 1.1 at the stop: each cycle moves 1.0.
    struct Case
    {
        int32_t crossings;
        float expectedX;
    };
    // The step goes from 0.9 to 0.4. Without a crossing that is 0.4 - 0.9 = -0.5; with one it is
    // (1.1 - 0.9) + (0.4 - 0.1) = 0.5; each further crossing adds a full cycle of 1.0.
    const Case cases[] = {{0, -0.5f}, {1, 0.5f}, {2, 1.5f}, {3, 2.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.crossings);
        // The arguments run current, previous, start, stop: the current transform comes first,
        // although it is the later of the two.
        const xform d = ComputeLoopDelta(Move(0.4f), Move(0.9f), Move(0.1f), Move(1.1f), c.crossings);
        EXPECT_NEAR(d.t.x, c.expectedX, 1e-5f);
        EXPECT_EQ(d.s, (float4{1, 1, 1, 1}));
    }
    // Rotations compose in the order previous^-1, stop, start^-1, current:
    // from 72 degrees to the stop at 90 is 18, then 27 into the next cycle.
    const xform turned = ComputeLoopDelta(Turn(27.0f), Turn(72.0f), Turn(0.0f), Turn(90.0f), 1);
    ExpectNear4(turned.q, Yaw(45.0f), 1e-5f);
    // Translation of the current is carried by the rotation between.
    const xform carried = ComputeLoopDelta(Move(1.0f), Turn(0.0f), xform(), Turn(90.0f), 1);
    // A quarter turn about y takes +x to -z, so the step of 1 along x arrives as -1 along z.
    ExpectNear4(carried.t, float4(0.0f, 0.0f, -1.0f, 0.0f), 1e-5f);
}

TEST(ClipMotionKernels, ClipTimeRule)
{
    // The clip runs from 1 to 3 seconds, so a fraction f samples at 1 + 2f. Looping at 2.25 leaves
    // f = 0.25, hence 1.5 seconds on cycle 2; at negative speed 1 - 0.25 = 0.75 gives 2.5.
    ClipMuscleConstant constant;
    constant.m_StartTime = 1.0f;
    constant.m_StopTime = 3.0f;
    struct Case
    {
        const char* name;
        bool loop;
        float u, cycleOffset, speed;
        // Set when the current time is below zero; it raises the remainder by one. So -0.05
        // becomes 0.95 and samples at 2.9, and 0.02 becomes 1.02 and samples at 3.04, past the
        // stop. The cycle is cut towards zero, which keeps -0.05 on cycle 0 and not -1.
        bool negative;
        float seconds;
        int32_t cycle;
    };
    const float maxCycle = float(std::numeric_limits<int32_t>::max());
    // Without looping, the cycle offset does not move the sampled time: -0.2 clamps to 0 and gives
    // 1.0 second, where -0.2 + 0.5 = 0.3 would give 1.6. The offset does count in the cycle: 1.7 +
    // 0.5 = 2.2 is on cycle 2.
    const Case cases[] = {
        {"looping forward", true, 2.25f, 0.0f, 1.0f, false, 1.5f, 2},
        {"negative speed samples 1 - f", true, 0.25f, 0.0f, -1.0f, false, 2.5f, 0},
        {"-0 counts as reversed", true, 0.25f, 0.0f, -0.0f, false, 2.5f, 0},
        {"not looping past the end", false, 1.7f, 0.5f, 1.0f, false, 3.0f, 2},
        {"not looping before the start", false, -0.2f, 0.5f, 1.0f, false, 1.0f, 0},
        {"current below zero", true, -0.05f, 0.0f, 1.0f, true, 2.9f, 0},
        {"previous above zero on the current's cycle", true, 0.02f, 0.0f, 1.0f, true, 3.04f, 0},
        {"a huge time saturates its cycle", true, 1e10f, 0.0f, 1.0f, false, 1.0f, int32_t(maxCycle)},
        {"a huge negative time too", true, -1e10f, 0.0f, 1.0f, true, 3.0f, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        constant.m_LoopTime = c.loop;
        ClipMuscleInput input;
        input.m_Speed = c.speed;
        input.m_CycleOffset = c.cycleOffset;
        const ClipTime time = ComputeClipMuscleTime(constant, c.u, input, c.negative);
        EXPECT_NEAR(time.m_Seconds, c.seconds, 1e-5f);
        EXPECT_EQ(time.m_Cycle, c.cycle);
    }
}

TEST(ClipMotionKernels, XformPow)
{
    xform x = Move(1.0f, 2.0f);
    x.q = Yaw(10.0f);
    x.s = float4(2.0f, 2.0f, 2.0f, 1.0f);
    // A negative count gives the identity like zero does; it is not taken as a power of the
    // inverse. A count of 1 returns x whole, scale included, while the power of 36 below comes out
    // with scale 1.
    EXPECT_EQ(XformPow(x, 0), xform());
    EXPECT_EQ(XformPow(x, -3), xform());
    EXPECT_EQ(XformPow(x, 1), x);

    // Plain products below the squaring limit, squaring above: both are
    // the same motion (36 steps of 10 degrees come round to the start).
    xform plain;
    // The reference, built one step at a time. The rigid product leaves out the scale of 2, which
    // would otherwise double the reach of each further step.
    for (int i = 0; i < 36; ++i)
        plain = XformRigidMul(plain, x);
    const xform squared = XformPow(x, 36);
    ExpectNear4(squared.t, plain.t, 1e-4f);
    ExpectNear4(squared.q, plain.q, 1e-5f);
    EXPECT_EQ(squared.s, (float4{1, 1, 1, 1}));
    ExpectNear4(XformPow(x, 3).q, Yaw(30.0f), 1e-5f);
    ExpectNear4(XformPow(x, 3).t, XformRigidMul(XformRigidMul(x, x), x).t, 1e-6f);
    // A billion copies come back at once (the rotation stays unit).
    const xform huge = XformPow(Turn(1.0f), 1000000000);
    // Each squaring doubles the relative error in the quaternion's length, and a billion takes
    // about thirty squarings, so the length would drift far from 1 if nothing restored it on the
    // way. The angle is not checked.
    EXPECT_NEAR(huge.q.x * huge.q.x + huge.q.y * huge.q.y + huge.q.z * huge.q.z + huge.q.w * huge.q.w, 1.0f,
                1e-4f);
}

TEST(ClipMotionKernels, CurveQueries)
{
    ClipMuscleConstant constant;
    for (size_t slot = 0; slot < kHumanCurveCount; ++slot)
        constant.m_IndexArray[slot] = -1;
    EXPECT_FALSE(HasMotionCurves(constant));
    EXPECT_FALSE(HasRootCurves(constant));
    EXPECT_EQ(GetClipCurveCount(constant), 0);
    // One bound slot is enough for its group. Slot 13 is the last of the root's range and must not
    // count as motion; slot 3 below lies inside the motion's range.
    constant.m_IndexArray[13] = 0;
    EXPECT_FALSE(HasMotionCurves(constant));
    EXPECT_TRUE(HasRootCurves(constant));
    constant.m_IndexArray[3] = 1;
    EXPECT_TRUE(HasMotionCurves(constant));

    MotionClip clip(StraightMotion(), true, false);
    // The count comes from the clip and not from the bound slots: the root slots are -1 here, yet
    // the 14 curves still count.
    EXPECT_EQ(GetClipCurveCount(clip.constant), 14);
}

TEST(ClipMotionKernels, VelocityStep)
{
    ClipMuscleConstant constant;
    constant.m_StopTime = 2.0f;
    xform d = Move(1.0f, 2.0f, 3.0f);
    d.q = Yaw(20.0f);
    // A speed of exactly 0, of either sign, has no time step.
    for (float speed : {0.0f, -0.0f})
    {
        MotionOutput out;
        ClipMotionVelocityStep(constant, Input(0.1f, 0.6f, speed), d, false, out);
        EXPECT_EQ(out.m_DeltaTime, 0.0f);
        EXPECT_EQ(out.m_Velocity, float4());
        EXPECT_EQ(out.m_AngularVelocity, float4());
    }
    // Half the clip's 2 seconds at speed -2: 0.5 seconds.
    MotionOutput out;
    // From 0.1 to 0.6 is 1 second of clip, played in half that at speed 2; the sign of the speed
    // does not make the time negative. The step (1, 2, 3) over 0.5 seconds gives (2, 4, 6).
    ClipMotionVelocityStep(constant, Input(0.1f, 0.6f, -2.0f), d, false, out);
    EXPECT_NEAR(out.m_DeltaTime, 0.5f, 1e-6f);
    ExpectNear4(out.m_Velocity, float4(2.0f, 4.0f, 6.0f, 0.0f), 1e-5f);
    // The angle comes from the output's arcsine approximation.
    EXPECT_NEAR(out.m_AngularVelocity.y, 20.0f * kPi / 180.0f / 0.5f, 1e-2f);

    // Half a turn has w exactly 0: taken as 1e-6, never a division by 0.
    xform halfTurn;
    halfTurn.q = float4(0.0f, 1.0f, 0.0f, 0.0f);
    ClipMotionVelocityStep(constant, Input(0.1f, 0.6f), halfTurn, false, out);
    EXPECT_TRUE(std::isfinite(out.m_AngularVelocity.y));
    // Half of 2 seconds at speed 1 is 1 second, so the half turn reads as pi radians per second.
    EXPECT_NEAR(out.m_AngularVelocity.y, kPi, 1e-2f);
    EXPECT_EQ(out.m_AngularVelocity.x, 0.0f);

    // Constrained: only yaw turns; the loop-blended components stay still.
    xform tilted = Move(1.0f, 1.0f, 1.0f);
    tilted.q = float4(QuaternionNormalize(MathSimd::Float4{0.2f, 0.3f, 0.1f, 1.0f}));
    constant.m_LoopBlendPositionY = true;
    // The argument true asks for the constrained form. The rotation has x, y and z parts, yet x
    // and z must come out as exactly 0. Over 1 second the velocity equals the step, less the y
    // that m_LoopBlendPositionY removes.
    ClipMotionVelocityStep(constant, Input(0.0f, 0.5f), tilted, true, out);
    EXPECT_EQ(out.m_AngularVelocity.x, 0.0f);
    EXPECT_EQ(out.m_AngularVelocity.z, 0.0f);
    EXPECT_GT(out.m_AngularVelocity.y, 0.0f);
    ExpectNear4(out.m_Velocity, float4(1.0f, 0.0f, 1.0f, 0.0f), 1e-6f);
}

TEST(ClipMotionKernels, PreviousTransformsAreSampledOnTheCurrentCycle)
{
    std::vector<Frame> frames = StraightMotion();
    frames[1][7] = 4.0f; // root moves 4 along x
    MotionClip clip(frames, true, true);
    clip.constant.m_LoopTime = true;
    MotionOutput out;
    // Current below zero: the previous 0.5 lands at fraction 1.5, past the end.
    SamplePreviousMotionTransforms(clip.constant, Input(0.5f, -0.1f), out, *clip.memory);
    // The last frame holds past the end, so the motion stays at 1 and the root at 4; running on to
    // fraction 1.5 would give 1.5 and 6.
    EXPECT_NEAR(out.m_AuxX.t.x, 1.0f, 1e-6f);
    EXPECT_NEAR(out.m_RootX.t.x, 4.0f, 1e-6f);
    SamplePreviousMotionTransforms(clip.constant, Input(0.25f, 0.5f), out, *clip.memory);
    EXPECT_NEAR(out.m_AuxX.t.x, 0.25f, 1e-6f);
    EXPECT_NEAR(out.m_RootX.t.x, 1.0f, 1e-6f);
    // The foot slots are -1 in this fixture, and a transform without curves reads as the identity.
    EXPECT_EQ(out.m_LeftFootX, xform());
}

TEST(GenericRootMotion, AClipWithoutCurvesHasNoMotion)
{
    MotionClip clip(StraightMotion(), false, false);
    MotionOutput out;
    // Stale values go in first to show what an evaluation without curves touches: the velocities
    // and the motion transform are reset, while the time step stays as it was.
    out.m_DeltaTime = 0.7f;
    out.m_Velocity = float4(1, 2, 3, 0);
    out.m_AngularVelocity = float4(1, 2, 3, 0);
    out.m_MotionX = Move(5.0f);
    EvaluateGenericRootMotion(clip.constant, Input(0.1f, 0.4f), out, *clip.memory);
    EXPECT_EQ(out.m_DeltaTime, 0.7f);
    EXPECT_EQ(out.m_Velocity, float4());
    EXPECT_EQ(out.m_AngularVelocity, float4());
    EXPECT_EQ(out.m_MotionX, xform());
}

TEST(GenericRootMotion, YawProjectionAndOrientationOffset)
{
    // The projection keeps y and w and scales them back to unit length: the length of (0.4161,
    // 0.0581) is 0.4201, and 0.4161 / 0.4201 = 0.9904.
    ExpectNear4(YawProjection(float4(0.4995f, 0.4161f, 0.7576f, 0.0581f)), float4(0.0f, 0.9904f, 0.0f, 0.1384f),
                1e-3f);
    // No twist at all has no direction: the identity, not NaN.
    EXPECT_EQ(YawProjection(float4(0.6f, 0.0f, 0.8f, 0.0f)), (float4{0, 0, 0, 1}));

    // Offsets are brought within half a turn first. The plain half angles, 100 and -80 degrees,
    // would give negated quaternions, which this comparison tells apart.
    ExpectNear4(OrientationOffsetRotation(200.0f), OrientationOffsetRotation(-160.0f), 1e-6f);
    for (float degrees : {0.0f, 45.0f, 90.0f, -160.0f, 179.0f})
    {
        SCOPED_TRACE(degrees);
        // The fifth-order sine in turns is good to about 1e-4.
        ExpectNear4(OrientationOffsetRotation(degrees), Yaw(degrees), 2e-4f);
    }
}

TEST(GenericRootMotion, KeepFlagsShapeTheStoredStart)
{
    // Root at (2, 3, 4) turned 30 degrees, held still.
    const Frame still{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, std::sin(kPi / 12), 0, std::cos(kPi / 12)};
    struct Case
    {
        const char* name;
        bool keepXZ, keepY, keepOrientation;
        float4 t, q;
    };
    // A keep flag takes its part of the root's pose out of the stored start, but not what the
    // clip's settings add. The height is 3 + 0.5 = 3.5, or the level 0.5 alone when y is kept; the
    // yaw is 30 + 40 = 70, or the offset 40 alone.
    const Case cases[] = {
        {"none", false, false, false, float4(2, 3.5f, 4, 0), Yaw(70.0f)},
        {"xz", true, false, false, float4(0, 3.5f, 0, 0), Yaw(70.0f)},
        {"y", false, true, false, float4(2, 0.5f, 4, 0), Yaw(70.0f)},
        {"orientation", false, false, true, float4(2, 3.5f, 4, 0), Yaw(40.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MotionClip clip({still, still}, false, true);
        clip.constant.m_Level = 0.5f;
        clip.constant.m_OrientationOffsetY = 40.0f;
        clip.constant.m_KeepOriginalPositionXZ = c.keepXZ;
        clip.constant.m_KeepOriginalPositionY = c.keepY;
        clip.constant.m_KeepOriginalOrientation = c.keepOrientation;
        MotionOutput out;
        EvaluateGenericRootMotion(clip.constant, Input(0.2f, 0.4f), out, *clip.memory);
        ExpectNear4(out.m_MotionStartX.t, c.t, 1e-5f);
        ExpectNear4(out.m_MotionStartX.q, c.q, 2e-4f);
        EXPECT_EQ(out.m_MotionStartX.s, (float4{1, 1, 1, 1}));
    }
}

TEST(GenericRootMotion, LoopBlendOrientationLeavesNoTurn)
{
    MotionClip clip({Frame{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
                     Frame{0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, std::sin(kPi / 4), 0, std::cos(kPi / 4)}},
                    false, true);
    clip.constant.m_LoopTime = true;
    clip.constant.m_LoopBlendOrientation = true;
    MotionOutput out;
    // The clip turns 90 degrees while it moves, and this step crosses the loop, so a turn left in
    // the current, start or stop transform would show up as angular velocity.
    EvaluateGenericRootMotion(clip.constant, Input(0.8f, 1.3f), out, *clip.memory);
    EXPECT_EQ(out.m_AngularVelocity, float4());
    EXPECT_EQ(out.m_MotionX.q, out.m_MotionStartX.q);
    EXPECT_EQ(out.m_MotionStopX.q, out.m_MotionStartX.q);
    EXPECT_GT(out.m_Velocity.x, 0.0f);
}

TEST(GenericRootMotion, LoopCrossingForwardAndBackward)
{
    MotionClip clip(StraightMotion(), true, false);
    clip.constant.m_LoopTime = true;
    struct Case
    {
        float speed, velocityX;
    };
    // Forward: 0.8 to the end, 0.3 into the next cycle, over 0.5 s. At a
    // negative speed the samples run 0.2 down to the start and 0.3 down
    // from the stop: start and stop exchange roles.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{2.0f, 2.0f}})
    {
        SCOPED_TRACE(c.speed);
        MotionOutput out;
        // At speed -1 the samples go from 0.2 to 0 and from 1 to 0.7, which is -0.2 - 0.3 = -0.5
        // over 0.5 seconds. At speed 2 the same 0.5 forward takes 0.25 seconds, hence 2.
        EvaluateGenericRootMotion(clip.constant, Input(0.8f, 1.3f, c.speed), out, *clip.memory);
        EXPECT_NEAR(out.m_DeltaTime, 0.5f / std::fabs(c.speed), 1e-6f);
        EXPECT_NEAR(out.m_Velocity.x, c.velocityX, 1e-4f);
        // The exchange of start and stop stays inside the delta: the stored stop is the clip's own
        // in both directions.
        EXPECT_NEAR(out.m_MotionStopX.t.x, 1.0f, 1e-6f);
    }
    // A time a script set far out: the cycles saturate and the crossings
    // compose at once, into finite numbers.
    MotionOutput far;
    EvaluateGenericRootMotion(clip.constant, Input(0.8f, 1e10f), far, *clip.memory);
    EXPECT_TRUE(std::isfinite(far.m_Velocity.x));
    EXPECT_GT(far.m_Velocity.x, 0.0f);

    // Not looping, times equal: no motion whatever the speed.
    clip.constant.m_LoopTime = false;
    MotionOutput out;
    EvaluateGenericRootMotion(clip.constant, Input(0.4f, 0.4f), out, *clip.memory);
    // Equal times make a step of zero length, which must give exactly 0 and not 0 / 0. The motion
    // transform is still sampled, at 0.4.
    EXPECT_EQ(out.m_Velocity, float4());
    EXPECT_EQ(out.m_AngularVelocity, float4());
    EXPECT_NEAR(out.m_MotionX.t.x, 0.4f, 1e-6f);
}

TEST(GenericRootMotion, MotionAndRootCurvesKeepRawTransformsButOnlyYaw)
{
    // Half of a 0.4 radian turn; the axis used below, (0.6, 0.8, 0), has unit length.
    const float s = std::sin(0.2f), c = std::cos(0.2f);
    // Motion turns about a tilted axis and rises; the root is there too.
    MotionClip clip({Frame{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
                     Frame{1, 1, 0, s * 0.6f, s * 0.8f, 0, c, 0, 0, 0, 0, 0, 0, 1}},
                    true, true);
    clip.constant.m_LoopBlendPositionY = true;
    clip.constant.m_Level = 3.0f;
    MotionOutput out;
    EvaluateGenericRootMotion(clip.constant, Input(0.0f, 1.0f), out, *clip.memory);
    // The raw transform keeps its rise of 1, without the level of 3 added, and its tilt about x.
    // The velocities below lose both: only yaw turns, and m_LoopBlendPositionY removes the rise.
    ExpectNear4(out.m_MotionX.t, float4(1, 1, 0, 0), 1e-6f);
    EXPECT_NEAR(out.m_MotionX.q.x, s * 0.6f, 1e-5f);
    EXPECT_EQ(out.m_AngularVelocity.x, 0.0f);
    EXPECT_EQ(out.m_AngularVelocity.z, 0.0f);
    EXPECT_GT(out.m_AngularVelocity.y, 0.0f);
    ExpectNear4(out.m_Velocity, float4(1, 0, 0, 0), 1e-5f);
}
