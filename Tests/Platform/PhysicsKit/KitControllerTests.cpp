// The character controller against built scenes: steps, ramps, walls,
// floors, ceilings and other controllers.

#include "Platform/PhysicsKit/Controller/KitController.h"
#include "Tests/Platform/PhysicsKit/KitTestFixture.h"

#include <cmath>
#include <limits>

namespace Nuvra::PhysicsKit
{
namespace
{
constexpr float kRadius = 0.5f;
constexpr float kCylinder = 1.0f;
constexpr float kSkin = 0.05f;
constexpr float kStepOffset = 0.3f;
// The slope limit is a cosine: a surface is walkable while the upward part of its normal is at
// least this. A 30 degree ramp has 0.866 and passes, a 60 degree one has 0.5 and does not.
constexpr float kCos45 = 0.70710677f;
// Where a capsule resting on the ground at y = 0 has its centre.
constexpr double kRestingCentre = kSkin + kRadius + 0.5 * kCylinder;

// Collects hits over all moves until a test clears it, so counts after a second move include those
// of the first.
class HitLog : public UserControllerHitReport
{
public:
    void onShapeHit(const ControllerShapeHit& hit) override { m_Shapes.push_back(hit); }
    void onControllerHit(const ControllersHit& hit) override { m_Controllers.push_back(hit); }
    std::vector<ControllerShapeHit> m_Shapes;
    std::vector<ControllersHit> m_Controllers;
};

// Gives one answer for every pair: true lets the controllers block each other, false lets them
// pass. The count shows whether it was asked at all.
class AnswerFilter : public ControllerFilterCallback
{
public:
    bool filter(const CapsuleController&, const CapsuleController&) override
    {
        ++m_Calls;
        return m_Answer;
    }
    bool m_Answer = true;
    int m_Calls = 0;
};

// Lets every shape through but the one named.
class SkipShape : public QueryFilterCallback
{
public:
    QueryHitType preFilter(const FilterData&, const Shape* shape, const RigidActor*, uint16_t&) override
    {
        // Compared by address, so only that one shape is passed through, not others of equal form.
        return shape == m_Skip ? QueryHitType::None : QueryHitType::Block;
    }
    QueryHitType postFilter(const FilterData&, const LocationHit&) override { return QueryHitType::Block; }
    const Shape* m_Skip = nullptr;
};

// The angle is in radians and the axis must have unit length, or the quaternion has not. A quarter
// turn about y gives (0, 0.707, 0, 0.707).
Quat AxisAngle(const Vec3& axis, float angle)
{
    const float s = std::sin(0.5f * angle);
    return Quat(axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle));
}

// Adds a controller manager to the base fixture's scene; it has to be created after that scene and
// released before it.
class KitController : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        m_Manager = createControllerManager(*m_Scene);
        ASSERT_NE(m_Manager, nullptr);
    }
    void TearDown() override
    {
        // Controllers' actors are the manager's; they go before the scene.
        m_Manager->release();
        KitTest::TearDown();
    }

    // A valid descriptor that tests then alter one field at a time. The position is the capsule's
    // centre, not its foot.
    CapsuleControllerDesc Desc(double x, double y, double z)
    {
        CapsuleControllerDesc desc;
        desc.position = ExtendedVec3(x, y, z);
        desc.radius = kRadius;
        desc.height = kCylinder;
        desc.contactOffset = kSkin;
        desc.stepOffset = kStepOffset;
        desc.slopeLimit = kCos45;
        desc.material = m_Material;
        desc.reportCallback = &m_Hits;
        return desc;
    }
    // The default height stands the controller on a floor at y = 0 with just the skin between
    // them.
    CapsuleController* Create(double x, double y = kRestingCentre, double z = 0.0)
    {
        CapsuleController* controller = m_Manager->createController(Desc(x, y, z));
        EXPECT_NE(controller, nullptr);
        return controller;
    }
    // A fresh scene inside one test.
    void Reset()
    {
        TearDown();
        // These pointers belong to the scene just torn down, and so do the ones in the hit log.
        // Controllers created before a Reset must not be used after it.
        m_Actors.clear();
        // Assigned in place, so the log keeps the address that Desc hands to new controllers.
        // m_Filters is not reset.
        m_Hits = HitLog();
        SetUp();
    }
    // The sizes are half extents: 0.5 up from a centre at -0.5 puts the top at y = 0.
    void AddFloor() { AddStatic(BoxGeometry(30.0f, 0.5f, 30.0f), Vec3(0, -0.5f, 0)); }
    // A ramp rising along +x at the angle, its surface meeting y = 0 at x0.
    void AddRamp(float degrees, float x0)
    {
        // The centre lies half a length up the slope from (x0, 0) and half a thickness below the
        // surface. For 30 degrees and x0 = 1 that is x = 1 + 3.464 + 0.25 = 4.714 and y = 2 -
        // 0.433 = 1.567.
        const float a = degrees * 3.14159265f / 180.0f;
        const float hx = 4.0f, hy = 0.5f;
        RigidStatic* ramp = m_Physics->createRigidStatic(
            Transform(Vec3(x0 + hx * std::cos(a) + hy * std::sin(a), hx * std::sin(a) - hy * std::cos(a), 0.0f),
                      AxisAngle(Vec3(0, 0, 1), a)));
        ramp->createShape(BoxGeometry(hx, hy, 3.0f), *m_Material);
        m_Scene->addActor(*ramp);
        m_Actors.push_back(ramp);
    }
    // Walks the controller along +x with a little gravity; the last flags.
    uint8_t Walk(CapsuleController& controller, int moves, float step = 0.1f)
    {
        // Only the last move's flags are returned, so tests see the state at the end of the walk.
        // The small downward part keeps the floor in contact, which is why a walk on the ground
        // reports Down.
        uint8_t flags = 0;
        for (int i = 0; i < moves; ++i)
            flags = controller.move(Vec3(step, -0.02f, 0.0f), 0.001f, 0.02f, m_Filters);
        return flags;
    }
    static double Foot(const CapsuleController& controller) { return controller.getFootPosition().y; }

    ControllerManager* m_Manager = nullptr;
    HitLog m_Hits;
    ControllerFilters m_Filters;
};

