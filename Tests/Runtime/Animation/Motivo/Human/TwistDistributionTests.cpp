// Limb twist: the end-twist transfer after a goal rotation, the twist share of one pair at factors 1, 0 and between
// over random poses (the child's orientation and the parent's twist axis
// kept), the forearm-first order, humans lacking limb bones, and the
// rotation-only chain operations with their degenerate directions.

#include "Runtime/Animation/Motivo/Human/TwistDistribution.h"

#include "Runtime/Animation/Motivo/Human/GoalRotation.h"

#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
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

float4 Normalized(float4 q)
{
    return float4(QuaternionNormalize(q.Get()));
}

// The right-hand rotation applies first, so a parent goes left and its child right. Normalizing
// each product keeps rounding from building up along a chain.
float4 Mul(const float4& a, const float4& b)
{
    return float4(QuaternionNormalize(QuaternionMultiply(a.Get(), b.Get())));
}

// q and -q are the same rotation.
void ExpectSameRotation(const float4& a, const float4& b, float tolerance, const char* what)
{
    // A negative dot product means the two quaternions have opposite signs, so a is negated before
    // the components are compared.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    ExpectFloat4Near(dot < 0.0f ? float4(-a.x, -a.y, -a.z, -a.w) : a, b, tolerance, what);
}

// A left arm below a root: 0 root (hips, no axes), 1 shoulder (no axes),
// 2 upper arm, 3 lower arm, 4 hand, each limb bone with its own tilted
// axes frame.
struct ArmFixture
{
    // Axes entry i belongs to node i + 2, so entry 0 is the upper arm, 1 the lower arm and 2 the
    // hand. Nodes 0 and 1 are not given an entry, and tests use the shoulder as the bone without
    // axes.
    ArmFixture()
    {
        skeleton = Testing::MakeSkeleton(allocator, {-1, 0, 1, 2, 3}, {1, 2, 3, 4, 5}, 3);
        // Each limb bone gets different frames before and after its muscle rotation, so code that
        // takes the frame of the wrong bone, or mixes up the two sides, gives a wrong pose.
        const float4 pre[3] = {float4(0.1f, 0.2f, -0.1f, 1.0f), float4(-0.2f, 0.05f, 0.1f, 1.0f),
                               float4(0.0f, -0.1f, 0.2f, 1.0f)};
        const float4 post[3] = {float4(-0.2f, 0.1f, 0.3f, 1.0f), float4(0.1f, 0.1f, -0.2f, 1.0f),
                                float4(0.3f, -0.1f, 0.0f, 1.0f)};
        for (int i = 0; i < 3; ++i)
        {
            Axes& axes = skeleton->m_AxesArray[size_t(i)];
            axes.m_Type = 1;
            axes.m_PreQ = Normalized(pre[i]);
            axes.m_PostQ = Normalized(post[i]);
            axes.m_Limit.m_Min = float4(-1.4f, -1.0f, -1.2f, 0.0f);
            axes.m_Limit.m_Max = float4(1.4f, 1.1f, 0.9f, 0.0f);
            skeleton->m_Node[size_t(i + 2)].m_AxesId = i;
        }
        local = CreateSkeletonPose(*skeleton, allocator);
        scratch = CreateSkeletonPose(*skeleton, allocator);
        // HumanInit sets every bone index to -1, so it must run before the five indexes are filled
        // in. The right arm and both legs stay absent.
        HumanInit(human);
        human.m_Skeleton.Set(skeleton);
        human.m_HumanBoneIndex[kHips] = 0;
        human.m_HumanBoneIndex[kLeftShoulder] = 1;
        human.m_HumanBoneIndex[kLeftUpperArm] = 2;
        human.m_HumanBoneIndex[kLeftLowerArm] = 3;
        human.m_HumanBoneIndex[kLeftHand] = 4;
    }

    // Random muscles on the limb bones, a random shoulder rotation.
    void RandomPose(uint32_t seed)
    {
        // The same seed gives the same pose, so two fixtures can start alike and then be treated
        // differently.
        uint32_t state = seed * 2654435761u + 1u;
        local->m_X[1].q = Testing::RandomRotation(state);
        for (int32_t node = 2; node <= 4; ++node)
        {
            const float4 r = Testing::RandomRotation(state);
            // Components of a unit quaternion lie in -1 to 1, so the muscles go somewhat past
            // full. The largest twist is 1.6 times 1.4, or 2.24 radians, which is still below pi
            // and does not wrap.
            SkeletonSetDoF(*skeleton, *local, float4(r.x * 1.6f, r.y * 1.2f, r.z * 1.2f, 0.0f), node);
        }
    }

