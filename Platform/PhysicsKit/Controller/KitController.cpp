// Character controllers: the collide-and-slide move of a capsule.
//
// A move runs three passes over one set of candidate shapes gathered for
// the whole move:
//   up    the upward part of the displacement plus the step offset (the
//         lift), stopped by ceilings;
//   side  the horizontal part, slid along everything it meets as along a
//         vertical wall, so the side pass itself never climbs;
//   down  the lift undone plus the downward part, stopped by the ground.
// Climbing therefore happens only through the lift, never more than the
// step offset. A down pass that ends higher than the move started on a
// slope steeper than the slope limit undoes the climb: the move is run
// again without the lift, and the slope blocks it as a wall.
//
// Each sweep finds, for each candidate, where the gap between the capsule
// and the shape closes to the contact offset: the gap along a straight line
// is a convex function of the distance travelled, so stepping along its
// tangent (the closest-point distance and normal of the two convex shapes)
// approaches the contact from before it and never passes it.

#include "Platform/PhysicsKit/Controller/KitController.h"
#include "Platform/PhysicsKit/Private/KitInternal.h"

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
// Slides of one side pass before it gives up on the rest.
constexpr int kMaxSideIterations = 8;
// Tangent steps of one candidate's contact search.
constexpr int kMaxContactIterations = 24;
// A gap this close to the contact offset counts as touching.
constexpr float kContactTolerance = 1e-4f;
// Approach rates below this never close a gap (moving along or away).
constexpr float kMinApproach = 1e-4f;
// How far past its end the down pass looks for the ground it was lifted
// from: a capsule resting on the ground sits up to the tolerance above the
// contact offset.
constexpr float kGroundProbe = 4.0f * kContactTolerance;
// Side-pass contacts at most this far above the lifted foot level are edges
// of steps the lift clears.
constexpr float kStepTolerance = 1e-3f;
// A down pass ending more than this above the start has climbed.
constexpr float kClimbTolerance = 1e-3f;
constexpr float kMinMove = 1e-6f;
// The kit's capsule lies along x; the controller's stands along y.
constexpr Quat kUpright(0.0f, 0.0f, 0.70710677f, 0.70710677f);

bool finite(float v)
{
    return std::isfinite(v);
}

bool aabbOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB)
{
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}
} // namespace

bool CapsuleControllerDesc::isValid() const
{
    // Written so that NaN fails every comparison.
    return scaleCoeff >= 0.0f && volumeGrowth >= 1.0f && density >= 0.0f && slopeLimit >= 0.0f &&
           stepOffset >= 0.0f && contactOffset > 0.0f && material != nullptr && radius > 0.0f && height > 0.0f &&
           stepOffset <= height + 2.0f * radius;
}

// ---- one move ----------------------------------------------------------------------------

struct ControllerCandidate
{
    Shape* shape;
    RigidActor* actor;
    CapsuleController* controller; // another controller's capsule, or null
    btTransform pose;
    const btConvexShape* convex;
    btVector3 aabbMin, aabbMax;
};

struct ControllerContact
{
    bool hit = false;
    float t = 0.0f;
    btVector3 normal;
    btVector3 point;
    uint32_t candidate = 0;
};

struct PendingHit
{
    uint32_t candidate;
    btVector3 point, normal, dir;
    float length;
};

struct ControllerMove
{
    ControllerMove(CapsuleController& controller, const ControllerFilters& filters)
        : self(controller),
          filters(filters),
          capsule(controller.m_Radius, controller.m_Height),
          skin(controller.m_ContactOffset)
    {
    }

    CapsuleController& self;
    const ControllerFilters& filters;
    // The library's capsule is a segment with the radius as its margin,
    // which is what the distance search needs; it stands along y.
    btCapsuleShape capsule;
    float skin;
    KitVector<ControllerCandidate> candidates;
    KitVector<PendingHit> hits;
    uint8_t flags = 0;

