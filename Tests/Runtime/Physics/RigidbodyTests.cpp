// Rigid bodies: mass and its refusals, mass properties from the shapes,
// constraints, the stored form, deactivation and the collision-detection
// mode.

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Nuvra::Testing
{
namespace
{
// A mass is clamped into the range 1e-7 to 1e9, so 0 and -5 both end at 1e-7 and 2e9 at 1e9. NaN
// and infinity take another path: the setter keeps the old value and logs one message.
TEST_F(PhysicsTest, MassIsClampedAndNonFiniteValuesAreRefused)
{
    Rigidbody& body = Get<Rigidbody>(Make("Body", {"Rigidbody"}));
    struct Case
    {
        float set, stored;
    };
    // The accepted value 3 has to stay last, because the refused NaN further down is expected to
    // leave exactly this mass behind.
    for (const Case c : {Case{0.0f, 1e-7f}, Case{2e9f, 1e9f}, Case{-5.0f, 1e-7f}, Case{3.0f, 3.0f}})
    {
        body.SetMass(c.set);
        EXPECT_EQ(body.GetStoredMass(), c.stored) << c.set;
        EXPECT_EQ(body.GetMass(), c.stored) << c.set;
    }

    // Regression: a NaN mass slipped through the clamp and poisoned the body.
    ConsoleCapture console;
    // Opened after the clamping loop, so the count of three covers only the three refused calls.
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.SetMass(nan);
    // Infinity is refused as well as NaN, so a check for NaN alone in the setter would not be
    // enough.
    body.SetDrag(std::numeric_limits<float>::infinity());
    body.SetAngularDrag(nan);
    // 3 is left from the loop. The drag of 0 and angular drag of 0.05 are what a new body has,
    // since no accepted call changed them.
    EXPECT_EQ(body.GetMass(), 3.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_EQ(body.GetAngularDrag(), 0.05f);
    // The actor is asked too, because a refused drag must not reach the simulation while the
    // component still reports the old one.
    EXPECT_EQ(body.GetActor()->getLinearDamping(), 0.0f);
    EXPECT_EQ(log.Entries().size(), 3u);
}

// Triggers add nothing to the mass properties. Once its only collider is a trigger, the body falls
// back to a centre of mass at its origin and an inertia of 1 on each axis.
TEST_F(PhysicsTest, ABodyWithOnlyATriggerIsAUnitPointAtItsOrigin)
{
    GameObject& go = Make("Body", {"Rigidbody", "BoxCollider"});
    Get<BoxCollider>(go).SetCenter(Vector3f(0.0f, 3.0f, 0.0f));
    Rigidbody& body = Get<Rigidbody>(go);
    // The solid box centred at y = 3 must first pull the centre of mass off the origin, or the
    // zero expected later would prove nothing.
    ASSERT_NE(FromKit(body.GetActor()->getCMassLocalPose().p), Vector3f());

    // Turning the collider into a trigger has to recompute the body's mass properties by itself;
    // no call on the body follows.
    Get<BoxCollider>(go).SetIsTrigger(true);
    EXPECT_EQ(FromKit(body.GetActor()->getCMassLocalPose().p), Vector3f());
    EXPECT_EQ(FromKit(body.GetActor()->getMassSpaceInertiaTensor()), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(body.GetActor()->getMass(), 1.0f);
}

TEST_F(PhysicsTest, FreezingRotationAndReleasingItRestoresTheInertia)
{
    GameObject& go = Make("Body", {"Rigidbody", "BoxCollider"});
    // Unequal sides give unequal moments, so mixed-up axes would show. A solid box of mass 1 with
    // sides 1, 2 and 3 has moments of 13/12, 10/12 and 5/12.
    Get<BoxCollider>(go).SetSize(Vector3f(1.0f, 2.0f, 3.0f));
    Rigidbody& body = Get<Rigidbody>(go);
    const Vector3f fromShapes = FromKit(body.GetActor()->getMassSpaceInertiaTensor());
    ASSERT_GT(fromShapes.x, 0.0f);

    // A frozen rotation axis becomes a zero moment in the actor, and the moment of a free axis
    // stays as the shapes gave it.
    body.SetConstraints(Rigidbody::kFreezeRotationX);
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor().x, 0.0f);
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor().y, fromShapes.y);

    // Put to sleep first, so that the awake state checked below can only come from the change of
    // constraints.
    body.GetActor()->putToSleep();
    body.SetConstraints(0);
    // The zeroed moment cannot be scaled back up, so releasing the axis has to bring back the
    // value derived from the shapes, exactly.
    EXPECT_EQ(FromKit(body.GetActor()->getMassSpaceInertiaTensor()), fromShapes);
    EXPECT_FALSE(body.GetActor()->isSleeping());

    // The same constraints again change nothing, not even the sleep state.
    body.GetActor()->putToSleep();
    body.SetConstraints(0);
    EXPECT_TRUE(body.GetActor()->isSleeping());
}

TEST_F(PhysicsTest, FrozenAxesZeroTheVelocityComponents)
{
    Rigidbody& body = Get<Rigidbody>(Make("Body", {"Rigidbody", "SphereCollider"}));
    // Position and rotation freeze different axes here, so a mask applied to the wrong velocity
    // would be noticed: (1, 2, 3) becomes (1, 0, 3) as linear and (1, 2, 0) as angular velocity.
    body.SetConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationZ);
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    body.SetAngularVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(FromKit(body.GetActor()->getLinearVelocity()), Vector3f(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(FromKit(body.GetActor()->getAngularVelocity()), Vector3f(1.0f, 2.0f, 0.0f));
}

// Writes a body in the version 1 layout, where a single bool stands in place of the constraints
// mask. The key strings must match the names the reader looks for.
struct StoredBody
{
    int m_Version = 1;
    // Differs from the mass of 1 a new body has, so reading 2 back proves that the value came from
    // the data.
    float m_Mass = 2.0f;
    bool m_FreezeRotation = true;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_Mass, "m_Mass");
        transfer.Transfer(m_FreezeRotation, "m_FreezeRotation");
    }
};

TEST_F(PhysicsTest, OldBodyDataFreezesRotationAsConstraints)
{
    for (bool freeze : {true, false})
    {
        Rigidbody& body = Get<Rigidbody>(Make("Body", {"Rigidbody"}));
        // Set beforehand so that the false case is meaningful: the load must replace the mask and
        // end at 0, not merge into what the body had.
        body.SetConstraints(Rigidbody::kFreezePositionX);
        StoredBody stored;
        stored.m_FreezeRotation = freeze;
        StoredData data = StoreWithTree(stored, "Rigidbody");
        MemoryCacheReader provider(data.m_Bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
        // The reader draws its bytes from the provider, so it is opened over the whole range
        // before the guided read and closed after it. The data and the provider must live until
        // then.
        reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
        body.VirtualTransferGuidedRead(reader);
        reader.GetCachedReader().Close();
        EXPECT_EQ(body.GetConstraints(), freeze ? 0x70 : 0);
        EXPECT_EQ(body.GetStoredMass(), 2.0f);
    }
}

TEST_F(PhysicsTest, DeactivatingABodyLeavesAnActiveChildColliderStatic)
{
    GameObject& go = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Child", {"BoxCollider"}, &go.GetTransform());
    BoxCollider& box = Get<BoxCollider>(child);
    // The collider finds its body on the parent. Without this link the null expected after the
    // deactivation would say nothing.
    ASSERT_EQ(box.GetRigidbody(), &Get<Rigidbody>(go));

    // Only the body component is deactivated. The child stays active, so its shape must move to a
    // static actor instead of disappearing.
    Get<Rigidbody>(go).Deactivate(kNormalDeactivate);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    EXPECT_EQ(box.GetShape()->getActor()->getType(), PhysicsKit::ActorType::RigidStatic);
    EXPECT_FALSE(Get<Rigidbody>(go).IsInScene());
}

TEST_F(PhysicsTest, ChangingTheDetectionModeRebuildsEachShapeOnce)
{
    GameObject& go = Make("Body", {"Rigidbody", "BoxCollider", "SphereCollider"});
    Rigidbody& body = Get<Rigidbody>(go);
    BoxCollider& box = Get<BoxCollider>(go);
    SphereCollider& sphere = Get<SphereCollider>(go);
    // Identities are compared instead of addresses, because a new shape may be given the address
    // of a freed one.
    const PhysicsKit::ObjectId boxShape = box.GetShape()->getId();
    const PhysicsKit::ObjectId sphereShape = sphere.GetShape()->getId();

    body.SetCollisionDetectionMode(1);
    ASSERT_NE(box.GetShape(), nullptr);
    // Each shape was built again exactly once: the next identities in turn.
    EXPECT_NE(box.GetShape()->getId(), boxShape);
    EXPECT_NE(sphere.GetShape()->getId(), sphereShape);
    EXPECT_EQ(body.GetActor()->getNbShapes(), 2u);
    // The detection mode shows in word2 beside a 2 that is there in both modes: mode 1 gives 4 | 2
    // = 6 and mode 2 gives 12 | 2 = 14.
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, 4u | 2u);
    EXPECT_NE(body.GetActor()->getRigidBodyFlags() & PhysicsKit::kRigidBodyCCD, 0);

    const PhysicsKit::ObjectId rebuilt = box.GetShape()->getId();
    // Setting the mode the body already has must return without touching the shapes, so the
    // identity stays the same.
    body.SetCollisionDetectionMode(1);
    EXPECT_EQ(box.GetShape()->getId(), rebuilt);

    body.SetCollisionDetectionMode(2);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, 12u | 2u);
}

