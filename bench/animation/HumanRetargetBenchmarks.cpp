// One humanoid frame on the generated 24-bone human with fingers:
// retargeting, the IK pass with both foot goals at full weight and a
// look-at, and the twist distribution, against the same retargeting and a
// plain two-bone solve of both legs written with the library sinf, cosf,
// acosf and atan2f; both cycle over the same 16 poses.

#include "Runtime/Animation/Motivo/Human/HumanGoalPass.h"
#include "Runtime/Animation/Motivo/Human/HumanRetarget.h"
#include "Runtime/Animation/Motivo/Human/LookAt.h"
#include "Runtime/Animation/Motivo/Human/TwistDistribution.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Tests/Support/HumanRigFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;
using MathSimd::Float4;

constexpr uint32_t kPoses = 16;

float Wave(uint32_t i)
{
    // A step of 7.31 radians per index scatters neighbouring values over -0.6 to 0.6, and an index
    // gives the same value each time, so every run sees identical poses.
    return std::sin(float(i) * 7.31f) * 0.6f;
}

struct FrameFixture
{
    FrameFixture()
    {
        for (uint32_t p = 0; p < kPoses; ++p)
        {
            HumanPose pose;
            for (int32_t m = 0; m < kMuscleCount; ++m)
                pose.m_DoFArray[size_t(m)] = Wave(p * 97 + uint32_t(m));
            for (float& v : pose.m_LeftHandPose.m_DoFArray)
                v = Wave(p * 31 + 5);
            pose.m_RootX.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
            for (int32_t goal = kLeftFootGoal; goal <= kRightFootGoal; ++goal)
            {
                HumanGoal& g = pose.m_GoalArray[size_t(goal)];
                // The feet sit 0.1 to either side. With Wave within 0.6, the height stays between
                // 0.09 and 0.21 and the depth within 0.12 of zero.
                g.m_X.t = float4(goal == kLeftFootGoal ? -0.1f : 0.1f, 0.15f + 0.1f * Wave(p), 0.2f * Wave(p + 3), 0);
                g.m_WeightT = 1.0f;
                g.m_WeightR = 1.0f;
            }
            pose.m_LookAtPosition = float4(Wave(p + 9), 1.6f, 2.0f, 0.0f);
            pose.m_LookAtWeight = float4(0.5f, 0.3f, 0.6f, 1.0f);
            poses.push_back(pose);
        }
    }
    Testing::HumanRig rig;
    std::vector<HumanPose> poses;
    HumanPose out;
};

// Built on the first call and shared by both benchmarks, which therefore write the same rig
// buffers and the same out pose; each frame begins with a retarget into them.
FrameFixture& Fixture()
{
    static FrameFixture fixture;
    return fixture;
}

