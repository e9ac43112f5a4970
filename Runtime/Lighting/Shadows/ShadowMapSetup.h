#pragma once
// The sizing half of a light's shadow-map job: the cascade split distances
// of a camera, the map's size and format for the device, the memory budget
// that may shrink it, and the atlas placement of the cascades' finished
// world-to-shadow matrices. Everything here is a plain function of its
// inputs so the job builder and the receivers agree on one answer:
//
//   ShadowCascadeSplits splits;
//   if (ComputeShadowCascadeSplits(quality, useScreenSpaceShadows, camera.ortho, near, distance, splits))
//       ShadowMapSize size = ComputeShadowMapSize(input);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Lighting/LightTypes.h"

#include <cstdint>

namespace Nuvra
{
struct GraphicsCaps;
struct QualitySetting;

constexpr int kMaxShadowCascades = 4;

struct ShadowCascadeSplits
{
    int32_t count = 1;
    float distances[kMaxShadowCascades + 1] = {};
    float fractions[kMaxShadowCascades + 1] = {};
};

// Fills the splits of one camera; false when the shadow distance is not a
// positive number, which turns shadows off for that camera. Quality split
// ratios that are out of (0, 1), unordered or not numbers are put in order
// so every slice is non-empty and the light matrices stay invertible.
bool ComputeShadowCascadeSplits(const QualitySetting& quality, bool useScreenSpaceShadows, bool orthographicCamera,
                                float nearPlane, float shadowDistance, ShadowCascadeSplits& out);

// The smallest power of two at or above value (value itself when it is one);
// 1 for values below 1.
int32_t ShadowNextPowerOfTwo(int32_t value);

struct ShadowMapSizeInput
{
    LightType type = kLightDirectional;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    // The light's rectangle on screen as fractions of the viewport.
    float screenWidth = 1.0f;
    float screenHeight = 1.0f;
    int32_t resolutionShift = 0; // 3 - the effective resolution index
    int32_t cascadeCount = 1;
    float videoMemoryMB = 0.0f;
    int32_t maxRenderTextureSize = 0;
    int32_t maxCubemapSize = 0;
};

struct ShadowMapSize
{
    int32_t width = 0;
    int32_t height = 0;
};

ShadowMapSize ComputeShadowMapSize(const ShadowMapSizeInput& input);

// The resolution shift of a light's resolution index; indices outside 0..3
// are clamped so a stored garbage value cannot shift by a negative amount.
int32_t ShadowResolutionShift(int32_t resolutionIndex);

struct ShadowMapFormat
{
    int32_t format = -1; // render-texture format; -1 when the device has none
    bool cube = false;
};

// Point lights render into a cube of a colour format holding distance; the
// others into the device's native shadow map, else a depth texture.
ShadowMapFormat ChooseShadowMapFormat(LightType type, const GraphicsCaps& caps, bool gles20Class);

// The KB a shadow map of that size and format holds on the device (colour
// plus its depth buffer, six faces for a cube).
int64_t EstimateShadowMapKB(int32_t width, int32_t height, int32_t format, bool cube, const GraphicsCaps& caps);

// 30% of the video memory not already held by render textures, in KB.
int32_t ShadowMapBudgetKB(float videoMemoryMB, int64_t renderTextureBytes);

// Halves the map until it fits the budget; false when it would end below
// 5 texels wide or at most 4 high, which cancels the map.
bool FitShadowMapToBudget(ShadowMapSize& size, int32_t format, bool cube, int32_t budgetKB, const GraphicsCaps& caps);

// Clip space (-1..1) to shadow-map texture space (0..1) on x, y and z.
Matrix4x4f ShadowTextureBias();

struct ShadowCascadeAtlas
{
    int32_t columns = 1;
    int32_t rows = 1;
};

ShadowCascadeAtlas ShadowCascadeAtlasLayout(int32_t cascadeCount);

// Places each valid cascade's world-to-shadow matrix in its atlas tile and
// gives every slot of an invalid cascade the lowest valid cascade's matrix
// (a zero matrix in all four slots when none is valid), so receivers that
// pick a slot always sample a real cascade.
void FinishCascadeMatrices(int32_t cascadeCount, const bool valid[kMaxShadowCascades],
                           Matrix4x4f worldToShadow[kMaxShadowCascades]);
} // namespace Nuvra
