// Scene queries and the queries against one geometry.

#include "Tests/Platform/PhysicsKit/KitTestFixture.h"

#include <cmath>

namespace Nuvra::PhysicsKit
{
namespace
{
using KitQueries = KitTest;

// Collects every touch handed over, counting the batches.
template <class Hit>
class TouchList : public HitCallback<Hit>
{
public:
    // The base is constructed before m_Buffer exists, so it is given a null buffer first and the
    // real one in the body.
    explicit TouchList(uint32_t capacity) : HitCallback<Hit>(nullptr, capacity), m_Buffer(capacity)
    {
        // The base depends on the template argument, so its member is found only through this->.
        this->touches = m_Buffer.data();
    }
    bool processTouches(const Hit* buffer, uint32_t count) override
    {
        ++m_Batches;
        // The hits are copied out, since the same buffer is filled again for the next batch.
        m_All.insert(m_All.end(), buffer, buffer + count);
        // False tells the query to stop after this batch.
        return m_Answer;
    }
    std::vector<Hit> m_Buffer;
    std::vector<Hit> m_All;
    int m_Batches = 0;
    bool m_Answer = true;
};

// Answers a fixed hit type per shape (by word 0 of its query filter data),
// and rejects hits at distance 0 after the exact test.
class TableFilter : public QueryFilterCallback
{
public:
    // The answer comes from the shape alone. Word 0 is cast as it is, so a test must write a valid
    // QueryHitType there: 0, 1 or 2.
    QueryHitType preFilter(const FilterData&, const Shape* shape, const RigidActor*, uint16_t&) override
    {
        ++m_PreCalls;
        return static_cast<QueryHitType>(shape->getQueryFilterData().word0);
    }
    QueryHitType postFilter(const FilterData&, const LocationHit& hit) override
    {
        ++m_PostCalls;
        // A hit that passes always blocks, so this callback never turns one into a touch.
        return hit.distance > 0.0f ? QueryHitType::Block : QueryHitType::None;
    }
    int m_PreCalls = 0;
    int m_PostCalls = 0;
};

// One ray and its expected answer. The expected position is not stored, as it follows from origin,
// direction and distance.
struct RayCase
{
    const char* name;
    GeometryHolder geometry;
    Transform pose;
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
};

TEST_F(KitQueries, ClosestRayAgainstEachPrimitive)
{
    const float root = std::sqrt(0.5f);
    // The distances come from simple geometry. The sphere of radius 2 is passed 1 off its centre,
    // so the ray enters sqrt(4 - 1) = 1.732 before the centre at y = 10. The capsule lies along x:
    // its wall is one radius below y = 5, and its end is at 2 + 1 = 3, which is 7 from x = 10.
    const RayCase cases[] = {
        {"box face", BoxGeometry(1, 2, 3), Transform(Vec3(10, 0, 0)), Vec3(0, 0.5f, 0.5f), Vec3(1, 0, 0), 9.0f,
         Vec3(-1, 0, 0)},
        {"rotated box", BoxGeometry(1, 1, 1), Transform(Vec3(0, 0, 5), Quat(0, root, 0, root)), Vec3(0, 0, 0),
         Vec3(0, 0, 1), 4.0f, Vec3(0, 0, -1)},
        {"sphere", SphereGeometry(2), Transform(Vec3(0, 10, 0)), Vec3(0, 0, 0), Vec3(0, 1, 0), 8.0f, Vec3(0, -1, 0)},
        {"sphere off centre", SphereGeometry(2), Transform(Vec3(0, 10, 0)), Vec3(1, 0, 0), Vec3(0, 1, 0),
         10.0f - std::sqrt(3.0f), Vec3(0.5f, -std::sqrt(3.0f) / 2, 0)},
        {"capsule wall", CapsuleGeometry(1, 2), Transform(Vec3(0, 5, 0)), Vec3(1.5f, 0, 0), Vec3(0, 1, 0), 4.0f,
         Vec3(0, -1, 0)},
        {"capsule end", CapsuleGeometry(1, 2), Transform(Vec3(0, 5, 0)), Vec3(10, 5, 0), Vec3(-1, 0, 0), 7.0f,
         Vec3(1, 0, 0)},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created without the fixture's helper, so the loop has to release the actor itself.
        RigidStatic* actor = m_Physics->createRigidStatic(c.pose);
        actor->createShape(c.geometry, *m_Material);
        m_Scene->addActor(*actor);

        HitBuffer<RaycastHit> hits;
        // UV is asked for on purpose: the primitives have none and must answer 0 for both.
        ASSERT_TRUE(m_Scene->raycast(c.origin, c.direction, 100.0f, hits, kHitDefault | kHitUV));
        ASSERT_TRUE(hits.hasBlock);
        EXPECT_EQ(hits.block.actor, actor);
        EXPECT_EQ(hits.block.shape, FirstShape(*actor));
        EXPECT_NEAR(hits.block.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hits.block.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hits.block.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hits.block.normal.z, c.normal.z, 1e-4f);
        // The hit point has to lie on the ray at the reported distance.
        EXPECT_NEAR(hits.block.position.x, c.origin.x + c.direction.x * c.distance, 1e-4f);
        EXPECT_NEAR(hits.block.position.y, c.origin.y + c.direction.y * c.distance, 1e-4f);
        EXPECT_EQ(hits.block.u, 0.0f);
        EXPECT_EQ(hits.block.v, 0.0f);
        EXPECT_EQ(hits.block.faceIndex, 0xFFFFFFFFu);

        // The same answer from the one-geometry query.
        RaycastHit single;
        // This form takes a hit buffer with its capacity, here room for one, and returns the
        // number of hits written.
        ASSERT_EQ(GeometryQuery::raycast(c.origin, c.direction, c.geometry, c.pose, 100.0f, kHitDefault, 1, &single),
                  1u);
        EXPECT_NEAR(single.distance, c.distance, 1e-4f);
        // Too short a ray misses.
        HitBuffer<RaycastHit> shortRay;
        // The ray ends 0.01 before the surface.
        EXPECT_FALSE(m_Scene->raycast(c.origin, c.direction, c.distance - 0.01f, shortRay));

        // The next case must find its own shape alone, as several of them share the same region.
        m_Scene->removeActor(*actor);
        actor->release();
    }
}

TEST_F(KitQueries, PostFilterRejectsARayThatStartsInside)
{
    RigidStatic* inside = AddStatic(BoxGeometry(1, 1, 1), Vec3(0, 0, 0));
    RigidStatic* beyond = AddStatic(BoxGeometry(1, 1, 1), Vec3(5, 0, 0));
    // Word 0 = 2 makes the pre-filter answer block for both boxes, so any difference between the
    // two queries comes from the post-filter.
    FirstShape(*inside)->setQueryFilterData(FilterData{2, 0, 0, 0});
    FirstShape(*beyond)->setQueryFilterData(FilterData{2, 0, 0, 0});
    TableFilter filter;

    // Without the post-filter the shape around the origin blocks at 0.
    HitBuffer<RaycastHit> plain;
    QueryFilterData preOnly;
    // The callback is passed in both queries, but each of its halves is called only if its flag is
    // set.
    preOnly.flags = kQueryStatic | kQueryDynamic | kQueryPrefilter;
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, plain, kHitDefault, preOnly, &filter));
    EXPECT_EQ(plain.block.actor, inside);
    // The ray starts inside the first box, which counts as a hit at distance 0.
    EXPECT_EQ(plain.block.distance, 0.0f);
    EXPECT_EQ(filter.m_PostCalls, 0);

