/*
 * Checks the bytes that the command writer puts into the ring and that the reader takes the same
 * values out again. A test makes a ring of a known size, writes items, gets them published, looks
 * at the writer position or at the raw bytes, then reads the items back in the same order and
 * releases the space. Both sides run on one thread, so a read has to come after the publishing of
 * what it needs. The last test leaves the ring alone and checks the table of command ids for gaps,
 * order and flags.
 */
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Nuvra
{
namespace
{
// Gives 7, 8, 9 and so on, wrapping in the byte: index 248 holds 255 and index 249 holds 0.
// Neighbouring bytes differ, so a copy shifted by a few bytes fails the comparison.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), static_cast<uint8_t>(7));
    return bytes;
}

// A small ring read back on the same thread: every test writes less than
// the reader has released, so neither side ever waits.
class GfxCommandStream : public ::testing::Test
{
protected:
    void Make(int size)
    {
        ASSERT_TRUE(m_Ring.Create(ThreadedStreamBuffer::kModeThreaded, size));
        m_Writer.SetStream(&m_Ring);
    }
    // Moves both sides on by `bytes` (a multiple of 4) so that the next item
    // starts there.
    void Advance(size_t bytes)
    {
        for (size_t i = 0; i < bytes / 4; ++i)
            m_Writer.WriteValue<uint32_t>(0);
        m_Writer.Submit();
        // Reading back and releasing as many words as were written empties the ring again. The
        // next item then has the full 64 bytes to itself although it starts at, say, offset 60.
        GfxCommandReader reader(m_Ring);
        for (size_t i = 0; i < bytes / 4; ++i)
            reader.ReadValue<uint32_t>();
        reader.Release();
    }
    uint32_t WriterOffset() const { return m_Ring.GetWriterPosition() % static_cast<uint32_t>(m_Ring.GetBufferSize()); }

    ThreadedStreamBuffer m_Ring;
    GfxCommandWriter m_Writer;
};

TEST_F(GfxCommandStream, AnItemThatWouldCrossTheEndStartsAtZeroAndDecodesUnchanged)
{
    struct Case
    {
        size_t m_Before; // bytes already used in the ring of 64
        size_t m_Record; // a record written right after a command id
    };
    // The id lands at 60 (the last slot) and the 16-byte payload at 0; or
    // the id at 56 and an 8-aligned pointer that would need 60..68.
    const Case cases[] = {{60, 16}, {56, 8}, {48, 12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Before);
        // A fresh ring for each row puts the position back to 0, so that Advance lands exactly on
        // m_Before.
        m_Ring.Destroy();
        Make(64);
        Advance(c.m_Before);
        const std::vector<uint8_t> record = Pattern(c.m_Record);
        m_Writer.WriteCommand(kGfxCmd_SetViewport);
        void* destination = m_Writer.WriteRecord(record.size(), c.m_Record == 8 ? 8 : 4);
        ASSERT_NE(destination, nullptr);
        std::memcpy(destination, record.data(), record.size());
        // 60 + 4 + 16 is 80 and 56 + 4 + 8 is 68, both past 64, so these payloads must start at
        // the buffer's first byte. 48 + 4 + 12 is exactly 64: that payload still fits, and only
        // its decoded bytes are checked.
        if (c.m_Before + 4 + c.m_Record > 64)
        {
            EXPECT_EQ(static_cast<char*>(destination), m_Ring.GetBuffer());
        }
        m_Writer.Submit();

        GfxCommandReader reader(m_Ring);
        EXPECT_EQ(reader.ReadCommand(), kGfxCmd_SetViewport);
        // Size and alignment repeat those of the write, so that both sides arrive at the same
        // place in the ring.
        const void* source = reader.ReadRecord(record.size(), c.m_Record == 8 ? 8 : 4);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(std::memcmp(source, record.data(), record.size()), 0);
        reader.Release();
    }
}

TEST_F(GfxCommandStream, An8ByteFieldIsPaddedOnlyWhenItWouldStartAtFourModEight)
{
    Make(256);
    // The id at 0 leaves the position at 4: the pointer goes to 8.
    m_Writer.WriteCommand(kGfxCmd_SetBlendState);
    m_Writer.WriteAligned<uint64_t>(0x1122334455667788ull);
    EXPECT_EQ(m_Ring.GetWriterPosition(), 0u); // nothing published before the submit
    m_Writer.Submit();
    // 4 bytes of id, 4 of padding and 8 of value.
    EXPECT_EQ(m_Ring.GetWriterPosition(), 16u);
    // The id at 20 leaves the position at 24: the pointer follows directly.
    m_Writer.WriteValue<uint32_t>(5);
    m_Writer.WriteCommand(kGfxCmd_SetBlendState);
    m_Writer.WriteAligned<uint64_t>(0x99AABBCCDDEEFF00ull);
    m_Writer.Submit();
    // From 16 on: the value takes 16 to 19, the id 20 to 23 and the 8-byte field 24 to 31, with no
    // padding between them.
    EXPECT_EQ(m_Ring.GetWriterPosition(), 32u);
    // The raw ring is looked at as well, because a writer and a reader that shared the same wrong
    // offset would still agree with each other.
    uint64_t stored = 0;
    std::memcpy(&stored, m_Ring.GetBuffer() + 8, 8);
    EXPECT_EQ(stored, 0x1122334455667788ull);
    std::memcpy(&stored, m_Ring.GetBuffer() + 24, 8);
    EXPECT_EQ(stored, 0x99AABBCCDDEEFF00ull);

    GfxCommandReader reader(m_Ring);
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_SetBlendState);
    EXPECT_EQ(reader.ReadAligned<uint64_t>(), 0x1122334455667788ull);
    EXPECT_EQ(reader.ReadValue<uint32_t>(), 5u);
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_SetBlendState);
    EXPECT_EQ(reader.ReadAligned<uint64_t>(), 0x99AABBCCDDEEFF00ull);
    reader.Release();
}

