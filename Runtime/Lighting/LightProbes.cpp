/*
 * Blends baked and realtime probe coefficients at a position, using the cell of a tetrahedral mesh
 * that holds it. Interpolate lets FindTetrahedron walk from a hint cell to its neighbours, led by
 * the weights of ComputeCellWeights, and then sums the corner probes by those weights. Inner cells
 * have four corner probes; outer cells have three and reach outward from a hull triangle along the
 * hull rays. The walk indexes the arrays unchecked, so both loading and SetData run
 * ValidateIndices first and empty the cell list when it fails.
 */
#include "Runtime/Lighting/LightProbes.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int32_t kCubicCell = -1;
constexpr float kQuadraticEpsilon = 1e-5f;

// The sort and the binary search of the probe set index must share this order.
bool HashLess(const Hash128& a, const Hash128& b)
{
    if (a.m_Low != b.m_Low)
        return a.m_Low < b.m_Low;
    return a.m_High < b.m_High;
}

bool InRange(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Barycentric coordinates of p in triangle (a, b, c), computed in the
// coordinate plane onto which the triangle projects largest: the dropped
// axis is the normal's largest component, so the 2D system is the best
// conditioned of the three.
void ProjectedBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p, float out[3])
{
    const Vector3f normal = Cross(b - a, c - a);
    const float nx = std::fabs(normal.x);
    const float ny = std::fabs(normal.y);
    const float nz = std::fabs(normal.z);
    auto pick = [&](const Vector3f& v, float& u, float& w)
    {
        // Ties prefer x, then y. A normal of (1, 5, 2) drops y and keeps x and z.
        if (nx >= ny && nx >= nz)
        {
            u = v.y;
            w = v.z;
        }
        else if (ny >= nz)
        {
            u = v.x;
            w = v.z;
        }
        else
        {
            u = v.x;
            w = v.y;
        }
    };
    float ax, ay, bx, by, cx, cy, px, py;
    pick(a, ax, ay);
    pick(b, bx, by);
    pick(c, cx, cy);
    pick(p, px, py);
    // Twice the signed area of the projected triangle. The numerators below carry the same sign,
    // so winding does not affect the weights.
    const float det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    if (det == 0.0f)
    {
        // A degenerate moved triangle: all weight on its first corner keeps
        // the sum at 1 instead of dividing by zero.
        out[0] = 1.0f;
        out[1] = 0.0f;
        out[2] = 0.0f;
        return;
    }
    out[0] = ((by - cy) * (px - cx) + (cx - bx) * (py - cy)) / det;
    out[1] = ((cy - ay) * (px - cx) + (ax - cx) * (py - cy)) / det;
    out[2] = 1.0f - out[0] - out[1];
}

// The real root of t^3 + a t^2 + b t + c = 0, in double precision.
double SolveCubic(double a, double b, double c)
{
    // Substituting t = s - A removes the squared term and leaves s^3 + 3Bs + 2D = 0. A negative Q
    // + D * D means three distinct real roots.
    const double A = a / 3.0;
    const double B = b / 3.0 - A * A;
    const double Q = B * B * B;
    const double D = A * A * A - A * b / 2.0 + c / 2.0;
    if (Q + D * D >= 0.0)
    {
        // Cardano's form, s = w - B / w. For t^3 + 3t - 4 = 0, A is 0, B is 1 and D is -2, so w =
        // cbrt(sqrt(5) + 2) = 1.618 and the root is 1.618 - 0.618 = 1.
        const double w = std::cbrt(std::sqrt(Q + D * D) - D);
        if (w == 0.0)
            return -A;
        return w - A - B / w;
    }
    // B is negative here, so k is sqrt(-B) and k - B / k equals 2k. phi / 3 lies between 0 and 60
    // degrees, which selects the largest root: 2 for the roots 1, 2 and -3. The clamp keeps
    // rounding from leaving the domain of acos.
    const double qPrime = std::sqrt(-Q);
    const double phi = std::acos(std::clamp(-D / qPrime, -1.0, 1.0));
    const double k = std::cbrt(qPrime);
    return (k - B / k) * std::cos(phi / 3.0) - A;
}

