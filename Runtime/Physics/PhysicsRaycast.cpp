/*
 * Casts rays for callers outside physics, either one at a time or as a batch of segments. Single
 * rays are forwarded to the physics manager, whose shared result list is copied out for the
 * caller. A batch makes one box overlap around all its segments, gathers the accepted shapes
 * through a filter that reports nothing to the kit, and then tests each segment against those
 * shapes directly, keeping the nearest hit. The service object is a single instance held here;
 * creating it also enters it in the module registry, and destroying it takes it out again.
 */
#include "Runtime/Physics/PhysicsRaycast.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/CastFilter.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
// Owned here: CreatePhysicsRaycast allocates it and DestroyPhysicsRaycast frees it.
PhysicsRaycast* s_Raycast = nullptr;

// An axis-aligned box in world space as a centre and half sizes, the form in which Overlaps needs
// one comparison per axis.
struct CandidateBounds
{
    Vector3f m_Centre;
    Vector3f m_Extents;
};

bool Overlaps(const CandidateBounds& a, const CandidateBounds& b)
{
    // Boxes that merely touch count as overlapping: centres 3 apart with extents 1 and 2 pass,
    // because 3 <= 3. That keeps this a conservative test, with the exact raycast deciding
    // afterwards.
    return std::fabs(a.m_Centre.x - b.m_Centre.x) <= a.m_Extents.x + b.m_Extents.x &&
           std::fabs(a.m_Centre.y - b.m_Centre.y) <= a.m_Extents.y + b.m_Extents.y &&
           std::fabs(a.m_Centre.z - b.m_Centre.z) <= a.m_Extents.z + b.m_Extents.z;
}

Vector3f Abs(const Vector3f& v)
{
    return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Collects the accepted shapes of the batch's box and reports none to the kit.
class CollectBroadphaseTerrain final : public CastFilter
{
public:
    CollectBroadphaseTerrain(uint32_t layerMask, int32_t triggerInteraction, RaycastCandidate* others, size_t maximum)
        : CastFilter(PhysicsKit::QueryHitType::Touch, layerMask, triggerInteraction), m_Others(others),
          m_Maximum(maximum)
    {
    }

    PhysicsKit::QueryHitType preFilter(const PhysicsKit::FilterData& data, const PhysicsKit::Shape* shape,
                                       const PhysicsKit::RigidActor* actor, uint16_t& hitFlags) override
    {
        // The base class applies the layer mask and trigger policy first, so a rejected shape
        // takes up no slot.
        if (CastFilter::preFilter(data, shape, actor, hitFlags) == PhysicsKit::QueryHitType::None)
            return PhysicsKit::QueryHitType::None;
        // No collider of this system makes a height field, so every shape
        // goes to the other list.
        if (m_OtherCount < m_Maximum)
            m_Others[m_OtherCount++] = RaycastCandidate{const_cast<PhysicsKit::RigidActor*>(actor),
                                                        const_cast<PhysicsKit::Shape*>(shape), -1};
        return PhysicsKit::QueryHitType::None;
    }

    size_t OtherCount() const { return m_OtherCount; }

private:
    RaycastCandidate* m_Others;
    size_t m_Maximum;
    size_t m_OtherCount = 0;
};
} // namespace

size_t MergeRaycastCandidates(RaycastCandidate* candidates, size_t otherCount, const RaycastCandidate* heightFields,
                              size_t heightFieldCount, size_t maximum)
{
    const size_t total = std::min(otherCount + heightFieldCount, maximum);
    // With room for 4, 3 others and 2 height fields, total is 4 and the height fields land in
    // slots 3 and 2. Slot 2 held the third of the others, which is lost. The slot > 0 test stops
    // the loop when there are more height fields than room.
    size_t slot = total;
    for (size_t i = 0; i < heightFieldCount && slot > 0; ++i)
        candidates[--slot] = heightFields[i];
    return total;
}