TEST_F(GfxCommandStream, BufferDataIsInlineUpToHalfTheRingAndStreamedBeyond)
{
    struct Case
    {
        size_t m_Size;
        bool m_RecordingList;
        bool m_Streamed;
    };
    // Half of the 1024-byte ring is 512, so 513 is the first size that is streamed. While a
    // display list is being recorded the same 513 bytes stay inline, and a size of 0 writes
    // nothing at all.
    const Case cases[] = {{512, false, false}, {513, false, true}, {513, true, false}, {0, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Size);
        m_Ring.Destroy();
        Make(1024);
        m_Writer.SetRecordingDisplayList(c.m_RecordingList);
        const std::vector<uint8_t> data = Pattern(c.m_Size);
        EXPECT_EQ(m_Writer.WouldStream(c.m_Size), c.m_Streamed);
        m_Writer.WriteBufferData(data.data(), data.size(), false);
        // No submit comes before this, so the expected counts hold only if WriteBufferData
        // publishes what it wrote.
        const uint32_t written = m_Ring.GetWriterPosition();
        if (c.m_Streamed)
            EXPECT_EQ(written, 4u + 516u + 4u); // size, one chunk padded to 4, marker
        else
            EXPECT_EQ(written, AlignGfxStreamSize(c.m_Size));
        GfxCommandReader reader(m_Ring);
        std::vector<uint8_t> scratch;
        // Inline data has no size word in front of it in the ring, so the reader has to be told
        // the same size and the same recording flag as the writer.
        const void* read = reader.ReadBufferData(data.size(), false, c.m_RecordingList, scratch);
        if (c.m_Size != 0)
        {
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(std::memcmp(read, data.data(), data.size()), 0);
        }
        reader.Release();
    }
}

