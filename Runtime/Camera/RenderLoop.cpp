#include "Runtime/Camera/RenderLoop.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShader.h"

#include <bit>
#include <cstring>

namespace Nuvra
{
RenderLoop::RenderLoop(Camera& camera) : m_Camera(camera)
{
    m_WorldToCamera.SetIdentity();
}

void RenderLoop::Prepare()
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_Viewport = m_Camera.GetRenderRectangle();
    m_CameraPosition = m_Camera.GetCameraToWorldMatrix().GetPosition();
    switch (m_Camera.GetTransparencySortMode())
    {
    case 1:
        m_SortByViewDepth = false;
        break;
    case 2:
        m_SortByViewDepth = true;
        break;
    default:
        m_SortByViewDepth = m_Camera.GetOrthographic();
        break;
    }
    m_OpaqueQueue.clear();
    m_TransparentQueue.clear();
}

void RenderLoop::Release()
{
    m_OpaqueQueue = RenderObjectQueue(kMemRenderer);
    m_TransparentQueue = RenderObjectQueue(kMemRenderer);
}

void BuildRenderObjectQueues(RenderLoop& loop, const CullResults& results)
{
    loop.Prepare();
    const Matrix4x4f& view = loop.m_WorldToCamera;
    for (const VisibleNode& visible : results.m_VisibleNodes)
    {
        BaseRenderer& renderer = *visible.m_Renderer;
        // Shadows-only renderers draw nothing for a camera.
        if (renderer.GetCastShadows() == 3)
            continue;
        const Vector3f centre = visible.m_WorldAABB.m_Center;
        const float viewZ = view.Get(2, 0) * centre.x + view.Get(2, 1) * centre.y + view.Get(2, 2) * centre.z +
                            view.Get(2, 3);
        // Particle renderers bring their own sorting fudge; no renderer here has one.
        const float distance = loop.m_SortByViewDepth ? viewZ : -SqrMagnitude(loop.m_CameraPosition - centre);
        const bool mirrored = (visible.m_TransformType & kTransformScaleOddNegative) != 0;
        const uint32_t lightmaps =
            uint32_t(renderer.GetLightmapIndex()) | (uint32_t(renderer.GetRealtimeLightmapIndex()) << 16);
        for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Material* material = renderer.GetMaterial(slot).Dereference();
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            if (material == nullptr)
                continue;
            RenderObjectData data;
            data.m_Material = material;
            data.m_Shader = material->GetShader();
            const int32_t queue = material->GetActualRenderQueue();
            data.m_Queue = static_cast<int16_t>(queue);
            data.m_SubMeshIndex = static_cast<uint16_t>(renderer.GetSubsetIndex(slot));
            data.m_SubShaderIndex = uint16_t(kNoSubShader | (mirrored ? kSubShaderMirrorBit : 0));
            data.m_MaterialSlot = static_cast<uint16_t>(slot);
            data.m_LightmapIndices = lightmaps;
            data.m_StaticBatchIndex = renderer.GetStaticBatchMeshID();
            data.m_Distance = distance;
            data.m_DistanceAlongView = -viewZ;
            data.m_VisibleNode = &visible;
            data.m_SortingKey = renderer.GetSortingKey();
            (queue <= kOpaqueQueueLast ? loop.m_OpaqueQueue : loop.m_TransparentQueue).push_back(data);
        }
    }
}

