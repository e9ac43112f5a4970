#pragma once
// Root motion of a non-humanoid clip for one frame: the motion transform
// now, at the clip's start and stop, and the velocities of the motion from
// the previous frame. It comes from the clip's motion curves as they are,
// else from its root curves projected onto the ground under the clip's
// keep-original, level, orientation-offset and loop-blend settings.
//
//   EvaluateGenericRootMotion(constant, input, output, memory);

#include "Runtime/Animation/Motivo/ClipMotion.h"

namespace Nuvra::Motivo
{
void EvaluateGenericRootMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                               MotionOutput& output, ClipMemory& memory);

// The rotation about the vertical axis by degrees, wrapped to one turn.
float4 OrientationOffsetRotation(float degrees);
} // namespace Nuvra::Motivo
