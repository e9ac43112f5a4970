/*
 * Turns a mesh's channel layouts and device buffers into what a draw binds: a list of vertex
 * streams and a declaration that describes them. GetMeshDrawBuffers gathers the mesh's own
 * streams, then the additional mesh's, then the defaults, and GetVertexDeclaration numbers streams
 * by the same three groups, so a change to one needs a matching change in the other. Formats live
 * in a single manager that finds them by layout, while device buffers belong to counted
 * SharedMeshRenderingData records. Node data has to be filled before buffers are gathered from it,
 * and released afterwards.
 */
#include "Runtime/Meshes/MeshVertexFormat.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
DeferredStatic<MeshVertexFormatManager> s_MeshVertexFormatManager("Managers", "MeshVertexFormatManager",
                                                                  kMemGeometry, kDeferredStaticCreateOnFirstAccess,
                                                                  0);

constexpr uint32_t kNormalAndTangent =
    VertexChannelMask(kShaderChannelNormal) | VertexChannelMask(kShaderChannelTangent);

// Default stream kinds: 0 white colour and zeros, 1 normal (0, 0, 1) and
// tangent (1, 0, 0, 0).
int DefaultStreamKind(int channel)
{
    return (kNormalAndTangent & VertexChannelMask(channel)) != 0 ? 1 : 0;
}

uint8_t DefaultStreamOffset(int channel)
{
    // The offsets pair up within each kind: in kind 1 the normal is at byte 0 and the tangent at
    // 4, in kind 0 the colour is at 0 and the zeros for the other channels at 4. Each is declared
    // as four 8-bit components, so the two never overlap.
    return channel == kShaderChannelNormal || channel == kShaderChannelColor ? 0 : 4;
}

// The number of streams a layout's present channels use.
uint32_t StreamCountOf(const ChannelInfo* channels)
{
    // The result is the highest used stream index plus one, not the number of distinct streams: a
    // layout on streams 0 and 2 gives 3, and one with no channels gives 0.
    uint32_t count = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (channels[i].m_Dimension != 0)
            count = std::max<uint32_t>(count, channels[i].m_Stream + 1u);
    return count;
}

// The channels a draw asks for that the device always binds and the draw
// lacks, visited from the lowest; calls add(kind) the first time a kind is
// needed.
template <class Add> void ForEachDefaultStream(uint32_t requested, uint32_t available, const Add& add)
{
    const uint32_t alwaysBound = GetGraphicsCaps().defaultChannelMask;
    bool kindAdded[2] = {false, false};
    // Stops at the first channel whose bit exceeds the whole mask, as no higher channel can be
    // requested then.
    for (int i = 0; i < kShaderChannelCount && VertexChannelMask(i) <= requested; ++i)
    {
        const uint32_t bit = VertexChannelMask(i);
        if ((requested & bit) == 0 || (available & bit) != 0 || (alwaysBound & bit) == 0)
            continue;
        const int kind = DefaultStreamKind(i);
        if (!kindAdded[kind])
        {
            kindAdded[kind] = true;
            add(kind);
        }
    }
}

bool AppendStream(MeshBuffers& buffers, const MeshStream& stream)
{
    // A full list is left untouched, so the caller can still choose how to refuse the draw.
    if (buffers.streamCount >= kMaxVertexStreams)
        return false;
    buffers.streams[buffers.streamCount++] = stream;
    return true;
}

void RefuseTooManyStreams(MeshBuffers& buffers)
{
    ErrorString("A mesh draw needs more than 4 vertex streams; it is not drawn");
    // Clearing also drops the index buffer and declaration, so a caller that ignores the false
    // result finds an empty record and not half a draw.
    buffers.Clear();
}
} // namespace

// --- MeshVertexFormat ---------------------------------------------------------------

