/*
 * Turns the spine, chest, neck, head and eyes in that order toward one target, which is first
 * pulled in toward the current gaze if clamping is on. A stage gets its rotation from LookAtStep,
 * applies it to the node's global rotation and derives the local one. The next stage refreshes the
 * globals it needs from localPose before measuring, so the order of stages and refreshes matters.
 * Only the chain from the head or an eye up to the spine is refreshed; other nodes below a turned
 * bone keep their earlier globals when HumanLookAt returns.
 */
#include "Runtime/Animation/Motivo/Human/LookAt.h"

#include "Runtime/Animation/Motivo/Human/FastTrigonometry.h"
#include "Runtime/Animation/Motivo/Human/HumanPoseOperations.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/Human/Vector3.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// The head's gaze is -y of its axes frame, an eye's +x; the aim point sits
// at minus the axis, so the steps are given the opposite directions.
const float4 kHeadAxis(0.0f, 1.0f, 0.0f, 0.0f);
const float4 kEyeAxis(-1.0f, 0.0f, 0.0f, 0.0f);

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float4 Splat4(float v)
{
    return float4(v, v, v, v);
}

// A node without axes gets the identity, so its axes frame is simply its own rotation.
Float4 PostQ(const Skeleton& skeleton, int32_t node)
{
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    return id >= 0 ? skeleton.m_AxesArray[size_t(id)].m_PostQ.Get() : Float4{0.0f, 0.0f, 0.0f, 1.0f};
}

int32_t BoneNode(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[size_t(bone)];
}

// The head's axes frame from its current global rotation.
float4 HeadFrame(const Human& human, const SkeletonPose& global)
{
    const int32_t head = BoneNode(human, kHead);
    return float4(
        QuaternionNormalize(QuaternionMultiply(global.m_X[size_t(head)].q.Get(), PostQ(*human.m_Skeleton, head))));
}

// The point between the eyes (the head itself unless both eyes exist).
float4 EyePoint(const Human& human, const SkeletonPose& global)
{
    const xform& head = global.m_X[size_t(BoneNode(human, kHead))];
    const int32_t left = BoneNode(human, kLeftEye), right = BoneNode(human, kRightEye);
    if (left < 0 || right < 0)
        return head.t;
    // The midpoint comes from the human's own stored pose, not the animated one, and is carried by
    // the head's current scale, rotation and position. Turning the eyes therefore does not move
    // the point.
    const SkeletonPose& rest = *human.m_SkeletonPose;
    const Float4 between = (rest.m_X[size_t(left)].t.Get() + rest.m_X[size_t(right)].t.Get()) * MathSimd::Splat(0.5f);
    return float4(head.t.Get() + QuaternionRotate(head.q.Get(), head.s.Get() * between));
}

// Shares the caller's poses by reference. Apply derives the local rotation against the parent's
// global, which must be current, and leaves descendants stale until Refresh rebuilds them.
struct LookAtContext
{
    const Human& human;
    const Skeleton& skeleton;
    SkeletonPose& local;
    SkeletonPose& global;
    int32_t Node(int32_t bone) const { return BoneNode(human, bone); }
    float4 HeadFrame() const { return Motivo::HeadFrame(human, global); }
    float4 EyePoint() const { return Motivo::EyePoint(human, global); }

    void Apply(int32_t node, const float4& step)
    {
        xform& x = global.m_X[size_t(node)];
        x.q.Set(QuaternionNormalize(QuaternionMultiply(step.Get(), x.q.Get())));
        SkeletonComputeLocalRotations(skeleton, global, local, node, node);
    }
    void Refresh(int32_t from, int32_t to) { SkeletonPoseComputeGlobalNode(skeleton, local, global, from, to); }
};
} // namespace

float4 LookAtClampTarget(const Human& human, const SkeletonPose& globalPose, const float4& target, float clamp)
{
    const float4 eye = EyePoint(human, globalPose);
    const float4 f = Sub3(target, eye);
    const float d = Length3(f);
    // The gaze is given the target's distance, so the turned result lies about as far from the
    // eyes as the target did.
    const float4 gaze(QuaternionRotate(HeadFrame(human, globalPose).Get(), Float4{0.0f, -d, 0.0f, 0.0f}));
    float4 u = ShortestArc(gaze, f);
    if (u.w < 0.0f)
        u = float4(-u.x, -u.y, -u.z, -u.w);
    // u.w is the cosine of half the angle between gaze and target, so the angle let through is (1
    // - clamp) * 180 degrees: clamp 0.5 gives a limit of cos 45 = 0.7071 and lets 90 degrees pass.
    const float limit = FastSinCos((1.0f - clamp) * 180.0f * kDegreesToRadians * 0.5f).m_Cos;
    if (!(limit > u.w))
        return target;
    // limit exceeds u.w, which is not negative here, so the division is sound. Beyond the limit
    // the result swings back toward the gaze, reaching it for a target directly behind, so it does
    // not flip from side to side there. With clamp 0.5 and a target 120 degrees off, k is 0.293
    // and the result is about 75 degrees off.
    const float k = (limit - u.w) / limit;
    // Left unnormalised on purpose: the shorter quaternion also shortens
    // the turned gaze, which is how the clamped target is defined.
    u = float4(u.x * (1.0f - k), u.y * (1.0f - k), u.z * (1.0f - k), limit + (1.0f - limit) * k);
    return float4(eye.Get() + QuaternionRotate(u.Get(), gaze.Get()));
}

