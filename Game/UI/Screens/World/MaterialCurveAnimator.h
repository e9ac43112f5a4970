#pragma once
// MaterialCurveAnimator: drives one property of one of its renderer's
// materials along a curve over time since it was (re)started: a float
// property, or in colour mode the alpha of a colour property (its red,
// green and blue kept). Past the curve's end the curve's own wrap mode
// decides the value. Without a renderer it logs once and disables itself.
//
//   animator->Restart();     // the curve from its start again

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Renderer;
} // namespace NuvraEngine

namespace System
{
class String;
}

namespace Game
{
class MaterialCurveAnimator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MaterialCurveAnimator, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void OnEnable() { Restart(); }
    void Start() { Restart(); }
    void Restart();
    void Update();

    NuvraEngine::Renderer* renderer;
    int32_t materialIndex;
    bool colourMode;
    System::String* propertyName;
    NuvraEngine::AnimationCurve* curve;
    float duration;
    float intensity;
    float startTime;
};
} // namespace Game
