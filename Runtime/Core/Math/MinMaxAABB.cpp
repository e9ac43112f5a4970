/*
 * Builds a corner-form box from an AABB, lists its vertices and finds the overlap of two boxes,
 * with the yes-or-no test run before an overlap box is computed.
 */
#include "Runtime/Core/Math/MinMaxAABB.h"

#include "Runtime/Core/Math/AABB.h"

namespace Nuvra
{
MinMaxAABB::MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

void MinMaxAABB::GetVertices(Vector3f out[8]) const
{
    out[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    out[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    out[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    out[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    out[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    out[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    out[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    out[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    // An empty box is apart from every finite box and from another empty one, because its minimum
    // of +infinity exceeds their maximum.
    if (a.m_Min.x > b.m_Max.x || a.m_Max.x < b.m_Min.x)
        return false;
    if (a.m_Min.y > b.m_Max.y || a.m_Max.y < b.m_Min.y)
        return false;
    if (a.m_Min.z > b.m_Max.z || a.m_Max.z < b.m_Min.z)
        return false;
    return true;
}

bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    // X ranges 0 to 2 and 1 to 5 give 1 to 2. The new minimum feeds no later step, so out may be a
    // or b itself.
    out.m_Min = Vector3f(std::max(a.m_Min.x, b.m_Min.x), std::max(a.m_Min.y, b.m_Min.y),
                         std::max(a.m_Min.z, b.m_Min.z));
    out.m_Max = Vector3f(std::min(a.m_Max.x, b.m_Max.x), std::min(a.m_Max.y, b.m_Max.y),
                         std::min(a.m_Max.z, b.m_Max.z));
    return true;
}
} // namespace Nuvra
