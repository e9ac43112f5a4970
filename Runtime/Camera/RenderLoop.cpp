/*
 * Draws what a camera's culling left visible. Visible nodes become one queue entry per material,
 * split into an opaque and a transparent queue; each entry is expanded into one record per usable
 * shader pass, and the records are sorted and drawn through a batch that is flushed whenever
 * device state changes. DoRenderLoop sets the order: an optional deferred loop, forward opaque,
 * sky, image filters, then transparent. Queue entries point into the cull results and records name
 * queue entries by index, so neither may move or be reordered until drawing is done.
 */
#include "Runtime/Camera/RenderLoop.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace Nuvra
{
RenderLoop::RenderLoop(Camera& camera) : m_Camera(camera)
{
    m_WorldToCamera.SetIdentity();
}

// Copies the camera's matrices, viewport and sort mode once, so that every object of the loop is
// measured against the same camera. It has to run before the queues are filled, since it also
// empties them.
void RenderLoop::Prepare()
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_Viewport = m_Camera.GetRenderRectangle();
    m_CameraPosition = m_Camera.GetCameraToWorldMatrix().GetPosition();
    // Mode 1 sorts by distance from the camera and mode 2 by depth along the view. Any other value
    // follows the projection: depth for an orthographic camera, distance for a perspective one.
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

// The loop takes over the texture: one that is replaced goes back to the temporary pool. Setting
// the same texture again releases nothing, and setting null gives up the one held. A slot out of
// range is ignored, and the texture then stays with the caller.
void RenderLoop::SetBuiltinTexture(int32_t slot, RenderTexture* texture)
{
    if (slot < 0 || slot >= kBuiltinTextureSlotCount)
        return;
    if (m_BuiltinTextures[slot] != nullptr && m_BuiltinTextures[slot] != texture)
        RenderTextureTempPool::ReleaseTempBuffer(m_BuiltinTextures[slot]);
    m_BuiltinTextures[slot] = texture;
}

RenderTexture* RenderLoop::GetBuiltinTexture(int32_t slot) const
{
    return slot >= 0 && slot < kBuiltinTextureSlotCount ? m_BuiltinTextures[slot] : nullptr;
}

void RenderLoop::ReleaseBuiltinTextures()
{
    for (RenderTexture*& texture : m_BuiltinTextures)
    {
        RenderTextureTempPool::ReleaseTempBuffer(texture);
        // Cleared so that a later SetBuiltinTexture or a second call does not release the same
        // texture twice.
        texture = nullptr;
    }
}

void RenderLoop::Release()
{
    m_OpaqueQueue = RenderObjectQueue(kMemRenderer);
    m_TransparentQueue = RenderObjectQueue(kMemRenderer);
}

// Adds one entry per material slot of each visible renderer. Entries keep a pointer to their node
// in results, which must therefore outlive the queues' use.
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
        // Only the third row of the view matrix is needed for the centre's view-space z, which is
        // negative in front of the camera.
        const float viewZ = view.Get(2, 0) * centre.x + view.Get(2, 1) * centre.y + view.Get(2, 2) * centre.z +
                            view.Get(2, 3);
        // Both measures grow more negative with distance: 10 units straight ahead gives -10 by
        // depth or -100 by squared distance. A positive fudge pushes the object farther away in
        // the order; it is subtracted unscaled, so the same fudge weighs differently in the two
        // modes.
        const float distance = (loop.m_SortByViewDepth ? viewZ : -SqrMagnitude(loop.m_CameraPosition - centre)) -
                               renderer.GetSortingFudge();
        // An odd number of negative scale axes turns triangles inside out; the bit set from this
        // lets DrawForwardPasses switch the winding.
        const bool mirrored = (visible.m_TransformType & kTransformScaleOddNegative) != 0;
        // The low 16 bits hold the lightmap index and the high 16 the realtime one: indices 3 and
        // 1 give 0x00010003. The sort compares both at once, while the lightmap tests mask out the
        // low half.
        const uint32_t lightmaps =
            uint32_t(renderer.GetLightmapIndex()) | (uint32_t(renderer.GetRealtimeLightmapIndex()) << 16);
        for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Material* material = renderer.GetMaterial(slot).Dereference();
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            // With no default material either, the slot is left out, so the code further on can
            // use m_Material without a null test.
            if (material == nullptr)
                continue;
            RenderObjectData data;
            data.m_Material = material;
            data.m_Shader = material->GetShader();
            // The full value chooses between the two queues below, with kOpaqueQueueLast itself
            // still opaque; the entry keeps 16 bits of it for sorting.
            const int32_t queue = material->GetActualRenderQueue();
            data.m_Queue = static_cast<int16_t>(queue);
            data.m_SubMeshIndex = static_cast<uint16_t>(renderer.GetSubsetIndex(slot));
            // kNoSubShader means that no sub-shader is chosen yet; BuildForwardPassRecords
            // replaces it and keeps the mirror bit. The same constant serves as the mask that
            // strips that bit.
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
// Decides whether a pass takes part in forward drawing. For vertex-lit objects the Vertex and
// VertexLM modes exclude each other by lightmap state, so an object is not lit by both.
bool IsForwardPassUsable(int32_t lightMode, bool vertexLit, bool lightmapped)
{
    using namespace Vornish;
    if (vertexLit)
        return lightMode == kLightModeAlways || (lightMode == kLightModeVertex && !lightmapped) ||
               (lightMode == kLightModeVertexLM && lightmapped);
    // Without forward lighting no object has per-pixel lights, so the
    // additive pass is never usable.
    return lightMode == kLightModeAlways || lightMode == kLightModeForwardBase ||
           (lightMode == kLightModeForwardAdd && GetForwardLighting().IsActive());
}

// Looks at the sub-shader stored in the object, so it gives a useful answer only after
// BuildForwardPassRecords has chosen one.
bool HasAdditivePass(const RenderObjectData& object)
{
    const Vornish::ParsedShader* parsed = object.m_Shader != nullptr ? object.m_Shader->GetParsedShader() : nullptr;
    const int32_t subShader = object.m_SubShaderIndex & kNoSubShader;
    if (parsed == nullptr || subShader >= parsed->GetSubShaderCount())
        return false;
    const Vornish::SubShader& sub = parsed->GetSubShader(subShader);
    for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        if (sub.GetPass(pass).m_LightMode == Vornish::kLightModeForwardAdd)
            return true;
    return false;
}

// Keeps the sign and the upper seven exponent bits, which makes bands a factor of four wide: -8 up
// to just short of -32 all give 0xC1, and -2 to just short of -8 give 0xC0. For negative distances
// the nearer band has the smaller number, so ascending order is front to back, while inside a band
// draw state may decide.
uint32_t TopBits(float value)
{
    return std::bit_cast<uint32_t>(value) >> 24;
}

// Null counts as 0, so entries without a shader or material can still be compared.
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
    // Compares instead of subtracting, because a difference of the unsigned values used here would
    // wrap around.
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (distanceSort && TopBits(a.m_Distance) != TopBits(b.m_Distance))
        return order(TopBits(a.m_Distance), TopBits(b.m_Distance));
    if (a.m_LightmapIndices != b.m_LightmapIndices)
        return order(a.m_LightmapIndices, b.m_LightmapIndices);
    // The arguments are swapped on purpose: higher batch indices go first, which puts objects
    // without a static batch (index 0) after those with a positive one.
    if (a.m_StaticBatchIndex != b.m_StaticBatchIndex)
        return order(b.m_StaticBatchIndex, a.m_StaticBatchIndex);
    if (const int shader = order(InstanceIDOf(a.m_Shader), InstanceIDOf(b.m_Shader)); shader != 0)
        return shader;
    if (const int material = order(InstanceIDOf(a.m_Material), InstanceIDOf(b.m_Material)); material != 0)
        return material;
    // The low eight bits are the pass number, so passes of one object that tie on everything else
    // keep their shader order.
    return order(ra.m_Flags & 0xFF, rb.m_Flags & 0xFF);
}

