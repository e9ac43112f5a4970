// Rigidbody2D: the mass rule, frozen axes, following transforms, kinematic
// moves, and what happens to colliders when the body goes.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
// Every row builds its own body and destroys it, so no row sees another's colliders. By the
// expected values, a chosen mass stays as stored, auto mass takes the mass of the shapes, and auto
// mass without any gives 1. A body whose shapes add no inertia gets inertia 1.
TEST_F(Physics2DTest, MassRuleChoosesMassAndScalesInertia)
{
    enum Collider
    {
        kNone,
        kSensor,
        kZeroDensity,
        kTinyDensity,
        kUnitBox
    };
    struct Case
    {
        const char* name;
        bool autoMass;
        Collider collider;
        float storedMass;
        float mass;
        float inertia;
    };
    // The tiny row is a box of 1 by 0.5 at density 1e-6, so its shapes weigh 0.5 * 1e-6 = 5e-7.
    // That is under the lower limit, and the mass becomes 1e-4. The inertia of such a box is m *
    // (1 + 0.25) / 12, hence 5e-7 * 1.25 / 12.
    const Case cases[] = {
        {"no fixture", false, kNone, 3.0f, 3.0f, 1.0f},
        {"only a sensor", false, kSensor, 3.0f, 3.0f, 1.0f},
        {"auto mass, no fixture", true, kNone, 3.0f, 1.0f, 1.0f},
        {"auto mass, zero density", true, kZeroDensity, 3.0f, 1.0f, 1.0f},
        // The clamp raises the mass only: the inertia stays that of the shapes.
        {"auto mass, area 0.5 at density 1e-6", true, kTinyDensity, 3.0f, 1e-4f, 5e-7f * 1.25f / 12.0f},
        // A unit box of density 1 has mass 1 and inertia 1/6: scaled to the chosen mass.
        {"chosen mass over a unit box", false, kUnitBox, 4.0f, 4.0f, 4.0f / 6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& go = Make("Body", {"Rigidbody2D"});
        Rigidbody2D& body = Get<Rigidbody2D>(go);
        // The mass has to be stored before auto mass is switched on, because SetMass is refused
        // afterwards.
        body.SetMass(c.storedMass);
        body.SetUseAutoMass(c.autoMass);
        if (c.collider != kNone)
        {
            EngineString error;
            auto* box = static_cast<BoxCollider2D*>(go.AddComponentByName("BoxCollider2D", &error));
            ASSERT_NE(box, nullptr);
            box->SetIsTrigger(c.collider == kSensor);
            // The sensor row keeps density 1 on the default size. Were its shape counted, the
            // inertia would be 3 / 6 = 0.5 and not the expected 1.
            box->SetDensity(c.collider == kZeroDensity ? 0.0f : c.collider == kTinyDensity ? 1e-6f : 1.0f);
            if (c.collider == kTinyDensity)
                box->SetSize(Vector2f(1.0f, 0.5f));
            // Comes after the last setter, so the mass read below belongs to a fixture made with
            // this row's trigger flag, density and size.
            box->Recreate(false, nullptr);
        }
        EXPECT_FLOAT_EQ(body.GetMass(), c.mass);
        // The component's answer and Box2D's own value are checked apart, since the two could
        // drift from each other.
        EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), c.mass);
        // The tolerance scales with the expected value. The tiny row expects about 5.2e-8, and a
        // fixed tolerance such as 1e-5 would accept zero there.
        EXPECT_NEAR(body.GetBody()->GetInertia(), c.inertia, c.inertia * 1e-5f);
        DestroyObjectChecked(&go, true);
    }
}

// A refused SetMass must change neither the component's mass nor Box2D's, and must name the body
// in its one log entry.
TEST_F(Physics2DTest, SettingMassUnderAutoMassIsRefusedWithAWarning)
{
    Rigidbody2D& body = Get<Rigidbody2D>(Make("Body", {"Rigidbody2D", "BoxCollider2D"}));
    body.SetUseAutoMass(true);
    // The captures start after auto mass is on, so the single entry expected below can come only
    // from SetMass.
    ConsoleCapture console;
    LogCapture log;
    body.SetMass(7.0f);
    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_EQ(body.GetBody()->GetMass(), 1.0f);
    // Stops the test here if nothing was logged, because the next lines index the first entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Mass cannot be set on the rigid-body when it is using auto-mass.");
    EXPECT_EQ(log.Entries()[0].m_InstanceID, body.GetInstanceID());
}

