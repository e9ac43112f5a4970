#pragma once
// The older bloom with flares: the frame's bright parts at a quarter of its
// size, blurred by a separable blur whose spread grows by a half each
// iteration (as many iterations as asked), optionally given streaks, the
// four-tint flares or both, and laid over the frame with a composite pass.
// Each step has a shader of its own.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class Texture2D;
} // namespace NuvraEngine

namespace Game
{
class BloomAndFlaresEffect : public ScreenEffect
{
    VORPEX_CLASS(BloomAndFlaresEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void BrightPass(float threshold, float mix, NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void ApplyFlareMask(float amount, NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void DrawFlares(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void AccumulateInto(float amount, NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);

    int32_t inspectorMode;
    int32_t compositeMode;
    int32_t hdrSetting;
    bool useHdr;
    float blurStep;
    float brightPassMix;
    float bloomStrength;
    float brightCut;
    int32_t blurRepeats;
    bool flaresOn;
    int32_t streakBlurIterations;
    int32_t flareMode;
    float streakWidth;
    float flareIntensity;
    float flareThreshold;
    NuvraEngine::Color flareTintA;
    NuvraEngine::Color flareTintB;
    NuvraEngine::Color flareTintC;
    NuvraEngine::Color flareTintD;
    NuvraEngine::Texture2D* flareMask;
    NuvraEngine::Shader* flareShader;
    NuvraEngine::Material* flareMaterial;
    NuvraEngine::Shader* maskFallbackShader;
    NuvraEngine::Material* maskFallbackMaterial;
    NuvraEngine::Shader* oneAxisBlurShader;
    NuvraEngine::Material* oneAxisBlurMaterial;
    NuvraEngine::Shader* addShader;
    NuvraEngine::Material* addMaterial;
    NuvraEngine::Shader* compositeShader;
    NuvraEngine::Material* compositeMaterial;
    NuvraEngine::Shader* streakShader;
    NuvraEngine::Material* streakMaterial;
    NuvraEngine::Shader* brightPassShader;
    NuvraEngine::Material* brightPassMaterial;
};
} // namespace Game