size_t PhysicsRaycast::IntersectSegmentBatch(const dynamic_array<RaycastSegment>& segments, SegmentHit* hits,
                                             size_t capacity, uint32_t layerMask, bool includeDynamic,
                                             int32_t maximumCandidates, int32_t triggerInteraction,
                                             bool acceptStartingInside) const
{
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    // Checked before the conversion to size_t below, where a negative maximum would turn into a
    // huge allocation.
    if (maximumCandidates < 1 || scene == nullptr || segments.empty() || hits == nullptr || capacity == 0)
        return 0;
    const size_t maximum = static_cast<size_t>(maximumCandidates);
    std::vector<RaycastCandidate> candidates(maximum);
    std::vector<CandidateBounds> bounds(maximum);

    // Starts from a real point and not from zero; otherwise the box would stretch to the world
    // origin for a batch far away from it.
    Vector3f lo = segments[0].m_Start, hi = segments[0].m_Start;
    for (const RaycastSegment& s : segments)
        for (const Vector3f& p : {s.m_Start, s.m_End})
        {
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    // Gives flat boxes some thickness. Segments that all lie at y = 0 would otherwise make a query
    // box of zero height.
    const Vector3f grow(1e-5f, 1e-5f, 1e-5f);
    const Vector3f centre = (lo + hi) * 0.5f;
    const Vector3f extents = (hi - lo) * 0.5f + grow;

    CollectBroadphaseTerrain collect(layerMask, triggerInteraction, candidates.data(), maximum);
    PhysicsKit::QueryFilterData filterData;
    filterData.flags = PhysicsKit::kQueryStatic | PhysicsKit::kQueryPrefilter |
                       (includeDynamic ? PhysicsKit::kQueryDynamic : 0);
    PhysicsKit::HitBuffer<PhysicsKit::OverlapHit> ignored;
    // The filter answers None for every shape, so the kit's own result stays empty and the
    // candidates come out of collect.
    scene->overlap(PhysicsKit::BoxGeometry(ToKit(extents)), ToKit(centre, Quaternionf::Identity()), ignored, filterData,
                   &collect);
    const size_t count = MergeRaycastCandidates(candidates.data(), collect.OtherCount(), nullptr, 0, maximum);
    if (count == 0)
        return 0;

    // World bounds are worked out once per candidate and reused for each segment. A shape's world
    // pose is its actor's pose combined with its local pose, in that order.
    for (size_t i = 0; i < count; ++i)
    {
        const PhysicsKit::Transform pose =
            MultiplyPoses(candidates[i].m_Actor->getGlobalPose(), candidates[i].m_Shape->getLocalPose());
        const PhysicsKit::Bounds3 box =
            PhysicsKit::GeometryQuery::getWorldBounds(candidates[i].m_Shape->getGeometry(), pose, 1.0f);
        bounds[i].m_Centre = (FromKit(box.minimum) + FromKit(box.maximum)) * 0.5f;
        bounds[i].m_Extents = (FromKit(box.maximum) - FromKit(box.minimum)) * 0.5f + grow;
    }

    const uint16_t hitFlags = acceptStartingInside
                                  ? static_cast<uint16_t>(PhysicsKit::kHitPosition | PhysicsKit::kHitNormal)
                                  : static_cast<uint16_t>(PhysicsKit::kHitDefault);
    // A ray that begins inside a shape reports distance 0. That passes the test > -1 when such
    // hits are wanted and fails > 0 when they are not.
    const float minimumDistance = acceptStartingInside ? -1.0f : 0.0f;
    size_t written = 0;
    // A segment adds at most one record, and the records follow segment order. When capacity is
    // reached the remaining segments are not tested.
    for (size_t j = 0; j < segments.size() && written < capacity; ++j)
    {
        const RaycastSegment& segment = segments[j];
        const CandidateBounds segmentBox{(segment.m_Start + segment.m_End) * 0.5f,
                                         Abs(segment.m_End - segment.m_Start) * 0.5f};
        // A cheap rejection before the square root: most of the cost is saved for segments whose
        // box meets no candidate.
        bool any = false;
        for (size_t i = 0; i < count && !any; ++i)
            any = Overlaps(segmentBox, bounds[i]);
        if (!any)
            continue;
        const Vector3f delta = segment.m_End - segment.m_Start;
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        // A segment this short has no usable direction, and dividing by its length would blow up.
        // It produces no record.
        if (length <= 1e-6f)
            continue;
        const Vector3f direction = delta * (1.0f / length);
        const Vector3f half = direction * (length * 0.5f);
        const CandidateBounds rayBox{segment.m_Start + half, Abs(half) + grow};

        bool found = false;
        float best = 0.0f;
        SegmentHit record;
        for (size_t i = 0; i < count; ++i)
        {
            if (!Overlaps(rayBox, bounds[i]))
                continue;
            const PhysicsKit::Shape& shape = *candidates[i].m_Shape;
            const PhysicsKit::Transform pose = MultiplyPoses(candidates[i].m_Actor->getGlobalPose(), shape.getLocalPose());
            PhysicsKit::RaycastHit kitHit;
            if (PhysicsKit::GeometryQuery::raycast(ToKit(segment.m_Start), ToKit(direction), shape.getGeometry(), pose,
                                                   length, hitFlags, 1, &kitHit) == 0 ||
                !(kitHit.distance > minimumDistance))
                continue;
            const Collider* collider = static_cast<const Collider*>(shape.userData);
            // Triggers are dropped here whatever triggerInteraction says; that argument only
            // affects which shapes become candidates.
            if (collider == nullptr || (collider->SupportsIsTrigger() && collider->GetIsTrigger()))
                continue;
            const Vector3f point = FromKit(kitHit.position);
            const Vector3f offset = point - segment.m_Start;
            const float d2 = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
            // Compares squared distances, which order the same way as distances and need no root.
            // A tie keeps the earlier candidate.
            if (found && !(d2 < best))
                continue;
            found = true;
            best = d2;
            const Rigidbody* body = collider->GetRigidbody();
            // Stores the segment's index, so the caller can match records to segments despite the
            // gaps. The last field identifies the body, or the collider itself when it has none.
            record = SegmentHit{static_cast<int32_t>(j), point, FromKit(kitHit.normal), collider->GetInstanceID(),
                                body != nullptr ? body->GetInstanceID() : collider->GetInstanceID()};
        }
        if (found)
            hits[written++] = record;
    }
    return written;
}

bool PhysicsRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                             int32_t triggerInteraction, RaycastHit& hit, float maxDistance) const
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // The manager takes maxDistance third, while this interface has it last. Without a manager the
    // answer is false and hit stays untouched.
    return manager != nullptr && manager->Raycast(origin, direction, maxDistance, layerMask, triggerInteraction, hit);
}