    HitBuffer<RaycastHit> filtered;
    QueryFilterData both;
    both.flags = kQueryStatic | kQueryDynamic | kQueryPrefilter | kQueryPostfilter;
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, filtered, kHitDefault, both, &filter));
    // The hit at 0 is rejected and the search goes on to the second box, whose near face is at 5 -
    // 1 = 4.
    EXPECT_EQ(filtered.block.actor, beyond);
    EXPECT_NEAR(filtered.block.distance, 4.0f, 1e-5f);
}

TEST_F(KitQueries, CapsuleSweepStartingInsideIsHitAtDistanceZero)
{
    RigidStatic* wall = AddStatic(BoxGeometry(0.5f, 2, 2), Vec3(0, 0, 0));
    RigidStatic* far = AddStatic(BoxGeometry(0.5f, 2, 2), Vec3(10, 0, 0));
    // A capsule lies along its local x. A quarter turn about z, with sin and cos of 45 degrees,
    // stands it up along y.
    const Transform start(Vec3(0.2f, 0, 0), Quat(0, 0, std::sqrt(0.5f), std::sqrt(0.5f))); // upright capsule
    TouchList<SweepHit> hits(8);
    QueryFilterData touches; // every hit a touch, no post-filter
    touches.flags = kQueryStatic | kQueryDynamic | kQueryNoBlock;
    // The capsule starts at x = 0.2, inside the wall that reaches from -0.5 to 0.5.
    ASSERT_TRUE(m_Scene->sweep(CapsuleGeometry(0.5f, 1), start, Vec3(1, 0, 0), 20.0f, hits, kHitDefault, touches));
    ASSERT_EQ(hits.m_All.size(), 2u);
    // The loop accepts the two hits in either order.
    for (const SweepHit& hit : hits.m_All)
    {
        if (hit.actor == wall)
        {
            EXPECT_EQ(hit.distance, 0.0f);
            // Where the shapes overlap from the start there is no contact face to take a normal
            // from, so it is the reverse of the sweep direction.
            EXPECT_EQ(hit.normal.x, -1.0f);
        }
        else
        {
            EXPECT_EQ(hit.actor, far);
            // Capsule radius 0.5 meets the face at x = 9.5.
            EXPECT_NEAR(hit.distance, 9.5f - 0.5f - 0.2f, 2e-3f);
            EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        }
    }
    // The closest block: the wall it starts in.
    HitBuffer<SweepHit> closest;
    // The same sweep with the default flags, where a hit at distance 0 still counts as the
    // closest.
    ASSERT_TRUE(m_Scene->sweep(CapsuleGeometry(0.5f, 1), start, Vec3(1, 0, 0), 20.0f, closest));
    EXPECT_EQ(closest.block.actor, wall);
}