namespace
{
bool IsForwardPassUsable(int32_t lightMode, bool vertexLit, bool lightmapped)
{
    using namespace Vornish;
    if (vertexLit)
        return lightMode == kLightModeAlways || (lightMode == kLightModeVertex && !lightmapped) ||
               (lightMode == kLightModeVertexLM && lightmapped);
    // No object has additional per-pixel lights until lights exist, so the
    // additive pass is never usable.
    return lightMode == kLightModeAlways || lightMode == kLightModeForwardBase;
}

uint32_t TopBits(float value)
{
    return std::bit_cast<uint32_t>(value) >> 24;
}

int32_t InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The part both forward orders share: what keeps equal draw state together
// (distance band, lightmaps, static batch, shader, material, pass). Negative
// when a goes first, positive when b does, 0 when they tie.
int CompareDrawState(const ForwardPassRecord& ra, const ForwardPassRecord& rb, const RenderObjectData& a,
                     const RenderObjectData& b, bool distanceSort)
{
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (distanceSort && TopBits(a.m_Distance) != TopBits(b.m_Distance))
        return order(TopBits(a.m_Distance), TopBits(b.m_Distance));
    if (a.m_LightmapIndices != b.m_LightmapIndices)
        return order(a.m_LightmapIndices, b.m_LightmapIndices);
    if (a.m_StaticBatchIndex != b.m_StaticBatchIndex)
        return order(b.m_StaticBatchIndex, a.m_StaticBatchIndex);
    if (const int shader = order(InstanceIDOf(a.m_Shader), InstanceIDOf(b.m_Shader)); shader != 0)
        return shader;
    if (const int material = order(InstanceIDOf(a.m_Material), InstanceIDOf(b.m_Material)); material != 0)
        return material;
    return order(ra.m_Flags & 0xFF, rb.m_Flags & 0xFF);
}

struct OpaqueLess
{
    const RenderObjectData* m_Objects;
    bool m_DistanceSort;
    bool operator()(const ForwardPassRecord& ra, const ForwardPassRecord& rb) const
    {
        const RenderObjectData& a = m_Objects[ra.m_ObjectIndex];
        const RenderObjectData& b = m_Objects[rb.m_ObjectIndex];
        if (a.m_SortingKey != b.m_SortingKey)
            return a.m_SortingKey < b.m_SortingKey;
        if (a.m_Queue != b.m_Queue)
            return a.m_Queue < b.m_Queue;
        const bool firstA = (ra.m_Flags & kForwardFirstPass) != 0, firstB = (rb.m_Flags & kForwardFirstPass) != 0;
        if (firstA != firstB)
            return firstA;
        if (const int state = CompareDrawState(ra, rb, a, b, m_DistanceSort); state != 0)
            return state < 0;
        if (a.m_Distance != b.m_Distance)
            return DistanceLess(b.m_Distance, a.m_Distance);
        if (a.m_SecondarySortValue != b.m_SecondarySortValue)
            return a.m_SecondarySortValue > b.m_SecondarySortValue;
        return ra.m_ObjectIndex < rb.m_ObjectIndex;
    }
};

struct TransparentLess
{
    const RenderObjectData* m_Objects;
    bool m_DistanceSort;
    bool operator()(const ForwardPassRecord& ra, const ForwardPassRecord& rb) const
    {
        const RenderObjectData& a = m_Objects[ra.m_ObjectIndex];
        const RenderObjectData& b = m_Objects[rb.m_ObjectIndex];
        if (a.m_SortingKey != b.m_SortingKey)
            return a.m_SortingKey < b.m_SortingKey;
        if (a.m_Queue != b.m_Queue)
            return a.m_Queue < b.m_Queue;
        // Farther first: smaller distance (more negative) draws before.
        if (DistanceLess(a.m_Distance, b.m_Distance))
            return true;
        if (DistanceLess(b.m_Distance, a.m_Distance))
            return false;
        if (a.m_SecondarySortValue != b.m_SecondarySortValue)
            return a.m_SecondarySortValue < b.m_SecondarySortValue;
        if (a.m_MaterialSlot != b.m_MaterialSlot)
            return a.m_MaterialSlot < b.m_MaterialSlot;
        const bool firstA = (ra.m_Flags & kForwardFirstPass) != 0, firstB = (rb.m_Flags & kForwardFirstPass) != 0;
        if (firstA != firstB)
            return firstA;
        if (const int state = CompareDrawState(ra, rb, a, b, m_DistanceSort); state != 0)
            return state < 0;
        return ra.m_ObjectIndex < rb.m_ObjectIndex;
    }
};

// The channels a vertex sub-program reads, as the mesh drawing wants them.
ChannelAssigns ChannelsOf(const Vornish::SubProgram& program)
{
    ChannelAssigns channels;
    for (int slot = 0; slot < Vornish::ParserSubProgram::kChannelTargetCount; ++slot)
        if (program.m_ChannelSources[slot] >= 0)
            channels.Bind(program.m_ChannelSources[slot], slot);
    return channels;
}
} // namespace

