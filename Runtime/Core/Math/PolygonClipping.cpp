/*
 * Cuts convex polygons edge by edge against a plane and builds two bounds helpers on that step.
 * One cuts a list of polygons by a single plane and projects what is left into a box. The other
 * runs the six faces of a frustum through the six planes of a box, each pass reading the polygons
 * the previous one wrote, then shoots a ray from each surviving vertex to the box wall. Both read
 * the overflow mark on the vertex buffers, since a false result from the clipper also means that
 * nothing was left of a polygon.
 */
#include "Runtime/Core/Math/PolygonClipping.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Nuvra
{
namespace
{
constexpr float kMinProjectedW = 1e-7f;
constexpr float kParallelToSlab = 1e-10f;
constexpr float kFarAlongRay = 1e30f;
constexpr int kBoxPlaneCount = 6;
constexpr int kMinPolygonVertices = 3;

// One clipping pass's polygons: vertices back to back, with each polygon's size.
struct PolygonSet
{
    Vector3f m_Vertices[kMaxHullVertices];
    int m_Sizes[kMaxHullPolygons];
    int m_PolygonCount = 0;
    int m_VertexCount = 0;

    // A buffer over the vertex storage not yet used.
    ClipVertexBuffer FreeStorage()
    {
        // The buffer counts from zero on its own, so nothing is claimed until AddPolygon moves
        // m_VertexCount. Without that call the next FreeStorage hands out the same slots again.
        return ClipVertexBuffer(m_Vertices + m_VertexCount, kMaxHullVertices - m_VertexCount);
    }
    // Takes the next size vertices of the free storage as one polygon.
    bool AddPolygon(int size)
    {
        if (m_PolygonCount >= kMaxHullPolygons)
            return false;
        m_Sizes[m_PolygonCount++] = size;
        m_VertexCount += size;
        return true;
    }
};

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    // Elements are stored column by column: e[12] to e[14] hold the translation, and e[3], e[7],
    // e[11], e[15] form the row that gives w.
    const float* e = m.m_Data;
    const Vector3f q(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12],
                     e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                     e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
    const float w = e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15];
    // A w too close to zero gives a default vector instead of a huge or infinite quotient. The
    // test is on |w|, so a negative w is still divided by and flips the signs.
    return std::fabs(w) > kMinProjectedW ? q / w : Vector3f();
}

// Cuts [sMin, sMax] to the part of the line q − s·direction inside the slab
// [lo, hi] of one axis. False when the line misses the slab.
bool ClipToSlab(float q, float direction, float lo, float hi, float& sMin, float& sMax)
{
    if (std::fabs(direction) > kParallelToSlab)
    {
        // Solves q − s·direction = lo, and the same for hi. With q 4, direction −1 and slab 0 to
        // 10, s0 is −4 and s1 is 6. A positive direction gives them in the other order, hence the
        // swap.
        float s0 = (q - lo) / direction;
        float s1 = (q - hi) / direction;
        if (s0 > s1)
            std::swap(s0, s1);
        sMin = std::max(sMin, s0);
        sMax = std::min(sMax, s1);
        return sMin <= sMax;
    }
    // Along a parallel axis the line never enters or leaves the slab, so the interval stays as it
    // is and only the position of q counts.
    return q >= lo && q <= hi;
}
} // namespace

bool ClipPolygonAgainstPlane(int count, const Vector3f* in, const Plane& plane, ClipVertexBuffer& out,
                             ClipVertexBuffer& cap)
{
    if (count < kMinPolygonVertices)
        return false;

    // The buffers may already hold earlier polygons, so the starting counts serve both to undo
    // this one and to tell whether it added anything.
    const int outStart = out.m_Count;
    const int capStart = cap.m_Count;
    bool fits = true;
    auto emitCrossing = [&](const Vector3f& a, const Vector3f& b)
    {
        Vector3f crossing;
        if (IntersectSegmentPlane(a, b, plane, crossing))
            fits = fits && out.Append(crossing) && cap.Append(crossing);
    };

    for (int i = 0; i < count && fits; ++i)
    {
        const Vector3f& a = in[i];
        const Vector3f& b = in[i + 1 < count ? i + 1 : 0];
        // Each edge contributes its end point and not its start, so in[0] comes from the closing
        // edge. A triangle at distances 1, 1, −1 gives in[1], two crossings and in[0]: four
        // vertices, two of them in cap. A point on the plane counts as inside.
        const bool aInside = plane.GetDistanceToPoint(a) >= 0.0f;
        const bool bInside = plane.GetDistanceToPoint(b) >= 0.0f;
        if (aInside && bInside)
            fits = out.Append(b);
        else if (aInside)
            emitCrossing(a, b);
        else if (bInside)
        {
            emitCrossing(a, b);
            fits = fits && out.Append(b);
        }
    }

    if (!fits)
    {
        // Only the counts go back; m_Overflowed stays set, and that is how callers tell a dropped
        // polygon from one lying wholly outside.
        out.m_Count = outStart;
        cap.m_Count = capStart;
        ErrorString("Clipped polygon does not fit its vertex storage; the polygon is dropped");
        return false;
    }
    return out.m_Count > outStart;
}

