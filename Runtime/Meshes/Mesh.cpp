/*
 * Holds a mesh's vertices, indices, sub-meshes and skin in a reference-counted block and edits it
 * copy-on-write: setters call UnshareMeshData before they write, so whoever took a reference keeps
 * the old contents. A setter then resizes the buffers, copies its input in, sets dirty bits and
 * notifies users and dependants. Loading runs Transfer, which fills the block directly or from a
 * compressed record, and then AwakeAfterLoad, which validates the ranges before the upload.
 * Reduced skin forms, skin buffers, the largest bone index and the per-bone boxes are derived on
 * demand and dropped by ClearSkinCache.
 */
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshIntermediateRenderer.h"

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferSwapsBytes.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Containers/VersionedIndexAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/TransformKernels.h"
#include "Runtime/Meshes/TriangleListConversion.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Nuvra
{
namespace
{
constexpr uint32_t kPositionMask = VertexChannelMask(kShaderChannelVertex);
constexpr uint32_t kNormalMask = VertexChannelMask(kShaderChannelNormal);
constexpr uint32_t kColorMask = VertexChannelMask(kShaderChannelColor);

// The OpenGL ES devices read a vertex colour's four bytes in the order they
// are stored, so colours set as bytes are already in device order.
constexpr bool kDeviceColorOrder = true;

// The process-wide source of mesh indices: each loaded mesh takes one and
// returns it when destroyed.
struct MeshIndexAllocator : VersionedIndexAllocator
{
    MeshIndexAllocator() : VersionedIndexAllocator(kMemResource) {}
};
DeferredStatic<MeshIndexAllocator> s_MeshIndexAllocator("Meshes", "MeshIndexAllocator", kMemResource,
                                                        kDeferredStaticCreateOnFirstAccess, 0);

ChannelFormatTable WithFormat(ChannelFormatTable table, int32_t channel, uint8_t format, uint8_t dimension)
{
    table.channels[channel] = ChannelFormatEntry{format, dimension};
    return table;
}

void AppendTriangle(dynamic_array<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

} // namespace

// --- Shared data ------------------------------------------------------------------

SharedMeshData::SharedMeshData(MemLabel label)
    : m_Bindposes(label), m_Skin(label), m_TwoBoneSkin(label), m_OneBoneSkin(label)
{
}

// The base is built fresh and not copied, so the copy starts with its own reference count and
// without the source's holders. The derived one- and two-bone arrays come along, which saves
// building them again from an equal m_Skin.
SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : ThreadSharedObject(), m_VertexData(source.m_VertexData, kAllVertexChannelsMask),
      m_IndexBuffer(source.m_IndexBuffer), m_SubMeshes(source.m_SubMeshes), m_Bindposes(source.m_Bindposes),
      m_Skin(source.m_Skin), m_TwoBoneSkin(source.m_TwoBoneSkin), m_OneBoneSkin(source.m_OneBoneSkin)
{
}

// Keeps the first two of four influences and rescales their weights to sum to 1: 0.6, 0.2, 0.1,
// 0.1 gives 0.75 and 0.25. The first two are taken as they stand, so the strongest must come first
// in m_Skin. The array is built at the first request and reused until ClearSkinCache empties it.
const dynamic_array<TwoBoneInfluence>& SharedMeshData::GetTwoBoneInfluences()
{
    if (m_TwoBoneSkin.empty() && !m_Skin.empty())
    {
        m_TwoBoneSkin.resize(m_Skin.size());
        for (size_t i = 0; i < m_Skin.size(); ++i)
        {
            const BoneInfluence& skin = m_Skin[i];
            const float sum = skin.weight[0] + skin.weight[1];
            TwoBoneInfluence& two = m_TwoBoneSkin[i];
            two.weight[0] = skin.weight[0] / sum;
            two.weight[1] = skin.weight[1] / sum;
            two.boneIndex[0] = skin.boneIndex[0];
            two.boneIndex[1] = skin.boneIndex[1];
        }
    }
    return m_TwoBoneSkin;
}

const dynamic_array<int32_t>& SharedMeshData::GetOneBoneInfluences()
{
    if (m_OneBoneSkin.empty() && !m_Skin.empty())
    {
        m_OneBoneSkin.resize(m_Skin.size());
        for (size_t i = 0; i < m_Skin.size(); ++i)
            m_OneBoneSkin[i] = m_Skin[i].boneIndex[0];
    }
    return m_OneBoneSkin;
}

// --- Construction and destruction -------------------------------------------------

Mesh::Mesh(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_SharedData = NUVRA_NEW(SharedMeshData, kMemVertexData)(label);
    // A mesh always has a sub-mesh.
    m_SharedData->m_SubMeshes.push_back(SubMesh());
    m_RenderingData = NUVRA_NEW(SharedMeshRenderingData, kMemVertexData)();
    m_CollisionData.Init();
}

// Releases what is still held. CleanupBeforeDestroy nulls both pointers once their references are
// given back, so an object that went through it releases nothing twice.
Mesh::~Mesh()
{
    m_CollisionData.Release();
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemVertexData);
    if (m_RenderingData != nullptr)
        m_RenderingData->Release(kMemVertexData);
}

// Users and dependants hear of the deletion while the geometry and device buffers are still in
// place, so a receiver can still look at the mesh. The device side goes next, then the references.
// The user list is cleared after its message, so no later one reaches it, and the pointers are
// nulled for the destructor's sake.
void Mesh::CleanupBeforeDestroy()
{
    m_Users.SendMessage(kOnDidModifyMeshDelete, MessageData::FromObject(this, ClassIDs::Mesh));
    m_Users.Clear();
    NotifyMeshDependants(*this, kMeshDependantDestroyed);
    if (m_RenderingData != nullptr)
        m_RenderingData->ReleaseAll();
    DeleteSkinBuffers();
    m_StateBits |= kVerticesDirty | kIndicesDirty;
    // Without a device (destroyed at shutdown before the mesh) the
    // reference is dropped here.
    if (m_SharedData != nullptr && HasGfxDevice())
        GetGfxDevice().ReleaseSharedMeshData(m_SharedData);
    else if (m_SharedData != nullptr)
        m_SharedData->Release(kMemVertexData);
    m_SharedData = nullptr;
    if (m_RenderingData != nullptr)
        m_RenderingData->Release(kMemVertexData);
    m_RenderingData = nullptr;
    if (m_MeshIndex != 0)
        s_MeshIndexAllocator.Get()->Free(m_MeshIndex);
    m_MeshIndex = 0;
    Super::CleanupBeforeDestroy();
}

void Mesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loaded ranges and indices come from a file: checked here, before any
    // upload or draw, with or without a device.
    ValidateSubMeshes();
    UploadMeshData(!m_IsReadable);
    // 0 means no index yet. A mesh awakened again keeps the one it has, so repeated loads do not
    // drain the allocator.
    if (m_MeshIndex == 0)
        m_MeshIndex = s_MeshIndexAllocator.Get()->Allocate();
}

