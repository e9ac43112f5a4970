// Mesh colliders: which kit mesh the shape uses under which scale, the
// concave rules (no trigger, no body the solver moves) and their deferred
// error, the mesh's edits and deletion, and ray hits in the mesh's order.

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A 2 x 2 square in the plane y = 0 around the origin: first a triangle
// without area, then two real ones (input triangles 1 and 2).
const std::vector<Vector3f> kGround = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
// The first triangle names corner 1 twice and so has no area. The other two split the square along
// the diagonal from corner 0 to corner 2, both with an edge cross product along +y, so rays from
// above meet their front.
const std::vector<uint16_t> kGroundTriangles = {0, 1, 1, 0, 2, 1, 0, 3, 2};

// The bits of the index choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
// 101) is (0.5, -0.5, 0.5). The triangle list below depends on this numbering.
std::vector<Vector3f> CubeCorners()
{
    std::vector<Vector3f> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    return corners;
}
const std::vector<uint16_t> kCubeTriangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};

// The collider's deferred error is exactly this text; the logged message adds the hierarchy path
// and the mesh's details after it.
const char* const kDynamicBodyError =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Nuvra 5.\nIf you want to use a "
    "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";

class MeshColliderTest : public PhysicsModuleTest
{
protected:
    // Convexity is set before the mesh, so when the mesh arrives the shape can be built in its
    // final form. The reverse order could first try a concave shape, which a dynamic body refuses.
    MeshCollider& AddCollider(GameObject& go, Mesh& mesh, bool convex)
    {
        EngineString error;
        auto* collider = static_cast<MeshCollider*>(go.AddComponentByName("MeshCollider", &error));
        EXPECT_NE(collider, nullptr) << error.c_str();
        collider->SetConvex(convex);
        collider->SetSharedMesh(&mesh);
        return *collider;
    }
    // A missing shape is recorded as a failure without ending the test, and the caller then gets a
    // default geometry.
    static PhysicsKit::TriangleMeshGeometry Triangles(const MeshCollider& collider)
    {
        PhysicsKit::TriangleMeshGeometry geometry;
        EXPECT_NE(collider.GetShape(), nullptr);
        if (collider.GetShape() != nullptr)
        {
            EXPECT_TRUE(collider.GetShape()->getTriangleMeshGeometry(geometry));
        }
        return geometry;
    }
};
} // namespace

