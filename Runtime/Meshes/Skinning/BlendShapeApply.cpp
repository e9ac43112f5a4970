/*
 * Builds morphed vertices by copying the source stream and then adding sparse offsets onto the
 * copy, channel by channel. Each channel weight is measured against the full weights of its
 * frames, which selects either one scaled frame or a blend of two neighbours. The per-frame step
 * ignores tiny or negative factors and caps large ones, and the frame selection relies on this for
 * weights beyond the last frame. The lookups at the end are linear searches over the same channel
 * data.
 */
#include "Runtime/Meshes/Skinning/BlendShapeApply.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Copying through a local array lets the vertex sit at any alignment. Only three floats change, so
// a tangent's fourth component keeps its source value.
void AddScaled(uint8_t* at, const Vector3f& offset, float weight)
{
    float v[3];
    std::memcpy(v, at, 12);
    v[0] += weight * offset.x;
    v[1] += weight * offset.y;
    v[2] += weight * offset.z;
    std::memcpy(at, v, 12);
}
} // namespace

void ApplyBlendShapeFrame(const MeshBlendShape& shape, const BlendShapeData& data, const BlendShapeTarget& target,
                          uint8_t* destination, float weight)
{
    if (weight <= kBlendShapeEpsilon)
        return;
    if (weight > 1.0f)
        weight = 1.0f;
    const bool withNormals = target.normals && shape.hasNormals;
    // Tangent offsets are applied only together with normal offsets.
    const bool withTangents = withNormals && target.tangents && shape.hasTangents;
    const uint32_t end = shape.firstVertex + shape.vertexCount;
    // The second test ends the loop when a shape's range runs past the stored records.
    for (uint32_t i = shape.firstVertex; i < end && i < data.vertices.size(); ++i)
    {
        const BlendShapeVertex& record = data.vertices[i];
        // Offsets are read from files; one naming a vertex the mesh lacks is skipped.
        if (record.index >= target.vertexCount)
            continue;
        uint8_t* vertex = destination + size_t(target.stride) * record.index;
        AddScaled(vertex, record.vertex, weight);
        if (withNormals)
            AddScaled(vertex + target.normalOffset, record.normal, weight);
        if (withTangents)
            AddScaled(vertex + target.tangentOffset, record.tangent, weight);
    }
}

void ApplyBlendShapes(const BlendShapeTarget& target, uint8_t* destination)
{
    // Offsets accumulate in destination, so it must start as a full copy and must not overlap the
    // source. Without blend-shape data this copy is the result.
    std::memcpy(destination, target.source, size_t(target.stride) * target.vertexCount);
    if (!target.data)
        return;
    const BlendShapeData& data = *target.data;
    const uint32_t channels = target.weightCount < data.channels.size() ? target.weightCount
                                                                         : uint32_t(data.channels.size());
    for (uint32_t c = 0; c < channels; ++c)
    {
        const float w = target.weights[c];
        // The negated comparison also skips a NaN weight.
        if (!(w > kBlendShapeEpsilon))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[c];
        const int32_t f0 = channel.frameIndex;
        const int32_t n = channel.frameCount;
        // The frame range must fit both arrays, since shapes and full weights are read with the
        // same indices. The sums are made in size_t so that large int values cannot overflow.
        if (f0 < 0 || n <= 0 || size_t(f0) + size_t(n) > data.shapes.size() ||
            size_t(f0) + size_t(n) > data.fullWeights.size())
            continue;
        const float* full = data.fullWeights.data() + f0;
        // Below the first full weight the frame fades in from nothing: with full weights 50 and
        // 100, a weight of 25 applies half of the first frame.
        if (w < full[0] || n == 1)
        {
            ApplyBlendShapeFrame(data.shapes[f0], data, target, destination, w / full[0]);
            continue;
        }
        int32_t j = 0;
        // Stopping at n - 2 keeps j + 1 a valid frame. With full weights 30, 60, 100 and weight
        // 80, j ends at 1 and t is 20 / 40 = 0.5. Weight 120 gives t = 1.5, so the lower frame's
        // -0.5 is ignored and the last frame is capped at 1.
        while (j < n - 2 && !(full[j + 1] >= w))
            ++j;
        const float lower = full[j], upper = full[j + 1];
        const float t = (w - lower) / (upper - lower);
        ApplyBlendShapeFrame(data.shapes[f0 + j], data, target, destination, 1.0f - t);
        ApplyBlendShapeFrame(data.shapes[f0 + j + 1], data, target, destination, t);
    }
}

int32_t GetActiveBlendShapeCount(const float* weights, uint32_t count)
{
    // Scans from the back, so inactive weights before the last active one still count: 0, 50, 0, 0
    // gives 2.
    int32_t active = int32_t(count);
    while (active > 0 && !(weights[active - 1] > kBlendShapeEpsilon))
        --active;
    return active;
}

const char* GetBlendShapeChannelName(const BlendShapeData& data, int32_t index)
{
    if (index < 0 || size_t(index) >= data.channels.size())
        return "";
    // The pointer belongs to the channel's string and is valid only while that string is
    // unchanged.
    return data.channels[index].name.c_str();
}

int32_t FindBlendShapeChannelByName(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return int32_t(i);
    return -1;
}

int32_t FindBlendShapeChannelByNameHash(const BlendShapeData& data, uint32_t hash)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == hash)
            return int32_t(i);
    return -1;
}
} // namespace Nuvra
