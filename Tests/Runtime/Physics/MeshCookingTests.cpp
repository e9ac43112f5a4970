// The physics module object, collision data of meshes, cooking through the
// module and the mesh's cache of its kit meshes.

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using MeshCookingTest = PhysicsModuleTest;

// Follows meshes through cooking: ExtractCollisionData turns a mesh into welded vertices and a
// triangle list, CookMesh makes a kit mesh from that, and CookMeshToBytes and
// CreateMeshFromBakedData go by way of stored bytes. A mesh handed out by the module belongs to
// the caller, who gives it back through the release call of its kind, while one from the mesh's
// own cache stays with the mesh. The MemoryStream tests need no module and pin down how the byte
// buffer grows and where reads end. The quad here lies flat in the plane y = 0, so it can become a
// triangle mesh but has no hull.
const std::vector<Vector3f> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
const std::vector<uint16_t> kQuadTriangles = {0, 1, 2, 0, 2, 3};

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

TEST_F(MeshCookingTest, ModuleIsCreatedAndFreedThroughTheRegistry)
{
    EXPECT_EQ(GetPhysicsModule(), m_Module);
    m_Registry.m_Cleanup.Invoke();
    EXPECT_EQ(GetPhysicsModule(), nullptr);
    m_Registry.m_Initialize.Invoke();
    // Compared with null and not with m_Module, because the new module may or may not get the old
    // address.
    EXPECT_NE(GetPhysicsModule(), nullptr);
}

TEST_F(MeshCookingTest, CollisionScriptObjectsComeFromTheInstalledConversion)
{
    // Statics, because the conversion is a lambda without captures and can still name them; their
    // addresses are all that is compared.
    static int s_Record = 0;
    static int s_Managed = 0;
    const int record = 0;
    EXPECT_EQ(m_Module->CreateCollisionScriptObject(&record), nullptr);
    SetCollisionScriptObjectConversion([](const void* collision) -> void* {
        return collision == &s_Record ? &s_Managed : nullptr;
    });
    EXPECT_EQ(m_Module->CreateCollisionScriptObject(&s_Record), &s_Managed);
    // Clearing it checks that the answer falls back to null, and leaves no conversion installed
    // when the test ends.
    SetCollisionScriptObjectConversion(nullptr);
    EXPECT_EQ(m_Module->CreateCollisionScriptObject(&s_Record), nullptr);
}

