// Colliders: where the shape lives, its pose, enabling, the trigger rule,
// filter words, bounds and the single-collider ray test.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
// The trigger's ID goes first. The order is part of the key, so the same two IDs swapped name a
// different pair.
TriggerPairKey Key(PhysicsKit::ObjectId trigger, PhysicsKit::ObjectId other)
{
    return TriggerPairKey{trigger, other};
}

using PhysicsKit::ActorType;

// The tolerance is absolute and suits the small coordinates used here; at large coordinates float
// spacing alone would exceed it.
void ExpectNear(const PhysicsKit::Vec3& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(PhysicsTest, AColliderAttachesToTheNearestActiveBody)
{
    GameObject& grandparent = Make("Grandparent", {"Rigidbody"});
    grandparent.GetTransform().SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    GameObject& parent = Make("Parent", {}, &grandparent.GetTransform());
    parent.GetTransform().SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    GameObject& child = Make("Child", {"BoxCollider"}, &parent.GetTransform());
    child.GetTransform().SetPosition(Vector3f(1.0f, 5.0f, 3.0f));
    Get<BoxCollider>(child).ReCreate();

    // On the grandparent's actor, posed relative to it without scale.
    BoxCollider& box = Get<BoxCollider>(child);
    ASSERT_NE(box.GetShape(), nullptr);
    // The parent between them has no body, so the search goes on past it to the grandparent.
    EXPECT_EQ(box.GetRigidbody(), &Get<Rigidbody>(grandparent));
    EXPECT_EQ(box.GetShape()->getActor(), Get<Rigidbody>(grandparent).GetActor());
    // The offset is the difference in world space, (1, 5, 3) - (1, 2, 3) = (0, 3, 0). The parent's
    // scale of 2 must not show in it.
    ExpectNear(box.GetShape()->getLocalPose().p, Vector3f(0.0f, 3.0f, 0.0f));

    // A body on the collider's own game object wins over its ancestors'.
    child.AddComponentByName("Rigidbody", nullptr);
    // Adding the body moves the shape at once, with no ReCreate call. Collider and body now share
    // one frame, so the local pose falls to zero.
    EXPECT_EQ(box.GetRigidbody(), &Get<Rigidbody>(child));
    ExpectNear(box.GetShape()->getLocalPose().p, Vector3f());
}

TEST_F(PhysicsTest, AColliderWithoutABodyGetsAStaticActorAtItsFrame)
{
    GameObject& go = Make("Static", {"BoxCollider"});
    go.GetTransform().SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    BoxCollider& box = Get<BoxCollider>(go);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetShape()->getActor()->getType(), ActorType::RigidStatic);
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    // The static actor carries the whole position and the shape's local pose stays at zero. With
    // the position in both, the collider would stand at twice its coordinates.
    ExpectNear(box.GetShape()->getActor()->getGlobalPose().p, Vector3f(4.0f, 5.0f, 6.0f));
    ExpectNear(box.GetShape()->getLocalPose().p, Vector3f());
    const PhysicsKit::FilterData words = box.GetShape()->getSimulationFilterData();
    EXPECT_EQ(words.word2, 1u);
    EXPECT_EQ(box.GetShape()->getContactOffset(), 0.01f);
}

