/*
 * Turns one light's culled casters into a shadow map job, then draws that job into a texture.
 * CreateShadowMapJob gathers casters and passes, picks format and size, and works out the matrices
 * for a directional, spot or point light. AcquireAndQueueShadowMap borrows the texture and runs
 * DrawShadowMapTask on the same thread, which calls DrawShadowCasters for each valid cascade, each
 * cube face or the spot's frustum. The job header carries results between these stages, so it must
 * be set up successfully before it is drawn. The task saves the device's view, projection,
 * viewport, wireframe mode and shadow bias and puts them back afterwards.
 */
#include "Runtime/Lighting/Shadows/ShadowMapJob.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Camera/ReplacementPass.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"
#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows/ShadowMapTexture.h"
#include "Runtime/Lighting/Shadows/ShadowReceivers.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint8_t kCastTwoSided = 2;
// Bit 1 of the flag byte is the one the sort key carries on top, so one-sided and two-sided
// casters stay apart in the sorted list.
constexpr uint8_t kCasterTwoSidedFlag = 1 << 1;

// This device layer filters compare textures when asked and never forbids
// it, so neither capability bends the filter rule here.
constexpr bool kDeviceAlwaysFiltersShadowMaps = false;
constexpr bool kDeviceForbidsShadowMapFiltering = false;

void SetBuiltinVector(const char* name, const Vector4f& value)
{
    SetBuiltinShadowVector(GetGfxDevice().GetBuiltinParamValues(), name, value);
}

// Lets a caller save a value and put it back later. A name that is not found yields zeros instead
// of a negative array index.
Vector4f GetBuiltinVector(const char* name)
{
    const int index = FindBuiltinVector(name);
    return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().m_Vectors[index] : Vector4f(0, 0, 0, 0);
}

// The casters of the record with their shadow-caster passes; casters
// whose materials have no such pass are left out.
void GatherCasters(const ShadowLightRecord& record, ShadowMapJobHeader& job, MinMaxAABB& casterBounds)
{
    // Appends without clearing, so the job must arrive with empty lists. m_Casters and m_Instances
    // grow in step and share an index, as do m_Passes and m_PassMaterials; DrawShadowCasters
    // relies on both pairings.
    for (int slot = 0; slot < kCullListCount; ++slot)
    {
        const RendererCullList& list = record.m_Cull.m_Lists[slot];
        const ShadowCasterList& casters = record.m_Casters[slot];
        for (int32_t k = 0; k < casters.m_Count; ++k)
        {
            // The caster list stores positions in the cull list, and the same position picks both
            // the node and its bounds.
            const int32_t index = casters.m_Indices[size_t(k)];
            BaseRenderer* renderer = list.m_Nodes[index].m_Renderer;
            if (renderer == nullptr)
                continue;
            ShadowCasterEntry entry;
            // A caster owns the half-open range from firstPass up to, but not including, endPass.
            // If 5 passes are stored already and this renderer adds 2, it gets 5 and 7.
            entry.firstPass = static_cast<uint32_t>(job.m_Passes.size());
            for (int32_t m = 0; m < renderer->GetMaterialCount(); ++m)
            {
                Material* material = renderer->GetMaterial(m).Dereference();
                if (material == nullptr || material->GetShader() == nullptr)
                    continue;
                const int32_t subShader = SelectReplacementSubShader(*material, ReplacementInfo{});
                int passIndex = 0;
                // The pass index found here is dropped and just the sub-shader index is kept;
                // ApplyCasterPass looks the pass up again when it draws.
                if (subShader < 0 || material->GetShader()->GetShadowCasterPassOfSubShader(subShader, passIndex) == nullptr)
                    continue;
                ShadowCasterPass pass;
                pass.materialKey = static_cast<uint32_t>(material->GetInstanceID());
                pass.subMeshIndex = renderer->GetSubsetIndex(m);
                pass.subShaderIndex = subShader;
                job.m_Passes.push_back(pass);
                job.m_PassMaterials.push_back(material);
            }
            entry.endPass = static_cast<uint32_t>(job.m_Passes.size());
            // Neither the caster nor its instance has been appended yet, so leaving here keeps the
            // two lists aligned and this renderer's bounds out of the caster box.
            if (entry.endPass == entry.firstPass)
                continue;
            const AABB& bounds = list.m_Bounds[index];
            // Matrix and bounds are copied, so drawing uses the values found at set-up. The
            // renderer itself, like the entries of m_PassMaterials, is held by plain pointer and
            // must live until the map has been drawn.
            ShadowCasterInstance instance;
            instance.m_Renderer = renderer;
            instance.m_WorldMatrix = renderer->GetWorldMatrix();
            instance.m_TransformType = renderer->GetTransformType();
            instance.m_WorldAABB = bounds;
            instance.m_TwoSided = renderer->GetCastShadows() == kCastTwoSided;
            entry.boundsCenter = bounds.m_Center;
            entry.sortValue = static_cast<uint32_t>(renderer->GetSortingKey());
            entry.flags = instance.m_TwoSided ? kCasterTwoSidedFlag : 0;
            job.m_Casters.push_back(entry);
            job.m_Instances.push_back(instance);
            // Two opposite corners are enough to make one axis-aligned box enclose another.
            casterBounds.Encapsulate(bounds.m_Center - bounds.m_Extent);
            casterBounds.Encapsulate(bounds.m_Center + bounds.m_Extent);
        }
    }
}

