#pragma once
// The bases of the camera's image effects. The engine calls an enabled
// effect's OnRenderImage(source, destination) after its camera rendered;
// the effect reads `source` and writes `destination` through material
// blits.
//
// ScreenEffect checks what the device supports and turns the effect's
// shaders into materials; when something is missing it switches the
// component off with a log line, and the frame passes through unchanged:
//
//   bool PrepareResources() override
//   {
//       VerifySupport(true);                                 // with depth
//       fogMaterial = AcquireMaterial(fogShader, fogMaterial);
//       return FinishPrepare();                              // warns when off
//   }
//   void OnRenderImage(RenderTexture* source, RenderTexture* destination)
//   {
//       if (!PrepareResources()) { Graphics::Blit(source, destination); return; }
//       ...
//   }
//
// ShaderEffect is the single-shader base of the simplest effects: one
// serialized shader, one material made from it on first use.
//
// Both sit on the game's ImageEffect layer, so the camera rig reaches every
// effect through the one reference type.

#include "Game/Presentation/ImageEffect.h"

namespace NuvraEngine
{
class Material;
class RenderTexture;
class Shader;
} // namespace NuvraEngine

namespace Game
{
class ScreenEffect : public ImageEffect
{
    VORPEX_CLASS(ScreenEffect, ImageEffect)
public:
    void ManagedConstructor() override;

    void Start();
    void OnEnable();

    // Every effect overrides it; the base warns and answers `supported`.
    virtual bool PrepareResources();

    bool VerifySupport();
    bool VerifySupport(bool needDepth);
    bool VerifySupport(bool needDepth, bool needHdr);
    // A usable material for the shader (`current` while its shader is the
    // same); null, and the component off, when the shader is missing or
    // unsupported. The material it replaces is the caller's to keep.
    NuvraEngine::Material* AcquireMaterial(NuvraEngine::Shader* shader, NuvraEngine::Material* current);
    // AcquireMaterial that never switches the component off.
    NuvraEngine::Material* MakeMaterial(NuvraEngine::Shader* shader, NuvraEngine::Material* current);
    bool ProbeShader(NuvraEngine::Shader* shader);
    void MarkUnsupported();
    void WarnDisabled();
    bool HasComputeSupport();
    // One-texel quads along the four edges of `destination`, every pass.
    static void DrawEdgeQuads(NuvraEngine::RenderTexture* destination, NuvraEngine::Material* material);

    bool hdrSupported;
    bool computeSupported;
    bool supported;

protected:
    // The common end of every PrepareResources: the warning when off, then
    // `supported`.
    bool FinishPrepare();
};

class ShaderEffect : public ImageEffect
{
    VORPEX_CLASS(ShaderEffect, ImageEffect)
public:
    void Start();
    NuvraEngine::Material* GetMaterial();
    void OnDisable();

    NuvraEngine::Shader* shader;
    NuvraEngine::Material* material;
};
} // namespace Game
