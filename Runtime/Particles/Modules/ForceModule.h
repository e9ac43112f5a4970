#pragma once
// ForceModule: an acceleration per axis over the particle's normalised age,
// in local or world space; each particle's blend between the curves is
// fixed for its life unless randomizePerFrame draws fresh weights per step.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

namespace Nuvra
{
class ForceModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ForceModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    XorshiftRandom random; // not stored, never reseeded
};
} // namespace Nuvra
