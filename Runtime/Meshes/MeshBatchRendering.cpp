// The mesh renderer's batched draw: a run of consecutive draws under one
// applied pass is split into groups. Items of one static batch (meshes
// combined at build time into one shared vertex and index buffer) go to the
// device as one DrawBuffers with a range per item; small meshes are
// transformed on the CPU into one dynamic-buffer chunk; the rest are drawn
// one by one through their render callback.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshBatchRendering.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/SharedMeshData.h"

#include <algorithm>
#include <bit>

namespace Nuvra
{
namespace
{
constexpr uint32_t kExtraChannelsMask = 0x7C; // colour and texture coordinates 0 to 3

// One queued draw with the pointers and the sub-mesh number that grouping needs. It owns nothing
// and is cheap to make, so each loop builds it again from the PendingDraw instead of keeping a
// list. The mesh may be null, and subMesh is a usable index only when the mesh has at least one
// sub-mesh.
struct BatchItem
{
    const PendingDraw* draw = nullptr;
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    uint32_t subMesh = 0;
    bool neverBatch = false;
};

// The renderer is cast without a check, so every draw handed to RenderMultiple must come from a
// MeshRenderer. A sub-mesh number out of range is pulled to the nearest valid one: with 3
// sub-meshes, 5 becomes 2 and -1 becomes 0.
BatchItem MakeItem(const PendingDraw& draw)
{
    BatchItem item;
    item.draw = &draw;
    item.renderer = static_cast<MeshRenderer*>(draw.m_Renderer);
    item.mesh = item.renderer->GetCachedMesh();
    item.neverBatch = (draw.m_ItemFlags & kRenderItemNeverBatch) != 0;
    // Without sub-meshes the upper bound would be -1, below the lower bound 0, which std::clamp
    // does not allow; subMesh then stays 0.
    if (item.mesh != nullptr && item.mesh->GetSubMeshCount() > 0)
        item.subMesh = static_cast<uint32_t>(
            std::clamp<int32_t>(draw.m_SubMeshIndex, 0, static_cast<int32_t>(item.mesh->GetSubMeshCount()) - 1));
    return item;
}

// Index room kept for each triangle strip beyond its own indices. Joining strips into one takes
// repeated indices at the seam: two to form empty triangles and a third where the winding would
// otherwise flip.
uint32_t StripExtra(int32_t topology)
{
    return topology == kMeshTopologyTriangleStrip ? 3u : 0u;
}

void DrawSingle(const BatchItem& item, const ChannelAssigns& channels)
{
    // The matrix has to be on the device before the callback runs, as Render is not given it.
    // Render receives the sub-mesh number as queued, not the clamped one in the item.
    GetGfxDevice().SetWorldMatrixAndType(item.draw->m_WorldMatrix, item.draw->m_TransformType);
    item.renderer->Render(item.draw->m_SubMeshIndex, channels);
}

// The channels of the mesh's vertex data under mask, all in stream 0 (the
// batch reads one stride).
bool SingleStream(const VertexData& data, uint32_t mask)
{
    // A channel with dimension 0 is absent from the mesh and cannot fail the test, whatever stream
    // it names.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((mask & (1u << channel)) != 0 && data.GetChannel(channel).m_Dimension != 0 &&
            data.GetChannel(channel).m_Stream != 0)
            return false;
    }
    return true;
}
} // namespace

// Fills the gaps between the lowest and highest extra channel and leaves the other bits alone. For
// mask 0x49, extra is 0x48, low is 0x08 and high is 0x40; 0x80 - 0x08 gives 0x78, so the result is
// 0x79.
uint32_t WidenBatchChannelMask(uint32_t mask)
{
    const uint32_t extra = mask & kExtraChannelsMask;
    if (extra == 0)
        return mask;
    // Two's complement negation keeps just the lowest set bit. The early return above matters for
    // the next line too: with no bit set, countl_zero gives 32 and the shift count would be -1.
    const uint32_t low = extra & (~extra + 1);
    const uint32_t high = 1u << (31 - std::countl_zero(extra));
    return mask | ((high << 1) - low);
}

