// Shadow-map sizing: the cascade splits of a camera (with broken quality
// data), the map size per light type, the format per device, the memory
// budget that shrinks or cancels a map, and the atlas placement of the
// cascade matrices.

#include "Runtime/Lighting/Shadows/ShadowMapSetup.h"
#include "Runtime/Lighting/Shadows/ShadowMapTexture.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
QualitySetting CascadeQuality(int32_t cascades)
{
    QualitySetting quality;
    quality.shadowCascades = cascades;
    return quality;
}

TEST(ShadowCascadeSplits, CountsAndDistancesFollowQualityAndCamera)
{
    ShadowCascadeSplits splits;
    // Four quality cascades without screen-space shadows use one.
    ASSERT_TRUE(ComputeShadowCascadeSplits(CascadeQuality(4), false, false, 0.5f, 100.0f, splits));
    EXPECT_EQ(splits.count, 1);
    EXPECT_FLOAT_EQ(splits.distances[0], 0.5f);
    EXPECT_FLOAT_EQ(splits.distances[1], 100.0f);
    EXPECT_FLOAT_EQ(splits.distances[2], 101.0f);
    EXPECT_FLOAT_EQ(splits.fractions[4], 1.01f * 1.01f * 1.01f);

    // An orthographic camera has one cascade whatever the quality says.
    ASSERT_TRUE(ComputeShadowCascadeSplits(CascadeQuality(4), true, true, 0.5f, 100.0f, splits));
    EXPECT_EQ(splits.count, 1);

    QualitySetting four = CascadeQuality(4);
    four.shadowCascade4Split = {0.1f, 0.25f, 0.5f};
    ASSERT_TRUE(ComputeShadowCascadeSplits(four, true, false, 1.0f, 101.0f, splits));
    EXPECT_EQ(splits.count, 4);
    const float expected[5] = {1.0f, 11.0f, 26.0f, 51.0f, 101.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(splits.distances[i], expected[i], 1e-4f) << i;
    EXPECT_FLOAT_EQ(splits.fractions[2], 0.25f);

    QualitySetting two = CascadeQuality(2);
    two.shadowCascade2Split = 0.25f;
    ASSERT_TRUE(ComputeShadowCascadeSplits(two, true, false, 1.0f, 101.0f, splits));
    EXPECT_EQ(splits.count, 2);
    EXPECT_NEAR(splits.distances[1], 26.0f, 1e-4f);
    EXPECT_FLOAT_EQ(splits.distances[3], 101.0f * 1.01f);
}

TEST(ShadowCascadeSplits, BrokenDistanceTurnsShadowsOff)
{
    ShadowCascadeSplits splits;
    for (float distance : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(ComputeShadowCascadeSplits(CascadeQuality(4), true, false, 0.3f, distance, splits)) << distance;
}

TEST(ShadowCascadeSplits, BrokenRatiosStillGiveIncreasingSlices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3f cases[] = {{0.5f, 0.2f, 0.1f}, {0.3f, 0.3f, 0.3f}, {-1.0f, 2.0f, 0.4f}, {nan, nan, nan},
                              {1.0f, 1.0f, 1.0f}};
    for (const Vector3f& ratios : cases)
    {
        QualitySetting quality = CascadeQuality(4);
        quality.shadowCascade4Split = ratios;
        ShadowCascadeSplits splits;
        ASSERT_TRUE(ComputeShadowCascadeSplits(quality, true, false, 0.3f, 50.0f, splits));
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE(std::isfinite(splits.fractions[i + 1]));
            EXPECT_LT(splits.fractions[i], splits.fractions[i + 1]) << ratios.x << " slot " << i;
            EXPECT_LT(splits.distances[i], splits.distances[i + 1]) << ratios.x << " slot " << i;
        }
        EXPECT_FLOAT_EQ(splits.fractions[4], 1.0f);
    }
    // A stored cascade count of 3 has no atlas layout: it uses two.
    ShadowCascadeSplits splits;
    ASSERT_TRUE(ComputeShadowCascadeSplits(CascadeQuality(3), true, false, 0.3f, 50.0f, splits));
    EXPECT_EQ(splits.count, 2);
}

TEST(ShadowMapSize, SizesPerLightType)
{
    struct Case
    {
        const char* name;
        ShadowMapSizeInput input;
        int32_t width, height;
    };
    ShadowMapSizeInput directional;
    directional.viewportWidth = 1136;
    directional.viewportHeight = 640;
    directional.videoMemoryMB = 512.0f;
    directional.maxRenderTextureSize = 16384;
    directional.maxCubemapSize = 16384;
    ShadowMapSizeInput smallDevice = directional;
    smallDevice.maxRenderTextureSize = 2048;
    ShadowMapSizeInput lowMemory = directional;
    lowMemory.videoMemoryMB = 256.0f;
    ShadowMapSizeInput lowQuality = directional;
    lowQuality.resolutionShift = ShadowResolutionShift(0);
    ShadowMapSizeInput twoCascades = directional;
    twoCascades.cascadeCount = 2;
    ShadowMapSizeInput tiny = directional;
    tiny.viewportWidth = tiny.viewportHeight = 4;
    tiny.resolutionShift = 3;
    ShadowMapSizeInput spot = directional;
    spot.type = kLightSpot;
    spot.screenWidth = 0.25f; // 284 px
    spot.screenHeight = 0.5f; // 320 px
    ShadowMapSizeInput point = spot;
    point.type = kLightPoint;
    point.maxCubemapSize = 256;
    ShadowMapSizeInput area = directional;
    area.type = kLightArea;
    const Case cases[] = {
        // next power of two of 4316 is 8192, capped by memory class
        {"very high", directional, 4096, 4096},
        {"device limit", smallDevice, 2048, 2048},
        {"under 480 MB", lowMemory, 2048, 2048},
        {"low shifts by 3", lowQuality, 1024, 1024},
        {"two cascades", twoCascades, 4096, 2048},
        {"floor of 32", tiny, 32, 32},
        {"spot", spot, 1024, 1024},
        {"point capped by cube size", point, 256, 256},
        {"other types", area, 128, 128},
    };
    for (const Case& c : cases)
    {
        const ShadowMapSize size = ComputeShadowMapSize(c.input);
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
    }
    EXPECT_EQ(ShadowResolutionShift(3), 0);
    EXPECT_EQ(ShadowResolutionShift(-1), 3);
    EXPECT_EQ(ShadowResolutionShift(7), 0);
    EXPECT_EQ(ShadowNextPowerOfTwo(1024), 1024);
    EXPECT_EQ(ShadowNextPowerOfTwo(1025), 2048);
}

TEST(ShadowMapFormat, PerLightTypeAndDevice)
{
    GraphicsCaps caps;
    std::fill(std::begin(caps.renderTextureFormatSupported), std::end(caps.renderTextureFormatSupported), false);
    caps.hasNativeShadowMaps = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightDirectional, caps, false).format, 3);
    caps.hasNativeShadowMaps = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightSpot, caps, false).format, 1);
    EXPECT_FALSE(ChooseShadowMapFormat(kLightSpot, caps, false).cube);

    // Point lights: no cube rendering or no float format gives no map.
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps, false).format, -1);
    caps.hasRenderToCubemap = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps, false).format, -1);
    caps.renderTextureFormatSupported[15] = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps, false).format, 15);
    caps.renderTextureFormatSupported[14] = true;
    const ShadowMapFormat point = ChooseShadowMapFormat(kLightPoint, caps, false);
    EXPECT_EQ(point.format, 14);
    EXPECT_TRUE(point.cube);
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps, true).format, -1);
    caps.renderTextureFormatSupported[0] = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps, true).format, 0);
}

