/*
 * Writes three sample records to a byte stream and reads them back with the plain and the
 * byte-swapping reader, neither of which consults a type tree. The same Transfer templates drive
 * writer, swapper and readers, so the tests fail when one backend walks the fields differently
 * from another. The last test cuts the stream short and checks how the reader stops.
 */
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/EveryKindRecord.h"
#include "Tests/Runtime/Serialize/InPlaceByteSwapper.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra
{
// The type-tree backends must take every kind of field; they are
// instantiated here so that a kind they cannot take fails the build.
template void EveryKindRecord::Transfer(TypeTreeGenerator&);
template void EveryKindRecord::Transfer(TypeTreeGuidedReader&);
// The record holds no references, so this checks that the remapper can pass over plain fields, the
// pair and the map included.
template void EveryKindRecord::Transfer(ReferenceRemapper&);

namespace
{
struct RecordList
{
    static constexpr const char* kTypeName = "RecordList";
    dynamic_array<EveryKindRecord> m_Records{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Records, "m_Records");
    }
};

RecordList MakeRecords()
{
    RecordList list;
    // Different seeds make the records differ, so elements read in the wrong order show up.
    for (int seed = 0; seed < 3; ++seed)
        list.m_Records.push_back(EveryKindRecord::MakeSample(seed));
    return list;
}

TEST(EveryKindRoundTrip, WriteThenReadGivesAnEqualRecord)
{
    RecordList original = MakeRecords();
    const dynamic_array<uint8_t> bytes = WriteToBytes(original);
    RecordList copy;
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(bytes, copy));
    ASSERT_EQ(copy.m_Records.size(), original.m_Records.size());
    for (size_t i = 0; i < copy.m_Records.size(); ++i)
        EXPECT_TRUE(copy.m_Records[i] == original.m_Records[i]) << i;

    // Reading into a record that already holds other data replaces it.
    RecordList reused = MakeRecords();
    // The reused list starts with the same values as the original, so without these two changes a
    // read that did nothing would pass. The extra key must disappear, and the emptied array must
    // grow back to four elements.
    reused.m_Records[0].m_Names[99] = "stale";
    reused.m_Records[1].m_Ints.clear();
    EXPECT_TRUE(ReadFromBytes<BinaryStreamReader>(bytes, reused));
    for (size_t i = 0; i < reused.m_Records.size(); ++i)
        EXPECT_TRUE(reused.m_Records[i] == original.m_Records[i]) << i;
}

TEST(EveryKindRoundTrip, WriteThenByteSwapThenSwappedReadGivesAnEqualRecord)
{
    RecordList original = MakeRecords();
    dynamic_array<uint8_t> bytes = WriteToBytes(original);
    const dynamic_array<uint8_t> littleEndian = bytes;
    InPlaceByteSwapper swapper(bytes);
    swapper.Transfer(original, "Base");
    // Ending exactly at the last byte shows that the swapper walked the same layout as the writer;
    // the next check shows that it changed something.
    ASSERT_EQ(swapper.Position(), bytes.size());
    ASSERT_NE(ToVector(bytes), ToVector(littleEndian));

    RecordList copy;
    EXPECT_TRUE(ReadFromBytes<SwappedBinaryStreamReader>(bytes, copy, kTransferSwapEndian));
    ASSERT_EQ(copy.m_Records.size(), original.m_Records.size());
    for (size_t i = 0; i < copy.m_Records.size(); ++i)
        EXPECT_TRUE(copy.m_Records[i] == original.m_Records[i]) << i;
}

TEST(EveryKindRoundTrip, ReaderStopsAtTheEndOfATruncatedRecord)
{
    RecordList original = MakeRecords();
    dynamic_array<uint8_t> bytes = WriteToBytes(original);
    const uint64_t writtenSize = bytes.size();
    // The stream lost its last 30 bytes, but the range still claims them
    // (as an object table would): the read reports it once and stays in bounds.
    bytes.resize(writtenSize - 30);
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    // The range is opened with the full written size, so the reader runs out of provider data
    // before it reaches the end of its range.
    reader.GetCachedReader().Open(&provider, 0, writtenSize);
    RecordList copy;
    LogCapture log;
    reader.Transfer(copy, "Base");
    reader.GetCachedReader().Close();

    EXPECT_TRUE(reader.GetCachedReader().HasError());
    ASSERT_EQ(TestLogEntries(log).size(), 1u);
    EXPECT_EQ(TestLogEntries(log)[0].m_Message, CorruptedMessage("MemoryStream"));
    // The element count stands ahead of the records and survives the cut, so the list still gets
    // its three elements; only the tail of the last one is lost.
    ASSERT_EQ(copy.m_Records.size(), 3u);
    EXPECT_TRUE(copy.m_Records[0] == original.m_Records[0]);
    EXPECT_TRUE(copy.m_Records[2].m_StreamData.path.empty());
}
} // namespace
} // namespace Nuvra