    // The rotation of node relative to ancestor's parent, from the locals.
    float4 Relative(int32_t node, int32_t ancestor) const
    {
        // Walks up from node and multiplies each parent on the left until ancestor itself is
        // included. Relative(4, 2) is local 2 (x) local 3 (x) local 4. The ancestor must be node
        // itself or lie above it, because the walk does not stop at the root.
        float4 q = local->m_X[size_t(node)].q;
        for (int32_t n = skeleton->m_Node[node].m_ParentId; node != ancestor; node = n, n = skeleton->m_Node[n].m_ParentId)
            q = Mul(local->m_X[size_t(n)].q, q);
        return q;
    }

    // The x axis of the bone's axes frame, seen in its parent's space. A turn about x put in after
    // m_PostQ leaves this direction where it is, which is why it can tell a pure twist from any
    // other change. The node must have axes.
    float4 TwistAxis(int32_t node) const
    {
        const Axes& axes = skeleton->m_AxesArray[size_t(skeleton->m_Node[node].m_AxesId)];
        return QuaternionXDirection(Mul(local->m_X[size_t(node)].q, axes.m_PostQ));
    }

    memory::ChainedAllocator allocator;
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* scratch = nullptr;
    Human human;
};

TEST(TwistDistribution, ShareKeepsChildOrientationAndTwistAxisOverRandomPoses)
{
    for (float factor : {1.0f, 0.0f, 0.5f})
        for (uint32_t seed = 1; seed <= 24; ++seed)
        {
            // The call changes the pose in place, so each factor and seed starts from a new arm,
            // and the values to compare with are read before the call.
            ArmFixture arm;
            arm.RandomPose(seed);
            const float4 handBefore = arm.Relative(4, 3);
            const float4 axisBefore = arm.TwistAxis(3);
            const float4 musclesBefore = SkeletonGetDoF(*arm.skeleton, *arm.local, 3);
            const float4 lowerBefore = arm.local->m_X[3].q;
            const float4 upperBefore = arm.local->m_X[2].q;

            BoneTwistShare(arm.human, *arm.local, *arm.scratch, kLeftLowerArm, kLeftHand,
                           float4(factor, factor, factor, factor));

            SCOPED_TRACE(testing::Message() << "factor " << factor << " seed " << seed);
            // Relative(4, 3) is the lower arm times the hand. What the lower arm gives up in twist
            // the hand has to take on, so the product stays the same while both factors change.
            ExpectSameRotation(arm.Relative(4, 3), handBefore, 2e-5f, "hand relative to the upper arm");
            ExpectFloat4Near(arm.TwistAxis(3), axisBefore, 2e-5f, "lower arm twist axis");
            const float4 muscles = SkeletonGetDoF(*arm.skeleton, *arm.local, 3);
            // The factor is the part of the twist the lower arm keeps. At 1 nothing moves, and at
            // 0.5 a twist muscle of 0.8 ends at 0.4 with the rest passed to the hand.
            if (factor == 1.0f)
                ExpectSameRotation(arm.local->m_X[3].q, lowerBefore, 2e-3f, "factor 1 keeps the lower arm");
            else
                EXPECT_NEAR(muscles.x, musclesBefore.x * factor, 0.02f) << "twist muscle scaled";
            ExpectFloat4Near(arm.local->m_X[2].q, upperBefore, 0.0f, "the upper arm is not in the pair");
        }
}

TEST(TwistDistribution, ForearmRunsBeforeUpperArmAndMissingPairsAreSkipped)
{
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        ArmFixture arm;
        // With both factors 0 each step passes on all of its twist, which makes the order of the
        // two steps easiest to see.
        arm.human.m_ForeArmTwist = 0.0f;
        arm.human.m_ArmTwist = 0.0f;
        arm.RandomPose(seed);
        const float4 handBefore = arm.Relative(4, 2);

        // A second arm with the same seed gets the forearm step alone. Its lower arm, seen from
        // the shoulder, is what the upper arm step must then preserve. The zero factor passed here
        // matches m_ForeArmTwist above.
        ArmFixture forearmOnly;
        forearmOnly.RandomPose(seed);
        BoneTwistShare(forearmOnly.human, *forearmOnly.local, *forearmOnly.scratch, kLeftLowerArm, kLeftHand,
                       float4());
        const float4 lowerAfterForearm = forearmOnly.Relative(3, 2);

        // The right arm and both legs are absent: their pairs touch nothing.
        HumanTwistDistribute(arm.human, *arm.local, *arm.scratch);

        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ExpectSameRotation(arm.Relative(4, 2), handBefore, 5e-5f, "hand relative to the shoulder");
        // The upper arm step turns the upper arm and turns the lower arm back by as much, so their
        // product stays as the forearm step left it.
        ExpectSameRotation(arm.Relative(3, 2), lowerAfterForearm, 5e-5f, "the upper step keeps the adjusted forearm");
        // The upper arm step runs last and nothing turns this bone afterwards, so its twist is
        // still gone at the end.
        EXPECT_NEAR(SkeletonGetDoF(*arm.skeleton, *arm.local, 2).x, 0.0f, 0.02f) << "upper arm twist removed";
        // Had the upper arm run first, the forearm's own twist would end at 0.
        EXPECT_GT(std::fabs(SkeletonGetDoF(*arm.skeleton, *arm.local, 3).x), 0.02f) << "forearm compensates";
        for (size_t i = 0; i < 5; ++i)
            EXPECT_TRUE(std::isfinite(arm.local->m_X[i].q.w));
    }
}

