/*
 * Joins a list of mesh instances into one target mesh. CombineMeshes screens the records first:
 * some problems drop a single record, others abandon the call before the target is changed.
 * CombineVertices then clears the target and rebuilds its vertex and skin data, and CombineIndices
 * adds the triangles, so it has to run second. Both walk the same list of accepted inputs in the
 * same order and add up the same vertex counts, which is what makes the indices point at the right
 * vertices.
 */
#include "Runtime/Meshes/CombineMeshes.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/PPtr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// One accepted record. All three pointers are borrowed: record points into the caller's array, and
// mesh is non-null, readable and has vertices. additional may be null; otherwise its vertex count
// equals that of mesh, so one vertex index serves both.
struct ValidInput
{
    const CombineInstanceRecord* record;
    Mesh* mesh;
    Mesh* additional;
};

// An ID that resolves to nothing gives null. CombineMeshes skips the record when that is the main
// mesh, and treats it as no additional streams when it is the other one.
Mesh* MeshOf(int32_t instanceID)
{
    PPtr<Mesh> mesh;
    mesh.SetInstanceID(instanceID);
    return mesh.Dereference();
}

// The mesh a channel is read from: the additional-streams mesh when it has
// the channel.
const Mesh& ChannelSource(const ValidInput& input, int32_t channel)
{
    if (input.additional != nullptr && input.additional->GetVertexData().HasChannel(channel))
        return *input.additional;
    // The main mesh is also the answer when neither mesh has the channel, so a result from here
    // doesn't prove that the data exists.
    return *input.mesh;
}