// Orders opaque records: sorting key and queue first, then every object's first pass before
// further passes, then equal draw state together, and only then near before far. State comes ahead
// of exact distance to save state changes; depth testing does not need an exact order here.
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
        // Operands are swapped so that the larger, less negative distance wins: -4 is drawn before
        // -100.
        if (a.m_Distance != b.m_Distance)
            return DistanceLess(b.m_Distance, a.m_Distance);
        if (a.m_SecondarySortValue != b.m_SecondarySortValue)
            return a.m_SecondarySortValue > b.m_SecondarySortValue;
        // The parallel sort is not stable, so the object index settles ties and keeps the order
        // the same from frame to frame for the same queue.
        return ra.m_ObjectIndex < rb.m_ObjectIndex;
    }
};

// Orders transparent records back to front, because blending depends on what is already drawn.
// Distance therefore comes before draw state, and state only groups records whose distance,
// secondary value and slot are equal.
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
        // All material slots of a renderer share one distance, so this tie is common; the slots
        // then draw in their own order.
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

// The custom renderables of the loop's queue range, run in queue order as
// the drawing passes their queues. A snapshot: a renderable that leaves
// while the loop draws is skipped, one that joins waits for the next loop.
class RenderableQueueWalk
{
public:
    explicit RenderableQueueWalk(const RenderLoop& loop) : m_Results(loop.m_CullResults)
    {
        if (m_Results == nullptr)
            return;
        const RenderablesByQueue& all = GetCameraRenderManager().GetRenderables();
        // The range is half open: a renderable at m_LastQueue is left to the next loop. The map is
        // sorted by queue, and RunUpTo relies on the entries keeping that order.
        for (auto it = all.lower_bound(loop.m_FirstQueue); it != all.end() && it->first < loop.m_LastQueue; ++it)
            m_Entries.push_back(*it);
    }
    // Runs those at or below queue; answers whether any ran.
    bool RunUpTo(int32_t queue)
    {
        // m_Next only moves forward, so each entry gets one chance to run, whether or not it is
        // still registered. The |= does not short-circuit: later entries run even after one has
        // answered true.
        bool ran = false;
        for (; m_Next < m_Entries.size() && m_Entries[m_Next].first <= queue; ++m_Next)
            ran |= Run(m_Entries[m_Next]);
        return ran;
    }
    void RunRest() { RunUpTo(std::numeric_limits<int32_t>::max()); }

private:
    // Looks the entry up in the live map before calling it. The stored pointer is only compared
    // until a match is found, since an earlier renderable may have removed and destroyed this one.
    bool Run(const std::pair<int32_t, Renderable*>& entry)
    {
        const RenderablesByQueue& all = GetCameraRenderManager().GetRenderables();
        auto [first, last] = all.equal_range(entry.first);
        if (std::find_if(first, last, [&](const auto& e) { return e.second == entry.second; }) == last)
            return false;
        entry.second->RenderRenderable(*m_Results);
        return true;
    }