TEST_F(MeshCookingTest, RigidbodyStateGoesThroughTheBodysSetters)
{
    GameObject& go = Make("Body", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(go);
    RigidbodyState state;
    state.m_Position = Vector3f(1, 2, 3);
    // A quarter turn about y.
    state.m_Rotation[1] = std::sqrt(0.5f);
    // Index 3 is the w part. For 90 degrees sin 45 and cos 45 are both sqrt(0.5), about 0.7071,
    // and their squares add up to 1, so the quaternion has unit length.
    state.m_Rotation[3] = std::sqrt(0.5f);
    state.m_Velocity = Vector3f(4, 5, 6);
    state.m_AngularVelocity = Vector3f(0.5f, 0, 0);
    m_Module->SetRigidbodyState(body, state);

    RigidbodyState read;
    m_Module->GetRigidbodyState(body, read);
    EXPECT_EQ(read.m_Position, state.m_Position);
    EXPECT_NEAR(read.m_Rotation[1], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(read.m_Rotation[3], std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(read.m_Velocity, state.m_Velocity);
    EXPECT_EQ(read.m_AngularVelocity, state.m_AngularVelocity);
    EXPECT_EQ(m_Module->GetRigidbodyVelocity(body), state.m_Velocity);
    EXPECT_EQ(m_Module->GetGravity(), Manager().GetGravity());
}

TEST_F(MeshCookingTest, StripDropsDegenerateTrianglesAndKeepsTheWinding)
{
    Mesh& mesh = MakeMesh("Strip", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}}, {0, 1, 2, 2, 3, 4},
                          kMeshTopologyTriangleStrip);
    CollisionMeshData data;
    ASSERT_TRUE(ExtractCollisionData(mesh, data));
    // The strip's windows are (0 1 2), (1 2 2), (2 2 3) and (2 3 4). The middle two repeat an
    // index and go, but they still count for the parity: (2 3 4) is window 3, an odd one, so its
    // first two indices are swapped to (3 2 4).
    EXPECT_EQ(std::vector<uint16_t>(data.m_Indices.begin(), data.m_Indices.end()),
              (std::vector<uint16_t>{0, 1, 2, 3, 2, 4}));
}

TEST_F(MeshCookingTest, BitIdenticalPositionsAreWeldedAndNearOnesAreNot)
{
    // The next float above 1, so vertex 6 would weld to vertex 1 under even the smallest
    // tolerance.
    const float nextToOne = std::nextafter(1.0f, 2.0f);
    // Vertices 4 and 5 repeat 0 and 2 exactly; vertex 6 differs from 1 in one bit.
    Mesh& mesh = MakeMesh("Weld", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 1}, {nextToOne, 0, 0}},
                          {4, 6, 5, 0, 2, 3});
    CollisionMeshData data;
    ASSERT_TRUE(ExtractCollisionData(mesh, data));
    // Seven vertices become five: old 4 joins 0 and old 5 joins 2, while old 6 moves down to index
    // 4. Vertex 1 keeps its slot although no triangle uses it. The triangle (4 6 5) therefore
    // reads (0 4 2).
    EXPECT_EQ(data.m_Vertices.size(), 5u);
    EXPECT_EQ(std::vector<uint16_t>(data.m_Indices.begin(), data.m_Indices.end()),
              (std::vector<uint16_t>{0, 4, 2, 0, 2, 3}));
}

TEST_F(MeshCookingTest, UnsupportedTopologiesFailWithTheirMessage)
{
    struct Case
    {
        int32_t topology;
        const char* expected;
    };
    const Case cases[] = {
        {kMeshTopologyQuads,
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's "
         "Import Settings. , Mesh asset path \"\" Mesh name \"Bad\""},
        {kMeshTopologyLines,
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". , Mesh asset path \"\" Mesh name \"Bad\""},
    };
    for (const Case& c : cases)
    {
        // Four indices make one whole quad or two whole lines, so only the topology can be the
        // cause of the failure.
        Mesh& mesh = MakeMesh("Bad", kQuad, {0, 1, 2, 3}, c.topology);
        LogCapture log;
        EXPECT_EQ(m_Module->CookMesh(mesh, false, Identity(), 0), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message, c.expected);
        EXPECT_EQ(log.Entries()[0].m_InstanceID, mesh.GetInstanceID());
    }
}

TEST_F(MeshCookingTest, NonFiniteVertexWarnsAndTheMeshStillCooks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The third triangle uses the bad vertex 4, so the warning concerns a vertex that does reach
    // the cooked mesh.
    Mesh& mesh = MakeMesh("Holes", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {nan, 2, 3}}, {0, 1, 2, 0, 2, 3, 0, 1, 4});
    LogCapture log;
    void* cooked = m_Module->CookMesh(mesh, false, Identity(), 0);
    ASSERT_NE(cooked, nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Collision mesh vertex at index 4 contains a non-finite value (nan, 2.000000, 3.000000). This might "
              "cause a crash. , Mesh asset path \"\" Mesh name \"Holes\"");
    EXPECT_EQ(log.Entries()[0].m_Mode, uint32_t(kLogModeWarning));
    m_Module->ReleaseTriangleMesh(static_cast<PhysicsKit::TriangleMesh*>(cooked));
}

