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

// The ground projection of a clip's root transforms, relative to the
// clip's start (start0, as sampled): the rotation's yaw only, then the
// keep-original, level and orientation-offset settings.
struct RootProjection
{
    xform m_Start0;
    float4 m_StartYawConjugate;
    float4 m_Omega;
};
RootProjection MakeRootProjection(const ClipMuscleConstant& constant, const xform& start0);
void ProjectRoot(xform& x, const RootProjection& projection, const ClipMuscleConstant& constant);
// The components the clip blends at its loop taken from the projected start.
void ApplyLoopBlendComponents(xform& x, const xform& projectedStart, const ClipMuscleConstant& constant);
// The motion from past to now over the frame: across the loop's
// boundaries when the clip loops, else the plain difference (the identity
// when the time did not move).
xform ClipMotionDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const xform& now,
                      const xform& past, xform start, xform stop, const ClipTime& current, const ClipTime& previous);
} // namespace Nuvra::Motivo