    const CullResults* m_Results;
    std::vector<std::pair<int32_t, Renderable*>> m_Entries;
    size_t m_Next = 0;
};
} // namespace

// Orders whole objects instead of passes. With m_DepthFirst the coarse distance band comes before
// lightmaps and batches; exact distance, nearer first, counts only between objects of the same
// material.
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

// Chooses a sub-shader for each object and appends one record per usable pass. The choice is
// written back into the queue, where sorting and drawing read it. Objects without a parsed shader
// or a fitting sub-shader get no record and so are not drawn.
void BuildForwardPassRecords(RenderObjectQueue& queue, bool vertexLit, dynamic_array<ForwardPassRecord>& records)
{
    records.clear();
    for (size_t index = 0; index < queue.size(); ++index)
    {
        RenderObjectData& object = queue[index];
        if (object.m_Shader == nullptr || object.m_Shader->GetParsedShader() == nullptr)
            continue;
        const Vornish::ParsedShader& parsed = *object.m_Shader->GetParsedShader();
        // Low halves 0xFFFE and 0xFFFF mean no baked lightmap: index 3 counts as lightmapped,
        // 0xFFFE does not.
        const bool lightmapped = (object.m_LightmapIndices & 0xFFFF) < 0xFFFE;
        bool objectVertexLit = vertexLit;
        int32_t subShader = object.m_SubShaderIndex & kNoSubShader;
        if (subShader == kNoSubShader)
        {
            // Entry 2 is the sub-shader for forward lighting. When it is missing, or the caller
            // wants vertex lighting, the -1 leads to entry 1 for lightmapped objects or entry 0
            // for others, and the pass filter switches to vertex-lit modes for this object alone.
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
        // Counted ahead of the records because even the first one must know whether more follow.
        // Counting stops at 2, since only one or several matters.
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
            // Bits 0 to 7 hold the pass number and bits 8 to 15 the light mode: pass 2 with mode
            // value 4 gives 0x0402. The kForward flags are added on top.
            record.m_Flags = uint32_t(pass & 0xFF) | (uint32_t(p.m_LightMode & 0xFF) << 8);
            // Marks the first usable pass, which need not be pass 0 of the sub-shader.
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
    // The comparators read the queue and the job writes to the local count, so the wait has to end
    // before this function returns.
    WaitForJobFence(fence);
    if (jobsUsed != nullptr)
        *jobsUsed = used;
}

// Runs one queue through build, sort and draw. clearsCamera is for the pass that starts the image;
// passes drawn over earlier results must leave it false or they would wipe them.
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
    // Each call overwrites this, so after a whole render it holds the count of the transparent
    // sort.
    loop.m_LastSortJobs = jobs;

    device.SetViewMatrix(loop.m_WorldToCamera);
    if (clearsCamera)
        loop.m_Camera.ClearNoSkybox(false);
    DrawForwardPasses(loop, queue, records);
}

namespace
{
// One draw of the object's additive pass per per-pixel light, each with
// that light's constants; nothing batches across them.
void DrawAdditivePasses(RenderLoop& loop, ForwardLighting& lighting, const RenderObjectData& object,
                        const ForwardPassRecord& record, int32_t nodeIndex, int32_t pixelLights, BatchRenderer& batch)
{
    // Draws still pending were queued under the earlier constants and must go out before a light
    // changes them.
    batch.Flush();
    const VisibleNode& node = *object.m_VisibleNode;
    for (int32_t light = 0; light < pixelLights; ++light)
    {
        // The light's constants are set before SetPass, so that applying the pass picks them up;
        // this is why the pass is applied again for every light. A count of 0 or -1 draws nothing.
        lighting.SetupAdditivePass(nodeIndex, light);
        Vornish::SubProgram* vertex = object.m_Material->SetPass(
            static_cast<int>(record.m_Flags & 0xFF), GlobalShaderState::Get(), object.m_SubShaderIndex & kNoSubShader);
        if (vertex == nullptr)
        {
            // Keeps setup and end paired when the pass cannot be applied. The remaining lights
            // would use the same pass, so they are given up too.
            lighting.EndAdditivePass();
            return;
        }
        batch.AddRenderer(*node.m_Renderer, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType),
                          object.m_SubMeshIndex, record.m_Pass, ChannelsOf(*vertex), kRenderItemNeverBatch);
        // The draw must leave the batch while this light is still set up.
        batch.Flush();
        lighting.EndAdditivePass();
    }
}
} // namespace

