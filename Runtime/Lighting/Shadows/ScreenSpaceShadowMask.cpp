/*
 * Draws one full-screen quad with the collect shader to gather a directional light's shadow map
 * into a screen-sized mask. BuildScreenSpaceShadowMask sets the keywords for reading the map
 * itself, takes a temporary target, draws with the sub-shader picked by SelectCollectSubShader,
 * then switches the keywords to the form receivers of the mask need. The order matters, since the
 * same keyword set serves both steps. The material slot is shared by all calls.
 */
#include "Runtime/Lighting/Shadows/ScreenSpaceShadowMask.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/Shadows/ShadowReceivers.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kCollectMaterialHideFlags = 61;
constexpr int32_t kFormatARGB32 = 0;

int32_t s_CollectMaterial = 0;

int32_t ShadowMapTextureId()
{
    // Looked up on the first call only and reused afterwards.
    static const int32_t id = GetShaderPropertyId("_ShadowMapTexture");
    return id;
}
} // namespace

int32_t SelectCollectSubShader(const Material& material, int32_t shadowType, bool softAvailable,
                               int32_t shaderLevel)
{
    const Shader* shader = material.GetShader();
    if (shader == nullptr || shadowType != kShadowsSoft || !softAvailable || shaderLevel < 30)
        return 0;
    const int found = shader->FindSubShaderWithTag(GetShaderTagId("ShadowmapFilter"), GetShaderTagId("PCF_5x5"));
    // Index 0 and any negative result both end as the default sub-shader.
    return found > 0 ? found : 0;
}

RenderTexture* BuildScreenSpaceShadowMask(const Camera& camera, RenderTexture* shadowMap, ShaderKeywordSet& keywords,
                                          const ScreenSpaceShadowMaskInput& input)
{
    Material* material =
        GetCachedShaderMaterial(s_CollectMaterial, "Hidden/Internal-PrePassCollectShadows", kCollectMaterialHideFlags);
    if (material == nullptr)
        return nullptr;
    // The two false values turn off the screen-space and soft choices while collecting, because
    // this pass reads the cascades and not a mask. It comes after the null check, so a missing
    // material leaves the keywords untouched.
    ApplyShadowKeywords(keywords, {kLightDirectional, input.shadowType, false, false, input.stableFit,
                                   input.nativeShadowMaps, true});

    GfxDevice& device = GetGfxDevice();
    const Rectf rect = camera.GetPixelRect();
    // Rounds to the nearest pixel, 1279.6 to 1280, and keeps at least one so that a tiny viewport
    // still asks for a valid size.
    const int32_t width = std::max(1, static_cast<int32_t>(std::lround(rect.width)));
    const int32_t height = std::max(1, static_cast<int32_t>(std::lround(rect.height)));
    RenderTexture* mask = RenderTextureTempPool::GetTempBuffer(width, height, 0, kFormatARGB32, 0, 0, 1);
    if (mask != nullptr)
    {
        mask->SetName("Screenspace ShadowMap");
        // A pooled buffer may not be created yet; if creation fails it goes straight back, and the
        // null pointer stops it from being used or released again.
        if (!mask->IsCreated() && !mask->Create())
        {
            RenderTextureTempPool::ReleaseTempBuffer(mask);
            mask = nullptr;
        }
    }
    if (mask != nullptr)
        RenderTexture::SetActive(mask, 0, -1, kRTSetActiveClearColor);
    device.Clear(kGfxClearColor, ColorRGBA(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);

    {
        DeviceMatricesScope keep(device);
        SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
        material->SetTexture(ShadowMapTextureId(), shadowMap);
        // One texel in texture coordinates, 1/2048 for a 2048 map; an unset size gives 0 instead
        // of a division by zero.
        material->SetColor(GetShaderPropertyId("nuvra_ShadowMapTexel"),
                           ColorRGBA(input.mapWidth > 0 ? 1.0f / float(input.mapWidth) : 0.0f,
                                     input.mapHeight > 0 ? 1.0f / float(input.mapHeight) : 0.0f, 0.0f, 0.0f));
        const int32_t subShader = SelectCollectSubShader(*material, input.shadowType, input.softAvailable,
                                                         input.shaderLevel);
        // The texture and texel size are set before the pass is bound. If no pass comes back the
        // quad is skipped and the mask keeps its clear colour.
        if (material->SetPass(0, GlobalShaderState::Get(), subShader) != nullptr)
        {
            // Each corner carries the view-space point on the far plane behind
            // it (the view looking down +Z), which the shader scales by depth.
            Matrix4x4f flip;
            // Applied after the world-to-camera matrix, it only negates view z: with the far plane
            // at 100 the centre ray is (0, 0, 100), not (0, 0, -100).
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            const Matrix4x4f view = flip * camera.GetWorldToCameraMatrix();
            const float far = camera.GetProjectionFar();
            device.ImmediateBegin(static_cast<int32_t>(kPrimitiveQuads), nullptr);
            constexpr float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
            for (const auto& corner : kCorners)
            {
                // Must not be normalized, as its length carries the distance: for far 100, a ray
                // of (40, 30, 100) at a quarter of the depth gives the point (10, 7.5, 25).
                const Vector3f ray = view.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], far)));
                device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
                device.ImmediateNormal(ray.x, ray.y, ray.z);
                // Corners run from 0 to 1, and z 0.1 lies inside the -1 to 100 range given to the
                // projection.
                device.ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device.ImmediateEnd();
        }
    }
    // The map itself stays with the camera's cache until the render ends.
    ApplyShadowKeywords(keywords, {kLightDirectional, input.shadowType, true, input.softAvailable, input.stableFit,
                                   input.nativeShadowMaps, true});
    // Null if the pool had no buffer or creating it failed; the keywords have been switched in
    // that case too.
    return mask;
}
} // namespace Nuvra
