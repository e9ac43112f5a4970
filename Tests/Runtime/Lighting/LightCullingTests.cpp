// One camera's active lights: the main light, which lights are gathered at
// all, the sphere test and its fade, screen rectangles, the order of the
// five ranges, the culler the module installs, and the parallel batches
// against a plain single-threaded pass.

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/LightManager.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr float kNear = 0.3f;
constexpr float kFar = 100.0f;

// A camera at the origin looking along +z, 60 degrees, square.
SceneCullingParameters MakeCamera()
{
    // The planes decide how far outside the view a light is, while m_LightCull serves the screen
    // rectangles. Both must describe the same camera, so both come from one worldToClip.
    SceneCullingParameters params;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, kNear, kFar);
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f)); // world +z is the view's −z
    const Matrix4x4f worldToClip = projection * view;
    SetCullingPlanesFromMatrix(params, worldToClip);
    // The far plane exactly, so distances outside it are exact.
    params.m_CullingPlanes[5] = Plane(0.0f, 0.0f, -1.0f, kFar);
    params.m_CullingMask = ~0u;
    params.m_ComputeLights = true;
    params.m_LightCull.m_WorldToClip = worldToClip;
    params.m_LightCull.m_ViewDirection = Vector3f(0.0f, 0.0f, 1.0f);
    params.m_LightCull.m_NearClip = kNear;
    params.m_LightCull.m_FarClip = kFar;
    return params;
}

class LightCullingTest : public LightingTest
{
protected:
    // The default range of 2 is also the radius the fade test's distances are worked out from.
    Light& MakeTypedLight(const char* name, int32_t type, const Vector3f& position, float range = 2.0f)
    {
        Light& light = MakeLight(name, position);
        light.SetType(type);
        light.SetRange(range);
        return light;
    }
};

TEST_F(LightCullingTest, TheMainLightIsTheMostImportantDirectionalLightShadowedOnesCountSixteenTimes)
{
    Light& a = MakeTypedLight("A", kLightDirectional, Vector3f());
    Light& b = MakeTypedLight("B", kLightDirectional, Vector3f());
    const SharedLightData* lights[] = {&a.GetLightData(), &b.GetLightData()};
    EXPECT_EQ(FindMainLight(lights, 2), 0); // equal: the first wins

    // With the sixteenfold weight b scores 0.25 * 16 = 4 against 1 for a, so it wins at a quarter
    // of the intensity.
    b.SetIntensity(0.25f);
    b.SetShadows(kShadowsHard);
    // A setter can move a light to a new data block, so the pointer is fetched again after each
    // edit instead of relying on the old one.
    lights[1] = &b.GetLightData();
    EXPECT_EQ(FindMainLight(lights, 2), 1);

    b.SetRenderMode(kLightRenderNotImportant);
    lights[1] = &b.GetLightData();
    EXPECT_EQ(FindMainLight(lights, 2), 0);
    // A light marked not important is no candidate even when it stands alone, so the result is -1
    // and not index 0.
    EXPECT_EQ(FindMainLight(lights + 1, 1), -1);
    EXPECT_EQ(FindMainDirectionalLight(false), &a);

    // In the list: the main light first, the other still there; one shadowed light marks them all.
    ActiveLights active;
    // Given b alone, the list has a directional light but no main light, and b still raises the
    // shadow flag.
    AddDirectionalLights(lights + 1, 1, active);
    EXPECT_FALSE(active.hasMainLight);
    EXPECT_EQ(active.directionalCount, 1);
    EXPECT_TRUE(active.anyDirectionalShadows);
    active.Release();
    // The main light comes second in the input, so finding it at index 0 below shows that it was
    // moved to the front.
    const SharedLightData* swapped[] = {&b.GetLightData(), &a.GetLightData()};
    AddDirectionalLights(swapped, 2, active);
    ASSERT_EQ(active.lights.size(), 2u);
    EXPECT_TRUE(active.hasMainLight);
    EXPECT_EQ(active.lights[0].lightData, a.GetSharedLightDataPtr());
    // A directional light has no position to measure: its rectangle is the full screen width and
    // its bounds are infinite.
    EXPECT_EQ(active.lights[0].screenRect[2], 1.0f);
    EXPECT_TRUE(std::isinf(active.lights[0].bounds[3]));
    EXPECT_EQ(active.lights[1].lightData, b.GetSharedLightDataPtr());
    // Each record holds a reference until the list lets go.
    EXPECT_EQ(a.GetLightData().GetRefCount(), 2);
    // The count of 2 is the light's own reference plus the one record in the list; releasing the
    // list must leave just the light's own.
    active.Release();
    EXPECT_EQ(a.GetLightData().GetRefCount(), 1);
}