TEST_F(PhysicsTest, ReleasingABodyWithReattachmentSkipsThatBody)
{
    GameObject& top = Make("Top", {"Rigidbody"});
    GameObject& middle = Make("Middle", {"Rigidbody"}, &top.GetTransform());
    GameObject& leaf = Make("Leaf", {"SphereCollider"}, &middle.GetTransform());
    SphereCollider& sphere = Get<SphereCollider>(leaf);
    // Confirms the starting point: the leaf's nearest body is the middle one, with the top one as
    // the next choice.
    ASSERT_EQ(sphere.GetRigidbody(), &Get<Rigidbody>(middle));

    // The collider must pass over the body being released, although that component is still there,
    // and settles on the next one up.
    Get<Rigidbody>(middle).ReleaseActor(true);
    EXPECT_EQ(sphere.GetRigidbody(), &Get<Rigidbody>(top));
    Get<Rigidbody>(top).ReleaseActor(true);
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_EQ(sphere.GetRigidbody(), &Get<Rigidbody>(middle)); // middle is no longer skipped
    // The explicit form of the same skip: the search leaves out the body passed in and reaches the
    // top one again.
    sphere.RecreateIgnoring(&Get<Rigidbody>(middle));
    EXPECT_EQ(sphere.GetRigidbody(), &Get<Rigidbody>(top));
}

TEST_F(PhysicsTest, EnablingBuildsAndDisablingDropsTheShape)
{
    GameObject& go = Make("Box", {"BoxCollider"});
    BoxCollider& box = Get<BoxCollider>(go);
    PhysicsKit::Shape* first = box.GetShape();
    ASSERT_NE(first, nullptr);
    // Copied now, because disabling releases the shape and its ID could not be read afterwards.
    const PhysicsKit::ObjectId firstId = first->getId();
    // Enabling an enabled collider changes nothing: the same shape stays.
    box.SetEnabled(true);
    EXPECT_EQ(box.GetShape(), first);

    // Planted by hand so that disabling has a pair to mark. No shape stands behind 99; the entry
    // is tied to the box by the first ID in its key.
    Manager().GetEntryExitTriggerPairs()[Key(firstId, 99)] = {false, &box, &box};
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    // Disabling marks the pair through m_Removed. Since operator[] adds a default entry for a
    // missing key, the key has to be built exactly as above.
    EXPECT_TRUE(Manager().GetEntryExitTriggerPairs()[Key(firstId, 99)].m_Removed);
    // The static actor was there only to hold this shape, so it leaves the scene along with it.
    EXPECT_EQ(GetPhysicsScene()->getNbActors(3), 0u);

    box.SetEnabled(true);
    ASSERT_NE(box.GetShape(), nullptr);
    // The rebuilt shape has a new ID, so pairs still recorded under the old one cannot be mistaken
    // for its own.
    EXPECT_NE(box.GetShape()->getId(), firstId);
}

TEST_F(PhysicsTest, TheTriggerFlagDecidesWhetherTheShapeSimulates)
{
    GameObject& go = Make("Box", {"BoxCollider", "Rigidbody"});
    BoxCollider& box = Get<BoxCollider>(go);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetShape()->getFlags(), PhysicsKit::kShapeDefault);
    box.SetIsTrigger(true);
    // A trigger has the trigger flag and no simulation flag but stays visible to scene queries.
    // The whole flag set is compared, so a leftover simulation flag would fail here.
    EXPECT_EQ(box.GetShape()->getFlags(), PhysicsKit::kShapeSceneQuery | PhysicsKit::kShapeTrigger | PhysicsKit::kShapeVisualization);
    box.SetIsTrigger(false);
    EXPECT_EQ(box.GetShape()->getFlags(), PhysicsKit::kShapeDefault);
}

TEST_F(PhysicsTest, ContactRequestsFollowTheMessagesScriptsHandle)
{
    GameObject& go = Make("Box", {"BoxCollider"});
    go.SetLayer(7);
    BoxCollider& box = Get<BoxCollider>(go);
    // SetLayer alone is not relied on to reach the shape; this call writes layer 7 into its filter
    // data.
    box.UpdateLayerFilterData();
    struct Case
    {
        uint32_t mask;
        // The whole expected word, with the layer 7 in its low byte.
        uint32_t word0;
    };
    // Bit 0: OnCollisionStay; bit 1: OnCollisionEnter or Exit.
    for (const Case c : {Case{1, 0x21C00 | 7}, Case{3, 0x21C00 | 7}, Case{2, 0x21400 | 7}, Case{0x20, 7}, Case{0, 7}})
    {
        SCOPED_TRACE(c.mask);
        // Nothing else is called before the check, so changing the mask has to refresh the shape's
        // filter data by itself. The stay bit adds 0x800 to what enter or exit gives (0x21C00
        // against 0x21400), with or without bit 1. The last two rows must clear the contact bits
        // left by the rows before them.
        SetSupportedMessages(go, c.mask);
        EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, c.word0);
    }
}