TEST_F(MeshColliderTest, KitMeshFollowsTheScaleItCanExpress)
{
    Mesh& mesh = MakeMesh("Ground", kGround, kGroundTriangles);
    struct Case
    {
        const char* name;
        Vector3f parentScale;
        float childTurnDegrees; // about z
        // True when the shape uses the mesh's own kit mesh with a scale, false when it needs a
        // baked copy. The two rows at 45 degrees enclose the tolerance: 0.019 / 2 = 0.0095 is
        // accepted and 0.021 / 2 = 0.0105 is not. A 30 degree turn under (1, 3, 1) gives 0.866,
        // far beyond it.
        bool shared;
        Vector3f meshScale; // when shared
    };
    // Under a 45 degree turn the shear term is half the difference of the
    // parent's x and y scales.
    const Case cases[] = {
        {"uniform, turned", {2, 2, 2}, 45, true, {2, 2, 2}},
        {"non-uniform along the axes", {1, 3, 1}, 0, true, {1, 3, 1}},
        {"non-uniform, turned", {1, 3, 1}, 30, false, {}},
        {"shear just below the tolerance", {1, 1.019f, 1}, 45, true, {}},
        {"shear just above the tolerance", {1, 1.021f, 1}, 45, false, {}},
        {"one negative axis", {-1, 1, 1}, 0, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& parent = Make("Parent", {});
        // Parenting keeps the child's world scale: scale after.
        GameObject& child = Make("Child", {}, &parent.GetTransform());
        parent.GetTransform().SetLocalScale(c.parentScale);
        // A quaternion takes half the angle, hence 360 and not 180: 45 degrees gives 0.3927
        // radians, which is 22.5 degrees.
        const float half = c.childTurnDegrees * 3.14159265f / 360.0f;
        child.GetTransform().SetLocalRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
        MeshCollider& collider = AddCollider(child, mesh, false);
        const PhysicsKit::TriangleMeshGeometry geometry = Triangles(collider);
        EXPECT_EQ(collider.UsesSharedKitMesh(), c.shared);
        // Checks the collider's own answer against the facts, by comparing the shape's mesh
        // pointer with the one the mesh hands out.
        EXPECT_EQ(geometry.triangleMesh == mesh.GetCollisionData().GetTriangleMesh(mesh), c.shared);
        // A shared row whose meshScale is left at {} has no expected scale, and its zero x skips
        // the comparison.
        if (c.shared && c.meshScale.x != 0.0f)
        {
            EXPECT_NEAR(geometry.scale.scale.x, c.meshScale.x, 1e-5f);
            EXPECT_NEAR(geometry.scale.scale.y, c.meshScale.y, 1e-5f);
            EXPECT_NEAR(geometry.scale.scale.z, c.meshScale.z, 1e-5f);
        }
        if (!c.shared)
        {
            // A baked copy has the scale in its vertices already, so the geometry must add none;
            // otherwise it would be applied twice.
            EXPECT_FLOAT_EQ(geometry.scale.scale.x, 1.0f);
        }
        DestroyObjectChecked(&parent, true);
    }
}

TEST_F(MeshColliderTest, NegativeScaleBakesACopyWithFlippedWinding)
{
    Mesh& mesh = MakeMesh("Ground", kGround, kGroundTriangles);
    GameObject& go = Make("Mirrored", {});
    // Mirrored before the collider is added, so its first shape is built under the negative scale.
    go.GetTransform().SetLocalScale(Vector3f(-1, 1, 1));
    MeshCollider& collider = AddCollider(go, mesh, false);
    const PhysicsKit::TriangleMesh* baked = Triangles(collider).triangleMesh;
    const PhysicsKit::TriangleMesh* shared = mesh.GetCollisionData().GetTriangleMesh(mesh);
    ASSERT_NE(baked, nullptr);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(baked, shared);
    // Both meshes must have dropped the triangle without area, or the index comparison below would
    // run out of step.
    ASSERT_EQ(baked->getNbTriangles(), shared->getNbTriangles());
    // The points are mirrored in x; the flip restores each triangle's
    // facing, so its second and third corners trade places.
    for (uint32_t t = 0; t < baked->getNbTriangles(); ++t)
    {
        // The shared mesh's (0, 2, 1) reads (0, 1, 2) in the copy. Comparing indices like this
        // needs vertices and triangles in the same order in both.
        EXPECT_EQ(baked->getTriangles()[3 * t], shared->getTriangles()[3 * t]);
        EXPECT_EQ(baked->getTriangles()[3 * t + 1], shared->getTriangles()[3 * t + 2]);
        EXPECT_EQ(baked->getTriangles()[3 * t + 2], shared->getTriangles()[3 * t + 1]);
    }
    // Vertex 1 is (1, 0, -1) in the input, so after mirroring its x is -1.
    const Vector3f corner(baked->getVertices()[1].x, baked->getVertices()[1].y, baked->getVertices()[1].z);
    EXPECT_FLOAT_EQ(corner.x, -1.0f);
}

TEST_F(MeshColliderTest, ConcaveTriggersAreRefusedBothWays)
{
    Mesh& mesh = MakeMesh("Box", CubeCorners(), kCubeTriangles);
    MeshCollider& convex = AddCollider(Make("Convex", {}), mesh, true);
    convex.SetIsTrigger(true);
    ASSERT_TRUE(convex.GetIsTrigger());
    MeshCollider& concave = AddCollider(Make("Concave", {}), mesh, false);

    // Capturing starts after the setup, so the only entries expected are those of the two refused
    // calls.
    LogCapture log;
    convex.SetConvex(false);
    concave.SetIsTrigger(true);
    // A refused change leaves the collider as it was: still convex, still a trigger, with its
    // convex shape in place.
    EXPECT_TRUE(convex.GetConvex());
    EXPECT_EQ(convex.GetShape()->getGeometryType(), PhysicsKit::GeometryType::ConvexMesh);
    EXPECT_FALSE(concave.GetIsTrigger());
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "Triggers on concave MeshColliders are not supported");
    EXPECT_EQ(entries[0].m_InstanceID, convex.GetInstanceID());
    EXPECT_EQ(entries[1].m_Message, "Triggers on concave MeshColliders are not supported");
    EXPECT_EQ(entries[1].m_InstanceID, concave.GetInstanceID());
}