TEST(ShadowMapBudget, HalvesUntilItFitsOrCancels)
{
    GraphicsCaps caps;
    caps.hasNativeShadowMaps = true;
    // 1 GB with 512 MB held by render textures leaves 30% of 512 MB.
    EXPECT_EQ(ShadowMapBudgetKB(1024.0f, int64_t(512) << 20), int32_t(512 * 1024 * 0.3));
    EXPECT_LT(ShadowMapBudgetKB(16.0f, int64_t(64) << 20), 0);

    // A 4096 native map holds 64 MB of depth, a 2048 one 16 MB: a 10 MB
    // budget halves it twice.
    ShadowMapSize size{4096, 4096};
    EXPECT_TRUE(FitShadowMapToBudget(size, 3, false, 10 * 1024, caps));
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 1024);

    ShadowMapSize fits{512, 512};
    EXPECT_TRUE(FitShadowMapToBudget(fits, 3, false, 20 * 1024, caps));
    EXPECT_EQ(fits.width, 512);

    // A budget nothing fits halves to 4 texels and cancels the map.
    ShadowMapSize cancelled{1024, 1024};
    EXPECT_FALSE(FitShadowMapToBudget(cancelled, 3, false, 0, caps));
    EXPECT_LT(cancelled.width, 5);

    // A cube of float distances counts six faces of colour.
    EXPECT_EQ(EstimateShadowMapKB(256, 256, 14, true, caps), (256 * 256 * 4 * 6 + 256 * 256 * 4) / 1024);
}

