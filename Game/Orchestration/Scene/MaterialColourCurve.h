#pragma once
// MaterialColourCurve: fades a renderer's material colour in and out along
// an alpha curve over game time from the component's start (flashes and
// glows whose shape the level designer draws).

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class AnimationCurve;
class Renderer;
}

namespace Game
{
class MaterialColourCurve : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MaterialColourCurve, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDefaultProperty = "_TintColor";
    static constexpr const char* kMissingRenderer = "MaterialColourCurve: no renderer to drive";

    void ManagedConstructor() override;
    void Start();
    void Update();

    // Serialized, in this order.
    NuvraEngine::Renderer* TargetRenderer;
    float BaseRed;
    float BaseGreen;
    float BaseBlue;
    NuvraEngine::AnimationCurve* AlphaCurve;
    float Duration;
    float StartTime;
    System::String* ColourProperty;
};
} // namespace Game
