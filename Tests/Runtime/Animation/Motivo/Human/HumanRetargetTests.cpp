// Retargeting a human pose onto a whole human skeleton: the body frame
// (rotation, segment centres, bad masses and degenerate torsos), folding
// the muscles of missing bones, which muscle feeds which bone and finger,
// the goals and root in avatar space, the second pose, translation values
// and the check that keeps unfit humans away from the kernels.

#include "Runtime/Animation/Motivo/Human/HumanRetarget.h"

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Animation/Motivo/Human/HumanKernels.h"

#include "Runtime/Animation/Motivo/Human/BodyFrame.h"
#include "Runtime/Animation/Motivo/Human/GoalRotation.h"
#include "Runtime/Animation/Motivo/Human/HumanCheck.h"
#include "Runtime/Animation/Motivo/Human/MuscleApplication.h"
#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"
#include "Tests/Support/HumanRigFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
using MathSimd::Float4;
using Testing::ExpectFloat4Near;
using Testing::HumanRig;

float4 Rotate(const float4& q, const float4& v)
{
    return float4(QuaternionRotate(q.Get(), v.Get()));
}

// The axis must have unit length, or the result is no unit rotation. A quarter turn about y gives
// about (0, 0.7071, 0, 0.7071).
float4 AxisAngle(float x, float y, float z, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return float4(x * s, y * s, z * s, std::cos(radians * 0.5f));
}

// A quaternion and its negative are the same rotation, so a is brought to b's side before the
// components are compared. Without this a correct result could fail by sign alone.
void ExpectSameRotation(const float4& a, const float4& b, float tolerance, const char* what)
{
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    ExpectFloat4Near(dot < 0.0f ? float4(-a.x, -a.y, -a.z, -a.w) : a, b, tolerance, what);
}

