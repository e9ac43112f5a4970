/*
 * Backs index and vertex buffers with pooled GL buffers and points the GL vertex attributes at
 * them for a draw. A buffer object holds at most one pool buffer at a time; new contents arrive
 * through UpdateBuffer or a BeginWrite/EndWrite pair, and both go through EnsureDataBuffer, which
 * may swap the pool buffer for another. The GL name can therefore change with each write, so
 * SetupVertexAttributesGLES asks for it again on every call instead of relying on an earlier one.
 * Vertex declarations only carry the channel layout that this set-up reads.
 */
#include "Runtime/GfxDevice/GLES/VertexInputGLES.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Slots 0 to 2, the rejected slot 3, 4 to 11 and 12 to 27 make up the 28 that
// SetupVertexAttributesGLES maps to locations.
constexpr int32_t kVertexComponentCount = 28;
constexpr int32_t kVertexFormatColor = 2;
constexpr int32_t kVertexFormatInteger = 4;
constexpr int kNormalChannel = 1;
constexpr int kTangentChannel = 7;
} // namespace

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelsLayout& layout)
{
    return NUVRA_NEW(VertexDeclarationGLES, kMemGfxDevice)(layout);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // The memory label has to match the one used in CreateVertexDeclaration.
    NUVRA_DELETE(declaration, kMemGfxDevice);
}

template <class Base, class UsageMapper>
DrawBufferGLES<Base, UsageMapper>::~DrawBufferGLES()
{
    ReleaseDataBuffer();
}

template <class Base, class UsageMapper>
uint32_t DrawBufferGLES<Base, UsageMapper>::GetGLBuffer() const
{
    return m_Data != nullptr ? m_Data->GetBuffer() : 0;
}

template <class Base, class UsageMapper>
void DrawBufferGLES<Base, UsageMapper>::ReleaseDataBuffer()
{
    if (m_Data == nullptr)
        return;
    GetDataBufferPool().ReleaseBuffer(m_Data);
    m_Data = nullptr;
}

// Leaves m_Data with room for size bytes, or null if the pool hands out nothing, which callers
// check. An idle 1024-byte buffer is kept for a request of 600 but released for one of 2048. Old
// contents are not carried over to a replacement.
template <class Base, class UsageMapper>
void DrawBufferGLES<Base, UsageMapper>::EnsureDataBuffer(uint32_t size)
{
    const auto bytes = static_cast<int32_t>(size);
    if (m_Data != nullptr)
    {
        // Never wait for the GPU: a buffer it may still read is swapped for
        // a fresh one from the pool.
        if (m_Data->GetSize() < bytes || m_Data->IsInUse())
            ReleaseDataBuffer();
        else if (m_DataKind == kDataBufferKindRespecify)
            m_Data->Allocate(bytes, nullptr);
    }
    if (m_Data == nullptr)
    {
        m_Data = GetDataBufferPool().AcquireBuffer(bytes, m_DataKind, false);
        if (m_Data != nullptr && m_DataKind == kDataBufferKindRespecify)
            m_Data->Allocate(bytes, nullptr);
    }
}

template <class Base, class UsageMapper>
void DrawBufferGLES<Base, UsageMapper>::UpdateBuffer(int32_t usage, int32_t elementCount, uint32_t size,
                                                     const void* data)
{
    m_ElementCount = elementCount;
    // The held buffer was acquired for the old kind, so it goes back before EnsureDataBuffer runs;
    // otherwise an idle one that is large enough would be kept under the new usage.
    if (usage != m_Usage)
    {
        m_Usage = usage;
        m_DataKind = UsageMapper::Map(usage);
        ReleaseDataBuffer();
    }
    m_ByteSize = size;
    this->SetSize(size);
    EnsureDataBuffer(size);
    if (m_Data != nullptr && size != 0)
        m_Data->Upload(0, static_cast<int32_t>(size), data);
}

