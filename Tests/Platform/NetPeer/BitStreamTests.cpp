/*
 * Checks the bit stream and the string coder by writing values and reading them back, from the
 * same stream or from a second one wrapped round the first one's bytes. The stream stores no
 * types, so reads must repeat the writes in the same order and widths. A failed read returns false
 * and leaves the caller's variable alone. The string coder puts a 32-bit count before its codes
 * and applies a length limit on both sides.
 */
#include "Platform/NetPeer/BitStream.h"
#include "Platform/NetPeer/StringCompressor.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Nuvra::Net
{
namespace
{
// Every typed value written after `offset` leading bits reads back equal,
// and the stream holds exactly the bits written.
class BitStreamOffsets : public testing::TestWithParam<uint32_t>
{
};

TEST_P(BitStreamOffsets, TypedValuesRoundTripAtAnyBitOffset)
{
    const uint32_t offset = GetParam();
    BitStream out;
    // Alternating bits, starting with a one (offset 3 writes 1, 0, 1), so that a slip by one
    // position shows.
    for (uint32_t i = 0; i < offset; ++i)
        out.Write(i % 2 == 0);
    out.Write(true);
    out.Write(static_cast<uint8_t>(0xA5));
    out.Write(static_cast<int16_t>(-12345));
    out.Write(static_cast<uint32_t>(0xDEADBEEF));
    out.Write(static_cast<int64_t>(std::numeric_limits<int64_t>::min() + 7));
    out.Write(3.25f);
    out.Write(-1.0e300);
    out.Write(false);
    out.WriteBitsOf(0x2AB, 10);
    const uint8_t raw[3] = {1, 2, 0xFF};
    out.WriteBytes(raw, 3);
    EXPECT_EQ(out.GetNumberOfBitsUsed(), offset + 1 + 8 + 16 + 32 + 64 + 32 + 64 + 1 + 10 + 24);

    // The reader gets whole bytes, not bits: offset 3 makes 3 + 252 = 255 bits, so 32 bytes, and
    // one padding bit follows the last value.
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    for (uint32_t i = 0; i < offset; ++i)
    {
        bool bit = false;
        ASSERT_TRUE(in.Read(bit));
        EXPECT_EQ(bit, i % 2 == 0);
    }
    // Both start as the opposite of what was written, so a read that stores nothing is noticed.
    bool t = false, f = true;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint32_t u32 = 0, bits = 0;
    int64_t i64 = 0;
    float f32 = 0;
    double f64 = 0;
    uint8_t back[3] = {};
    ASSERT_TRUE(in.Read(t));
    ASSERT_TRUE(in.Read(u8));
    ASSERT_TRUE(in.Read(i16));
    ASSERT_TRUE(in.Read(u32));
    ASSERT_TRUE(in.Read(i64));
    ASSERT_TRUE(in.Read(f32));
    ASSERT_TRUE(in.Read(f64));
    ASSERT_TRUE(in.Read(f));
    ASSERT_TRUE(in.ReadBitsOf(bits, 10));
    ASSERT_TRUE(in.ReadBytes(back, 3));
    EXPECT_TRUE(t);
    EXPECT_EQ(u8, 0xA5);
    EXPECT_EQ(i16, -12345);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(i64, std::numeric_limits<int64_t>::min() + 7);
    EXPECT_EQ(f32, 3.25f);
    EXPECT_EQ(f64, -1.0e300);
    EXPECT_FALSE(f);
    EXPECT_EQ(bits, 0x2ABu);
    EXPECT_EQ(back[2], 0xFF);
    EXPECT_FALSE(in.HasFailed());
}

INSTANTIATE_TEST_SUITE_P(Offsets, BitStreamOffsets, testing::Values(0u, 1u, 3u, 7u, 9u));

TEST(BitStream, IntegersTravelBigEndianAndBoolsAsSingleBits)
{
    BitStream out;
    out.Write(static_cast<uint8_t>(131));
    out.Write(static_cast<int32_t>(1));
    out.Write(true);
    out.Write(true);
    // 8 + 32 + 1 + 1 bits. The integer fills bytes 1 to 4 with its high byte first, so its 1 lands
    // in byte 4, and the two bools take the top bits of byte 5: 1100 0000 is 0xC0.
    ASSERT_EQ(out.GetNumberOfBitsUsed(), 42u);
    const uint8_t* bytes = out.GetData();
    EXPECT_EQ(bytes[0], 131);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0xC0);
}

TEST(BitStream, RightAlignedBitsTakeWholeLowBytesThenTheLowBitsOfTheNext)
{
    // 10 bits of 0x2AB: the low byte 0xAB whole, then the low two bits of
    // 0x02, each byte from its highest bit down.
    BitStream out;
    out.WriteBitsOf(0x2AB, 10);
    EXPECT_EQ(out.GetData()[0], 0xAB);
    // The low two bits of 0x02 are 1 and 0, placed at the top of the byte: 1000 0000.
    EXPECT_EQ(out.GetData()[1], 0x80);
}

TEST(BitStream, ReadPastTheEndFailsAndLeavesTheValue)
{
    BitStream out;
    out.Write(static_cast<uint16_t>(7));
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    uint32_t value = 99;
    // Asks for 32 bits where only 16 are left.
    EXPECT_FALSE(in.Read(value));
    EXPECT_EQ(value, 99u);
    EXPECT_TRUE(in.HasFailed());
    // The short read took nothing: what is there still reads.
    uint16_t small = 0;
    EXPECT_TRUE(in.Read(small));
    EXPECT_EQ(small, 7);
    bool bit = true;
    // All 16 bits are used up now, so even a single bit is refused.
    EXPECT_FALSE(in.Read(bit));
    EXPECT_TRUE(bit);
}

TEST(BitStream, WritingToAWrappedBufferCopiesIt)
{
    const uint8_t source[2] = {0x12, 0x34};
    BitStream stream(source, 2, false);
    stream.Write(static_cast<uint8_t>(0x56));
    EXPECT_EQ(source[0], 0x12);
    // The write goes after the two wrapped bytes and does not replace them. As source has no room
    // for a third byte, the stream needs memory of its own by then.
    EXPECT_EQ(stream.GetNumberOfBytesUsed(), 3u);
    EXPECT_EQ(stream.GetData()[2], 0x56);
}

TEST(StringCompressor, TextsRoundTripAndCompress)
{
    const std::string text = "__RPCNetworkInstantiate and some words, 12345!";
    BitStream out;
    out.Write(false); // odd offset
    EncodeString(text, kMaxCompressedText, out);
    // The bound is the leading bit, the 32-bit count and 8 bits for each of the 46 characters, 401
    // in all; staying below it means the text really shrank.
    EXPECT_LT(out.GetNumberOfBitsUsed(), 1 + 32 + text.size() * 8);
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    bool skip;
    in.Read(skip);
    std::string back;
    ASSERT_TRUE(DecodeString(back, kMaxCompressedText, in));
    EXPECT_EQ(back, text);

    // Every byte value can be coded.
    std::string all;
    // The text includes a zero byte, so its length has to come from the count and not from a
    // terminator.
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    BitStream binary;
    EncodeString(all, kMaxCompressedText, binary);
    std::string allBack;
    ASSERT_TRUE(DecodeString(allBack, kMaxCompressedText, binary));
    EXPECT_EQ(allBack, all);
}

TEST(StringCompressor, LimitsCutOnWriteAndRefuseOnRead)
{
    struct Case
    {
        uint32_t limit;
        size_t length;
    };
    // Each limit is tried with a text that just fits and with one that is too long, which the
    // writer cuts so that the reader still accepts it.
    for (const Case c : {Case{kMaxCompressedText, kMaxCompressedText}, Case{kMaxCompressedText, kMaxCompressedText + 1},
                         Case{kMaxDatabaseText, kMaxDatabaseText}, Case{kMaxDatabaseText, kMaxDatabaseText + 5}})
    {
        const std::string text(c.length, 'e');
        BitStream out;
        EncodeString(text, c.limit, out);
        std::string back;
        ASSERT_TRUE(DecodeString(back, c.limit, out)) << c.limit << " " << c.length;
        EXPECT_EQ(back.size(), std::min<size_t>(c.length, c.limit));
    }

    // A text written under a larger limit is refused by a smaller reader,
    // and the reader's text stays as it was.
    BitStream wide;
    // The length of 40 has to stay above kMaxDatabaseText, or the read below would succeed.
    EncodeString(std::string(40, 'x'), kMaxCompressedText, wide);
    std::string kept = "kept";
    EXPECT_FALSE(DecodeString(kept, kMaxDatabaseText, wide));
    EXPECT_EQ(kept, "kept");

    // A count larger than the bits left is refused before anything is sized.
    BitStream lying;
    lying.Write(static_cast<uint32_t>(1000000));
    lying.Write(static_cast<uint8_t>(0));
    // The largest possible limit rules out a refusal by limit, so only the 8 bits left against a
    // count of 1000000 can cause it.
    EXPECT_FALSE(DecodeString(kept, 0xFFFFFFFFu, lying));

    // Truncated codes fail.
    BitStream whole;
    EncodeString("hello world", kMaxCompressedText, whole);
    // The last byte used holds at least one bit, so dropping two bytes loses nine bits or more,
    // while the count in front stays whole.
    BitStream cut(whole.GetData(), whole.GetNumberOfBytesUsed() - 2, false);
    EXPECT_FALSE(DecodeString(kept, kMaxCompressedText, cut));
    EXPECT_EQ(kept, "kept");
}
} // namespace
} // namespace Nuvra::Net
