// Light probes: the walk through the tetrahedral mesh, weights in inner and
// outer cells, realtime coefficients, the probe-set index, and assets whose
// indices point outside their arrays.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LightProbeGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace Nuvra::Testing
{
namespace
{
class LightProbesTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        m_Probes = static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        DestroySingleObject(m_Probes);
        LightingTest::TearDown();
    }

    // Each probe's coefficients are distinct: probe i has 100 i + c in coefficient c.
    static dynamic_array<SphericalHarmonicsL2> NumberedCoefficients(size_t count)
    {
        dynamic_array<SphericalHarmonicsL2> coefficients;
        for (size_t i = 0; i < count; ++i)
        {
            SphericalHarmonicsL2 sh;
            for (int c = 0; c < SphericalHarmonicsL2::kCoefficientCount; ++c)
                sh.m_Coefficients[c] = static_cast<float>(100 * i + c);
            coefficients.push_back(sh);
        }
        return coefficients;
    }

    bool Load(const LightProbeGrid& grid)
    {
        return m_Probes->SetData(grid.m_Positions, grid.m_Tetrahedra, grid.m_HullRays,
                                 NumberedCoefficients(grid.m_Positions.size()));
    }

    LightProbes* m_Probes = nullptr;
};

// Barycentric weights of p in (a, b, c, d) from signed volumes, in double:
// independent of the cell matrices the asset stores.
void VolumeWeights(const Vector3f v[4], const Vector3f& p, double out[4])
{
    auto volume = [](const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d)
    {
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double wx = d.x - a.x, wy = d.y - a.y, wz = d.z - a.z;
        return ux * (vy * wz - vz * wy) - uy * (vx * wz - vz * wx) + uz * (vx * wy - vy * wx);
    };
    const double total = volume(v[0], v[1], v[2], v[3]);
    out[0] = volume(p, v[1], v[2], v[3]) / total;
    out[1] = volume(v[0], p, v[2], v[3]) / total;
    out[2] = volume(v[0], v[1], p, v[3]) / total;
    out[3] = volume(v[0], v[1], v[2], p) / total;
}

// One inner tetrahedron and an outer cell on its face (0, 1, 2), whose
// hull rays all point straight out of that face: the moved triangle is the
// face shifted along its normal, and t is the distance, found as the root
// of the linear polynomial t - (p - q0) . n (a quadratic cell with a = 0).
LightProbeGrid OneCellWithOuterCell()
{
    LightProbeGrid mesh;
    const Vector3f v[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    // The face (0, 1, 2) lies in z = 0; the inner vertex 3 is above it, so
    // outside is -z.
    const Vector3f out(0.0f, 0.0f, -1.0f);
    for (const Vector3f& position : v)
    {
        mesh.m_Positions.push_back(position);
        mesh.m_HullRays.push_back(out);
    }
    LightProbeTetrahedron inner;
    for (int k = 0; k < 4; ++k)
        inner.m_Indices[k] = k;
    SetInverseBarycentricMatrix(inner, v);
    mesh.m_Tetrahedra.push_back(inner);

    LightProbeTetrahedron outer;
    // Ordered so that (q2 - q0) x (q1 - q0) points out of the hull.
    outer.m_Indices[0] = 0;
    outer.m_Indices[1] = 2;
    outer.m_Indices[2] = 1;
    outer.m_Indices[3] = -2;
    // a = 0, b = 1, c = -(p - q0) . n = z for n = (0, 0, -1).
    float* k = outer.m_Matrix;
    k[10] = 1.0f;
    k[8] = 1.0f;
    mesh.m_Tetrahedra.push_back(outer);
    LinkLightProbeNeighbours(mesh.m_Tetrahedra);
    return mesh;
}
} // namespace

