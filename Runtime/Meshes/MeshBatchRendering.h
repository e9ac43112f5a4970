#pragma once
// The grouping rules of the mesh renderer's batched draw
// (MeshRenderer::RenderMultiple): which meshes may be merged by dynamic
// batching and the channel mask a batch carries.

#include <cstdint>

namespace Nuvra
{
class Mesh;

// Within colour and the texture coordinates (bits 2 to 6) every bit from
// the lowest to the highest set one, so that the batched channels form one
// block of the vertex.
uint32_t WidenBatchChannelMask(uint32_t mask);
// A mesh's sub-mesh is small enough and plain enough to be transformed on
// the CPU into a dynamic batch.
bool QualifiesForDynamicBatch(const Mesh& mesh, uint32_t subMeshIndex, uint32_t batchMask, bool hasExtraData,
                              int32_t staticBatchID);
} // namespace Nuvra
