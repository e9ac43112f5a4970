// Human pose operations: the mirror's signs and exchanges (and that it
// undoes itself), difference and composition with aliasing, weighting,
// masked copies, accumulation on one hemisphere and the cleared start.

#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"

#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
using Testing::ExpectFloat4Near;
using Testing::ExpectPosesNear;
using Testing::ExpectXformNear;
using Testing::RandomHumanPose;

const xform kIdentity;

// The zero of HumanPoseAdd: identity transforms and zero values.
HumanPose ZeroPose()
{
    HumanPose z;
    HumanPoseInit(z);
    return z;
}

// Each goal's rotation comes back with its own sign, so comparing by component is valid. With m
// for the reflection and a for the half turn's axis, the second mirror gives m(m(q) * a) * a = q *
// (-a) * a = q, because m negates y and z.
TEST(HumanPoseOperations, MirrorTwiceGivesTheStartPoseBack)
{
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        const HumanPose start = RandomHumanPose(seed);
        HumanPose pose = start;
        HumanPoseMirror(pose);
        HumanPoseMirror(pose);
        ExpectPosesNear(pose, start, 1e-5f, true);
    }
}

TEST(HumanPoseOperations, MirrorFlipsSignsAndExchangesLeftAndRight)
{
    const HumanPose start = RandomHumanPose(3);
    HumanPose pose = start;
    HumanPoseMirror(pose);

    // Muscles 0 to 17 have no partner and stay in their slot; -1 marks those that change
    // direction. Flipping a sign loses no bits, so the comparison can be exact.
    const float signs[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int j = 0; j < 18; ++j)
        EXPECT_EQ(pose.m_DoFArray[size_t(j)], signs[j] * start.m_DoFArray[size_t(j)]) << "muscle " << j;
    for (int j = 0; j < 9; ++j)
    {
        EXPECT_EQ(pose.m_DoFArray[size_t(34 + j)], start.m_DoFArray[size_t(43 + j)]) << "arm " << j;
        EXPECT_EQ(pose.m_DoFArray[size_t(43 + j)], start.m_DoFArray[size_t(34 + j)]) << "arm " << j;
    }
    // Legs fill 18 to 25 and 26 to 33, arms 34 to 42 and 43 to 51; pairs are exchanged without a
    // sign change.
    for (int j = 0; j < 8; ++j)
    {
        EXPECT_EQ(pose.m_DoFArray[size_t(18 + j)], start.m_DoFArray[size_t(26 + j)]) << "leg " << j;
        EXPECT_EQ(pose.m_DoFArray[size_t(26 + j)], start.m_DoFArray[size_t(18 + j)]) << "leg " << j;
    }
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[7], start.m_RightHandPose.m_DoFArray[7]);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[7], start.m_LeftHandPose.m_DoFArray[7]);

    // Goal 0 takes goal 1's transform mirrored and turned half about y; a
    // hand turns about z. Weights and hints stay with their slot.
    const struct
    {
        int m_Goal, m_From;
        float4 m_Turn;
    } goals[] = {{0, 1, {0, 1, 0, 0}}, {1, 0, {0, 1, 0, 0}}, {2, 3, {0, 0, 1, 0}}, {3, 2, {0, 0, 1, 0}}};
    for (const auto& c : goals)
    {
        const xform& from = start.m_GoalArray[size_t(c.m_From)].m_X;
        // The reflection keeps x and w and negates y and z. An identity goal stays (0, 0, 0, 1)
        // here and becomes (0, 1, 0, 0) for goals 0 and 1, or (0, 0, 1, 0) for goals 2 and 3.
        const float4 q(from.q.x, -from.q.y, -from.q.z, from.q.w);
        // q times a pure unit axis, by hand.
        const float4 turned = c.m_Turn.y != 0.0f ? float4(-q.z, q.w, q.x, -q.y) : float4(q.y, -q.x, q.w, -q.z);
        const HumanGoal& goal = pose.m_GoalArray[size_t(c.m_Goal)];
        ExpectFloat4Near(goal.m_X.t, float4(-from.t.x, from.t.y, from.t.z, from.t.w), 1e-6f, "goal t");
        ExpectFloat4Near(goal.m_X.q, turned, 1e-5f, "goal q");
        EXPECT_EQ(goal.m_X.s, from.s);
        EXPECT_EQ(goal.m_WeightT, start.m_GoalArray[size_t(c.m_Goal)].m_WeightT);
        EXPECT_EQ(goal.m_HintT, start.m_GoalArray[size_t(c.m_Goal)].m_HintT);
    }
    EXPECT_EQ(pose.m_RootX.t.x, -start.m_RootX.t.x);
    EXPECT_EQ(pose.m_RootX.q, float4(start.m_RootX.q.x, -start.m_RootX.q.y, -start.m_RootX.q.z, start.m_RootX.q.w));

    // Translations: x negated, then upper legs (3, 4) and shoulders (5, 6)
    // exchanged.
    const int from[7] = {0, 1, 2, 4, 3, 6, 5};
    for (int k = 0; k < 7; ++k)
    {
        const float4& s = start.m_TDoFArray[size_t(from[k])];
        EXPECT_EQ(pose.m_TDoFArray[size_t(k)], float4(-s.x, s.y, s.z, s.w)) << "translation " << k;
    }
    // These are not mirrored: the look-at position keeps its x, and the grab transform stays with
    // its hand although the finger values were exchanged.
    EXPECT_EQ(pose.m_LookAtPosition, start.m_LookAtPosition);
    EXPECT_EQ(pose.m_LeftHandPose.m_GrabX, start.m_LeftHandPose.m_GrabX);
}

