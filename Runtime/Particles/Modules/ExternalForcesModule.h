#pragma once
// ExternalForcesModule: lets the scene's wind sources push the particles,
// every source's strength scaled by multiplier.

#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
struct ParticleSystemSettings;
struct ParticleUpdateState;

class ExternalForcesModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ExternalForcesModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Main thread, before the update: the active sources into the state.
    void AllocateWindSources(ParticleUpdateState& state) const;
    // Start of the update: each source's strength with its pulse.
    void CaptureWindSources(const ParticleSystemSettings& settings, ParticleUpdateState& state) const;
    // Each source's push, times multiplier, into the velocity of [first, end).
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end, float dt) const;
    // Post-update: the snapshots go.
    static void FreeWindSources(ParticleUpdateState& state);

    float multiplier = 1.0f;
};
} // namespace Nuvra
