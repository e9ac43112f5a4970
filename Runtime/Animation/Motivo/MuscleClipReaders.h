#pragma once
// Readers of a muscle clip's humanoid transforms: the root motion, the root
// and the four goals, each assembled from its seven curves (T.x .. Q.w) at a
// time or from the clip's stored start and stop values; and the mapping of
// a normalized clip time to clip seconds shared by clip playback and root
// motion.
//
//   xform motion = EvaluateMotionX(constant, memory, seconds);
//   float n, cycles;
//   float seconds = ComputeClipTime(loop, t, start, stop, offset, speed, t < 0, n, cycles);
//
// A curve the clip does not animate reads as 0 (1 for Q.w); the rotation is
// normalised, and one whose four components are all 0 reads as the identity.

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"

#include <cstdint>

namespace Nuvra::Motivo
{
xform EvaluateMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform EvaluateRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
// goal is a HumanGoalIndex (0 to 3); any other reads as the identity.
xform EvaluateGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t goal, float time);
xform GetMotionStartX(const ClipMuscleConstant& constant);
xform GetMotionStopX(const ClipMuscleConstant& constant);
xform GetRootStartX(const ClipMuscleConstant& constant);
xform GetRootStopX(const ClipMuscleConstant& constant);

// Clip seconds of normalized time t; writes the normalized position in the
// clip (wrapped when looping, clamped otherwise, mirrored at negative
// speed) and the whole cycles of t + offset.
float ComputeClipTime(bool loop, float t, float start, float stop, float offset, float speed, bool negative,
                      float& normalized, float& cycles);
} // namespace Nuvra::Motivo
