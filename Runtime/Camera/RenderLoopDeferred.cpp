/*
 * Draws the opaque queue through a G-buffer and then lights it on screen. The main loop makes the
 * targets, sorts indices into the queue, runs the geometry pass, prepares shadows, completes and
 * copies depth, composites reflections, adds the lights and lands the result in the camera target.
 * Objects without a fitting subshader are copied to a fallback queue, which later steps also use
 * to fill in depth and normals. The geometry pass marks pixels in the stencil, which the final
 * pass tests. Textures are passed between steps through the global property sheet and the loop's
 * table of temporaries, so the order of the steps matters.
 */
#include "Runtime/Camera/RenderLoopDeferred.h"

#include "Runtime/Camera/DeferredLoopShared.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/DeferredLights.h"
#include "Runtime/Camera/DepthPass.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/ReplacementPass.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
// Both structs live across frames. The deferred loop resets s_DeferredStats when it starts; the
// geometry pass adds to one or the other depending on its legacy argument.
DeferredLoopStats s_DeferredStats;
DeferredLoopStats s_LegacyStats;

namespace
{
// Indices into a parsed shader's m_GroupSubShader table, which gives the subshader for a group or
// a negative number when the shader has none.
constexpr int32_t kDeferredGroup = 4;
constexpr int32_t kForwardGroup = 2;
constexpr int32_t kDirectionalLight = 1;
constexpr int32_t kBuiltinDeferredShading = 0;
constexpr int32_t kBuiltinDeferredReflections = 1;


} // namespace

// Each cause is said once per run: a camera that cannot render deferred
// does so every frame.
void LogDeferredOnce(bool& said, const char* message)
{
    // The flag belongs to the caller, so messages that share a flag count as one cause: whichever
    // comes first silences the rest.
    if (said)
        return;
    said = true;
    WarningString(message);
}
namespace
{
bool s_SaidNoMaterial = false;
bool s_SaidNoTarget = false;
bool s_SaidNoStencil = false;
} // namespace

// A name the device does not know gives a negative index and the write is dropped without a
// message.
void SetDeferredBuiltinVector(const char* name, const Vector4f& value)
{
    const int index = FindBuiltinVector(name);
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().m_Vectors[index] = value;
}

// An unknown name reads as a zero vector, so a caller cannot tell it from a vector that really is
// zero.
Vector4f GetDeferredBuiltinVector(const char* name)
{
    const int index = FindBuiltinVector(name);
    return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().m_Vectors[index] : Vector4f(0, 0, 0, 0);
}