template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kMeshVersion);
    // A read writes into the shared block in place, and the colour reordering below touches it
    // even for a write, so the block must belong to this mesh alone. The reference is taken after
    // the call because the call may replace the block.
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;

    if constexpr (TransferFunction::kIsRemapper)
    {
        // A mesh references no objects; only its vertex data is walked.
        transfer.PushMetaFlags(kMetaReferenceField);
        transfer.Transfer(shared.m_VertexData, "m_VertexData");
        transfer.PopMetaFlags();
        return;
    }
    else
    {
        // Colours leave device order while the geometry is transferred, so the stored bytes do not
        // depend on the device. The local remembers to put them back afterwards.
        const bool deviceOrder = (m_StateBits & kColorsInDeviceOrder) != 0;
        if (deviceOrder)
            UnswizzleColors();

        transfer.Transfer(shared.m_SubMeshes, "m_SubMeshes");
        transfer.Transfer(m_BlendShapes, "m_Shapes");
        transfer.Transfer(shared.m_Bindposes, "m_BindPose");
        transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
        transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
        // Must come before the geometry: on a read, the branch below goes by the level just
        // loaded, not by the one the mesh had before.
        transfer.Transfer(m_MeshCompression, "m_MeshCompression");
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_KeepVertices, "m_KeepVertices");
        transfer.Transfer(m_KeepIndices, "m_KeepIndices");
        transfer.Align();

        const bool swapped = TransferSwapsBytes(transfer);
        // A nonzero level selects the compressed form, except when live objects are copied: there
        // the raw arrays go across, which spares the packing and the precision that quantising
        // loses.
        const bool uncompressed = m_MeshCompression == 0 || (transfer.GetFlags() & kTransferCopyLiveObjects) != 0;
        // Stays empty in the uncompressed branch yet is still transferred there, so the field is
        // in the stream in both forms. In the other branch the raw fields are the empty ones.
        CompressedMesh compressed;
        if (uncompressed)
        {
            TransferGeometry(transfer, shared.m_IndexBuffer, shared.m_Skin, shared.m_VertexData, swapped);
            transfer.Transfer(compressed, "m_CompressedMesh");
        }
        else
        {
            // Empty locals keep the raw fields in the stream without storing the geometry twice.
            // On a read they take whatever is there, so the mesh's own arrays stay untouched until
            // Decompress fills them.
            dynamic_array<uint8_t> indexBuffer(kMemTempAlloc);
            dynamic_array<BoneInfluence> skin(kMemTempAlloc);
            VertexData vertexData;
            TransferGeometry(transfer, indexBuffer, skin, vertexData, false);
            if constexpr (TransferFunction::kIsReading)
            {
                // Read into the kept record: mesh after mesh, the streams
                // land in storage already in place.
                CompressedMeshReadRecord record;
                transfer.Transfer(record.Get(), "m_CompressedMesh");
                bool stored = true;
                // A guided reader can meet data without this field. The record is then as empty as
                // a new one, and there is nothing to rebuild the mesh from, so Decompress is not
                // called.
                if constexpr (TransferFunction::kIsGuidedReader)
                    stored = transfer.LastFieldWasRead();
                if (stored)
                    record.Get().Decompress(*this);
            }
            else
            {
                if constexpr (TransferFunction::kIsWriting)
                    compressed.Compress(*this, GetMeshCompressionBits(m_MeshCompression));
                transfer.Transfer(compressed, "m_CompressedMesh");
            }
        }

        if (deviceOrder)
            SwizzleColorsIfNeeded();

        transfer.Transfer(m_LocalAABB, "m_LocalAABB");
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");

        // The cooked collision bytes are handed to physics on reading and
        // never kept: a write stores them empty.
        dynamic_array<uint8_t> bakedConvex(kMemTempAlloc);
        dynamic_array<uint8_t> bakedTriangles(kMemTempAlloc);
        transfer.Transfer(bakedConvex, "m_BakedConvexCollisionMesh");
        transfer.Align();
        transfer.Transfer(bakedTriangles, "m_BakedTriangleCollisionMesh");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
        {
            if (!bakedConvex.empty())
                m_CollisionData.SetBakedConvexMesh(bakedConvex.data(), static_cast<uint32_t>(bakedConvex.size()));
            if (!bakedTriangles.empty())
                m_CollisionData.SetBakedTriangleMesh(bakedTriangles.data(),
                                                     static_cast<uint32_t>(bakedTriangles.size()));
            m_StateBits |= kVerticesDirty | kIndicesDirty;
        }
    }
}

// Moves one set of index, skin and vertex data: the shared block's own for an uncompressed mesh,
// empty locals for a compressed one. Stored versions up to 5 hold separate vertex arrays in place
// of m_VertexData; the stored version is asked of a guided reader alone, so that branch is
// compiled for it only.
template <class TransferFunction>
void Mesh::TransferGeometry(TransferFunction& transfer, dynamic_array<uint8_t>& indexBuffer,
                            dynamic_array<BoneInfluence>& skin, VertexData& vertexData, bool swapped)
{
    transfer.Transfer(indexBuffer, "m_IndexBuffer");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // The index buffer is stored as bytes: the reader cannot know they
        // are 16-bit values.
        if (swapped)
            for (size_t i = 0; i + 1 < indexBuffer.size(); i += 2)
                std::swap(indexBuffer[i], indexBuffer[i + 1]);
    }
    transfer.Transfer(skin, "m_Skin");

    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // The address tells which call this is: only the shared block's own vertex data is filled
        // from the old arrays. The return keeps m_VertexData from being looked for, and the Align
        // matches the one that ends the newer path.
        if (transfer.IsStoredVersionAtMost(5))
        {
            // Old arrays of a compressed mesh are as empty as the new ones.
            if (&vertexData == &m_SharedData->m_VertexData)
                TransferOldVertexArrays(transfer);
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(vertexData, "m_VertexData");
    if constexpr (TransferFunction::kIsReading)
    {
        // Other readers take the field as present. If a guided reader found none, the vertex data
        // still holds native-order values, and a swap would scramble them.
        bool read = true;
        if constexpr (TransferFunction::kIsGuidedReader)
            read = transfer.LastFieldWasRead();
        if (swapped && read)
            vertexData.SwapEndianness();
    }
    transfer.Align();
}

