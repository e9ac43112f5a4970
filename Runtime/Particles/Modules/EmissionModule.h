#pragma once
// EmissionModule: how many particles a step emits: a rate per second or per
// unit of emitter travel, plus up to four bursts at fixed cycle times.
// Enabled at construction.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstdint>

namespace Nuvra
{
struct ParticleSystemSettings;
struct Vector3f;

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "EmissionModule";
    static constexpr int kMaxBursts = 4;
    static constexpr uint16_t kDefaultBurstCount = 30;

    EmissionModule();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();
    void ResetRandom(const ParticleSystemSettings& settings);

    // Particles due from system time t0 to t1 (a step of dt in a cycle of
    // `duration`), bursts included; the fraction left over is carried in
    // `carry`, the spacing of the rate part (in steps) left in `interval`.
    // Draws from `random` (the module's own, or a sub-emitter target's).
    int CalculateEmitCount(XorshiftRandom& random, float& interval, float& carry, int& rateCount,
                           const Vector3f& emitterVelocity, float t0, float t1, float dt, float duration);
    int CalculateEmitCount(float& interval, float& carry, int& rateCount, const Vector3f& emitterVelocity, float t0,
                           float t1, float dt, float duration)
    {
        return CalculateEmitCount(random, interval, carry, rateCount, emitterVelocity, t0, t1, dt, duration);
    }
    // Burst particles of bursts with from <= time < to.
    int CountBursts(XorshiftRandom& random, float from, float to) const;

    int32_t m_Type = 0; // 0 per second, 1 per unit of travel
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {};
    uint16_t burstMinCount[kMaxBursts] = {kDefaultBurstCount, kDefaultBurstCount, kDefaultBurstCount,
                                          kDefaultBurstCount};
    uint16_t burstMaxCount[kMaxBursts] = {kDefaultBurstCount, kDefaultBurstCount, kDefaultBurstCount,
                                          kDefaultBurstCount};
    uint8_t m_BurstCount = 0;
    XorshiftRandom random; // not stored
};
} // namespace Nuvra