TEST_F(KitController, ClimbsStepsUpToTheStepOffsetAndStopsAtHigherOnes)
{
    struct Case
    {
        float height;
        bool climbs;
    };
    // 0.3 equals the step offset, so the limit itself still has to be climbed.
    for (const Case& c : {Case{0.2f, true}, Case{kStepOffset, true}, Case{0.4f, false}, Case{0.8f, false}})
    {
        SCOPED_TRACE(c.height);
        Reset();
        AddFloor();
        // The step's face is at x = 2.
        AddStatic(BoxGeometry(2.0f, 0.5f * c.height, 2.0f), Vec3(4.0f, 0.5f * c.height, 0.0f));
        CapsuleController* controller = Create(0.0);
        // 40 moves of 0.1 ask for 4 along x, which ends over the middle of the step.
        const uint8_t flags = Walk(*controller, 40);
        if (c.climbs)
        {
            EXPECT_NEAR(Foot(*controller), c.height, 2e-3);
            // Climbing must not cost any of the forward motion.
            EXPECT_NEAR(controller->getPosition().x, 4.0, 1e-3);
            EXPECT_EQ(flags, kControllerCollisionDown);
        }
        else
        {
            // The centre has to stop between 1.448 and 1.5: the skin may be partly used up on the
            // edge of a low step, but the capsule itself stays short of the face.
            EXPECT_NEAR(Foot(*controller), 0.0, 2e-3);
            // Against the face, or the edge of a low step a little later.
            EXPECT_GT(controller->getPosition().x, 2.0 - kRadius - kSkin - 2e-3);
            EXPECT_LT(controller->getPosition().x, 2.0 - kRadius);
            // Both flags come from one move: the step stops the forward part, the floor the
            // downward part.
            EXPECT_EQ(flags, kControllerCollisionSides | kControllerCollisionDown);
        }
    }
}

TEST_F(KitController, WalksUpWalkableRampsAndIsRefusedOnSteepOnes)
{
    AddFloor();
    AddRamp(30.0f, 1.0f);
    CapsuleController* walker = Create(0.0);
    uint8_t flags = Walk(*walker, 25);
    // 1.5 along the 30 degree ramp: about 0.87 up.
    EXPECT_GT(Foot(*walker), 0.75);
    // 25 moves of 0.1 arrive in full along x; the height is gained on top of them, not taken out
    // of the step.
    EXPECT_NEAR(walker->getPosition().x, 2.5, 1e-3);
    EXPECT_EQ(flags, kControllerCollisionDown);

    Reset();
    AddFloor();
    AddRamp(60.0f, 1.0f);
    CapsuleController* blocked = Create(0.0);
    flags = Walk(*blocked, 25);
    EXPECT_NEAR(Foot(*blocked), 0.0, 2e-3);
    // The ramp begins at x = 1, so the centre never gets above it.
    EXPECT_LT(blocked->getPosition().x, 1.0);
    EXPECT_EQ(flags, kControllerCollisionSides | kControllerCollisionDown);
}