// Reads the separate arrays into temporaries first, because the vertex count and the set of
// channels must both be known before the single vertex block can be laid out.
template <class TransferFunction> void Mesh::TransferOldVertexArrays(TransferFunction& transfer)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<Vector2f> uv0(kMemTempAlloc);
    dynamic_array<Vector2f> uv1(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    transfer.Transfer(positions, "m_Vertices");
    transfer.Transfer(uv0, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");

    // The positions decide the vertex count. A longer attribute array is cut to it, and a shorter
    // one fills only its first vertices: with 4 positions and 3 normals, the copy below writes
    // normals 0 to 2.
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(positions.size()), kMaxVertexCount);
    uint32_t mask = 0;
    if (n > 0)
        mask |= VertexChannelMask(kShaderChannelVertex);
    if (!normals.empty())
        mask |= VertexChannelMask(kShaderChannelNormal);
    if (!colors.empty())
        mask |= VertexChannelMask(kShaderChannelColor);
    if (!uv0.empty())
        mask |= VertexChannelMask(kShaderChannelTexCoord0);
    if (!uv1.empty())
        mask |= VertexChannelMask(kShaderChannelTexCoord1);
    if (!tangents.empty())
        mask |= VertexChannelMask(kShaderChannelTangent);
    if (GetVertexCount() != n || GetVertexData().GetChannelMask() != mask)
        ResizeVertices(n, mask, ~mask, kDefaultChannelFormats);

    const VertexData& data = GetVertexData();
    const auto copy = [&](int32_t channel, const auto& source)
    {
        using Element = std::decay_t<decltype(source[0])>;
        if ((mask & VertexChannelMask(channel)) == 0)
            return;
        StrideIterator<Element> out = data.MakeStrideIterator<Element>(channel);
        const size_t count = std::min<size_t>(n, source.size());
        for (size_t v = 0; v < count; ++v, ++out)
            *out = source[v];
    };
    copy(kShaderChannelVertex, positions);
    copy(kShaderChannelNormal, normals);
    copy(kShaderChannelColor, colors);
    copy(kShaderChannelTexCoord0, uv0);
    copy(kShaderChannelTexCoord1, uv1);
    copy(kShaderChannelTangent, tangents);
}

// --- Sharing and messages ----------------------------------------------------------

void Mesh::UnshareMeshData()
{
    // The copy-on-write step. A block with one holder is edited in place; otherwise the mesh moves
    // to a copy of its own, and the other holders, such as a caller of AcquireSharedMeshData, keep
    // the old one unchanged. Call it before taking pointers to write through.
    if (m_SharedData->IsUnique())
        return;
    SharedMeshData* copy = NUVRA_NEW(SharedMeshData, kMemVertexData)(*m_SharedData);
    m_SharedData->Release(kMemVertexData);
    m_SharedData = copy;
}

void Mesh::UnshareRenderingData()
{
    if (m_RenderingData->IsUnique())
        return;
    SharedMeshRenderingData* copy = NUVRA_NEW(SharedMeshRenderingData, kMemVertexData)(*m_RenderingData);
    m_RenderingData->Release(kMemVertexData);
    m_RenderingData = copy;
}

// The caller owns the added reference and must give it back with Release. While it is held the
// block is not unique, so setters of this mesh work on a copy and the holder's geometry stands
// still.
SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->AddRef();
    return m_SharedData;
}

SharedMeshRenderingData* Mesh::AcquireSharedMeshRenderingData()
{
    m_RenderingData->AddRef();
    return m_RenderingData;
}

// Writes through the result reach this mesh alone. Nothing is marked dirty here, so the writer has
// to report its change, for instance with SetChannelsDirty.
SharedMeshData& Mesh::GetWritableSharedMeshData()
{
    UnshareMeshData();
    return *m_SharedData;
}

void Mesh::SendModified()
{
    m_Users.SendMessage(kOnDidModifyMesh, MessageData());
    NotifyMeshDependants(*this, kMeshDependantChanged);
}

void Mesh::SendBoundsModified()
{
    m_Users.SendMessage(kOnDidModifyMeshBounds, MessageData());
    NotifyMeshDependants(*this, kMeshDependantChanged);
}

// The last entry moves into the gap, so a removal shifts nothing but does not keep the order of
// the dependants. An unknown pointer changes nothing.
void Mesh::RemoveDependant(MeshDependant* dependant)
{
    for (size_t i = 0; i < m_Dependants.size(); ++i)
    {
        if (m_Dependants[i] == dependant)
        {
            m_Dependants[i] = m_Dependants.back();
            m_Dependants.pop_back();
            return;
        }
    }
}

// Drops what is derived from the weights and bind poses, so it must follow a change to either. It
// empties arrays inside the shared block, which is why its callers unshare first. The -1 makes
// ValidateBoneWeights scan again.
void Mesh::ClearSkinCache()
{
    DeleteSkinBuffers();
    m_CachedBonesBounds.clear();
    m_SharedData->m_TwoBoneSkin.clear();
    m_SharedData->m_OneBoneSkin.clear();
    m_MaxBoneIndex = -1;
}

void Mesh::SetChannelsDirty(uint32_t vertexChannels, bool indices)
{
    if (vertexChannels != 0)
        m_StateBits |= kVerticesDirty;
    if (indices)
        m_StateBits |= kIndicesDirty;
    // Collision data depends on positions and triangles, and the bone boxes on positions, so both
    // go stale here. A change of colours or normals alone leaves them as they are.
    if ((vertexChannels & kPositionMask) != 0 || indices)
    {
        m_CollisionDataDirty = true;
        m_CollisionData.MarkStale();
        m_CachedBonesBounds.clear();
    }
    SendModified();
}

// --- Vertex layout ---------------------------------------------------------------------

StreamLayout Mesh::GetStreamsLayout() const
{
    // Skinned and blend-shaped meshes keep what skinning rewrites in stream 0.
    if (!m_SharedData->m_Skin.empty() || !m_BlendShapes.channels.empty())
        return kDefaultStreamLayout;
    // Streams 1 to 3 keep their channels and stream 0 gets each channel that none of them claims,
    // so a newly added one has a place. If only TexCoord0 sits in stream 1, stream 0 is given all
    // the others, whether or not the mesh has them yet.
    StreamLayout layout = m_SharedData->m_VertexData.GetStreamLayout();
    layout.channelMasks[0] =
        kAllVertexChannelsMask & ~(layout.channelMasks[1] | layout.channelMasks[2] | layout.channelMasks[3]);
    return layout;
}

