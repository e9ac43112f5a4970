// The mesh's way to the device: dirty streams and indices into device
// buffers (with triangle-list copies of strips and quads appended), the
// release of CPU data of meshes that are no longer readable, formats the
// device cannot read, the colour-order flag, a draw's buffers and the copy
// of a mesh under a transform.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleListConversion.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// SwizzleColorsIfNeeded brings the kColorsInDeviceOrder flag of byte colours to this value.
constexpr bool kDeviceColorOrder = true;
// UpdateBuffer's flag: the data is the mesh's own, not a temporary copy.
constexpr uint32_t kBufferDataOwned = 1;

// UploadIndices asks this to decide whether a temporary array is needed, and
// AppendTriangleListCopies asks it for each sub-mesh, so both agree on which topologies get a
// copy.
bool HasTriangleListCopy(int32_t topology)
{
    return topology == kMeshTopologyTriangleStrip || topology == kMeshTopologyQuads;
}

// Appends each strip or quad sub-mesh's triangle list to indices and
// records where it went.
void AppendTriangleListCopies(dynamic_array<uint16_t>& indices, dynamic_array<SubMesh>& subMeshes)
{
    for (SubMesh& subMesh : subMeshes)
    {
        // The range is cleared first, so a skipped sub-mesh never keeps one from an earlier
        // upload.
        subMesh.triangleListFirstByte = 0;
        subMesh.triangleListIndexCount = 0;
        // An invalid sub-mesh must be skipped, because its range could reach past the array in the
        // copy below. ValidateSubMeshes therefore has to run first.
        if (!HasTriangleListCopy(subMesh.topology) || subMesh.invalid)
            continue;
        const size_t start = indices.size();
        // The copy starts where the array ends now, as a byte offset of two bytes per index. If
        // the array holds 8 indices and 12 are pushed, the first byte is 16 and the index count
        // 12.
        subMesh.triangleListFirstByte = static_cast<uint32_t>(start * 2);
        const uint32_t n = subMesh.indexCount;
        const uint32_t first = subMesh.firstByte / 2;
        auto push = [&](uint16_t a, uint16_t b, uint16_t c) {
            indices.push_back(a);
            indices.push_back(b);
            indices.push_back(c);
        };
        // The source indices are copied first: appending may move the array.
        dynamic_array<uint16_t> source(kMemTempAlloc);
        source.assign(indices.begin() + first, indices.begin() + first + n);
        if (subMesh.topology == kMeshTopologyTriangleStrip)
            StripToTriangles(source.data(), n, push);
        else
            QuadsToTriangles(source.data(), n, push);
        subMesh.triangleListIndexCount = static_cast<uint32_t>(indices.size() - start);
    }
}
} // namespace

void Mesh::ValidateSubMeshes()
{
    const uint32_t vertexCount = GetVertexCount();
    const size_t indexBytes = m_SharedData->m_IndexBuffer.size();
    const uint16_t* indices = m_SharedData->GetIndices();
    for (size_t s = 0; s < m_SharedData->m_SubMeshes.size(); ++s)
    {
        SubMesh& subMesh = m_SharedData->m_SubMeshes[s];
        // The sum is made in 64 bits because a bad index count could wrap in 32: 0x80000000
        // indices would come out as 0 bytes. A sub-mesh at byte 12 with 6 indices ends at byte 24
        // and fits a 24-byte buffer exactly.
        const uint64_t end = uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2;
        // An odd first byte is refused since indices are read as whole 16-bit values.
        bool valid = (subMesh.firstByte & 1) == 0 && end <= indexBytes;
        // The range is known to lie inside the buffer before any index is read, and the loop ends
        // at the first index that names no vertex.
        for (uint32_t i = 0; valid && i < subMesh.indexCount; ++i)
            valid = indices[subMesh.firstByte / 2 + i] < vertexCount;
        // The flag is written for good sub-meshes too, so one that has been repaired is drawn
        // again after the next upload.
        subMesh.invalid = !valid;
        if (!valid)
            ErrorStringObject(FormatString("Mesh '%s': sub-mesh %u (first byte %u, %u indices) lies outside the "
                                           "mesh's %u index bytes or %u vertices; it is not drawn",
                                           GetName(), static_cast<unsigned>(s), subMesh.firstByte, subMesh.indexCount,
                                           static_cast<unsigned>(indexBytes), vertexCount)
                                  .c_str(),
                              GetInstanceID());
    }
}

