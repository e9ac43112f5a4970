// The look-at stages of the IK pass on a whole human: weights of 0 touch
// nothing, the clamp cone at its two ends and with one eye missing, the
// body, head and eye stages each bringing their aim onto the target with
// their share of the weight, and targets at or behind the aim point.

#include "Runtime/Animation/Motivo/Human/LookAt.h"

#include "Runtime/Animation/Motivo/Human/HumanRetarget.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/Human/Vector3.h"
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

float4 Add(const float4& a, const float4& b, float s = 1.0f)
{
    return float4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, 0.0f);
}

float4 Unit(const float4& v)
{
    const float l = Length3(v);
    return float4(v.x / l, v.y / l, v.z / l, 0.0f);
}

// The angle between two directions, in radians.
float Angle(const float4& a, const float4& b)
{
    return std::atan2(Length3(Cross3(a, b)), Dot3(a, b));
}

bool AllFinite(const SkeletonPose& pose)
{
    for (const xform& x : pose.m_X)
        for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w})
            if (!std::isfinite(v))
                return false;
    return true;
}

// A retargeted random pose, globals current.
struct LookAtRig
{
    explicit LookAtRig(const Testing::HumanRigOptions& options = {}) : rig(options)
    {
        HumanPose pose = Testing::RandomHumanPose(3);
        for (float& m : pose.m_DoFArray)
            m *= 0.3f;
        HumanPose out;
        HumanRetargetTo(rig.human, pose, nullptr, xform(), out, *rig.local, *rig.global);
        SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
    }
    const xform& X(int32_t bone) const { return rig.global->m_X[size_t(rig.Node(bone))]; }
    float4 Frame(int32_t bone) const
    {
        return float4(QuaternionNormalize(
            QuaternionMultiply(X(bone).q.Get(), rig.NodeAxes(rig.Node(bone)).m_PostQ.Get())));
    }
    float4 Gaze() const { return Rotate(Frame(kHead), float4(0, -1, 0, 0)); }
    float4 EyePoint() const
    {
        const float4 between(
            (rig.rest->m_X[size_t(rig.Node(kLeftEye))].t.x + rig.rest->m_X[size_t(rig.Node(kRightEye))].t.x) * 0.5f,
            (rig.rest->m_X[size_t(rig.Node(kLeftEye))].t.y + rig.rest->m_X[size_t(rig.Node(kRightEye))].t.y) * 0.5f,
            (rig.rest->m_X[size_t(rig.Node(kLeftEye))].t.z + rig.rest->m_X[size_t(rig.Node(kRightEye))].t.z) * 0.5f,
            0.0f);
        const float4& s = X(kHead).s;
        return Add(X(kHead).t, Rotate(X(kHead).q, float4(between.x * s.x, between.y * s.y, between.z * s.z, 0.0f)));
    }
    // A target at distance d from the eye point, turned by angle off the gaze.
    float4 Target(float angle, float d) const
    {
        const float4 g = Gaze();
        const float4 side = Unit(FixedPerpendicular(g));
        return Add(Add(EyePoint(), g, d * std::cos(angle)), side, d * std::sin(angle));
    }
    void Solve(const float4& weights, const float4& target)
    {
        HumanPose pose;
        pose.m_LookAtWeight = weights;
        pose.m_LookAtPosition = target;
        HumanLookAt(rig.human, pose, *rig.local, *rig.global);
    }
    HumanRig rig;
};

TEST(HumanLookAt, ZeroWeightsLeaveThePoseUntouched)
{
    LookAtRig a;
    std::vector<xform> before(a.rig.local->m_X.begin(), a.rig.local->m_X.end());
    a.Solve(float4(0, 0, 0, 0), a.Target(1.0f, 2.0f));
    for (size_t n = 0; n < before.size(); ++n)
        EXPECT_EQ(a.rig.local->m_X[n].q, before[n].q) << "node " << n;
}

