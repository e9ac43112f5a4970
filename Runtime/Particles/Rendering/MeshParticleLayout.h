#pragma once
// MeshParticleLayout: how the Mesh render mode writes and draws one
// renderer's particles: the output vertex format, the meshes in use and the
// chunk table that keeps every chunk's indices below 32768. A geometry job
// owns one (it holds a counted reference on each mesh's shared data); the
// renderer keeps a copy, without references, for drawing.

#include <cstdint>

namespace Nuvra
{
class SharedMeshData;
class VertexDeclaration;

struct MeshParticleEntry
{
    uint8_t texCoordDimensions[4] = {}; // of texture channels 0-3, 0: absent
    uint32_t indexCount = 0;
    const uint16_t* indices = nullptr;  // the renderer's triangle list of the slot
    SharedMeshData* meshData = nullptr; // counted while a job holds the layout
};

struct MeshParticleChunk
{
    uint32_t particleEnd = 0; // exclusive, in the job's writing order
    uint32_t vertexEnd = 0;
    uint32_t indexEnd = 0;
};

struct MeshParticleLayout
{
    static constexpr int kMaxMeshes = 4;
    static constexpr int kMaxChunks = 8;
    // Vertices one chunk may hold: its 16-bit indices stay below 32768.
    static constexpr uint32_t kMaxChunkVertices = 32767;

    uint16_t meshCount = 0;
    uint16_t vertexStride = 0;
    uint16_t texCoordCount = 0;
    uint16_t chunkCount = 0;
    uint32_t largestVertexCount = 0;
    uint32_t normalTangentMask = 0;
    uint32_t channelMask = 0;
    VertexDeclaration* vertexFormat = nullptr;
    MeshParticleChunk chunks[kMaxChunks];
    MeshParticleEntry meshes[kMaxMeshes];
    // Per output texture channel, its dimension (at least 2).
    uint8_t outputTexCoordDimensions[4] = {};
    // Byte offsets of the channels in an output vertex.
    uint16_t colorOffset = 0;
    uint16_t texCoordOffset = 0;
    uint16_t tangentOffset = 0;
};
} // namespace Nuvra
