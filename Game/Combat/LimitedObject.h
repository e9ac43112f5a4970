#pragma once
// The component of a projectile object whose count the balance settings
// cap: whether it may carry a marker and whether it retired (left play
// but still listed). The combat systems grow this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class LimitedObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LimitedObject, NuvraEngine::ScriptBehaviour)
public:
    bool IsEligible() { return eligible; }
    bool IsRetired() { return retired; }

    bool eligible;
    bool retired;
};
} // namespace Game