// Solves a t^2 + b t + c = 0. A nearly zero a is treated as linear, and 0 is returned when no real
// root exists. Of two roots the one with the positive square root is taken: 1, -3, 2 gives (1 + 3)
// / 2 = 2.
float SolveQuadratic(float a, float b, float c)
{
    if (std::fabs(a) < kQuadraticEpsilon)
        return std::fabs(b) > kQuadraticEpsilon ? -c / b : 0.0f;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return 0.0f;
    return (std::sqrt(disc) - b) / (2.0f * a);
}

// The indices a walk step picks: the face opposite the smallest weight,
// ties to the later weight.
int SmallestWeight(const float w[4])
{
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return 0;
    if (w[1] < w[2] && w[1] < w[3])
        return 1;
    if (w[2] < w[3])
        return 2;
    return 3;
}
} // namespace

template <class TransferFunction> void LightProbeTetrahedron::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static constexpr const char* kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]",
                                                      "neighbors[3]"};
    // The names give row, then column, while the array runs down the columns: m_Matrix[3] is e01
    // and m_Matrix[10] is e13.
    static constexpr const char* kMatrixNames[12] = {"e00", "e10", "e20", "e01", "e11", "e21",
                                                     "e02", "e12", "e22", "e03", "e13", "e23"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(m_Indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(m_Neighbors[i], kNeighborNames[i]);
    for (int i = 0; i < 12; ++i)
        transfer.Transfer(m_Matrix[i], kMatrixNames[i]);
}

template <class TransferFunction> void LightProbeSetRecord::Transfer(TransferFunction& transfer)
{
    // The hash travels in a wrapper, so it must be copied back after reading; writing leaves the
    // record alone.
    StoredHash128 hash{m_Hash};
    transfer.Transfer(hash, "m_Hash");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Size, "m_Size");
    if constexpr (TransferFunction::kIsReading)
        m_Hash = hash.m_Hash;
}

LightProbes::LightProbes(MemLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Tetrahedra(kMemGI), m_HullRays(kMemGI), m_ProbeSets(kMemGI), m_Positions(kMemGI),
      m_ProbeSetIndex(kMemGI), m_BakedCoefficients(kMemGI)
{
}

void LightProbes::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (!ValidateIndices())
    {
        ErrorString(FormatString("Light probes '%s' hold indices outside their arrays; they are not used.", GetName())
                        .c_str());
        // With no cells Interpolate returns early, so the bad indices are never followed.
        m_Tetrahedra.clear();
    }
    RebuildProbeSetIndex();
}

bool LightProbes::SetData(const dynamic_array<Vector3f>& positions,
                          const dynamic_array<LightProbeTetrahedron>& tetrahedra,
                          const dynamic_array<Vector3f>& hullRays,
                          const dynamic_array<SphericalHarmonicsL2>& coefficients)
{
    m_Positions = positions;
    m_Tetrahedra = tetrahedra;
    m_HullRays = hullRays;
    m_BakedCoefficients = coefficients;
    // New data: a realtime array sized for the old probe count no longer fits.
    if (m_RealtimeCount != GetProbeCount())
        SetRealtimeCoefficients(nullptr, 0);
    if (ValidateIndices())
        return true;
    ErrorString("Light probes hold indices outside their arrays; they are not used.");
    m_Tetrahedra.clear();
    return false;
}

// Outer cells use only three corners, as their fourth index is a marker and not a probe. All four
// neighbours must be valid in both kinds of cell, because the walk may step through any of them.
bool LightProbes::ValidateIndices() const
{
    const size_t probeCount = m_Positions.size();
    const size_t cellCount = m_Tetrahedra.size();
    for (const LightProbeTetrahedron& cell : m_Tetrahedra)
    {
        const int vertexCount = cell.IsOuter() ? 3 : 4;
        for (int k = 0; k < vertexCount; ++k)
        {
            if (!InRange(cell.m_Indices[k], probeCount))
                return false;
            // Outer cells move their hull triangle along the hull rays.
            if (cell.IsOuter() && !InRange(cell.m_Indices[k], m_HullRays.size()))
                return false;
        }
        for (int k = 0; k < 4; ++k)
        {
            if (!InRange(cell.m_Neighbors[k], cellCount))
                return false;
        }
    }
    return true;
}

