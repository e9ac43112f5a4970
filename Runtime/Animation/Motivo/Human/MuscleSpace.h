#pragma once
// A human bone's three muscle values and its local rotation, both ways.
// The node's Axes say how: x is the twist about the axes' x direction, y
// and z the two swings, each scaled by the axis limit (m_Min below 0,
// m_Max above); type 3 reads the values as Euler angles instead. A node
// without axes takes the values as the vector part of its rotation over w.
//
//   SkeletonSetDoF(skeleton, pose, float4(0.2f, -0.5f, 1.0f, 0.0f), node);
//   float4 muscles = SkeletonGetDoF(skeleton, pose, node);
//
// Only the rotation of the one node is written. For every type but 3 the
// two conversions invert each other within the polynomials' accuracy.
// m_AxesId is trusted: SkeletonClearInvalidAxes drops stored ones that
// name no axes, once, when the skeleton is prepared.

#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstdint>

namespace Nuvra::Motivo
{
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4& muscles, int32_t node);
float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);

// Every node whose m_AxesId lies outside the axes array gets -1 (no
// axes); answers whether any did.
bool SkeletonClearInvalidAxes(Skeleton& skeleton);
} // namespace Nuvra::Motivo
