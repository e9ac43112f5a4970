/*
 * Draws a camera's queued objects with lighting gathered on screen between two geometry passes.
 * The objects' base passes fill one normals buffer, the lights read it together with depth and
 * write a light buffer, and each object's final pass samples that buffer while drawing into the
 * camera target. The geometry passes share one draw order and the subshader index that the normals
 * pass resolved for each object, so they cannot run before it. Objects that cannot take this route
 * go to the fallback queue, and a setup failure returns false before any of these passes is drawn.
 */
#include "Runtime/Camera/RenderLoopDeferred.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/DeferredLights.h"
#include "Runtime/Camera/DeferredLoopShared.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int32_t kBuiltinLegacyDeferred = 2;
// The two failures have separate latches, so reporting one does not use up the other's message.
bool s_SaidNoTarget = false;
bool s_SaidNoDepth = false;
// 24-bit depth for the base pass drawn again where depth cannot be copied.
constexpr int32_t kBasePassDepthFormat = 2;

// Each object's final pass over the light buffer, straight into the
// camera target; objects without the legacy passes were handed back.
void RenderLegacyFinalPass(RenderLoop& loop, const dynamic_array<uint32_t>& order, RenderObjectQueue& objects,
                           RenderTexture& cameraTarget, Texture* lightBuffer, bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = loop.m_Camera;
    device.SetInvertedWinding(false);
    RenderTexture::SetActive(&cameraTarget, 0, -1, kRTSetActiveKeepViewport);
    camera.ClearNoSkybox(true);
    // A null buffer is replaced by the texture that means no light in the current encoding: black
    // for HDR, where light is stored directly, and white for LDR, where zero light is stored as
    // 2^-0 = 1. Swapping them would light LDR objects as if the buffer held strong light.
    Texture* light = lightBuffer;
    if (light == nullptr)
        light = hdr ? static_cast<Texture*>(GetBlackTexture()) : static_cast<Texture*>(GetWhiteTexture());
    GlobalShaderState& global = GlobalShaderState::Get();
    global.GetProperties().SetTextureWithScaleOffset(GetShaderPropertyId("_LightBuffer"), light, Vector2f(1, 1),
                                                     Vector2f(0, 0));
    camera.ExecuteCommandBuffers(kCameraEventBeforeFinalPass);
    device.SetViewMatrix(loop.m_WorldToCamera);

    BatchRenderer batch;
    LightmapScaleOffsetState lightmaps{batch};
    ResetLightmapScaleOffset(lightmaps);
    ShaderKeywordSet& keywords = global.m_Keywords;
    ForwardLighting& lighting = GetForwardLighting();
    // Per-object probe setup needs the cull results, because the node index below is worked out
    // from their array.
    const bool lit = lighting.IsActive() && loop.m_CullResults != nullptr;
    DrawStateKey current;
    bool haveKey = false;
    // The pass whose state is currently on the device. It is set back to null whenever something
    // that SetPass depends on may have changed, which forces the next draw to apply its pass
    // again.
    const Vornish::Pass* appliedPass = nullptr;
    ChannelAssigns channels;
    for (uint32_t index : order)
    {
        const RenderObjectData& object = objects[index];
        const Vornish::ParsedShader* parsed =
            object.m_Shader != nullptr ? object.m_Shader->GetParsedShader() : nullptr;
        if (parsed == nullptr)
            continue;
        // The mask strips the mirror bit stored beside the index. A result equal to the mask
        // itself means that no subshader was resolved, so it has to be tested before the index is
        // used.
        const int32_t subShader = object.m_SubShaderIndex & kNoSubShader;
        if (subShader == kNoSubShader || subShader >= parsed->GetSubShaderCount() ||
            parsed->m_GroupSubShader[kLegacyDeferredGroup] < 0)
            continue;
        const VisibleNode& node = *object.m_VisibleNode;
        const DrawStateKey key = MakeDrawStateKey(object);
        // Items already batched belong to the old state, so they are flushed before the LOD fade
        // or the mirroring changes. haveKey makes the first object take this branch, since current
        // holds no real key yet.
        if (!haveKey || DrawStateKeyDiffers(key, current))
        {
            batch.Flush();
            current = key;
            haveKey = true;
            appliedPass = nullptr;
            SetLODFadeState(device, keywords, key.m_LODFade);
            SetMirroredState(device, (object.m_SubShaderIndex & kSubShaderMirrorBit) != 0);
        }
        // A change of lightmap scale and offset also drops the applied pass, so SetPass runs again
        // with the new values.
        if (SetLightmapScaleOffset(lightmaps, *node.m_Renderer, object.m_LightmapIndices,
                                   object.m_StaticBatchIndex != 0))
            appliedPass = nullptr;
        // With lighting active, each object that gets here is flushed and set up on its own, so
        // runs of equal state share a SetPass only when lit is false.
        if (lit)
        {
            // The object's own ambient probe, as its forward base pass takes it.
            batch.Flush();
            appliedPass = nullptr;
            // The index is the distance from the start of the visible node array, so m_VisibleNode
            // must point into these same cull results. A node at data() + 7 gives 7.
            const int32_t nodeIndex = static_cast<int32_t>(&node - loop.m_CullResults->m_VisibleNodes.data());
            lighting.SetupBasePass(nodeIndex, kForwardObjectNoAddPass);
        }
        const Vornish::SubShader& sub = parsed->GetSubShader(subShader);
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            Vornish::Pass& p = sub.GetPass(pass);
            if (p.m_LightMode != Vornish::kLightModePrepassFinal)
                continue;
            // Consecutive objects with equal state and the same pass skip SetPass and reuse the
            // channels of the last vertex program. A subshader with two final passes alternates
            // between them and applies each one again.
            if (appliedPass != &p)
            {
                batch.Flush();
                appliedPass = nullptr;
                Vornish::SubProgram* vertex = object.m_Material->SetPass(pass, global, subShader);
                // When no program is available the pass is skipped and appliedPass stays null, so
                // the next object tries SetPass afresh instead of drawing with stale state.
                if (vertex == nullptr)
                    continue;
                appliedPass = &p;
                channels = ChannelsOf(*vertex);
            }
            batch.AddRenderer(*node.m_Renderer, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType),
                              object.m_SubMeshIndex, appliedPass, channels, kRenderItemNeverBatch);
        }
    }
    // The last run is still pending here. It must be drawn before the fade keywords are reset and
    // before the camera's after-final-pass commands run.
    batch.Flush();
    // The fade goes into the global keyword set, so a value left by the last object would carry
    // over into later drawing.
    if (haveKey && current.m_LODFade != 0.0f)
        SetLODFadeState(device, keywords, 0.0f);
    camera.ExecuteCommandBuffers(kCameraEventAfterFinalPass);
}