TEST(TwistDistribution, PairWithoutAxesOrOutsideTheSkeletonLeavesThePose)
{
    ArmFixture arm;
    arm.RandomPose(3);
    // The three pairs below each break one condition, while the other end of the pair is a usable
    // bone, so the reason for the skip is clear. Here the index is 40 in a skeleton of 5 nodes.
    arm.human.m_HumanBoneIndex[kRightLowerArm] = 40; // past the skeleton
    arm.human.m_HumanBoneIndex[kRightHand] = 4;
    arm.human.m_HumanBoneIndex[kLeftLowerLeg] = 1; // the shoulder: no axes
    arm.human.m_HumanBoneIndex[kLeftFoot] = 4;
    // Node 3 is the parent of node 4, so this pair is upside down, and a walk up from node 3 never
    // meets node 4.
    arm.human.m_HumanBoneIndex[kRightLowerLeg] = 4; // not above its child
    arm.human.m_HumanBoneIndex[kRightFoot] = 3;
    float4 before[5];
    for (size_t i = 0; i < 5; ++i)
        before[i] = arm.local->m_X[i].q;
    for (auto [a, b] : {std::pair{kRightLowerArm, kRightHand}, std::pair{kLeftLowerLeg, kLeftFoot},
                        std::pair{kRightLowerLeg, kRightFoot}})
    {
        // Factor 0 would pass on the whole twist if a pair were accepted, so any slip shows in the
        // comparison, which allows no tolerance.
        BoneTwistShare(arm.human, *arm.local, *arm.scratch, a, b, float4());
        for (size_t i = 0; i < 5; ++i)
            ExpectFloat4Near(arm.local->m_X[i].q, before[i], 0.0f, "untouched");
    }
}

