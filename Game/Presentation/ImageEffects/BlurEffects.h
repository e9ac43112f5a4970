#pragma once
// The camera's blurs: down-sample, then iterations that ping-pong between
// two temporaries.
//
// FourTapBlurEffect blurs with four-tap blits whose corners spread further
// each iteration. It is a plain behaviour (it does not need a camera) whose
// one material is shared by every instance: disabling any instance destroys
// it for all, and the next instance that asks makes it again from its own
// shader.
//
// FastBlurEffect runs a separable two-pass blur at a power-of-two fraction
// of the frame; FastBloomEffect thresholds the frame, blurs it the same way
// and adds it back in its composite pass.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace Game
{
class FourTapBlurEffect : public ImageEffect
{
    VORPEX_CLASS(FourTapBlurEffect, ImageEffect)
public:
    void ManagedConstructor() override;

    NuvraEngine::Material* GetSharedMaterial();
    void Start();
    void OnDisable();
    void QuarterTap(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void CornerTap(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination, int32_t iteration);
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t coneRepeats;
    float tapSpread;
    NuvraEngine::Shader* tapShader;

    static NuvraEngine::Material* sharedMaterial;
};

class FastBlurEffect : public ScreenEffect
{
    VORPEX_CLASS(FastBlurEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t sizeShift;
    float blurWidthBase;
    int32_t blurRepeats;
    int32_t blurKind;
    NuvraEngine::Shader* twoPassBlurShader;
    NuvraEngine::Material* blurMaterial;
};

class FastBloomEffect : public ScreenEffect
{
    VORPEX_CLASS(FastBloomEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    float brightCut;
    float bloomStrength;
    float blurWidthBase;
    int32_t workResolution;
    int32_t blurRepeats;
    int32_t blurKind;
    NuvraEngine::Shader* quickBloomShader;
    NuvraEngine::Material* bloomMaterial;
};
} // namespace Game
