// The D6 joint in a stepping scene: what it holds, its limits, collision
// between the joined actors, breaking and its report, and actors released
// under it.

#include "Platform/PhysicsKit/KitJoints.h"
#include "Tests/Platform/PhysicsKit/KitTestFixture.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace Nuvra::PhysicsKit
{
namespace
{
// Keeps a copy of each break report, because the array handed in is read only during the call.
// Reports add up across steps, so the size of the list tells how often a joint was reported.
class BreakRecorder : public EventRecorder
{
public:
    void onConstraintBreak(ConstraintInfo* constraints, uint32_t count) override
    {
        m_Broken.insert(m_Broken.end(), constraints, constraints + count);
    }
    std::vector<ConstraintInfo> m_Broken;
};

// Joints made by a test go into m_Joints and are released in TearDown, so a test must not release
// a listed joint itself.
class KitJointTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Contacts land in this recorder too, so the tests read m_Contacts from m_Breaks as well.
        m_Scene->setSimulationEventCallback(&m_Breaks);
    }
    void TearDown() override
    {
        // The joints go before the base class tears down what they were created from.
        for (D6Joint* joint : m_Joints)
            joint->release();
        KitTest::TearDown();
    }
    // A 1 kg box hanging from a world anchor at (0, 5, 0), the box `arm` to its side.
    D6Joint* Hang(RigidDynamic*& box, float arm, D6Motion rotation)
    {
        box = AddDynamic(BoxGeometry(0.25f, 0.25f, 0.25f), Vec3(arm, 5, 0), 1.0f);
        // Both frames meet at the anchor: the box at (arm, 5, 0) plus its local (-arm, 0, 0) gives
        // (0, 5, 0), so the joint starts without error to correct. The null actor stands for the
        // world.
        D6Joint* joint = D6JointCreate(*m_Physics, box, Transform(Vec3(-arm, 0, 0)), nullptr, Transform(Vec3(0, 5, 0)));
        // Just the rotations are set here. The linear axes keep the motion D6JointCreate gave
        // them.
        for (D6Axis axis : {D6Axis::Twist, D6Axis::Swing1, D6Axis::Swing2})
            joint->setMotion(axis, rotation);
        m_Joints.push_back(joint);
        return joint;
    }
    static float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

    BreakRecorder m_Breaks;
    std::vector<D6Joint*> m_Joints;
};
} // namespace

TEST_F(KitJointTest, PendulumKeepsItsDistanceToTheAnchorAndSwings)
{
    RigidDynamic* box;
    Hang(box, 2.0f, D6Motion::Free);
    // 25 steps are the half second named below, so one step is 1/50 s.
    Step(25);
    const Vec3 p = box->getGlobalPose().p;
    // A box falling freely would be near (2, 3.77), about 2.35 from the anchor and well outside
    // the tolerance.
    EXPECT_NEAR(Length(Vec3(p.x, p.y - 5.0f, p.z)), 2.0f, 0.05f);
    // It swung down, not fell: half a second of free fall is 1.2 m straight down.
    EXPECT_LT(p.y, 4.5f);
    EXPECT_LT(p.x, 1.8f);
}

TEST_F(KitJointTest, LockedJointHoldsTheWeightAndReportsItsForce)
{
    RigidDynamic* box;
    // With an arm of 0 the weight acts through the anchor, so the joint carries a force but hardly
    // any torque.
    D6Joint* joint = Hang(box, 0.0f, D6Motion::Locked);
    joint->setBreakForce(FLT_MAX, FLT_MAX);
    Step(30);
    EXPECT_NEAR(box->getGlobalPose().p.y, 5.0f, 0.01f);
    Vec3 force, torque;
    joint->getForce(force, torque);
    // 1 kg at 9.81 m/s² is the weight the joint has to hold.
    EXPECT_NEAR(Length(force), 9.81f, 0.3f);
    EXPECT_LT(Length(torque), 0.3f);
    EXPECT_TRUE(m_Breaks.m_Broken.empty());
}

