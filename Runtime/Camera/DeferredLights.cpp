/*
 * Adds deferred lights and reflection probes to the bound target, each as a screen quad or as a
 * volume mesh narrowed by depth and stencil tests. BuildDeferredLightList picks indices into the
 * active lights, and RenderDeferredLights walks them, letting PlanDeferredLight choose shape,
 * faces and stencil values for each. The layer table made from ExcludedLayers must be the same one
 * for the geometry's stencil bits and for the lights' tests. Probes run apart from lights:
 * DrawDeferredReflectionProbes lays them over a default cube, and CompositeDeferredReflections
 * blends a reflections texture into the target. Both paths share the cached volume meshes, the
 * global property sheet and the device's state.
 */
#include "Runtime/Camera/DeferredLights.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// The light types of the lighting module's records.
constexpr int32_t kSpotLight = 0;
constexpr int32_t kDirectionalLight = 1;
constexpr int32_t kPointLight = 2;

// Device comparison and stencil operation codes.
constexpr uint8_t kCompareGreater = 5;
constexpr uint8_t kCompareNotEqual = 6;
constexpr uint8_t kCompareLessEqual = 4;
constexpr uint8_t kCompareEqual = 3;
constexpr uint8_t kCompareAlways = 8;
constexpr uint8_t kStencilKeep = 0;
constexpr uint8_t kStencilZero = 1;
constexpr uint8_t kStencilInvert = 5;
// The cull mode names the faces thrown away, so kCullFront draws a volume's back faces and
// kCullBack its front faces.
constexpr int32_t kCullOff = 0;
constexpr int32_t kCullFront = 1;
constexpr int32_t kCullBack = 2;

// Keeps an instance ID rather than a pointer, so a mesh destroyed since the last call fails to
// resolve and is looked up again. A failed lookup stores 0, which makes the next call try once
// more. The cast relies on each cache slot being used with one mesh name.
Mesh* FindBuiltinMesh(int32_t& cachedInstance, const char* name)
{
    if (cachedInstance != 0)
        if (Object* cached = ResolveInstanceId(cachedInstance))
            return static_cast<Mesh*>(cached);
    Mesh* mesh = HasBuiltinResourceQuery()
                     ? static_cast<Mesh*>(GetBuiltinResourceQuery().FindResource(ClassIDs::Mesh, name))
                     : nullptr;
    cachedInstance = mesh != nullptr ? mesh->GetInstanceID() : 0;
    return mesh;
}

// Instance IDs of the volume meshes, 0 until a lookup succeeds. The pyramid and the two round
// solids serve the lights, the cube the reflection probes.
struct LightVolumeMeshes
{
    int32_t m_Sphere = 0;
    int32_t m_Icosahedron = 0;
    int32_t m_Pyramid = 0;
    int32_t m_Cube = 0;
};
LightVolumeMeshes s_Meshes;

// Compares equal under readMask and applies one operation to every outcome: pass, stencil fail and
// depth fail. With kStencilZero and a write mask of the volume bit, a draw therefore wipes the
// mark wherever the volume covers the screen, lit or not, and the next volume starts from a clear
// bit. With kStencilKeep the stencil stays as it was.
GfxStencilState EqualStencil(uint8_t readMask, uint8_t writeMask, uint8_t operation)
{
    GfxStencilState state;
    state.m_StencilEnable = true;
    state.m_ReadMask = readMask;
    state.m_WriteMask = writeMask;
    state.m_FrontFunction = state.m_BackFunction = kCompareEqual;
    state.m_FrontPass = state.m_BackPass = operation;
    state.m_FrontFail = state.m_BackFail = operation;
    state.m_FrontDepthFail = state.m_BackDepthFail = operation;
    return state;
}

// Depth writes stay off for every volume and quad: they are tested against the scene's depth, and
// writing their own would spoil that test for the draws that follow.
void SetRasterAndDepth(GfxDevice& device, int32_t cull, uint8_t depthFunction)
{
    GfxRasterState raster;
    raster.m_CullMode = cull;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.m_DepthWrite = false;
    depth.m_DepthFunction = static_cast<int8_t>(depthFunction);
    device.SetDepthState(device.CreateDepthState(depth));
}

