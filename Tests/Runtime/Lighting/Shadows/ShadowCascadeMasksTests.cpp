// Casters' cascade masks over real stable-fit cascades: a distant caster
// stays out of the near cascades, one beside the view out of all; close
// fit keeps every bit.

#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"

#include "Runtime/Player/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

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

// Casters scattered over the rims of three of four cascades (the second
// failed its fit): each bit is exactly the one-cascade rule, the footprint
// distance against radius plus the extents' length, bits past the count
// stay clear and a failed cascade keeps its bit.
TEST(ShadowCascadeMasks, EveryCasterMatchesTheRuleCascadeByCascade)
{
    ShadowCascade cascades[kMaxShadowCascades];
    const float radii[] = {4.0f, 9.0f, 17.5f, 40.0f};
    for (int c = 0; c < kMaxShadowCascades; ++c)
    {
        cascades[c].valid = c != 1;
        cascades[c].sphereCenter = Vector3f(1.5f * float(c), -0.5f * float(c), 2.0f);
        cascades[c].sphereRadius = radii[c];
    }
    const Vector3f right = Normalize(Vector3f(1.0f, 0.2f, 0.0f));
    const Vector3f up = Normalize(Cross(Vector3f(0.3f, -0.4f, 1.0f), right));
    std::mt19937 random(77);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> offset(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.0f, 1.0f);
    std::uniform_int_distribution<int> cascade(0, 2);
    std::vector<AABB> casters;
    for (int i = 0; i < 2000; ++i)
    {
        const ShadowCascade& near = cascades[cascade(random)];
        const Vector3f extent(size(random), size(random), size(random));
        const float a = angle(random);
        const float along = near.sphereRadius + Magnitude(extent) + offset(random) * (i % 4 == 0 ? 1e-5f : 1.0f);
        casters.push_back(
            AABB(near.sphereCenter + right * (std::cos(a) * along) + up * (std::sin(a) * along), extent));
    }
    std::vector<uint32_t> masks(casters.size(), 0xFFu);
    ComputeCasterCascadeMasks(cascades, 3, true, right, up, casters.data(), casters.size(), masks.data());

    int cleared[3] = {};
    for (size_t i = 0; i < casters.size(); ++i)
    {
        uint32_t expected = 7u;
        for (int c = 0; c < 3; ++c)
        {
            if (!cascades[c].valid)
                continue;
            const float dr = Dot(casters[i].m_Center, right) - Dot(cascades[c].sphereCenter, right);
            const float du = Dot(casters[i].m_Center, up) - Dot(cascades[c].sphereCenter, up);
            if (std::sqrt(dr * dr + du * du) > cascades[c].sphereRadius + Magnitude(casters[i].m_Extent))
            {
                expected &= ~(1u << c);
                ++cleared[c];
            }
        }
        ASSERT_EQ(masks[i], expected) << "caster " << i;
    }
    // Both sides of each tested rim occur.
    EXPECT_GT(cleared[0], 500);
    EXPECT_LT(cleared[2], 1900);
    EXPECT_EQ(cleared[1], 0);
}
} // namespace
} // namespace Nuvra::Testing
