// Vertex data: layouts, resizing that keeps data, the conversion table
// between component formats, byte swapping and the stored field list with
// its older record counts, read through the plain, swapped and guided
// backends.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Meshes/VertexData.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kPosition = VertexChannelMask(kShaderChannelVertex);
constexpr uint32_t kNormal = VertexChannelMask(kShaderChannelNormal);
constexpr uint32_t kColor = VertexChannelMask(kShaderChannelColor);
constexpr uint32_t kUV0 = VertexChannelMask(kShaderChannelTexCoord0);
constexpr uint32_t kUV1 = VertexChannelMask(kShaderChannelTexCoord1);
constexpr uint32_t kTangent = VertexChannelMask(kShaderChannelTangent);

// An empty range counts as all zero, so callers also check the pointer or the expected size where
// that matters.
bool AllZero(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// Takes the text of every captured entry, in order and whatever its severity. Comparing the result
// with a one-element list thus also proves that nothing else was logged.
std::vector<std::string> ErrorMessages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

TEST(VertexData, DefaultLayoutPlacesStreamsAndAlignsThem)
{
    VertexData data;
    data.Resize(3, kAllVertexChannelsMask, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    // Stream 0 holds position, normal and tangent, 12 + 12 + 16 = 40 bytes. Stream 1 holds the
    // colour and four texture coordinates, 4 + 4 * 8 = 36 bytes.
    EXPECT_EQ(data.GetStream(0).stride, 40);
    EXPECT_EQ(data.GetStream(1).stride, 36);
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    // 3 x 40 = 120 rounded up to 128 for the second stream.
    EXPECT_EQ(data.GetStream(1).offset, 128u);
    // Only the start of a stream is aligned; the end of the last one is not rounded up, so the
    // size is 128 + 108 = 236.
    EXPECT_EQ(data.GetDataSize(), 128u + 3 * 36);
    EXPECT_EQ(data.GetVertexSize(), 76u);
    // The tangent comes after the normal in stream 0, although its channel index follows the
    // texture coordinates, which live in stream 1.
    EXPECT_EQ(data.GetChannel(kShaderChannelTangent).m_Offset, 24);
    EXPECT_EQ(data.GetChannel(kShaderChannelTangent).m_Stream, 0);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord3).m_Offset, 28);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
}

TEST(VertexData, ResizingToZeroFreesTheBlockAndBackGivesZeroes)
{
    VertexData data;
    data.Resize(4, kPosition | kUV0, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    std::memset(data.GetDataPtr(), 0x5A, data.GetDataSize());
    // The channel argument adds to the channels already present, so 0 adds none and removes none.
    // With no vertices the block is released, but the layout is remembered.
    data.Resize(0, 0, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetChannelMask(), kPosition | kUV0);

    // The remembered channels are enough to build the block again. It must come back zeroed, with
    // nothing left of the 0x5A fill.
    data.Resize(4, 0, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    ASSERT_NE(data.GetDataPtr(), nullptr);
    // The check runs 16 bytes past the data size, because the block has padding there that is
    // zeroed too.
    EXPECT_TRUE(AllZero(data.GetDataPtr(), data.GetDataSize() + 16));
}

TEST(VertexData, GrowingInOneStreamKeepsDataAndZeroesTheNewVertices)
{
    // One entry with every channel puts all of them into stream 0, interleaved. Position and
    // texture coordinate give a stride of 12 + 8 = 20 bytes, so added vertices simply follow the
    // old ones.
    const StreamLayout oneStream = {{kAllVertexChannelsMask, 0, 0, 0}};
    VertexData data;
    data.Resize(2, kPosition | kUV0, 0, oneStream, kDefaultChannelFormats);
    StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    position[0] = Vector3f(1, 2, 3);
    position[1] = Vector3f(4, 5, 6);
    data.Resize(5, 0, 0, oneStream, kDefaultChannelFormats);
    // Resize may move the block, so an iterator made before it must not be used any more.
    position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    EXPECT_EQ(position[1].y, 5.0f);
    // Vertices 2 to 4 take up bytes 40 to 99.
    EXPECT_TRUE(AllZero(&data.GetDataPtr()[2 * 20], 3 * 20));
}

TEST(VertexData, AddingColorShiftsTheTextureCoordinatesAndKeepsThem)
{
    VertexData data;
    data.Resize(3, kPosition | kUV0, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    for (int i = 0; i < 3; ++i)
        uv[i] = Vector2f(0.25f * i, 1.0f - i);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).m_Offset, 0);

    // Only the new channel is named; position and texture coordinate stay. The colour goes first
    // in stream 1, so that stream's stride grows from 8 to 12 and each texture coordinate moves
    // from offset 0 to 4. The old data therefore has to be copied channel by channel, not as one
    // block.
    data.Resize(3, kColor, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    const ChannelInfo& color = data.GetChannel(kShaderChannelColor);
    EXPECT_EQ(color.m_Stream, 1);
    EXPECT_EQ(color.m_Offset, 0);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).m_Offset, 4);
    EXPECT_EQ(data.GetStream(1).stride, 12);
    uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(uv[i].x, 0.25f * i);
        EXPECT_EQ(uv[i].y, 1.0f - i);
    }
}

