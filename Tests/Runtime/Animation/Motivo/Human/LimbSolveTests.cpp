// Limb kernels on a three-bone leg and the goal stages of the IK pass: the stretch ratios, reaching goals at
// full weight and keeping the limb at none, straight and zero-length
// limbs, the hint's dead zone and fade, and the blend power polynomial.

#include "Runtime/Animation/Motivo/Human/LimbSolve.h"

#include "Runtime/Animation/Motivo/Human/HumanGoalPass.h"
#include "Runtime/Animation/Motivo/HumanTables.h"

#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
using MathSimd::Float4;
using Testing::ExpectFloat4Near;

float Distance(const float4& a, const float4& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// 0 hips, 1 upper leg, 2 lower leg (with axes), 3 foot; the local
// translations given, rotations identity.
struct Leg
{
    Leg(float4 upperT, float4 lowerT, float4 footT)
    {
        skeleton = Testing::MakeSkeleton(allocator, {-1, 0, 1, 2}, {1, 2, 3, 4}, 1);
        Axes& axes = skeleton->m_AxesArray[0];
        axes.m_Type = 1;
        axes.m_PreQ = float4(QuaternionNormalize(Float4{0.0f, 0.1f, 0.05f, 1.0f}));
        axes.m_Limit.m_Min = float4(-1.0f, -1.0f, -2.5f, 0.0f);
        axes.m_Limit.m_Max = float4(1.0f, 1.0f, 0.2f, 0.0f);
        skeleton->m_Node[2].m_AxesId = 0;
        local = CreateSkeletonPose(*skeleton, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
        local->m_X[0].t = float4(0.0f, 1.0f, 0.0f, 0.0f);
        local->m_X[1].t = upperT;
        local->m_X[2].t = lowerT;
        local->m_X[3].t = footT;
        Refresh();
    }
    void Refresh() { SkeletonPoseComputeGlobal(*skeleton, *local, *global); }
    float4 P(int32_t node) const { return global->m_X[size_t(node)].t; }

    memory::ChainedAllocator allocator;
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
};

TEST(LimbSolve, StretchByRatioToReach)
{
    struct Case
    {
        float ratio, factor;
    };
    // Stretch 0.2: no stretch below 0.8 of the reach, k = 0.25 at 0.9, full beyond 1.2.
    const Case cases[] = {{0.79f, 1.0f}, {0.9f, 1.0125f}, {1.2f, 1.2f}, {1.6f, 1.2f}};
    for (const Case& c : cases)
    {
        Leg leg(float4(0.1f, 0, 0, 0), float4(0, -1, 0, 0), float4(0, -1, 0, 0));
        const float stretch = 0.2f;
        const float4 target(0.1f, 1.0f - 2.0f * c.ratio, 0.0f, 0.0f);
        LimbStretch(*leg.skeleton, 1, 2, 3, target, stretch, *leg.local, *leg.global);
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
        ExpectFloat4Near(leg.local->m_X[2].t, float4(0, -c.factor, 0, 0), 1e-6f, "mid");
        ExpectFloat4Near(leg.local->m_X[3].t, float4(0, -c.factor, 0, 0), 1e-6f, "end");
        ExpectFloat4Near(leg.local->m_X[1].t, float4(0.1f, 0, 0, 0), 0.0f, "top untouched");
    }
    // No stretch, or a limb of no length: nothing changes, no NaN.
    Leg folded{float4(), float4(), float4()};
    LimbStretch(*folded.skeleton, 1, 2, 3, float4(0, -5, 0, 0), 0.2f, *folded.local, *folded.global);
    ExpectFloat4Near(folded.local->m_X[3].t, float4(), 0.0f, "zero-length limb");
    Leg still(float4(), float4(0, -1, 0, 0), float4(0, -1, 0, 0));
    LimbStretch(*still.skeleton, 1, 2, 3, float4(0, -5, 0, 0), 0.0f, *still.local, *still.global);
    ExpectFloat4Near(still.local->m_X[3].t, float4(0, -1, 0, 0), 0.0f, "stretch 0");
}

TEST(LimbSolve, FullWeightReachesGoalsNoWeightKeepsTheLimb)
{
    const float4 goals[] = {float4(0.3f, -0.2f, 0.4f, 0), float4(-0.5f, 0.2f, 0.1f, 0),
                            float4(0.0f, -0.9f, 0.0f, 0), float4(1.2f, 0.6f, -0.3f, 0),
                            float4(0.1f, 0.7f, 0.2f, 0)};
    for (bool straight : {false, true})
        for (const float4& goal : goals)
        {
            Leg leg(float4(0.1f, 0, 0, 0), straight ? float4(0, -1, 0, 0) : float4(0, -0.8f, 0.6f, 0),
                    float4(0, -1, 0, 0));
            xform goalX;
            goalX.t = goal;
            LimbSolve(*leg.skeleton, 1, 2, 3, goalX, *leg.local, *leg.global, 1.0f);
            leg.Refresh();
            SCOPED_TRACE(testing::Message() << (straight ? "straight " : "bent ") << goal.x << " " << goal.y);
            EXPECT_LT(Distance(leg.P(3), goal), 2e-3f) << "end on the goal";
            for (size_t i = 0; i < 4; ++i)
                EXPECT_TRUE(std::isfinite(leg.local->m_X[i].q.x) && std::isfinite(leg.local->m_X[i].q.w));
        }

    Leg leg(float4(0.1f, 0, 0, 0), float4(0, -0.8f, 0.6f, 0), float4(0, -1, 0, 0));
    leg.local->m_X[1].q = float4(QuaternionNormalize(Float4{0.2f, 0.0f, 0.1f, 1.0f}));
    leg.local->m_X[2].q = float4(QuaternionNormalize(Float4{0.3f, 0.2f, -0.1f, 1.0f}));
    leg.Refresh();
    const float4 top = leg.local->m_X[1].q, mid = leg.local->m_X[2].q;
    xform goalX;
    goalX.t = float4(0.4f, -0.2f, 0.3f, 0.0f);
    LimbSolve(*leg.skeleton, 1, 2, 3, goalX, *leg.local, *leg.global, 0.0f);
    ExpectFloat4Near(leg.local->m_X[1].q, top, 1e-6f, "weight 0: top kept");
    ExpectFloat4Near(leg.local->m_X[2].q, mid, 1e-6f, "weight 0: mid's muscle reset undone");
}

TEST(LimbSolve, ZeroLengthSegmentLeavesTheLimbUnsolved)
{
    Leg leg(float4(0.1f, 0, 0, 0), float4(), float4(0, -1, 0, 0));
    leg.local->m_X[2].q = float4(QuaternionNormalize(Float4{0.3f, 0.2f, -0.1f, 1.0f}));
    leg.Refresh();
    const float4 top = leg.local->m_X[1].q, mid = leg.local->m_X[2].q;
    xform goalX;
    goalX.t = float4(0.4f, 0.5f, 0.3f, 0.0f);
    LimbSolve(*leg.skeleton, 1, 2, 3, goalX, *leg.local, *leg.global, 1.0f);
    ExpectFloat4Near(leg.local->m_X[1].q, top, 0.0f, "top");
    ExpectFloat4Near(leg.local->m_X[2].q, mid, 0.0f, "mid");
}

TEST(LimbSolve, HintDeadZoneAndFade)
{
    struct Case
    {
        float bendOverTolerance; // K / e
        float expectedK;
    };
    // Below e the top stays; between e and 2e the weight fades in; beyond, all of it.
    const Case cases[] = {{0.8f, 0.0f}, {1.5f, 0.5f}, {1.75f, 0.75f}, {4.0f, 1.0f}};
    for (const Case& c : cases)
    {
        // K = bx, e = 2 sqrt(1 + bx^2) * 0.05.
        const float r = c.bendOverTolerance;
        const float bx = 0.1f * r / std::sqrt(1.0f - 0.01f * r * r);
        Leg leg(float4(), float4(bx, -1, 0, 0), float4(-bx, -1, 0, 0));
        const float4 before = leg.global->m_X[1].q;
        const float4 hint(0.0f, 0.0f, 1.0f, 0.0f);
        LimbHintSolve(*leg.skeleton, 1, 2, 3, hint, *leg.local, *leg.global, 1.0f, 0.05f);
        leg.Refresh();
        const float4 turn = WeightedRotation(ShortestArc(float4(1, 0, 0, 0), float4(0, 0, 1, 0)), c.expectedK);
        SCOPED_TRACE(testing::Message() << "K/e " << r);
        ExpectFloat4Near(leg.global->m_X[1].q,
                         float4(QuaternionNormalize(QuaternionMultiply(turn.Get(), before.Get()))), 1e-5f, "top");
    }
    // A hint on the limb's axis leaves the top as it was.
    Leg leg(float4(), float4(0.5f, -1, 0, 0), float4(-0.5f, -1, 0, 0));
    const float4 before = leg.local->m_X[1].q;
    LimbHintSolve(*leg.skeleton, 1, 2, 3, float4(0, -3, 0, 0), *leg.local, *leg.global, 1.0f, 0.05f);
    ExpectFloat4Near(leg.local->m_X[1].q, before, 0.0f, "hint on the axis");
}

// A human of one left leg on the leg's skeleton.
Human LegHuman(const Leg& leg)
{
    Human human;
    HumanInit(human);
    human.m_Skeleton.Set(leg.skeleton);
    human.m_LegStretch = 0.0f;
    human.m_HumanBoneIndex[kHips] = 0;
    human.m_HumanBoneIndex[kLeftUpperLeg] = 1;
    human.m_HumanBoneIndex[kLeftLowerLeg] = 2;
    human.m_HumanBoneIndex[kLeftFoot] = 3;
    return human;
}

TEST(HumanGoalPass, FootGoalPositionAndHalfRotation)
{
    Leg leg(float4(0.1f, 0, 0, 0), float4(0, -0.8f, 0.6f, 0), float4(0, -1, 0, 0));
    Human human = LegHuman(leg);
    SkeletonPose* scratch = CreateSkeletonPose(*leg.skeleton, leg.allocator);

    HumanPose pose;
    HumanGoal& foot = pose.m_GoalArray[0];
    foot.m_X.t = float4(0.4f, 0.0f, 0.3f, 0.0f);
    foot.m_X.q = float4(QuaternionNormalize(Float4{0.0f, 0.0f, 0.7f, 0.7f}));
    foot.m_WeightT = 3.0f; // clamped to 1
    foot.m_WeightR = 0.5f;
    // The other goals (their limbs absent) carry weights too: passed over.
    for (size_t g = 1; g < 4; ++g)
        pose.m_GoalArray[g].m_WeightT = pose.m_GoalArray[g].m_WeightR = 1.0f;

    // The same leg solved by position only gives the rotation the blend starts from.
    Leg positioned(float4(0.1f, 0, 0, 0), float4(0, -0.8f, 0.6f, 0), float4(0, -1, 0, 0));
    Human positionedHuman = LegHuman(positioned);
    HumanPose positionOnly = pose;
    positionOnly.m_GoalArray[0].m_WeightR = 0.0f;
    HumanSolveGoals(positionedHuman, positionOnly, *positioned.local, *positioned.global, *scratch);
    positioned.Refresh();
    const float4 c = positioned.global->m_X[3].q;

    HumanSolveGoals(human, pose, *leg.local, *leg.global, *scratch);
    leg.Refresh();
    EXPECT_LT(Distance(leg.P(3), foot.m_X.t), 2e-3f) << "foot on its goal";
    // Half-way (normalised blend) from the solved rotation to the goal's.
    float4 q = foot.m_X.q;
    if (q.x * c.x + q.y * c.y + q.z * c.z + q.w * c.w < 0.0f)
        q = float4(-q.x, -q.y, -q.z, -q.w);
    const float4 half(QuaternionNormalize(
        Float4{(c.x + q.x) * 0.5f, (c.y + q.y) * 0.5f, (c.z + q.z) * 0.5f, (c.w + q.w) * 0.5f}));
    ExpectFloat4Near(leg.global->m_X[3].q, half, 1e-5f, "half rotation");
    ExpectFloat4Near(leg.P(3), positioned.P(3), 1e-6f, "rotation keeps the position");

    // No weights: the pose stays.
    HumanPose still;
    const float4 before = leg.local->m_X[1].q;
    HumanSolveGoals(human, still, *leg.local, *leg.global, *scratch);
    ExpectFloat4Near(leg.local->m_X[1].q, before, 0.0f, "untouched");
}

TEST(HumanGoalPass, GoalHints)
{
    Leg leg(float4(0.1f, 0, 0, 0), float4(0, -0.8f, 0.6f, 0), float4(0, -1, 0, 0));
    Human human = LegHuman(leg);
    human.m_Scale = 2.0f;
    // The same leg stands in for the left arm: the hint is exactly the elbow.
    human.m_HumanBoneIndex[kLeftUpperArm] = 1;
    human.m_HumanBoneIndex[kLeftLowerArm] = 2;
    human.m_HumanBoneIndex[kLeftHand] = 3;
    const float4 turn(QuaternionNormalize(Float4{0.0f, 0.0f, 0.38268343f, 0.9238795f})); // 45 degrees about z
    leg.local->m_X[3].q = turn;
    leg.Refresh();
    const float4 elbow = leg.P(2);
    const float4 hand = HumanGoalHint(human, *leg.global, 2);
    EXPECT_EQ(hand.x, elbow.x);
    EXPECT_EQ(hand.y, elbow.y);
    EXPECT_EQ(hand.z, elbow.z);

    // Foot: knee - 0.25 * scale * (the foot's y axis, here turned 45 degrees about z), axes absent.
    const float h = 0.5f * 0.70710678f;
    ExpectFloat4Near(HumanGoalHint(human, *leg.global, 0), float4(elbow.x + h, elbow.y - h, elbow.z, 0.0f), 1e-5f,
                     "foot hint");
    // With the foot's axes the second axis is taken in their frame.
    leg.skeleton->m_Node[3].m_AxesId = 0;
    Axes& axes = leg.skeleton->m_AxesArray[0];
    const float4 savedPost = axes.m_PostQ;
    axes.m_PostQ = float4(QuaternionConjugate(turn.Get()));
    ExpectFloat4Near(HumanGoalHint(human, *leg.global, 0), float4(elbow.x, elbow.y - 0.5f, elbow.z, 0.0f), 1e-5f,
                     "foot hint in the axes frame");
    axes.m_PostQ = savedPost;
    // A goal whose limb is absent, or no goal at all: the origin.
    for (int32_t goal : {1, 3, 4, -1})
        ExpectFloat4Near(HumanGoalHint(human, *leg.global, goal), float4(), 0.0f, "absent");
}

TEST(LimbSolve, BlendPowerPolynomial)
{
    EXPECT_EQ(LimbBlendPower(1.0f), 0.0f);
    EXPECT_NEAR(LimbBlendPower(0.0f), 1.0f, 1e-6f);
    for (float w : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f})
    {
        const float expected = std::pow(1.0f - w, 4.0f);
        EXPECT_NEAR(LimbBlendPower(w), expected, 0.01f * expected + 1e-6f) << w;
    }
}
} // namespace
} // namespace Nuvra::Motivo