// An index without baked data yields zeros, and the scaled realtime part is added on top when
// present.
void LightProbes::GetProbeCoefficients(int32_t index, SphericalHarmonicsL2& out, float realtimeScale) const
{
    out.Clear();
    if (InRange(index, m_BakedCoefficients.size()))
        out = m_BakedCoefficients[static_cast<size_t>(index)];
    if (m_RealtimeCoefficients != nullptr && index >= 0 && index < m_RealtimeCount)
        out.AddWeighted(m_RealtimeCoefficients[index], realtimeScale);
}

// Only the pointer is kept, so the caller's array must outlive its use here. Null drops the
// current array; a count that differs from the probe count is ignored and leaves the earlier array
// in place.
void LightProbes::SetRealtimeCoefficients(const SphericalHarmonicsL2* coefficients, int32_t count)
{
    if (coefficients == nullptr)
    {
        m_RealtimeCoefficients = nullptr;
        m_RealtimeCount = 0;
        return;
    }
    if (count != GetProbeCount())
        return;
    m_RealtimeCoefficients = coefficients;
    m_RealtimeCount = count;
}

void LightProbes::GetOuterCellWeights(const LightProbeTetrahedron& cell, const Vector3f& position, Vector4f& weights,
                                      float& t) const
{
    const Vector3f& q0 = m_Positions[static_cast<size_t>(cell.m_Indices[0])];
    const Vector3f& q1 = m_Positions[static_cast<size_t>(cell.m_Indices[1])];
    const Vector3f& q2 = m_Positions[static_cast<size_t>(cell.m_Indices[2])];
    const float side = Dot(position - q0, Cross(q2 - q0, q1 - q0));
    if (side < 0.0f)
    {
        // Inside the hull: the walk crosses face 3 back into the mesh.
        weights = Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
        return;
    }
    // The matrix is a 3x4 transform of the position, giving the coefficients of a polynomial in t.
    // Its root is how far the hull triangle's corners move along their rays before the weights are
    // taken.
    const float* k = cell.m_Matrix;
    const float a = k[0] * position.x + k[3] * position.y + k[6] * position.z + k[9];
    const float b = k[1] * position.x + k[4] * position.y + k[7] * position.z + k[10];
    const float c = k[2] * position.x + k[5] * position.y + k[8] * position.z + k[11];
    if (cell.m_Indices[3] == kCubicCell)
        t = static_cast<float>(SolveCubic(a, b, c));
    else
        t = SolveQuadratic(a, b, c);
    const Vector3f p0 = q0 + t * m_HullRays[static_cast<size_t>(cell.m_Indices[0])];
    const Vector3f p1 = q1 + t * m_HullRays[static_cast<size_t>(cell.m_Indices[1])];
    const Vector3f p2 = q2 + t * m_HullRays[static_cast<size_t>(cell.m_Indices[2])];
    float w[3];
    ProjectedBarycentric(p0, p1, p2, position, w);
    weights = Vector4f(w[0], w[1], w[2], 0.0f);
}

void LightProbes::ComputeCellWeights(const LightProbeTetrahedron& cell, const Vector3f& position, Vector4f& weights,
                                     float& t) const
{
    if (cell.IsOuter())
    {
        GetOuterCellWeights(cell, position, weights, t);
        return;
    }
    // The 3x3 part maps the offset from corner 3 to the first three weights, and the fourth is the
    // remainder. At corner 3 itself the offset is zero, so the weights are 0, 0, 0, 1.
    const Vector3f d = position - m_Positions[static_cast<size_t>(cell.m_Indices[3])];
    const float* m = cell.m_Matrix;
    const float w0 = m[0] * d.x + m[3] * d.y + m[6] * d.z;
    const float w1 = m[1] * d.x + m[4] * d.y + m[7] * d.z;
    const float w2 = m[2] * d.x + m[5] * d.y + m[8] * d.z;
    weights = Vector4f(w0, w1, w2, 1.0f - w0 - w1 - w2);
}