// Colour writes off, both faces, and the volume-mark bit flipped where a
// face lies behind the surface: only pixels between the front and back
// faces keep the mark.
void SetVolumeMarkStates(GfxDevice& device, uint8_t function, int32_t reference)
{
    // The marking draw still runs the light's or probe's own pass, so a zero write mask is what
    // keeps it from adding colour. Callers must set the pass again before the shaded draw.
    GfxBlendState noColour;
    noColour.m_RenderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(noColour));
    SetRasterAndDepth(device, kCullOff, kCompareLessEqual);
    GfxStencilState mark;
    mark.m_StencilEnable = true;
    mark.m_ReadMask = 255;
    // The comparison sees all eight bits but only the volume bit can change. Take a front face at
    // depth 0.3 and a back face at 0.7. A surface at 0.5 fails the back face alone, one flip, and
    // is marked; at 0.9 neither face fails; at 0.1 both fail and the two flips cancel.
    mark.m_WriteMask = kStencilLightVolume;
    mark.m_FrontFunction = mark.m_BackFunction = function;
    mark.m_FrontPass = mark.m_BackPass = kStencilKeep;
    mark.m_FrontFail = mark.m_BackFail = kStencilKeep;
    mark.m_FrontDepthFail = mark.m_BackDepthFail = kStencilInvert;
    device.SetStencilState(device.CreateStencilState(mark), reference);
}

// Depends only on the light's type and screen rectangle, so the marking draw and the shaded draw
// of one light get the same mesh. The finer sphere is used once the rectangle is taller than a
// quarter of the viewport.
Mesh* LightVolumeMesh(const ActiveLight& light)
{
    if (light.lightType == kSpotLight)
        return FindBuiltinMesh(s_Meshes.m_Pyramid, "pyramid.fbx");
    // Small on screen: the coarse solid is enough.
    return light.screenRect[3] > 0.25f ? FindBuiltinMesh(s_Meshes.m_Sphere, "icosphere.fbx")
                                       : FindBuiltinMesh(s_Meshes.m_Icosahedron, "icosahedron.fbx");
}

} // namespace

// Places the unit volume mesh in the world. A spot uses localToWorld and ignores position; any
// other type uses position and ignores localToWorld and spotAngle. The angle is the full cone in
// degrees and must stay below 180, where the tangent runs away. With range 10 and an angle of 90,
// the half width is 10 * tan(45) = 10, so the base spans -10 to 10 at distance 10. Scale held in
// localToWorld would stretch the pyramid further.
Matrix4x4f LightVolumeMatrix(int32_t lightType, const Vector3f& position, float range, const Matrix4x4f& localToWorld,
                             float spotAngle)
{
    Matrix4x4f scale;
    if (lightType == kSpotLight)
    {
        // The pyramid's apex at the light, its base (x and y within 1 at
        // z = 1) around the cone's end at the range.
        const float halfWidth = range * std::tan(spotAngle * 0.5f * (3.14159265f / 180.0f));
        scale.SetScale(Vector3f(halfWidth, halfWidth, range));
        return localToWorld * scale;
    }
    Matrix4x4f matrix;
    matrix.SetTranslate(position);
    scale.SetScale(Vector3f(range, range, range));
    return matrix * scale;
}

namespace
{
// The light's geometry: a quad over its screen rectangle, else its sphere
// scaled to its range or, for a spot, its cone's pyramid.
void DrawLightVolume(GfxDevice& device, const Camera& camera, const ActiveLight& light, const DeferredLightShape& shape,
                     bool asQuad, const Vornish::SubProgram* vertex)
{
    // Types other than point and spot have no volume mesh, so they take the quad even when the
    // caller did not ask for one.
    if (asQuad || light.lightType == kDirectionalLight || (light.lightType != kPointLight && light.lightType != kSpotLight))
    {
        // The rectangle is x, y, width and height in viewport units: 0.2, 0.3, 0.5, 0.4 covers x
        // from 0.2 to 0.7 and y from 0.3 to 0.7. A directional light reaches every pixel and takes
        // the full 0 to 1 instead.
        const float* r = light.screenRect;
        const float x0 = light.lightType == kDirectionalLight ? 0.0f : r[0];
        const float y0 = light.lightType == kDirectionalLight ? 0.0f : r[1];
        const float x1 = light.lightType == kDirectionalLight ? 1.0f : r[0] + r[2];
        const float y1 = light.lightType == kDirectionalLight ? 1.0f : r[1] + r[3];
        DrawLightQuad(device, camera, x0, x1, y0, y1, camera.GetNear() * 1.001f);
        return;
    }
    if (vertex == nullptr)
        return;
    const Vector3f position(light.positionRange[0], light.positionRange[1], light.positionRange[2]);
    const Matrix4x4f matrix =
        LightVolumeMatrix(light.lightType, position, light.positionRange[3], shape.m_LocalToWorld, shape.m_SpotAngle);
    Mesh* mesh = LightVolumeMesh(light);
    if (mesh == nullptr)
        return;
    // The vertex program decides which mesh channels are fed, so it must be the one returned by
    // the latest SetPass.
    const ChannelAssigns channels = ChannelsOf(*vertex);
    for (uint32_t sub = 0; sub < mesh->GetSubMeshCount(); ++sub)
        DrawMeshWithMatrix(channels, *mesh, matrix, static_cast<int32_t>(sub), 0);
}
} // namespace

