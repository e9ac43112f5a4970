// 2D queries: line casts, circle casts and overlaps, their shared filter
// and their order.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <limits>

namespace Nuvra::Testing
{
namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

int LinecastAll(const Vector2f& start, const Vector2f& end, RaycastHit2D* hits, uint32_t mask = kAllLayers2D)
{
    return Linecast(start, end, mask, false, -kInf, kInf, hits, 8);
}

TEST_F(Physics2DTest, ASegmentStartingInsideABoxFollowsStartInColliders)
{
    BoxCollider2D& box = Get<BoxCollider2D>(Make("Box", {"BoxCollider2D"}));
    for (bool startIn : {true, false})
    {
        Settings().SetQueriesStartInColliders(startIn);
        RaycastHit2D hits[8];
        const int count = LinecastAll(Vector2f(0, 0), Vector2f(3, 0), hits);
        ASSERT_EQ(count, startIn ? 1 : 0) << startIn;
        if (!startIn)
            continue;
        EXPECT_EQ(hits[0].m_Collider, &box);
        EXPECT_EQ(hits[0].m_Fraction, 0.0f);
        EXPECT_EQ(hits[0].m_Distance, 0.0f);
        EXPECT_EQ(hits[0].m_Normal.x, -1.0f);
        EXPECT_EQ(hits[0].m_Normal.y, 0.0f);
    }
}

TEST_F(Physics2DTest, ARayCollectsEveryColliderOnceNearestFirst)
{
    BoxCollider2D& near = Get<BoxCollider2D>(Make("Near", {"BoxCollider2D"}, Vector3f(2, 0, 0)));
    BoxCollider2D& far = Get<BoxCollider2D>(Make("Far", {"BoxCollider2D"}, Vector3f(6, 0, 0)));
    // A second fixture of the far collider, further along the ray.
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f, b2Vec2(8, 0), 0.0f);
    b2FixtureDef def;
    def.shape = &shape;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&far);
    b2Fixture* second = GetPhysics2DGroundBody()->CreateFixture(&def);

    RaycastHit2D hits[8];
    ASSERT_EQ(LinecastAll(Vector2f(0, 0), Vector2f(10, 0), hits), 2);
    EXPECT_EQ(hits[0].m_Collider, &near);
    EXPECT_EQ(hits[1].m_Collider, &far);
    // The far collider's record is its nearer fixture: the box at 6 (face at 5.5).
    EXPECT_NEAR(hits[1].m_Point.x, 5.5f, 1e-5f);
    EXPECT_NEAR(hits[1].m_Fraction, 0.55f, 1e-6f);
    EXPECT_NEAR(hits[1].m_Distance, 5.5f, 1e-5f);
    EXPECT_EQ(hits[1].m_Normal.x, -1.0f);
    // Capacity cuts the list from the far end.
    EXPECT_EQ(Linecast(Vector2f(0, 0), Vector2f(10, 0), kAllLayers2D, false, -kInf, kInf, hits, 1), 1);
    EXPECT_EQ(hits[0].m_Collider, &near);
    // The collider does not own the extra fixture: it goes before the collider does.
    GetPhysics2DGroundBody()->DestroyFixture(second);
}

TEST_F(Physics2DTest, ACircleCastOfInfiniteDistanceReportsTheDistanceAsFraction)
{
    BoxCollider2D& box = Get<BoxCollider2D>(Make("Box", {"BoxCollider2D"}, Vector3f(10, 0, 0)));
    RaycastHit2D hit;
    ASSERT_EQ(CircleCast(Vector2f(0, 0), Vector2f(2, 0), kAllLayers2D, &hit, 1, 0.5f, kInf, -kInf, kInf), 1);
    EXPECT_EQ(hit.m_Collider, &box);
    EXPECT_NEAR(hit.m_Centroid.x, 9.0f, 0.02f);
    EXPECT_NEAR(hit.m_Fraction, hit.m_Distance, 1e-3f);
    EXPECT_NEAR(hit.m_Point.x, 9.5f, 0.02f);
    EXPECT_NEAR(hit.m_Normal.x, -1.0f, 1e-4f);
    // Too small a radius finds nothing.
    EXPECT_EQ(CircleCast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers2D, &hit, 1, 1e-4f, kInf, -kInf, kInf), 0);
}

