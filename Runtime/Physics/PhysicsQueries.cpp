// Scene queries of the physics manager: rays, capsule and sphere casts and
// overlaps, each through one cast filter (layer mask, trigger policy, the
// body's collision switch) and converted into RaycastHit records.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/CastFilter.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
using PhysicsKit::QueryHitType;

// Size of the array that each collector below embeds. It caps one batch and not the result:
// processTouches appends on every call, so 300 touches could come in as 128, 128 and 44. The
// collectors are locals of the query methods, so these arrays take up stack space.
constexpr uint32_t kTouchBufferSize = 128;
// The fields asked of the kit by the ray and sweep queries that report hits. RaycastTest passes 0
// instead, because it looks at nothing but the yes or no.
constexpr uint16_t kRayHitFlags = PhysicsKit::kHitPosition | PhysicsKit::kHitNormal | PhysicsKit::kHitDistance |
                                  PhysicsKit::kHitUV;

PhysicsKit::QueryFilterData MakeFilterData(uint16_t flags)
{
    PhysicsKit::QueryFilterData data;
    data.flags = flags;
    return data;
}

// Replaces an infinite distance by the largest finite float, so the kit's raycast gets a finite
// length. Other values pass through unchanged, negative ones and NaN included.
float RayDistance(float maxDistance)
{
    return maxDistance == std::numeric_limits<float>::infinity() ? std::numeric_limits<float>::max() : maxDistance;
}

// The capsule between two points: the kit's capsule lies along its local x axis.
PhysicsKit::Transform CapsulePose(const Vector3f& p0, const Vector3f& p1, float& halfHeight)
{
    // Builds the shortest rotation from the x axis to d as an unnormalised quaternion: the vector
    // part is the cross product (0, -d.z, d.y), the scalar part length + d.x. For p0 = (0,0,0) and
    // p1 = (0,2,0), halfHeight is 1, the centre (0,1,0) and w is 2, giving (0, 0, 0.707, 0.707), a
    // quarter turn about z that takes x to y.
    const Vector3f d = p1 - p0;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    halfHeight = length * 0.5f;
    const Vector3f centre = (p0 + p1) * 0.5f;
    const float w = length + d.x;
    // Fallback for w near 0, where the formula below breaks down: d points along negative x, or
    // both points coincide. A half turn about z maps x to -x, which suits the first case, and for
    // the second the direction does not matter.
    Quaternionf rotation(0.0f, 0.0f, 1.0f, 0.0f);
    if (w >= 1e-4f)
    {
        rotation = Quaternionf(0.0f, -d.z, d.y, w);
        const float n = std::sqrt(d.z * d.z + d.y * d.y + w * w);
        if (n != 0.0f)
            rotation = Quaternionf(0.0f, -d.z / n, d.y / n, w / n);
    }
    return ToKit(centre, rotation);
}

// A capsule of half height 0 is a sphere; the kit only takes it as one.
PhysicsKit::GeometryHolder CapsuleGeometryOf(float radius, float halfHeight)
{
    if (halfHeight > 0.0f)
        return PhysicsKit::CapsuleGeometry(radius, halfHeight);
    return PhysicsKit::SphereGeometry(radius);
}

