// Scene queries: where rays and casts start, the capsule built from two
// points, unbounded all-hit lists, and the cast filter's layer and trigger
// rules.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class SceneQueryTest : public PhysicsTest
{
protected:
    // A static unit box at position.
    BoxCollider& MakeBox(const char* name, const Vector3f& position)
    {
        GameObject& go = Make(name, {"BoxCollider"});
        go.GetTransform().SetPosition(position);
        return Get<BoxCollider>(go);
    }
};

TEST_F(SceneQueryTest, ARayStartingInsideAColliderMissesItWhileACapsuleSweepReportsItAtDistanceZero)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    BoxCollider& far = MakeBox("Far", Vector3f(5, 0, 0));
    const Vector3f right(1, 0, 0);

    RaycastHit hit;
    ASSERT_TRUE(Manager().Raycast(Vector3f(0, 0, 0), right, 100.0f, kAllLayers, 0, hit));
    EXPECT_EQ(hit.m_Collider, &far);
    EXPECT_NEAR(hit.m_Distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.m_FaceID, -1);
    const auto& all = Manager().RaycastAll(Vector3f(0, 0, 0), right, 100.0f, kAllLayers, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].m_Collider, &far);

    const auto& swept = Manager().CapsuleCastAll(Vector3f(0, -0.2f, 0), Vector3f(0, 0.2f, 0), 0.1f, right, 100.0f,
                                                 kAllLayers, 0);
    auto inside = std::find_if(swept.begin(), swept.end(), [&](const RaycastHit& h) { return h.m_Collider == &box; });
    ASSERT_NE(inside, swept.end());
    EXPECT_EQ(inside->m_Distance, 0.0f);
    EXPECT_EQ(inside->m_Point.x, 0.0f);
    EXPECT_EQ(inside->m_Point.y, 0.0f);
    EXPECT_EQ(inside->m_Point.z, 0.0f);
    EXPECT_EQ(inside->m_UV.x, 0.0f);
    EXPECT_EQ(swept.size(), 2u);
}

TEST_F(SceneQueryTest, CapsulesFromTwoPointsIncludingSpheresAndNegativeXAxes)
{
    MakeBox("Wall", Vector3f(0, 0, 5));
    const Vector3f forward(0, 0, 1);
    struct Case
    {
        Vector3f p0, p1;
        float radius, distance; // to the wall face at z = 4.5
    };
    for (const Case c : {Case{Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f, 4.0f},        // a sphere
                         Case{Vector3f(0.3f, 0, 0), Vector3f(-0.3f, 0, 0), 0.2f, 4.3f}, // along negative x
                         Case{Vector3f(0, 0, -1), Vector3f(0, 0, 1), 0.25f, 3.25f}})     // along the sweep
    {
        RaycastHit hit;
        ASSERT_TRUE(Manager().CapsuleCast(c.p0, c.p1, c.radius, forward, 100.0f, kAllLayers, 0, hit)) << c.p0.x << " " << c.p0.z;
        EXPECT_NEAR(hit.m_Distance, c.distance, 1e-3f) << c.p1.x << " " << c.p1.z;
        EXPECT_EQ(hit.m_UV.x, 0.0f);
    }
    // A capsule along x reaches sideways: from x = 3 with half length 1 and radius 0.2 it still hits the box edge at x 0.5.
    RaycastHit side;
    EXPECT_TRUE(Manager().CapsuleCast(Vector3f(2.0f, 0, 0), Vector3f(0.6f, 0, 0), 0.2f, forward, 100.0f, kAllLayers, 0,
                                      side));
    EXPECT_FALSE(Manager().CapsuleCast(Vector3f(2.0f, 0, 0), Vector3f(2.0f, 0, 0), 0.2f, forward, 100.0f, kAllLayers, 0,
                                       side));
    EXPECT_TRUE(Manager().CheckCapsule(Vector3f(0, 0, 3), Vector3f(0, 0, 4.6f), 0.1f, kAllLayers, 0));
    EXPECT_FALSE(Manager().CheckCapsule(Vector3f(0, 0, 3), Vector3f(0, 0, 4.3f), 0.1f, kAllLayers, 0));
}