TEST_F(Physics2DTest, FreezingXKeepsXWhileTheBodyFallsAndTurns)
{
    // Starts away from zero, so a body put back to x = 0 would fail as clearly as one that slid.
    GameObject& go = Make("Body", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(3, 0, 0));
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetConstraints(Rigidbody2D::kFreezePositionX);
    // The speed is set after the constraint and straight on the Box2D body. The freeze must
    // therefore hold against motion that is already there, not just against later forces.
    body.GetBody()->SetLinearVelocity(b2Vec2(5, 0));
    body.GetBody()->SetAngularVelocity(2.0f);
    Step(25);
    const Vector3f position = go.GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 3.0f, 1e-3f);
    EXPECT_LT(position.y, -0.5f);
    // The spin shows that freezing x leaves the rotation free.
    EXPECT_GT(std::fabs(body.GetBody()->GetAngle()), 0.5f);
}

// The parent falls and the child does not, so the child's y tells whether it was carried by its
// parent's transform or kept by its own simulation.
TEST_F(Physics2DTest, AParentsWriteBackDragsOnlyASleepingChildBody)
{
    for (bool sleeping : {false, true})
    {
        SCOPED_TRACE(sleeping);
        GameObject& parent = Make("Parent", {"Rigidbody2D"}, Vector3f(0, 0, 0));
        GameObject& child = Make("Child", {"Rigidbody2D"}, Vector3f(1, 0, 0), &parent.GetTransform());
        Rigidbody2D& childBody = Get<Rigidbody2D>(child);
        // With gravity on, an awake child would fall just as far as the parent, and both cases
        // would give the same y.
        childBody.SetGravityScale(0.0f);
        if (sleeping)
            childBody.SetSleeping(true);
        Step();
        const float parentY = parent.GetTransform().GetPosition().y;
        // If the parent had not moved, the sleeping and the awake case would both expect 0 and
        // prove nothing.
        ASSERT_LT(parentY, 0.0f);
        // A sleeping child is carried along; an awake one keeps its simulated pose.
        EXPECT_FLOAT_EQ(childBody.GetBody()->GetPosition().y, sleeping ? parentY : 0.0f);
        EXPECT_FLOAT_EQ(child.GetTransform().GetPosition().y, sleeping ? parentY : 0.0f);
        DestroyObjectChecked(&parent, true);
    }
}