// Turns touch batches into RaycastHit records at the end of the caller's array. It keeps a
// reference to that array, which therefore has to outlive the query.
class RaycastCollector final : public PhysicsKit::RaycastCallback
{
public:
    explicit RaycastCollector(dynamic_array<RaycastHit>& out) : PhysicsKit::RaycastCallback(m_Buffer, kTouchBufferSize), m_Out(out) {}
    bool processTouches(const PhysicsKit::RaycastHit* buffer, uint32_t count) override
    {
        m_Out.reserve(m_Out.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            FillRaycastHitWithUV(buffer[i], m_Out.emplace_back());
        return true;
    }

private:
    PhysicsKit::RaycastHit m_Buffer[kTouchBufferSize];
    dynamic_array<RaycastHit>& m_Out;
};

class SweepCollector final : public PhysicsKit::SweepCallback
{
public:
    explicit SweepCollector(dynamic_array<RaycastHit>& out) : PhysicsKit::SweepCallback(m_Buffer, kTouchBufferSize), m_Out(out) {}
    bool processTouches(const PhysicsKit::SweepHit* buffer, uint32_t count) override
    {
        m_Out.reserve(m_Out.size() + count);
        for (uint32_t i = 0; i < count; ++i)
        {
            // The record is completed in place. A sweep has no texture coordinate to offer, so the
            // UV is set to zero explicitly.
            RaycastHit& hit = m_Out.emplace_back();
            FillRaycastHit(buffer[i], hit);
            hit.m_UV = Vector2f(0.0f, 0.0f);
            // Distance 0 means the shape already overlapped at the start of the sweep, where no
            // single contact point exists. The point is then reported as the world origin, so
            // callers must test the distance before using it. CapsuleCast follows the same rule.
            if (buffer[i].distance <= 0.0f)
                hit.m_Point = Vector3f(0.0f, 0.0f, 0.0f);
        }
        return true;
    }

private:
    PhysicsKit::SweepHit m_Buffer[kTouchBufferSize];
    dynamic_array<RaycastHit>& m_Out;
};

// Gathers the colliders themselves instead of hit records. It relies on the user data of a shape
// being its Collider, stored as exactly that pointer type, since the cast from void* checks
// nothing.
class OverlapCollector final : public PhysicsKit::OverlapCallback
{
public:
    explicit OverlapCollector(dynamic_array<Collider*>& out) : PhysicsKit::OverlapCallback(m_Buffer, kTouchBufferSize), m_Out(out)
    {
    }
    bool processTouches(const PhysicsKit::OverlapHit* buffer, uint32_t count) override
    {
        m_Out.reserve(m_Out.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            m_Out.push_back(static_cast<Collider*>(buffer[i].shape->userData));
        return true;
    }

private:
    PhysicsKit::OverlapHit m_Buffer[kTouchBufferSize];
    dynamic_array<Collider*>& m_Out;
};

// Filter flags for the overlaps and for CapsuleCastAll. The prefilter bit makes the kit consult
// the CastFilter before the exact test; without it the layer mask and trigger policy held by the
// filter would not be applied there.
constexpr uint16_t kStaticDynamicPrefilter = PhysicsKit::kQueryStatic | PhysicsKit::kQueryDynamic |
                                             PhysicsKit::kQueryPrefilter;
// Adds the filter's second look, after the exact test. The three ray queries and CapsuleCast use
// it.
constexpr uint16_t kWithPostfilter = kStaticDynamicPrefilter | PhysicsKit::kQueryPostfilter;
} // namespace

bool PhysicsManager::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                             uint32_t layerMask, int32_t triggerInteraction, RaycastHit& hit) const
{
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    // Block makes an accepted shape stop the ray, so the kit ends up with the single nearest hit.
    // The methods that return lists use Touch, which lets the query go on past a shape.
    CastFilter filter(QueryHitType::Block, layerMask, triggerInteraction);
    PhysicsKit::HitBuffer<PhysicsKit::RaycastHit> result;
    scene->raycast(ToKit(origin), ToKit(direction), RayDistance(maxDistance), result, kRayHitFlags,
                   MakeFilterData(kWithPostfilter), &filter);
    // On a miss the caller's hit is left as it was, so it may be read only after a true result.
    if (!result.hasBlock || result.block.shape == nullptr)
        return false;
    FillRaycastHitWithUV(result.block, hit);
    return true;
}