// A capsule collider added at run time is hit by sphere casts (the enemies'
// sight casts them) where rays hit it, on a static actor and on a body.
TEST_F(SceneQueryTest, ACapsuleAddedAtRunTimeIsHitBySphereCasts)
{
    const Vector3f forward(0, 0, 1);
    struct Case
    {
        bool withBody;
        float distance; // from the sphere's centre at the origin, radius 0.25
    };
    // Radius 0.5, height 2, upright at z = 5: its side faces the cast at 4.5.
    for (const Case c : {Case{false, 4.25f}, Case{true, 4.25f}})
    {
        SCOPED_TRACE(c.withBody ? "with a body" : "static");
        GameObject& go = Make("Enemy", {});
        go.GetTransform().SetPosition(Vector3f(0, 0, 5));
        EngineString error;
        if (c.withBody)
        {
            ASSERT_NE(go.AddComponentByName("Rigidbody", &error), nullptr) << error.c_str();
        }
        ASSERT_NE(go.AddComponentByName("CapsuleCollider", &error), nullptr) << error.c_str();
        CapsuleCollider& capsule = Get<CapsuleCollider>(go);
        capsule.SetHeight(2.0f);
        capsule.SetRadius(0.5f);

        RaycastHit ray;
        ASSERT_TRUE(Manager().Raycast(Vector3f(0, 0, 0), forward, 100.0f, kAllLayers, 0, ray));
        EXPECT_EQ(ray.m_Collider, &capsule);
        RaycastHit hit;
        ASSERT_TRUE(Manager().CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, forward, 100.0f, kAllLayers,
                                          0, hit));
        EXPECT_EQ(hit.m_Collider, &capsule);
        EXPECT_NEAR(hit.m_Distance, c.distance, 1e-3f);
        EXPECT_TRUE(Manager().CheckSphere(Vector3f(0, 0, c.distance + 0.3f), 0.25f, kAllLayers, 0));
        DestroyGameObjectHierarchy(go);
    }
}

// An enemy's set-up: the body on the root, the capsule added at run time
// to the child that draws it, fitted to that renderer's local bounds
// (centred on the child's origin or offset from it), the child raised and
// shrunk; the sphere cast from the player's side hits the fitted capsule
// where it stands, also after the root moved and turned.
TEST_F(SceneQueryTest, ACapsuleFittedToAChildsRendererOnABodyIsHitBySphereCasts)
{
    struct ChildBounds : RendererBoundsQuery
    {
        bool GetRendererLocalBounds(const GameObject&, AABB& bounds) override
        {
            bounds = AABB(centre, Vector3f(0.5f, 1.0f, 0.5f));
            return true;
        }
        Vector3f centre;
    } query;
    RendererBoundsQuery* previous = SetRendererBoundsQuery(&query);
    const Vector3f forward(0, 0, 1);
    struct Case
    {
        float centreY; // of the renderer's bounds in the child
        bool moved;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.5f, false}, Case{0.0f, true}, Case{0.5f, true}})
    {
        SCOPED_TRACE(testing::Message() << "centre " << c.centreY << (c.moved ? " moved" : ""));
        query.centre = Vector3f(0, c.centreY, 0);
        GameObject& root = Make("Enemy", {"Rigidbody"});
        Get<Rigidbody>(root).SetUseGravity(false);
        root.GetTransform().SetPosition(Vector3f(0, 0, c.moved ? 3.0f : 5.0f));
        GameObject& look = Make("Look", {}, &root.GetTransform());
        look.GetTransform().SetLocalPosition(Vector3f(0, 0.9f, 0));
        look.GetTransform().SetLocalScale(Vector3f(0.9f, 0.9f, 0.9f));
        EngineString error;
        ASSERT_NE(look.AddComponentByName("CapsuleCollider", &error), nullptr) << error.c_str();
        CapsuleCollider& capsule = Get<CapsuleCollider>(look);
        if (c.moved)
        {
            root.GetTransform().SetPosition(Vector3f(0, 0, 5));
            root.GetTransform().SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
        }
        // Radius 0.45 about the child's axis at world z = 5.
        const float height = 0.9f + 0.9f * c.centreY;
        const Vector3f from(0, height, 0);
        RaycastHit ray;
        ASSERT_TRUE(Manager().Raycast(from, forward, 100.0f, kAllLayers, 0, ray));
        EXPECT_EQ(ray.m_Collider, &capsule);
        EXPECT_NEAR(ray.m_Distance, 4.55f, 1e-3f);
        RaycastHit hit;
        ASSERT_TRUE(Manager().CapsuleCast(from, from, 0.25f, forward, 100.0f, kAllLayers, 0, hit));
        EXPECT_EQ(hit.m_Collider, &capsule);
        EXPECT_NEAR(hit.m_Distance, 4.3f, 1e-3f);
        DestroyGameObjectHierarchy(root);
    }
    SetRendererBoundsQuery(previous);
}

