// Polygon clipping against planes and the two routines built on it, with
// their fixed storage checked against overruns.

#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/PolygonClipping.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvra;

namespace
{
const Plane kRightOfYAxis(1, 0, 0, 0); // inside: x >= 0

struct ClipResult
{
    bool m_Result;
    std::vector<Vector3f> m_Polygon;
    std::vector<Vector3f> m_Cap;
};

ClipResult Clip(const std::vector<Vector3f>& polygon, const Plane& plane)
{
    Vector3f out[16], cap[16];
    ClipVertexBuffer outBuffer(out, 16), capBuffer(cap, 16);
    ClipResult result;
    result.m_Result =
        ClipPolygonAgainstPlane(int(polygon.size()), polygon.data(), plane, outBuffer, capBuffer);
    result.m_Polygon.assign(out, out + outBuffer.m_Count);
    result.m_Cap.assign(cap, cap + capBuffer.m_Count);
    return result;
}
} // namespace

TEST(PolygonClipping, PolygonWhollyInsideIsKept)
{
    const ClipResult r = Clip({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, kRightOfYAxis);
    EXPECT_TRUE(r.m_Result);
    // Each edge emits its end vertex: the polygon starts at vertex 1.
    EXPECT_EQ((std::vector<Vector3f>{{2, 0, 0}, {1, 1, 0}, {1, 0, 0}}), r.m_Polygon);
    EXPECT_TRUE(r.m_Cap.empty());
}

TEST(PolygonClipping, PolygonWhollyOutsideClipsToNothing)
{
    const ClipResult r = Clip({{-1, 0, 0}, {-2, 0, 0}, {-1, 1, 0}, {-1, 2, 0}}, kRightOfYAxis);
    EXPECT_FALSE(r.m_Result);
    EXPECT_TRUE(r.m_Polygon.empty());
    EXPECT_TRUE(r.m_Cap.empty());
}

TEST(PolygonClipping, TriangleWithOneVertexOutsideBecomesAQuadrilateral)
{
    const ClipResult r = Clip({{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}}, kRightOfYAxis);
    EXPECT_TRUE(r.m_Result);
    EXPECT_EQ((std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 1, 0}}), r.m_Polygon);
    EXPECT_EQ((std::vector<Vector3f>{{0, 0, 0}, {0, 1, 0}}), r.m_Cap);
}

TEST(PolygonClipping, FewerThanThreeVerticesClipToNothing)
{
    EXPECT_FALSE(Clip({{1, 0, 0}, {2, 0, 0}}, kRightOfYAxis).m_Result);
}

// Regression: the clipped polygon and the cap were written into fixed
// storage without a bound, so a polygon with more vertices than the storage
// wrote past it.
TEST(PolygonClipping, OutputThatDoesNotFitIsDroppedNotOverrun)
{
    LogCapture log;
    const Vector3f triangle[3] = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}};

    // A guard slot behind a three-vertex buffer: a quadrilateral does not fit.
    Vector3f out[4] = {};
    out[3] = Vector3f(7, 7, 7);
    Vector3f cap[4];
    ClipVertexBuffer outBuffer(out, 3), capBuffer(cap, 4);
    outBuffer.Append(Vector3f(5, 5, 5)); // earlier content stays
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, triangle, kRightOfYAxis, outBuffer, capBuffer));
    EXPECT_TRUE(outBuffer.m_Overflowed);
    EXPECT_EQ(1, outBuffer.m_Count);
    EXPECT_EQ(Vector3f(5, 5, 5), out[0]);
    EXPECT_EQ(Vector3f(7, 7, 7), out[3]);
    EXPECT_EQ(0, capBuffer.m_Count);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(kLogTypeError, log.Entries()[0].m_LogType);

    // The cap can be the one that is full.
    Vector3f roomy[8];
    ClipVertexBuffer roomyBuffer(roomy, 8), smallCap(cap, 1);
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, triangle, kRightOfYAxis, roomyBuffer, smallCap));
    EXPECT_EQ(0, roomyBuffer.m_Count);
    EXPECT_EQ(0, smallCap.m_Count);
}

