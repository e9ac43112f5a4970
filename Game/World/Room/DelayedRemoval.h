#pragma once
// DelayedRemoval: destroys its object `delay` seconds after it is armed
// (an arena's barrier, armed by the fight's phase state); unarmed it stays,
// and arming it again restarts the whole delay.

#include "ScriptingAPI/Component.h"

namespace Game
{
class DelayedRemoval : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DelayedRemoval, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Arm() { timer = delay; }
    void Update();
    // Kept for events that name it; does nothing.
    void Idle() {}

    float delay;
    float timer;
};
} // namespace Game
