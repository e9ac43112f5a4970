// Scene queries (raycast, sweep, overlap) and the queries against one
// geometry. The broad phase of the library finds candidates; each shape is
// then tested exactly: rays analytically, sweeps and overlaps by distance
// and time-of-impact searches, with the query filter called per shape.

#include "Platform/PhysicsKit/Private/KitInternal.h"

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Nuvra::PhysicsKit
{
namespace
{
// Shared by tests on quantities of different scale: single direction components in the slab tests,
// squared lengths in the capsule and segment tests, and a product of squared lengths in the
// segment-to-segment solve. A change here therefore moves the "parallel" or "zero length" limit
// differently in each of them.
constexpr float kParallelEpsilon = 1e-12f;
// Room left past a swept shape's reach before a candidate is passed over
// unsearched, wider than the search's own tolerance.
constexpr float kSweepRejectSlack = 1e-3f;
// Past this the swept segment's squared lengths lose the precision the
// passing-over needs; longer sweeps search every candidate.
constexpr float kLongestRejectedSweep = 1e6f;

// ---- analytic rays in the geometry's own frame --------------------------------------
// Each answers the entry distance t (0 when the origin is inside) and the
// outward normal there; false when the ray misses within maxDistance.
bool rayBox(const btVector3& origin, const btVector3& dir, const btVector3& half, float maxDistance, float& t,
            btVector3& normal)
{
    // Slab test: the ray is inside the box where the intervals of all three axes overlap, so
    // `enter` keeps the latest entry and `leave` the earliest exit. With half extents 1, origin
    // (-5,0,0) and direction (1,0,0), the x axis gives 4 and 6, y and z are skipped as parallel,
    // and the answer is t = 4 with normal (-1,0,0).
    float enter = -FLT_MAX, leave = FLT_MAX;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray running along a slab never crosses its faces, so the division below would blow up
        // or give NaN. Such an axis can only rule the box out, when the origin lies outside the
        // slab, and otherwise puts no bound on the interval.
        if (std::fabs(dir[axis]) < kParallelEpsilon)
        {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis])
                return false;
            continue;
        }
        float t0 = (-half[axis] - origin[axis]) / dir[axis];
        float t1 = (half[axis] - origin[axis]) / dir[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter)
        {
            enter = t0;
            // The axis entered last owns the face that is hit, and the normal is built from it at
            // the end. A later axis that enters at an equal distance doesn't replace it, so a ray
            // into an edge or corner reports the lower axis.
            enterAxis = axis;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    if (leave < 0.0f)
        return false;
    // The exit is known to be ahead here, so an entry at or behind the origin means the ray starts
    // in the box or on its surface. There is no entry face to name then, and the reversed ray
    // direction serves as the normal, as in the sphere and capsule tests. Past this point
    // enterAxis is a real axis, since `enter` was raised above its start value.
    if (enter <= 0.0f)
    {
        t = 0.0f;
        normal = -dir;
        return true;
    }
    if (enter > maxDistance)
        return false;
    t = enter;
    normal.setZero();
    normal[enterAxis] = dir[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool raySphere(const btVector3& origin, const btVector3& dir, const btVector3& centre, float radius,
               float maxDistance, float& t, btVector3& normal)
{
    const btVector3 offset = origin - centre;
    const float c = offset.dot(offset) - radius * radius;
    if (c <= 0.0f)
    {
        t = 0.0f;
        normal = -dir;
        return true;
    }
    // The quadratic is solved with a leading coefficient of 1, which holds only for a unit
    // direction. For origin (-5,0,0), direction (1,0,0) and a unit sphere at zero, b = -5 and c =
    // 24, the discriminant is 1 and the hit is at 5 - 1 = 4. A positive b from an origin outside
    // means the ray is moving away.
    const float b = offset.dot(dir);
    if (b > 0.0f)
        return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f)
        return false;
    const float hit = -b - std::sqrt(discriminant);
    if (hit > maxDistance)
        return false;
    // With the origin outside and the sphere ahead the root can't be negative in exact arithmetic;
    // the clamp only absorbs rounding for an origin very near the surface.
    t = std::max(hit, 0.0f);
    normal = (offset + dir * t).normalized();
    return true;
}

// Capsule along x: the nearest of the cylinder wall and the two end spheres.
bool rayCapsule(const btVector3& origin, const btVector3& dir, float radius, float halfHeight, float maxDistance,
                float& t, btVector3& normal)
{
    // The nearest point of the capsule's axis segment is found by clamping x, so this one distance
    // test covers the cylinder and both round ends. Dealing with an inside start first lets the
    // code below look for entry points alone.
    const float clampedX = std::clamp(origin.x(), -halfHeight, halfHeight);
    if ((origin - btVector3(clampedX, 0, 0)).length2() <= radius * radius)
    {
        t = 0.0f;
        normal = -dir;
        return true;
    }
    bool hit = false;
    // `best` starts at the distance limit and shrinks with each accepted hit, so the wall and the
    // two ends compete through it and no separate range check is needed at the end.
    float best = maxDistance;
    // Cylinder wall: |(o + t d) projected on yz| = r.
    const float a = dir.y() * dir.y() + dir.z() * dir.z();
    // A ray parallel to the axis has no crossing with the wall and would divide by zero below; it
    // can enter only through an end sphere. The coefficient isn't 1 here because only the yz part
    // of the unit direction counts.
    if (a > kParallelEpsilon)
    {
        const float b = origin.y() * dir.y() + origin.z() * dir.z();
        const float c = origin.y() * origin.y() + origin.z() * origin.z() - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f)
        {
            const float wall = (-b - std::sqrt(discriminant)) / a;
            const float x = origin.x() + dir.x() * wall;
            // The root belongs to an endless cylinder, so x must fall within the straight part. A
            // ray that starts beyond an end but within the cylinder's radius has a negative first
            // root, is turned away here, and is left to the end spheres.
            if (wall >= 0.0f && wall <= best && x >= -halfHeight && x <= halfHeight)
            {
                best = wall;
                normal = btVector3(0, origin.y() + dir.y() * wall, origin.z() + dir.z() * wall).normalized();
                hit = true;
            }
        }
    }
    // Whole spheres are tested although half of each lies inside the capsule: a ray reaching an
    // inner half has already entered elsewhere, at a smaller t. For radius 1, half height 2,
    // origin (5,0,0), direction (-1,0,0) and limit 10, the far end gives 6 and the near end then
    // lowers `best` to 2.
    for (float end : {-halfHeight, halfHeight})
    {
        float sphereT;
        btVector3 sphereNormal;
        if (raySphere(origin, dir, btVector3(end, 0, 0), radius, best, sphereT, sphereNormal) && sphereT <= best)
        {
            best = sphereT;
            normal = sphereNormal;
            hit = true;
        }
    }
    if (hit)
        t = best;
    return hit;
}

bool rayGeometry(const btVector3& origin, const btVector3& dir, const GeometryHolder& geometry,
                 const btTransform& pose, float maxDistance, float& t, btVector3& normal, uint32_t& faceIndex)
{
    // All bits set stands for "no face". The analytic shapes leave it so, and the mesh path gets
    // the variable by reference to fill in. That path also takes the ray in world space along with
    // the pose, unlike the shapes below, which work in their own frame.
    faceIndex = 0xFFFFFFFFu;
    if (geometry.getType() == GeometryType::ConvexMesh || geometry.getType() == GeometryType::TriangleMesh)
        return rayMeshGeometry(origin, dir, geometry, pose, maxDistance, t, normal, faceIndex);
    const btVector3 localOrigin = pose.invXform(origin);
    // A direction takes only the inverse rotation, which for a rotation matrix is the transpose.
    // As the pose has no scale, the direction stays unit length and the t found in the local frame
    // is valid in the world unchanged.
    const btVector3 localDir = pose.getBasis().transpose() * dir;
    btVector3 localNormal;
    bool hit = false;
    switch (geometry.getType())
    {
    case GeometryType::Box:
        hit = rayBox(localOrigin, localDir, toBt(geometry.box().halfExtents), maxDistance, t, localNormal);
        break;
    case GeometryType::Sphere:
        hit = raySphere(localOrigin, localDir, btVector3(0, 0, 0), geometry.sphere().radius, maxDistance, t,
                        localNormal);
        break;
    case GeometryType::Capsule:
        hit = rayCapsule(localOrigin, localDir, geometry.capsule().radius, geometry.capsule().halfHeight, maxDistance,
                         t, localNormal);
        break;
    default: break;
    }
    if (hit)
        normal = pose.getBasis() * localNormal;
    return hit;
}

void fillRayHit(RaycastHit& hit, const btVector3& origin, const btVector3& dir, float t, const btVector3& normal,
                uint16_t hitFlags, uint32_t faceIndex)
{
    // The fields below are filled whatever was asked for; the flags just echo the request, limited
    // to the bits a ray hit knows.
    hit.flags = static_cast<uint16_t>(hitFlags & (kHitPosition | kHitNormal | kHitDistance | kHitUV));
    hit.position = fromBt(origin + dir * t);
    hit.normal = fromBt(normal);
    hit.distance = t;
    hit.faceIndex = faceIndex;
    hit.u = hit.v = 0.0f;
}

// ---- the shapes of one broad-phase candidate ------------------------------------------
struct Candidate
{
    Shape* shape;
    RigidActor* actor;
    // World pose of the shape itself, with any offset inside the actor already applied, so tests
    // can use it without going back to the actor.
    btTransform pose;
};

// Calls visit(Candidate) for each query shape of the object that the query
// flags let through; false from visit stops. Shape poses come from the
// library's own transforms of the body and its compound children.
template <class Visit>
bool forEachQueryShape(const btCollisionObject* object, uint16_t queryFlags, Visit& visit)
{
    // The user index tells what the user pointer holds: a Shape for a trigger ghost, an ActorState
    // for an actor's body. It must be checked before the cast. Objects of other kinds are passed
    // over with true, so that the query goes on to the next one.
    if (object->getUserIndex() == kObjectTriggerGhost)
    {
        Shape* shape = static_cast<Shape*>(object->getUserPointer());
        ActorState* actor = shape->getActor()->state();
        // A trigger counts as static or dynamic by the actor that owns it, not by the ghost object
        // it is stored as.
        if (!(queryFlags & (actor->isDynamic() ? kQueryDynamic : kQueryStatic)) ||
            !(shape->getFlags() & kShapeSceneQuery))
            return true;
        return visit(Candidate{shape, actor->actor, object->getWorldTransform()});
    }
    if (object->getUserIndex() != kObjectActorBody)
        return true;
    ActorState* actor = static_cast<ActorState*>(object->getUserPointer());
    if (!(queryFlags & (actor->isDynamic() ? kQueryDynamic : kQueryStatic)))
        return true;
    const btCollisionShape* collisionShape = object->getCollisionShape();
    // Without a compound the single shape sits directly on the body, so the body's transform is
    // the shape's pose. In a compound each child's own transform has to be multiplied in, on the
    // right, as it is relative to the body.
    if (collisionShape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
    {
        // A body without solid shapes carries a stand-in that no query sees.
        Shape* shape = static_cast<Shape*>(collisionShape->getUserPointer());
        if (shape == nullptr || !(shape->getFlags() & kShapeSceneQuery))
            return true;
        return visit(Candidate{shape, actor->actor, object->getWorldTransform()});
    }
    const auto* compound = static_cast<const btCompoundShape*>(collisionShape);
    for (int child = 0; child < compound->getNumChildShapes(); ++child)
    {
        Shape* shape = static_cast<Shape*>(compound->getChildShape(child)->getUserPointer());
        if (!(shape->getFlags() & kShapeSceneQuery))
            continue;
        if (!visit(Candidate{shape, actor->actor, object->getWorldTransform() * compound->getChildTransform(child)}))
            return false;
    }
    return true;
}

// The hit bookkeeping shared by the three scene queries.
template <class Hit>
class HitCollector
{
public:
    // The callback's old results are cleared at once, so a query that is refused before it
    // searches still reports no hits when it calls finish. The filter data and callback are held
    // by reference and must outlive the collector. With closestOnly set, a found block shortens
    // the range of the later tests.
    HitCollector(HitCallback<Hit>& callback, const QueryFilterData& filterData, QueryFilterCallback* filterCall,
                 bool closestOnly)
        : m_Callback(callback), m_FilterData(filterData), m_FilterCall(filterCall), m_ClosestOnly(closestOnly)
    {
        m_Callback.hasBlock = false;
        m_Callback.nbTouches = 0;
    }

    QueryHitType preFilter(const Candidate& candidate, uint16_t& hitFlags) const
    {
        // The filter runs only when one is given and its flag is set; otherwise each shape counts
        // as blocking. It comes before the geometry test, so a shape answered with None costs no
        // exact test.
        if (m_FilterCall && (m_FilterData.flags & kQueryPrefilter))
            return m_FilterCall->preFilter(m_FilterData.data, candidate.shape, candidate.actor, hitFlags);
        return QueryHitType::Block;
    }
    QueryHitType postFilter(QueryHitType type, const LocationHit& hit) const
    {
        // Runs on a finished hit, and its answer replaces the pre-filter's rather than adding to
        // it: a Touch can become a Block or be dropped here.
        if (m_FilterCall && (m_FilterData.flags & kQueryPostfilter))
            return m_FilterCall->postFilter(m_FilterData.data, hit);
        return type;
    }

    // Takes one accepted hit; false when the query should stop.
    bool add(QueryHitType type, const Hit& hit, float distance)
    {
        if (type == QueryHitType::None)
            return true;
        if (m_FilterData.flags & kQueryAnyHit)
        {
            // The first accepted hit ends the query, reported as the block.
            m_Callback.block = hit;
            m_Callback.hasBlock = true;
            m_Done = true;
            return false;
        }
        // With kQueryNoBlock set, a blocking hit falls through and is stored as a touch, so no
        // block is ever recorded unless any-hit mode takes it above.
        if (type == QueryHitType::Block && !(m_FilterData.flags & kQueryNoBlock))
        {
            // Candidates don't have to arrive in order of distance, so the nearest block is found
            // by comparison. On a tie the first one stays.
            if (!m_Callback.hasBlock || distance < m_BlockDistance)
            {
                m_Callback.block = hit;
                m_Callback.hasBlock = true;
                m_BlockDistance = distance;
            }
            return true;
        }
        // Touches are held back until finish, since a block found later may be nearer and cancel
        // them. A caller that gave no touch buffer gets none stored, which also keeps the batching
        // from writing into it.
        if (m_Callback.maxNbTouches > 0)
            m_Touches.push_back({hit, distance});
        return true;
    }

    float limit(float maxDistance) const
    {
        // Only a block shortens the range, never a touch. After a block at 6 in a query of length
        // 10, later shapes are tested up to 6, and one at exactly 6 still counts.
        return m_ClosestOnly && m_Callback.hasBlock ? std::min(maxDistance, m_BlockDistance) : maxDistance;
    }
    bool done() const { return m_Done; }

    // Hands the touches nearer than the block over in batches.
    bool finish()
    {
        uint32_t batch = 0;
        bool goOn = true;
        // Takes the touches in the order they were found, not by distance, and drops those beyond
        // the block. With touches at 8, 2 and 5, a block at 6 and room for two, the 8 is skipped
        // and 2 and 5 go out as one full batch. A touch level with the block is kept.
        for (const auto& [hit, distance] : m_Touches)
        {
            if (m_Callback.hasBlock && distance > m_BlockDistance)
                continue;
            m_Callback.touches[batch++] = hit;
            if (batch == m_Callback.maxNbTouches)
            {
                m_Callback.nbTouches = batch;
                // The same buffer is refilled for the next batch, so the callback has to use or
                // copy the hits within this call. A false answer drops the remaining touches,
                // including a partly filled batch.
                goOn = m_Callback.processTouches(m_Callback.touches, batch);
                batch = 0;
                if (!goOn)
                    break;
            }
        }
        if (goOn && batch > 0)
        {
            m_Callback.nbTouches = batch;
            m_Callback.processTouches(m_Callback.touches, batch);
        }
        // Runs on refused, empty and stopped queries too, because the scene queries leave through
        // finish on each path. The callback can rely on it as the end of the query.
        m_Callback.finalizeQuery();
        return m_Callback.hasAnyHits();
    }

private:
    HitCallback<Hit>& m_Callback;
    const QueryFilterData& m_FilterData;
    QueryFilterCallback* m_FilterCall;
    bool m_ClosestOnly;
    bool m_Done = false;
    float m_BlockDistance = FLT_MAX;
    KitVector<std::pair<Hit, float>> m_Touches;
};

// Adapts the broad phase's ray walk to the shape visitor. The visitor is held by reference, so it
// has to be a named object that outlives the walk; a temporary lambda would dangle.
template <class Visit>
struct RayCandidates : btBroadphaseRayCallback
{
    RayCandidates(const btVector3& dir, float distance, uint16_t queryFlags, Visit& visitShape)
        : flags(queryFlags), visit(visitShape)
    {
        // The base class's fields have to be filled by hand, as the broad phase reads them for its
        // box tests. A zero component gets a huge inverse in place of a division by zero, and the
        // signs pick which corner of a box is near on each axis.
        for (int axis = 0; axis < 3; ++axis)
            m_rayDirectionInverse[axis] = dir[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[axis];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        // Set once and not lowered when a block is found. The walk still offers farther objects,
        // and the collector's limit turns them down in the exact test.
        m_lambda_max = distance;
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        // The flag, not the return value alone, ends the query: a broad phase that goes on calling
        // after a false answer must not reach the visitor again, or an any-hit result could be
        // overwritten.
        if (stop)
            return false;
        stop = !forEachQueryShape(static_cast<const btCollisionObject*>(proxy->m_clientObject), flags, visit);
        return !stop;
    }
    uint16_t flags;
    Visit& visit;
    bool stop = false;
};

template <class Visit>
struct AabbCandidates : btBroadphaseAabbCallback
{
    AabbCandidates(uint16_t queryFlags, Visit& visitShape) : flags(queryFlags), visit(visitShape) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (stop)
            return false;
        stop = !forEachQueryShape(static_cast<const btCollisionObject*>(proxy->m_clientObject), flags, visit);
        return !stop;
    }
    uint16_t flags;
    Visit& visit;
    bool stop = false;
};

bool validQuery(const Vec3& origin, const Vec3& unitDir, float distance, const char* name)
{
    // The length may be off by up to 0.001, to allow for rounding in the caller's normalization.
    // Infinite distance passes, since only NaN and negative values are refused, so a caller that
    // can't work with infinity has to check for it itself. Zero distance is valid.
    const float length = std::sqrt(unitDir.x * unitDir.x + unitDir.y * unitDir.y + unitDir.z * unitDir.z);
    if (!isFinite(origin) || !isFinite(unitDir) || std::fabs(length - 1.0f) > 1e-3f || std::isnan(distance) ||
        distance < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "%s: invalid origin, direction or distance", name);
        return false;
    }
    return true;
}

// The signed distance between two convex shapes (negative when they overlap).
float convexDistance(const btConvexShape* a, const btTransform& poseA, const btConvexShape* b,
                     const btTransform& poseB)
{
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(a, b, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // No result is treated as far apart, so callers that compare with zero read it as no overlap.
    return result.m_hasResult ? result.m_distance : FLT_MAX;
}

float segmentPointDistance2(const btVector3& a, const btVector3& b, const btVector3& p)
{
    const btVector3 ab = b - a;
    const float length2 = ab.length2();
    // A segment of zero length, such as a sphere's axis or a sweep over no distance, would divide
    // by zero; t = 0 then measures from its single point.
    const float t = length2 > 0.0f ? std::clamp((p - a).dot(ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).length2();
}

// Whether the segment a..b comes within `reach` of the box of half extents
// `half` about the origin, exact. Along the segment the squared distance is
// a convex piecewise quadratic whose pieces change where the segment
// crosses a face plane, so its least value is the least of each piece's own
// minimum; the cheap answers (apart on an axis, an end within reach) come
// first.
bool segmentReachesBox(const btVector3& a, const btVector3& b, const btVector3& half, float reach)
{
    // If both ends lie beyond the same widened face, so does the whole segment. This settles most
    // distant shapes before the costly part.
    for (int axis = 0; axis < 3; ++axis)
        if (std::min(a[axis], b[axis]) > half[axis] + reach || std::max(a[axis], b[axis]) < -half[axis] - reach)
            return false;
    const btVector3 d = b - a;
    const float reach2 = reach * reach;
    auto distance2At = [&](float s) {
        float sum = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float p = a[axis] + d[axis] * s;
            const float outside = std::max({-half[axis] - p, 0.0f, p - half[axis]});
            sum += outside * outside;
        }
        return sum;
    };
    if (distance2At(0.0f) <= reach2 || distance2At(1.0f) <= reach2)
        return true;
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(d[axis]) < kParallelEpsilon)
            continue;
        // The crossings of the face planes split the segment into at most seven pieces. For a =
        // (-3,2,0), b = (3,2,0) and half extents 1, the x faces give cuts at 1/3 and 2/3, while y
        // and z don't change and add none.
        for (const float face : {-half[axis], half[axis]})
        {
            const float s = (face - a[axis]) / d[axis];
            if (!(s > 0.0f && s < 1.0f))
                continue;
            // At most eight cuts: an insertion keeps them in order.
            int at = count++;
            for (; at > 0 && cuts[at - 1] > s; --at)
                cuts[at] = cuts[at - 1];
            cuts[at] = s;
        }
    }
    for (int piece = 0; piece + 1 < count; ++piece)
    {
        const float lo = cuts[piece], hi = cuts[piece + 1];
        // The middle tells which side of each slab the piece is on; its ends lie on the face
        // planes, where rounding could give either answer.
        const float mid = 0.5f * (lo + hi);
        // On this piece each axis stays on one side of its slab: the outside
        // axes make a quadratic whose vertex is the piece's minimum.
        float slope = 0.0f, curve = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float p = a[axis] + d[axis] * mid;
            if (p > half[axis] || p < -half[axis])
            {
                const float face = p > half[axis] ? half[axis] : -half[axis];
                slope += d[axis] * (a[axis] - face);
                curve += d[axis] * d[axis];
            }
        }
        // The derivative of the squared distance is proportional to slope + curve * s, so its zero
        // is -slope / curve, held within the piece. With the cuts above, the first piece has slope
        // -12 and curve 36, so s = 1/3 and the squared distance is 1, which a reach of 1.5 covers.
        // Zero curve means the distance is constant there, and either end would do.
        const float s = curve > 0.0f ? std::clamp(-slope / curve, lo, hi) : lo;
        if (distance2At(s) <= reach2)
            return true;
    }
    return false;
}

