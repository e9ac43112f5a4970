#pragma once
// The plain operations on a HumanPose that clips, mixers and retargeting
// build on: the three resets, whole and masked copies, composition and
// difference (additive animation and reference poses), scaling by a weight,
// weighted accumulation (a mixer's sum; HumanPoseBlendComplete finishes it)
// and the left-right mirror.
//
//   HumanPoseClear(sum);
//   HumanPoseAccumulate(sum, a, 0.3f);
//   HumanPoseAccumulate(sum, b, 0.7f);
//   HumanPoseBlendComplete(sum, 1.0f);          // HumanPoseBlending.h
//
// An operation touches only the fields its comment names. out may be an
// input of HumanPoseAdd, HumanPoseSub and HumanPoseWeight. Nothing
// allocates; a rotation that loses its length becomes the identity.

#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Animation/Motivo/HumanPoseMask.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// Bits of a HumanPoseMask: the root, muscle n at 1 + n, goal n at 53 + n,
// the left and right fingers, translation value n at 59 + n.
constexpr uint32_t kHumanMaskMuscleBit = 1;
constexpr uint32_t kHumanMaskGoalBit = 53;
constexpr uint32_t kHumanMaskLeftHandBit = 57;
constexpr uint32_t kHumanMaskRightHandBit = 58;
constexpr uint32_t kHumanMaskTDoFBit = 59;

bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask);
bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask);

// Grab transform identity; finger values and the four other fields 0.
void HandPoseInit(HandPose& hand);
void HandPoseCopyFingers(const HandPose& source, HandPose& destination);

// Every field to its default: identity transforms, weights, hints and
// values 0.
void HumanPoseInit(HumanPose& pose);
// Root and goal transforms identity; muscles, fingers and translations 0.
void HumanPoseReset(HumanPose& pose);
// The start of an accumulation: root and goal t 0, q (0, 0, 0, 0), s 1;
// muscles, fingers and translations 0.
void HumanPoseClear(HumanPose& pose);
// Muscles, fingers and translations; the root and goal transforms unless
// skipTransforms.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipTransforms);
// The parts the mask selects copied, the others reset; the full mask is a
// plain copy.
void HumanPoseMaskedCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// out = a composed with b.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
// out = a relative to b (b's scale is not divided out; scales become 1).
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
// out = a scaled by w: translations and values times w, rotations towards
// the identity, scales 1.
void HumanPoseWeight(HumanPose& out, const HumanPose& a, float w);
// out += w a, rotations on out's hemisphere, scales untouched.
void HumanPoseAccumulate(HumanPose& out, const HumanPose& a, float w);
// Left and right exchanged, in place.
void HumanPoseMirror(HumanPose& pose);

// One transform of a pose mirrored: t.x, q.y and q.z negated; a goal also
// turned half about y (feet) or z (hands) so its axes stay the right way.
xform MirrorPlainX(const xform& x);
xform MirrorGoalX(const xform& x, int32_t goal);
// q reduced towards the identity by w: normalize(w q.xyz, q.w).
float4 WeightedRotation(const float4& q, float w);
} // namespace Nuvra::Motivo
