// The kit's scene against analytic answers, its reports, materials and the
// refusal of non-finite input.

#include "Tests/Platform/PhysicsKit/KitTestFixture.h"

#include <cmath>

namespace Nuvra::PhysicsKit
{
namespace
{
using KitSimulation = KitTest;

TEST_F(KitSimulation, SphereFallsAsTheClosedFormSays)
{
    RigidDynamic* sphere = AddDynamic(SphereGeometry(0.5f), Vec3(0, 100, 0));
    Step(50, 0.02f);
    const float t = 50 * 0.02f;
    // Semi-implicit steps: velocity exact, position within g * dt * t / 2.
    EXPECT_NEAR(sphere->getLinearVelocity().y, -9.81f * t, 1e-3f);
    EXPECT_NEAR(sphere->getGlobalPose().p.y, 100.0f - 0.5f * 9.81f * t * t, 0.5f * 9.81f * 0.02f * t + 1e-3f);
    EXPECT_NEAR(sphere->getGlobalPose().p.x, 0.0f, 1e-6f);
}

TEST_F(KitSimulation, BoxRestingOnStaticBoxFallsAsleep)
{
    AddStatic(BoxGeometry(5, 0.5f, 5), Vec3(0, 0, 0));
    RigidDynamic* box = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0, 1.05f, 0));
    int steps = 0;
    while (!box->isSleeping() && steps < 500)
    {
        Step();
        ++steps;
    }
    EXPECT_TRUE(box->isSleeping());
    EXPECT_NEAR(box->getGlobalPose().p.y, 1.0f, 0.05f);
}

TEST_F(KitSimulation, KinematicActorFollowsItsTargetAndPushesADynamicOne)
{
    m_Scene->setGravity(Vec3(0, 0, 0));
    RigidDynamic* pusher = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0, 0, 0));
    pusher->setRigidBodyFlag(kRigidBodyKinematic, true);
    RigidDynamic* ball = AddDynamic(SphereGeometry(0.5f), Vec3(1.5f, 0, 0));
    for (int step = 1; step <= 40; ++step)
    {
        pusher->setKinematicTarget(Transform(Vec3(0.05f * step, 0, 0)));
        Step();
        EXPECT_NEAR(pusher->getGlobalPose().p.x, 0.05f * step, 1e-5f);
    }
    // The ball was pushed ahead of the pusher, never through it.
    EXPECT_GT(ball->getGlobalPose().p.x, 2.0f + 0.9f);
    EXPECT_GT(ball->getLinearVelocity().x, 0.0f);
    // A dynamic actor refuses a kinematic target.
    ball->setKinematicTarget(Transform(Vec3(0, 0, 0)));
    EXPECT_TRUE(HasError(kErrorInvalidOperation));
}

TEST_F(KitSimulation, ContactsAreFoundPersistAndAreLostInOrder)
{
    RigidStatic* floor = AddStatic(BoxGeometry(5, 0.5f, 5), Vec3(0, 0, 0));
    RigidDynamic* box = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0, 1.2f, 0));
    Step(30);
    box->setGlobalPose(Transform(Vec3(0, 20, 0)));
    Step(2);

    std::vector<uint32_t> events;
    for (const auto& contact : m_Events.m_Contacts)
        events.push_back(contact.pair.events);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), kPairNotifyTouchFound);
    EXPECT_EQ(events.back(), kPairNotifyTouchLost);
    for (size_t index = 1; index + 1 < events.size(); ++index)
        EXPECT_EQ(events[index], kPairNotifyTouchPersists) << index;

    const auto& found = m_Events.m_Contacts.front();
    ASSERT_GT(found.points.size(), 0u);
    const Vec3 centre0 = found.pair.shapes[0]->getActor()->getGlobalPose().p;
    const Vec3 centre1 = found.pair.shapes[1]->getActor()->getGlobalPose().p;
    EXPECT_TRUE((found.pair.shapes[0] == FirstShape(*box) && found.pair.shapes[1] == FirstShape(*floor)) ||
                (found.pair.shapes[1] == FirstShape(*box) && found.pair.shapes[0] == FirstShape(*floor)));
    for (const ContactPairPoint& point : found.points)
    {
        // From shape 1 towards shape 0, along the world's vertical here.
        const float towards0 = point.normal.y * (centre0.y - centre1.y);
        EXPECT_GT(towards0, 0.0f);
        EXPECT_NEAR(std::fabs(point.normal.y), 1.0f, 1e-3f);
        EXPECT_NEAR(point.position.y, 0.5f, 0.05f);
    }
    // The lost report still names both live shapes, not as removed.
    EXPECT_EQ(m_Events.m_Contacts.back().pair.flags & (kContactPairRemovedShape0 | kContactPairRemovedShape1), 0);
}