TEST(PolygonClipping, ProjectedBoundsOfABoxCutByTheNearPlane)
{
    // A box in front of a perspective camera (looking down −Z) that reaches
    // behind the near plane: clipped at z <= −1, projected, limited to ±1 in x and y.
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Plane nearPlane(0, 0, -1, -1); // inside: z <= −1

    const float x0 = 0.5f, x1 = 1.5f, y0 = -0.5f, y1 = 0.5f, z0 = -4.0f, z1 = 2.0f;
    const Vector3f c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                           {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                             {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    std::vector<Vector3f> vertices;
    for (const auto& face : faces)
        for (int k : face)
            vertices.push_back(c[k]);
    const uint8_t sizes[6] = {4, 4, 4, 4, 4, 4};

    MinMaxAABB bounds;
    ASSERT_TRUE(ProjectClippedPolygonsBounds(vertices.data(), sizes, 6, nearPlane, projection, bounds));
    // x runs from 0.5/4 (far face) up past 1 (the near plane cut at x = 1.5) → limited to 1.
    EXPECT_NEAR(0.125f, bounds.m_Min.x, 1e-5f);
    EXPECT_EQ(1.0f, bounds.m_Max.x);
    EXPECT_NEAR(-0.5f, bounds.m_Min.y, 1e-5f);
    EXPECT_NEAR(0.5f, bounds.m_Max.y, 1e-5f);
    EXPECT_NEAR(-1.0f, bounds.m_Min.z, 1e-5f); // the near plane's depth; z is not limited
}

TEST(PolygonClipping, ProjectionRefusesMorePolygonsThanItsStorage)
{
    LogCapture log;
    std::vector<Vector3f> vertices(65 * 3, Vector3f(0, 0, -5));
    std::vector<uint8_t> sizes(65, 3);
    Matrix4x4f identity;
    identity.SetIdentity();
    MinMaxAABB bounds(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_FALSE(
        ProjectClippedPolygonsBounds(vertices.data(), sizes.data(), 65, kRightOfYAxis, identity, bounds));
    EXPECT_EQ(MinMaxAABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), bounds);
    EXPECT_EQ(1u, log.Entries().size());

    // Within 64 polygons, more clipped vertices than 128 are refused too.
    std::vector<Vector3f> big;
    std::vector<uint8_t> bigSizes;
    for (int p = 0; p < 10; ++p)
    {
        for (int i = 0; i < 20; ++i)
            big.push_back(Vector3f(1.0f + float(i), float(i * i), -5.0f));
        bigSizes.push_back(20);
    }
    log.Clear();
    EXPECT_FALSE(
        ProjectClippedPolygonsBounds(big.data(), bigSizes.data(), 10, kRightOfYAxis, identity, bounds));
    EXPECT_EQ(MinMaxAABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), bounds);
    EXPECT_EQ(1u, log.Entries().size());
}

namespace
{
void FrustumCorners(Vector3f corners[8])
{
    Matrix4x4f projection, clipToView;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
    InvertMatrix4x4Full(projection, clipToView);
    ExtractFrustumCorners(clipToView, corners);
}
} // namespace

TEST(PolygonClipping, FrustumInsideTheBoxIsExtrudedToItsBoundary)
{
    Vector3f corners[8];
    FrustumCorners(corners);
    const MinMaxAABB box(Vector3f(-20, -20, -20), Vector3f(20, 20, 20));
    dynamic_array<Vector3f> points(kMemTempAlloc);
    points.push_back(Vector3f(99, 99, 99)); // earlier content is kept

    ClipFrustumByBoxAndExtrude(corners, Vector3f(0, 1, 0), box, points);

    // Nothing is cut: six quadrilaterals, each vertex followed by its
    // extrusion down to the box floor (the line runs against the direction).
    ASSERT_EQ(1u + 24u * 2u, points.size());
    EXPECT_EQ(Vector3f(99, 99, 99), points[0]);
    for (size_t i = 1; i < points.size(); i += 2)
    {
        EXPECT_NEAR(-20.0f, points[i + 1].y, 1e-5f);
        EXPECT_EQ(points[i].x, points[i + 1].x);
        EXPECT_EQ(points[i].z, points[i + 1].z);
    }
}

TEST(PolygonClipping, FrustumCutByTheBoxStaysInsideIt)
{
    Vector3f corners[8];
    FrustumCorners(corners);
    const MinMaxAABB box(Vector3f(-2, -2, -6), Vector3f(2, 1, -3));
    dynamic_array<Vector3f> points(kMemTempAlloc);
    ClipFrustumByBoxAndExtrude(corners, Vector3f(0.3f, -1, 0.2f), box, points);

    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points)
    {
        EXPECT_GE(p.x, box.m_Min.x - 1e-4f);
        EXPECT_LE(p.x, box.m_Max.x + 1e-4f);
        EXPECT_GE(p.y, box.m_Min.y - 1e-4f);
        EXPECT_LE(p.y, box.m_Max.y + 1e-4f);
        EXPECT_GE(p.z, box.m_Min.z - 1e-4f);
        EXPECT_LE(p.z, box.m_Max.z + 1e-4f);
    }
}

TEST(PolygonClipping, FrustumOutsideTheBoxAddsNothing)
{
    Vector3f corners[8];
    FrustumCorners(corners);
    const MinMaxAABB box(Vector3f(50, 50, 50), Vector3f(60, 60, 60));
    dynamic_array<Vector3f> points(kMemTempAlloc);
    ClipFrustumByBoxAndExtrude(corners, Vector3f(0, 1, 0), box, points);
    EXPECT_TRUE(points.empty());
}
