#pragma once
// The camera's contrast effects.
//
// UnsharpContrastEffect sharpens: a quarter-size copy of the frame is
// blurred both ways and the difference between the frame and that blur,
// where it exceeds a threshold, is boosted (an unsharp mask).
//
// AutoContrastEffect stretches the frame's contrast: a first pass measures
// each pixel, repeated halving reduces the measure to one texel, a stored
// 1 x 1 range follows that texel over time (two textures, ping-pong) and a
// last pass stretches the frame by the adapted range. The range is kept
// across frames and starts again from black after the component was off.

#include "Game/Presentation/ImageEffects/PresetFields.h"
#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace Game
{
class UnsharpContrastEffect : public ScreenEffect
{
    VORPEX_CLASS(UnsharpContrastEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    // The camera's contrast-enhance group: values 0-2.
    float GetSetting(int32_t index) override;
    void SetSetting(int32_t index, float value) override;

    float sharpenAmount;
    float sharpenThreshold;
    NuvraEngine::Material* maskBlurMaterial;
    NuvraEngine::Material* sharpenMaterial;
    float maskSpread;
    NuvraEngine::Shader* maskBlurShader;
    NuvraEngine::Shader* sharpenShader;

private:
    PresetFields Fields();
};

class AutoContrastEffect : public ScreenEffect
{
    VORPEX_CLASS(AutoContrastEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    // Run once from Start: off when image effects or any of the four
    // shaders are missing or unsupported.
    bool PrepareResources() override;
    void OnEnable();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void AdaptRange(NuvraEngine::RenderTexture* measured);
    // The blend factor towards the measured range for a frame of
    // `deltaTime` seconds: 1 - (1 - rate)^(30 dt), within 0.01..1.
    static float AdaptationFactor(float rate, float deltaTime);

    float adaptRate;
    float rangeLow;
    float rangeHigh;
    NuvraEngine::Shader* firstPassShader;
    NuvraEngine::Shader* reduceShader;
    NuvraEngine::Shader* adaptShader;
    NuvraEngine::Shader* applyShader;
    System::ArrayOf<NuvraEngine::RenderTexture*>* rangeTextures;
    int32_t currentRange;
    NuvraEngine::Material* firstPassMaterial;
    NuvraEngine::Material* reduceMaterial;
    NuvraEngine::Material* adaptMaterial;
    NuvraEngine::Material* applyMaterial;

private:
    NuvraEngine::Material* MaterialFor(NuvraEngine::Shader* shader, NuvraEngine::Material*& slot);
};
} // namespace Game
