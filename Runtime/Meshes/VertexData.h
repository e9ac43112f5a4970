#pragma once
// VertexData: the per-vertex attributes of a mesh. Eight channels (position,
// normal, colour, four texture coordinates, tangent) each live in one of four
// interleaved streams, with a component format and a component count; one
// zero-filled block holds every stream. Layout changes keep the data of the
// channels that stay, converting formats where they change.
//
//   VertexData data;
//   data.Resize(4, VertexChannelMask(kShaderChannelVertex) | VertexChannelMask(kShaderChannelTexCoord0), 0,
//               kDefaultStreamLayout, kDefaultChannelFormats);
//   StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
//   position[2] = Vector3f(1, 0, 0);

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
enum VertexChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
};
constexpr uint32_t VertexChannelMask(int32_t channel)
{
    return 1u << channel;
}
constexpr uint32_t kAllVertexChannelsMask = 0xFF;
constexpr uint32_t kTexCoordChannelsMask = 0x78;

enum ChannelFormat : uint8_t
{
    kChannelFormatFloat32 = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatUNorm8 = 2,
    kChannelFormatSNorm8 = 3,
};

constexpr int kMaxVertexStreams = 4;

struct VertexStream
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;
    bool operator==(const VertexStream&) const = default;
};

// Which stream each channel goes to: the first stream whose mask holds it.
struct StreamLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

struct ChannelFormatEntry
{
    uint8_t format;
    uint8_t dimension;
};
struct ChannelFormatTable
{
    ChannelFormatEntry channels[kShaderChannelCount];
};

// Position, normal and tangent in stream 0 (skinning rewrites one stream),
// colour and the texture coordinates in stream 1.
constexpr StreamLayout kDefaultStreamLayout = {{0x83, 0x7C, 0, 0}};
constexpr ChannelFormatTable kDefaultChannelFormats = {{{kChannelFormatFloat32, 3},
                                                        {kChannelFormatFloat32, 3},
                                                        {kChannelFormatUNorm8, 4},
                                                        {kChannelFormatFloat32, 2},
                                                        {kChannelFormatFloat32, 2},
                                                        {kChannelFormatFloat32, 2},
                                                        {kChannelFormatFloat32, 2},
                                                        {kChannelFormatFloat32, 4}}};

// A pointer into one channel and the stride between vertices.
template <class T> class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, uint32_t stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    uint8_t* GetPointer() const { return m_Pointer; }
    uint32_t GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    uint32_t m_Stride = 0;
};

// Bytes of one component of a format (4, 2, 1, 1).
uint32_t GetChannelFormatSize(uint8_t format);
// Bytes per vertex of the channels laid out in one stream, optionally with
// each channel's offset (absent channels get 0).
uint32_t ComputeVertexSize(uint32_t channels, const ChannelFormatTable& formats, uint8_t* offsets = nullptr);
// The eight records of a one-stream layout of channels; answers the stride.
uint32_t BuildSingleStreamChannels(uint32_t channels, const ChannelFormatTable& formats,
                                   ChannelInfo out[kShaderChannelCount]);
// The same for the union of two masks; a channel of mask A takes table A's
// format, any other table B's.
uint32_t BuildSingleStreamChannelsMerged(uint32_t channelsA, const ChannelFormatTable& formatsA, uint32_t channelsB,
                                         const ChannelFormatTable& formatsB, ChannelInfo out[kShaderChannelCount]);
// Orders channel layouts by their 32 bytes.
bool ChannelLayoutLess(const ChannelInfo* a, const ChannelInfo* b);

class VertexData
{
public:
    static constexpr const char* kTypeName = "VertexData";

    VertexData() = default;
    // The source's vertex count, stream layout and formats restricted to
    // channels, with the data copied.
    VertexData(const VertexData& source, uint32_t channels);
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Lays the channels out without touching the block.
    void ComputeLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                       const StreamLayout& layout, const ChannelFormatTable& formats);
    // Changes count and layout, keeping (and converting) the data of the
    // channels that stay.
    void Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const StreamLayout& layout,
                const ChannelFormatTable& formats);
    void Swap(VertexData& other);
    // Frees the block; layout and counts stay.
    void FreeBlock();
    // 0xFF for colour bytes, 0 for every other channel.
    void FillDefaults(uint32_t firstVertex, uint32_t count, uint32_t channels);
    // Reverses the bytes of every Float32 and Float16 component.
    void SwapEndianness();
    // Describes an external array as one channel in stream 0 without owning it.
    void InitSingleChannel(void* pointer, uint32_t vertexCount, int32_t channel, uint8_t format, uint8_t dimension);

    StreamLayout GetStreamLayout() const;
    ChannelFormatTable GetChannelFormats() const;

    // The channel's first component in a vertex with its stream's stride; a
    // null pointer and stride 1 for an absent channel or no block.
    template <class T> StrideIterator<T> MakeStrideIterator(int32_t channel, uint32_t vertex = 0) const
    {
        if (channel < 0 || channel >= kShaderChannelCount || m_Channels[channel].m_Dimension == 0 ||
            m_Data == nullptr)
            return StrideIterator<T>(nullptr, 1);
        const ChannelInfo& info = m_Channels[channel];
        const VertexStream& stream = m_Streams[info.m_Stream];
        return StrideIterator<T>(m_Data + stream.offset + info.m_Offset + size_t(vertex) * stream.stride,
                                 stream.stride);
    }

    const ChannelInfo& GetChannel(int32_t channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const VertexStream& GetStream(int32_t stream) const { return m_Streams[stream]; }
    const VertexStream* GetStreams() const { return m_Streams; }
    bool HasChannel(int32_t channel) const { return m_Channels[channel].m_Dimension != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return static_cast<uint32_t>(m_VertexSize); }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // A zeroed block of size bytes plus padding; with zeroPayload false
    // only the padding is zeroed (the caller writes every payload byte).
    void AllocateBlock(uint32_t size, bool zeroPayload = true);

    ChannelInfo m_Channels[kShaderChannelCount] = {};
    VertexStream m_Streams[kMaxVertexStreams] = {};
    size_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_OwnsData = true;
};

// Per-channel copy of vertexCount vertices with format conversion.
void CopyChannels(uint32_t vertexCount, uint32_t channels, const VertexStream* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* sourceData, const VertexStream* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destinationData);
void CopyChannelsBetween(uint32_t vertexCount, uint32_t channels, const VertexData& source, VertexData& destination);
} // namespace Nuvra
