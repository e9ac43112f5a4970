#pragma once
// TimedSelfDestruct: removes its object a fixed game time after it starts
// (sparks, decals, one-shot effects); a lifetime of 0 or less keeps it.

#include "ScriptingAPI/Component.h"

namespace Game
{
class TimedSelfDestruct : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedSelfDestruct, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kDefaultLifetime = 3.0f;

    void ManagedConstructor() override;
    void Start();
    void Update();

    // Serialized.
    float lifetime;
    // Run time.
    float destroyAt;
    bool armed;
};
} // namespace Game