// A layer is excluded when at least one light with a non-zero mask leaves it out. Masks 0xFFFFFFFF
// and 0xFFFFFFFE give 0x00000001, layer 0. A light with an empty mask is passed over, as it would
// otherwise mark all 32 layers excluded and use up the few stencil bits. No lights gives 0.
uint32_t ExcludedLayers(const ActiveLights& lights)
{
    uint32_t lit = 0xFFFFFFFFu;
    for (const ActiveLight& light : lights.lights)
        if (light.cullingMask != 0)
            lit &= light.cullingMask;
    return ~lit;
}

// Hands stencil bits 3 down to 0 to the first four excluded layers in ascending order; the rest
// hold -1. Excluding layers 5 and 8 gives layer 5 bit 3 and layer 8 bit 2. The count goes on past
// four, so a count above four tells that some excluded layers got no bit.
void BuildLayerStencilTable(LayerStencilTable& table, uint32_t excludedLayers)
{
    table.m_ExcludedLayers = excludedLayers;
    table.m_ExcludedCount = 0;
    int32_t nextBit = 3;
    for (int layer = 0; layer < 32; ++layer)
    {
        table.m_Bits[layer] = -1;
        if ((excludedLayers & (1u << layer)) == 0)
            continue;
        ++table.m_ExcludedCount;
        if (nextBit >= 0)
            table.m_Bits[layer] = static_cast<int8_t>(nextBit--);
    }
}

// The stencil value for geometry on a layer, 0 when the layer is out of range or holds no bit.
// With layer 5 on bit 3 it is 8, the same value LightStencilBits puts in the mask of a light that
// leaves layer 5 out.
uint8_t LayerStencilBit(const LayerStencilTable& table, int32_t layer)
{
    if (layer < 0 || layer >= 32 || table.m_Bits[layer] < 0)
        return 0;
    return static_cast<uint8_t>(1u << table.m_Bits[layer]);
}

// Collects the bits of the layers this light must not touch. They join the read mask but not the
// reference, so the equal test wants them clear: for bit 3 the unmarked test reads 0x88 against
// 0x80, and a pixel holding 0x88 is refused. Layers without a bit add nothing and cannot be told
// apart by the stencil.
uint8_t LightStencilBits(uint32_t cullingMask, const LayerStencilTable& table)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint8_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && table.m_Bits[layer] >= 0)
            bits |= static_cast<uint8_t>(1u << table.m_Bits[layer]);
    return bits;
}


// Converts the three colour channels when working in linear space; alpha is passed through as it
// is.
ColorRGBA AmbientForDeferred(const ColorRGBA& ambient, bool linear)
{
    if (!linear)
        return ambient;
    return ColorRGBA(GammaToLinearSpace(ambient.r), GammaToLinearSpace(ambient.g), GammaToLinearSpace(ambient.b),
                     ambient.a);
}