TEST_F(LightProbesTest, AnAssetWithoutCellsGivesZeroLightNoCellAndNoWeights)
{
    SphericalHarmonicsL2 sh;
    sh.m_Coefficients[0] = 7.0f;
    int32_t hint = 3;
    Vector4f weights(1, 1, 1, 1);
    float t = 0.0f;
    m_Probes->Interpolate(Vector3f(1, 2, 3), hint, weights, t, sh, 1.0f);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(weights.x + weights.y + weights.z + weights.w, 0.0f);
    EXPECT_EQ(sh, SphericalHarmonicsL2());
}

TEST_F(LightProbesTest, InterpolationInsideTheMeshMatchesTheContainingCellsBarycentricBlend)
{
    const LightProbeGrid grid = MakeLightProbeGrid(4, 1.5f);
    ASSERT_TRUE(Load(grid));
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(0.0f, 4.5f);
    int32_t hint = -1;
    for (int i = 0; i < 1000; ++i)
    {
        const Vector3f p(coordinate(random), coordinate(random), coordinate(random));
        SphericalHarmonicsL2 sh;
        Vector4f weights;
        float t = 0.0f;
        m_Probes->Interpolate(p, hint, weights, t, sh, 1.0f);

        // The reference: the first cell whose volume weights are all
        // non-negative, blended in double.
        double expected[SphericalHarmonicsL2::kCoefficientCount] = {};
        bool found = false;
        for (const LightProbeTetrahedron& cell : grid.m_Tetrahedra)
        {
            Vector3f v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = grid.m_Positions[static_cast<size_t>(cell.m_Indices[k])];
            double w[4];
            VolumeWeights(v, p, w);
            if (w[0] < -1e-6 || w[1] < -1e-6 || w[2] < -1e-6 || w[3] < -1e-6)
                continue;
            for (int k = 0; k < 4; ++k)
                for (int c = 0; c < SphericalHarmonicsL2::kCoefficientCount; ++c)
                    expected[c] += w[k] * (100.0 * cell.m_Indices[k] + c);
            found = true;
            break;
        }
        ASSERT_TRUE(found);
        ASSERT_GE(hint, 0);
        for (int c = 0; c < SphericalHarmonicsL2::kCoefficientCount; ++c)
            ASSERT_NEAR(sh.m_Coefficients[c], expected[c], 2e-3 * (1.0 + std::fabs(expected[c]))) << "point " << i;
    }
}

TEST_F(LightProbesTest, AHintOutsideTheCellListStartsTheWalkAtCellZero)
{
    const LightProbeGrid grid = MakeLightProbeGrid(3, 1.0f);
    ASSERT_TRUE(Load(grid));
    const Vector3f p(1.7f, 0.4f, 1.2f);
    Vector4f weights;
    float t = 0.0f;
    const int32_t fromZero = m_Probes->FindTetrahedron(p, 0, weights, t);
    for (int32_t hint : {-5, -1, m_Probes->GetTetrahedraCount(), m_Probes->GetTetrahedraCount() + 40})
    {
        SCOPED_TRACE(hint);
        EXPECT_EQ(m_Probes->FindTetrahedron(p, hint, weights, t), fromZero);
    }
}

TEST_F(LightProbesTest, APointOnASharedFaceStaysInTheCellTheWalkStartsIn)
{
    const LightProbeGrid grid = MakeLightProbeGrid(2, 1.0f);
    ASSERT_TRUE(Load(grid));
    // Cells 0 and 1 share the face through the cube's low corner, its +x
    // corner and its high corner (both first step along x); the point is
    // exactly on it, with weights that are exact in floats.
    const LightProbeTetrahedron& first = grid.m_Tetrahedra[0];
    ASSERT_EQ(first.m_Neighbors[2], 1);
    const Vector3f onFace(0.75f, 0.25f, 0.25f);
    for (int32_t start : {0, 1})
    {
        SCOPED_TRACE(start);
        Vector4f weights;
        float t = 0.0f;
        EXPECT_EQ(m_Probes->FindTetrahedron(onFace, start, weights, t), start);
        const float smallest = std::min(std::min(weights.x, weights.y), std::min(weights.z, weights.w));
        EXPECT_EQ(smallest, 0.0f);
    }
}