    void gather(const btVector3& minimum, const btVector3& maximum);
    void consider(const btCollisionObject& object);
    void addCandidate(Shape& shape, ActorState& actor, const btTransform& pose);
    bool closest(const btVector3& centre, const ControllerCandidate& candidate, float& gap, btVector3& normal,
                 btVector3& point) const;
    bool contact(const ControllerCandidate& candidate, const btVector3& from, const btVector3& dir, float maxDist,
                 ControllerContact& out) const;
    ControllerContact sweep(const btVector3& from, const btVector3& dir, float maxDist, float ignoreBelowY) const;
    // The normal that decides whether a landing can be stood on: on a box,
    // the most upward of the faces the contact lies on, so that the rounded
    // capsule resting on a step's edge stands on the step's top, not on the
    // slope between the edge and its centre; elsewhere the contact normal.
    btVector3 standingNormal(const ControllerContact& contact) const;
    void record(const ControllerContact& contact, const btVector3& dir, float length)
    {
        hits.push_back(PendingHit{contact.candidate, contact.point, contact.normal, dir, length});
    }
    // The three passes from start to end; false when the lift carried the
    // capsule up onto a slope it may not climb.
    bool run(const btVector3& start, float up, const btVector3& side, float lift, btVector3& end);
    btVector3 slide(const btVector3& start, const btVector3& side, float ignoreBelowY);
    void deliver();
};

