#pragma once
// MaterialPulse: breathes one float property of one of its renderer's
// materials between 0 and 1 on a sine of game time, so glowing props pulse
// without an animation of their own.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Renderer;
}

namespace Game
{
class MaterialPulse : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MaterialPulse, NuvraEngine::ScriptBehaviour)
public:
    // The shader property the pulse drives.
    static constexpr const char* kPulseProperty = "_Pulse";

    void Awake();
    void Update();
    // sin(time x speed) folded into 0..1.
    static float PulseAt(float time, float speed);

    // Serialized, in this order.
    int32_t materialIndex;
    NuvraEngine::Renderer* pulseRenderer;
    float pulseSpeed;
};
} // namespace Game
