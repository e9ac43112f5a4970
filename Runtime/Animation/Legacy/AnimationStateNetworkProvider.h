#pragma once
// AnimationStateNetworkProvider: how the network state synchronisation
// reads and writes a legacy Animation component's states (enabled, weight,
// time) without linking the animation library. Animation's class
// initialisation publishes it (GetAnimationStateNetworkProvider); its
// clean-up takes it out.
//
//   IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
//   records.resize(provider->GetStateCount(animation));
//   provider->WriteStates(animation, records.data(), int32_t(records.size()));
//
// Main thread only.

#include "Runtime/Player/ModuleInterfaces.h"

namespace Nuvra
{
class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Component& animation) override;
    // Records past the component's states (the peer holds more clips, or the
    // caller sized from the stream) are written as (false, 0, 0) and ignored
    // on read, so a mismatch never reaches past the state list.
    void WriteStates(Component& animation, NetworkAnimationStateRecord* records, int32_t count) override;
    void ReadStates(Component& animation, const NetworkAnimationStateRecord* records, int32_t count) override;
};

void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
} // namespace Nuvra
