#pragma once
// NetworkObservedStates: what a network view needs of the physics and
// animation modules to keep an observed Rigidbody or legacy Animation in
// step. The modules install their implementation; until then the null one
// answers (a body at rest at the origin) and applying a received state does
// nothing, except that animation states go to the animation module's state
// provider whenever one is published.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
class Component;

struct NetworkRigidbodyState
{
    Vector3f position;
    Quaternionf rotation = Quaternionf::Identity();
    Vector3f velocity;
    Vector3f angularVelocity;
};

struct NetworkAnimationState
{
    bool enabled = false;
    float weight = 0.0f;
    float time = 0.0f;
};

class NetworkObservedStates
{
public:
    virtual ~NetworkObservedStates() = default;

    virtual NetworkRigidbodyState GetRigidbodyState(Component& body) { return {}; }
    virtual void SetRigidbodyState(Component& body, const NetworkRigidbodyState& state) {}

    // Through the animation module's state provider when it is published
    // (GetAnimationStateNetworkProvider), else an animation without states.
    virtual int GetAnimationStateCount(Component& animation);
    virtual NetworkAnimationState GetAnimationState(Component& animation, int index);
    virtual void SetAnimationState(Component& animation, int index, const NetworkAnimationState& state);
};

NetworkObservedStates& GetNetworkObservedStates();
NetworkObservedStates* SetNetworkObservedStates(NetworkObservedStates* states);
} // namespace Nuvra
