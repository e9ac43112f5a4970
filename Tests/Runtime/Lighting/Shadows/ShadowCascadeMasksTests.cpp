// Casters' cascade masks over real stable-fit cascades: a distant caster
// stays out of the near cascades, one beside the view out of all; close
// fit keeps every bit.

#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"

#include "Runtime/Player/QualitySettings.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
TEST(ShadowCascadeMasks, StableFitSpheresPickTheCascades)
{
    QualitySetting quality;
    quality.shadowCascades = 4;
    DirectionalCascadeInput in;
    in.cameraToWorld.SetIdentity();
    in.aspect = 1.5f;
    in.nearPlane = 0.3f;
    in.farPlane = 100.0f;
    in.shadowDistance = 30.0f;
    in.stableFitOffset = StableFitOffset(false, in.fieldOfView);
    in.casterBounds = MinMaxAABB({-5.0f, 0.0f, -28.0f}, {5.0f, 2.0f, -0.5f});
    in.receiverBounds = MinMaxAABB({-30.0f, -0.1f, -60.0f}, {30.0f, 0.0f, 0.0f});
    in.lightForward = {0.0f, -1.0f, 0.0f};
    in.lightRight = {1.0f, 0.0f, 0.0f};
    in.lightUp = {0.0f, 0.0f, -1.0f};
    in.tileWidth = in.tileHeight = 256;
    ASSERT_TRUE(ComputeShadowCascadeSplits(quality, true, false, in.nearPlane, in.shadowDistance, in.splits));
    ShadowCascade cascades[kMaxShadowCascades];
    ComputeDirectionalCascades(in, cascades);
    for (const ShadowCascade& cascade : cascades)
        ASSERT_TRUE(cascade.valid);

    const AABB casters[] = {
        {{0.0f, 0.5f, -1.0f}, {0.1f, 0.1f, 0.1f}},   // by the camera
        {{0.0f, 0.5f, -26.0f}, {0.5f, 0.5f, 0.5f}},  // near the shadow distance
        {{500.0f, 0.5f, -10.0f}, {1.0f, 1.0f, 1.0f}}, // far beside the view
        {{0.0f, 0.5f, -10.0f}, {50.0f, 1.0f, 50.0f}}, // a huge caster reaches every cascade
    };
    uint32_t masks[4] = {};
    ComputeCasterCascadeMasks(cascades, 4, true, in.lightRight, in.lightUp, casters, 4, masks);
    // Every cascade's sphere reaches back to the camera; only the last
    // reaches the shadow distance.
    EXPECT_EQ(masks[0], 0xFu);
    EXPECT_EQ(masks[1], 8u);
    EXPECT_EQ(masks[2], 0u);
    EXPECT_EQ(masks[3], 0xFu);

    // Close fit keeps every bit; one cascade gives mask 1; a cascade that
    // did not fit keeps its bit.
    ComputeCasterCascadeMasks(cascades, 4, false, in.lightRight, in.lightUp, casters, 4, masks);
    for (uint32_t mask : masks)
        EXPECT_EQ(mask, 0xFu);
    ComputeCasterCascadeMasks(cascades, 1, false, in.lightRight, in.lightUp, casters, 4, masks);
    for (uint32_t mask : masks)
        EXPECT_EQ(mask, 1u);
    cascades[0].valid = false;
    ComputeCasterCascadeMasks(cascades, 4, true, in.lightRight, in.lightUp, casters, 4, masks);
    EXPECT_EQ(masks[2], 1u);
}
} // namespace
} // namespace Nuvra::Testing