TEST_F(KitSimulation, SuppressedPairNeitherCollidesNorReports)
{
    AddStatic(BoxGeometry(5, 0.5f, 5), Vec3(0, 0, 0));
    RigidDynamic* box = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0, 1.2f, 0));
    FirstShape(*box)->setSimulationFilterData(FilterData{kSuppressWord, 0, 0, 0});
    Step(40);
    EXPECT_LT(box->getGlobalPose().p.y, -1.0f); // fell through the floor
    EXPECT_TRUE(m_Events.m_Contacts.empty());
}

TEST_F(KitSimulation, TriggerReportsOneFoundAndOneLost)
{
    RigidStatic* zone = AddStatic(BoxGeometry(1, 1, 1), Vec3(0, 0, 0), kShapeTrigger | kShapeSceneQuery);
    RigidDynamic* ball = AddDynamic(SphereGeometry(0.25f), Vec3(0, 2, 0));
    Step(60); // falls through the zone and out below it
    EXPECT_LT(ball->getGlobalPose().p.y, -1.5f);
    EXPECT_TRUE(m_Events.m_Contacts.empty());
    ASSERT_EQ(m_Events.m_Triggers.size(), 2u);
    EXPECT_EQ(m_Events.m_Triggers[0].status, kPairNotifyTouchFound);
    EXPECT_EQ(m_Events.m_Triggers[1].status, kPairNotifyTouchLost);
    for (const TriggerPair& pair : m_Events.m_Triggers)
    {
        EXPECT_EQ(pair.triggerShape, FirstShape(*zone));
        EXPECT_EQ(pair.otherShape, FirstShape(*ball));
        EXPECT_EQ(pair.triggerShapeId, FirstShape(*zone)->getId());
        EXPECT_EQ(pair.flags, 0);
    }
}

// A dynamic body whose only shape is a trigger (a shot) once stayed out of
// the world and never moved.
TEST_F(KitSimulation, ADynamicBodyWithOnlyATriggerMovesAndItsTriggerFollows)
{
    RigidStatic* wall = AddStatic(BoxGeometry(0.5f, 2, 2), Vec3(5, 0, 0));
    RigidDynamic* shot = m_Physics->createRigidDynamic(Transform(Vec3(0, 0, 0)));
    shot->createShape(SphereGeometry(0.2f), *m_Material, kShapeTrigger | kShapeSceneQuery);
    RigidBodyExt::setMassAndUpdateInertia(*shot, 1.0f);
    shot->setActorFlag(kActorDisableGravity, true);
    m_Scene->addActor(*shot);
    m_Actors.push_back(shot);
    shot->setLinearVelocity(Vec3(10, 0, 0));
    Step(25, 0.02f);
    // 0.5 s at 10 units a second (less the body's damping), into and
    // through the wall's near face: it touches nothing solid.
    EXPECT_GT(shot->getGlobalPose().p.x, 4.5f);
    EXPECT_LT(shot->getGlobalPose().p.x, 5.0f + 1e-3f);
    EXPECT_NEAR(shot->getGlobalPose().p.y, 0.0f, 1e-6f);
    EXPECT_TRUE(m_Events.m_Contacts.empty());
    ASSERT_FALSE(m_Events.m_Triggers.empty());
    EXPECT_EQ(m_Events.m_Triggers[0].status, kPairNotifyTouchFound);
    EXPECT_EQ(m_Events.m_Triggers[0].triggerShape, FirstShape(*shot));
    EXPECT_EQ(m_Events.m_Triggers[0].otherShape, FirstShape(*wall));
}

