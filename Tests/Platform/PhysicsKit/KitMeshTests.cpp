// Cooking meshes, reading the bytes back and rays against triangle meshes.

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Tests/Platform/PhysicsKit/KitTestFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra::PhysicsKit
{
namespace
{
// A byte buffer in memory that serves as both ends: the cooker appends to it and the loader reads
// from m_Read onwards. Copying a stream copies the read position too, so a copy starts at the
// beginning only if the source has not been read yet.
class ByteStream : public OutputStream, public InputStream
{
public:
    uint32_t write(const void* source, uint32_t count) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(source);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        // A read past the end is cut to what is left and returns the smaller count, which is how a
        // loader notices truncated data. Since m_Read grows by the cut count, it never passes the
        // size and the subtraction cannot wrap.
        count = std::min<uint32_t>(count, static_cast<uint32_t>(m_Bytes.size() - m_Read));
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (count > 0)
            std::memcpy(destination, m_Bytes.data() + m_Read, count);
        m_Read += count;
        return count;
    }
    std::vector<uint8_t> m_Bytes;
    size_t m_Read = 0;
};

// Adds a cooking object to the fixture. It is created after the base SetUp, because it needs
// m_Foundation, and released before the base TearDown.
class KitMeshTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        m_Cooking = createCooking(*m_Foundation, CookingParams());
    }
    void TearDown() override
    {
        m_Cooking->release();
        KitTest::TearDown();
    }

    // Cooks into a local stream and loads the mesh from the same stream, whose read position is
    // still 0. Returns null if cooking fails or the loader refuses the bytes. The caller releases
    // the mesh.
    TriangleMesh* CookTriangles(const std::vector<Vec3>& points, const std::vector<uint16_t>& indices,
                                uint16_t extraFlags = 0)
    {
        TriangleMeshDesc desc;
        // Count, stride and data. The description points into the caller's vectors, which have to
        // outlive the cooking call.
        desc.points = {static_cast<uint32_t>(points.size()), sizeof(Vec3), points.data()};
        // Three 16-bit indices make one triangle, so the stride is 6 bytes and kSquareIndices with
        // its 9 entries gives 3 triangles.
        desc.triangles = {static_cast<uint32_t>(indices.size() / 3), 3 * sizeof(uint16_t), indices.data()};
        desc.flags = kMesh16BitIndices | extraFlags;
        ByteStream stream;
        if (!m_Cooking->cookTriangleMesh(desc, stream))
            return nullptr;
        return m_Physics->createTriangleMesh(stream);
    }

    ConvexMesh* CookConvex(const std::vector<Vec3>& points)
    {
        ConvexMeshDesc desc;
        desc.points = {static_cast<uint32_t>(points.size()), sizeof(Vec3), points.data()};
        // The points come without faces, so the cooker is asked to work out the hull itself.
        desc.flags = kConvexComputeConvex;
        ByteStream stream;
        if (!m_Cooking->cookConvexMesh(desc, stream))
            return nullptr;
        return m_Physics->createConvexMesh(stream);
    }

    Cooking* m_Cooking = nullptr;
};

// A unit square in the plane y = 0 made of two triangles, after one
// triangle with no area.
const std::vector<Vec3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
// The winding makes both real triangles face up: for (0 2 1) the edges (1, 0, 1) and (1, 0, 0)
// have the cross product (0, 1, 0). The rays from above rely on this.
const std::vector<uint16_t> kSquareIndices = {0, 1, 1, 0, 2, 1, 0, 3, 2};

// The three low bits of i choose the signs of x, y and z: i = 5 sets bits 0 and 2 and gives (half,
// -half, half).
std::vector<Vec3> CubeCorners(float half)
{
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vec3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
    return corners;
}
} // namespace

TEST_F(KitMeshTest, TriangleMeshDropsAreaLessTrianglesAndRemapsToInputOrder)
{
    // Input triangle 0 is (0 1 1), which names a corner twice and has no area. The two that remain
    // still use all four corners.
    TriangleMesh* mesh = CookTriangles(kSquare, kSquareIndices);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNbTriangles(), 2u);
    EXPECT_EQ(mesh->getNbVertices(), 4u);
    // The remap goes from the kit's triangle number to the input's, so with input triangle 0
    // dropped it reads 1, 2.
    EXPECT_EQ(mesh->getTrianglesRemap()[0], 1u);
    EXPECT_EQ(mesh->getTrianglesRemap()[1], 2u);

    // Down onto the triangle (0 3 2): kit face 1, input triangle 2.
    RaycastHit hit;
    // At (0.2, 0.8) z is greater than x, which is the side of the diagonal that (0 3 2) covers.
    ASSERT_EQ(GeometryQuery::raycast(Vec3(0.2f, 5, 0.8f), Vec3(0, -1, 0), TriangleMeshGeometry(mesh),
                                     Transform(), 10.0f, kHitDefault, hit),
              1u);
    EXPECT_EQ(hit.faceIndex, 1u);
    EXPECT_EQ(mesh->getTrianglesRemap()[hit.faceIndex], 2u);
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    // The normal points up, against the ray.
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);
    mesh->release();
}

