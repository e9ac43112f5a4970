#pragma once
// Tonemapping: the HDR frame mapped to displayable range by one of seven
// operators. 0, 2, 3 and 4 are fixed curves with an exposure; 1 reads a
// response curve baked into a 256 x 1 lookup texture every frame; 5 and 6
// measure the frame's average luminance by repeated halving (6 with a
// filtered reduction) and let a stored 1 x 1 luminance follow it over
// time. The stored luminance is kept across frames; the first frame after
// it was made takes the measured value directly.

#include "Game/Presentation/ImageEffects/PresetFields.h"
#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class AnimationCurve;
class Texture2D;
} // namespace NuvraEngine

namespace Game
{
class TonemappingEffect : public ScreenEffect
{
    VORPEX_CLASS(TonemappingEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    // Bakes `responseCurve` into `curveTexture`; answers 1 / the curve's
    // range (the time of its last key).
    float UpdateCurveTexture();
    // True when it had to make `adaptedLuminance` (none alive before).
    bool EnsureAdaptationTexture();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    // The camera's tone-mapping group: value 0 is the exposure.
    float GetSetting(int32_t index) override;
    void SetSetting(int32_t index, float value) override;

    int32_t operatorKind;
    int32_t adaptiveSize;
    NuvraEngine::AnimationCurve* responseCurve;
    NuvraEngine::Texture2D* curveTexture;
    float exposure;
    float keyValue;
    float whiteLevel;
    float adaptRate;
    NuvraEngine::Shader* tonemapShader;
    NuvraEngine::Material* tonemapMaterial;
    NuvraEngine::RenderTexture* adaptedLuminance;
    int32_t adaptFormat;

private:
    PresetFields Fields();
};
} // namespace Game
