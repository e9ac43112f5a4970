// CharacterController: its capsule, its moves, its hit messages and its
// controller manager.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
// A clock whose current step lasts dt.
class StepClock : public TimeManagerInterface
{
public:
    // Frozen times and a zero frame count keep the tests independent of real time. Only the step
    // length matters to the speeds they check.
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    float GetDeltaTime() const override { return m_Dt; }
    // Derived from m_Dt so the two answers agree: 0.02 gives 50. A test that changed m_Dt would
    // have to keep it above zero.
    float GetInverseDeltaTime() const override { return 1.0f / m_Dt; }
    float m_Dt = 0.02f;
};

constexpr float kSkin = 0.08f; // the default skin width

// Puts a StepClock in place of the time manager for the length of each test, so a move's speed can
// be worked out by hand: 0.2 moved in one step of 0.02 is a speed of 10.
class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // Keeps the clock that was installed before, because TearDown has to put it back.
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
    }
    void TearDown() override
    {
        // m_Clock is a member and dies with the fixture, so the global pointer to it must be
        // replaced before then. The base tears down last, in the reverse order of SetUp.
        SetTimeManagerInterface(m_PreviousClock);
        PhysicsTest::TearDown();
    }

    // A controller of radius 0.5 and height 2 (cylinder 1) centred at position.
    CharacterController& MakeController(const char* name, const Vector3f& position)
    {
        GameObject& go = Make(name, {"CharacterController"});
        auto& controller = Get<CharacterController>(go);
        controller.SetRadius(0.5f);
        controller.SetHeight(2.0f);
        // The position is the middle of the capsule while the centre field is zero. The feet are 1
        // below it, so on a floor at 0 with the default skin the controller rests at about 1.08.
        go.GetTransform().SetPosition(position);
        return controller;
    }
    // The size is the full width of the box, not half of it: a box at x = 3 that is 1 wide has its
    // near face at 2.5.
    void MakeBox(const char* name, const Vector3f& position, const Vector3f& size)
    {
        GameObject& go = Make(name, {"BoxCollider"});
        Get<BoxCollider>(go).SetSize(size);
        go.GetTransform().SetPosition(position);
    }
    // Centred half a unit down and 1 thick, so its top lies at y = 0 and heights in the tests read
    // as heights above the floor.
    void MakeFloor() { MakeBox("Floor", Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40)); }
    static Vector3f PositionOf(const CharacterController& controller)
    {
        // Reads the transform, not the kit's controller, so a check through it also proves that
        // the move was written back to the object.
        return controller.GetGameObject().GetTransform().GetPosition();
    }

    StepClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
};