TEST_F(KitController, SlidesAlongAWallKeepingTheTangentialMotion)
{
    // A wall turned 45 degrees about y: its face towards -x has the normal (-1, 0, 1) / sqrt 2.
    RigidStatic* wall = m_Physics->createRigidStatic(Transform(Vec3(3, 1, 0), AxisAngle(Vec3(0, 1, 0), 0.78539816f)));
    wall->createShape(BoxGeometry(0.5f, 3.0f, 8.0f), *m_Material);
    m_Scene->addActor(*wall);
    m_Actors.push_back(wall);
    // There is no floor and the moves have no downward part, so the only contact can be the wall.
    CapsuleController* controller = Create(0.0, 1.0);
    // Brings the controller up to the wall. The log is cleared afterwards so that only the sliding
    // move is examined.
    ASSERT_EQ(controller->move(Vec3(3, 0, 0), 0.001f, 0.0f, m_Filters), kControllerCollisionSides);

    const ExtendedVec3 before = controller->getPosition();
    m_Hits.m_Shapes.clear();
    EXPECT_EQ(controller->move(Vec3(1, 0, 0), 0.001f, 0.0f, m_Filters), kControllerCollisionSides);
    const ExtendedVec3 after = controller->getPosition();
    // Taking the part along the normal out of (1, 0, 0) leaves (0.5, 0, 0.5), so x and z change by
    // the same amount.
    EXPECT_NEAR(after.x - before.x, 0.5, 2e-3);
    EXPECT_NEAR(after.y - before.y, 0.0, 1e-4);
    EXPECT_NEAR(after.z - before.z, 0.5, 2e-3);
    ASSERT_EQ(m_Hits.m_Shapes.size(), 1u);
    const ControllerShapeHit& hit = m_Hits.m_Shapes[0];
    EXPECT_EQ(hit.controller, controller);
    EXPECT_EQ(hit.actor, wall);
    EXPECT_EQ(hit.shape, FirstShape(*wall));
    EXPECT_NEAR(hit.worldNormal.x, -0.70710677f, 1e-3f);
    EXPECT_NEAR(hit.worldNormal.z, 0.70710677f, 1e-3f);
    // The report carries the motion as asked for, 1 along +x, not the 0.707 slid along the wall.
    EXPECT_FLOAT_EQ(hit.dir.x, 1.0f);
    EXPECT_FLOAT_EQ(hit.length, 1.0f);
}