// Takes a temporary from the pool. On success the caller must either file it with the loop's
// SetBuiltinTexture or release it to the pool; on failure nothing is left to give back.
RenderTexture* MakeDeferredTarget(int32_t format, int32_t depthFormat, uint32_t flags, int32_t readWrite, const char* name)
{
    RenderTexture* texture = RenderTextureTempPool::GetTempBuffer(-1, -1, depthFormat, format, flags, readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    // Created here and not left to first use, so a device that refuses the format is seen as null
    // while the caller can still choose another path.
    if (!texture->IsCreated() && !texture->Create())
    {
        RenderTextureTempPool::ReleaseTempBuffer(texture);
        return nullptr;
    }
    return texture;
}

namespace
{
// Compares queue indices by the objects they stand for. Two objects that RenderObjectLess finds
// equal fall back to the smaller index, so objects 3 and 7 with the same key draw as 3, 7 on every
// run, however the sort is split into jobs.
struct DeferredOrderLess
{
    const RenderObjectData* m_Objects;
    RenderObjectLess m_Less;
    bool operator()(uint32_t a, uint32_t b) const
    {
        if (m_Less(m_Objects[a], m_Objects[b]))
            return true;
        if (m_Less(m_Objects[b], m_Objects[a]))
            return false;
        return a < b;
    }
};

// An object past the shadow distance counts as no receiver even when its renderer asks for
// shadows.
bool ReceivesShadowsWithin(const RenderObjectData& object, bool beyondShadows)
{
    return !beyondShadows && object.m_VisibleNode->m_Renderer->GetReceiveShadows();
}

// Widens the box in place. It works from an inverted start of +infinity and -infinity: a first box
// with centre 2 and extent 1 on an axis turns that into 1 and 3.
void GrowBounds(Vector3f& minimum, Vector3f& maximum, const AABB& bounds)
{
    const Vector3f low = bounds.m_Center - bounds.m_Extent;
    const Vector3f high = bounds.m_Center + bounds.m_Extent;
    minimum = Vector3f(std::min(minimum.x, low.x), std::min(minimum.y, low.y), std::min(minimum.z, low.z));
    maximum = Vector3f(std::max(maximum.x, high.x), std::max(maximum.y, high.y), std::max(maximum.z, high.z));
}

} // namespace

// The geometry pass, shared by the deferred and the legacy loop. It appends to fallback and widens
// the bounds it is given, so the caller must start them off, the bounds inverted. It also writes
// the chosen subshader back into each object it accepts. The caller turns off the global
// m_StencilEnable first, because the loop sets the stencil itself. The G-buffer targets are still
// bound when it returns.
void RenderGBufferPass(RenderLoop& loop, const dynamic_array<uint32_t>& order, RenderObjectQueue& objects,
                       RenderTexture& cameraTarget, const LayerStencilTable& stencilTable,
                       RenderObjectQueue& fallback, bool& forwardReceivers, Vector3f& boundsMin, Vector3f& boundsMax,
                       const GBuffer& targets, bool hdr, bool legacy, bool blackReflections)
{
    // The group picks the subshader and the light mode picks passes within it, so the two have to
    // switch together.
    const int32_t group = legacy ? kLegacyDeferredGroup : kDeferredGroup;
    const int32_t lightMode = legacy ? Vornish::kLightModePrepassBase : Vornish::kLightModeDeferred;
    int32_t& drawnCount = legacy ? s_LegacyStats.m_GBufferObjects : s_DeferredStats.m_GBufferObjects;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = loop.m_Camera;
    device.SetInvertedWinding(false);
    GfxStencilState gbufferStencil;
    gbufferStencil.m_StencilEnable = true;
    gbufferStencil.m_ReadMask = 255;
    // Limits which stencil bits the draws can change; bits outside the mask keep what they held.
    gbufferStencil.m_WriteMask = kGBufferStencilWriteMask;
    gbufferStencil.m_FrontFunction = gbufferStencil.m_BackFunction = 8;
    gbufferStencil.m_FrontPass = gbufferStencil.m_BackPass = 2; // replace
    DeviceStencilState* stencilState = device.CreateStencilState(gbufferStencil);

    // With this clear mode the depth already in the camera target stays and the new objects are
    // drawn against it, so the clear below leaves depth alone.
    const bool keepDepth = camera.GetClearFlags() == 4;
    if (hdr)
    {
        // The camera target becomes colour target 3 further down and the G-buffer clear leaves it
        // out, so it gets the camera's own clear now.
        RenderTexture::SetActive(&cameraTarget, 0, -1, kRTSetActiveKeepViewport);
        camera.ClearNoSkybox(true);
    }
    RenderTargetSetup setup;
    setup.m_ColorCount = targets.m_Count;
    for (int i = 0; i < targets.m_Count; ++i)
        setup.m_Color[i] = targets.m_Targets[i]->GetColorSurface();
    setup.m_Depth = cameraTarget.GetDepthSurface();
    // Target 3 of an HDR camera is the camera target: it keeps the clear
    // colour, so only the three new targets are cleared.
    if (hdr)
        setup.m_ColorCount = 3;
    RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
    device.Clear(keepDepth ? kGfxClearColor : kGfxClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    if (hdr)
    {
        // The fourth target joins after the clear, in time for the draws that write to all four.
        setup.m_ColorCount = 4;
        RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
    }
    device.SetViewMatrix(loop.m_WorldToCamera);
    camera.ExecuteCommandBuffers(kCameraEventBeforeGBuffer);

    BatchRenderer batch;
    LightmapScaleOffsetState lightmaps{batch};
    ResetLightmapScaleOffset(lightmaps);
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    ForwardLighting& lighting = GetForwardLighting();
    // The probe setup below works out a node index from the cull results, so without them objects
    // are drawn without it even when a lighting is installed.
    const bool lit = lighting.IsActive() && loop.m_CullResults != nullptr;
    const float shadowDistance = lighting.GetShadowDistance(camera.GetFar());
    const Vector3f viewDirection = -loop.m_Camera.GetCameraToWorldMatrix().GetAxisZ();

    DrawStateKey current;
    bool haveKey = false;
    // Null means the next pass must go through SetPass again. Whatever changes the state a pass
    // was set with, such as keywords, lightmaps or probes, has to put null here, or the following
    // object draws with its predecessor's values.
    const Vornish::Pass* appliedPass = nullptr;
    int32_t appliedReference = -1;
    ChannelAssigns channels;
    for (uint32_t index : order)
    {
        RenderObjectData& object = objects[index];
        const Vornish::ParsedShader* parsed =
            object.m_Shader != nullptr ? object.m_Shader->GetParsedShader() : nullptr;
        const VisibleNode& node = *object.m_VisibleNode;
        const AABB& bounds = node.m_WorldAABB;
        // Beyond the shadow distance: the whole box lies past it along the view.
        const Vector3f e = bounds.m_Extent;
        const float d = object.m_DistanceAlongView;
        // Half the length of the box as seen along the view direction. Looking straight down z at
        // a box of extent 1, reach is 1. With a shadow distance of 50, a centre at 52 has its near
        // side at 51 and is beyond; a centre at 50.5 has it at 49.5 and is not.
        const float reach = std::fabs(viewDirection.x) * e.x + std::fabs(viewDirection.y) * e.y +
                            std::fabs(viewDirection.z) * e.z;
        const bool beyond = shadowDistance < d && shadowDistance < d - reach;
        // Strips the mirror bit. 0x8002 gives subshader 2 of a mirrored object; 0xFFFF gives
        // 0x7FFF, which means no choice was made yet, and the shader's table decides.
        int32_t subShader = object.m_SubShaderIndex & kNoSubShader;
        if (subShader == kNoSubShader && parsed != nullptr)
            subShader = parsed->m_GroupSubShader[group];
        if (parsed == nullptr || subShader < 0 || subShader >= parsed->GetSubShaderCount())
        {
            // The copy is taken before any subshader is written back, so the forward loop receives
            // the object with its choice untouched.
            fallback.push_back(object);
            if (ReceivesShadowsWithin(object, beyond))
            {
                // A fallback object still reads shadows when it is drawn forward, so its box
                // counts toward the receivers and the lights are told that forward receivers
                // exist.
                GrowBounds(boundsMin, boundsMax, bounds);
                forwardReceivers = true;
            }
            continue;
        }
        // Keeps the mirror bit while replacing the index: 0xFFFF with subshader 1 becomes 0x8001.
        // This comes before the key is made, so the key is taken from the object in its final
        // form.
        object.m_SubShaderIndex =
            uint16_t((object.m_SubShaderIndex & kSubShaderMirrorBit) | static_cast<uint16_t>(subShader));
        const DrawStateKey key = MakeDrawStateKey(object);
        if (!haveKey || DrawStateKeyDiffers(key, current))
        {
            // Objects gathered so far belong to the old state and must be drawn before the fade
            // and the winding change under them.
            batch.Flush();
            current = key;
            haveKey = true;
            // The fade works through keywords, which SetPass takes from the global state, so even
            // the same pass has to be set again.
            appliedPass = nullptr;
            SetLODFadeState(device, keywords, key.m_LODFade);
            SetMirroredState(device, (object.m_SubShaderIndex & kSubShaderMirrorBit) != 0);
        }
        const bool staticBatched = object.m_StaticBatchIndex != 0;
        // True means the lightmap values changed, and the pass must be set again to pick them up.
        if (SetLightmapScaleOffset(lightmaps, *node.m_Renderer, object.m_LightmapIndices, staticBatched))
            appliedPass = nullptr;
        if (lit && !legacy)
        {
            // The object's ambient probe, as its forward base pass would
            // take it; each object's own, so nothing batches across.
            batch.Flush();
            appliedPass = nullptr;
            // The index is the node's offset in m_VisibleNodes. This holds because m_VisibleNode
            // points into that very array; a pointer to a copied node would give a meaningless
            // index.
            const int32_t nodeIndex = static_cast<int32_t>(&node - loop.m_CullResults->m_VisibleNodes.data());
            // While the reflections pass draws the probes on screen, the
            // objects' own probes are black: nothing reflects twice.
            lighting.SetupBasePass(nodeIndex, blackReflections ? kForwardObjectNoAddPass | kForwardObjectBlackReflections
                                                               : kForwardObjectNoAddPass);
        }
        // The low 16 bits hold the lightmap index, and 0xFFFE and 0xFFFF both mean none. The
        // default 0xFFFFFFFF therefore counts as not lightmapped, while a low half of 3 counts as
        // lightmapped.
        const bool lightmapped = (object.m_LightmapIndices & 0xFFFF) < 0xFFFE;
        // The reference gathers what the later passes need to know of a pixel: that something was
        // drawn, whether it lacks a lightmap, whether it lies beyond the shadows, and the bit of
        // its layer if the table has one for it.
        int32_t reference = lightmapped ? kStencilDrawn : kStencilDrawn | kStencilNotLightmapped;
        if (beyond)
            reference |= kStencilBeyondShadows;
        reference |= LayerStencilBit(stencilTable, static_cast<int32_t>(node.m_Renderer->GetLayer()));

        const Vornish::SubShader& sub = parsed->GetSubShader(subShader);
        bool drew = false;
        // A subshader may hold several passes of the wanted light mode; each of them is drawn, in
        // the shader's order.
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            Vornish::Pass& p = sub.GetPass(pass);
            if (p.m_LightMode != lightMode)
                continue;
            // The stencil reference is device state shared by a whole batch, so an object with
            // another reference cannot join the batch even when its pass is the same.
            if (appliedPass != &p || appliedReference != reference)
            {
                batch.Flush();
                // Cleared before the attempt, so that a failed SetPass does not leave a stale pass
                // marked as applied.
                appliedPass = nullptr;
                // Has to come before the stencil is set, because setting the pass is what records
                // the reference that is then joined to ours.
                Vornish::SubProgram* vertex = object.m_Material->SetPass(pass, GlobalShaderState::Get(), subShader);
                if (vertex == nullptr)
                    continue;
                // The pass only recorded its own reference: it joins ours.
                device.SetStencilState(stencilState, reference | device.GetAuxIntSetting());
                appliedPass = &p;
                appliedReference = reference;
                channels = ChannelsOf(*vertex);
            }
            // The legacy final pass draws each object again over this depth:
            // both passes draw it alike, unbatched, so their depths agree.
            batch.AddRenderer(*node.m_Renderer, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType),
                              object.m_SubMeshIndex, appliedPass, channels, legacy ? kRenderItemNeverBatch : 0u);
            drew = true;
        }
        // Counts objects, not passes: an object with two matching passes adds one.
        if (drew)
            ++drawnCount;
        // Together with the fallback branch above, this makes the bounds cover receivers of both
        // kinds, whether drawn here or forward.
        if (ReceivesShadowsWithin(object, beyond))
            GrowBounds(boundsMin, boundsMax, bounds);
    }
    // The last batch is still waiting and must go out before the fade is reset and the command
    // buffers run.
    batch.Flush();
    // Keeps the last object's fade from leaking into later draws.
    if (haveKey && current.m_LODFade != 0.0f)
        SetLODFadeState(device, keywords, 0.0f);
    camera.ExecuteCommandBuffers(kCameraEventAfterGBuffer);
}

