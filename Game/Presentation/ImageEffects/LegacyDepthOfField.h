#pragma once
// The older depth of field: a circle of confusion into the frame's alpha,
// medium- and low-resolution copies blurred with a separable or four-way
// blur, the background defocus composited under the sharp frame and, with
// the higher quality, a separately blurred foreground over it. Bokeh
// sprites can be added, drawn as one quad per low-resolution pixel from the
// shared quad-grid meshes; their vertex program reads the bokeh texture per
// cell and scales each quad by what it finds.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class Camera;
class Texture2D;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class LegacyDepthOfField : public ScreenEffect
{
    VORPEX_CLASS(LegacyDepthOfField, ScreenEffect)
public:
    static constexpr int32_t kShrinkPass = 6;
    static constexpr float kBokehExtraBlur = 2.0f;
    static constexpr float kBaseSize = 512.0f;

    void ManagedConstructor() override;

    bool PrepareResources() override;
    void PrepareMaterials();
    void OnEnable();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    float FocusDepth01(float worldDistance);
    int32_t BaseDivider();
    int32_t LowDivider(int32_t base);
    void TakeWorkTextures(bool blurForeground, NuvraEngine::RenderTexture* source, int32_t base, int32_t low,
                          bool bokeh);
    void ReturnWorkTextures();
    void ShrinkInto(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to);
    void BlurDof(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to, int32_t level, int32_t pass,
                 float spread);
    void BlurForeground(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to, int32_t level, int32_t pass,
                        float spread);
    void FourWayBlur(NuvraEngine::RenderTexture* from, NuvraEngine::RenderTexture* to, int32_t pass, float spread,
                     NuvraEngine::RenderTexture* temp);
    void DrawSprites(NuvraEngine::RenderTexture* bokehInfo, NuvraEngine::RenderTexture* temp,
                     NuvraEngine::RenderTexture* target);

    int32_t qualityMode;
    int32_t resolutionMode;
    bool simpleMode;
    float focusPoint;
    float curveSmoothing;
    float focusDistance;
    float nearCurve;
    float farCurve;
    float startCurve;
    float endCurve;
    float focusDepth01;
    NuvraEngine::Transform* focusTarget;
    float focusSize;
    int32_t blurLevel;
    float defocusSpread;
    float foregroundExtrude;
    NuvraEngine::Shader* defocusBlurShader;
    NuvraEngine::Shader* defocusShader;
    bool showFocus;
    int32_t spriteTarget;
    bool spritesEnabled;
    bool spritesSupported;
    NuvraEngine::Shader* spriteShader;
    NuvraEngine::Texture2D* spriteTexture;
    float spriteScale;
    float spriteIntensity;
    float spriteCutA;
    float spriteCutB;
    int32_t spriteBufferDivider;

    NuvraEngine::Material* blurMaterial;
    NuvraEngine::Material* defocusMaterial;
    NuvraEngine::Material* spriteMaterial;
    float aspect;
    float inverseBaseSize;
    NuvraEngine::Camera* effectCamera;
    NuvraEngine::RenderTexture* foregroundTexture;
    NuvraEngine::RenderTexture* mediumTexture;
    NuvraEngine::RenderTexture* finalDefocus;
    NuvraEngine::RenderTexture* lowTexture;
    NuvraEngine::RenderTexture* bokehSource;
    NuvraEngine::RenderTexture* bokehSource2;
};
} // namespace Game
