#pragma once
// A trigger the leap sweeps over on its way to the target: whatever lies
// on the path (a pickup, a switch) is told so with the leap's sweep value.
// Kinds of trigger decide for themselves whether a sweep counts.
//
//   if (trigger->AcceptsSweep()) trigger->TakeSweep(leap->sweepValue);

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class SweepableTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SweepableTrigger, NuvraEngine::ScriptBehaviour)
public:
    // A disabled trigger lets the leap pass.
    virtual bool AcceptsSweep() { return get_isActiveAndEnabled(); }
    virtual void TakeSweep(float value);

    // The last value handed over, and how many sweeps came.
    float sweptValue;
    int32_t sweepCount;
};
} // namespace Game
