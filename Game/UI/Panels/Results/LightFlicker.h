#pragma once
// LightFlicker: drives a light's intensity along a curve over a period
// that changes at random each time it runs out (shorter or longer by up to
// `variation` times the base period; 1 keeps the base period). Without a
// light it logs one error and switches itself off.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class AnimationCurve;
class Light;
}

namespace Game
{
class LightFlicker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LightFlicker, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kNoLightError = "Light flicker: no light to drive";

    void ManagedConstructor() override;
    void Start();
    void Update();
    void NewPeriod();
    void Apply();

    // Serialized.
    NuvraEngine::Light* light;
    NuvraEngine::AnimationCurve* intensityCurve;
    float basePeriod;
    float variation;
    // State.
    float currentPeriod;
    float timeInPeriod;
    float baseIntensity;
};
} // namespace Game
