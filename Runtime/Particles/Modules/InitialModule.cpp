#include "Runtime/Particles/Modules/InitialModule.h"

#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::ResetRandom(const ParticleSystemSettings& settings)
{
    SeedModuleRandom(random, settings);
}

void InitialModule::Validate()
{
    startLifetime.SetScalar(ClampSetting(startLifetime.scalar, kMinStartLifetime, kMaxStartLifetime));
    startSize.SetScalar(startSize.scalar > 0.0f ? startSize.scalar : 0.0f);
    maxNumParticles = std::max(maxNumParticles, 0);
    randomizeRotationDirection = ClampSetting(randomizeRotationDirection, 0.0f, 1.0f);
}

template <class TransferFunction> void InitialModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferBase(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(gravityModifier, "gravityModifier");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
            transfer.Transfer(inheritVelocity, "inheritVelocity");
    }
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(rotation3D, "rotation3D");
    transfer.Align();
    enabled = true;
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(InitialModule)
} // namespace Nuvra
