// Motion outputs: which fields the root-motion and humanoid flags and the
// human mask let take part, weighted accumulation and its completion,
// blending, and the deltas and velocities over a time step.

#include "Runtime/Animation/Motivo/MotionOutput.h"

#include "Runtime/Animation/Motivo/XformMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
// The seed moves the translation, the x part of the rotation and the x scale, so two seeds give
// transforms that differ in each of the three. Seed 1 gives translation (1, 2, -1) and scale (2,
// 1, 2).
xform MakeX(float seed)
{
    xform x;
    x.t = float4(seed, 2.0f * seed, -seed, 0.0f);
    x.q = float4(QuaternionNormalize(MathSimd::Float4{0.1f * seed, 0.2f, -0.3f, 0.9f}));
    x.s = float4(1.0f + seed, 1.0f, 2.0f, 1.0f);
    return x;
}

// Every field distinct, so that a field written by mistake shows.
MotionOutput MakeOutput(float seed)
{
    // The eight transforms get offsets from 0.1 to 0.8, so two transforms swapped within one
    // output show as well. Seeds 1 and 3 keep the two sets apart, 1.1 to 1.8 against 3.1 to 3.8.
    MotionOutput out;
    out.m_DeltaTime = 0.5f * seed;
    out.m_Velocity = float4(seed, -seed, 0.5f * seed, 0.0f);
    out.m_AngularVelocity = float4(0.1f * seed, 0.2f * seed, 0.3f * seed, 0.0f);
    out.m_AuxX = MakeX(seed + 0.1f);
    out.m_MotionX = MakeX(seed + 0.2f);
    out.m_MotionStartX = MakeX(seed + 0.3f);
    out.m_MotionStopX = MakeX(seed + 0.4f);
    out.m_RootX = MakeX(seed + 0.5f);
    out.m_LeftFootX = MakeX(seed + 0.6f);
    out.m_RightFootX = MakeX(seed + 0.7f);
    out.m_BodyX = MakeX(seed + 0.8f);
    out.m_GravityWeight = 0.25f * seed;
    out.m_HorizontalWeight = 0.125f * seed;
    out.m_PeakSpeeds = float4(seed, 1.0f, 3.0f * seed, 0.5f);
    return out;
}

// Every field bit for bit; the padding between the fields holds whatever the
// compiler left there, so the structs are not compared whole.
template <typename Field>
bool SameFieldBytes(const Field& a, const Field& b)
{
    // Bits are stricter than ==: 0 and -0 differ here, and a NaN equals a NaN of the same bits.
    return std::memcmp(&a, &b, sizeof(Field)) == 0;
}

