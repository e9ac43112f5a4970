#pragma once
// BatchRenderer: the one way the render loops draw. Consecutive batchable
// draws of one applied pass and one batch key (the renderer type) wait in a
// pending list and go to the device together when anything changes; a draw
// that cannot batch flushes the list and is made at once.
//
//   BatchRenderer batch;
//   Vornish::SubProgram* vertex = material->SetPass(pass, global, subShader);
//   batch.AddRenderer(renderer, matrix, type, subMesh, &passRecord, ChannelsOf(*vertex));
//   ...
//   batch.Flush();                      // before device state the draws depend on changes
//
// Lives on the stack of one loop or pass, on the thread that runs it. It
// must be flushed before the pass, the built-in values or the target
// change; its destructor flushes what is left.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Meshes/BaseRenderer.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class RenderNodeQueue;
namespace Vornish
{
class Pass;
}

class BatchRenderer
{
public:
    // Room for a typical batch without allocating.
    static constexpr size_t kReservedDraws = 128;

    BatchRenderer();
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // A renderer's draw under the pass just applied (channels: what its
    // vertex program reads). Batches with the pending draws when pass and
    // key match and the renderer can batch, else flushes first. Item flags
    // (RenderItemFlags) travel with the draw to the renderer's batched draw.
    void AddRenderer(BaseRenderer& renderer, const Matrix4x4f& worldMatrix, uint32_t transformType,
                     int32_t subMeshIndex, const Vornish::Pass* pass, const ChannelAssigns& channels,
                     uint32_t itemFlags = 0);
    // Draws at once, leaving the pending list alone.
    void RenderRenderer(BaseRenderer& renderer, const Matrix4x4f& worldMatrix, uint32_t transformType,
                        int32_t subMeshIndex, const ChannelAssigns& channels);
    // A node of queue under the pass just applied: waits with the pending
    // draws of the same pass, queue and batch key when the node can batch.
    void Add(const RenderNodeQueue& queue, int32_t nodeIndex, int32_t subMeshIndex, const Vornish::Pass* pass,
             const ChannelAssigns& channels);
    // Draws a node at once, leaving the pending list alone.
    void RenderNode(const RenderNodeQueue& queue, int32_t nodeIndex, int32_t subMeshIndex,
                    const ChannelAssigns& channels);
    // Draws the pending list: one draw alone, several through the first
    // renderer's batched draw; then empties it.
    void Flush();

    size_t GetPendingCount() const { return m_Pending.size(); }
    // The batching switches; both start as the camera settings answer them.
    void SetDynamicBatching(bool allowed) { m_DynamicBatching = allowed; }
    void SetStaticBatching(bool allowed) { m_StaticBatching = allowed; }

private:
    void DrawOne(const PendingDraw& draw, const ChannelAssigns& channels) const;

    dynamic_array<PendingDraw> m_Pending{kMemRenderer};
    const Vornish::Pass* m_CurrentPass = nullptr;
    // The node queue the pending node draws come from.
    const RenderNodeQueue* m_CurrentQueue = nullptr;
    ChannelAssigns m_CurrentChannels;
    uint8_t m_CurrentKey = 0;
    bool m_DynamicBatching = true;
    bool m_StaticBatching = true;
};
} // namespace Nuvra