TEST(VertexData, AbsentChannelIteratorIsNullWithStrideOne)
{
    VertexData data;
    data.Resize(2, kPosition, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    // A missing channel is recognised by the null pointer, not by the stride. kShaderChannelNone
    // is treated in the same way as a channel the data lacks.
    EXPECT_EQ(data.MakeStrideIterator<Vector3f>(kShaderChannelNormal).GetPointer(), nullptr);
    EXPECT_EQ(data.MakeStrideIterator<Vector3f>(kShaderChannelNormal).GetStride(), 1u);
    EXPECT_EQ(data.MakeStrideIterator<Vector3f>(kShaderChannelNone).GetStride(), 1u);
}

// A source channel of one format is copied into a destination of another.
struct ConversionCase
{
    const char* name;
    int32_t channel;
    ChannelFormatEntry from;
    // Bytes are in memory order, low byte first for the wider formats: 0x00, 0x3C is the half
    // 0x3C00, which is 1.0.
    std::vector<uint8_t> source; // one vertex
    ChannelFormatEntry to;
    std::vector<uint8_t> expected; // one vertex, empty when unsupported
};

// Copies the values' own bit patterns, so the table can compare floats byte by byte and tell -0
// from 0.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

TEST(VertexData, ConversionTableBetweenComponentFormats)
{
    // Floats are clamped, scaled and rounded: 0.5 * 127 = 63.5 gives 64 and -2 becomes -127,
    // stored as 0x81, while 0.5 * 255 = 127.5 gives 128. Components the source lacks become 0,
    // except the fourth of a position, which becomes 1. In the other direction -128 yields about
    // -1.008, as it is not clamped to -1. The halves cover 1, -0, the smallest subnormal 2^-24 and
    // infinity.
    const ConversionCase cases[] = {
        {"float to snorm8", kShaderChannelNormal, {kChannelFormatFloat32, 3}, FloatBytes({0.5f, -2.0f, 2.0f}),
         {kChannelFormatSNorm8, 3}, {64, 0x81, 127}},
        {"float to unorm8", kShaderChannelColor, {kChannelFormatFloat32, 3}, FloatBytes({0.5f, -2.0f, 2.0f}),
         {kChannelFormatUNorm8, 3}, {128, 0, 255}},
        {"unorm8 x2 to float x4 position", kShaderChannelVertex, {kChannelFormatUNorm8, 2}, {51, 255},
         {kChannelFormatFloat32, 4}, FloatBytes({51 / 255.0f, 1.0f, 0.0f, 1.0f})},
        {"unorm8 x2 to float x4 colour", kShaderChannelColor, {kChannelFormatUNorm8, 2}, {0, 255},
         {kChannelFormatFloat32, 4}, FloatBytes({0.0f, 1.0f, 0.0f, 0.0f})},
        {"snorm8 to float, -128 not clamped", kShaderChannelNormal, {kChannelFormatSNorm8, 2}, {0x80, 127},
         {kChannelFormatFloat32, 2}, FloatBytes({-128 * 0.007874016f, 127 * 0.007874016f})},
        {"half to float", kShaderChannelTexCoord0, {kChannelFormatFloat16, 4}, {0x00, 0x3C, 0x00, 0x80, 0x01, 0x00,
         0x00, 0x7C}, {kChannelFormatFloat32, 4}, FloatBytes({1.0f, -0.0f, 5.9604645e-8f, INFINITY})},
        {"float x4 to float x2 keeps two", kShaderChannelTexCoord0, {kChannelFormatFloat32, 4},
         FloatBytes({1, 2, 3, 4}), {kChannelFormatFloat32, 2}, FloatBytes({1, 2})},
        {"float x2 to float x3 zeroes the third", kShaderChannelTexCoord0, {kChannelFormatFloat32, 2},
         FloatBytes({1, 2}), {kChannelFormatFloat32, 3}, FloatBytes({1, 2, 0})},
        {"float x3 to half x4 is unsupported", kShaderChannelVertex, {kChannelFormatFloat32, 3},
         FloatBytes({1, 2, 3}), {kChannelFormatFloat16, 4}, {}},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both tables start from the defaults, and only the channel under test gets another
        // format.
        ChannelFormatTable fromTable = kDefaultChannelFormats;
        ChannelFormatTable toTable = kDefaultChannelFormats;
        fromTable.channels[c.channel] = c.from;
        toTable.channels[c.channel] = c.to;
        const StreamLayout oneStream = {{kAllVertexChannelsMask, 0, 0, 0}};
        VertexData source, destination;
        // With one vertex and one channel in one stream, the data block is just that channel's
        // bytes, so it lines up with the case's byte lists. A 2-byte or 3-byte vertex gets no
        // padding.
        source.Resize(1, VertexChannelMask(c.channel), 0, oneStream, fromTable);
        destination.Resize(1, VertexChannelMask(c.channel), 0, oneStream, toTable);
        // The sizes have to agree before the copy below, which would otherwise run past one of the
        // buffers.
        ASSERT_EQ(source.GetDataSize(), c.source.size());
        std::memcpy(source.GetDataPtr(), c.source.data(), c.source.size());

        // Capturing starts after both resizes, so only messages from the copy itself are counted.
        LogCapture log;
        CopyChannelsBetween(1, VertexChannelMask(c.channel), source, destination);
        if (c.expected.empty())
        {
            EXPECT_EQ(ErrorMessages(log), std::vector<std::string>{"Unsupported conversion of vertex formats"});
            // An unsupported pair logs one message and leaves the destination with the zeroes it
            // got from Resize.
            EXPECT_TRUE(AllZero(destination.GetDataPtr(), destination.GetDataSize()));
            continue;
        }
        EXPECT_TRUE(log.Entries().empty());
        ASSERT_EQ(destination.GetDataSize(), c.expected.size());
        EXPECT_EQ(std::vector<uint8_t>(destination.GetDataPtr(), destination.GetDataPtr() + c.expected.size()),
                  c.expected);
    }
}

TEST(VertexData, ChangingAFormatThroughResizeConvertsTheData)
{
    VertexData data;
    ChannelFormatTable floatColor = kDefaultChannelFormats;
    floatColor.channels[kShaderChannelColor] = {kChannelFormatFloat32, 4};
    data.Resize(2, kPosition | kColor, 0, kDefaultStreamLayout, floatColor);
    // The iterator steps from vertex to vertex, and its element type covers only the first of the
    // four floats. The address of element 1 is therefore used as an array to reach the second
    // vertex's other components.
    StrideIterator<float> color = data.MakeStrideIterator<float>(kShaderChannelColor);
    (&color[1])[0] = 0.5f;
    (&color[1])[3] = 1.0f;
    // The channel is already present, but its format in the table differs, so Resize rebuilds the
    // layout and converts the values: 0.5 becomes 128 and 1.0 becomes 255.
    data.Resize(2, kColor, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    // The second argument is the starting vertex, so the pointer refers to the colour of vertex 1.
    const uint8_t* bytes = data.MakeStrideIterator<uint8_t>(kShaderChannelColor, 1).GetPointer();
    EXPECT_EQ(bytes[0], 128);
    EXPECT_EQ(bytes[3], 255);
}

TEST(VertexData, CopyRestrictedToChannelsAndFillDefaultsAndSwap)
{
    VertexData data;
    data.Resize(2, kPosition | kColor | kUV0, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1] = Vector3f(7, 8, 9);
    // Fills both vertices, but only the named channels: white for the colour and zero for the
    // texture coordinate. The position is left out of the mask and must survive, which the copy
    // below confirms.
    data.FillDefaults(0, 2, kColor | kUV0);
    EXPECT_EQ(data.MakeStrideIterator<uint32_t>(kShaderChannelColor)[1], 0xFFFFFFFFu);
    EXPECT_EQ(data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[1].x, 0.0f);

    // The copy holds the channels that are both asked for and present. The normal is asked for but
    // missing in the source, and the texture coordinate is present but not asked for, so neither
    // appears.
    VertexData copy(data, kPosition | kColor | kNormal);
    EXPECT_EQ(copy.GetChannelMask(), kPosition | kColor);
    EXPECT_EQ(copy.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1].z, 9.0f);
    EXPECT_EQ(copy.MakeStrideIterator<uint32_t>(kShaderChannelColor)[0], 0xFFFFFFFFu);

    // Float components reverse their bytes; byte colours stay.
    copy.SwapEndianness();
    float swapped = copy.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1].z;
    uint32_t bits;
    // The swapped value is moved as raw bits. 9.0f is 0x41100000, which becomes 0x00001041 when
    // its bytes are reversed.
    std::memcpy(&bits, &swapped, 4);
    EXPECT_EQ(bits, __builtin_bswap32(0x41100000u));
    EXPECT_EQ(copy.MakeStrideIterator<uint32_t>(kShaderChannelColor)[0], 0xFFFFFFFFu);
}