TEST_F(KitQueries, TouchesArriveInBatchesOfTheBufferSize)
{
    for (int index = 0; index < 300; ++index)
        AddStatic(BoxGeometry(0.25f, 0.25f, 0.25f), Vec3(1.0f + index, 0, 0));
    QueryFilterData touches;
    touches.flags = kQueryStatic | kQueryDynamic | kQueryNoBlock;

    TouchList<RaycastHit> all(128);
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 1000.0f, all, kHitDefault, touches));
    // 300 touches through a buffer of 128 arrive as 128, 128 and 44.
    EXPECT_EQ(all.m_Batches, 3);
    EXPECT_EQ(all.m_All.size(), 300u);
    // After the query nbTouches is the size of the last batch, 44, and not the total.
    EXPECT_EQ(all.nbTouches, 300u - 256u);
    EXPECT_FALSE(all.hasBlock);

    // Answering false after the first batch ends the query.
    TouchList<RaycastHit> first(128);
    first.m_Answer = false;
    // The answer of the call is left unchecked; what counts is that no second batch arrives.
    m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 1000.0f, first, kHitDefault, touches);
    EXPECT_EQ(first.m_Batches, 1);
    EXPECT_EQ(first.m_All.size(), 128u);

    // Overlaps deliver the same way.
    TouchList<OverlapHit> overlaps(128);
    // The query box reaches from x = 0 to 200. The box at 200 is still inside and the one at 201
    // starts at 200.75, so 200 are met, in batches of 128 and 72.
    ASSERT_TRUE(m_Scene->overlap(BoxGeometry(100, 1, 1), Transform(Vec3(100, 0, 0)), overlaps, touches));
    EXPECT_EQ(overlaps.m_Batches, 2);
    EXPECT_EQ(overlaps.m_All.size(), 200u);
}