TEST_F(KitSimulation, ShapeOrActorRemovedDuringContactEndsAsRemovedAndIdentitiesAreNeverReused)
{
    RigidStatic* floor = AddStatic(BoxGeometry(5, 0.5f, 5), Vec3(0, 0, 0));
    RigidDynamic* box = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(0, 1.0f, 0));
    Step(5);
    Shape* old = FirstShape(*box);
    const ObjectId oldId = old->getId();
    box->detachShape(*old);
    // A new shape, quite possibly at the old one's address.
    Shape* replacement = box->createShape(BoxGeometry(0.5f, 0.5f, 0.5f), *m_Material);
    EXPECT_NE(replacement->getId(), oldId);
    m_Events.m_Contacts.clear();
    Step();

    const EventRecorder::Contact* lost = nullptr;
    for (const auto& contact : m_Events.m_Contacts)
        if (contact.pair.events == kPairNotifyTouchLost)
            lost = &contact;
    ASSERT_NE(lost, nullptr);
    const int side = lost->pair.shapeIds[0] == oldId ? 0 : 1;
    EXPECT_EQ(lost->pair.shapeIds[side], oldId);
    EXPECT_EQ(lost->pair.shapes[side], nullptr);
    EXPECT_EQ(lost->pair.shapes[1 - side], FirstShape(*floor));
    EXPECT_EQ(lost->pair.flags & (kContactPairRemovedShape0 | kContactPairRemovedShape1),
              side == 0 ? kContactPairRemovedShape0 : kContactPairRemovedShape1);
    // The replacement's own touch is a new pair, not the old one going on.
    for (const auto& contact : m_Events.m_Contacts)
    {
        if (contact.pair.shapeIds[0] == replacement->getId() || contact.pair.shapeIds[1] == replacement->getId())
        {
            EXPECT_EQ(contact.pair.events, kPairNotifyTouchFound);
        }
    }

    // Removing the whole actor ends its pairs with the actor marked removed too.
    Step(2);
    m_Events.m_Contacts.clear();
    m_Scene->removeActor(*box);
    Step();
    ASSERT_EQ(m_Events.m_Contacts.size(), 1u);
    const EventRecorder::Contact& ended = m_Events.m_Contacts[0];
    EXPECT_EQ(ended.pair.events, kPairNotifyTouchLost);
    const int boxSide = ended.pair.shapeIds[0] == replacement->getId() ? 0 : 1;
    EXPECT_EQ(ended.pair.shapeIds[boxSide], replacement->getId());
    EXPECT_EQ(ended.header.actors[boxSide], nullptr);
    EXPECT_EQ(ended.header.actors[1 - boxSide], floor);
    EXPECT_EQ(ended.header.flags, boxSide == 0 ? kContactHeaderRemovedActor0 : kContactHeaderRemovedActor1);
    EXPECT_EQ(ended.pair.flags & (kContactPairRemovedShape0 | kContactPairRemovedShape1),
              boxSide == 0 ? kContactPairRemovedShape0 : kContactPairRemovedShape1);
    m_Scene->addActor(*box); // back, so the fixture releases it with the rest
}

// Restitution by the speed a ball keeps off a static floor; friction by the
// deceleration of a box sliding on it (g times the coefficient).
struct MaterialCase
{
    const char* name;
    float frictionA, restitutionA;
    CombineMode modeA;
    float frictionB, restitutionB;
    CombineMode modeB;
    float friction, restitution;
};

class KitMaterials : public KitTest, public ::testing::WithParamInterface<MaterialCase>
{
};

