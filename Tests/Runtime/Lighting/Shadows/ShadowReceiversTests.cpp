// What shadow receivers read: the availability rules, the shadow keywords
// per light and device, the fade towards the shadow distance and the
// cascade values in the device's built-in parameters.

#include "Runtime/Lighting/Shadows/ShadowReceivers.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Nuvra::Testing
{
namespace
{
std::string Keywords(const ShaderKeywordSet& set)
{
    std::string names;
    for (const char* name : {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
                             "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "SHADOWS_SINGLE_CASCADE"})
        if (set.IsEnabled(ShaderKeywordMap::Create(name)))
            names += names.empty() ? name : std::string(" ") + name;
    return names;
}

TEST(ShadowReceivers, AvailabilityFollowsDeviceAndQuality)
{
    GraphicsCaps caps;
    caps.hasRenderTextures = true;
    caps.hasShadowComparison = true;
    caps.hasRenderToCubemap = true;
    caps.maxMRTs = 1;
    QualitySetting quality;
    quality.shadows = 2;
    quality.shadowDistance = 40.0f;
    EXPECT_TRUE(ShadowsAllowed(true, caps, quality));
    EXPECT_TRUE(SoftShadowsAllowed(quality));

    // Hard shadows only: no soft ones.
    quality.shadows = 1;
    EXPECT_TRUE(ShadowsAllowed(true, caps, quality));
    EXPECT_FALSE(SoftShadowsAllowed(quality));
    // No distance: allowed only when the distance does not matter.
    quality.shadowDistance = 0.0f;
    EXPECT_FALSE(ShadowsAllowed(true, caps, quality));
    EXPECT_TRUE(ShadowsAllowed(false, caps, quality));
    quality.shadowDistance = 40.0f;
    quality.shadows = 0;
    EXPECT_FALSE(ShadowsAllowed(false, caps, quality));
    // A device without comparison sampling draws none.
    quality.shadows = 2;
    caps.hasShadowComparison = false;
    EXPECT_FALSE(ShadowsAllowed(true, caps, quality));
}

TEST(ShadowReceivers, KeywordsPerLightTypeAndDevice)
{
    const struct
    {
        ShadowKeywordInput m_In;
        const char* m_Expected;
    } cases[] = {
        {{kLightDirectional, kShadowsSoft, false, true, true, true, false},
         "SHADOWS_DEPTH SHADOWS_SOFT SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE"},
        {{kLightDirectional, kShadowsSoft, false, false, false, false, false}, "SHADOWS_DEPTH"},
        {{kLightSpot, kShadowsHard, false, true, true, true, false}, "SHADOWS_DEPTH SHADOWS_NATIVE"},
        // Point lights sample a cube, never the native map.
        {{kLightPoint, kShadowsSoft, false, true, true, true, false}, "SHADOWS_CUBE SHADOWS_SOFT"},
        // Screen-space receivers; native only when they sample the map itself.
        {{kLightDirectional, kShadowsHard, true, true, true, true, false},
         "SHADOWS_SCREEN SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE"},
        {{kLightDirectional, kShadowsHard, true, true, true, true, true}, "SHADOWS_SCREEN SHADOWS_SPLIT_SPHERES"},
    };
    for (const auto& c : cases)
    {
        ShaderKeywordSet set;
        ApplyShadowsOffKeyword(set);
        set.Enable(ShaderKeywordMap::Create("SHADOWS_CUBE"));
        ApplyShadowKeywords(set, c.m_In);
        EXPECT_EQ(Keywords(set), c.m_Expected) << c.m_In.lightType << " " << c.m_In.shadowType;
    }
    ShaderKeywordSet set;
    ApplyShadowKeywords(set, cases[0].m_In);
    ApplyShadowsOffKeyword(set);
    EXPECT_EQ(Keywords(set), "SHADOWS_OFF");
}

TEST(ShadowReceivers, FadeParameters)
{
    // Close fit around the camera: the fade runs over the last fifth of
    // the distance; the second value is far over distance.
    const ShadowFade close = ComputeShadowFadeCentre(Vector3f(1, 2, 3), 50.0f, false, Vector3f(9, 9, 9), 7.0f);
    EXPECT_EQ(close.centre, Vector3f(1, 2, 3));
    EXPECT_EQ(close.type, 0.0f);
    const Vector4f params = ComputeShadowFadeParams(0.75f, 100.0f, close);
    EXPECT_FLOAT_EQ(params.x, 0.25f);
    EXPECT_FLOAT_EQ(params.y, 2.0f);
    EXPECT_FLOAT_EQ(40.0f * params.z + params.w, 0.0f);
    EXPECT_FLOAT_EQ(50.0f * params.z + params.w, 1.0f);

    // A camera whose far plane is nearer than the quality distance: its
    // shadow distance is the far plane, and the fade ends there.
    const ShadowFade nearFar = ComputeShadowFadeCentre(Vector3f(), 20.0f, false, Vector3f(), 0.0f);
    const Vector4f nearParams = ComputeShadowFadeParams(1.0f, 20.0f, nearFar);
    EXPECT_FLOAT_EQ(nearParams.y, 1.0f);
    EXPECT_FLOAT_EQ(20.0f * nearParams.z + nearParams.w, 1.0f);

    // Stable fit: the sphere's centre and radius, type 1.
    const ShadowFade stable = ComputeShadowFadeCentre(Vector3f(), 50.0f, true, Vector3f(0, 0, 10), 30.0f);
    EXPECT_EQ(stable.centre, Vector3f(0, 0, 10));
    EXPECT_EQ(stable.type, 1.0f);
    const Vector4f stableParams = ComputeShadowFadeParams(1.0f, 100.0f, stable);
    EXPECT_FLOAT_EQ(30.0f * stableParams.z + stableParams.w, 1.0f);

    // Radius 0: (strength term, +infinity, 0, 1).
    const Vector4f none = ComputeShadowFadeParams(0.5f, 100.0f, ComputeShadowFadeCentre(Vector3f(), 50.0f, true,
                                                                                       Vector3f(), 0.0f));
    EXPECT_FLOAT_EQ(none.x, 0.5f);
    EXPECT_TRUE(std::isinf(none.y) && none.y > 0.0f);
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
}

TEST(ShadowReceivers, CascadeValuesAndTheSingleCascadeKeyword)
{
    BuiltinShaderParamValues values;
    ShaderKeywordSet keywords;
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
    {
        matrices[i].SetIdentity();
        matrices[i].Get(0, 0) = 1.0f / float(1 << i);
    }
    const float splits[5] = {0.3f, 5.0f, 10.0f, 20.0f, 40.0f};
    const Vector4f spheres[4] = {{0, 0, 1, 4}, {0, 0, 2, 9}, {0, 0, 3, 16}, {0, 0, 4, 25}};
    const int single = ShaderKeywordMap::Create("SHADOWS_SINGLE_CASCADE");

    LoadCascadeReceiverParams(values, keywords, matrices, 4, splits, spheres);
    EXPECT_FALSE(keywords.IsEnabled(single));
    EXPECT_EQ(values.m_Matrices[FindBuiltinMatrix("_World2Shadow2")].Get(0, 0), 0.25f);
    const Vector4f nearSplits = values.m_Vectors[FindBuiltinVector("_LightSplitsNear")];
    const Vector4f farSplits = values.m_Vectors[FindBuiltinVector("_LightSplitsFar")];
    EXPECT_EQ(nearSplits.x, 0.3f);
    EXPECT_EQ(nearSplits.w, 20.0f);
    EXPECT_EQ(farSplits.x, 5.0f);
    EXPECT_EQ(farSplits.w, 40.0f);
    const Vector4f radii = values.m_Vectors[FindBuiltinVector("nuvra_ShadowSplitSqRadii")];
    EXPECT_EQ(radii.x, 4.0f);
    EXPECT_EQ(radii.w, 25.0f);
    // Scales: the first cascade's texel size over each cascade's.
    const Vector4f scales = values.m_Vectors[FindBuiltinVector("nuvra_ShadowCascadeScales")];
    EXPECT_FLOAT_EQ(scales.x, 1.0f);
    EXPECT_NEAR(scales.y, 2.0f, 1e-5f);
    EXPECT_NEAR(scales.w, 8.0f, 1e-4f);

    LoadCascadeReceiverParams(values, keywords, matrices, 1, splits, spheres);
    EXPECT_TRUE(keywords.IsEnabled(single));
    LoadCascadeReceiverParams(values, keywords, matrices, 2, splits, spheres);
    EXPECT_FALSE(keywords.IsEnabled(single));
}
} // namespace
} // namespace Nuvra::Testing
