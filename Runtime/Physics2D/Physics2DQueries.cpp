/*
 * Answers ray, circle and overlap questions against the Box2D world and decides which fixture
 * pairs may form contacts. A query builds one filter from its arguments and the settings, lets the
 * world's broad phase propose fixtures through a callback, then runs an exact shape test and
 * merges the fixtures of one collider into one answer. Working lists hold all the findings before
 * sorting and cutting to the caller's capacity, because the broad phase reports in no useful
 * order. Fixture user data is the link from a Box2D fixture back to its collider. The 3D ray and
 * the particle batch are built on the 2D casts, and a missing world gives an empty result.
 */
#include "Runtime/Physics2D/Physics2DQueries.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// Compared with squared lengths, so segments shorter than about 1.2e-7 count as a point. Box2D's
// ray cast needs a start and end that differ.
constexpr float kMinRaySquaredLength = 1.4210855e-14f;
constexpr float kMinCastRadius = 1e-4f;
// Replaces an infinite distance, since infinity times a zero direction component would give NaN
// for the end point.
constexpr float kInfiniteCastLength = 100000.0f;
// A fraction of the cast, not seconds: an impact at or before it counts as happening at the start
// position.
constexpr float kStartTouchTime = 1.1920929e-6f;
constexpr float kMinOverlapRadius = 1e-5f;
// Largest gap between the circle and a shape that still counts as an overlap in OverlapCircle.
constexpr float kOverlapDistance = 2.5e-5f;
constexpr float kMinParallelZ = 1e-6f;
constexpr float kInf = std::numeric_limits<float>::infinity();

bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Reads the game object without a check, so it is meant for colliders that passed
// QueryFilter2D::Admit, which rejects those without one.
float ColliderDepth(const Collider2D& collider)
{
    return collider.GetGameObject().GetTransform().GetPosition().z;
}

// Triggers, layer mask and depth range shared by every query.
struct QueryFilter2D
{
    uint32_t m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    bool m_AnyDepth;
    bool m_HitTriggers;

    QueryFilter2D(uint32_t layerMask, float minDepth, float maxDepth) : m_LayerMask(layerMask)
    {
        // Infinite bounds become the largest finite floats, so the full range can be recognised
        // below by plain equality.
        m_MinDepth = minDepth == -std::numeric_limits<float>::infinity() ? -FLT_MAX
                     : minDepth == std::numeric_limits<float>::infinity() ? FLT_MAX
                                                                           : minDepth;
        m_MaxDepth = maxDepth == -std::numeric_limits<float>::infinity() ? -FLT_MAX
                     : maxDepth == std::numeric_limits<float>::infinity() ? FLT_MAX
                                                                           : maxDepth;
        // Callers may give the bounds in either order: 5 and -2 become the range -2 to 5. Both
        // ends are inclusive in Admit.
        if (!(m_MinDepth < m_MaxDepth))
            std::swap(m_MinDepth, m_MaxDepth);
        // Every z passes the full range: no transform needs reading then.
        m_AnyDepth = m_MinDepth == -FLT_MAX && m_MaxDepth == FLT_MAX;
        const Physics2DSettings* settings = GetPhysics2DSettings();
        // Without settings, triggers are hit.
        m_HitTriggers = settings == nullptr || settings->GetQueriesHitTriggers();
    }

    // Returns the fixture's collider when it passes, else null. The cheap tests come first, and
    // the transform is read only when a real depth range was asked for.
    Collider2D* Admit(b2Fixture& fixture) const
    {
        if (fixture.IsSensor() && !m_HitTriggers)
            return nullptr;
        auto* collider = reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
        if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
            return nullptr;
        // The mask with 31 keeps the shift inside the 32 bits of the layer mask. Layer 3, for
        // example, tests bit value 8.
        if ((m_LayerMask & (1u << (collider->GetGameObject().GetLayer() & 31))) == 0)
            return nullptr;
        if (m_AnyDepth)
            return collider;
        const float z = ColliderDepth(*collider);
        return z >= m_MinDepth && z <= m_MaxDepth ? collider : nullptr;
    }
};

