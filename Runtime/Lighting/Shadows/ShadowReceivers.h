#pragma once
// What the objects receiving a light's shadow read: whether shadows (and
// soft ones) are available at all, the shadow keywords of the pass, the
// fade towards the shadow distance, and each cascade's matrix, split and
// sphere in the device's built-in values.
//
//   ApplyShadowKeywords(keywords, {kLightDirectional, kShadowsSoft, false, soft, stableFit, native, false});
//   LoadCascadeReceiverParams(values, keywords, job.m_WorldToShadow, job.m_CascadeCount, splits, spheres);
//   values.m_Vectors[shadowData] = ComputeShadowFadeParams(strength, farPlane, fade);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Lighting/LightTypes.h"

namespace Nuvra
{
class ShaderKeywordSet;
struct BuiltinShaderParamValues;
struct GraphicsCaps;
struct QualitySetting;

// Writes a built-in vector by name (nothing for a name the table lacks).
void SetBuiltinShadowVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value);

bool DeviceCanRenderShadows(const GraphicsCaps& caps);
bool ShadowsAllowed(bool requireDistance, const GraphicsCaps& caps, const QualitySetting& quality);
bool SoftShadowsAllowed(const QualitySetting& quality);

struct ShadowKeywordInput
{
    int32_t lightType = kLightDirectional;
    int32_t shadowType = kShadowsNone;
    bool screenSpace = false;
    bool softAllowed = false;
    bool stableFit = true; // the quality level's shadow projection is 1
    bool nativeShadowMaps = false;
    bool useScreenSpaceShadows = false; // the graphics settings' switch
};

void ApplyShadowKeywords(ShaderKeywordSet& keywords, const ShadowKeywordInput& in);
// Clears every shadow keyword and sets "SHADOWS_OFF".
void ApplyShadowsOffKeyword(ShaderKeywordSet& keywords);

struct ShadowFade
{
    Vector3f centre;
    float type = 0.0f; // 1 under stable fit
    float distance = 0.0f;
    float radius = 0.0f;
};

// The camera position, or the stable-fit sphere's centre and radius.
ShadowFade ComputeShadowFadeCentre(const Vector3f& cameraPosition, float shadowDistance, bool stableFit,
                                   const Vector3f& sphereCentre, float sphereRadius);
// (1 - strength, far / distance, fade scale, fade bias); a radius at or
// below 0 gives (1 - strength, +infinity, 0, 1).
Vector4f ComputeShadowFadeParams(float strength, float farPlane, const ShadowFade& fade);

// The cascades' matrices (slot 0 included), split distances and spheres;
// "SHADOWS_SINGLE_CASCADE" with fewer than two cascades.
void LoadCascadeReceiverParams(BuiltinShaderParamValues& values, ShaderKeywordSet& keywords,
                               const Matrix4x4f worldToShadow[4], int32_t cascadeCount, const float splits[5],
                               const Vector4f spheres[4]);
} // namespace Nuvra
