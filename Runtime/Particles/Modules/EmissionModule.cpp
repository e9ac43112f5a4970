#include "Runtime/Particles/Modules/EmissionModule.h"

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

void EmissionModule::Validate()
{
    rate.SetScalar(rate.scalar > 0.0f ? rate.scalar : 0.0f);
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        if (!(burstTime[i] > 0.0f))
            burstTime[i] = 0.0f;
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