TEST(VertexData, SingleStreamLayoutHelpers)
{
    uint8_t offsets[kShaderChannelCount];
    // Channels are packed in index order without gaps: position at 0, colour at 12 and the second
    // texture coordinate at 16, ending at 24.
    EXPECT_EQ(ComputeVertexSize(kPosition | kColor | kUV1, kDefaultChannelFormats, offsets), 24u);
    EXPECT_EQ(offsets[kShaderChannelColor], 12);
    EXPECT_EQ(offsets[kShaderChannelTexCoord1], 16);

    ChannelFormatTable floatColor = kDefaultChannelFormats;
    floatColor.channels[kShaderChannelColor] = {kChannelFormatFloat32, 4};
    ChannelInfo channels[kShaderChannelCount];
    // Each mask takes its formats from its own table. The position uses the default three floats
    // and the colour the four floats of the second table, so the tangent starts at 12 + 16 = 28.
    EXPECT_EQ(BuildSingleStreamChannelsMerged(kPosition, kDefaultChannelFormats, kColor | kTangent, floatColor,
                                              channels),
              12u + 16u + 16u);
    EXPECT_EQ(channels[kShaderChannelColor].m_Format, kChannelFormatFloat32);
    EXPECT_EQ(channels[kShaderChannelTangent].m_Offset, 28);
}

