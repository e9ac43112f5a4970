#pragma once
// CollisionModule: particles collide with up to six planes given by
// transforms, or with the colliders of the 3D or 2D physics world; a hit
// reflects, damps and bounces the particle and costs it lifetime. Besides
// its settings it owns a generator and the world-collision cache, both kept
// across resets.

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleCollisionCache.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstdint>

namespace Nuvra
{
class ParticleStorage;
struct ParticleSystemSettings;
struct ParticleUpdateState;

// One particle's collision of a step: the plane (normal, distance; no
// collision while the distance is the largest float), whether it is exact
// (a query of this step rather than the cache) and the collider and body.
struct ParticleCollisionRecord
{
    Vector3f normal;
    float distance;
    bool exact;
    int32_t colliderID;
    int32_t bodyID;
};

// A layer mask as stored: one "m_Bits" word.
struct BitField
{
    static constexpr const char* kTypeName = "BitField";
    uint32_t m_Bits = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "CollisionModule";
    static constexpr int kMaxPlanes = 6;
    static constexpr float kMinRadiusScale = 0.01f;

    enum Type : int32_t
    {
        kPlanes = 0,
        kWorld = 1,
    };
    enum Quality : int32_t
    {
        kQualityHigh = 0,
        kQualityMedium = 1,
        kQualityLow = 2,
    };

    CollisionModule();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();
    void ResetRandom(const ParticleSystemSettings& settings);
    // The stored settings from a fresh module; generator and cache stay.
    void ResetToDefaults();

    // Main thread, before the update (planes type): the resolving plane
    // transforms as world planes in the state, in order plane0..plane5.
    void PreparePlanes(const ParticleSystemSettings& settings, ParticleUpdateState& state) const;
    // Start of the update, local simulation: the planes into local space.
    void PlanesToLocalSpace(const ParticleSystemSettings& settings, ParticleUpdateState& state) const;
    // Post-update: the planes go.
    static void FreePlanes(ParticleUpdateState& state);
    // The step for particles from first to the end, after they moved by dt.
    void Update(const ParticleSystemSettings& settings, ParticleUpdateState& state, ParticleStorage& particles,
                size_t first, float dt);

    int32_t type = kPlanes;
    int32_t collisionMode = 0; // 0 3D physics, 1 2D physics
    PPtr<Transform> planes[kMaxPlanes];
    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    float minKillSpeed = 0.0f;
    float radiusScale = 1.0f;
    BitField collidesWith{0xFFFFFFFFu};
    int32_t maxCollisionShapes = 256;
    int32_t quality = kQualityHigh;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    bool collidesWithDynamic = true;
    bool interiorCollisions = true;

    // Run-time state, not stored.
    XorshiftRandom random;
    ParticleCollisionCache cache;

private:
    template <class TransferFunction> void TransferSettings(TransferFunction& transfer);
    // Fills records[i - first]; answers false when nothing was found or
    // looked up (no physics of the chosen kind, no planes).
    bool FindPlaneCollisions(const ParticleUpdateState& state, const ParticleStorage& particles, size_t first,
                             float dt, ParticleCollisionRecord* records) const;
    bool FindWorldCollisions(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                             const ParticleStorage& particles, size_t first, float dt,
                             ParticleCollisionRecord* records);
    void ResolveCollisions(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                           ParticleStorage& particles, size_t first, float dt, ParticleCollisionRecord* records);
    void Respond(const ParticleSystemSettings& settings, ParticleUpdateState& state, ParticleStorage& particles,
                 size_t i, const Vector3f& contact, const Vector3f& normal, int32_t colliderID, int32_t bodyID,
                 const Vector3f& v);
};
} // namespace Nuvra
