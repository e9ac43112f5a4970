#pragma once
// InheritVelocityModule: passes a multiple of the emitter's velocity to its
// particles, once at birth (m_Mode 0) or every step (m_Mode 1); world
// simulation only.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstdint>

namespace Nuvra
{
class InheritVelocityModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "InheritVelocityModule";
    enum Mode : int32_t
    {
        kInitial = 0,
        kCurrent = 1,
    };

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t m_Mode = kInitial;
    MinMaxCurve m_Curve;
};
} // namespace Nuvra