// Draws the reflection probes into a buffer of their own and returns it for the caller to
// composite. The loop's table owns the buffer; null means it could not be made, and the caller
// then skips the composite.
RenderTexture* RenderDeferredReflections(RenderLoop& loop, RenderTexture& cameraTarget, Material& material, bool hdr)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // An HDR camera gets half floats where the device has them. Otherwise the 10-bit format is
    // tried, and the 8-bit one is what remains, so an HDR camera on a device with neither ends up
    // with 8 bits.
    const int32_t format = hdr && caps.renderTextureFormatSupported[kRTFormatARGBHalf] ? kRTFormatARGBHalf
                           : caps.renderTextureFormatSupported[kFormatARGB2101010]    ? kFormatARGB2101010
                                                                                      : kFormatARGB32;
    RenderTexture* buffer = MakeDeferredTarget(format, 0, 0, 0, "Deferred Reflections");
    if (buffer == nullptr)
    {
        WarningString(FormatString("Failed to create RenderTexture with format %d", format).c_str());
        return nullptr;
    }
    // Filed before the command buffers below run, so they can already name it, and from here on
    // the loop gives it back to the pool.
    loop.SetBuiltinTexture(kBuiltinTextureReflections, buffer);
    GfxDevice& device = GetGfxDevice();
    Camera& camera = loop.m_Camera;
    RenderTargetSetup setup;
    setup.m_ColorCount = 1;
    setup.m_Color[0] = buffer->GetColorSurface();
    setup.m_Depth = cameraTarget.GetDepthSurface();
    RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
    // Clears colour alone: the depth attached here is the camera's, with the geometry pass's
    // result in it.
    device.Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    device.SetInvertedWinding(false);
    camera.ExecuteCommandBuffers(kCameraEventBeforeReflections);
    DeferredReflections reflections;
    GetForwardLighting().GetDeferredReflections(reflections);
    s_DeferredStats.m_ReflectionProbes = DrawDeferredReflectionProbes(camera, material, reflections);
    camera.ExecuteCommandBuffers(kCameraEventAfterReflections);
    // Once a run, to show the pass ran.
    static bool s_SaidReflections = false;
    if (!s_SaidReflections)
    {
        s_SaidReflections = true;
        LogString(FormatString("Deferred reflections: the default reflection and %d probes", s_DeferredStats.m_ReflectionProbes)
                      .c_str());
    }
    return buffer;
}