// The stored form written field by field, so that tests can make record
// counts the vertex data itself never writes.
struct StoredChannel
{
    // The records carry the real type's name, so the generated tree looks like one made from
    // vertex data.
    static constexpr const char* kTypeName = "ChannelInfo";
    uint8_t stream = 0, offset = 0, format = 0, dimension = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

// The order and width of the fields must match what the vertex data reads, because the plain
// binary readers go by position alone and have no names to notice a mismatch.
struct StoredVertexData
{
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    dynamic_array<StoredChannel> m_Channels{kMemSerialization};
    dynamic_array<uint8_t> m_Data{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        transfer.Transfer(m_Channels, "m_Channels");
        // Alignment comes after the records and before the bytes, the same place where the reading
        // side expects it.
        transfer.Align();
        TransferTypelessBytes(transfer, m_Data, "m_DataSize");
    }
};

// Reads stored data into a vertex data through each reader.
template <class Check> void ReadThroughEveryBackend(StoredVertexData& stored, const Check& check)
{
    for (int backend = 0; backend < 3; ++backend)
    {
        SCOPED_TRACE(backend);
        // Backend 0 reads native bytes, 1 reads bytes stored in swapped order and 2 is guided by
        // the stored type tree. Only backend 1 needs the data written swapped.
        StoredData data = StoreWithTree(stored, "VertexData", backend == 1);
        VertexData read;
        // The capture begins before the read, and the check receives its log. The read itself has
        // to succeed even for odd data; rejection shows only in the messages and in the emptied
        // result.
        LogCapture log;
        if (backend == 0)
            EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(data.m_Bytes, read));
        else if (backend == 1)
            EXPECT_TRUE(ReadFromBytes<SwappedBinaryStreamReader>(data.m_Bytes, read));
        else
            EXPECT_TRUE(ReadGuided(data, read, "VertexData"));
        check(read, log);
    }
}