template <class Base, class UsageMapper>
void* DrawBufferGLES<Base, UsageMapper>::BeginWrite(uint32_t offset, uint32_t size)
{
    if (offset > m_ByteSize)
        return nullptr;
    // With 4096 bytes in the buffer and an offset of 1024, size 0 becomes 3072.
    if (size == 0)
        size = static_cast<uint32_t>(m_ByteSize) - offset;
    if (GetGraphicsCaps().hasMapBufferRange)
    {
        uint32_t access = 0;
        if (m_Usage == kBufferUsageDynamic)
        {
            // A dynamic write discards the whole buffer. Mapping unsynchronized makes GL skip its
            // wait, which relies on EnsureDataBuffer having swapped out a buffer that is still in
            // use.
            EnsureDataBuffer(offset + size);
            access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                     GL_MAP_UNSYNCHRONIZED_BIT;
        }
        else if (m_Usage == kBufferUsageStream)
        {
            // Only a write at offset 0 may change buffers. Later writes append to the same one,
            // since a swap there would lose the ranges already written. Nothing is invalidated or
            // waited for, so the caller must not overwrite a range the GPU may still read.
            if (offset == 0)
                EnsureDataBuffer(static_cast<uint32_t>(m_ByteSize));
            access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        }
        else
        {
            // Where range mapping exists, the remaining usages, static among them, are filled
            // through UpdateBuffer only.
            return nullptr;
        }
        if (m_Data == nullptr)
            return nullptr;
        void* pointer = m_Data->Map(static_cast<int32_t>(offset), static_cast<int32_t>(size), access);
        m_Mapped = pointer != nullptr;
        m_WriteOffset = offset;
        return pointer;
    }
    // Without range mapping the caller writes to a CPU copy as large as the whole buffer, and
    // EndWrite uploads the written part.
    if (m_Shadow.size() < m_ByteSize)
        m_Shadow.resize(m_ByteSize);
    m_Mapped = false;
    m_WriteOffset = offset;
    return m_Shadow.data() + offset;
}

template <class Base, class UsageMapper>
void DrawBufferGLES<Base, UsageMapper>::EndWrite(uint32_t written)
{
    if (m_Mapped)
    {
        // Flush offsets count from the start of the mapped range, so m_WriteOffset is not added.
        // The flush must precede the unmap: with explicit flushing, bytes left unflushed are
        // undefined.
        m_Data->FlushMapped(0, static_cast<int32_t>(written));
        m_Data->Unmap();
        m_Mapped = false;
        return;
    }
    if (m_Shadow.empty())
        return;
    // Keeps the upload inside the shadow: 1000 bytes with a write offset of 800 cut a written
    // count of 500 to 200.
    written = std::min<uint32_t>(written, static_cast<uint32_t>(m_Shadow.size()) - m_WriteOffset);
    EnsureDataBuffer(m_WriteOffset + written);
    if (m_Data != nullptr)
        m_Data->Upload(static_cast<int32_t>(m_WriteOffset), static_cast<int32_t>(written),
                       m_Shadow.data() + m_WriteOffset);
    // Swapping with an empty vector frees the memory, which clear() would not do. Other usages
    // keep the shadow for their next write.
    if (m_Usage == kBufferUsageStatic)
        std::vector<uint8_t>().swap(m_Shadow);
}

template <class Base, class UsageMapper>
void DrawBufferGLES<Base, UsageMapper>::MarkUsed()
{
    if (m_Data != nullptr)
        m_Data->MarkUsed();
}

// The template bodies live in this file and the header declares these two instantiations extern,
// so a new base and mapper pair needs a line in both places.
template class DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
template class DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;

uint32_t GetGLBufferOf(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return 0;
    // GetGLBuffer is not virtual and the two classes are separate instantiations, so the kind
    // selects the cast. Any kind other than index is treated as a vertex buffer.
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        return static_cast<IndexBufferGLES*>(buffer)->GetGLBuffer();
    return static_cast<VertexBufferGLES*>(buffer)->GetGLBuffer();
}

