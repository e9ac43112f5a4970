#pragma once
// TweenPulse: the main scene's breathing post. At start it runs a value
// tween of its object's scale toward `scaleTo` and back for ever (loop kind
// reverse), each new value handed to SetPulseScale; the end of the first
// pass is logged once.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class TweenPulse : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TweenPulse, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    // The tween's update message: the current scale.
    void SetPulseScale(NuvraEngine::Vector3 scale);
    // The tween's completion message, once per pass.
    void PulseTurned();

    NuvraEngine::Vector3 scaleTo;
    float seconds;
    int32_t passes;
};
} // namespace Game