TEST_F(CharacterControllerTest, TheKitCapsuleFollowsTheFieldsAndTheScale)
{
    struct Case
    {
        float radius, height;
        Vector3f scale;
        // What the kit should hold: the radius times the larger of |x| and |z| of the scale, and
        // the height times |y| less two radii, which is the cylinder alone.
        float kitRadius, kitHeight;
    };
    // Third row: the radius is 0.5 x 3 = 1.5, and 2 x 1 - 3 is negative, so the cylinder falls
    // back to 1e-5. Fourth row: 2 x 3 - 1 = 5. Negative scales count by their size.
    const Case cases[] = {
        {0.5f, 2.0f, Vector3f(1, 1, 1), 0.5f, 1.0f},
        {0.5f, 0.5f, Vector3f(1, 1, 1), 0.5f, 1e-5f},
        {0.5f, 2.0f, Vector3f(2, 1, -3), 1.5f, 1e-5f},
        {0.5f, 2.0f, Vector3f(1, -3, 1), 0.5f, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        GameObject& go = Make("Capsule", {"CharacterController"});
        auto& controller = Get<CharacterController>(go);
        go.GetTransform().SetLocalScale(c.scale);
        controller.SetRadius(c.radius);
        controller.SetHeight(c.height);
        // An ASSERT, because the next lines go through the pointer.
        ASSERT_NE(controller.GetController(), nullptr);
        EXPECT_FLOAT_EQ(controller.GetController()->getRadius(), c.kitRadius);
        EXPECT_FLOAT_EQ(controller.GetController()->getHeight(), c.kitHeight);
        // The getters answer the stored, unscaled values.
        EXPECT_EQ(controller.GetRadius(), c.radius);
        EXPECT_EQ(controller.GetHeight(), c.height);
        const AABB bounds = controller.GetBounds();
        // Half the cylinder plus one cap: the last row gives 0.5 + 2.5 = 3. The skin is not part
        // of the bounds.
        EXPECT_FLOAT_EQ(bounds.m_Extent.y, c.kitRadius + 0.5f * c.kitHeight);
    }
}

// A renderer whose local bounds are fixed.
class FixedRendererBounds : public RendererBoundsQuery
{
public:
    // Answers the same box for whichever object is asked about. Returning true tells the caller
    // that the bounds are usable.
    bool GetRendererLocalBounds(const GameObject&, AABB& bounds) override
    {
        // Centre first, then half sizes. The centre is off the origin on each axis, so a fit that
        // ignored it would give a different radius and height.
        bounds = AABB(Vector3f(0.2f, 1.0f, -0.2f), Vector3f(0.4f, 1.5f, 0.3f));
        return true;
    }
};

TEST_F(CharacterControllerTest, ResetFitsTheCapsuleToTheRenderer)
{
    CharacterController& controller = MakeController("Walker", Vector3f(0, 5, 0));
    controller.SetCenter(Vector3f(0, 0.25f, 0));
    // The first reset runs before the fixed bounds are installed and has to leave the usual 0.5
    // and 2, which gives the second reset something to change.
    controller.ResetWithCallbacks();
    EXPECT_EQ(controller.GetRadius(), 0.5f);
    EXPECT_EQ(controller.GetHeight(), 2.0f);

    FixedRendererBounds renderer;
    RendererBoundsQuery* previous = SetRendererBoundsQuery(&renderer);
    controller.ResetWithCallbacks();
    // Restored before any check: the query is a local object, and a failed ASSERT returns early,
    // which would leave the global pointing at a dead one.
    SetRendererBoundsQuery(previous);
    // max(0.2 + 0.4, -0.2 + 0.3) and (1 + 1.5) x 2; the centre stays.
    EXPECT_FLOAT_EQ(controller.GetRadius(), 0.6f);
    EXPECT_FLOAT_EQ(controller.GetHeight(), 5.0f);
    EXPECT_EQ(controller.GetCenter(), Vector3f(0, 0.25f, 0));
    ASSERT_NE(controller.GetController(), nullptr);
    EXPECT_FLOAT_EQ(controller.GetController()->getRadius(), 0.6f);
    // The cylinder is what remains of the new height after both caps: 5 - 2 x 0.6 = 3.8. The kit's
    // controller follows the reset without a ForceRecreate.
    EXPECT_FLOAT_EQ(controller.GetController()->getHeight(), 3.8f);
}

TEST_F(CharacterControllerTest, SlopeLimitBecomesTheKitCosine)
{
    LogCapture log;
    CharacterController& controller = MakeController("Walker", Vector3f(0, 5, 0));
    ASSERT_NE(controller.GetController(), nullptr);
    // The cosine of 45 degrees, the limit a controller has when none is set.
    EXPECT_EQ(controller.GetController()->getSlopeLimit(), 0.70710677f);

    controller.SetSlopeLimit(100.0f);
    // Builds the kit's controller again from the stored fields, so the new limit is certain to
    // have reached it.
    controller.ForceRecreate();
    ASSERT_NE(controller.GetController(), nullptr);
    // The cosine of 100 degrees would be about -0.17, so an exact 0 shows that the value is held
    // at 90 degrees. With the other fields valid this passes without a message; the next test
    // shows the same 100 reported when the skin is invalid too.
    EXPECT_EQ(controller.GetController()->getSlopeLimit(), 0.0f);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CharacterControllerTest, InvalidFieldsAreReportedInOrderAndLeaveNoController)
{
    struct Case
    {
        const char* name;
        float slope, skin, step;
        // The full list of messages with their modes, in the order they must appear.
        std::vector<std::pair<std::string, uint32_t>> expected;
    };
    // The step is measured against the whole capsule, the cylinder of 1 plus two radii of 0.5, so
    // 5 is above the limit of 2. One bad field does not end the checks: the second row gets a
    // warning and two errors.
    const std::vector<Case> cases = {
        {"steep and no skin", 100.0f, 0.0f, 0.3f,
         {{"Slope Limit must be smaller than 90 degrees.", kLogModeError}, {"Skin Width must be positive.", kLogModeError}}},
        {"negative slope, no skin, no step", -10.0f, 0.0f, 0.0f,
         {{"Slope Limit should be positive or zero, clamping to zero.", kLogModeWarning},
          {"Skin Width must be positive.", kLogModeError},
          {"Step Offset must be positive.", kLogModeError}}},
        {"step above the capsule", 45.0f, 0.08f, 5.0f,
         {{"Step Offset must be less or equal to 1 + 0.5 * 2", kLogModeError}}},
        {"no skin, step above the capsule", 45.0f, -1.0f, 5.0f,
         {{"Skin Width must be positive.", kLogModeError}, {"Step Offset must be less or equal to 1 + 0.5 * 2", kLogModeError}}},
        {"slope not a number", std::numeric_limits<float>::quiet_NaN(), 0.08f, 0.3f, {{"Uncaught error", kLogModeError}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CharacterController& controller = MakeController("Broken", Vector3f(0, 5, 0));
        controller.SetSlopeLimit(c.slope);
        controller.SetSkinWidth(c.skin);
        controller.SetStepOffset(c.step);
        // Starts after the setters, so only what the rebuild and the move report is counted.
        LogCapture log;
        controller.ForceRecreate();
        EXPECT_EQ(controller.GetController(), nullptr);
        EXPECT_EQ(controller.GetShape(), nullptr);
        // With no kit controller a move does nothing, returns no flags and logs nothing, or the
        // count below would be off.
        EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
        // The sizes must match before the loop, which indexes both lists.
        ASSERT_EQ(log.Entries().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ(log.Entries()[i].m_Message, c.expected[i].first);
            EXPECT_EQ(log.Entries()[i].m_Mode, c.expected[i].second);
            EXPECT_EQ(log.Entries()[i].m_InstanceID, controller.GetInstanceID());
        }
        if (c.slope < 0.0f)
        {
            // The clamp is written back to the stored field, not just used for the rebuild: -10
            // reads as 0 afterwards. The row that is not a number skips this, since it compares
            // false with zero.
            EXPECT_EQ(controller.GetSlopeLimit(), 0.0f);
        }
    }
}

TEST_F(CharacterControllerTest, CannotBeATrigger)
{
    CharacterController& controller = MakeController("Walker", Vector3f(0, 5, 0));
    LogCapture log;
    controller.SetIsTrigger(true);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "A Character Controller cannot be a trigger.");
    // The request is refused as a whole: neither the component's field nor the kit shape's flag
    // changes.
    EXPECT_FALSE(controller.GetIsTrigger());
    EXPECT_EQ(controller.GetShape()->getFlags() & PhysicsKit::kShapeTrigger, 0);
}

TEST_F(CharacterControllerTest, MoveWritesTheTransformAndTheVelocity)
{
    CharacterController& controller = MakeController("Walker", Vector3f(0, 4, 0));
    controller.SetCenter(Vector3f(0, 1, 0));
    controller.GetGameObject().GetTransform().SetPosition(Vector3f(0, 5, 0));
    // The kit's position includes the centre field: 5 from the transform plus 1. Writing the
    // transform outside a move carries the kit's controller along.
    EXPECT_DOUBLE_EQ(controller.GetController()->getPosition().y, 6.0);

    EXPECT_EQ(controller.Move(Vector3f(0.2f, 0.1f, -0.1f)), 0);
    const Vector3f position = PositionOf(controller);
    EXPECT_NEAR(position.x, 0.2f, 1e-5f);
    EXPECT_NEAR(position.y, 5.1f, 1e-5f);
    EXPECT_NEAR(position.z, -0.1f, 1e-5f);
    // The controller stayed where the move put it: the write did not teleport it.
    EXPECT_NEAR(controller.GetController()->getPosition().y, 6.1, 1e-5);
    // The distance divided by the clock's step: 0.2, 0.1 and -0.1 over 0.02 give 10, 5 and -5.
    const Vector3f velocity = controller.GetVelocity();
    EXPECT_NEAR(velocity.x, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity.y, 5.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, -5.0f, 1e-3f);
}

// Regression: a NaN motion used to carry the capsule and its transform to NaN for good.
TEST_F(CharacterControllerTest, MoveRefusesAMotionThatIsNotFinite)
{
    MakeFloor();
    CharacterController& controller = MakeController("Walker", Vector3f(0, 2, 0));
    // Lands first so that the flags are not zero. A refused move that cleared the state could
    // otherwise pass as one that left it alone.
    ASSERT_EQ(controller.Move(Vector3f(0, -2, 0)), CharacterController::kCollidedBelow);
    const Vector3f before = PositionOf(controller);
    const Vector3f velocity = controller.GetVelocity();
    LogCapture log;
    EXPECT_EQ(controller.Move(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0)), 0);
    EXPECT_EQ(controller.Move(Vector3f(0, std::numeric_limits<float>::infinity(), 0)), 0);
    // One message for each refused move.
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(PositionOf(controller), before);
    EXPECT_EQ(controller.GetVelocity(), velocity);
    // The refused moves returned 0, yet the stored flags still describe the last move that ran.
    EXPECT_EQ(controller.GetCollisionFlags(), CharacterController::kCollidedBelow);
    // Later moves still work.
    EXPECT_EQ(controller.Move(Vector3f(0.5f, -0.1f, 0)), CharacterController::kCollidedBelow);
    EXPECT_NEAR(PositionOf(controller).x, before.x + 0.5f, 1e-5f);
}

TEST_F(CharacterControllerTest, SimpleMoveKeepsTheGroundedSpeedInTheAir)
{
    MakeFloor();
    CharacterController& controller = MakeController("Walker", Vector3f(0, 1.2f, 0));
    // Falls until it stands on the floor.
    for (int i = 0; i < 50 && !controller.SimpleMove(Vector3f(1, 0, 0)); ++i)
    {
    }
    // SimpleMove returns whether the controller stands on something. The drop of about 0.12 takes
    // some eight steps under gravity, so the 50 only keeps a failure from looping for good; this
    // line tells the two ends of the loop apart.
    ASSERT_TRUE(controller.IsGrounded());
    EXPECT_EQ(controller.GetFallingSpeed(), 0.0f);

    // Grounded: the speed given now.
    float x = PositionOf(controller).x;
    // SimpleMove takes a speed, where Move takes a distance: 3 x 0.02 = 0.06. The 99 upwards is
    // ignored, or the controller would leave the floor and this would be false.
    EXPECT_TRUE(controller.SimpleMove(Vector3f(3, 99, 0)));
    EXPECT_NEAR(PositionOf(controller).x - x, 0.06f, 1e-4f);

    // Still flagged grounded when teleported up, so this speed is taken...
    controller.GetGameObject().GetTransform().SetPosition(Vector3f(0, 10, 0));
    // Returns false because there is no floor at this height, but the choice of speed was made
    // from the flag left by the step before.
    EXPECT_FALSE(controller.SimpleMove(Vector3f(0, 0, 7)));
    // ...and kept in the air whatever is passed.
    const Vector3f before = PositionOf(controller);
    EXPECT_FALSE(controller.SimpleMove(Vector3f(5, 0, -5)));
    EXPECT_NEAR(PositionOf(controller).x - before.x, 0.0f, 1e-5f);
    // The 7 kept from the previous call: 7 x 0.02 = 0.14. The 5 and -5 passed in leave no trace on
    // either axis.
    EXPECT_NEAR(PositionOf(controller).z - before.z, 0.14f, 1e-5f);
    EXPECT_LT(controller.GetFallingSpeed(), 0.0f);

    // A teleport stops the fall's speed.
    controller.GetGameObject().GetTransform().SetPosition(Vector3f(0, 20, 0));
    EXPECT_EQ(controller.GetFallingSpeed(), 0.0f);
    EXPECT_NEAR(controller.GetController()->getPosition().y, 20.0, 1e-5);
}

TEST_F(CharacterControllerTest, HitsNameTheColliderAndSkipTheControllersOwnChildren)
{
    MakeFloor();
    MakeBox("Wall", Vector3f(3, 1, 0), Vector3f(1, 4, 4));
    CharacterController& controller = MakeController("Walker", Vector3f(0, 1.2f, 0));
    // A collider hanging in front of the controller, on its child.
    GameObject& shield = Make("Shield", {"BoxCollider"}, &controller.GetGameObject().GetTransform());
    // Placed between the controller and the wall, so it would stop the walk early if the
    // controller's own children counted as obstacles.
    shield.GetTransform().SetPosition(Vector3f(1, 1.2f, 0));
    SetSupportedMessages(controller.GetGameObject(), 0);

    const uint8_t flags = controller.Move(Vector3f(2, -0.5f, 0));
    EXPECT_EQ(flags, CharacterController::kCollidedSides | CharacterController::kCollidedBelow);
    // The wall's near face is at 2.5. The capsule's middle stops a radius and a skin short of it,
    // at 1.92.
    EXPECT_NEAR(PositionOf(controller).x, 2.5f - 0.5f - kSkin, 2e-3f);
    // Two hits, the wall and the floor, also mean that the shield was not reported.
    ASSERT_EQ(ControllerHits().size(), 2u);
    const ControllerColliderHit& wall = ControllerHits()[0];
    EXPECT_EQ(wall.m_Controller, &controller);
    EXPECT_EQ(wall.m_Collider->GetGameObject().GetName(), std::string("Wall"));
    EXPECT_NEAR(wall.m_Normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wall.m_Point.x, 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(wall.m_MoveDirection.x, 1.0f);
    // Direction and length belong to the sideways part of the move alone. For the whole motion of
    // (2, -0.5) the length would be about 2.06 and the direction would tilt down.
    EXPECT_FLOAT_EQ(wall.m_MoveLength, 2.0f);
    EXPECT_EQ(wall.m_Push, 0);
    EXPECT_EQ(ControllerHits()[1].m_Collider->GetGameObject().GetName(), std::string("Floor"));
}

TEST_F(CharacterControllerTest, ControllersBlockEachOtherUnlessTheirLayersIgnoreEachOther)
{
    CharacterController& walker = MakeController("Walker", Vector3f(0, 5, 0));
    CharacterController& other = MakeController("Other", Vector3f(3, 5, 0));
    walker.GetGameObject().SetLayer(8);
    other.GetGameObject().SetLayer(9);
    SetSupportedMessages(walker.GetGameObject(), 0);

    EXPECT_EQ(walker.Move(Vector3f(3, 0, 0)), CharacterController::kCollidedSides);
    // Two radii and a single skin separate the middles: 3 - 1 - 0.08 = 1.92.
    EXPECT_NEAR(PositionOf(walker).x, 3.0f - 1.0f - kSkin, 2e-3f);
    ASSERT_EQ(ControllerHits().size(), 1u);
    // The other controller is itself the collider that the hit names.
    EXPECT_EQ(ControllerHits()[0].m_Collider, &other);

    Manager().IgnoreLayerCollision(8, 9, true);
    EXPECT_EQ(walker.Move(Vector3f(3, 0, 0)), 0);
    // Goes on from 1.92 by the full 3 to 4.92, straight through the other controller at 3.
    EXPECT_NEAR(PositionOf(walker).x, 5.0f - kSkin, 2e-3f);
    // The list gathers hits across moves, so an unchanged count means that the second move added
    // none.
    EXPECT_EQ(ControllerHits().size(), 1u);
}

TEST_F(CharacterControllerTest, WalkingIntoATriggerSendsTheTriggerMessagesAtTheNextStep)
{
    GameObject& zone = Make("Zone", {"BoxCollider"});
    Get<BoxCollider>(zone).SetSize(Vector3f(2, 2, 2));
    Get<BoxCollider>(zone).SetIsTrigger(true);
    // The box covers x from 3 to 5, so the move below ends in its middle.
    zone.GetTransform().SetPosition(Vector3f(4, 5, 0));
    SetSupportedMessages(zone, 0);
    CharacterController& controller = MakeController("Walker", Vector3f(0, 5, 0));
    SetSupportedMessages(controller.GetGameObject(), 0);

    // The trigger does not block the capsule.
    EXPECT_EQ(controller.Move(Vector3f(4, 0, 0)), 0);
    EXPECT_NEAR(PositionOf(controller).x, 4.0f, 1e-5f);
    FixedStepPhysics(0.02f);
    std::vector<std::string> messages;
    for (const Received& received : ReceivedMessages())
        messages.push_back(received.m_Receiver + " " + received.m_Message + " " + received.m_Argument);
    // The order is part of the check: the trigger's object hears first, then the controller's,
    // each with the other as its argument.
    EXPECT_EQ(messages, (std::vector<std::string>{"Zone OnTriggerEnter Walker", "Walker OnTriggerEnter Zone"}));
}

// Regression: a rigid body with no solid shape (only a trigger, or no
// collider at all) in the capsule's way crashed the move while it gathered
// what could block it.
TEST_F(CharacterControllerTest, ABodyWithoutASolidShapeNeitherBlocksNorBreaksTheMove)
{
    struct Case
    {
        const char* m_What;
        bool m_TriggerBox; // else no collider at all
        // The rounds leave their objects in the scene, so the second one walks along a lane 10
        // away from the first.
        float m_Z;
    };
    const Case cases[] = {
        {"a body with a trigger box", true, 0.0f},
        {"a body with no collider", false, 10.0f},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.m_What);
        GameObject& body = entry.m_TriggerBox ? Make("Body", {"Rigidbody", "BoxCollider"}) : Make("Body", {"Rigidbody"});
        if (entry.m_TriggerBox)
        {
            Get<BoxCollider>(body).SetSize(Vector3f(2, 2, 2));
            Get<BoxCollider>(body).SetIsTrigger(true);
        }
        Get<Rigidbody>(body).SetUseGravity(false);
        body.GetTransform().SetPosition(Vector3f(2, 5, entry.m_Z));
        CharacterController& controller = MakeController("Walker", Vector3f(0, 5, entry.m_Z));
        // The body sits at x = 2, halfway along the walk, so the full distance with no flags means
        // it was passed through.
        EXPECT_EQ(controller.Move(Vector3f(4, 0, 0)), 0);
        EXPECT_NEAR(PositionOf(controller).x, 4.0f, 1e-5f);
    }
}

TEST_F(CharacterControllerTest, AHandlerThatReleasesTheControllerStopsTheRemainingHits)
{
    MakeFloor();
    MakeBox("Wall", Vector3f(3, 1, 0), Vector3f(1, 4, 4));
    CharacterController& controller = MakeController("Walker", Vector3f(0, 1.2f, 0));
    // Gives the controller flags and a velocity of its own, which the interrupted move further
    // down must leave as they are.
    ASSERT_EQ(controller.Move(Vector3f(0, -0.5f, 0)), CharacterController::kCollidedBelow);
    const Vector3f position = PositionOf(controller);
    const Vector3f velocity = controller.GetVelocity();

    // Turned on only after the landing, so the floor hit of that first move is not in the count.
    SetSupportedMessages(controller.GetGameObject(), 0);
    // Disabling the controller drops its kit controller while Move is still sending hits, so Move
    // has to check after each message whether it may go on.
    OnControllerHit() = [&](const ControllerColliderHit&) { controller.SetEnabled(false); };
    // Wall, then floor: the floor's message never goes out.
    EXPECT_EQ(controller.Move(Vector3f(2, -0.5f, 0)),
              CharacterController::kCollidedSides | CharacterController::kCollidedBelow);
    EXPECT_EQ(ControllerHits().size(), 1u);
    EXPECT_EQ(controller.GetController(), nullptr);
    // The interrupted move returns what it touched but stores nothing: flags, velocity and
    // transform stay those of the move before. Writing them would need the kit controller that has
    // just been released.
    EXPECT_EQ(controller.GetCollisionFlags(), CharacterController::kCollidedBelow);
    EXPECT_EQ(controller.GetVelocity(), velocity);
    EXPECT_EQ(PositionOf(controller), position);
}

TEST_F(CharacterControllerTest, AnimatorRootMotionMovesUnderTheGravityWeight)
{
    CharacterController& controller = MakeController("Walker", Vector3f(0, 5, 0));
    AnimatorMoveRecord record;
    record.m_DeltaPosition = Vector3f(0.1f, 0.5f, 0);
    record.m_TargetRotation = Quaternionf(0, 0.70710677f, 0, 0.70710677f);
    record.m_GravityWeight = 3.0f; // clamped to 1: the root's own rise is dropped
    // The message carries the address of the local record, and the receiver writes m_Handled into
    // it, so the record has to outlive the send.
    controller.GetGameObject().SendMessageAny(
        kOnAnimatorMoveBuiltin, MessageData{kMessageParameterAnimatorMove, reinterpret_cast<uintptr_t>(&record), nullptr});
    EXPECT_EQ(record.m_Handled, 1);
    const float fall = -9.81f * 0.02f;
    EXPECT_FLOAT_EQ(controller.GetFallingSpeed(), fall);
    EXPECT_NEAR(PositionOf(controller).x, 0.1f, 1e-5f);
    // Gravity is added to the speed first, and the new speed then moves the capsule: -0.1962 x
    // 0.02 puts it at about 4.9961. The root's own rise of 0.5 would have given about 5.5.
    EXPECT_NEAR(PositionOf(controller).y, 5.0f + fall * 0.02f, 1e-5f);
    const Quaternionf rotation = controller.GetGameObject().GetTransform().GetRotation();
    EXPECT_NEAR(rotation.y, 0.70710677f, 1e-5f);

    // A disabled controller leaves the record to others.
    AnimatorMoveRecord ignored;
    controller.SetEnabled(false);
    // Called directly, so the check covers the method itself and not whether a disabled component
    // gets the message.
    controller.ApplyAnimatorMove(ignored);
    EXPECT_EQ(ignored.m_Handled, 0);
}

TEST_F(CharacterControllerTest, TheControllerManagerFollowsTheScene)
{
    ASSERT_NE(GetControllerManager(), nullptr);
    EXPECT_EQ(&GetControllerManager()->getScene(), GetPhysicsScene());
    // With nothing in it, an unload rebuilds the scene, and the manager with it.
    PhysicsManager::RecreateSceneIfEmpty();
    ASSERT_NE(GetControllerManager(), nullptr);
    // A manager belongs to one scene, so it has to be compared again after the rebuild.
    EXPECT_EQ(&GetControllerManager()->getScene(), GetPhysicsScene());

    CharacterController& controller = MakeController("Walker", Vector3f(0, 5, 0));
    EXPECT_EQ(GetControllerManager()->getNbControllers(), 1u);
    controller.SetEnabled(false);
    // Disabling takes the controller out of the manager, and enabling makes one again, so a
    // pointer from GetController must not be kept across the change.
    EXPECT_EQ(GetControllerManager()->getNbControllers(), 0u);
    controller.SetEnabled(true);
    ASSERT_NE(controller.GetController(), nullptr);
    EXPECT_EQ(controller.GetController()->getUserData(), &controller);
    // The shape names the component, for the filters and the other controllers' hits.
    EXPECT_EQ(controller.GetShape()->userData, &controller);
    EXPECT_EQ(Collider::FromFilterData(controller.GetShape()->getQueryFilterData()), &controller);
}

// A collider on the controller's own object (a sphere was reported to crash
// the move) neither breaks the move nor blocks it.
TEST_F(CharacterControllerTest, AColliderOnTheControllersOwnObjectNeitherCrashesNorBlocksTheMove)
{
    MakeFloor();
    for (const char* collider : {"SphereCollider", "CapsuleCollider", "BoxCollider"})
    {
        SCOPED_TRACE(collider);
        CharacterController& controller = MakeController("Walker", Vector3f(0, 1.2f, 0));
        EngineString error;
        ASSERT_NE(controller.GetGameObject().AddComponentByName(collider, &error), nullptr) << error.c_str();
        const Vector3f before = PositionOf(controller);
        // Sideways and down in one move: blocking by the added collider would show as a side flag
        // or a short walk, while the floor must still be felt.
        const uint8_t flags = controller.Move(Vector3f(1, -0.5f, 0));
        EXPECT_EQ(flags, CharacterController::kCollidedBelow);
        EXPECT_NEAR(PositionOf(controller).x, before.x + 1.0f, 1e-4f);
        // The next round starts at the same spot, where a leftover controller would block it.
        DestroyGameObjectHierarchy(controller.GetGameObject());
    }
}

// The game's two sphere set-ups in the player's way: a pickup (a kinematic
// body with a solid sphere on the floor) stops a walk into it and lets one
// that passes beside it go on; a shot (a body whose only collider is a
// trigger sphere, which the broad phase keeps on a placeholder shape) is
// walked through. Every step moves, then simulates.
TEST_F(CharacterControllerTest, WalksIntoAndAlongTheGamesSphereBodies)
{
    struct Case
    {
        const char* m_What;
        bool m_Trigger;
        float m_Side; // the sphere's offset across the walk
        float m_EndX;
    };
    // Contact where the foot sphere (centre 0.58 up) is 0.5 + 0.2 + the
    // contact offset from the pickup's centre (0.2 up).
    const float skin = 0.08f;
    // The two centres are 0.58 - 0.2 = 0.38 apart in height and 0.78 apart at contact, which
    // leaves about 0.681 along the floor. The walk ends at about 1.319.
    const float blocked = 2.0f - std::sqrt((0.7f + skin) * (0.7f + skin) - 0.38f * 0.38f);
    // An offset of 0.69 is just over that 0.681, so the second row clears the pickup by less than
    // a hundredth. The free walks cover 60 x 0.1 = 6.
    const Case cases[] = {
        {"into a pickup", false, 0.0f, blocked},
        {"past a pickup", false, 0.69f, 6.0f},
        {"through a shot", true, 0.0f, 6.0f},
    };
    MakeFloor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        GameObject& sphere = Make("Sphere", {"SphereCollider", "Rigidbody"});
        Get<SphereCollider>(sphere).SetRadius(0.2f);
        Get<SphereCollider>(sphere).SetIsTrigger(c.m_Trigger);
        Get<Rigidbody>(sphere).SetUseGravity(false);
        // The pickup is kinematic, so the walk cannot push it away. The shot stays an ordinary
        // body, held in place by having no gravity.
        Get<Rigidbody>(sphere).SetIsKinematic(!c.m_Trigger);
        sphere.GetTransform().SetPosition(Vector3f(2, 0.2f, c.m_Side));
        CharacterController& controller = MakeController("Walker", Vector3f(0, 1.01f, 0));
        // The expected end was computed from this skin, so a changed default fails here and not as
        // a puzzling distance later.
        ASSERT_FLOAT_EQ(controller.GetSkinWidth(), skin);
        SetSupportedMessages(controller.GetGameObject(), 0);
        // Hits from the round before would otherwise still be in the list.
        ControllerHits().clear();
        for (int step = 0; step < 60; ++step)
        {
            // The small push down keeps the capsule on the floor, at the foot height that the
            // contact distance assumes.
            controller.Move(Vector3f(0.1f, -0.05f, 0.0f));
            FixedStepPhysics(0.02f);
        }
        EXPECT_NEAR(PositionOf(controller).x, c.m_EndX, 1e-3f);
        EXPECT_NEAR(PositionOf(controller).z, 0.0f, 1e-4f);
        // The floor adds hits of its own, so the list is searched for the sphere and its size says
        // nothing.
        const bool sphereHit = std::any_of(ControllerHits().begin(), ControllerHits().end(),
                                           [&](const ControllerColliderHit& hit) {
                                               return hit.m_Collider == &Get<SphereCollider>(sphere);
                                           });
        // Only the blocked row ends short of the sphere at x = 2, so the end position also tells
        // whether a hit is expected.
        EXPECT_EQ(sphereHit, c.m_EndX < 2.0f);
        // Clears both objects so that the rounds share nothing but the floor.
        DestroyGameObjectHierarchy(controller.GetGameObject());
        DestroyGameObjectHierarchy(sphere);
    }
}
} // namespace
} // namespace Nuvra::Testing