// subMeshIndex must be valid, so callers rule out meshes without sub-meshes first. A renderer with
// additional vertex streams is refused because the batch copies from the mesh's own vertex data
// alone, and a member of a static batch is refused whether or not static batching is on.
bool QualifiesForDynamicBatch(const Mesh& mesh, uint32_t subMeshIndex, uint32_t batchMask, bool hasExtraData,
                              int32_t staticBatchID)
{
    if (hasExtraData || staticBatchID != 0 || mesh.GetSharedMeshData().GetIndexCount() == 0)
        return false;
    const SubMesh& subMesh = mesh.GetSubMesh(subMeshIndex);
    // Counts the widened mask, so channels added to fill a gap use up the budget as well. Up to 3
    // channels the limit is 300 vertices; with the 5 channels of 0x79 it is 900 / 5 = 180.
    const uint32_t channels = static_cast<uint32_t>(std::popcount(batchMask));
    // Batched indices are rebased from the sub-mesh's first vertex alone.
    if (subMesh.invalid || subMesh.baseVertex != 0 || subMesh.vertexCount > 300 || subMesh.vertexCount * channels > 900)
        return false;
    // Line strips cannot be joined, since repeated indices would still leave a visible segment
    // between two of them.
    if (subMesh.topology == kMeshTopologyLineStrip || subMesh.indexCount > 31999)
        return false;
    // The transform reads vertices on the CPU, so a mesh without its data in memory cannot take
    // part.
    const VertexData& data = mesh.GetVertexData();
    return data.GetDataPtr() != nullptr && data.GetChannel(0).m_Dimension != 0 && SingleStream(data, batchMask);
}

