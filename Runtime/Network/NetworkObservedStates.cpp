/*
 * Moves animation states between NetworkAnimationState and the records of the animation module's
 * provider, which is looked up afresh on each call. A read has the provider fill the records up to
 * the wanted index and takes the last one. A write does the same, replaces that last record and
 * hands the whole run back. With no provider the count is 0, a read gives a default state and a
 * write does nothing.
 */
#include "Runtime/Network/NetworkObservedStates.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace Nuvra
{
namespace
{
// The provider exchanges the states from the first on, so one state's
// records are those of the states up to it.
void WriteFirstStates(IAnimationStateNetworkProvider& provider, Component& animation,
                      dynamic_array<NetworkAnimationStateRecord>& records, int count)
{
    records.resize(size_t(count));
    // Named from the provider's side: it writes the animation's states out into records, and
    // ReadStates takes them back in.
    provider.WriteStates(animation, records.data(), count);
}
} // namespace

int NetworkObservedStates::GetAnimationStateCount(Component& animation)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    return provider != nullptr ? provider->GetStateCount(animation) : 0;
}

NetworkAnimationState NetworkObservedStates::GetAnimationState(Component& animation, int index)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr || index < 0)
        return {};
    dynamic_array<NetworkAnimationStateRecord> records(kMemTempAlloc);
    // Index 2 asks for three records, 0 to 2.
    WriteFirstStates(*provider, animation, records, index + 1);
    const NetworkAnimationStateRecord& record = records[size_t(index)];
    return {record.m_Enabled, record.m_Weight, record.m_Time};
}

void NetworkObservedStates::SetAnimationState(Component& animation, int index, const NetworkAnimationState& state)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr || index < 0)
        return;
    // The states before index are read back as they stand.
    dynamic_array<NetworkAnimationStateRecord> records(kMemTempAlloc);
    WriteFirstStates(*provider, animation, records, index + 1);
    records[size_t(index)] = {state.enabled, state.weight, state.time};
    provider->ReadStates(animation, records.data(), index + 1);
}
} // namespace Nuvra
