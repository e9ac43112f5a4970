// Box, sphere and capsule colliders: geometry from the fields and the world
// scale, run-time changes, fitting, and the stored forms.

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Reads data stored with the fields' own layout into the object.
template <class Fields>
void LoadFields(Object& object, Fields& fields, const char* type)
{
    // StoreWithTree writes the fields together with the type tree that describes them, and the
    // guided reader walks that tree, so an object can be fed layouts and values its setters may
    // not produce. The bytes in stored must outlive the provider and the reader, which both work
    // on them in place.
    const StoredData stored = StoreWithTree(fields, type);
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    object.VirtualTransferGuidedRead(reader);
    // Close returns the position reached. Requiring the full size shows that the tree-guided read
    // consumed every stored byte, neither stopping early nor running past a field.
    EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
}

// The members stand in the order of the brace lists in the tests: {0.5f, 4.0f, 2, {}} is radius,
// height, direction, centre. Reordering them would silently change each test case.
struct CapsuleFields
{
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center;
    template <class T> void Transfer(T& transfer)
    {
        // The call order fixes the byte order and the tree's nodes. The names are what the data is
        // labelled with, so they have to match the collider's own field names.
        transfer.Transfer(m_Radius, "m_Radius");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Direction, "m_Direction");
        transfer.Transfer(m_Center, "m_Center");
    }
};

// Box data as older files stored it: half sizes.
struct OldBoxFields
{
    Vector3f m_Extents{1.0f, 2.0f, 3.0f};
    Vector3f m_Center{0.0f, 0.5f, 0.0f};
    template <class T> void Transfer(T& transfer)
    {
        // The version is recorded ahead of the fields, so the reader can tell half sizes from full
        // ones. With version 1, extents (1, 2, 3) have to come back as size (2, 4, 6).
        transfer.SetVersion(1);
        transfer.Transfer(m_Extents, "m_Extents");
        transfer.Transfer(m_Center, "m_Center");
    }
};

class PrimitiveTest : public PhysicsTest
{
protected:
    // A game object under the scale whose collider is built afterwards.
    GameObject& Scaled(const char* collider, const Vector3f& scale)
    {
        // The collider is added last so that its shape is first built under the given scale.
        // Adding it before SetLocalScale would test the update of an existing shape, which
        // AScaleChangeReachesTheExistingShape covers. The collider's class name doubles as the
        // object's name.
        GameObject& go = Make(collider, {});
        go.GetTransform().SetLocalScale(scale);
        go.AddComponentByName(collider, nullptr);
        return go;
    }
};

