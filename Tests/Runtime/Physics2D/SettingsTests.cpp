// The 2D settings and material: stored values repaired on load, the layer
// matrix, gravity on load, and the tuning values that reach the world.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

namespace Nuvra::Testing
{
namespace
{
// Settings data of an older project: a few fields only, some under old names.
struct StoredSettings2D
{
    // Goes with the field names used as defaults below. A test that stores the older names must
    // lower it as well.
    int m_Version = 2;
    int32_t m_VelocityIterations = 8;
    int32_t m_PositionIterations = 3;
    float m_MinPenetrationForPenalty = 0.01f;
    // The stored name is data, so one struct can write the field under its present or its older
    // name.
    const char* m_StopsName = "m_ChangeStopsCallbacks";
    bool m_Stops = false;
    const char* m_HitTriggersName = "m_QueriesHitTriggers";
    bool m_HitTriggers = true;

    // The version is given before any field. The fields follow in the order Physics2DSettings
    // stores them, which puts the hit-triggers flag before the stops flag although they are
    // declared the other way round.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
        transfer.Transfer(m_PositionIterations, "m_PositionIterations");
        transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
        transfer.Transfer(m_HitTriggers, m_HitTriggersName);
        transfer.Transfer(m_Stops, m_StopsName);
    }
};

// Reading and repairing are two calls here: ReadStoredInto fills the settings, and
// CheckConsistency then brings them into range.
TEST_F(Physics2DTest, StoredSettingsLoadInRange)
{
    struct Case
    {
        int32_t iterations;
        float penetration;
        int32_t expectedIterations;
        float expectedPenetration;
    };
    // Iterations have a lower limit of 1, so 0 and -3 both become 1 while 2 stays. The penetration
    // is held between 1e-4 and 1: 5 becomes 1, 0 becomes 1e-4, and 0.05 passes unchanged.
    const Case cases[] = {{0, 5.0f, 1, 1.0f}, {1, 0.0f, 1, 1e-4f}, {2, 0.05f, 2, 0.05f}, {-3, 0.01f, 1, 0.01f}};
    for (const Case& c : cases)
    {
        // A new struct for each row; the fields not set here keep their in-range defaults.
        StoredSettings2D stored;
        stored.m_VelocityIterations = c.iterations;
        stored.m_PositionIterations = c.iterations;
        stored.m_MinPenetrationForPenalty = c.penetration;
        ReadStoredInto(Settings(), stored, "Physics2DSettings");
        Settings().CheckConsistency();
        EXPECT_EQ(Settings().GetVelocityIterations(), c.expectedIterations) << c.iterations;
        EXPECT_EQ(Settings().GetPositionIterations(), c.expectedIterations) << c.iterations;
        EXPECT_EQ(Settings().GetMinPenetrationForPenalty(), c.expectedPenetration) << c.penetration;
    }
}

// Version 1 data carries both flags under older names. Each flag is stored with the opposite of
// the struct's default, so the two results also differ from each other.
TEST_F(Physics2DTest, OldSettingsReadTheirOldNames)
{
    StoredSettings2D stored;
    stored.m_Version = 1;
    stored.m_StopsName = "m_DeleteStopsCallbacks";
    stored.m_Stops = true;
    stored.m_HitTriggersName = "m_RaycastsHitTriggers";
    stored.m_HitTriggers = false;
    ReadStoredInto(Settings(), stored, "Physics2DSettings");
    EXPECT_TRUE(Settings().GetChangeStopsCallbacks());
    EXPECT_FALSE(Settings().GetQueriesHitTriggers());
}

TEST_F(Physics2DTest, MaterialValuesAreClampedOnLoad)
{
    // Made directly and owned by no game object, so the test has to destroy it at the end.
    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(
        ProduceObject(ClassIDs::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(material->GetFriction(), 0.4f);
    EXPECT_EQ(material->GetBounciness(), 0.0f);
    // The range is 0 to 100000 for both values: -1 rises to 0, 200000 drops to 100000, and 0.7 is
    // kept.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {200000.0f, 100000.0f}, {0.7f, 0.7f}};
    for (auto [stored, expected] : cases)
    {
        material->SetFriction(stored);
        material->SetBounciness(stored);
        // Called by hand because nothing is loaded here.
        material->CheckConsistency();
        EXPECT_EQ(material->GetFriction(), expected) << stored;
        EXPECT_EQ(material->GetBounciness(), expected) << stored;
    }
    DestroySingleObject(material);
}

// The pair is set as (8, 5) and read back in both orders, since the matrix must be symmetric. The
// fall then shows whether the simulation follows it.
TEST_F(Physics2DTest, IgnoredLayerPairsDoNotTouch)
{
    for (bool ignore : {false, true})
    {
        SCOPED_TRACE(ignore);
        Settings().IgnoreLayerCollision(8, 5, ignore);
        EXPECT_EQ(Settings().GetIgnoreLayerCollision(8, 5), ignore);
        EXPECT_EQ(Settings().GetIgnoreLayerCollision(5, 8), ignore);
        // A neighbouring pair guards against a write that sets too many bits.
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(8, 6));

        GameObject& floor = Make("Floor", {"BoxCollider2D"}, Vector3f(0.0f, 0.0f, 0.0f));
        // The layer is set after the collider exists, so the change has to reach a fixture that
        // was already made.
        floor.SetLayer(5);
        GameObject& box = Make("Box", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(0.0f, 1.5f, 0.0f));
        box.SetLayer(8);
        // Both boxes are one unit high. The floor's top is at 0.5, so a resting box has its centre
        // at 1.0, half a unit below its start.
        Step(100);
        const float y = box.GetTransform().GetPosition().y;
        if (ignore)
            EXPECT_LT(y, -1.0f); // fell through the floor
        else
            EXPECT_NEAR(y, 1.0f, 0.05f); // rests on it
        DestroyObjectChecked(&box, true);
        DestroyObjectChecked(&floor, true);
    }
}

TEST_F(Physics2DTest, LayersOutsideTheMatrixAreRefusedWithAnError)
{
    ConsoleCapture console;
    LogCapture log;
    // -1 and 32 are the nearest values outside 0 to 31, and they are tried once as the first and
    // once as the second layer. Each call must answer false and log one error.
    for (auto [a, b] : {std::pair{-1, 3}, std::pair{3, 32}})
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(a, b));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31");
}

// Three sleeping bodies differ in whether gravity acts on them: one falls, one has a gravity scale
// of 0, and one is kinematic.
TEST_F(Physics2DTest, LoadingGravityWakesOnlyBodiesThatFeelIt)
{
    Rigidbody2D& falling = Get<Rigidbody2D>(Make("Falling", {"BoxCollider2D", "Rigidbody2D"}));
    Rigidbody2D& floating = Get<Rigidbody2D>(Make("Floating", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(5, 0, 0)));
    floating.SetGravityScale(0.0f);
    Rigidbody2D& kinematic = Get<Rigidbody2D>(Make("Kinematic", {"Rigidbody2D"}, Vector3f(10, 0, 0)));
    kinematic.SetIsKinematic(true);
    // Sleep comes last in the setup, so that none of the calls above can wake a body again.
    for (Rigidbody2D* body : {&falling, &floating, &kinematic})
        body->SetSleeping(true);

    // Zero gravity would move nobody, so loading it must leave all three asleep.
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    Settings().AwakeAfterLoad(kAwakeDefault);
    for (Rigidbody2D* body : {&falling, &floating, &kinematic})
        EXPECT_FALSE(body->GetBody()->IsAwake());

    Settings().SetGravity(Vector2f(0.0f, -20.0f));
    Settings().AwakeAfterLoad(kAwakeDefault);
    // Gravity that is not zero wakes the one body it can move; the other two would gain nothing
    // from being awake.
    EXPECT_TRUE(falling.GetBody()->IsAwake());
    EXPECT_FALSE(floating.GetBody()->IsAwake());
    EXPECT_FALSE(kinematic.GetBody()->IsAwake());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -20.0f);
}