// Splits the shadow distance, fits a cascade to each slice and then finds which cascades each
// caster reaches. GatherCasters must have run before, because the masks are written into its
// entries. Answers false when the distances are unusable or no cascade comes out valid.
bool SetupDirectional(const CameraShadowCullParams& camera, const dynamic_array<VisibleNode>& visibleNodes,
                      const QualitySetting& quality, const MinMaxAABB& casterBounds, ShadowMapJobHeader& job)
{
    const SharedLightData& light = *job.m_Light;
    ShadowCascadeSplits& splits = job.m_Splits;
    if (!ComputeShadowCascadeSplits(quality, job.m_UseScreenSpaceShadows, camera.m_Orthographic, camera.m_NearPlane,
                                    camera.m_ShadowDistance, splits))
        return false;
    job.m_CascadeCount = splits.count;
    const ShadowCascadeAtlas atlas = ShadowCascadeAtlasLayout(splits.count);

    DirectionalCascadeInput in;
    in.cameraToWorld = camera.m_CameraToWorld;
    in.fieldOfView = camera.m_FieldOfView;
    in.aspect = camera.m_Aspect;
    in.nearPlane = camera.m_NearPlane;
    in.farPlane = camera.m_FarPlane;
    in.shadowDistance = camera.m_ShadowDistance;
    in.stableFit = job.m_StableFit;
    in.stableFitOffset = job.m_StableFit ? StableFitOffset(camera.m_Orthographic, camera.m_FieldOfView) : 0.0f;
    in.nearPlaneOffset = quality.shadowNearPlaneOffset;
    in.casterBounds = casterBounds;
    // Receivers are taken from the camera's visible nodes, while the caster bounds come from the
    // light's own lists: a caster out of the camera's sight can still throw a shadow into view.
    for (const VisibleNode& node : visibleNodes)
        if (node.m_Renderer != nullptr && node.m_Renderer->GetReceiveShadows())
        {
            in.receiverBounds.Encapsulate(node.m_WorldAABB.m_Center - node.m_WorldAABB.m_Extent);
            in.receiverBounds.Encapsulate(node.m_WorldAABB.m_Center + node.m_WorldAABB.m_Extent);
        }
    // Scale in the light's transform would lengthen these axes, so they are brought back to unit
    // length before anything is measured along them.
    in.lightRight = Normalize(light.m_LocalToWorld.GetAxisX());
    in.lightUp = Normalize(light.m_LocalToWorld.GetAxisY());
    in.lightForward = Normalize(light.GetForward());
    in.splits = splits;
    // The size of one atlas tile: a 2048 x 2048 map with four cascades is laid out 2 x 2, giving
    // each 1024 x 1024. DrawShadowMapTask repeats this division for its viewports, so the two must
    // stay the same.
    in.tileWidth = job.m_Size.width / atlas.columns;
    in.tileHeight = job.m_Size.height / atlas.rows;
    ComputeDirectionalCascades(in, job.m_Cascades);

    bool valid[kMaxShadowCascades] = {};
    bool any = false;
    for (int32_t i = 0; i < kMaxShadowCascades; ++i)
    {
        valid[i] = i < splits.count && job.m_Cascades[i].valid;
        any |= valid[i];
        job.m_WorldToShadow[i] = job.m_Cascades[i].worldToShadow;
        const ShadowCascade& c = job.m_Cascades[i];
        // The radius is stored squared, so it can be compared with a squared distance without
        // taking a root: a radius of 5 gives 25. A radius of zero or below is stored as 0.
        job.m_SplitSpheres[i] = Vector4f(c.sphereCenter.x, c.sphereCenter.y, c.sphereCenter.z,
                                         c.sphereRadius > 0.0f ? c.sphereRadius * c.sphereRadius : 0.0f);
    }
    if (!any)
        return false;
    // Reached with at least one valid cascade, which the filling of the invalid slots needs as its
    // source.
    FinishCascadeMatrices(splits.count, valid, job.m_WorldToShadow);

    std::vector<AABB> bounds;
    bounds.reserve(job.m_Instances.size());
    for (const ShadowCasterInstance& instance : job.m_Instances)
        bounds.push_back(instance.m_WorldAABB);
    std::vector<uint32_t> masks(bounds.size(), 1u);
    ComputeCasterCascadeMasks(job.m_Cascades, splits.count, in.lightRight, in.lightUp, in.lightForward, splits,
                              camera, bounds.data(), bounds.size(), masks.data());
    // The bounds were listed in the order of m_Instances, so mask i belongs to caster i. A mask of
    // 5 (bits 0 and 2) puts the caster into cascades 0 and 2.
    for (size_t i = 0; i < masks.size(); ++i)
        job.m_Casters[i].cascadeMask = masks[i];
    return true;
}

