/*
 * Gathers renderer and node draws into batches and issues them. The Add methods compare pass,
 * renderer type and node queue with the current batch, flush when one differs, then either queue
 * the draw or, if it cannot batch, draw it at once. The pending list therefore holds one kind of
 * draw at a time: nodes of a single queue, or renderers with no queue. Flush chooses between
 * drawing one by one and handing the whole list to the first renderer. Queued entries refer to
 * renderers and queues by pointer, so both must outlive the flush.
 */
#include "Runtime/Camera/BatchRenderer.h"

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"

namespace Nuvra
{
// Plain fallback for a batch: every draw is made separately, so both batching switches are
// ignored. The matrix is set before each Render call because the draws of a batch differ in their
// transforms.
void BaseRenderer::RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                                  bool /*dynamicBatching*/, bool /*staticBatching*/)
{
    GfxDevice& device = GetGfxDevice();
    for (size_t i = 0; i < count; ++i)
    {
        device.SetWorldMatrixAndType(draws[i].m_WorldMatrix, draws[i].m_TransformType);
        draws[i].m_Renderer->Render(draws[i].m_SubMeshIndex, channels);
    }
}

// The switches are read once here; a later change of the camera settings does not reach a batch
// renderer that already exists.
BatchRenderer::BatchRenderer()
    : m_DynamicBatching(GetCameraSettingsSource().GetDynamicBatching()),
      m_StaticBatching(GetCameraSettingsSource().GetStaticBatching())
{
    m_Pending.reserve(kReservedDraws);
}

BatchRenderer::~BatchRenderer()
{
    Flush();
}

void BatchRenderer::DrawOne(const PendingDraw& draw, const ChannelAssigns& channels) const
{
    // A node draw is looked up in the current queue only now, so that queue must still hold the
    // node at the same index.
    if (draw.m_NodeIndex >= 0 && m_CurrentQueue != nullptr)
    {
        const ::Nuvra::RenderNode& node = m_CurrentQueue->GetNode(static_cast<size_t>(draw.m_NodeIndex));
        if (node.m_DrawCallback != nullptr)
            node.m_DrawCallback(node, *m_CurrentQueue, channels, draw.m_SubMeshIndex);
        // Returns even without a callback: such a node draws nothing and never falls through to
        // the renderer path.
        return;
    }
    GetGfxDevice().SetWorldMatrixAndType(draw.m_WorldMatrix, draw.m_TransformType);
    draw.m_Renderer->Render(draw.m_SubMeshIndex, channels);
}

void BatchRenderer::Add(const RenderNodeQueue& queue, int32_t nodeIndex, int32_t subMeshIndex,
                        const Vornish::Pass* pass, const ChannelAssigns& channels)
{
    const ::Nuvra::RenderNode& node = queue.GetNode(static_cast<size_t>(nodeIndex));
    const bool batchable = (node.m_Flags & kRenderNodeCanRenderMultiple) != 0;
    const uint8_t key = node.m_RendererType;
    if (pass != m_CurrentPass || !batchable || key != m_CurrentKey || &queue != m_CurrentQueue)
    {
        // The flush must come before the fields change, since it still draws with the old queue
        // and channels.
        Flush();
        m_CurrentPass = pass;
        m_CurrentKey = key;
        m_CurrentQueue = &queue;
    }
    m_CurrentChannels = channels;
    PendingDraw draw;
    draw.m_WorldMatrix = node.m_WorldMatrix;
    draw.m_Renderer = node.m_Renderer;
    draw.m_NodeIndex = nodeIndex;
    draw.m_SubMeshIndex = subMeshIndex;
    draw.m_TransformType = static_cast<uint32_t>(node.m_TransformType);
    if (!batchable)
        DrawOne(draw, channels);
    else
        m_Pending.push_back(draw);
}

void BatchRenderer::RenderNode(const RenderNodeQueue& queue, int32_t nodeIndex, int32_t subMeshIndex,
                               const ChannelAssigns& channels)
{
    const ::Nuvra::RenderNode& node = queue.GetNode(static_cast<size_t>(nodeIndex));
    if (node.m_DrawCallback != nullptr)
        node.m_DrawCallback(node, queue, channels, subMeshIndex);
}

void BatchRenderer::AddRenderer(BaseRenderer& renderer, const Matrix4x4f& worldMatrix, uint32_t transformType,
                                int32_t subMeshIndex, const Vornish::Pass* pass, const ChannelAssigns& channels,
                                uint32_t itemFlags)
{
    const bool batchable = renderer.CanRenderMultiple();
    const uint8_t key = static_cast<uint8_t>(renderer.GetRendererType());
    if (pass != m_CurrentPass || !batchable || key != m_CurrentKey || m_CurrentQueue != nullptr)
    {
        // A non-null current queue means node draws may be waiting; flushing here keeps them apart
        // from renderer draws.
        Flush();
        m_CurrentPass = pass;
        m_CurrentKey = key;
        m_CurrentQueue = nullptr;
    }
    // The pass may be re-applied with other values under the same pointer;
    // the channels are the latest applied ones either way.
    m_CurrentChannels = channels;

    PendingDraw draw;
    draw.m_WorldMatrix = worldMatrix;
    draw.m_Renderer = &renderer;
    draw.m_SubMeshIndex = subMeshIndex;
    draw.m_TransformType = transformType;
    draw.m_ItemFlags = itemFlags;
    if (!batchable)
        DrawOne(draw, channels);
    else
        m_Pending.push_back(draw);
}

void BatchRenderer::RenderRenderer(BaseRenderer& renderer, const Matrix4x4f& worldMatrix, uint32_t transformType,
                                   int32_t subMeshIndex, const ChannelAssigns& channels)
{
    PendingDraw draw;
    draw.m_WorldMatrix = worldMatrix;
    draw.m_Renderer = &renderer;
    draw.m_SubMeshIndex = subMeshIndex;
    draw.m_TransformType = transformType;
    DrawOne(draw, channels);
}

void BatchRenderer::Flush()
{
    // Checking only the first entry's node index is enough, because nodes and renderers never
    // share the list.
    if (m_Pending.empty())
        return;
    // Nodes carry only their own draw: a node batch draws node by node.
    if (m_Pending.size() == 1 || m_Pending[0].m_NodeIndex >= 0)
    {
        for (const PendingDraw& draw : m_Pending)
            DrawOne(draw, m_CurrentChannels);
    }
    else
        m_Pending[0].m_Renderer->RenderMultiple(m_Pending.data(), m_Pending.size(), m_CurrentChannels,
                                                m_DynamicBatching, m_StaticBatching);
    m_Pending.clear();
}
} // namespace Nuvra