TEST_F(MeshCookingTest, MeshWithoutVertexDataInMemoryIsRefused)
{
    Mesh& mesh = MakeMesh("Gone", kQuad, kQuadTriangles);
    // What an upload that marks the mesh no longer readable leaves behind.
    mesh.SetIsReadable(false);
    mesh.GetWritableSharedMeshData().m_VertexData.FreeBlock();
    LogCapture log;
    EXPECT_EQ(m_Module->CookMesh(mesh, true, Identity(), 0), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    // The null alone would prove little, since a flat quad gives no convex mesh anyway. The
    // message shows that the missing vertex data was the cause.
    EXPECT_EQ(log.Entries()[0].m_Message,
              "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. , Mesh "
              "asset path \"\" Mesh name \"Gone\"");
}

TEST_F(MeshCookingTest, TransformBitsBakeTheMatrixAndMirroringFlipsTheWinding)
{
    Mesh& mesh = MakeMesh("Quad", kQuad, kQuadTriangles);
    Matrix4x4f scale = Identity();
    // Stretches x by 2 and mirrors it, so both scale bits apply: vertex 1 goes from (1, 0, 0) to
    // (-2, 0, 0). One negative axis also turns each triangle to face the other way, which the
    // swapped indices make up for.
    scale.Get(0, 0) = -2.0f;

    auto* plain = static_cast<PhysicsKit::TriangleMesh*>(m_Module->CookMesh(mesh, false, scale, 0));
    auto* baked = static_cast<PhysicsKit::TriangleMesh*>(
        m_Module->CookMesh(mesh, false, scale, kTransformScaleNonUniform | kTransformScaleOddNegative));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(baked, nullptr);
    // Without bits the matrix is ignored.
    EXPECT_EQ(plain->getVertices()[1].x, 1.0f);
    EXPECT_EQ(baked->getVertices()[1].x, -2.0f);
    // (0 1 2) cooked mirrored is (0 2 1).
    EXPECT_EQ(baked->getTriangles()[1], plain->getTriangles()[2]);
    EXPECT_EQ(baked->getTriangles()[2], plain->getTriangles()[1]);
    m_Module->ReleaseTriangleMesh(plain);
    m_Module->ReleaseTriangleMesh(baked);
}

TEST_F(MeshCookingTest, CookedBytesReadBackAndTheCookerKeepsItsParameters)
{
    // Five points that do not share a plane, so the same mesh can be cooked both as a hull and as
    // triangles.
    Mesh& mesh = MakeMesh("Box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}},
                          {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 4});
    PhysicsKit::Cooking& cooking = *GetPhysicsKitContext().m_Cooking;
    PhysicsKit::CookingParams params = cooking.getParams();
    // Differs from the 2 passed to CookMeshToBytes, so finding 7 afterwards shows that the cook
    // left the shared cooker as it was.
    params.targetPlatform = 7;
    cooking.setParams(params);

    for (bool convex : {true, false})
    {
        dynamic_array<uint8_t> bytes;
        m_Module->CookMeshToBytes(mesh, convex, 2, bytes);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(cooking.getParams().targetPlatform, 7);

        void* read = m_Module->CreateMeshFromBakedData(convex, bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(read, nullptr);
        // The result is a bare void pointer, so the flag that chose the kind must also choose the
        // cast and the release call.
        if (convex)
            m_Module->ReleaseConvexMesh(static_cast<PhysicsKit::ConvexMesh*>(read));
        else
            m_Module->ReleaseTriangleMesh(static_cast<PhysicsKit::TriangleMesh*>(read));

        LogCapture log;
        // Truncated bytes, the other kind and foreign bytes answer null.
        EXPECT_EQ(m_Module->CreateMeshFromBakedData(convex, bytes.data(), static_cast<uint32_t>(bytes.size() - 1)),
                  nullptr);
        EXPECT_EQ(m_Module->CreateMeshFromBakedData(!convex, bytes.data(), static_cast<uint32_t>(bytes.size())),
                  nullptr);
        // Damaged last, because the two checks before it need intact bytes to show that the length
        // or the kind was the reason. Each pass cooks into a new array, so the damage does not
        // carry over.
        bytes[1] ^= 0xFF;
        EXPECT_EQ(m_Module->CreateMeshFromBakedData(convex, bytes.data(), static_cast<uint32_t>(bytes.size())),
                  nullptr);
    }

    // A failure empties the array and still restores the parameters.
    Mesh& quads = MakeMesh("Quads", kQuad, {0, 1, 2, 3}, kMeshTopologyQuads);
    dynamic_array<uint8_t> bytes;
    // One byte put in beforehand, so that an empty array afterwards means it was cleared and not
    // merely left alone.
    bytes.push_back(1);
    LogCapture log;
    m_Module->CookMeshToBytes(quads, false, 2, bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(cooking.getParams().targetPlatform, 7);
}

TEST(MemoryStreamTest, WritesGrowWhenTheyReachTheCapacity)
{
    MemoryStream stream(nullptr, 8);
    const uint8_t bytes[6000] = {1, 2, 3, 4};
    EXPECT_EQ(stream.write(bytes, 4), 4u);
    EXPECT_EQ(stream.GetCapacity(), 8u);
    // 4 + 4 fills the buffer exactly: the in-place test is strict, so it grows.
    EXPECT_EQ(stream.write(bytes, 4), 4u);
    // The fixed step of 4096 is added to the old capacity: 8 + 4096 = 4104.
    EXPECT_EQ(stream.GetCapacity(), 8u + 4096u);
    // Beyond the step a write grows by twice its size.
    EXPECT_EQ(stream.write(bytes, 5000), 5000u);
    // 8 + 5000 = 5008 bytes do not fit into 4104, and twice 5000 is more than the step, so the
    // capacity becomes 4104 + 10000 = 14104.
    EXPECT_EQ(stream.GetCapacity(), 8u + 4096u + 10000u);
    EXPECT_EQ(stream.GetWrittenSize(), 5008u);
    // Offset 4 is where the second write landed; its bytes must survive the later growth.
    EXPECT_EQ(std::memcmp(stream.GetBuffer() + 4, bytes, 4), 0);
}

TEST(MemoryStreamTest, ReadsStopAtTheCapacityOfTheCallersBytes)
{
    uint8_t source[5] = {1, 2, 3, 4, 5};
    MemoryStream stream(source, 5);
    uint8_t out[8] = {};
    EXPECT_EQ(stream.read(out, 3), 3u);
    // Asked for 8 with 2 bytes left, the read gives those 2 and reports the short count. They land
    // at the start of out, over the 1 and 2 of the first read.
    EXPECT_EQ(stream.read(out, 8), 2u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(stream.read(out, 8), 0u);
}

TEST_F(MeshCookingTest, MeshCachesItsKitMeshesAndMarksThemStale)
{
    Mesh& mesh = MakeMesh("Cached", kQuad, kQuadTriangles);
    MeshCollisionData& cache = mesh.GetCollisionData();
    // A change before anything was cooked leaves the flag clear.
    mesh.SetVertices(kQuad.data(), 4);
    EXPECT_FALSE(cache.IsStale());

    PhysicsKit::TriangleMesh* first = cache.GetTriangleMesh(mesh);
    ASSERT_NE(first, nullptr);
    // The second request is answered from the cache with the same pointer, so callers must not
    // release it.
    EXPECT_EQ(cache.GetTriangleMesh(mesh), first);
    // A flat mesh has no hull.
    LogCapture log;
    EXPECT_EQ(cache.GetConvexMesh(mesh), nullptr);

    mesh.SetVertices(kQuad.data(), 4);
    // The same positions were set again, so the flag records that vertices were set after a cook,
    // not that they differ.
    EXPECT_TRUE(cache.IsStale());
    // The handle stays until the mesh goes (released with it).
    EXPECT_EQ(cache.GetTriangleMesh(mesh), first);
}
} // namespace
} // namespace Nuvra::Testing