float Length(const Float4& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

Float4 Cross(const Float4& a, const Float4& b)
{
    return Float4{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0f};
}

Float4 AxisAngle(Float4 axis, float angle)
{
    const float l = Length(axis);
    // The axis need not be unit length, as s divides by l. Crossing parallel vectors gives an axis
    // of almost no length, which becomes the identity instead of a division by zero; the negated
    // test catches NaN too.
    if (!(l > 1e-9f))
        return Float4{0.0f, 0.0f, 0.0f, 1.0f};
    const float s = sinf(angle * 0.5f) / l;
    return Float4{axis[0] * s, axis[1] * s, axis[2] * s, cosf(angle * 0.5f)};
}

// Turns node's global rotation by r (avatar space) through its local one.
void TurnGlobal(const Skeleton& skeleton, SkeletonPose& local, const SkeletonPose& global, int32_t node, Float4 r)
{
    // The parent is used as an index without a check, so node must not be the root. Both global
    // rotations must be current on entry, and only the local pose is written, so global is stale
    // until it is recomputed.
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    const Float4 g = QuaternionMultiply(r, global.m_X[size_t(node)].q.Get());
    // Multiplying by the conjugate of the parent's global rotation takes the turned rotation back
    // into the parent's space; normalizing keeps rounding from building up.
    local.m_X[size_t(node)].q.Set(
        QuaternionNormalize(QuaternionMultiply(QuaternionConjugate(global.m_X[size_t(parent)].q.Get()), g)));
}

// The textbook two-bone solve: bend the knee to the goal's distance by the
// law of cosines, then swing the thigh so the foot lies on the goal.
void PlainTwoBone(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& global, int32_t top, int32_t mid,
                  int32_t end, const Float4& goal)
{
    SkeletonPoseComputeGlobalNode(skeleton, local, global, end, top);
    const Float4 a = global.m_X[size_t(top)].t.Get(), b = global.m_X[size_t(mid)].t.Get();
    const Float4 c = global.m_X[size_t(end)].t.Get();
    const float upper = Length(b - a), lower = Length(c - b);
    // The limit just below the full leg length turns a goal out of range into an almost straight
    // leg.
    const float reach = std::fmin(Length(goal - a), upper + lower - 1e-5f);
    // Angle between thigh and shin at the knee, pi when the leg is straight. Rounding can push the
    // cosine slightly past 1, where acosf returns NaN, hence the clamp.
    const float current = acosf(std::fmax(-1.0f, std::fmin(1.0f, ((a - b)[0] * (c - b)[0] + (a - b)[1] * (c - b)[1] +
                                                                   (a - b)[2] * (c - b)[2]) /
                                                                      (upper * lower))));
    // With both bones 0.4 long and a reach of 0.4 this is acosf((0.16 + 0.16 - 0.16) / 0.32) =
    // acosf(0.5), a knee of 60 degrees.
    const float wanted =
        acosf(std::fmax(-1.0f, std::fmin(1.0f, (upper * upper + lower * lower - reach * reach) / (2 * upper * lower))));
    TurnGlobal(skeleton, local, global, mid, AxisAngle(Cross(a - b, c - b), current - wanted));
    // The knee turn moved the foot, so the chain's globals are refreshed before the swing is
    // measured from them.
    SkeletonPoseComputeGlobalNode(skeleton, local, global, end, top);
    const Float4 toEnd = global.m_X[size_t(end)].t.Get() - a, toGoal = goal - a;
    const Float4 axis = Cross(toEnd, toGoal);
    // Cross length and dot product carry the same factor, the product of both lengths, so neither
    // vector needs normalizing: toEnd (0, -1, 0) and toGoal (0, -1, 1) give atan2f(1, 1), 45
    // degrees.
    const float angle = atan2f(Length(axis), toEnd[0] * toGoal[0] + toEnd[1] * toGoal[1] + toEnd[2] * toGoal[2]);
    TurnGlobal(skeleton, local, global, top, AxisAngle(axis, angle));
}

void HumanoidFrame_Motivo(benchmark::State& state)
{
    FrameFixture& f = Fixture();
    Testing::HumanRig& rig = f.rig;
    uint32_t i = 0;
    for (auto _ : state)
    {
        const HumanPose& pose = f.poses[i++ % kPoses];
        HumanRetargetTo(rig.human, pose, nullptr, xform(), f.out, *rig.local, *rig.global);
        SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        // HumanLookAt is handed out, not pose, so the look-at target and weights are copied across
        // once the retarget has run.
        f.out.m_LookAtPosition = pose.m_LookAtPosition;
        f.out.m_LookAtWeight = pose.m_LookAtWeight;
        HumanLookAt(rig.human, f.out, *rig.local, *rig.global);
        HumanSolveGoals(rig.human, f.out, *rig.local, *rig.global, *rig.scratch);
        HumanTwistDistribute(rig.human, *rig.local, *rig.scratch);
        benchmark::DoNotOptimize(rig.local->m_X[5].q.x);
    }
}

void HumanoidFrame_LibraryTrig(benchmark::State& state)
{
    FrameFixture& f = Fixture();
    Testing::HumanRig& rig = f.rig;
    uint32_t i = 0;
    for (auto _ : state)
    {
        const HumanPose& pose = f.poses[i++ % kPoses];
        HumanRetargetTo(rig.human, pose, nullptr, xform(), f.out, *rig.local, *rig.global);
        // TurnGlobal reads the thigh's parent from the global pose, so the whole pose is computed
        // before either leg is solved.
        SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        // Adding side to a left bone's index relies on the right bone following it directly, and
        // on the goals being stored left foot first, then right foot.
        for (int32_t side = 0; side < 2; ++side)
            PlainTwoBone(*rig.skeleton, *rig.local, *rig.global, rig.Node(kLeftUpperLeg + side),
                         rig.Node(kLeftLowerLeg + side), rig.Node(kLeftFoot + side),
                         f.out.m_GoalArray[size_t(side)].m_X.t.Get());
        benchmark::DoNotOptimize(rig.local->m_X[5].q.x);
    }
}
} // namespace

BENCHMARK(HumanoidFrame_Motivo)->Name("HumanoidFrame24/motivo");
BENCHMARK(HumanoidFrame_LibraryTrig)->Name("HumanoidFrame24/library_trig");
} // namespace Nuvra