TEST_P(KitMaterials, CombineFrictionAndRestitution)
{
    const MaterialCase& c = GetParam();
    Material* a = m_Physics->createMaterial(c.frictionA, c.frictionA, c.restitutionA);
    Material* b = m_Physics->createMaterial(c.frictionB, c.frictionB, c.restitutionB);
    a->setFrictionCombineMode(c.modeA);
    a->setRestitutionCombineMode(c.modeA);
    b->setFrictionCombineMode(c.modeB);
    b->setRestitutionCombineMode(c.modeB);
    Material* floorMaterials[] = {a};
    Material* bodyMaterials[] = {b};
    m_Scene->setBounceThresholdVelocity(0.5f);

    RigidStatic* floor = AddStatic(BoxGeometry(50, 0.5f, 50), Vec3(0, 0, 0));
    FirstShape(*floor)->setMaterials(floorMaterials, 1);

    // Restitution: a ball hits the floor at about 4 m/s.
    RigidDynamic* ball = AddDynamic(SphereGeometry(0.25f), Vec3(-20, 1.6f, 0));
    FirstShape(*ball)->setMaterials(bodyMaterials, 1);
    float impactSpeed = 0.0f, reboundSpeed = 0.0f;
    for (int step = 0; step < 150; ++step)
    {
        const float before = ball->getLinearVelocity().y;
        Step(1, 0.005f);
        const float after = ball->getLinearVelocity().y;
        if (before < 0.0f && after > before + 0.5f && impactSpeed == 0.0f)
        {
            impactSpeed = -before;
            reboundSpeed = after;
        }
    }
    ASSERT_GT(impactSpeed, 3.0f);
    EXPECT_NEAR(reboundSpeed / impactSpeed, c.restitution, 0.08f) << c.name;

    // Friction: a box slides at 4 m/s and slows by g * friction.
    RigidDynamic* box = AddDynamic(BoxGeometry(0.25f, 0.25f, 0.25f), Vec3(20, 0.75f, 0));
    FirstShape(*box)->setMaterials(bodyMaterials, 1);
    Step(10, 0.005f); // settle
    box->setLinearVelocity(Vec3(4, 0, 0));
    Step(1, 0.005f);
    const float v0 = box->getLinearVelocity().x;
    Step(20, 0.005f);
    const float v1 = box->getLinearVelocity().x;
    const float deceleration = (v0 - v1) / (20 * 0.005f);
    EXPECT_NEAR(deceleration / 9.81f, c.friction, 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KitMaterials,
    ::testing::Values(
        MaterialCase{"average", 0.2f, 0.2f, kCombineAverage, 0.6f, 0.8f, kCombineAverage, 0.4f, 0.5f},
        MaterialCase{"minimum", 0.2f, 0.2f, kCombineMin, 0.6f, 0.8f, kCombineMin, 0.2f, 0.2f},
        MaterialCase{"multiply", 0.2f, 0.2f, kCombineMultiply, 0.6f, 0.8f, kCombineMultiply, 0.12f, 0.16f},
        MaterialCase{"maximum", 0.2f, 0.2f, kCombineMax, 0.6f, 0.8f, kCombineMax, 0.6f, 0.8f},
        // Different modes: the higher one wins (average < min < multiply < max).
        MaterialCase{"average against multiply", 0.2f, 0.2f, kCombineAverage, 0.6f, 0.8f, kCombineMultiply, 0.12f,
                     0.16f},
        MaterialCase{"maximum against minimum", 0.2f, 0.2f, kCombineMax, 0.6f, 0.8f, kCombineMin, 0.6f, 0.8f}),
    [](const ::testing::TestParamInfo<MaterialCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// Holds submitted tasks until told to run them, as a busy thread pool would.
class DeferringDispatcher : public CpuDispatcher
{
public:
    void submitTask(BaseTask& task) override { m_Tasks.push_back(&task); }
    uint32_t getWorkerCount() const override { return 1; }
    void RunAll()
    {
        while (!m_Tasks.empty())
        {
            BaseTask* task = m_Tasks.front();
            m_Tasks.erase(m_Tasks.begin());
            task->run();
            task->release();
        }
    }
    std::vector<BaseTask*> m_Tasks;
};

class CountingTask : public LightCpuTask
{
public:
    void run() override { ++m_Runs; }
    const char* getName() const override { return "counting"; }
    int m_Runs = 0;
};

TEST_F(KitSimulation, StepOwnsTheSceneUntilItsResultsAreFetched)
{
    DeferringDispatcher dispatcher;
    SceneDesc desc(m_Physics->getTolerancesScale());
    desc.gravity = Vec3(0, -10, 0);
    desc.cpuDispatcher = &dispatcher;
    Scene* scene = m_Physics->createScene(desc);
    RigidDynamic* ball = m_Physics->createRigidDynamic(Transform(Vec3(0, 5, 0)));
    m_Actors.push_back(ball);
    ball->createShape(SphereGeometry(0.5f), *m_Material);
    scene->addActor(*ball);

    CountingTask completion;
    completion.setContinuation(*scene->getTaskManager(), nullptr);
    ASSERT_TRUE(scene->simulate(0.1f, &completion));
    completion.removeReference();
    ASSERT_EQ(dispatcher.m_Tasks.size(), 1u); // the step, waiting for a thread
    EXPECT_FALSE(scene->checkResults(false));
    EXPECT_FALSE(scene->fetchResults(false));

    // Everything that would race with the step is refused.
    const size_t before = m_Errors.m_Reports.size();
    ball->setGlobalPose(Transform(Vec3(9, 9, 9)));
    ball->setLinearVelocity(Vec3(1, 0, 0));
    ball->addForce(Vec3(1, 0, 0));
    EXPECT_EQ(ball->createShape(SphereGeometry(1), *m_Material), nullptr);
    FirstShape(*ball)->setLocalPose(Transform(Vec3(1, 0, 0)));
    scene->setGravity(Vec3(0, 0, 0));
    HitBuffer<RaycastHit> hits;
    EXPECT_FALSE(scene->raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100.0f, hits));
    EXPECT_FALSE(scene->simulate(0.1f));
    ASSERT_EQ(m_Errors.m_Reports.size(), before + 8);
    for (size_t index = before; index < m_Errors.m_Reports.size(); ++index)
        EXPECT_EQ(m_Errors.m_Reports[index].code, kErrorInvalidOperation) << m_Errors.m_Reports[index].message;

    // The step runs, then hands the completion task to the dispatcher.
    dispatcher.RunAll();
    EXPECT_EQ(completion.m_Runs, 1);
    ASSERT_TRUE(scene->fetchResults(true));
    EXPECT_FALSE(scene->fetchResults(true)); // nothing left to fetch
    EXPECT_NEAR(ball->getLinearVelocity().y, -1.0f, 1e-5f);
    EXPECT_NEAR(ball->getGlobalPose().p.y, 4.9f, 1e-5f);
    EXPECT_EQ(ball->getGlobalPose().p.x, 0.0f);
    EXPECT_EQ(scene->getGravity().y, -10.0f);

    scene->removeActor(*ball);
    scene->release();
}

TEST_F(KitSimulation, FastBodyTunnelsThroughAThinWallUnlessSweptContactsAreOn)
{
    const struct
    {
        bool sceneCcd, bodyCcd, stopped;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sceneCcd << c.bodyCcd);
        SceneDesc desc(m_Physics->getTolerancesScale());
        desc.flags = c.sceneCcd ? uint32_t(kSceneEnableCCD) : 0u;
        desc.filterShader = TestFilterShader;
        Scene* scene = m_Physics->createScene(desc);
        RigidStatic* wall = m_Physics->createRigidStatic(Transform(Vec3(5, 0, 0)));
        wall->createShape(BoxGeometry(0.05f, 5, 5), *m_Material);
        scene->addActor(*wall);
        RigidDynamic* bullet = m_Physics->createRigidDynamic(Transform(Vec3(0, 0, 0)));
        bullet->createShape(SphereGeometry(0.1f), *m_Material);
        RigidBodyExt::setMassAndUpdateInertia(*bullet, 0.1f);
        bullet->setRigidBodyFlag(kRigidBodyCCD, c.bodyCcd);
        scene->addActor(*bullet);
        bullet->setLinearVelocity(Vec3(300, 0, 0)); // 6 m per step of 0.02
        for (int step = 0; step < 3; ++step)
        {
            scene->simulate(0.02f);
            scene->fetchResults(true);
        }
        EXPECT_EQ(bullet->getGlobalPose().p.x < 5.0f, c.stopped) << bullet->getGlobalPose().p.x;
        bullet->release();
        wall->release();
        scene->release();
    }
}

TEST_F(KitSimulation, MaterialTableKeepsCreationOrderUpTo65535)
{
    // The fixture made the first material.
    for (uint32_t index = 1; index < 65535; ++index)
        ASSERT_NE(m_Physics->createMaterial(0.1f, 0.2f, 0.0f), nullptr) << index;
    EXPECT_EQ(m_Physics->getNbMaterials(), 65535u);
    EXPECT_EQ(m_Physics->createMaterial(0.1f, 0.2f, 0.0f), nullptr);
    EXPECT_TRUE(HasError(kErrorInvalidOperation));

    Material* first = nullptr;
    ASSERT_EQ(m_Physics->getMaterials(&first, 1, 0), 1u);
    EXPECT_EQ(first, m_Material);
    // Releasing one makes room again; the order of the others stays.
    Material* second = nullptr;
    m_Physics->getMaterials(&second, 1, 1);
    Material* third = nullptr;
    m_Physics->getMaterials(&third, 1, 2);
    second->release();
    Material* now = nullptr;
    m_Physics->getMaterials(&now, 1, 1);
    EXPECT_EQ(now, third);
    EXPECT_NE(m_Physics->createMaterial(0.1f, 0.2f, 0.0f), nullptr);

    // Values outside the kit's ranges are refused and the old ones kept.
    m_Material->setFrictionCombineMode(static_cast<CombineMode>(7));
    m_Material->setRestitution(1.5f);
    EXPECT_EQ(m_Material->getFrictionCombineMode(), kCombineAverage);
    EXPECT_EQ(m_Material->getRestitution(), 0.0f);
}

TEST_F(KitSimulation, NonFiniteInputIsRefusedAndThePreviousValueKept)
{
    const float nan = std::nanf("");
    RigidDynamic* box = AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(1, 2, 3), 2.0f);
    box->setLinearVelocity(Vec3(1, 0, 0));
    const size_t before = m_Errors.m_Reports.size();

    box->setGlobalPose(Transform(Vec3(nan, 0, 0)));
    box->setGlobalPose(Transform(Vec3(0, 0, 0), Quat(0, 0, 0, 2))); // not a rotation
    box->setMass(nan);
    box->setLinearVelocity(Vec3(0, nan, 0));
    box->setAngularVelocity(Vec3(INFINITY, 0, 0));
    box->addForce(Vec3(nan, 0, 0));
    FirstShape(*box)->setGeometry(BoxGeometry(nan, 1, 1));
    FirstShape(*box)->setLocalPose(Transform(Vec3(0, nan, 0)));
    EXPECT_EQ(box->createShape(SphereGeometry(nan), *m_Material), nullptr);
    EXPECT_EQ(m_Physics->createRigidDynamic(Transform(Vec3(nan, 0, 0))), nullptr);
    EXPECT_FALSE(m_Scene->simulate(nan));
    EXPECT_FALSE(RigidBodyExt::setMassAndUpdateInertia(*box, INFINITY));

    ASSERT_EQ(m_Errors.m_Reports.size(), before + 12);
    for (size_t index = before; index < m_Errors.m_Reports.size(); ++index)
        EXPECT_EQ(m_Errors.m_Reports[index].code, kErrorInvalidParameter) << m_Errors.m_Reports[index].message;
    EXPECT_EQ(box->getGlobalPose().p.x, 1.0f);
    EXPECT_EQ(box->getMass(), 2.0f);
    EXPECT_EQ(box->getLinearVelocity().x, 1.0f);
    BoxGeometry geometry;
    ASSERT_TRUE(FirstShape(*box)->getBoxGeometry(geometry));
    EXPECT_EQ(geometry.halfExtents.x, 0.5f);
    // The world stays sound: a step moves the box on as before.
    m_Scene->setGravity(Vec3(0, 0, 0));
    Step();
    EXPECT_NEAR(box->getGlobalPose().p.x, 1.02f, 1e-4f);
}