// With far plane 1000, shadow distance 100 and fade distance 80 this gives (0, 10, 0.05, -3). A
// distance times z plus w is then 0 at 60 and 1 at 80, so the value always reaches 1 at the fade
// distance.
Vector4f DeferredShadowFadeVector(float farPlane, float shadowDistance, float fadeDistance)
{
    // Written as negated comparisons so that NaN also lands here, along with zero and negative
    // distances. It also keeps the divisions below from dividing by zero.
    if (!(fadeDistance > 0.0f) || !(shadowDistance > 0.0f))
        return Vector4f(0.0f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    return Vector4f(0.0f, farPlane / shadowDistance, 5.0f / shadowDistance,
                    1.0f - 5.0f * fadeDistance / shadowDistance);
}

// Stores indices, not copies, so the active lights must keep their order and count until
// RenderDeferredLights has used the list. With a main light, index 0 is held back and appended
// after the loop; it needs light data but is not tested for being off screen.
void BuildDeferredLightList(DeferredLightList& list, const ActiveLights& lights)
{
    list.m_Lights.clear();
    const int32_t count = static_cast<int32_t>(lights.lights.size());
    const int32_t first = lights.hasMainLight ? 1 : 0;
    for (int32_t index = first; index < count; ++index)
    {
        const ActiveLight& light = lights.lights[index];
        // A light away from the screen lights no pixel of it.
        if (light.offScreen != 0 || light.lightData == nullptr)
            continue;
        list.m_Lights.push_back(DeferredLightEntry{index});
    }
    // The main light goes last.
    if (lights.hasMainLight && count > 0 && lights.lights[0].lightData != nullptr)
        list.m_Lights.push_back(DeferredLightEntry{0});
}

// Chooses how a light is drawn from where its volume meets the clip planes. Clear of both, a point
// or spot light is marked first and then shaded. Cut by the near plane alone, its front faces may
// be clipped away, so the back faces are drawn. Cut by the far plane alone, its front faces are
// drawn without marking, which would need the back faces. Cut by both, neither set can be relied
// on and a quad is used.
DeferredLightDrawPlan PlanDeferredLight(int32_t lightType, bool crossesNear, bool crossesFar, uint8_t stencilBits,
                                        int32_t lightmapPasses, int32_t pass)
{
    DeferredLightDrawPlan plan;
    const bool local = lightType == kPointLight || lightType == kSpotLight;
    plan.m_AsQuad = !local || (crossesNear && crossesFar);
    plan.m_Marked = local && !crossesNear && !crossesFar && lightmapPasses == 0;
    plan.m_InsideVolume = local && crossesNear && !crossesFar;
    // For stencilBits 8 and no lightmap passes the mask is 0x88 and the reference 128: bit 7 must
    // be set and the excluded layer's bit clear. A marked light adds the volume bit to both
    // values, so the pixel must carry the mark too.
    plan.m_ReadMask = static_cast<uint8_t>((lightmapPasses == 1 ? 0xC0 : 0x80) | stencilBits);
    plan.m_Reference = static_cast<uint8_t>(pass == 0 && lightmapPasses != 0 ? 128 + 64 : 128);
    if (plan.m_Marked)
    {
        plan.m_ReadMask |= kStencilLightVolume;
        plan.m_Reference |= kStencilLightVolume;
    }
    return plan;
}

// Draws a viewport rectangle and gives each corner the camera-space ray to the far plane as its
// normal, which interpolates to a ray per pixel. The device's view and projection are replaced for
// the draw and put back by the scope. Callers cull back faces, so the order of the corners
// matters.
void DrawLightQuad(GfxDevice& device, const Camera& camera, float x0, float x1, float y0, float y1, float depth)
{
    DeviceViewProjectionScope keep(device);
    SetupFullscreenOrthoProjection(true, device, 0.0f, camera.GetFar());
    // Camera space looks down -Z; the rays are handed over looking down +Z.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // Taken from the camera rather than the device, whose matrices now belong to the orthographic
    // projection.
    const Matrix4x4f view = flip * camera.GetWorldToCameraMatrix();
    const float far = camera.GetFar();
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (const auto& corner : corners)
    {
        const Vector3f ray = view.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], far)));
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        // The projection looks down -Z, so a quad at a positive depth sits at negative z.
        device.ImmediateVertex(corner[0], corner[1], -depth);
    }
    device.ImmediateEnd();
}