MeshVertexFormat::MeshVertexFormat(uint32_t formatID, const ChannelInfo* channels, bool useRealDevice)
    : m_FormatID(formatID), m_UseRealDevice(useRealDevice)
{
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        m_Channels[i] = channels[i];
        // Dimension 0 marks an absent channel, whatever its stream, offset and format say.
        if (channels[i].m_Dimension != 0)
            m_AvailableChannels |= VertexChannelMask(i);
    }
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(uint32_t channelMask, const MeshVertexFormat* second)
{
    GfxDevice& device = m_UseRealDevice ? GetRealGfxDevice() : GetGfxDevice();
    if (device.GetSerial() != m_DeviceSerial)
    {
        // The declarations were the previous device's and went with it.
        m_Declarations.clear();
        m_DeviceSerial = device.GetSerial();
    }
    const uint32_t alwaysBound = GetGraphicsCaps().defaultChannelMask;
    // Trimming before the key is built lets requests that differ only in channels dropped here
    // share one entry. Texture coordinates stay in the mask even if this layout lacks them,
    // because the second layout or a lower coordinate may answer for them.
    channelMask &= m_AvailableChannels | alwaysBound | kTexCoordChannelsMask;
    // The mask fills the low 32 bits and the second format's ID the high 32: mask 0x3 with format
    // 2 gives 0x200000003.
    const uint64_t key = uint64_t(channelMask) | (second != nullptr ? uint64_t(second->m_FormatID) << 32 : 0);
    // The entries stay sorted by key for this search. On a miss, found is the place where the new
    // entry has to go.
    CachedDeclaration* found =
        std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                         [](const CachedDeclaration& entry, uint64_t value) { return entry.key < value; });
    if (found != m_Declarations.end() && found->key == key)
        return found->declaration;

    // This layout keeps its stream numbers, the second's are shifted past them and the defaults
    // come last. If this one uses streams 0 and 1 and the second only its stream 0, that becomes
    // stream 2 and the first default is 3.
    uint32_t nextStream = std::max<uint32_t>(StreamCountOf(m_Channels), 1u);
    ChannelInfo secondChannels[kShaderChannelCount] = {};
    if (second != nullptr)
    {
        for (int i = 0; i < kShaderChannelCount; ++i)
            if (second->m_Channels[i].m_Dimension != 0)
            {
                secondChannels[i] = second->m_Channels[i];
                secondChannels[i].m_Stream = static_cast<uint8_t>(secondChannels[i].m_Stream + nextStream);
            }
        nextStream += StreamCountOf(second->m_Channels);
    }

    VertexChannelsLayout layout;
    int32_t defaultStreams[2] = {-1, -1};
    int lastTexCoord = -1;
    for (int i = 0; i < kShaderChannelCount && VertexChannelMask(i) <= channelMask; ++i)
    {
        // A channel present in both layouts is read from the second, so additional streams replace
        // the mesh's own values.
        const ChannelInfo candidate = secondChannels[i].m_Dimension != 0 ? secondChannels[i] : m_Channels[i];
        const bool isTexCoord = (kTexCoordChannelsMask & VertexChannelMask(i)) != 0;
        if ((channelMask & VertexChannelMask(i)) != 0)
        {
            if (candidate.m_Dimension != 0)
                layout.m_Channels[i] = candidate;
            else if (isTexCoord && lastTexCoord >= 0)
                // A missing texture coordinate reads the nearest lower one.
                layout.m_Channels[i] = layout.m_Channels[lastTexCoord];
            else if ((alwaysBound & VertexChannelMask(i)) != 0)
            {
                const int kind = DefaultStreamKind(i);
                // A default stream gets its number when the first channel needs it, and later
                // channels of that kind reuse it. Normal and tangent therefore cost one stream
                // together.
                if (defaultStreams[kind] < 0)
                    defaultStreams[kind] = static_cast<int32_t>(nextStream++);
                layout.m_Channels[i] = ChannelInfo{static_cast<uint8_t>(defaultStreams[kind]), DefaultStreamOffset(i),
                                                   kChannelFormatUNorm8, 4};
            }
        }
        if (isTexCoord && layout.m_Channels[i].m_Dimension != 0)
            lastTexCoord = i;
        else if (isTexCoord && candidate.m_Dimension != 0)
            lastTexCoord = i;
    }

    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    // Kept as an index because push_back may move the storage and leave found dangling. The
    // entries from this position on then shift up by one: adding key 5 to 3 and 9 gives position 1
    // and the order 3, 5, 9.
    const size_t position = static_cast<size_t>(found - m_Declarations.begin());
    m_Declarations.push_back(CachedDeclaration{});
    std::move_backward(m_Declarations.begin() + position, m_Declarations.end() - 1, m_Declarations.end());
    m_Declarations[position] = CachedDeclaration{key, declaration};
    return declaration;
}

