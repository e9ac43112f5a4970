// Directional cascades under stable fit: the casters and receivers lie
// within every cascade's depth range, each cascade frames its slice's
// sphere, positions snap to whole texels, and empty or broken input gives
// invalid cascades rather than NaN matrices.

#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"

#include "Runtime/Player/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
// A camera at the origin looking down -Z over a floor with a block of
// casters; the light points straight down.
DirectionalCascadeInput FloorScene(const QualitySetting& quality)
{
    DirectionalCascadeInput in;
    in.cameraToWorld.SetIdentity();
    in.fieldOfView = 60.0f;
    in.aspect = 1.5f;
    in.nearPlane = 0.3f;
    in.farPlane = 100.0f;
    in.shadowDistance = 30.0f;
    in.stableFitOffset = StableFitOffset(false, in.fieldOfView);
    in.casterBounds = MinMaxAABB({-5.0f, 0.0f, -20.0f}, {5.0f, 2.0f, -5.0f});
    in.receiverBounds = MinMaxAABB({-30.0f, -0.1f, -60.0f}, {30.0f, 0.0f, 0.0f});
    in.lightForward = {0.0f, -1.0f, 0.0f};
    in.lightRight = {1.0f, 0.0f, 0.0f};
    in.lightUp = {0.0f, 0.0f, -1.0f};
    in.tileWidth = 256;
    in.tileHeight = 256;
    EXPECT_TRUE(ComputeShadowCascadeSplits(quality, true, false, in.nearPlane, in.shadowDistance, in.splits));
    return in;
}

Vector3f ToShadow(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    return m.MultiplyPoint3(p) * (1.0f / w);
}

bool AllFinite(const Matrix4x4f& m)
{
    for (float v : m.m_Data)
        if (!std::isfinite(v))
            return false;
    return true;
}

TEST(DirectionalShadowCascades, FourCascadesFrameTheirSlices)
{
    QualitySetting quality;
    quality.shadowCascades = 4;
    const DirectionalCascadeInput in = FloorScene(quality);
    ShadowCascade cascades[kMaxShadowCascades];
    ComputeDirectionalCascades(in, cascades);

    float previousDepth = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const ShadowCascade& cascade = cascades[i];
        ASSERT_TRUE(cascade.valid) << i;
        ASSERT_TRUE(AllFinite(cascade.worldToShadow)) << i;
        EXPECT_NE(cascade.worldToShadow.GetDeterminant(), 0.0f) << i;
        EXPECT_LE(cascade.splitFar, in.shadowDistance + 1e-4f) << i;

        // Cascades march away from the camera.
        const float depth = -cascade.sphereCenter.z;
        EXPECT_GT(depth, previousDepth) << i;
        previousDepth = depth;

        // Every caster and receiver corner falls within the depth range.
        for (const MinMaxAABB& box : {in.casterBounds, in.receiverBounds})
            for (int corner = 0; corner < 8; ++corner)
            {
                const Vector3f p((corner & 1) ? box.m_Max.x : box.m_Min.x, (corner & 2) ? box.m_Max.y : box.m_Min.y,
                                 (corner & 4) ? box.m_Max.z : box.m_Min.z);
                const float z = ToShadow(cascade.worldToShadow, p).z;
                EXPECT_GE(z, 0.0f) << i << " corner " << corner;
                EXPECT_LE(z, 1.0f) << i << " corner " << corner;
            }

        // The sphere centre sits at the map's centre, off by under a texel
        // from snapping; its whole sphere fits the map.
        const Vector3f centre = ToShadow(cascade.worldToShadow, cascade.sphereCenter);
        EXPECT_NEAR(centre.x, 0.5f, 1.0f / 256.0f) << i;
        EXPECT_NEAR(centre.y, 0.5f, 1.0f / 256.0f) << i;
        const Vector3f edge = ToShadow(cascade.worldToShadow,
                                       cascade.sphereCenter + in.lightRight * cascade.sphereRadius);
        EXPECT_LE(edge.x, 1.0f) << i;
        // Ten texels of margin around the sphere with several cascades.
        EXPECT_NEAR(cascade.texelSizeX, 2.0f * cascade.sphereRadius * (1.0f + 10.0f / 256.0f) / 256.0f, 1e-5f);
    }
}

TEST(DirectionalShadowCascades, PositionsSnapToWholeTexels)
{
    QualitySetting quality;
    const DirectionalCascadeInput base = FloorScene(quality);
    ShadowCascade first[kMaxShadowCascades];
    ComputeDirectionalCascades(base, first);
    ASSERT_TRUE(first[0].valid);
    const float texel = first[0].texelSizeX;
    // A sub-texel step of the camera moves the map by 0 or 1 whole texel.
    for (float step : {0.1f, 0.37f, 0.8f, 2.3f})
    {
        DirectionalCascadeInput moved = base;
        moved.cameraToWorld.SetTranslate({step * texel, 0.0f, 0.0f});
        ShadowCascade cascades[kMaxShadowCascades];
        ComputeDirectionalCascades(moved, cascades);
        ASSERT_TRUE(cascades[0].valid);
        const double shift = (double(first[0].view.Get(0, 3)) - cascades[0].view.Get(0, 3)) / texel;
        EXPECT_NEAR(shift, std::round(shift), 1e-2) << step;
        EXPECT_LE(std::fabs(shift), std::ceil(step) + 1e-3) << step;
    }
}

