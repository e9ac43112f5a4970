#pragma once
// Bloom with lens flares: the frame's bright parts taken at a quarter of its
// size, blurred with a separable blur, optionally given lens flares (the
// flare material's four tints, directional streaks or both) and laid over
// the frame again with a chosen composite pass, in HDR when the camera
// renders HDR. The camera rig writes its tuning between frames.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class Texture2D;
} // namespace NuvraEngine

namespace Game
{
class BloomEffect : public ScreenEffect
{
    VORPEX_CLASS(BloomEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void AccumulateInto(float amount, NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void DrawFlares(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void BrightPass(float threshold, NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void BrightPass(NuvraEngine::Color threshold, NuvraEngine::RenderTexture* from,
                    NuvraEngine::RenderTexture* to);
    void ApplyFlareMask(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);

    // The camera's bloom and lens-flare groups: values 0-6 the bloom's,
    // 7-9 the flares'; the preset colour is the first flare tint.
    float GetSetting(int32_t index) override;
    void SetSetting(int32_t index, float value) override;
    void SetPresetColour(NuvraEngine::Color value) override;
    NuvraEngine::Color GetPresetColour() override;

    int32_t inspectorMode;
    int32_t compositeMode;
    int32_t hdrSetting;
    bool useHdr;
    float blurStep;
    int32_t qualityLevel;
    float bloomStrength;
    float brightCut;
    NuvraEngine::Color brightCutTint;
    int32_t blurRepeats;
    int32_t streakBlurIterations;
    float streakAngle;
    int32_t flareMode;
    float streakWidth;
    float flareIntensity;
    float flareThreshold;
    float streakParam;
    NuvraEngine::Color flareTintA;
    NuvraEngine::Color flareTintB;
    NuvraEngine::Color flareTintC;
    NuvraEngine::Color flareTintD;
    NuvraEngine::Texture2D* flareMask;
    NuvraEngine::Shader* flareShader;
    NuvraEngine::Material* flareMaterial;
    NuvraEngine::Shader* compositeShader;
    NuvraEngine::Material* compositeMaterial;
    NuvraEngine::Shader* blurFlareShader;
    NuvraEngine::Material* blurFlareMaterial;
    NuvraEngine::Shader* brightPassShader;
    NuvraEngine::Material* brightPassMaterial;
};
} // namespace Game
