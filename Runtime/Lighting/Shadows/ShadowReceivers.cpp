/*
 * Decides whether shadows can be drawn, picks the shader keywords that receivers use, and writes
 * cascade values into the built-in shader tables. ApplyShadowKeywords chooses the sampling variant
 * for a light, while LoadCascadeReceiverParams alone turns on the single-cascade keyword;
 * ApplyShadowsOffKeyword clears what both have set. ComputeShadowFadeCentre supplies the fade that
 * ComputeShadowFadeParams turns into numbers. The functions keep no state of their own: results go
 * to the caller's values and keyword set.
 */
#include "Runtime/Lighting/Shadows/ShadowReceivers.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// The built-in keyword indices of the shadow switches.
enum ShadowKeyword : int
{
    kShadowsOff = 5,
    kShadowsDepth = 6,
    kShadowsScreen = 7,
    kShadowsCube = 8,
    kShadowsSoftKeyword = 9,
    kShadowsSplitSpheres = 10,
    kShadowsNative = 11,
    kShadowsSingleCascade = 12,
};

void Set(ShaderKeywordSet& keywords, int keyword, bool on)
{
    if (on)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
}

// Length of the upper three entries of column 0: how far shadow space moves per world unit along
// x, so a cascade covering more ground gives a smaller value.
float ColumnLength(const Matrix4x4f& m)
{
    return std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
}
} // namespace

void SetBuiltinShadowVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value)
{
    if (const int index = FindBuiltinVector(name); index >= 0)
        values.m_Vectors[index] = value;
}

bool DeviceCanRenderShadows(const GraphicsCaps& caps)
{
    return caps.hasRenderTextures && caps.hasShadowComparison && caps.hasRenderToCubemap && caps.maxMRTs >= 1;
}

bool ShadowsAllowed(bool requireDistance, const GraphicsCaps& caps, const QualitySetting& quality)
{
    if (!DeviceCanRenderShadows(caps) || quality.shadows == 0)
        return false;
    return !requireDistance || quality.shadowDistance > 0.0f;
}

bool SoftShadowsAllowed(const QualitySetting& quality)
{
    return quality.shadows == 2 && quality.shadowDistance > 0.0f;
}

void ApplyShadowKeywords(ShaderKeywordSet& keywords, const ShadowKeywordInput& in)
{
    Set(keywords, kShadowsOff, false);
    Set(keywords, kShadowsNative, false);
    Set(keywords, kShadowsSoftKeyword, in.shadowType == kShadowsSoft && in.softAllowed);
    Set(keywords, kShadowsSplitSpheres,
        in.lightType == kLightDirectional && in.shadowType != kShadowsNone && in.stableFit);
    for (int keyword : {kShadowsDepth, kShadowsScreen, kShadowsCube})
        Set(keywords, keyword, false);
    // Screen space is tested first, so it wins even for a point light, and exactly one of the
    // three keywords ends up on. Native stays off for cubes because it was cleared above.
    if (in.screenSpace)
    {
        Set(keywords, kShadowsScreen, true);
        Set(keywords, kShadowsNative, in.nativeShadowMaps && !in.useScreenSpaceShadows);
    }
    else if (in.lightType == kLightPoint)
        Set(keywords, kShadowsCube, true);
    else
    {
        Set(keywords, kShadowsDepth, true);
        Set(keywords, kShadowsNative, in.nativeShadowMaps);
    }
}

void ApplyShadowsOffKeyword(ShaderKeywordSet& keywords)
{
    // Relies on the enum values running without gaps from kShadowsOff to kShadowsSingleCascade; a
    // keyword added outside that range would stay set.
    for (int keyword = kShadowsOff; keyword <= kShadowsSingleCascade; ++keyword)
        Set(keywords, keyword, false);
    Set(keywords, kShadowsOff, true);
}

ShadowFade ComputeShadowFadeCentre(const Vector3f& cameraPosition, float shadowDistance, bool stableFit,
                                   const Vector3f& sphereCentre, float sphereRadius)
{
    ShadowFade fade;
    fade.distance = shadowDistance;
    fade.centre = stableFit ? sphereCentre : cameraPosition;
    fade.type = stableFit ? 1.0f : 0.0f;
    fade.radius = stableFit ? sphereRadius : shadowDistance;
    return fade;
}

Vector4f ComputeShadowFadeParams(float strength, float farPlane, const ShadowFade& fade)
{
    const float first = 1.0f - strength;
    // The negated comparisons also catch values that are not numbers. With scale 0 and bias 1 the
    // fade term is 1 at any finite distance.
    if (!(fade.radius > 0.0f) || !(fade.distance > 0.0f))
        return Vector4f(first, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    // The fade is one fifth of the shadow distance wide and ends at the radius. With radius 60 and
    // distance 100, start is 40, scale 0.05 and bias -2, so d * scale + bias runs from 0 at 40 to
    // 1 at 60.
    const float start = fade.radius - 0.2f * fade.distance;
    const float scale = 1.0f / (fade.radius - start);
    return Vector4f(first, farPlane / fade.distance, scale, -start * scale);
}

void LoadCascadeReceiverParams(BuiltinShaderParamValues& values, ShaderKeywordSet& keywords,
                               const Matrix4x4f worldToShadow[4], int32_t cascadeCount, const float splits[5],
                               const Vector4f spheres[4])
{
    static const char* const kMatrices[4] = {"_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3"};
    // All four slots are read whatever cascadeCount says, so the caller must fill the unused ones
    // too.
    for (int i = 0; i < 4; ++i)
        if (const int index = FindBuiltinMatrix(kMatrices[i]); index >= 0)
            values.m_Matrices[index] = worldToShadow[i];
    // Slice i lies between splits[i] and splits[i + 1], so five edges give four near and four far
    // values.
    SetBuiltinShadowVector(values, "_LightSplitsNear", Vector4f(splits[0], splits[1], splits[2], splits[3]));
    SetBuiltinShadowVector(values, "_LightSplitsFar", Vector4f(splits[1], splits[2], splits[3], splits[4]));
    static const char* const kSpheres[4] = {"nuvra_ShadowSplitSpheres0", "nuvra_ShadowSplitSpheres1",
                                            "nuvra_ShadowSplitSpheres2", "nuvra_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinShadowVector(values, kSpheres[i], spheres[i]);
    SetBuiltinShadowVector(values, "nuvra_ShadowSplitSqRadii", Vector4f(spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w));
    // The small addend keeps the ratio finite for zero matrices, which then give 1. Column lengths
    // of 0.1 and 0.05 give cascade 1 a scale of about 2.
    const float first = ColumnLength(worldToShadow[0]) + 1e-6f;
    const auto scale = [&](int i) { return first / (ColumnLength(worldToShadow[i]) + 1e-6f); };
    const Vector4f scales(1.0f, scale(1), scale(2), scale(3));
    SetBuiltinShadowVector(values, "nuvra_ShadowCascadeScales", scales);
    Set(keywords, kShadowsSingleCascade, cascadeCount < 2);
}
} // namespace Nuvra