// Where the camera's depth cannot be copied into a texture, the objects'
// base pass is drawn once more into a depth texture of its own for the
// lights to read, unbatched and without stencil, as the normals pass drew
// them so that both depths agree.
void RenderBasePassDepth(RenderLoop& loop, const dynamic_array<uint32_t>& order, RenderObjectQueue& objects,
                         RenderTexture& depth)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&depth, 0, -1, kRTSetActiveKeepViewport);
    loop.SetBuiltinTexture(kBuiltinTextureBasePassDepth, &depth);
    device.Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(loop.m_WorldToCamera);
    // Stencil is turned off explicitly, so that state left on the device by the normals pass
    // cannot reject pixels here.
    GfxStencilState off;
    off.m_StencilEnable = false;
    device.SetStencilState(device.CreateStencilState(off), 0);
    GlobalShaderState& global = GlobalShaderState::Get();
    ShaderKeywordSet& keywords = global.m_Keywords;
    BatchRenderer batch;
    // Remembers the fade of the last object set up, so the reset after the loop is skipped when it
    // is already zero.
    float lodFade = 0.0f;
    for (uint32_t index : order)
    {
        const RenderObjectData& object = objects[index];
        const Vornish::ParsedShader* parsed =
            object.m_Shader != nullptr ? object.m_Shader->GetParsedShader() : nullptr;
        // The normals pass resolved each drawn object's subshader.
        const int32_t subShader = object.m_SubShaderIndex & kNoSubShader;
        if (parsed == nullptr || subShader == kNoSubShader || subShader >= parsed->GetSubShaderCount() ||
            parsed->m_GroupSubShader[kLegacyDeferredGroup] < 0)
            continue;
        const VisibleNode& node = *object.m_VisibleNode;
        const DrawStateKey key = MakeDrawStateKey(object);
        // State is set for every object without comparing keys. That is possible because each draw
        // below is flushed at once, so no queued item can pick up the next object's state.
        SetLODFadeState(device, keywords, key.m_LODFade);
        lodFade = key.m_LODFade;
        SetMirroredState(device, (object.m_SubShaderIndex & kSubShaderMirrorBit) != 0);
        const Vornish::SubShader& sub = parsed->GetSubShader(subShader);
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            Vornish::Pass& p = sub.GetPass(pass);
            if (p.m_LightMode != Vornish::kLightModePrepassBase)
                continue;
            Vornish::SubProgram* vertex = object.m_Material->SetPass(pass, global, subShader);
            if (vertex == nullptr)
                continue;
            batch.AddRenderer(*node.m_Renderer, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType),
                              object.m_SubMeshIndex, &p, ChannelsOf(*vertex), kRenderItemNeverBatch);
            // Flushing inside the pass loop draws the item while its own SetPass state is still
            // applied.
            batch.Flush();
        }
    }
    if (lodFade != 0.0f)
        SetLODFadeState(device, keywords, 0.0f);
    SetMirroredState(device, false);
}
} // namespace