TEST_F(KitSimulation, MassFromShapesPlacesTheCentreAndInertia)
{
    RigidDynamic* body = m_Physics->createRigidDynamic(Transform(Vec3(0, 0, 0)));
    m_Actors.push_back(body);
    // Two equal boxes side by side along x: centre between them.
    Shape* left = body->createShape(BoxGeometry(0.5f, 0.5f, 0.5f), *m_Material);
    Shape* right = body->createShape(BoxGeometry(0.5f, 0.5f, 0.5f), *m_Material);
    left->setLocalPose(Transform(Vec3(0, 0, 0)));
    right->setLocalPose(Transform(Vec3(2, 0, 0)));
    body->createShape(BoxGeometry(5, 5, 5), *m_Material, kShapeTrigger); // not counted
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 4.0f));
    EXPECT_EQ(body->getMass(), 4.0f);
    EXPECT_NEAR(body->getCMassLocalPose().p.x, 1.0f, 1e-5f);
    // Each box: 2 kg, own inertia 2/3 * (0.25 + 0.25) = 1/3, 1 m off the centre.
    const Vec3 inertia = body->getMassSpaceInertiaTensor();
    std::vector<float> values{inertia.x, inertia.y, inertia.z};
    std::sort(values.begin(), values.end());
    EXPECT_NEAR(values[0], 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(values[1], 2.0f / 3.0f + 4.0f, 1e-4f);
    EXPECT_NEAR(values[2], 2.0f / 3.0f + 4.0f, 1e-4f);
    // The actor's pose is unchanged by the centre's move.
    EXPECT_NEAR(body->getGlobalPose().p.x, 0.0f, 1e-6f);
}

