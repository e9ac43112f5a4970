#pragma once
// LightFlicker: drives a light's intensity along a curve over a period
// that changes at random each time it runs out (shorter or longer by up to
// `variation` times the base period; 1 keeps the base period). Without a
// light it logs one error and switches itself off.
//
// The flicker draws from a generator of its own, seeded by `randomSeed`:
// a scene light that flickers never moves the game's shared seeded
// sequence, so a seeded run plays the same with or without it.

#include "ScriptingAPI/Component.h"

#include <cstdint>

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
    // The own generator: one step in [0, 1], and a value between the two
    // ends (the lower end for min == max).
    float NextValue();
    float NextRange(float min, float max);

    // Serialized.
    NuvraEngine::Light* light;
    NuvraEngine::AnimationCurve* intensityCurve;
    float basePeriod;
    float variation;
    int32_t randomSeed;
    // State.
    uint32_t randomState;
    float currentPeriod;
    float timeInPeriod;
    float baseIntensity;
};
} // namespace Game
