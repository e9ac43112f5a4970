#pragma once
// AnimationState: one clip slot of a legacy Animation component. Scripts
// reach a state through one managed AnimationState object, made on first
// use and bound to this record:
//
//   ScriptingObjectPtr face = state.GetOrCreateManagedWrapper();   // same object while it lives
//
// The handle is weak: a managed object no script holds may be collected,
// and the next use makes a new one. Releasing the wrapper (at the latest
// when the record goes) clears the live object's record address, so the
// object then reports a missing native state. The playing side of a state
// (times, weights, fades, events, curves) is the component's and joins
// this record with it. Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

namespace Nuvra
{
class AnimationState
{
public:
    AnimationState() = default;
    ~AnimationState() { ReleaseManagedWrapper(); }
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Null when the scripting API has no AnimationState class.
    ScriptingObjectPtr GetOrCreateManagedWrapper();
    void ReleaseManagedWrapper();

private:
    ScriptingGCHandle m_ManagedWrapper = 0;
};
} // namespace Nuvra