TEST_F(KitJointTest, TwistLimitStopsTheRotation)
{
    RigidDynamic* box;
    D6Joint* joint = Hang(box, 0.0f, D6Motion::Locked);
    joint->setMotion(D6Axis::Twist, D6Motion::Limited);
    JointAngularLimitPair twist;
    twist.lower = -0.2f;
    twist.upper = 0.2f;
    joint->setTwistLimit(twist);
    for (int i = 0; i < 40; ++i)
    {
        // The torque is applied again before each step, so the box keeps pressing against the
        // limit instead of swinging back from it.
        box->addTorque(Vec3(2, 0, 0));
        Step();
    }
    // The angle about x from the rotation's quaternion.
    const Quat q = box->getGlobalPose().q;
    // A turn by a about x has q.x = sin(a / 2) and q.w = cos(a / 2). At the limit of 0.2 these are
    // about 0.0998 and 0.995, which gives 0.2 back.
    const float angle = 2.0f * std::atan2(q.x, q.w);
    // The lower bound shows that the box did turn, the upper one that the limit held it, with 0.05
    // of give for the solver.
    EXPECT_GT(angle, 0.15f);
    EXPECT_LT(angle, 0.25f);
    // The settings read back as written.
    EXPECT_FLOAT_EQ(joint->getTwistLimit().upper, 0.2f);
    EXPECT_EQ(joint->getMotion(D6Axis::Swing1), D6Motion::Locked);
}

TEST_F(KitJointTest, JointBrokenByTheWeightIsReportedOnceAndLetsGo)
{
    RigidDynamic* box;
    D6Joint* joint = Hang(box, 0.0f, D6Motion::Locked);
    int owner = 0;
    joint->userData = &owner;
    // 5 is below the weight of 9.81, so the hanging box alone breaks the joint.
    joint->setBreakForce(5.0f, FLT_MAX);
    Step(10);
    // Exactly one entry after ten steps: a joint that stays broken is not reported again.
    ASSERT_EQ(m_Breaks.m_Broken.size(), 1u);
    EXPECT_EQ(m_Breaks.m_Broken[0].joint, joint);
    EXPECT_EQ(m_Breaks.m_Broken[0].externalReference, &owner);
    EXPECT_NE(joint->getConstraintFlags() & kConstraintBroken, 0);
    Vec3 force, torque;
    joint->getForce(force, torque);
    // The force that broke the joint can still be read afterwards.
    EXPECT_GT(Length(force), 5.0f);
    // Broken, the box falls.
    EXPECT_LT(box->getGlobalPose().p.y, 4.9f);
    // The broken flag is the kit's own.
    joint->setConstraintFlag(kConstraintBroken, false);
    EXPECT_NE(joint->getConstraintFlags() & kConstraintBroken, 0);
}

TEST_F(KitJointTest, CollisionBetweenJoinedActorsFollowsTheFlag)
{
    for (bool collide : {false, true})
    {
        RigidDynamic* a = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0, 5, 0));
        RigidDynamic* b = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0.8f, 5, 0));
        // The frames coincide at x = 0.4, so the joint is content while the unit boxes, 0.8 apart,
        // overlap by 0.2. Contact then depends on the flag alone.
        D6Joint* joint = D6JointCreate(*m_Physics, a, Transform(Vec3(0.4f, 0, 0)), b, Transform(Vec3(-0.4f, 0, 0)));
        m_Joints.push_back(joint);
        joint->setConstraintFlag(kConstraintCollisionEnabled, collide);
        m_Breaks.m_Contacts.clear();
        Step(2);
        bool touched = false;
        // The pair may be reported in either order, so both places are compared with both actors.
        for (const auto& contact : m_Breaks.m_Contacts)
            touched = touched || ((contact.header.actors[0] == a || contact.header.actors[1] == a) &&
                                  (contact.header.actors[0] == b || contact.header.actors[1] == b));
        EXPECT_EQ(touched, collide);
        // The next pair stands in the same place, so this one has to leave the scene first.
        m_Scene->removeActor(*a);
        m_Scene->removeActor(*b);
    }
}

TEST_F(KitJointTest, ActorReleasedUnderAJointLeavesItOnTheWorld)
{
    RigidDynamic* box;
    D6Joint* joint = Hang(box, 0.0f, D6Motion::Locked);
    Step();
    box->release();
    // The box is gone, so the fixture's list must not keep its pointer.
    m_Actors.clear();
    // Both start out non-null, so the nulls below prove that getActors wrote them.
    RigidActor* actor0 = box;
    RigidActor* actor1 = box;
    joint->getActors(actor0, actor1);
    EXPECT_EQ(actor0, nullptr);
    EXPECT_EQ(actor1, nullptr);
    // The scene must still step with the joint left behind.
    Step();
    // Refused arguments.
    EXPECT_EQ(D6JointCreate(*m_Physics, nullptr, Transform(), nullptr, Transform()), nullptr);
    EXPECT_TRUE(HasError(kErrorInvalidParameter));
}
} // namespace Nuvra::PhysicsKit