TEST_F(KitQueries, AnyHitAndNoBlockFlags)
{
    AddStatic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(3, 0, 0));
    AddStatic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(6, 0, 0));
    AddStatic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(9, 0, 0));

    // Default: the nearest block, no touches.
    TouchList<RaycastHit> closest(8);
    // The near faces are at 2.5, 5.5 and 8.5. The two farther boxes leave no touches behind.
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, closest));
    EXPECT_NEAR(closest.block.distance, 2.5f, 1e-5f);
    EXPECT_TRUE(closest.m_All.empty());

    // Any hit: one block, whichever was met first, then the query ends.
    TouchList<RaycastHit> any(8);
    QueryFilterData anyHit;
    anyHit.flags = kQueryStatic | kQueryDynamic | kQueryAnyHit;
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, any, kHitDefault, anyHit));
    // The distance is not checked, because any of the three boxes is a valid answer.
    EXPECT_TRUE(any.hasBlock);
    EXPECT_TRUE(any.m_All.empty());

    // No block: all three as touches.
    TouchList<RaycastHit> noBlock(8);
    QueryFilterData touches;
    touches.flags = kQueryStatic | kQueryDynamic | kQueryNoBlock;
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, noBlock, kHitDefault, touches));
    EXPECT_FALSE(noBlock.hasBlock);
    // With no block to cut the ray short, the boxes behind the first are reported as well.
    EXPECT_EQ(noBlock.m_All.size(), 3u);

    // Static and dynamic flags choose the actors looked at.
    AddDynamic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(1.5f, 0, 0));
    HitBuffer<RaycastHit> staticOnly;
    QueryFilterData statics;
    statics.flags = kQueryStatic;
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, staticOnly, kHitDefault, statics));
    EXPECT_NEAR(staticOnly.block.distance, 2.5f, 1e-5f);
    HitBuffer<RaycastHit> dynamicOnly;
    QueryFilterData dynamics;
    dynamics.flags = kQueryDynamic;
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, dynamicOnly, kHitDefault, dynamics));
    EXPECT_NEAR(dynamicOnly.block.distance, 1.0f, 1e-5f);
}

TEST_F(KitQueries, PreFilterAnswersAreHonoured)
{
    // Word 0 carries the answer: 0 none, 1 touch, 2 block.
    const uint32_t answers[] = {0, 1, 2, 1};
    RigidStatic* boxes[4];
    for (int index = 0; index < 4; ++index)
    {
        // The boxes stand at x = 2, 4, 6 and 8 with the answers none, touch, block and touch.
        boxes[index] = AddStatic(BoxGeometry(0.5f, 0.5f, 0.5f), Vec3(2.0f + 2 * index, 0, 0));
        FirstShape(*boxes[index])->setQueryFilterData(FilterData{answers[index], 0, 0, 0});
    }
    TableFilter filter;
    QueryFilterData pre;
    pre.flags = kQueryStatic | kQueryDynamic | kQueryPrefilter;
    TouchList<RaycastHit> hits(8);
    ASSERT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100.0f, hits, kHitDefault, pre, &filter));
    // Each box is asked once, even the one beyond the block. This has to be checked before the
    // overlap below, which uses the same filter and counts on.
    EXPECT_EQ(filter.m_PreCalls, 4);
    // The block at x = 6; the touch before it kept, the one beyond dropped.
    ASSERT_TRUE(hits.hasBlock);
    EXPECT_EQ(hits.block.actor, boxes[2]);
    // The box at x = 8 also answers touch, but it lies behind the block at 6.
    ASSERT_EQ(hits.m_All.size(), 1u);
    EXPECT_EQ(hits.m_All[0].actor, boxes[1]);

    // Overlaps consult the same pre-filter.
    TouchList<OverlapHit> overlaps(8);
    ASSERT_TRUE(m_Scene->overlap(SphereGeometry(100), Transform(), overlaps, pre, &filter));
    EXPECT_TRUE(overlaps.hasBlock);
    // An overlap has no distance, so nothing lies behind the block and both touches are kept.
    EXPECT_EQ(overlaps.m_All.size(), 2u);
}