float4 LookAtStep(const xform& boneX, const float4& origin, const float4& aimRotation, const float4& axis,
                  const float4& target, const float4& weight)
{
    // aim is the point the gaze hits at the target's distance. The arc is measured from the bone,
    // not from origin, because the bone is the pivot; as origin moves with the turn, one step
    // lands exactly only when the two coincide.
    const float d = Length3(Sub3(target, origin));
    const Float4 aim =
        origin.Get() - QuaternionRotate(aimRotation.Get(), axis.Get() * MathSimd::Splat(d));
    return WeightedRotation(ShortestArc(float4(aim - boneX.t.Get()), Sub3(target, boneX.t)), weight.x);
}

void HumanLookAt(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const float clamp = Clamp01(pose.m_LookAtWeight.x), body = Clamp01(pose.m_LookAtWeight.y);
    const float headWeight = Clamp01(pose.m_LookAtWeight.z), eyes = Clamp01(pose.m_LookAtWeight.w);
    if (!(clamp > 0.0f || body > 0.0f || headWeight > 0.0f || eyes > 0.0f))
        return;
    LookAtContext c{human, *human.m_Skeleton, localPose, globalPose};
    const int32_t spine = c.Node(kSpine), chest = c.Node(kChest), neck = c.Node(kNeck), head = c.Node(kHead);
    float4 target = pose.m_LookAtPosition;
    target.w = 0.0f;

    // Done before any bone turns, so the limit is relative to the incoming gaze and all stages
    // share the same target.
    if (clamp > 0.0f)
        target = LookAtClampTarget(human, globalPose, target, clamp);

    if (body > 0.0f)
    {
        // With a chest the spine takes half the body weight and the chest then applies the full
        // weight to what remains; without one the spine does it all.
        const float spineWeight = chest >= 0 ? body * 0.5f : body;
        c.Apply(spine, LookAtStep(globalPose.m_X[size_t(spine)], globalPose.m_X[size_t(head)].t, c.HeadFrame(),
                                  kHeadAxis, target, Splat4(spineWeight)));
        if (chest >= 0)
        {
            // Brings the chest and head up to date with the spine's turn; otherwise the chest
            // would correct the same error again.
            c.Refresh(head, spine);
            c.Apply(chest, LookAtStep(globalPose.m_X[size_t(chest)], globalPose.m_X[size_t(head)].t, c.HeadFrame(),
                                      kHeadAxis, target, Splat4(body)));
        }
    }

    if (headWeight > 0.0f)
    {
        c.Refresh(head, spine);
        if (neck >= 0)
            c.Apply(neck, LookAtStep(globalPose.m_X[size_t(neck)], c.EyePoint(), c.HeadFrame(), kHeadAxis, target,
                                     Splat4(headWeight * 0.5f)));
        // The head's global is deliberately not refreshed after the neck
        // step: the first head step aims from where the head was.
        for (int32_t i = 0; i < 3; ++i)
        {
            // Repeated because the eye point moves as the head turns. The squared weight offsets
            // the repetition: 0.5 becomes 0.25 a step, and closing a quarter of the rest three
            // times covers about 58 percent.
            c.Apply(head, LookAtStep(globalPose.m_X[size_t(head)], c.EyePoint(), c.HeadFrame(), kHeadAxis, target,
                                     Splat4(headWeight * headWeight)));
            c.Refresh(head, head);
        }
    }

    if (eyes > 0.0f)
    {
        for (int32_t bone : {kLeftEye, kRightEye})
        {
            const int32_t eye = c.Node(bone);
            if (eye < 0)
                continue;
            // Picks up the turns of the earlier stages, whichever of them ran, before the eye is
            // aimed.
            c.Refresh(eye, spine);
            const xform& x = globalPose.m_X[size_t(eye)];
            const float4 frame(QuaternionNormalize(QuaternionMultiply(x.q.Get(), PostQ(c.skeleton, eye))));
            // Here origin is the eye itself, so a single step is enough.
            c.Apply(eye, LookAtStep(x, x.t, frame, kEyeAxis, target, Splat4(eyes)));
        }
    }
}
} // namespace Nuvra::Motivo
