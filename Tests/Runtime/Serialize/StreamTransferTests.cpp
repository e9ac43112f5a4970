/*
 * Pins down the binary stream format byte by byte, then checks how the readers take it back.
 * Writing is compared with literal bytes, so a change of padding, count width or element order
 * shows up directly. The swapped reader is given hand-made big-endian bytes, and the plain reader
 * is given both valid streams and streams whose counts exceed the data. Tests that drive a reader
 * themselves open its cached reader over a memory provider, transfer fields in stored order, and
 * close it before the provider goes away.
 */
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TypelessData.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The flag takes one byte and Align adds three zeros, so the value starts at offset 4 and the
// whole takes 8 bytes.
struct BoolThenInt
{
    static constexpr const char* kTypeName = "BoolThenInt";
    bool m_Flag = true;
    int32_t m_Value = 0x2A;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(m_Value, "m_Value");
    }
};

// Wraps TransferTypelessBytes in a Transfer method, so typeless data can go through the same write
// and read helpers as the other values.
struct Blob
{
    static constexpr const char* kTypeName = "Blob";
    dynamic_array<uint8_t> m_Bytes{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferTypelessBytes(transfer, m_Bytes, "m_Bytes");
    }
};

// Each kind of field written from stream position 0, as bytes.
TEST(BinaryStreamWriter, EachKindOfFieldHasItsStoredForm)
{
    BoolThenInt boolThenInt;
    EngineString empty;
    EngineString five = "hello";
    Blob noBytes;
    Blob fiveBytes;
    for (uint8_t byte : {1, 2, 3, 4, 5})
        fiveBytes.m_Bytes.push_back(byte);
    dynamic_array<EngineString> strings(kMemSerialization);
    strings.push_back("a");
    strings.push_back("bc");
    StreamingInfo info;
    info.offset = 0x10;
    info.size = 0x0102;
    info.path = "abc";
    std::pair<int16_t, uint8_t> pair{-2, 9};
    // Listed with key 2 first on purpose: std::map iterates in key order, so the entry for 1 has
    // to come out before the one for 2.
    std::map<int32_t, int16_t> map{{2, 7}, {1, -1}};
    dynamic_array<uint8_t> byteArray(kMemSerialization);
    byteArray.push_back(0xAB);

    // Each write is deferred to the loop below. The lambdas capture the locals above by reference,
    // so those have to outlive the table.
    struct Case
    {
        const char* m_Kind;
        std::function<dynamic_array<uint8_t>()> m_Write;
        std::vector<uint8_t> m_Expected;
    };
    // Strings and typeless data are padded to a multiple of 4 after their bytes: 4 + 5 + 3 = 12
    // for "hello". The pair and the byte array are not, and end at 3 and 5 bytes. In the string
    // array each element is padded separately, giving 4 + (4 + 1 + 3) + (4 + 2 + 2) = 20.
    const Case cases[] = {
        {"bool, align, int", [&] { return WriteToBytes(boolThenInt); }, Bytes({1, 0, 0, 0, 0x2A, 0, 0, 0})},
        {"empty string", [&] { return WriteToBytes(empty); }, Bytes({0, 0, 0, 0})},
        {"5-byte string", [&] { return WriteToBytes(five); },
         Bytes({5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0})},
        {"typeless data of 0 bytes", [&] { return WriteToBytes(noBytes); }, Bytes({0, 0, 0, 0})},
        {"typeless data of 5 bytes", [&] { return WriteToBytes(fiveBytes); },
         Bytes({5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0})},
        {"string array", [&] { return WriteToBytes(strings); },
         Bytes({2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 2, 0, 0, 0, 'b', 'c', 0, 0})},
        {"streaming info", [&] { return WriteToBytes(info); },
         Bytes({0x10, 0, 0, 0, 0x02, 0x01, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0})},
        {"pair", [&] { return WriteToBytes(pair); }, Bytes({0xFE, 0xFF, 9})},
        {"map in key order", [&] { return WriteToBytes(map); },
         Bytes({2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 2, 0, 0, 0, 7, 0})},
        {"byte array, no alignment of its own", [&] { return WriteToBytes(byteArray); }, Bytes({1, 0, 0, 0, 0xAB})},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(ToVector(testCase.m_Write()), testCase.m_Expected) << testCase.m_Kind;
}

TEST(BinaryStreamReader, EmptyStringReadsBackAndReplacesOldText)
{
    EngineString empty;
    const dynamic_array<uint8_t> bytes = WriteToBytes(empty);
    // Starts with text, so a reader that skipped the assignment for a zero length would be caught.
    EngineString text = "old contents";
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(bytes, text));
    EXPECT_EQ(text, "");
}

