#pragma once
// Screen-space antialiasing: one of seven edge-aware filters smooths the
// rendered frame, each a shader of its own. The component picks the
// filter's material, hands it its parameters and runs one or two blits.
// The mode-5 filter doubles as the device check: without it the effect
// cannot run at all.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace Game
{
class AntialiasingEffect : public ScreenEffect
{
    VORPEX_CLASS(AntialiasingEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    // The material of the current mode; null for a mode outside 0..6.
    NuvraEngine::Material* ActiveModeMaterial();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    int32_t smoothingMode;
    bool mode4AltPass;
    float mode4ParamA;
    float mode4ParamB;
    float mode1ParamA;
    float mode1ParamB;
    float mode1ParamC;
    bool mode6AltPass;
    NuvraEngine::Shader* mode5Shader;
    NuvraEngine::Material* mode5Material;
    NuvraEngine::Shader* mode6Shader;
    NuvraEngine::Material* mode6Material;
    NuvraEngine::Shader* mode4Shader;
    NuvraEngine::Material* mode4Material;
    NuvraEngine::Shader* mode2Shader;
    NuvraEngine::Material* mode2Material;
    NuvraEngine::Shader* mode3Shader;
    NuvraEngine::Material* mode3Material;
    NuvraEngine::Shader* mode0Shader;
    NuvraEngine::Material* mode0Material;
    NuvraEngine::Shader* mode1Shader;
    NuvraEngine::Material* mode1Material;
};
} // namespace Game
