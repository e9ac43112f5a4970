/*
 * Does the arithmetic behind a shadow map: where cascades split, which format and size the texture
 * gets, whether it fits into memory and where each cascade lies in the atlas. The functions keep
 * no state and make no device calls; answers leave through return values and reference arguments.
 * A size is first computed from the viewport and then halved by FitShadowMapToBudget until its
 * estimate fits. Cascade counts go through ClampCascadeCount, so the splits, size and atlas code
 * each work with 1, 2 or 4.
 */
#include "Runtime/Lighting/Shadows/ShadowMapSetup.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Render-texture formats the shadow maps use.
constexpr int32_t kFormatARGB32 = 0;
constexpr int32_t kFormatDepth = 1;
constexpr int32_t kFormatShadowmap = 3;
constexpr int32_t kFormatRGFloat = 12;
constexpr int32_t kFormatRFloat = 14;
constexpr int32_t kFormatRHalf = 15;

// Keeps a slice at least this thick as a fraction of the shadow range, so
// two equal ratios never make an empty cascade.
constexpr float kMinSplitGap = 1e-4f;

int32_t ClampCascadeCount(int32_t count)
{
    // The atlas knows 1, 2 and 4 cascades; a stored 3 uses two tiles.
    if (count >= 4)
        return 4;
    if (count >= 2)
        return 2;
    return 1;
}

// Replaces just NaN and infinity. Finite ratios outside 0..1 pass through and are clamped by the
// caller.
float SaneRatio(float ratio, float fallback)
{
    return std::isfinite(ratio) ? ratio : fallback;
}
} // namespace

// The output is reset even when the answer is false. On success the distances run from the near
// plane to the shadow distance, with the fractions saying how far along each split lies.
bool ComputeShadowCascadeSplits(const QualitySetting& quality, bool useScreenSpaceShadows, bool orthographicCamera,
                                float nearPlane, float shadowDistance, ShadowCascadeSplits& out)
{
    out = ShadowCascadeSplits();
    if (!(shadowDistance > 0.0f) || !std::isfinite(shadowDistance) || !std::isfinite(nearPlane))
        return false;

    int32_t count = 1;
    if (!orthographicCamera && useScreenSpaceShadows)
        count = ClampCascadeCount(quality.shadowCascades);
    out.count = count;

    float inner[3] = {};
    if (count == 4)
    {
        inner[0] = SaneRatio(quality.shadowCascade4Split.x, 1.0f / 15.0f);
        inner[1] = SaneRatio(quality.shadowCascade4Split.y, 0.2f);
        inner[2] = SaneRatio(quality.shadowCascade4Split.z, 7.0f / 15.0f);
    }
    else if (count == 2)
        inner[0] = SaneRatio(quality.shadowCascade2Split, 1.0f / 3.0f);
    const int32_t innerCount = count - 1;
    // Sorted before the clamping below, which compares each ratio with the one before it.
    std::sort(inner, inner + innerCount);
    for (int32_t i = 0; i < innerCount; ++i)
    {
        // The lower limit keeps a gap after the previous split, and the upper one leaves room for
        // those still to come. Three ratios of 0.5 become 0.5, 0.5001 and 0.5002.
        const float low = (i == 0 ? 0.0f : inner[i - 1]) + kMinSplitGap;
        const float high = 1.0f - kMinSplitGap * float(innerCount - i);
        inner[i] = std::clamp(inner[i], low, high);
    }

    out.fractions[0] = 0.0f;
    out.distances[0] = nearPlane;
    for (int32_t i = 0; i < innerCount; ++i)
    {
        out.fractions[i + 1] = inner[i];
        out.distances[i + 1] = nearPlane + (shadowDistance - nearPlane) * inner[i];
    }
    out.fractions[count] = 1.0f;
    out.distances[count] = shadowDistance;
    // Entries past the last cascade keep growing by 1%, so the arrays are filled to the end: one
    // cascade reaching 100 is followed by 101, 102.01 and so on.
    for (int32_t k = count; k < kMaxShadowCascades; ++k)
    {
        out.distances[k + 1] = out.distances[k] * 1.01f;
        out.fractions[k + 1] = out.fractions[k] * 1.01f;
    }
    return true;
}

