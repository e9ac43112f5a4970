#pragma once
// ForceModule: an acceleration per axis over the particle's normalised age,
// in local or world space; each particle's blend between the curves is
// fixed for its life unless randomizePerFrame draws fresh weights per step.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
struct MinMaxAABB;
struct Matrix4x4f;
struct ParticleSystemSettings;
struct ParticleUpdateState;
class ForceModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ForceModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // velocity += force × dt for [first, end).
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end, float dt);
    // Closed form, every particle: what the force has added to velocity and
    // position over the life already lived.
    void StartParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                        ParticleStorage& particles);
    // The displacement over a lifetime T (second integrals times T²).
    void GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& worldToLocal, float lifetime) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    XorshiftRandom random; // not stored, never reseeded
};
} // namespace Nuvra
