#pragma once
// Screen-space ambient occlusion: creases and contact areas darkened from
// the camera's depth information, the term blurred and multiplied into the
// frame. Both run before the transparent geometry.
//
// AmbientObscuranceEffect reconstructs view-space positions from the depth
// texture and the projection, optionally at half resolution, and blurs with
// a separable filter a set number of times; it re-checks its support every
// frame.
//
// AmbientOcclusionEffect samples the depth-and-normals texture with one of
// three quality passes and blurs once each way. It decides once in Start
// whether it can run (its shader must have exactly five passes: three
// occlusion qualities, the blur and the composite); a failure found later
// switches it off without writing the frame.

#include "Game/Presentation/ImageEffects/PresetFields.h"
#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class Texture2D;
} // namespace NuvraEngine

namespace Game
{
class AmbientObscuranceEffect : public ScreenEffect
{
    VORPEX_CLASS(AmbientObscuranceEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    float intensity;
    float sampleRadius;
    int32_t blurIterations;
    float blurStep;
    int32_t downsample;
    NuvraEngine::Texture2D* jitterTexture;
    NuvraEngine::Shader* obscuranceShader;
    NuvraEngine::Material* obscuranceMaterial;
};

class AmbientOcclusionEffect : public ImageEffect
{
    VORPEX_CLASS(AmbientOcclusionEffect, ImageEffect)
public:
    void ManagedConstructor() override;

    static NuvraEngine::Material* CreateMaterial(NuvraEngine::Shader* shader);
    static void DestroyMaterial(NuvraEngine::Material* material);
    void CreateMaterials();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    // The camera's SSAO group: values 0-5 (integers rounded).
    float GetSetting(int32_t index) override;
    void SetSetting(int32_t index, float value) override;

    // The occlusion's intensity is the layer's `strength`.
    float sampleRadius;
    int32_t sampleQuality;
    int32_t blurWidth;
    int32_t downsampleDivisor;
    float attenuation;
    float minDepth;
    NuvraEngine::Shader* occlusionShader;
    NuvraEngine::Material* occlusionMaterial;
    NuvraEngine::Texture2D* jitterTexture;
    bool supported;

private:
    PresetFields Fields();
};
} // namespace Game
