/*
 * Finishes weighted pose sums and blends one layer's pose over another under a part mask. The
 * masked operations share one walk, ForMaskedParts, which tests the mask bit of each part and
 * hands the selected pairs to three small functions: one for transforms, one for single values,
 * one for translation entries. Clearing, overriding and adding differ just in those functions, so
 * a part added to the walk reaches all of them. Everything is done in place on the caller's pose.
 */
#include "Runtime/Animation/Motivo/Human/HumanPoseBlending.h"

#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>

namespace Nuvra::Motivo
{
using MathSimd::Float4;
using MathSimd::Splat;

namespace
{
constexpr float4 kZero{0.0f, 0.0f, 0.0f, 0.0f};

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

// f(out part, layer part) for every part whose bit is set (transforms with
// their goal index, -1 for the root).
template <class TransformFunction, class ValueFunction, class TDoFFunction>
void ForMaskedParts(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask, TransformFunction&& onX,
                    ValueFunction&& onValue, TDoFFunction&& onTDoF)
{
    if (HumanPoseMaskBit(mask, 0))
        onX(out.m_RootX, layer.m_RootX);
    for (int32_t j = 0; j < kMuscleCount; ++j)
    {
        if (HumanPoseMaskBit(mask, kHumanMaskMuscleBit + uint32_t(j)))
            onValue(out.m_DoFArray[size_t(j)], layer.m_DoFArray[size_t(j)]);
    }
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
    {
        if (HumanPoseMaskBit(mask, kHumanMaskGoalBit + uint32_t(goal)))
            onX(out.m_GoalArray[size_t(goal)].m_X, layer.m_GoalArray[size_t(goal)].m_X);
    }
    // One bit stands for a whole hand: its finger values are blended together or not at all.
    if (HumanPoseMaskBit(mask, kHumanMaskLeftHandBit))
    {
        for (int32_t k = 0; k < kHandDoFCount; ++k)
            onValue(out.m_LeftHandPose.m_DoFArray[size_t(k)], layer.m_LeftHandPose.m_DoFArray[size_t(k)]);
    }
    if (HumanPoseMaskBit(mask, kHumanMaskRightHandBit))
    {
        for (int32_t k = 0; k < kHandDoFCount; ++k)
            onValue(out.m_RightHandPose.m_DoFArray[size_t(k)], layer.m_RightHandPose.m_DoFArray[size_t(k)]);
    }
    for (int32_t k = 0; k < kTDoFCount; ++k)
    {
        if (HumanPoseMaskBit(mask, kHumanMaskTDoFBit + uint32_t(k)))
            onTDoF(out.m_TDoFArray[size_t(k)], layer.m_TDoFArray[size_t(k)]);
    }
}
} // namespace

// Adds the missing weight to q.w and normalizes. Example: a quarter turn about y, (0, 0.707, 0,
// 0.707), summed at weight 0.5 is (0, 0.354, 0, 0.354); the fill of 0.5 makes it (0, 0.354, 0,
// 0.854), normalized (0, 0.383, 0, 0.924), an eighth of a turn. A sum of 1 or more gets no fill
// and is just normalized.
void HumanPoseBlendComplete(HumanPose& pose, float weightSum)
{
    // NaN in the sum counts as a full sum: nothing is filled in.
    const float missing = std::clamp(1.0f - weightSum, 0.0f, 1.0f);
    // std::clamp passes a NaN through, and a NaN is the one value unequal to itself, so this test
    // catches it.
    const Float4 fill{0.0f, 0.0f, 0.0f, missing == missing ? missing : 0.0f};
    pose.m_RootX.q.Set(QuaternionNormalizeOrIdentity(pose.m_RootX.q.Get() + fill));
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X.q.Set(QuaternionNormalizeOrIdentity(goal.m_X.q.Get() + fill));
}

void HumanPoseMaskClear(HumanPose& pose, const HumanPoseMask& mask)
{
    // Inverting also sets the bits past the last part, which the walk does not test. The pose is
    // passed as its own layer because the functions below ignore the layer argument.
    HumanPoseMask clear{~mask.word0, ~mask.word1, ~mask.word2};
    ForMaskedParts(
        pose, pose, clear, [](xform& x, const xform&) { x = xform(); }, [](float& v, float) { v = 0.0f; },
        [](float4& v, const float4&) { v = kZero; });
}

void HumanPoseLayerOverride(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask, float weight)
{
    // Written as a negated comparison so that a NaN weight returns here too instead of spreading
    // into the pose.
    if (!(weight > 0.0f))
        return;
    const float w = weight;
    // At full weight the parts are copied exactly, without the rounding and renormalizing of the
    // blend below.
    if (w >= 1.0f)
    {
        ForMaskedParts(
            out, layer, mask, [](xform& o, const xform& l) { o = l; }, [](float& o, float l) { o = l; },
            [](float4& o, const float4& l) { o = l; });
        return;
    }
    const Float4 ws = Splat(w);
    ForMaskedParts(
        out, layer, mask,
        [ws](xform& o, const xform& l) {
            o.t.Set(o.t.Get() + ws * (l.t.Get() - o.t.Get()));
            o.s.Set(o.s.Get() + ws * (l.s.Get() - o.s.Get()));
            const Float4 from = o.q.Get();
            Float4 to = l.q.Get();
            // q and -q are the same rotation. Flipping the target when the dot product is negative
            // makes the blend take the short way round and keeps opposite signs from cancelling
            // towards zero length.
            if (Dot4(from, to) < 0.0f)
                to = -to;
            o.q.Set(QuaternionNormalizeOrIdentity(from + ws * (to - from)));
        },
        [w](float& o, float l) { o = (1.0f - w) * o + w * l; },
        [w](float4& o, const float4& l) {
            o = float4((1.0f - w) * o.x + w * l.x, (1.0f - w) * o.y + w * l.y, (1.0f - w) * o.z + w * l.z,
                       (1.0f - w) * o.w + w * l.w);
        });
}

void HumanPoseLayerAdditive(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask, float weight)
{
    if (!(weight > 0.0f))
        return;
    const float w = weight;
    // The layer's transform is applied in out's own frame: its translation is weighted, scaled by
    // out's scale and turned by out's rotation, and its weighted rotation is multiplied from the
    // right. q is read first because the translation needs the rotation from before the update.
    // Scales stay as they are. Plain values just add: 0.2 with a layer value of 0.4 at weight 0.5
    // gives 0.4.
    ForMaskedParts(
        out, layer, mask,
        [w](xform& o, const xform& l) {
            const Float4 q = o.q.Get();
            o.t.Set(WithW(o.t.Get() + QuaternionRotate(q, Splat(w) * (l.t.Get() * o.s.Get())), 0.0f));
            o.q.Set(QuaternionNormalizeOrIdentity(QuaternionMultiply(q, WeightedRotation(l.q, w).Get())));
        },
        [w](float& o, float l) { o += w * l; },
        [w](float4& o, const float4& l) { o = float4(o.x + w * l.x, o.y + w * l.y, o.z + w * l.z, o.w + w * l.w); });
}
} // namespace Nuvra::Motivo
