#pragma once
// The camera's colour grading.
//
// CurvesColorCorrection bakes a response curve per channel into a 256-texel
// lookup row each, applies them with a saturation factor, can blend in a
// second set of curves by the depth texture, and can run a two-colour pass
// after them.
//
// LookupColorCorrection maps every pixel through a 3D colour lookup; the
// identity lookup is built on the first frame without one, and a strip of
// side-by-side slices converts into one.
//
// RampColorCorrection maps each channel of the frame through a ramp texture.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class AnimationCurve;
class Texture;
class Texture2D;
class Texture3D;
} // namespace NuvraEngine

namespace System
{
class String;
} // namespace System

namespace Game
{
class CurvesColorCorrection : public ScreenEffect
{
    VORPEX_CLASS(CurvesColorCorrection, ScreenEffect)
public:
    // The curves' lookup rows: one texel per input byte.
    static constexpr int32_t CurveTextureWidth = 256;

    void ManagedConstructor() override;

    void Start();
    bool PrepareResources() override;
    void RebuildTextures();
    void RefreshTextures();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::AnimationCurve* redCurve;
    NuvraEngine::AnimationCurve* greenCurve;
    NuvraEngine::AnimationCurve* blueCurve;
    bool depthEnabled;
    NuvraEngine::AnimationCurve* depthCurve;
    NuvraEngine::AnimationCurve* depthRedCurve;
    NuvraEngine::AnimationCurve* depthGreenCurve;
    NuvraEngine::AnimationCurve* depthBlueCurve;
    float saturationFactor;
    bool thirdPassEnabled;
    NuvraEngine::Color thirdPassColorA;
    NuvraEngine::Color thirdPassColorB;
    int32_t curvesMode;
    bool autoUpdateTextures;
    NuvraEngine::Shader* depthCurvesShader;
    NuvraEngine::Shader* simpleCurvesShader;
    NuvraEngine::Shader* thirdPassShader;

    NuvraEngine::Material* simpleMaterial;
    NuvraEngine::Material* depthMaterial;
    NuvraEngine::Material* thirdPassMaterial;
    NuvraEngine::Texture2D* curvesTexture;
    NuvraEngine::Texture2D* depthCurvesTexture;
    NuvraEngine::Texture2D* depthWeightTexture;
    bool texturesDirty;
};

class LookupColorCorrection : public ScreenEffect
{
    VORPEX_CLASS(LookupColorCorrection, ScreenEffect)
public:
    // The side of the identity lookup.
    static constexpr int32_t IdentitySize = 16;

    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnDisable();
    void OnDestroy();
    void BuildIdentityTable();
    static bool IsStripShape(NuvraEngine::Texture2D* strip);
    void ImportStrip(NuvraEngine::Texture2D* strip, System::String* sourceName);
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::Shader* lookupShader;
    NuvraEngine::Material* lookupMaterial;
    NuvraEngine::Texture3D* lookupTexture;
    System::String* lookupSourceName;
};

class RampColorCorrection : public ShaderEffect
{
    VORPEX_CLASS(RampColorCorrection, ShaderEffect)
public:
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    NuvraEngine::Texture* rampTexture;
};
} // namespace Game