// Draws the listed lights in order and answers how many got as far as their shaded draw. Without a
// camera, material or active lights it returns 0 before touching the device or running command
// buffers. The lighting target must be bound already; context.m_Target is used just to bind it
// again after a shadow map.
int32_t RenderDeferredLights(DeferredLightsContext& context, const DeferredLightList& list)
{
    if (context.m_Camera == nullptr || context.m_Material == nullptr || context.m_ActiveLights == nullptr)
        return 0;
    Camera& camera = *context.m_Camera;
    GfxDevice& device = GetGfxDevice();
    ForwardLighting& lighting = GetForwardLighting();
    const int32_t qualityShadows = lighting.GetQualityShadows();
    GlobalShaderState& global = GlobalShaderState::Get();
    ShaderPropertySheet& sheet = global.GetProperties();
    const int32_t lightAsQuad = GetShaderPropertyId("_LightAsQuad");
    const int32_t srcBlend = GetShaderPropertyId("_SrcBlend");
    const int32_t dstBlend = GetShaderPropertyId("_DstBlend");

    // Wireframe would leave holes in the quads and volumes, so it is off for the whole lighting
    // pass and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetInvertedWinding(false);
    DeviceMatricesScope keepMatrices(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);

    camera.ExecuteCommandBuffers(kCameraEventBeforeLighting);
    int32_t drawn = 0;
    for (const DeferredLightEntry& entry : list.m_Lights)
    {
        const ActiveLight& light = context.m_ActiveLights->lights[entry.m_ActiveIndex];
        // The light's shadow map is drawn at its turn; the lighting target
        // is then bound again, at the camera's viewport.
        if (qualityShadows != 0)
        {
            // Read before the shadow map is drawn, because that draw works in its own target and
            // viewport.
            const RectInt viewport = device.GetViewport();
            bool drew = false;
            {
                DeviceViewProjectionScope keep(device);
                drew = lighting.RenderDeferredLightShadow(camera, entry.m_ActiveIndex, context.m_ForwardReceivers);
            }
            if (drew)
            {
                if (context.m_Target != nullptr)
                    RenderTexture::SetActive(*context.m_Target, kRTSetActiveKeepViewport);
                device.SetViewport(viewport);
                device.SetInvertedWinding(false);
                device.SetWorldMatrix(identity);
            }
        }
        // However the light ends, a map not kept goes back after it.
        struct EndShadow
        {
            ForwardLighting& m_Lighting;
            int32_t m_Index;
            ~EndShadow() { m_Lighting.EndDeferredLightShadow(m_Index); }
        } endShadow{lighting, entry.m_ActiveIndex};
        DeferredLightShape shape;
        if (!lighting.SetupDeferredLight(entry.m_ActiveIndex, qualityShadows, shape))
            continue;
        device.SetViewMatrix(camera.GetWorldToCameraMatrix());
        const uint8_t bits = context.m_Stencil != nullptr ? LightStencilBits(light.cullingMask, *context.m_Stencil) : 0;
        // Baked lighting is not told apart here: every light is realtime.
        const int32_t lightmapPasses = 0;
        // Without its volume mesh a local light still lights its screen
        // rectangle, drawn as a quad, rather than going missing.
        const bool local = light.lightType == kSpotLight || light.lightType == kPointLight;
        // Reporting both planes as crossed steers PlanDeferredLight to the quad, and also turns
        // off marking and the inside case, which both need a mesh.
        const bool quadOnly = local && LightVolumeMesh(light) == nullptr;
        const DeferredLightDrawPlan plan =
            PlanDeferredLight(light.lightType, quadOnly || light.crossesNearPlane != 0,
                              quadOnly || light.crossesFarPlane != 0, bits, lightmapPasses, 0);
        sheet.SetFloat(lightAsQuad, 0, plan.m_AsQuad ? 1.0f : 0.0f);
        if (context.m_SetBlend)
        {
            // HDR adds light up; the LDR buffer holds 2^-light, so its
            // lights multiply in and the final pass takes the logarithm.
            context.m_Material->SetFloat(srcBlend, context.m_HDR ? 1.0f : 2.0f);
            context.m_Material->SetFloat(dstBlend, context.m_HDR ? 1.0f : 0.0f);
        }
        Vornish::SubProgram* vertex = context.m_Material->SetPass(context.m_LightPass, global, 0);
        if (vertex == nullptr)
            continue;
        if (plan.m_Marked)
        {
            // Mark the pixels whose surface lies inside the volume: the
            // back faces behind the surface flip the mark, so only pixels
            // between front and back faces keep it.
            SetVolumeMarkStates(device, bits != 0 ? kCompareNotEqual : kCompareAlways, bits | 192);
            DrawLightVolume(device, camera, light, shape, false, vertex);
            // Marking left colour writes off and its own depth and stencil state behind, so the
            // pass is set again and the shaded draw uses the vertex program it returns.
            vertex = context.m_Material->SetPass(context.m_LightPass, global, 0);
            if (vertex == nullptr)
                continue;
        }
        const GfxStencilState test =
            plan.m_Marked ? EqualStencil(plan.m_ReadMask, kStencilLightVolume, kStencilZero)
                          : EqualStencil(plan.m_ReadMask, 255, kStencilKeep);
        device.SetStencilState(device.CreateStencilState(test), plan.m_Reference);
        // Inside the volume the back faces are drawn where they lie behind the surface; otherwise
        // the front faces where they lie at or before it.
        if (plan.m_InsideVolume)
            SetRasterAndDepth(device, kCullFront, kCompareGreater);
        else
            SetRasterAndDepth(device, kCullBack, kCompareLessEqual);
        DrawLightVolume(device, camera, light, shape, plan.m_AsQuad, vertex);
        ++drawn;
    }
    lighting.EndDeferredLights();
    GfxStencilState off;
    // Stencil goes back to its default before the after-lighting command buffers run, so the last
    // light's test does not cut into their draws.
    device.SetStencilState(device.CreateStencilState(off), 0);
    camera.ExecuteCommandBuffers(kCameraEventAfterLighting);
    device.SetWireframe(wireframe);
    return drawn;
}
} // namespace Nuvra