TEST_F(PhysicsTest, ALayerChangeRewritesTheLowByteOfBothRecords)
{
    GameObject& go = Make("Box", {"BoxCollider"});
    // Gives the word contact bits above the layer, so the test can see that a layer change leaves
    // them in place.
    SetSupportedMessages(go, 1);
    BoxCollider& box = Get<BoxCollider>(go);
    go.SetLayer(9);
    // Here the layer reaches the shape through the message, not through a direct
    // UpdateLayerFilterData call.
    box.SendMessageToGameObject(kOnLayersChanged, MessageData{});
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 0x21C00u | 9);
    EXPECT_EQ(box.GetShape()->getQueryFilterData().word0, 0x21C00u | 9);
    // The two records are not plain copies of each other: on a static collider this word is 1 in
    // the simulation record.
    EXPECT_EQ(box.GetShape()->getQueryFilterData().word2, 0u);
    // The query record leads back to its collider, and rewriting the layer must not disturb the
    // part that does so.
    EXPECT_EQ(Collider::FromFilterData(box.GetShape()->getQueryFilterData()), &box);
}

TEST_F(PhysicsTest, BoundsWithoutAShapeAreAPointAtThePosition)
{
    GameObject& go = Make("Box", {"BoxCollider"});
    go.GetTransform().SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    BoxCollider& box = Get<BoxCollider>(go);
    box.SetSize(Vector3f(2.0f, 4.0f, 6.0f));
    AABB bounds = box.GetBounds();
    // Extents are half sizes: (2, 4, 6) gives (1, 2, 3) at unit scale.
    EXPECT_EQ(bounds.m_Extent, Vector3f(1.0f, 2.0f, 3.0f));
    box.SetEnabled(false);
    bounds = box.GetBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(bounds.m_Extent, Vector3f());
}

