// Script field transfer of data from the other byte order: values reversed
// by width, packed colours kept in file order, alignment as the plain reader,
// counts checked before anything is sized.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Tests/Runtime/Scripting/ScriptFieldTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests::FieldTests
{
namespace
{
using Bytes = std::vector<uint8_t>;

// Runs one whole read into a script instance: the bytes are copied to a buffer, Reader is opened
// over all of them, and the fields of the instance's own class are filled in. The result reflects
// the stream's error flag alone, so true says nothing about the values; callers still have to
// check the fields.
template <class Reader> bool ReadWith(const Bytes& bytes, ScriptingObjectPtr instance)
{
    dynamic_array<uint8_t> data(kMemSerialization);
    data.assign(bytes.begin(), bytes.end());
    MemoryCacheReader provider(data);
    Reader reader(kTransferNoFlags);
    reader.GetCachedReader().Open(&provider, 0, data.size());
    TransferScriptFields(reader, instance, ScriptingObjectClass(instance), nullptr);
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// Stream bytes in either byte order, built field by field.
class Stream
{
public:
    explicit Stream(bool bigEndian) : m_BigEndian(bigEndian) {}
    template <class T> Stream& Put(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // Takes the bytes from the end for big-endian output: int32_t 258 lies in memory as 02 01
        // 00 00 and goes out as 00 00 01 02. This relies on a little-endian host, since the other
        // branch copies memory order as it stands.
        for (size_t i = 0; i < sizeof(T); ++i)
            m_Bytes.push_back(bytes[m_BigEndian ? sizeof(T) - 1 - i : i]);
        return *this;
    }
    // Bytes go in as given whatever the byte order, which suits data with no width to reverse,
    // such as packed colours and text.
    Stream& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    Stream& Align()
    {
        // Padding is counted from the start of the stream and adds at most three zeros: 30 bytes
        // become 32, and 32 stay 32.
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    Bytes Get() const { return m_Bytes; }

private:
    bool m_BigEndian;
    Bytes m_Bytes;
};

// The SwappedFields layout with the given values, in either byte order.
Bytes SwappedFieldsBytes(bool bigEndian, int32_t count = 3)
{
    Stream stream(bigEndian);
    // -70000 needs more than 16 bits and -(2^40) more than 32, so a value cut short or swapped by
    // the wrong width can't come out right.
    stream.Put(int32_t(-70000)).Put(1.5f).Put(int64_t(-(int64_t(1) << 40)));
    stream.Raw({0x10, 0x20, 0x30, 0x40});
    // Three shorts follow whatever count says, so a caller can pass a count that the data doesn't
    // back. The count is at byte 20, the shorts fill 24 to 29 and Align adds two zeros, so the
    // vector starts at 32.
    stream.Put(count).Put(int16_t(-2)).Put(int16_t(300)).Put(int16_t(7)).Align();
    stream.Put(0.25f).Put(-8.0f).Put(1e6f);
    stream.Put(int32_t(3)).Raw({'a', 'b', 'c'}).Align();
    stream.Put(int32_t(99));
    return stream.Get();
}

class ScriptFieldSwappedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RefreshEngineClassCache(); }
};

// Both readers get the same values, each in its own byte order, and one set of expectations judges
// both.
TEST_F(ScriptFieldSwappedTest, BigEndianValuesReadAsTheLittleEndianOnesDo)
{
    SwappedFields* plain = Vorpex::New<SwappedFields>();
    ASSERT_TRUE(ReadWith<BinaryStreamReader>(SwappedFieldsBytes(false), plain));
    SwappedFields* swapped = Vorpex::New<SwappedFields>();
    ASSERT_TRUE(ReadWith<SwappedBinaryStreamReader>(SwappedFieldsBytes(true), swapped));

    for (SwappedFields* read : {plain, swapped})
    {
        EXPECT_EQ(read->m_Int, -70000);
        EXPECT_EQ(read->m_Float, 1.5f);
        EXPECT_EQ(read->m_Long, -(int64_t(1) << 40));
        // A packed colour is four bytes in file order for both readers.
        EXPECT_EQ(read->m_Color32.r, 0x10);
        EXPECT_EQ(read->m_Color32.g, 0x20);
        EXPECT_EQ(read->m_Color32.b, 0x30);
        EXPECT_EQ(read->m_Color32.a, 0x40);
        ASSERT_NE(read->m_Shorts, nullptr);
        ASSERT_EQ(read->m_Shorts->GetLength(), 3);
        EXPECT_EQ((*read->m_Shorts)[0], -2);
        EXPECT_EQ((*read->m_Shorts)[1], 300);
        EXPECT_EQ((*read->m_Shorts)[2], 7);
        // The vector after the aligned short array lands member by member.
        EXPECT_EQ(read->m_Vector.x, 0.25f);
        EXPECT_EQ(read->m_Vector.y, -8.0f);
        EXPECT_EQ(read->m_Vector.z, 1e6f);
        EXPECT_EQ(std::string(ScriptingStringToUtf8(read->m_Text).c_str()), "abc");
        EXPECT_EQ(read->m_After, 99);
    }
}

TEST_F(ScriptFieldSwappedTest, SingleValuesFromTheirBigEndianBytes)
{
    // 00 00 01 02 is 258 as an int and the float with that bit pattern.
    Bytes bytes = SwappedFieldsBytes(true);
    // Overwrites the first 16 bytes in place and leaves the rest as valid big-endian data, so the
    // read as a whole still succeeds. Offsets 0, 4 and 8 are those of m_Int, m_Float and m_Long.
    const uint8_t word[4] = {0x00, 0x00, 0x01, 0x02};
    std::memcpy(bytes.data(), word, 4);
    std::memcpy(bytes.data() + 4, word, 4);
    // The eight bytes have to be reversed as one unit. Swapped as two four-byte halves they would
    // give 5 << 32 instead of 5.
    const uint8_t five[8] = {0, 0, 0, 0, 0, 0, 0, 5};
    std::memcpy(bytes.data() + 8, five, 8);
    SwappedFields* read = Vorpex::New<SwappedFields>();
    ASSERT_TRUE(ReadWith<SwappedBinaryStreamReader>(bytes, read));
    EXPECT_EQ(read->m_Int, 258);
    // Compares bits through an integer, because the pattern 0x102 is a tiny denormal and not the
    // number 258.0f.
    uint32_t floatBits = 0;
    std::memcpy(&floatBits, &read->m_Float, 4);
    EXPECT_EQ(floatBits, 258u);
    EXPECT_EQ(read->m_Long, 5);
}

// Each bad count stands before the same 32 remaining bytes. A count of 1000 would need 2000 bytes
// of shorts, far past the end of the 56-byte stream.
TEST_F(ScriptFieldSwappedTest, CountsBeyondTheDataReadAsEmptyAndReportTheStream)
{
    struct Case
    {
        const char* m_What;
        int32_t m_Count;
    };
    // 0x00000100 read unswapped would be 65536; 0x7FFFFFF0 cannot fit; -5 is negative.
    const Case cases[] = {{"huge", 0x7FFFFFF0}, {"negative", -5}, {"one more than the data", 1000}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_What);
        LogCapture log;
        SwappedFields* read = Vorpex::New<SwappedFields>();
        // The field starts with two elements, so a length of 0 afterwards shows that the read
        // replaced the old array and didn't just leave it.
        read->m_Shorts = Vorpex::NewArray<int16_t>(2);
        EXPECT_FALSE(ReadWith<SwappedBinaryStreamReader>(SwappedFieldsBytes(true, test.m_Count), read));
        ASSERT_NE(read->m_Shorts, nullptr);
        EXPECT_EQ(read->m_Shorts->GetLength(), 0);
        bool reported = false;
        for (const LogCapture::Entry& entry : log.Entries())
            reported = reported || entry.m_Message.find("is corrupted!") != std::string::npos;
        EXPECT_TRUE(reported);
    }
}
} // namespace
// Elements without fields take no bytes, so a count can't be judged against the bytes that are
// left: here ten elements stand before four remaining bytes and the read must still succeed.
TEST_F(ScriptFieldSwappedTest, AnArrayOfAClassWithoutFieldsIsItsCountInEitherByteOrder)
{
    NoFieldsHolder* stored = Vorpex::New<NoFieldsHolder>();
    stored->m_Parts = Vorpex::NewArray<EmptyPart*>(10); // more elements than bytes after the count
    stored->m_After = 77;
    dynamic_array<uint8_t> written(kMemSerialization);
    {
        MemoryCacheWriter provider(written);
        BinaryStreamWriter writer(kTransferNoFlags);
        writer.GetCachedWriter().Open(&provider);
        TransferScriptFields(writer, stored, ScriptingObjectClass(stored), nullptr);
        writer.GetCachedWriter().Finish();
    }
    ASSERT_EQ(Bytes(written.begin(), written.end()), Stream(false).Put(int32_t(10)).Put(int32_t(77)).Get());

    struct Case
    {
        const char* m_Name;
        Bytes m_Bytes;
        bool (*m_Read)(const Bytes&, ScriptingObjectPtr);
    };
    const Case cases[] = {
        {"plain", Bytes(written.begin(), written.end()), &ReadWith<BinaryStreamReader>},
        {"swapped", Stream(true).Put(int32_t(10)).Put(int32_t(77)).Get(), &ReadWith<SwappedBinaryStreamReader>},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        LogCapture log;
        NoFieldsHolder* read = Vorpex::New<NoFieldsHolder>();
        EXPECT_TRUE(c.m_Read(c.m_Bytes, read));
        ASSERT_NE(read->m_Parts, nullptr);
        EXPECT_EQ(read->m_Parts->GetLength(), 10);
        // The elements are real objects even though no byte describes them; the last index shows
        // that the end of the array was filled too.
        EXPECT_NE((*read->m_Parts)[9], nullptr);
        EXPECT_EQ(read->m_After, 77) << "the field after the array reads from its own bytes";
        EXPECT_TRUE(log.Entries().empty());
    }

    // Such a count still has a bound: past it the stream is corrupted.
    LogCapture log;
    NoFieldsHolder* read = Vorpex::New<NoFieldsHolder>();
    EXPECT_FALSE(ReadWith<BinaryStreamReader>(Stream(false).Put(int32_t(0x7FFFFFFF)).Put(int32_t(77)).Get(), read));
    EXPECT_TRUE(read->m_Parts == nullptr || read->m_Parts->GetLength() == 0);
    EXPECT_FALSE(log.Entries().empty());
}
} // namespace Nuvra::ScriptingTests::FieldTests