namespace
{
struct CandidateGatherer : btBroadphaseAabbCallback
{
    explicit CandidateGatherer(ControllerMove& m) : move(m) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        move.consider(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    ControllerMove& move;
};
} // namespace

void ControllerMove::gather(const btVector3& minimum, const btVector3& maximum)
{
    CandidateGatherer gatherer(*this);
    self.m_Manager.getScene().state()->broadphase->aabbTest(minimum, maximum, gatherer);
}

void ControllerMove::consider(const btCollisionObject& object)
{
    // Trigger ghosts and objects that are not actors never block.
    if (object.getUserIndex() != kObjectActorBody)
        return;
    ActorState& actor = *static_cast<ActorState*>(object.getUserPointer());
    if (actor.actor == self.m_Actor)
        return;
    if (!(filters.filterFlags & (actor.isDynamic() ? kQueryDynamic : kQueryStatic)))
        return;
    // A body whose shapes are all triggers (or that has none) stays in the
    // broad phase on a placeholder shape that belongs to no kit shape: it
    // blocks nothing, so it is no candidate.
    const btCollisionShape* collisionShape = object.getCollisionShape();
    if (collisionShape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
    {
        if (auto* shape = static_cast<Shape*>(collisionShape->getUserPointer()))
            addCandidate(*shape, actor, object.getWorldTransform());
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(collisionShape);
    for (int child = 0; child < compound->getNumChildShapes(); ++child)
        if (auto* shape = static_cast<Shape*>(compound->getChildShape(child)->getUserPointer()))
            addCandidate(*shape, actor, object.getWorldTransform() * compound->getChildTransform(child));
}

void ControllerMove::addCandidate(Shape& shape, ActorState& actor, const btTransform& pose)
{
    if (!(shape.getFlags() & kShapeSceneQuery) || (shape.getFlags() & kShapeTrigger))
        return;
    if (actor.controller != nullptr)
    {
        if (filters.cctFilterCallback && !filters.cctFilterCallback->filter(self, *actor.controller))
            return;
    }
    else if (filters.filterCallback && (filters.filterFlags & kQueryPrefilter))
    {
        uint16_t hitFlags = kHitDefault;
        const FilterData data = filters.filterData ? *filters.filterData : FilterData();
        if (filters.filterCallback->preFilter(data, &shape, actor.actor, hitFlags) != QueryHitType::Block)
            return;
    }
    // The controller slides along convex shapes; triangle meshes do not
    // stop it yet.
    const btConvexShape* convex = asConvex(shape.state()->bulletShape);
    if (convex == nullptr)
        return;
    ControllerCandidate candidate{&shape, actor.actor, actor.controller, pose, convex, {}, {}};
    candidate.convex->getAabb(pose, candidate.aabbMin, candidate.aabbMax);
    candidates.push_back(candidate);
}

bool ControllerMove::closest(const btVector3& centre, const ControllerCandidate& candidate, float& gap,
                             btVector3& normal, btVector3& point) const
{
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&capsule, candidate.convex, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformA.setOrigin(centre);
    input.m_transformB = candidate.pose;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult)
        return false;
    gap = result.m_distance;
    // From the shape towards the capsule.
    normal = result.m_normalOnBInWorld;
    point = result.m_pointInWorld;
    return normal.length2() > 0.5f;
}

bool ControllerMove::contact(const ControllerCandidate& candidate, const btVector3& from, const btVector3& dir,
                             float maxDist, ControllerContact& out) const
{
    float t = 0.0f;
    for (int step = 0; step < kMaxContactIterations; ++step)
    {
        float gap;
        btVector3 normal, point;
        if (!closest(from + dir * t, candidate, gap, normal, point))
            return false;
        const float approach = -dir.dot(normal);
        if (gap <= skin + kContactTolerance)
        {
            // Already touching at the start: it blocks only what moves into it.
            if (step == 0 && approach < kMinApproach)
                return false;
            out.hit = true;
            out.t = t;
            out.normal = normal;
            out.point = point;
            return true;
        }
        if (approach < kMinApproach)
            return false;
        t += (gap - skin) / approach;
        if (t > maxDist)
            return false;
    }
    // Still closing in after every step: stop where the search got to, which
    // is short of the contact.
    float gap;
    btVector3 normal, point;
    if (!closest(from + dir * t, candidate, gap, normal, point))
        return false;
    out.hit = true;
    out.t = t;
    out.normal = normal;
    out.point = point;
    return true;
}

ControllerContact ControllerMove::sweep(const btVector3& from, const btVector3& dir, float maxDist,
                                        float ignoreBelowY) const
{
    ControllerContact best;
    const btVector3 half(capsule.getRadius() + skin, capsule.getHalfHeight() + capsule.getRadius() + skin,
                         capsule.getRadius() + skin);
    const btVector3 to = from + dir * maxDist;
    btVector3 sweptMin = from - half, sweptMax = from + half;
    sweptMin.setMin(to - half);
    sweptMax.setMax(to + half);
    for (uint32_t index = 0; index < candidates.size(); ++index)
    {
        const ControllerCandidate& candidate = candidates[index];
        if (!aabbOverlap(sweptMin, sweptMax, candidate.aabbMin, candidate.aabbMax))
            continue;
        ControllerContact found;
        if (!contact(candidate, from, dir, best.hit ? best.t : maxDist, found) || found.point.y() <= ignoreBelowY)
            continue;
        if (candidate.controller == nullptr && filters.filterCallback && (filters.filterFlags & kQueryPostfilter))
        {
            SweepHit hit;
            hit.actor = candidate.actor;
            hit.shape = candidate.shape;
            hit.flags = kHitDefault;
            hit.position = fromBt(found.point);
            hit.normal = fromBt(found.normal);
            hit.distance = found.t;
            const FilterData data = filters.filterData ? *filters.filterData : FilterData();
            if (filters.filterCallback->postFilter(data, hit) != QueryHitType::Block)
                continue;
        }
        if (!best.hit || found.t < best.t)
        {
            best = found;
            best.candidate = index;
        }
    }
    return best;
}

btVector3 ControllerMove::standingNormal(const ControllerContact& contact) const
{
    const ControllerCandidate& candidate = candidates[contact.candidate];
    const GeometryHolder& geometry = candidate.shape->getGeometry();
    if (geometry.getType() != GeometryType::Box)
        return contact.normal;
    const btVector3 half = toBt(geometry.box().halfExtents);
    const btVector3 local = candidate.pose.invXform(contact.point);
    // Points on the library's rounded edges lie up to its margin inside the faces.
    const float onFace = candidate.convex->getMargin() + 1e-3f;
    btVector3 best = contact.normal;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(local[axis]) < half[axis] - onFace)
            continue;
        btVector3 face(0, 0, 0);
        face[axis] = local[axis] > 0.0f ? 1.0f : -1.0f;
        face = candidate.pose.getBasis() * face;
        if (face.y() > best.y())
            best = face;
    }
    return best;
}

