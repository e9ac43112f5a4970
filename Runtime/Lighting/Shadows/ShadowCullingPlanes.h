#pragma once
// The planes that bound every renderer able to throw a light's shadow into
// a view: the view frustum's planes the light enters through, and the
// silhouette planes through the frustum edges between a lit and an unlit
// side, which close the volume towards the light. A renderer outside any of
// them cannot shadow anything the view shows.
//
//   Plane planes[kMaxLightCullingPlanes];
//   const bool skip[6] = {};
//   const int count = BuildLightCullingPlanes(false, frustum, clipToWorld, eye, kLightDirectional,
//                                             light.GetForward(), planes, skip, 1.0f, distance / far);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Lighting/LightTypes.h"

namespace Nuvra
{
constexpr int kMaxLightCullingPlanes = 10;

// frustum: left, right, bottom, top, near, far, normals pointing inwards.
// lightVector: the light's forward axis for a directional light, its
// position otherwise. skip[i] keeps frustum plane i (and the silhouettes
// through it) out. The frustum corners come from clipToWorld, those of the
// near plane moved from the eye by nearScale, those of the far plane by
// farScale. Answers the number of planes written to out (at most 10).
int BuildLightCullingPlanes(bool orthographic, const Plane frustum[6], const Matrix4x4f& clipToWorld,
                            const Vector3f& eye, LightType type, const Vector3f& lightVector, Plane* out,
                            const bool skip[6], float nearScale, float farScale);
} // namespace Nuvra
