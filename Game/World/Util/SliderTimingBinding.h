#pragma once
// SliderTimingBinding: lets a settings slider set how fast the animations
// under it play, from twice the normal pace with the slider at 0 down to
// half of it at 1 (a stepped slider's value taken at its steps).

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteSlider;
}

namespace Game
{
class SliderTimingBinding : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SliderTimingBinding, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kSpeedAtZero = 2.0f;
    static constexpr float kSpeedAtOne = 0.5f;

    void Update();

    // The slider all bindings read; none: nothing changes.
    static inline Kite::KiteSlider* slider = nullptr;
};
} // namespace Game
