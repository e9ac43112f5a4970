// Human pose layer blending: completing a mixer's sum with the identity,
// masked override and additive layers, and trimming a pose to its mask.

#include "Runtime/Animation/Motivo/Human/HumanPoseBlending.h"

#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/XformMath.h"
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

const HumanPoseMask kRootOnly{1u, 0u, 0u};

TEST(HumanPoseBlending, CompleteFillsTheMissingWeightWithTheIdentity)
{
    // A total of 1 or more only normalises.
    for (float total : {1.0f, 1.5f})
    {
        HumanPose pose = RandomHumanPose(1);
        pose.m_RootX.q = float4(0.0f, 0.6f, 0.0f, 1.2f);
        pose.m_DoFArray[3] = 0.7f;
        HumanPoseBlendComplete(pose, total);
        ExpectFloat4Near(pose.m_RootX.q, float4(0.0f, 0.4472136f, 0.0f, 0.8944272f), 1e-6f, "root q");
        EXPECT_EQ(pose.m_DoFArray[3], 0.7f);
    }
    // Nothing accumulated: the cleared rotations become the identity.
    HumanPose empty;
    HumanPoseClear(empty);
    HumanPoseBlendComplete(empty, 0.0f);
    EXPECT_EQ(empty.m_RootX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(empty.m_GoalArray[2].m_X.q, float4(0, 0, 0, 1));
    // Half the weight: the sum of a half rotation and half the identity.
    HumanPose half;
    HumanPoseClear(half);
    HumanPose turned;
    turned.m_RootX.q = float4(0.0f, 0.0f, 1.0f, 0.0f);
    HumanPoseAccumulate(half, turned, 0.5f);
    HumanPoseBlendComplete(half, 0.5f);
    ExpectFloat4Near(half.m_RootX.q, float4(0.0f, 0.0f, 0.70710678f, 0.70710678f), 1e-6f, "half");
}

TEST(HumanPoseBlending, OverrideByWeight)
{
    const HumanPose layer = RandomHumanPose(2);
    const HumanPose below = RandomHumanPose(3);
    const HumanPoseMask full = FullHumanPoseMask();

    HumanPose out = below;
    HumanPoseLayerOverride(out, layer, full, 1.0f);
    HumanPose expected = below;
    HumanPoseCopy(expected, layer, false);
    ExpectPosesNear(out, expected, 0.0f, true); // scales included, weights kept

    for (float weight : {0.0f, -0.5f})
    {
        HumanPose unchanged = below;
        HumanPoseLayerOverride(unchanged, layer, full, weight);
        ExpectPosesNear(unchanged, below, 0.0f, true);
    }

    // Half way between q and -q is q: the hemisphere is aligned first.
    HumanPose a = below;
    HumanPose b = below;
    b.m_RootX.q = float4(-a.m_RootX.q.x, -a.m_RootX.q.y, -a.m_RootX.q.z, -a.m_RootX.q.w);
    b.m_DoFArray[0] = a.m_DoFArray[0] + 1.0f;
    HumanPoseLayerOverride(a, b, full, 0.5f);
    ExpectFloat4Near(a.m_RootX.q, below.m_RootX.q, 1e-6f, "root q");
    EXPECT_NEAR(a.m_DoFArray[0], below.m_DoFArray[0] + 0.5f, 1e-6f);
}

TEST(HumanPoseBlending, AdditiveTurnsTheLayersTranslationByOut)
{
    HumanPose out;
    out.m_RootX.t = float4(1.0f, 2.0f, 3.0f, 0.0f);
    out.m_RootX.q = float4(0.0f, 0.0f, 0.70710678f, 0.70710678f); // a quarter turn about z
    out.m_RootX.s = float4(2.0f, 3.0f, 1.0f, 1.0f);
    out.m_DoFArray[10] = 0.25f;
    HumanPose layer;
    layer.m_RootX.t = float4(1.0f, 1.0f, 0.0f, 0.0f);
    layer.m_DoFArray[10] = 0.5f;
    layer.m_TDoFArray[2] = float4(1, 2, 3, 4);

    HumanPoseLayerAdditive(out, layer, FullHumanPoseMask(), 1.0f);
    // (1, 1, 0) scaled by (2, 3, 1) is (2, 3, 0), turned a quarter about z
    // (-3, 2, 0), added to (1, 2, 3).
    ExpectFloat4Near(out.m_RootX.t, float4(-2.0f, 4.0f, 3.0f, 0.0f), 1e-5f, "root t");
    ExpectFloat4Near(out.m_RootX.q, float4(0.0f, 0.0f, 0.70710678f, 0.70710678f), 1e-6f, "root q");
    EXPECT_EQ(out.m_RootX.s, float4(2.0f, 3.0f, 1.0f, 1.0f));
    EXPECT_NEAR(out.m_DoFArray[10], 0.75f, 1e-6f);
    EXPECT_EQ(out.m_TDoFArray[2], float4(1, 2, 3, 4));

    // Half a layer's rotation: the rotation weighted towards the identity.
    HumanPose base;
    HumanPose turn;
    turn.m_RootX.q = float4(1.0f, 0.0f, 0.0f, 1.0f);
    HumanPoseLayerAdditive(base, turn, kRootOnly, 0.5f);
    ExpectFloat4Near(base.m_RootX.q, float4(0.4472136f, 0.0f, 0.0f, 0.8944272f), 1e-6f, "weighted");
}

TEST(HumanPoseBlending, MaskOfTheRootAloneBlendsOnlyTheRoot)
{
    const HumanPose layer = RandomHumanPose(4);
    const HumanPose below = RandomHumanPose(5);
    for (bool additive : {false, true})
    {
        HumanPose out = below;
        if (additive)
            HumanPoseLayerAdditive(out, layer, kRootOnly, 1.0f);
        else
            HumanPoseLayerOverride(out, layer, kRootOnly, 1.0f);
        HumanPose expected = below;
        expected.m_RootX = out.m_RootX;
        ExpectPosesNear(out, expected, 0.0f, true);
        EXPECT_NE(out.m_RootX.t, below.m_RootX.t) << additive;
    }
}

TEST(HumanPoseBlending, MaskClearKeepsWhatNoBitNames)
{
    const HumanPose before = RandomHumanPose(6);
    HumanPose pose = before;
    HumanPoseMaskClear(pose, HumanPoseMask{});
    HumanPose expected = before;
    HumanPoseReset(expected);
    ExpectPosesNear(pose, expected, 0.0f, true); // weights, hints, look-at, hand fields kept

    HumanPose full = before;
    HumanPoseMaskClear(full, FullHumanPoseMask());
    ExpectPosesNear(full, before, 0.0f, true);

    HumanPose left = before;
    HumanPoseMaskClear(left, HumanPoseMask{0u, 1u << (57 - 32), 0u});
    EXPECT_EQ(left.m_LeftHandPose.m_DoFArray[4], before.m_LeftHandPose.m_DoFArray[4]);
    EXPECT_EQ(left.m_RightHandPose.m_DoFArray[4], 0.0f);
    EXPECT_EQ(left.m_RootX, xform());
}
} // namespace
} // namespace Nuvra::Motivo
