/*
 * Keeps a mesh's vertices in one memory block divided into up to four interleaved streams, and
 * computes, converts, resizes and serializes that block. ComputeLayout is the centre: it turns
 * channel masks and formats into offsets, strides and a total size without touching memory, and
 * the constructor, Resize and Transfer then supply a block to match. CopyChannels moves data
 * between two layouts through a table of format conversions. Layout fields, block pointer and
 * ownership flag have to change together, since reads rely on all of them.
 */
#include "Runtime/Meshes/VertexData.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"
#include "Runtime/Textures/HalfFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Nuvra
{
namespace
{
// Bytes per component, indexed by format number: 32-bit float, half float, UNorm8, SNorm8. The
// conversion table below uses the same order.
constexpr uint32_t kChannelFormatSizes[4] = {4, 2, 1, 1};
// Blocks carry this many bytes past the streams, which wide loads may read.
constexpr uint32_t kBlockPadding = 16;
constexpr int kBlockAlignment = 32;
// Stream starts are rounded up to this within the block. As the block's own alignment is a
// multiple of it, streams in an allocated block start on 16-byte addresses.
constexpr uint32_t kStreamAlignment = 16;

// One conversion of a run of vertices: count vertices, each with
// `components` components read at source and written at destination.
using ConvertRun = void (*)(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                            uint32_t destinationStride, uint32_t count, uint32_t components);

// Components go through memcpy because offsets and strides do not promise aligned addresses.
// Source and destination advance by their own strides, so the two sides may be interleaved
// differently.
void HalfToFloatRun(const uint8_t* source, uint32_t sourceStride, uint8_t* destination, uint32_t destinationStride,
                    uint32_t count, uint32_t components)
{
    for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        for (uint32_t c = 0; c < components; ++c)
        {
            uint16_t half;
            std::memcpy(&half, source + c * 2, 2);
            const float value = HalfToFloat(half);
            std::memcpy(destination + c * 4, &value, 4);
        }
}

// Maps 0 to 0 and 255 to exactly 1; 51 comes out as about 0.2.
void UNorm8ToFloatRun(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                      uint32_t destinationStride, uint32_t count, uint32_t components)
{
    for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        for (uint32_t c = 0; c < components; ++c)
        {
            const float value = source[c] / 255.0f;
            std::memcpy(destination + c * 4, &value, 4);
        }
}

void SNorm8ToFloatRun(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                      uint32_t destinationStride, uint32_t count, uint32_t components)
{
    for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        for (uint32_t c = 0; c < components; ++c)
        {
            // -128 comes out a little under -1: the value is not clamped.
            const float value = static_cast<int8_t>(source[c]) * 0.007874016f;
            std::memcpy(destination + c * 4, &value, 4);
        }
}

float ClampFloat(float value, float low, float high)
{
    // NaN fails both tests and lands on the low end.
    return value > low ? (value < high ? value : high) : low;
}

void FloatToUNorm8Run(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                      uint32_t destinationStride, uint32_t count, uint32_t components)
{
    // Both strides must equal the bare channel size, or the flat run would write over neighbouring
    // channels. The arithmetic is the same as in the strided loop below, and the two have to be
    // changed together for equal results.
    if (sourceStride == components * 4 && destinationStride == components)
    {
        // Packed on both sides (the mesh's colour getters and setters): one
        // flat run the compiler can vectorise.
        const uint32_t total = count * components;
        for (uint32_t i = 0; i < total; ++i)
        {
            float value;
            std::memcpy(&value, source + i * 4, 4);
            destination[i] = static_cast<uint8_t>(ClampFloat(value, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        return;
    }
    for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        for (uint32_t c = 0; c < components; ++c)
        {
            float value;
            std::memcpy(&value, source + c * 4, 4);
            destination[c] = static_cast<uint8_t>(ClampFloat(value, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
}

// The floor matters for negative values, where a cast alone would round towards zero: -0.25 gives
// -31.75 + 0.5 = -31.25, which floors to -32 but would truncate to -31. The range written is -127
// to 127, and NaN becomes -127.
void FloatToSNorm8Run(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                      uint32_t destinationStride, uint32_t count, uint32_t components)
{
    for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        for (uint32_t c = 0; c < components; ++c)
        {
            float value;
            std::memcpy(&value, source + c * 4, 4);
            destination[c] = static_cast<uint8_t>(
                static_cast<int8_t>(std::floor(ClampFloat(value, -1.0f, 1.0f) * 127.0f + 0.5f)));
        }
}

// The conversion table by (source format, destination format); null where
// the pair is not supported (same formats are copied, not converted).
constexpr ConvertRun kConversions[4][4] = {
    {nullptr, nullptr, FloatToUNorm8Run, FloatToSNorm8Run},
    {HalfToFloatRun, nullptr, nullptr, nullptr},
    {UNorm8ToFloatRun, nullptr, nullptr, nullptr},
    {SNorm8ToFloatRun, nullptr, nullptr, nullptr},
};

// Same-format copies with fixed sizes for the common widths.
template <uint32_t Bytes>
void CopyFixed(const uint8_t* source, uint32_t sourceStride, uint8_t* destination, uint32_t destinationStride,
               uint32_t count)
{
    for (uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        std::memcpy(destination, source, Bytes);
}

// Copies the bytes both sides have in common and zeroes what the destination has beyond them: two
// floats into three copies 8 bytes and clears 4. A narrower destination drops the source's last
// components. The ranges must not overlap, since memcpy is used throughout.
void CopySameFormat(const uint8_t* source, uint32_t sourceStride, uint32_t sourceBytes, uint8_t* destination,
                    uint32_t destinationStride, uint32_t destinationBytes, uint32_t count)
{
    const uint32_t bytes = std::min(sourceBytes, destinationBytes);
    if (bytes == 4)
        CopyFixed<4>(source, sourceStride, destination, destinationStride, count);
    else if (bytes == 8)
        CopyFixed<8>(source, sourceStride, destination, destinationStride, count);
    else if (bytes == 12)
        CopyFixed<12>(source, sourceStride, destination, destinationStride, count);
    else if (bytes == 16)
        CopyFixed<16>(source, sourceStride, destination, destinationStride, count);
    else
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(destination + v * destinationStride, source + v * sourceStride, bytes);
    if (destinationBytes > bytes)
        for (uint32_t v = 0; v < count; ++v)
            std::memset(destination + v * destinationStride + bytes, 0, destinationBytes - bytes);
}

// Destination components past the converted ones: 0, except a position's
// fourth, which is 1 in the destination's encoding.
void FillExtraComponents(uint8_t* destination, uint32_t destinationStride, uint32_t count, uint8_t format,
                         uint32_t first, uint32_t dimension, bool position)
{
    // Starts at the first component the conversion did not write and leaves the ones before it
    // alone.
    const uint32_t size = kChannelFormatSizes[format];
    for (uint32_t v = 0; v < count; ++v, destination += destinationStride)
        for (uint32_t c = first; c < dimension; ++c)
        {
            uint8_t* component = destination + c * size;
            std::memset(component, 0, size);
            if (c != 3 || !position)
                continue;
            // Half float has no branch of its own; no entry of the conversion table produces that
            // format.
            if (format == kChannelFormatFloat32)
            {
                const float one = 1.0f;
                std::memcpy(component, &one, 4);
            }
            else if (format == kChannelFormatUNorm8)
                *component = 255;
            else if (format == kChannelFormatSNorm8)
                *component = 127;
        }
}


// The serialized form of one channel record. The order of the Transfer calls is the order of the
// bytes in the stored data, so it must not change. A dimension of 0 marks an absent channel.
struct StoredChannelInfo
{
    static constexpr const char* kTypeName = "ChannelInfo";
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

// Stored records of the oldest data knew six channels: the sixth was the
// tangent, and the two texture coordinates after the second did not exist.
constexpr size_t kOldChannelRecordCount = 6;
// Far above any stored mesh, far below where 32-bit layout sizes wrap.
constexpr uint64_t kMaxStoredVertexBytes = uint64_t(1) << 30;
} // namespace

// An unknown format has size 0, so it adds nothing to a stride and the table is not read out of
// range.
uint32_t GetChannelFormatSize(uint8_t format)
{
    return format < 4 ? kChannelFormatSizes[format] : 0;
}

// Packs the present channels in index order without gaps and returns the stride. Three floats,
// three floats and four bytes give offsets 0, 12, 24 and a size of 28. The offsets array is
// optional; absent channels get 0 there, the same as a channel at the start, so the mask is needed
// to tell them apart.
uint32_t ComputeVertexSize(uint32_t channels, const ChannelFormatTable& formats, uint8_t* offsets)
{
    uint32_t size = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if (offsets != nullptr)
            offsets[i] = 0;
        if ((channels & VertexChannelMask(i)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[i] = static_cast<uint8_t>(size);
        size += formats.channels[i].dimension * GetChannelFormatSize(formats.channels[i].format);
    }
    return size;
}

// Lays out the union of two channel sets in stream 0. Where both sets have a channel, the format
// of A wins. If A has a position of three floats and B adds a four-byte colour, the colour lands
// at offset 12 and the stride is 16.
uint32_t BuildSingleStreamChannelsMerged(uint32_t channelsA, const ChannelFormatTable& formatsA, uint32_t channelsB,
                                         const ChannelFormatTable& formatsB, ChannelInfo out[kShaderChannelCount])
{
    uint32_t stride = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        out[i] = ChannelInfo{};
        const uint32_t bit = VertexChannelMask(i);
        if (((channelsA | channelsB) & bit) == 0)
            continue;
        const ChannelFormatEntry& entry = (channelsA & bit) != 0 ? formatsA.channels[i] : formatsB.channels[i];
        out[i] = ChannelInfo{0, static_cast<uint8_t>(stride), entry.format, entry.dimension};
        stride += entry.dimension * GetChannelFormatSize(entry.format);
    }
    return stride;
}

uint32_t BuildSingleStreamChannels(uint32_t channels, const ChannelFormatTable& formats,
                                   ChannelInfo out[kShaderChannelCount])
{
    // With an empty second mask the second table is not consulted; it is passed to fill the
    // parameter.
    return BuildSingleStreamChannelsMerged(channels, formats, 0, formats, out);
}

// Orders layouts by their raw bytes. The order has no meaning beyond being consistent, which is
// enough for sorting or for keys; two equal layouts are not less than each other either way round.
bool ChannelLayoutLess(const ChannelInfo* a, const ChannelInfo* b)
{
    return std::memcmp(a, b, sizeof(ChannelInfo) * kShaderChannelCount) < 0;
}

// --- VertexData ------------------------------------------------------------------

VertexData::VertexData(const VertexData& source, uint32_t channels)
{
    // Takes the formats and stream masks of the source but computes fresh offsets, so channels
    // left out leave no gaps. The mask is first cut down to what the source really has.
    ComputeLayout(source.m_VertexCount, channels & source.m_CurrentChannels, kAllVertexChannelsMask,
                  source.GetStreamLayout(), source.GetChannelFormats());
    // A source without a block passes on its layout and count alone.
    if (m_VertexCount == 0 || source.m_Data == nullptr)
        return;
    AllocateBlock(m_DataSize);
    // Source and destination formats agree here, so this comes down to plain copies between
    // different strides.
    CopyChannels(m_VertexCount, m_CurrentChannels, source.m_Streams, source.m_Channels, source.m_Data, m_Streams,
                 m_Channels, m_Data);
}

VertexData::~VertexData()
{
    FreeBlock();
}

// Replaces m_Data without freeing it, so callers have to release or set aside an earlier block
// first. The padding after the payload is zeroed in both cases; with zeroPayload off the caller
// must fill all size bytes itself.
void VertexData::AllocateBlock(uint32_t size, bool zeroPayload)
{
    m_Data = static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(kMemVertexData, size + kBlockPadding, kBlockAlignment));
    if (zeroPayload)
        std::memset(m_Data, 0, size + kBlockPadding);
    else
        std::memset(m_Data + size, 0, kBlockPadding);
    m_OwnsData = true;
}

// Releases the block if it is owned and merely forgets a borrowed one. Ownership goes back to true
// so that the next allocation starts from the normal state. Layout fields and vertex count are
// left as they are.
void VertexData::FreeBlock()
{
    if (m_Data != nullptr && m_OwnsData)
        NUVRA_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
    m_OwnsData = true;
}

// Recomputes streams, offsets, strides and sizes, and leaves the block alone: until the caller
// swaps the memory, m_Data still has the former layout. Channels in addChannels take their format
// from the table, while channels that merely stay keep the format they have. A channel named in
// both masks is kept, because adding is applied after removing.
void VertexData::ComputeLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                               const StreamLayout& layout, const ChannelFormatTable& formats)
{
    // Saved first because m_CurrentChannels is cleared and then rebuilt stream by stream, where it
    // also records which channels are already placed.
    const uint32_t old = m_CurrentChannels;
    m_CurrentChannels = 0;
    m_VertexSize = 0;
    for (VertexStream& stream : m_Streams)
        stream = VertexStream{};
    m_VertexCount = vertexCount;

    uint64_t position = 0;
    // A wanted channel that is in none of the layout's stream masks is dropped, since the loop
    // places channels by those masks alone.
    const uint32_t wanted = (addChannels | (old & ~removeChannels)) & kAllVertexChannelsMask;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        // A channel goes into the first stream whose mask holds it.
        const uint32_t mask = wanted & layout.channelMasks[s] & ~m_CurrentChannels;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int i = 0; i < kShaderChannelCount; ++i)
        {
            if ((mask & VertexChannelMask(i)) == 0)
                continue;
            ChannelInfo& channel = m_Channels[i];
            // Kept channels are read back from m_Channels, which is why that array is not cleared
            // along with the streams above.
            if ((addChannels & VertexChannelMask(i)) != 0)
            {
                channel.m_Format = formats.channels[i].format;
                channel.m_Dimension = formats.channels[i].dimension;
            }
            channel.m_Stream = static_cast<uint8_t>(s);
            channel.m_Offset = static_cast<uint8_t>(stride);
            stride += channel.m_Dimension * GetChannelFormatSize(channel.m_Format);
        }
        // Rounds the stream's start up to 16 bytes: ten vertices of stride 28 end at 280, so the
        // next stream starts at 288. The end of the last stream is not rounded.
        position = (position + kStreamAlignment - 1) & ~uint64_t(kStreamAlignment - 1);
        m_Streams[s].channelMask = mask;
        m_Streams[s].offset = static_cast<uint32_t>(position);
        m_Streams[s].stride = static_cast<uint8_t>(stride);
        m_VertexSize += stride;
        position += uint64_t(vertexCount) * stride;
    }
    // Clearing absent channels keeps old offsets and formats from lingering, which matters to the
    // bytewise comparison in Resize and to code that takes dimension 0 as absent.
    for (int i = 0; i < kShaderChannelCount; ++i)
        if ((m_CurrentChannels & VertexChannelMask(i)) == 0)
            m_Channels[i] = ChannelInfo{};
    m_DataSize = static_cast<uint32_t>(position);
}

void VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                        const StreamLayout& layout, const ChannelFormatTable& formats)
{
    // The old layout is copied out because ComputeLayout overwrites it in place, and the old bytes
    // cannot be found without it.
    ChannelInfo oldChannels[kShaderChannelCount];
    VertexStream oldStreams[kMaxVertexStreams];
    std::copy(std::begin(m_Channels), std::end(m_Channels), oldChannels);
    std::copy(std::begin(m_Streams), std::end(m_Streams), oldStreams);
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    uint8_t* oldData = m_Data;
    const bool ownedOld = m_OwnsData;

    ComputeLayout(vertexCount, addChannels, removeChannels, layout, formats);

    // With no vertices the block goes, but the new channels, formats and strides stay recorded for
    // a later resize.
    if (vertexCount == 0)
    {
        FreeBlock();
        return;
    }
    // Offsets are part of the comparison, so a mesh with several streams often fails it: with two
    // streams of stride 12, going from 4 to 5 vertices moves the second from 48 to 64. Borrowed
    // memory is excluded because it cannot be reallocated here.
    if (oldData != nullptr && ownedOld && std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        // Same layout, other count: grow or shrink the block where it is.
        m_Data = static_cast<uint8_t*>(LabelledRealloc(oldData, m_DataSize + kBlockPadding, kBlockAlignment,
                                                       kMemVertexData, 0, __FILE__, __LINE__));
        // On growth the new vertices and the padding become zero: from 100 to 160 bytes, 160 + 16
        // - 100 = 76 bytes are cleared from offset 100.
        if (m_DataSize + kBlockPadding > oldSize)
            std::memset(m_Data + oldSize, 0, m_DataSize + kBlockPadding - oldSize);
        return;
    }
    // oldData now holds the old block alone. It has to outlive the copy below, so the new block is
    // allocated before the old one is freed.
    m_Data = nullptr;
    AllocateBlock(m_DataSize);
    if (oldData == nullptr)
        return;
    // Covers the vertices and channels that both layouts have. A channel whose format changed is
    // converted on the way.
    CopyChannels(std::min(vertexCount, oldCount), oldMask & m_CurrentChannels, oldStreams, oldChannels, oldData,
                 m_Streams, m_Channels, m_Data);
    // A borrowed block is left to its owner.
    if (ownedOld)
        NUVRA_FREE(kMemVertexData, oldData);
}

// Exchanges the two objects without copying vertices. The pointer and its ownership flag have to
// travel together, or a destructor would free borrowed memory or leak an owned block.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_OwnsData, other.m_OwnsData);
}

void VertexData::FillDefaults(uint32_t firstVertex, uint32_t count, uint32_t channels)
{
    if (m_Data == nullptr || firstVertex >= m_VertexCount)
        return;
    // The check above guarantees that the subtraction cannot wrap, and this form avoids adding
    // firstVertex and count. With 10 vertices, first 8 and count 5, two are filled.
    count = std::min(count, m_VertexCount - firstVertex);
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if ((channels & m_CurrentChannels & VertexChannelMask(i)) == 0)
            continue;
        const uint32_t bytes = m_Channels[i].m_Dimension * GetChannelFormatSize(m_Channels[i].m_Format);
        // The value is a byte pattern repeated over the channel, so a colour stored as bytes
        // becomes opaque white and the other channels become zero.
        const uint8_t value = i == kShaderChannelColor ? 0xFF : 0x00;
        StrideIterator<uint8_t> it = MakeStrideIterator<uint8_t>(i, firstVertex);
        for (uint32_t v = 0; v < count; ++v)
            std::memset(&it[v], value, bytes);
    }
}

// Reverses the bytes of multi-byte components in place, so a second call restores the original. It
// steps through a vertex by adding component sizes instead of reading channel offsets, and so
// depends on channels being packed in index order without gaps, as ComputeLayout does.
void VertexData::SwapEndianness()
{
    if (m_Data == nullptr)
        return;
    for (const VertexStream& stream : m_Streams)
    {
        // Streams that hold no channel have stride 0.
        if (stream.stride == 0)
            continue;
        uint8_t* vertex = m_Data + stream.offset;
        for (uint32_t v = 0; v < m_VertexCount; ++v, vertex += stream.stride)
        {
            uint8_t* component = vertex;
            for (int i = 0; i < kShaderChannelCount; ++i)
            {
                if ((stream.channelMask & VertexChannelMask(i)) == 0)
                    continue;
                const uint32_t size = GetChannelFormatSize(m_Channels[i].m_Format);
                // The pointer moves on for one-byte formats too, although they are not reversed;
                // otherwise the channels after them would be read from the wrong place.
                for (uint32_t c = 0; c < m_Channels[i].m_Dimension; ++c, component += size)
                    if (m_Channels[i].m_Format == kChannelFormatFloat32 ||
                        m_Channels[i].m_Format == kChannelFormatFloat16)
                        std::reverse(component, component + size);
            }
        }
    }
}

// Makes the object a view of the caller's tightly packed array holding one channel. The memory is
// not copied and will not be freed here, so it must outlive the use of this object. The channel
// must be a valid index. No padding is added behind the array, unlike in an allocated block.
void VertexData::InitSingleChannel(void* pointer, uint32_t vertexCount, int32_t channel, uint8_t format,
                                   uint8_t dimension)
{
    // Must come before m_Data is overwritten, or an owned block would leak.
    FreeBlock();
    for (ChannelInfo& info : m_Channels)
        info = ChannelInfo{};
    for (VertexStream& stream : m_Streams)
        stream = VertexStream{};
    const uint32_t stride = dimension * GetChannelFormatSize(format);
    m_Channels[channel] = ChannelInfo{0, 0, format, dimension};
    m_Streams[0] = VertexStream{VertexChannelMask(channel), 0, static_cast<uint8_t>(stride)};
    m_VertexSize = stride;
    m_CurrentChannels = VertexChannelMask(channel);
    m_VertexCount = vertexCount;
    // 100 vertices of three floats give 1200 bytes.
    m_DataSize = vertexCount * stride;
    m_Data = static_cast<uint8_t*>(pointer);
    m_OwnsData = false;
}

// Gives back the masks in the form ComputeLayout takes, so a layout can be reproduced for another
// channel set or count.
StreamLayout VertexData::GetStreamLayout() const
{
    StreamLayout layout{};
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

// Absent channels come out with dimension 0, so a caller that adds one must supply its format
// itself.
ChannelFormatTable VertexData::GetChannelFormats() const
{
    ChannelFormatTable table{};
    for (int i = 0; i < kShaderChannelCount; ++i)
        table.channels[i] = ChannelFormatEntry{m_Channels[i].m_Format, m_Channels[i].m_Dimension};
    return table;
}

// --- Channel copies -----------------------------------------------------------------

void CopyChannels(uint32_t vertexCount, uint32_t channels, const VertexStream* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* sourceData, const VertexStream* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destinationData)
{
    // Channels are handled one at a time, so the two sides may differ in streams, strides, formats
    // and dimensions. vertexCount has to fit both buffers; nothing here knows their sizes.
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if ((channels & VertexChannelMask(i)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[i];
        const ChannelInfo& to = destinationChannels[i];
        // Skips channels missing on one side and keeps unknown formats away from the tables below,
        // which have four entries per index.
        if (from.m_Dimension == 0 || to.m_Dimension == 0 || from.m_Format > 3 || to.m_Format > 3)
            continue;
        const VertexStream& fromStream = sourceStreams[from.m_Stream];
        const VertexStream& toStream = destinationStreams[to.m_Stream];
        const uint8_t* source = sourceData + fromStream.offset + from.m_Offset;
        uint8_t* destination = destinationData + toStream.offset + to.m_Offset;
        if (from.m_Format == to.m_Format)
        {
            const uint32_t size = kChannelFormatSizes[from.m_Format];
            CopySameFormat(source, fromStream.stride, from.m_Dimension * size, destination, toStream.stride,
                           to.m_Dimension * size, vertexCount);
            continue;
        }
        // The supported conversions have float on one side. A pair such as half to UNorm8 has no
        // entry and is not routed through float.
        const ConvertRun convert = kConversions[from.m_Format][to.m_Format];
        if (convert == nullptr)
        {
            ErrorString("Unsupported conversion of vertex formats");
            // The destination channel keeps its former bytes and the remaining channels are still
            // copied.
            continue;
        }
        // Converts what both sides have: four halves into three floats drop the last, while three
        // bytes into four floats leave one for FillExtraComponents.
        const uint32_t components = std::min(from.m_Dimension, to.m_Dimension);
        convert(source, fromStream.stride, destination, toStream.stride, vertexCount, components);
        if (to.m_Dimension > components)
            FillExtraComponents(destination, toStream.stride, vertexCount, to.m_Format, components, to.m_Dimension,
                                i == kShaderChannelVertex);
    }
}

void CopyChannelsBetween(uint32_t vertexCount, uint32_t channels, const VertexData& source, VertexData& destination)
{
    // Objects without a block are skipped. The count is passed on as it is and must not exceed
    // either object's vertex count.
    if (source.GetDataPtr() == nullptr || destination.GetDataPtr() == nullptr)
        return;
    CopyChannels(vertexCount, channels, source.GetStreams(), source.GetChannels(), source.GetDataPtr(),
                 destination.GetStreams(), destination.GetChannels(), destination.GetDataPtr());
}

// --- Field list ----------------------------------------------------------------------

template <class TransferFunction> void VertexData::Transfer(TransferFunction& transfer)
{
    // Mask and count go through locals so that a read does not alter the members before the values
    // have been checked below.
    uint32_t currentChannels = m_CurrentChannels;
    uint32_t vertexCount = m_VertexCount;
    transfer.Transfer(currentChannels, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");

    dynamic_array<StoredChannelInfo> stored(kMemVertexData);
    if constexpr (!TransferFunction::kIsReading)
    {
        // Always the eight records, whatever is present.
        stored.resize(kShaderChannelCount);
        for (int i = 0; i < kShaderChannelCount; ++i)
            stored[i] = StoredChannelInfo{m_Channels[i].m_Stream, m_Channels[i].m_Offset, m_Channels[i].m_Format,
                                          m_Channels[i].m_Dimension};
    }
    // Four one-byte members a record: the list ends on a 4-byte boundary,
    // so no padding follows it and the tree marks none.
    transfer.Transfer(stored, "m_Channels");

    // Without a block the stored size is 0, even if the layout would call for bytes.
    uint32_t dataSize = m_Data != nullptr ? m_DataSize : 0;
    if constexpr (TransferFunction::kIsReading)
    {
        ChannelInfo channels[kShaderChannelCount] = {};
        bool known = true;
        // Without records the mask alone describes the data. Moving bit 5 to bit 7 turns 0x3F into
        // 0x9F. The channels array stays empty, so the default layout is chosen further down.
        if (stored.empty())
        {
            // The oldest data: bit 5 held the tangent.
            currentChannels = (currentChannels & 0x1F) | ((currentChannels & 0x20) << 2);
        }
        else if (stored.size() == kOldChannelRecordCount)
        {
            // The first five records keep their places; the sixth goes to the tangent's index, and
            // the texture coordinates in between stay absent.
            for (int i = 0; i < 5; ++i)
                channels[i] = ChannelInfo{stored[i].stream, stored[i].offset, stored[i].format, stored[i].dimension};
            channels[kShaderChannelTangent] =
                ChannelInfo{stored[5].stream, stored[5].offset, stored[5].format, stored[5].dimension};
            // A byte colour counts as four components whatever its record says. The stride is
            // computed from the dimension, so a smaller number would shift the channels and
            // vertices that follow.
            if (channels[kShaderChannelColor].m_Format == kChannelFormatUNorm8 &&
                channels[kShaderChannelColor].m_Dimension != 0)
                channels[kShaderChannelColor].m_Dimension = 4;
        }
        else if (stored.size() == kShaderChannelCount)
        {
            for (int i = 0; i < kShaderChannelCount; ++i)
                channels[i] = ChannelInfo{stored[i].stream, stored[i].offset, stored[i].format, stored[i].dimension};
        }
        else
        {
            ErrorString("Unknown shader channel count");
            // No channels remain, but reading goes on: the size and bytes that follow still have
            // to be consumed to keep the reader in step.
            currentChannels = 0;
            known = false;
        }

        // Stored records are trusted only for what the layout rules can
        // express: a stream 0-3, a known format and 1-4 components.
        StreamLayout layout{};
        ChannelFormatTable formats{};
        // Collects the channels from accepted records. When it is not empty it replaces the stored
        // mask, and stored offsets are ignored because ComputeLayout derives them again.
        uint32_t present = 0;
        for (int i = 0; i < kShaderChannelCount && known; ++i)
        {
            const ChannelInfo& channel = channels[i];
            if (channel.m_Dimension == 0)
                continue;
            if (channel.m_Stream >= kMaxVertexStreams || channel.m_Format > kChannelFormatSNorm8 ||
                channel.m_Dimension > 4)
            {
                ErrorString("Invalid vertex channel in stored vertex data");
                continue;
            }
            present |= VertexChannelMask(i);
            layout.channelMasks[channel.m_Stream] |= VertexChannelMask(i);
            formats.channels[i] = ChannelFormatEntry{channel.m_Format, channel.m_Dimension};
        }
        // A mesh read again (a reload, a copy through serialization) keeps
        // the block it owns when the stored bytes fit: a fresh multi-megabyte
        // block each time costs a page fault for every page it touches.
        uint8_t* reusable = m_Data != nullptr && m_OwnsData ? m_Data : nullptr;
        // The capacity is known only through m_DataSize, so a block once reused for fewer bytes
        // counts as the smaller size the next time.
        const uint32_t reusableSize = reusable != nullptr ? m_DataSize : 0;
        // The block is detached so that reusable alone holds it until it is reused or freed below.
        // Otherwise FreeBlock drops a borrowed pointer and resets the ownership flag.
        if (reusable != nullptr)
            m_Data = nullptr;
        else
            FreeBlock();
        for (ChannelInfo& info : m_Channels)
            info = ChannelInfo{};
        // With the old mask cleared, ComputeLayout cannot carry over channels from the former
        // contents.
        m_CurrentChannels = 0;
        // The layout's size is computed in 32 bits: a stored vertex count
        // whose vertices would pass that is dropped before it can wrap the
        // size into one the stored bytes seem to cover.
        const uint32_t vertexSize = ComputeVertexSize(present != 0 ? present : currentChannels,
                                                      present != 0 ? formats : kDefaultChannelFormats, nullptr);
        // The product is taken in 64 bits. At 32 bytes a vertex, up to 33554432 vertices pass; the
        // few bytes of stream alignment added later stay far from the 32-bit limit.
        if (uint64_t(vertexCount) * vertexSize > kMaxStoredVertexBytes)
        {
            ErrorString("Stored vertex data is smaller than its layout; the vertices are dropped");
            vertexCount = 0;
            present = 0;
            currentChannels = 0;
        }
        // Accepted records determine streams and formats. Without them the mask is laid out with
        // the default streams and formats, which is the path of the oldest data.
        if (present != 0)
            ComputeLayout(vertexCount, present, ~present, layout, formats);
        else
            ComputeLayout(vertexCount, currentChannels, ~currentChannels, kDefaultStreamLayout,
                          kDefaultChannelFormats);

        transfer.TransferTypeless(dataSize, "m_DataSize");
        // The block must cover the layout even when the stored bytes fall
        // short, so that no reader of the streams runs past it.
        const uint32_t layoutSize = m_DataSize;
        // 100 vertices of 32 bytes need 3200 bytes; with 3000 stored, count, streams and channels
        // are all reset. The stored bytes are still read below to keep the reader's position.
        if (layoutSize > dataSize)
        {
            ErrorString("Stored vertex data is smaller than its layout; the vertices are dropped");
            ComputeLayout(0, 0, kAllVertexChannelsMask, kDefaultStreamLayout, kDefaultChannelFormats);
        }
        // Records the size of the block, which may be larger than the layout needs.
        m_DataSize = dataSize;
        uint8_t* destination = nullptr;
        if (dataSize > 0)
        {
            // Readers that fill every byte they are given (zeros past a
            // corrupt source) spare the block its first pass.
            bool fills = false;
            // The check is made at compile time, so a reader that does not declare the constant
            // counts as one that may leave bytes unwritten, and the block is zeroed first.
            if constexpr (requires { TransferFunction::kTypelessDataFillsDestination; })
                fills = TransferFunction::kTypelessDataFillsDestination;
            if (reusable != nullptr && dataSize <= reusableSize)
            {
                // Taking the pointer out leaves reusable null, so the release below does not free
                // the block now in use.
                m_Data = std::exchange(reusable, nullptr);
                m_OwnsData = true;
                // The padding moves with the new size and lands where old vertices may lie, so it
                // is cleared again.
                std::memset(m_Data + dataSize, 0, kBlockPadding);
                if (!fills)
                    std::memset(m_Data, 0, dataSize);
            }
            else
            {
                AllocateBlock(dataSize, !fills);
            }
            destination = m_Data;
        }
        // Reached with a block when it was too small or when nothing is stored.
        if (reusable != nullptr)
            NUVRA_FREE(kMemVertexData, reusable);
        // Called for zero bytes with a null destination too, so that size and data remain a pair
        // in the stream.
        transfer.TransferTypelessData(dataSize, destination);
    }
    else
    {
        // Size before bytes, the same order in which the reading branch takes them.
        transfer.TransferTypeless(dataSize, "m_DataSize");
        transfer.TransferTypelessData(dataSize, m_Data);
    }
}

// Transfer is a template defined in this source file, so the versions used elsewhere have to be
// instantiated here.
NUVRA_INSTANTIATE_STRUCT_TRANSFER(VertexData)
} // namespace Nuvra
