#pragma once
// The camera's simplest effects, one shader each: grayscale through a ramp,
// sepia, the twirl and vortex distortions around a centre, and colour
// trails that blend every frame into a kept history.
//
// ImageEffectUtil holds the distortion blit the twirl and the vortex share,
// and two blit forwarders older scripts still call.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Texture;
} // namespace NuvraEngine

namespace Game
{
class ImageEffectUtil
{
public:
    // Rotates the source by `angle` degrees around `center` within `radius`
    // (viewport units); on a vertically flipped target the centre and the
    // angle are mirrored so the image turns the same way on screen.
    static void DistortBlit(NuvraEngine::Material* material, NuvraEngine::RenderTexture* source,
                            NuvraEngine::RenderTexture* destination, float angle, NuvraEngine::Vector2 center,
                            NuvraEngine::Vector2 radius);
    [[deprecated("Use Graphics.Blit(source,dest) instead")]] static void CopyBlit(
        NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination);
    [[deprecated("Use Graphics.Blit(source, destination, material) instead")]] static void MaterialBlit(
        NuvraEngine::Material* material, NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination);
};

class GrayscaleEffect : public ShaderEffect
{
    VORPEX_CLASS(GrayscaleEffect, ShaderEffect)
public:
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::Texture* toneRamp;
    float rampBias;
};

class SepiaToneEffect : public ShaderEffect
{
    VORPEX_CLASS(SepiaToneEffect, ShaderEffect)
public:
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
};

class TwirlEffect : public ShaderEffect
{
    VORPEX_CLASS(TwirlEffect, ShaderEffect)
public:
    void ManagedConstructor() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::Vector2 swirlRadius;
    float swirlAngle;
    NuvraEngine::Vector2 swirlCenter;
};

class VortexEffect : public ShaderEffect
{
    VORPEX_CLASS(VortexEffect, ShaderEffect)
public:
    void ManagedConstructor() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::Vector2 swirlRadius;
    float swirlAngle;
    NuvraEngine::Vector2 swirlCenter;
};

class ColorAccumulationBlurEffect : public ShaderEffect
{
    VORPEX_CLASS(ColorAccumulationBlurEffect, ShaderEffect)
public:
    static constexpr float MaxTrail = 0.92f;

    void ManagedConstructor() override;
    void Start();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    float trailAmount;
    bool extraSmoothing;
    NuvraEngine::RenderTexture* historyTexture;
};
} // namespace Game
