// Rigidbody motion: force modes, explosions, moves and their refusals,
// teleports and the reaction to the Transform being moved.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace Nuvra::Testing
{
namespace
{
class RigidbodyMotionTest : public PhysicsTest
{
protected:
    // A weightless body of mass 4 with a unit box at position.
    Rigidbody& MakeBody(const Vector3f& position)
    {
        GameObject& go = Make("Body", {});
        go.GetTransform().SetPosition(position);
        EngineString error;
        go.AddComponentByName("Rigidbody", &error);
        go.AddComponentByName("BoxCollider", &error);
        Rigidbody& body = Get<Rigidbody>(go);
        body.SetUseGravity(false);
        body.SetMass(4.0f);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

TEST_F(RigidbodyMotionTest, ForceModesReachTheKitAsForceOrImpulse)
{
    const float dt = 0.02f;
    struct Case
    {
        int mode;
        float expectedVelocityX; // after one step, force (1, 0, 0) on mass 4
    };
    for (const Case c : {Case{0, dt / 4.0f}, Case{1, 1.0f / 4.0f}, Case{2, 1.0f}, Case{3, dt / 4.0f}, Case{5, dt},
                         Case{9, dt / 4.0f}})
    {
        Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
        body.AddForce(Vector3f(1, 0, 0), c.mode);
        FixedStepPhysics(dt);
        EXPECT_NEAR(body.GetVelocity().x, c.expectedVelocityX, 1e-5f) << "mode " << c.mode;
        DestroyObjectChecked(body.GetGameObjectPtr(), true);
    }
}

TEST_F(RigidbodyMotionTest, AZeroForceDoesNotWakeASleepingBodyAndKinematicBodiesIgnoreForces)
{
    Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
    body.GetActor()->putToSleep();
    body.AddForce(Vector3f(0, 0, 0), 0);
    EXPECT_TRUE(body.IsSleeping());
    body.AddForce(Vector3f(0, 1, 0), 0);
    EXPECT_FALSE(body.IsSleeping());

    Rigidbody& kinematic = MakeBody(Vector3f(5, 0, 0));
    kinematic.SetIsKinematic(true);
    kinematic.AddForce(Vector3f(0, 100, 0), 2);
    FixedStepPhysics(0.02f);
    EXPECT_EQ(kinematic.GetVelocity().y, 0.0f);
}

TEST_F(RigidbodyMotionTest, ExplosionsAttenuateWithDistanceAndPushFromInsideTowardsTheCentreOfMass)
{
    // Box faces at x = +-0.5: an explosion at x = -5.5 is 5 away from the bounds.
    struct Case
    {
        Vector3f at;
        float radius;
        Vector3f velocity; // velocity change mode, force 10
    };
    for (const Case c : {Case{Vector3f(-5.5f, 0, 0), 10.0f, Vector3f(5.0f, 0, 0)},
                         Case{Vector3f(-20.5f, 0, 0), 10.0f, Vector3f(0, 0, 0)},
                         // Inside: the unnormalised vector to the centre of mass.
                         Case{Vector3f(0, -0.25f, 0), 0.0f, Vector3f(0, 2.5f, 0)},
                         // At the centre of mass: straight up.
                         Case{Vector3f(0, 0, 0), 0.0f, Vector3f(0, 10.0f, 0)}})
    {
        Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
        body.AddExplosionForce(10.0f, c.at, c.radius, 0.0f, 2);
        FixedStepPhysics(0.02f);
        const Vector3f v = body.GetVelocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.at.x << " " << c.at.y;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.at.x << " " << c.at.y;
        DestroyObjectChecked(body.GetGameObjectPtr(), true);
    }
}

TEST_F(RigidbodyMotionTest, MoveRotationRefusesANonUnitQuaternion)
{
    Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
    const Quaternionf before = body.GetRotation();
    LogCapture log;
    body.MoveRotation(Quaternionf(0, 0, 0, 2));
    body.SetRotation(Quaternionf(0, 0, 0, 2));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "Rotation quaternions must be unit length.");
    EXPECT_EQ(entries[0].m_InstanceID, body.GetInstanceID());
    EXPECT_EQ(body.GetRotation().w, before.w);
}

TEST_F(RigidbodyMotionTest, AKinematicBodyMovedThroughItsTransformKeepsThatPoseInTheWriteBack)
{
    Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
    body.SetIsKinematic(true);
    Transform& transform = body.GetGameObjectPtr()->GetTransform();
    transform.SetPosition(Vector3f(3, 0, 0));
    EXPECT_TRUE(body.IsKinematicMoved());
    FixedStepPhysics(0.02f);
    EXPECT_EQ(transform.GetPosition().x, 3.0f);
    EXPECT_NEAR(body.GetPosition().x, 3.0f, 1e-5f);

    // A scripted move hands the Transform back to the simulation.
    body.MovePosition(Vector3f(4, 0, 0));
    EXPECT_FALSE(body.IsKinematicMoved());
    FixedStepPhysics(0.02f);
    EXPECT_NEAR(transform.GetPosition().x, 4.0f, 1e-5f);
}

// A Transform change hands the body the parts of the pose it names and
// leaves the others where the kit has them.
TEST_F(RigidbodyMotionTest, ATransformChangeMovesOnlyThePartsOfThePoseItNames)
{
    const Quaternionf turned = EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.0f), kRotationOrderZXY);
    const Quaternionf kitTurn = EulerToQuaternion(Vector3f(0.25f, 0.0f, 0.0f), kRotationOrderZXY);
    struct Case
    {
        const char* what;
        bool position, rotation, scale;
        Vector3f bodyPosition;
        bool rotationFromTransform;
    };
    const Case cases[] = {
        {"position", true, false, false, Vector3f(2, 0, 0), false},
        {"rotation", false, true, false, Vector3f(9, 0, 0), true},
        {"both", true, true, false, Vector3f(2, 0, 0), true},
        {"scale", false, false, true, Vector3f(0, 0, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
        // The kit's pose apart from the Transform's, as a teleport leaves it.
        body.SetPosition(Vector3f(9, 0, 0));
        body.SetRotation(kitTurn);
        Transform& transform = body.GetGameObjectPtr()->GetTransform();
        if (c.position && c.rotation)
            transform.SetPositionAndRotation(Vector3f(2, 0, 0), turned);
        else if (c.position)
            transform.SetPosition(Vector3f(2, 0, 0));
        else if (c.rotation)
            transform.SetRotation(turned);
        if (c.scale)
        {
            transform.SetRotation(turned);
            body.SetRotation(kitTurn);
            transform.SetLocalScale(Vector3f(2, 2, 2));
        }
        const Vector3f position = body.GetPosition();
        EXPECT_NEAR(position.x, c.bodyPosition.x, 1e-5f);
        EXPECT_NEAR(position.z, c.bodyPosition.z, 1e-5f);
        const Quaternionf expected = c.rotationFromTransform ? turned : kitTurn;
        const Quaternionf rotation = body.GetRotation();
        EXPECT_NEAR(std::fabs(Dot(rotation, expected)), 1.0f, 1e-5f);
        DestroyObjectChecked(body.GetGameObjectPtr(), true);
    }
}

TEST_F(RigidbodyMotionTest, TurningABodyWithAnOffCentreMassKeepsItsPosition)
{
    // The centre of mass off the object's origin: the turn must keep the
    // actor's position, not the point where the mass sits.
    Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
    Get<BoxCollider>(*body.GetGameObjectPtr()).SetCenter(Vector3f(1.0f, 0.0f, 0.0f));
    body.SetPosition(Vector3f(9, 0, 0));
    body.SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.25f, 0.0f), kRotationOrderZXY));
    const Quaternionf turned = EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.0f), kRotationOrderZXY);
    body.GetGameObjectPtr()->GetTransform().SetRotation(turned);
    const Vector3f position = body.GetPosition();
    EXPECT_NEAR(position.x, 9.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(Dot(body.GetRotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(RigidbodyMotionTest, ATeleportedBodyIsNotInterpolatedUntilTheNextStep)
{
    Rigidbody& body = MakeBody(Vector3f(0, 0, 0));
    body.SetInterpolation(1);
    FixedStepPhysics(0.02f);
    body.SetPosition(Vector3f(10, 0, 0));
    Transform& transform = body.GetGameObjectPtr()->GetTransform();
    transform.SetPosition(Vector3f(7, 0, 0)); // marks the Transform; teleports again
    InterpolateRigidbodies(Manager().GetSimulatedTime() + 0.005, 0.02f);
    EXPECT_EQ(transform.GetPosition().x, 7.0f);
    EXPECT_NEAR(body.GetPosition().x, 7.0f, 1e-5f);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST_F(PhysicsTest, RootMotionFollowsTheAnimatorWhileGravityWeightKeepsTheFall)
{
    GameObject& go = Make("Walker", {"Rigidbody", "BoxCollider"});
    Rigidbody& body = Get<Rigidbody>(go);
    // A body left alone shows what one step of the scene's gravity does.
    GameObject& other = Make("Reference", {"Rigidbody", "BoxCollider"});
    other.GetTransform().SetPosition(Vector3f(50, 0, 0));
    Rigidbody& reference = Get<Rigidbody>(other);
    reference.SetVelocity(Vector3f(0, -3, 0));
    // Facing +x: a quarter turn about y, so local z is world x.
    const Quaternionf facing(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    body.SetRotation(facing);
    body.SetVelocity(Vector3f(0, -3, 0));

    AnimatorMoveRecord record;
    record.m_DeltaPosition = Vector3f(0.1f, 0.05f, 0);
    record.m_TargetRotation = facing;
    record.m_GravityWeight = 1.0f;
    body.ApplyRootMotion(record, 50.0f);
    EXPECT_EQ(record.m_Handled, 1);
    // Horizontal from the animator, vertical kept; gravity weight 1 adds no counter-force.
    EXPECT_NEAR(body.GetVelocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(body.GetVelocity().y, -3.0f, 1e-4f);
    FixedStepPhysics(0.02f);
    const float gravityStep = reference.GetVelocity().y + 3.0f;
    EXPECT_NEAR(body.GetVelocity().y, -3.0f + gravityStep, 1e-3f);

    // Weight 0: the animator's vertical motion, and gravity is cancelled.
    AnimatorMoveRecord lift;
    lift.m_DeltaPosition = Vector3f(0, 0.02f, 0);
    lift.m_TargetRotation = facing;
    body.ApplyRootMotion(lift, 50.0f);
    EXPECT_NEAR(body.GetVelocity().y, 1.0f, 1e-4f);
    FixedStepPhysics(0.02f);
    EXPECT_NEAR(body.GetVelocity().y, 1.0f + gravityStep - Manager().GetGravity().y * 0.02f, 1e-3f);

    // A handled record is not applied again.
    body.SetVelocity(Vector3f(0, 0, 0));
    body.ApplyRootMotion(lift, 50.0f);
    EXPECT_EQ(body.GetVelocity().y, 0.0f);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST_F(PhysicsTest, InterpolatingAKinematicBodyDoesNotTakeItsTransformAway)
{
    GameObject& go = Make("Lift", {"Rigidbody", "BoxCollider"});
    Rigidbody& body = Get<Rigidbody>(go);
    body.SetIsKinematic(true);
    body.SetInterpolation(1);
    body.MovePosition(Vector3f(0, 1, 0));
    FixedStepPhysics(0.02f);
    // The write-back's own move marks the Transform; only a scripted move clears it.
    body.MovePosition(Vector3f(0, 2, 0));
    ASSERT_FALSE(body.IsKinematicMoved());
    InterpolateRigidbodies(Manager().GetSimulatedTime() + 0.01, 0.02f);
    EXPECT_FALSE(body.IsKinematicMoved());
}
} // namespace
} // namespace Nuvra::Testing