TEST_F(KitMeshTest, RaycastHonoursMeshScaleAndPose)
{
    TriangleMesh* mesh = CookTriangles(kSquare, kSquareIndices);
    ASSERT_NE(mesh, nullptr);
    // The scale belongs to the geometry and not to the mesh, so one cooked mesh can be used at
    // several sizes.
    TriangleMeshGeometry geometry(mesh, MeshScale(Vec3(4, 1, 4)));
    RaycastHit hit;
    // Beyond the unscaled square, inside the scaled one lifted to y = 2.
    ASSERT_EQ(GeometryQuery::raycast(Vec3(3, 5, 3), Vec3(0, -1, 0), geometry, Transform(Vec3(0, 2, 0)), 10.0f,
                                     kHitDefault, hit),
              1u);
    // From y = 5 down to the square lifted to y = 2. In mesh space the ray passes at 3 / 4 = 0.75,
    // while x = 5 in the next query gives 1.25 and lies outside.
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_FLOAT_EQ(hit.position.y, 2.0f);
    // Outside the scaled square: no hit.
    EXPECT_EQ(GeometryQuery::raycast(Vec3(5, 5, 3), Vec3(0, -1, 0), geometry, Transform(), 10.0f, kHitDefault, hit),
              0u);
    mesh->release();
}

TEST_F(KitMeshTest, FlipNormalsReversesTheWinding)
{
    TriangleMesh* plain = CookTriangles(kSquare, kSquareIndices);
    TriangleMesh* flipped = CookTriangles(kSquare, kSquareIndices, kMeshFlipNormals);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(flipped, nullptr);
    const uint16_t* a = plain->getTriangles();
    const uint16_t* b = flipped->getTriangles();
    // The first corner stays and the other two change places, so (0 2 1) becomes (0 1 2). Both
    // meshes keep the same triangle order, which lets them be compared index by index.
    for (int t = 0; t < 2; ++t)
    {
        EXPECT_EQ(a[3 * t], b[3 * t]);
        EXPECT_EQ(a[3 * t + 1], b[3 * t + 2]);
        EXPECT_EQ(a[3 * t + 2], b[3 * t + 1]);
    }
    plain->release();
    flipped->release();
}

TEST_F(KitMeshTest, ConvexHullKeepsOnlyTheOuterPoints)
{
    std::vector<Vec3> points = CubeCorners(1.0f);
    points.push_back(Vec3(0.1f, 0.2f, 0.3f)); // inside
    ConvexMeshDesc desc;
    desc.points = {static_cast<uint32_t>(points.size()), sizeof(Vec3), points.data()};
    desc.flags = kConvexComputeConvex;
    ByteStream stream;
    ASSERT_TRUE(m_Cooking->cookConvexMesh(desc, stream));
    ConvexMesh* mesh = m_Physics->createConvexMesh(stream);
    ASSERT_NE(mesh, nullptr);
    // Nine points go in and the eight corners come out.
    EXPECT_EQ(mesh->getNbVertices(), 8u);
    mesh->release();
}

TEST_F(KitMeshTest, ConvexHullIsLimitedToTheVertexLimit)
{
    // Points on a sphere: every one is a hull vertex.
    std::vector<Vec3> points;
    // 40 * 19 = 760 points, far more than the limit. j leaves out 0 and 20, the poles, where all
    // 40 points of a ring would fall together.
    for (int i = 0; i < 40; ++i)
        for (int j = 1; j < 20; ++j)
        {
            // Multiplying by the float first keeps the division in float; i / 40 on its own would
            // be the integer 0.
            float theta = 6.2831853f * i / 40, phi = 3.14159265f * j / 20;
            points.push_back(Vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)));
        }
    ConvexMeshDesc desc;
    desc.points = {static_cast<uint32_t>(points.size()), sizeof(Vec3), points.data()};
    desc.flags = kConvexComputeConvex;
    ByteStream stream;
    ASSERT_TRUE(m_Cooking->cookConvexMesh(desc, stream));
    ConvexMesh* mesh = m_Physics->createConvexMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_LE(mesh->getNbVertices(), 256u);
    // The lower bound rules out a hull that meets the limit by throwing away far more points than
    // it has to.
    EXPECT_GE(mesh->getNbVertices(), 200u);
    mesh->release();
}