TEST(HumanPoseOperations, DifferenceWithItselfAndSumWithZeroAlsoInPlace)
{
    const HumanPose p = RandomHumanPose(5);
    HumanPose identity = ZeroPose();

    HumanPose d;
    HumanPoseSub(d, p, p);
    ExpectPosesNear(d, identity, 1e-5f);
    // Output and both inputs are one object here, so an operation that overwrote a field it still
    // had to read would fail.
    HumanPose aliased = p;
    HumanPoseSub(aliased, aliased, aliased);
    ExpectPosesNear(aliased, identity, 1e-5f);

    HumanPose sum;
    HumanPoseAdd(sum, p, identity);
    ExpectPosesNear(sum, p, 1e-5f);
    HumanPose inPlace = p;
    HumanPoseAdd(inPlace, inPlace, identity);
    ExpectPosesNear(inPlace, p, 1e-5f);

    // Composition undoes the difference (unit scales on the base).
    HumanPose base = RandomHumanPose(6);
    base.m_RootX.s = float4(1, 1, 1, 1);
    for (HumanGoal& goal : base.m_GoalArray)
        goal.m_X.s = float4(1, 1, 1, 1);
    HumanPose relative;
    HumanPoseSub(relative, p, base);
    HumanPoseAdd(relative, base, relative);
    // The random root scale of p is not recovered: the round trip returns translation and rotation
    // with scale 1.
    ExpectXformNear(relative.m_RootX, xform{p.m_RootX.t, p.m_RootX.q, float4(1, 1, 1, 1)}, 1e-5f, "root");
    EXPECT_NEAR(relative.m_DoFArray[20], p.m_DoFArray[20], 1e-6f);
}

TEST(HumanPoseOperations, WeightAtZeroAndOne)
{
    const HumanPose p = RandomHumanPose(8);
    HumanPose none;
    HumanPoseWeight(none, p, 0.0f);
    ExpectPosesNear(none, ZeroPose(), 1e-6f);

    HumanPose whole = p;
    HumanPoseWeight(whole, whole, 1.0f);
    HumanPose expected = p;
    // Even a weight of 1 is not a plain copy, because the scales are expected to become 1.
    expected.m_RootX.s = float4(1, 1, 1, 1);
    for (HumanGoal& goal : expected.m_GoalArray)
        goal.m_X.s = float4(1, 1, 1, 1);
    ExpectPosesNear(whole, expected, 1e-6f);

    // A rotation of w 0 weighted by 0 has no length left: the identity.
    HumanPose flipped = p;
    flipped.m_RootX.q = float4(0, 1, 0, 0);
    HumanPoseWeight(flipped, flipped, 0.0f);
    // The exact comparison also rules out NaN, which dividing a zero quaternion by its length
    // would give.
    EXPECT_EQ(flipped.m_RootX.q, float4(0, 0, 0, 1));
}