// One collider is made before the change and one after it, which separates what is fixed when a
// shape is built from what is updated on living fixtures.
TEST_F(Physics2DTest, TuningReachesNewShapesAndLiveFixtures)
{
    BoxCollider2D& before = Get<BoxCollider2D>(Make("Before", {"BoxCollider2D"}));
    Settings().SetMinPenetrationForPenalty(0.05f);
    Settings().SetVelocityThreshold(3.0f);
    // The setters alone are not relied on: this call hands the new values on, and it has to come
    // before the second collider is made.
    Settings().AwakeAfterLoad(kAwakeDefault);
    BoxCollider2D& after = Get<BoxCollider2D>(Make("After", {"BoxCollider2D"}, Vector3f(5, 0, 0)));

    // The radius belongs to the shape and is taken when the shape is built, so the older box keeps
    // 0.01 and the newer one gets 0.05.
    EXPECT_EQ(before.GetFixtures()[0]->GetShape()->m_radius, 0.01f);
    EXPECT_EQ(after.GetFixtures()[0]->GetShape()->m_radius, 0.05f);
    // The velocity threshold is kept per fixture: the live one takes the new value.
    EXPECT_EQ(before.GetFixtures()[0]->GetRestitutionThreshold(), 3.0f);
    EXPECT_EQ(after.GetFixtures()[0]->GetRestitutionThreshold(), 3.0f);
}
TEST_F(Physics2DTest, SolverTuningReachesTheStep)
{
    // A body may move at most the maximum translation in one step.
    for (const auto& [limit, expected] : {std::pair{100.0f, 20.0f}, std::pair{0.5f, 0.5f}})
    {
        // At speed 1000 a step of 0.02 s covers 20 units. A limit of 100 leaves that alone, and a
        // limit of 0.5 cuts it to 0.5.
        Settings().SetMaxTranslationSpeed(limit);
        Settings().AwakeAfterLoad(kAwakeDefault);
        GameObject& box = Make("Fast", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(0, 0, 0));
        b2Body& body = *Get<Rigidbody2D>(box).GetBody();
        body.SetGravityScale(0.0f);
        body.SetLinearVelocity(b2Vec2(1000.0f, 0.0f));
        // Steps the Box2D world directly, so the step time is exactly the 0.02 that the expected
        // distance was worked out with.
        GetPhysics2DWorld()->Step(0.02f, 8, 3);
        EXPECT_NEAR(body.GetPosition().x, expected, 1e-3f) << limit;
        DestroyObjectChecked(&box, true);
    }
    // Raises the limit again, so the low value of the last row does not stay in force.
    Settings().SetMaxTranslationSpeed(100.0f);
    Settings().AwakeAfterLoad(kAwakeDefault);
}
} // namespace
} // namespace Nuvra::Testing