TEST_F(KitMeshTest, FlatOrTooFewPointsDoNotCook)
{
    ConvexMeshDesc desc;
    // The four corners all have y = 0, so they enclose no volume and no hull can be built.
    desc.points = {static_cast<uint32_t>(kSquare.size()), sizeof(Vec3), kSquare.data()};
    desc.flags = kConvexComputeConvex;
    ByteStream stream;
    EXPECT_FALSE(m_Cooking->cookConvexMesh(desc, stream));
    // The failure is reported once, not once per point or face.
    EXPECT_EQ(m_Errors.m_Reports.size(), 1u);
}

TEST_F(KitMeshTest, ForeignTruncatedOrOtherKindBytesGiveNull)
{
    std::vector<Vec3> cube = CubeCorners(1.0f);
    ConvexMeshDesc convex;
    convex.points = {8, sizeof(Vec3), cube.data()};
    convex.flags = kConvexComputeConvex;
    ByteStream convexBytes;
    ASSERT_TRUE(m_Cooking->cookConvexMesh(convex, convexBytes));

    TriangleMeshDesc triangles;
    triangles.points = {4, sizeof(Vec3), kSquare.data()};
    // Three triangles of 6 bytes each, that is three 16-bit indices.
    triangles.triangles = {3, 6, kSquareIndices.data()};
    triangles.flags = kMesh16BitIndices;
    ByteStream triangleBytes;
    ASSERT_TRUE(m_Cooking->cookTriangleMesh(triangles, triangleBytes));

    // Every truncation of the triangle bytes is refused.
    for (size_t size = 0; size < triangleBytes.m_Bytes.size(); ++size)
    {
        ByteStream cut;
        cut.m_Bytes.assign(triangleBytes.m_Bytes.begin(), triangleBytes.m_Bytes.begin() + size);
        EXPECT_EQ(m_Physics->createTriangleMesh(cut), nullptr) << size;
    }
    // The other kind, a foreign magic, an index past the vertices, a huge count.
    ByteStream other = convexBytes;
    EXPECT_EQ(m_Physics->createTriangleMesh(other), nullptr);
    ByteStream foreign = triangleBytes;
    foreign.m_Bytes[0] = 'X';
    EXPECT_EQ(m_Physics->createTriangleMesh(foreign), nullptr);
    ByteStream badIndex = triangleBytes;
    // The vertices follow a header of 24 bytes, and the indices follow the four vertices: with a
    // Vec3 of 12 bytes the first index is at 24 + 48 = 72. A change of the cooked layout has to be
    // followed here and at offset 20 below.
    const size_t firstIndex = 24 + 4 * sizeof(Vec3);
    // The two bytes make the index 4, one past the last of the vertices 0 to 3.
    badIndex.m_Bytes[firstIndex] = 4;
    badIndex.m_Bytes[firstIndex + 1] = 0;
    EXPECT_EQ(m_Physics->createTriangleMesh(badIndex), nullptr);
    ByteStream huge = triangleBytes;
    const uint32_t count = 0x0FFFFFFF;
    // Overwrites the last four header bytes with a count that promises far more data than the
    // stream holds.
    std::memcpy(huge.m_Bytes.data() + 20, &count, 4);
    EXPECT_EQ(m_Physics->createTriangleMesh(huge), nullptr);

    // The intact bytes still read.
    TriangleMesh* mesh = m_Physics->createTriangleMesh(triangleBytes);
    // This has to come last, as it moves the read position of triangleBytes.
    ASSERT_NE(mesh, nullptr);
    mesh->release();
}

// ---- mesh shapes in a scene ---------------------------------------------------------