// --- MeshVertexFormatManager --------------------------------------------------------

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    // The map's pointers are deleted only here, so rendering records can hold a format without
    // counting it for as long as the manager lives.
    for (auto& entry : m_Formats)
        NUVRA_DELETE(entry.second, kMemGeometry);
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const ChannelInfo* channels)
{
    LayoutKey key;
    std::copy(channels, channels + kShaderChannelCount, key.channels);
    auto found = m_Formats.find(key);
    if (found != m_Formats.end())
        return found->second;
    // The counter is raised before use, so IDs start at 1 and 0 is free to mean "no second layout"
    // in a declaration key.
    MeshVertexFormat* format = NUVRA_NEW(MeshVertexFormat, kMemGeometry)(++m_CreatedCount, channels);
    m_Formats.emplace(key, format);
    return format;
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(uint32_t channelMask)
{
    VertexData layout;
    // No vertices are needed, as only the channel records are read. Going through the other
    // overload makes a mask and an equal explicit layout share one format.
    layout.ComputeLayout(0, channelMask & kAllVertexChannelsMask, kAllVertexChannelsMask, kDefaultStreamLayout,
                         kDefaultChannelFormats);
    return GetMeshVertexFormat(layout.GetChannels());
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    return *s_MeshVertexFormatManager.Get();
}

// --- SharedMeshRenderingData ---------------------------------------------------------

SharedMeshRenderingData::SharedMeshRenderingData(const SharedMeshRenderingData& source)
    : ThreadSharedObject(), m_IndexBuffer(source.m_IndexBuffer), m_VertexFormat(source.m_VertexFormat)
{
    // The base is built afresh and not copied from source, so the copy does not inherit the
    // references held on the old record.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        m_Streams[s] = source.m_Streams[s];
    // The buffers move to the copy (the mesh's record): the old record, still
    // held by recorded draws, keeps drawing from them but no longer deletes
    // them, so the last release of either never frees what the other uses.
    m_OwnsBuffers = source.m_OwnsBuffers;
    source.m_OwnsBuffers = false;
}

SharedMeshRenderingData::~SharedMeshRenderingData()
{
    if (m_OwnsBuffers)
        ReleaseAll();
}

IndexBuffer* SharedMeshRenderingData::CreateIndexBuffer()
{
    // The old pointer is overwritten without being deleted, so an existing index buffer has to be
    // released first.
    m_IndexBuffer = GetGfxDevice().CreateIndexBuffer();
    return m_IndexBuffer;
}

// Buffers go with their device: once it is gone there is nothing to delete.
void SharedMeshRenderingData::ReleaseIndexBuffer()
{
    if (m_IndexBuffer != nullptr && HasGfxDevice())
        GetGfxDevice().DeleteBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void SharedMeshRenderingData::ReleaseStream(int stream)
{
    // The index is not checked and must be below kMaxVertexStreams. Emptying an entry also hides
    // the streams after it, since GetMeshDrawBuffers stops at the first null buffer.
    MeshStream& target = m_Streams[stream];
    if (target.buffer != nullptr && HasGfxDevice())
        GetGfxDevice().DeleteBuffer(target.buffer);
    target = MeshStream();
}

void SharedMeshRenderingData::ReleaseAll()
{
    ReleaseIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        ReleaseStream(s);
    // The format is only forgotten, because the manager owns it. Without one, GetMeshDrawBuffers
    // refuses the record.
    m_VertexFormat = nullptr;
}

// --- Render node data and draw buffers ---------------------------------------------------

void FillMeshRenderNodeData(MeshRenderNodeData& data, Mesh& mesh, Mesh* additionalStreamsMesh,
                            int32_t rendererInstanceID, GfxBuffer* overrideBuffer)
{
    // The pointers are overwritten without a release, so a record that still holds references must
    // go through ReleaseMeshRenderNodeData first.
    data.meshData = mesh.AcquireSharedMeshData();
    data.renderingData = mesh.AcquireSharedMeshRenderingData();
    data.additionalMeshData =
        additionalStreamsMesh != nullptr ? additionalStreamsMesh->AcquireSharedMeshData() : nullptr;
    data.additionalRenderingData =
        additionalStreamsMesh != nullptr ? additionalStreamsMesh->AcquireSharedMeshRenderingData() : nullptr;
    data.rendererInstanceID = rendererInstanceID;
    // Unlike the four records above, this is a plain pointer with no reference taken: whoever
    // supplies the buffer has to keep it alive while the node uses it.
    data.overrideVertexBuffer = overrideBuffer;
}

void ReleaseMeshRenderNodeData(MeshRenderNodeData& data)
{
    if (data.meshData != nullptr)
        data.meshData->Release(kMemVertexData);
    if (data.additionalMeshData != nullptr)
        data.additionalMeshData->Release(kMemVertexData);
    if (data.renderingData != nullptr)
        data.renderingData->Release(kMemVertexData);
    if (data.additionalRenderingData != nullptr)
        data.additionalRenderingData->Release(kMemVertexData);
    // With the pointers back at null, a second release does nothing.
    data = MeshRenderNodeData();
}

bool AddDefaultStreams(GfxDevice& device, MeshBuffers& buffers, uint32_t vertexCount, uint32_t requested,
                       uint32_t available)
{
    // Counting first is what makes a refusal leave the list unchanged: with 3 streams bound and
    // both kinds needed, 3 + 2 exceeds 4 and nothing is added. It also means the AppendStream
    // calls below cannot fail.
    uint32_t needed = 0;
    ForEachDefaultStream(requested, available, [&](int) { ++needed; });
    if (buffers.streamCount + needed > kMaxVertexStreams)
        return false;
    ForEachDefaultStream(requested, available, [&](int kind) {
        uint32_t stride = 0;
        VertexBuffer* buffer = device.GetDefaultVertexBuffer(kind, static_cast<int32_t>(vertexCount), stride);
        AppendStream(buffers, MeshStream{buffer, stride, 0});
    });
    return true;
}

bool GetMeshDrawBuffers(const MeshRenderNodeData& data, uint32_t channelMask, MeshBuffers& buffers, bool append)
{
    const SharedMeshRenderingData* rendering = data.renderingData;
    if (rendering == nullptr || rendering->m_VertexFormat == nullptr || data.meshData == nullptr ||
        data.meshData->GetVertexCount() == 0)
    {
        buffers.Clear();
        return false;
    }
    // When appending, the index buffer, declaration and streams of the earlier call stay, and this
    // mesh's streams follow them.
    if (!append)
    {
        buffers.indexBuffer = rendering->m_IndexBuffer;
        buffers.streamCount = 0;
    }
    // Streams must fill the array from 0 without gaps, because the first null buffer ends the
    // list.
    for (const MeshStream& stream : rendering->m_Streams)
    {
        if (stream.buffer == nullptr)
            break;
        if (!AppendStream(buffers, stream))
        {
            RefuseTooManyStreams(buffers);
            return false;
        }
    }
    if (data.overrideVertexBuffer != nullptr)
    {
        // Only the buffer is replaced; stride and offset stay those of stream 0, so the override
        // must have the same vertex layout.
        buffers.streams[0].buffer = data.overrideVertexBuffer;
        buffers.streamCount = std::max<uint32_t>(buffers.streamCount, 1u);
    }
    uint32_t available = rendering->m_VertexFormat->GetAvailableChannels();
    const MeshVertexFormat* second = nullptr;
    if (data.additionalRenderingData != nullptr)
    {
        bool added = false;
        for (const MeshStream& stream : data.additionalRenderingData->m_Streams)
        {
            if (stream.buffer == nullptr)
                break;
            if (!AppendStream(buffers, stream))
            {
                RefuseTooManyStreams(buffers);
                return false;
            }
            added = true;
        }
        // An additional mesh without buffers is left out of the declaration too, which would
        // otherwise name streams that are not bound.
        if (added && data.additionalRenderingData->m_VertexFormat != nullptr)
        {
            second = data.additionalRenderingData->m_VertexFormat;
            available |= second->GetAvailableChannels();
        }
    }
    // Defaults go in after all mesh streams, where the declaration expects them. An appending call
    // adds none and leaves the declaration alone.
    if (!append)
    {
        if (!AddDefaultStreams(GetGfxDevice(), buffers, data.meshData->GetVertexCount(), channelMask, available))
        {
            RefuseTooManyStreams(buffers);
            return false;
        }
        buffers.declaration = rendering->m_VertexFormat->GetVertexDeclaration(channelMask, second);
    }
    return buffers.indexBuffer != nullptr || buffers.streamCount > 0;
}
} // namespace Nuvra