// Walks the sorted records and applies a pass only when something it depends on has changed.
// Pending draws are flushed before each such change, because they belong to the old state.
void DrawForwardPasses(RenderLoop& loop, const RenderObjectQueue& queue,
                       const dynamic_array<ForwardPassRecord>& records)
{
    GfxDevice& device = GetGfxDevice();
    BatchRenderer batch;
    // Unlit: the probe coefficients are zero for every object, written once.
    static const float kNoProbe[27] = {};
    SetSHConstants(device.GetBuiltinParamValues(), nullptr, kNoProbe);
    ForwardLighting& lighting = GetForwardLighting();
    const bool lit = lighting.IsActive() && loop.m_CullResults != nullptr;
    // Per object, the per-pixel lights its additive passes draw (-1: not set up yet).
    dynamic_array<int32_t> pixelLights(kMemTempAlloc);
    if (lit)
    {
        pixelLights.resize(queue.size());
        std::fill(pixelLights.begin(), pixelLights.end(), -1);
    }
    LightmapScaleOffsetState lightmaps{batch};
    ResetLightmapScaleOffset(lightmaps);
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;

    RenderableQueueWalk renderables(loop);
    // The lowest possible value makes the first record enter the queue step below, whatever its
    // queue is.
    int32_t lastQueue = std::numeric_limits<int32_t>::min();
    DrawStateKey current;
    const Vornish::Pass* currentPass = nullptr;
    // While this is false the next record applies its state even if its key equals the last one;
    // it is reset after anything that sets device state on its own.
    bool haveState = false;
    // The pass applied for the current state; null when applying it failed.
    const Vornish::Pass* appliedPass = nullptr;
    ChannelAssigns channels;

    for (const ForwardPassRecord& record : records)
    {
        const RenderObjectData& object = queue[record.m_ObjectIndex];
        const VisibleNode& node = *object.m_VisibleNode;
        // Records are sorted by sorting key before queue, so the queue can fall again: with 2000
        // and 2450 under one key and 2000 under the next, the last record runs no renderables, as
        // those were passed already.
        if (object.m_Queue > lastQueue)
        {
            // Custom renderables draw between the queues around theirs, with
            // device state of their own: the pass is applied again after them.
            batch.Flush();
            // Their own materials choose their variants: no object's main-texture keyword reaches them.
            SetMainTextureState(keywords, nullptr);
            if (renderables.RunUpTo(object.m_Queue))
                haveState = false;
            lastQueue = object.m_Queue;
        }

        const DrawStateKey key = MakeDrawStateKey(object);
        const bool staticBatched = object.m_StaticBatchIndex != 0;
        bool stateChanged = !haveState || record.m_Pass != currentPass || DrawStateKeyDiffers(key, current);
        const int32_t lightMode = static_cast<int32_t>((record.m_Flags >> 8) & 0xFF);
        // The index is the node's position in the cull results, which works because the entries
        // point into that very array.
        const int32_t nodeIndex = lit ? static_cast<int32_t>(&node - loop.m_CullResults->m_VisibleNodes.data()) : -1;
        if (lit && lightMode == Vornish::kLightModeForwardAdd)
        {
            DrawAdditivePasses(loop, lighting, object, record, nodeIndex, pixelLights[record.m_ObjectIndex], batch);
            // The additive pass has replaced the applied pass, so the next record must apply its
            // own again.
            haveState = false;
            continue;
        }
        // Passes of mode Always take no light setup and can go on sharing state and batches.
        if (lit && lightMode != Vornish::kLightModeAlways)
        {
            // Each object's lights are its own: its base pass is applied with them.
            batch.Flush();
            stateChanged = true;
            uint8_t flags = 0;
            if ((object.m_LightmapIndices & 0xFFFF) < 0xFFFE)
                flags |= kForwardObjectLightmapped;
            if (lightMode == Vornish::kLightModeVertex || lightMode == Vornish::kLightModeVertexLM)
                flags |= kForwardObjectVertexLit;
            if (!HasAdditivePass(object))
                flags |= kForwardObjectNoAddPass;
            // Kept for the object's additive records, which arrive later in the order and read the
            // count from here.
            pixelLights[record.m_ObjectIndex] = lighting.SetupBasePass(nodeIndex, flags);
        }
        if (stateChanged)
        {
            // Flushed before the fade, winding and keywords change, or objects already collected
            // would draw with this object's state.
            batch.Flush();
            current = key;
            currentPass = record.m_Pass;
            haveState = true;
            SetLODFadeState(device, keywords, key.m_LODFade);
            SetMirroredState(device, (object.m_SubShaderIndex & kSubShaderMirrorBit) != 0);
            SetMainTextureState(keywords, &object);
        }
        // New scale-offsets reach the device when the pass is applied.
        if (SetLightmapScaleOffset(lightmaps, *node.m_Renderer, object.m_LightmapIndices, staticBatched))
            stateChanged = true;

        // Tested a second time because a new lightmap scale-offset needs the pass applied again
        // even when the draw state key is the same.
        if (stateChanged)
        {
            appliedPass = nullptr;
            // Receives the global state whose keywords were just set, so keyword changes must come
            // before this call to affect the shader variant.
            Vornish::SubProgram* vertex =
                object.m_Material->SetPass(static_cast<int>(record.m_Flags & 0xFF), GlobalShaderState::Get(),
                                           object.m_SubShaderIndex & kNoSubShader);
            if (vertex != nullptr)
            {
                appliedPass = record.m_Pass;
                channels = ChannelsOf(*vertex);
            }
        }
        // After a failure, records that follow with unchanged state are skipped as well; the next
        // state change tries again.
        if (appliedPass == nullptr)
            continue;
        // An object drawn in several passes draws pass by pass: its draws are
        // never merged with others'.
        const uint32_t itemFlags =
            !staticBatched && (record.m_Flags & kForwardMultiplePasses) != 0 ? kRenderItemNeverBatch : 0u;
        batch.AddRenderer(*node.m_Renderer, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType),
                          object.m_SubMeshIndex, appliedPass, channels, itemFlags);
    }
    batch.Flush();
    SetMainTextureState(keywords, nullptr);
    // Runs the renderables above the last queue drawn, or all of them when there were no records.
    renderables.RunRest();
    // LOD fade keywords stay global: leave them cleared for what draws next.
    if (haveState && current.m_LODFade != 0.0f)
        SetLODFadeState(device, keywords, 0.0f);
}