bool StartInColliders()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->GetQueriesStartInColliders();
}

// Sorts only the entries from first on, so what the caller already had in the list keeps its
// place. Colliders at equal z come out in no fixed order.
void SortByDepth(dynamic_array<Collider2D*>& colliders, size_t first)
{
    std::sort(colliders.begin() + first, colliders.end(),
              [](Collider2D* a, Collider2D* b) { return ColliderDepth(*a) < ColliderDepth(*b); });
}

// Collects the colliders whose shape contains the point. Box2D's edge and chain shapes have no
// inside and fail TestPoint, so they are not found this way.
class PointQuery final : public b2QueryCallback
{
public:
    PointQuery(const QueryFilter2D& filter, const b2Vec2& point, dynamic_array<Collider2D*>& results, size_t first)
        : m_Filter(filter), m_Point(point), m_Results(results), m_First(first)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = m_Filter.Admit(*fixture);
        // One collider can own several fixtures, so it is looked up before being added. The search
        // starts at m_First: entries from an earlier call do not suppress a new find.
        if (collider == nullptr || std::find(m_Results.begin() + m_First, m_Results.end(), collider) != m_Results.end())
            return true;
        // The broad phase works with enlarged boxes, so a reported fixture may still miss the
        // point.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Results.push_back(collider);
        // Returning false would end the world query and lose the remaining colliders.
        return true;
    }

private:
    const QueryFilter2D& m_Filter;
    b2Vec2 m_Point;
    dynamic_array<Collider2D*>& m_Results;
    size_t m_First;
};

int RunPointQuery(const QueryFilter2D& filter, const Vector2f& point, dynamic_array<Collider2D*>& colliders)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsFinite(point))
        return 0;
    const size_t first = colliders.size();
    PointQuery query(filter, b2Vec2(point.x, point.y), colliders, first);
    b2AABB box;
    // A box without extent is enough, as the broad phase overlap test includes touching borders.
    box.lowerBound = box.upperBound = b2Vec2(point.x, point.y);
    world->QueryAABB(&query, box);
    SortByDepth(colliders, first);
    return static_cast<int>(colliders.size() - first);
}

class RayQuery final : public b2RayCastCallback
{
public:
    RayQuery(const QueryFilter2D& filter, const b2Vec2& start, dynamic_array<RaycastHit2D>& results)
        : m_Filter(filter), m_Start(start), m_Results(results)
    {
    }
    // Keeps one record per collider, the one with the smallest fraction. Box2D reports fixtures in
    // tree order, so a nearer fixture of the same collider can arrive after a farther one and then
    // overwrites it.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = m_Filter.Admit(*fixture);
        if (collider == nullptr)
            return -1.0f;
        const float distance = fraction > 0.0f ? (point - m_Start).Length() : 0.0f;
        for (RaycastHit2D& hit : m_Results)
        {
            if (hit.m_Collider != collider)
                continue;
            // A record made for a collider that contains the start has fraction 0, so no later
            // boundary hit can replace it.
            if (fraction < hit.m_Fraction)
            {
                hit.m_Point = hit.m_Centroid = Vector2f(point.x, point.y);
                hit.m_Normal = Vector2f(normal.x, normal.y);
                hit.m_Distance = distance;
                hit.m_Fraction = fraction;
            }
            return 1.0f;
        }
        RaycastHit2D hit;
        hit.m_Centroid = hit.m_Point = Vector2f(point.x, point.y);
        hit.m_Normal = Vector2f(normal.x, normal.y);
        hit.m_Distance = distance;
        hit.m_Fraction = fraction;
        hit.m_Collider = collider;
        m_Results.push_back(hit);
        // Never clip: one pass collects every collider along the ray.
        return 1.0f;
    }

private:
    const QueryFilter2D& m_Filter;
    b2Vec2 m_Start;
    dynamic_array<RaycastHit2D>& m_Results;
};

