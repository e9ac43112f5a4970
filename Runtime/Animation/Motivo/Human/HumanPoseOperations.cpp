/*
 * Implements the whole-pose arithmetic: resetting, copying, composing, subtracting, weighting,
 * accumulating and mirroring. A pose is handled as two kinds of data: transforms (the root and the
 * goals), which need quaternion math, and plain values (muscles, fingers, translations), which
 * CombineValues treats component by component. A weighted blend runs in a fixed order:
 * HumanPoseClear, one HumanPoseAccumulate for each input, then HumanPoseBlendComplete, because the
 * rotations are unnormalized sums until that last step. The functions keep no state between calls.
 */
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"

#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <utility>

namespace Nuvra::Motivo
{
using MathSimd::Float4;
using MathSimd::Splat;

namespace
{
constexpr float4 kZero{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};

// Signs of muscles 0-17 under the mirror: front-back, nod, down-up and
// close keep theirs; left-right, twist, tilt, turn and in-out flip.
constexpr float kMirrorSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
// Muscles 18 to 51 in four runs: left leg 18-25, right leg 26-33, left arm 34-42, right arm 43-51.
// Entry j of a left run pairs with entry j of the right one, which the mirror relies on.
constexpr int32_t kLeftLegMuscle = 18;
constexpr int32_t kRightLegMuscle = 26;
constexpr int32_t kLegMuscleCount = 8;
constexpr int32_t kLeftArmMuscle = 34;
constexpr int32_t kRightArmMuscle = 43;
constexpr int32_t kArmMuscleCount = 9;

float Dot4(Float4 a, Float4 b)
{
    const Float4 p = a * b;
    return (p[0] + p[1]) + (p[2] + p[3]);
}

Float4 WithW(Float4 v, float w)
{
    v[3] = w;
    return v;
}

// The root and the four goal transforms of a pose, in one order.
template <class Pose, class Function> void ForEachTransform(Pose& pose, Function&& function)
{
    function(pose.m_RootX, -1);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        function(pose.m_GoalArray[size_t(goal)].m_X, goal);
}

// out[i] = f(a[i], b[i]) over the muscles, both hands' fingers and every
// component of the translations.
template <class Function> void CombineValues(HumanPose& out, const HumanPose& a, const HumanPose& b, Function&& f)
{
    // Each result depends on the same element of a and b alone and is complete before it is
    // stored, so out may be either input.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        out.m_DoFArray[size_t(i)] = f(a.m_DoFArray[size_t(i)], b.m_DoFArray[size_t(i)]);
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[size_t(i)] =
            f(a.m_LeftHandPose.m_DoFArray[size_t(i)], b.m_LeftHandPose.m_DoFArray[size_t(i)]);
        out.m_RightHandPose.m_DoFArray[size_t(i)] =
            f(a.m_RightHandPose.m_DoFArray[size_t(i)], b.m_RightHandPose.m_DoFArray[size_t(i)]);
    }
    for (int32_t i = 0; i < kTDoFCount; ++i)
    {
        float4& o = out.m_TDoFArray[size_t(i)];
        const float4& x = a.m_TDoFArray[size_t(i)];
        const float4& y = b.m_TDoFArray[size_t(i)];
        o = float4(f(x.x, y.x), f(x.y, y.y), f(x.z, y.z), f(x.w, y.w));
    }
}

void ZeroValues(HumanPose& pose)
{
    // Goes through CombineValues with the inputs ignored, so the zeroed fields are exactly the
    // ones the arithmetic covers.
    CombineValues(pose, pose, pose, [](float, float) { return 0.0f; });
}

// An identity rotation would count as an extra input of weight 1 in the sum; a zero quaternion
// adds nothing.
xform ClearedX()
{
    xform x;
    x.q = kZero;
    return x;
}
} // namespace

bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask)
{
    return HumanPoseMaskBit(mask, kHumanMaskGoalBit + kLeftFootGoal);
}

bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask)
{
    return HumanPoseMaskBit(mask, kHumanMaskGoalBit + kRightFootGoal);
}

void HandPoseInit(HandPose& hand)
{
    hand = HandPose();
}

void HandPoseCopyFingers(const HandPose& source, HandPose& destination)
{
    destination.m_DoFArray = source.m_DoFArray;
}

void HumanPoseInit(HumanPose& pose)
{
    pose = HumanPose();
}

void HumanPoseReset(HumanPose& pose)
{
    ForEachTransform(pose, [](xform& x, int32_t) { x = xform(); });
    ZeroValues(pose);
}