// Changes the vertex count, channel set and formats in one step. When nothing would change it
// returns before unsharing, so setters can call it freely without a needless copy of a shared
// block.
void Mesh::ResizeVertices(uint32_t count, uint32_t addChannels, uint32_t removeChannels,
                          const ChannelFormatTable& formats)
{
    const VertexData& data = m_SharedData->m_VertexData;
    bool changed = count != data.GetVertexCount() || (removeChannels & data.GetChannelMask()) != 0;
    // An added channel counts as a change when its stored format or dimension differs: two-float
    // texture coordinates asked for with three floats rebuild the layout, asked for with two they
    // do not.
    for (int i = 0; i < kShaderChannelCount && !changed; ++i)
        if ((addChannels & VertexChannelMask(i)) != 0)
            changed = data.GetChannel(i).m_Format != formats.channels[i].format ||
                      data.GetChannel(i).m_Dimension != formats.channels[i].dimension;
    if (!changed)
        return;
    UnshareMeshData();
    // Device order concerns the four bytes of a colour. It is undone before the conversion to
    // another format, while the colours are still bytes.
    if ((addChannels & data.GetChannelMask() & kColorMask) != 0 &&
        formats.channels[kShaderChannelColor].format != kChannelFormatUNorm8)
        UnswizzleColors();
    const StreamLayout layout = GetStreamsLayout();
    m_SharedData->m_VertexData.Resize(count, addChannels, removeChannels, layout, formats);
    // Keeps one influence per vertex on a skinned mesh. An empty skin is left empty, or the resize
    // would turn the mesh into a skinned one.
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize(count);
    m_StateBits |= kVerticesDirty;
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                          GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // Only a shrinking mesh can leave an index without its vertex. Going from 8 vertices to 4 is
    // refused, before anything changes, while any index is 4 or more, so a caller has to set the
    // smaller triangle list first.
    if (count < oldCount)
    {
        const uint16_t* indices = m_SharedData->GetIndices();
        for (uint32_t i = 0, n = m_SharedData->GetIndexCount(); i < n; ++i)
            if (indices[i] >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than "
                                  "are referenced by the triangles array.",
                                  GetInstanceID());
                return;
            }
    }
    UnshareMeshData();
    const ChannelFormatTable formats =
        WithFormat(m_SharedData->m_VertexData.GetChannelFormats(), kShaderChannelVertex, kChannelFormatFloat32, 3);
    if (count != oldCount)
    {
        // A mesh without channels starts from the default formats and gains its position channel
        // here. Any other mesh changes only its count at this step.
        const uint32_t channels = GetVertexData().GetChannelMask();
        ResizeVertices(count, channels == 0 ? kPositionMask : 0, 0,
                       channels == 0 ? WithFormat(kDefaultChannelFormats, kShaderChannelVertex, kChannelFormatFloat32, 3)
                                     : formats);
        // The added vertices have no values yet in the other channels. Growing from 4 to 6
        // vertices with normals gives normals 4 and 5 their defaults, while the positions are left
        // to the copy below.
        if (count > oldCount && oldCount > 0 && (channels & ~kPositionMask) != 0)
            m_SharedData->m_VertexData.FillDefaults(oldCount, count - oldCount, channels & ~kPositionMask);
    }
    // Still needed when the count is unchanged, as the stored positions may have another format.
    // It returns at once if they are three floats already.
    ResizeVertices(count, kPositionMask, 0, formats);
    if (count > 0 && positions != nullptr)
    {
        VertexData source;
        source.InitSingleChannel(const_cast<Vector3f*>(positions), count, kShaderChannelVertex,
                                 kChannelFormatFloat32, 3);
        CopyChannelsBetween(count, kPositionMask, source, m_SharedData->m_VertexData);
    }
    SetChannelsDirty(kPositionMask, false);
    // With an unchanged count the bounds stay as they were, so a caller that only moves vertices
    // calls RecalculateBounds itself.
    if (count != oldCount)
        RecalculateBounds();
}

// Common path of the per-vertex setters other than SetVertices. Null or empty input removes the
// channel. A count other than the vertex count is refused, so positions have to be set first: on a
// mesh of 10 vertices, 9 normals log an error and leave the old normals in place.
void Mesh::SetAttribute(int32_t channel, uint8_t format, uint8_t dimension, const void* data, uint32_t count,
                        const char* name)
{
    UnshareMeshData();
    const uint32_t bit = VertexChannelMask(channel);
    const uint32_t vertexCount = GetVertexCount();
    if (data == nullptr || count == 0)
    {
        ResizeVertices(vertexCount, 0, bit, m_SharedData->m_VertexData.GetChannelFormats());
    }
    else
    {
        if (count != vertexCount)
        {
            ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size "
                                           "as the Mesh.vertices array.",
                                           name)
                                  .c_str(),
                              GetInstanceID());
            return;
        }
        ResizeVertices(vertexCount, bit, 0,
                       WithFormat(m_SharedData->m_VertexData.GetChannelFormats(), channel, format, dimension));
        VertexData source;
        source.InitSingleChannel(const_cast<void*>(data), count, channel, format, dimension);
        CopyChannelsBetween(count, bit, source, m_SharedData->m_VertexData);
    }
    m_StateBits |= kVerticesDirty;
    SetChannelsDirty(bit, false);
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetAttribute(kShaderChannelNormal, kChannelFormatFloat32, 3, normals, count, "normals");
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetAttribute(kShaderChannelTangent, kChannelFormatFloat32, 4, tangents, count, "tangents");
}

void Mesh::SetUV(int32_t channel, const float* coordinates, int32_t dimension, uint32_t count)
{
    static const char* const kNames[4] = {"uv", "uv2", "uv3", "uv4"};
    if (channel < 0 || channel > 3 || dimension < 1 || dimension > 4)
        return;
    SetAttribute(kShaderChannelTexCoord0 + channel, kChannelFormatFloat32, static_cast<uint8_t>(dimension),
                 coordinates, count, kNames[channel]);
}

void Mesh::SetColors(const ColorRGBA* colors, uint32_t count)
{
    SetAttribute(kShaderChannelColor, kChannelFormatFloat32, 4, colors, count, "colors");
    // The flag goes when the colours are gone or are now floats. The format is tested because
    // SetAttribute may have refused the count: the old byte colours are then still there, and
    // their flag must stay with them.
    if (colors == nullptr || count == 0 || GetVertexData().GetChannel(kShaderChannelColor).m_Format ==
                                               kChannelFormatFloat32)
        m_StateBits &= ~kColorsInDeviceOrder;
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    SetAttribute(kShaderChannelColor, kChannelFormatUNorm8, 4, colors, count, "colors");
    // The count test mirrors the one in SetAttribute: after a refused call the stored colours are
    // the old ones, so their flag stays too.
    if (colors == nullptr || count == 0)
        m_StateBits &= ~kColorsInDeviceOrder;
    else if (count == GetVertexCount())
        m_StateBits = kDeviceColorOrder ? (m_StateBits | kColorsInDeviceOrder) : (m_StateBits & ~kColorsInDeviceOrder);
}