// The position read alone must be the whole pose's position to the bit, and
// both must follow every change of the centre of mass: the centre's inverse
// is kept, so a stale one would show here as an actor that moved with its
// centre or a shape hit where it no longer is.
TEST_F(KitSimulation, ThePositionAloneAndTheShapesFollowEveryChangeOfTheCentre)
{
    // A quarter turn about y: the sphere lies below the box whatever the centre.
    const Transform start(Vec3(1, 2, 3), Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    RigidDynamic* body = m_Physics->createRigidDynamic(start);
    m_Actors.push_back(body);
    Shape* box = body->createShape(BoxGeometry(0.5f, 0.5f, 0.5f), *m_Material);
    box->setLocalPose(Transform(Vec3(0.3f, 0.7f, -0.2f)));
    body->createShape(SphereGeometry(0.25f), *m_Material)->setLocalPose(Transform(Vec3(-0.9f, -0.6f, 0.4f)));
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    m_Scene->addActor(*body);
    const auto expectSamePosition = [&](const char* when)
    {
        SCOPED_TRACE(when);
        const Vec3 alone = body->getGlobalPosition();
        const Vec3 whole = body->getGlobalPose().p;
        EXPECT_EQ(alone.x, whole.x);
        EXPECT_EQ(alone.y, whole.y);
        EXPECT_EQ(alone.z, whole.z);
    };
    // At the start pose the box's local x runs along world -z and its z along world x.
    const auto expectBoxHitAbove = [&](const char* when)
    {
        SCOPED_TRACE(when);
        body->setGlobalPose(start);
        const Vec3 local = box->getLocalPose().p;
        const Vec3 centre(start.p.x + local.z, start.p.y + local.y, start.p.z - local.x);
        HitBuffer<RaycastHit> hits;
        ASSERT_TRUE(m_Scene->raycast(Vec3(centre.x, centre.y + 10.0f, centre.z), Vec3(0, -1, 0), 20.0f, hits));
        ASSERT_TRUE(hits.hasBlock);
        EXPECT_EQ(hits.block.shape, box);
        EXPECT_NEAR(hits.block.distance, 9.5f, 1e-4f);
    };
    const auto expectCentreMoveLeavesThePose = [&](const Transform& centre, const char* when)
    {
        SCOPED_TRACE(when);
        const Vec3 before = body->getGlobalPose().p;
        body->setCMassLocalPose(centre);
        const Vec3 after = body->getGlobalPose().p;
        EXPECT_NEAR(after.x, before.x, 1e-5f);
        EXPECT_NEAR(after.y, before.y, 1e-5f);
        EXPECT_NEAR(after.z, before.z, 1e-5f);
    };
    expectSamePosition("made");
    expectBoxHitAbove("made");
    body->setAngularVelocity(Vec3(0.4f, 2.5f, -1.1f));
    for (int step = 0; step < 5; ++step)
    {
        Step();
        expectSamePosition("stepped");
    }
    expectCentreMoveLeavesThePose(Transform(Vec3(-0.4f, 0.2f, 0.6f), Quat(0.18257418f, 0.36514837f, 0.0f, 0.91287093f)),
                                  "centre set");
    expectSamePosition("centre set");
    box->setLocalPose(Transform(Vec3(1.6f, -0.3f, 0.2f)));
    expectBoxHitAbove("centre set, box moved");
    Step(3);
    expectSamePosition("centre set, stepped");
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 3.0f));
    expectSamePosition("mass from the shapes again");
    expectBoxHitAbove("mass from the shapes again");
    expectCentreMoveLeavesThePose(Transform(), "centre at the origin");
    expectSamePosition("centre at the origin");
    expectBoxHitAbove("centre at the origin");
}
} // namespace
} // namespace Nuvra::PhysicsKit
