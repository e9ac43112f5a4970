#pragma once
// The camera's film-look noise.
//
// FilmGrainEffect covers the frame with small tiles, 64 across its width,
// each showing a random texel-aligned window of a tiling noise texture; the
// shader blends the noise in with separate amounts for the whole image, the
// shadows and the highlights. Softening draws the tiles into a smaller
// buffer first. A second shader is used where the device has compute
// support and the component asks for it.
//
// NoiseScratchesEffect adds, in one blit, a randomly offset grain texture
// and a scratch texture whose offset jumps at a set rate with a small
// per-frame wobble; the scratch timer and offset are kept across frames.
//
// Random tile windows, offsets and amounts come from the engine's seeded
// generator, so a replay's frames repeat from run to run.

#include "Game/Presentation/ImageEffects/PresetFields.h"
#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class Texture;
class Texture2D;
} // namespace NuvraEngine

namespace Game
{
class FilmGrainEffect : public ScreenEffect
{
    VORPEX_CLASS(FilmGrainEffect, ScreenEffect)
public:
    static constexpr float TileCount = 64.0f;

    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    static void DrawGrainTiles(NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination,
                               NuvraEngine::Material* material, NuvraEngine::Texture2D* noise, int32_t pass);

    // The camera's noise-and-grains group: values 0-4 the strength, the
    // three amounts and the mid level, value 5 the softening; the preset
    // colour's red, green and blue are the channel weights.
    float GetSetting(int32_t index) override;
    void SetSetting(int32_t index, float value) override;
    void SetPresetColour(NuvraEngine::Color value) override;
    NuvraEngine::Color GetPresetColour() override;

    float strengthFactor;
    float overallAmount;
    float shadowAmount;
    float highlightAmount;
    float midLevel;
    bool useComputeVariant;
    float softening;
    bool singleChannel;
    NuvraEngine::Vector3 channelWeights;
    NuvraEngine::Vector3 channelTiling;
    float singleChannelTiling;
    int32_t grainFilter;
    NuvraEngine::Texture2D* grainTexture;
    NuvraEngine::Shader* grainShader;
    NuvraEngine::Material* grainMaterial;
    NuvraEngine::Shader* computeGrainShader;
    NuvraEngine::Material* computeGrainMaterial;

private:
    PresetFields Fields();
};

class NoiseScratchesEffect : public ScreenEffect
{
    VORPEX_CLASS(NoiseScratchesEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    // Run once from Start: off without image effects or a shader; the base
    // shader alone when the colour shader is unsupported.
    bool PrepareResources() override;
    NuvraEngine::Material* GetMaterial();
    void OnEnable();
    void OnDisable();
    void ClampSettings();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    bool monoGrain;
    bool baseOnly;
    float grainAmountMin;
    float grainAmountMax;
    float grainScale;
    float scratchAmountMin;
    float scratchAmountMax;
    float scratchRate;
    float scratchWobble;
    NuvraEngine::Texture* grainTexture;
    NuvraEngine::Texture* scratchTexture;
    NuvraEngine::Shader* baseShader;
    NuvraEngine::Shader* colourShader;
    NuvraEngine::Material* baseMaterial;
    NuvraEngine::Material* colourMaterial;
    float scratchTimeLeft;
    NuvraEngine::Vector2 scratchOffset;
    // The missing-texture warning is given once per enable.
    bool warnedMissingTexture;
};
} // namespace Game