bool ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* sizes, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& clipMatrix, MinMaxAABB& bounds)
{
    if (polygonCount > kMaxProjectedPolygons)
    {
        ErrorString("Too many polygons to project clipped bounds");
        return false;
    }

    Vector3f clippedStorage[kMaxProjectedClippedVertices];
    Vector3f capStorage[kMaxProjectedClippedVertices];
    ClipVertexBuffer clipped(clippedStorage, kMaxProjectedClippedVertices);
    ClipVertexBuffer cap(capStorage, kMaxProjectedClippedVertices);
    const Vector3f* polygon = vertices;
    for (int i = 0; i < polygonCount; ++i)
    {
        ClipPolygonAgainstPlane(sizes[i], polygon, plane, clipped, cap);
        // Checking clipped alone is enough: a crossing goes to it before cap, and both have the
        // same capacity, so cap cannot fill up first.
        if (clipped.m_Overflowed)
            return false; // logged by the clipper; bounds left as they were
        polygon += sizes[i];
    }

    MinMaxAABB result = bounds;
    for (int i = 0; i < clipped.m_Count; ++i)
        result.Encapsulate(ProjectPoint(clipMatrix, clippedStorage[i]));
    // The limit also applies to what bounds held on entry. An x range of −3 to 0.5 becomes −1 to
    // 0.5, while z is not limited. If nothing survived the clip, an empty box stays empty.
    result.m_Min.x = std::max(result.m_Min.x, -1.0f);
    result.m_Min.y = std::max(result.m_Min.y, -1.0f);
    result.m_Max.x = std::min(result.m_Max.x, 1.0f);
    result.m_Max.y = std::min(result.m_Max.y, 1.0f);
    bounds = result;
    return true;
}

void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& outPoints)
{
    static constexpr int kHullFaces[6][4] = {
        {0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2},
    };
    // The normals point into the box: with m_Min.y at 2 the first plane is y − 2, which is
    // positive above the floor.
    const Plane boxPlanes[kBoxPlaneCount] = {
        Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y), Plane(1, 0, 0, -box.m_Min.x),
        Plane(-1, 0, 0, box.m_Max.x), Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z),
    };

    // Two sets clipped back and forth: some 6 KiB each, too much to keep on
    // every caller's stack twice over, so they live in one temporary block.
    PolygonSet* sets = static_cast<PolygonSet*>(NUVRA_MALLOC(kMemTempAlloc, sizeof(PolygonSet) * 2));
    if (sets == nullptr)
        return;
    PolygonSet* current = new (sets) PolygonSet();
    PolygonSet* next = new (sets + 1) PolygonSet();
    for (const auto& face : kHullFaces)
    {
        for (int k = 0; k < 4; ++k)
            current->m_Vertices[current->m_VertexCount + k] = corners[face[k]];
        current->AddPolygon(4);
    }

    Vector3f capStorage[kMaxHullVertices];
    bool overflowed = false;
    for (int p = 0; p < kBoxPlaneCount && !overflowed; ++p)
    {
        next->m_PolygonCount = 0;
        next->m_VertexCount = 0;
        ClipVertexBuffer cap(capStorage, kMaxHullVertices);
        const Vector3f* polygon = current->m_Vertices;
        for (int i = 0; i < current->m_PolygonCount && !overflowed; ++i)
        {
            ClipVertexBuffer storage = next->FreeStorage();
            ClipPolygonAgainstPlane(current->m_Sizes[i], polygon, boxPlanes[p], storage, cap);
            // Vertices are committed only if some are left, so a face that is clipped away leaves
            // no zero-sized polygon behind.
            overflowed = storage.m_Overflowed || cap.m_Overflowed ||
                         (storage.m_Count > 0 && !next->AddPolygon(storage.m_Count));
            polygon += current->m_Sizes[i];
        }
        // The crossing points of this pass close the hull where the plane cut it.
        if (!overflowed && p < kBoxPlaneCount - 1 && cap.m_Count > 0)
        {
            ClipVertexBuffer storage = next->FreeStorage();
            for (int i = 0; i < cap.m_Count; ++i)
                storage.Append(capStorage[i]);
            overflowed = storage.m_Overflowed || !next->AddPolygon(storage.m_Count);
        }
        std::swap(current, next);
    }

    if (overflowed)
        ErrorString("Frustum clipped by a box needs more polygons than its storage holds; nothing extruded");
    else if (current->m_PolygonCount > 0)
    {
        // Two points per vertex is the upper limit. Faces do not share vertices, so a frustum
        // wholly inside the box has 24 of them and gives up to 48 points.
        outPoints.reserve(outPoints.size() + size_t(current->m_VertexCount) * 2);
        for (int i = 0; i < current->m_VertexCount; ++i)
        {
            const Vector3f q = current->m_Vertices[i];
            outPoints.push_back(q);
            // Starting at 0 keeps only the ray running against direction. Each axis narrows the
            // same interval, so sMax ends at the nearest wall. A vertex that rounding left just
            // outside the box can miss a slab and is then added without a partner.
            float sMin = 0.0f, sMax = kFarAlongRay;
            if (ClipToSlab(q.z, direction.z, box.m_Min.z, box.m_Max.z, sMin, sMax) &&
                ClipToSlab(q.y, direction.y, box.m_Min.y, box.m_Max.y, sMin, sMax) &&
                ClipToSlab(q.x, direction.x, box.m_Min.x, box.m_Max.x, sMin, sMax))
            {
                outPoints.push_back(q - direction * sMax);
            }
        }
    }
    // Frees through sets, because current and next trade places after every pass.
    NUVRA_FREE(kMemTempAlloc, sets);
}
} // namespace Nuvra