btVector3 ControllerMove::slide(const btVector3& start, const btVector3& side, float ignoreBelowY)
{
    btVector3 position = start;
    btVector3 target = start + side;
    btVector3 firstWall(0, 0, 0);
    bool haveWall = false;
    for (int iteration = 0; iteration < kMaxSideIterations; ++iteration)
    {
        const btVector3 delta = target - position;
        const float length = delta.length();
        if (length < kMinMove)
            break;
        const btVector3 dir = delta / length;
        const ControllerContact hit = sweep(position, dir, length, ignoreBelowY);
        if (!hit.hit)
        {
            position = target;
            break;
        }
        position += dir * hit.t;
        record(hit, dir, length);
        flags |= kControllerCollisionSides;
        // Everything met sideways is a wall: the side pass never climbs.
        btVector3 wall(hit.normal.x(), 0.0f, hit.normal.z());
        if (wall.length2() < 1e-8f)
            break;
        wall.normalize();
        btVector3 rest = target - position;
        rest -= wall * rest.dot(wall);
        // Sliding along this wall would run back into the last one: a corner.
        if (haveWall && rest.dot(firstWall) < 0.0f)
            break;
        firstWall = wall;
        haveWall = true;
        target = position + rest;
    }
    return position;
}

bool ControllerMove::run(const btVector3& start, float up, const btVector3& side, float lift, btVector3& end)
{
    const btVector3 upDir(0, 1, 0);
    const float upWanted = std::max(up, 0.0f);
    const float downWanted = std::max(-up, 0.0f);
    btVector3 position = start;

    // Up: the upward motion and the lift.
    float climbed = 0.0f;
    if (upWanted + lift > 0.0f)
    {
        const ControllerContact hit = sweep(position, upDir, upWanted + lift, -FLT_MAX);
        climbed = hit.hit ? hit.t : upWanted + lift;
        if (hit.hit)
        {
            record(hit, upDir, upWanted + lift);
            // Only a ceiling that cut the asked-for rise counts, not one the lift met.
            if (upWanted > 0.0f && hit.t < upWanted)
                flags |= kControllerCollisionUp;
        }
        position += upDir * climbed;
    }
    const float liftDone = climbed - std::min(climbed, upWanted);
    // The ground under a capsule resting at the start.
    const float footLevel = start.y() - capsule.getHalfHeight() - capsule.getRadius() - skin;

    // Side: edges no higher than the lifted foot level are stepped over.
    if (side.length2() > kMinMove * kMinMove)
        position = slide(position, side, footLevel + liftDone + kStepTolerance);

    // Down: the lift undone and the downward motion.
    const float down = liftDone + downWanted;
    if (down > 0.0f)
    {
        const btVector3 downDir(0, -1, 0);
        const ControllerContact hit = sweep(position, downDir, down + kGroundProbe, -FLT_MAX);
        if (hit.hit)
        {
            record(hit, downDir, down);
            flags |= kControllerCollisionDown;
            position += downDir * std::min(hit.t, down);
            end = position;
            // Standing on something higher than a step, such as the edge of
            // a step the side pass stopped at, or having climbed onto a
            // slope too steep to walk: the lift may not be used.
            if (hit.point.y() > footLevel + upWanted + self.m_StepOffset + kStepTolerance)
                return false;
            const bool walkable = standingNormal(hit).y() >= self.m_SlopeLimit;
            return walkable || position.y() <= start.y() + upWanted + kClimbTolerance;
        }
        position += downDir * down;
    }
    end = position;
    return true;
}

