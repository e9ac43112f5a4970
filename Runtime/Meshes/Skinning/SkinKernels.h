#pragma once
// Vertex skinning: a vertex's bone matrices blended by its weights, then
// applied to its position (as a point), normal and tangent (as directions;
// the tangent's w is copied). Three forms give the same bytes: the SSE
// kernels and their 256-bit form (on processors with AVX) for the packed
// skinned stream (position, normal, tangent back to back), and the portable
// loops for any stride and channel offsets. None reads past the last input
// vertex or influence, nor writes past the last output vertex.
//
//   SkinVertexJob job;
//   job.bones = matrices; job.influences = mesh.GetBoneWeights(4); job.bonesPerVertex = 4;
//   job.input = vertices; job.output = out; job.vertexCount = n; job.inputStride = job.outputStride = 40;
//   job.normalOffset = 12; job.tangentOffset = 24; job.normals = job.tangents = true;
//   if (!SkinVerticesVectorized(job)) SkinVerticesGeneric(job);

#include "Runtime/Core/Math/Matrix4x4.h"

#include <cstdint>

namespace Nuvra
{
struct SkinVertexJob
{
    // Root-relative skin matrices, indexed by the influences' bone indices.
    const Matrix4x4f* bones = nullptr;
    // int32_t per vertex (1 bone), TwoBoneInfluence (2) or BoneInfluence (4).
    const void* influences = nullptr;
    // 1, 2 or 4; any other count is taken as 4 (the fullest form a mesh keeps).
    int32_t bonesPerVertex = 4;
    const uint8_t* input = nullptr;
    uint8_t* output = nullptr;
    uint32_t vertexCount = 0;
    uint32_t inputStride = 12;
    uint32_t outputStride = 12;
    uint32_t normalOffset = 12;
    uint32_t tangentOffset = 24;
    bool normals = false;
    bool tangents = false;
};

// The bones per vertex the kernels run for a requested count.
int32_t NormalizeBonesPerVertex(int32_t bonesPerVertex);

// The SSE kernels; false (nothing written) for layouts they do not take:
// strides other than the packed 12, 24 or 40 bytes, or tangents without
// normals.
bool SkinVerticesVectorized(const SkinVertexJob& job);
// The same kernels with 256-bit matrix blends, on processors with AVX; false
// (nothing written) without it or for a layout the SSE kernels do not take.
bool SkinVerticesWide(const SkinVertexJob& job);
// The portable loops, for every layout (tangents without normals included).
void SkinVerticesGeneric(const SkinVertexJob& job);
// The widest vector kernels that take the layout, else the portable loops.
void SkinVertices(const SkinVertexJob& job);
} // namespace Nuvra