// Fills results with one hit per collider, sorted by fraction. Colliders around the start must be
// added before the ray cast, because RayQuery merges its hits into the records it finds there.
void RunRayQuery(const QueryFilter2D& filter, const Vector2f& start, const Vector2f& end, bool startInColliders,
                 dynamic_array<RaycastHit2D>& results)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsFinite(start) || !IsFinite(end))
        return;
    const b2Vec2 a(start.x, start.y);
    const b2Vec2 b(end.x, end.y);
    const float lengthSquared = (b - a).LengthSquared();
    if (startInColliders)
    {
        dynamic_array<Collider2D*> inside(kMemTempAlloc);
        RunPointQuery(filter, start, inside);
        Vector2f normal;
        // The hit has no surface to take a normal from, so it gets the reversed ray direction: a
        // ray toward (1, 0) reports (-1, 0). A segment too short to have a direction leaves the
        // normal at its default.
        if (lengthSquared > kMinRaySquaredLength)
        {
            b2Vec2 back = a - b;
            back.Normalize();
            normal = Vector2f(back.x, back.y);
        }
        for (Collider2D* collider : inside)
        {
            // Distance and fraction keep their default of 0, which sorts these hits ahead of those
            // farther along the ray.
            RaycastHit2D hit;
            hit.m_Centroid = hit.m_Point = start;
            hit.m_Normal = normal;
            hit.m_Collider = collider;
            results.push_back(hit);
        }
    }
    if (lengthSquared > kMinRaySquaredLength)
    {
        RayQuery query(filter, a, results);
        world->RayCast(&query, a, b);
    }
    std::sort(results.begin(), results.end(),
              [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.m_Fraction < y.m_Fraction; });
}

// A fixture the circle's swept box reached.
struct CastCandidate
{
    b2Fixture* m_Fixture = nullptr;
    int m_Child = 0;
    float m_Time = 0.0f;
    float m_Distance = 0.0f;
    b2Vec2 m_Centre = b2Vec2(0.0f, 0.0f);
};

// Only gathers fixtures; the exact test follows after the query. Box2D reports a chain once for
// each child whose box overlaps, so the same fixture may be listed more than once, and the merge
// by collider in CircleCast absorbs that.
class CircleCastQuery final : public b2QueryCallback
{
public:
    CircleCastQuery(const QueryFilter2D& filter, dynamic_array<CastCandidate>& candidates)
        : m_Filter(filter), m_Candidates(candidates)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (m_Filter.Admit(*fixture) != nullptr)
            {
            CastCandidate candidate;
            candidate.m_Fixture = fixture;
            m_Candidates.push_back(candidate);
        }
        return true;
    }

private:
    const QueryFilter2D& m_Filter;
    dynamic_array<CastCandidate>& m_Candidates;
};

// The manifold of the circle (at xfCircle) against one child shape, with
// the world manifold's normal from the shape toward the circle.
bool CollideCircle(const b2Shape& shape, int child, const b2Transform& xfShape, const b2CircleShape& circle,
                   const b2Transform& xfCircle, b2WorldManifold& world)
{
    b2Manifold manifold;
    manifold.pointCount = 0;
    switch (shape.GetType())
    {
    case b2Shape::e_circle:
        b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(&shape), xfShape, &circle, xfCircle);
        break;
    case b2Shape::e_polygon:
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&shape), xfShape, &circle, xfCircle);
        break;
    case b2Shape::e_edge:
        b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(&shape), xfShape, &circle, xfCircle);
        break;
    case b2Shape::e_chain:
    {
        b2EdgeShape edge;
        // A chain has no collision routine of its own, so the child is copied into a temporary
        // edge that carries its neighbour vertices.
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
        b2CollideEdgeAndCircle(&manifold, &edge, xfShape, &circle, xfCircle);
        break;
    }
    default:
        break;
    }
    // No contact point means the two are farther apart than their radii allow, and there is no
    // normal to report.
    if (manifold.pointCount < 1)
        return false;
    world.Initialize(&manifold, xfShape, shape.m_radius, xfCircle, circle.m_radius);
    return true;
}
} // namespace