TEST(DirectionalShadowCascades, EmptyOrBrokenInputGivesInvalidCascades)
{
    QualitySetting quality;
    quality.shadowCascades = 2;
    DirectionalCascadeInput noCasters = FloorScene(quality);
    noCasters.casterBounds = MinMaxAABB();
    DirectionalCascadeInput behindNear = FloorScene(quality);
    behindNear.shadowDistance = 0.1f; // below the near plane: nothing covered
    for (const DirectionalCascadeInput& in : {noCasters, behindNear})
    {
        ShadowCascade cascades[kMaxShadowCascades];
        ComputeDirectionalCascades(in, cascades);
        for (const ShadowCascade& cascade : cascades)
        {
            EXPECT_FALSE(cascade.valid);
            EXPECT_EQ(cascade.sphereRadius, -1e9f);
            EXPECT_EQ(cascade.view.Get(0, 0), 1.0f);
            EXPECT_TRUE(AllFinite(cascade.projection));
        }
    }

    // Ratios that are not numbers still give four usable cascades.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    quality.shadowCascades = 4;
    quality.shadowCascade4Split = {nan, 0.9f, nan};
    const DirectionalCascadeInput in = FloorScene(quality);
    ShadowCascade cascades[kMaxShadowCascades];
    ComputeDirectionalCascades(in, cascades);
    for (const ShadowCascade& cascade : cascades)
    {
        EXPECT_TRUE(cascade.valid);
        EXPECT_TRUE(AllFinite(cascade.worldToShadow));
    }
}

// Close fit frames only what of each slice lies over receivers: the part
// of the slice over the receivers lands inside the map, a map over a narrow
// strip of receivers is no wider than the strip (plus its margin), a slice
// with no receivers under it is invalid, and no sphere is recorded.
TEST(DirectionalShadowCascades, CloseFitFramesTheSliceOverTheReceivers)
{
    QualitySetting quality;
    quality.shadowCascades = 2;
    DirectionalCascadeInput in = FloorScene(quality);
    in.stableFit = false;
    in.stableFitOffset = 0.0f;
    ShadowCascade close[kMaxShadowCascades];
    ComputeDirectionalCascades(in, close);

    const float tanY = std::tan(30.0f * 3.14159265f / 180.0f), tanX = tanY * in.aspect;
    for (int i = 0; i < 2; ++i)
    {
        const ShadowCascade& cascade = close[i];
        ASSERT_TRUE(cascade.valid) << i;
        EXPECT_EQ(cascade.sphereRadius, -1e9f) << i;
        EXPECT_TRUE(AllFinite(cascade.worldToShadow)) << i;
        // The slice's floor points (y = 0, within the receivers) fall inside.
        for (const float depth : {cascade.splitNear + 0.01f, cascade.splitFar - 0.01f})
            for (const float side : {-1.0f, 1.0f})
            {
                const Vector3f p(side * depth * tanX * 0.99f, 0.0f, -depth);
                const Vector3f uv = ToShadow(cascade.worldToShadow, p);
                EXPECT_GE(uv.x, -1e-3f) << i << " " << depth;
                EXPECT_LE(uv.x, 1.0f + 1e-3f) << i << " " << depth;
                EXPECT_GE(uv.y, -1e-3f) << i << " " << depth;
                EXPECT_LE(uv.y, 1.0f + 1e-3f) << i << " " << depth;
            }
        // Exactly as wide as the slice's far end (the receivers are wider),
        // with its ten-texel margin: no sphere around it.
        const float width = cascade.texelSizeX * 256.0f / (1.0f + 10.0f / 256.0f);
        EXPECT_NEAR(width, 2.0f * cascade.splitFar * tanX, 1e-3f * width) << i;
    }

    DirectionalCascadeInput strip = in;
    strip.receiverBounds = MinMaxAABB({2.0f, -0.1f, -60.0f}, {3.0f, 0.0f, 0.0f});
    ShadowCascade narrow[kMaxShadowCascades];
    ComputeDirectionalCascades(strip, narrow);
    ASSERT_TRUE(narrow[0].valid);
    EXPECT_LE(narrow[0].texelSizeX * 256.0f, 1.0f * (1.0f + 10.0f / 256.0f) + 1e-4f);

    DirectionalCascadeInput behind = in;
    behind.receiverBounds = MinMaxAABB({40.0f, -0.1f, 0.0f}, {50.0f, 0.0f, 10.0f});
    ShadowCascade none[kMaxShadowCascades];
    ComputeDirectionalCascades(behind, none);
    EXPECT_FALSE(none[0].valid);
    EXPECT_FALSE(none[1].valid);
}

TEST(DirectionalShadowCascades, StableFitOffset)
{
    EXPECT_FLOAT_EQ(StableFitOffset(true, 60.0f), 0.4f);
    EXPECT_FLOAT_EQ(StableFitOffset(false, 90.0f), 0.2f);
    EXPECT_FLOAT_EQ(StableFitOffset(false, 200.0f), 0.0f);
    EXPECT_FLOAT_EQ(StableFitOffset(false, -200.0f), 0.4f);
}
} // namespace
} // namespace Nuvra::Testing