bool RenderObjectLess::operator()(const RenderObjectData& a, const RenderObjectData& b) const
{
    if (a.m_SortingKey != b.m_SortingKey)
        return a.m_SortingKey < b.m_SortingKey;
    if (a.m_Queue != b.m_Queue)
        return a.m_Queue < b.m_Queue;
    if (m_DepthFirst && TopBits(a.m_Distance) != TopBits(b.m_Distance))
        return TopBits(a.m_Distance) < TopBits(b.m_Distance);
    if (a.m_LightmapIndices != b.m_LightmapIndices)
        return a.m_LightmapIndices < b.m_LightmapIndices;
    if (a.m_StaticBatchIndex != b.m_StaticBatchIndex)
        return a.m_StaticBatchIndex > b.m_StaticBatchIndex;
    if (a.m_Material == b.m_Material)
        return DistanceLess(b.m_Distance, a.m_Distance);
    return InstanceIDOf(a.m_Material) < InstanceIDOf(b.m_Material);
}

void BuildForwardPassRecords(RenderObjectQueue& queue, bool vertexLit, dynamic_array<ForwardPassRecord>& records)
{
    records.clear();
    for (size_t index = 0; index < queue.size(); ++index)
    {
        RenderObjectData& object = queue[index];
        if (object.m_Shader == nullptr || object.m_Shader->GetParsedShader() == nullptr)
            continue;
        const Vornish::ParsedShader& parsed = *object.m_Shader->GetParsedShader();
        const bool lightmapped = (object.m_LightmapIndices & 0xFFFF) < 0xFFFE;
        bool objectVertexLit = vertexLit;
        int32_t subShader = object.m_SubShaderIndex & kNoSubShader;
        if (subShader == kNoSubShader)
        {
            subShader = vertexLit ? -1 : parsed.m_GroupSubShader[2];
            if (subShader < 0)
            {
                subShader = parsed.m_GroupSubShader[lightmapped ? 1 : 0];
                objectVertexLit = true;
            }
            if (subShader < 0)
                continue;
            object.m_SubShaderIndex =
                uint16_t((object.m_SubShaderIndex & kSubShaderMirrorBit) | static_cast<uint16_t>(subShader));
        }
        if (subShader >= parsed.GetSubShaderCount())
            continue;
        const Vornish::SubShader& sub = parsed.GetSubShader(subShader);
        int usable = 0;
        for (int pass = 0; pass < sub.GetPassCount() && usable < 2; ++pass)
            if (IsForwardPassUsable(sub.GetPass(pass).m_LightMode, objectVertexLit, lightmapped))
                ++usable;
        const size_t firstRecord = records.size();
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            Vornish::Pass& p = sub.GetPass(pass);
            if (!IsForwardPassUsable(p.m_LightMode, objectVertexLit, lightmapped))
                continue;
            ForwardPassRecord record;
            record.m_Pass = &p;
            record.m_ObjectIndex = static_cast<uint32_t>(index);
            record.m_Flags = uint32_t(pass & 0xFF) | (uint32_t(p.m_LightMode & 0xFF) << 8);
            if (records.size() == firstRecord)
                record.m_Flags |= kForwardFirstPass;
            if (usable >= 2)
                record.m_Flags |= kForwardMultiplePasses;
            records.push_back(record);
        }
    }
}

void SortForwardPassRecords(const RenderObjectQueue& queue, dynamic_array<ForwardPassRecord>& records, bool opaque,
                            bool distanceSort, int32_t* jobsUsed)
{
    JobFence fence;
    int used = 0;
    if (opaque)
        ScheduleParallelSort(fence, records.data(), records.size(), OpaqueLess{queue.data(), distanceSort}, &used);
    else
        ScheduleParallelSort(fence, records.data(), records.size(), TransparentLess{queue.data(), distanceSort},
                             &used);
    WaitForJobFence(fence);
    if (jobsUsed != nullptr)
        *jobsUsed = used;
}

