// The light component: its defaults, the clamps of validation and the
// setters, derived colour and spot terms, copy-on-write of the shared
// record, cookies that do not fit, the light list and the halo and flare
// entries.

#include "Runtime/Lighting/LightManager.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// NaN fails every ordered comparison, so it can slip through a carelessly written clamp. The cases
// below feed it in to pin down which bound it lands on.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The record is read straight after creation, with no setter or explicit refresh in between, so
// the defaults and the derived vertex values must both be in place once the component is added.
TEST_F(LightingTest, ANewLightIsAWhitePointLightOfIntensityOneAndRangeTen)
{
    Light& light = MakeLight("Lamp");
    const SharedLightData& data = light.GetLightData();
    EXPECT_EQ(data.m_Type, kLightPoint);
    EXPECT_EQ(data.m_Color, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(data.m_Intensity, 1.0f);
    EXPECT_EQ(data.m_Range, 10.0f);
    EXPECT_EQ(data.m_SpotAngle, 30.0f);
    EXPECT_EQ(data.m_CullingMask, 0xFFFFFFFFu);
    EXPECT_EQ(data.m_Shadows.m_Type, kShadowsNone);
    // Validation also falls back to 4 when it does not accept a stored mode, as the next test
    // shows with 3 and 8.
    EXPECT_EQ(data.m_Lightmapping, 4);
    EXPECT_EQ(light.GetBounceIntensity(), 1.0f);
    EXPECT_EQ(data.m_OwnerInstanceID, light.GetInstanceID());
    // 0 and -1 stand for "no entry". The recording fake hands out halo ids from 1 but flare
    // handles from 0, so 0 is a real flare handle and cannot mean none.
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    EXPECT_EQ(data.m_VertexLight.m_QuadAtten, 0.25f); // 25 / range²
}

// Each case writes straight into the record, which leaves CheckConsistency as the step that has to
// correct the value, and then reads one field back.
TEST_F(LightingTest, ValidationClampsEveryFieldAndTakesNaNAsTheLowEnd)
{
    Light& light = MakeLight("Lamp");
    struct Case
    {
        const char* name;
        std::function<void(SharedLightData&)> set;
        // Returns float for integer fields too, so one table and one comparison serve the type,
        // the mode and the real-valued fields.
        std::function<float(const SharedLightData&)> get;
        float expected;
    };
    auto spotAngle = [](const SharedLightData& d) { return d.m_SpotAngle; };
    auto mode = [](const SharedLightData& d) { return float(d.m_Lightmapping); };
    auto range = [](const SharedLightData& d) { return d.m_Range; };
    auto nearPlane = [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane; };
    auto bias = [](const SharedLightData& d) { return d.m_Shadows.m_Bias; };
    // Two kinds of correction are covered. Most fields go to the nearest bound, as type -1 becomes
    // 0 and type 7 becomes 3, while a mode that is not accepted is replaced by 4 wherever it lies.
    const Case cases[] = {
        {"spot angle 0", [](SharedLightData& d) { d.m_SpotAngle = 0.0f; }, spotAngle, 1.0f},
        {"spot angle 180", [](SharedLightData& d) { d.m_SpotAngle = 180.0f; }, spotAngle, 179.0f},
        {"spot angle NaN", [](SharedLightData& d) { d.m_SpotAngle = kNaN; }, spotAngle, 1.0f},
        {"lightmapping 3", [](SharedLightData& d) { d.m_Lightmapping = 3; }, mode, 4.0f},
        {"lightmapping 8", [](SharedLightData& d) { d.m_Lightmapping = 8; }, mode, 4.0f},
        {"lightmapping 1", [](SharedLightData& d) { d.m_Lightmapping = 1; }, mode, 1.0f},
        {"lightmapping 2", [](SharedLightData& d) { d.m_Lightmapping = 2; }, mode, 2.0f},
        {"range -1", [](SharedLightData& d) { d.m_Range = -1.0f; }, range, 0.0f},
        {"range NaN", [](SharedLightData& d) { d.m_Range = kNaN; }, range, 0.0f},
        {"cookie size NaN", [](SharedLightData& d) { d.m_CookieSize = kNaN; },
         [](const SharedLightData& d) { return d.m_CookieSize; }, 0.0f},
        {"type -1", [](SharedLightData& d) { d.m_Type = -1; }, [](const SharedLightData& d) { return float(d.m_Type); },
         0.0f},
        {"type 7", [](SharedLightData& d) { d.m_Type = 7; }, [](const SharedLightData& d) { return float(d.m_Type); },
         3.0f},
        {"bias 20", [](SharedLightData& d) { d.m_Shadows.m_Bias = 20.0f; }, bias, 10.0f},
        {"bias NaN", [](SharedLightData& d) { d.m_Shadows.m_Bias = kNaN; }, bias, 0.0f},
        {"normal bias 5", [](SharedLightData& d) { d.m_Shadows.m_NormalBias = 5.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NormalBias; }, 3.0f},
        {"near plane 0.01 at range 5",
         [](SharedLightData& d) {
             // The near plane's lower bound depends on the range, so both are set together. It is
             // 1% of the range but at most 0.1, which gives 0.05 here.
             d.m_Range = 5.0f;
             d.m_Shadows.m_NearPlane = 0.01f;
         },
         nearPlane, 0.05f},
        {"near plane 0.01 at range 50",
         [](SharedLightData& d) {
             // 1% of 50 would be 0.5, so the cap of 0.1 decides. At the default range of 10 both
             // rules give 0.1, the value the NaN case expects.
             d.m_Range = 50.0f;
             d.m_Shadows.m_NearPlane = 0.01f;
         },
         nearPlane, 0.1f},
        {"near plane 20", [](SharedLightData& d) { d.m_Shadows.m_NearPlane = 20.0f; }, nearPlane, 10.0f},
        {"near plane NaN", [](SharedLightData& d) { d.m_Shadows.m_NearPlane = kNaN; }, nearPlane, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The light is shared by the cases. Without the reset a leftover, such as the range of 50,
        // would feed into the bounds of the next one.
        light.ResetToDefaults();
        c.set(light.GetWritableLightData());
        light.CheckConsistency();
        // A NaN that survived validation fails here as well, because it compares equal to nothing.
        EXPECT_FLOAT_EQ(c.get(light.GetLightData()), c.expected);
    }
}

// The setter clamps by itself: no CheckConsistency call comes between setting and reading.
TEST_F(LightingTest, IntensityIsClampedToZeroToEight)
{
    Light& light = MakeLight("Lamp");
    const float cases[][2] = {{9.0f, 8.0f}, {-1.0f, 0.0f}, {kNaN, 0.0f}, {3.5f, 3.5f}};
    for (const auto& c : cases)
    {
        light.SetIntensity(c[0]);
        EXPECT_EQ(light.GetIntensity(), c[1]) << c[0];
    }
}

TEST_F(LightingTest, LinearColourFollowsIntensityThroughTheGammaCurve)
{
    Light& light = MakeLight("Lamp");
    light.SetColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    // The intensity scales the colour before the curve is applied. 0.5 x 1 goes through the sRGB
    // curve to 0.214, 0.5 x 2 gives 1, which maps to itself, and 0.5 x 4 gives 2, where a plain
    // power of 2.2 takes over.
    const float cases[][2] = {{1.0f, 0.2140411f}, {2.0f, 1.0f}, {4.0f, std::pow(2.0f, 2.2f)}};
    for (const auto& c : cases)
    {
        light.SetIntensity(c[0]);
        // Fetched again after each edit, because a setter may move the light to another record and
        // leave an older pointer behind.
        const float* linear = light.GetLightData().m_FinalColor;
        EXPECT_NEAR(linear[0], c[1], 1e-5f) << c[0];
        EXPECT_EQ(linear[3], 0.5f * c[0]); // alpha is not converted
    }
}

TEST_F(LightingTest, SpotTermsAndTheVertexRecordFollowTheConeAndTransform)
{
    // Rotated to face +x: the spot direction is the light's forward axis.
    const Quaternionf faceX(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    // The quaternion is a quarter turn about y, which takes +z to +x.
    Light& light = MakeLight("Spot", Vector3f(1.0f, 2.0f, 3.0f), faceX);
    light.SetType(kLightSpot);
    light.SetSpotAngle(60.0f);
    light.SetRange(5.0f);
    // The reference stays good across the setters below only because the light alone holds the
    // record and edits it in place. With a second holder the next edit would go to a copy and this
    // would show old values.
    const SharedLightData& data = light.GetLightData();
    // Both terms use half the cone angle: cot 30° = 1.732 and 1 / cos 30° = 1.155.
    EXPECT_NEAR(data.m_CotanHalfSpotAngle, 1.7320508f, 1e-5f);
    EXPECT_NEAR(data.m_InvCosHalfSpotAngle, 1.1547005f, 1e-5f);
    const VertexLightParams& vertex = data.m_VertexLight;
    EXPECT_EQ(vertex.m_Type, kLightSpot);
    EXPECT_EQ(vertex.m_Position, Vector4f(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_NEAR(vertex.m_SpotDirection.x, 1.0f, 1e-5f);
    EXPECT_EQ(vertex.m_SpotDirection.w, 0.0f);
    EXPECT_EQ(vertex.m_SpotAngle, 60.0f);
    EXPECT_EQ(vertex.m_QuadAtten, 1.0f); // 25 / 5²

    light.SetType(kLightDirectional);
    // A directional light has no place, so the position carries the forward axis with w = 0
    // instead of a point with w = 1. The spot angle of -1 says there is no cone.
    EXPECT_NEAR(data.m_VertexLight.m_Position.x, 1.0f, 1e-5f);
    EXPECT_EQ(data.m_VertexLight.m_Position.w, 0.0f);
    EXPECT_EQ(data.m_VertexLight.m_SpotAngle, -1.0f);

    // An unknown type keeps the previous geometry and says so.
    LogCapture log;
    // SetType does not clamp as validation does. The 9 is stored and copied to the vertex record,
    // while the -1 left by the directional type shows that the rest was not rebuilt.
    light.SetType(9);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Unsupported light type");
    EXPECT_EQ(data.m_VertexLight.m_Type, 9);
    EXPECT_EQ(data.m_VertexLight.m_SpotAngle, -1.0f);
}

TEST_F(LightingTest, AnEditWhileTheRenderSideHoldsTheRecordMakesAPrivateCopy)
{
    Light& light = MakeLight("Lamp");
    SharedLightData* held = light.GetSharedLightDataPtr();
    // Raises the count to two, the light's own reference and this one, which is what makes the
    // next edit copy.
    held->AddRef();

    light.SetIntensity(3.0f);

    // The light has given up its reference to the old record and owns the new one alone, so both
    // counts are one and the holder still sees intensity 1.
    EXPECT_NE(light.GetSharedLightDataPtr(), held);
    EXPECT_EQ(light.GetLightData().GetRefCount(), 1);
    EXPECT_EQ(light.GetIntensity(), 3.0f);
    EXPECT_EQ(held->m_Intensity, 1.0f);
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release(kMemVertexData);

    // Nobody else holds the new record: edits go in place.
    SharedLightData* own = light.GetSharedLightDataPtr();
    light.SetRange(4.0f);
    EXPECT_EQ(light.GetSharedLightDataPtr(), own);
}

TEST_F(LightingTest, CookiesThatDoNotFitTheLightAreDropped)
{
    struct Case
    {
        const char* name;
        int32_t type;
        TextureDimension dimension;
        int32_t width, height;
        bool kept;
        bool logged;
    };
    // A spot light needs a square 2D texture and a point light a cube. Only the spot light that is
    // not square is reported; a wrong dimension is dropped silently.
    const Case cases[] = {
        {"spot 128 x 64", kLightSpot, kTexDim2D, 128, 64, false, true},
        {"spot 64 x 64", kLightSpot, kTexDim2D, 64, 64, true, false},
        {"directional cube", kLightDirectional, kTexDimCube, 64, 64, false, false},
        {"point 2D", kLightPoint, kTexDim2D, 64, 64, false, false},
        {"point cube", kLightPoint, kTexDimCube, 64, 64, true, false},
    };
    Light& light = MakeLight("Lamp");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestCookie& cookie = MakeCookie(c.dimension, c.width, c.height);
        // Type and cookie are overwritten in each round, so the shared light needs no reset
        // between cases.
        SharedLightData& data = light.GetWritableLightData();
        data.m_Type = c.type;
        data.m_Cookie = &cookie;
        LogCapture log;
        light.CheckConsistency();
        light.RefreshDerivedData();
        // Instance ID 0 is the empty reference, so a dropped cookie must leave both the reference
        // and the flag cleared.
        EXPECT_EQ(light.GetLightData().m_Cookie.GetInstanceID(), c.kept ? cookie.GetInstanceID() : 0);
        EXPECT_EQ(light.GetLightData().m_HasCookie, c.kept ? 1 : 0);
        if (c.logged)
        {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].m_Message, "Spotlight cookies must be square (width and height must be equal)");
            // The message is tied to the light, not to the cookie texture.
            EXPECT_EQ(log.Entries()[0].m_InstanceID, light.GetInstanceID());
        }
        else
            EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(LightingTest, TheLightListKeepsEnabledLightsInTheOrderOfEnabling)
{
    LightManager& manager = GetLightManager();
    Light& a = MakeLight("A");
    Light& b = MakeLight("B");
    Light& c = MakeLight("C");
    // Walks the list from the first light until GetNext returns null and joins the object names,
    // so one string shows both membership and order.
    auto order = [&manager]
    {
        std::string names;
        for (Light* light = manager.GetFirst(); light != nullptr; light = manager.GetNext(*light))
            names += light->GetGameObject().GetName();
        return names;
    };
    EXPECT_EQ(order(), "ABC");
    a.SetEnabled(false);
    EXPECT_EQ(order(), "BC");
    // Enabling appends at the end and does not restore the old place: ABC becomes BC, then BCA.
    a.SetEnabled(true);
    EXPECT_EQ(order(), "BCA");
    // Deactivating the game object takes the light off the list just as disabling the component
    // does.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(order(), "CA");
    (void)c;
}

TEST_F(LightingTest, DisablingALightRemovesItsHaloAndFlareAndEnablingMakesNewOnes)
{
    Light& light = MakeLight("Lamp");
    // Any live object stands for the flare asset.
    TestCookie& flare = MakeCookie(kTexDim2D, 4, 4);
    light.GetWritableLightData().m_Flare.SetInstanceID(flare.GetInstanceID());
    light.SetDrawHalo(true);
    // The flare was written into the record without a setter; once this has run, both entries must
    // exist.
    light.RefreshDerivedData();
    ASSERT_EQ(m_Entries.m_Halos, std::vector<int32_t>{1});
    ASSERT_EQ(m_Entries.m_Flares, std::vector<int32_t>{0});

    light.SetEnabled(false);
    EXPECT_TRUE(m_Entries.m_Halos.empty());
    EXPECT_TRUE(m_Entries.m_Flares.empty());
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_EQ(light.GetFlareHandle(), -1);

    light.SetEnabled(true);
    // The fake does not hand out an id twice, so 2 and 1 prove that new entries were made and the
    // old ones were not kept.
    EXPECT_EQ(m_Entries.m_Halos, std::vector<int32_t>{2});
    EXPECT_EQ(m_Entries.m_Flares, std::vector<int32_t>{1});

    // Turning the halo off removes only its entry.
    light.SetDrawHalo(false);
    EXPECT_TRUE(m_Entries.m_Halos.empty());
    // The handle is still 1, so the flare was left alone and not removed and added again.
    EXPECT_EQ(m_Entries.m_Flares, std::vector<int32_t>{1});
}
} // namespace
} // namespace Nuvra::Testing