TEST(HumanLookAt, ClampConeAtItsEnds)
{
    LookAtRig a;
    const float4 eye = a.EyePoint();
    const float4 gaze = a.Gaze();
    // Clamp 1, a quarter turn off the gaze at distance 2: the reduced
    // quaternion (n sin(45°) cos(45°), 1) turns the gaze to half its length
    // along itself and its full length sideways.
    const float4 side = Unit(FixedPerpendicular(gaze));
    const float4 clamped = LookAtClampTarget(a.rig.human, *a.rig.global, a.Target(1.5707964f, 2.0f), 1.0f);
    ExpectFloat4Near(clamped, Add(Add(eye, gaze, 1.0f), side, 2.0f), 4e-3f, "quarter turn at clamp 1");
    // Straight along the gaze nothing is clamped.
    ExpectFloat4Near(LookAtClampTarget(a.rig.human, *a.rig.global, a.Target(0.0f, 2.0f), 1.0f), a.Target(0.0f, 2.0f),
                     1e-5f, "along the gaze");
    // Clamp 0 allows any turn short of a half turn.
    for (float angle : {0.3f, 1.5707964f, 3.0f})
    {
        const float4 target = a.Target(angle, 1.5f);
        ExpectFloat4Near(LookAtClampTarget(a.rig.human, *a.rig.global, target, 0.0f), target, 0.0f, "clamp 0");
    }
}

TEST(HumanLookAt, WithOneEyeMissingTheGazeStartsAtTheHead)
{
    // A quarter turn off the gaze as seen from the head: clamped from the
    // head it lands at half the distance along the gaze and all of it sideways.
    LookAtRig a;
    const float4 head = a.X(kHead).t;
    const float4 side = Unit(FixedPerpendicular(a.Gaze()));
    const float4 target = Add(head, side, 2.0f);
    const float4 fromHead = Add(Add(head, a.Gaze(), 1.0f), side, 2.0f);
    EXPECT_GT(Length3(Sub3(LookAtClampTarget(a.rig.human, *a.rig.global, target, 1.0f), fromHead)), 2e-2f);
    a.rig.human.m_HumanBoneIndex[kRightEye] = -1;
    ExpectFloat4Near(LookAtClampTarget(a.rig.human, *a.rig.global, target, 1.0f), fromHead, 4e-3f, "one eye");
}

TEST(HumanLookAt, BodyStageShareBetweenSpineAndChest)
{
    // Without a chest the spine turns fully: its aim point, swung with it,
    // lies on the line from the spine to the target.
    {
        LookAtRig a({.chest = false});
        const float4 target = a.Target(0.8f, 3.0f);
        const float4 spine = a.X(kSpine).t;
        const float d = Length3(Sub3(target, a.X(kHead).t));
        const float4 aimBefore = Add(a.X(kHead).t, a.Gaze(), d);
        const float4 before = a.X(kSpine).q;
        a.Solve(float4(0, 1, 0, 0), target);
        const float4 turn(QuaternionMultiply(a.X(kSpine).q.Get(), QuaternionConjugate(before.Get())));
        const float4 aimAfter = Add(spine, Rotate(turn, Sub3(aimBefore, spine)));
        EXPECT_LT(Angle(Sub3(aimAfter, spine), Sub3(target, spine)), 1e-3f);
    }
    // With a chest the spine takes half the weight: tan of its half angle
    // is half that of the full arc; the chest then aims fully.
    {
        LookAtRig a;
        const float4 target = a.Target(0.8f, 3.0f);
        const float4 spine = a.X(kSpine).t;
        const float d = Length3(Sub3(target, a.X(kHead).t));
        const float full = Angle(Sub3(Add(a.X(kHead).t, a.Gaze(), d), spine), Sub3(target, spine));
        const float4 before = a.X(kSpine).q;
        a.Solve(float4(0, 1, 0, 0), target);
        SkeletonPoseComputeGlobal(*a.rig.skeleton, *a.rig.local, *a.rig.global);
        const float4 turn(QuaternionMultiply(a.X(kSpine).q.Get(), QuaternionConjugate(before.Get())));
        const float half = 2.0f * std::atan2(Length3(turn), std::fabs(turn.w));
        EXPECT_NEAR(std::tan(half * 0.5f), 0.5f * std::tan(full * 0.5f), 2e-3f);
        const float4 chest = a.X(kChest).t;
        const float dChest = Length3(Sub3(target, a.X(kHead).t));
        const float4 aim = Add(a.X(kHead).t, a.Gaze(), dChest);
        EXPECT_LT(Angle(Sub3(aim, chest), Sub3(target, chest)), 2e-3f);
    }
}

