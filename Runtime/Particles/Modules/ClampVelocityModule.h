#pragma once
// ClampVelocityModule: slows particles faster than a limit over their
// normalised age, per axis or by speed, removing a fraction of the excess
// per 1/30 s.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
struct MinMaxAABB;
struct Matrix4x4f;
struct ParticleSystemSettings;
struct ParticleUpdateState;
class ClampVelocityModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ClampVelocityModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();
    // Limits the total velocity of [first, end) for a step of dt.
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end, float dt);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
} // namespace Nuvra
