#pragma once
// BlinkingLight: switches its object's light between two colours every
// `interval` seconds of game time, starting on colourB.

#include "Game/World/Scene/AttractorRelay.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class Light;
}

namespace Game
{
class BlinkingLight : public AttractorRelay
{
    VORPEX_CLASS(BlinkingLight, AttractorRelay)
public:
    void Start() override;
    void Update() override;

    // Serialized, in this order.
    NuvraEngine::Color colourA;
    NuvraEngine::Color colourB;
    float interval;
    // Runtime.
    float timer;
    bool phase;
    NuvraEngine::Light* light;

private:
    void SetColour(NuvraEngine::Color colour);
};
} // namespace Game