void RenderForwardShadingLoop(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool clearsCamera,
                              bool vertexLit)
{
    GfxDevice& device = GetGfxDevice();
    dynamic_array<ForwardPassRecord> records(kMemRenderer);
    BuildForwardPassRecords(queue, vertexLit, records);
    int32_t jobs = 0;
    // Opaque objects sort front to back by distance only when the camera asks for it.
    const bool distanceSort = opaque ? loop.m_Camera.GetOpaqueSortMode() == 1 : false;
    SortForwardPassRecords(queue, records, opaque, distanceSort, &jobs);
    loop.m_LastSortJobs = jobs;

    device.SetViewMatrix(loop.m_WorldToCamera);
    if (clearsCamera)
        loop.m_Camera.ClearNoSkybox(false);

    // No lights: the probe coefficients are zero for every object.
    static const float kNoProbe[27] = {};
    SetSHConstants(device.GetBuiltinParamValues(), nullptr, kNoProbe);
    const int lightmapST = FindBuiltinVector("nuvra_LightmapST");
    const int dynamicLightmapST = FindBuiltinVector("nuvra_DynamicLightmapST");
    const int worldTransformParams = FindBuiltinVector("nuvra_WorldTransformParams");
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();

    for (const ForwardPassRecord& record : records)
    {
        const RenderObjectData& object = queue[record.m_ObjectIndex];
        const VisibleNode& node = *object.m_VisibleNode;
        const bool staticBatched = object.m_StaticBatchIndex != 0;
        const bool hasLightmap = (object.m_LightmapIndices & 0xFFFF) < 0xFFFE ||
                                 (object.m_LightmapIndices >> 16) < 0xFFFE;
        if (lightmapST >= 0)
            values.m_Vectors[lightmapST] = !staticBatched && hasLightmap ? node.m_Renderer->GetLightmapST(false)
                                                                        : Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
        if (dynamicLightmapST >= 0)
            values.m_Vectors[dynamicLightmapST] = !staticBatched && hasLightmap
                                                      ? node.m_Renderer->GetLightmapST(true)
                                                      : Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
        if (worldTransformParams >= 0)
            values.m_Vectors[worldTransformParams].w = (object.m_SubShaderIndex & kSubShaderMirrorBit) ? -1.0f : 1.0f;

        device.SetWorldMatrixAndType(node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType));
        Vornish::SubProgram* vertex = object.m_Material->SetPass(
            static_cast<int>(record.m_Flags & 0xFF), GlobalShaderState::Get(), object.m_SubShaderIndex & kNoSubShader);
        if (vertex == nullptr)
            continue;
        node.m_Renderer->Render(object.m_SubMeshIndex, ChannelsOf(*vertex));
    }
}

void DoRenderLoop(RenderLoop& loop, int32_t renderPath, const CullResults& results)
{
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    loop.m_CullResults = &results;
    BuildRenderObjectQueues(loop, results);
    device.SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);

    // Deferred paths fall back to forward on this device (no deferred support).
    const bool vertexLit = renderPath == kRenderPathVertexLit;
    loop.m_FirstQueue = 0;
    loop.m_LastQueue = kOpaqueQueueLast + 1;
    RenderForwardShadingLoop(loop, loop.m_OpaqueQueue, true, true, vertexLit);
    // A skybox needs the lighting's render settings; none exists yet.
    loop.m_FirstQueue = kOpaqueQueueLast + 1;
    loop.m_LastQueue = 5000;
    RenderForwardShadingLoop(loop, loop.m_TransparentQueue, false, false, vertexLit);
    loop.m_CullResults = nullptr;
    device.SetWireframe(wireframe);
}

void SetSHConstants(BuiltinShaderParamValues& values, ShaderPropertySheet* sheet, const float c[27])
{
    static const char* const kNames[7] = {"nuvra_SHAr", "nuvra_SHAg", "nuvra_SHAb", "nuvra_SHBr",
                                          "nuvra_SHBg", "nuvra_SHBb", "nuvra_SHC"};
    Vector4f vectors[7];
    for (int k = 0; k < 3; ++k)
    {
        const int b = 9 * k;
        vectors[k] = Vector4f(c[b + 3], c[b + 1], c[b + 2], c[b + 0] - c[b + 6]);
        vectors[3 + k] = Vector4f(c[b + 4], c[b + 5], 3.0f * c[b + 6], c[b + 7]);
    }
    vectors[6] = Vector4f(c[8], c[17], c[26], 1.0f);
    for (int i = 0; i < 7; ++i)
    {
        const int index = FindBuiltinVector(kNames[i]);
        if (index >= 0)
            values.m_Vectors[index] = vectors[i];
        if (sheet != nullptr)
            sheet->SetVector(GetShaderPropertyId(kNames[i]), vectors[i], 0);
    }
}
} // namespace Nuvra