// Each turn of the outer loop takes the item at start and tries a static group, then a dynamic
// one, then a single draw. Groups are made of neighbours only, so draws keep their queued order,
// and start moves on by at least one every time. A static item without a partner ends as a single
// draw, because QualifiesForDynamicBatch turns it away.
void MeshRenderer::RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                                  bool dynamicBatching, bool staticBatching)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t mask = channels.GetChannelMask();
    // Static groups read existing buffers and use the pass's own mask; the widened one serves
    // dynamic batches, whose vertices are written anew.
    const uint32_t batchMask = WidenBatchChannelMask(mask);
    const bool tessellating = IsTessellating(device);

    size_t start = 0;
    while (start < count)
    {
        const BatchItem first = MakeItem(draws[start]);
        // Nothing to draw. This has to come before GetSubMesh below, which needs an existing
        // sub-mesh.
        if (first.mesh == nullptr || first.mesh->GetSubMeshCount() == 0)
        {
            ++start;
            continue;
        }
        const int32_t staticID = first.renderer->GetStaticBatchMeshID();
        const int32_t topology = first.mesh->GetSubMesh(first.subMesh).topology;

        // Such an item is drawn alone, and the loops below also stop at one, so no group reaches
        // across it.
        if (first.neverBatch)
        {
            DrawSingle(first, channels);
            ++start;
            continue;
        }

        if (staticBatching && staticID != 0)
        {
            // One static batch shares the combined mesh, so its streams and
            // channels are the same for every member.
            size_t end = start;
            uint32_t indexTotal = 0;
            // Starts at the first item itself, which passes every test, so end always gets past
            // start. Later items need no check for a null or empty mesh because they must have the
            // first item's mesh.
            while (end < count)
            {
                const BatchItem item = MakeItem(draws[end]);
                if (item.neverBatch || item.mesh != first.mesh || item.renderer->GetStaticBatchMeshID() != staticID)
                    break;
                const SubMesh& subMesh = item.mesh->GetSubMesh(item.subMesh);
                if (subMesh.topology != topology)
                    break;
                const uint32_t added = subMesh.indexCount + StripExtra(subMesh.topology);
                // A group holds at most 0xC000 (49152) indices, except that a larger first
                // sub-mesh is still accepted on its own. After 30000 indices, a sub-mesh of 20000
                // would make 50000 and begins the next group.
                if (end > start && indexTotal + added > 0xC000)
                    break;
                indexTotal += added;
                ++end;
            }
            if (end - start >= 2)
            {
                MeshBuffers buffers;
                if (first.mesh->GetVertexBufferData(buffers, mask, nullptr) && buffers.indexBuffer != nullptr)
                {
                    const uint32_t indexBytes = buffers.indexBuffer->GetSize();
                    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
                    ranges.reserve(end - start);
                    int32_t primitives = 0;
                    int32_t vertices = 0;
                    for (size_t i = start; i < end; ++i)
                    {
                        const BatchItem item = MakeItem(draws[i]);
                        // Fetched again through GetSubMeshForDraw because the range to draw can
                        // differ from the stored one while a tessellation stage runs. The check
                        // below counts two bytes per index and works in 64 bits so that a large
                        // offset cannot wrap: 300 indices from byte 600 end at byte 1200.
                        const SubMesh subMesh = item.mesh->GetSubMeshForDraw(item.subMesh, tessellating);
                        // The ranges come from content: one past the combined
                        // mesh's indices is left out rather than read.
                        if (subMesh.invalid || uint64_t{subMesh.firstByte} + uint64_t{subMesh.indexCount} * 2 > indexBytes)
                        {
                            ErrorStringObject(FormatString("Renderer '%s': static batch sub-mesh %u (first byte %u, %u "
                                                           "indices) lies outside its combined mesh's indices; "
                                                           "it is not drawn",
                                                           item.renderer->GetName(), item.subMesh, subMesh.firstByte,
                                                           subMesh.indexCount)
                                                  .c_str(),
                                              item.renderer->GetInstanceID());
                            // Only this item is dropped; the rest of the group is still drawn.
                            continue;
                        }
                        ranges.push_back(SubMeshDrawRange(subMesh));
                        primitives += GetPrimitiveCount(static_cast<int32_t>(subMesh.indexCount), subMesh.topology,
                                                        false);
                        vertices += static_cast<int32_t>(subMesh.vertexCount);
                    }
                    if (!ranges.empty())
                    {
                        // One DrawBuffers call has one set of properties and one world matrix, so
                        // the first item's serve the whole group.
                        if (first.renderer->GetCustomProperties() != nullptr)
                            device.SetShaderPropertiesShared(*first.renderer->GetCustomProperties());
                        device.SetWorldMatrixAndType(first.draw->m_WorldMatrix, 0);
                        VertexStreamSource streams[kMaxVertexStreams];
                        for (uint32_t s = 0; s < buffers.streamCount; ++s)
                            streams[s] = VertexStreamSource{buffers.streams[s].buffer, buffers.streams[s].stride};
                        device.DrawBuffers(buffers.indexBuffer, streams, static_cast<int32_t>(buffers.streamCount),
                                           ranges.data(), static_cast<int32_t>(ranges.size()), buffers.declaration,
                                           mask);
                        // Counts the ranges really sent, so items left out above do not show in
                        // the statistics.
                        device.AddBatchStats(primitives, vertices, static_cast<int32_t>(ranges.size()));
                    }
                }
                // Runs even when the buffers could not be fetched: the group is then passed over,
                // not retried one by one.
                start = end;
                continue;
            }
        }

        const VertexData& firstData = first.mesh->GetVertexData();
        if (dynamicBatching &&
            QualifiesForDynamicBatch(*first.mesh, first.subMesh, batchMask,
                                     first.renderer->GetAdditionalVertexStreamsMesh() != nullptr, staticID))
        {
            // The first item has already qualified, so the search starts at its neighbour with the
            // totals holding the first item's counts.
            size_t end = start + 1;
            const SubMesh& firstSub = first.mesh->GetSubMesh(first.subMesh);
            uint32_t vertexTotal = firstSub.vertexCount;
            uint32_t indexTotal = firstSub.indexCount + StripExtra(topology);
            while (end < count)
            {
                const BatchItem item = MakeItem(draws[end]);
                // The order of these tests matters: the mesh is dereferenced only after the null
                // check, and the sub-mesh is looked up only after the count check.
                if (item.neverBatch || item.mesh == nullptr || item.mesh->GetSubMeshCount() == 0 ||
                    !QualifiesForDynamicBatch(*item.mesh, item.subMesh, batchMask,
                                              item.renderer->GetAdditionalVertexStreamsMesh() != nullptr,
                                              item.renderer->GetStaticBatchMeshID()))
                    break;
                const SubMesh& subMesh = item.mesh->GetSubMesh(item.subMesh);
                const VertexData& data = item.mesh->GetVertexData();
                // Batched indices are 16 bits wide, so the vertices must stay below 65536: 65400 +
                // 200 would end the group. The index limit includes the strip allowance of every
                // member.
                if (subMesh.topology != topology || vertexTotal + subMesh.vertexCount >= 0x10000 ||
                    indexTotal + subMesh.indexCount + StripExtra(topology) > 32000)
                    break;
                // The batch's layout is built from the first mesh alone, so the others must match
                // it in vertex size and in every channel of the batch mask. Channels outside the
                // mask may differ.
                if (data.GetVertexSize() != firstData.GetVertexSize())
                    break;
                bool sameChannels = true;
                for (int channel = 0; channel < kShaderChannelCount && sameChannels; ++channel)
                {
                    if ((batchMask & (1u << channel)) == 0)
                        continue;
                    const ChannelInfo& a = data.GetChannel(channel);
                    const ChannelInfo& b = firstData.GetChannel(channel);
                    sameChannels = a.m_Offset == b.m_Offset && a.m_Format == b.m_Format &&
                                   a.m_Dimension == b.m_Dimension && a.m_Stream == b.m_Stream;
                }
                if (!sameChannels)
                    break;
                // These totals are handed to BeginDynamicBatching as the batch's size, so they
                // must cover every accepted item, seams included.
                vertexTotal += subMesh.vertexCount;
                indexTotal += subMesh.indexCount + StripExtra(topology);
                ++end;
            }
            if (end - start >= 2)
            {
                VertexChannelsLayout layout;
                const uint32_t stride = BuildDynamicBatchLayout(firstData.GetChannels(), batchMask, layout);
                // Taken from the finished layout rather than from batchMask, so a channel that
                // widening added but the layout does not hold is not announced to the device.
                uint32_t drawMask = 0;
                for (int channel = 0; channel < kShaderChannelCount; ++channel)
                {
                    if (layout.m_Channels[channel].m_Dimension != 0)
                        drawMask |= 1u << channel;
                }
                if (first.renderer->GetCustomProperties() != nullptr)
                    device.SetShaderPropertiesShared(*first.renderer->GetCustomProperties());
                const bool open = device.BeginDynamicBatching(layout, drawMask, stride,
                                                              device.GetVertexDeclaration(layout), vertexTotal,
                                                              indexTotal, static_cast<GfxPrimitiveType>(topology));
                for (size_t i = start; open && i < end; ++i)
                {
                    const BatchItem item = MakeItem(draws[i]);
                    const SubMesh& subMesh = item.mesh->GetSubMesh(item.subMesh);
                    const VertexData& data = item.mesh->GetVertexData();
                    // Starting at stream 0 is enough because qualification required every present
                    // channel of the mask to lie in that stream.
                    const DynamicBatchVertexSource source{data.GetDataPtr() + data.GetStream(0).offset,
                                                          data.GetStream(0).stride, data.GetChannels()};
                    // Indices plus the base vertex name vertices of the
                    // buffer; rebasing moves firstVertex to the batch's end.
                    if (!device.DynamicBatchMesh(item.draw->m_WorldMatrix, source, subMesh.firstVertex,
                                                 subMesh.vertexCount, item.mesh->GetSubMeshIndexPointer(item.subMesh),
                                                 subMesh.indexCount, 0))
                    {
                        // A mesh the device refuses is still drawn, by itself. The continue skips
                        // the reference below, which is meant for meshes that went into the batch.
                        DrawSingle(item, channels);
                        continue;
                    }
                    // A device that draws later (on another thread) keeps the
                    // mesh's data alive through this reference until it is done.
                    device.ReleaseSharedMeshData(item.mesh->AcquireSharedMeshData());
                }
                device.EndDynamicBatching(0);
                start = end;
                continue;
            }
        }

        // Reached when batching is off, when the mesh does not qualify, or when no neighbour could
        // join it.
        DrawSingle(first, channels);
        ++start;
    }
}
} // namespace Nuvra
