#pragma once
// The motion kernels a clip evaluation shares: rigid and full xform
// products, the yaw projection, the clip time of a normalized time with its
// cycle index, the motion delta across loop boundaries, the velocity step
// that turns a delta into velocities, and the previous frame's motion, root
// and foot transforms.
//
//   ClipTime now = ComputeClipMuscleTime(constant, input.m_Time, input, input.m_Time < 0.0f);
//   xform d = ComputeLoopDelta(current, previous, start, stop, crossings);
//   ClipMotionVelocityStep(constant, input, d, constrained, output);
//
// Pure functions: nothing allocates, logs or fails.

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Animation/Motivo/MotionOutput.h"
#include "Runtime/Animation/Motivo/Xform.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// What a clip playable hands to a clip's motion evaluation for one frame.
struct ClipMuscleInput
{
    float m_Time = 0.0f;         // normalized; may leave 0..1 and be negative
    float m_PreviousTime = 0.0f; // normalized, the frame before
    int32_t m_TargetIndex = 0;   // 0 root motion, 1 body, 2-5 the goals
    float m_TargetTime = 0.0f;
    float m_Speed = 1.0f;        // sign bit set: sampled backwards
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;  // added to the clip's own
};

// Clip seconds and the whole cycles of the time plus the cycle offset.
struct ClipTime
{
    float m_Seconds = 0.0f;
    int32_t m_Cycle = 0;
    float m_Fraction = 0.0f; // where in the clip, 0 at its start and 1 at its stop
};

xform XformRigidMul(const xform& a, const xform& b);
xform XformRigidInverse(const xform& a);
// Scales take part; the full product is XformMul.
xform XformFullInverse(const xform& a);
// The twist of q about the vertical axis; a rotation with no twist at all
// (x, 0, z, 0) gives the identity.
float4 YawProjection(const float4& q);

// The clip time of normalized time u. negative says the time lies on the
// cycle below zero (the current time's sign, also for the previous time).
// The cycle index saturates at the 32-bit range: a script may set any time.
ClipTime ComputeClipMuscleTime(const ClipMuscleConstant& constant, float u, const ClipMuscleInput& input,
                               bool negative);

// n < 1 the identity, 1 x itself, more the rigid product of n copies.
xform XformPow(const xform& x, int32_t n);
// The motion from previous to current across n loop boundaries of a cycle
// from start to stop.
xform ComputeLoopDelta(const xform& current, const xform& previous, const xform& start, const xform& stop,
                       int32_t n);

// Stores delta time, velocity and angular velocity of delta d; constrained
// keeps only the yaw and drops the components the clip blends at its loop.
void ClipMotionVelocityStep(const ClipMuscleConstant& constant, const ClipMuscleInput& input, xform d,
                            bool constrained, MotionOutput& output);

// Previous motion (m_AuxX), root (m_RootX) and foot transforms at the
// previous time.
void SamplePreviousMotionTransforms(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                    MotionOutput& output, ClipMemory& memory);

inline bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    return ClipHasMotionCurves(constant);
}
bool HasRootCurves(const ClipMuscleConstant& constant);
// Curves behind m_Clip, 0 without one.
int32_t GetClipCurveCount(const ClipMuscleConstant& constant);
} // namespace Nuvra::Motivo
