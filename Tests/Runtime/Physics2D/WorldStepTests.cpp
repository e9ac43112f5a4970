// The 2D world's step: depth-ordered write-back, interpolation and
// extrapolation between steps, broken poses, and the empty-world rebuild.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
// Message handlers are plain functions without state of their own, so the order of moves is
// gathered here. A test must clear it before the step it watches.
std::vector<std::string> s_Moved;

// The cast to Component holds because the handler is registered for a component class.
void RecordMove(Object& receiver, int32_t, const MessageData&)
{
    s_Moved.push_back(static_cast<Component&>(receiver).GetGameObjectPtr()->GetName());
}

// The axis must have length 1, or the result is not a unit quaternion. For an angle of 0.5 about z
// it gives z = sin(0.25), about 0.247, and w = cos(0.25), about 0.969.
Quaternionf AboutAxis(float x, float y, float z, float angle)
{
    const float s = std::sin(0.5f * angle);
    return Quaternionf(x * s, y * s, z * s, std::cos(0.5f * angle));
}

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Walks from the first node until the list's end node comes round, so an empty list gives false
// without a look at any owner.
bool InList(IntrusiveList<Rigidbody2D>& list, const Rigidbody2D& body)
{
    for (IntrusiveListNode<Rigidbody2D>* node = list.First(); node != list.End(); node = node->m_Next)
        if (node->m_Owner == &body)
            return true;
    return false;
}

// The list index is the transform's depth, capped at 63: depth 70 lands in list 63, and depth 62
// still has a list of its own. Lists are written from shallow to deep, so a parent is placed
// before the bodies below it.
TEST_F(Physics2DTest, DeepBodiesShareTheLastDepthListAndAreWrittenLast)
{
    // Two chains of plain transforms, a body at the end of each.
    auto chain = [&](const char* bodyName, int depth) -> GameObject& {
        // The first link has no parent and sits at depth 0. After the given number of links the
        // body itself is at exactly that depth.
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i)
            parent = &Make("Link", {}, Vector3f(), parent).GetTransform();
        return Make(bodyName, {"Rigidbody2D"}, Vector3f(), parent);
    };
    // The bodies are made deepest first, so a write-back in order of creation would give the
    // reverse of the expected list.
    GameObject& deep = chain("Depth70", 70);
    GameObject& shallow = chain("Depth62", 62);
    GameObject& root = Make("Depth0", {"Rigidbody2D"});
    EXPECT_TRUE(InList(Manager().GetDepthList(63), Get<Rigidbody2D>(deep)));
    EXPECT_TRUE(InList(Manager().GetDepthList(62), Get<Rigidbody2D>(shallow)));
    EXPECT_TRUE(InList(Manager().GetDepthList(0), Get<Rigidbody2D>(root)));

    // Watch the order in which the write-back moves the three bodies.
    for (GameObject* go : {&deep, &shallow, &root})
        Record(*go);
    RegisterMessageHandler(ContactRecorder2D::kClassID, kOnTransformChanged, &RecordMove, kMessageParameterInt);
    // Follows the registration, so that the table used during the step includes the new handler.
    BuildMessageTable();
    // Drops whatever the setup above may have recorded.
    s_Moved.clear();
    Step();
    EXPECT_EQ(s_Moved, (std::vector<std::string>{"Depth0", "Depth62", "Depth70"}));
}