// The result is a starting sum, not a usable pose: its rotations have no length until inputs are
// accumulated and the blend is completed. HumanPoseReset gives the neutral pose instead.
void HumanPoseClear(HumanPose& pose)
{
    ForEachTransform(pose, [](xform& x, int32_t) { x = ClearedX(); });
    ZeroValues(pose);
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipTransforms)
{
    if (!skipTransforms)
    {
        // Whole transforms are copied, scale included. Goal weights and hints stay the
        // destination's own.
        destination.m_RootX = source.m_RootX;
        for (int32_t goal = 0; goal < kGoalCount; ++goal)
            destination.m_GoalArray[size_t(goal)].m_X = source.m_GoalArray[size_t(goal)].m_X;
    }
    destination.m_DoFArray = source.m_DoFArray;
    HandPoseCopyFingers(source.m_LeftHandPose, destination.m_LeftHandPose);
    HandPoseCopyFingers(source.m_RightHandPose, destination.m_RightHandPose);
    destination.m_TDoFArray = source.m_TDoFArray;
}

void HumanPoseMaskedCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullHumanPoseMask();
    if (mask.word0 == full.word0 && mask.word1 == full.word1 && mask.word2 == full.word2)
    {
        HumanPoseCopy(destination, source, false);
        return;
    }
    // Parts that are not selected are written as well, so nothing of the destination's former
    // muscles, fingers, transforms or translations survives. The layer blends differ here: they
    // leave such parts alone.
    for (int32_t j = 0; j < kMuscleCount; ++j)
        destination.m_DoFArray[size_t(j)] =
            HumanPoseMaskBit(mask, kHumanMaskMuscleBit + uint32_t(j)) ? source.m_DoFArray[size_t(j)] : 0.0f;
    const bool left = HumanPoseMaskBit(mask, kHumanMaskLeftHandBit);
    const bool right = HumanPoseMaskBit(mask, kHumanMaskRightHandBit);
    for (int32_t k = 0; k < kHandDoFCount; ++k)
    {
        destination.m_LeftHandPose.m_DoFArray[size_t(k)] = left ? source.m_LeftHandPose.m_DoFArray[size_t(k)] : 0.0f;
        destination.m_RightHandPose.m_DoFArray[size_t(k)] =
            right ? source.m_RightHandPose.m_DoFArray[size_t(k)] : 0.0f;
    }
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        destination.m_GoalArray[size_t(goal)].m_X = HumanPoseMaskBit(mask, kHumanMaskGoalBit + uint32_t(goal))
                                                        ? source.m_GoalArray[size_t(goal)].m_X
                                                        : xform();
    destination.m_RootX = HumanPoseMaskBit(mask, 0) ? source.m_RootX : xform();
    for (int32_t k = 0; k < kTDoFCount; ++k)
        destination.m_TDoFArray[size_t(k)] =
            HumanPoseMaskBit(mask, kHumanMaskTDoFBit + uint32_t(k)) ? source.m_TDoFArray[size_t(k)] : kZero;
}

void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // b's translation is scaled and turned by a's transform before it is added. With a at (1, 0,
    // 0), unrotated and scale 2, a b translation of (0, 1, 0) gives (1, 2, 0). The result is built
    // in r, so out may be a or b.
    const auto compose = [](const xform& x, const xform& y) {
        xform r;
        const Float4 q = x.q.Get();
        r.t.Set(WithW(x.t.Get() + QuaternionRotate(q, x.s.Get() * y.t.Get()), 0.0f));
        r.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(q, y.q.Get())));
        r.s.Set(x.s.Get() * y.s.Get());
        return r;
    };
    out.m_RootX = compose(a.m_RootX, b.m_RootX);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        out.m_GoalArray[size_t(goal)].m_X = compose(a.m_GoalArray[size_t(goal)].m_X, b.m_GoalArray[size_t(goal)].m_X);
    CombineValues(out, a, b, [](float x, float y) { return x + y; });
}

void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // Moves x into the frame of base. The conjugate is the inverse only for a unit quaternion, so
    // b's rotations must be normalized. Where b's scale is 1, HumanPoseAdd(out, b, difference)
    // restores a's translations, rotations and values.
    const auto relative = [](const xform& x, const xform& base) {
        xform r;
        const Float4 inverse = QuaternionConjugate(base.q.Get());
        r.t.Set(WithW(QuaternionRotate(inverse, x.t.Get() - base.t.Get()), 0.0f));
        r.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(inverse, x.q.Get())));
        r.s = kUnitScale;
        return r;
    };
    out.m_RootX = relative(a.m_RootX, b.m_RootX);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        out.m_GoalArray[size_t(goal)].m_X =
            relative(a.m_GoalArray[size_t(goal)].m_X, b.m_GoalArray[size_t(goal)].m_X);
    CombineValues(out, a, b, [](float x, float y) { return x - y; });
}