// Returns the number of records written and leaves the rest of the buffer untouched. With six hits
// and a capacity of 4, the four nearest are kept, because the cut comes after the sort.
int Linecast(const Vector2f& start, const Vector2f& end, uint32_t layerMask, bool forceStartInColliders,
             float minDepth, float maxDepth, RaycastHit2D* results, int capacity)
{
    if (capacity <= 0)
        return 0;
    const QueryFilter2D filter(layerMask, minDepth, maxDepth);
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    RunRayQuery(filter, start, end, forceStartInColliders || StartInColliders(), hits);
    const int count = std::min(capacity, static_cast<int>(hits.size()));
    std::copy(hits.begin(), hits.begin() + count, results);
    return count;
}

// Works in three passes: the box around the whole sweep proposes fixtures, a time of impact test
// finds when the circle reaches each, and a manifold at that moment supplies point and normal.
// Direction need not be normalised; a zero direction leaves the end at the start and tests only
// that place.
int CircleCast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, RaycastHit2D* results,
               int capacity, float radius, float distance, float minDepth, float maxDepth)
{
    b2World* world = GetPhysics2DWorld();
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (world == nullptr || !(radius > kMinCastRadius) || capacity <= 0 || !IsFinite(origin) || !IsFinite(direction) ||
        !std::isfinite(radius) || std::isnan(distance))
        return 0;
    const QueryFilter2D filter(layerMask, minDepth, maxDepth);
    const bool infinite = distance == std::numeric_limits<float>::infinity();
    const float length = infinite ? kInfiniteCastLength : distance;
    b2Vec2 unit(direction.x, direction.y);
    if (unit.LengthSquared() > 0.0f)
        unit.Normalize();
    const b2Vec2 start(origin.x, origin.y);
    const b2Vec2 end = start + length * unit;
    if (!std::isfinite(end.x) || !std::isfinite(end.y))
        return 0;

    b2CircleShape circle;
    circle.m_radius = radius;
    b2AABB startBox;
    b2AABB endBox;
    circle.ComputeAABB(&startBox, b2Transform(start, b2Rot(0.0f)), 0);
    circle.ComputeAABB(&endBox, b2Transform(end, b2Rot(0.0f)), 0);
    b2AABB swept;
    // The union of the boxes at both ends covers a diagonal sweep generously, so many candidates
    // may be missed by the circle itself.
    swept.Combine(startBox, endBox);
    dynamic_array<CastCandidate> candidates(kMemTempAlloc);
    CircleCastQuery query(filter, candidates);
    world->QueryAABB(&query, swept);

    const bool startInColliders = StartInColliders();
    b2DistanceProxy circleProxy;
    // The proxy points at the circle's centre instead of copying it, so the circle must stay alive
    // and unchanged through the loop.
    circleProxy.Set(&circle, 0);
    dynamic_array<CastCandidate> accepted(kMemTempAlloc);
    for (CastCandidate& candidate : candidates)
    {
        const b2Body& body = *candidate.m_Fixture->GetBody();
        const b2Shape& shape = *candidate.m_Fixture->GetShape();
        b2TOIInput input;
        input.proxyA = circleProxy;
        input.sweepA.localCenter.SetZero();
        // The circle moves from start to end without turning, while the other sweep has equal
        // begin and end poses: the bodies are treated as standing still.
        input.sweepA.c0 = start;
        input.sweepA.c = end;
        input.sweepA.a0 = input.sweepA.a = 0.0f;
        input.sweepA.alpha0 = 0.0f;
        // Box2D sweeps describe the motion of the centre of mass, so the local and world centres
        // are used here, not the body's origin.
        input.sweepB.localCenter = body.GetLocalCenter();
        input.sweepB.c0 = input.sweepB.c = body.GetWorldCenter();
        input.sweepB.a0 = input.sweepB.a = body.GetAngle();
        input.sweepB.alpha0 = 0.0f;
        float limit = 1.0f;
        bool found = false;
        for (int child = 0; child < shape.GetChildCount(); ++child)
        {
            input.proxyB.Set(&shape, child);
            // Each accepted child lowers the search limit for the next ones. If child 0 is reached
            // at 0.6, child 1 is searched only up to 0.6, so an impact at 0.25 replaces the first
            // and one at 0.8 is not found.
            input.tMax = limit;
            b2TOIOutput output;
            b2TimeOfImpact(&output, &input);
            bool accept = false;
            if (output.state == b2TOIOutput::e_touching)
            {
                accept = true;
                // Touching at time 0 can mean a circle already overlapping with its rim or one
                // just about to hit. The overlap test at the start position separates the two, and
                // only the real overlap is dropped.
                if (!startInColliders && output.t <= kStartTouchTime &&
                    b2TestOverlap(&circle, 0, &shape, child, b2Transform(start, b2Rot(0.0f)), body.GetTransform()))
                    accept = false;
            }
            else if (output.state == b2TOIOutput::e_overlapped)
            {
                // This state means the circle's centre itself lies in the shape's core, so the
                // cast began inside it.
                accept = startInColliders;
            }
            if (!accept)
                continue;
            found = true;
            candidate.m_Time = output.t;
            candidate.m_Child = child;
            candidate.m_Centre = start + output.t * (end - start);
            candidate.m_Distance = (candidate.m_Centre - start).Length();
            limit = output.t;
        }
        if (found)
            accepted.push_back(candidate);
    }
    // Order by time must be set before merging: the first fixture of a collider to give a manifold
    // is then its nearest, and the hits come out nearest first without another sort.
    std::sort(accepted.begin(), accepted.end(),
              [](const CastCandidate& a, const CastCandidate& b) { return a.m_Time < b.m_Time; });

    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    for (const CastCandidate& candidate : accepted)
    {
        auto* collider = reinterpret_cast<Collider2D*>(candidate.m_Fixture->GetUserData().pointer);
        RaycastHit2D* existing = nullptr;
        for (RaycastHit2D& hit : hits)
            if (hit.m_Collider == collider)
                existing = &hit;
        // Later fixtures of a collider that already has a hit are skipped unless strictly earlier,
        // which also removes repeated chain entries with equal times.
        if (existing != nullptr && !(candidate.m_Time < existing->m_Fraction))
            continue;
        b2WorldManifold manifold;
        // The time of impact solver stops with the shapes slightly inside their combined radii, so
        // a manifold normally exists at that centre. If there is none, the candidate is dropped
        // and another fixture of the collider can still supply the hit.
        if (!CollideCircle(*candidate.m_Fixture->GetShape(), candidate.m_Child,
                           candidate.m_Fixture->GetBody()->GetTransform(), circle,
                           b2Transform(candidate.m_Centre, b2Rot(0.0f)), manifold))
            continue;
        RaycastHit2D hit;
        hit.m_Point = Vector2f(manifold.points[0].x, manifold.points[0].y);
        hit.m_Normal = Vector2f(manifold.normal.x, manifold.normal.y);
        hit.m_Centroid = Vector2f(candidate.m_Centre.x, candidate.m_Centre.y);
        hit.m_Distance = candidate.m_Distance;
        hit.m_Fraction = candidate.m_Time;
        hit.m_Collider = collider;
        if (existing != nullptr)
            *existing = hit;
        else
            hits.push_back(hit);
    }
    // For an infinite cast the fraction is turned into a length: 0.00005 becomes 5. This has to
    // follow the merge above, which compares the fraction with times from 0 to 1.
    if (infinite)
        for (RaycastHit2D& hit : hits)
            hit.m_Fraction *= kInfiniteCastLength;
    const int count = std::min(capacity, static_cast<int>(hits.size()));
    std::copy(hits.begin(), hits.begin() + count, results);
    return count;
}