// Interpolation needs two poses. After one step the frame update must leave the transform alone,
// and after the second it blends the two.
TEST_F(Physics2DTest, ABodyMadeDuringAFrameIsInterpolatedFromTheSecondStep)
{
    GameObject& go = Make("Body", {"Rigidbody2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetGravityScale(0.0f);
    body.SetInterpolation(1);
    body.GetBody()->SetLinearVelocity(b2Vec2(10, 0));
    EXPECT_FALSE(InList(Manager().GetInterpolationList(), body));

    Step();
    // Linked by the step (the lists were dirty), but it has no earlier pose yet.
    EXPECT_TRUE(InList(Manager().GetInterpolationList(), body));
    EXPECT_FALSE(body.GetHasPoses());
    const Vector3f afterFirst = go.GetTransform().GetPosition();
    // The frame lies 0.01 s past the last fixed time, half of a 0.02 s step, yet nothing may move
    // without an earlier pose.
    Manager().DynamicUpdate(Clock().m_FixedTime + 0.01, Clock().m_FixedTime, 0.02f);
    EXPECT_EQ(go.GetTransform().GetPosition(), afterFirst);

    Step();
    ASSERT_TRUE(body.GetHasPoses());
    const Vector3f afterSecond = go.GetTransform().GetPosition();
    Manager().DynamicUpdate(Clock().m_FixedTime + 0.01, Clock().m_FixedTime, 0.02f);
    // 0.01 / 0.02 = 0.5, so the transform shows the midpoint of the last two poses, half a step
    // behind the simulation.
    ExpectNear(go.GetTransform().GetPosition(), (afterFirst + afterSecond) * 0.5f, 1e-5f);
}

TEST_F(Physics2DTest, InterpolationClampsItsRatio)
{
    GameObject& go = Make("Body", {"Rigidbody2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetGravityScale(0.0f);
    body.SetInterpolation(1);
    body.GetBody()->SetLinearVelocity(b2Vec2(10, 0));
    body.GetBody()->SetAngularVelocity(1.0f);
    Step(3);
    const Pose2D previous = body.GetPreviousPose();
    const Pose2D current = body.GetCurrentPose();
    // Equal poses would make the clamp at either end impossible to tell apart.
    ASSERT_NE(previous.m_Position.x, current.m_Position.x);
    const double fixedTime = 1000.0;
    // 0.03 / 0.02 = 1.5 is held at 1 and gives the current pose; -0.01 / 0.02 = -0.5 is held at 0
    // and gives the previous one.
    for (auto [elapsed, expected] : {std::pair{0.03, current}, std::pair{-0.01, previous}})
    {
        Manager().DynamicUpdate(fixedTime + elapsed, fixedTime, 0.02f);
        EXPECT_EQ(go.GetTransform().GetPosition().x, expected.m_Position.x) << elapsed;
        EXPECT_NEAR(TwistAngleZ(go.GetTransform().GetRotation()), TwistAngleZ(expected.m_Rotation), 1e-5f);
    }
}

TEST_F(Physics2DTest, ExtrapolationRunsAheadByTheElapsedTime)
{
    GameObject& go = Make("Body", {"Rigidbody2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetGravityScale(0.0f);
    // Mode 2 runs ahead of the newest pose, where mode 1 blends between the last two.
    body.SetInterpolation(2);
    // Without drag the speeds are still 10 and 1 after the steps, which the expected distances
    // rely on.
    body.SetDrag(0.0f, 0.0f);
    body.GetBody()->SetLinearVelocity(b2Vec2(10, 0));
    body.GetBody()->SetAngularVelocity(1.0f);
    Step(2);
    const Pose2D current = body.GetCurrentPose();
    // Regression: with both times cast to float first, 100000.01 - 100000
    // came out as 0.0078 and the body lagged by a fifth of its step.
    Manager().DynamicUpdate(100000.01, 100000.0, 0.02f);
    // 0.01 s at speed 10 adds 0.1 to x, and at 1 radian per second it adds 0.01 to the angle.
    EXPECT_NEAR(go.GetTransform().GetPosition().x, current.m_Position.x + 0.1f, 1e-4f);
    EXPECT_NEAR(TwistAngleZ(go.GetTransform().GetRotation()), TwistAngleZ(current.m_Rotation) + 0.01f, 1e-4f);
}

TEST_F(Physics2DTest, ASleepingBodyIsNeitherWrittenNorInterpolated)
{
    GameObject& go = Make("Body", {"Rigidbody2D"});
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.SetInterpolation(1);
    // Two steps give the body its poses, so the frame update below would have something to write
    // if sleep did not prevent it.
    Step(2);
    body.SetSleeping(true);
    const Vector3f parked(7, 7, 0);
    // A silent change keeps the body from hearing of the move. Its pose and the transform now
    // differ, and any write-back would show.
    go.GetTransform().SetPositionAndRotationSilently(parked, Quaternionf::Identity());
    Step();
    EXPECT_EQ(go.GetTransform().GetPosition(), parked);
    Manager().DynamicUpdate(Clock().m_FixedTime + 0.01, Clock().m_FixedTime, 0.02f);
    EXPECT_EQ(go.GetTransform().GetPosition(), parked);
}

TEST_F(Physics2DTest, ATiltAboutXSurvivesTheWriteBack)
{
    GameObject& go = Make("Body", {"Rigidbody2D"});
    const Quaternionf tilt = AboutAxis(1, 0, 0, 0.5f);
    go.GetTransform().SetRotation(tilt);
    Rigidbody2D& body = Get<Rigidbody2D>(go);
    body.GetBody()->SetAngularVelocity(5.0f);
    Step();
    const float angle = body.GetBody()->GetAngle();
    // Without a real turn, the expected rotation would be the tilt alone and the test would say
    // nothing.
    ASSERT_GT(angle, 0.05f);
    // The body's turn about the world z axis goes on the left, so it is applied after the tilt.
    const Quaternionf expected = AboutAxis(0, 0, 1, angle) * tilt;
    const Quaternionf written = go.GetTransform().GetRotation();
    // q and -q are the same rotation, so the sign of the dot product does not matter.
    EXPECT_NEAR(std::fabs(Dot(written, expected)), 1.0f, 1e-5f);
    // The transform's z stays its own.
    go.GetTransform().SetPosition(Vector3f(0, 0, 4));
    Step();
    EXPECT_EQ(go.GetTransform().GetPosition().z, 4.0f);
}

// The bad values go straight into the Box2D body, past the component's own checks, and the step
// carries them into the pose. The write-back must then find and clear them.
TEST_F(Physics2DTest, ABodyWithABrokenPoseIsResetToTheOrigin)
{
    GameObject& go = Make("Body", {"Rigidbody2D"}, Vector3f(3, 3, 2));
    b2Body& body = *Get<Rigidbody2D>(go).GetBody();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.SetLinearVelocity(b2Vec2(nan, 0));
    body.SetAngularVelocity(nan);
    Step();
    EXPECT_EQ(body.GetPosition(), b2Vec2(0, 0));
    EXPECT_EQ(body.GetAngle(), 0.0f);
    // The velocities have to be cleared along with the pose, or the next step would spoil it
    // again.
    EXPECT_EQ(body.GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    // x and y follow the reset body, while the transform keeps its own z of 2.
    EXPECT_EQ(go.GetTransform().GetPosition(), Vector3f(0, 0, 2));
}

TEST_F(Physics2DTest, OnlyAnEmptyWorldIsRebuiltAfterASceneUnload)
{
    Settings().SetGravity(Vector2f(0.0f, -3.0f));
    // A changed world gravity marks the world: a rebuilt one takes the settings' gravity.
    GetPhysics2DWorld()->SetGravity(b2Vec2(1, 1));
    // A collider without a body hangs on the ground body. It adds no body to the world, so an
    // emptiness test by body count alone would miss it.
    GameObject& wall = Make("Wall", {"BoxCollider2D"});
    // Scene loading runs the after-unload array; the settings class registered the rebuild there.
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke();
    // The marker gravity is still there, so the world was not replaced under the wall's living
    // fixture.
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(1, 1));
    EXPECT_EQ(Get<BoxCollider2D>(wall).GetFirstFixtureBody(), GetPhysics2DGroundBody());

    DestroyObjectChecked(&wall, true);
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(0, -3));
    // The one body left is the ground body that the rebuilt world starts with.
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST_F(Physics2DTest, TheModuleAndTheLoopHooksDriveTheManager)
{
    // The hooks reach whatever manager the module published.
    GameObject& go = Make("Body", {"Rigidbody2D"});
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // Stops the test before an unset hook is called.
    ASSERT_NE(hooks.physics2DFixedStep, nullptr);
    ASSERT_NE(hooks.physics2DAfterFixedLoop, nullptr);
    hooks.physics2DFixedStep();
    EXPECT_LT(go.GetTransform().GetPosition().y, 0.0f);

    // A registry of the test's own, so the callbacks invoked below are just those this module
    // registers.
    ModuleCallbackRegistry registry;
    RegisterPhysics2DModule(registry);
    IPhysics2D* ours = GetPhysics2DModule();
    // With the slot empty, a module found after Initialize must have been published by it.
    SetPhysics2DModule(nullptr);
    registry.m_Initialize.Invoke();
    EXPECT_NE(GetPhysics2DModule(), nullptr);
    EXPECT_NE(GetPhysics2DModule(), ours);
    registry.m_Cleanup.Invoke();
    EXPECT_EQ(GetPhysics2DModule(), nullptr);
    // Puts the earlier module back, as Cleanup has left the slot null and later code expects a
    // manager there.
    SetPhysics2DModule(ours);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Regression: components still alive when the world went away reached into
// its freed bodies and fixtures when they were destroyed later.
TEST_F(Physics2DTest, ComponentsOutlivingTheWorldLetGoOfIt)
{
    GameObject& go = Make("Body", {"Rigidbody2D", "BoxCollider2D"});
    Get<Rigidbody2D>(go).SetConstraints(Rigidbody2D::kFreezePositionX);
    // Takes the world away while the body and its collider are alive. Both must drop their
    // pointers now, because destroying them afterwards can no longer go through Box2D.
    Physics2DSettings::CleanupClass();
    EXPECT_EQ(Get<Rigidbody2D>(go).GetBody(), nullptr);
    EXPECT_TRUE(Get<BoxCollider2D>(go).GetFixtures().empty());
    DestroyObjectChecked(&go, true);
    // Makes a world again, so that whatever runs after this test finds one.
    Physics2DSettings::InitializeClass();
    EXPECT_NE(GetPhysics2DWorld(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