bool PhysicsManager::RaycastTest(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                 uint32_t layerMask, int32_t triggerInteraction) const
{
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(QueryHitType::Block, layerMask, triggerInteraction);
    PhysicsKit::HitBuffer<PhysicsKit::RaycastHit> result;
    // With kQueryAnyHit the kit may stop at the first blocking shape it comes across, not
    // necessarily the nearest. That is enough for a yes or no and spares the search for the
    // closest one.
    scene->raycast(ToKit(origin), ToKit(direction), RayDistance(maxDistance), result, 0,
                   MakeFilterData(kWithPostfilter | PhysicsKit::kQueryAnyHit), &filter);
    return result.hasBlock;
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin, const Vector3f& direction,
                                                            float maxDistance, uint32_t layerMask,
                                                            int32_t triggerInteraction)
{
    // The result lives in a member that CapsuleCastAll shares. The returned reference is valid
    // only until the next call of either method, so a caller that wants to keep the hits has to
    // copy them. Clearing before the scene test makes a missing scene yield an empty list and not
    // the previous result. The hits are not sorted here.
    m_QueryHits.clear();
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_QueryHits;
    CastFilter filter(QueryHitType::Touch, layerMask, triggerInteraction);
    RaycastCollector collector(m_QueryHits);
    scene->raycast(ToKit(origin), ToKit(direction), RayDistance(maxDistance), collector, kRayHitFlags,
                   MakeFilterData(kWithPostfilter), &filter);
    return m_QueryHits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float maxDistance, uint32_t layerMask,
                                 int32_t triggerInteraction, RaycastHit& hit) const
{
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    float halfHeight = 0.0f;
    // CapsulePose also fills halfHeight, so it has to run before CapsuleGeometryOf reads the
    // value.
    const PhysicsKit::Transform pose = CapsulePose(point1, point2, halfHeight);
    CastFilter filter(QueryHitType::Block, layerMask, triggerInteraction);
    PhysicsKit::HitBuffer<PhysicsKit::SweepHit> result;
    scene->sweep(CapsuleGeometryOf(radius, halfHeight), pose, ToKit(direction), maxDistance, result,
                 kRayHitFlags, MakeFilterData(kWithPostfilter), &filter, 0.0f);
    if (!result.hasBlock || result.block.shape == nullptr)
        return false;
    FillRaycastHit(result.block, hit);
    hit.m_UV = Vector2f(0.0f, 0.0f);
    if (result.block.distance <= 0.0f)
        hit.m_Point = Vector3f(0.0f, 0.0f, 0.0f);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2,
                                                                float radius, const Vector3f& direction,
                                                                float maxDistance, uint32_t layerMask,
                                                                int32_t triggerInteraction)
{
    m_QueryHits.clear();
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_QueryHits;
    float halfHeight = 0.0f;
    const PhysicsKit::Transform pose = CapsulePose(point1, point2, halfHeight);
    CastFilter filter(QueryHitType::Touch, layerMask, triggerInteraction);
    SweepCollector collector(m_QueryHits);
    // Two things differ from CapsuleCast: mesh triangles are tested from both sides, and the
    // postfilter is not requested. The same capsule can therefore give a hit here that the single
    // cast does not report.
    scene->sweep(CapsuleGeometryOf(radius, halfHeight), pose, ToKit(direction), maxDistance, collector,
                 kRayHitFlags | PhysicsKit::kHitMeshBothSides, MakeFilterData(kStaticDynamicPrefilter), &filter, 0.0f);
    return m_QueryHits;
}

const dynamic_array<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& centre, float radius, uint32_t layerMask,
                                                              int32_t triggerInteraction)
{
    // Uses its own member list, so a ray or capsule query does not disturb an overlap result; the
    // next OverlapSphere does.
    m_QueryColliders.clear();
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_QueryColliders;
    CastFilter filter(QueryHitType::Touch, layerMask, triggerInteraction);
    OverlapCollector collector(m_QueryColliders);
    scene->overlap(PhysicsKit::SphereGeometry(radius), ToKit(centre, Quaternionf::Identity()), collector,
                   MakeFilterData(kStaticDynamicPrefilter), &filter);
    return m_QueryColliders;
}

bool PhysicsManager::CheckSphere(const Vector3f& centre, float radius, uint32_t layerMask,
                                 int32_t triggerInteraction) const
{
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(QueryHitType::Block, layerMask, triggerInteraction);
    PhysicsKit::HitBuffer<PhysicsKit::OverlapHit> result;
    // kQueryNoBlock turns blocking answers into touches, which is why the result is read through
    // hasAnyHits and not hasBlock. kQueryAnyHit ends the search at the first one. CheckCapsule
    // works the same way.
    scene->overlap(PhysicsKit::SphereGeometry(radius), ToKit(centre, Quaternionf::Identity()), result,
                   MakeFilterData(kStaticDynamicPrefilter | PhysicsKit::kQueryAnyHit | PhysicsKit::kQueryNoBlock),
                   &filter);
    return result.hasAnyHits();
}

bool PhysicsManager::CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t layerMask,
                                  int32_t triggerInteraction) const
{
    const PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    float halfHeight = 0.0f;
    const PhysicsKit::Transform pose = CapsulePose(point1, point2, halfHeight);
    CastFilter filter(QueryHitType::Block, layerMask, triggerInteraction);
    PhysicsKit::HitBuffer<PhysicsKit::OverlapHit> result;
    scene->overlap(CapsuleGeometryOf(radius, halfHeight), pose, result,
                   MakeFilterData(kStaticDynamicPrefilter | PhysicsKit::kQueryAnyHit | PhysicsKit::kQueryNoBlock),
                   &filter);
    return result.hasAnyHits();
}
} // namespace Nuvra