int OverlapPointAll(const Vector2f& point, uint32_t layerMask, dynamic_array<Collider2D*>& colliders, float minDepth,
                    float maxDepth)
{
    // The temporary filter lives until the end of this full expression, which covers the whole
    // query.
    return RunPointQuery(QueryFilter2D(layerMask, minDepth, maxDepth), point, colliders);
}

Collider2D* OverlapPoint(const Vector2f& point, uint32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    return OverlapPointAll(point, layerMask, colliders, minDepth, maxDepth) > 0 ? colliders[0] : nullptr;
}

Collider2D* OverlapCircle(const Vector2f& centre, float radius, uint32_t layerMask, float minDepth, float maxDepth)
{
    // Radii below the minimum, zero and negative ones included, fall back to the point test, while
    // NaN finds nothing.
    if (!(radius >= kMinOverlapRadius))
        return std::isnan(radius) ? nullptr : OverlapPoint(centre, layerMask, minDepth, maxDepth);
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsFinite(centre) || !std::isfinite(radius))
        return nullptr;
    const QueryFilter2D filter(layerMask, minDepth, maxDepth);
    b2CircleShape circle;
    circle.m_radius = radius;
    // The centre is stored in the shape itself, so the box and the distance test below both use an
    // identity transform for the circle.
    circle.m_p.Set(centre.x, centre.y);
    b2AABB box;
    circle.ComputeAABB(&box, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), 0);

    class CircleQuery final : public b2QueryCallback
    {
    public:
        CircleQuery(const QueryFilter2D& filter, const b2CircleShape& circle, dynamic_array<Collider2D*>& results)
            : m_Filter(filter), m_Circle(circle), m_Results(results)
        {
        }
        bool ReportFixture(b2Fixture* fixture) override
        {
            Collider2D* collider = m_Filter.Admit(*fixture);
            if (collider == nullptr || std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
                return true;
            const b2Shape& shape = *fixture->GetShape();
            // Only a chain has more than one child; the other shapes are tested once with index 0.
            const int children = shape.GetType() == b2Shape::e_chain ? shape.GetChildCount() : 1;
            for (int child = 0; child < children; ++child)
            {
                b2DistanceInput input;
                input.proxyA.Set(&m_Circle, 0);
                input.proxyB.Set(&shape, child);
                input.transformA.SetIdentity();
                input.transformB = fixture->GetBody()->GetTransform();
                // With radii included the distance is the gap between the outer surfaces, and 0
                // when they overlap.
                input.useRadii = true;
                b2SimplexCache cache;
                // The distance routine reads the cache as a starting guess, so the count must be
                // cleared for each new pair.
                cache.count = 0;
                b2DistanceOutput output;
                b2Distance(&output, &cache, &input);
                if (output.distance <= kOverlapDistance)
                {
                    m_Results.push_back(collider);
                    // One near child is enough; going on would add the same collider again.
                    break;
                }
            }
            return true;
        }

    private:
        const QueryFilter2D& m_Filter;
        const b2CircleShape& m_Circle;
        dynamic_array<Collider2D*>& m_Results;
    };

    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    CircleQuery query(filter, circle, colliders);
    world->QueryAABB(&query, box);
    SortByDepth(colliders, 0);
    return colliders.empty() ? nullptr : colliders[0];
}