namespace Nuvra
{
// Draw order is ascending importance, and within one importance the larger box goes first. Later
// probes blend over earlier ones, so the more important and then the smaller probe ends on top.
// Probes equal in both come in no fixed order, as std::sort is not stable.
void SortDeferredReflectionProbes(dynamic_array<DeferredReflectionProbe>& probes)
{
    std::sort(probes.begin(), probes.end(), [](const DeferredReflectionProbe& a, const DeferredReflectionProbe& b) {
        if (a.m_Importance != b.m_Importance)
            return a.m_Importance < b.m_Importance;
        return Magnitude(a.m_HalfExtents) > Magnitude(b.m_HalfExtents);
    });
}

namespace
{
// The cube on the global sheet, the rest as the device's built-in vectors
// (which the shaders read before any sheet).
void SetReflectionProbeValues(ShaderPropertySheet& sheet, TextureID cube, const Vector4f& hdr, const Vector4f& boxMin,
                              const Vector4f& boxMax, const Vector4f& position, float blendDistance)
{
    sheet.SetTextureIdAndDimension(GetShaderPropertyId("nuvra_SpecCube0"), cube, kTexDimCube);
    // No cube: the sampler would read whatever was bound before, so its
    // decode scale of 0 makes the reflection black.
    const Vector4f decode = cube != 0 ? hdr : Vector4f(0.0f, 1.0f, 0.0f, 0.0f);
    static const char* const kNames[5] = {"nuvra_SpecCube0_HDR", "nuvra_SpecCube0_BoxMin", "nuvra_SpecCube0_BoxMax",
                                          "nuvra_SpecCube0_ProbePosition", "nuvra_SpecCube1_ProbePosition"};
    const Vector4f values[5] = {decode, boxMin, boxMax, position, Vector4f(0.0f, 0.0f, 0.0f, blendDistance)};
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    // The blend distance travels in the w of the second cube's position. A name without a built-in
    // slot gives a negative index and is passed over.
    for (int i = 0; i < 5; ++i)
        if (const int index = FindBuiltinVector(kNames[i]); index >= 0)
            builtins.m_Vectors[index] = values[i];
    // The cube is a built-in texture too, which wins over the sheet once
    // the built-in textures are bound (the black cube there).
    if (const int index = FindBuiltinTexture("nuvra_SpecCube0"); index >= 0)
    {
        builtins.m_Textures[index].m_TextureID = cube;
        builtins.m_Textures[index].m_Dimension = kTexDimCube;
    }
}

// The built-in probe cube as it was before the reflections pass, put back
// after it for what draws next.
struct KeepBuiltinProbeCube
{
    // m_Index must stay declared ahead of m_Saved, whose initialiser reads it.
    int m_Index = FindBuiltinTexture("nuvra_SpecCube0");
    BuiltinTextureRecord m_Saved = m_Index >= 0 ? GetGfxDevice().GetBuiltinParamValues().m_Textures[m_Index]
                                                : BuiltinTextureRecord();
    ~KeepBuiltinProbeCube()
    {
        if (m_Index >= 0)
            GetGfxDevice().GetBuiltinParamValues().m_Textures[m_Index] = m_Saved;
    }
};
} // namespace

// Lays the default reflection over the whole viewport, then blends each probe over it. Sorts
// reflections.m_Probes in place. The count returned covers probes only, not the default layer.
int32_t DrawDeferredReflectionProbes(Camera& camera, Material& material, DeferredReflections& reflections)
{
    GfxDevice& device = GetGfxDevice();
    GlobalShaderState& global = GlobalShaderState::Get();
    ShaderPropertySheet& sheet = global.GetProperties();
    const int32_t lightAsQuad = GetShaderPropertyId("_LightAsQuad");
    const int32_t srcBlend = GetShaderPropertyId("_SrcBlend");
    const int32_t dstBlend = GetShaderPropertyId("_DstBlend");
    DeviceMatricesScope keepMatrices(device);
    // Declared before the first change to the built-in cube, so its destructor restores the
    // earlier record on the way out.
    KeepBuiltinProbeCube keepCube;
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    device.SetStencilState(device.CreateStencilState(GfxStencilState()), 0);

    const float infinity = std::numeric_limits<float>::infinity();
    const float nearPlane = camera.GetNear() * 1.001f;
    Mesh* cube = FindBuiltinMesh(s_Meshes.m_Cube, "Cube.fbx");
    // The scene's default reflection under every probe.
    SetReflectionProbeValues(sheet, reflections.m_DefaultCube != 0 ? reflections.m_DefaultCube : GetBlackCubeTextureID(),
                             reflections.m_DefaultHDR, Vector4f(-infinity, -infinity, -infinity, 1.0f),
                             Vector4f(infinity, infinity, infinity, 1.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    sheet.SetFloat(lightAsQuad, 0, 1.0f);
    material.SetFloat(srcBlend, 1.0f);
    material.SetFloat(dstBlend, 0.0f);
    if (material.SetPass(0, global, 0) != nullptr)
    {
        SetRasterAndDepth(device, kCullBack, kCompareAlways);
        DrawLightQuad(device, camera, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane);
    }

    SortDeferredReflectionProbes(reflections.m_Probes);
    material.SetFloat(srcBlend, 5.0f);
    material.SetFloat(dstBlend, 10.0f);
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    int32_t drawn = 0;
    for (const DeferredReflectionProbe& probe : reflections.m_Probes)
    {
        // The shader's blend distance is kept at 0.001 or more, while the drawn box grows by the
        // distance as given. The box limits sent to the shader stay ungrown, so the added rim is
        // where the probe fades.
        const float blend = std::max(probe.m_BlendDistance, 0.001f);
        const Vector3f grown = probe.m_HalfExtents + Vector3f(1.0f, 1.0f, 1.0f) * probe.m_BlendDistance;
        const Vector3f low = probe.m_Center - probe.m_HalfExtents;
        const Vector3f high = probe.m_Center + probe.m_HalfExtents;
        SetReflectionProbeValues(sheet, probe.m_Texture, probe.m_HDR, Vector4f(low.x, low.y, low.z, 1.0f),
                                 Vector4f(high.x, high.y, high.z, 1.0f),
                                 Vector4f(probe.m_Position.x, probe.m_Position.y, probe.m_Position.z,
                                          probe.m_BoxProjection ? 1.0f : 0.0f),
                                 blend);
        // The box's bounding sphere against the near and far planes.
        const float depth = -worldToCamera.MultiplyPoint3(probe.m_Center).z;
        const float radius = Magnitude(grown);
        const bool nearCut = nearPlane >= depth - radius;
        const bool farCut = camera.GetFar() * 0.999f <= depth + radius;
        // Without the cube mesh the probe still covers its box: a screen
        // quad whose pixels outside the box weigh nothing.
        const bool asQuad = (nearCut && farCut) || cube == nullptr;
        sheet.SetFloat(lightAsQuad, 0, asQuad ? 1.0f : 0.0f);
        Matrix4x4f box;
        box.SetTranslate(probe.m_Center);
        Matrix4x4f scale;
        // Twice the half extents gives the full size, which takes the cube mesh to be one unit
        // wide and centred on its origin.
        scale.SetScale(grown * 2.0f);
        box = box * scale;
        Vornish::SubProgram* vertex = material.SetPass(0, global, 0);
        if (vertex == nullptr)
            continue;
        const bool marked = !asQuad && !nearCut && !farCut;
        if (marked)
        {
            // As a light's volume: only surfaces between the box's front
            // and back faces keep the mark.
            SetVolumeMarkStates(device, kCompareAlways, kStencilDrawn);
            const ChannelAssigns channels = ChannelsOf(*vertex);
            for (uint32_t sub = 0; sub < cube->GetSubMeshCount(); ++sub)
                DrawMeshWithMatrix(channels, *cube, box, static_cast<int32_t>(sub), 0);
            // Colour writes come back on before the pass is set again for the shaded draw.
            device.SetBlendState(device.CreateBlendState(GfxBlendState()));
            vertex = material.SetPass(0, global, 0);
            if (vertex == nullptr)
                continue;
        }
        if (asQuad)
        {
            // The previous probe may have left its equal test on, which would hold back this
            // full-viewport quad.
            device.SetStencilState(device.CreateStencilState(GfxStencilState()), 0);
            SetRasterAndDepth(device, kCullBack, kCompareAlways);
            DrawLightQuad(device, camera, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane);
            ++drawn;
            continue;
        }
        if (nearCut)
            SetRasterAndDepth(device, kCullFront, kCompareGreater);
        else
            SetRasterAndDepth(device, kCullBack, kCompareLessEqual);
        // A marked probe needs both the drawn bit and the volume bit, and clears the volume bit as
        // it draws, ready for the next probe. An unmarked one tests the drawn bit alone and writes
        // nothing.
        const GfxStencilState test = marked ? EqualStencil(kStencilDrawn | kStencilLightVolume, kStencilLightVolume, kStencilZero)
                                            : EqualStencil(kStencilDrawn, 255, kStencilKeep);
        device.SetStencilState(device.CreateStencilState(test), marked ? kStencilDrawn | kStencilLightVolume : kStencilDrawn);
        const ChannelAssigns channels = ChannelsOf(*vertex);
        for (uint32_t sub = 0; sub < cube->GetSubMeshCount(); ++sub)
            DrawMeshWithMatrix(channels, *cube, box, static_cast<int32_t>(sub), 0);
        ++drawn;
    }
    device.SetStencilState(device.CreateStencilState(GfxStencilState()), 0);
    return drawn;
}

// Blends the reflections texture over the bound target with the material's second pass. Answers
// false with nothing drawn when the shader is absent, is not parsed, has fewer than two passes, or
// the pass cannot be set.
bool CompositeDeferredReflections(Camera& camera, Material& material, RenderTexture& reflections, bool hdr)
{
    Shader* shader = material.GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr ||
        shader->GetParsedShader()->GetActiveSubShader().GetPassCount() < 2)
        return false;
    GfxDevice& device = GetGfxDevice();
    GlobalShaderState& global = GlobalShaderState::Get();
    ShaderPropertySheet& sheet = global.GetProperties();
    material.SetFloat(GetShaderPropertyId("_SrcBlend"), hdr ? 1.0f : 2.0f);
    material.SetFloat(GetShaderPropertyId("_DstBlend"), hdr ? 1.0f : 0.0f);
    sheet.SetTexture(GetShaderPropertyId("_CameraReflectionsTexture"), &reflections);
    // The shared sheet may still hold 0 from a volume drawn earlier, so the quad flag is set again
    // before the pass.
    sheet.SetFloat(GetShaderPropertyId("_LightAsQuad"), 0, 1.0f);
    if (material.SetPass(1, global, 0) == nullptr)
        return false;
    device.SetStencilState(device.CreateStencilState(GfxStencilState()), 0);
    SetRasterAndDepth(device, kCullBack, kCompareAlways);
    DrawLightQuad(device, camera, 0.0f, 1.0f, 0.0f, 1.0f, camera.GetNear() * 1.001f);
    return true;
}
} // namespace Nuvra