TEST_F(KitMeshTest, SceneRaysHitMeshShapesWithTheKitTriangleAndTheHullFace)
{
    // The test owns both meshes and releases them itself at the end.
    TriangleMesh* floor = CookTriangles(kSquare, kSquareIndices);
    ConvexMesh* hull = CookConvex(CubeCorners(0.5f));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(hull, nullptr);
    // The floor scaled to 10 x 10 at y = 0; the hull scaled 2 x 1 x 1 at (20, 0, 0).
    AddStatic(TriangleMeshGeometry(floor, MeshScale(Vec3(10, 1, 10))), Vec3(0, 0, 0));
    AddStatic(ConvexMeshGeometry(hull, MeshScale(Vec3(2, 1, 1))), Vec3(20, 0, 0));

    HitBuffer<RaycastHit> down;
    // (2, 8) scales back to (0.2, 0.8) on the unit square.
    ASSERT_TRUE(m_Scene->raycast(Vec3(2, 5, 8), Vec3(0, -1, 0), 10.0f, down));
    EXPECT_NEAR(down.block.distance, 5.0f, 1e-4f);
    // (2, 8) lies in the input's third triangle (0 3 2, scaled), the kit's second.
    ASSERT_NE(down.block.faceIndex, 0xFFFFFFFFu);
    const TriangleMesh& mesh = *floor;
    EXPECT_EQ(mesh.getTrianglesRemap()[down.block.faceIndex], 2u);

    HitBuffer<RaycastHit> side;
    // The ray runs at y = 0.1 and z = 0.2, inside the hull's half size of 0.5 on both axes, and
    // travels from x = 10 to 19.
    ASSERT_TRUE(m_Scene->raycast(Vec3(10, 0.1f, 0.2f), Vec3(1, 0, 0), 20.0f, side));
    // The hull's scaled half width is 1: its face is at x = 19.
    EXPECT_NEAR(side.block.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(side.block.normal.x, -1.0f, 1e-4f);
    // A hull hit names no face, unlike the hit on the triangle mesh above.
    EXPECT_EQ(side.block.faceIndex, 0xFFFFFFFFu);
    // A ray that passes beside the scaled hull misses it.
    HitBuffer<RaycastHit> beside;
    // Y is not scaled, so the hull ends at 0.5 and a ray at 0.7 passes over it.
    EXPECT_FALSE(m_Scene->raycast(Vec3(10, 0.7f, 0), Vec3(1, 0, 0), 20.0f, beside));

    // The shapes use the meshes, so the actors are released first. The list is then emptied so
    // that no released actor stays in it.
    for (RigidActor* actor : m_Actors)
        actor->release();
    m_Actors.clear();
    floor->release();
    hull->release();
}

TEST_F(KitMeshTest, HullRestsOnATriangleFloorAndQueriesMeetTheFloor)
{
    TriangleMesh* floor = CookTriangles(kSquare, kSquareIndices);
    ConvexMesh* hull = CookConvex(CubeCorners(0.5f));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(hull, nullptr);
    // The square starts at its corner, so moving it by -5 centres the 10 x 10 floor below the box.
    AddStatic(TriangleMeshGeometry(floor, MeshScale(Vec3(10, 1, 10))), Vec3(-5, 0, -5));
    RigidDynamic* box = AddDynamic(ConvexMeshGeometry(hull), Vec3(0, 2, 0), 2.0f);
    // The hull's mass frame is its centre.
    EXPECT_NEAR(box->getCMassLocalPose().p.y, 0.0f, 1e-5f);
    // The box has 1.5 m to fall, and the rest of the 150 steps let it settle.
    Step(150);
    const Vec3 rest = box->getGlobalPose().p;
    // At rest the centre is one half height, 0.5, above the floor; an x near 0 shows that it did
    // not slide.
    EXPECT_NEAR(rest.y, 0.5f, 0.05f);
    EXPECT_NEAR(rest.x, 0.0f, 0.05f);

    // A sphere over the floor overlaps it only when it reaches down to it;
    // a sweep down meets it at the gap.
    HitBuffer<OverlapHit> touching;
    QueryFilterData statics;
    // With static actors alone the resting box cannot answer in place of the floor.
    statics.flags = kQueryStatic;
    // The sphere's lowest point is 0.4 - 0.5 = -0.1, below the floor. In the next query it is 0.6
    // - 0.5 = 0.1, above it.
    EXPECT_TRUE(m_Scene->overlap(SphereGeometry(0.5f), Transform(Vec3(3, 0.4f, 3)), touching, statics));
    HitBuffer<OverlapHit> above;
    EXPECT_FALSE(m_Scene->overlap(SphereGeometry(0.5f), Transform(Vec3(3, 0.6f, 3)), above, statics));
    HitBuffer<SweepHit> sweep;
    ASSERT_TRUE(m_Scene->sweep(SphereGeometry(0.5f), Transform(Vec3(3, 3, 3)), Vec3(0, -1, 0), 10.0f, sweep,
                               kHitDefault, statics));
    // The centre starts at y = 3 and stops one radius above the floor: 3 - 0.5 = 2.5.
    EXPECT_NEAR(sweep.block.distance, 2.5f, 0.02f);
    // Meshes are no query geometry.
    HitBuffer<OverlapHit> refused;
    // The hull would overlap the box at this place, so the false answer comes from the refusal and
    // not from an empty spot.
    EXPECT_FALSE(m_Scene->overlap(ConvexMeshGeometry(hull), Transform(Vec3(0, 0.5f, 0)), refused));
    EXPECT_TRUE(HasError(kErrorInvalidParameter));

    for (RigidActor* actor : m_Actors)
        actor->release();
    // The same order as in the test before: actors, list, then meshes.
    m_Actors.clear();
    floor->release();
    hull->release();
}
} // namespace Nuvra::PhysicsKit
