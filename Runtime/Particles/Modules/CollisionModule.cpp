#include "Runtime/Particles/Modules/CollisionModule.h"

#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
namespace
{
constexpr float kMaxBounce = 2.0f;

// Older data kept each response value as a plain float.
template <class TransferFunction> void ReadOldScalar(TransferFunction& transfer, MinMaxCurve& curve, const char* name)
{
    float value = curve.scalar;
    transfer.Transfer(value, name);
    if (transfer.LastFieldWasRead())
        curve.SetScalar(value);
}
} // namespace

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
} // namespace Nuvra