// Projects the ray onto the xy plane to find candidates, then checks each where the ray meets the
// plane at its z. From (0, 0, -10) along (0.6, 0, 0.8), a collider at z 0 gives t = 10 / 0.8 =
// 12.5 and the test point (7.5, 0).
int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastHit2D* results,
                       int capacity, float distance)
{
    if (capacity <= 0 || std::isnan(distance))
        return 0;
    const bool infinite = distance == std::numeric_limits<float>::infinity();
    const float length = infinite ? kInfiniteCastLength : distance;
    const float norm = std::sqrt(SqrMagnitude(direction));
    if (!(norm > 0.0f) || !std::isfinite(norm))
        return 0;
    const Vector3f unit = direction / norm;
    const float z0 = origin.z;
    const float z1 = z0 + length * unit.z;
    // A ray that hardly changes z crosses no depth plane, so it finds nothing.
    if (!(std::fabs(z0 - z1) > kMinParallelZ))
        return 0;
    const Vector3f end = origin + unit * length;
    const QueryFilter2D filter(layerMask, std::min(z0, z1), std::max(z0, z1));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // Starting inside colliders is forced because a ray straight along z projects to a single
    // point, and only the inside test can find anything then.
    RunRayQuery(filter, Vector2f(origin.x, origin.y), Vector2f(end.x, end.y), true, hits);
    const bool ascending = z1 > z0;
    std::sort(hits.begin(), hits.end(), [ascending](const RaycastHit2D& a, const RaycastHit2D& b) {
        const float za = ColliderDepth(*a.m_Collider);
        const float zb = ColliderDepth(*b.m_Collider);
        // A ray toward lower z meets the highest planes first, so the order is reversed for it.
        return ascending ? za < zb : za > zb;
    });
    int count = 0;
    for (RaycastHit2D& hit : hits)
    {
        if (count == capacity)
            break;
        // The check on z0 and z1 covers the whole length, so a long ray can pass it with a tiny
        // slope: 1e-7 over 100000 units still spans 0.01. Such a slope is not used as a divisor.
        if (!(std::fabs(unit.z) > kMinParallelZ))
            continue;
        const float t = (ColliderDepth(*hit.m_Collider) - origin.z) / unit.z;
        // Colliders in the plane of the origin or behind it are left out.
        if (!(t > 0.0f))
            continue;
        const Vector2f point(origin.x + t * unit.x, origin.y + t * unit.y);
        // The projected ray may cross a collider at some other depth than its own, so the point in
        // the collider's plane decides.
        if (!hit.m_Collider->OverlapPoint(point))
            continue;
        hit.m_Point = hit.m_Centroid = point;
        hit.m_Fraction = hit.m_Distance = infinite ? t : t / distance;
        results[count++] = hit;
    }
    return count;
}

