// Casters' cascade masks: the stable-fit spheres keep a caster out of the
// cascades whose footprint it misses, and with more than one cascade the
// volume that can shadow each cascade's slice of the view keeps it out of
// the slices it cannot darken. The first slice stays open towards the
// camera and the last beyond the shadow distance.

#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"
#include "Runtime/Player/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A perspective camera at eye whose view runs down -axisZ, with the near
// and far planes perpendicular to the view as the shadow cull keeps them.
CameraShadowCullParams MakeCamera(const Vector3f& eye, const Vector3f& axisX, const Vector3f& axisY,
                                  const Vector3f& axisZ, float fieldOfView, float aspect, float nearPlane,
                                  float farPlane, float shadowDistance, bool stableFit)
{
    CameraShadowCullParams camera;
    camera.m_CameraToWorld.SetPositionAndBasis(eye, axisX, axisY, axisZ);
    Matrix4x4f worldToCamera;
    InvertMatrix4x4Full(camera.m_CameraToWorld, worldToCamera);
    Matrix4x4f projection;
    projection.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
    camera.m_WorldToClip = camera.m_ShadowViewProjection = projection * worldToCamera;
    InvertMatrix4x4Full(camera.m_WorldToClip, camera.m_ClipToWorld);
    camera.m_EyePosition = eye;
    camera.m_ViewDirection = -axisZ;
    camera.m_FieldOfView = fieldOfView;
    camera.m_Aspect = aspect;
    camera.m_NearPlane = nearPlane;
    camera.m_FarPlane = farPlane;
    camera.m_ShadowDistance = shadowDistance;
    camera.m_DistanceRatio = shadowDistance / farPlane;
    camera.m_StableFit = stableFit;
    ExtractFrustumPlanes(camera.m_WorldToClip, camera.m_Frustum);
    const Vector3f view = -axisZ;
    camera.m_Frustum[4] = Plane(view, -(Dot(view, eye) + nearPlane));
    camera.m_Frustum[5] = Plane(-view, Dot(view, eye) + shadowDistance);
    return camera;
}