TEST_F(PhysicsTest, KinematicBodiesKeepTheirMassWithoutShapes)
{
    GameObject& go = Make("Body", {"Rigidbody", "SphereCollider"});
    Rigidbody& body = Get<Rigidbody>(go);
    body.SetIsKinematic(true);
    EXPECT_TRUE(body.GetIsKinematic());
    EXPECT_NE(body.GetActor()->getRigidBodyFlags() & PhysicsKit::kRigidBodyKinematic, 0);
    body.SetMass(5.0f);
    EXPECT_EQ(body.GetActor()->getMass(), 5.0f);
    body.SetIsKinematic(false);
    EXPECT_EQ(body.GetActor()->getRigidBodyFlags() & PhysicsKit::kRigidBodyKinematic, 0);
    // Back under simulation the body must be awake, since a sleeping one would not move until
    // something woke it.
    EXPECT_FALSE(body.GetActor()->isSleeping());
}

TEST_F(PhysicsTest, InterpolatingBodiesJoinTheHeadOfTheList)
{
    Rigidbody& first = Get<Rigidbody>(Make("First", {"Rigidbody"}));
    Rigidbody& second = Get<Rigidbody>(Make("Second", {"Rigidbody"}));
    first.SetInterpolation(1);
    // Set after the first body, so the second is now the head and the first the tail.
    second.SetInterpolation(2);
    IntrusiveList<InterpolationNode>& list = Manager().GetInterpolationList();
    ASSERT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.First()->m_Owner->m_Body, &second);
    EXPECT_EQ(list.First()->m_Owner->m_Teleport, 1);
    EXPECT_EQ(list.Last()->m_Owner->m_Body, &first);
    // Mode 0 unlinks the body and drops its node, which leaves the second body as both head and
    // tail.
    first.SetInterpolation(0);
    EXPECT_EQ(list.First(), list.Last());
    EXPECT_EQ(first.GetInterpolationNode(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST_F(PhysicsTest, ABodyRewritesTheRequestsOfAllItsShapes)
{
    GameObject& go = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Child", {"BoxCollider"}, &go.GetTransform());
    child.SetLayer(4);
    BoxCollider& box = Get<BoxCollider>(child);
    box.UpdateLayerFilterData();
    ASSERT_EQ(box.GetRigidbody(), &Get<Rigidbody>(go));

    // The body's game object asks for stay reports: its shapes carry them.
    SetSupportedMessages(go, 1);
    // The layer, 4, is or'ed into the low bits. This value and the 0x21400 below differ by 0x800,
    // which is present while the body's object has mask 1 and gone once the masks are 0 and 2.
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 0x21C00u | 4);
    // The child's own handlers do not touch a shape on a body.
    SetSupportedMessages(child, 0);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 0x21C00u | 4);
    // A shape built afresh takes the masks of both game objects.
    SetSupportedMessages(go, 0);
    SetSupportedMessages(child, 2);
    box.ReCreate();
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 0x21400u | 4);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, 2u);
}

TEST_F(PhysicsTest, AKinematicBodyIsPlacedThroughItsTarget)
{
    GameObject& go = Make("Body", {"Rigidbody", "SphereCollider"});
    Rigidbody& body = Get<Rigidbody>(go);
    body.SetIsKinematic(true);
    EXPECT_FALSE(body.IsKinematicMoved());
    go.GetTransform().SetPosition(Vector3f(0.0f, 3.0f, 0.0f));
    // Placing a kinematic body sets its target and its pose at once, so both read (0, 3, 0)
    // without a simulation step.
    body.SyncActorToTransform();
    EXPECT_TRUE(body.IsKinematicMoved());
    PhysicsKit::Transform target;
    ASSERT_TRUE(body.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(FromKit(target.p), Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(FromKit(body.GetActor()->getGlobalPose().p), Vector3f(0.0f, 3.0f, 0.0f));
    body.SetIsKinematic(false);
    EXPECT_FALSE(body.IsKinematicMoved());
}
} // namespace
} // namespace Nuvra::Testing
