#pragma once
// InheritVelocityModule: passes a multiple of the emitter's velocity to its
// particles, once at birth (m_Mode 0) or every step (m_Mode 1); world
// simulation only.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ParticleStorage;
struct MinMaxAABB;
struct Matrix4x4f;
struct ParticleSystemSettings;
struct ParticleUpdateState;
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

    // The per-step part: the emitter velocity (current, or at birth for
    // curves over life) times the curve into the animated velocity of
    // [first, end). World simulation only.
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end);

    int32_t m_Mode = kInitial;
    MinMaxCurve m_Curve;
};
} // namespace Nuvra
