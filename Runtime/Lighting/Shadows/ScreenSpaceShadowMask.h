#pragma once
// A directional light's shadow gathered into a screen-sized texture: the
// collect shader rebuilds each pixel's surface from the camera's depth
// texture and looks it up in the light's cascades, so the receivers of the
// camera's loop read one texel per pixel instead of choosing cascades
// themselves ("SHADOWS_SCREEN").
//
//   RenderTexture* mask = BuildScreenSpaceShadowMask(camera, job, map, keywords, input);
//   ... receivers sample mask as _ShadowMapTexture ...
//   RenderTextureTempPool::ReleaseTempBuffer(mask);   // after the camera's loop
//
// Main thread; the light's cascade values must be loaded already.

#include <cstdint>

namespace Nuvra
{
class Camera;
class Material;
class RenderTexture;
class ShaderKeywordSet;

struct ScreenSpaceShadowMaskInput
{
    int32_t shadowType = 0;
    bool softAvailable = false;
    bool stableFit = true;
    bool nativeShadowMaps = false;
    int32_t shaderLevel = 30;
    // The shadow map's size in texels (the soft filter steps one texel).
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
};

// The mask named "Screenspace ShadowMap" from the temporary pool; null
// (the collection drawn into whatever target is active) when the pool has
// none, and null without drawing when the collect shader is not mapped.
// The keywords end as the receivers need them: screen-space, soft allowed.
RenderTexture* BuildScreenSpaceShadowMask(const Camera& camera, RenderTexture* shadowMap, ShaderKeywordSet& keywords,
                                          const ScreenSpaceShadowMaskInput& input);

// The sub-shader of the collect shader that filters: the one tagged
// "ShadowmapFilter" = "PCF_5x5" for a soft light where soft shadows are
// available and the device has shader level 30; 0 otherwise or when no
// later sub-shader has the tag.
int32_t SelectCollectSubShader(const Material& material, int32_t shadowType, bool softAvailable,
                               int32_t shaderLevel);
} // namespace Nuvra
