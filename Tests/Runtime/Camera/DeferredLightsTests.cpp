/*
 * Checks the calculations behind deferred lighting: which stencil bits, ambient colour, fade
 * values and volume matrix come out for given lights, how a light is drawn and in which order.
 * Each test builds its own input, calls the functions directly and compares plain values, so the
 * tests share no state and draw nothing. Many expected numbers are left as formulas to show how
 * they arise.
 */
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/DeferredLights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
TEST(DeferredLights, TheFirstFourExcludedLayersTakeStencilBitsThreeToZeroAndAFifthNone)
{
    LayerStencilTable table;
    // Layers 2, 5, 9, 12 and 20 are excluded by some light.
    const uint32_t excluded = (1u << 2) | (1u << 5) | (1u << 9) | (1u << 12) | (1u << 20);
    // Bits go out in ascending layer order: 8, 4, 2, 1. The fifth layer is counted in
    // m_ExcludedCount but gets 0, the same answer as a layer that is not excluded, so the bit
    // alone cannot tell the two apart.
    BuildLayerStencilTable(table, excluded);
    EXPECT_EQ(table.m_ExcludedCount, 5);
    EXPECT_EQ(LayerStencilBit(table, 2), 8);
    EXPECT_EQ(LayerStencilBit(table, 5), 4);
    EXPECT_EQ(LayerStencilBit(table, 9), 2);
    EXPECT_EQ(LayerStencilBit(table, 12), 1);
    EXPECT_EQ(LayerStencilBit(table, 20), 0);
    EXPECT_EQ(LayerStencilBit(table, 0), 0);

    // A light that leaves out layers 5 and 20 tests only layer 5's bit:
    // objects of layer 20 are lit by it.
    const uint32_t mask = ~((1u << 5) | (1u << 20));
    EXPECT_EQ(LightStencilBits(mask, table), 4);
    EXPECT_EQ(LightStencilBits(0xFFFFFFFFu, table), 0);
}

TEST(DeferredLights, ExcludedLayersAreWhatSomeLightLeavesOut)
{
    ActiveLights lights;
    lights.lights.resize(3);
    lights.lights[0].cullingMask = 0xFFFFFFFFu;
    lights.lights[1].cullingMask = ~(1u << 4);
    // A light that lights nothing does not exclude everything.
    lights.lights[2].cullingMask = 0;
    // The result is the union of the layers missing from each mask. The mask of 0 is passed over;
    // counted, it would turn on all 32 bits.
    EXPECT_EQ(ExcludedLayers(lights), 1u << 4);
}

TEST(DeferredLights, AmbientGoesToLinearOnItsFourBranches)
{
    struct Case
    {
        float m_In, m_Out;
    };
    // One input for each branch: the linear segment at its upper end, the sRGB curve (0.5 gives
    // about 0.214), 1 unchanged, and a plain 2.2 power above 1, where 2 gives about 4.59.
    const Case cases[] = {
        {0.04045f, 0.04045f / 12.92f},
        {0.5f, std::pow((0.5f + 0.055f) / 1.055f, 2.4f)},
        {1.0f, 1.0f},
        {2.0f, std::pow(2.0f, 2.2f)},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AmbientForDeferred(ColorRGBA(c.m_In, c.m_In, c.m_In, 1.0f), true).r, c.m_Out) << c.m_In;
    const ColorRGBA linear = AmbientForDeferred(ColorRGBA(0.5f, 1.0f, 2.0f, 0.25f), true);
    EXPECT_FLOAT_EQ(linear.g, 1.0f);
    EXPECT_FLOAT_EQ(linear.a, 0.25f) << "alpha stays";
    const ColorRGBA gamma = AmbientForDeferred(ColorRGBA(0.5f, 1.0f, 2.0f, 0.25f), false);
    EXPECT_FLOAT_EQ(gamma.r, 0.5f);
}

TEST(DeferredLights, ShadowFadeVectorAndItsNoFadeForm)
{
    // y is 1000 / 50 = 20 and w is 1 - 4 = -3. A last argument of 0 gives the fixed values
    // infinity, 0 and 1 instead.
    const Vector4f fade = DeferredShadowFadeVector(1000.0f, 50.0f, 40.0f);
    EXPECT_FLOAT_EQ(fade.y, 20.0f);
    EXPECT_FLOAT_EQ(fade.z, 0.1f);
    EXPECT_FLOAT_EQ(fade.w, 1.0f - 200.0f / 50.0f);
    const Vector4f none = DeferredShadowFadeVector(1000.0f, 50.0f, 0.0f);
    EXPECT_EQ(none.y, std::numeric_limits<float>::infinity());
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
}