TEST_F(SceneQueryTest, RaycastAllReturnsEveryColliderBeyondOneTouchBuffer)
{
    for (int i = 0; i < 200; ++i)
        MakeBox("Slice", Vector3f(static_cast<float>(2 * i + 2), 0, 0));
    const auto& all = Manager().RaycastAll(Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1000.0f, kAllLayers, 0);
    EXPECT_EQ(all.size(), 200u);
    EXPECT_EQ(Manager().OverlapSphere(Vector3f(200, 0, 0), 1000.0f, kAllLayers, 0).size(), 200u);
}

TEST_F(SceneQueryTest, TheCastFilterAppliesLayersAndTheTriggerPolicy)
{
    BoxCollider& solid = MakeBox("Solid", Vector3f(0, 0, 10));
    solid.GetGameObjectPtr()->SetLayer(31);
    BoxCollider& trigger = MakeBox("Trigger", Vector3f(0, 0, 5));
    trigger.SetIsTrigger(true);
    const Vector3f origin(0, 0, 0), forward(0, 0, 1);

    RaycastHit hit;
    EXPECT_FALSE(Manager().Raycast(origin, forward, 100.0f, 0x7FFFFFFFu, 1, hit));
    ASSERT_TRUE(Manager().Raycast(origin, forward, 100.0f, 0x80000000u, 1, hit));
    EXPECT_EQ(hit.m_Collider, &solid);

    // Interaction 0 follows the setting; values outside 0..2 count as 0.
    Collider* expectedFirst = Manager().GetQueriesHitTriggers() ? static_cast<Collider*>(&trigger) : &solid;
    for (int interaction : {0, 7, -1})
    {
        ASSERT_TRUE(Manager().Raycast(origin, forward, 100.0f, kAllLayers, interaction, hit));
        EXPECT_EQ(hit.m_Collider, expectedFirst) << interaction;
    }
    ASSERT_TRUE(Manager().Raycast(origin, forward, 100.0f, kAllLayers, 2, hit));
    EXPECT_EQ(hit.m_Collider, &trigger);
    EXPECT_FALSE(Manager().RaycastTest(origin, forward, 7.0f, kAllLayers, 1));
    EXPECT_TRUE(Manager().RaycastTest(origin, forward, 7.0f, kAllLayers, 2));
    EXPECT_EQ(Manager().OverlapSphere(Vector3f(0, 0, 5), 0.1f, kAllLayers, 1).size(), 0u);
    EXPECT_FALSE(Manager().CheckSphere(Vector3f(0, 0, 5), 0.1f, kAllLayers, 1));
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(0, 0, 5), 0.1f, kAllLayers, 2));
}
} // namespace
} // namespace Nuvra::Testing
