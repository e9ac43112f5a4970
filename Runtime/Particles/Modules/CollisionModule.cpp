/*
 * Collides particles with planes or with the physics world and makes them bounce, slow down and
 * lose lifetime. A step has two passes: a find pass writes one plane record per particle into a
 * temporary buffer, then ResolveCollisions works out the contact, lets Respond change the particle
 * and removes those that die. For the planes type, PreparePlanes must fill the state first and, in
 * local simulation, PlanesToLocalSpace must convert it before Update. Particles must already have
 * moved by dt, because the world search subtracts that motion to find where the step began.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Nuvra
{
namespace
{
// Bounce scales the speed along the normal, so values above 1 add energy: at 2 a particle leaves
// twice as fast along the normal as it arrived.
constexpr float kMaxBounce = 2.0f;
// Marks an empty record. It is assigned and never computed, so ResolveCollisions can test for it
// with an exact comparison.
constexpr float kNoCollision = FLT_MAX;
constexpr float kTinyDot = 1.0f / 8388608.0f; // 2^-23
// World contacts are raised by this much along the normal, so the particle does not start its next
// segment exactly on the surface.
constexpr float kContactLift = 1e-5f;
// Age runs from 0 to 100 over a lifetime, so a loss of 0.25 adds 25.
constexpr float kAgeScale = 100.0f;
constexpr float kLookAheadCells = 4.0f;
// Collision sub-emitters emit as if over a tiny step of a one-second cycle.
constexpr float kCollisionEmissionTime = 1e-4f;
constexpr float kCollisionEmissionCycle = 1.0f;

// Planes are stored as (n, d) with n·x + d = 0 on the surface. Dividing both parts by the length
// keeps the same plane: normal (0, 2, 0) with distance -6 becomes (0, 1, 0) with -3, still y = 3.
Vector4f NormalizePlane(const Vector3f& normal, float distance)
{
    const float length = Magnitude(normal);
    // A degenerate plane (a transform scaled to nothing) faces nowhere and
    // never collides, instead of spreading a NaN.
    if (!(length > 0.0f))
        return Vector4f{0.0f, 0.0f, 0.0f, kNoCollision};
    const float inv = 1.0f / length;
    return Vector4f{normal.x * inv, normal.y * inv, normal.z * inv, distance * inv};
}

// The exact flag chosen here outlives a later world hit, because the hit handler fills in the
// other fields and leaves this one alone.
ParticleCollisionRecord NoCollision(bool exact)
{
    return ParticleCollisionRecord{Vector3f(), kNoCollision, exact, 0, 0};
}

// Older data kept each response value as a plain float.
template <class TransferFunction> void ReadOldScalar(TransferFunction& transfer, MinMaxCurve& curve, const char* name)
{
    float value = curve.scalar;
    transfer.Transfer(value, name);
    // A field absent from the data leaves the curve as it was, rather than flattening it to a
    // scalar.
    if (transfer.LastFieldWasRead())
        curve.SetScalar(value);
}
} // namespace

// Without stored data a hit is a plain mirror reflection: no damping, full bounce and no lifetime
// lost.
CollisionModule::CollisionModule()
{
    m_Dampen.SetScalar(0.0f);
    m_Bounce.SetScalar(1.0f);
    m_EnergyLossOnCollision.SetScalar(0.0f);
}

void CollisionModule::ResetRandom(const ParticleSystemSettings& settings)
{
    SeedModuleRandom(random, settings);
}

// Copies field by field because assigning the whole module would also replace the generator and
// the cache. A new stored setting has to be added here too, or a reset will leave its old value.
void CollisionModule::ResetToDefaults()
{
    CollisionModule fresh;
    enabled = fresh.enabled;
    type = fresh.type;
    collisionMode = fresh.collisionMode;
    for (int i = 0; i < kMaxPlanes; ++i)
        planes[i] = fresh.planes[i];
    m_Dampen = fresh.m_Dampen;
    m_Bounce = fresh.m_Bounce;
    m_EnergyLossOnCollision = fresh.m_EnergyLossOnCollision;
    minKillSpeed = fresh.minKillSpeed;
    radiusScale = fresh.radiusScale;
    collidesWith = fresh.collidesWith;
    maxCollisionShapes = fresh.maxCollisionShapes;
    quality = fresh.quality;
    voxelSize = fresh.voxelSize;
    collisionMessages = fresh.collisionMessages;
    collidesWithDynamic = fresh.collidesWithDynamic;
    interiorCollisions = fresh.interiorCollisions;
}

// Keeping dampen within 0 to 1 stops the factor 1 - dampen in Respond from turning negative, which
// would reverse the reflected motion.
void CollisionModule::Validate()
{
    m_Dampen.SetScalar(ClampSetting(m_Dampen.scalar, 0.0f, 1.0f));
    m_Bounce.SetScalar(ClampSetting(m_Bounce.scalar, 0.0f, kMaxBounce));
    m_EnergyLossOnCollision.SetScalar(ClampSetting(m_EnergyLossOnCollision.scalar, 0.0f, 1.0f));
    radiusScale = AtLeast(radiusScale, kMinRadiusScale);
}

template <class TransferFunction> void CollisionModule::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2",
                                                            "plane3", "plane4", "plane5"};
    transfer.SetVersion(2);
    TransferBase(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(m_Dampen, "m_Dampen");
    transfer.Transfer(m_Bounce, "m_Bounce");
    transfer.Transfer(m_EnergyLossOnCollision, "m_EnergyLossOnCollision");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Version 1 data has other names for the three response values. They are read after the
        // current names, so an old scalar replaces whatever the curve held.
        if (transfer.IsStoredVersionAtMost(1))
        {
            ReadOldScalar(transfer, m_Dampen, "dampen");
            ReadOldScalar(transfer, m_Bounce, "bounce");
            ReadOldScalar(transfer, m_EnergyLossOnCollision, "energyLossOnCollision");
        }
    }
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(CollisionModule)

void CollisionModule::PreparePlanes(const ParticleSystemSettings&, ParticleUpdateState& state) const
{
    // Cleared before the type test, so planes from an earlier step do not linger after a switch to
    // world collisions.
    state.collisionPlanes.clear();
    if (type != kPlanes)
        return;
    for (const PPtr<Transform>& reference : planes)
    {
        const Transform* transform = reference.Dereference();
        // Unset references are skipped, so the list can be shorter than six and its indices need
        // not match the plane slots.
        if (transform == nullptr)
            continue;
        const Vector3f position = transform->GetPosition();
        // The plane faces along the transform's up axis. An unrotated transform at (0, 3, 0) gives
        // normal (0, 1, 0) and distance -3, so a particle at y = 5 lies 2 in front of it.
        const Vector3f normal = RotateVectorByQuaternion(transform->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        state.collisionPlanes.push_back(NormalizePlane(normal, -Dot(normal, position)));
    }
}

// Rewrites the planes in place, so it may run only once after each PreparePlanes; a second run
// would transform planes that are already local.
void CollisionModule::PlanesToLocalSpace(const ParticleSystemSettings& settings, ParticleUpdateState& state) const
{
    if (type != kPlanes || !settings.moveWithTransform)
        return;
    for (Vector4f& plane : state.collisionPlanes)
    {
        const Vector3f normal(plane.x, plane.y, plane.z);
        // With a unit normal this is the point of the plane nearest the origin: (0, 1, 0) with
        // distance -3 gives (0, 3, 0).
        const Vector3f point = normal * -plane.w;
        const Vector3f localNormal = state.worldToLocal.MultiplyVector3(normal);
        const Vector3f localPoint = state.worldToLocal.MultiplyPoint3(point);
        // The matrix may scale, so the normal is brought back to unit length; the radius tests
        // need true distances. A degenerate plane has a zero normal and comes out degenerate
        // again.
        plane = NormalizePlane(localNormal, -Dot(localNormal, localPoint));
    }
}

void CollisionModule::FreePlanes(ParticleUpdateState& state)
{
    state.collisionPlanes.clear();
    state.collisionPlanes = dynamic_array<Vector4f>(kMemTempAlloc);
}

void CollisionModule::Update(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                             ParticleStorage& particles, size_t first, float dt)
{
    // Set before the early return, so the storage follows the setting even in a step without
    // particles.
    particles.SetRecordCollisionEvents(collisionMessages ? 1u : 0u);
    const size_t count = particles.GetCount();
    if (first >= count)
        return;
    dynamic_array<ParticleCollisionRecord> records(kMemTempAlloc);
    // The buffer starts with garbage. A find pass may therefore answer true only after it has
    // written every record, as ResolveCollisions reads them all.
    records.resize_uninitialized(count - first);
    bool any = false;
    // A stored type or physics kind outside the known ones collides with
    // nothing.
    if (type == kPlanes)
        any = FindPlaneCollisions(state, particles, first, dt, records.data());
    else if (type == kWorld)
        any = FindWorldCollisions(settings, state, particles, first, dt, records.data());
    if (any)
        ResolveCollisions(settings, state, particles, first, dt, records.data());
    // Sorting waits until the resolve pass has appended the step's events.
    if ((particles.GetRecordCollisionEvents() & 1u) != 0)
        particles.collisionEvents.SortCurrent();
}

// Tests only the position after the move, so dt is unused. A plane is solid all the way behind its
// surface, which means a fast particle that passed it in one step is still caught.
bool CollisionModule::FindPlaneCollisions(const ParticleUpdateState& state, const ParticleStorage& particles,
                                          size_t first, float, ParticleCollisionRecord* records) const
{
    const dynamic_array<Vector4f>& list = state.collisionPlanes;
    if (list.empty())
        return false;
    bool any = false;
    for (size_t i = first; i < particles.GetCount(); ++i)
    {
        ParticleCollisionRecord& record = records[i - first];
        record = NoCollision(false);
        const Vector3f& p = particles.position[i];
        // Size is a diameter. With size 0.4 and scale 1 the radius is 0.2, so a particle 0.15
        // above a floor at y = 0 already touches it.
        const float r = particles.size[i] * 0.5f * radiusScale;
        for (const Vector4f& plane : list)
        {
            const Vector3f n(plane.x, plane.y, plane.z);
            if (plane.w + Dot(n, p) <= r)
            {
                record = ParticleCollisionRecord{n, plane.w, false, 0, 0};
                any = true;
                // The first touching plane in list order wins, even when a later one is penetrated
                // more deeply.
                break;
            }
        }
    }
    return any;
}

// High quality queries physics for every particle. Other qualities query a window of particles
// limited by the shared budget and look up the rest in the cache. Answers true once queries ran,
// even if nothing was hit.
bool CollisionModule::FindWorldCollisions(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                                          const ParticleStorage& particles, size_t first, float dt,
                                          ParticleCollisionRecord* records)
{
    const IRaycast* raycast = collisionMode == 0 ? GetPhysXRaycast() : nullptr;
    const IPhysics2D* physics2D = collisionMode == 1 ? GetPhysics2DModule() : nullptr;
    // No physics of the chosen kind: nothing collides, cached or not.
    if (raycast == nullptr && physics2D == nullptr)
        return false;
    const size_t count = particles.GetCount();
    const bool high = quality < kQualityMedium;
    // The cache needs a positive cell; a stored size that is not (0, negative,
    // NaN) leaves the budgeted queries without a cache rather than hashing
    // infinite cells.
    const bool cached = !high && voxelSize > 0.0f && std::isfinite(voxelSize);
    // Only high quality marks its hits exact. In the other modes even a fresh query may reach
    // beyond this step's motion, so ResolveCollisions has to check its hits again.
    for (size_t i = first; i < count; ++i)
        records[i - first] = NoCollision(high);

    size_t start = first;
    size_t end = count;
    const int64_t budget = state.worldCollisionBudget > 0 ? state.worldCollisionBudget : 0;
    if (!high)
    {
        // The window moves on each step. With 100 particles from index 0, a start of 80 and a
        // budget of 30, it covers 80 to 99 and stores 110; the next step finds 110 out of range
        // and begins again at the first particle.
        const int64_t from = state.collisionQueryStart;
        start = (from < static_cast<int64_t>(first) || from >= static_cast<int64_t>(count)) ? first
                                                                                             : static_cast<size_t>(from);
        end = std::min<size_t>(start + static_cast<size_t>(budget), count);
        state.collisionQueryStart = static_cast<int64_t>(start) + budget;
    }
    const bool local = settings.moveWithTransform;
    const float lookAhead = std::max(voxelSize, kLookAheadCells * voxelSize);
    // Builds the query segment from the position before the move. With the cache on, it is
    // stretched to four cells so that the hit can serve later steps: cells of 0.5 and a motion of
    // 0.1 give a segment of length 2. A resting particle gets a zero-length segment instead of a
    // division by zero. Local positions become world positions last, as physics works in world
    // space.
    auto segmentOf = [&](size_t i, Vector3f& from, Vector3f& to) {
        const Vector3f s = (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        from = particles.position[i] - s;
        to = particles.position[i];
        if (cached)
        {
            const float length = Magnitude(s);
            to = length > 0.0f ? from + s * (lookAhead / length) : from;
        }
        if (local)
        {
            from = state.localToWorld.MultiplyPoint3(from);
            to = state.localToWorld.MultiplyPoint3(to);
        }
    };
    bool any = false;
    auto fill = [&](size_t queryIndex, const Vector3f& point, const Vector3f& normal, int32_t collider, int32_t body) {
        const size_t i = start + queryIndex;
        Vector3f p = point;
        Vector3f n = normal;
        if (local)
        {
            // Records are kept in simulation space, the space of the particle positions that
            // ResolveCollisions combines them with.
            p = state.worldToLocal.MultiplyPoint3(p);
            n = state.worldToLocal.MultiplyVector3(n);
        }
        ParticleCollisionRecord& record = records[i - first];
        record.normal = n;
        record.distance = -Dot(p, n);
        record.colliderID = collider;
        record.bodyID = body;
        any = true;
        if (cached)
        {
            Vector3f from, to;
            segmentOf(i, from, to);
            // The segment used as key is in world space while the stored plane is in simulation
            // space, so a later lookup can go into a record unchanged.
            cache.Store(from, to - from, Vector4f{n.x, n.y, n.z, record.distance}, collider, body, voxelSize);
        }
    };
    const size_t queries = end > start ? end - start : 0;
    if (queries > 0 && raycast != nullptr)
    {
        dynamic_array<RaycastSegment> segments(kMemTempAlloc);
        segments.resize_uninitialized(queries);
        for (size_t q = 0; q < queries; ++q)
        {
            segments[q] = RaycastSegment();
            segmentOf(start + q, segments[q].m_Start, segments[q].m_End);
        }
        dynamic_array<SegmentHit> hits(kMemTempAlloc);
        hits.resize_uninitialized(queries);
        const size_t found = raycast->IntersectSegmentBatch(segments, hits.data(), queries, collidesWith.m_Bits,
                                                            collidesWithDynamic, maxCollisionShapes, 0,
                                                            interiorCollisions);
        // Hits are matched to particles by their segment index, not by their place in the array,
        // and both are checked before use.
        for (size_t h = 0; h < found && h < queries; ++h)
            if (hits[h].m_SegmentIndex >= 0 && static_cast<size_t>(hits[h].m_SegmentIndex) < queries)
                fill(static_cast<size_t>(hits[h].m_SegmentIndex), hits[h].m_Point, hits[h].m_Normal,
                     hits[h].m_ColliderInstanceID, hits[h].m_BodyInstanceID);
    }
    else if (queries > 0 && physics2D != nullptr)
    {
        dynamic_array<CircleCastRequest2D> requests(kMemTempAlloc);
        requests.resize_uninitialized(queries);
        for (size_t q = 0; q < queries; ++q)
        {
            requests[q] = CircleCastRequest2D();
            requests[q].m_Index = static_cast<int32_t>(q);
            // Only the 2D query takes the particle's radius. The 3D one casts a bare segment, so
            // radiusScale has no effect there.
            requests[q].m_Radius = particles.size[start + q] * 0.5f * radiusScale;
            segmentOf(start + q, requests[q].m_Start, requests[q].m_End);
        }
        dynamic_array<CircleCastResult2D> results(kMemTempAlloc);
        const int found = physics2D->CircleCastBatch(requests, results, collidesWith.m_Bits, maxCollisionShapes);
        for (int h = 0; h < found && static_cast<size_t>(h) < results.size(); ++h)
            if (results[h].m_Index >= 0 && static_cast<size_t>(results[h].m_Index) < queries)
                fill(static_cast<size_t>(results[h].m_Index), results[h].m_Position, results[h].m_Normal,
                     results[h].m_ColliderID, results[h].m_BodyID);
    }
    // High quality ignores the limit but still uses up the budget: 80 queries against a budget of
    // 50 leave 0, not -30.
    state.worldCollisionBudget = std::max<int64_t>(0, budget - static_cast<int64_t>(queries));
    if (high)
        return any || queries > 0;

    // The particles outside this step's queries answer from the cache.
    for (size_t i = first; i < count; ++i)
    {
        if (i >= start && i < end)
            continue;
        if (!cached)
            continue;
        const Vector3f s = (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        // The start must be formed as in segmentOf, before the move and in world space, or lookups
        // would not match what was stored. The motion is not stretched here.
        Vector3f from = particles.position[i] - s;
        Vector3f motion = s;
        if (local)
        {
            from = state.localToWorld.MultiplyPoint3(from);
            motion = state.localToWorld.MultiplyVector3(motion);
        }
        Vector4f plane;
        int32_t collider = 0;
        int32_t body = 0;
        if (cache.Find(from, motion, voxelSize, plane, collider, body))
        {
            records[i - first] = ParticleCollisionRecord{Vector3f(plane.x, plane.y, plane.z), plane.w, false, collider, body};
            any = true;
        }
    }
    return any || queries > 0;
}

// Walks the particles while their number can shrink. Each pass either moves on or removes one
// particle, so the loop ends.
void CollisionModule::ResolveCollisions(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                                        ParticleStorage& particles, size_t first, float dt,
                                        ParticleCollisionRecord* records)
{
    const bool world = type == kWorld;
    size_t count = particles.GetCount();
    size_t i = first;
    while (i < count)
    {
        ParticleCollisionRecord& record = records[i - first];
        if (record.distance == kNoCollision)
        {
            ++i;
            continue;
        }
        const Vector3f n = record.normal;
        const float d = record.distance;
        const Vector3f p = particles.position[i];
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        const Vector3f s = v * dt;
        Vector3f contact;
        bool respond = true;
        if (world)
        {
            const float h = Dot(n, s);
            // h is the motion along the normal, negative when approaching. Near zero the division
            // below would blow up. Inexact records also need an approaching particle, while exact
            // hits may come from either side.
            if (std::fabs(h) < kTinyDot || (!record.exact && h >= 0.0f))
                respond = false;
            else
            {
                // Solves for the fraction of the step at which the path meets the plane. For a
                // floor at y = 0, a start at y = 1 and a motion of -2, h is -2 and f is 0.5. For
                // an inexact record, f outside 0 to 1 means the plane is not reached in this step.
                const float f = -(d + Dot(n, p - s)) / h;
                if (!record.exact && (f < 0.0f || f > 1.0f))
                    respond = false;
                contact = (p - s) + s * f + n * kContactLift;
            }
        }
        else
        {
            const float r = particles.size[i] * 0.5f * radiusScale;
            const float delta = d + Dot(n, p);
            const float w = Dot(n, v);
            if (delta > r || std::fabs(w) < kTinyDot)
                respond = false;
            else
                contact = p + v * (-(delta - r) / w);
        }
        if (!respond)
        {
            ++i;
            continue;
        }
        Respond(settings, state, particles, i, contact, n, record.colliderID, record.bodyID, v);
        const Vector3f after = particles.velocity[i] + particles.animatedVelocity[i];
        // Only particles that have just responded are tested, on their speed after the bounce. A
        // minKillSpeed of 0 never kills by speed, since no square is below 0.
        if (particles.age[i] > kAgeScale || SqrMagnitude(after) < minKillSpeed * minKillSpeed)
        {
            KillParticleWithDeathSubEmitters(settings, state, particles, i, count);
            // Relies on the kill having lowered count and moved the last particle into slot i, so
            // that particle's record must follow it. The index stays put so that the moved
            // particle is handled next.
            records[i - first] = records[count - first];
            continue;
        }
        ++i;
    }
    particles.Resize(count);
}

void CollisionModule::Respond(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                              ParticleStorage& particles, size_t i, const Vector3f& contact, const Vector3f& normal,
                              int32_t colliderID, int32_t bodyID, const Vector3f& v)
{
    // Three draws per response, bounce, lifetime loss, dampen, taken even
    // for plain constants.
    const float bounce = m_Bounce.EvaluateStart(0.0f, random.GetFloat());
    const float loss = m_EnergyLossOnCollision.EvaluateStart(0.0f, random.GetFloat());
    const float dampen = m_Dampen.EvaluateStart(0.0f, random.GetFloat());
    const Vector3f& n = normal;
    const Vector3f q = particles.position[i] - contact;
    const Vector3f reflected = (q - n * (2.0f * Dot(n, q))) * (1.0f - dampen);
    // Mirrors the overshoot past the contact and scales its normal part by bounce. For a floor
    // contact at the origin, position (1, -1, 0), no dampen and bounce 0.5, the result is (1, 0.5,
    // 0).
    particles.position[i] = contact + reflected - n * ((1.0f - bounce) * Dot(n, reflected));
    const Vector3f mirrored = (v - n * (2.0f * Dot(n, v))) * (1.0f - dampen);
    const Vector3f leaving = mirrored - n * ((1.0f - bounce) * Dot(n, mirrored));
    // Particles move by the sum of both velocities, so the animated part is taken off to make that
    // sum equal the leaving velocity.
    particles.velocity[i] = leaving - particles.animatedVelocity[i];

    dynamic_array<SubEmitterSnapshot>& collisions = state.subEmitters[kSubEmitterCollision];
    for (size_t k = 0; k < collisions.size(); ++k)
    {
        // A fresh accumulator for each trigger, so no fraction carries over between hits. The
        // particle already has its new position and velocity here, but not yet the lifetime loss.
        float accumulator[2] = {0.0f, 0.0f};
        TriggerSubEmitter(accumulator, collisions[k], settings, state, particles, kSubEmitterCollision,
                          static_cast<int>(k), i, kCollisionEmissionTime, kCollisionEmissionTime,
                          kCollisionEmissionCycle);
    }
    particles.age[i] += loss * kAgeScale;
    // Plane hits carry collider 0, so only physics hits produce events.
    if ((particles.GetRecordCollisionEvents() & 1u) != 0 && colliderID != 0)
    {
        ParticleCollisionEvent event;
        event.intersection = contact;
        event.normal = n;
        // Listeners get the velocity from before the bounce.
        event.velocity = v;
        if (settings.moveWithTransform)
        {
            event.intersection = state.localToWorld.MultiplyPoint3(contact);
            event.normal = state.localToWorld.MultiplyVector3(n);
            event.velocity = state.localToWorld.MultiplyVector3(v);
        }
        event.colliderInstanceID = colliderID;
        event.bodyInstanceID = bodyID;
        particles.collisionEvents.Append(event);
    }
}
} // namespace Nuvra