TEST(HumanLookAt, HeadAndEyesAimAtTheTarget)
{
    // Head weight 1 without a neck: the first head step already aims from
    // the eye point, so the gaze ends through the target.
    {
        LookAtRig a({.neck = false});
        const float4 target = a.Target(0.6f, 2.5f);
        a.Solve(float4(0, 0, 1, 0), target);
        SkeletonPoseComputeGlobal(*a.rig.skeleton, *a.rig.local, *a.rig.global);
        // The eye point swings with the head; the later steps take up what
        // parallax the first leaves.
        EXPECT_LT(Angle(a.Gaze(), Sub3(target, a.EyePoint())), 2e-3f);
    }
    // Head weight 0.5: the neck gets 0.25 of its arc.
    {
        LookAtRig a;
        const float4 target = a.Target(0.6f, 2.5f);
        const float4 neck = a.X(kNeck).t;
        const float d = Length3(Sub3(target, a.EyePoint()));
        const float full = Angle(Sub3(Add(a.EyePoint(), a.Gaze(), d), neck), Sub3(target, neck));
        const float4 before = a.X(kNeck).q;
        a.Solve(float4(0, 0, 0.5f, 0), target);
        SkeletonPoseComputeGlobal(*a.rig.skeleton, *a.rig.local, *a.rig.global);
        const float4 turn(QuaternionMultiply(a.X(kNeck).q.Get(), QuaternionConjugate(before.Get())));
        const float angle = 2.0f * std::atan2(Length3(turn), std::fabs(turn.w));
        EXPECT_NEAR(std::tan(angle * 0.5f), 0.25f * std::tan(full * 0.5f), 2e-3f);
    }
    // Eyes at weight 1 point their x axes at the target.
    {
        LookAtRig a;
        const float4 target = a.Target(0.4f, 2.0f);
        a.Solve(float4(0, 0, 0, 1), target);
        for (int32_t eye : {kLeftEye, kRightEye})
            EXPECT_LT(Angle(QuaternionXDirection(a.Frame(eye)), Sub3(target, a.X(eye).t)), 2e-3f) << GetBoneName(eye);
    }
}

TEST(HumanLookAt, TargetsAtOrBehindTheAimStayFinite)
{
    // Exactly behind the gaze: a half turn about a fixed axis, no NaN.
    LookAtRig behind;
    behind.Solve(float4(0.5f, 1, 1, 1), behind.Target(3.14159265f, 2.0f));
    EXPECT_TRUE(AllFinite(*behind.rig.local));
    // At the eye point the head step is the identity.
    LookAtRig at({.neck = false});
    const float4 before = at.X(kHead).q;
    at.Solve(float4(0, 0, 1, 0), at.EyePoint());
    EXPECT_TRUE(AllFinite(*at.rig.local));
    ExpectFloat4Near(at.X(kHead).q, before, 1e-5f, "head at the eye point");
    // A step toward the bone's own position turns nothing.
    const xform& head = at.X(kHead);
    ExpectFloat4Near(LookAtStep(head, at.EyePoint(), at.Frame(kHead), float4(0, 1, 0, 0), head.t, float4(1, 1, 1, 1)),
                     float4(0, 0, 0, 1), 0.0f, "target at the bone");
}
} // namespace
} // namespace Nuvra::Motivo
