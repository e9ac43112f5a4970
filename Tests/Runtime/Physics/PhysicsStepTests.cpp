// The fixed step: trigger and collision messages as scripts receive them,
// the write-back of simulated poses, interpolation and extrapolation
// between steps, and the deferred collider errors.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>

namespace Nuvra::Testing
{
namespace
{
// These bits go to SetSupportedMessages, which stores them as an object's message mask. A mask of
// 0 does not silence an object: the tests below still expect enter and exit messages with it. What
// the trigger tests vary is whether a pair is tracked for stay messages.
constexpr uint32_t kCollisionStayBit = 0x1;
constexpr uint32_t kCollisionEnterExitBit = 0x2;
constexpr uint32_t kTriggerStayBit = 0x200;

class PhysicsStepTest : public PhysicsTest
{
protected:
    // A static trigger box of size 2 at the origin.
    GameObject& MakeZone()
    {
        GameObject& zone = Make("Zone", {"BoxCollider"});
        Get<BoxCollider>(zone).SetSize(Vector3f(2, 2, 2));
        Get<BoxCollider>(zone).SetIsTrigger(true);
        // Even a mask of 0 matters here, because the call adds the component whose handlers record
        // messages. Without it the zone would never show up as a receiver in Messages().
        SetSupportedMessages(zone, 0);
        return zone;
    }
    // A weightless body with a unit box at position.
    GameObject& MakeCrate(const Vector3f& position)
    {
        GameObject& crate = Make("Crate", {});
        // The position is set before the body and collider are added, so both are added to an
        // object already in its final place.
        crate.GetTransform().SetPosition(position);
        EngineString error;
        crate.AddComponentByName("Rigidbody", &error);
        crate.AddComponentByName("BoxCollider", &error);
        Get<Rigidbody>(crate).SetUseGravity(false);
        SetSupportedMessages(crate, 0);
        return crate;
    }
    // Drains the shared log, so each call returns only what arrived since the last one. A trigger
    // reads "Zone OnTriggerEnter Crate"; a collision has no argument and reads "Crate
    // OnCollisionEnter side 1". The record pointers are dropped with the log, so tests that need
    // them must read them first.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (const Received& r : ReceivedMessages())
            out.push_back(r.m_Receiver + " " + r.m_Message + (r.m_Argument.empty() ? "" : " " + r.m_Argument) +
                          (r.m_Side >= 0 ? " side " + std::to_string(r.m_Side) : ""));
        ReceivedMessages().clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsStepTest, ATriggerWithoutStayHandlersGetsEnterAndExitOnce)
{
    GameObject& zone = MakeZone();
    MakeCrate(Vector3f(0, 0, 0));
    FixedStepPhysics(0.02f);
    EXPECT_EQ(Messages(), (Lines{"Zone OnTriggerEnter Crate", "Crate OnTriggerEnter Zone"}));
    // With no stay handler on either object the pair is kept only in the enter/exit set, and the
    // stay set remains empty.
    EXPECT_EQ(Manager().GetStayTriggerPairs().size(), 0u);
    EXPECT_EQ(Manager().GetEntryExitTriggerPairs().size(), 1u);

    FixedStepPhysics(0.02f);
    FixedStepPhysics(0.02f);
    EXPECT_EQ(Messages(), Lines{});

    // Moving the zone's transform is enough to end the overlap; the next step has to notice it and
    // report the exit to both objects.
    zone.GetTransform().SetPosition(Vector3f(50, 0, 0));
    FixedStepPhysics(0.02f);
    EXPECT_EQ(Messages(), (Lines{"Zone OnTriggerExit Crate", "Crate OnTriggerExit Zone"}));
    EXPECT_TRUE(Manager().GetEntryExitTriggerPairs().empty());
    EXPECT_TRUE(Manager().GetEntryExitRemovals().empty());
}

TEST_F(PhysicsStepTest, AStayHandlerAddedDuringTheOverlapStartsStayMessagesNextStep)
{
    GameObject& zone = MakeZone();
    MakeCrate(Vector3f(0, 0, 0));
    FixedStepPhysics(0.02f);
    Messages();

    // A stay bit on one object is enough: both sides of the pair then get the message, though the
    // crate's mask is still 0.
    SetSupportedMessages(zone, kTriggerStayBit);
    FixedStepPhysics(0.02f);
    EXPECT_EQ(Messages(), (Lines{"Zone OnTriggerStay Crate", "Crate OnTriggerStay Zone"}));
    FixedStepPhysics(0.02f);
    // Two messages are one per side, so the pair is not reported twice after moving to stay
    // tracking.
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(PhysicsStepTest, DisablingTheOtherColliderDuringAnOverlapSendsNoExitAndDropsThePair)
{
    MakeZone();
    GameObject& crate = MakeCrate(Vector3f(0, 0, 0));
    SetSupportedMessages(crate, kTriggerStayBit);
    // A pair found with a stay handler present gets its first stay in the same step.
    FixedStepPhysics(0.02f);
    EXPECT_EQ(Messages(), (Lines{"Zone OnTriggerEnter Crate", "Crate OnTriggerEnter Zone", "Zone OnTriggerStay Crate",
                                 "Crate OnTriggerStay Zone"}));
    ASSERT_EQ(Manager().GetStayTriggerPairs().size(), 1u);

    Get<BoxCollider>(crate).SetEnabled(false);
    FixedStepPhysics(0.02f);
    // The second step shows that the exit is not merely delayed by one step.
    FixedStepPhysics(0.02f);
    EXPECT_EQ(Messages(), Lines{});
    EXPECT_TRUE(Manager().GetStayTriggerPairs().empty());
    EXPECT_TRUE(Manager().GetEntryExitTriggerPairs().empty());
}

TEST_F(PhysicsStepTest, ABodyLandingOnStaticGroundReportsNoBodyAndZeroVelocityForTheGround)
{
    GameObject& ground = Make("Ground", {"BoxCollider"});
    Get<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    SetSupportedMessages(ground, 0);
    // The ground's top is at y = 0.5 and the crate's bottom at 0.99 - 0.5 = 0.49, so they overlap
    // by 0.01 from the start and contact comes within a few steps.
    GameObject& crate = MakeCrate(Vector3f(0, 0.99f, 0));
    Get<Rigidbody>(crate).SetUseGravity(true);
    SetSupportedMessages(crate, kCollisionStayBit | kCollisionEnterExitBit);

    // Ground and body may be kit actor 0 or 1; find each side by its collider.
    bool entered = false;
    // The log is not drained in this loop, since Messages() would discard the records. They are
    // read straight after the step that produced them, and both enter messages, one per side, go
    // through the checks.
    for (int step = 0; step < 10 && !entered; ++step)
    {
        FixedStepPhysics(0.02f);
        for (const Received& r : ReceivedMessages())
        {
            if (r.m_Message != "OnCollisionEnter")
                continue;
            entered = true;
            const auto& record = *static_cast<const CollisionRecord*>(r.m_Record);
            const int groundSide = record.m_Collider[0] == &Get<BoxCollider>(ground) ? 0 : 1;
            EXPECT_EQ(record.m_Collider[1 - groundSide], &Get<BoxCollider>(crate));
            EXPECT_EQ(record.m_Rigidbody[groundSide], nullptr);
            EXPECT_EQ(record.m_Rigidbody[1 - groundSide], &Get<Rigidbody>(crate));
            const Vector3f bodyVelocity = FromKit(Get<Rigidbody>(crate).GetActor()->getLinearVelocity());
            // The relative velocity is side 0's minus side 1's, and the ground contributes zero.
            // If the body is side 1 and moves at y = -0.2, the expected value is 0 - (-0.2) =
            // +0.2; as side 0 it would be -0.2.
            const float sign = groundSide == 0 ? -1.0f : 1.0f;
            EXPECT_NEAR(record.m_RelativeVelocity.y, sign * bodyVelocity.y, 1e-5f);
        }
    }
    ASSERT_TRUE(entered);
    // Each record goes to side 0, then side 1; enter before stay.
    const Lines lines = Messages();
    // More than two lines are allowed because stay messages may follow the enters within the same
    // step.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("OnCollisionEnter"), std::string::npos);
    EXPECT_NE(lines[0].find("side 0"), std::string::npos);
    EXPECT_NE(lines[1].find("OnCollisionEnter"), std::string::npos);
    EXPECT_NE(lines[1].find("side 1"), std::string::npos);
    FixedStepPhysics(0.02f);
    for (const std::string& line : Messages())
        EXPECT_NE(line.find("OnCollisionStay"), std::string::npos) << line;
}

TEST_F(PhysicsStepTest, TheStepWritesSimulatedPosesBackAndCountsSimulatedTime)
{
    GameObject& crate = MakeCrate(Vector3f(0, 10, 0));
    Get<Rigidbody>(crate).SetVelocity(Vector3f(1, 0, 0));
    GameObject& child = Make("Child", {}, &crate.GetTransform());
    // The child has no body of its own, so its x can change only through its parent's written-back
    // pose: 1 unit/s over two steps of 0.02 s gives 0.04.
    child.GetTransform().SetPosition(Vector3f(0, 12, 0));
    FixedStepPhysics(0.02f);
    FixedStepPhysics(0.02f);
    EXPECT_NEAR(crate.GetTransform().GetPosition().x, 0.04f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().GetPosition().x, 0.04f, 1e-4f);
    // The float step is widened before doubling, because 0.02f is not the double 0.02 and the
    // difference exceeds what EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(Manager().GetSimulatedTime(), 2.0 * static_cast<double>(0.02f));
    EXPECT_TRUE(Manager().GetTransformNotification());
}

TEST_F(PhysicsStepTest, TheWriteBackLeavesSleepingBodiesAlone)
{
    GameObject& crate = MakeCrate(Vector3f(0, 0, 0));
    Get<Rigidbody>(crate).GetActor()->putToSleep();
    // Moves the transform but not the body, so the two disagree on purpose: 5 against 0. A
    // write-back that touched this sleeping body would pull the transform back to 0.
    crate.GetTransform().SetPositionAndRotationSilently(Vector3f(5, 0, 0), Quaternionf::Identity());
    FixedStepPhysics(0.02f);
    EXPECT_EQ(crate.GetTransform().GetPosition().x, 5.0f);
    EXPECT_EQ(Get<Rigidbody>(crate).GetPosition().x, 0.0f);
}

TEST_F(PhysicsStepTest, InterpolationDrawsTheBodyBetweenItsLastTwoSimulatedPoses)
{
    GameObject& crate = MakeCrate(Vector3f(0, 0, 0));
    Rigidbody& body = Get<Rigidbody>(crate);
    body.SetInterpolation(1);
    body.SetVelocity(Vector3f(1, 0, 0));

    // A new node is a teleport: not drawn until a step has run.
    InterpolateRigidbodies(0.005, 0.02f);
    EXPECT_EQ(crate.GetTransform().GetPosition().x, 0.0f);

    // After an hour of play too: the time difference is taken in double.
    for (double start : {0.0, 3600.0})
    {
        // Near 3600 a float can only step by about 0.00024, which would visibly distort an offset
        // of 0.005.
        Manager().SetSimulatedTime(start);
        const float before = FromKit(body.GetActor()->getGlobalPose().p).x;
        FixedStepPhysics(0.02f);
        const float after = FromKit(body.GetActor()->getGlobalPose().p).x;
        // Guards the next check: if the body had not moved its 0.02, every interpolated position
        // would look right.
        ASSERT_GT(after - before, 0.019f);
        // 0.005 into a step of 0.02 is a fraction of 0.25, so a body that went from 0 to 0.02 is
        // drawn at 0.005. Drawing therefore runs behind the simulation, never ahead of it.
        InterpolateRigidbodies(Manager().GetSimulatedTime() + 0.005, 0.02f);
        EXPECT_NEAR(crate.GetTransform().GetPosition().x, before + 0.25f * (after - before), 1e-4f) << start;

        RestoreSimulatedPoses();
        // Compared exactly, since the drawn position must leave no trace in the simulated pose.
        EXPECT_EQ(crate.GetTransform().GetPosition().x, after);
    }
}

TEST_F(PhysicsStepTest, ExtrapolationMovesByVelocityAndAngularVelocity)
{
    GameObject& crate = MakeCrate(Vector3f(0, 0, 0));
    Rigidbody& body = Get<Rigidbody>(crate);
    body.SetInterpolation(2);
    // Without drag the spin stays at 3 rad/s, the rate used in the expected angle below.
    body.SetAngularDrag(0.0f);
    body.SetVelocity(Vector3f(0, 0, 2));
    body.SetAngularVelocity(Vector3f(0, 3, 0));
    FixedStepPhysics(0.02f);
    const PhysicsKit::Transform pose = body.GetActor()->getGlobalPose();
    const double now = Manager().GetSimulatedTime() + 0.01;
    InterpolateRigidbodies(now, 0.02f);
    // One step brings z to 0.04, and 0.01 s more at 2 units/s gives 0.06.
    EXPECT_NEAR(crate.GetTransform().GetPosition().z, pose.p.z + 2.0f * 0.01f, 1e-4f);
    // Rotation about y by angle a has y = sin(a / 2).
    const float angle = 2.0f * std::asin(FromKit(pose.q).y) + 3.0f * 0.01f;
    // The step turns the body by 0.06 rad and extrapolation adds 0.03, so y should be sin(0.045),
    // about 0.045.
    EXPECT_NEAR(crate.GetTransform().GetRotation().y, std::sin(angle / 2.0f), 1e-4f);
}

TEST_F(PhysicsStepTest, DeferredColliderErrorsAreLoggedOnceWithTheHierarchyEvenWithoutTheKit)
{
    GameObject& parent = Make("Rock", {});
    GameObject& child = Make("Chip", {"BoxCollider"}, &parent.GetTransform());
    Manager().AddDeferredColliderError("Refused.", Get<BoxCollider>(child));
    // With the scene gone the steps cannot simulate, yet the queued error must still be logged.
    // The second step shows that the queue was emptied by the first.
    PhysicsManager::ReleaseScene();
    LogCapture log;
    FixedStepPhysics(0.02f);
    FixedStepPhysics(0.02f);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Refused. Scene hierarchy path \"Rock/Chip\"");
    // The entry points at the GameObject, not at the collider that was passed in.
    EXPECT_EQ(entries[0].m_InstanceID, child.GetInstanceID());
    EXPECT_TRUE(Manager().GetDeferredColliderErrors().empty());
    // Puts a scene back before TearDown destroys the objects and cleans up the manager class.
    PhysicsManager::CreateScene(false);
}
} // namespace
} // namespace Nuvra::Testing
