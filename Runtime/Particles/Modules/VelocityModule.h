#pragma once
// VelocityModule: a velocity per axis over the particle's normalised age,
// added to the animated velocity of each step.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
class VelocityModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "VelocityModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};
} // namespace Nuvra
