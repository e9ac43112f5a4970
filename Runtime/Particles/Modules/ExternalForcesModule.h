#pragma once
// ExternalForcesModule: lets the scene's wind sources push the particles,
// every source's strength scaled by multiplier.

#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
class ExternalForcesModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ExternalForcesModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float multiplier = 1.0f;
};
} // namespace Nuvra