TEST_F(KitController, LandsOnAFloorAndStopsUnderACeiling)
{
    AddFloor();
    RigidStatic* ceiling = AddStatic(BoxGeometry(5.0f, 0.5f, 5.0f), Vec3(0, 4.5f, 0));
    CapsuleController* controller = Create(0.0, 2.5);

    // Asks for more than the distance to the floor: from 2.5 the centre comes to rest at about
    // 1.05.
    EXPECT_EQ(controller->move(Vec3(0, -5, 0), 0.001f, 0.0f, m_Filters), kControllerCollisionDown);
    EXPECT_NEAR(Foot(*controller), 0.0, 2e-4);
    ASSERT_EQ(m_Hits.m_Shapes.size(), 1u);
    EXPECT_NEAR(m_Hits.m_Shapes[0].worldNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(m_Hits.m_Shapes[0].worldPos.y, 0.0, 1e-3);
    EXPECT_FLOAT_EQ(m_Hits.m_Shapes[0].dir.y, -1.0f);

    EXPECT_EQ(controller->move(Vec3(0, 5, 0), 0.001f, 0.0f, m_Filters), kControllerCollisionUp);
    // The head stops the skin below the ceiling's underside at y = 4.
    EXPECT_NEAR(controller->getPosition().y + 0.5 * kCylinder + kRadius, 4.0 - kSkin, 2e-4);
    // The log was not cleared, so the floor is entry 0 and the ceiling entry 1.
    ASSERT_EQ(m_Hits.m_Shapes.size(), 2u);
    EXPECT_EQ(m_Hits.m_Shapes[1].actor, ceiling);

    // Walking under a ceiling lower than the lift is no ceiling hit.
    EXPECT_EQ(controller->move(Vec3(0.2f, 0, 0), 0.001f, 0.0f, m_Filters), 0);
}

TEST_F(KitController, MovesShorterThanTheMinimumOrNotFiniteDoNothing)
{
    AddFloor();
    CapsuleController* controller = Create(0.0, 2.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first is about 0.0007 long, under the minimum of 0.001; the other two are not finite.
    const Vec3 moves[] = {Vec3(0.0005f, -0.0005f, 0), Vec3(nan, 0, 0), Vec3(0, -std::numeric_limits<float>::infinity(), 0)};
    for (const Vec3& move : moves)
    {
        // Positions are compared exactly, because a refused move must not write even a rounded
        // value back.
        EXPECT_EQ(controller->move(move, 0.001f, 0.0f, m_Filters), 0);
        EXPECT_EQ(controller->getPosition().x, 0.0);
        EXPECT_EQ(controller->getPosition().y, 2.0);
    }
    EXPECT_TRUE(m_Hits.m_Shapes.empty());
    EXPECT_TRUE(HasError(kErrorInvalidParameter));
    // The actor in the scene has to stay where the controller is.
    EXPECT_EQ(controller->getActor()->getGlobalPose().p.y, 2.0f);

    // A minimum that is not a number is no minimum.
    EXPECT_EQ(controller->move(Vec3(0.0005f, 0, 0), nan, 0.0f, m_Filters), 0);
    // The same 0.0005 that fell under the minimum of 0.001 above is now carried out.
    EXPECT_NEAR(controller->getPosition().x, 0.0005, 1e-6);
}

TEST_F(KitController, ControllersBlockEachOtherUnlessTheFilterLetsThemPass)
{
    CapsuleController* mover = Create(0.0, 1.0);
    CapsuleController* other = Create(3.0, 1.0);
    AnswerFilter filter;
    // The filters keep the address, so the filter has to outlive the moves made below.
    m_Filters.cctFilterCallback = &filter;

    EXPECT_EQ(mover->move(Vec3(4, 0, 0), 0.001f, 0.0f, m_Filters), kControllerCollisionSides);
    // Two radii and the skin apart.
    EXPECT_NEAR(mover->getPosition().x, 3.0 - 2 * kRadius - kSkin, 2e-3);
    ASSERT_EQ(m_Hits.m_Controllers.size(), 1u);
    EXPECT_EQ(m_Hits.m_Controllers[0].controller, mover);
    EXPECT_EQ(m_Hits.m_Controllers[0].other, other);
    // Another controller is reported through onControllerHit only, even though its actor has a
    // capsule shape in the scene too.
    EXPECT_TRUE(m_Hits.m_Shapes.empty());
    EXPECT_GT(filter.m_Calls, 0);

    filter.m_Answer = false;
    EXPECT_EQ(mover->move(Vec3(4, 0, 0), 0.001f, 0.0f, m_Filters), 0);
    // Starts from 1.95, where the first move stopped, and covers the whole 4 to 5.95, straight
    // through the other controller at x = 3.
    EXPECT_NEAR(mover->getPosition().x, 7.0 - 2 * kRadius - kSkin, 2e-3);
    EXPECT_EQ(m_Hits.m_Controllers.size(), 1u);
}

TEST_F(KitController, PreFilteredShapesAndTriggersDoNotBlock)
{
    RigidStatic* wall = AddStatic(BoxGeometry(0.5f, 3.0f, 3.0f), Vec3(3, 1, 0));
    // Visible to scene queries, yet as a trigger it must not stop the controller.
    AddStatic(BoxGeometry(0.5f, 3.0f, 3.0f), Vec3(6, 1, 0), kShapeTrigger | kShapeSceneQuery);
    CapsuleController* controller = Create(0.0, 1.0);
    SkipShape skip;
    skip.m_Skip = FirstShape(*wall);
    m_Filters.filterCallback = &skip;
    // Asks to go through the wall, from 2.5 to 3.5, and the trigger, from 5.5 to 6.5.
    EXPECT_EQ(controller->move(Vec3(8, 0, 0), 0.001f, 0.0f, m_Filters), 0);
    EXPECT_NEAR(controller->getPosition().x, 8.0, 1e-6);

    // Without the pre-filter flag the callback is not asked.
    m_Filters.filterFlags = kQueryStatic | kQueryDynamic;
    // The callback is still set, but now the wall counts. Coming back from x = 8 the controller
    // passes the trigger and stops at 3.5 + 0.5 + 0.05 = 4.05.
    EXPECT_EQ(controller->move(Vec3(-8, 0, 0), 0.001f, 0.0f, m_Filters), kControllerCollisionSides);
    EXPECT_NEAR(controller->getPosition().x, 3.5 + kRadius + kSkin, 2e-3);
}

TEST_F(KitController, InvalidDescriptorsAreRefused)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(CapsuleControllerDesc&);
    };
    const Case cases[] = {
        {"negative scale coefficient", [](CapsuleControllerDesc& d) { d.scaleCoeff = -0.1f; }},
        {"volume growth below 1", [](CapsuleControllerDesc& d) { d.volumeGrowth = 0.9f; }},
        {"negative density", [](CapsuleControllerDesc& d) { d.density = -1.0f; }},
        {"negative slope limit", [](CapsuleControllerDesc& d) { d.slopeLimit = -0.1f; }},
        {"NaN slope limit", [](CapsuleControllerDesc& d) { d.slopeLimit = std::nanf(""); }},
        {"negative step offset", [](CapsuleControllerDesc& d) { d.stepOffset = -0.1f; }},
        {"zero contact offset", [](CapsuleControllerDesc& d) { d.contactOffset = 0.0f; }},
        {"no material", [](CapsuleControllerDesc& d) { d.material = nullptr; }},
        {"zero radius", [](CapsuleControllerDesc& d) { d.radius = 0.0f; }},
        {"zero height", [](CapsuleControllerDesc& d) { d.height = 0.0f; }},
        {"step above the capsule", [](CapsuleControllerDesc& d) { d.stepOffset = 2.01f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from a valid descriptor each time, so the one spoiled field is the only cause of
        // the refusal. The last case needs just 2.01, as the capsule is 1 + 2 * 0.5 = 2 high.
        CapsuleControllerDesc desc = Desc(0, 1, 0);
        c.spoil(desc);
        EXPECT_FALSE(desc.isValid());
        EXPECT_EQ(m_Manager->createController(desc), nullptr);
    }
    EXPECT_EQ(m_Manager->getNbControllers(), 0u);
    // A refused creation leaves no actor behind in the scene.
    EXPECT_EQ(m_Scene->getNbActors(3), 0u);

    // The step offset may equal the whole capsule, and the slope limit be 0.
    CapsuleControllerDesc edge = Desc(0, 1, 0);
    edge.stepOffset = kCylinder + 2 * kRadius;
    edge.slopeLimit = 0.0f;
    CapsuleController* controller = m_Manager->createController(edge);
    ASSERT_NE(controller, nullptr);
    RigidDynamic* actor = controller->getActor();
    // The body is kinematic, so forces and gravity do not move it.
    EXPECT_TRUE(actor->getRigidBodyFlags() & kRigidBodyKinematic);
    ASSERT_EQ(actor->getNbShapes(), 1u);
    CapsuleGeometry capsule;
    ASSERT_TRUE(FirstShape(*actor)->getCapsuleGeometry(capsule));
    EXPECT_EQ(capsule.radius, kRadius);
    EXPECT_EQ(capsule.halfHeight, 0.5f * kCylinder);

    EXPECT_TRUE(controller->setRadius(0.25f));
    EXPECT_TRUE(controller->setHeight(3.0f));
    // A refused height changes nothing: the half height read below is still 1.5, from the 3.0 set
    // before.
    EXPECT_FALSE(controller->setHeight(-1.0f));
    // Read again, because `capsule` is a copy and does not follow the shape.
    ASSERT_TRUE(FirstShape(*actor)->getCapsuleGeometry(capsule));
    EXPECT_EQ(capsule.radius, 0.25f);
    EXPECT_EQ(capsule.halfHeight, 1.5f);
    // Releasing one controller takes it off the manager's count and its actor out of the scene,
    // without waiting for the manager's release in TearDown.
    controller->release();
    EXPECT_EQ(m_Manager->getNbControllers(), 0u);
    EXPECT_EQ(m_Scene->getNbActors(3), 0u);
}
} // namespace
} // namespace Nuvra::PhysicsKit
