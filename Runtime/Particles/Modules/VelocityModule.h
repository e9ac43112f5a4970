#pragma once
// VelocityModule: a velocity per axis over the particle's normalised age,
// added to the animated velocity of each step.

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
class VelocityModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "VelocityModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Adds the velocity over age to the animated velocity of [first, end).
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end);
    // Closed form, every particle: the integral over the life already lived
    // into the position, the current value into the animated velocity.
    void StartParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                        ParticleStorage& particles);
    // The displacement over a lifetime T, as a box in simulation space.
    void GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& worldToLocal, float lifetime) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};
} // namespace Nuvra
