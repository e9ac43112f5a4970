/*
 * Resolves the particle systems referenced for birth, collision and death, and drives the birth
 * event for living particles. The Gather methods share one helper that packs the references that
 * resolve to the front of the caller's array. UpdateBirth does not use those references: it works
 * from the snapshots already placed in the update state, and keeps one emission accumulator per
 * snapshot and particle so fractions carry over between steps.
 */
#include "Runtime/Particles/Modules/SubModule.h"

#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void SubModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(subEmitterBirth, "subEmitterBirth");
    transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
    transfer.Transfer(subEmitterCollision, "subEmitterCollision");
    transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
    transfer.Transfer(subEmitterDeath, "subEmitterDeath");
    transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(SubModule)

namespace
{
constexpr float kAgeToUnit = 0.01f;

// The output is packed, so an index in it does not tell which reference it came from: with the
// first missing, the second lands in out[0]. A system named by both references is written twice.
int GatherPair(const PPtr<ParticleSystem>& first, const PPtr<ParticleSystem>& second, ParticleSystem** out)
{
    int n = 0;
    for (const PPtr<ParticleSystem>* reference : {&first, &second})
        if (ParticleSystem* system = reference->Dereference())
            out[n++] = system;
    return n;
}
} // namespace

int SubModule::GatherBirth(ParticleSystem* out[kMaxPerKind]) const
{
    return GatherPair(subEmitterBirth, subEmitterBirth1, out);
}

int SubModule::GatherCollision(ParticleSystem* out[kMaxPerKind]) const
{
    return GatherPair(subEmitterCollision, subEmitterCollision1, out);
}

int SubModule::GatherDeath(ParticleSystem* out[kMaxPerKind]) const
{
    return GatherPair(subEmitterDeath, subEmitterDeath1, out);
}

int SubModule::GatherAll(ParticleSystem* out[kMaxGathered]) const
{
    // Each kind starts where the previous one stopped, so two births and one death fill out[0] to
    // out[2] with no gap for collision.
    int n = GatherBirth(out);
    n += GatherCollision(out + n);
    n += GatherDeath(out + n);
    return n;
}

int SubModule::CountOfKind(int kind) const
{
    ParticleSystem* found[kMaxPerKind];
    switch (kind)
    {
    case 0:
        return GatherBirth(found);
    case 1:
        return GatherCollision(found);
    case 2:
        return GatherDeath(found);
    default:
        return 0;
    }
}

void SubModule::UpdateBirth(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                            ParticleStorage& particles, size_t first, size_t end, float dt)
{
    dynamic_array<SubEmitterSnapshot>& births = state.subEmitters[0];
    const size_t channels = static_cast<size_t>(particles.GetEmitAccumulatorCount());
    // Snapshot k owns accumulator channel k; snapshots beyond the channels the storage has are
    // passed over.
    for (size_t k = 0; k < births.size() && k < channels; ++k)
    {
        SubEmitterSnapshot& snapshot = births[k];
        float* accumulator = particles.emitAccumulator[k].data();
        for (size_t j = first; j < end; ++j)
        {
            // Age runs to 100 over a life and the lifetime is stored inverted: age 50 with an
            // inverse of 0.25 (4 seconds) gives 0.5 / 0.25 = 2 seconds.
            const float ageSeconds = particles.age[j] * kAgeToUnit / particles.invStartLifetime[j];
            const float t = ageSeconds - snapshot.startDelay;
            // With a delay of 0.5, those 2 seconds give t = 1.5, which emits in a cycle of 5 but
            // not in one of 1. The negated test also skips NaN, and a skipped particle keeps its
            // accumulator unchanged.
            if (!(t >= 0.0f && t < snapshot.cycleLength))
                continue;
            // Only the second element persists: it enters with the fraction left by earlier steps
            // and is written back after the call. The first starts from zero for each particle.
            float pair[2] = {0.0f, accumulator[j]};
            TriggerSubEmitter(pair, snapshot, settings, state, particles, 0, static_cast<int>(k), j, t, dt,
                              snapshot.cycleLength);
            accumulator[j] = pair[1];
        }
    }
}
} // namespace Nuvra