TEST_F(GfxCommandStream, StreamedBlocksSplitInto4096ByteChunksEachFollowedByTheMarker)
{
    Make(16384);
    for (size_t size : {size_t{4096}, size_t{4097}})
    {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> data = Pattern(size);
        const uint32_t before = m_Ring.GetWriterPosition();
        ASSERT_TRUE(m_Writer.WriteStreamingData(data.data(), data.size()));
        const uint32_t start = before % 16384;
        // The second block starts at 4104 and ends at 8216, well before 16384, so plain pointer
        // arithmetic reaches its words without a wrap.
        const char* bytes = m_Ring.GetBuffer() + start;
        uint32_t word = 0;
        std::memcpy(&word, bytes, 4);
        EXPECT_EQ(word, size);
        std::memcpy(&word, bytes + 4 + 4096, 4);
        EXPECT_EQ(word, ThreadedStreamBuffer::kStreamingChunkMarker);
        if (size == 4097)
        {
            EXPECT_EQ(static_cast<uint8_t>(bytes[4 + 4096 + 4]), data[4096]);
            std::memcpy(&word, bytes + 4 + 4096 + 4 + 4, 4); // the 1 byte padded to 4
            EXPECT_EQ(word, ThreadedStreamBuffer::kStreamingChunkMarker);
        }
        // 4096 bytes take 4104 in the ring. One byte more costs a second chunk of 4 and a second
        // marker, 4112 together.
        EXPECT_EQ(m_Ring.GetWriterPosition() - before, size == 4096 ? 4u + 4096u + 4u : 4u + 4096u + 4u + 4u + 4u);
        GfxCommandReader reader(m_Ring);
        std::vector<uint8_t> out(size);
        ASSERT_TRUE(reader.ReadStreamingData(out.data(), size));
        EXPECT_EQ(out, data);
        reader.Release();
    }
}

TEST_F(GfxCommandStream, StringsCarryTheirLengthPlusOneAndTheTerminatingZero)
{
    Make(256);
    struct Case
    {
        const char* m_Text;
        uint32_t m_Bytes;
    };
    // Four bytes of length, then the text with its zero padded to 4: 4 + 4 for "" and for "abc", 4
    // + 8 for the five bytes of "abcd".
    const Case cases[] = {{"", 8}, {"abc", 8}, {"abcd", 12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        const uint32_t before = m_Ring.GetWriterPosition();
        m_Writer.WriteString(c.m_Text);
        m_Writer.Submit();
        EXPECT_EQ(m_Ring.GetWriterPosition() - before, c.m_Bytes);
        int32_t length = 0;
        std::memcpy(&length, m_Ring.GetBuffer() + before % 256, 4);
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.m_Text) + 1));
        GfxCommandReader reader(m_Ring);
        const char* text = reader.ReadString();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.m_Text);
        reader.Release();
    }
}

TEST(GfxCommandTable, ReservedIdsHaveNoEntryAndEveryOtherIdHasOne)
{
    const uint32_t reserved[] = {10002, 10071, 10092, 10107, 10108, 10109, 10110, 10111, 10112, 10118, 10119,
                                 10120, 10121, 10122, 10123, 10124, 10125, 10126, 10148, 10154, 10155};
    int count = 0;
    const GfxCommandInfo* table = GetGfxCommandTable(count);
    // 163 ids less the 21 reserved ones leaves 142 entries.
    EXPECT_EQ(count, 163 - static_cast<int>(std::size(reserved)));
    for (uint32_t id = kGfxCommandFirst; id <= kGfxCommandLast; ++id)
    {
        const bool isReserved = std::find(std::begin(reserved), std::end(reserved), id) != std::end(reserved);
        EXPECT_EQ(GetGfxCommandInfo(id) == nullptr, isReserved) << id;
    }
    EXPECT_EQ(GetGfxCommandInfo(10000), nullptr);
    EXPECT_EQ(GetGfxCommandInfo(10164), nullptr);
    // Strictly rising ids also rule out duplicates.
    for (int i = 1; i < count; ++i)
        EXPECT_LT(table[i - 1].m_ID, table[i].m_ID);
    // Every waiting command also publishes (the worker must see it).
    for (int i = 0; i < count; ++i)
    {
        if (table[i].m_Wait)
        {
            EXPECT_TRUE(table[i].m_Publish) << table[i].m_Name;
        }
    }
}
} // namespace
} // namespace Nuvra
