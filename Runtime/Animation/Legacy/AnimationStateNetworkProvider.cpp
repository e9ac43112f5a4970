/*
 * Moves legacy animation states to and from network records purely by position: record i belongs
 * to state i, with no name compared, so both peers need the same state order. Writing and reading
 * take their loop bound from one shared helper, which has the states built before it counts them.
 * The create and destroy functions manage the single heap instance that callers reach through the
 * interface pointer.
 */
#include "Runtime/Animation/Legacy/AnimationStateNetworkProvider.h"

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// The states both sides of the exchange have.
int32_t SharedCount(Animation& animation, int32_t count)
{
    // The build has to precede the size query, or states not yet built would be missed. With 3
    // states, a count of 5 gives 3 and a count of -1 gives 0.
    animation.BuildStatesIfNeeded();
    return std::clamp(count, 0, static_cast<int32_t>(animation.GetStates().size()));
}
} // namespace

// The cast is unchecked here and in the two methods below, so the component must really be an
// Animation.
int32_t AnimationStateNetworkProvider::GetStateCount(Component& component)
{
    return static_cast<Animation&>(component).GetStateCount();
}

void AnimationStateNetworkProvider::WriteStates(Component& component, NetworkAnimationStateRecord* records,
                                                int32_t count)
{
    auto& animation = static_cast<Animation&>(component);
    const int32_t shared = SharedCount(animation, count);
    const dynamic_array<AnimationState*>& states = animation.GetStates();
    for (int32_t i = 0; i < shared; ++i)
        records[i] = {states[i]->IsEnabled(), states[i]->GetWeight(), static_cast<float>(states[i]->GetTime())};
    // Clears the tail so that no earlier buffer content is left in it: with 3 states and a count
    // of 5, records 3 and 4 are reset.
    for (int32_t i = shared; i < count; ++i)
        records[i] = {};
}

void AnimationStateNetworkProvider::ReadStates(Component& component, const NetworkAnimationStateRecord* records,
                                               int32_t count)
{
    auto& animation = static_cast<Animation&>(component);
    const int32_t shared = SharedCount(animation, count);
    const dynamic_array<AnimationState*>& states = animation.GetStates();
    for (int32_t i = 0; i < shared; ++i)
    {
        AnimationState& state = *states[i];
        state.SetEnabled(records[i].m_Enabled);
        state.SetWeight(records[i].m_Weight);
        state.SetTime(records[i].m_Time);
    }
}

void CreateAnimationStateNetworkProvider()
{
    SetAnimationStateNetworkProvider(NUVRA_NEW(AnimationStateNetworkProvider, kMemPhysics)());
}

void DestroyAnimationStateNetworkProvider()
{
    // The cast restores the concrete type that was allocated, and the label matches the one used
    // at creation. Resetting the pointer afterwards keeps later callers from fetching the freed
    // object.
    if (IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider())
        NUVRA_DELETE(static_cast<AnimationStateNetworkProvider*>(provider), kMemPhysics);
    SetAnimationStateNetworkProvider(nullptr);
}
} // namespace Nuvra