// Scales the tangent of the half angle, not the angle itself. A quarter turn about x, (0.707, 0,
// 0, 0.707), at 0.5 becomes (0.354, 0, 0, 0.707), normalized (0.447, 0, 0, 0.894): about 53
// degrees, not 45. A half turn has q.w 0 and stays a half turn at such a weight.
float4 WeightedRotation(const float4& q, float w)
{
    return float4(QuaternionNormalizeOrIdentity(Float4{w * q.x, w * q.y, w * q.z, q.w}));
}

void HumanPoseWeight(HumanPose& out, const HumanPose& a, float w)
{
    const auto weighted = [w](const xform& x) {
        xform r;
        r.t.Set(Splat(w) * x.t.Get());
        r.q = WeightedRotation(x.q, w);
        r.s = kUnitScale;
        return r;
    };
    out.m_RootX = weighted(a.m_RootX);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        out.m_GoalArray[size_t(goal)].m_X = weighted(a.m_GoalArray[size_t(goal)].m_X);
    // Takes one input, so a is passed twice and the second value ignored.
    CombineValues(out, a, a, [w](float x, float) { return w * x; });
}

void HumanPoseAccumulate(HumanPose& out, const HumanPose& a, float w)
{
    const auto accumulate = [w](xform& sum, const xform& x) {
        sum.t.Set(sum.t.Get() + Splat(w) * x.t.Get());
        const Float4 total = sum.q.Get();
        Float4 q = x.q.Get();
        // The input is flipped to the side of the running total, since q and -q would otherwise
        // cancel. Against a cleared sum the product is 0 and nothing flips, so the first input
        // settles the side for those that follow.
        if (Dot4(q, total) < 0.0f)
            q = -q;
        // Left unnormalized on purpose: the length carries the weight gathered so far, and
        // normalizing here would distort the share of later inputs.
        sum.q.Set(total + Splat(w) * q);
    };
    accumulate(out.m_RootX, a.m_RootX);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        accumulate(out.m_GoalArray[size_t(goal)].m_X, a.m_GoalArray[size_t(goal)].m_X);
    CombineValues(out, out, a, [w](float sum, float x) { return sum + w * x; });
}

// A reflection across the plane x = 0. Turns about x keep their sense while turns about y and z
// reverse, so 30 degrees about y becomes -30.
xform MirrorPlainX(const xform& x)
{
    xform r = x;
    r.t.x = -r.t.x;
    r.q.y = -r.q.y;
    r.q.z = -r.q.z;
    return r;
}

xform MirrorGoalX(const xform& x, int32_t goal)
{
    xform r = MirrorPlainX(x);
    // A quaternion with w 0 is a half turn. Multiplied from the right, it turns about the goal's
    // own axis and not the body's.
    const Float4 turn = goal < kLeftHandGoal ? Float4{0.0f, 1.0f, 0.0f, 0.0f} : Float4{0.0f, 0.0f, 1.0f, 0.0f};
    r.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(r.q.Get(), turn)));
    return r;
}

// Mirroring twice gives the first pose back, apart from rounding. Muscles 0-17 have no partner and
// change sign at most: muscle 1 at 0.4 becomes -0.4. Arm and leg values trade sides with their
// signs kept. Goal weights, hints and the hands' other fields stay on their side.
void HumanPoseMirror(HumanPose& pose)
{
    for (int32_t j = 0; j < 18; ++j)
        pose.m_DoFArray[size_t(j)] *= kMirrorSigns[j];
    for (int32_t j = 0; j < kArmMuscleCount; ++j)
        std::swap(pose.m_DoFArray[size_t(kLeftArmMuscle + j)], pose.m_DoFArray[size_t(kRightArmMuscle + j)]);
    for (int32_t j = 0; j < kLegMuscleCount; ++j)
        std::swap(pose.m_DoFArray[size_t(kLeftLegMuscle + j)], pose.m_DoFArray[size_t(kRightLegMuscle + j)]);
    std::swap(pose.m_GoalArray[kLeftFootGoal].m_X, pose.m_GoalArray[kRightFootGoal].m_X);
    std::swap(pose.m_GoalArray[kLeftHandGoal].m_X, pose.m_GoalArray[kRightHandGoal].m_X);
    // The index names the side the transform has just been moved to. Both feet share one turn and
    // both hands the other, so the swap does not change which turn is used.
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        pose.m_GoalArray[size_t(goal)].m_X = MirrorGoalX(pose.m_GoalArray[size_t(goal)].m_X, goal);
    pose.m_RootX = MirrorPlainX(pose.m_RootX);
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
    for (float4& value : pose.m_TDoFArray)
        value.x = -value.x;
    // Entries 3 and 4 are one left-right pair, 5 and 6 the other; 0 to 2 have no partner and just
    // have x negated.
    std::swap(pose.m_TDoFArray[3], pose.m_TDoFArray[4]);
    std::swap(pose.m_TDoFArray[5], pose.m_TDoFArray[6]);
}
} // namespace Nuvra::Motivo