void MarkBufferUsedGLES(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        static_cast<IndexBufferGLES*>(buffer)->MarkUsed();
    else
        static_cast<VertexBufferGLES*>(buffer)->MarkUsed();
}

void SetupVertexAttributesGLES(GLInterfaceGLES& api, GfxDevice& device, const ChannelAssigns& channels,
                               const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
                               int32_t baseVertex, int32_t streamCount, int32_t defaultVertexCount)
{
    const int32_t maxAttributes = std::min(GetGraphicsCaps().maxVertexAttributes, kGLESMaxVertexAttributes);
    const uint32_t used = channels.GetSlotMask();
    uint32_t setLocations = 0;
    // The shift ends the loop once no used slot is left at or above component.
    for (int32_t component = 0; component < kVertexComponentCount && (used >> component) != 0; ++component)
    {
        if ((used & (1u << component)) == 0)
            continue;
        const int channel = channels.GetChannelForSlot(component);
        if (channel < 0 || channel >= kShaderChannelCount)
            continue;
        const ChannelInfo& info = declaration.GetLayout().m_Channels[channel];
        // With a streamCount of 2, streams 0 and 1 come from the array, 2 means the default vertex
        // data, and 3 is skipped.
        if (info.m_Dimension == 0 || info.m_Stream > streamCount ||
            (info.m_Stream == streamCount && defaultVertexCount == 0))
            continue;

        GfxBuffer* buffer = nullptr;
        uint32_t stride = 0;
        if (info.m_Stream == streamCount)
        {
            const int32_t kind = channel == kNormalChannel || channel == kTangentChannel ? 1 : 0;
            buffer = device.GetDefaultVertexBuffer(kind, defaultVertexCount, stride);
        }
        else
        {
            buffer = streams[info.m_Stream].m_Buffer;
            stride = streams[info.m_Stream].m_Stride;
        }
        if (buffer == nullptr)
            continue;

        // Slots 0 to 2 keep their number, 4 to 11 close the gap left by slot 3 and become
        // locations 3 to 10, and 12 to 27 become 0 to 15. Slots 12 and up thus share locations
        // with the lower ones; if both are used, the later slot wins.
        int32_t location = 0;
        int32_t kind = kGLESAttribFloat;
        if (component <= 2)
        {
            location = component;
            kind = component == 1 ? kGLESAttribNormalized : kGLESAttribFloat;
        }
        else if (component == 3)
        {
            PrintConsole("Warning: unspecified texcoord bound\n");
            continue;
        }
        else if (component <= 11)
        {
            location = component - 1;
        }
        else
        {
            location = component - 12;
            kind = kGLESAttribNormalized;
        }
        // Comes after the slot mapping because an integer format overrides the float or normalized
        // choice made there.
        if (info.m_Format == kVertexFormatInteger)
            kind = kGLESAttribInteger;
        // Colour data is passed as four components whatever dimension the layout gives.
        const int32_t components = info.m_Format == kVertexFormatColor ? 4 : info.m_Dimension;

        if (location >= maxAttributes)
        {
            PrintConsole("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        // The base vertex is folded into the pointer: channel offset 12, base vertex 100 and
        // stride 32 give 3212.
        const uintptr_t offset = info.m_Offset + static_cast<uintptr_t>(baseVertex) * stride;
        api.SetVertexAttrib(location, GetGLBufferOf(buffer), kind, components, info.m_Format,
                            static_cast<int32_t>(stride), offset);
        setLocations |= 1u << location;
    }
    // Location 0 always carries the position, so it is never disabled.
    for (int32_t location = 1; location < maxAttributes; ++location)
    {
        // Slots skipped above leave their bit clear, so an array enabled by an earlier draw does
        // not stay on with an old buffer.
        if ((setLocations & (1u << location)) == 0)
            api.DisableVertexAttrib(location);
    }
}
} // namespace Nuvra
