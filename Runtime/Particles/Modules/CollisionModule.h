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
struct ParticleSystemSettings;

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
};
} // namespace Nuvra