namespace
{
// The camera's shadow maps drawn once its target is bound: the target, the
// viewport and the matrices are put back after.
void RenderShadowMapsInsideTarget(RenderLoop& loop, const CullResults& results)
{
    // Notes the bound surfaces and the viewport before the shadow maps bind targets of their own.
    // One colour surface and the depth surface are recorded, and those are what is bound again.
    GfxDevice& device = GetGfxDevice();
    RenderTargetSetup target;
    target.m_ColorCount = 1;
    target.m_Color[0] = device.GetActiveRenderColorSurface(0);
    target.m_Depth = device.GetActiveRenderDepthSurface();
    const RectInt viewport = device.GetViewport();
    {
        // The inner block ends the scope, and with it restores the matrices, before the target is
        // bound again.
        DeviceMatricesScope keep(device);
        GetForwardLighting().RenderShadowMaps(loop.m_Camera, const_cast<CullResults&>(results));
    }
    RenderTexture::SetActive(target, kRTSetActiveKeepViewport);
    // Set explicitly, since the target was bound with the flag that leaves the viewport alone. The
    // winding after it is reset to normal, not to a saved value.
    device.SetViewport(viewport);
    device.SetInvertedWinding(false);
}
} // namespace

// Renders one camera from its cull results, which it borrows until it returns. Whichever path is
// asked for, transparent objects are drawn forward, after the opaque ones, the sky and the first
// image filters.
void DoRenderLoop(RenderLoop& loop, int32_t renderPath, const CullResults& results)
{
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    loop.m_CullResults = &results;
    // The callbacks run before the queues are built, so what they change on a renderer is already
    // in place when its materials and sorting values are read.
    PrepareRenderersByType(results, loop.m_Camera);
    BuildRenderObjectQueues(loop, results);
    device.SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);

    // A deferred path that cannot run this frame is drawn, and lit, forward.
    // A loop with its shader draws its lights' shadow maps itself, so the
    // camera drew none: a refused loop's forward pass needs them first.
    const bool loopDrawsShadows = DeferredLoopDrawsShadows(renderPath);
    if ((renderPath == kRenderPathDeferred || renderPath == kRenderPathLegacyDeferred) &&
        !CanRenderDeferred(loop, renderPath))
        renderPath = kRenderPathForward;
    if (loopDrawsShadows && renderPath == kRenderPathForward)
        RenderShadowMapsInsideTarget(loop, results);
    const bool vertexLit = renderPath == kRenderPathVertexLit;
    // The queue range limits which custom renderables a forward loop runs: first 0 to
    // kOpaqueQueueLast, later the queues above it and below 5000. The ranges do not overlap, so a
    // renderable is not run in both.
    loop.m_FirstQueue = 0;
    loop.m_LastQueue = kOpaqueQueueLast + 1;
    // The cull results are the camera's own for this render; the light lists
    // mark their nodes lit by off-screen lights.
    ForwardLighting& lighting = GetForwardLighting();
    // Needs the final path, so it follows the choice above; EndLoop closes it after the
    // transparent loop, as both forward loops use its lights.
    lighting.BeginLoop(const_cast<CullResults&>(results), renderPath);
    // The deferred loop draws what it can and hands the rest back, drawn
    // forward over its result; when it cannot run the camera renders forward.
    bool deferred = false;
    RenderObjectQueue fallback(kMemTempAlloc);
    DeferredLoopOutputs outputs;
    if (renderPath == kRenderPathDeferred || renderPath == kRenderPathLegacyDeferred)
    {
        deferred = renderPath == kRenderPathDeferred
                       ? RenderDeferredShadingLoop(loop, loop.m_OpaqueQueue, fallback, outputs)
                       : RenderLegacyDeferredLoop(loop, loop.m_OpaqueQueue, fallback, outputs);
        // The deferred loop can still refuse after the earlier check passed. The maps are not
        // drawn twice: the earlier call happens only when the path has become forward, and that
        // path does not enter this block.
        if (!deferred && loopDrawsShadows)
            RenderShadowMapsInsideTarget(loop, results);
    }
    loop.m_Camera.ExecuteCommandBuffers(kCameraEventBeforeForwardOpaque);
    if (deferred)
    {
        // Draws without clearing, because the deferred result is already in the target. In the
        // other branch the whole opaque queue is drawn and the camera is cleared first.
        RenderForwardShadingLoop(loop, fallback, true, false, false);
        AddFallbackToDepthNormals(loop, fallback, outputs.m_DepthNormalsTexture);
    }
    else
        RenderForwardShadingLoop(loop, loop.m_OpaqueQueue, true, true, vertexLit);
    loop.m_Camera.ExecuteCommandBuffers(kCameraEventAfterForwardOpaque);
    // The sky fills what the opaque objects left, behind them by depth.
    loop.m_Camera.RenderSkybox();
    RenderImageFilters(loop, loop.m_Camera.GetTargetTexture(), true);
    loop.m_FirstQueue = kOpaqueQueueLast + 1;
    loop.m_LastQueue = 5000;
    loop.m_Camera.ExecuteCommandBuffers(kCameraEventBeforeForwardAlpha);
    RenderForwardShadingLoop(loop, loop.m_TransparentQueue, false, false, vertexLit);
    loop.m_Camera.ExecuteCommandBuffers(kCameraEventAfterForwardAlpha);
    lighting.EndLoop();
    // Released only after both forward loops and their command buffers, which may still read these
    // textures.
    loop.ReleaseBuiltinTextures();
    // The results belong to the caller, so the pointer must not outlast the call.
    loop.m_CullResults = nullptr;
    device.SetWireframe(wireframe);
}