TEST_F(MeshColliderTest, ConcaveColliderOnABodyTurnedDynamicReportsAtTheNextStep)
{
    Mesh& mesh = MakeMesh("Ground", kGround, kGroundTriangles);
    GameObject& go = Make("Platform", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(go);
    // Made kinematic before the collider is added, since a concave shape is allowed on a body the
    // solver does not move.
    body.SetIsKinematic(true);
    MeshCollider& collider = AddCollider(go, mesh, false);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getGeometryType(), PhysicsKit::GeometryType::TriangleMesh);
    EXPECT_EQ(collider.GetRigidbody(), &body);
    EXPECT_NE(collider.GetShape()->getFlags() & PhysicsKit::kShapeSimulation, 0);

    body.SetIsKinematic(false);
    // The shape goes at once, but the error is only stored and waits for the next physics step.
    EXPECT_EQ(collider.GetShape(), nullptr);
    // GetDeferredError returns null when nothing is pending, and a std::string must not be built
    // from null.
    EXPECT_EQ(std::string(collider.GetDeferredError() ? collider.GetDeferredError() : ""), kDynamicBodyError);

    LogCapture log;
    FixedStepPhysics(0.02f);
    // The second step shows that the error is reported once and not repeated while the body stays
    // dynamic.
    FixedStepPhysics(0.02f);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, std::string(kDynamicBodyError) + " " + DescribeHierarchyPath(collider).c_str() +
                                        ", Mesh asset path \"\" Mesh name \"Ground\"");
    // This error is reported on the game object, unlike the trigger refusals, which name the
    // collider.
    EXPECT_EQ(entries[0].m_InstanceID, go.GetInstanceID());

    // Kinematic again, the shape comes back and nothing more is reported.
    body.SetIsKinematic(true);
    EXPECT_NE(collider.GetShape(), nullptr);
    // Becoming kinematic also clears the stored error, so a later step finds nothing to report.
    EXPECT_EQ(collider.GetDeferredError(), nullptr);
    log.Clear();
    FixedStepPhysics(0.02f);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MeshColliderTest, DestroyedColliderLeavesNoPendingError)
{
    Mesh& mesh = MakeMesh("Ground", kGround, kGroundTriangles);
    GameObject& go = Make("Platform", {"Rigidbody"});
    MeshCollider& collider = AddCollider(go, mesh, false);
    // The body is dynamic from the start, so the error is already pending when the collider gets
    // its mesh.
    ASSERT_NE(collider.GetDeferredError(), nullptr);
    // Destruction has to withdraw the pending report; otherwise the next step would deal with a
    // collider that no longer exists.
    DestroyObjectChecked(&collider, true);
    LogCapture log;
    FixedStepPhysics(0.02f);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MeshColliderTest, MeshEditsMarkItDirtyAndDeletingTheMeshReleasesTheShape)
{
    Mesh& mesh = MakeMesh("Ground", kGround, kGroundTriangles);
    MeshCollider& collider = AddCollider(Make("Static", {}), mesh, false);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsMeshDirty());
    EXPECT_TRUE(collider.UsesSharedKitMesh());

    // The vertices are the same as before: the act of setting them marks the collider dirty,
    // whatever they contain.
    mesh.SetVertices(kGround.data(), static_cast<uint32_t>(kGround.size()));
    EXPECT_TRUE(collider.IsMeshDirty());
    // The same mesh is assigned again, but this time the dirty mark makes the collider rebuild its
    // shape.
    collider.SetSharedMesh(&mesh);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsMeshDirty());
    // The shared meshes are stale after the edit: the rebuild bakes its own.
    EXPECT_FALSE(collider.UsesSharedKitMesh());
    // Setting the same clean mesh again changes nothing.
    PhysicsKit::Shape* shape = collider.GetShape();
    collider.SetSharedMesh(&mesh);
    EXPECT_EQ(collider.GetShape(), shape);

    // The collider outlives its mesh and has to give up its shape when the mesh is deleted.
    DestroySingleObject(&mesh);
    EXPECT_EQ(collider.GetShape(), nullptr);
}

