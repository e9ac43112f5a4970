#pragma once
// DropBehaviour: a drop lying in a room (a coin, a gem, a heart) and the
// value it gives when collected, which starts from its base value. The
// pickups' own subsystem grows collection and flight; game code here only
// sets the value.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class DropBehaviour : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DropBehaviour, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override
    {
        NuvraEngine::ScriptBehaviour::ManagedConstructor();
        baseValue = 1;
        value = 1;
    }
    void Awake() { value = baseValue; }
    void SetValue(int32_t amount) { value = amount; }

    // Serialized.
    int32_t baseValue;
    // Run time.
    int32_t value;
};
} // namespace Game