TEST(SwappedBinaryStreamReader, ReversesEveryMultiByteValue)
{
    // 12 34 as a 16-bit value, 01..08 as a 64-bit one, a float by its bits,
    // a byte unchanged; the plain reader takes the machine's order.
    const dynamic_array<uint8_t> bytes =
        ToArray(Bytes({0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0x80, 0x00, 0x00, 0xC5}));
    MemoryCacheReader provider(bytes);
    SwappedBinaryStreamReader swapped(kTransferSwapEndian, kMemSerialization);
    swapped.GetCachedReader().Open(&provider, 0, bytes.size());
    uint16_t half = 0;
    uint64_t wide = 0;
    float single = 0.0f;
    uint8_t byte = 0;
    // The reads follow the byte order of the stream with no Align between them, so the 64-bit
    // value starts at offset 2 and the four reads use 2 + 8 + 4 + 1 = 15 bytes.
    swapped.Transfer(half, "half");
    swapped.Transfer(wide, "wide");
    swapped.Transfer(single, "single");
    swapped.Transfer(byte, "byte");
    swapped.GetCachedReader().Close();
    EXPECT_EQ(half, 0x1234);
    EXPECT_EQ(wide, 0x0102030405060708ULL);
    // The swapped bits are 0x3F800000, which is 1.0 as an IEEE single. Reversing the value has to
    // work on its bits, not by numeric conversion.
    EXPECT_EQ(single, 1.0f);
    EXPECT_EQ(byte, 0xC5);

    // The contrast case: the plain reader gets the low byte first and must leave the order alone.
    const dynamic_array<uint8_t> one = ToArray(Bytes({1, 0, 0, 0}));
    int32_t value = 0;
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(one, value));
    EXPECT_EQ(value, 1);
}

TEST(SwappedBinaryStreamReader, LengthsAndCountsAreSwappedToo)
{
    // A big-endian string array holding "a" and "bc".
    const dynamic_array<uint8_t> bytes =
        ToArray(Bytes({0, 0, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 2, 'b', 'c', 0, 0}));
    // The count 00 00 00 02 has to become 2. Taken unswapped on a little-endian machine it would
    // be 0x02000000, far more strings than 20 bytes can hold. Characters are single bytes and keep
    // their order.
    dynamic_array<EngineString> strings(kMemSerialization);
    EXPECT_TRUE(ReadFromBytes<SwappedBinaryStreamReader>(bytes, strings, kTransferSwapEndian));
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0], "a");
    EXPECT_EQ(strings[1], "bc");
}