void Mesh::UploadVertices()
{
    DeleteSkinBuffers();
    GfxDevice& device = GetGfxDevice();
    const VertexData& data = m_SharedData->m_VertexData;
    const uint32_t vertexCount = data.GetVertexCount();
    const int32_t usage = (m_StateBits & kDynamicHint) != 0 ? 1 : 0;
    const int32_t secondHint = (m_StateBits & kSecondBufferHint) != 0 ? 1 : 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const VertexStream& stream = data.GetStream(s);
        MeshStream& target = m_RenderingData->m_Streams[s];
        // A stream that is no longer used, or has no data, gives up the buffer it may have from an
        // earlier upload.
        if (stream.channelMask == 0 || vertexCount == 0 || data.GetDataPtr() == nullptr)
        {
            m_RenderingData->ReleaseStream(s);
            continue;
        }
        // An existing buffer is kept and updated; one is created just for a stream that has none.
        if (target.buffer == nullptr)
            target.buffer = device.CreateVertexBuffer();
        // Each stream goes to its own buffer, so stream.offset applies to the source block and the
        // target's offset is 0. A stride of 24 with 100 vertices uploads 2400 bytes.
        device.UpdateBuffer(target.buffer, usage, secondHint, uint32_t(stream.stride) * vertexCount,
                            data.GetDataPtr() + stream.offset, kBufferDataOwned);
        device.SetBufferName(target.buffer, GetName());
        target.stride = stream.stride;
        target.offset = 0;
    }
    m_RenderingData->m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(data.GetChannels());
}

void Mesh::UploadIndices()
{
    GfxDevice& device = GetGfxDevice();
    // Validation comes before the empty check, so sub-meshes of a mesh without indices get their
    // flags as well, and before the triangle-list copies, which trust those flags.
    ValidateSubMeshes();
    const uint32_t indexCount = m_SharedData->GetIndexCount();
    if (indexCount < 1)
    {
        m_RenderingData->ReleaseIndexBuffer();
        return;
    }
    IndexBuffer* buffer = m_RenderingData->m_IndexBuffer;
    if (buffer == nullptr)
        buffer = m_RenderingData->CreateIndexBuffer();
    const int32_t usage = (m_StateBits & kDynamicHint) != 0 ? 1 : 0;
    const int32_t secondHint = (m_StateBits & kSecondBufferHint) != 0 ? 1 : 0;
    const bool needsCopies =
        std::any_of(m_SharedData->m_SubMeshes.begin(), m_SharedData->m_SubMeshes.end(),
                    [](const SubMesh& subMesh) { return HasTriangleListCopy(subMesh.topology); });
    if (needsCopies)
    {
        // Converted once per upload, so that draws never convert.
        dynamic_array<uint16_t> indices(kMemTempAlloc);
        // The copies are appended to a temporary array, so the mesh's own index data keeps its
        // length; the new ranges are written to the mesh's sub-meshes.
        indices.assign(m_SharedData->GetIndices(), m_SharedData->GetIndices() + indexCount);
        AppendTriangleListCopies(indices, m_SharedData->m_SubMeshes);
        // The flag is 0 because this array ends with the block and the device must not treat it as
        // the mesh's own data.
        device.UpdateBuffer(buffer, usage, secondHint, static_cast<uint32_t>(indices.size() * 2), indices.data(), 0);
    }
    else
    {
        device.UpdateBuffer(buffer, usage, secondHint, indexCount * 2, m_SharedData->GetIndices(), kBufferDataOwned);
    }
    device.SetBufferName(buffer, GetName());
}

void Mesh::CreateMesh()
{
    // The sub-mesh check and the triangle-list ranges write the shared data.
    UnshareMeshData();
    // Taken after unsharing, so it is the data uploaded below; the matching release hands it to
    // the device.
    SharedMeshData* data = AcquireSharedMeshData();
    UnshareRenderingData();
    if ((m_StateBits & kVerticesDirty) != 0)
        UploadVertices();
    if ((m_StateBits & kIndicesDirty) != 0)
        UploadIndices();
    // A threaded device lets go of the data once it has consumed it.
    GetGfxDevice().ReleaseSharedMeshData(data);
    // Both bits are cleared once the uploads are done, so later draws skip this work until the
    // mesh changes again.
    m_StateBits &= ~(kVerticesDirty | kIndicesDirty);
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    // Tools that read meshes (the data writer's check of what it wrote) run
    // without a device: nothing is uploaded and nothing let go, so the mesh
    // keeps its data for an upload once a device exists.
    if (!HasGfxDevice())
        return;
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCache();
    // Conversion comes before the upload, so the buffers get a layout the device can read, and
    // before the CPU data is freed, since it needs that data.
    ConvertToSupportedFormats();
    if ((m_StateBits & (kVerticesDirty | kIndicesDirty)) != 0)
        CreateMesh();
    // A mesh with skin data keeps its CPU data even when it is no longer readable.
    if (m_IsReadable || !m_SharedData->m_Skin.empty())
        return;
    // Freeing in shared data would take the vertices and indices from other meshes that use it.
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->m_VertexData.FreeBlock();
    if (!m_KeepIndices)
    {
        // Assigning an empty array with the same memory label lets go of the index storage.
        dynamic_array<uint8_t> empty(m_SharedData->m_IndexBuffer.get_label());
        m_SharedData->m_IndexBuffer = std::move(empty);
    }
}