bool Finite(const float4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

float4 Mid(const float4& a, const float4& b)
{
    return float4((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 0.0f);
}

// The rig's rest pose in global transforms.
void RestGlobal(HumanRig& rig)
{
    // The globals are derived from rig.local, so the copy has to come first. Both poses of the rig
    // are overwritten, and a test that moves bones does so after this call.
    SkeletonPoseCopy(*rig.rest, *rig.local);
    SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
}

TEST(HumanBodyFrame, UprightBodyIsTheIdentityAndTurnedPositionsGiveTheTurn)
{
    HumanRig rig;
    RestGlobal(rig);
    const xform upright = HumanComputeBodyX(rig.human, *rig.global);
    ExpectSameRotation(upright.q, float4(0, 0, 0, 1), 1e-6f, "upright");
    // Left and right mirror each other in x: the centre lies on x = 0.
    EXPECT_NEAR(upright.t.x, 0.0f, 1e-6f);

    const float4 turns[] = {AxisAngle(0, 1, 0, 1.2f), AxisAngle(1, 0, 0, -0.7f),
                            float4(QuaternionNormalize(Float4{0.3f, -0.5f, 0.2f, 0.8f}))};
    for (const float4& r : turns)
    {
        HumanRig turned;
        RestGlobal(turned);
        // Only the positions are turned, while the rotations stay those of the rest pose. The body
        // frame must therefore come from the bone positions alone. They are read from the first,
        // unturned rig, so the turns do not add up over the loop.
        for (uint32_t n = 0; n < turned.skeleton->m_NodeCount; ++n)
            turned.global->m_X[n].t = Rotate(r, rig.global->m_X[n].t);
        const xform body = HumanComputeBodyX(turned.human, *turned.global);
        ExpectSameRotation(body.q, r, 2e-5f, "turned body");
        // The centre is a weighted mean of points, so turning all the points turns the centre by
        // the same rotation.
        ExpectFloat4Near(body.t, Rotate(r, upright.t), 1e-5f, "turned centre");
    }
}

TEST(HumanBodyFrame, SegmentCentresWeighByMassAndZeroMassesNeverMoveTheCentre)
{
    struct Case
    {
        const char* what;
        int32_t bone;
        bool chest, neck;
    };
    const Case cases[] = {{"hips", kHips, true, true},          {"upper leg", kLeftUpperLeg, true, true},
                          {"spine", kSpine, true, true},        {"spine without chest", kSpine, false, true},
                          {"chest", kChest, true, true},        {"chest without neck", kChest, true, false},
                          {"neck", kNeck, true, true},          {"lower arm", kRightLowerArm, true, true},
                          {"head", kHead, true, true}};
    for (const Case& c : cases)
    {
        HumanRig rig({.chest = c.chest, .neck = c.neck});
        RestGlobal(rig);
        const auto p = [&](int32_t bone) { return rig.global->m_X[size_t(rig.Node(bone))].t; };
        float4 expected;
        switch (c.bone)
        {
        case kHips:
        {
            // The hips' own position takes no part: their segment's centre is the mean of both
            // upper legs and the spine.
            const float4 a = p(kLeftUpperLeg), b = p(kRightUpperLeg), s = p(kSpine);
            expected = float4((a.x + b.x + s.x) / 3, (a.y + b.y + s.y) / 3, (a.z + b.z + s.z) / 3, 0);
            break;
        }
        case kSpine:
            if (c.chest)
                expected = Mid(p(kSpine), p(kChest));
            else
            {
                // The weights 0.1 + 0.45 + 0.45 add up to 1. With the spine at height 1.0 and both
                // upper arms at 1.4, the centre is at 0.1 + 0.45 * 2.8 = 1.36.
                const float4 s = p(kSpine), l = p(kLeftUpperArm), r = p(kRightUpperArm);
                expected = float4(0.1f * s.x + 0.45f * (l.x + r.x), 0.1f * s.y + 0.45f * (l.y + r.y),
                                  0.1f * s.z + 0.45f * (l.z + r.z), 0);
            }
            break;
        case kChest:
            // A midpoint of two midpoints, so chest, neck and both shoulders count a quarter each.
            // Without a neck the upper arms stand in, and the three points count a third each.
            if (c.neck)
                expected = Mid(Mid(p(kChest), p(kNeck)), Mid(p(kLeftShoulder), p(kRightShoulder)));
            else
            {
                const float4 a = p(kChest), l = p(kLeftUpperArm), r = p(kRightUpperArm);
                expected = float4((a.x + l.x + r.x) / 3, (a.y + l.y + r.y) / 3, (a.z + l.z + r.z) / 3, 0);
            }
            break;
        case kNeck:
            expected = Mid(p(kNeck), p(kHead));
            break;
        case kHead:
            expected = p(kHead);
            break;
        // Left and right bones alternate in the numbering, so bone + 2 is the next bone of the
        // same limb: the right lower arm's centre lies halfway to the right hand.
        default:
            expected = Mid(p(c.bone), p(c.bone + 2));
        }
        // With all the mass on one bone, the body's centre is that bone's segment centre, which
        // makes each segment visible by itself. The mass of 2 also shows that the sum is divided
        // by the total mass: otherwise the result would be twice as far out.
        for (float& mass : rig.human.m_HumanBoneMass)
            mass = 0.0f;
        rig.human.m_HumanBoneMass[size_t(c.bone)] = 2.0f;
        SCOPED_TRACE(c.what);
        ExpectFloat4Near(HumanComputeBodyX(rig.human, *rig.global).t, expected, 1e-5f, "centre");
    }

    // The eyes and jaw weigh nothing by default: moving them leaves the centre.
    HumanRig rig;
    RestGlobal(rig);
    const float4 centre = HumanComputeBodyX(rig.human, *rig.global).t;
    for (int32_t bone : {kLeftEye, kRightEye, kJaw})
        rig.global->m_X[size_t(rig.Node(bone))].t = float4(5.0f, -3.0f, 2.0f, 0.0f);
    ExpectFloat4Near(HumanComputeBodyX(rig.human, *rig.global).t, centre, 0.0f, "eyes and jaw moved");
}

TEST(HumanBodyFrame, MasslessBodiesAndCollapsedTorsosStayFinite)
{
    HumanRig rig;
    RestGlobal(rig);
    for (float& mass : rig.human.m_HumanBoneMass)
        mass = 0.0f;
    // With a total mass of 0 there is nothing to divide by, so the hips' position is expected
    // exactly, and no NaN.
    const xform massless = HumanComputeBodyX(rig.human, *rig.global);
    ExpectFloat4Near(massless.t, rig.global->m_X[size_t(rig.Node(kHips))].t, 0.0f, "hips stand for the centre");

    // Every bone at one point, and a torso whose two directions coincide.
    HumanRig collapsed;
    for (uint32_t n = 0; n < collapsed.skeleton->m_NodeCount; ++n)
        collapsed.global->m_X[n].t = float4(1.0f, 2.0f, 3.0f, 0.0f);
    ExpectFloat4Near(HumanComputeBodyX(collapsed.human, *collapsed.global).q, float4(0, 0, 0, 1), 0.0f, "point");
    // Upper legs at x = 0 and 2 and upper arms at x = 4 and 6 all lie on the x axis. The way
    // across the body and the way up from (1, 0, 0) to (5, 0, 0) are then parallel and span no
    // plane, so no frame can be built and the identity is expected.
    for (int32_t bone : {kLeftUpperLeg, kRightUpperLeg})
        collapsed.global->m_X[size_t(collapsed.Node(bone))].t = float4(bone == kLeftUpperLeg ? 0.0f : 2.0f, 0, 0, 0);
    for (int32_t bone : {kLeftUpperArm, kRightUpperArm})
        collapsed.global->m_X[size_t(collapsed.Node(bone))].t = float4(bone == kLeftUpperArm ? 4.0f : 6.0f, 0, 0, 0);
    const xform line = HumanComputeBodyX(collapsed.human, *collapsed.global);
    ExpectFloat4Near(line.q, float4(0, 0, 0, 1), 0.0f, "collinear torso");
    EXPECT_TRUE(Finite(line.t));
}

TEST(HumanMuscles, FoldingMovesTheMusclesOfMissingBonesIntoTheirNeighbours)
{
    struct Case
    {
        const char* what;
        Testing::HumanRigOptions options;
        std::vector<std::pair<int32_t, int32_t>> into; // (to, from)
        float share;
        std::vector<std::pair<int32_t, int32_t>> second;
        float secondShare;
    };
    // A missing neck or chest hands its muscles on whole, muscle for muscle. Shoulder muscles pass
    // on only a part: a value of 0.4 in muscle 34 adds 0.06 to muscle 36, and muscle 34 becomes 0.
    // The last case has empty lists and so expects no muscle to change.
    const Case cases[] = {
        {"no neck", {.neck = false}, {{9, 6}, {10, 7}, {11, 8}}, 1.0f, {}, 0.0f},
        {"no chest", {.chest = false}, {{0, 3}, {1, 4}, {2, 5}}, 1.0f, {}, 0.0f},
        {"no shoulders", {.shoulders = false}, {{36, 34}, {45, 43}}, 0.15f, {{37, 35}, {46, 44}}, 0.28125f},
        {"everything present", {}, {}, 0.0f, {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        HumanRig rig(c.options);
        HumanPose pose = Testing::RandomHumanPose(11);
        const HumanPose before = pose;
        HumanFoldMissingBoneMuscles(rig.human, pose);
        HumanPose expected = before;
        for (auto [to, from] : c.into)
        {
            // The receiving muscle keeps its own value and the share is added to it, with no limit
            // applied to the sum. The source is then cleared, so that its movement is not counted
            // twice.
            expected.m_DoFArray[size_t(to)] += c.share * before.m_DoFArray[size_t(from)];
            expected.m_DoFArray[size_t(from)] = 0.0f;
        }
        for (auto [to, from] : c.second)
        {
            expected.m_DoFArray[size_t(to)] += c.secondShare * before.m_DoFArray[size_t(from)];
            expected.m_DoFArray[size_t(from)] = 0.0f;
        }
        SCOPED_TRACE(c.what);
        for (int32_t m = 0; m < kMuscleCount; ++m)
            EXPECT_FLOAT_EQ(pose.m_DoFArray[size_t(m)], expected.m_DoFArray[size_t(m)]) << "muscle " << m;
    }
}

TEST(HumanMuscles, EachBoneTakesItsMusclesInTheComponentsItCarries)
{
    struct Case
    {
        int32_t bone;
        int32_t x, y, z; // muscle per component, -1 for 0
    };
    // Components are listed x, y, z, but the muscle numbers run the other way: the head has muscle
    // 9 on z, 10 on y and 11 on x. The cases cover bones with three, two and one muscle.
    const Case cases[] = {{kLeftUpperLeg, 20, 19, 18}, {kRightLowerLeg, 30, -1, 29}, {kLeftFoot, -1, 24, 23},
                          {kHead, 11, 10, 9},          {kLeftShoulder, -1, 34, -1},  {kRightLowerArm, 49, -1, 48},
                          {kRightHand, -1, 51, 50},    {kLeftToes, -1, -1, 25},      {kJaw, -1, 16, -1}};
    HumanRig rig;
    HumanPose pose = Testing::RandomHumanPose(5);
    SkeletonPoseCopy(*rig.rest, *rig.local);
    HumanSetSkeletonMuscles(rig.human, pose, *rig.local);
    for (const Case& c : cases)
    {
        const auto m = [&](int32_t muscle) { return muscle < 0 ? 0.0f : pose.m_DoFArray[size_t(muscle)]; };
        // The expected rotation comes from setting this one bone on a fresh rest pose with the
        // same conversion. The test is thus about which muscle reaches which component, not about
        // the conversion itself, and can ask for exact equality.
        SkeletonPoseCopy(*rig.rest, *rig.scratch);
        SkeletonSetDoF(*rig.skeleton, *rig.scratch, float4(m(c.x), m(c.y), m(c.z), 0.0f), rig.Node(c.bone));
        SCOPED_TRACE(GetBoneName(c.bone));
        ExpectFloat4Near(rig.local->m_X[size_t(rig.Node(c.bone))].q, rig.scratch->m_X[size_t(rig.Node(c.bone))].q,
                         0.0f, "rotation");
    }
    // The hips are placed by the body frame, not by muscles.
    ExpectFloat4Near(rig.local->m_X[size_t(rig.Node(kHips))].q, rig.rest->m_X[size_t(rig.Node(kHips))].q, 0.0f,
                     "hips");
}

TEST(HumanMuscles, FingersTakeTheirValuesAndAMissingProximalIsSkippedAlone)
{
    HumanRig rig;
    HumanPose pose = Testing::RandomHumanPose(8);
    // The node is remembered before its entry is set to -1, since the hand no longer leads to it
    // afterwards.
    const int32_t thumb = rig.leftHand.m_HandBoneIndex[0];
    rig.leftHand.m_HandBoneIndex[0] = -1;
    SkeletonPoseCopy(*rig.rest, *rig.local);
    // A unit rotation (0.36 + 0.64 = 1) put in as a marker: if the absent bone were written after
    // all, the marker would be gone.
    rig.local->m_X[size_t(thumb)].q = float4(0.0f, 0.6f, 0.0f, 0.8f);
    HandSetSkeletonMuscles(rig.leftHand, *rig.skeleton, pose.m_LeftHandPose, *rig.local);
    ExpectFloat4Near(rig.local->m_X[size_t(thumb)].q, float4(0.0f, 0.6f, 0.0f, 0.8f), 0.0f, "absent proximal");

    // Each finger has four values in a row: finger 2, value 1 is entry 9. Bones go by threes
    // instead, so finger 4, phalanx 1 is bone entry 13.
    const auto d = [&](int32_t finger, int32_t n) { return pose.m_LeftHandPose.m_DoFArray[size_t(finger * 4 + n)]; };
    struct Case
    {
        int32_t finger, phalanx;
        float4 muscles;
    };
    // The first phalanx takes value 0 on z and value 1 on y, the second takes value 2 and the
    // third value 3, both on z. The first two cases show that the thumb's outer bones still move
    // when its proximal is absent.
    const Case cases[] = {{0, 1, float4(0, 0, d(0, 2), 0)}, {0, 2, float4(0, 0, d(0, 3), 0)},
                          {2, 0, float4(0, d(2, 1), d(2, 0), 0)}, {4, 1, float4(0, 0, d(4, 2), 0)}};
    for (const Case& c : cases)
    {
        const int32_t node = rig.leftHand.m_HandBoneIndex[size_t(c.finger * 3 + c.phalanx)];
        SkeletonPoseCopy(*rig.rest, *rig.scratch);
        SkeletonSetDoF(*rig.skeleton, *rig.scratch, c.muscles, node);
        SCOPED_TRACE(testing::Message() << "finger " << c.finger << " phalanx " << c.phalanx);
        ExpectFloat4Near(rig.local->m_X[size_t(node)].q, rig.scratch->m_X[size_t(node)].q, 0.0f, "phalanx");
    }
}

TEST(HumanGoals, GoalAxisRotationsAreTheStoredConstants)
{
    const float h = 0.70710701f;
    // The stored constant lies slightly above the float square root of one half. Computing it
    // instead would miss the exact comparisons below.
    EXPECT_GT(h, std::sqrt(0.5f));
    EXPECT_EQ(GoalAxisRotation(0), float4(0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_EQ(GoalAxisRotation(1), float4(0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_EQ(GoalAxisRotation(2), float4(h, 0.0f, h, 0.0f));
    EXPECT_EQ(GoalAxisRotation(3), float4(0.0f, h, 0.0f, h));
}

TEST(HumanRetarget, ZeroMusclesGiveRestRotationsAndKeepDefaultTranslations)
{
    HumanRig rig;
    // A bone without axes takes the identity; a hand left out keeps its fingers' default pose.
    rig.skeleton->m_Node[rig.Node(kJaw)].m_AxesId = -1;
    rig.human.m_HasRightHand = false;
    HumanPose pose, out;
    HumanRetargetTo(rig.human, pose, nullptr, xform(), out, *rig.local, *rig.global);
    // Starts at 1 to leave out the hips, whose transform comes from the body frame and not from
    // muscles.
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = rig.Node(bone);
        SCOPED_TRACE(GetBoneName(bone));
        // With zero muscles, the rotation between a bone's pre- and post-rotation is the identity,
        // which leaves PreQ times the conjugate of PostQ. The expected value is therefore built
        // from the axes and not taken from the rest pose.
        const float4 restQ =
            bone == kJaw ? float4(0, 0, 0, 1)
                         : float4(QuaternionNormalize(QuaternionMultiply(
                               rig.NodeAxes(node).m_PreQ.Get(), QuaternionConjugate(rig.NodeAxes(node).m_PostQ.Get()))));
        ExpectSameRotation(rig.local->m_X[size_t(node)].q, restQ, 2e-6f, "rest rotation");
        ExpectFloat4Near(rig.local->m_X[size_t(node)].t, rig.rest->m_X[size_t(node)].t, 0.0f, "translation");
    }
    for (int32_t node : rig.rightHand.m_HandBoneIndex)
    {
        ExpectFloat4Near(rig.local->m_X[size_t(node)].q, rig.rest->m_X[size_t(node)].q, 0.0f, "right finger");
        ExpectFloat4Near(rig.local->m_X[size_t(node)].t, rig.rest->m_X[size_t(node)].t, 0.0f, "right finger t");
    }
    // Entry 4 is finger 1, phalanx 1, with three bones to a finger. The left hand is still in use,
    // so its fingers get the axes' zero rotation, unlike the right hand's above.
    const int32_t finger = rig.leftHand.m_HandBoneIndex[4];
    const Axes& axes = rig.NodeAxes(finger);
    ExpectSameRotation(rig.local->m_X[size_t(finger)].q,
                       float4(QuaternionNormalize(
                           QuaternionMultiply(axes.m_PreQ.Get(), QuaternionConjugate(axes.m_PostQ.Get())))),
                       2e-6f, "left finger");
    // The zero pose's root is the identity and reaches node 0 as it is.
    EXPECT_EQ(rig.local->m_X[0].t, float4());
    EXPECT_EQ(rig.local->m_X[0].q, float4(0, 0, 0, 1));
}

TEST(HumanRetarget, RootAndGoalsMoveIntoAvatarSpaceAndFeetGoalsBackByTheFootLength)
{
    HumanRig rig;
    const float footLength = rig.NodeAxes(rig.Node(kLeftFoot)).m_Length;
    // Stops the test if the foot has next to no length, because the checks of moving back by that
    // length would then pass without showing anything.
    ASSERT_GT(footLength, 0.1f);
    HumanPose pose, out;
    HumanRetargetTo(rig.human, pose, nullptr, xform(), out, *rig.local, *rig.global);
    ExpectFloat4Near(out.m_GoalArray[kLeftFootGoal].m_X.t, float4(-footLength, 0, 0, 0), 1e-6f, "foot at origin");
    ExpectFloat4Near(out.m_GoalArray[kLeftHandGoal].m_X.t, float4(), 0.0f, "hands do not move back");

    // Scale 2, an avatar root a quarter turn about y at (1, 0, 0): a goal
    // at (0, 0, 1) lands at (3, 0, 0), then backs off along its x axis,
    // now -z, by the right foot's length.
    HumanRig big({.proportion = 2.0f});
    const float bigLength = big.NodeAxes(big.Node(kRightFoot)).m_Length;
    xform avatar;
    avatar.t = float4(1, 0, 0, 0);
    avatar.q = AxisAngle(0, 1, 0, 1.5707964f);
    pose.m_GoalArray[kRightFootGoal].m_X.t = float4(0, 0, 1, 0);
    pose.m_GoalArray[kRightHandGoal].m_X.t = float4(0, 0, 1, 0);
    pose.m_RootX.t = float4(0, 0.5f, 0, 0);
    HumanRetargetTo(big.human, pose, nullptr, avatar, out, *big.local, *big.global);
    // Scaling by 2 gives (0, 0, 2), the quarter turn (2, 0, 0) and the avatar's offset (3, 0, 0).
    // Backing off along -z adds the length to z. That length is read from the larger rig's own
    // axes and not doubled again.
    ExpectFloat4Near(out.m_GoalArray[kRightFootGoal].m_X.t, float4(3, 0, bigLength, 0), 2e-6f, "foot goal");
    ExpectFloat4Near(out.m_GoalArray[kRightHandGoal].m_X.t, float4(3, 0, 0, 0), 2e-6f, "hand goal");
    ExpectSameRotation(out.m_GoalArray[kRightFootGoal].m_X.q, avatar.q, 1e-6f, "goal rotation");
    // The root's height of 0.5 is scaled to 1, the turn about y leaves it alone, and the avatar's
    // offset adds 1 on x.
    ExpectFloat4Near(out.m_RootX.t, float4(1, 1, 0, 0), 1e-6f, "root");
    ExpectFloat4Near(big.local->m_X[0].t, out.m_RootX.t, 0.0f, "node 0 takes the root");
    ExpectFloat4Near(big.local->m_X[0].q, out.m_RootX.q, 0.0f, "node 0 rotation");
}

TEST(HumanRetarget, ASecondPoseDrivesGoalsAndLimbsWhileTheBasePosePlacesTheHips)
{
    HumanRig rig;
    HumanPose base = Testing::RandomHumanPose(21), second = Testing::RandomHumanPose(22), out, alone;
    HumanRetargetTo(rig.human, base, &second, xform(), out, *rig.local, *rig.global);

    // Each pose is also retargeted alone on a rig of its own. The combined result must then match
    // one of the two, part by part: the hips the first, the limbs and goals the second.
    HumanRig a, b;
    HumanRetargetTo(a.human, base, nullptr, xform(), alone, *a.local, *a.global);
    const int32_t hips = rig.Node(kHips);
    ExpectFloat4Near(rig.local->m_X[size_t(hips)].t, a.local->m_X[size_t(hips)].t, 1e-6f, "hips from the base");
    ExpectFloat4Near(rig.local->m_X[size_t(hips)].q, a.local->m_X[size_t(hips)].q, 1e-6f, "hips rotation");

    // This run overwrites alone, which from here on holds the second pose's goals. The goal
    // comparison below relies on that, so it has to stay after this call.
    HumanRetargetTo(b.human, second, nullptr, xform(), alone, *b.local, *b.global);
    for (int32_t bone : {kLeftUpperLeg, kRightLowerArm, kHead, kLeftHand})
        ExpectFloat4Near(rig.local->m_X[size_t(rig.Node(bone))].q, b.local->m_X[size_t(b.Node(bone))].q, 1e-6f,
                         GetBoneName(bone));
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        Testing::ExpectXformNear(out.m_GoalArray[size_t(goal)].m_X, alone.m_GoalArray[size_t(goal)].m_X, 1e-6f,
                                 "goal from the second pose");
    // A hips offset that differs between the two shows the base pose was used.
    EXPECT_GT(std::fabs(a.local->m_X[size_t(hips)].t.x - b.local->m_X[size_t(hips)].t.x) +
                  std::fabs(a.local->m_X[size_t(hips)].t.y - b.local->m_X[size_t(hips)].t.y),
              1e-4f);
}

TEST(HumanRetarget, TranslationValuesMoveTheirBonesInTheFrameBone)
{
    struct Case
    {
        const char* what;
        bool chest, hasTDoF;
    };
    const Case cases[] = {{"with chest", true, true}, {"without chest", false, true}, {"switched off", true, false}};
    for (const Case& c : cases)
    {
        HumanRig rig({.chest = c.chest, .proportion = 1.5f});
        rig.human.m_HasTDoF = c.hasTDoF;
        HumanPose pose, out;
        // x differs for each entry, from 0.01 to 0.07, so a value that reached the wrong bone
        // would show.
        for (int32_t i = 0; i < kTDoFCount; ++i)
            pose.m_TDoFArray[size_t(i)] = float4(0.01f * float(i + 1), -0.02f, 0.03f, 0.0f);
        HumanRetargetTo(rig.human, pose, nullptr, xform(), out, *rig.local, *rig.global);
        SCOPED_TRACE(c.what);
        for (int32_t i = 0; i < kTDoFCount; ++i)
        {
            const int32_t node = rig.Node(GetTDoFBone(i));
            // An entry whose bone this rig lacks has nothing to move.
            if (node < 0)
                continue;
            // Entries 0, 3 and 4 are measured in the hips' frame, entry 1 in the spine's and the
            // others in the chest's. Without a chest those others are dropped and their bones keep
            // the rest translation; with the switch off this holds for all entries.
            const bool framedByHips = i == 0 || i == 3 || i == 4;
            const bool framedBySpine = i == 1;
            const bool applies = c.hasTDoF && (framedByHips || framedBySpine || c.chest);
            float4 expected = rig.rest->m_X[size_t(node)].t;
            if (applies)
            {
                // The hips have no axes, so their entries are plain offsets
                // in the hips' frame; the others are turned by the frame
                // bone's axes.
                float4 offset(pose.m_TDoFArray[size_t(i)].x * 1.5f, pose.m_TDoFArray[size_t(i)].y * 1.5f,
                              pose.m_TDoFArray[size_t(i)].z * 1.5f, 0.0f);
                if (!framedByHips)
                {
                    // The frame is the bone the value is measured in, not the bone that moves. Its
                    // post-rotation turns the offset before it is added to the rest translation.
                    const int32_t frame = rig.Node(framedBySpine ? kSpine : kChest);
                    offset = Rotate(rig.NodeAxes(frame).m_PostQ, offset);
                }
                expected = float4(expected.x + offset.x, expected.y + offset.y, expected.z + offset.z, 0.0f);
            }
            ExpectFloat4Near(rig.local->m_X[size_t(node)].t, expected, 2e-6f, GetBoneName(GetTDoFBone(i)));
        }
    }
}

// One pose drives bodies of other proportions alike: read back from the
// bones, the muscles are the ones that were set, on either body.
TEST(HumanRetarget, MusclesReadBackAlikeOnBodiesOfOtherProportions)
{
    for (float proportion : {1.0f, 1.35f})
    {
        HumanRig rig({.proportion = proportion});
        HumanPose pose = Testing::RandomHumanPose(31), out;
        // Keeps the muscles within about -0.9 to 0.9, away from the ends of their range.
        for (float& m : pose.m_DoFArray)
            m *= 0.9f;
        HumanRetargetTo(rig.human, pose, nullptr, xform(), out, *rig.local, *rig.global);
        for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
        {
            // Reads the rotation back into muscle values from the local pose, the reverse of what
            // retargeting did.
            const float4 read = SkeletonGetDoF(*rig.skeleton, *rig.local, rig.Node(bone));
            const int32_t* row = kBoneMuscleMap[bone];
            // The map's columns run z, y, x, so the components are put in that order to share an
            // index with the row.
            const float got[3] = {read.z, read.y, read.x};
            SCOPED_TRACE(testing::Message() << GetBoneName(bone) << " on proportion " << proportion);
            for (int32_t column = 0; column < 3; ++column)
            {
                const int32_t muscle = row[column];
                // The shoulders', eyes' and jaw's third muscles reach no component.
                if (muscle < 0 || (column == 2 && (bone == kLeftShoulder || bone == kRightShoulder || bone >= kLeftEye)))
                    continue;
                EXPECT_NEAR(got[column], pose.m_DoFArray[size_t(muscle)], 1e-3f) << GetMuscleName(muscle);
            }
        }
    }
}

TEST(HumanCheck, NamesWhatAHumanLacks)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(HumanRig&);
        bool fit;
    };
    const Case cases[] = {
        {"whole", [](HumanRig&) {}, true},
        {"no left foot", [](HumanRig& r) { r.human.m_HumanBoneIndex[kLeftFoot] = -1; }, false},
        {"no spine", [](HumanRig& r) { r.human.m_HumanBoneIndex[kSpine] = -1; }, false},
        {"hand beyond the skeleton", [](HumanRig& r) { r.human.m_HumanBoneIndex[kRightHand] = 4000; }, false},
        {"lower arm without axes", [](HumanRig& r) { r.skeleton->m_Node[r.Node(kLeftLowerArm)].m_AxesId = -1; },
         false},
        {"no toes, eyes or jaw",
         [](HumanRig& r) {
             // Toes, eyes and jaw are optional: losing all five at once still leaves a fit human.
             for (int32_t bone : {kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw})
                 r.human.m_HumanBoneIndex[size_t(bone)] = -1;
         },
         true},
        {"translations with the hips as a root",
         [](HumanRig& r) {
             r.human.m_HasTDoF = true;
             r.human.m_HumanBoneIndex[kHips] = 0;
         },
         false},
        {"no default pose", [](HumanRig& r) { r.human.m_SkeletonPose.Set(nullptr); }, false},
    };
    for (const Case& c : cases)
    {
        // A fresh rig for each case, because the changes write into the rig and would otherwise
        // carry over.
        HumanRig rig;
        c.change(rig);
        // A null result means the human is fit; otherwise it is a text that names what is lacking.
        // Only null or not is checked, and the text appears in the failure message.
        const char* fault = HumanCheck(rig.human);
        EXPECT_EQ(fault == nullptr, c.fit) << c.what << ": " << (fault != nullptr ? fault : "fit");
    }
    // Chest, neck, shoulders and eyes may also be left out together.
    HumanRig variant({.chest = false, .neck = false, .shoulders = false, .eyes = false});
    EXPECT_EQ(HumanCheck(variant.human), nullptr);
}
} // namespace
} // namespace Nuvra::Motivo

namespace Nuvra::Motivo
{
namespace
{
// The avatar's humanoid steps over the installed kernels on the whole
// human: retargeting, then foot IK that puts both feet on their goals,
// then the write with the twist spread.
TEST(HumanAvatarSteps, FeetReachTheirGoalsAfterRetargetingWithFootIK)
{
    // Has to come before the avatar steps below, since they run through the installed kernels.
    InstallHumanKernels();
    HumanRig rig;
    memory::ChainedAllocator allocator;
    AvatarConstant* avatar = CreateAvatarConstant(rig.skeleton, rig.rest, rig.rest, &rig.human, nullptr, -1, xform(),
                                                  allocator);
    AvatarInput* input = CreateAvatarInput(*avatar, allocator);
    AvatarMemory* memory = CreateAvatarMemory(*avatar, allocator);
    AvatarOutput* output = CreateAvatarOutput(*avatar, allocator);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, true, false, allocator);
    ASSERT_NE(output->m_HumanPoseLocal, nullptr);

    HumanPose pose = Testing::RandomHumanPose(41);
    // Small muscle values keep the limbs near their zero pose, so the legs start from a moderate
    // bend.
    for (float& m : pose.m_DoFArray)
        m *= 0.2f;
    pose.m_RootX = xform();
    // Where the feet land without IK, in avatar space.
    *workspace->m_HumanPose = pose;
    AvatarRetarget(*avatar, *input, *workspace, *memory, *output, true);
    // The output holds local transforms, so they are made global before the feet can be read in
    // avatar space.
    SkeletonPoseComputeGlobal(*rig.skeleton, *output->m_HumanPoseLocal, *rig.global);
    float4 goals[2];
    for (int32_t side = 0; side < 2; ++side)
    {
        const float4 foot = rig.global->m_X[size_t(rig.Node(kLeftFoot + side))].t;
        const float length = rig.NodeAxes(rig.Node(kLeftFoot + side)).m_Length;
        // Lifted and moved forward; the goal names the ankle one foot length ahead.
        goals[side] = float4(foot.x, foot.y + 0.12f, foot.z + 0.05f, 0.0f);
        pose.m_GoalArray[size_t(side)].m_X = xform();
        // Retargeting moves a foot goal back along its x axis by the foot's length, and the
        // identity rotation makes that axis the avatar's x. Adding the length first cancels this:
        // with an ankle wanted at x = 0.1 and a length of 0.2, the goal is set at 0.3 and comes
        // back to 0.1.
        pose.m_GoalArray[size_t(side)].m_X.t = float4(goals[side].x + length, goals[side].y, goals[side].z, 0.0f);
    }

    input->m_FeetIK = true;
    *workspace->m_HumanPose = pose;
    // Retargeting runs first because it writes the limbs and moves the goals into avatar space;
    // the IK then bends the legs of that same output pose towards those goals. The pose was copied
    // in again above, as its goals have changed since the first run.
    AvatarRetarget(*avatar, *input, *workspace, *memory, *output, true);
    AvatarSolveIK(*avatar, *input, *workspace, *memory, *output, true);
    // The IK changed local transforms only, so the globals from the first run are out of date.
    SkeletonPoseComputeGlobal(*rig.skeleton, *output->m_HumanPoseLocal, *rig.global);
    // Within half a millimetre: the goal rotation's twist transfer turns the
    // shin about its own axis by the conversions' accuracy.
    for (int32_t side = 0; side < 2; ++side)
        ExpectFloat4Near(rig.global->m_X[size_t(rig.Node(kLeftFoot + side))].t, goals[side], 5e-4f,
                         side == 0 ? "left foot" : "right foot");
    // The memory keeps the goal after the move back by the foot's length, which is the ankle's
    // position and not the value set in the pose.
    ExpectFloat4Near(memory->m_LeftFootX.t, goals[0], 1e-5f, "left foot goal kept");

    AvatarWriteSkeletonPose(*avatar, *input, *workspace, *memory, *output);
    for (const xform& x : output->m_HumanPoseGlobal->m_X)
        EXPECT_TRUE(Finite(x.q) && Finite(x.t));

    // A human that failed its check is written as the avatar's default pose.
    workspace->m_HumanSkeletonDisabled = true;
    // The same three steps run in the same order with foot IK still on, so each of them has to
    // cope with the disabled human.
    AvatarRetarget(*avatar, *input, *workspace, *memory, *output, true);
    AvatarSolveIK(*avatar, *input, *workspace, *memory, *output, true);
    AvatarWriteSkeletonPose(*avatar, *input, *workspace, *memory, *output);
    ASSERT_NE(workspace->m_AvatarPose, nullptr);
    // Node 0 is left out of the comparison. The others must match exactly, which shows that
    // nothing of the retargeted pose is left in them.
    for (uint32_t n = 1; n < rig.skeleton->m_NodeCount; ++n)
        Testing::ExpectXformNear(workspace->m_AvatarPose->m_X[n], rig.rest->m_X[n], 0.0f, "default pose");

    // Released in the reverse order of creation, with the allocator that made them.
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarMemory(memory, allocator);
    DestroyAvatarInput(input, allocator);
}
} // namespace
} // namespace Nuvra::Motivo