TEST_F(MeshColliderTest, RayHitsNameTheTriangleInTheMeshsOrder)
{
    Mesh& mesh = MakeMesh("Ground", kGround, kGroundTriangles);
    MeshCollider& collider = AddCollider(Make("Static", {}), mesh, false);
    struct Case
    {
        Vector3f origin;
        int32_t face;
    };
    // The triangle without area is not cooked: the kit's triangle 0 is the
    // mesh's triangle 1.
    for (const Case& c : {Case{{0.5f, 3, -0.5f}, 1}, Case{{-0.5f, 3, 0.5f}, 2}})
    {
        RaycastHit hit;
        ASSERT_TRUE(Manager().Raycast(c.origin, Vector3f(0, -1, 0), 10.0f, 0xFFFFFFFFu, 0, hit));
        EXPECT_EQ(hit.m_Collider, &collider);
        // Triangle 1 covers the half of the square where x is greater than z, which holds (0.5,
        // -0.5); triangle 2 covers the other half. Kit numbering would give 0 and 1 instead.
        EXPECT_EQ(hit.m_FaceID, c.face);
        EXPECT_NEAR(hit.m_Distance, 3.0f, 1e-4f);
    }
    // The single-collider ray test agrees.
    RaycastHit hit;
    // Takes a different path from the scene query above but must translate the kit's triangle
    // number in the same way.
    ASSERT_TRUE(collider.Raycast(Ray(Vector3f(-0.5f, 3, 0.5f), Vector3f(0, -1, 0)), hit, 10.0f));
    EXPECT_EQ(hit.m_FaceID, 2);
}

TEST_F(MeshColliderTest, ConvexColliderCarriesADynamicBodyOntoAConcaveFloor)
{
    Mesh& ground = MakeMesh("Ground", kGround, kGroundTriangles);
    Mesh& box = MakeMesh("Box", CubeCorners(), kCubeTriangles);
    GameObject& floor = Make("Floor", {});
    floor.GetTransform().SetLocalScale(Vector3f(5, 1, 5));
    AddCollider(floor, ground, false);
    GameObject& crate = Make("Crate", {"Rigidbody"});
    crate.GetTransform().SetPosition(Vector3f(0, 2, 0));
    // The crate's body is dynamic, so its mesh must be convex, while the floor has no body and may
    // stay concave.
    MeshCollider& hull = AddCollider(crate, box, true);
    ASSERT_NE(hull.GetShape(), nullptr);
    EXPECT_EQ(hull.GetRigidbody(), &Get<Rigidbody>(crate));
    for (int i = 0; i < 100; ++i)
        FixedStepPhysics(0.02f);
    // The cube reaches 0.5 below its centre, so it rests with its centre at 0.5. The fall of 1.5
    // units takes roughly half a second of the two seconds simulated, which leaves time to settle.
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.05f);
    // The module answers with the mesh's instance ID, not with a pointer to it.
    EXPECT_EQ(m_Module->GetMeshColliderMesh(hull), box.GetInstanceID());
}
} // namespace Nuvra::Testing