// Returns true once the frame is drawn, with the camera target bound. Returns false when the
// material, the camera target, the normals buffer or, on OpenGL ES 2, the depth texture is
// missing; those checks all come before the first geometry pass, so the caller can still draw the
// camera another way.
bool RenderLegacyDeferredLoop(RenderLoop& loop, RenderObjectQueue& objects, RenderObjectQueue& fallback,
                              DeferredLoopOutputs& outputs)
{
    // Outputs and statistics are reset before the first early return, so a failed call leaves no
    // values from an earlier frame.
    outputs = DeferredLoopOutputs();
    DeferredLoopStats& stats = GetLegacyDeferredStatsForWriting();
    stats = DeferredLoopStats();
    Camera& camera = loop.m_Camera;
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // CanRenderDeferred said why when either is missing.
    Material* material = ResolveDeferredMaterial(kRenderPathLegacyDeferred);
    RenderTexture* cameraTarget = ResolveDeferredCameraTarget(camera);
    if (material == nullptr || cameraTarget == nullptr)
        return false;
    // The normals buffer missing would fall back to the back buffer: forward instead.
    GBuffer normals;
    normals.m_Count = 1;
    normals.m_Targets[0] = MakeDeferredTarget(kFormatARGB32, 0, 0, 1, "Deferred NormalsSpec");
    if (normals.m_Targets[0] == nullptr)
    {
        LogDeferredOnce(s_SaidNoTarget, "The legacy deferred normals buffer could not be made: the camera renders forward.");
        return false;
    }
    loop.SetBuiltinTexture(kBuiltinTextureNormalsSpec, normals.m_Targets[0]);
    // OpenGL ES 2 cannot copy the camera's depth: the lights read a second
    // drawing of the base pass instead, and without it they would read none.
    const bool basePassDepth = device.GetRenderer() == kGfxRendererOpenGLES20;
    RenderTexture* depthTexture = nullptr;
    if (basePassDepth)
    {
        depthTexture = MakeDeferredTarget(kFormatDepth, kBasePassDepthFormat, 0, 1, "Deferred BasePassDepth");
        if (depthTexture == nullptr)
        {
            LogDeferredOnce(s_SaidNoDepth, "The legacy deferred depth texture could not be made: the camera renders forward.");
            return false;
        }
    }
    const bool hdr = camera.GetUsesHDR();

    const int32_t sortMode = camera.GetOpaqueSortMode();
    // Mode 0 leaves the choice to the device: sort by distance unless it is at GLES level. Mode 1
    // forces distance sorting, and any other mode turns it off, so mode 2 gives false on every
    // device.
    const bool distanceSort = sortMode != 0 ? sortMode == 1 : !caps.isGLESLevel;
    dynamic_array<uint32_t> order(kMemTempAlloc);
    SortDeferredDrawOrder(objects, order, distanceSort);

    const Vector4f fade = SetupDeferredFrameValues(camera);
    SetDeferredBuiltinVector("nuvra_LightmapFade", fade);

    LayerStencilTable stencilTable;
    const ActiveLights* activeLights = loop.m_CullResults != nullptr ? &loop.m_CullResults->m_ActiveLights : nullptr;
    // Without cull results there are no lights to exclude layers, so the table is built from an
    // empty mask.
    BuildLayerStencilTable(stencilTable, activeLights != nullptr ? ExcludedLayers(*activeLights) : 0);
    GlobalShaderState& global = GlobalShaderState::Get();
    // Stays 0 through the normals pass and the lights, and is set back to 1 before the final pass.
    // A return added in between would leave it off for later drawing.
    global.m_StencilEnable = 0;

    bool forwardReceivers = false;
    // The box starts inside out, which makes it empty: taking the min and max with a first x of 3
    // gives 3 to 3, whereas starting at zero would wrongly include the origin.
    Vector3f boundsMin(INFINITY, INFINITY, INFINITY), boundsMax(-INFINITY, -INFINITY, -INFINITY);
    RenderGBufferPass(loop, order, objects, *cameraTarget, stencilTable, fallback, forwardReceivers, boundsMin,
                      boundsMax, normals, false, true, false);
    // The count is taken only after the normals pass, which is handed the fallback queue to add
    // to.
    stats.m_FallbackObjects = static_cast<int32_t>(fallback.size());
    stats.m_ForwardReceivers = forwardReceivers;
    // A provisional value: the OpenGL ES 2 branch below replaces it with its own depth texture,
    // and the other branch hands outputs to CopyDeferredDepth.
    outputs.m_DepthTexture = normals.m_Targets[0];

    DeferredLightList lights;
    if (activeLights != nullptr)
        BuildDeferredLightList(lights, *activeLights);
    // Shadows are prepared after the normals pass because they take the bounds collected there.
    PrepareDeferredShadows(loop, boundsMin, boundsMax);

    ShaderPropertySheet& sheet = global.GetProperties();
    // The fallback objects join the depth the lights read: the base-pass
    // depth where there is one, else the camera's before it is copied.
    auto completeDepth = [&](RenderSurfaceHandle colour, RenderSurfaceHandle depth)
    {
        if (DeferredDepthNeedsCompletion(loop))
            stats.m_DepthCompleted = CompleteDeferredDepth(
                loop, fallback, colour, depth, (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0);
    };
    if (depthTexture != nullptr)
    {
        RenderBasePassDepth(loop, order, objects, *depthTexture);
        completeDepth(depthTexture->GetColorSurface(), depthTexture->GetDepthSurface());
        outputs.m_DepthTexture = depthTexture;
        outputs.m_DepthIsCopy = true;
        // The named depth textures are bound only where the device can sample a depth render
        // texture.
        if (caps.hasRenderTextureDepthSampling)
        {
            sheet.SetTexture(GetShaderPropertyId("_CameraDepthTexture"), depthTexture);
            sheet.SetTexture(GetShaderPropertyId("_LastCameraDepthTexture"), depthTexture);
        }
    }
    else
    {
        // Completion has to come before the copy, since objects added to the camera's depth
        // afterwards would be absent from what the lights read.
        completeDepth(normals.m_Targets[0]->GetColorSurface(), cameraTarget->GetDepthSurface());
        CopyDeferredDepth(loop, *cameraTarget, outputs);
    }
    stats.m_DepthTexture = outputs.m_DepthTexture;
    stats.m_DepthIsCopy = outputs.m_DepthIsCopy;
    sheet.SetTexture(GetShaderPropertyId("_CameraNormalsTexture"), normals.m_Targets[0]);
    sheet.SetTexture(GetShaderPropertyId("_LastCameraNormalsTexture"), normals.m_Targets[0]);

    // The light buffer starts at no light: 0 for HDR, 2^-0 = 1 for LDR.
    const int32_t hdrFormat = device.GetDefaultHDRRenderTextureFormat();
    RenderTexture* lightBuffer = nullptr;
    if (!lights.m_Lights.empty())
        lightBuffer = MakeDeferredTarget(hdr ? hdrFormat : kFormatARGB32, 0, 0, 1, "Light Buffer");
    const ColorRGBA start = hdr ? ColorRGBA(0, 0, 0, 0) : ColorRGBA(1, 1, 1, 1);
    int32_t drawn = 0;
    if (lightBuffer != nullptr)
    {
        RenderTargetSetup setup;
        setup.m_ColorCount = 1;
        setup.m_Color[0] = lightBuffer->GetColorSurface();
        // The camera's own depth and stencil are attached beside the light buffer, so the lights
        // can test against what the normals pass left there. For the same reason the clear below
        // touches colour only.
        setup.m_Depth = cameraTarget->GetDepthSurface();
        RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
        device.Clear(kGfxClearColor, start, 1.0f, 0);
        DeferredLightsContext context;
        context.m_Camera = &camera;
        context.m_ActiveLights = activeLights;
        context.m_Material = material;
        // The pass index has to match the encoding chosen for the buffer's format and start
        // colour, so all three follow the same hdr flag.
        context.m_LightPass = hdr ? 1 : 0;
        context.m_HDR = hdr;
        context.m_SetBlend = false;
        context.m_ShadowFade = fade;
        context.m_Stencil = &stencilTable;
        // The context keeps a pointer to the local setup, so it must not outlive this block.
        context.m_Target = &setup;
        context.m_ForwardReceivers = forwardReceivers;
        drawn = RenderDeferredLights(context, lights);
        stats.m_ShadowMaps = GetForwardLighting().GetShadowMapsDrawn();
    }
    else
    {
        // The camera's lighting events are run by hand here, so command buffers attached to them
        // are not lost on a frame that has no light buffer.
        camera.ExecuteCommandBuffers(kCameraEventBeforeLighting);
        // No light drawn: a small buffer of no light stands in.
        lightBuffer = RenderTextureTempPool::GetTempBuffer(16, 16, 0, kFormatARGB32, 0, 1, 1);
        // If this allocation fails as well, the pointer stays null and the final pass picks a
        // built-in black or white texture.
        if (lightBuffer != nullptr)
        {
            lightBuffer->SetName("Fake Light Buffer");
            RenderTexture::SetActive(lightBuffer, 0, -1, 0);
            device.Clear(kGfxClearColor, start, 1.0f, 0);
        }
        camera.ExecuteCommandBuffers(kCameraEventAfterLighting);
    }
    // The final pass gets the same x and y but 1 in z and w. This must wait until the lights are
    // drawn, as the full fade values were set for the work before it.
    SetDeferredBuiltinVector("nuvra_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    loop.SetBuiltinTexture(kBuiltinTextureLightBuffer, lightBuffer);
    stats.m_LightsDrawn = drawn;
    // The lights are done with stencil, so the switch goes back on for the final pass and whatever
    // follows.
    global.m_StencilEnable = 1;
    if (camera.GetClearStencilAfterLightingPass())
    {
        // The light buffer (or its stand-in) is bound over the camera's
        // depth and stencil only when a light drew: bind the target itself.
        RenderTexture::SetActive(cameraTarget, 0, -1, kRTSetActiveKeepViewport);
        device.Clear(kGfxClearStencil, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    }

    RenderLegacyFinalPass(loop, order, objects, *cameraTarget, lightBuffer, hdr);
    // This reads the normals and depth gathered above, so it needs outputs to be filled already.
    // It may leave another target bound, which is why the camera target is bound again afterwards.
    if ((camera.GetDepthTextureMode() & kDepthTextureModeNormals) != 0)
        outputs.m_DepthNormalsTexture = RenderDepthNormalsFromGBuffer(loop, outputs);
    RenderTexture::SetActive(cameraTarget, 0, -1, kRTSetActiveKeepViewport);
    device.SetViewMatrix(loop.m_WorldToCamera);
    // Undoes the mirroring that the last object of the final pass may have left set.
    device.SetInvertedWinding(false);

    // Shared by all cameras, so the summary describes only the first frame that completes in the
    // process.
    static bool s_SaidFirstFrame = false;
    if (!s_SaidFirstFrame)
    {
        s_SaidFirstFrame = true;
        LogString(FormatString("Legacy deferred lighting: %d objects through the normals buffer, %d lights, %d drawn forward",
                               stats.m_GBufferObjects, stats.m_LightsDrawn, stats.m_FallbackObjects)
                      .c_str());
    }
    return true;
}
} // namespace Nuvra
