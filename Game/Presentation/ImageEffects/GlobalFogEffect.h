#pragma once
// Distance and height fog applied to the frame in screen space from the
// camera's depth texture, with the scene's fog mode, density, start and
// end. Runs after the opaque geometry. World positions come back from one
// full-screen quad whose vertices carry the row of their frustum corner.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

namespace NuvraEngine
{
class Texture;
} // namespace NuvraEngine

namespace Game
{
class GlobalFogEffect : public ScreenEffect
{
    VORPEX_CLASS(GlobalFogEffect, ScreenEffect)
public:
    void ManagedConstructor() override;

    bool PrepareResources() override;
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);
    static void FrustumQuadBlit(NuvraEngine::Texture* source, NuvraEngine::RenderTexture* dest,
                                NuvraEngine::Material* material, int32_t pass);

    // The camera's fog group: switches 0-2 and values 0-2 of a preset.
    float GetSetting(int32_t index) override;
    void SetSetting(int32_t index, float value) override;
    bool GetSwitch(int32_t index) override;
    void SetSwitch(int32_t index, bool value) override;

    bool distanceFogOn;
    bool radialDistance;
    bool heightFogOn;
    float fogHeight;
    float heightFade;
    float fogStartOffset;
    NuvraEngine::Shader* fogPassShader;
    NuvraEngine::Material* fogMaterial;
};
} // namespace Game