int32_t ShadowNextPowerOfTwo(int32_t value)
{
    if (value <= 1)
        return 1;
    // Subtracting 1 first keeps exact powers unchanged. For 1000, the shifts fill 999 up to 1023,
    // and adding 1 gives 1024. The result stops at 2^30, the largest power an int32_t holds.
    uint32_t v = static_cast<uint32_t>(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int32_t>(std::min<uint32_t>(v + 1, 1u << 30));
}

int32_t ShadowResolutionShift(int32_t resolutionIndex)
{
    // Turns the index round: 3, the highest resolution, shifts by 0 and index 0 shifts by 3, an
    // eighth of the size.
    return 3 - std::clamp(resolutionIndex, 0, 3);
}

ShadowMapSize ComputeShadowMapSize(const ShadowMapSizeInput& in)
{
    const bool largeMemory = in.videoMemoryMB >= 480.0f;
    const int32_t shift = std::clamp(in.resolutionShift, 0, 3);
    // The limit applies after the shift: a 1920 viewport gives 7296, rounded up to 8192, so under
    // a limit of 4096 the shifts 0 and 1 both end at 4096. The floor is returned without
    // consulting the limit.
    const auto fit = [&](int32_t raw, int32_t floor, int32_t limit) {
        const int32_t s = ShadowNextPowerOfTwo(raw) >> shift;
        return s < floor ? floor : std::min(s, limit);
    };
    // A screen fraction that is not finite counts as 0, which leads to the smallest size for spot
    // and point lights.
    const float screenW = std::isfinite(in.screenWidth) ? std::clamp(in.screenWidth, 0.0f, 1.0f) : 0.0f;
    const float screenH = std::isfinite(in.screenHeight) ? std::clamp(in.screenHeight, 0.0f, 1.0f) : 0.0f;
    int32_t s = 128;
    switch (in.type)
    {
    case kLightDirectional:
    {
        const int32_t limit = std::min(largeMemory ? 4096 : 2048, in.maxRenderTextureSize);
        const int32_t longest = std::max(in.viewportWidth, in.viewportHeight);
        s = fit(static_cast<int32_t>(float(longest) * 3.8f), 32, limit);
        break;
    }
    case kLightSpot:
    {
        const int32_t limit = std::min(largeMemory ? 2048 : 1024, in.maxRenderTextureSize);
        const float longest = std::max(screenW * float(in.viewportWidth), screenH * float(in.viewportHeight));
        s = fit(static_cast<int32_t>(2.0f * longest), 16, limit);
        break;
    }
    case kLightPoint:
    {
        const int32_t limit = std::min(largeMemory ? 1024 : 512, in.maxCubemapSize);
        const float longest = std::max(screenW * float(in.viewportWidth), screenH * float(in.viewportHeight));
        s = fit(static_cast<int32_t>(longest), 16, limit);
        break;
    }
    default:
        break;
    }
    ShadowMapSize size{s, s};
    // Two cascades lie side by side, so half the height keeps their tiles square: 2048 x 1024
    // holds two of 1024 x 1024.
    if (in.type == kLightDirectional && ClampCascadeCount(in.cascadeCount) == 2)
        size.height = s / 2;
    return size;
}

// When no format is supported, the result keeps its default format; CreateShadowMapJob takes a
// negative one to mean there is none.
ShadowMapFormat ChooseShadowMapFormat(LightType type, const GraphicsCaps& caps, bool gles20Class)
{
    ShadowMapFormat result;
    if (type == kLightPoint)
    {
        if (!caps.hasRenderToCubemap)
            return result;
        result.cube = true;
        if (gles20Class)
        {
            if (caps.renderTextureFormatSupported[kFormatARGB32])
                result.format = kFormatARGB32;
            return result;
        }
        for (int32_t format : {kFormatRFloat, kFormatRGFloat, kFormatRHalf})
        {
            if (caps.renderTextureFormatSupported[format])
            {
                result.format = format;
                break;
            }
        }
        return result;
    }
    result.format = caps.hasNativeShadowMaps ? kFormatShadowmap : kFormatDepth;
    return result;
}

int64_t EstimateShadowMapKB(int32_t width, int32_t height, int32_t format, bool cube, const GraphicsCaps& caps)
{
    int64_t colorBytes = 4;
    switch (format)
    {
    case kFormatShadowmap:
        colorBytes = caps.hasNativeShadowMaps ? 0 : 4;
        break;
    case kFormatDepth:
        colorBytes = caps.hasDepthTextures ? 0 : 4;
        break;
    case kFormatRGFloat:
        colorBytes = 8;
        break;
    case kFormatRHalf:
        colorBytes = 2;
        break;
    default:
        break;
    }
    // Every shadow map carries a 24-bit depth with stencil.
    const int64_t texels = int64_t(width) * int64_t(height);
    int64_t bytes = texels * colorBytes;
    // Colour is counted for six faces but depth once: a 512 cube with 4-byte colour comes to 6144
    // + 1024 = 7168 KB.
    if (cube)
        bytes *= 6;
    bytes += texels * 4;
    return bytes / 1024;
}

int32_t ShadowMapBudgetKB(float videoMemoryMB, int64_t renderTextureBytes)
{
    // Grants 30% of the memory left: 512 MB with 100 MB in use gives 126566 KB. The result turns
    // negative when more is in use than the device has, and then no size fits.
    const double freeKB = double(videoMemoryMB) * 1024.0 - double(renderTextureBytes) / 1024.0;
    return static_cast<int32_t>(std::clamp(freeKB * 0.3, double(INT32_MIN), double(INT32_MAX)));
}

bool FitShadowMapToBudget(ShadowMapSize& size, int32_t format, bool cube, int32_t budgetKB, const GraphicsCaps& caps)
{
    for (;;)
    {
        if (EstimateShadowMapKB(size.width, size.height, format, cube, caps) < budgetKB)
            break;
        const int32_t oldWidth = size.width;
        const int32_t oldHeight = size.height;
        size.width /= 2;
        size.height /= 2;
        // Halving a side below 10 leaves at most 4 texels, so running out of budget always ends in
        // a false answer.
        if (oldHeight < 10 || oldWidth <= 9)
            break;
    }
    return size.width >= 5 && size.height > 4;
}

Matrix4x4f ShadowTextureBias()
{
    Matrix4x4f bias;
    bias.SetIdentity();
    // Maps each of x, y and z by 0.5 * v + 0.5, so -1 becomes 0 and 1 stays 1.
    for (int i = 0; i < 3; ++i)
    {
        bias.Get(i, i) = 0.5f;
        bias.Get(i, 3) = 0.5f;
    }
    return bias;
}

ShadowCascadeAtlas ShadowCascadeAtlasLayout(int32_t cascadeCount)
{
    switch (ClampCascadeCount(cascadeCount))
    {
    case 4:
        return {2, 2};
    case 2:
        return {2, 1};
    default:
        return {1, 1};
    }
}

void FinishCascadeMatrices(int32_t cascadeCount, const bool valid[kMaxShadowCascades],
                           Matrix4x4f worldToShadow[kMaxShadowCascades])
{
    const int32_t count = ClampCascadeCount(cascadeCount);
    const ShadowCascadeAtlas atlas = ShadowCascadeAtlasLayout(count);
    int32_t lowestValid = kMaxShadowCascades - 1;
    bool slotValid[kMaxShadowCascades] = {};
    for (int32_t i = 0; i < kMaxShadowCascades; ++i)
    {
        slotValid[i] = i < count && valid[i];
        if (!slotValid[i])
        {
            worldToShadow[i] = Matrix4x4f();
            continue;
        }
        // Each valid matrix is scaled down and moved to its tile. With four cascades, index 3 is
        // column 1, row 1: coordinates from 0 to 1 land in 0.5 to 1 on both axes.
        const int32_t column = i % atlas.columns;
        const int32_t row = i / atlas.columns;
        Matrix4x4f tile;
        tile.SetIdentity();
        tile.Get(0, 0) = 1.0f / float(atlas.columns);
        tile.Get(1, 1) = 1.0f / float(atlas.rows);
        tile.Get(0, 3) = float(column) / float(atlas.columns);
        tile.Get(1, 3) = float(row) / float(atlas.rows);
        worldToShadow[i] = tile * worldToShadow[i];
        lowestValid = std::min(lowestValid, i);
    }
    // A second pass is needed because the lowest valid slot is not known until all have been
    // looked at, and its matrix must be copied after it was placed in the atlas.
    for (int32_t i = 0; i < kMaxShadowCascades; ++i)
    {
        if (!slotValid[i])
            worldToShadow[i] = worldToShadow[lowestValid];
    }
}
} // namespace Nuvra
