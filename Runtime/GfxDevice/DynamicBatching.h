#pragma once
// DynamicBatching: many small meshes of one material pass drawn as one
// call. Each mesh's vertices are brought to world space on the CPU and
// appended, with rebased indices, to one chunk of the device's dynamic
// geometry buffer, which is then drawn once under an identity world matrix.
// The device holds one record and reaches it through its Begin/Mesh/End
// operations.
//
// Batched vertex layout (BuildDynamicBatchLayout): position, the normal when
// the mask has it, the channels of mask bits 2 to 6 as one block, the
// tangent.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstdint>

namespace Nuvra
{
class GfxDevice;

// Where a mesh's vertices are: one stream and its channel layout.
struct DynamicBatchVertexSource
{
    const uint8_t* m_Data = nullptr;
    uint32_t m_Stride = 0;
    const ChannelInfo* m_Channels = nullptr; // kShaderChannelCount entries
};

// The layout the batched vertices get from a source layout under a channel
// mask; answers the stride (0 when the mask has no position).
uint32_t BuildDynamicBatchLayout(const ChannelInfo* sourceChannels, uint32_t channelMask,
                                 VertexChannelsLayout& layout);

// Copies count indices adding (baseVertex - firstVertex). For a strip that
// is not the batch's first mesh two degenerate indices join it to the
// previous one, and an odd count repeats its last index so that the next
// mesh starts with the same winding. Answers the number written.
uint32_t AppendRebasedIndices(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex,
                              uint32_t baseVertex, bool stitchStrip);
// Indices AppendRebasedIndices writes for count source indices.
uint32_t RebasedIndexCount(uint32_t count, uint32_t baseVertex, bool stitchStrip);

// Transforms vertexCount vertices from firstVertex into destination in the
// batched layout; answers vertexCount.
uint32_t TransformBatchVertices(uint8_t* destination, const Matrix4x4f& worldMatrix,
                                const DynamicBatchVertexSource& source, uint32_t firstVertex, uint32_t vertexCount,
                                uint32_t channelMask, uint32_t transformFlags);

class DynamicBatchRecord
{
public:
    bool Begin(GfxDevice& device, const VertexChannelsLayout& layout, uint32_t channelMask, uint32_t stride,
               VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology);
    // False, with nothing written, when the mesh does not fit what is left
    // of the chunk (the caller ends the batch and starts another).
    bool AddMesh(const Matrix4x4f& worldMatrix, const DynamicBatchVertexSource& source, uint32_t firstVertex,
                 uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t transformFlags);
    void End(GfxDevice& device, uint32_t transformType);

    bool IsActive() const { return m_Active; }
    uint32_t GetMeshCount() const { return m_Meshes; }

private:
    bool m_Active = false;
    double m_StartTime = 0.0;
    VertexChannelsLayout m_Layout{};
    uint32_t m_ChannelMask = 0;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
    uint32_t m_Vertices = 0;
    uint32_t m_Indices = 0;
    uint32_t m_Meshes = 0;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
    DynamicVBOChunkHandle m_Chunk;
    uint32_t m_Stride = 0;
    VertexDeclaration* m_Declaration = nullptr;
    uint8_t* m_VertexWrite = nullptr;
    uint16_t* m_IndexWrite = nullptr;
};
} // namespace Nuvra
