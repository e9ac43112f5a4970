#pragma once
// Axis-aligned bounding box as centre and half-sizes: the form renderers,
// culling and lights keep their bounds in. MinMaxAABB (MinMaxAABB.h) is the
// form to grow point by point.
//
//   AABB box(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f));
//   AABB world;
//   TransformAABB(box, localToWorld, world);
//   float sqrDistance = CalculateSqrDistance(cameraPosition, world);

#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct Matrix4x4f;
struct Quaternionf;
struct MinMaxAABB;

struct AABB
{
    static constexpr const char* kTypeName = "AABB";

    Vector3f m_Center;
    Vector3f m_Extent; // half-sizes, non-negative

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box);

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }

    constexpr Vector3f GetMin() const { return m_Center - m_Extent; }
    constexpr Vector3f GetMax() const { return m_Center + m_Extent; }

    // Corner i takes +extent on x when bit 0 of i is set, on y for bit 1 and
    // on z for bit 2 (−extent otherwise).
    void GetVertices(Vector3f out[8]) const;
    // Faces count as inside.
    bool IsInside(const Vector3f& p) const;

    constexpr bool operator==(const AABB& b) const
    {
        return m_Center == b.m_Center && m_Extent == b.m_Extent;
    }
};

// The shared empty box at the origin.
inline constexpr AABB ZeroAABB{};

// Squared distance from p to the box; 0 inside.
float CalculateSqrDistance(const Vector3f& p, const AABB& box);
// The point of the box nearest to p (p itself when p is inside) and its
// squared distance.
void CalculateClosestPoint(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance);

// The box around box carried through the affine part of m: the extents go
// through the absolute values of the rotation-and-scale block, which gives
// the same box as carrying the eight corners.
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                     AABB& out);
// The inverse of TransformAABBByPositionRotation for a unit rotation.
void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position,
                                            const Quaternionf& rotation, AABB& out);
// The same as TransformAABB by carrying the eight corners (reference and
// for callers that need the min-max form).
void TransformAABBSlow(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformMinMaxAABBSlow(const MinMaxAABB& box, const Matrix4x4f& m, MinMaxAABB& out);

// Every corner of inner within outer (faces inclusive).
bool IsAABBInsideAABB(const AABB& inner, const AABB& outer);
} // namespace Nuvra