TEST_F(LightCullingTest, DegenerateLightsAndLightsOutsideTheCameraMaskAreNeverGathered)
{
    Light& light = MakeLight("Lamp", Vector3f(0.0f, 0.0f, 10.0f));
    struct Case
    {
        const char* name;
        // Edits the shared data directly instead of going through the Light setters, so tiny and
        // NaN values reach the gather exactly as written.
        std::function<void(SharedLightData&)> set;
        uint32_t cameraMask;
        bool gathered;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The layer cases turn on the AND of the two masks: 1 << 8 against its complement gives 0 and
    // drops the light, against itself it is non-zero and keeps it. NaN has its own cases because
    // every ordered comparison with it is false, so a plain "less than the minimum" check would
    // let it through.
    const Case cases[] = {
        {"point light", [](SharedLightData&) {}, ~0u, true},
        {"layer 8 light, camera without layer 8", [](SharedLightData& d) { d.m_CullingMask = 1u << 8; },
         ~(1u << 8), false},
        {"layer 8 light, camera with layer 8", [](SharedLightData& d) { d.m_CullingMask = 1u << 8; }, 1u << 8, true},
        {"spot range 0.0005",
         [](SharedLightData& d) {
             d.m_Type = kLightSpot;
             d.m_Range = 0.0005f;
         },
         ~0u, false},
        {"spot angle 0.0009",
         [](SharedLightData& d) {
             d.m_Type = kLightSpot;
             d.m_SpotAngle = 0.0009f;
         },
         ~0u, false},
        {"point range 1e-9", [](SharedLightData& d) { d.m_Range = 1e-9f; }, ~0u, false},
        {"point range NaN", [&nan](SharedLightData& d) { d.m_Range = nan; }, ~0u, false},
        {"intensity 0.0009", [](SharedLightData& d) { d.m_Intensity = 0.0009f; }, ~0u, false},
        {"intensity NaN", [&nan](SharedLightData& d) { d.m_Intensity = nan; }, ~0u, false},
        {"area light", [](SharedLightData& d) { d.m_Type = kLightArea; }, ~0u, false},
        {"lightmapped, bake mode 2",
         [](SharedLightData& d) {
             d.m_ActuallyLightmapped = 1;
             d.m_Lightmapping = 2;
         },
         ~0u, false},
        {"lightmapped, bake mode 4",
         [](SharedLightData& d) {
             d.m_ActuallyLightmapped = 1;
             d.m_Lightmapping = 4;
         },
         ~0u, false},
        {"lightmapped, bake mode 1",
         [](SharedLightData& d) {
             // The lightmapped flag is set here as in the two cases above, so the bake mode alone
             // makes the difference: 2 and 4 are dropped, 1 stays.
             d.m_ActuallyLightmapped = 1;
             d.m_Lightmapping = 1;
         },
         ~0u, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One light serves all cases, so it is reset first; otherwise a NaN or a bake mode would
        // carry over into the next case.
        light.ResetToDefaults();
        c.set(light.GetWritableLightData());
        LightCullingPass pass;
        GatherCameraLights(pass, c.cameraMask);
        EXPECT_EQ(pass.m_SpotPoint.size(), c.gathered ? 1u : 0u);
    }
}

TEST_F(LightCullingTest, ALightOfAnUnknownTypeIsReportedAndSkipped)
{
    Light& light = MakeLight("Lamp");
    // Written straight into the data so that the unknown type reaches the gather unchanged.
    light.GetWritableLightData().m_Type = 7;
    LogCapture log;
    LightCullingPass pass;
    GatherCameraLights(pass, ~0u);
    EXPECT_TRUE(pass.m_SpotPoint.empty() && pass.m_Directional.empty());
    // Exactly one entry: the light is neither dropped silently nor reported twice. The instance ID
    // ties the message to the light.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Unsupported light type");
    EXPECT_EQ(log.Entries()[0].m_InstanceID, light.GetInstanceID());
}

TEST_F(LightCullingTest, ALightNearTheViewIsKeptOffScreenWithAFadeAndFartherOnesAreDropped)
{
    // Range 2 beyond the far plane: 1.5 radii out fades to 0.5, 2 radii out is gone.
    Light& near = MakeTypedLight("Near", kLightPoint, Vector3f(0.0f, 0.0f, kFar + 3.0f));
    // This light is 4 outside with a radius of 2, exactly on the limit of two radii, which already
    // counts as gone.
    MakeTypedLight("Far", kLightPoint, Vector3f(0.0f, 0.0f, kFar + 4.0f));
    ActiveLights active;
    CullCameraLights(MakeCamera(), active);
    ASSERT_EQ(active.lights.size(), 1u);
    const ActiveLight& record = active.lights[0];
    EXPECT_EQ(record.lightData, near.GetSharedLightDataPtr());
    EXPECT_EQ(active.pointOffScreenCount, 1);
    EXPECT_EQ(record.offScreen, 1);
    EXPECT_EQ(record.litOnScreen, 0);
    // Exact equality holds because the far plane was set by hand and every value involved, 103, 3,
    // 2 and 0.5, is exact in a float.
    EXPECT_EQ(record.fade, 0.5f);
    EXPECT_EQ(record.screenRect[2], 0.0f);
    // The sphere spans z 101 to 105 and does not touch the plane at 100, so the flag also covers a
    // light lying wholly beyond it.
    EXPECT_EQ(record.crossesFarPlane, 1);
}

TEST_F(LightCullingTest, VisibleLightsAreMeasuredOnScreenAndSortedSpotsBeforePoints)
{
    // The point light is made before the spot light, so the spot at index 0 shows the sort by
    // type. The two points keep the order they were made in.
    Light& point = MakeTypedLight("Point", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f), 1.0f);
    Light& spot = MakeTypedLight("Spot", kLightSpot, Vector3f(0.0f, 0.0f, 5.0f), 3.0f);
    Light& around = MakeTypedLight("Around", kLightPoint, Vector3f(0.0f, 0.0f, 0.0f), 5.0f);
    ActiveLights active;
    CullCameraLights(MakeCamera(), active);
    ASSERT_EQ(active.lights.size(), 3u);
    EXPECT_EQ(active.spotOnScreenCount, 1);
    EXPECT_EQ(active.pointOnScreenCount, 2);
    EXPECT_EQ(active.lights[0].lightData, spot.GetSharedLightDataPtr());
    EXPECT_EQ(active.lights[1].lightData, point.GetSharedLightDataPtr());
    EXPECT_EQ(active.lights[2].lightData, around.GetSharedLightDataPtr());

    // A unit sphere 10 ahead: a small square in the middle, clear of both planes.
    const ActiveLight& small = active.lights[1];
    // The rectangle is a corner followed by a size, so corner plus half the size is the centre,
    // 0.5 on a screen that runs from 0 to 1.
    EXPECT_NEAR(small.screenRect[0] + small.screenRect[2] * 0.5f, 0.5f, 1e-5f);
    EXPECT_NEAR(small.screenRect[1] + small.screenRect[3] * 0.5f, 0.5f, 1e-5f);
    // The expected width is about 0.17: a radius of 1 at distance 10 against a half view of 10 *
    // tan(30°), or 5.8. The limits leave room for a looser bound.
    EXPECT_GT(small.screenRect[2], 0.05f);
    EXPECT_LT(small.screenRect[2], 0.25f);
    EXPECT_EQ(small.crossesNearPlane, 0);
    EXPECT_EQ(small.crossesFarPlane, 0);
    // This record is at index 1 of the list, so visibleIndex is not its place there.
    EXPECT_EQ(small.visibleIndex, 0);
    EXPECT_EQ(small.positionRange[2], 10.0f);
    // A light around the camera covers the whole view and reaches the near plane.
    const ActiveLight& big = active.lights[2];
    EXPECT_EQ(big.screenRect[0], 0.0f);
    EXPECT_EQ(big.screenRect[2], 1.0f);
    EXPECT_EQ(big.crossesNearPlane, 1);
    // The spot light looks along +z: its box runs from its apex to the far face.
    EXPECT_NEAR(active.lights[0].bounds[2], 6.5f, 1e-5f);
    // The bounds are a centre followed by half extents. The apex at z 5 and the far face at 5 + 3
    // = 8 give a centre of 6.5 and a half extent of 1.5.
    EXPECT_NEAR(active.lights[0].bounds[5], 1.5f, 1e-5f);
}

TEST_F(LightCullingTest, AVisibleLightWithoutScreenWidthIsDroppedAndOneWithoutARectangleIsKeptOffScreen)
{
    Light& thin = MakeTypedLight("Thin", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    Light& unmeasured = MakeTypedLight("Unmeasured", kLightPoint, Vector3f(0.0f, 0.0f, 20.0f));
    const SceneCullingParameters camera = MakeCamera();
    LightCullingPass pass;
    GatherCameraLights(pass, ~0u);
    // Thin is gathered first and Unmeasured second, which the hand-written indices 0 and 1 below
    // rely on.
    ASSERT_EQ(pass.m_SpotPoint.size(), 2u);
    // As the batches would leave it: both visible, the first with a valid
    // rectangle of zero width, the second with none.
    pass.m_Rects.resize(2);
    pass.m_Rects[0].m_Valid = true;
    // The height is non-zero so that the missing width alone is the reason for the drop.
    pass.m_Rects[0].m_Rect[3] = 0.5f;
    pass.m_Visible.push_back(0);
    pass.m_Visible.push_back(1);
    ActiveLights active;
    SetupSpotAndPointLights(camera.m_LightCull, pass, active);
    ASSERT_EQ(active.lights.size(), 1u);
    EXPECT_EQ(active.lights[0].lightData, unmeasured.GetSharedLightDataPtr());
    EXPECT_EQ(active.pointOffScreenCount, 1);
    // The light passed the sphere test, so it is not faded, although it is listed off screen for
    // want of a rectangle.
    EXPECT_EQ(active.lights[0].fade, 1.0f);
    // A dropped light must not keep a reference taken on the way.
    EXPECT_EQ(thin.GetLightData().GetRefCount(), 1);
}

TEST_F(LightCullingTest, TheModuleInstallsItsCullerForCameraCullsAndRemovesIt)
{
    Light& light = MakeTypedLight("Lamp", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    ModuleCallbackRegistry registry;
    RegisterLightingModule(registry);
    // Registering only stores the callbacks; the culler is installed when the initialize callbacks
    // run.
    registry.m_Initialize.Invoke();
    {
        CullResults results;
        CullScene(MakeCamera(), results);
        ASSERT_EQ(results.m_ActiveLights.lights.size(), 1u);
        EXPECT_EQ(light.GetLightData().GetRefCount(), 2);
        // The light is edited while the results hold its record.
        light.SetIntensity(2.0f);
        // The record still reads the old intensity of 1: an edit to data that someone else
        // references goes to a new block, so cull results do not change under their reader.
        EXPECT_EQ(static_cast<const SharedLightData*>(results.m_ActiveLights.lights[0].lightData)->m_Intensity, 1.0f);
    }
    registry.m_Cleanup.Invoke();
    CullResults results;
    // The light still exists and the camera is the same, so an empty list can only mean that the
    // culler is gone.
    CullScene(MakeCamera(), results);
    EXPECT_TRUE(results.m_ActiveLights.lights.empty());
}

// The same pass, one light at a time on this thread, with nothing shared
// with the batches but the screen measurement.
struct ExpectedRecord
{
    const SharedLightData* m_Light;
    bool m_OffScreen;
    float m_Fade;
};

// Reference result for the threaded test. It collects the lights in manager order, sorts each into
// a section by type and outcome, and joins the sections in the order the culler must produce.
// Lights within a section keep manager order, so a batch that finishes early must not move its
// lights forward.
std::vector<ExpectedRecord> CullOneByOne(const SceneCullingParameters& params)
{
    std::vector<const SharedLightData*> lights;
    for (Light* light = GetLightManager().GetFirst(); light != nullptr; light = GetLightManager().GetNext(*light))
        if (IsLightActiveForMask(light->GetLightData(), params.m_CullingMask) &&
            light->GetLightData().m_Type != kLightDirectional)
            lights.push_back(&light->GetLightData());
    std::vector<ExpectedRecord> sections[2][3]; // type; on screen, off screen from the test, visible without a rectangle
    for (const SharedLightData* light : lights)
    {
        const Vector3f centre = light->GetWorldPosition();
        // A spot light is tested as a sphere around its apex that reaches the rim of the cone. The
        // rim is farther away than the range: at 90 degrees and range 3 it is 3 / cos(45°), about
        // 4.24.
        const float radius =
            light->m_Type == kLightSpot ? light->m_Range * light->m_InvCosHalfSpotAngle : light->m_Range;
        // Ends up as the distance to the nearest of the planes the centre is outside of, and stays
        // 0 if it is inside them all. A centre 4 outside one plane and 7 outside another gives 4.
        float outside = 0.0f;
        for (int p = 0; p < params.m_CullingPlaneCount; ++p)
        {
            const float distance = Dot(params.m_CullingPlanes[p].m_Normal, centre) + params.m_CullingPlanes[p].m_Distance;
            if (distance < 0.0f && (outside == 0.0f || -distance < outside))
                outside = -distance;
        }
        const int type = light->m_Type == kLightSpot ? 0 : 1;
        // A sphere that reaches past the plane counts as visible. One that falls short by less
        // than another radius is kept off screen, fading from 1 at one radius to 0 at two: radius
        // 4 and distance 5 give 1 - (5 - 4) / 4 = 0.75.
        if (radius > outside)
        {
            LightScreenRect rect;
            // A visible light ends in one of three ways: without a rectangle it is kept off screen
            // at full fade, with a usable one it is on screen, and with one too thin in either
            // direction it gets no record at all.
            if (!ComputeLightScreenRect(params.m_LightCull, *light, rect))
                sections[type][2].push_back({light, true, 1.0f});
            else if (rect.m_Rect[2] > 1e-5f && rect.m_Rect[3] > 1e-5f)
                sections[type][0].push_back({light, false, 1.0f});
        }
        else if (outside < 2.0f * radius)
            sections[type][1].push_back({light, true, 1.0f - (outside - radius) / radius});
    }
    // On-screen spots come first, then on-screen points.
    std::vector<ExpectedRecord> order;
    for (int type = 0; type < 2; ++type)
        order.insert(order.end(), sections[type][0].begin(), sections[type][0].end());
    // Off-screen spots follow, then off-screen points. Within each type, lights that failed the
    // sphere test precede those that had no rectangle.
    for (int type = 0; type < 2; ++type)
        for (int part = 1; part < 3; ++part)
            order.insert(order.end(), sections[type][part].begin(), sections[type][part].end());
    return order;
}

// Adds nothing to the fixture; it gives the threaded test a suite name of its own to filter by.
class LightCullingThreaded : public LightCullingTest
{
};

TEST_F(LightCullingThreaded, AThousandRandomLightsKeepTheSameSetAndOrderAsASingleThreadedPass)
{
    // Without several job threads the batches could not run side by side, and the comparison would
    // prove nothing about their order.
    ASSERT_GT(GetJobQueueThreadCount(), 1);
    // The fixed seed makes a failure repeatable. The exact scene may still differ between standard
    // libraries, which is harmless because both passes cull the same lights.
    std::mt19937 random(97);
    std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
    // Depths reach behind the camera and past the far plane at 100, so some lights fall to each
    // side of the sphere test.
    std::uniform_real_distribution<float> depth(-20.0f, 130.0f);
    std::uniform_real_distribution<float> range(0.5f, 15.0f);
    std::uniform_real_distribution<float> angle(5.0f, 170.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 1000; ++i)
    {
        // Every third light is a spot: 334 spots and 666 points.
        const bool spot = i % 3 == 0;
        Quaternionf rotation(unit(random), unit(random), unit(random), unit(random));
        rotation = Normalize(rotation);
        Light& light = MakeLight("Lamp", Vector3f(coordinate(random), coordinate(random), depth(random)), rotation);
        light.SetType(spot ? kLightSpot : kLightPoint);
        light.SetRange(range(random));
        light.SetSpotAngle(angle(random));
    }
    const SceneCullingParameters params = MakeCamera();
    ActiveLights active;
    CullCameraLights(params, active);
    const std::vector<ExpectedRecord> expected = CullOneByOne(params);

    // Must be an ASSERT, since the loop indexes active.lights up to the expected size.
    ASSERT_EQ(active.lights.size(), expected.size());
    int onScreen = 0, offScreen = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(active.lights[i].lightData, expected[i].m_Light);
        EXPECT_EQ(active.lights[i].offScreen, expected[i].m_OffScreen ? 1 : 0);
        // Compared exactly, so the reference has to compute the fade with the same operations in
        // the same order; an algebraically equal formula could differ in the last bit.
        EXPECT_EQ(active.lights[i].fade, expected[i].m_Fade);
        (expected[i].m_OffScreen ? offScreen : onScreen)++;
    }
    // The per-range counts must add up to what the records say, because a reader of the list finds
    // each range by these counts.
    EXPECT_EQ(active.spotOnScreenCount + active.pointOnScreenCount, onScreen);
    EXPECT_EQ(active.spotOffScreenCount + active.pointOffScreenCount, offScreen);
    // The scene is big enough to fill every range.
    EXPECT_GT(active.spotOnScreenCount, 10);
    // An empty range would let the order and fade checks pass for it without comparing a single
    // light.
    EXPECT_GT(active.pointOnScreenCount, 10);
    EXPECT_GT(active.spotOffScreenCount, 10);
    EXPECT_GT(active.pointOffScreenCount, 10);
}
} // namespace
} // namespace Nuvra::Testing