// Tells the registered callbacks which renderers of their type are visible, with one invocation
// per type for the whole list. Types with no visible renderer or no callback are skipped. The list
// is the cull results' own, not a copy.
void PrepareRenderersByType(const CullResults& results, Camera& camera)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    for (int type = 0; type < kRendererTypeCallbackCount; ++type)
    {
        const dynamic_array<BaseRenderer*>& renderers = results.m_RendererTypeLists[type];
        if (!renderers.empty() && callbacks.m_RendererTypeCallbacks[type].GetCount() != 0)
            callbacks.m_RendererTypeCallbacks[type].Invoke(renderers.data(), static_cast<int>(renderers.size()),
                                                           &camera);
    }
}

// Packs nine coefficients per colour channel, red from c[0], green from c[9] and blue from c[18],
// into seven shader vectors. They go to the built-in values and, when a sheet is given, to the
// sheet as well.
void SetSHConstants(BuiltinShaderParamValues& values, ShaderPropertySheet* sheet, const float c[27])
{
    static const char* const kNames[7] = {"nuvra_SHAr", "nuvra_SHAg", "nuvra_SHAb", "nuvra_SHBr",
                                          "nuvra_SHBg", "nuvra_SHBb", "nuvra_SHC"};
    Vector4f vectors[7];
    for (int k = 0; k < 3; ++k)
    {
        const int b = 9 * k;
        // For green, b is 9 and the vector is c[12], c[10], c[11], c[9] - c[15]. Coefficient 6
        // belongs to 3z² - 1: its -1 part is folded into the constant here and its 3z² part goes
        // into the next vector. With c[0] = 1 and c[6] = 0.2, red gets a constant of 0.8 and a z²
        // factor of 0.6.
        vectors[k] = Vector4f(c[b + 3], c[b + 1], c[b + 2], c[b + 0] - c[b + 6]);
        vectors[3 + k] = Vector4f(c[b + 4], c[b + 5], 3.0f * c[b + 6], c[b + 7]);
    }
    // The ninth coefficient of each channel shares this last vector, one channel per component.
    vectors[6] = Vector4f(c[8], c[17], c[26], 1.0f);
    // Set for every draw: the names are resolved once.
    static CachedBuiltinIndex s_Indices[7] = {
        {&FindBuiltinVector, kNames[0]}, {&FindBuiltinVector, kNames[1]}, {&FindBuiltinVector, kNames[2]},
        {&FindBuiltinVector, kNames[3]}, {&FindBuiltinVector, kNames[4]}, {&FindBuiltinVector, kNames[5]},
        {&FindBuiltinVector, kNames[6]}};
    static CachedBuiltinIndex s_PropertyIds[7] = {
        {&GetShaderPropertyId, kNames[0]}, {&GetShaderPropertyId, kNames[1]}, {&GetShaderPropertyId, kNames[2]},
        {&GetShaderPropertyId, kNames[3]}, {&GetShaderPropertyId, kNames[4]}, {&GetShaderPropertyId, kNames[5]},
        {&GetShaderPropertyId, kNames[6]}};
    for (int i = 0; i < 7; ++i)
    {
        // A negative index means that there is no built-in slot for the name; the value is then
        // left out there, but the sheet still receives it.
        const int index = s_Indices[i].Get();
        if (index >= 0)
            values.m_Vectors[index] = vectors[i];
        if (sheet != nullptr)
            sheet->SetVector(s_PropertyIds[i].Get(), vectors[i], 0);
    }
}
} // namespace Nuvra
