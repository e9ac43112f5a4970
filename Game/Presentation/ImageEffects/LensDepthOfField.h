#pragma once
// Depth of field through a lens: a circle of confusion per pixel from the
// camera's depth and the focus distance, written into the frame's alpha,
// then a blur by it. Without compute the blur runs in the main material at
// half or full resolution; where compute shaders run, bokeh points are
// appended by a fragment program and drawn as sprites from the count. A
// foreground mode spreads near blur over the focused area.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class Camera;
class ComputeBuffer;
class Texture;
class Texture2D;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class LensDepthOfField : public ScreenEffect
{
    VORPEX_CLASS(LensDepthOfField, ScreenEffect)
public:
    static constexpr int32_t kPointCapacity = 90000;
    static constexpr int32_t kPointStride = 28;
    static constexpr int32_t kArgumentsStride = 16;

    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnEnable();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    void CreateSpriteBuffers();
    void ReleaseSpriteBuffers();
    float FocusDepth01(float worldDistance);
    void WriteCircleOfConfusion(NuvraEngine::RenderTexture* target, bool dilateForeground);

    bool showFocus;
    float focusDistance;
    float focusRange;
    float apertureSize;
    NuvraEngine::Transform* focusTarget;
    float maxBlur;
    bool fullResolution;
    int32_t blurMethod;
    int32_t sampleLevel;
    bool foregroundBlur;
    float foregroundSpread;
    NuvraEngine::Shader* defocusShader;
    NuvraEngine::Shader* spriteShader;
    float spriteParamB;
    float spriteParamA;
    NuvraEngine::Texture2D* spriteTexture;
    float spriteScale;
    float spriteIntensity;

    NuvraEngine::Material* defocusMaterial;
    NuvraEngine::Material* spriteMaterial;
    float focusDepth01;
    NuvraEngine::ComputeBuffer* argumentsBuffer;
    NuvraEngine::ComputeBuffer* pointsBuffer;
    float blurWidth;

private:
    void ComputeBokehFull(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void ComputeBokehHalf(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void SingleMaterialBlur(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    void SetBokehParameters(NuvraEngine::Texture* blurred, NuvraEngine::Texture* second);
    void DrawBokehPoints(NuvraEngine::RenderTexture* target, int32_t pass);
    NuvraEngine::Camera* EffectCamera();
};
} // namespace Game