// Wraps the caller's memory as vertex data with a single channel and lets the channel copy fill it
// in the requested format. The memory must hold GetVertexCount() elements of that format and
// dimension. The getters below size their arrays for this and first check that the channel exists.
void Mesh::GetAttribute(int32_t channel, uint8_t format, uint8_t dimension, void* out) const
{
    VertexData destination;
    destination.InitSingleChannel(out, GetVertexCount(), channel, format, dimension);
    CopyChannelsBetween(GetVertexCount(), VertexChannelMask(channel), m_SharedData->m_VertexData, destination);
}

void Mesh::GetVertices(dynamic_array<Vector3f>& out) const
{
    out.clear();
    if (!GetVertexData().HasChannel(kShaderChannelVertex) || GetVertexData().GetDataPtr() == nullptr)
        return;
    out.resize(GetVertexCount());
    GetAttribute(kShaderChannelVertex, kChannelFormatFloat32, 3, out.data());
}

void Mesh::GetNormals(dynamic_array<Vector3f>& out) const
{
    out.clear();
    if (!GetVertexData().HasChannel(kShaderChannelNormal) || GetVertexData().GetDataPtr() == nullptr)
        return;
    out.resize(GetVertexCount());
    GetAttribute(kShaderChannelNormal, kChannelFormatFloat32, 3, out.data());
}

void Mesh::GetColors(dynamic_array<ColorRGBA>& out) const
{
    out.clear();
    if (!GetVertexData().HasChannel(kShaderChannelColor) || GetVertexData().GetDataPtr() == nullptr)
        return;
    out.resize(GetVertexCount());
    GetAttribute(kShaderChannelColor, kChannelFormatFloat32, 4, out.data());
}

void Mesh::GetColors32(dynamic_array<ColorRGBA32>& out) const
{
    out.clear();
    if (!GetVertexData().HasChannel(kShaderChannelColor) || GetVertexData().GetDataPtr() == nullptr)
        return;
    out.resize(GetVertexCount());
    GetAttribute(kShaderChannelColor, kChannelFormatUNorm8, 4, out.data());
}

void Mesh::GetUV(int32_t channel, dynamic_array<float>& out, int32_t dimension) const
{
    out.clear();
    if (channel < 0 || channel > 3 || dimension < 1 || dimension > 4 ||
        !GetVertexData().HasChannel(kShaderChannelTexCoord0 + channel) || GetVertexData().GetDataPtr() == nullptr)
        return;
    // The result is flat, with dimension floats per vertex: 100 vertices at dimension 2 give 200
    // floats, and vertex v starts at 2 * v.
    out.resize(size_t(GetVertexCount()) * dimension);
    GetAttribute(kShaderChannelTexCoord0 + channel, kChannelFormatFloat32, static_cast<uint8_t>(dimension),
                 out.data());
}

// --- Indices and sub-meshes ----------------------------------------------------------------

void Mesh::ResizeSubMeshIndices(uint32_t subMeshIndex, uint32_t count)
{
    // Makes room for count 16-bit indices by shifting the bytes of the sub-meshes behind this one.
    // With sub-meshes of 6 and 3 indices, growing the first to 9 moves the second's 6 bytes from
    // offset 12 to 18. The caller then writes the indices, as this only arranges the space.
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    SubMesh& subMesh = subMeshes[subMeshIndex];
    const size_t end = size_t(subMesh.firstByte) + size_t(subMesh.indexCount) * 2;
    const size_t oldSize = buffer.size();
    const size_t tail = oldSize - std::min(end, oldSize);
    const size_t newEnd = size_t(subMesh.firstByte) + size_t(count) * 2;
    if (newEnd > end)
    {
        // Growing resizes before the move, so the tail has somewhere to go. Shrinking moves before
        // it cuts, or the tail would be lost. The two ranges can overlap, hence memmove.
        buffer.resize(oldSize + (newEnd - end));
        std::memmove(buffer.data() + newEnd, buffer.data() + end, tail);
    }
    else if (newEnd < end)
    {
        std::memmove(buffer.data() + newEnd, buffer.data() + end, tail);
        buffer.resize(oldSize - (end - newEnd));
    }
    subMesh.indexCount = count;
    // Each start follows from the entry before it, so the loop must run upwards. It relies on the
    // sub-meshes lying back to back in order.
    for (size_t i = subMeshIndex + 1; i < subMeshes.size(); ++i)
        subMeshes[i].firstByte = subMeshes[i - 1].firstByte + 2 * subMeshes[i - 1].indexCount;
}