// The squared distance between the segments p0..p1 and q0..q1 (closest
// points by the clamped parameters of both lines).
float segmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1)
{
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    float s = 0.0f, t = 0.0f;
    // Points have to be sorted out first, because a and e become divisors below. A sphere's axis
    // or a capsule without straight part arrives here as a segment whose ends coincide.
    if (a <= kParallelEpsilon && e <= kParallelEpsilon)
        return r.length2();
    if (a <= kParallelEpsilon)
        t = std::clamp(f / e, 0.0f, 1.0f);
    else
    {
        const float c = d1.dot(r);
        if (e <= kParallelEpsilon)
            s = std::clamp(-c / a, 0.0f, 1.0f);
        else
        {
            const float b = d1.dot(d2);
            const float denominator = a * e - b * b;
            // Closest point on the first line to the second, clamped to the segment. Parallel
            // lines have no single answer, so s starts at 0 and the steps on t below correct it
            // where needed.
            s = denominator > kParallelEpsilon ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                // Once t is clamped, the s found for the unclamped point no longer fits and is
                // solved again for the fixed end. For p from (0,0,0) to (2,0,0) and q from (3,1,0)
                // to (3,3,0), t = -0.5 becomes 0, s = 1.5 is held to 1, and the squared distance
                // is 2.
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return (p0 + d1 * s - (q0 + d2 * t)).length2();
}

// Whether a world segment comes within `radius` of a box, sphere or
// capsule shape; `known` is false for the other geometries, which take the
// distance search.
bool segmentReachesShape(const btVector3& a, const btVector3& b, float radius, const Candidate& candidate,
                         bool& known)
{
    const GeometryHolder& target = candidate.shape->getGeometry();
    // The result means nothing while `known` is false: a caller must check `known` first, or a
    // mesh would be taken as out of reach.
    known = true;
    switch (target.getType())
    {
    case GeometryType::Box:
        // The box test works about the origin along the axes, so the segment is moved into the
        // box's frame. Lengths don't change under the pose, so the radius needs no conversion.
        return segmentReachesBox(candidate.pose.invXform(a), candidate.pose.invXform(b),
                                 toBt(target.box().halfExtents), radius);
    case GeometryType::Sphere:
    {
        const float reach = radius + target.sphere().radius;
        return segmentPointDistance2(a, b, candidate.pose.getOrigin()) <= reach * reach;
    }
    case GeometryType::Capsule:
    {
        const btVector3 axis = candidate.pose.getBasis().getColumn(0) * target.capsule().halfHeight;
        const btVector3 centre = candidate.pose.getOrigin();
        const float reach = radius + target.capsule().radius;
        return segmentSegmentDistance2(a, b, centre - axis, centre + axis) <= reach * reach;
    }
    default: known = false; return false;
    }
}

// The two ends of a query capsule's axis in the world.
void capsuleAxisEnds(const GeometryHolder& geometry, const btTransform& pose, btVector3& a, btVector3& b)
{
    // A sphere is treated as a capsule of no height: both ends fall on its centre, which lets one
    // code path serve both round queries.
    const float h = geometry.getType() == GeometryType::Capsule ? geometry.capsule().halfHeight : 0.0f;
    const btVector3 axis = pose.getBasis().getColumn(0) * h;
    a = pose.getOrigin() - axis;
    b = pose.getOrigin() + axis;
}

float queryRadius(const GeometryHolder& geometry)
{
    return geometry.getType() == GeometryType::Capsule ? geometry.capsule().radius : geometry.sphere().radius;
}

bool isRoundQuery(const GeometryHolder& geometry)
{
    return geometry.getType() == GeometryType::Capsule || geometry.getType() == GeometryType::Sphere;
}

// Whether a query geometry at a pose overlaps a shape: exact for a sphere
// or a capsule against a sphere, a box or a capsule, by distance search
// otherwise.
bool overlaps(const GeometryHolder& geometry, const btConvexShape* queryShape, const btTransform& pose,
              const Candidate& candidate)
{
    const GeometryHolder& target = candidate.shape->getGeometry();
    if (geometry.getType() == GeometryType::Capsule)
    {
        btVector3 a, b;
        capsuleAxisEnds(geometry, pose, a, b);
        bool known;
        const bool reached = segmentReachesShape(a, b, geometry.capsule().radius, candidate, known);
        // A mesh target leaves `known` false and falls through to the distance search at the
        // bottom.
        if (known)
            return reached;
    }
    if (geometry.getType() == GeometryType::Sphere)
    {
        const float radius = geometry.sphere().radius;
        const btVector3 centre = candidate.pose.invXform(pose.getOrigin());
        switch (target.getType())
        {
        case GeometryType::Sphere:
        {
            const float reach = radius + target.sphere().radius;
            return centre.length2() <= reach * reach;
        }
        case GeometryType::Box:
        {
            const btVector3 half = toBt(target.box().halfExtents);
            // Clamping the centre into the box gives the box's nearest point, which is the centre
            // itself when it is inside. For centre (2,0.5,0), half extents 1 and radius 1 it is
            // (1,0.5,0), at distance 1: mere contact counts as overlap.
            btVector3 closest(std::clamp(centre.x(), -half.x(), half.x()), std::clamp(centre.y(), -half.y(), half.y()),
                              std::clamp(centre.z(), -half.z(), half.z()));
            return (closest - centre).length2() <= radius * radius;
        }
        case GeometryType::Capsule:
        {
            const float h = target.capsule().halfHeight;
            const float reach = radius + target.capsule().radius;
            return segmentPointDistance2(btVector3(-h, 0, 0), btVector3(h, 0, 0), centre) <= reach * reach;
        }
        default: break;
        }
    }
    if (const btConvexShape* convex = asConvex(candidate.shape->state()->bulletShape))
        return convexDistance(queryShape, pose, convex, candidate.pose) <= 0.0f;
    if (target.getType() != GeometryType::TriangleMesh)
        return false;
    btVector3 minimum, maximum;
    queryShape->getAabb(pose, minimum, maximum);
    // The visitor answers true while triangles stay clear, so the first overlapping one ends the
    // walk and `none` comes back false. The triangles are already in world space, hence the
    // identity pose beside them.
    const bool none = forEachTriangleInBox(target.triangleMesh(), candidate.pose, minimum, maximum,
                                           [&](const btConvexShape& triangle) {
                                               return convexDistance(queryShape, pose, &triangle,
                                                                     btTransform::getIdentity()) > 0.0f;
                                           });
    return !none;
}

// The earliest time of impact of the query shape moving from start to end
// against one convex shape at rest; false when it never touches.
bool castAgainst(const btConvexShape* query, const btTransform& start, const btTransform& end,
                 const btConvexShape* target, const btTransform& targetPose, btConvexCast::CastResult& result)
{
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btContinuousConvexCollision cast(query, target, &simplex, &penetration);
    result.m_allowedPenetration = 0.0f;
    // The target is given the same pose for start and end, so all motion is the query's. On
    // success the result holds the fraction of the path, from 0 at the start to 1 at the end.
    return cast.calcTimeOfImpact(start, end, targetPose, targetPose, result);
}

// Builds a library shape for the query geometry in its own storage, without a heap allocation.
// `shape` points into the object itself, so it must be used in place and not copied. A null
// `shape` means the geometry can't be used for a query, and the sweep and overlap checks rely on
// that.
struct ScratchShape
{
    explicit ScratchShape(const GeometryHolder& geometry)
    {
        switch (geometry.getType())
        {
        case GeometryType::Sphere: shape = new (&storage) btSphereShape(geometry.sphere().radius); break;
        case GeometryType::Capsule:
            // The library wants the full distance between the two end centres, hence twice the
            // half height; the radius isn't part of it.
            shape = new (&storage) btCapsuleShapeX(geometry.capsule().radius, 2.0f * geometry.capsule().halfHeight);
            break;
        case GeometryType::Box: shape = new (&storage) btBoxShape(toBt(geometry.box().halfExtents)); break;
        // Meshes are no query geometry: the queries refuse them.
        default: break;
        }
    }
    ~ScratchShape()
    {
        // Placement new calls for an explicit destructor call; the storage itself goes with the
        // object.
        if (shape)
            shape->~btConvexShape();
    }
    // Library shapes hold vectors that may be used with SIMD instructions, which need 16-byte
    // alignment, and the array has to fit the largest of the three types.
    alignas(16) unsigned char storage[std::max({sizeof(btSphereShape), sizeof(btCapsuleShapeX), sizeof(btBoxShape)})];
    btConvexShape* shape = nullptr;
};

void geometryAabb(const GeometryHolder& geometry, const btTransform& pose, btVector3& minimum, btVector3& maximum)
{
    // Absolute values of the rotation turn local half extents into those of the enclosing world
    // box. A box of half extents 1 turned 45 degrees about z gets 0.707 + 0.707 = 1.414 in x and
    // y.
    const btMatrix3x3 absolute = pose.getBasis().absolute();
    btVector3 half;
    switch (geometry.getType())
    {
    case GeometryType::ConvexMesh:
    case GeometryType::TriangleMesh: meshGeometryAabb(geometry, pose, minimum, maximum); return;
    case GeometryType::Sphere:
    {
        const float r = geometry.sphere().radius;
        half.setValue(r, r, r);
        break;
    }
    case GeometryType::Capsule:
    {
        const float r = geometry.capsule().radius;
        // Only the axis turns with the pose; the radius is the same in each direction and is added
        // afterwards. Rotating it along with the rest would make the box too large.
        half = absolute * btVector3(geometry.capsule().halfHeight, 0, 0) + btVector3(r, r, r);
        minimum = pose.getOrigin() - half;
        maximum = pose.getOrigin() + half;
        return;
    }
    default: half = absolute * toBt(geometry.box().halfExtents); break;
    }
    minimum = pose.getOrigin() - half;
    maximum = pose.getOrigin() + half;
}
} // namespace

// ---- scene queries ---------------------------------------------------------------------
bool Scene::raycast(const Vec3& origin, const Vec3& unitDir, float distance, RaycastCallback& hits, uint16_t hitFlags,
                    const QueryFilterData& filterData, QueryFilterCallback* filterCall) const
{
    HitCollector<RaycastHit> collector(hits, filterData, filterCall, !(filterData.flags & kQueryNoBlock));
    if (m_State->refuseWhileSimulating("Scene::raycast") || !validQuery(origin, unitDir, distance, "Scene::raycast"))
        return collector.finish();
    const btVector3 from = toBt(origin);
    const btVector3 dir = toBt(unitDir);
    // Infinite distance is allowed for rays, but infinity times a zero direction component is NaN,
    // which would spoil the end point given to the broad phase. The cap keeps that point finite.
    const float reach = std::min(distance, 1e30f);
    auto visit = [&](const Candidate& candidate) {
            // A fresh copy for each shape: the filter gets it by reference, and a change it makes
            // for one shape must not carry over to the next.
            uint16_t flags = hitFlags;
            const QueryHitType type = collector.preFilter(candidate, flags);
            if (type == QueryHitType::None)
                return true;
            float t;
            btVector3 normal;
            uint32_t face;
            // The limit is asked for anew for each candidate, as a block found a moment ago may
            // have shortened it. A shape beyond the block then counts as a miss and isn't sent to
            // the post-filter.
            if (!rayGeometry(from, dir, candidate.shape->getGeometry(), candidate.pose, collector.limit(reach), t,
                             normal, face))
                return true;
            RaycastHit hit;
            hit.actor = candidate.actor;
            hit.shape = candidate.shape;
            fillRayHit(hit, from, dir, t, normal, flags, face);
            return collector.add(collector.postFilter(type, hit), hit, t);
    };
    RayCandidates<decltype(visit)> candidates(dir, reach, filterData.flags, visit);
    m_State->broadphase->rayTest(from, from + dir * reach, candidates);
    return collector.finish();
}

bool Scene::sweep(const GeometryHolder& geometry, const Transform& pose, const Vec3& unitDir, float distance,
                  SweepCallback& hits, uint16_t hitFlags, const QueryFilterData& filterData,
                  QueryFilterCallback* filterCall, float inflation) const
{
    HitCollector<SweepHit> collector(hits, filterData, filterCall, !(filterData.flags & kQueryNoBlock));
    if (m_State->refuseWhileSimulating("Scene::sweep"))
        return collector.finish();
    // The temporary shape is built just to learn whether this geometry can be swept, which
    // excludes meshes. Infinite distance is refused here, unlike for rays, since the end pose must
    // be finite.
    if (!validQuery(pose.p, unitDir, distance, "Scene::sweep") || !geometry.isValid() || !isValid(pose) ||
        !std::isfinite(distance) || !ScratchShape(geometry).shape)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Scene::sweep: invalid geometry, pose or distance");
        return collector.finish();
    }
    ScratchShape query(geometry);
    if (inflation > 0.0f)
        query.shape->setMargin(query.shape->getMargin() + inflation);
    const btTransform start = toBt(pose);
    btTransform end = start;
    const btVector3 dir = toBt(unitDir);
    end.setOrigin(start.getOrigin() + dir * distance);
    btVector3 minimum, maximum, endMinimum, endMaximum;
    geometryAabb(geometry, start, minimum, maximum);
    geometryAabb(geometry, end, endMinimum, endMaximum);
    // The motion is a straight shift without rotation, so the box around the start and end boxes
    // contains the shape at each moment between them.
    minimum.setMin(endMinimum);
    maximum.setMax(endMaximum);

    // A round query sweeps a volume inside a capsule about one segment:
    // along the axis when the axis lies along the motion (a sphere's is a
    // point), else about the centre's path with the half height added. A
    // shape farther from that segment than its reach cannot be touched, so
    // the time-of-impact search is spared for it.
    btVector3 hullA, hullB;
    float hullReach = 0.0f;
    const bool rejects = isRoundQuery(geometry) && distance <= kLongestRejectedSweep;
    if (rejects)
    {
        btVector3 a, b;
        capsuleAxisEnds(geometry, start, a, b);
        hullReach = queryRadius(geometry) + inflation + kSweepRejectSlack;
        const btVector3 axis = b - a;
        // The cross product grows with the axis length, so the limit is scaled by its square for
        // axes longer than 1. A sphere's zero axis passes as aligned, which leaves just the path
        // of its centre.
        if (axis.cross(dir).length2() <= kParallelEpsilon * std::max(1.0f, axis.length2()))
        {
            // The hull has to run from the trailing end to the leading end moved by the full
            // distance. For an axis from x = -1 to 1 and a sweep of 5 along +x it spans -1 to 6;
            // along -x the ends swap and it spans 1 to -6.
            const bool backwards = axis.dot(dir) < 0.0f;
            hullA = backwards ? b : a;
            hullB = (backwards ? a : b) + dir * distance;
        }
        else
        {
            hullA = start.getOrigin();
            hullB = end.getOrigin();
            // In this case the axis may point anywhere, so half its length is added to the reach
            // on all sides. That can keep shapes the sweep misses, but those still get the full
            // search; it must not lose one the sweep touches.
            hullReach += 0.5f * axis.length();
        }
    }
    auto neverReached = [&](const Candidate& candidate) {
        if (!rejects)
            return false;
        bool known;
        const bool reached = segmentReachesShape(hullA, hullB, hullReach, candidate, known);
        // Only a definite "not reached" skips a shape; an unknown geometry goes on to the search.
        return known && !reached;
    };

    auto visit = [&](const Candidate& candidate) {
            uint16_t flags = hitFlags;
            const QueryHitType type = collector.preFilter(candidate, flags);
            if (type == QueryHitType::None)
                return true;
            SweepHit hit;
            hit.actor = candidate.actor;
            hit.shape = candidate.shape;
            hit.flags = static_cast<uint16_t>(flags & (kHitPosition | kHitNormal | kHitDistance));
            float t;
            if (neverReached(candidate))
                return true;
            // A shape already overlapping at the start has no moment of impact to search for, so
            // it is settled first. The position reported is then the query's own origin, not a
            // contact point.
            if (overlaps(geometry, query.shape, start, candidate))
            {
                // Already touching at the start: distance 0, facing back.
                t = 0.0f;
                hit.position = pose.p;
                hit.normal = fromBt(-dir);
            }
            else
            {
                btConvexCast::CastResult result;
                if (const btConvexShape* convex = asConvex(candidate.shape->state()->bulletShape))
                {
                    if (!castAgainst(query.shape, start, end, convex, candidate.pose, result))
                        return true;
                }
                else
                {
                    // The earliest impact over the triangles the sweep passes.
                    bool any = false;
                    forEachTriangleInBox(candidate.shape->getGeometry().triangleMesh(), candidate.pose, minimum,
                                         maximum, [&](const btConvexShape& triangle) {
                                             btConvexCast::CastResult one;
                                             if (castAgainst(query.shape, start, end, &triangle,
                                                             btTransform::getIdentity(), one) &&
                                                 (!any || one.m_fraction < result.m_fraction))
                                             {
                                                 result.m_fraction = one.m_fraction;
                                                 result.m_normal = one.m_normal;
                                                 result.m_hitPoint = one.m_hitPoint;
                                                 any = true;
                                             }
                                             return true;
                                         });
                    if (!any)
                        return true;
                }
                // The search answers in fractions of the path: 0.25 of a sweep of 8 is a distance
                // of 2. It always covers the whole path, so a block found earlier is applied only
                // here.
                t = result.m_fraction * distance;
                if (t > collector.limit(distance))
                    return true;
                btVector3 normal = result.m_normal;
                // A zero normal can't be normalized without dividing by zero and is passed on as
                // it is. The turn below makes the normal face against the motion, whichever side
                // the search reported.
                if (normal.length2() > 0.0f)
                    normal.normalize();
                if (normal.dot(dir) > 0.0f)
                    normal = -normal;
                hit.position = fromBt(result.m_hitPoint);
                hit.normal = fromBt(normal);
            }
            hit.distance = t;
            return collector.add(collector.postFilter(type, hit), hit, t);
    };
    AabbCandidates<decltype(visit)> candidates(filterData.flags, visit);
    m_State->broadphase->aabbTest(minimum, maximum, candidates);
    return collector.finish();
}