TEST(ShadowMapFilter, BilinearOnlyForFilteredHardwareMaps)
{
    struct Case
    {
        int32_t format;
        bool always, forbids, screenSpace;
        int32_t shadowType, mode;
    };
    const Case cases[] = {
        {1, true, false, true, kShadowsSoft, 0},  // depth textures never compare-filter
        {3, true, true, false, kShadowsHard, 1},  // device always filters
        {3, false, false, false, kShadowsHard, 0},
        {3, false, false, false, kShadowsSoft, 1},
        {3, false, false, true, kShadowsHard, 1},
        {3, false, true, true, kShadowsSoft, 0}, // device forbids it
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseShadowMapFilterMode(c.format, c.always, c.forbids, c.screenSpace, c.shadowType), c.mode)
            << c.format << c.always << c.forbids << c.screenSpace << c.shadowType;
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetTranslate({x, 0.0f, 0.0f});
    return m;
}

TEST(ShadowCascadeMatrices, TilesAndLowestValidFill)
{
    // Four cascades, cascade 0 without casters: slot 0 takes cascade 1's
    // tiled matrix; cascade 3 sits in the bottom-right tile.
    Matrix4x4f matrices[4] = {Translation(0.0f), Translation(1.0f), Translation(2.0f), Translation(3.0f)};
    const bool valid[4] = {false, true, true, true};
    FinishCascadeMatrices(4, valid, matrices);
    const Vector3f origin{0.0f, 0.0f, 0.0f};
    const Vector3f slot1 = matrices[1].MultiplyPoint3(origin);
    EXPECT_FLOAT_EQ(slot1.x, 0.5f * 1.0f + 0.5f);
    EXPECT_FLOAT_EQ(slot1.y, 0.0f);
    const Vector3f slot3 = matrices[3].MultiplyPoint3(origin);
    EXPECT_FLOAT_EQ(slot3.x, 0.5f * 3.0f + 0.5f);
    EXPECT_FLOAT_EQ(slot3.y, 0.5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrices[0].m_Data[i], matrices[1].m_Data[i]);

    // One valid cascade of one: it keeps its matrix, slots 1-3 copy it.
    Matrix4x4f single[4] = {Translation(7.0f), Translation(1.0f), Translation(2.0f), Translation(3.0f)};
    const bool first[4] = {true, true, true, true};
    FinishCascadeMatrices(1, first, single);
    EXPECT_FLOAT_EQ(single[0].MultiplyPoint3(origin).x, 7.0f);
    EXPECT_FLOAT_EQ(single[3].MultiplyPoint3(origin).x, 7.0f);

    // None valid: every slot is zero, never stale data.
    Matrix4x4f none[4] = {Translation(1.0f), Translation(1.0f), Translation(1.0f), Translation(1.0f)};
    const bool invalid[4] = {};
    FinishCascadeMatrices(2, invalid, none);
    for (const Matrix4x4f& m : none)
        for (float value : m.m_Data)
            EXPECT_EQ(value, 0.0f);
}
} // namespace
} // namespace Nuvra::Testing