void Mesh::ConvertToSupportedFormats()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const VertexData& data = m_SharedData->m_VertexData;
    // This is a copy of the formats: the mesh changes when ResizeVertices receives the edited
    // table.
    ChannelFormatTable formats = data.GetChannelFormats();
    uint32_t converted = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelFormatEntry entry = formats.channels[i];
        if (entry.dimension == 0)
            continue;
        // Every OpenGL ES level reads normalised byte attributes, so only
        // half floats can be missing.
        if (entry.format == kChannelFormatFloat16 && !caps.hasHalfFloatVertex)
        {
            // Normals come out with three components whatever they had; other channels keep their
            // count. A four-component half normal of 8 bytes becomes 12 bytes, a two-component
            // half channel grows from 4 to 8.
            formats.channels[i] = ChannelFormatEntry{kChannelFormatFloat32,
                                                     uint8_t(i == kShaderChannelNormal ? 3 : entry.dimension)};
            converted |= VertexChannelMask(i);
        }
    }
    if (converted != 0)
        ResizeVertices(GetVertexCount(), converted, 0, formats);
    SwizzleColorsIfNeeded();
}

void Mesh::SwizzleColorsIfNeeded()
{
    const ChannelInfo& color = GetVertexData().GetChannel(kShaderChannelColor);
    // The flag has a meaning for byte colours only, so it is cleared when colours are absent or in
    // another format.
    if (color.m_Dimension == 0 || color.m_Format != kChannelFormatUNorm8)
    {
        m_StateBits &= ~kColorsInDeviceOrder;
        return;
    }
    // The device's colour order is the stored one here: only the flag moves.
    const bool inDeviceOrder = (m_StateBits & kColorsInDeviceOrder) != 0;
    if (inDeviceOrder != kDeviceColorOrder)
        m_StateBits = kDeviceColorOrder ? (m_StateBits | kColorsInDeviceOrder) : (m_StateBits & ~kColorsInDeviceOrder);
}

void Mesh::UnswizzleColors()
{
    // No colour bytes move here either, since the stored order is the device's.
    m_StateBits &= ~kColorsInDeviceOrder;
}