TEST_F(Physics2DTest, ACircleCastStartingInTouchFollowsStartInColliders)
{
    BoxCollider2D& touched = Get<BoxCollider2D>(Make("Touched", {"BoxCollider2D"}, Vector3f(0, 0, 0)));
    BoxCollider2D& ahead = Get<BoxCollider2D>(Make("Ahead", {"BoxCollider2D"}, Vector3f(5, 0, 0)));
    // The circle starts against the touched box's face (x 0.995: Box2D's
    // touching distance) or inside it (x 0.9) and moves away from it.
    for (auto [startX, startIn] : {std::pair{0.995f, true}, std::pair{0.995f, false}, std::pair{0.9f, true},
                                   std::pair{0.9f, false}})
    {
        SCOPED_TRACE(testing::Message() << startX << " " << startIn);
        Settings().SetQueriesStartInColliders(startIn);
        RaycastHit2D hits[4];
        const int count = CircleCast(Vector2f(startX, 0), Vector2f(1, 0), kAllLayers2D, hits, 4, 0.5f, 10.0f, -kInf, kInf);
        ASSERT_EQ(count, startIn ? 2 : 1);
        EXPECT_EQ(hits[0].m_Collider, startIn ? &touched : &ahead);
        if (startIn)
        {
            EXPECT_EQ(hits[0].m_Fraction, 0.0f);
        }
    }
}

TEST_F(Physics2DTest, OverlapsAnswerInDepthOrder)
{
    GameObject& high = Make("High", {"BoxCollider2D"}, Vector3f(0, 0, 5));
    GameObject& low = Make("Low", {"BoxCollider2D"}, Vector3f(0.2f, 0, 1));
    EXPECT_EQ(OverlapPoint(Vector2f(0.1f, 0), kAllLayers2D, -kInf, kInf), &Get<BoxCollider2D>(low));
    dynamic_array<Collider2D*> all(kMemTempAlloc);
    ASSERT_EQ(OverlapPointAll(Vector2f(0.1f, 0), kAllLayers2D, all, -kInf, kInf), 2);
    EXPECT_EQ(all[0], &Get<BoxCollider2D>(low));
    EXPECT_EQ(all[1], &Get<BoxCollider2D>(high));
    EXPECT_EQ(OverlapCircle(Vector2f(0.1f, 2.0f), 1.6f, kAllLayers2D, -kInf, kInf), &Get<BoxCollider2D>(low));
    EXPECT_EQ(OverlapCircle(Vector2f(0.1f, 2.0f), 1.4f, kAllLayers2D, -kInf, kInf), nullptr);
    EXPECT_EQ(OverlapPoint(Vector2f(3, 0), kAllLayers2D, -kInf, kInf), nullptr);
}