// The light straight down, or slanting down and away from the camera.
struct TestLight
{
    Vector3f forward;
    Vector3f right;
    Vector3f up;
};
const TestLight kDown{{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
const TestLight kSlanted{Normalize(Vector3f(0.0f, -1.0f, -1.0f)), {1.0f, 0.0f, 0.0f},
                         Normalize(Vector3f(0.0f, 1.0f, -1.0f))};

// A camera at the origin looking down -Z over a wide floor (fov 60,
// aspect 1.5, near 0.3, far 100, shadows to 30) with the quality level's
// default splits, and the light's real cascades.
struct SlicedView
{
    SlicedView(int32_t cascadeCount, const TestLight& light, bool stableFit)
        : light(light),
          camera(MakeCamera({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 60.0f,
                            1.5f, 0.3f, 100.0f, 30.0f, stableFit))
    {
        QualitySetting quality;
        quality.shadowCascades = cascadeCount;
        DirectionalCascadeInput in;
        in.cameraToWorld = camera.m_CameraToWorld;
        in.fieldOfView = 60.0f;
        in.aspect = 1.5f;
        in.nearPlane = 0.3f;
        in.farPlane = 100.0f;
        in.shadowDistance = 30.0f;
        in.stableFit = stableFit;
        in.stableFitOffset = stableFit ? StableFitOffset(false, in.fieldOfView) : 0.0f;
        in.casterBounds = MinMaxAABB({-600.0f, -2.0f, -60.0f}, {600.0f, 25.0f, 10.0f});
        in.receiverBounds = MinMaxAABB({-600.0f, -0.1f, -60.0f}, {600.0f, 0.0f, 10.0f});
        in.lightForward = light.forward;
        in.lightRight = light.right;
        in.lightUp = light.up;
        in.tileWidth = in.tileHeight = 256;
        valid = ComputeShadowCascadeSplits(quality, true, false, in.nearPlane, in.shadowDistance, splits);
        in.splits = splits;
        ComputeDirectionalCascades(in, cascades);
        for (int32_t c = 0; c < cascadeCount; ++c)
            valid &= cascades[c].valid;
    }

    uint32_t Mask(const AABB& caster, int32_t count) const
    {
        uint32_t mask = 0xFFu;
        ComputeCasterCascadeMasks(cascades, count, light.right, light.up, light.forward, splits, camera, &caster, 1,
                                  &mask);
        return mask;
    }

    TestLight light;
    CameraShadowCullParams camera;
    ShadowCascadeSplits splits;
    ShadowCascade cascades[kMaxShadowCascades];
    bool valid = false;
};

struct CasterCase
{
    const char* what;
    bool slanted;
    Vector3f centre;
    uint32_t closeFit;
    uint32_t stableFit;
};

void CheckTable(int32_t cascadeCount, const float (&expectedSplits)[5], const std::vector<CasterCase>& cases)
{
    for (const bool stable : {false, true})
        for (const bool slanted : {false, true})
        {
            const SlicedView view(cascadeCount, slanted ? kSlanted : kDown, stable);
            ASSERT_TRUE(view.valid);
            for (int32_t c = 0; c <= cascadeCount; ++c)
                ASSERT_NEAR(view.splits.distances[c], expectedSplits[c], 1e-4f);
            for (const CasterCase& row : cases)
            {
                if (row.slanted != slanted)
                    continue;
                const AABB caster(row.centre, {0.1f, 0.1f, 0.1f});
                EXPECT_EQ(view.Mask(caster, cascadeCount), stable ? row.stableFit : row.closeFit)
                    << cascadeCount << " cascades, " << (stable ? "stable" : "close") << " fit: " << row.what;
            }
        }
}

// Splits 0.3, 2.28, 6.24, 14.16, 30. Straight down, a slice's casters lie
// over it; slanting away, a caster also darkens the slices behind it.
TEST(ShadowCascadeMasks, FourSlicesKeepTheCastersThatCanDarkenThem)
{
    CheckTable(4, {0.3f, 2.28f, 6.24f, 14.16f, 30.0f},
               {
                   {"behind the camera: the first slice has no near side", false, {0, 0, 5}, 0x1, 0x0},
                   {"inside the first slice", false, {0, 0, -1}, 0x1, 0x1},
                   {"on the first split", false, {0, 0, -2.28f}, 0x3, 0x3},
                   {"just past the first split", false, {0, 0, -2.78f}, 0x2, 0x2},
                   {"on the second split", false, {0, 0, -6.24f}, 0x6, 0x6},
                   {"between the second and third splits", false, {0, 0, -10}, 0x4, 0x4},
                   {"on the third split", false, {0, 0, -14.16f}, 0xC, 0xC},
                   {"beyond the shadow distance: the last slice has no far side", false, {0, 0, -33}, 0x8, 0x8},
                   {"past the last stable sphere", false, {0, 0, -40}, 0x8, 0x0},
                   {"far beside the view: only the spheres see it", false, {500, 0, -10}, 0x4, 0x0},
                   {"raised over the first slice", false, {0, 20, -1}, 0x1, 0x1},
                   {"raised before the first split", true, {0, 6, -1}, 0xE, 0xE},
                   {"on the floor of the first slice", true, {0, -1, -1}, 0x1, 0x1},
                   {"in the third slice, shadow thrown into the fourth", true, {0, 0, -8}, 0xC, 0xC},
               });
}

// Splits 0.3, 10.2, 30.
TEST(ShadowCascadeMasks, TwoSlicesKeepTheCastersThatCanDarkenThem)
{
    CheckTable(2, {0.3f, 10.2f, 30.0f, 0.0f, 0.0f},
               {
                   {"behind the camera", false, {0, 0, 5}, 0x1, 0x0},
                   {"inside the first slice", false, {0, 0, -1}, 0x1, 0x1},
                   {"on the split", false, {0, 0, -10.2f}, 0x3, 0x3},
                   {"inside the last slice", false, {0, 0, -20}, 0x2, 0x2},
                   {"beyond the shadow distance", false, {0, 0, -33}, 0x2, 0x2},
                   {"past the last stable sphere", false, {0, 0, -40}, 0x2, 0x0},
                   {"raised over the first slice", true, {0, 6, -1}, 0x3, 0x3},
                   {"in the first slice, shadow thrown into the last", true, {0, 0, -8}, 0x3, 0x3},
               });
}

// One cascade tests neither slice nor sphere; a cascade that did not fit keeps its bit
// whatever its slice says.
TEST(ShadowCascadeMasks, OneCascadeAndFailedFitsKeepTheirBits)
{
    SlicedView view(4, kDown, false);
    ASSERT_TRUE(view.valid);
    const AABB behind({0, 0, 5}, {0.1f, 0.1f, 0.1f});
    const AABB beside({500, 0, -10}, {0.1f, 0.1f, 0.1f});
    EXPECT_EQ(view.Mask(behind, 1), 0x1u);
    EXPECT_EQ(view.Mask(beside, 1), 0x1u);
    EXPECT_EQ(view.Mask(AABB({0, 0, -10}, {0.1f, 0.1f, 0.1f}), 4), 0x4u);

    view.cascades[1].valid = false;
    EXPECT_EQ(view.Mask(AABB({0, 0, -10}, {0.1f, 0.1f, 0.1f}), 4), 0x6u);
    EXPECT_EQ(view.Mask(behind, 4), 0x3u);

    // Under stable fit too: a lone cascade draws a caster far off its sphere.
    SlicedView stable(4, kDown, true);
    ASSERT_TRUE(stable.valid);
    EXPECT_EQ(stable.Mask(AABB({5000, 0, -5000}, {0.1f, 0.1f, 0.1f}), 1), 0x1u);
    EXPECT_EQ(stable.Mask(AABB({5000, 0, -5000}, {0.1f, 0.1f, 0.1f}), 2), 0x0u);
}

// Casters scattered over the rims of three of four cascades (the second
// failed its fit), seen by a camera far off facing the light, whose slices
// bound none of them: each bit is exactly the one-cascade sphere rule, the
// footprint distance against radius plus the extents' length, bits past
// the count stay clear and a failed cascade keeps its bit.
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
    const Vector3f forward = Cross(right, up);
    const CameraShadowCullParams camera =
        MakeCamera(forward * 1000.0f, right, up, forward, 60.0f, 1.0f, 1.0f, 2000.0f, 600.0f, true);
    ShadowCascadeSplits splits;
    splits.count = 3;
    const float distances[] = {1.0f, 400.0f, 500.0f, 600.0f};
    std::copy(distances, distances + 4, splits.distances);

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
    ComputeCasterCascadeMasks(cascades, 3, right, up, forward, splits, camera, casters.data(), casters.size(),
                              masks.data());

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