TEST(VertexDataTransfer, WrittenDataReadsBackWithItsLayout)
{
    VertexData data;
    data.Resize(3, kPosition | kNormal | kColor | kUV0, 0, kDefaultStreamLayout, kDefaultChannelFormats);
    // Multiplying by 7 gives a pattern that repeats only after 256 bytes, so data read from a
    // wrong offset is noticed. The padding between the two streams is filled as well and takes
    // part in the final comparison.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = uint8_t(i * 7 + 1);
    StoredData stored;
    // Tree and bytes come from the real type here, not from the hand-written form, so this covers
    // its own writing side too.
    stored.m_Tree = GenerateTree(data, "VertexData");
    stored.m_Bytes = WriteToBytes(data);
    for (int backend = 0; backend < 2; ++backend)
    {
        VertexData read;
        if (backend == 0)
            ASSERT_TRUE(ReadFromBytes<BinaryStreamReader>(stored.m_Bytes, read));
        else
            ASSERT_TRUE(ReadGuided(stored, read, "VertexData"));
        EXPECT_EQ(read.GetChannelMask(), data.GetChannelMask());
        EXPECT_EQ(read.GetVertexCount(), 3u);
        EXPECT_EQ(0, std::memcmp(read.GetChannels(), data.GetChannels(), sizeof(ChannelInfo) * 8));
        // Field by field: a stream's padding bytes hold whatever was there.
        for (int stream = 0; stream < 4; ++stream)
            EXPECT_EQ(read.GetStreams()[stream], data.GetStreams()[stream]) << "stream " << stream;
        ASSERT_EQ(read.GetDataSize(), data.GetDataSize());
        EXPECT_EQ(0, std::memcmp(read.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()));
    }
}

TEST(VertexDataTransfer, SixStoredRecordsMapTheSixthToTangent)
{
    StoredVertexData stored;
    // In the six-record form the last record, bit 0x20, is the tangent. Reading has to move both
    // the bit and the record to the tangent's current place, leaving slot 5 empty.
    stored.m_CurrentChannels = kPosition | kColor | 0x20;
    stored.m_VertexCount = 1;
    stored.m_Channels.resize(6);
    stored.m_Channels[0] = {0, 0, kChannelFormatFloat32, 3};
    // The colour is stored with three components but reads back with four. It then fills bytes 12
    // to 15, which pushes the tangent from its stored offset 15 to 16.
    stored.m_Channels[2] = {0, 12, kChannelFormatUNorm8, 3};
    stored.m_Channels[5] = {0, 15, kChannelFormatFloat32, 4};
    // The block is sized for the recomputed layout of 32 bytes, not for the stored offsets, which
    // would end at 31.
    stored.m_Data.resize(12 + 4 + 16);
    ReadThroughEveryBackend(stored, [](VertexData& read, const LogCapture& log) {
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(read.GetChannelMask(), kPosition | kColor | kTangent);
        EXPECT_EQ(read.GetChannel(kShaderChannelColor).m_Dimension, 4);
        EXPECT_EQ(read.GetChannel(kShaderChannelTangent).m_Dimension, 4);
        // Offsets are recomputed from the layout, not taken as stored.
        EXPECT_EQ(read.GetChannel(kShaderChannelTangent).m_Offset, 16);
        EXPECT_EQ(read.GetChannel(kShaderChannelTexCoord2).m_Dimension, 0);
    });
}