void Mesh::RecalculateSubMeshBounds(SubMesh& subMesh)
{
    // Covers the base positions of the vertices that the indices name, without blend-shape
    // offsets. The box is reset first, so a sub-mesh without indices, or a mesh without vertices,
    // ends with the default box and not with an old one.
    subMesh.localAABB = AABB();
    const uint32_t vertexCount = GetVertexCount();
    if (subMesh.indexCount == 0 || vertexCount == 0)
        return;
    const uint16_t* indices = m_SharedData->GetIndices() + subMesh.firstByte / 2;
    MinMaxAABB box;
    const ChannelInfo& channel = GetVertexData().GetChannel(kShaderChannelVertex);
    if (channel.m_Format == kChannelFormatFloat32 && channel.m_Dimension >= 3)
    {
        // Read in place: copying every position first cost more than the
        // walk. The extremes stay in locals, which the byte-addressed
        // vertex reads could otherwise alias.
        const StrideIterator<Vector3f> positions = GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        if (positions.GetPointer() == nullptr)
            return;
        Vector3f low = box.m_Min;
        Vector3f high = box.m_Max;
        // An index at or past the vertex count is passed over, as following it would read outside
        // the vertex data.
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
            if (indices[i] < vertexCount)
            {
                const Vector3f p = positions[indices[i]];
                low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
        box = MinMaxAABB(low, high);
    }
    else
    {
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        GetVertices(positions);
        if (positions.empty())
            return;
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
            if (indices[i] < positions.size())
                box.Encapsulate(positions[indices[i]]);
    }
    subMesh.localAABB = AABB(box);
}

// All checks, including a walk over the whole input, come before the first write, so a refused
// call leaves the mesh as it was. The input is 16- or 32-bit according to options; the stored
// indices are 16-bit either way.
bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMeshIndex, int32_t topology,
                      uint32_t options)
{
    if (indices == nullptr && count > 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMeshIndex >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const bool sixteenBit = (options & kIndices16Bit) != 0;
    auto indexAt = [&](uint32_t i) -> uint32_t {
        return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
    };
    const uint32_t vertexCount = GetVertexCount();
    // The extremes start reversed so that the first index sets both. With no input they keep these
    // values, which is why the vertex range below tests count.
    uint32_t lowest = UINT32_MAX, highest = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t index = indexAt(i);
        if (index >= vertexCount)
        {
            ErrorStringObject(FormatString("Failed setting triangles. Some indices are referencing out of bounds "
                                           "vertices. IndexCount: %d, VertexCount: %d",
                                           static_cast<int>(count), static_cast<int>(vertexCount))
                                  .c_str(),
                              GetInstanceID());
            return false;
        }
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }

    UnshareMeshData();
    ResizeSubMeshIndices(subMeshIndex, count);
    SubMesh& subMesh = m_SharedData->m_SubMeshes[subMeshIndex];
    subMesh.topology = topology;
    uint16_t* destination = m_SharedData->GetIndices() + subMesh.firstByte / 2;
    // The narrowing loses nothing: each index was found to be below the vertex count, which
    // SetVertices holds to 65000, and 16 bits reach 65535.
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint16_t>(indexAt(i));
    // The range runs from the lowest to the highest index used, gaps included: indices 4, 9 and 6
    // give firstVertex 4 and vertexCount 6.
    subMesh.firstVertex = count > 0 ? lowest : 0;
    subMesh.vertexCount = count > 0 ? highest - lowest + 1 : 0;
    RecalculateSubMeshBounds(subMesh);
    SendBoundsModified();
    if ((options & kMarkCollisionDirty) != 0)
        m_CollisionDataDirty = true;
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& out, int32_t subMeshIndex) const
{
    out.clear();
    // A negative index asks for all sub-meshes. One past the end still enters the loop once, so
    // that the check inside can log the error.
    const uint32_t first = subMeshIndex < 0 ? 0 : static_cast<uint32_t>(subMeshIndex);
    const uint32_t last = subMeshIndex < 0 ? GetSubMeshCount() : first + 1;
    auto append = [&](uint32_t a, uint32_t b, uint32_t c) { AppendTriangle(out, a, b, c); };
    for (uint32_t s = first; s < last; ++s)
    {
        if (s >= GetSubMeshCount())
        {
            ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
            return;
        }
        const SubMesh& subMesh = m_SharedData->m_SubMeshes[s];
        // A range that passes the end of the index buffer is left out without a message, since
        // walking it would read beyond the buffer.
        if (size_t(subMesh.firstByte) + size_t(subMesh.indexCount) * 2 > m_SharedData->m_IndexBuffer.size())
            continue;
        const uint16_t* indices = m_SharedData->GetIndices() + subMesh.firstByte / 2;
        switch (subMesh.topology)
        {
        case kMeshTopologyTriangles:
            for (uint32_t i = 0; i + 2 < subMesh.indexCount; i += 3)
                append(indices[i], indices[i + 1], indices[i + 2]);
            break;
        case kMeshTopologyTriangleStrip:
            StripToTriangles(indices, subMesh.indexCount, append);
            break;
        case kMeshTopologyQuads:
            QuadsToTriangles(indices, subMesh.indexCount, append);
            break;
        default:
            ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
            break;
        }
    }
}

void Mesh::SetSubMeshCount(uint32_t count, bool recalculateBounds)
{
    UnshareMeshData();
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    const uint32_t current = static_cast<uint32_t>(subMeshes.size());
    if (count == current)
        return;
    if (count == 0)
    {
        m_SharedData->m_IndexBuffer.clear();
        subMeshes.clear();
    }
    else if (count < current)
    {
        // Cuts the buffer where the first dropped sub-mesh begins, which needs the sub-meshes in
        // buffer order. Going from 3 to 1, with the second starting at byte 12, keeps 12 bytes:
        // the first's 6 indices. The buffer goes first because the next line removes the entry
        // read here.
        m_SharedData->m_IndexBuffer.resize(subMeshes[count].firstByte);
        subMeshes.resize(count);
    }
    else
    {
        for (uint32_t i = current; i < count; ++i)
        {
            SubMesh subMesh;
            subMesh.firstByte = static_cast<uint32_t>(m_SharedData->m_IndexBuffer.size());
            subMeshes.push_back(subMesh);
        }
        if (recalculateBounds)
            RecalculateBounds();
    }
}

// Quads count as two triangles each and incomplete primitives are dropped: 10 quad indices hold 2
// whole quads and count as 4, and a strip of 5 indices counts as 3. Only index counts are read, so
// degenerate strip triangles are included.
uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (const SubMesh& subMesh : m_SharedData->m_SubMeshes)
    {
        const uint32_t n = subMesh.indexCount;
        switch (subMesh.topology)
        {
        case kMeshTopologyTriangles:
            total += n / 3;
            break;
        case kMeshTopologyTriangleStrip:
            // The count is unsigned: without the test, a strip of 0 or 1 indices would wrap to a
            // huge number.
            total += n >= 2 ? n - 2 : 0;
            break;
        case kMeshTopologyQuads:
            total += (n / 4) * 2;
            break;
        case kMeshTopologyLines:
            total += n / 2;
            break;
        case kMeshTopologyLineStrip:
            total += n >= 1 ? n - 1 : 0;
            break;
        case kMeshTopologyPoints:
            total += n;
            break;
        default:
            break;
        }
    }
    return total;
}

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    // firstByte counts bytes while the pointer steps in 16-bit indices, hence the halving: byte 12
    // is index 6.
    if (subMesh >= GetSubMeshCount() || m_SharedData->m_IndexBuffer.empty())
        return nullptr;
    return m_SharedData->GetIndices() + m_SharedData->m_SubMeshes[subMesh].firstByte / 2;
}

SubMesh GetSubMeshRangeForDraw(const SubMesh& subMesh, bool replaceStrips)
{
    SubMesh result = subMesh;
    if ((subMesh.topology == kMeshTopologyTriangleStrip && replaceStrips) ||
        (subMesh.topology == kMeshTopologyQuads && !replaceStrips))
    {
        result.topology = kMeshTopologyTriangles;
        result.firstByte = subMesh.triangleListFirstByte;
        result.indexCount = subMesh.triangleListIndexCount;
    }
    return result;
}

SubMesh Mesh::GetSubMeshForDraw(uint32_t subMeshIndex, bool replaceStrips) const
{
    return GetSubMeshRangeForDraw(m_SharedData->m_SubMeshes[subMeshIndex], replaceStrips);
}