void ControllerMove::deliver()
{
    UserControllerHitReport* report = self.m_Report;
    if (report == nullptr)
        return;
    for (const PendingHit& pending : hits)
    {
        const ControllerCandidate& candidate = candidates[pending.candidate];
        auto fill = [&](ControllerHit& hit) {
            hit.controller = &self;
            hit.worldPos = ExtendedVec3(pending.point.x(), pending.point.y(), pending.point.z());
            hit.worldNormal = fromBt(pending.normal);
            hit.dir = fromBt(pending.dir);
            hit.length = pending.length;
        };
        if (candidate.controller != nullptr)
        {
            ControllersHit hit;
            fill(hit);
            hit.other = candidate.controller;
            report->onControllerHit(hit);
        }
        else
        {
            ControllerShapeHit hit;
            fill(hit);
            hit.shape = candidate.shape;
            hit.actor = candidate.actor;
            report->onShapeHit(hit);
        }
    }
}

// ---- the controller --------------------------------------------------------------------------

uint8_t CapsuleController::move(const Vec3& disp, float minDist, float elapsedTime, const ControllerFilters& filters)
{
    (void)elapsedTime;
    if (!isFinite(disp))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "CapsuleController::move: displacement is not finite");
        return 0;
    }
    const btVector3 motion = toBt(disp);
    // Written so that a minimum that is not a number sets none.
    if (motion.length() < minDist)
        return 0;
    Scene& scene = m_Manager.getScene();
    if (scene.state()->refuseWhileSimulating("CapsuleController::move"))
        return 0;

    ControllerMove work(*this, filters);
    const btVector3 start(0.0f, 0.0f, 0.0f); // moves are worked out around the capsule centre
    const btVector3 centre(static_cast<float>(m_Position.x), static_cast<float>(m_Position.y),
                           static_cast<float>(m_Position.z));
    const float up = motion.y();
    const btVector3 side(motion.x(), 0.0f, motion.z());
    const bool sideways = side.length2() > kMinMove * kMinMove;
    const float lift = sideways ? m_StepOffset : 0.0f;

    // One set of candidates for every pass, from the region the whole move
    // can reach, grown by the volume growth.
    const float reach = m_Radius + m_ContactOffset + kGroundProbe;
    btVector3 low(std::min(0.0f, side.x()), -std::max(-up, 0.0f), std::min(0.0f, side.z()));
    btVector3 high(std::max(0.0f, side.x()), std::max(up, 0.0f) + lift, std::max(0.0f, side.z()));
    low -= btVector3(reach, reach + 0.5f * m_Height, reach);
    high += btVector3(reach, reach + 0.5f * m_Height, reach);
    const btVector3 middle = (low + high) * 0.5f;
    const btVector3 half = (high - low) * (0.5f * m_VolumeGrowth);
    work.gather(centre + middle - half, centre + middle + half);

    // Candidates are placed relative to the capsule centre, so that the
    // sweeps keep their precision far from the origin.
    for (ControllerCandidate& candidate : work.candidates)
    {
        candidate.pose.setOrigin(candidate.pose.getOrigin() - centre);
        candidate.aabbMin -= centre;
        candidate.aabbMax -= centre;
    }

    btVector3 end;
    if (!work.run(start, up, side, lift, end))
    {
        // The lift carried the capsule onto a slope it may not climb: the
        // move again without it, where the slope stands in the way.
        work.hits.clear();
        work.flags = 0;
        work.run(start, up, side, 0.0f, end);
    }
    for (PendingHit& hit : work.hits)
        hit.point += centre;

    m_Position.x += static_cast<double>(end.x());
    m_Position.y += static_cast<double>(end.y());
    m_Position.z += static_cast<double>(end.z());
    placeActor();
    const uint8_t flags = work.flags;
    work.deliver();
    return flags;
}

bool CapsuleController::setPosition(const ExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "CapsuleController::setPosition: position is not finite");
        return false;
    }
    m_Position = position;
    placeActor();
    return true;
}

ExtendedVec3 CapsuleController::getFootPosition() const
{
    return ExtendedVec3(m_Position.x, m_Position.y - 0.5 * m_Height - m_Radius - m_ContactOffset, m_Position.z);
}

void CapsuleController::placeActor()
{
    m_Actor->setGlobalPose(Transform(Vec3(static_cast<float>(m_Position.x), static_cast<float>(m_Position.y),
                                          static_cast<float>(m_Position.z))),
                           false);
}