void SetupSpot(ShadowMapJobHeader& job)
{
    const SharedLightData& light = *job.m_Light;
    // The light looks down its +Z; views look down -Z.
    Matrix4x4f flip;
    flip.SetIdentity();
    flip.Get(2, 2) = -1.0f;
    job.m_SpotView = flip * light.m_WorldToLocal;
    // The near plane grows with the range: a setting of 0.2 on a range of 10 gives 0.2 * 0.1 * 10
    // = 0.2. The lower limits keep it above zero, without which a perspective projection breaks
    // down.
    const float nearPlane = std::max(light.m_Shadows.m_NearPlane, 0.01f) * 0.1f * light.m_Range;
    job.m_SpotProjection.SetPerspective(light.m_SpotAngle, 1.0f, std::max(nearPlane, 0.001f), light.m_Range);
    // Applied from right to left: world to light view, view to clip space, then -1..1 to the 0..1
    // of texture coordinates and stored depth.
    const Matrix4x4f worldToShadow = ShadowTextureBias() * job.m_SpotProjection * job.m_SpotView;
    // A spot has a single frustum, so every slot gets its matrix and any cascade index leads to
    // the same place in the map.
    for (Matrix4x4f& m : job.m_WorldToShadow)
        m = worldToShadow;
    job.m_CascadeCount = 1;
}

// A spot or point light's map starts at its shadow near plane, but never
// closer than a hundredth of its range (0.1 at most), which would spend the
// depth precision next to the light.
float LightShadowNearPlane(const SharedLightData& light)
{
    // A range of 4 sets the lower limit at 0.04; a range of 100 would set it at 1 and is held to
    // 0.1.
    return std::max(light.m_Shadows.m_NearPlane, std::min(light.m_Range * 0.01f, 0.1f));
}