// Determinant of the upper-left 3x3 part, expanded along the first row; translation plays no part.
// Only its sign is used: a scale of (-1, 1, 1) gives -1, meaning a mirrored input.
float Determinant3x3(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

bool HasChannel(const ValidInput& input, int32_t channel)
{
    return ChannelSource(input, channel).GetVertexData().HasChannel(channel);
}

// How a direction is carried by the input's transform.
struct DirectionTransform
{
    // When normalize is set, the matrix changes lengths by different amounts in different
    // directions, so each vector has to be normalized after the multiplication.
    Matrix3x3f matrix;
    bool normalize = false;
};

// Normals and tangents part ways under non-uniform scale. With scale (2, 1, 1), the surface
// direction (1, -1, 0) becomes (2, -1, 0). The normal (1, 1, 0) stays perpendicular only through
// the inverse transpose, which gives (0.5, 1, 0); the plain matrix would give (2, 1, 0). Tangents
// lie in the surface, so they use the plain matrix.
DirectionTransform DirectionsOf(const Matrix4x4f& transform, bool normals)
{
    DirectionTransform result;
    result.matrix = Matrix3x3f(transform);
    switch (ComputeTransformType(transform, kTransformTypeEpsilon))
    {
    case kTransformNonUniformScale:
        if (normals)
            result.matrix.InvertTranspose();
        result.normalize = true;
        break;
    case kTransformUniformScale:
    {
        // Under uniform scale every column has the same length, so dividing by the first one
        // removes the scale once for all vertices. A scale of 3 divides each element by 3, and no
        // normalizing per vertex is needed.
        const float scale = Magnitude(result.matrix.GetColumn(0));
        for (float& element : result.matrix.m_Data)
            element /= scale;
        break;
    }
    default:
        break;
    }
    return result;
}

// Works in two passes. The first finds a layout wide enough for every input, and the second copies
// each input into its own run of vertices, filling in defaults for channels it lacks. vertexTotal
// must be the sum of the inputs' vertex counts, or the writes would not fit the resized buffer.
void CombineVertices(const std::vector<ValidInput>& inputs, const std::string& name, Mesh& target, bool useMatrices,
                     uint32_t vertexTotal)
{
    // Positions are in the layout even when the input list is empty.
    uint32_t channels = VertexChannelMask(kShaderChannelVertex);
    uint8_t uvDimensions[4] = {2, 2, 2, 2};
    bool skin = false;
    uint32_t bindPoseTotal = 0;
    for (const ValidInput& input : inputs)
    {
        // The result has the union of the inputs' channels: one input with normals gives normals
        // to every vertex.
        for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
            if (HasChannel(input, channel))
                channels |= VertexChannelMask(channel);
        for (int32_t set = 0; set < 4; ++set)
        {
            const ChannelInfo& info = ChannelSource(input, kShaderChannelTexCoord0 + set).GetVertexData().GetChannel(
                kShaderChannelTexCoord0 + set);
            uvDimensions[set] = std::max(uvDimensions[set], info.m_Dimension);
        }
        const SharedMeshData& shared = input.mesh->GetSharedMeshData();
        // One input with both weights and bind poses makes the whole result skinned. Bind poses
        // are counted for every input, because the copy loop below appends them for every input
        // too.
        skin = skin || (!shared.m_Skin.empty() && !shared.m_Bindposes.empty());
        bindPoseTotal += static_cast<uint32_t>(shared.m_Bindposes.size());
    }
    // Widths may not shrink from one set to the next, because a missing set is filled from a lower
    // one and must hold it whole. Widths 2, 3, 2, 4 become 2, 3, 3, 4.
    for (int32_t set = 1; set < 4; ++set)
        uvDimensions[set] = std::max(uvDimensions[set], uvDimensions[set - 1]);

    ChannelFormatTable formats = kDefaultChannelFormats;
    for (int32_t set = 0; set < 4; ++set)
        formats.channels[kShaderChannelTexCoord0 + set].dimension = uvDimensions[set];
    target.Clear(true);
    target.ResizeVertices(vertexTotal, channels, ~channels, formats);
    target.SetName(name.c_str());
    // Paired with SwizzleColorsIfNeeded at the end; the colors are written between the two calls
    // as plain ColorRGBA32 values.
    target.UnswizzleColors();
    SharedMeshData& out = target.GetWritableSharedMeshData();
    out.m_Skin.clear();
    out.m_Bindposes.clear();
    target.GetBoneNameHashes().clear();
    if (skin)
    {
        out.m_Skin.resize(vertexTotal);
        out.m_Bindposes.resize(bindPoseTotal);
        target.GetBoneNameHashes().resize(bindPoseTotal);
    }
    const VertexData& data = target.GetVertexData();

    // First output vertex and first output bind pose of the current input.
    uint32_t base = 0;
    uint32_t poseBase = 0;
    for (const ValidInput& input : inputs)
    {
        const Matrix4x4f& transform = input.record->transform;
        const uint32_t count = input.mesh->GetVertexCount();

        dynamic_array<Vector3f> positions(kMemTempAlloc);
        ChannelSource(input, kShaderChannelVertex).GetVertices(positions);
        StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex, base);
        for (uint32_t v = 0; v < count; ++v, ++position)
            *position = useMatrices && v < positions.size() ? transform.MultiplyPoint3(positions[v])
                                                            : (v < positions.size() ? positions[v] : Vector3f());

        if ((channels & VertexChannelMask(kShaderChannelNormal)) != 0)
        {
            dynamic_array<Vector3f> normals(kMemTempAlloc);
            if (HasChannel(input, kShaderChannelNormal))
                ChannelSource(input, kShaderChannelNormal).GetNormals(normals);
            const DirectionTransform carry = DirectionsOf(transform, true);
            StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal, base);
            for (uint32_t v = 0; v < count; ++v, ++normal)
            {
                // An input without normals gets straight up, which is written as it stands and not
                // turned by the transform.
                if (v >= normals.size())
                {
                    *normal = Vector3f(0, 1, 0);
                    continue;
                }
                Vector3f value = normals[v];
                if (useMatrices)
                {
                    value = carry.matrix.MultiplyVector3(value);
                    if (carry.normalize)
                        value = Normalize(value);
                }
                *normal = value;
            }
        }

        if ((channels & VertexChannelMask(kShaderChannelTangent)) != 0)
        {
            const Mesh& source = ChannelSource(input, kShaderChannelTangent);
            StrideIterator<Vector4f> in = source.GetChannelBegin<Vector4f>(kShaderChannelTangent, kChannelFormatFloat32, 4);
            const DirectionTransform carry = DirectionsOf(transform, false);
            StrideIterator<Vector4f> tangent = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent, base);
            for (uint32_t v = 0; v < count; ++v, ++tangent)
            {
                // A null pointer means the input has no tangents to read as four 32-bit floats, so
                // a fixed tangent is written instead.
                if (in.GetPointer() == nullptr)
                {
                    *tangent = Vector4f(1, 0, 0, 1);
                    continue;
                }
                const Vector4f value = in[v];
                // Only x, y and z form a direction; w is copied through unchanged.
                Vector3f direction(value.x, value.y, value.z);
                if (useMatrices)
                {
                    direction = carry.matrix.MultiplyVector3(direction);
                    if (carry.normalize)
                        direction = Normalize(direction);
                }
                *tangent = Vector4f(direction.x, direction.y, direction.z, value.w);
            }
        }

        for (int32_t set = 0; set < 4; ++set)
        {
            const int32_t channel = kShaderChannelTexCoord0 + set;
            if ((channels & VertexChannelMask(channel)) == 0)
                continue;
            // The channel itself, else the nearest lower one the input has.
            int32_t from = set;
            // If set 3 is wanted and the input has only sets 0 and 1, from goes 3, 2, 1 and stops.
            // It ends at -1 when the input has none of them, and the set is then filled with
            // zeros.
            while (from >= 0 && !HasChannel(input, kShaderChannelTexCoord0 + from))
                --from;
            const uint32_t dimension = uvDimensions[set];
            float* out0 = reinterpret_cast<float*>(data.MakeStrideIterator<float>(channel, base).GetPointer());
            const uint32_t stride = data.MakeStrideIterator<float>(channel).GetStride();
            dynamic_array<float> values(kMemTempAlloc);
            uint32_t sourceDimension = 0;
            uint32_t sourceStride = 0;
            if (from >= 0)
            {
                const Mesh& source = ChannelSource(input, kShaderChannelTexCoord0 + from);
                const ChannelInfo& info = source.GetVertexData().GetChannel(kShaderChannelTexCoord0 + from);
                if (info.m_Format == kChannelFormatFloat32)
                {
                    sourceDimension = std::min<uint32_t>(info.m_Dimension, dimension);
                    sourceStride = info.m_Dimension;
                    source.GetUV(from, values, static_cast<int32_t>(info.m_Dimension));
                }
            }
            for (uint32_t v = 0; v < count; ++v)
            {
                float* target0 = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(out0) + size_t(v) * stride);
                for (uint32_t c = 0; c < dimension; ++c)
                {
                    // values is packed at the source's own width, while the target is stepped by
                    // its stride in bytes. Copying a 2-wide source into a 4-wide set, component 1
                    // of vertex 3 comes from 3 * 2 + 1 = 7, and components 2 and 3 become 0.
                    const size_t at = size_t(v) * sourceStride + c;
                    target0[c] = c < sourceDimension && at < values.size() ? values[at] : 0.0f;
                }
            }
        }

        if ((channels & VertexChannelMask(kShaderChannelColor)) != 0)
        {
            dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
            if (HasChannel(input, kShaderChannelColor))
                ChannelSource(input, kShaderChannelColor).GetColors32(colors);
            StrideIterator<ColorRGBA32> color = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor, base);
            for (uint32_t v = 0; v < count; ++v, ++color)
                *color = v < colors.size() ? colors[v] : ColorRGBA32(255, 255, 255, 255);
        }

        if (skin)
        {
            const SharedMeshData& shared = input.mesh->GetSharedMeshData();
            for (uint32_t v = 0; v < count && v < shared.m_Skin.size(); ++v)
            {
                // Bone indices count within their own mesh, so they shift by the bind poses
                // already written. After an input with 20 poses, bone 3 becomes 23.
                BoneInfluence influence = shared.m_Skin[v];
                for (int32_t& bone : influence.boneIndex)
                    bone += static_cast<int32_t>(poseBase);
                out.m_Skin[base + v] = influence;
            }
            const dynamic_array<uint32_t>& hashes = input.mesh->GetBoneNameHashes();
            for (size_t p = 0; p < shared.m_Bindposes.size(); ++p)
            {
                out.m_Bindposes[poseBase + p] = shared.m_Bindposes[p];
                // Hashes are matched to bind poses by position, so they are used only when there
                // is exactly one for each pose; otherwise 0 is stored.
                target.GetBoneNameHashes()[poseBase + p] =
                    hashes.size() == shared.m_Bindposes.size() ? hashes[p] : 0u;
            }
            poseBase += static_cast<uint32_t>(shared.m_Bindposes.size());
        }
        // Has to advance exactly as the base in CombineIndices does.
        base += count;
    }
    // The result has a single root bone hash, and the first accepted input supplies it.
    if (!inputs.empty())
        target.SetRootBoneNameHash(inputs.front().mesh->GetRootBoneNameHash());
    target.SwizzleColorsIfNeeded();
}