TEST_F(Physics2DTest, TheQueryFilterAppliesToEveryQuery)
{
    GameObject& go = Make("Target", {"BoxCollider2D"}, Vector3f(2, 0, 3));
    BoxCollider2D& box = Get<BoxCollider2D>(go);
    struct Case
    {
        const char* name;
        uint32_t layer;
        bool trigger;
        bool hitTriggers;
        uint32_t mask;
        float minDepth;
        float maxDepth;
        bool found;
    };
    const Case cases[] = {
        {"all layers", 0, false, true, kAllLayers2D, -kInf, kInf, true},
        {"mask 0", 0, false, true, 0u, -kInf, kInf, false},
        {"layer 31 without bit 31", 31, false, true, 0x7FFFFFFFu, -kInf, kInf, false},
        {"layer 31 with bit 31", 31, false, true, 0x80000000u, -kInf, kInf, true},
        {"trigger, triggers hit", 0, true, true, kAllLayers2D, -kInf, kInf, true},
        {"trigger, triggers missed", 0, true, false, kAllLayers2D, -kInf, kInf, false},
        {"depth bounds swapped into the full range", 0, false, true, kAllLayers2D, kInf, -kInf, true},
        {"depth range below", 0, false, true, kAllLayers2D, -5.0f, 2.0f, false},
        {"depth range swapped around", 0, false, true, kAllLayers2D, 4.0f, 2.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        go.SetLayer(c.layer);
        box.SetIsTrigger(c.trigger);
        Settings().SetQueriesHitTriggers(c.hitTriggers);
        RaycastHit2D hits[4];
        EXPECT_EQ(Linecast(Vector2f(0, 0), Vector2f(4, 0), c.mask, false, c.minDepth, c.maxDepth, hits, 4), c.found ? 1 : 0);
        EXPECT_EQ(CircleCast(Vector2f(0, 0), Vector2f(1, 0), c.mask, hits, 4, 0.25f, 4.0f, c.minDepth, c.maxDepth),
                  c.found ? 1 : 0);
        EXPECT_EQ(OverlapPoint(Vector2f(2, 0), c.mask, c.minDepth, c.maxDepth), c.found ? &box : nullptr);
        EXPECT_EQ(OverlapCircle(Vector2f(2, 0), 0.2f, c.mask, c.minDepth, c.maxDepth), c.found ? &box : nullptr);
    }
}

TEST_F(Physics2DTest, QueriesOnBadInputFindNothing)
{
    Make("Box", {"BoxCollider2D"});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit2D hits[4];
    Settings().SetQueriesStartInColliders(false);
    EXPECT_EQ(LinecastAll(Vector2f(0, 0), Vector2f(0, 0), hits), 0); // degenerate, not inside forced
    EXPECT_EQ(LinecastAll(Vector2f(nan, 0), Vector2f(3, 0), hits), 0);
    EXPECT_EQ(LinecastAll(Vector2f(-3, 0), Vector2f(kInf, 0), hits), 0);
    EXPECT_EQ(CircleCast(Vector2f(-3, 0), Vector2f(1, 0), kAllLayers2D, hits, 4, nan, 5.0f, -kInf, kInf), 0);
    EXPECT_EQ(CircleCast(Vector2f(-3, 0), Vector2f(1, 0), kAllLayers2D, hits, 0, 0.5f, 5.0f, -kInf, kInf), 0);
    EXPECT_EQ(OverlapPoint(Vector2f(nan, 0), kAllLayers2D, -kInf, kInf), nullptr);
    EXPECT_EQ(OverlapCircle(Vector2f(0, 0), nan, kAllLayers2D, -kInf, kInf), nullptr);
    // A degenerate ray forced to start in colliders still finds the box it starts in.
    EXPECT_EQ(Linecast(Vector2f(0, 0), Vector2f(0, 0), kAllLayers2D, true, -kInf, kInf, hits, 4), 1);
    EXPECT_EQ(hits[0].m_Normal.x, 0.0f);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST_F(Physics2DTest, A3DRayMeetsTheCollidersInItsDepthOrder)
{
    GameObject& front = Make("Front", {"BoxCollider2D"}, Vector3f(0, 0, 1));
    GameObject& back = Make("Back", {"BoxCollider2D"}, Vector3f(0.3f, 0, 4));
    Make("Aside", {"BoxCollider2D"}, Vector3f(5, 0, 2));
    RaycastHit2D hits[4];
    // From in front of both, looking down +z through (0.1, 0).
    ASSERT_EQ(GetRayIntersection(Vector3f(0.1f, 0, -10), Vector3f(0, 0, 2), kAllLayers2D, hits, 4, kInf), 2);
    EXPECT_EQ(hits[0].m_Collider, &Get<BoxCollider2D>(front));
    EXPECT_EQ(hits[1].m_Collider, &Get<BoxCollider2D>(back));
    EXPECT_FLOAT_EQ(hits[0].m_Fraction, 11.0f); // t itself for an infinite distance
    EXPECT_FLOAT_EQ(hits[1].m_Distance, 14.0f);
    // From behind, the order turns round; the distance scales the fraction.
    ASSERT_EQ(GetRayIntersection(Vector3f(0.1f, 0, 10), Vector3f(0, 0, -1), kAllLayers2D, hits, 4, 20.0f), 2);
    EXPECT_EQ(hits[0].m_Collider, &Get<BoxCollider2D>(back));
    EXPECT_FLOAT_EQ(hits[0].m_Fraction, 6.0f / 20.0f);
    // A ray parallel to the plane, or one that ends before the colliders, finds nothing.
    EXPECT_EQ(GetRayIntersection(Vector3f(-3, 0, 1), Vector3f(1, 0, 0), kAllLayers2D, hits, 4, kInf), 0);
    EXPECT_EQ(GetRayIntersection(Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1), kAllLayers2D, hits, 4, 5.0f), 0);
    // The manager answers with the nearest one.
    RaycastHit2D nearest;
    EXPECT_TRUE(Manager().GetRayIntersection(Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1), kAllLayers2D, nearest, kInf));
    EXPECT_EQ(Manager().GetHitGameObject(nearest.m_Collider), &front);
    // The camera's pointer pick through the module interface: the same object, or none.
    const IPhysics2D& module = Manager();
    EXPECT_EQ(module.RaycastPick(Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1), kInf, kAllLayers2D), &front);
    EXPECT_EQ(module.RaycastPick(Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1), 5.0f, kAllLayers2D), nullptr);
}