TEST(GoalRotation, HandReachesGoalRotationAndItsTwistMovesIntoTheForearm)
{
    for (uint32_t seed = 1; seed <= 16; ++seed)
    {
        ArmFixture arm;
        arm.RandomPose(seed);
        SkeletonPose* global = CreateSkeletonPose(*arm.skeleton, arm.allocator);
        // The solver gets global rotations that match the locals, so they are computed after the
        // random pose is set and before the call.
        SkeletonPoseComputeGlobal(*arm.skeleton, *arm.local, *global);
        uint32_t state = seed * 7919u;
        const float4 goal = Testing::RandomRotation(state);
        const float4 axisBefore = arm.TwistAxis(3);
        const float4 upper = arm.local->m_X[2].q;

        // Goal 2 is the left hand; goal 3, used at the end of this test, is the right one.
        GoalRotationSolve(arm.human, goal, 2, *arm.local, *global, *arm.scratch);

        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The hand's global rotation is rebuilt from the upper arm's global and the two new locals
        // below it. The upper arm itself must not move, as checked further down, so its global is
        // a fixed base.
        ExpectSameRotation(Mul(global->m_X[2].q, Mul(arm.local->m_X[3].q, arm.local->m_X[4].q)), goal, 5e-5f,
                           "hand at the goal rotation");
        ExpectFloat4Near(arm.TwistAxis(3), axisBefore, 5e-5f, "forearm twist axis kept");
        ExpectFloat4Near(arm.local->m_X[2].q, upper, 0.0f, "upper arm untouched");
        // A twisted hand is re-expressed: the forearm took part of the turn.
        const float4 asSet = Mul(float4(QuaternionConjugate(global->m_X[3].q.Get())), goal);
        const float4 hand = arm.local->m_X[4].q;
        // The dot product of two unit quaternions has size 1 only when they are the same rotation.
        // A smaller value shows that the hand is no longer just the goal seen from the old
        // forearm, so the forearm has turned as well.
        EXPECT_LT(std::fabs(hand.x * asSet.x + hand.y * asSet.y + hand.z * asSet.z + hand.w * asSet.w), 0.99999f);
    }

    // A goal rotation whose hand twist is below the tolerance stays as set.
    ArmFixture arm;
    arm.RandomPose(2);
    SkeletonPose* global = CreateSkeletonPose(*arm.skeleton, arm.allocator);
    SkeletonPoseComputeGlobal(*arm.skeleton, *arm.local, *global);
    const float4 forearm = arm.local->m_X[3].q;
    // The hand gets swing but a twist muscle of 0. Its global rotation under the unchanged forearm
    // then serves as the goal, so the solver finds no twist to pass on.
    SkeletonSetDoF(*arm.skeleton, *arm.local, float4(0.0f, 0.3f, -0.2f, 0.0f), 4);
    const float4 untwisted = arm.local->m_X[4].q;
    // The globals were computed before the hand was changed, but the forearm's global does not
    // depend on its child and is still right.
    const float4 goal = Mul(global->m_X[3].q, untwisted);
    GoalRotationSolve(arm.human, goal, 2, *arm.local, *global, *arm.scratch);
    // No tolerance: without twist to move, the forearm must not even pick up rounding.
    ExpectFloat4Near(arm.local->m_X[3].q, forearm, 0.0f, "forearm kept");
    ExpectSameRotation(arm.local->m_X[4].q, untwisted, 1e-6f, "hand as set");

    // The right hand is absent: nothing changes.
    float4 before[5];
    for (size_t i = 0; i < 5; ++i)
        before[i] = arm.local->m_X[i].q;
    GoalRotationSolve(arm.human, goal, 3, *arm.local, *global, *arm.scratch);
    for (size_t i = 0; i < 5; ++i)
        ExpectFloat4Near(arm.local->m_X[i].q, before[i], 0.0f, "no right hand");
}

TEST(RotationChain, GlobalAndLocalRotationsOfAChain)
{
    ArmFixture arm;
    arm.RandomPose(5);
    // This rotation is unrelated to the shoulder's local. The result can match only if the chain
    // starts from what the output pose already holds for node 1, without working it out again.
    const float4 held = Normalized(float4(0.3f, -0.2f, 0.1f, 1.0f));
    arm.scratch->m_X[1].q = held;
    const float4 translation = arm.scratch->m_X[3].t;
    SkeletonComputeGlobalRotations(*arm.skeleton, *arm.local, *arm.scratch, 4, 2);
    // The chain 2 .. 4 hangs under the rotation held for node 1.
    ExpectFloat4Near(arm.scratch->m_X[1].q, held, 0.0f, "b's parent unchanged");
    // The held rotation comes first, then the locals of nodes 2, 3 and 4 in that order.
    ExpectSameRotation(arm.scratch->m_X[4].q, Mul(held, arm.Relative(4, 2)), 1e-5f, "hand global");
    ExpectFloat4Near(arm.scratch->m_X[3].t, translation, 0.0f, "translations untouched");

    // Back to locals: the same rotations the pose started from.
    SkeletonPose* back = CreateSkeletonPose(*arm.skeleton, arm.allocator);
    // Node 1 still holds the same rotation in scratch, so it cancels out for node 2. Only nodes 2
    // to 4 are asked for, and only those are compared.
    SkeletonComputeLocalRotations(*arm.skeleton, *arm.scratch, *back, 4, 2);
    for (size_t i = 2; i <= 4; ++i)
        ExpectSameRotation(back->m_X[i].q, arm.local->m_X[i].q, 1e-5f, "local again");

    // A root copies its global rotation both ways.
    arm.local->m_X[0].q = held;
    SkeletonComputeGlobalRotations(*arm.skeleton, *arm.local, *arm.scratch, 0, 0);
    ExpectFloat4Near(arm.scratch->m_X[0].q, held, 0.0f, "root global");
    // A new global value, different from the local one, so that the copy back cannot pass by
    // accident.
    arm.scratch->m_X[0].q = Normalized(float4(0.0f, 0.4f, 0.0f, 1.0f));
    SkeletonComputeLocalRotations(*arm.skeleton, *arm.scratch, *back, 0, 0);
    ExpectFloat4Near(back->m_X[0].q, arm.scratch->m_X[0].q, 0.0f, "root local");
}

