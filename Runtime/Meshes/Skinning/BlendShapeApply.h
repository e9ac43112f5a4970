#pragma once
// Blend shapes applied to a copy of a mesh's vertices before skinning: each
// channel whose weight is above 0.0001 adds its frames' sparse offsets,
// interpolated between the two frames whose full weights enclose the
// channel's weight. Also the channel lookups by index, name and name hash.
//
//   BlendShapeTarget target{vertices, stride, count, 12, 24, true, true, weights, channelCount, &mesh.GetBlendShapeData()};
//   ApplyBlendShapes(target, scratch);

#include "Runtime/Meshes/SharedMeshData.h"

#include <cstdint>

namespace Nuvra
{
struct BlendShapeTarget
{
    const uint8_t* source = nullptr;
    uint32_t stride = 12;
    uint32_t vertexCount = 0;
    uint32_t normalOffset = 12;
    uint32_t tangentOffset = 24;
    bool normals = false;
    bool tangents = false;
    const float* weights = nullptr; // one per channel
    uint32_t weightCount = 0;
    const BlendShapeData* data = nullptr;
};

// Weights at or below this apply nothing.
constexpr float kBlendShapeEpsilon = 0.0001f;

// destination (stride x vertex count bytes) = source plus the weighted channels.
void ApplyBlendShapes(const BlendShapeTarget& target, uint8_t* destination);
void ApplyBlendShapeFrame(const MeshBlendShape& shape, const BlendShapeData& data, const BlendShapeTarget& target,
                          uint8_t* destination, float weight);
// The number of leading weights up to the last one above the threshold.
int32_t GetActiveBlendShapeCount(const float* weights, uint32_t count);

// The empty string for an index out of range.
const char* GetBlendShapeChannelName(const BlendShapeData& data, int32_t index);
// -1 when no channel matches.
int32_t FindBlendShapeChannelByName(const BlendShapeData& data, const char* name);
int32_t FindBlendShapeChannelByNameHash(const BlendShapeData& data, uint32_t hash);
} // namespace Nuvra