TEST_F(Physics2DTest, ACircleCastBatchWritesOneResultPerHitUpToTheLimit)
{
    GameObject& wall = Make("Wall", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(3, 0, 0));
    Get<Rigidbody2D>(wall).SetIsKinematic(true);
    dynamic_array<CircleCastRequest2D> requests(kMemTempAlloc);
    for (int i = 0; i < 3; ++i)
    {
        CircleCastRequest2D request;
        request.m_Index = 10 + i;
        request.m_Start = Vector3f(0, i == 1 ? 5.0f : 0.0f, 0); // request 11 passes above the wall
        request.m_End = Vector3f(6, i == 1 ? 5.0f : 0.0f, 7);
        request.m_Radius = 0.25f;
        requests.push_back(request);
    }
    dynamic_array<CircleCastResult2D> results(kMemTempAlloc);
    ASSERT_EQ(CircleCastBatch(requests, results, kAllLayers2D, 5), 2);
    EXPECT_EQ(results[0].m_Index, 10);
    EXPECT_EQ(results[1].m_Index, 12);
    EXPECT_EQ(results[0].m_ColliderID, Get<BoxCollider2D>(wall).GetInstanceID());
    EXPECT_EQ(results[0].m_BodyID, Get<Rigidbody2D>(wall).GetInstanceID());
    // Box2D's cast stops with the circle's centre 0.245 before the face at
    // 2.5 (radius and skin less three linear slops); the skin pushes it back.
    EXPECT_NEAR(results[0].m_Position.x, 2.5f - 0.245f - 0.01f, 1e-4f);
    EXPECT_EQ(results[0].m_Position.z, 7.0f);
    EXPECT_NEAR(results[0].m_Normal.x, -1.0f, 1e-4f);
    // The result of index 0 is the limit: the batch ends after it.
    EXPECT_EQ(CircleCastBatch(requests, results, kAllLayers2D, 0), 1);
}
} // namespace
} // namespace Nuvra::Testing