TEST_F(LightProbesTest, APositionOutsideTheHullLandsInAnOuterCellWithWeightsOnTheMovedTriangle)
{
    const LightProbeGrid mesh = OneCellWithOuterCell();
    ASSERT_TRUE(m_Probes->SetData(mesh.m_Positions, mesh.m_Tetrahedra, mesh.m_HullRays, NumberedCoefficients(4)));
    // Below the face z = 0, over the point (0.25, 0.5).
    const Vector3f p(0.25f, 0.5f, -2.0f);
    int32_t hint = 0;
    Vector4f weights;
    float t = 0.0f;
    SphericalHarmonicsL2 sh;
    m_Probes->Interpolate(p, hint, weights, t, sh, 1.0f);
    EXPECT_EQ(hint, 1);
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_EQ(weights.w, 0.0f);
    EXPECT_FLOAT_EQ(weights.x + weights.y + weights.z, 1.0f);
    // The outer cell's corners are probes 0, 2 and 1: (0,0), (1,0), (0,1).
    EXPECT_FLOAT_EQ(weights.x, 0.25f);
    EXPECT_FLOAT_EQ(weights.y, 0.25f);
    EXPECT_FLOAT_EQ(weights.z, 0.5f);
    // Three probes blended: coefficient 0 is 0.25 * 0 + 0.25 * 200 + 0.5 * 100.
    EXPECT_FLOAT_EQ(sh.m_Coefficients[0], 100.0f);

    // From inside the hull the outer cell hands the walk back to the mesh.
    Vector4f inside;
    EXPECT_EQ(m_Probes->FindTetrahedron(Vector3f(0.1f, 0.1f, 0.1f), 1, inside, t), 0);
}

