#pragma once
// Effects that read the camera's depth to find shapes' edges.
//
// CreaseShadingEffect darkens creases: a full-size pre-pass of the scene's
// depth is compared with a blurred half-size copy of it, and the frame is
// shaded where the two differ.
//
// EdgeDetectEffect draws outlines in one pass chosen by `edgeMode`: modes 0
// and 1 read the depth-and-normals texture, 2 and 3 the depth texture, and
// 4 the frame's own luminance; the background can fade towards a colour.
// It runs after opaque geometry and before transparent geometry.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class CreaseShadingEffect : public ScreenEffect
{
    VORPEX_CLASS(CreaseShadingEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    float creaseStrength;
    int32_t creaseBlurPasses;
    float creaseBlurStep;
    NuvraEngine::Shader* creaseBlurShader;
    NuvraEngine::Material* creaseBlurMaterial;
    NuvraEngine::Shader* depthCopyShader;
    NuvraEngine::Material* depthCopyMaterial;
    NuvraEngine::Shader* creaseCompositeShader;
    NuvraEngine::Material* creaseCompositeMaterial;
};

class EdgeDetectEffect : public ScreenEffect
{
    VORPEX_CLASS(EdgeDetectEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void Start();
    void OnEnable();
    void ApplyDepthMode();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t edgeMode;
    float edgeWeightX;
    float edgeWeightY;
    float edgeParamA;
    float edgeParamB;
    float edgeParamC;
    float edgeMix;
    NuvraEngine::Color edgeMixColor;
    NuvraEngine::Shader* edgeShader;
    NuvraEngine::Material* edgeMaterial;
    int32_t lastMode;
};
} // namespace Game
