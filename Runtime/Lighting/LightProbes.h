#pragma once
// LightProbes: the baked light-probe asset a scene's LightmapSettings points
// at. Probes are points holding order-2 spherical-harmonics lighting, joined
// into a tetrahedral mesh; outer cells extend every hull triangle to
// infinity along per-probe hull rays, so every position lies in some cell.
// Dynamic objects without lightmaps are lit by interpolating the probes of
// the cell they are in.
//
//   int32_t hint = -1;                         // kept per renderer
//   SphericalHarmonicsL2 sh;
//   Vector4f weights;
//   float t = 0.0f;
//   probes->Interpolate(position, hint, weights, t, sh, 1.0f);
//
// The walk through the mesh starts at the hint, so an object that moves a
// little finds its cell in a step or two. The asset is read from files: its
// indices are checked when it loads, and an asset whose indices point
// outside its arrays is refused (treated as having no tetrahedra), so the
// walk never reads outside them. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/NamedObject.h"

#include <cstdint>

namespace Nuvra
{
// One cell of the mesh. An outer cell has a negative fourth index: -1 for a
// cell solved with a cubic, any other negative value for a quadratic.
struct LightProbeTetrahedron
{
    static constexpr const char* kTypeName = "Tetrahedron";

    int32_t m_Indices[4] = {0, 0, 0, 0};
    // Neighbour k lies across the face opposite vertex k.
    int32_t m_Neighbors[4] = {0, 0, 0, 0};
    // Inner cell: the column-major 3x3 matrix (first nine) from
    // (position - vertex 3) to the first three weights. Outer cell: the
    // column-major 3x4 matrix whose product with (position, 1) gives the
    // cell polynomial's coefficients (a, b, c).
    float m_Matrix[12] = {};

    bool IsOuter() const { return m_Indices[3] < 0; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One probe set: its data hash and the index of its first probe.
struct LightProbeSetRecord
{
    static constexpr const char* kTypeName = "ProbeSetIndex";

    Hash128 m_Hash;
    int32_t m_Offset = 0;
    int32_t m_Size = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class LightProbes : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(LightProbes, NamedObject)
public:
    LightProbes(MemLabel label, ObjectCreationMode mode);

    // Checks every index against its array; a bad asset loses its cells.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Replaces the whole asset (the data writer and tests build assets this
    // way); the indices are checked as on load. False when refused.
    bool SetData(const dynamic_array<Vector3f>& positions, const dynamic_array<LightProbeTetrahedron>& tetrahedra,
                 const dynamic_array<Vector3f>& hullRays, const dynamic_array<SphericalHarmonicsL2>& coefficients);
    void SetProbeSets(const dynamic_array<LightProbeSetRecord>& probeSets) { m_ProbeSets = probeSets; }

    int32_t GetProbeCount() const { return static_cast<int32_t>(m_Positions.size()); }
    int32_t GetTetrahedraCount() const { return static_cast<int32_t>(m_Tetrahedra.size()); }
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    const dynamic_array<LightProbeTetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }

    // Baked coefficients of the probe (zeros past the baked ones) plus
    // realtimeScale times its realtime coefficients when attached.
    void GetProbeCoefficients(int32_t index, SphericalHarmonicsL2& out, float realtimeScale) const;
    // Clears sh; finds the cell from the hint (updated in place) and sums
    // the cell's probes with its weights.
    void Interpolate(const Vector3f& position, int32_t& hint, Vector4f& weights, float& t, SphericalHarmonicsL2& sh,
                     float realtimeScale) const;
    // The walk alone: the cell it stopped in, with that cell's weights.
    int32_t FindTetrahedron(const Vector3f& position, int32_t hint, Vector4f& weights, float& t) const;
    // Weights of a position in an outer cell; exposed for the tests.
    void GetOuterCellWeights(const LightProbeTetrahedron& cell, const Vector3f& position, Vector4f& weights,
                             float& t) const;

    // Attached only when it holds exactly one record per probe; none
    // detaches. The realtime GI output keeps the array alive while attached.
    void SetRealtimeCoefficients(const SphericalHarmonicsL2* coefficients, int32_t count);

    void RebuildProbeSetIndex();
    // The first probe of the set with that hash; -1 when absent.
    int32_t FindProbeSetOffset(const Hash128& hash) const;

protected:
    ~LightProbes() override = default;

private:
    bool ValidateIndices() const;
    void ComputeCellWeights(const LightProbeTetrahedron& cell, const Vector3f& position, Vector4f& weights,
                            float& t) const;

    dynamic_array<LightProbeTetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
    dynamic_array<LightProbeSetRecord> m_ProbeSets;
    dynamic_array<Vector3f> m_Positions;
    dynamic_array<LightProbeSetRecord> m_ProbeSetIndex;
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients;
    const SphericalHarmonicsL2* m_RealtimeCoefficients = nullptr;
    int32_t m_RealtimeCount = 0;
};
} // namespace Nuvra