TEST_F(KitQueries, OverlapsAndSweepsOfSpheresAndBoxes)
{
    RigidStatic* box = AddStatic(BoxGeometry(1, 1, 1), Vec3(0, 0, 0));
    // Sphere near a box corner: the corner is sqrt(3) * 0.5 away from (1.5, 1.5, 1.5).
    const struct
    {
        GeometryHolder geometry;
        Vec3 centre;
        // The expected answers come in pairs just on either side of contact. The distance sqrt(3)
        // * 0.5 = 0.866 lies between the radii 0.86 and 0.87, and the capsules 0.5 above the top
        // face have radii 0.49 and 0.51. The capsule at x = 3.3 reaches down to 3.3 - 2 - 0.2 =
        // 1.1, just short of the face at 1.
        bool hit;
    } cases[] = {
        {SphereGeometry(0.87f), Vec3(1.5f, 1.5f, 1.5f), true},
        {SphereGeometry(0.86f), Vec3(1.5f, 1.5f, 1.5f), false},
        {SphereGeometry(0.1f), Vec3(0, 0, 0), true}, // inside
        {SphereGeometry(1.49f), Vec3(0, 2.5f, 0), false},
        {CapsuleGeometry(0.49f, 2), Vec3(0, 1.5f, 0), false},
        {CapsuleGeometry(0.51f, 2), Vec3(0, 1.5f, 0), true},
        {CapsuleGeometry(0.2f, 2), Vec3(2.5f, 0, 0), true}, // reaches in along its axis
        {CapsuleGeometry(0.2f, 2), Vec3(3.3f, 0, 0), false},
    };
    for (const auto& c : cases)
    {
        HitBuffer<OverlapHit> hits;
        // The type and the place are printed on a failure, since these rows have no names.
        EXPECT_EQ(m_Scene->overlap(c.geometry, Transform(c.centre), hits), c.hit)
            << static_cast<int>(c.geometry.getType()) << " at " << c.centre.x << ", " << c.centre.y;
    }
    HitBuffer<SweepHit> down;
    ASSERT_TRUE(m_Scene->sweep(SphereGeometry(0.5f), Transform(Vec3(0, 5, 0)), Vec3(0, -1, 0), 10.0f, down));
    EXPECT_EQ(down.block.actor, box);
    // The centre starts at 5 and stops one radius above the top face at 1: 5 - 1 - 0.5 = 3.5.
    EXPECT_NEAR(down.block.distance, 3.5f, 2e-3f);
    EXPECT_NEAR(down.block.normal.y, 1.0f, 1e-3f);
    // The position is the contact point on the box, not the centre of the sphere.
    EXPECT_NEAR(down.block.position.y, 1.0f, 2e-3f);
}

