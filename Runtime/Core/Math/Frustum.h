#pragma once
// Frustum corners, slices and bounding volumes for cameras, lights and
// shadow cascades.
//
//   Matrix4x4f clipToWorld;
//   InvertMatrix4x4Full(viewProjection, clipToWorld);
//   Vector3f corners[kFrustumCornerCount];
//   ExtractFrustumCorners(clipToWorld, corners);
//   Vector3f cascade[kFrustumCornerCount];
//   InterpolateFrustumCorners(corners, cascade, 0.0f, 0.25f);
//
// Corner order is that of the clip-space corners (−1, −1, −1), (1, −1, −1),
// (1, 1, −1), (−1, 1, −1), then the same four at z = +1: the near face, then
// the far face, each turning the same way.

#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct Matrix4x4f;

constexpr int kFrustumCornerCount = 8;
constexpr int kSpotLightPyramidPointCount = 5;

// Each clip-space corner through the matrix with the perspective divide; a
// corner whose w is within 1e-7 of 0 becomes the origin.
void ExtractFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f out[8]);
// A slice of the frustum along its edges: nearT and farT run from 0 at the
// near face to 1 at the far face.
void InterpolateFrustumCorners(const Vector3f corners[8], Vector3f out[8], float nearT, float farT);
// The apex (the matrix position) then the four corners of the far face of
// a spot light's pyramid, range along the light's Z axis.
void CalculateSpotLightPyramid(const Matrix4x4f& lightToWorld, Vector3f out[5], float range, float cotangent);
// A sphere holding the frustum, from corners 0, 3, 5 and 7.
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points. Coplanar points have none: the centre and
// radius come out non-finite.
void CircumscribedSphere(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3,
                         Vector3f& outCenter, float& outRadius);
} // namespace Nuvra