// Entries of results past the returned count are leftovers of the caller's list, which is grown
// when needed but not shortened.
int CircleCastBatch(const dynamic_array<CircleCastRequest2D>& requests, dynamic_array<CircleCastResult2D>& results,
                    uint32_t layerMask, int limit)
{
    const float skin = GetPhysics2DTuning().m_PolygonRadius;
    int written = 0;
    for (const CircleCastRequest2D& request : requests)
    {
        const Vector2f start(request.m_Start.x, request.m_Start.y);
        const Vector2f delta(request.m_End.x - start.x, request.m_End.y - start.y);
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        RaycastHit2D hit;
        // With room for one record the cast yields just the nearest hit, and a request without a
        // hit writes nothing. The index copied into the result is what ties it to its request.
        if (CircleCast(start, delta, layerMask, &hit, 1, request.m_Radius, length, -kInf, kInf) == 0)
            continue;
        CircleCastResult2D result;
        result.m_Index = request.m_Index;
        // The circle's centre at impact is moved off the surface along the normal. With a centre
        // of (3, 2), a normal of (0, 1) and a skin of 0.01, the position is (3, 2.01).
        result.m_Position = Vector3f(hit.m_Centroid.x + hit.m_Normal.x * skin, hit.m_Centroid.y + hit.m_Normal.y * skin,
                                     request.m_End.z);
        result.m_Normal = Vector3f(hit.m_Normal.x, hit.m_Normal.y, 0.0f);
        result.m_ColliderID = hit.m_Collider->GetInstanceID();
        const Rigidbody2D* body = hit.m_Collider->GetAttachedBody();
        // A collider without an attached body reports its own ID in both fields.
        result.m_BodyID = body != nullptr ? body->GetInstanceID() : result.m_ColliderID;
        if (results.size() <= static_cast<size_t>(written))
            results.resize(written + 1);
        results[written] = result;
        // The comparison uses the index just written and the increment then makes it a count: with
        // a limit of 2, the third result ends the batch and 3 is returned.
        if (written++ == limit)
            return written;
    }
    return written;
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Two bodies that are both static or kinematic are refused here unless one of the fixtures is
    // a sensor; such a pair goes on to the tests below.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    auto* colliderA = reinterpret_cast<Collider2D*>(fixtureA->GetUserData().pointer);
    auto* colliderB = reinterpret_cast<Collider2D*>(fixtureB->GetUserData().pointer);
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    // Without settings there is no layer matrix to consult, so enabled colliders may touch.
    if (settings == nullptr)
        return true;
    return !settings->GetIgnoreLayerCollision(static_cast<int>(colliderA->GetGameObject().GetLayer()),
                                              static_cast<int>(colliderB->GetGameObject().GetLayer()));
}
} // namespace Nuvra