// The fields are listed by hand, so a field added to MotionOutput has to be added here too, or a
// stray write to it goes unnoticed.
bool SameBytes(const MotionOutput& a, const MotionOutput& b)
{
    return SameFieldBytes(a.m_DeltaTime, b.m_DeltaTime) && SameFieldBytes(a.m_Velocity, b.m_Velocity) &&
           SameFieldBytes(a.m_AngularVelocity, b.m_AngularVelocity) && SameFieldBytes(a.m_AuxX, b.m_AuxX) &&
           SameFieldBytes(a.m_MotionX, b.m_MotionX) && SameFieldBytes(a.m_MotionStartX, b.m_MotionStartX) &&
           SameFieldBytes(a.m_MotionStopX, b.m_MotionStopX) && SameFieldBytes(a.m_RootX, b.m_RootX) &&
           SameFieldBytes(a.m_LeftFootX, b.m_LeftFootX) && SameFieldBytes(a.m_RightFootX, b.m_RightFootX) &&
           SameFieldBytes(a.m_BodyX, b.m_BodyX) && SameFieldBytes(a.m_GravityWeight, b.m_GravityWeight) &&
           SameFieldBytes(a.m_HorizontalWeight, b.m_HorizontalWeight) &&
           SameFieldBytes(a.m_PeakSpeeds, b.m_PeakSpeeds);
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. The hemisphere checks below depend on that.
void ExpectNear(const float4& actual, const float4& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Bits 0 to 31 go to word0, 32 to 63 to word1 and the rest to word2, so bits must stay below 96.
// Bit 40 sets bit 8 of word1.
HumanPoseMask MaskOf(std::initializer_list<uint32_t> bits)
{
    HumanPoseMask mask;
    for (uint32_t bit : bits)
        (bit < 32 ? mask.word0 : bit < 64 ? mask.word1 : mask.word2) |= 1u << (bit % 32);
    return mask;
}

using Combine = void (*)(MotionOutput&, const MotionOutput&, bool, bool, const HumanPoseMask&);

// Gives the four operations one signature, so that a single loop can put each through the same
// flag and mask checks. The name goes into the failure trace.
struct CombineCase
{
    const char* m_Name;
    Combine m_Combine;
};

// The weight of 0.5 is neither 0 nor 1, so a field that takes part has to change where its inputs
// differ. Normalize ignores the source. It must stay at index 2, because a test below picks it out
// by that index.
const CombineCase kCombines[] = {
    {"copy", [](MotionOutput& d, const MotionOutput& s, bool rm, bool hu, const HumanPoseMask& m) {
         MotionOutputCopy(d, s, rm, hu, m);
     }},
    {"add", [](MotionOutput& d, const MotionOutput& s, bool rm, bool hu, const HumanPoseMask& m) {
         MotionOutputAddWeighted(d, s, rm, hu, m, 0.5f);
     }},
    {"normalize", [](MotionOutput& d, const MotionOutput&, bool rm, bool hu, const HumanPoseMask& m) {
         MotionOutputNormalize(d, rm, hu, m, 0.5f);
     }},
    {"blend", [](MotionOutput& d, const MotionOutput& s, bool rm, bool hu, const HumanPoseMask& m) {
         MotionOutputBlend(d, s, rm, hu, m, 0.5f);
     }},
};

TEST(MotionOutput, WithoutRootMotionOrHumanoidNothingCombines)
{
    for (const CombineCase& c : kCombines)
    {
        SCOPED_TRACE(c.m_Name);
        MotionOutput dst = MakeOutput(1.0f);
        const MotionOutput before = dst;
        // The mask is full on purpose: mask bits alone must not let a field take part while both
        // flags are off.
        c.m_Combine(dst, MakeOutput(3.0f), false, false, FullHumanPoseMask());
        EXPECT_TRUE(SameBytes(dst, before));
    }
}

TEST(MotionOutput, HumanoidWithoutRootBitCombinesOnlyTheHumanoidWeights)
{
    // Feet bits clear too: only the horizontal weight and the peak speeds
    // may move.
    for (const CombineCase& c : kCombines)
    {
        SCOPED_TRACE(c.m_Name);
        MotionOutput dst = MakeOutput(1.0f);
        MotionOutput expected = dst;
        const MotionOutput src = MakeOutput(3.0f);
        c.m_Combine(dst, src, false, true, HumanPoseMask());
        // Taking the two fields over from the result excuses them from the comparison, so a change
        // to another field is what makes SameBytes fail.
        expected.m_HorizontalWeight = dst.m_HorizontalWeight;
        expected.m_PeakSpeeds = dst.m_PeakSpeeds;
        EXPECT_TRUE(SameBytes(dst, expected));
        // Normalize reads no source, so the values expected from the source below do not apply to
        // it.
        if (c.m_Combine != kCombines[2].m_Combine)
        {
            EXPECT_NE(dst.m_HorizontalWeight, MakeOutput(1.0f).m_HorizontalWeight);
            // Peak speeds are not weighted. With 3 in the destination and 9 in the source, a sum
            // at 0.5 would give 7.5 and a blend 6, yet copy, add and blend must all end at 9.
            EXPECT_EQ(dst.m_PeakSpeeds.z, 9.0f);
        }
    }
}

TEST(MotionOutput, LiveGroupsFollowFlagsAndMaskBits)
{
    const MotionOutput src = MakeOutput(3.0f);
    MotionOutput dst = MakeOutput(1.0f);
    // Root motion is off here, so the velocity and the gravity weight can arrive only through the
    // humanoid flag together with the root bit.
    MotionOutputCopy(dst, src, false, true, MaskOf({kHumanPoseMaskRootBit, kHumanPoseMaskRightFootBit}));
    EXPECT_EQ(dst.m_Velocity, src.m_Velocity);
    EXPECT_EQ(dst.m_GravityWeight, src.m_GravityWeight);
    EXPECT_EQ(dst.m_RootX, src.m_RootX);
    EXPECT_EQ(dst.m_BodyX, src.m_BodyX);
    EXPECT_EQ(dst.m_RightFootX, src.m_RightFootX);
    // Root-motion transforms need the root-motion flag, the left foot its bit.
    EXPECT_EQ(dst.m_MotionX, MakeOutput(1.0f).m_MotionX);
    EXPECT_EQ(dst.m_LeftFootX, MakeOutput(1.0f).m_LeftFootX);
    // The time step and the auxiliary transform stay behind even though the velocity was copied.
    EXPECT_EQ(dst.m_DeltaTime, MakeOutput(1.0f).m_DeltaTime);
    EXPECT_EQ(dst.m_AuxX, MakeOutput(1.0f).m_AuxX);

    // The opposite case: a full mask does not stand in for the humanoid flag, so the root
    // transform and the horizontal weight keep their old values.
    MotionOutput motionOnly = MakeOutput(1.0f);
    MotionOutputCopy(motionOnly, src, true, false, FullHumanPoseMask());
    EXPECT_EQ(motionOnly.m_MotionStopX, src.m_MotionStopX);
    EXPECT_EQ(motionOnly.m_RootX, MakeOutput(1.0f).m_RootX);
    EXPECT_EQ(motionOnly.m_HorizontalWeight, MakeOutput(1.0f).m_HorizontalWeight);
}

TEST(MotionOutput, AccumulationAlignsRotationsAndFillsMissingWeightWithIdentity)
{
    MotionOutput src = MakeOutput(2.0f);
    const float4 q = src.m_MotionX.q;

    MotionOutput sum;
    // The sum has to start from a cleared output. The 0.75 q expected below comes out only if the
    // accumulated rotation begins at zero and not at the identity.
    MotionOutputClear(sum);
    MotionOutputAddWeighted(sum, src, true, false, HumanPoseMask(), 0.5f);
    MotionOutput negated = src;
    // The same rotation with the opposite sign, which the second add has to flip before summing.
    negated.m_MotionX.q = float4(-q.x, -q.y, -q.z, -q.w);
    MotionOutputAddWeighted(sum, negated, true, false, HumanPoseMask(), 0.25f);
    // Joined to the accumulated hemisphere: 0.75 q, not 0.25 q.
    ExpectNear(sum.m_MotionX.q, float4(0.75f * q.x, 0.75f * q.y, 0.75f * q.z, 0.75f * q.w), 1e-6f);

    MotionOutput half;
    MotionOutputClear(half);
    MotionOutputAddWeighted(half, src, true, false, HumanPoseMask(), 0.5f);
    // The total weight is 0.5, so the other half is filled with the identity. The source
    // translation (2.2, 4.4, -2.2) comes out as (1.1, 2.2, -1.1).
    MotionOutputNormalize(half, true, false, HumanPoseMask(), 0.5f);
    EXPECT_EQ(half.m_MotionX.t, float4(0.5f * src.m_MotionX.t.x, 0.5f * src.m_MotionX.t.y,
                                       0.5f * src.m_MotionX.t.z, 0.0f));
    // The missing half adds 0.5 to w alone, because the identity is (0, 0, 0, 1), and the sum is
    // then brought back to unit length. q.w is positive, so the identity needs no sign flip.
    const MathSimd::Float4 expected =
        QuaternionNormalize(MathSimd::Float4{0.5f * q.x, 0.5f * q.y, 0.5f * q.z, 0.5f * q.w + 0.5f});
    ExpectNear(half.m_MotionX.q, float4(expected), 1e-6f);
    // For the velocity the missing weight counts as no motion: 2 becomes 1.
    EXPECT_EQ(half.m_Velocity.x, 0.5f * src.m_Velocity.x);
    // The gravity weight is not pulled towards zero by the missing half: 0.5 went in and 0.5 comes
    // back, not 0.25.
    EXPECT_EQ(half.m_GravityWeight, src.m_GravityWeight);
    // The source scale was (3.2, 1, 2), but a normalized motion transform has unit scale.
    EXPECT_EQ(half.m_MotionX.s, float4(1.0f, 1.0f, 1.0f, 1.0f));

    // Nothing added and no weight: the identity, not NaN.
    MotionOutput empty;
    MotionOutputClear(empty);
    // A total weight of 1 leaves no share for the identity to fill, so the rotation is still all
    // zero and has no length to divide by. Both flags and the full mask bring the foot transforms
    // in too.
    MotionOutputNormalize(empty, true, true, FullHumanPoseMask(), 1.0f);
    EXPECT_EQ(empty.m_MotionX.q, float4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(empty.m_LeftFootX.q, float4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(MotionOutput, BlendAtOneCopiesAndAtZeroKeepsAllButPeakSpeeds)
{
    const MotionOutput src = MakeOutput(3.0f);
    MotionOutput blended = MakeOutput(1.0f);
    MotionOutput copied = MakeOutput(1.0f);
    MotionOutputBlend(blended, src, true, true, FullHumanPoseMask(), 1.0f);
    MotionOutputCopy(copied, src, true, true, FullHumanPoseMask());
    // Weight 1 must match a copy to the bit, including the fields that neither operation writes,
    // so no tolerance is allowed.
    EXPECT_TRUE(SameBytes(blended, copied));

    MotionOutput kept = MakeOutput(1.0f);
    MotionOutputBlend(kept, src, true, true, FullHumanPoseMask(), 0.0f);
    MotionOutput expected = MakeOutput(1.0f);
    // The source's peak speeds arrive even at weight 0: (1, 1, 3, 0.5) against (3, 1, 9, 0.5)
    // gives the larger value in each component.
    expected.m_PeakSpeeds = float4(3.0f, 1.0f, 9.0f, 0.5f);
    EXPECT_EQ(kept.m_Velocity, expected.m_Velocity);
    EXPECT_EQ(kept.m_HorizontalWeight, expected.m_HorizontalWeight);
    EXPECT_EQ(kept.m_PeakSpeeds, expected.m_PeakSpeeds);
    for (xform MotionOutput::* field : {&MotionOutput::m_MotionX, &MotionOutput::m_RootX, &MotionOutput::m_BodyX,
                                        &MotionOutput::m_LeftFootX})
    {
        // Translations must come through weight 0 exactly, while rotations are allowed a rounding
        // error of 1e-6.
        EXPECT_EQ((kept.*field).t, (expected.*field).t);
        ExpectNear((kept.*field).q, (expected.*field).q, 1e-6f);
    }

    // Halfway between q and -q's neighbour stays on q's side.
    MotionOutput a;
    MotionOutput b;
    a.m_MotionX.q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    // This is a quarter turn about y with its sign reversed, so its dot product with the identity
    // is negative. Flipped first, the halfway point is a turn of 45 degrees, (0, sin 22.5, 0, cos
    // 22.5). Without the flip it would be 135 degrees the other way.
    b.m_MotionX.q = float4(0.0f, -0.70710678f, 0.0f, -0.70710678f);
    MotionOutputBlend(a, b, true, false, HumanPoseMask(), 0.5f);
    ExpectNear(a.m_MotionX.q, float4(0.0f, 0.38268343f, 0.0f, 0.92387953f), 1e-5f);
}

TEST(MotionOutput, DeltasAndVelocities)
{
    MotionOutput still;
    // The time step is left at its default, so these velocities must still give no movement and
    // the identity rotation.
    still.m_Velocity = float4(1.0f, 2.0f, 3.0f, 0.0f);
    still.m_AngularVelocity = float4(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(MotionOutputGetDeltaPosition(still), float4());
    EXPECT_EQ(MotionOutputGetDeltaRotation(still), float4(0.0f, 0.0f, 0.0f, 1.0f));
    xform delta;
    delta.t = float4(4.0f, 5.0f, 6.0f, 0.0f);
    delta.q = float4(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    // With no time step there is nothing to divide by: the velocities become zero, replacing the
    // old ones, instead of 4 / 0.
    MotionOutputSetVelocities(still, delta);
    EXPECT_EQ(still.m_Velocity, float4());
    EXPECT_EQ(still.m_AngularVelocity, float4());

    MotionOutput moving;
    moving.m_DeltaTime = 0.5f;
    MotionOutputSetVelocities(moving, delta);
    // Translation over time: 4 / 0.5 = 8, 5 / 0.5 = 10 and 6 / 0.5 = 12.
    ExpectNear(moving.m_Velocity, float4(8.0f, 10.0f, 12.0f, 0.0f), 1e-5f);
    // A quarter turn about y over half a second; the arcsine is a
    // polynomial good to about 1e-4.
    ExpectNear(moving.m_AngularVelocity, float4(0.0f, 3.14159265f, 0.0f, 0.0f), 1e-3f);
    // The way back: pi per second over half a second is the quarter turn again. The wider
    // tolerance covers the error of the arcsine used on the way in.
    ExpectNear(MotionOutputGetDeltaRotation(moving), delta.q, 1e-3f);
    const xform back = MotionOutputGetDeltaX(moving);
    ExpectNear(back.t, delta.t, 1e-5f);
    // Velocities carry no scale, so the rebuilt delta has unit scale.
    EXPECT_EQ(back.s, float4(1.0f, 1.0f, 1.0f, 1.0f));
}
} // namespace
} // namespace Nuvra::Motivo