TEST_F(PhysicsTest, RaycastAgainstOneCollider)
{
    GameObject& go = Make("Sphere", {"SphereCollider"});
    go.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 1000000.0f));
    SphereCollider& sphere = Get<SphereCollider>(go);
    RaycastHit hit;

    // An infinite reach is cast with the largest float and finds a far collider.
    const Ray ray(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(sphere.Raycast(ray, hit, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(hit.m_Collider, &sphere);
    // The near surface lies half a unit before the centre, at 999999.5. Floats are 0.0625 apart at
    // this size, hence the wide tolerance.
    EXPECT_NEAR(hit.m_Distance, 999999.5f, 1.0f);
    // A sphere has no triangles to name, and -1 stands for that.
    EXPECT_EQ(hit.m_FaceID, -1);
    EXPECT_FALSE(sphere.Raycast(ray, hit, 100.0f));

    // A ray that starts inside reports no hit.
    EXPECT_FALSE(sphere.Raycast(Ray(Vector3f(0.0f, 0.0f, 1000000.0f), Vector3f(0.0f, 0.0f, 1.0f)), hit, 10.0f));
    // Without a shape the test has to report a miss, even with the longest finite reach.
    sphere.SetEnabled(false);
    EXPECT_FALSE(sphere.Raycast(ray, hit, FLT_MAX));
}

TEST_F(PhysicsTest, ReparentingMovesTheShapeOnlyBetweenBodies)
{
    GameObject& a = Make("A", {"Rigidbody"});
    GameObject& b = Make("B", {"Rigidbody"});
    b.GetTransform().SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    GameObject& holder = Make("Holder", {}, &a.GetTransform());
    GameObject& child = Make("Child", {"BoxCollider"}, &a.GetTransform());
    BoxCollider& box = Get<BoxCollider>(child);
    // Kept to tell a shape that was merely given a new pose from one that was rebuilt.
    PhysicsKit::Shape* shape = box.GetShape();
    ASSERT_EQ(box.GetRigidbody(), &Get<Rigidbody>(a));

    // Under the same body only the pose changes.
    holder.GetTransform().SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    child.GetTransform().SetParent(&holder.GetTransform());
    EXPECT_EQ(box.GetShape(), shape);

    child.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(box.GetRigidbody(), &Get<Rigidbody>(b));
    // Only the new owner is checked. Whether the shape object itself survives a change of body is
    // left open.
    EXPECT_EQ(box.GetShape()->getActor(), Get<Rigidbody>(b).GetActor());
}

TEST_F(PhysicsTest, TurningTheBodysOwnObjectKeepsItsColliderWhereTheTransformPutsIt)
{
    // The shape's pose in the body after the body's object turned, against
    // the pose worked out afresh; a father scaled differently by axis skews
    // the collider's centre as the object turns.
    struct Case
    {
        const char* what;
        Vector3f fatherScale;
    };
    const Case cases[] = {{"uniform father", Vector3f(2, 2, 2)}, {"stretched father", Vector3f(1, 3, 1)}};
    // Only the z angle is set, so the rotation order has no influence on the result.
    const Quaternionf turn = EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.7f), kRotationOrderZXY);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject& father = Make("Father", {});
        father.GetTransform().SetLocalScale(c.fatherScale);
        GameObject& go = Make("Body", {"Rigidbody", "BoxCollider"}, &father.GetTransform());
        BoxCollider& box = Get<BoxCollider>(go);
        // The centre must be off the origin: with a centre of zero the shape's position in the
        // body would be zero after whatever turn, and a stale pose would go unnoticed.
        box.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
        // The shape has to follow from this call alone, since nothing rebuilds the collider before
        // its pose is read.
        go.GetTransform().SetRotation(turn);
        Matrix4x4f relative;
        ASSERT_TRUE(box.CalculateRelativePose(go.GetTransform(), relative));
        const PhysicsKit::Transform expected = KitPoseFromMatrix(relative);
        const PhysicsKit::Transform actual = box.GetShape()->getLocalPose();
        ExpectNear(actual.p, Vector3f(expected.p.x, expected.p.y, expected.p.z));
        // The dot product of two unit quaternions is the cosine of half the angle between the
        // rotations. The absolute value is taken because q and -q are the same rotation. A
        // tolerance of 1e-5 here allows about half a degree.
        EXPECT_NEAR(std::fabs(actual.q.x * expected.q.x + actual.q.y * expected.q.y + actual.q.z * expected.q.z +
                              actual.q.w * expected.q.w),
                    1.0f, 1e-5f);
        DestroyObjectChecked(&father, true);
    }
}

TEST_F(PhysicsTest, ANonFiniteRelativePoseIsReportedWithTheHierarchy)
{
    GameObject& body = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Child", {"BoxCollider"}, &body.GetTransform());
    BoxCollider& box = Get<BoxCollider>(child);
    ConsoleCapture console;
    // Both captures must exist before the centre is set, because the error is logged during that
    // call.
    LogCapture log;
    Matrix4x4f matrix;
    box.SetCenter(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider. "
              "Scene hierarchy path \"Body/Child\"");
    // The entry names the collider itself, not its game object or the body it is attached to.
    EXPECT_EQ(log.Entries()[0].m_InstanceID, box.GetInstanceID());
    // Asked directly, the calculation also fails, so callers must not use the matrix without
    // checking the result.
    EXPECT_FALSE(box.CalculateRelativePose(body.GetTransform(), matrix));
}
} // namespace
} // namespace Nuvra::Testing