// The rows of each face's view, +X, -X, +Y, -Y, +Z, -Z: each face's
// clip x and y land where the device's cube sampling looks them up.
constexpr float kCubeFaceRows[kShadowCubeFaces][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The faces follow the world axes. Of the light's placement just the position counts, so turning a
// point light leaves its map's layout unchanged.
void SetupPoint(ShadowMapJobHeader& job)
{
    const SharedLightData& light = *job.m_Light;
    const Vector3f position = light.GetWorldPosition();
    job.m_LightPosition = position;
    job.m_Range = light.m_Range;
    for (int face = 0; face < kShadowCubeFaces; ++face)
    {
        Matrix4x4f view;
        view.SetIdentity();
        for (int row = 0; row < 3; ++row)
        {
            const float* r = kCubeFaceRows[face][row];
            for (int column = 0; column < 3; ++column)
                view.Get(row, column) = r[column];
            // The negated dot product of the row with the position moves the light to the origin
            // of the view.
            view.Get(row, 3) = -(r[0] * position.x + r[1] * position.y + r[2] * position.z);
        }
        job.m_CubeViews[face] = view;
        // A view looks down its own -Z, so the facing direction is the third row negated: (-1, 0,
        // 0) on the first face gives +X.
        const float* third = kCubeFaceRows[face][2];
        job.m_CubeDirections[face] = Vector3f(-third[0], -third[1], -third[2]);
    }
    // Ninety degrees at a square aspect lets the six frusta meet edge to edge. The far plane sits
    // 1% beyond the range, at 10.1 for a range of 10, so geometry right at the range is not
    // clipped.
    job.m_CubeProjection.SetPerspective(90.0f, 1.0f, LightShadowNearPlane(light), light.m_Range * 1.01f);
    job.m_CascadeCount = 1;
}

// A null applied tells the caller that nothing can be drawn with this pass. It is cleared first,
// so a failure cannot leave the previous material's pass in force; channels is written only on
// success.
void ApplyCasterPass(Material& material, const ShadowCasterPass& pass, Vornish::Pass*& applied,
                     ChannelAssigns& channels)
{
    applied = nullptr;
    int passIndex = 0;
    Vornish::Pass* caster = material.GetShader()->GetShadowCasterPassOfSubShader(pass.subShaderIndex, passIndex);
    if (caster == nullptr)
        return;
    Vornish::SubProgram* vertex = material.SetPass(passIndex, GlobalShaderState::Get(), pass.subShaderIndex);
    if (vertex == nullptr)
        return;
    applied = caster;
    channels = ChannelsOf(*vertex);
}
// Each face of the cube is cleared to the far distance and gets the casters
// not wholly outside its four side planes; the casters write their distance
// from the light as a fraction of its range ("SHADOWS_CUBE" variants).
void DrawPointShadowFaces(ShadowMapJobHeader& job)
{
    GfxDevice& device = GetGfxDevice();
    const bool invertCulling = device.GetInvertCulling();
    // The faces' views are mirror images of a camera's; the casters' far
    // sides land in the map, which keeps lit faces off their own shadow.
    device.SetInvertCulling(true);
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    // Taken as a copy because keywords refers to the live global set, which the next call changes.
    // The whole set is put back after the last face.
    const ShaderKeywordSet savedKeywords = keywords;
    ApplyShadowKeywords(keywords, {kLightPoint, job.m_ShadowType, false, false, false, false, false});
    const Vector3f& p = job.m_LightPosition;
    // With the reciprocal in w, a distance becomes a fraction of the range by one multiplication:
    // a range of 10 stores 0.1. A range of zero stores 0, which avoids dividing by it.
    SetBuiltinVector("_LightPositionRange", Vector4f(p.x, p.y, p.z, job.m_Range > 0.0f ? 1.0f / job.m_Range : 0.0f));
    SetBuiltinVector("_WorldSpaceLightPos0", Vector4f(p.x, p.y, p.z, 1.0f));
    // This vector is not restored here; DrawShadowMapTask saves it before the call and puts it
    // back after.
    SetBuiltinVector("nuvra_LightShadowBias",
                     Vector4f(job.m_Bias * (job.m_OpenGLDepthRange ? 2.0f : 1.0f), 0.0f, 0.0f, 0.0f));
    std::vector<uint32_t> masks(job.m_Casters.size());
    for (int face = 0; face < kShadowCubeFaces; ++face)
    {
        RenderTexture::SetActive(job.m_Texture, 0, face, kRTSetActiveClearColor | kRTSetActiveClearDepth);
        device.Clear(kGfxClearAll, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
        device.SetProjectionMatrix(job.m_CubeProjection);
        device.SetViewMatrix(job.m_CubeViews[face]);
        device.SetViewport(RectInt{0, 0, job.m_Size.width, job.m_Size.height});
        Plane planes[6];
        ExtractFrustumPlanes(job.m_CubeProjection * job.m_CubeViews[face], planes);
        // The cascade mask serves as a visibility flag for the current face. Bit 0 is rewritten
        // each time round, which is why every face draws as cascade 0 and has to be drawn before
        // the next one is tested. With near and far planes left out, casters beyond them are still
        // submitted.
        for (size_t i = 0; i < job.m_Casters.size(); ++i)
            job.m_Casters[i].cascadeMask = IntersectAABBPlaneBounds(job.m_Instances[i].m_WorldAABB, planes, 4) ? 1u : 0u;
        job.m_DrawnItems[face] = DrawShadowCasters(0, job);
    }
    keywords = savedKeywords;
    device.SetInvertCulling(invertCulling);
}
} // namespace

// On false the job may already be partly filled, caster lists included, so it must not be drawn or
// passed in again.
bool CreateShadowMapJob(const ShadowLightRecord& record, const CameraShadowCullParams& camera,
                        const dynamic_array<VisibleNode>& visibleNodes, const QualitySetting& quality,
                        const GraphicsCaps& caps, bool useScreenSpaceShadows, ShadowMapJobHeader& job)
{
    // The negated comparison refuses a NaN distance along with zero and negative ones.
    if (record.m_Light == nullptr || !(camera.m_ShadowDistance > 0.0f))
        return false;
    const SharedLightData& light = *record.m_Light;
    if (light.m_Type != kLightDirectional && light.m_Type != kLightSpot && light.m_Type != kLightPoint)
        return false;
    job.m_Light = &light;
    job.m_LightType = static_cast<LightType>(light.m_Type);
    job.m_ShadowType = light.m_Shadows.m_Type;
    job.m_Bias = light.m_Shadows.m_Bias;
    job.m_NormalBias = light.m_Shadows.m_NormalBias;
    job.m_UseScreenSpaceShadows = useScreenSpaceShadows;
    job.m_SoftShadowsAllowed = quality.shadows == 2;
    job.m_OpenGLDepthRange = caps.usesMinusOneToOneDepth;
    job.m_StableFit = camera.m_StableFit;
    job.m_ShaderLevel = caps.shaderLevel;
    // Used to order the draw items, so their depth is measured from the camera and not from the
    // light.
    job.m_CameraViewProjection = camera.m_WorldToClip;

    MinMaxAABB casterBounds;
    GatherCasters(record, job, casterBounds);
    // A spot light goes on without casters and gets a map that is cleared and has nothing drawn
    // into it.
    if (job.m_Casters.empty() && light.m_Type != kLightSpot)
        return false;

    job.m_Format = ChooseShadowMapFormat(job.m_LightType, caps, !caps.isGLESLevel || caps.shaderLevel < 30);
    if (job.m_Format.format < 0)
        return false;
    ShadowMapSizeInput size;
    size.type = job.m_LightType;
    size.viewportWidth = static_cast<int32_t>(camera.m_ViewportWidth);
    size.viewportHeight = static_cast<int32_t>(camera.m_ViewportHeight);
    size.screenWidth = record.m_ScreenWidth;
    size.screenHeight = record.m_ScreenHeight;
    // A resolution of -1 on the light defers to the quality setting. Index 2 becomes a shift of 1,
    // which halves the computed size before the limits apply.
    const int32_t resolution = light.m_Shadows.m_Resolution != -1 ? light.m_Shadows.m_Resolution : quality.shadowResolution;
    size.resolutionShift = ShadowResolutionShift(resolution);
    size.cascadeCount = job.m_UseScreenSpaceShadows ? quality.shadowCascades : 1;
    size.videoMemoryMB = caps.videoMemoryMB;
    size.maxRenderTextureSize = caps.maxRenderTextureSize;
    size.maxCubemapSize = caps.maxCubemapSize;
    job.m_Size = ComputeShadowMapSize(size);
    // This can halve m_Size several times, so it has to run before SetupDirectional derives its
    // tile sizes from it.
    if (!FitShadowMapToBudget(job.m_Size, job.m_Format.format, job.m_Format.cube,
                              ShadowMapBudgetKB(caps.videoMemoryMB, RenderTexture::GetTotalMemory()), caps))
        return false;
    job.m_FilterMode = ChooseShadowMapFilterMode(job.m_Format.format, kDeviceAlwaysFiltersShadowMaps,
                                                 kDeviceForbidsShadowMapFiltering, useScreenSpaceShadows,
                                                 job.m_ShadowType);
    if (light.m_Type == kLightSpot)
    {
        SetupSpot(job);
        return true;
    }
    if (light.m_Type == kLightPoint)
    {
        SetupPoint(job);
        return true;
    }
    return SetupDirectional(camera, visibleNodes, quality, casterBounds, job);
}

RenderTexture* AcquireAndQueueShadowMap(ShadowMapJobHeader& job)
{
    job.m_Texture = AcquireShadowMapTexture(job.m_Size, job.m_Format, job.m_FilterMode);
    if (job.m_Texture == nullptr)
        return nullptr;
    // Work still running under the job's fence has to finish before the task reads the job.
    WaitForJobFence(job.m_Fence);
    // This device runs its render tasks on the calling thread.
    DrawShadowMapTask(job);
    return job.m_Texture;
}

void DrawShadowMapTask(ShadowMapJobHeader& job)
{
    GfxDevice& device = GetGfxDevice();
    // The device is shared with the rest of the camera's rendering, so its state is saved before
    // anything changes. The point light branch leaves early with its own copy of the restore
    // steps: a state added to one exit must be added to the other.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    const RectInt savedViewport = device.GetViewport();
    // The caster passes also draw the camera's depth texture: their bias
    // must not outlive the map.
    const Vector4f savedBias = GetBuiltinVector("nuvra_LightShadowBias");
    // Skipped cascades and unused faces then report 0 and not the count of an earlier draw.
    for (int32_t& drawn : job.m_DrawnItems)
        drawn = 0;

    const SharedLightData& light = *job.m_Light;
    if (job.m_LightType == kLightPoint)
    {
        DrawPointShadowFaces(job);
        SetBuiltinVector("nuvra_LightShadowBias", savedBias);
        device.SetProjectionMatrix(savedProjection);
        device.SetViewMatrix(savedView);
        device.SetViewport(savedViewport);
        device.SetWireframe(wireframe);
        return;
    }
    RenderTexture::SetActive(job.m_Texture, 0, -1, kRTSetActiveClearColor | kRTSetActiveClearDepth);
    // One clear covers the whole atlas, ahead of the viewports for single tiles. A depth of 1 is
    // the farthest, so texels that no caster touches shadow nothing.
    device.Clear(kGfxClearAll, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
    if (job.m_LightType == kLightDirectional)
    {
        const Vector3f forward = Normalize(light.GetForward());
        // A w of 0 marks a direction, here pointing back towards the light; the spot and point
        // branches pass a position with a w of 1.
        SetBuiltinVector("_WorldSpaceLightPos0", Vector4f(-forward.x, -forward.y, -forward.z, 0.0f));
        const ShadowCascadeAtlas atlas = ShadowCascadeAtlasLayout(job.m_CascadeCount);
        const int32_t tileWidth = job.m_Size.width / atlas.columns;
        const int32_t tileHeight = job.m_Size.height / atlas.rows;
        const bool soft = job.m_ShadowType == kShadowsSoft && job.m_ShaderLevel >= 30 && job.m_UseScreenSpaceShadows &&
                          job.m_SoftShadowsAllowed;
        // Soft filtering reads neighbouring texels as well, so a surface needs a larger offset to
        // stay clear of its own shadow: 0.4 becomes 1.0.
        const float normalBias = job.m_NormalBias * (soft ? 2.5f : 1.0f);
        for (int32_t row = 0; row < atlas.rows; ++row)
            for (int32_t column = 0; column < atlas.columns; ++column)
            {
                // Tiles are numbered row by row, as in FinishCascadeMatrices. If the two orders
                // differed, receivers would sample another cascade's tile.
                const int32_t index = row * atlas.columns + column;
                const ShadowCascade& cascade = job.m_Cascades[index];
                if (index >= job.m_CascadeCount || !cascade.valid)
                    continue;
                // The view-projection the casters read is made from the
                // projection in place when the view is set.
                device.SetProjectionMatrix(cascade.projection);
                device.SetViewMatrix(cascade.view);
                // Read back after being set, so the bias is scaled by the projection the device
                // holds. With a scale of -0.02 and a bias of 0.05, the x component below becomes
                // 0.001.
                const float depthScale = device.GetProjectionMatrix().Get(2, 2);
                // The normal offset in z follows the larger texel side, so a cascade with coarser
                // texels pushes its casters further.
                SetBuiltinVector("nuvra_LightShadowBias",
                                 Vector4f(-(job.m_Bias * depthScale), 1.0f,
                                          normalBias * std::max(cascade.texelSizeX, cascade.texelSizeY), 0.0f));
                RectInt tile{column * tileWidth, row * tileHeight, tileWidth, tileHeight};
                // A lone cascade keeps one texel free on each side. That rim holds the cleared
                // depth, so samples clamped to the map's edge find no caster. A tile of 1024 x
                // 1024 is drawn as 1022 x 1022 starting at (1, 1).
                if (job.m_CascadeCount == 1)
                    tile = RectInt{tile.x + 1, tile.y + 1, tile.width - 2, tile.height - 2};
                device.SetViewport(tile);
                job.m_DrawnItems[index] = DrawShadowCasters(index, job);
            }
    }
    else
    {
        SetBuiltinVector("_WorldSpaceLightPos0",
                         Vector4f(light.GetWorldPosition().x, light.GetWorldPosition().y, light.GetWorldPosition().z,
                                  1.0f));
        device.SetProjectionMatrix(job.m_SpotProjection);
        device.SetViewMatrix(job.m_SpotView);
        // Depth from -1 to 1 spans two units and depth from 0 to 1 just one, so the bias is
        // doubled to cover the same share of the range.
        SetBuiltinVector("nuvra_LightShadowBias",
                         Vector4f(job.m_Bias * (job.m_OpenGLDepthRange ? 2.0f : 1.0f), 0.0f, 0.0f, 0.0f));
        job.m_DrawnItems[0] = DrawShadowCasters(0, job);
    }
    SetBuiltinVector("nuvra_LightShadowBias", savedBias);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetViewport(savedViewport);
    device.SetWireframe(wireframe);
}

int32_t DrawShadowCasters(int32_t cascadeIndex, ShadowMapJobHeader& job)
{
    std::vector<ShadowDrawItem> items;
    items.reserve(job.m_Passes.size());
    BuildShadowDrawItems(cascadeIndex, job.m_Casters, job.m_Passes, job.m_CameraViewProjection, items);
    if (items.empty())
        return 0;
    SortShadowDrawItems(items.data(), items.size());

    GfxDevice& device = GetGfxDevice();
    device.SetGlobalDepthBias(1.0f, 1.0f);
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    SetLODFadeState(device, keywords, 0.0f);
    BatchRenderer batch;
    uint32_t currentMaterial = 0;
    // Without this flag, a first item whose upper key half is 0 would match currentMaterial's
    // initial value and its pass might not be applied.
    bool haveState = false;
    // Here -1 means no forced cull mode. It is taken to be in effect on entry, and the function
    // returns the device to it at the end.
    int32_t cullMode = -1;
    Vornish::Pass* applied = nullptr;
    ChannelAssigns channels;
    // The caller's bias for this cascade, kept so that the change made for camera-facing geometry
    // can be undone once the pass is applied.
    const Vector4f bias = GetBuiltinVector("nuvra_LightShadowBias");
    for (const ShadowDrawItem& item : items)
    {
        const ShadowCasterPass& pass = job.m_Passes[size_t(item.passIndex)];
        const ShadowCasterInstance& instance = job.m_Instances[item.casterIndex];
        // The upper half of the key leaves out the depth, so items of one material compare equal
        // although their full keys differ.
        const uint32_t materialKey = static_cast<uint32_t>(item.key >> 32);
        const int32_t wantedCull = instance.m_TwoSided ? 0 : -1;
        if (!haveState || materialKey != currentMaterial || wantedCull != cullMode)
        {
            // The batch still holds renderers added under the old pass, which must be drawn before
            // the cull mode or pass changes.
            batch.Flush();
            haveState = true;
            currentMaterial = materialKey;
            if (wantedCull != cullMode)
            {
                device.SetForceCullMode(wantedCull);
                cullMode = wantedCull;
            }
            // Renderers that build their geometry facing the camera (types
            // 5-8) would be pushed sideways by the normal offset.
            const int type = static_cast<int>(instance.m_Renderer->GetRendererType());
            if (type >= 5 && type <= 8)
                SetBuiltinVector("nuvra_LightShadowBias", Vector4f(bias.x, bias.y, 0.0f, bias.w));
            ApplyCasterPass(*job.m_PassMaterials[size_t(item.passIndex)], pass, applied, channels);
            SetBuiltinVector("nuvra_LightShadowBias", bias);
        }
        // The result holds until the next state change, so one failed pass skips the rest of its
        // run without another attempt.
        if (applied == nullptr)
            continue;
        batch.AddRenderer(*instance.m_Renderer, instance.m_WorldMatrix, instance.m_TransformType,
                          pass.subMeshIndex, applied, channels, 0);
    }
    // No state change follows the last run to flush it, and it has to be drawn while the depth
    // bias and cull mode are still in force.
    batch.Flush();
    device.SetGlobalDepthBias(0.0f, 0.0f);
    device.SetForceCullMode(-1);
    // Counts the items built for the cascade, including those skipped above because no pass could
    // be applied.
    return static_cast<int32_t>(items.size());
}
} // namespace Nuvra