// A count or length read from a file is checked against the data left before
// anything is sized from it: the stream is reported corrupted once, the field
// reads as empty, nothing large is allocated and later reads yield zeros.
TEST(BinaryStreamReader, HostileCountsInAShortStreamAllocateNothing)
{
    // Pairs a count with the reader of one field kind. The returned storage lets the loop check
    // that the count did not size an allocation, even though the field itself ends up empty.
    struct Case
    {
        const char* m_Field;
        int32_t m_Count;
        std::function<size_t(BinaryStreamReader&)> m_Read; // answers the field's storage
    };
    const auto readString = [](BinaryStreamReader& reader)
    {
        // Begins non-empty, so the check below shows that a rejected length clears the old text.
        EngineString text = "x";
        reader.Transfer(text, "text");
        EXPECT_TRUE(text.empty());
        return text.capacity();
    };
    const auto readInts = [](BinaryStreamReader& reader)
    {
        dynamic_array<int32_t> values(kMemSerialization);
        reader.Transfer(values, "values");
        EXPECT_TRUE(values.empty());
        return values.capacity();
    };
    const auto readStrings = [](BinaryStreamReader& reader)
    {
        dynamic_array<EngineString> values(kMemSerialization);
        reader.Transfer(values, "values");
        EXPECT_TRUE(values.empty());
        return values.capacity();
    };
    const auto readMap = [](BinaryStreamReader& reader)
    {
        // The starting entry has to disappear too. A map has no capacity to report, so its size
        // stands for its storage.
        std::map<int32_t, int32_t> values{{1, 1}};
        reader.Transfer(values, "values");
        EXPECT_TRUE(values.empty());
        return values.size();
    };
    const auto readTypeless = [](BinaryStreamReader& reader)
    {
        Blob blob;
        reader.Transfer(blob, "blob");
        EXPECT_TRUE(blob.m_Bytes.empty());
        return blob.m_Bytes.capacity();
    };
    // Covers huge counts, negative ones, and counts just past the 12 bytes left. Four strings fail
    // because each needs at least its 4-byte length, 16 in all, and 13 typeless bytes are one too
    // many.
    const Case cases[] = {
        {"string", 0x7FFFFFFF, readString},     {"string", -1, readString},
        {"int array", 0x7FFFFFFF, readInts},    {"int array", -5, readInts},
        {"int array", 4, readInts},             // 16 bytes wanted, 12 left
        {"string array", 0x7FFFFFFF, readStrings}, {"string array", 4, readStrings},
        {"map", 0x7FFFFFFF, readMap},           {"map", INT32_MIN, readMap},
        {"typeless data", 0x7FFFFFFF, readTypeless}, {"typeless data", 13, readTypeless},
    };
    for (const Case& testCase : cases)
    {
        // The count overwrites the first 4 of 16 bytes and leaves 12 of filler. The filler is
        // non-zero, so a later read that yields 0 can't have come from the data.
        std::vector<uint8_t> stream(16, 0x5A);
        std::memcpy(stream.data(), &testCase.m_Count, 4);
        const dynamic_array<uint8_t> bytes = ToArray(stream);
        MemoryCacheReader provider(bytes);
        BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
        reader.GetCachedReader().Open(&provider, 0, bytes.size());
        LogCapture log;

        const size_t storage = testCase.m_Read(reader);
        EXPECT_LE(storage, 16u) << testCase.m_Field << " " << testCase.m_Count;
        EXPECT_TRUE(reader.GetCachedReader().HasError()) << testCase.m_Field << " " << testCase.m_Count;
        int32_t after = -1;
        // Reads on after the failure: the error has to persist, giving 0 rather than filler.
        reader.Transfer(after, "after");
        EXPECT_EQ(after, 0) << testCase.m_Field << " " << testCase.m_Count;
        // Collected after the second read, so a single entry also proves that reading on after the
        // error logs nothing more.
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        ASSERT_EQ(entries.size(), 1u) << testCase.m_Field << " " << testCase.m_Count;
        EXPECT_EQ(entries[0].m_Message,
                  "The file 'MemoryStream' is corrupted! Remove it and launch nuvra again!\n[Position out of bounds!]");
        EXPECT_EQ(entries[0].m_Mode, 0x8011u);
        reader.GetCachedReader().Close();
    }
}

// The accepted side of the limit: 3 × 4 = 12 bytes wanted and 12 left, where a count of 4 is
// refused in the test above.
TEST(BinaryStreamReader, CountThatFitsExactlyIsRead)
{
    // Three ints after the count: exactly the bytes left.
    const dynamic_array<uint8_t> bytes = ToArray(Bytes({3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    // Built with a label other than the reader's, so the label check at the end can tell whether
    // it changed.
    dynamic_array<int32_t> values(kMemGeometry);
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(bytes, values));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2], 3);
    // An array without storage took the reader's label.
    EXPECT_EQ(values.get_label(), kMemSerialization);
}
} // namespace
} // namespace Nuvra