// --- Whole-mesh operations ---------------------------------------------------------------------

void Mesh::RecalculateBounds()
{
    UnshareMeshData();
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    GetVertices(positions);
    MinMaxAABB box;
    for (const Vector3f& p : positions)
        box.Encapsulate(p);
    // Each offset is added at full weight to its base position, so a vertex at x = 1 with an
    // offset of 2 stretches the box to 3. Records that name a vertex the mesh does not have are
    // passed over.
    for (const BlendShapeVertex& shape : m_BlendShapes.vertices)
        if (shape.index < positions.size())
        {
            const Vector3f& p = positions[shape.index];
            box.Encapsulate(Vector3f(p.x + shape.vertex.x, p.y + shape.vertex.y, p.z + shape.vertex.z));
        }
    m_LocalAABB = positions.empty() ? AABB() : AABB(box);
    for (SubMesh& subMesh : m_SharedData->m_SubMeshes)
        RecalculateSubMeshBounds(subMesh);
    SendBoundsModified();
}

void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    const uint32_t vertexCount = GetVertexCount();
    if (vertexCount > 0)
    {
        // Positions and normals are put into their default formats because the kernel below works
        // on them in place as Vector3f; the other channels keep theirs. The resize also adds the
        // normal channel where there was none.
        ChannelFormatTable formats = m_SharedData->m_VertexData.GetChannelFormats();
        formats.channels[kShaderChannelVertex] = kDefaultChannelFormats.channels[kShaderChannelVertex];
        formats.channels[kShaderChannelNormal] = kDefaultChannelFormats.channels[kShaderChannelNormal];
        ResizeVertices(vertexCount, kPositionMask | kNormalMask, 0, formats);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        // -1 gathers the sub-meshes into one list, so a vertex used by two of them gets one normal
        // from the triangles of both. Strips and quads arrive as triangles; lines and points log
        // an error and add nothing.
        GetTriangles(triangles, -1);
        const VertexData& data = m_SharedData->m_VertexData;
        if (data.GetDataPtr() != nullptr)
            CalculateSmoothNormals(data.MakeStrideIterator<Vector3f>(kShaderChannelVertex), triangles.data(),
                                   vertexCount, static_cast<uint32_t>(triangles.size() / 3),
                                   data.MakeStrideIterator<Vector3f>(kShaderChannelNormal));
    }
    m_StateBits |= kVerticesDirty;
    SendModified();
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    // Taken before the vertex data is exchanged below, which would leave no channels to test.
    const bool hadChannels = GetVertexData().GetChannelMask() != 0;
    m_SharedData->m_SubMeshes.clear();
    m_SharedData->m_SubMeshes.push_back(SubMesh());
    m_BlendShapes.Clear();
    m_SharedData->m_IndexBuffer.clear();
    if (GetVertexCount() > 0)
    {
        // With the layout kept, channels and formats stay in place at zero vertices, ready to be
        // filled again. Otherwise the data is exchanged for an empty one, and the old storage goes
        // away with the local.
        if (keepVertexLayout)
        {
            VertexData& data = m_SharedData->m_VertexData;
            data.Resize(0, 0, 0, data.GetStreamLayout(), data.GetChannelFormats());
        }
        else
        {
            VertexData empty;
            m_SharedData->m_VertexData.Swap(empty);
        }
    }
    m_SharedData->m_Skin.clear();
    m_StateBits &= ~kColorsInDeviceOrder;
    ClearSkinCache();
    if (hadChannels)
        m_StateBits |= kVerticesDirty;
    m_StateBits |= kIndicesDirty;
    SendModified();
}

// --- Skin data ---------------------------------------------------------------------------

const void* Mesh::GetBoneWeights(int32_t bonesPerVertex)
{
    // The result points into the mesh's own arrays, one element per entry of m_Skin, and must not
    // be used after the skin changes or ClearSkinCache runs. Other bone numbers than 4, 2 and 1
    // give null. The smaller forms may be built by this very call.
    if (m_SharedData->m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return m_SharedData->m_Skin.data();
    case 2:
        return m_SharedData->GetTwoBoneInfluences().data();
    case 1:
        return m_SharedData->GetOneBoneInfluences().data();
    default:
        return nullptr;
    }
}

VertexBuffer* Mesh::GetSkinBuffer(int32_t bonesPerVertex)
{
    // 1, 2 and 4 bones map to slots 0, 1 and 2. Anything else becomes -1, which leaves form null
    // and so returns before the slot is used as an array index.
    const int slot = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
    const void* form = slot >= 0 ? GetBoneWeights(bonesPerVertex) : nullptr;
    if (form == nullptr || m_RenderingData == nullptr || m_RenderingData->m_IndexBuffer == nullptr ||
        !HasGfxDevice())
        return nullptr;
    // The buffer is filled once, when it is created. Changed weights reach the device because
    // ClearSkinCache deletes the buffer and the next call makes a new one.
    if (m_SkinBuffers[slot] == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        // Bytes per vertex of the forms GetBoneWeights returns: one 32-bit index is 4, two weights
        // with two indices are 16, four of each are 32. A mesh of 100 vertices with two bones
        // uploads 1600 bytes.
        const uint32_t bytesPerVertex = bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : 32;
        m_SkinBuffers[slot] = device.CreateVertexBuffer();
        if (m_SkinBuffers[slot] != nullptr)
            device.UpdateBuffer(m_SkinBuffers[slot], 0, 0, bytesPerVertex * uint32_t(m_SharedData->m_Skin.size()),
                                form, 0);
    }
    return m_SkinBuffers[slot];
}