bool Scene::overlap(const GeometryHolder& geometry, const Transform& pose, OverlapCallback& hits,
                    const QueryFilterData& filterData, QueryFilterCallback* filterCall) const
{
    // Overlap hits have no distance and are all added with 0. There is no range to shorten, the
    // first block stays, and no touch is dropped for lying behind it.
    HitCollector<OverlapHit> collector(hits, filterData, filterCall, false);
    if (m_State->refuseWhileSimulating("Scene::overlap"))
        return collector.finish();
    if (!geometry.isValid() || !isValid(pose) || !ScratchShape(geometry).shape)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Scene::overlap: invalid geometry or pose");
        return collector.finish();
    }
    ScratchShape query(geometry);
    const btTransform at = toBt(pose);
    btVector3 minimum, maximum;
    geometryAabb(geometry, at, minimum, maximum);
    auto visit = [&](const Candidate& candidate) {
            // An overlap has no hit flags to ask for; the variable only satisfies the filter's
            // signature and isn't read afterwards.
            uint16_t flags = 0;
            const QueryHitType type = collector.preFilter(candidate, flags);
            if (type == QueryHitType::None || !overlaps(geometry, query.shape, at, candidate))
                return true;
            OverlapHit hit;
            hit.actor = candidate.actor;
            hit.shape = candidate.shape;
            return collector.add(type, hit, 0.0f);
    };
    AabbCandidates<decltype(visit)> candidates(filterData.flags, visit);
    m_State->broadphase->aabbTest(minimum, maximum, candidates);
    return collector.finish();
}