TEST(DeferredLights, EachLightIsAQuadAMarkedVolumeOrAVolumeSeenFromInside)
{
    constexpr int32_t kSpot = 0, kDirectional = 1, kPoint = 2;
    struct Case
    {
        const char* m_What;
        int32_t m_Type;
        bool m_Near, m_Far;
        uint8_t m_Bits;
        int32_t m_LightmapPasses;
        bool m_Quad, m_Marked, m_Inside;
        uint8_t m_ReadMask, m_Reference;
    };
    // Crossing the near plane alone means drawing from inside; crossing both planes falls back to
    // a quad. Bit 128 is in every mask and reference. A marked volume adds 16 to both, giving 144.
    // Layer bits join the read mask only: with 0x5 the mask is 0x95 and the reference stays 144,
    // so an equal test passes only where those bits are 0. The lightmap case adds 64 to both and
    // is drawn as a volume without a mark.
    const Case cases[] = {
        {"directional", kDirectional, false, false, 0, 0, true, false, false, 0x80, 128},
        {"point in front of the camera", kPoint, false, false, 0, 0, false, true, false, 0x90, 144},
        {"point containing the camera", kPoint, true, false, 0, 0, false, false, true, 0x80, 128},
        {"point across both planes", kPoint, true, true, 0, 0, true, false, false, 0x80, 128},
        {"spot with layer bits", kSpot, false, false, 0x5, 0, false, true, false, 0x95, 144},
        {"spot lighting only unlightmapped objects", kSpot, false, false, 0, 1, false, false, false, 0xC0, 192},
    };
    for (const Case& c : cases)
    {
        const DeferredLightDrawPlan plan = PlanDeferredLight(c.m_Type, c.m_Near, c.m_Far, c.m_Bits, c.m_LightmapPasses, 0);
        EXPECT_EQ(plan.m_AsQuad, c.m_Quad) << c.m_What;
        EXPECT_EQ(plan.m_Marked, c.m_Marked) << c.m_What;
        EXPECT_EQ(plan.m_InsideVolume, c.m_Inside) << c.m_What;
        EXPECT_EQ(plan.m_ReadMask, c.m_ReadMask) << c.m_What;
        EXPECT_EQ(plan.m_Reference, c.m_Reference) << c.m_What;
    }
}

// A point light's sphere is scaled to its range about the light; a spot's
// pyramid has its apex at the light and its base around the cone's end.
TEST(DeferredLights, VolumesCoverThePointSphereAndTheSpotCone)
{
    constexpr int32_t kSpot = 0, kPoint = 2;
    const Vector3f position(1.0f, 2.0f, 3.0f);
    Matrix4x4f unused;
    unused.SetIdentity();
    const Matrix4x4f sphere = LightVolumeMatrix(kPoint, position, 4.0f, unused, 0.0f);
    const Vector3f side = sphere.MultiplyPoint3(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(side.x, 5.0f);
    EXPECT_FLOAT_EQ(side.y, 2.0f);

    // A spot at the position looking down -Y (its +Z turned onto -Y), 60 degrees wide, range 4.
    Matrix4x4f placement;
    // X cross Z is -Y, so the basis stays right-handed and does not mirror the pyramid. In the
    // volume's own space the apex is the origin and the base's centre is (0, 0, 1).
    placement.SetPositionAndBasis(position, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f),
                                  Vector3f(0.0f, -1.0f, 0.0f));
    const Matrix4x4f pyramid = LightVolumeMatrix(kSpot, position, 4.0f, placement, 60.0f);
    const Vector3f apex = pyramid.MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(apex.x, 1.0f, 1e-5f);
    EXPECT_NEAR(apex.y, 2.0f, 1e-5f);
    EXPECT_NEAR(apex.z, 3.0f, 1e-5f);
    const Vector3f end = pyramid.MultiplyPoint3(Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(end.y, 2.0f - 4.0f, 1e-5f) << "the base lies a range along the spot's axis";
    // The base's edge midpoint is the cone's radius at the range: 4 tan 30.
    const Vector3f edge = pyramid.MultiplyPoint3(Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(edge.x - end.x, 4.0f * std::tan(30.0f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(edge.y, end.y, 1e-5f);
}

TEST(DeferredLights, TheMainLightIsDrawnLastAndOffScreenLightsNotAtAll)
{
    ActiveLights lights;
    lights.hasMainLight = true;
    lights.lights.resize(4);
    // Only the records' presence matters here; no reference is taken.
    ThreadSharedObject* const marker = reinterpret_cast<ThreadSharedObject*>(16);
    for (ActiveLight& light : lights.lights)
        light.lightData = marker;
    lights.lights[2].offScreen = 1;
    DeferredLightList list;
    // Index 0 is the main light and index 2 is off screen, so 0, 1, 2, 3 becomes 1, 3, 0, with the
    // others keeping their order.
    BuildDeferredLightList(list, lights);
    ASSERT_EQ(list.m_Lights.size(), 3u);
    EXPECT_EQ(list.m_Lights[0].m_ActiveIndex, 1);
    EXPECT_EQ(list.m_Lights[1].m_ActiveIndex, 3);
    EXPECT_EQ(list.m_Lights[2].m_ActiveIndex, 0);
    // The made-up pointers come out again before the records are destroyed.
    for (ActiveLight& light : lights.lights)
        light.lightData = nullptr;
}
} // namespace
} // namespace Nuvra