TEST(HumanPoseOperations, MaskedCopyFullEqualsCopyAndClearGivesIdentities)
{
    const HumanPose source = RandomHumanPose(9);
    const HumanPose before = RandomHumanPose(10);

    HumanPose copied = before;
    // Called with false, the copy leaves the goal weights alone: the masked pose must match it in
    // every field, and goal 2's weight there is still the one from before.
    HumanPoseCopy(copied, source, false);
    HumanPose masked = before;
    HumanPoseMaskedCopy(masked, source, FullHumanPoseMask());
    ExpectPosesNear(masked, copied, 0.0f, true);
    EXPECT_EQ(masked.m_GoalArray[2].m_WeightT, before.m_GoalArray[2].m_WeightT);

    HumanPose cleared = before;
    // An empty mask does not mean "leave as is": fields outside the mask are reset to identity or
    // zero, while hints and the look-at weight survive.
    HumanPoseMaskedCopy(cleared, source, HumanPoseMask{});
    HumanPose expected = ZeroPose();
    ExpectPosesNear(cleared, expected, 0.0f);
    EXPECT_EQ(cleared.m_GoalArray[1].m_HintT, before.m_GoalArray[1].m_HintT);
    EXPECT_EQ(cleared.m_LookAtWeight, before.m_LookAtWeight);

    // One muscle, the right hand and translation 6 only.
    HumanPoseMask some;
    // Bits are numbered through the three words, 32 to each, so bit 58 is bit 26 of word1 and bit
    // 65 is bit 1 of word2. Muscle 4 sits at bit 5, one above its own number.
    some.word0 = 1u << 5;             // muscle 4
    some.word1 = 1u << (58 - 32);     // right fingers
    some.word2 = 1u << (65 - 64);     // translation 6
    HumanPose partial = before;
    HumanPoseMaskedCopy(partial, source, some);
    EXPECT_EQ(partial.m_DoFArray[4], source.m_DoFArray[4]);
    EXPECT_EQ(partial.m_DoFArray[5], 0.0f);
    EXPECT_EQ(partial.m_RightHandPose.m_DoFArray[3], source.m_RightHandPose.m_DoFArray[3]);
    EXPECT_EQ(partial.m_LeftHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(partial.m_TDoFArray[6], source.m_TDoFArray[6]);
    EXPECT_EQ(partial.m_TDoFArray[5], float4());
    EXPECT_EQ(partial.m_RootX, kIdentity);
}

TEST(HumanPoseOperations, ClearThenAccumulateOppositeRotationsAddsAlongTheFirst)
{
    HumanPose sum = RandomHumanPose(11);
    HumanPoseClear(sum);
    // Accumulation needs an all-zero rotation to start from, not the identity, which would add a
    // share of its own to the sum.
    EXPECT_EQ(sum.m_RootX.q, float4(0, 0, 0, 0));
    EXPECT_EQ(sum.m_GoalArray[3].m_X.q, float4(0, 0, 0, 0));
    EXPECT_EQ(sum.m_RootX.s, float4(1, 1, 1, 1));
    EXPECT_EQ(sum.m_DoFArray[51], 0.0f);

    HumanPose a = RandomHumanPose(12);
    HumanPose b = a;
    b.m_RootX.q = float4(-a.m_RootX.q.x, -a.m_RootX.q.y, -a.m_RootX.q.z, -a.m_RootX.q.w);
    // b holds the same rotation as a with the opposite sign. The sum is 0.5q after the first call;
    // the second sees a negative dot product and must add +0.5q, giving q. Added as it stands, b
    // would cancel a and leave zero.
    HumanPoseAccumulate(sum, a, 0.5f);
    HumanPoseAccumulate(sum, b, 0.5f);
    ExpectFloat4Near(sum.m_RootX.q, a.m_RootX.q, 1e-6f, "root q");
    EXPECT_NEAR(sum.m_DoFArray[7], a.m_DoFArray[7], 1e-6f);
    EXPECT_EQ(sum.m_RootX.s, float4(1, 1, 1, 1));
}

TEST(HumanPoseOperations, FootGoalBitsOfTheMask)
{
    HumanPoseMask mask;
    mask.word1 = 1u << (53 - 32);
    EXPECT_TRUE(HumanPoseMaskHasLeftFootGoal(mask));
    EXPECT_FALSE(HumanPoseMaskHasRightFootGoal(mask));
    mask.word1 = 1u << (54 - 32);
    EXPECT_FALSE(HumanPoseMaskHasLeftFootGoal(mask));
    EXPECT_TRUE(HumanPoseMaskHasRightFootGoal(mask));
    const HumanPoseMask full = FullHumanPoseMask();
    EXPECT_EQ(full.word0, ~0u);
    EXPECT_EQ(full.word1, ~0u);
    // Only bits 64 and 65 are used in the last word, so a full mask has 32 + 32 + 2 = 66 bits.
    EXPECT_EQ(full.word2, 3u);
}
} // namespace
} // namespace Nuvra::Motivo