// The capsule's answers come from exact segment distances: near a box's
// edge, a turned box, spheres and capsules, and sweeps that pass a shape
// just outside their reach (which the time-of-impact search is spared) or
// just inside it.
TEST_F(KitQueries, CapsuleOverlapsAndSweepsAtTheEdgeOfTheirReach)
{
    // Sine and cosine of 45 degrees, half of the quarter turn, because a quaternion holds half the
    // angle.
    const float root = std::sqrt(0.5f);
    const Quat upright(0, 0, root, root); // the capsule's axis along y
    // 0.3 is the half angle, so the capsule is tilted by 0.6 about z.
    const Quat tilted(0, 0, std::sin(0.3f), std::cos(0.3f));
    const struct
    {
        const char* name;
        GeometryHolder target;
        Transform at;
        // Most rows leave this at the identity, so the axis runs from (-1, 0, 0) to (1, 0, 0) and
        // the shape ends at x = 1.5.
        Transform capsule; // radius 0.5, half height 1
        // The rows mostly come in pairs around the limit. The sphere of radius 0.3 touches up to 1
        // + 0.5 + 0.3 = 1.8 and is tried at 1.79 and 1.81; the crossing capsules touch up to 0.5 +
        // 0.2 = 0.7 and are tried at 0.69 and 0.71.
        bool overlap;
    } overlapCases[] = {
        // The box's corner (1.3, 0.3) is 0.42 from the axis end (1, 0).
        {"box corner within", BoxGeometry(0.5f, 0.5f, 0.5f), Transform(Vec3(1.8f, 0.8f, 0)), Transform(), true},
        // (1.4, 0.4) is 0.57 away.
        {"box corner beyond", BoxGeometry(0.5f, 0.5f, 0.5f), Transform(Vec3(1.9f, 0.9f, 0)), Transform(), false},
        {"box past the axis end", BoxGeometry(0.5f, 0.5f, 0.5f), Transform(Vec3(2.05f, 0, 0)), Transform(), false},
        {"box turned 45 degrees", BoxGeometry(0.5f, 0.5f, 0.5f), Transform(Vec3(0, 1.2f, 0), Quat(0, 0, std::sin(0.3927f), std::cos(0.3927f))),
         Transform(), true}, // its lowest corner dips to 1.2 - 0.707 = 0.49
        {"box turned, higher", BoxGeometry(0.5f, 0.5f, 0.5f), Transform(Vec3(0, 1.25f, 0), Quat(0, 0, std::sin(0.3927f), std::cos(0.3927f))),
         Transform(), false},
        {"box across the middle", BoxGeometry(0.1f, 3, 3), Transform(Vec3(0.3f, 0, 0)), Transform(), true},
        {"sphere off the end", SphereGeometry(0.3f), Transform(Vec3(1.79f, 0, 0)), Transform(), true},
        {"sphere farther", SphereGeometry(0.3f), Transform(Vec3(1.81f, 0, 0)), Transform(), false},
        {"crossing capsule", CapsuleGeometry(0.2f, 1), Transform(Vec3(0, 0, 0.69f), upright), Transform(), true},
        {"crossing capsule beyond", CapsuleGeometry(0.2f, 1), Transform(Vec3(0, 0, 0.71f), upright), Transform(),
         false},
        {"tilted capsule over a box", BoxGeometry(2, 0.1f, 2), Transform(Vec3(0, 0.85f, 0)),
         Transform(Vec3(0, 0, 0), tilted), true}, // the end rises 1 * sin(0.6) = 0.56, + 0.5 reaches 1.06
        {"tilted capsule below it", BoxGeometry(2, 0.1f, 2), Transform(Vec3(0, 1.2f, 0)),
         Transform(Vec3(0, 0, 0), tilted), false},
    };
    for (const auto& c : overlapCases)
    {
        // Built by hand because the row gives a full pose with a rotation.
        RigidStatic* target = m_Physics->createRigidStatic(c.at);
        target->createShape(c.target, *m_Material);
        m_Scene->addActor(*target);
        // Listed here, so unlike in the ray test the loop takes it out of the scene but does not
        // release it.
        m_Actors.push_back(target);
        HitBuffer<OverlapHit> hits;
        EXPECT_EQ(m_Scene->overlap(CapsuleGeometry(0.5f, 1), c.capsule, hits), c.overlap) << c.name;
        m_Scene->removeActor(*target);
    }

    const struct
    {
        const char* name;
        Vec3 boxAt;
        Quat capsule;
        bool hit;
        // How far the centre travels; rows that miss hold 0, which is not read. For the box at x =
        // 0.54 the near side is at 0.44, where the round top is sqrt(0.25 - 0.1936) = 0.24 above
        // the axis end. The box's underside is at 5.9, so contact comes at 5.9 - 0.24 - 1 = 4.66.
        // The lying capsule meets x = 1.45 in the same way, 0.45 beyond its axis end: 5.9 - 0.22 =
        // 5.68.
        float distance;
    } sweepCases[] = {
        // An upright capsule swept up 10 (top of its axis at 1, radius 0.5)
        // past a 0.2-wide box at height 6: its side at 0.45 + 0.1.
        {"beside the path, within", Vec3(0.54f, 6, 0), upright, true, 4.66f},
        {"beside the path, beyond", Vec3(0.62f, 6, 0), upright, false, 0},
        {"above the end of the path", Vec3(0, 11.7f, 0), upright, false, 0},
        {"just under the end", Vec3(0, 11.3f, 0), upright, true, 9.7f},
        // A lying capsule reaches 1.5 along x: the hull about its centre's
        // path is wider than the swept volume, and the search decides.
        {"lying, within its length", Vec3(1.55f, 6, 0), Quat(), true, 5.68f},
        {"lying, outside its length", Vec3(1.65f, 6, 0), Quat(), false, 0},
    };
    for (const auto& c : sweepCases)
    {
        RigidStatic* box = AddStatic(BoxGeometry(0.1f, 0.1f, 0.1f), c.boxAt);
        HitBuffer<SweepHit> hits;
        // The upright capsule reaches 1 + 0.5 + 10 = 11.5 at the end of its path. The undersides
        // of the two high boxes are at 11.2 and 11.6, one within reach and one not.
        const bool hit = m_Scene->sweep(CapsuleGeometry(0.5f, 1), Transform(Vec3(0, 0, 0), c.capsule), Vec3(0, 1, 0),
                                        10.0f, hits);
        EXPECT_EQ(hit, c.hit) << c.name;
        // The distance means something only if a hit was both found and expected; a wrong answer
        // has already failed above.
        if (hit && c.hit)
        {
            EXPECT_NEAR(hits.block.distance, c.distance, 0.06f) << c.name;
        }
        // A box left in the scene could be hit in the next case.
        m_Scene->removeActor(*box);
    }
}