void Mesh::DeleteSkinBuffers()
{
    for (VertexBuffer*& buffer : m_SkinBuffers)
    {
        if (buffer != nullptr && HasGfxDevice())
            GetGfxDevice().DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

void Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    UnshareMeshData();
    dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    skin.clear();
    if (weights != nullptr)
        skin.assign(weights, weights + count);
    ClearSkinCache();
    SendModified();
}

void Mesh::SetBindposes(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    dynamic_array<Matrix4x4f>& bindposes = m_SharedData->m_Bindposes;
    bindposes.clear();
    if (poses != nullptr)
        bindposes.assign(poses, poses + count);
    ClearSkinCache();
    SendModified();
}

bool Mesh::ValidateBoneWeights(int32_t boneCount)
{
    if (m_SharedData->m_Skin.empty())
        return true;
    // -1 means not scanned yet, -2 that a negative index was found, and any other value is the
    // largest index. All four indices of a vertex count, even those with weight 0. A largest index
    // of 3 passes for 4 bones and fails for 3.
    if (m_MaxBoneIndex == -1)
    {
        int32_t largest = 0;
        // Once largest is -2 it stays so, which keeps a later valid index from hiding a negative
        // one.
        for (const BoneInfluence& influence : m_SharedData->m_Skin)
            for (int32_t index : influence.boneIndex)
                largest = index < 0 || largest < 0 ? -2 : std::max(largest, index);
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex != -2 && m_MaxBoneIndex < boneCount;
}

const dynamic_array<float>& Mesh::GetCachedBonesBounds()
{
    const dynamic_array<Matrix4x4f>& bindposes = m_SharedData->m_Bindposes;
    // Each bone has six floats, minimum x, y, z and then maximum x, y, z, so bone b starts at b *
    // 6. The size also tells whether the cache is filled: 20 bind poses need 120 floats, which an
    // emptied array does not have.
    if (m_CachedBonesBounds.size() == bindposes.size() * 6)
        return m_CachedBonesBounds;
    m_CachedBonesBounds.clear();
    // Must pass before the weight loop below, which uses the bone indices unchecked to reach into
    // the bind poses and the boxes. On failure the caller gets an empty array.
    if (!ValidateBoneWeights(int32_t(bindposes.size())))
    {
        ErrorStringObject("Bone influences index is not within the number of bones.", GetInstanceID());
        return m_CachedBonesBounds;
    }
    const float inf = std::numeric_limits<float>::infinity();
    m_CachedBonesBounds.resize_uninitialized(bindposes.size() * 6);
    for (size_t b = 0; b < bindposes.size(); ++b)
    {
        float* box = &m_CachedBonesBounds[b * 6];
        // With reversed infinities the first point grown in sets both ends. A bone that no vertex
        // is weighted to keeps them, so a minimum above the maximum marks an unused bone.
        box[0] = box[1] = box[2] = inf;
        box[3] = box[4] = box[5] = -inf;
    }
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    const uint32_t vertexCount = std::min<uint32_t>(GetVertexCount(), uint32_t(skin.size()));
    if (vertexCount == 0 || !GetVertexData().HasChannel(kShaderChannelVertex))
        return m_CachedBonesBounds;
    const StrideIterator<Vector3f> positions = GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    // A vertex's box: its base position grown by every blend-shape offset of it,
    // so the bounds hold the vertex whatever the shape weights are.
    dynamic_array<Vector3f> minimum(kMemTempAlloc), maximum(kMemTempAlloc);
    minimum.resize_uninitialized(vertexCount);
    maximum.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
        minimum[v] = maximum[v] = positions[v];
    const bool withShapes = !m_BlendShapes.vertices.empty();
    for (const BlendShapeVertex& record : m_BlendShapes.vertices)
    {
        if (record.index >= vertexCount)
            continue;
        const Vector3f moved = positions[record.index] + record.vertex;
        minimum[record.index] = Vector3f(std::min(minimum[record.index].x, moved.x),
                                         std::min(minimum[record.index].y, moved.y),
                                         std::min(minimum[record.index].z, moved.z));
        maximum[record.index] = Vector3f(std::max(maximum[record.index].x, moved.x),
                                         std::max(maximum[record.index].y, moved.y),
                                         std::max(maximum[record.index].z, moved.z));
    }
    auto grow = [](float* box, const Vector3f& p) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::min(box[2], p.z);
        box[3] = std::max(box[3], p.x);
        box[4] = std::max(box[4], p.y);
        box[5] = std::max(box[5], p.z);
    };
    for (uint32_t v = 0; v < vertexCount; ++v)
        for (int k = 0; k < 4; ++k)
        {
            // The negated form also skips a NaN weight, for which a plain test for zero or less
            // would be false.
            if (!(skin[v].weight[k] > 0.0f))
                continue;
            const Matrix4x4f& pose = bindposes[skin[v].boneIndex[k]];
            float* box = &m_CachedBonesBounds[size_t(skin[v].boneIndex[k]) * 6];
            // The bind pose takes a point from mesh space into the space of the bone, where its
            // box is kept. Without blend shapes minimum and maximum are the same point, so the
            // second call is spared.
            grow(box, pose.MultiplyPoint3(minimum[v]));
            if (withShapes)
                grow(box, pose.MultiplyPoint3(maximum[v]));
        }
    return m_CachedBonesBounds;
}

// --- Per-filter instances -----------------------------------------------------------

Mesh* Mesh::GetInstantiatedMesh(Mesh* shared, Object& filter)
{
    // Gives a filter a mesh of its own, marked with the filter's instance ID. A later call that
    // passes this mesh for the same filter finds the mark and returns it, so it is not copied
    // again; a call for another filter makes a new copy.
    const int32_t owner = filter.GetInstanceID();
    if (shared != nullptr && shared->m_InstanceOwner == owner)
        return shared;
    if (shared != nullptr && shared->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        // Everything the mesh stores; the device buffers are the copy's own
        // and fill at its first upload.
        SharedMeshData* data = NUVRA_NEW(SharedMeshData, kMemVertexData)(*shared->m_SharedData);
        // The new object came with a shared block of its own, whose reference is returned before
        // the pointer is replaced.
        copy->m_SharedData->Release(kMemVertexData);
        copy->m_SharedData = data;
        copy->m_LocalAABB = shared->m_LocalAABB;
        copy->m_MeshCompression = shared->m_MeshCompression;
        copy->m_IsReadable = shared->m_IsReadable;
        copy->m_KeepVertices = shared->m_KeepVertices;
        copy->m_KeepIndices = shared->m_KeepIndices;
        copy->m_BlendShapes = shared->m_BlendShapes;
        copy->m_BoneNameHashes = shared->m_BoneNameHashes;
        copy->m_RootBoneNameHash = shared->m_RootBoneNameHash;
        copy->m_MeshUsageFlags = shared->m_MeshUsageFlags;
        // Both halves start dirty because nothing of the copy has been uploaded. The colour order
        // flag comes along since the colour bytes were copied in the order they had.
        copy->m_StateBits = static_cast<uint8_t>(kVerticesDirty | kIndicesDirty |
                                                 (shared->m_StateBits & (kDynamicHint | kColorsInDeviceOrder)));
        copy->SetName((std::string(shared->GetName()) + " Instance").c_str());
        copy->m_InstanceOwner = owner;
        return copy;
    }
    // A null mesh leads to a new object. One without vertex memory is not copied: it is itself
    // reset, named after the filter and marked as the filter's own.
    Mesh* mesh = shared != nullptr
                     ? shared
                     : static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->SetName(filter.GetName());
    mesh->m_InstanceOwner = owner;
    mesh->AwakeAfterLoad(kAwakeInstantiated);
    return mesh;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Mesh)
} // namespace Nuvra
