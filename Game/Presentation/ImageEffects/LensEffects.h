#pragma once
// The camera's lens-like effects.
//
// FisheyeEffect bends the frame outward by a horizontal and a vertical
// strength in one pass; the horizontal one is scaled by the aspect ratio.
//
// SunShaftsEffect masks the bright sky at reduced size (from the depth
// texture, or from a skybox-only rendering), blurs the mask radially
// towards the light's screen position in growing steps, and composites the
// shafts over the frame. A light behind the camera adds nothing.
//
// ScreenOverlayEffect blends a texture over the frame by one of the overlay
// shader's blend passes. TiltShiftEffect keeps a zone sharp and blurs away
// from it, optionally at half size. VignetteEffect darkens and blurs the
// screen edges and splits the colour channels towards them.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class Texture2D;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class FisheyeEffect : public ScreenEffect
{
    VORPEX_CLASS(FisheyeEffect, ScreenEffect)
public:
    static constexpr float BendScale = 0.15625f;

    void ManagedConstructor() override;
    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    float bendX;
    float bendY;
    NuvraEngine::Shader* bendShader;
    NuvraEngine::Material* bendMaterial;
};

class SunShaftsEffect : public ScreenEffect
{
    VORPEX_CLASS(SunShaftsEffect, ScreenEffect)
public:
    void ManagedConstructor() override;
    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t resolution;
    int32_t blendMode;
    NuvraEngine::Transform* sunAnchor;
    int32_t blurIterations;
    NuvraEngine::Color shaftColor;
    NuvraEngine::Color thresholdColor;
    float blurRadius;
    float intensity;
    float shaftReach;
    bool useDepth;
    NuvraEngine::Shader* shaftsShader;
    NuvraEngine::Material* shaftsMaterial;
    NuvraEngine::Shader* clearShader;
    NuvraEngine::Material* clearMaterial;
};

class ScreenOverlayEffect : public ScreenEffect
{
    VORPEX_CLASS(ScreenOverlayEffect, ScreenEffect)
public:
    void ManagedConstructor() override;
    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t blendMode;
    float intensity;
    NuvraEngine::Texture2D* overlayTexture;
    NuvraEngine::Shader* overlayShader;
    NuvraEngine::Material* overlayMaterial;
};

class TiltShiftEffect : public ScreenEffect
{
    VORPEX_CLASS(TiltShiftEffect, ScreenEffect)
public:
    void ManagedConstructor() override;
    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t mode;
    int32_t qualityLevel;
    float blurZone;
    float maxBlur;
    int32_t downsample;
    NuvraEngine::Shader* tiltShiftShader;
    NuvraEngine::Material* tiltShiftMaterial;
};

class VignetteEffect : public ScreenEffect
{
    VORPEX_CLASS(VignetteEffect, ScreenEffect)
public:
    void ManagedConstructor() override;
    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t mode;
    float intensity;
    float fringeAmount;
    float axialFringe;
    float edgeBlur;
    float edgeBlurOffset;
    float lumaSensitivity;
    float fringeSpread;
    NuvraEngine::Shader* vignetteShader;
    NuvraEngine::Shader* separableBlurShader;
    NuvraEngine::Shader* fringeShader;
    NuvraEngine::Material* vignetteMaterial;
    NuvraEngine::Material* separableBlurMaterial;
    NuvraEngine::Material* fringeMaterial;
};
} // namespace Game