TEST_F(PrimitiveTest, GeometryFollowsFieldsAndScale)
{
    struct BoxCase
    {
        Vector3f size, scale, half;
    };
    // Each half extent is |size * scale| / 2: a scale of -2 on size 1 gives 1, and size -4 gives
    // 2. A zero size ends at the float epsilon rather than 0, so the box keeps a positive extent
    // on that axis.
    const BoxCase boxes[] = {
        {{0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, {1.1920929e-7f, 1.0f, 1.0f}},
        {{1.0f, 1.0f, 1.0f}, {-2.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.5f}},
        {{-4.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 1.0f}, {2.0f, 1.5f, 0.5f}},
    };
    for (const BoxCase& c : boxes)
    {
        BoxCollider& box = Get<BoxCollider>(Scaled("BoxCollider", c.scale));
        box.SetSize(c.size);
        PhysicsKit::BoxGeometry geometry;
        ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
        EXPECT_EQ(FromKit(geometry.halfExtents), c.half);
    }

    PhysicsKit::SphereGeometry sphere;
    // The sphere takes the largest scale axis: default radius 0.5 times 3 gives 1.5.
    ASSERT_TRUE(Get<SphereCollider>(Scaled("SphereCollider", {1.0f, 3.0f, 2.0f})).GetShape()->getSphereGeometry(sphere));
    EXPECT_EQ(sphere.radius, 1.5f);

    struct CapsuleCase
    {
        CapsuleFields fields;
        Vector3f scale;
        float radius, halfHeight;
    };
    // The radius scales with the larger of the two axes across the capsule, the height with the
    // axis along it. In the third row, lying along z, the radius is 0.5 * max(2, 3) = 1.5 and the
    // half height (4 * 1 - 2 * 1.5) / 2 = 0.5. In the second row the height is below the diameter,
    // so the cylinder part shrinks to a tiny positive length instead of going negative.
    const CapsuleCase capsules[] = {
        {{0.5f, 2.0f, 1, {}}, {1.0f, 1.0f, 1.0f}, 0.5f, 0.5f},
        {{0.5f, 0.5f, 1, {}}, {1.0f, 1.0f, 1.0f}, 0.5f, 0.000005f},
        {{0.5f, 4.0f, 2, {}}, {2.0f, 3.0f, 1.0f}, 1.5f, 0.5f},
        {{0.5f, 4.0f, 0, {}}, {2.0f, 1.0f, 1.0f}, 0.5f, 3.5f},
    };
    // Each row is copied because LoadFields needs fields it can call the non-const Transfer on,
    // and the table is const.
    for (CapsuleCase c : capsules)
    {
        SCOPED_TRACE(c.fields.m_Direction);
        CapsuleCollider& capsule = Get<CapsuleCollider>(Scaled("CapsuleCollider", c.scale));
        LoadFields(capsule, c.fields, "CapsuleCollider");
        // Loading fills the fields; the shape is rebuilt from them here, before its geometry is
        // read.
        capsule.ReCreate();
        PhysicsKit::CapsuleGeometry geometry;
        ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
        EXPECT_EQ(geometry.radius, c.radius);
        EXPECT_EQ(geometry.halfHeight, c.halfHeight);
    }
}

// Regression: a stored direction outside 0..2 read the scale component past z.
TEST_F(PrimitiveTest, AnUnknownCapsuleDirectionUsesTheXAxisAndIsNotedOnce)
{
    // Only x is scaled, so the result tells the axes apart: along x the half height is (4 * 2 - 1)
    // / 2 = 3.5, while along y or z the radius would be 1 and the half height (4 - 2) / 2 = 1.
    CapsuleCollider& capsule = Get<CapsuleCollider>(Scaled("CapsuleCollider", {2.0f, 1.0f, 1.0f}));
    CapsuleFields fields{0.5f, 4.0f, 7, {}};
    LoadFields(capsule, fields, "CapsuleCollider");
    ConsoleCapture console;
    LogCapture log;
    // Two rebuilds meet the same bad direction, yet the log may hold one entry. The captures start
    // after the load, so only messages from the rebuilds count.
    capsule.ReCreate();
    capsule.ReCreate();
    PhysicsKit::CapsuleGeometry geometry;
    ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    EXPECT_EQ(geometry.halfHeight, 3.5f);
    // Lying along x: no turn.
    const PhysicsKit::Quat q = capsule.GetShape()->getActor()->getGlobalPose().q;
    EXPECT_EQ(q.w, 1.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_InstanceID, capsule.GetInstanceID());
}

TEST_F(PrimitiveTest, AScaleChangeReachesTheExistingShape)
{
    // Both colliders exist at unit scale before the scale is set, and no ReCreate follows, so the
    // Transform change itself has to resize the shapes.
    GameObject& go = Make("Box", {"BoxCollider", "SphereCollider"});
    go.GetTransform().SetLocalScale(Vector3f(2.0f, 4.0f, 6.0f));
    PhysicsKit::BoxGeometry box;
    ASSERT_TRUE(Get<BoxCollider>(go).GetShape()->getBoxGeometry(box));
    EXPECT_EQ(FromKit(box.halfExtents), Vector3f(1.0f, 2.0f, 3.0f));
    PhysicsKit::SphereGeometry sphere;
    ASSERT_TRUE(Get<SphereCollider>(go).GetShape()->getSphereGeometry(sphere));
    EXPECT_EQ(sphere.radius, 3.0f);
}

TEST_F(PrimitiveTest, SettingTheCapsuleRadiusKeepsItsHalfHeight)
{
    CapsuleCollider& capsule = Get<CapsuleCollider>(Scaled("CapsuleCollider", {1.0f, 1.0f, 1.0f}));
    capsule.SetHeight(4.0f); // cylinder 3
    // The half height stays at (4 - 2 * 0.5) / 2 = 1.5 although the radius doubles, so the whole
    // capsule grows from 4 to 5 units.
    capsule.SetRadius(1.0f);
    PhysicsKit::CapsuleGeometry geometry;
    ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    EXPECT_EQ(geometry.radius, 1.0f);
    EXPECT_EQ(geometry.halfHeight, 1.5f);
    // Setting the same height again still recomputes the cylinder, now with radius 1: (4 - 2) / 2
    // = 1. An early return on an unchanged value would break this.
    capsule.SetHeight(4.0f);
    ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    EXPECT_EQ(geometry.halfHeight, 1.0f);
}

TEST_F(PrimitiveTest, ACentreChangeMovesTheShapeOrTheStaticActor)
{
    GameObject& body = Make("Body", {"Rigidbody", "BoxCollider", "SphereCollider"});
    BoxCollider& box = Get<BoxCollider>(body);
    // Under a Rigidbody the actor's pose belongs to the body, so the centre becomes the shape's
    // local offset.
    box.SetCenter(Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(FromKit(box.GetShape()->getLocalPose().p), Vector3f(0.0f, 2.0f, 0.0f));
    // Two unit shapes of equal volume: the centre of mass lies between them.
    const PhysicsKit::Transform centre = Get<Rigidbody>(body).GetActor()->getCMassLocalPose();
    // With both shapes at the origin the centre of mass was at 0, so a value above 0.5 shows it
    // was recomputed after the move.
    EXPECT_GT(centre.p.y, 0.5f);
    EXPECT_LT(centre.p.y, 2.0f);

    GameObject& still = Make("Still", {"SphereCollider"});
    still.GetTransform().SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    SphereCollider& sphere = Get<SphereCollider>(still);
    sphere.SetCenter(Vector3f(0.0f, 0.0f, 3.0f));
    // Without a body the actor itself carries the offset: position (1, 0, 0) plus centre (0, 0,
    // 3). The shape's local pose stays zero, so the offset is not applied twice.
    EXPECT_EQ(FromKit(sphere.GetShape()->getActor()->getGlobalPose().p), Vector3f(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(FromKit(sphere.GetShape()->getLocalPose().p), Vector3f());
}

TEST_F(PrimitiveTest, FittingWithoutARendererTakesTheDefaults)
{
    GameObject& go = Make("Fit", {"BoxCollider", "SphereCollider", "CapsuleCollider"});
    BoxCollider& box = Get<BoxCollider>(go);
    SphereCollider& sphere = Get<SphereCollider>(go);
    CapsuleCollider& capsule = Get<CapsuleCollider>(go);
    // Values away from the defaults come first, otherwise the checks after the reset could pass
    // without it doing anything.
    box.SetSize(Vector3f(3.0f, 3.0f, 3.0f));
    box.SetCenter(Vector3f(1.0f, 1.0f, 1.0f));
    sphere.SetRadius(4.0f);
    capsule.SetHeight(9.0f);
    box.ResetWithCallbacks();
    sphere.ResetWithCallbacks();
    capsule.ResetWithCallbacks();
    EXPECT_EQ(box.GetSize(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f());
    EXPECT_EQ(sphere.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetHeight(), 1.0f);
    EXPECT_EQ(capsule.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetDirection(), 1);
}

TEST_F(PrimitiveTest, FittingToARendererUsesItsLocalBounds)
{
    struct FixedBounds : RendererBoundsQuery
    {
        bool GetRendererLocalBounds(const GameObject&, AABB& bounds) override
        {
            // The arguments are centre and half extents, so the fitted box has size (1, 4, 3).
            bounds = AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.5f, 2.0f, 1.5f));
            return true;
        }
    } query;
    // The query is a shared setting that points at a local object here, so the previous one is put
    // back as soon as both resets are done, before the local goes out of scope.
    RendererBoundsQuery* previous = SetRendererBoundsQuery(&query);
    GameObject& go = Make("Fit", {"BoxCollider", "CapsuleCollider"});
    Get<BoxCollider>(go).ResetWithCallbacks();
    Get<CapsuleCollider>(go).ResetWithCallbacks();
    SetRendererBoundsQuery(previous);
    EXPECT_EQ(Get<BoxCollider>(go).GetSize(), Vector3f(1.0f, 4.0f, 3.0f));
    EXPECT_EQ(Get<BoxCollider>(go).GetCenter(), Vector3f(0.0f, 1.0f, 0.0f));
    // The capsule stands along y: its radius is the larger of the half extents 0.5 and 1.5, its
    // height twice the y half extent, 2 * 2 = 4.
    EXPECT_EQ(Get<CapsuleCollider>(go).GetRadius(), 1.5f);
    EXPECT_EQ(Get<CapsuleCollider>(go).GetHeight(), 4.0f);
}

TEST_F(PrimitiveTest, OldBoxDataStoredHalfSizes)
{
    OldBoxFields old;
    BoxCollider& box = Get<BoxCollider>(Make("Box", {"BoxCollider"}));
    LoadFields(box, old, "BoxCollider");
    EXPECT_EQ(box.GetSize(), Vector3f(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f(0.0f, 0.5f, 0.0f));
}

TEST_F(PrimitiveTest, CapsuleBoundsFollowItsAxis)
{
    CapsuleCollider& capsule = Get<CapsuleCollider>(Scaled("CapsuleCollider", {1.0f, 1.0f, 1.0f}));
    capsule.SetHeight(3.0f); // cylinder 2 along y
    const AABB bounds = capsule.GetBounds();
    // The y extent is half the full height including the caps, 3 / 2; x and z are the radius.
    EXPECT_EQ(bounds.m_Extent, Vector3f(0.5f, 1.5f, 0.5f));
}

// Regression: every turn of a body's object recomputed the mass properties
// of the colliders below it, although they only travelled with it.
TEST_F(PrimitiveTest, AChildColliderRecomputesTheBodysMassOnlyWhenItMovesInTheBody)
{
    GameObject& root = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Solid", {}, &root.GetTransform());
    // The offset is set before the collider is added, so the first mass computation already sees
    // the capsule at x = 1.
    child.GetTransform().SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    child.AddComponentByName("CapsuleCollider", nullptr);
    PhysicsKit::RigidDynamic& actor = *Get<Rigidbody>(root).GetActor();
    EXPECT_EQ(FromKit(actor.getCMassLocalPose().p), Vector3f(1.0f, 0.0f, 0.0f));

    // A tensor the shapes would not give, to see whether they are asked again.
    const Vector3f marked(7.0f, 7.0f, 7.0f);
    // The marker survives only while nobody recomputes the mass properties, which makes an
    // otherwise invisible recomputation observable.
    actor.setMassSpaceInertiaTensor(ToKit(marked));
    root.GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.0f), kRotationOrderZXY));
    root.GetTransform().SetPosition(Vector3f(3.0f, 0.0f, -2.0f));
    EXPECT_EQ(FromKit(actor.getMassSpaceInertiaTensor()), marked);
    EXPECT_EQ(FromKit(actor.getCMassLocalPose().p), Vector3f(1.0f, 0.0f, 0.0f));

    // Moving the collider inside the body, or scaling the body, does.
    child.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));
    const Vector3f moved = FromKit(actor.getCMassLocalPose().p);
    EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 2.0f, 1e-5f);
    EXPECT_NE(FromKit(actor.getMassSpaceInertiaTensor()), marked);
    // The recomputation above replaced the marker, so it is planted again before the scale is
    // tried. Scale 2 doubles the child's offset in the body from z = 2 to 4.
    actor.setMassSpaceInertiaTensor(ToKit(marked));
    root.GetTransform().SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_NEAR(FromKit(actor.getCMassLocalPose().p).z, 4.0f, 1e-4f);
    EXPECT_NE(FromKit(actor.getMassSpaceInertiaTensor()), marked);
}
} // namespace
} // namespace Nuvra::Testing