// ---- one geometry ---------------------------------------------------------------------
Bounds3 GeometryQuery::getWorldBounds(const GeometryHolder& geometry, const Transform& pose, float inflation)
{
    // Inflation is a factor here, not a margin, so zero and negative values are refused: they
    // would collapse the box or turn it inside out. A refusal returns an empty box at the pose's
    // position.
    if (!geometry.isValid() || !isValid(pose) || !std::isfinite(inflation) || inflation <= 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "getWorldBounds: invalid geometry, pose or inflation");
        return Bounds3{pose.p, pose.p};
    }
    btVector3 minimum, maximum;
    geometryAabb(geometry, toBt(pose), minimum, maximum);
    const btVector3 centre = (minimum + maximum) * 0.5f;
    // The box is scaled about its centre, and 1 leaves it as it is. An extent from 0 to 2 with
    // factor 1.5 has centre 1 and half size 1.5, and becomes -0.5 to 2.5.
    const btVector3 half = (maximum - minimum) * (0.5f * inflation);
    return Bounds3{fromBt(centre - half), fromBt(centre + half)};
}

uint32_t GeometryQuery::raycast(const Vec3& origin, const Vec3& unitDir, const GeometryHolder& geometry,
                                const Transform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                RaycastHit* hits)
{
    if (!validQuery(origin, unitDir, maxDistance, "GeometryQuery::raycast") || !geometry.isValid() ||
        !isValid(pose))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "GeometryQuery::raycast: invalid geometry or pose");
        return 0;
    }
    // At most one hit is written, however large maxHits is, because only the first entry point is
    // computed. On a miss or refusal the buffer is left untouched, so the caller must go by the
    // returned count.
    if (maxHits == 0 || !hits)
        return 0;
    float t;
    btVector3 normal;
    uint32_t face;
    const btVector3 from = toBt(origin);
    const btVector3 dir = toBt(unitDir);
    if (!rayGeometry(from, dir, geometry, toBt(pose), maxDistance, t, normal, face))
        return 0;
    hits[0] = RaycastHit();
    fillRayHit(hits[0], from, dir, t, normal, hitFlags, face);
    return 1;
}
} // namespace Nuvra::PhysicsKit