bool Mesh::GetVertexBufferData(MeshBuffers& out, uint32_t requiredChannels, Mesh* additionalStreamsMesh,
                               uint32_t options)
{
    // A mesh that is neither readable nor keeps its vertices is not uploaded again here: its CPU
    // vertices may be gone, and UploadVertices would then release the streams it still draws from.
    if ((m_IsReadable || m_KeepVertices) && (m_StateBits & (kVerticesDirty | kIndicesDirty)) != 0)
        CreateMesh();
    if (additionalStreamsMesh != nullptr && (additionalStreamsMesh->m_IsReadable || additionalStreamsMesh->m_KeepVertices) &&
        (additionalStreamsMesh->m_StateBits & (kVerticesDirty | kIndicesDirty)) != 0)
        additionalStreamsMesh->CreateMesh();
    MeshRenderNodeData node;
    // The pointers are read after CreateMesh, which may have replaced them by unsharing.
    node.meshData = m_SharedData;
    node.renderingData = m_RenderingData;
    if (additionalStreamsMesh != nullptr)
    {
        node.additionalMeshData = additionalStreamsMesh->m_SharedData;
        node.additionalRenderingData = additionalStreamsMesh->m_RenderingData;
    }
    // Only the lowest bit of options is used.
    return GetMeshDrawBuffers(node, requiredChannels, out, (options & 1) != 0);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    // Unsharing comes before the source is read: when the source is this mesh, a reference taken
    // earlier could point at data it has just left.
    UnshareMeshData();
    const VertexData& from = source.GetVertexData();
    {
        // The copy is complete before it is swapped in, so the source may be this mesh. The old
        // vertices go with the inner scope.
        VertexData copy(from, from.GetChannelMask());
        m_SharedData->m_VertexData.Swap(copy);
    }
    VertexData& data = m_SharedData->m_VertexData;
    const uint32_t count = data.GetVertexCount();
    const float* m = matrix.m_Data;
    if (data.GetDataPtr() != nullptr)
    {
        // A null pointer from GetChannelBegin leaves that channel with its copied values; normals
        // and tangents are treated alike.
        StrideIterator<Vector3f> positions =
            GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat32, 3);
        if (positions.GetPointer() != nullptr)
            for (uint32_t i = 0; i < count; ++i)
                positions[i] = matrix.MultiplyPoint3(positions[i]);
        // Normals go through the inverse transpose of the upper 3x3: its
        // cofactor matrix (row r, column c: cRC), with the determinant's sign
        // so that mirroring flips them.
        const float c00 = m[5] * m[10] - m[9] * m[6], c01 = m[9] * m[2] - m[1] * m[10], c02 = m[1] * m[6] - m[5] * m[2];
        const float c10 = m[8] * m[6] - m[4] * m[10], c11 = m[0] * m[10] - m[8] * m[2], c12 = m[4] * m[2] - m[0] * m[6];
        const float c20 = m[4] * m[9] - m[8] * m[5], c21 = m[8] * m[1] - m[0] * m[9], c22 = m[0] * m[5] - m[4] * m[1];
        // Only the sign is used and nothing is divided by the determinant, so a matrix that
        // flattens the mesh causes no division by zero. Scaling x by 2 gives cofactors 1, 2, 2,
        // turning direction (1, 1, 0) into (1, 2, 0) before normalising.
        const float determinant = m[0] * c00 + m[4] * c01 + m[8] * c02;
        const float sign = determinant < 0.0f ? -1.0f : 1.0f;
        auto normalize = [](Vector3f v) {
            const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // A zero vector is returned as it is instead of being divided by its length.
            return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
        };
        StrideIterator<Vector3f> normals = GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat32, 3);
        if (normals.GetPointer() != nullptr)
            for (uint32_t i = 0; i < count; ++i)
            {
                const Vector3f n = normals[i];
                normals[i] = normalize(Vector3f(sign * (c00 * n.x + c01 * n.y + c02 * n.z),
                                                sign * (c10 * n.x + c11 * n.y + c12 * n.z),
                                                sign * (c20 * n.x + c21 * n.y + c22 * n.z)));
            }
        StrideIterator<Vector4f> tangents =
            GetChannelBegin<Vector4f>(kShaderChannelTangent, kChannelFormatFloat32, 4);
        if (tangents.GetPointer() != nullptr)
            for (uint32_t i = 0; i < count; ++i)
            {
                const Vector4f t = tangents[i];
                // Tangents lie along the surface, so they go through the matrix itself and not its
                // cofactors; w is carried over unchanged.
                const Vector3f d = normalize(matrix.MultiplyVector3(Vector3f(t.x, t.y, t.z)));
                tangents[i] = Vector4f(d.x, d.y, d.z, t.w);
            }
    }
    // A mesh copied onto itself already has its indices, sub-meshes and skin.
    if (&source != this && source.m_SharedData != m_SharedData)
    {
        m_SharedData->m_IndexBuffer = source.m_SharedData->m_IndexBuffer;
        m_SharedData->m_SubMeshes = source.m_SharedData->m_SubMeshes;
        m_SharedData->m_Skin = source.m_SharedData->m_Skin;
    }
    // The colour bytes were copied as stored, so the flag that describes their order must come
    // from the source too.
    m_StateBits = (m_StateBits & ~kColorsInDeviceOrder) | (source.m_StateBits & kColorsInDeviceOrder);
    m_LocalAABB = source.m_LocalAABB;
    // Collision data, channels and skin cache were derived from the old vertices and are marked or
    // cleared as stale.
    m_CollisionDataDirty = true;
    SetChannelsDirty(from.GetChannelMask(), true);
    ClearSkinCache();
}

void Mesh::GetVertexDataInfo(VertexDataInfo& out) const
{
    const VertexData& data = m_SharedData->m_VertexData;
    std::copy(data.GetChannels(), data.GetChannels() + kShaderChannelCount, out.channels);
    std::copy(data.GetStreams(), data.GetStreams() + kMaxVertexStreams, out.streams);
    // The pointer leads into the mesh's own block, not a copy, so it must not be used after the
    // vertices are resized or freed.
    out.data = data.GetDataPtr();
    out.dataSize = data.GetDataSize();
    out.vertexSize = data.GetVertexSize();
    out.vertexCount = data.GetVertexCount();
}

void Mesh::ByteSwapIndices()
{
    // Other meshes may share these indices and must not see them swapped.
    UnshareMeshData();
    uint16_t* indices = m_SharedData->GetIndices();
    // The shift is done in int and the cast cuts it back to 16 bits: 0x1234 becomes 0x123412, then
    // 0x3412. A second call restores the original order.
    for (uint32_t i = 0, n = m_SharedData->GetIndexCount(); i < n; ++i)
        indices[i] = static_cast<uint16_t>((indices[i] << 8) | (indices[i] >> 8));
}
} // namespace Nuvra
