#pragma once
// Overlap tests between boxes and spheres, and where rays and segments meet
// planes. Degenerate input (a zero plane normal, a zero-length axis) only
// changes the answer; nothing here fails.
//
//   if (IntersectAABBSphere(bounds, Sphere(lightPosition, lightRange)))
//       AddLight(renderer);
//   float t;
//   if (IntersectRayPlane(Ray(origin, direction), ground, t))
//       hit = origin + direction * t;

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Sphere.h"

namespace Nuvra
{
struct Matrix4x4f;

// On every axis the centres are closer than the summed extents (touching
// faces do not overlap).
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// As IntersectAABBAABB with touching faces overlapping.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// The sphere's centre is nearer to the box than its radius.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// box lies in the space of m: columns 0-2 of m are the box's axes and column
// 3 its translation. transformType is the transform's scale class
// (TransformScaleType): with non-uniform scale the test runs against the
// slabs of a possibly skewed box, otherwise the sphere is carried into the
// box's space.
bool IntersectTransformedAABBSphere(const AABB& box, const Matrix4x4f& m, int transformType,
                                    const Sphere& sphere);

// Where the ray meets the plane: outT is written whenever the ray is not
// parallel (|n·direction| > 1e-6), and the result is true only for t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
// The point where segment a-b crosses the plane; false (out untouched) when
// it is parallel or the crossing lies outside the segment.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& out);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
} // namespace Nuvra