TEST_F(LightProbesTest, OuterCellPolynomialsGiveARootForEachSolveBranch)
{
    const LightProbeGrid base = OneCellWithOuterCell();
    struct Case
    {
        const char* m_Name;
        int32_t m_Kind;
        float m_A, m_B, m_C;
    };
    const Case cases[] = {
        {"cubic, one real root", -1, 0.0f, 0.0f, -8.0f},
        {"cubic, three real roots", -1, -6.0f, 11.0f, -6.0f},
        {"quadratic", -2, 1.0f, -1.0f, -2.0f},
        {"linear", -2, 0.0f, 2.0f, -3.0f},
        {"quadratic without real roots gives 0", -2, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        LightProbeGrid mesh = base;
        LightProbeTetrahedron& outer = mesh.m_Tetrahedra[1];
        outer.m_Indices[3] = test.m_Kind;
        for (float& value : outer.m_Matrix)
            value = 0.0f;
        outer.m_Matrix[9] = test.m_A;
        outer.m_Matrix[10] = test.m_B;
        outer.m_Matrix[11] = test.m_C;
        ASSERT_TRUE(m_Probes->SetData(mesh.m_Positions, mesh.m_Tetrahedra, mesh.m_HullRays, NumberedCoefficients(4)));
        Vector4f weights;
        float t = -100.0f;
        m_Probes->GetOuterCellWeights(m_Probes->GetTetrahedra()[1], Vector3f(0.2f, 0.2f, -1.0f), weights, t);
        const double x = t;
        const double residual = test.m_Kind == -1 ? x * x * x + test.m_A * x * x + test.m_B * x + test.m_C
                                                  : test.m_A * x * x + test.m_B * x + test.m_C;
        if (test.m_C == 1.0f)
            EXPECT_EQ(t, 0.0f);
        else
            EXPECT_NEAR(residual, 0.0, 1e-4);
        EXPECT_FLOAT_EQ(weights.x + weights.y + weights.z, 1.0f);
    }
}

TEST_F(LightProbesTest, RealtimeCoefficientsAddScaledAndOnlyAFullArrayAttaches)
{
    const LightProbeGrid grid = MakeLightProbeGrid(2, 1.0f);
    ASSERT_TRUE(Load(grid));
    dynamic_array<SphericalHarmonicsL2> realtime;
    realtime.resize(8);
    for (SphericalHarmonicsL2& sh : realtime)
        sh.m_Coefficients[0] = 10.0f;

    SphericalHarmonicsL2 out;
    m_Probes->SetRealtimeCoefficients(realtime.data(), 7);
    m_Probes->GetProbeCoefficients(3, out, 0.5f);
    EXPECT_EQ(out.m_Coefficients[0], 300.0f) << "an array one record short is ignored";

    m_Probes->SetRealtimeCoefficients(realtime.data(), 8);
    m_Probes->GetProbeCoefficients(3, out, 0.5f);
    EXPECT_EQ(out.m_Coefficients[0], 305.0f);
    EXPECT_EQ(out.m_Coefficients[1], 301.0f);

    m_Probes->SetRealtimeCoefficients(nullptr, 0);
    m_Probes->GetProbeCoefficients(3, out, 0.5f);
    EXPECT_EQ(out.m_Coefficients[0], 300.0f);
    // Past the baked coefficients: zeros.
    m_Probes->GetProbeCoefficients(8, out, 0.5f);
    EXPECT_EQ(out, SphericalHarmonicsL2());
}

TEST_F(LightProbesTest, EveryStoredProbeSetHashIsFoundAfterARebuildAndOthersAreNot)
{
    dynamic_array<LightProbeSetRecord> sets;
    // Out of order, and differing only in the second half for two of them.
    const uint64_t lows[] = {9, 2, 2, 0xFFFFFFFFFFFFFFF0ull, 5};
    const uint64_t highs[] = {1, 7, 3, 0, 0};
    for (int i = 0; i < 5; ++i)
    {
        LightProbeSetRecord record;
        record.m_Hash.m_Low = lows[i];
        record.m_Hash.m_High = highs[i];
        record.m_Offset = 10 * i;
        sets.push_back(record);
    }
    m_Probes->SetProbeSets(sets);
    m_Probes->RebuildProbeSetIndex();
    for (const LightProbeSetRecord& record : sets)
        EXPECT_EQ(m_Probes->FindProbeSetOffset(record.m_Hash), record.m_Offset);
    Hash128 missing;
    missing.m_Low = 2;
    missing.m_High = 5;
    EXPECT_EQ(m_Probes->FindProbeSetOffset(missing), -1);
}

// Regression: a corrupt asset must not let the walk index past its arrays.
TEST_F(LightProbesTest, AnAssetWithIndicesOutsideItsArraysIsRefusedAndUsedAsHavingNoCells)
{
    struct Case
    {
        const char* m_Name;
        void (*m_Corrupt)(LightProbeGrid&);
    };
    const Case cases[] = {
        {"vertex past the probes", [](LightProbeGrid& g) { g.m_Tetrahedra[2].m_Indices[1] = 8; }},
        {"negative vertex of an inner cell's first three", [](LightProbeGrid& g) { g.m_Tetrahedra[0].m_Indices[0] = -3; }},
        {"neighbour past the cells", [](LightProbeGrid& g) { g.m_Tetrahedra[4].m_Neighbors[3] = 6; }},
        {"negative neighbour", [](LightProbeGrid& g) { g.m_Tetrahedra[1].m_Neighbors[0] = -1; }},
        {"outer cell without hull rays", [](LightProbeGrid& g)
         {
             g.m_Tetrahedra[5].m_Indices[3] = -1;
             g.m_HullRays.resize(2);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        LightProbeGrid grid = MakeLightProbeGrid(2, 1.0f);
        test.m_Corrupt(grid);
        LogCapture log;
        EXPECT_FALSE(Load(grid));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].m_Message.find("indices outside their arrays"), std::string::npos);
        EXPECT_EQ(m_Probes->GetTetrahedraCount(), 0);
        int32_t hint = 2;
        Vector4f weights;
        float t = 0.0f;
        SphericalHarmonicsL2 sh;
        m_Probes->Interpolate(Vector3f(0.5f, 0.5f, 0.5f), hint, weights, t, sh, 1.0f);
        EXPECT_EQ(hint, -1);
    }
}
} // namespace Nuvra::Testing