TEST(VertexDataTransfer, ZeroStoredRecordsUseTheDefaultLayout)
{
    StoredVertexData stored;
    // Bits 0, 1 and 5: position, normal and, in the old numbering, tangent. With no records to
    // describe them, the tangent bit still moves to 0x80, which gives 0x83, and the formats come
    // from the defaults.
    stored.m_CurrentChannels = 0x23;
    stored.m_VertexCount = 2;
    stored.m_Data.resize(128);
    ReadThroughEveryBackend(stored, [](VertexData& read, const LogCapture& log) {
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(read.GetChannelMask(), 0x83u);
        EXPECT_EQ(read.GetStream(0).channelMask, 0x83u);
        EXPECT_EQ(read.GetStream(0).stride, 40);
        // Two vertices of 40 bytes fill only 80 of the 128 stored bytes. A block larger than
        // needed is accepted and keeps its stored size.
        EXPECT_EQ(read.GetDataSize(), 128u);
    });
}

TEST(VertexDataTransfer, UnknownRecordCountLeavesNoChannelsButReadsTheBytes)
{
    StoredVertexData stored;
    stored.m_CurrentChannels = kPosition;
    stored.m_VertexCount = 1;
    // The other tests show that 0, 6 and 8 records are understood; 7 is not, even though its first
    // record would be valid by itself.
    stored.m_Channels.resize(7);
    stored.m_Channels[0] = {0, 0, kChannelFormatFloat32, 3};
    stored.m_Data.resize(12);
    stored.m_Data[11] = 0xAB;
    ReadThroughEveryBackend(stored, [](VertexData& read, const LogCapture& log) {
        EXPECT_EQ(ErrorMessages(log), std::vector<std::string>{"Unknown shader channel count"});
        EXPECT_EQ(read.GetChannelMask(), 0u);
        // The bytes are still read in full, so whatever follows in the stream stays in step. The
        // marker in the last byte shows that the whole length arrived.
        ASSERT_EQ(read.GetDataSize(), 12u);
        EXPECT_EQ(read.GetDataPtr()[11], 0xAB);
    });
}

TEST(VertexDataTransfer, StoredBytesShorterThanTheLayoutDropTheVertices)
{
    // Guards the block against a stored size smaller than its channels need,
    // also when the count makes the layout's 32-bit size wrap to exactly
    // the stored 24 bytes (0x40000002 vertices of 12 bytes).
    for (uint32_t vertexCount : {1000u, 0x40000002u})
    {
        SCOPED_TRACE(vertexCount);
        StoredVertexData stored;
        stored.m_CurrentChannels = kPosition;
        stored.m_VertexCount = vertexCount;
        stored.m_Channels.resize(8);
        stored.m_Channels[0] = {0, 0, kChannelFormatFloat32, 3};
        // 24 bytes hold two positions. A count of 1000 needs 12000 bytes, and 0x40000002 * 12 =
        // 0x300000018, whose low 32 bits are 0x18 = 24, so the size has to be compared in more
        // than 32 bits.
        stored.m_Data.resize(24);
        ReadThroughEveryBackend(stored, [](VertexData& read, const LogCapture& log) {
            // Exactly one message is expected, whatever its text. Vertices and channels are both
            // dropped, so no later access can run past the short block.
            EXPECT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(read.GetVertexCount(), 0u);
            EXPECT_EQ(read.GetChannelMask(), 0u);
        });
    }
}
} // namespace
} // namespace Nuvra
