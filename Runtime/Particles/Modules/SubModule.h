#pragma once
// SubModule: up to two other particle systems for each of three events in a
// particle's life (birth, collision, death).

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
class ParticleSystem;
struct ParticleSystemSettings;
struct ParticleUpdateState;

class SubModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "SubModule";

    static constexpr int kMaxGathered = 6;
    static constexpr int kMaxPerKind = 2;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The systems the references name and that exist, skipping the rest:
    // all six (birth, birth1, collision, collision1, death, death1) or one
    // kind's two, first before second. out holds room for them; answers
    // how many were written.
    int GatherAll(ParticleSystem* out[kMaxGathered]) const;
    int GatherBirth(ParticleSystem* out[kMaxPerKind]) const;
    int GatherCollision(ParticleSystem* out[kMaxPerKind]) const;
    int GatherDeath(ParticleSystem* out[kMaxPerKind]) const;
    // How many references of kind 0, 1 or 2 resolve; 0 for other kinds.
    int CountOfKind(int kind) const;

    // The birth event for [first, end): every birth snapshot emits what its
    // emission gives over the step for each particle past its delay and
    // inside its cycle, carrying the fraction in the particle's accumulator.
    static void UpdateBirth(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                            ParticleStorage& particles, size_t first, size_t end, float dt);

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
} // namespace Nuvra