// Builds one index list per input, then stores them joined or as separate submeshes. Reversing a
// mirrored list turns 0 1 2 3 4 5 into 5 4 3 2 1 0: the triples stay together, but the triangles
// also change order.
void CombineIndices(const std::vector<ValidInput>& inputs, Mesh& target, bool mergeSubMeshes)
{
    std::vector<dynamic_array<uint16_t>> lists;
    uint32_t base = 0;
    for (const ValidInput& input : inputs)
    {
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        input.mesh->GetTriangles(triangles, input.record->subMeshIndex);
        dynamic_array<uint16_t> list(kMemTempAlloc);
        // Moves each index to where CombineVertices put the vertex: index 5 of an input that
        // follows 100 vertices becomes 105. CombineMeshes has already refused totals above
        // Mesh::kMaxVertexCount, so the cast loses nothing.
        for (uint32_t index : triangles)
            list.push_back(static_cast<uint16_t>(index + base));
        // A mirroring transform turns every triangle inside out: reversing
        // the list restores the winding.
        if (Determinant3x3(input.record->transform) < 0.0f)
            std::reverse(list.begin(), list.end());
        lists.push_back(std::move(list));
        // Counts the whole mesh although only one submesh was taken, because CombineVertices
        // copies all of its vertices.
        base += input.mesh->GetVertexCount();
    }
    if (mergeSubMeshes)
    {
        dynamic_array<uint16_t> all(kMemTempAlloc);
        for (const dynamic_array<uint16_t>& list : lists)
            for (uint16_t index : list)
                all.push_back(index);
        target.SetSubMeshCount(1, false);
        target.SetIndices(all.data(), static_cast<uint32_t>(all.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
        return;
    }
    // Submeshes are numbered by accepted input, not by record: if record 1 of three was skipped,
    // record 2 becomes submesh 1.
    target.SetSubMeshCount(static_cast<uint32_t>(lists.size()), false);
    for (size_t i = 0; i < lists.size(); ++i)
        target.SetIndices(lists[i].data(), static_cast<uint32_t>(lists[i].size()), static_cast<uint32_t>(i),
                          kMeshTopologyTriangles, Mesh::kIndices16Bit);
}
} // namespace

void CombineMeshes(const CombineInstanceRecord* instances, size_t count, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices)
{
    if (!target.IsReadable())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()).c_str(),
                          target.GetInstanceID());
        return;
    }
    std::vector<ValidInput> valid;
    // Summed in 64 bits so that the total can't wrap before it is compared with the limit.
    uint64_t vertexTotal = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstanceRecord& record = instances[i];
        Mesh* mesh = MeshOf(record.mesh);
        if (mesh == nullptr)
        {
            WarningString(FormatString("Combine mesh instance %zu is null.", i).c_str());
            continue;
        }
        // The target is cleared before the inputs are read, so as an input it would lose its data.
        // This ends the call instead of skipping the record, and the target keeps its contents.
        if (mesh == &target)
        {
            ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                           target.GetName())
                                  .c_str(),
                              target.GetInstanceID());
            return;
        }
        if (record.subMeshIndex < 0 || static_cast<uint32_t>(record.subMeshIndex) >= mesh->GetSubMeshCount())
        {
            WarningString(
                FormatString("Submesh index %d is invalid for mesh %s.", record.subMeshIndex, mesh->GetName()).c_str());
            continue;
        }
        if (!mesh->IsReadable())
        {
            WarningString(FormatString("Cannot combine mesh that does not allow access: %s", mesh->GetName()).c_str());
            continue;
        }
        // An empty mesh adds nothing and is skipped without a warning.
        if (mesh->GetVertexCount() == 0)
            continue;
        // Additional streams are read with the main mesh's vertex indices, hence the demand for
        // equal counts below.
        Mesh* additional = MeshOf(record.additionalStreamsMesh);
        if (mesh->GetVertexData().GetDataPtr() == nullptr ||
            (additional != nullptr && additional->GetVertexCount() != mesh->GetVertexCount()))
        {
            WarningString(FormatString("Cannot combine mesh: %s", mesh->GetName()).c_str());
            continue;
        }
        valid.push_back(ValidInput{&record, mesh, additional});
        vertexTotal += mesh->GetVertexCount();
    }
    // Indices are 16-bit: a larger result would wrap its vertex bases.
    if (vertexTotal > Mesh::kMaxVertexCount)
    {
        ErrorStringObject(FormatString("Cannot combine into mesh %s: the inputs hold %llu vertices, more than %u",
                                       target.GetName(), static_cast<unsigned long long>(vertexTotal),
                                       Mesh::kMaxVertexCount)
                              .c_str(),
                          target.GetInstanceID());
        return;
    }
    // Copied before the target is cleared, so the name set later doesn't depend on what clearing
    // does to it.
    const std::string name = target.GetName();
    // With no accepted input this still runs and leaves the target without vertices: it then has
    // one empty submesh when merging, and none otherwise.
    CombineVertices(valid, name, target, useMatrices, static_cast<uint32_t>(vertexTotal));
    CombineIndices(valid, target, mergeSubMeshes);
    // Has to follow both steps above, once the new positions and submeshes are in place.
    target.RecalculateBounds();
    target.ConvertToSupportedFormats();
}
} // namespace Nuvra