namespace
{
// The lighting target into the camera target where the geometry pass drew;
// the background keeps the camera's clear.
void RenderDeferredFinalPass(RenderLoop& loop, RenderTexture& cameraTarget, RenderTexture* lighting, Material& material)
{
    // Used by cameras without HDR, whose light has gathered in a separate target. The quad copies
    // it to the pixels marked as drawn.
    GfxDevice& device = GetGfxDevice();
    Camera& camera = loop.m_Camera;
    device.SetInvertedWinding(false);
    RenderTexture::SetActive(&cameraTarget, 0, -1, kRTSetActiveKeepViewport);
    // In wireframe the quad itself would come out as lines, so the mode is turned off for the copy
    // and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    ShaderPropertySheet& sheet = GlobalShaderState::Get().GetProperties();
    sheet.SetFloat(GetShaderPropertyId("_StencilNonBackground"), 0, float(kStencilDrawn));
    // The clear has to come before the quad: pixels without the drawn bit are not touched by the
    // quad and show what is put here.
    camera.ClearNoSkybox(true);
    sheet.SetTexture(GetShaderPropertyId("_LightBuffer"), lighting);
    camera.ExecuteCommandBuffers(kCameraEventBeforeFinalPass);
    // Pass 1 is the final pass. ResolveDeferredMaterial has already refused shaders with fewer
    // than two passes, so the index exists.
    if (material.SetPass(1, GlobalShaderState::Get(), 0) != nullptr)
    {
        GfxStencilState drawn;
        drawn.m_StencilEnable = true;
        // Masking the comparison down to the drawn bit lets a pixel pass whatever else it carries:
        // drawn plus beyond-shadows still compares equal to drawn. The zero write mask leaves the
        // stencil as it was.
        drawn.m_ReadMask = kStencilDrawn;
        drawn.m_WriteMask = 0;
        drawn.m_FrontFunction = drawn.m_BackFunction = 3; // equal
        device.SetStencilState(device.CreateStencilState(drawn), kStencilDrawn);
        // The quad sits just past the near plane so that it is not clipped: a near distance of 0.3
        // puts it at 0.3003.
        DrawLightQuad(device, camera, 0.0f, 1.0f, 0.0f, 1.0f, camera.GetNear() * 1.001f);
        // Back to the default stencil state, so the command buffers and later draws are not
        // masked.
        device.SetStencilState(device.CreateStencilState(GfxStencilState()), 0);
    }
    camera.ExecuteCommandBuffers(kCameraEventAfterFinalPass);
    device.SetWireframe(wireframe);
}
} // namespace

// A reference to the live struct: the next deferred loop overwrites it, so copy it to compare
// frames. After a loop that returned false early the counts are zero.
const DeferredLoopStats& GetLastDeferredLoopStats()
{
    return s_DeferredStats;
}

const DeferredLoopStats& GetLastLegacyDeferredLoopStats()
{
    return s_LegacyStats;
}

// Writable access for the legacy loop. The geometry pass adds its object count to this same
// struct, so a reset belongs before that pass.
DeferredLoopStats& GetLegacyDeferredStatsForWriting()
{
    return s_LegacyStats;
}

namespace
{
// Instance IDs and not pointers, with 0 for not made yet. A material destroyed elsewhere then
// shows up as an ID that no longer resolves, not as a dangling pointer.
int32_t s_BuiltinDeferredMaterials[3] = {};
int32_t s_CombineDepthNormalsMaterial = 0;
} // namespace

// The type indexes both the shader names and the cached IDs, so the two arrays must keep the same
// order. Anything outside 0 to 2 gives null.
Material* CameraSettingsSource::GetDeferredMaterial(int32_t type)
{
    static const char* const kShaders[3] = {"Hidden/Internal-DeferredShading", "Hidden/Internal-DeferredReflections",
                                            "Hidden/Internal-PrePassLighting"};
    if (type < 0 || type > 2)
        return nullptr;
    return GetCachedShaderMaterial(s_BuiltinDeferredMaterials[type], kShaders[type], kHideAndDontSave);
}

// Looks each ID up before destroying, so a material that is already gone is skipped. Setting the
// ID to 0 lets a later request make the material again.
void ReleaseDeferredMaterials()
{
    for (int32_t* id : {&s_BuiltinDeferredMaterials[0], &s_BuiltinDeferredMaterials[1], &s_BuiltinDeferredMaterials[2],
                        &s_CombineDepthNormalsMaterial})
    {
        if (Object* cached = *id != 0 ? ResolveInstanceId(*id) : nullptr)
            DestroySingleObject(cached);
        *id = 0;
    }
}