TEST(RotationChain, AlignTwistAxis)
{
    ArmFixture arm;
    const float4 reference = Normalized(float4(0.2f, 0.5f, -0.1f, 1.0f));
    float4 rotation = Normalized(float4(-0.4f, 0.1f, 0.3f, 1.0f));
    // The rotation is changed in place and also returned, and the next check compares the two.
    // Node 3 has axes, so the fallback is not used.
    const float4 result = SkeletonAlignTwistAxis(*arm.skeleton, reference, rotation, 3, float4());
    ExpectFloat4Near(result, rotation, 0.0f, "returned");
    // TwistAxis reads from the local pose, so the aligned rotation and then the reference are put
    // into node 3 in turn to measure both with the same helper.
    arm.local->m_X[3].q = rotation;
    const float4 aligned = arm.TwistAxis(3);
    arm.local->m_X[3].q = reference;
    ExpectFloat4Near(aligned, arm.TwistAxis(3), 1e-5f, "twist axis where the reference has it");

    // Opposite twist axes: a half turn, no NaN.
    const Axes& axes = arm.skeleton->m_AxesArray[1];
    // reference (x) P (x) (half turn about z) (x) conj(P): the twist axis reversed.
    float4 opposite = Mul(reference, Mul(axes.m_PostQ, Mul(float4(0.0f, 0.0f, 1.0f, 0.0f),
                                                   float4(QuaternionConjugate(axes.m_PostQ.Get())))));
    // The half turn about z sends x to -x, so the two twist axes point exactly apart. Their cross
    // product is 0 and gives no axis to turn about, which is the case that needs its own handling.
    SkeletonAlignTwistAxis(*arm.skeleton, reference, opposite, 3, float4());
    arm.local->m_X[3].q = opposite;
    ExpectFloat4Near(arm.TwistAxis(3), aligned, 1e-4f, "opposite axis turned back");

    // Without axes: fallback answered, rotation untouched.
    float4 untouched = rotation;
    // Four different values that are no unit quaternion, so the fallback cannot be mistaken for a
    // computed rotation.
    const float4 fallback(1.0f, 2.0f, 3.0f, 4.0f);
    ExpectFloat4Near(SkeletonAlignTwistAxis(*arm.skeleton, reference, untouched, 1, fallback), fallback, 0.0f,
                     "fallback");
    ExpectFloat4Near(untouched, rotation, 0.0f, "rotation untouched");
}

TEST(RotationChain, ShortestArcTurnsUOntoV)
{
    struct Case
    {
        float4 u, v;
    };
    // In order: a quarter turn, a general pair, two pairs pointing exactly apart, and one pair
    // already parallel. Most vectors are not of unit length, so the arc must depend on direction
    // alone.
    const Case cases[] = {
        {float4(1, 0, 0, 0), float4(0, 2, 0, 0)},       {float4(0.3f, -0.2f, 0.9f, 0), float4(-1, 0.5f, 0.2f, 0)},
        {float4(1, 0, 0, 0), float4(-3, 0, 0, 0)},      {float4(0, 0.6f, 0.8f, 0), float4(0, -0.6f, -0.8f, 0)},
        {float4(0.2f, 0.1f, -0.4f, 0), float4(0.4f, 0.2f, -0.8f, 0)},
    };
    for (const Case& c : cases)
    {
        const float4 q = ShortestArc(c.u, c.v);
        const float vLength = std::sqrt(c.v.x * c.v.x + c.v.y * c.v.y + c.v.z * c.v.z);
        const float uLength = std::sqrt(c.u.x * c.u.x + c.u.y * c.u.y + c.u.z * c.u.z);
        const float4 turned(QuaternionRotate(q.Get(), c.u.Get()));
        // A rotation keeps the length of u, so v is scaled to that length first. In the first case
        // the lengths are 1 and 2, s is 0.5, and u should land on (0, 1, 0).
        const float s = uLength / vLength;
        ExpectFloat4Near(turned, float4(c.v.x * s, c.v.y * s, c.v.z * s, 0.0f), 1e-5f, "u turned onto v");
        // Turning u correctly does not prove the quaternion is normalized, so its length is
        // checked as well.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
    // No direction: the identity.
    ExpectFloat4Near(ShortestArc(float4(), float4(1, 0, 0, 0)), float4(0, 0, 0, 1), 0.0f, "zero u");
    ExpectFloat4Near(ShortestArc(float4(0, 1, 0, 0), float4()), float4(0, 0, 0, 1), 0.0f, "zero v");
}
} // namespace
} // namespace Nuvra::Motivo
