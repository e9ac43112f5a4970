#pragma once
// ClampVelocityModule: slows particles faster than a limit over their
// normalised age, per axis or by speed, removing a fraction of the excess
// per 1/30 s.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
class ClampVelocityModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ClampVelocityModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
} // namespace Nuvra