// Needs at least one cell. A hint outside the cell range starts the walk at cell 0. Each exit
// leaves the weights of the returned cell, though they can still be negative if the walk was cut
// short.
int32_t LightProbes::FindTetrahedron(const Vector3f& position, int32_t hint, Vector4f& weights, float& t) const
{
    const int32_t cellCount = GetTetrahedraCount();
    int32_t current = (hint < 0 || hint >= cellCount) ? 0 : hint;
    int32_t previous = -1;
    int32_t beforePrevious = -1;
    for (int32_t step = 0; step < cellCount; ++step)
    {
        const LightProbeTetrahedron& cell = m_Tetrahedra[static_cast<size_t>(current)];
        ComputeCellWeights(cell, position, weights, t);
        const float w[4] = {weights.x, weights.y, weights.z, weights.w};
        if (w[0] >= 0.0f && w[1] >= 0.0f && w[2] >= 0.0f && w[3] >= 0.0f)
            break;
        // Two cells handing the position back and forth: stop in this one.
        if (current == beforePrevious)
            break;
        // The bound is spent: stop here, with this cell's weights.
        if (step + 1 == cellCount)
            break;
        // In a walk A, B, A the third step finds current equal to beforePrevious and ends in A.
        // Otherwise the walk leaves through the most negative weight: (-0.2, 0.5, 0.6, 0.1) goes
        // to m_Neighbors[0].
        beforePrevious = previous;
        previous = current;
        current = cell.m_Neighbors[SmallestWeight(w)];
    }
    return current;
}

// The hint is read as the starting cell and overwritten with the cell found, so passing it back
// lets the next walk start nearby. Without cells or positions it becomes -1, the weights and sh
// are zero, and t is left untouched.
void LightProbes::Interpolate(const Vector3f& position, int32_t& hint, Vector4f& weights, float& t,
                              SphericalHarmonicsL2& sh, float realtimeScale) const
{
    sh.Clear();
    if (m_Tetrahedra.empty() || m_Positions.empty())
    {
        hint = -1;
        weights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    hint = FindTetrahedron(position, hint, weights, t);
    const LightProbeTetrahedron& cell = m_Tetrahedra[static_cast<size_t>(hint)];
    const float w[4] = {weights.x, weights.y, weights.z, weights.w};
    const int vertexCount = cell.IsOuter() ? 3 : 4;
    SphericalHarmonicsL2 probe;
    for (int k = 0; k < vertexCount; ++k)
    {
        GetProbeCoefficients(cell.m_Indices[k], probe, realtimeScale);
        sh.AddWeighted(probe, w[k]);
    }
}

void LightProbes::RebuildProbeSetIndex()
{
    // Sorting a copy keeps m_ProbeSets in its stored order. The copy goes stale when m_ProbeSets
    // changes, until this runs again.
    m_ProbeSetIndex = m_ProbeSets;
    std::sort(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(),
              [](const LightProbeSetRecord& a, const LightProbeSetRecord& b) { return HashLess(a.m_Hash, b.m_Hash); });
}

int32_t LightProbes::FindProbeSetOffset(const Hash128& hash) const
{
    const auto found =
        std::lower_bound(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(), hash,
                         [](const LightProbeSetRecord& entry, const Hash128& key) { return HashLess(entry.m_Hash, key); });
    // The search stops at the first hash not below the key, which may be a different one, so
    // equality is checked before its offset is used.
    if (found == m_ProbeSetIndex.end() || !(found->m_Hash == hash))
        return -1;
    return found->m_Offset;
}

// The sorted index and the realtime coefficients are not stored; AwakeAfterLoad rebuilds the
// index.
template <class TransferFunction> void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Tetrahedra, "m_Tetrahedra");
    transfer.Transfer(m_HullRays, "m_HullRays");
    transfer.Transfer(m_ProbeSets, "m_ProbeSets");
    transfer.Transfer(m_Positions, "m_Positions");
    transfer.Transfer(m_BakedCoefficients, "m_BakedCoefficients");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(LightProbes)
} // namespace Nuvra
