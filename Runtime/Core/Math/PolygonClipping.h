#pragma once
// Convex polygon clipping against planes, for shadow and light bounds: the
// screen-space bounds of a light volume cut at the near plane, and a camera
// frustum clipped to a box and extruded along the light direction.
//
//   Vector3f storage[16], capStorage[8];
//   ClipVertexBuffer clipped(storage, 16), cap(capStorage, 8);
//   if (ClipPolygonAgainstPlane(3, triangle, nearPlane, clipped, cap))
//       Draw(clipped.m_Vertices, clipped.m_Count);
//
// The clippers work in fixed storage. Every append is checked against the
// buffer's capacity: a polygon that does not fit is dropped whole, the
// buffer is marked as overflowed and an error is logged, so no caller can
// write past the storage whatever it passes.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/Plane.h"

#include <cstdint>

namespace Nuvra
{
struct Matrix4x4f;

// Capacities of the clippers' scratch storage. A box (six quadrilaterals), a
// spot pyramid or a frustum clipped by six planes stays well inside them.
constexpr int kMaxProjectedPolygons = 64;
constexpr int kMaxProjectedClippedVertices = 128;
constexpr int kMaxHullPolygons = 128;
constexpr int kMaxHullVertices = 256;

// Caller-owned vertex storage that clipping appends to.
struct ClipVertexBuffer
{
    Vector3f* m_Vertices = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
    bool m_Overflowed = false; // set when an append found the storage full

    ClipVertexBuffer() = default;
    ClipVertexBuffer(Vector3f* vertices, int capacity) : m_Vertices(vertices), m_Capacity(capacity) {}

    // False (and m_Overflowed set) when full.
    bool Append(const Vector3f& v)
    {
        if (m_Count >= m_Capacity)
        {
            m_Overflowed = true;
            return false;
        }
        m_Vertices[m_Count++] = v;
        return true;
    }
};

// Clips the polygon in[0 .. count) against the plane (points with
// n·p + d < 0 are outside) and appends the clipped polygon to out; every
// crossing point made is also appended to cap. Returns whether the clipped
// polygon has any vertex. Fewer than 3 vertices clip to nothing. When out or
// cap cannot hold the result, both are left as they were, the overflow is
// marked and logged, and the result is false.
bool ClipPolygonAgainstPlane(int count, const Vector3f* in, const Plane& plane, ClipVertexBuffer& out,
                             ClipVertexBuffer& cap);

// Clips each polygon (sizes[i] vertices each, stored one after another in
// vertices) against the plane, carries every clipped vertex through
// clipMatrix with the perspective divide and grows bounds by it; x and y of
// the result are then limited to [−1, 1]. At most kMaxProjectedPolygons
// polygons and kMaxProjectedClippedVertices clipped vertices: more is logged
// and answered with false, bounds unchanged.
bool ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* sizes, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& clipMatrix, MinMaxAABB& bounds);

// Clips the frustum given by its eight corners (Frustum.h order) to the box,
// then appends each remaining hull vertex followed by the point where the
// line from it against direction leaves the box. Appends nothing when the
// frustum lies outside the box (or, logged, when a clipping pass outgrows
// kMaxHullPolygons or kMaxHullVertices).
void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& outPoints);
} // namespace Nuvra