void PhysicsRaycast::RaycastAll(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                                int32_t triggerInteraction, dynamic_array<RaycastHit>& hits, float maxDistance) const
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    const dynamic_array<RaycastHit>& found =
        manager->RaycastAll(origin, direction, maxDistance, layerMask, triggerInteraction);
    // Appends and does not clear, so a caller that reuses its array must empty it first. Copying
    // also detaches the hits from the manager's list, which its next query overwrites.
    hits.reserve(hits.size() + found.size());
    for (const RaycastHit& hit : found)
        hits.push_back(hit);
}

GameObject* PhysicsRaycast::GetHitGameObject(const RaycastHit& hit) const
{
    if (hit.m_Collider == nullptr)
        return nullptr;
    // The body's object wins over the collider's own, so a hit on a child collider of a compound
    // body yields the object that carries the Rigidbody.
    if (const Rigidbody* body = hit.m_Collider->GetRigidbody())
        return body->GetGameObjectPtr();
    return hit.m_Collider->GetGameObjectPtr();
}

PhysicsRaycast* GetPhysicsRaycast()
{
    return s_Raycast;
}

void CreatePhysicsRaycast()
{
    // A second call keeps the existing instance and merely publishes it again.
    if (s_Raycast == nullptr)
        s_Raycast = new PhysicsRaycast();
    SetPhysXRaycast(s_Raycast);
}

void DestroyPhysicsRaycast()
{
    // Unpublished before the delete, so the registry does not keep a pointer to freed memory. An
    // entry that someone else has put there since is left alone.
    if (GetPhysXRaycast() == s_Raycast)
        SetPhysXRaycast(nullptr);
    delete s_Raycast;
    s_Raycast = nullptr;
}
} // namespace Nuvra
