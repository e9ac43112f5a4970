/*
 * Works out how many particles to emit in a step, from a rate over time or distance plus timed
 * bursts. CalculateEmitCount turns the rate into a fractional amount, passes the remainder on
 * through the caller's carry, and adds what CountBursts finds in the step's time window. The
 * caller must keep carry between steps, or low rates would never emit.
 */
#include "Runtime/Particles/Modules/EmissionModule.h"

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

void EmissionModule::ResetRandom(const ParticleSystemSettings& settings)
{
    SeedModuleRandom(random, settings);
}

namespace
{
constexpr float kMinAmount = 0.0001f;
// A burst at exactly the cycle's end still fires in the wrapping step.
constexpr float kCycleEndSlack = 0.0001f;

float NonNegative(float v)
{
    return v > 0.0f ? v : 0.0f;
}
} // namespace

int EmissionModule::CountBursts(XorshiftRandom& generator, float from, float to) const
{
    int total = 0;
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        // The window includes its start but not its end, so a burst on a step boundary fires once:
        // time 0.1 is skipped in 0 to 0.1 and fires in 0.1 to 0.2.
        if (!(from <= burstTime[i] && burstTime[i] < to))
            continue;
        const uint32_t low = burstMinCount[i];
        const uint32_t high = burstMaxCount[i];
        // Only a range draws; its upper count is never produced.
        total += static_cast<int>(low == high || high < low ? low : low + generator.Get() % (high - low));
    }
    return total;
}

int EmissionModule::CalculateEmitCount(XorshiftRandom& generator, float& interval, float& carry, int& rateCount,
                                       const Vector3f& emitterVelocity, float t0, float t1, float dt, float duration)
{
    // Drawn in every call, before the burst draws, so the sequence does not depend on the kind of
    // rate curve.
    const float r = generator.GetFloat();
    float amount;
    float s0 = 0.0f, s1 = 0.0f;
    if (m_Type != 0)
        amount = NonNegative(rate.EvaluateStart(t1 / duration, r)) * dt * Magnitude(emitterVelocity);
    else
    {
        s0 = std::max(t0, 0.0f);
        s1 = std::max(t1, 0.0f);
        // The cycle wrapped within the step. With duration 5, t0 = 4.9 and t1 = 0.1, the new
        // cycle's 0.1 s and the old one's last 0.1 s are each weighted with their own rate.
        if (s1 < s0)
            amount = s1 * NonNegative(rate.EvaluateStart(s1 / duration, r)) +
                     (duration - s0) * NonNegative(rate.EvaluateStart(1.0f, r));
        else
            amount = (s1 - s0) * NonNegative(rate.EvaluateStart(s1 / duration, r));
    }
    interval = amount < kMinAmount ? 1.0f : 1.0f / amount;
    // At 0.4 per step the sums are 0.4, 0.8 and 1.2, so the third step emits one and carries 0.2.
    const float sum = amount + carry;
    const int n = static_cast<int>(sum);
    carry = sum - static_cast<float>(n);
    rateCount = n;
    int total = n;
    if (m_Type != 0)
        return total;
    if (s1 < s0)
    {
        total += CountBursts(generator, 0.0f, s1);
        total += CountBursts(generator, s0, duration + kCycleEndSlack);
    }
    else
        total += CountBursts(generator, s0, s1);
    return total;
}

void EmissionModule::Validate()
{
    rate.SetScalar(rate.scalar > 0.0f ? rate.scalar : 0.0f);
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        if (!(burstTime[i] > 0.0f))
            burstTime[i] = 0.0f;
        // An upper count below the lower one is raised to it, which makes the burst a fixed count.
        burstMaxCount[i] = std::max(burstMinCount[i], burstMaxCount[i]);
    }
}

template <class TransferFunction> void EmissionModule::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static constexpr const char* kMaxCountNames[kMaxBursts] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
    static constexpr const char* kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    transfer.SetVersion(2);
    TransferBase(transfer);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstMinCount[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstMaxCount[i], kMaxCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTime[i], kTimeNames[i]);
    transfer.Transfer(m_BurstCount, "m_BurstCount");
    transfer.Align();
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Older data has one count per burst.
        if (transfer.IsStoredVersionAtMost(1))
            for (int i = 0; i < kMaxBursts; ++i)
                burstMaxCount[i] = burstMinCount[i];
    }
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(EmissionModule)
} // namespace Nuvra