TEST_F(Physics2DTest, AnAnimatedMoveIsReachedThroughVelocity)
{
    GameObject& go = Make("Body", {"Rigidbody2D", "BoxCollider2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetGravityScale(0.0f);
    // A speed of its own, unlike the one the move needs, lets the end of the test see that it
    // comes back after the step.
    body.GetBody()->SetLinearVelocity(b2Vec2(1, 0));
    // Animation that animates physics marks its transform change with bit 16.
    go.GetTransform().SetLocalPositionSilently(Vector3f(1.5f, 0.5f, 0));
    // The position was set silently, so this hand-sent message is the first the body hears of the
    // move, and it carries exactly these bits.
    go.GetTransform().SendTransformChanged(kTransformChangePosition | 0x10);
    EXPECT_EQ(body.GetBody()->GetPosition(), b2Vec2(0, 0)); // not teleported
    Step();
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(body.GetBody()->GetPosition().y, 0.5f, 1e-5f);
    // The speed that carried the body to its target lasts for one step. Afterwards its former
    // velocity is back and its damping is 0.
    EXPECT_EQ(body.GetBody()->GetLinearVelocity(), b2Vec2(1, 0));
    EXPECT_EQ(body.GetBody()->GetLinearDamping(), 0.0f);
}

// The pose written to the transform returns to the body as a transform change. A difference of
// 5e-5 counts as that echo and keeps the poses, while a difference of 1 is a real move that drops
// them and places the body at once.
TEST_F(Physics2DTest, InterpolatedBodiesIgnoreTheirOwnPoseComingBack)
{
    GameObject& go = Make("Body", {"Rigidbody2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetGravityScale(0.0f);
    body.SetInterpolation(1);
    body.AwakeAfterLoad(kAwakeDefault);
    // Two steps are needed, since the first leaves no earlier pose to interpolate from.
    Step(2);
    ASSERT_TRUE(body.GetHasPoses());
    const Vector3f written = body.GetLastWrittenPose().m_Position;
    go.GetTransform().SetPosition(written + Vector3f(5e-5f, -5e-5f, 0));
    EXPECT_TRUE(body.GetHasPoses());
    EXPECT_EQ(body.GetBody()->GetPosition(), b2Vec2(written.x, written.y));
    go.GetTransform().SetPosition(written + Vector3f(1, 0, 0));
    EXPECT_FALSE(body.GetHasPoses());
    EXPECT_EQ(body.GetBody()->GetPosition().x, written.x + 1);
}

// Middle has another body above it and Lone has none, which covers both places a collider can go
// when its own body is destroyed.
TEST_F(Physics2DTest, RemovingTheBodyMovesItsCollidersUpOrToTheGround)
{
    GameObject& top = Make("Top", {"Rigidbody2D"}, Vector3f(0, 0, 0));
    GameObject& middle = Make("Middle", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(2, 0, 0), &top.GetTransform());
    GameObject& lone = Make("Lone", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(5, 0, 0));
    BoxCollider2D& middleBox = Get<BoxCollider2D>(middle);
    BoxCollider2D& loneBox = Get<BoxCollider2D>(lone);
    // Makes sure the box began on Middle's own body; otherwise finding it on Top later would not
    // show a move.
    ASSERT_EQ(middleBox.GetAttachedBody(), &Get<Rigidbody2D>(middle));

    // Destroys just the two body components. Their game objects and colliders live on.
    DestroyObjectChecked(&Get<Rigidbody2D>(middle), true);
    DestroyObjectChecked(&Get<Rigidbody2D>(lone), true);
    EXPECT_EQ(middleBox.GetAttachedBody(), &Get<Rigidbody2D>(top));
    EXPECT_EQ(loneBox.GetFirstFixtureBody(), GetPhysics2DGroundBody());
    // The shapes must stay where they were in the world although they now hang on a body at
    // another place: Middle's box is still hit at x = 2 while Top sits at 0.
    EXPECT_TRUE(middleBox.OverlapPoint(Vector2f(2, 0)));
    EXPECT_TRUE(loneBox.OverlapPoint(Vector2f(5, 0)));
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Box2D stops the process on a non-finite pose; the body refuses such input.
TEST_F(Physics2DTest, NonFiniteTargetsLeaveTheBodyWhereItIs)
{
    // The start is not the origin, so a body reset to zero would be noticed.
    GameObject& go = Make("Body", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(1, 2, 0));
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    go.GetTransform().SetPosition(Vector3f(nan, 0, 0));
    body.MovePosition(Vector2f(inf, 0));
    body.MoveRotation(nan);
    // No step is run: the pose must be unchanged and no velocity left waiting that would move the
    // body later.
    EXPECT_EQ(body.GetBody()->GetPosition(), b2Vec2(1, 2));
    EXPECT_EQ(body.GetBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(body.GetBody()->GetAngularVelocity(), 0.0f);
    // Settings that are not numbers load in range.
    body.SetGravityScale(nan);
    EXPECT_EQ(body.GetGravityScale(), 1.0f);
    Settings().SetGravity(Vector2f(nan, 0));
    Settings().CheckConsistency();
    // The y given above was a valid 0, yet -9.81 is expected: one bad component replaces the whole
    // vector with the default.
    EXPECT_EQ(Settings().GetGravity().y, -9.81f);
}

TEST_F(Physics2DTest, RootMotionMovesKinematicBodiesAndIsMarkedHandled)
{
    GameObject& go = Make("Body", {"Rigidbody2D"}, Vector3f(1, 1, 0));
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetIsKinematic(true);
    AnimatorMoveRecord move;
    // The z part of 3 has no counterpart in a 2D pose; the checks below expect x and y alone to
    // move.
    move.m_DeltaPosition = Vector3f(0.5f, -0.25f, 3.0f);
    // A quaternion holds half the angle, so sin and cos of 0.25 stand for a turn of 0.5 about z.
    move.m_TargetRotation = Quaternionf(0, 0, std::sin(0.25f), std::cos(0.25f));
    // The message carries the record's address as an integer. The handler writes m_Handled back
    // through it, so the record must outlive the call.
    go.SendMessageAny(kOnAnimatorMoveBuiltin, MessageData{kMessageParameterAnimatorMove, reinterpret_cast<uintptr_t>(&move), nullptr});
    EXPECT_EQ(move.m_Handled, 1);
    // A kinematic body moves at once, without a step: 1 + 0.5 = 1.5 and 1 - 0.25 = 0.75.
    EXPECT_EQ(body.GetBody()->GetPosition(), b2Vec2(1.5f, 0.75f));
    EXPECT_NEAR(body.GetBody()->GetAngle(), 0.5f, 1e-6f);
    // A handled record is left alone.
    go.SendMessageAny(kOnAnimatorMoveBuiltin, MessageData{kMessageParameterAnimatorMove, reinterpret_cast<uintptr_t>(&move), nullptr});
    EXPECT_EQ(body.GetBody()->GetPosition(), b2Vec2(1.5f, 0.75f));

    // A dynamic body gets the motion as velocity, reached in the next step.
    body.SetIsKinematic(false);
    body.SetGravityScale(0.0f);
    // Without this reset the record would still count as handled and be skipped.
    move.m_Handled = 0;
    move.m_DeltaPosition = Vector3f(0.2f, 0, 0);
    move.m_TargetRotation = Quaternionf::Identity();
    go.SendMessageAny(kOnAnimatorMoveBuiltin, MessageData{kMessageParameterAnimatorMove, reinterpret_cast<uintptr_t>(&move), nullptr});
    // Velocity is the distance divided by the step time; with a step of 0.02 s, 0.2 would give 10.
    EXPECT_FLOAT_EQ(body.GetBody()->GetLinearVelocity().x, 0.2f * Clock().m_InverseDeltaTime);
}
} // namespace
} // namespace Nuvra::Testing