// Needs the G-buffer and depth textures already in the global sheet, so it runs late in the loop.
// The result belongs to the loop's table. Null means the camera gets no depth-normals texture from
// this path.
RenderTexture* RenderDepthNormalsFromGBuffer(RenderLoop& loop, const DeferredLoopOutputs& outputs)
{
    // The combine reads depth from the copy: the G-buffer's first target
    // holds colour, not depth.
    if (!outputs.m_DepthIsCopy || outputs.m_DepthTexture == nullptr)
        return nullptr;
    Material* material =
        GetCachedShaderMaterial(s_CombineDepthNormalsMaterial, "Hidden/Internal-CombineDepthNormals", kHideAndDontSave);
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture = MakeDeferredTarget(kFormatARGB32, 0, 0, 1, "Camera DepthNormals");
    if (texture == nullptr)
        return nullptr;
    RenderTexture::SetActive(texture);
    ClearRenderTarget(kGfxClearColor, ColorRGBA(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    Blit(nullptr, texture, material, 0, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    loop.SetBuiltinTexture(kBuiltinTextureDepthNormals, texture);
    ShaderPropertySheet& sheet = GlobalShaderState::Get().GetProperties();
    sheet.SetTexture(GetShaderPropertyId("_CameraDepthNormalsTexture"), texture);
    sheet.SetTexture(GetShaderPropertyId("_LastCameraDepthNormalsTexture"), texture);
    return texture;
}

// Sorts indices and leaves the objects where they are. An order of 2, 0, 1 means objects[2] is
// drawn first. Existing contents of order are replaced.
void SortDeferredDrawOrder(const RenderObjectQueue& objects, dynamic_array<uint32_t>& order, bool distanceSort)
{
    order.resize(objects.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    JobFence fence;
    ScheduleParallelSort(fence, order.data(), order.size(),
                         DeferredOrderLess{objects.data(), RenderObjectLess{distanceSort}});
    // The jobs read the objects and write order through raw pointers, so both must stay alive and
    // unresized until this returns.
    WaitForJobFence(fence);
}

// Any path other than the deferred one is taken as legacy. The pass count matters because the
// passes are used by number: 0 for the lights and 1 for the final copy.
Material* ResolveDeferredMaterial(int32_t renderPath)
{
    const int32_t type = renderPath == kRenderPathDeferred ? kBuiltinDeferredShading : 2;
    Material* material = GetCameraSettingsSource().GetDeferredMaterial(type);
    // The light pass and the final pass: two passes at least.
    if (material == nullptr || material->GetShader() == nullptr ||
        material->GetShader()->GetParsedShader() == nullptr ||
        material->GetShader()->GetParsedShader()->GetActiveSubShader().GetPassCount() < 2)
        return nullptr;
    return material;
}

// Creates the target if that has not happened yet. One without a depth surface is refused, because
// the G-buffer is drawn over the camera's own depth and stencil.
RenderTexture* ResolveDeferredCameraTarget(Camera& camera)
{
    RenderTexture* target = camera.GetCurrentTargetTexture();
    if (target == nullptr || (!target->IsCreated() && !target->Create()) || target->GetDepthSurface() == nullptr)
        return nullptr;
    return target;
}

// Draws the fallback objects into the depth-normals texture, which was built from the G-buffer and
// so lacks them. Does nothing when there is no such texture or no fallback object.
void AddFallbackToDepthNormals(RenderLoop& loop, const RenderObjectQueue& fallback, RenderTexture* depthNormals)
{
    if (depthNormals == nullptr || fallback.empty())
        return;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    RenderTexture* cameraTarget = loop.m_Camera.GetCurrentTargetTexture();
    if (shader == nullptr || shader->GetParsedShader() == nullptr ||
        shader->GetParsedShader()->GetSubShaderCount() == 0 || cameraTarget == nullptr)
        return;
    // Each renderer once, however many of its materials fell back.
    dynamic_array<const VisibleNode*> seen(kMemTempAlloc);
    // The replacement draw takes an array of nodes, so they are copied out of the cull results.
    dynamic_array<VisibleNode> nodes(kMemTempAlloc);
    for (const RenderObjectData& object : fallback)
    {
        if (std::find(seen.begin(), seen.end(), object.m_VisibleNode) != seen.end())
            continue;
        seen.push_back(object.m_VisibleNode);
        nodes.push_back(*object.m_VisibleNode);
    }
    RenderTargetSetup setup;
    setup.m_ColorCount = 1;
    setup.m_Color[0] = depthNormals->GetColorSurface();
    // The camera's depth is attached so that these objects can be tested against what the geometry
    // pass drew.
    setup.m_Depth = cameraTarget->GetDepthSurface();
    RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
    RenderReplacementForNodes(nodes, ReplacementInfo{shader, ReplacementTagID("RenderType")});
    // Puts back the camera target, view and winding for the draws that follow.
    RenderTexture::SetActive(cameraTarget, 0, -1, kRTSetActiveKeepViewport);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.m_WorldToCamera);
    device.SetInvertedWinding(false);
}

bool DeferredLoopHasShader(int32_t renderPath)
{
    return ResolveDeferredMaterial(renderPath) != nullptr;
}

// The path is tested here because ResolveDeferredMaterial takes every unknown path as legacy:
// without the test a forward path would report that it draws shadows.
bool DeferredLoopDrawsShadows(int32_t renderPath)
{
    return (renderPath == kRenderPathDeferred || renderPath == kRenderPathLegacyDeferred) &&
           DeferredLoopHasShader(renderPath);
}

// Checks, before anything is drawn, whether the path can run at all, and says why when it cannot.
// The loop resolves the material and the target again for itself and relies on the message having
// been given here.
bool CanRenderDeferred(RenderLoop& loop, int32_t renderPath)
{
    if (ResolveDeferredMaterial(renderPath) == nullptr)
    {
        LogDeferredOnce(s_SaidNoMaterial, renderPath == kRenderPathDeferred
                                              ? "Deferred shading has no shader in the graphics settings: the camera renders forward."
                                              : "Legacy deferred lighting has no shader in the graphics settings: the camera renders forward.");
        return false;
    }
    if (ResolveDeferredCameraTarget(loop.m_Camera) == nullptr)
    {
        LogDeferredOnce(s_SaidNoTarget, "A deferred path needs a camera target with depth: the camera renders forward.");
        return false;
    }
    // Lights keep off the layers they exclude by stencil bits alone: without
    // a stencil on render textures they would light those layers too.
    if (!GetGraphicsCaps().hasStencil && loop.m_CullResults != nullptr &&
        ExcludedLayers(loop.m_CullResults->m_ActiveLights) != 0)
    {
        LogDeferredOnce(s_SaidNoStencil,
                        "Lights that exclude layers need a stencil the device does not have: the camera renders forward.");
        return false;
    }
    return true;
}

// Does two things: it writes the ambient colour, converted for the active colour space, into the
// built-in values, and returns the shadow fade vector, which the loop uses for the lightmap fade
// as well as the lights.
Vector4f SetupDeferredFrameValues(const Camera& camera)
{
    const float shadowDistance = GetForwardLighting().GetShadowDistance(camera.GetFar());
    const Vector4f ambient = GetDeferredBuiltinVector("glstate_lightmodel_ambient");
    const ColorRGBA linear = AmbientForDeferred(ColorRGBA(ambient.x, ambient.y, ambient.z, ambient.w),
                                                GetActiveColorSpace() == kLinearColorSpace);
    SetDeferredBuiltinVector("nuvra_Ambient", Vector4f(linear.r, linear.g, linear.b, linear.a));
    return DeferredShadowFadeVector(camera.GetFar(), shadowDistance, shadowDistance);
}

void PrepareDeferredShadows(RenderLoop& loop, Vector3f& boundsMin, Vector3f& boundsMax)
{
    // Bounds that no receiver has widened are still inverted: +infinity is not at or below
    // -infinity, so the test is false. One box is enough to make it true.
    const bool anyReceiver = boundsMin.x <= boundsMax.x;
    if (anyReceiver)
    {
        boundsMin -= Vector3f(0.01f, 0.01f, 0.01f);
        boundsMax += Vector3f(0.01f, 0.01f, 0.01f);
    }
    if (loop.m_CullResults != nullptr)
        GetForwardLighting().PrepareDeferredShadows(loop.m_Camera, const_cast<CullResults&>(*loop.m_CullResults),
                                                    anyReceiver);
}

// Says whether something will sample the camera's depth and so miss the fallback objects: either
// the camera asks for a depth texture, or the main light is directional and has a shadow entry. A
// device that cannot sample depth needs neither.
bool DeferredDepthNeedsCompletion(const RenderLoop& loop)
{
    if (!GetGraphicsCaps().hasRenderTextureDepthSampling)
        return false;
    if ((loop.m_Camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0)
        return true;
    if (loop.m_CullResults == nullptr)
        return false;
    const ActiveLights& lights = loop.m_CullResults->m_ActiveLights;
    // The main light is the first in the list, and the empty check protects the access to element
    // 0.
    return lights.hasMainLight && !lights.lights.empty() && lights.lights[0].lightType == kDirectionalLight &&
           lights.lights[0].shadowEntry != nullptr;
}

// Draws the missing depth and returns how many objects went in, 0 when there was nothing to add. A
// depth texture needs the whole fallback queue; the sun's mask alone needs a smaller set.
int32_t CompleteDeferredDepth(RenderLoop& loop, const RenderObjectQueue& fallback,
                              RenderSurfaceHandle colour, RenderSurfaceHandle depth, bool wantsDepthTexture)
{
    // The fallback objects never reached the loop's depth: the depth the
    // lights, the sun's screen-space mask and the camera's depth texture
    // read would show what lies behind them.
    RenderObjectQueue objects(kMemTempAlloc);
    if (wantsDepthTexture)
        objects = fallback;
    else
    {
        // Only for the sun's mask: the objects that will read it.
        for (const RenderObjectData& object : fallback)
        {
            const Vornish::ParsedShader* parsed =
                object.m_Shader != nullptr ? object.m_Shader->GetParsedShader() : nullptr;
            // An object reads the mask if it has a forward subshader and its renderer receives
            // shadows; others are left out of the depth.
            if (parsed != nullptr && parsed->m_GroupSubShader[kForwardGroup] >= 0 &&
                object.m_VisibleNode->m_Renderer->GetReceiveShadows())
                objects.push_back(object);
        }
    }
    if (objects.empty())
        return 0;
    RenderTargetSetup setup;
    setup.m_ColorCount = 1;
    setup.m_Color[0] = colour;
    setup.m_Depth = depth;
    RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
    RenderDepthForQueue(objects, ReplacementInfo{});
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.m_WorldToCamera);
    device.SetInvertedWinding(false);
    return static_cast<int32_t>(objects.size());
}

// Leaves outputs untouched when the device cannot sample depth, is not one of the two OpenGL
// kinds, or the copy cannot be made; the caller then names another texture. It must run after
// CompleteDeferredDepth, or the copy would lack the fallback objects.
void CopyDeferredDepth(RenderLoop& loop, RenderTexture& cameraTarget, DeferredLoopOutputs& outputs)
{
    // The lights read depth from a copy: the camera's own depth stays bound
    // for their stencil and depth tests.
    GfxDevice& device = GetGfxDevice();
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (!GetGraphicsCaps().hasRenderTextureDepthSampling ||
        (renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore))
        return;
    RenderTexture* copy = MakeDeferredTarget(kFormatDepth, cameraTarget.GetDepthFormat(),
                                             RenderTextureTempPool::kDepthSurfaceFlag, 1, "Deferred Depth");
    if (copy == nullptr)
        return;
    // From here on the loop's table owns the copy, and command buffers can name it by its slot.
    loop.SetBuiltinTexture(kBuiltinTextureDepthCopy, copy);
    device.ResolveDepthIntoTexture(copy->GetColorSurface(), copy->GetDepthSurface());
    outputs.m_DepthTexture = copy;
    // Marks the texture as real depth; RenderDepthNormalsFromGBuffer refuses to run without this
    // flag.
    outputs.m_DepthIsCopy = true;
    ShaderPropertySheet& sheet = GlobalShaderState::Get().GetProperties();
    sheet.SetTexture(GetShaderPropertyId("_CameraDepthTexture"), copy);
    sheet.SetTexture(GetShaderPropertyId("_LastCameraDepthTexture"), copy);
}

// Returns false before anything has been drawn, so the caller can still render the whole queue
// forward. On true, fallback holds the objects left for the forward loop and the camera target is
// bound again. Objects get their chosen subshader written in but are not reordered.
bool RenderDeferredShadingLoop(RenderLoop& loop, RenderObjectQueue& objects, RenderObjectQueue& fallback,
                               DeferredLoopOutputs& outputs)
{
    outputs = DeferredLoopOutputs();
    // Reset before the early returns, so a frame that falls back to forward does not report the
    // previous frame's counts.
    s_DeferredStats = DeferredLoopStats();
    Camera& camera = loop.m_Camera;
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // CanRenderDeferred said why when either is missing.
    Material* material = ResolveDeferredMaterial(kRenderPathDeferred);
    RenderTexture* cameraTarget = ResolveDeferredCameraTarget(camera);
    if (material == nullptr || cameraTarget == nullptr)
        return false;
    const bool hdr = camera.GetUsesHDR();
    // A missing G-buffer target would fall back to the back buffer and the
    // geometry pass would draw into the screen: render forward instead.
    GBuffer targets;
    targets.m_Count = 4;
    const int32_t wideFormat = caps.renderTextureFormatSupported[kFormatARGB2101010] ? kFormatARGB2101010 : kFormatARGB32;
    // Formats and spaces are read by target number, so the two arrays change together.
    const int32_t formats[4] = {kFormatARGB32, kFormatARGB32, wideFormat, wideFormat};
    const int32_t spaces[4] = {0, 0, 1, 1};
    bool made = true;
    for (int i = 0; i < 4 && made; ++i)
    {
        if (i == 3 && hdr)
        {
            // An HDR camera can hold the light itself, so its own target stands in as the fourth
            // and saves the final copy.
            targets.m_Targets[3] = cameraTarget;
            continue;
        }
        targets.m_Targets[i] = MakeDeferredTarget(formats[i], 0, 0, spaces[i], "Deferred GBuffer");
        made = targets.m_Targets[i] != nullptr;
    }
    if (!made)
    {
        // Nothing is filed with the loop yet, so the targets made so far go back by hand: if
        // number 2 fails, 0 and 1 are released. The camera target does not belong to the pool and
        // is left out.
        for (int i = 0; i < 4; ++i)
            if (targets.m_Targets[i] != nullptr && targets.m_Targets[i] != cameraTarget)
                RenderTextureTempPool::ReleaseTempBuffer(targets.m_Targets[i]);
        LogDeferredOnce(s_SaidNoTarget, "A deferred G-buffer target could not be made: the camera renders forward.");
        return false;
    }
    // Fills slots 10 to 13, or 10 to 12 with HDR, where the fourth is the camera's. The loop's
    // table owns them from here, and slot 14 is left for the reflections.
    for (int i = 0; i < 4; ++i)
        if (targets.m_Targets[i] != cameraTarget)
            loop.SetBuiltinTexture(kBuiltinTextureGBuffer0 + i, targets.m_Targets[i]);

    // Opaque order: by distance when the camera asks for it; a device
    // that removes hidden surfaces itself gains nothing from it.
    const int32_t sortMode = camera.GetOpaqueSortMode();
    // Mode 0 leaves the choice to the device; mode 1 sorts by distance; other modes do not.
    const bool distanceSort = sortMode != 0 ? sortMode == 1 : !caps.isGLESLevel;
    dynamic_array<uint32_t> order(kMemTempAlloc);
    SortDeferredDrawOrder(objects, order, distanceSort);

    // Runs ahead of the geometry pass so that its draws already see the ambient colour set here.
    const Vector4f fade = SetupDeferredFrameValues(camera);
    Material* reflectionsMaterial = GetCameraSettingsSource().GetDeferredMaterial(kBuiltinDeferredReflections);
    // Pass 0 must exist to be usable. With the material null the reflections step is skipped and
    // the geometry pass lets objects use their own probes.
    if (reflectionsMaterial != nullptr &&
        (reflectionsMaterial->GetShader() == nullptr || reflectionsMaterial->GetShader()->GetParsedShader() == nullptr ||
         reflectionsMaterial->GetShader()->GetParsedShader()->GetActiveSubShader().GetPassCount() < 1))
        reflectionsMaterial = nullptr;

    LayerStencilTable stencilTable;
    const ActiveLights* activeLights = loop.m_CullResults != nullptr ? &loop.m_CullResults->m_ActiveLights : nullptr;
    BuildLayerStencilTable(stencilTable, activeLights != nullptr ? ExcludedLayers(*activeLights) : 0);

    // Passes only record their stencil reference while the loop owns the stencil.
    GlobalShaderState& global = GlobalShaderState::Get();
    // Stays off until the lights are drawn. No return lies between here and the line that sets it
    // back to 1; a new early exit would have to restore it.
    global.m_StencilEnable = 0;
    // The geometry pass sees 1 in the last two components; the full fade vector replaces this
    // before the reflections and lights.
    SetDeferredBuiltinVector("nuvra_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));

    bool forwardReceivers = false;
    // Inverted on purpose: any box widens it, and if none does, PrepareDeferredShadows can tell
    // that there is no receiver.
    Vector3f boundsMin(INFINITY, INFINITY, INFINITY), boundsMax(-INFINITY, -INFINITY, -INFINITY);
    RenderGBufferPass(loop, order, objects, *cameraTarget, stencilTable, fallback, forwardReceivers, boundsMin,
                      boundsMax, targets, hdr, false, reflectionsMaterial != nullptr);
    // Takes the whole size of the queue, so the count is right when the caller passes fallback in
    // empty.
    s_DeferredStats.m_FallbackObjects = static_cast<int32_t>(fallback.size());
    s_DeferredStats.m_ForwardReceivers = forwardReceivers;

    DeferredLightList lights;
    if (activeLights != nullptr)
        BuildDeferredLightList(lights, *activeLights);
    // Has to wait for the geometry pass, which is where the receivers' bounds come from.
    PrepareDeferredShadows(loop, boundsMin, boundsMax);

    if (DeferredDepthNeedsCompletion(loop))
    {
        s_DeferredStats.m_DepthCompleted =
            CompleteDeferredDepth(loop, fallback, targets.m_Targets[0]->GetColorSurface(),
                                  cameraTarget->GetDepthSurface(),
                                  (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0);
        if (hdr)
            RenderTexture::SetActive(cameraTarget, 0, -1, kRTSetActiveKeepViewport);
    }
    CopyDeferredDepth(loop, *cameraTarget, outputs);
    ShaderPropertySheet& sheet = global.GetProperties();
    // Without a copy the first G-buffer target is named so that the output is not null.
    // m_DepthIsCopy stays false and tells readers that it holds colour.
    if (outputs.m_DepthTexture == nullptr)
        outputs.m_DepthTexture = targets.m_Targets[0];
    s_DeferredStats.m_DepthTexture = outputs.m_DepthTexture;
    s_DeferredStats.m_DepthIsCopy = outputs.m_DepthIsCopy;
    static const char* const kGBufferNames[4] = {"_CameraGBufferTexture0", "_CameraGBufferTexture1",
                                                 "_CameraGBufferTexture2", "_CameraGBufferTexture3"};
    for (int i = 0; i < 4; ++i)
        sheet.SetTexture(GetShaderPropertyId(kGBufferNames[i]), targets.m_Targets[i]);
    sheet.SetTexture(GetShaderPropertyId("_CameraNormalsTexture"), targets.m_Targets[2]);
    sheet.SetTexture(GetShaderPropertyId("_LastCameraNormalsTexture"), targets.m_Targets[2]);

    SetDeferredBuiltinVector("nuvra_LightmapFade", fade);
    // Reflections go into target 3 first; the lights then add over them.
    if (reflectionsMaterial != nullptr)
    {
        // If the buffer cannot be made, the composite is skipped and the lights still run.
        if (RenderTexture* buffer = RenderDeferredReflections(loop, *cameraTarget, *reflectionsMaterial, hdr))
        {
            RenderTargetSetup setup;
            setup.m_ColorCount = 1;
            setup.m_Color[0] = targets.m_Targets[3]->GetColorSurface();
            setup.m_Depth = cameraTarget->GetDepthSurface();
            RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
            CompositeDeferredReflections(camera, *reflectionsMaterial, *buffer, hdr);
        }
    }
    // The lights add into target 3 over the camera's depth and stencil.
    RenderTargetSetup lightTarget;
    lightTarget.m_ColorCount = 1;
    lightTarget.m_Color[0] = targets.m_Targets[3]->GetColorSurface();
    lightTarget.m_Depth = cameraTarget->GetDepthSurface();
    // Bound again because the reflections step may have left another target active. With HDR,
    // target 3 is the camera target, so the light lands there directly.
    RenderTexture::SetActive(lightTarget, kRTSetActiveKeepViewport);
    DeferredLightsContext context;
    // The context points at locals of this function, so it is good for this call and must not be
    // kept.
    context.m_Target = &lightTarget;
    context.m_ForwardReceivers = forwardReceivers;
    context.m_Camera = &camera;
    context.m_ActiveLights = activeLights;
    context.m_Material = material;
    context.m_LightPass = 0;
    context.m_HDR = hdr;
    context.m_ShadowFade = fade;
    context.m_Stencil = &stencilTable;
    s_DeferredStats.m_LightsDrawn = activeLights != nullptr ? RenderDeferredLights(context, lights) : 0;
    s_DeferredStats.m_ShadowMaps = GetForwardLighting().GetShadowMapsDrawn();
    // The lights are done, so passes set their own stencil again, as the final pass and the
    // forward loop expect.
    global.m_StencilEnable = 1;

    if (hdr)
    {
        // The lights landed in the camera target itself.
        camera.ExecuteCommandBuffers(kCameraEventBeforeFinalPass);
        camera.ExecuteCommandBuffers(kCameraEventAfterFinalPass);
    }
    else
        RenderDeferredFinalPass(loop, *cameraTarget, targets.m_Targets[3], *material);
    if ((camera.GetDepthTextureMode() & kDepthTextureModeNormals) != 0)
        outputs.m_DepthNormalsTexture = RenderDepthNormalsFromGBuffer(loop, outputs);

    // The forward loop draws the fallback objects next and needs the camera target, not the last
    // light or G-buffer target.
    RenderTexture::SetActive(cameraTarget, 0, -1, kRTSetActiveKeepViewport);
    // Removes the marks the geometry pass left, for cameras whose later draws use the stencil
    // themselves.
    if (camera.GetClearStencilAfterLightingPass())
        device.Clear(kGfxClearStencil, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(loop.m_WorldToCamera);
    device.SetInvertedWinding(false);
    // Touches w alone and leaves the other three components as the last draw set them.
    if (const int index = FindBuiltinVector("nuvra_WorldTransformParams"); index >= 0)
        device.GetBuiltinParamValues().m_Vectors[index].w = 1.0f;
    // Once a run: what the first deferred frame drew, to show the path ran.
    static bool s_SaidFirstFrame = false;
    if (!s_SaidFirstFrame)
    {
        s_SaidFirstFrame = true;
        LogString(FormatString("Deferred shading: %d objects through the G-buffer, %d lights, %d drawn forward",
                               s_DeferredStats.m_GBufferObjects, s_DeferredStats.m_LightsDrawn, s_DeferredStats.m_FallbackObjects)
                      .c_str());
    }
    return true;
}
} // namespace Nuvra