bool CapsuleController::resize(float radius, float height, const char* operation)
{
    if (!finite(radius) || radius <= 0.0f || !finite(height) || height <= 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "CapsuleController::%s: not positive and finite", operation);
        return false;
    }
    m_Radius = radius;
    m_Height = height;
    m_Shape->setGeometry(CapsuleGeometry(m_Radius, 0.5f * m_Height));
    return true;
}

bool CapsuleController::setRadius(float radius)
{
    return resize(radius, m_Height, "setRadius");
}

bool CapsuleController::setHeight(float height)
{
    return resize(m_Radius, height, "setHeight");
}

void CapsuleController::release()
{
    m_Manager.remove(this);
    m_Actor->release();
    this->~CapsuleController();
    kitDeallocate(this);
}

// ---- the manager -----------------------------------------------------------------------------

ControllerManager* createControllerManager(Scene& scene)
{
    void* memory = kitAllocate(sizeof(ControllerManager), "ControllerManager");
    return memory ? new (memory) ControllerManager(scene) : nullptr;
}

void ControllerManager::release()
{
    while (m_Count > 0)
        m_Controllers[m_Count - 1]->release();
    kitDeallocate(m_Controllers);
    this->~ControllerManager();
    kitDeallocate(this);
}

CapsuleController* ControllerManager::createController(const CapsuleControllerDesc& desc)
{
    if (!desc.isValid())
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "ControllerManager::createController: invalid descriptor");
        return nullptr;
    }
    if (m_Scene.state()->refuseWhileSimulating("ControllerManager::createController"))
        return nullptr;
    if (m_Count == m_Capacity)
    {
        const uint32_t capacity = m_Capacity ? m_Capacity * 2 : 8;
        auto* grown = static_cast<CapsuleController**>(kitAllocate(capacity * sizeof(CapsuleController*), "controllers"));
        if (!grown)
            return nullptr;
        std::copy(m_Controllers, m_Controllers + m_Count, grown);
        kitDeallocate(m_Controllers);
        m_Controllers = grown;
        m_Capacity = capacity;
    }
    const Vec3 position(static_cast<float>(desc.position.x), static_cast<float>(desc.position.y),
                        static_cast<float>(desc.position.z));
    RigidDynamic* actor = m_Scene.getPhysics().createRigidDynamic(Transform(position));
    if (!actor)
        return nullptr;
    actor->setRigidBodyFlag(kRigidBodyKinematic, true);
    Shape* shape = actor->createShape(CapsuleGeometry(desc.radius, 0.5f * desc.height), *desc.material);
    if (!shape)
    {
        actor->release();
        return nullptr;
    }
    shape->setLocalPose(Transform(Vec3(), kUpright));
    void* memory = kitAllocate(sizeof(CapsuleController), "CapsuleController");
    if (!memory)
    {
        actor->release();
        return nullptr;
    }
    CapsuleController* controller = new (memory) CapsuleController(*this);
    controller->m_Actor = actor;
    controller->m_Shape = shape;
    controller->m_Position = desc.position;
    controller->m_Radius = desc.radius;
    controller->m_Height = desc.height;
    controller->m_SlopeLimit = desc.slopeLimit;
    controller->m_StepOffset = desc.stepOffset;
    controller->m_ContactOffset = desc.contactOffset;
    controller->m_VolumeGrowth = desc.volumeGrowth;
    controller->m_Report = desc.reportCallback;
    controller->m_UserData = desc.userData;
    actor->state()->controller = controller;
    m_Scene.addActor(*actor);
    m_Controllers[m_Count++] = controller;
    return controller;
}

void ControllerManager::remove(CapsuleController* controller)
{
    CapsuleController** end = m_Controllers + m_Count;
    CapsuleController** found = std::find(m_Controllers, end, controller);
    if (found != end)
    {
        std::copy(found + 1, end, found);
        --m_Count;
    }
}
} // namespace Nuvra::PhysicsKit