TEST_F(KitQueries, WorldBoundsWithInflation)
{
    const float root = std::sqrt(0.5f);
    const struct
    {
        const char* name;
        GeometryHolder geometry;
        Transform pose;
        // A factor on the extents about the centre, not a margin added to them: a half height of 2
        // at 1.5 becomes 3, and the sphere at 1 with radius 2 * 1.01 = 2.02 starts at -1.02.
        float inflation;
        // The quarter turn about z swaps the box's extents 1 and 2 in x and y and leaves 3 along
        // z. The upright capsule reaches half height plus radius, 1 + 0.5 = 1.5, along y and just
        // its radius to the sides.
        Vec3 minimum, maximum;
    } cases[] = {
        {"box", BoxGeometry(1, 2, 3), Transform(Vec3(10, 0, 0)), 1.0f, Vec3(9, -2, -3), Vec3(11, 2, 3)},
        {"box inflated", BoxGeometry(1, 2, 3), Transform(Vec3(10, 0, 0)), 1.5f, Vec3(8.5f, -3, -4.5f),
         Vec3(11.5f, 3, 4.5f)},
        {"box turned about z", BoxGeometry(1, 2, 3), Transform(Vec3(0, 0, 0), Quat(0, 0, root, root)), 1.0f,
         Vec3(-2, -1, -3), Vec3(2, 1, 3)},
        {"sphere", SphereGeometry(2), Transform(Vec3(1, 1, 1)), 1.01f, Vec3(-1.02f, -1.02f, -1.02f),
         Vec3(3.02f, 3.02f, 3.02f)},
        {"capsule upright", CapsuleGeometry(0.5f, 1), Transform(Vec3(0, 0, 0), Quat(0, 0, root, root)), 1.0f,
         Vec3(-0.5f, -1.5f, -0.5f), Vec3(0.5f, 1.5f, 0.5f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Computed from geometry and pose alone, so no actor or scene is needed.
        const Bounds3 bounds = GeometryQuery::getWorldBounds(c.geometry, c.pose, c.inflation);
        EXPECT_NEAR(bounds.minimum.x, c.minimum.x, 1e-5f);
        EXPECT_NEAR(bounds.minimum.y, c.minimum.y, 1e-5f);
        EXPECT_NEAR(bounds.minimum.z, c.minimum.z, 1e-5f);
        EXPECT_NEAR(bounds.maximum.x, c.maximum.x, 1e-5f);
        EXPECT_NEAR(bounds.maximum.y, c.maximum.y, 1e-5f);
        EXPECT_NEAR(bounds.maximum.z, c.maximum.z, 1e-5f);
    }
    // An invalid geometry answers an empty box at the pose, with a report.
    const Bounds3 empty = GeometryQuery::getWorldBounds(BoxGeometry(-1, 1, 1), Transform(Vec3(4, 5, 6)));
    // Minimum and maximum are both the pose's position (4, 5, 6), so one coordinate of each is
    // compared.
    EXPECT_EQ(empty.minimum.x, 4.0f);
    EXPECT_EQ(empty.maximum.z, 6.0f);
    EXPECT_TRUE(HasError(kErrorInvalidParameter));
}
} // namespace
} // namespace Nuvra::PhysicsKit
