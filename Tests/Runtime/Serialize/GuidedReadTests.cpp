/*
 * Checks reads guided by a stored type tree: StoreWithTree turns a value into bytes plus a tree
 * describing them, and the reader matches the tree's nodes with the fields the current struct asks
 * for. Pairs of structs share one kTypeName, so that just their fields differ in order, name, type
 * or number. Where a test needs its own provider, rename table or read plan, it drives the reader
 * by hand: Open, BeginTransfer, the struct's Transfer, EndTransfer. Other tests damage the bytes
 * or the tree and check that reading stops with an error or that links still agree. The fixture
 * refills the shared converter table for each test.
 */
#include "Runtime/Serialize/FieldConverters.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Tests/Runtime/Serialize/EveryKindRecord.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
class GuidedRead : public ::testing::Test
{
protected:
    void SetUp() override { RegisterFieldConverters(); }
    // Keeps converters from carrying over into other tests. One test below empties the table
    // itself, so this also runs on a table that is already empty.
    void TearDown() override { ClearFieldConverters(); }
};

// ---------------------------------------------------------------------------
// Every kind of field in the current layout

struct RecordList
{
    static constexpr const char* kTypeName = "RecordList";
    dynamic_array<EveryKindRecord> m_Records{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Records, "m_Records");
    }
};

TEST_F(GuidedRead, EveryKindOfFieldReadsBackInBothByteOrders)
{
    RecordList original;
    for (int seed = 0; seed < 3; ++seed)
        original.m_Records.push_back(EveryKindRecord::MakeSample(seed));
    for (bool swap : {false, true})
    {
        // The swap argument here and the flag given to the read belong together: the first stores
        // the bytes in the other order, the second tells the reader to turn them back.
        const StoredData stored = StoreWithTree(original, "RecordList", swap);
        RecordList copy;
        LogCapture log;
        EXPECT_TRUE(ReadGuided(stored, copy, "RecordList", swap ? kTransferSwapEndian : kTransferNoFlags)) << swap;
        EXPECT_TRUE(TestLogEntries(log).empty());
        ASSERT_EQ(copy.m_Records.size(), original.m_Records.size()) << swap;
        for (size_t i = 0; i < copy.m_Records.size(); ++i)
            EXPECT_TRUE(copy.m_Records[i] == original.m_Records[i]) << swap << " " << i;
    }
}

// ---------------------------------------------------------------------------
// Finding fields

struct StoredBA
{
    static constexpr const char* kTypeName = "Sample";
    // Standing first with a variable size, the string forces the reader to take its length from
    // the data before it can reach "a".
    EngineString m_B = "variable size";
    int32_t m_A = 41;
    // The current struct never asks for this, so its value must not turn up anywhere.
    int32_t m_Removed = 7;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_B, "b");
        transfer.Transfer(m_A, "a");
        transfer.Transfer(m_Removed, "removed");
    }
};

struct CurrentAB
{
    static constexpr const char* kTypeName = "Sample";
    int32_t m_A = 0;
    EngineString m_B;
    // A default other than zero tells a field that kept its value from one that was cleared.
    float m_Added = 2.5f;
    // The three flags start as the opposite of what the test expects, so a query that was never
    // made fails the test as well.
    bool m_FoundA = false;
    bool m_FoundB = false;
    bool m_FoundAdded = true;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_A, "a");
        // The tree generator and the writer run this same template; the branch is discarded for
        // backends that are not guided readers, so they need no LastFieldWasRead. The query speaks
        // of the latest field, so it has to follow its own Transfer directly.
        if constexpr (TransferFunction::kIsGuidedReader)
            m_FoundA = transfer.LastFieldWasRead();
        transfer.Transfer(m_B, "b");
        if constexpr (TransferFunction::kIsGuidedReader)
            m_FoundB = transfer.LastFieldWasRead();
        transfer.Transfer(m_Added, "added");
        if constexpr (TransferFunction::kIsGuidedReader)
            m_FoundAdded = transfer.LastFieldWasRead();
    }
};

TEST_F(GuidedRead, FieldsInAnotherOrderAreFoundAddedOnesKeepTheirValuesRemovedOnesAreSkipped)
{
    StoredBA old;
    for (bool swap : {false, true})
    {
        const StoredData stored = StoreWithTree(old, "Sample", swap);
        CurrentAB current;
        // "a" is found after skipping the variable-size "b"; "b" then only on
        // the rescan from the first field.
        EXPECT_TRUE(ReadGuided(stored, current, "Sample", swap ? kTransferSwapEndian : kTransferNoFlags));
        EXPECT_EQ(current.m_A, 41);
        EXPECT_EQ(current.m_B, "variable size");
        EXPECT_EQ(current.m_Added, 2.5f);
        EXPECT_TRUE(current.m_FoundA);
        EXPECT_TRUE(current.m_FoundB);
        EXPECT_FALSE(current.m_FoundAdded);
    }
}

TEST_F(GuidedRead, ARootOfAnotherNameIsReportedAndReadAnyway)
{
    StoredBA old;
    const StoredData stored = StoreWithTree(old, "Sample");
    CurrentAB current;
    LogCapture log;
    EXPECT_TRUE(ReadGuided(stored, current, "Sample", kTransferNoFlags, "Renamed"));
    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    // The message is compared as a whole, so rewording it in the reader breaks this test. The read
    // still returns true, because a root of another name is reported without setting the error
    // flag.
    EXPECT_EQ(entries[0].m_Message, "name != m_OldBaseType.Name ()");
    EXPECT_EQ(entries[0].m_Mode & 0x1u, 0x1u);
    EXPECT_EQ(current.m_A, 41);
}

struct OldLayout
{
    static constexpr const char* kTypeName = "Widget";
    int32_t m_Old = 99;
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Old, "m_Old"); }
};

struct NewLayout
{
    static constexpr const char* kTypeName = "Widget";
    int32_t m_New = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_New, "m_New"); }
};

TEST_F(GuidedRead, ARenameOfTheReadersOwnTableAppliesUnderItsTypeNameOnly)
{
    OldLayout old;
    const StoredData stored = StoreWithTree(old, "Widget");
    FieldRenameTable renames;
    renames.Add("Widget", "m_Old", "m_New");
    // Maps the same current name for another type, from an old name that the data does not hold.
    renames.Add("Gadget", "m_Other", "m_New");

    struct Case
    {
        // The type name given to BeginTransfer. It selects which renames apply, while the stored
        // tree says "Widget" in each case.
        const char* m_RootType;
        const FieldRenameTable* m_Renames;
        int32_t m_Expected;
    };
    // Asked as "Widget", "m_New" leads to the stored "m_Old" and gives 99. Asked as "Gadget", it
    // leads to "m_Other", which is not stored, so the default 0 stays.
    const Case cases[] = {
        {"Widget", &renames, 99}, // found under its old name
        {"Gadget", &renames, 0},  // the rename belongs to another type
        {"Widget", nullptr, 0},   // no table: absent
    };
    for (const Case& c : cases)
    {
        MemoryCacheReader provider(stored.m_Bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0,
                                    stored.m_Bytes.size());
        // Set before any field is asked for. The reader gets a pointer, so the table is declared
        // outside the loop and outlives each reader.
        reader.SetRenameTable(c.m_Renames);
        reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
        NewLayout current;
        // Accepting any stored type lets the "Gadget" case begin on a node stored as "Widget";
        // otherwise the case would depend on the root's type and not on the rename. EndTransfer
        // below closes what this opens.
        ASSERT_EQ(reader.BeginTransfer("Base", c.m_RootType, nullptr, TypeTreeGuidedReader::kAcceptAnyStoredType),
                  TypeTreeGuidedReader::kFieldMatches);
        current.Transfer(reader);
        reader.EndTransfer();
        EXPECT_EQ(current.m_New, c.m_Expected) << c.m_RootType;
    }
}

// ---------------------------------------------------------------------------
// Converters

template <class T> struct Single
{
    static constexpr const char* kTypeName = "Single";
    // The type name and field name are the same for each T, so the field's stored type is the one
    // thing that changes between two instances.
    T m_Value{};
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Value, "m_Value"); }
};

// A value stored with type Stored, read into a field of type Current
// (initially `initial`), in the given byte order.
template <class Stored, class Current> Current Convert(Stored value, bool swap = false, Current initial = Current{})
{
    Single<Stored> old;
    old.m_Value = value;
    const StoredData stored = StoreWithTree(old, "Single", swap);
    Single<Current> current;
    // When no converter exists the field is left alone, and the initial value comes back as the
    // result.
    current.m_Value = initial;
    // This holds for pairs without a converter too: such a field counts as absent, not as damaged
    // data.
    EXPECT_TRUE(ReadGuided(stored, current, "Single", swap ? kTransferSwapEndian : kTransferNoFlags));
    return current.m_Value;
}

TEST_F(GuidedRead, TheConverterTableHoldsSeventyFiveEntries)
{
    // The sum is 8 stored integer types times 9 targets, which makes 72, plus float to double,
    // double to float and int to float. Pairs of equal types, such as int to int, are among the
    // 72.
    EXPECT_EQ(GetFieldConverterCount(), 75u);
    // SInt64 is missing here but present among the targets: it can be converted to, not from.
    const char* integers[] = {"UInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool"};
    const char* targets[] = {"UInt64", "SInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool"};
    for (const char* stored : integers)
    {
        for (const char* target : targets)
            EXPECT_NE(FindFieldConverter(stored, target), nullptr) << stored << " -> " << target;
    }
    EXPECT_NE(FindFieldConverter("float", "double"), nullptr);
    EXPECT_NE(FindFieldConverter("double", "float"), nullptr);
    EXPECT_NE(FindFieldConverter("int", "float"), nullptr);
    for (const char* target : targets)
        EXPECT_EQ(FindFieldConverter("SInt64", target), nullptr) << target;
    EXPECT_EQ(FindFieldConverter("float", "int"), nullptr);
    ClearFieldConverters();
    EXPECT_EQ(FindFieldConverter("float", "double"), nullptr);
}

TEST_F(GuidedRead, IntegersAreExtendedByTheirStoredTypeAndTruncatedToTheCurrentOne)
{
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap ? "other byte order" : "own byte order");
        // The bits stay and the sign is read anew: 200 - 256 = -56.
        EXPECT_EQ((Convert<uint8_t, int8_t>(200, swap)), -56);
        EXPECT_EQ((Convert<int8_t, int32_t>(-1, swap)), -1);
        // The stored type is signed, so -1 is extended with its sign and all 64 bits are set.
        EXPECT_EQ((Convert<int8_t, uint64_t>(-1, swap)), UINT64_MAX);
        EXPECT_EQ((Convert<int8_t, bool>(-1, swap)), true);
        // The field starts as true, so false can only come from the conversion.
        EXPECT_EQ((Convert<int32_t, bool>(0, swap, true)), false);
        EXPECT_EQ((Convert<uint16_t, int16_t>(0xFFFE, swap)), -2);
        // The same stored bits gave -2 as int16_t above. Here they are widened as unsigned, so the
        // value remains 65534.
        EXPECT_EQ((Convert<uint16_t, int32_t>(0xFFFE, swap)), 0xFFFE);
        // The sign is extended to 32 bits first, and the result is then taken as unsigned: 0xFFFE
        // becomes 0xFFFFFFFE.
        EXPECT_EQ((Convert<int16_t, uint32_t>(-2, swap)), 0xFFFFFFFEu);
        EXPECT_EQ((Convert<uint32_t, int64_t>(0xFFFFFFFFu, swap)), 0xFFFFFFFFLL);
        EXPECT_EQ((Convert<int32_t, int64_t>(-5, swap)), -5);
        // Truncation keeps the low end of the value, not the first stored byte, so 0x88 must come
        // out in both byte orders.
        EXPECT_EQ((Convert<uint64_t, uint8_t>(0x1122334455667788ULL, swap)), 0x88);
        EXPECT_EQ((Convert<uint64_t, uint16_t>(0x1122334455667788ULL, swap)), 0x7788);
        EXPECT_EQ((Convert<bool, int32_t>(true, swap)), 1);
        // Any value but zero becomes true. Copying the low bit would give false for 2.
        EXPECT_EQ((Convert<uint8_t, bool>(2, swap)), true);
        EXPECT_EQ((Convert<int32_t, float>(-7, swap)), -7.0f);
        EXPECT_EQ((Convert<float, double>(1.25f, swap)), 1.25);
        EXPECT_EQ((Convert<double, float>(-0.5, swap)), -0.5f);
        // No converter: the field keeps its value.
        EXPECT_EQ((Convert<int64_t, int32_t>(5, swap, 123)), 123);
        EXPECT_EQ((Convert<float, int32_t>(5.0f, swap, 123)), 123);
    }
}

// ---------------------------------------------------------------------------
// Arrays

// Counts the reads that go around the provider's blocks: only a read of
// many bytes at once takes that path.
class CountingProvider final : public CacheReaderBase
{
public:
    // The inner reader does the real work; the other overrides forward to it, so block size and
    // blocks are those of the plain memory provider and the counter is the only difference.
    explicit CountingProvider(const dynamic_array<uint8_t>& bytes) : m_Inner(bytes) {}
    bool ReadBypassingCache(void* destination, uint64_t position, uint64_t size) override
    {
        ++m_BypassReads;
        return m_Inner.ReadBypassingCache(destination, position, size);
    }
    ReadableBlock AcquireBlock(int32_t block) override { return m_Inner.AcquireBlock(block); }
    void ReleaseBlock(int32_t block) override { m_Inner.ReleaseBlock(block); }
    uint64_t BlockSize() const override { return m_Inner.BlockSize(); }
    const char* SourceName() const override { return m_Inner.SourceName(); }
    uint64_t TotalLength() const override { return m_Inner.TotalLength(); }
    // Counts calls, not bytes. Reads served from acquired blocks leave it at zero.
    int m_BypassReads = 0;

private:
    MemoryCacheReader m_Inner;
};

template <class Element> struct Elements
{
    static constexpr const char* kTypeName = "Elements";
    dynamic_array<Element> m_Values{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Values, "m_Values");
    }
};

TEST_F(GuidedRead, FixedSizeArraysAreReadAsOneBlock)
{
    constexpr int kCount = 1000;
    Elements<int32_t> ints;
    Elements<Vector3f> vectors;
    for (int i = 0; i < kCount; ++i)
    {
        // Values run from -3 to 999 * 7919 - 3 = 7911078, so they spread over several bytes and a
        // swap of the wrong width changes them.
        ints.m_Values.push_back(i * 7919 - 3);
        vectors.m_Values.push_back(Vector3f(float(i), -float(i), 0.5f));
    }
    for (bool swap : {false, true})
    {
        const uint32_t flags = swap ? kTransferSwapEndian : kTransferNoFlags;
        const StoredData stored = StoreWithTree(ints, "Elements", swap);
        // The read is driven by hand because the counting provider has to stand between the reader
        // and the bytes.
        CountingProvider provider(stored.m_Bytes);
        TypeTreeGuidedReader reader(flags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
        reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
        Elements<int32_t> intsRead;
        reader.BeginTransfer("Base", "Elements", nullptr, TypeTreeGuidedReader::kAcceptAnyStoredType);
        intsRead.Transfer(reader);
        reader.EndTransfer();
        // Closing at the stored size shows that the block read also moved the position past the
        // whole array.
        EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
        // 4,000 bytes over 256-byte blocks: whole blocks go around the cache.
        EXPECT_GT(provider.m_BypassReads, 0) << swap;
        ASSERT_EQ(intsRead.m_Values.size(), size_t(kCount));
        EXPECT_EQ(std::memcmp(intsRead.m_Values.data(), ints.m_Values.data(), kCount * 4), 0) << swap;

        Elements<Vector3f> vectorsRead;
        // A Vector3f is three floats, so in the other byte order each 4-byte part has to be
        // swapped by itself; reversing all 12 bytes would exchange x and z.
        EXPECT_TRUE(ReadGuided(StoreWithTree(vectors, "Elements", swap), vectorsRead, "Elements", flags));
        ASSERT_EQ(vectorsRead.m_Values.size(), size_t(kCount));
        EXPECT_EQ(std::memcmp(vectorsRead.m_Values.data(), vectors.m_Values.data(), kCount * 12), 0) << swap;
    }
}

TEST_F(GuidedRead, ElementsOfAnotherStoredTypeAreConvertedOneByOne)
{
    // The element type is stored as unsigned and read as signed: 200 becomes 200 - 256 = -56 and
    // 255 becomes -1.
    Elements<uint8_t> bytes;
    for (int value : {0, 1, 200, 255})
        bytes.m_Values.push_back(uint8_t(value));
    Elements<int8_t> read;
    EXPECT_TRUE(ReadGuided(StoreWithTree(bytes, "Elements"), read, "Elements"));
    ASSERT_EQ(read.m_Values.size(), 4u);
    EXPECT_EQ(read.m_Values[2], -56);
    EXPECT_EQ(read.m_Values[3], -1);
}

// ---------------------------------------------------------------------------
// Damaged data

struct ListThenInt
{
    // Two arrays stand before the integer, one with elements of variable size and one with
    // fixed-size elements, because skipping works differently for the two.
    static constexpr const char* kTypeName = "ListThenInt";
    dynamic_array<EngineString> m_Texts{kMemSerialization};
    dynamic_array<int32_t> m_Numbers{kMemSerialization};
    int32_t m_After = 5;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texts, "m_Texts");
        transfer.Transfer(m_Numbers, "m_Numbers");
        transfer.Transfer(m_After, "m_After");
    }
};

// Asks for the last field alone under the same type name, so the reader has to skip both arrays by
// the counts found in the data.
struct OnlyTheInt
{
    static constexpr const char* kTypeName = "ListThenInt";
    // Starts at -1, a value that is never stored, so an untouched field can be told from one that
    // was read.
    int32_t m_After = -1;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_After, "m_After");
    }
};

// A count read while skipping to a later field must not walk past the
// object's data, nor loop over billions of elements.
TEST_F(GuidedRead, ACountThatWouldSkipPastTheDataStopsWithTheErrorFlag)
{
    ListThenInt value;
    value.m_Texts.push_back("one");
    value.m_Texts.push_back("two");
    value.m_Numbers.push_back(3);
    const size_t textsCount = 0;
    // The texts take a 4-byte count and then 8 bytes each: a 4-byte length, three characters and
    // one byte of padding. That puts the second count at 4 + 16 = 20. Changing the texts above
    // means working this out again.
    const size_t numbersCount = 4 + (4 + 4) * 2;
    struct Case
    {
        const char* m_What;
        size_t m_Offset;
        int32_t m_Count;
    };
    // The sizes also tempt narrow arithmetic: 0x40000000 elements of 4 bytes are 2^32 bytes, which
    // is 0 in 32 bits, and INT32_MIN times 4 wraps to 0 as well. A skip computed that way would go
    // on as if the array were empty. A count of -1 taken as unsigned is 4294967295.
    const Case cases[] = {
        {"variable-size elements, huge count", textsCount, 0x7FFFFFFF},
        {"variable-size elements, negative count", textsCount, -1},
        {"fixed-size elements, huge count", numbersCount, 0x40000000},
        {"fixed-size elements, negative count", numbersCount, INT32_MIN},
    };
    for (const Case& c : cases)
    {
        // Stored anew for each case, since the next line damages the bytes in place and an earlier
        // damage must not remain.
        StoredData stored = StoreWithTree(value, "ListThenInt");
        std::memcpy(stored.m_Bytes.data() + c.m_Offset, &c.m_Count, 4);
        OnlyTheInt read;
        LogCapture log;
        EXPECT_FALSE(ReadGuided(stored, read, "ListThenInt")) << c.m_What;
        // The reader must give up on the field altogether and not fill it from wherever the bad
        // skip would have ended.
        EXPECT_EQ(read.m_After, -1) << c.m_What;
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        ASSERT_FALSE(entries.empty()) << c.m_What;
        EXPECT_EQ(entries[0].m_Message, CorruptedMessage("MemoryStream")) << c.m_What;
    }
    // Undamaged, the same read finds the field.
    OnlyTheInt read;
    // Shows that the failures above come from the counts and not from the layout or the offsets.
    EXPECT_TRUE(ReadGuided(StoreWithTree(value, "ListThenInt"), read, "ListThenInt"));
    EXPECT_EQ(read.m_After, 5);
}

// ---------------------------------------------------------------------------
// Read plans

// Every node's first child, next sibling and names as the tree's own walk
// finds them: for a generated tree of every kind of field, and for a damaged
// one whose depths jump and fall back.
TEST_F(GuidedRead, TheReadPlanLinksTheNodesAsTheTreeDoes)
{
    RecordList records;
    records.m_Records.push_back(EveryKindRecord::MakeSample(1));
    TypeTree generated = GenerateTree(records, "RecordList");
    TypeTree damaged = GenerateTree(records, "RecordList");
    // The pattern jumps from 1 to 3 and from 2 to 7, leaving levels out, and falls back to 0 in
    // the middle, where a second node of root depth appears.
    const uint8_t depths[] = {0, 1, 3, 2, 7, 1, 0, 2, 2, 5};
    // Only depths are overwritten; names and types stay, so the name checks below hold for the
    // damaged tree as well.
    for (uint32_t i = 0; i < damaged.GetNodeCount(); ++i)
        damaged.GetNode(i).m_Depth = depths[i % std::size(depths)];
    for (const TypeTree* tree : {&generated, &damaged})
    {
        const TypeTreeReadPlan plan(*tree, kMemSerialization);
        // With more than twenty nodes, the ten depths are run through at least twice, including
        // the step from 5 back to 0.
        ASSERT_GT(tree->GetNodeCount(), 20u);
        for (uint32_t i = 0; i < tree->GetNodeCount(); ++i)
        {
            SCOPED_TRACE(testing::Message() << (tree == &damaged ? "damaged" : "generated") << " node " << i);
            const TypeTreeIterator node(tree, i);
            const TypeTreeIterator child = node.FirstChild();
            const TypeTreeIterator sibling = node.NextSibling();
            // The plan stores node indices and uses -1 where the tree's walk gives a null
            // iterator, so both forms are brought to one number before comparing.
            EXPECT_EQ(plan.GetNode(i).m_FirstChild, child.IsNull() ? -1 : int32_t(child.GetIndex()));
            EXPECT_EQ(plan.GetNode(i).m_NextSibling, sibling.IsNull() ? -1 : int32_t(sibling.GetIndex()));
            EXPECT_STREQ(plan.GetNode(i).m_Name, node.GetFieldName());
            EXPECT_STREQ(plan.GetNode(i).m_TypeName, node.GetTypeName());
        }
    }
}

struct ThreeInts
{
    static constexpr const char* kTypeName = "ThreeInts";
    int32_t m_A = 1, m_B = 2, m_C = 3;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_A, "a");
        transfer.Transfer(m_B, "b");
        transfer.Transfer(m_C, "c");
    }
};

// Asks for the fields in an order of its own, some twice.
struct AskedInOrder
{
    static constexpr const char* kTypeName = "ThreeInts";
    // Holds plain pointers, so the names have to outlive the read; the tests use literals.
    std::vector<const char*> m_Order;
    std::vector<int32_t> m_Values;
    std::vector<bool> m_Read;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        for (const char* name : m_Order)
        {
            // Set to -1 anew for each name, so a field that is not found is recorded as -1 and not
            // as the value before it.
            int32_t value = -1;
            transfer.Transfer(value, name);
            m_Values.push_back(value);
            // This call has no compile-time guard, so the struct works only with a backend that
            // offers LastFieldWasRead; the data is therefore stored from ThreeInts.
            m_Read.push_back(transfer.LastFieldWasRead());
        }
    }
};

// After a fixed-size field the search goes on from the field stored next;
// one asked for again, or one stored before, is still found, and data that
// ends inside a field still stops the read with the error flag.
TEST_F(GuidedRead, FieldsAskedAgainOrOutOfOrderAfterAFixedSizeOneAreFound)
{
    ThreeInts stored;
    // Values other than the defaults 1, 2 and 3 show that the results come from the stored data.
    stored.m_A = 10;
    stored.m_B = 20;
    stored.m_C = 30;
    struct Case
    {
        std::vector<const char*> order;
        std::vector<int32_t> values;
    };
    // In the second case the next stored field is "b" when "a" is asked for again, so the search
    // has to start over from the first field. In the third it has run past the last one. In the
    // fifth a name that does not exist must not spoil the search for "b".
    const Case cases[] = {
        {{"a", "b", "c"}, {10, 20, 30}},
        {{"a", "a", "b", "b", "c"}, {10, 10, 20, 20, 30}},
        {{"c", "a", "b"}, {30, 10, 20}},
        {{"b", "c", "a", "c"}, {20, 30, 10, 30}},
        {{"a", "gone", "b"}, {10, -1, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.order.begin(), c.order.end())));
        AskedInOrder read;
        read.m_Order = c.order;
        EXPECT_TRUE(ReadGuided(StoreWithTree(stored, "ThreeInts"), read, "ThreeInts"));
        EXPECT_EQ(read.m_Values, c.values);
    }

    // The data ends halfway through "b": "a" reads, the rest does not.
    StoredData truncated = StoreWithTree(stored, "ThreeInts");
    // The integers start at 0, 4 and 8, so six bytes hold all of "a", two bytes of "b" and nothing
    // of "c".
    truncated.m_Bytes.resize(6);
    AskedInOrder read;
    read.m_Order = {"a", "b", "c"};
    LogCapture log;
    EXPECT_FALSE(ReadGuided(truncated, read, "ThreeInts"));
    ASSERT_EQ(read.m_Values.size(), 3u);
    EXPECT_EQ(read.m_Values[0], 10);
    // What a half-read field holds is left open; it must merely not pass for the stored 20.
    EXPECT_NE(read.m_Values[1], 20);
    EXPECT_EQ(read.m_Values[2], -1);
    // Once the data has run out, a later field must count as not read, even though the tree still
    // lists it.
    EXPECT_FALSE(read.m_Read[2]);
    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].m_Message, CorruptedMessage("MemoryStream"));
}

// Each level holds the next smaller one ahead of its own value, so the innermost value is stored
// first and the outermost last. Names and type names are equal at each depth, so a value taken
// from the wrong level can be noticed only by its number.
template <int Depth> struct Nested
{
    static constexpr const char* kTypeName = "Nested";
    Nested<Depth - 1> m_Inner;
    int32_t m_Value = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Inner, "inner");
        transfer.Transfer(m_Value, "value");
    }
};
// Ends the recursion. Without this specialization Nested<0> would ask for Nested<-1>, and so on
// without end.
template <> struct Nested<0>
{
    static constexpr const char* kTypeName = "Nested";
    int32_t m_Value = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Value, "value");
    }
};

// A plan made for another tree is not used, and trees nested deeper than the
// reader's own stack storage read whole.
TEST_F(GuidedRead, APlanOfAnotherTreeAndDeepNestingReadCorrectly)
{
    Nested<40> deep;
    deep.m_Value = 40;
    deep.m_Inner.m_Value = 39;
    // Goes 39 steps inward, from Nested<40> to Nested<1>. The pointer's type checks the count: one
    // step more or less does not compile.
    Nested<1>* near = &deep.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                           .m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                           .m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                           .m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner;
    // The two outermost and two innermost levels get values of their own and the rest stay 0, so
    // losing the place at either end of the nesting shows.
    near->m_Value = 1;
    near->m_Inner.m_Value = 7;
    const StoredData stored = StoreWithTree(deep, "Nested");

    ThreeInts other;
    const TypeTree otherTree = GenerateTree(other, "ThreeInts");
    // This plan describes a tree with other nodes, so following its links through the deep tree
    // would lead to wrong fields. The result must be the same as with the matching plan.
    const TypeTreeReadPlan otherPlan(otherTree, kMemSerialization);
    const TypeTreeReadPlan ownPlan(stored.m_Tree, kMemSerialization);
    for (const TypeTreeReadPlan* plan : {&otherPlan, &ownPlan})
    {
        SCOPED_TRACE(plan == &ownPlan ? "own plan" : "another tree's plan");
        MemoryCacheReader provider(stored.m_Bytes);
        // This constructor takes a ready-made plan next to the root node; the other tests in this
        // file construct the reader without one.
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), *plan, 0,
                                    stored.m_Bytes.size());
        reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
        Nested<40> read;
        ASSERT_EQ(reader.BeginTransfer("Base", "Nested", nullptr, TypeTreeGuidedReader::kAcceptAnyStoredType),
                  TypeTreeGuidedReader::kFieldMatches);
        read.Transfer(reader);
        reader.EndTransfer();
        reader.GetCachedReader().Close();
        // The error flag is still readable after Close.
        EXPECT_FALSE(reader.GetCachedReader().HasError());
        EXPECT_EQ(read.m_Value, 40);
        EXPECT_EQ(read.m_Inner.m_Value, 39);
        const Nested<1>& readNear = read.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                                        .m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                                        .m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                                        .m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner.m_Inner
                                        .m_Inner.m_Inner.m_Inner;
        EXPECT_EQ(readNear.m_Value, 1);
        EXPECT_EQ(readNear.m_Inner.m_Value, 7);
    }
}

// ---------------------------------------------------------------------------
// Versions

struct Versioned
{
    static constexpr const char* kTypeName = "Versioned";
    // A member and not a constant, so that one struct can be stored as version 2 and read by code
    // expecting 2 or 3. It is not itself a stored field.
    int m_Version = 1;
    int32_t m_Value = 0;
    bool m_Expected = false;
    bool m_IsTwo = false;
    bool m_AtMostTwo = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Comes ahead of the fields. When the tree is made, the number goes into the struct's
        // node; when reading, it states the version the code expects.
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_Value, "m_Value");
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // The first answer compares the stored version with the one set above; the other two
            // compare it with the number passed in.
            m_Expected = transfer.StoredVersionIsExpected();
            m_IsTwo = transfer.IsVersion(2);
            m_AtMostTwo = transfer.IsStoredVersionAtMost(2);
        }
    }
};

TEST_F(GuidedRead, VersionQueriesAnswerAboutTheStoredNode)
{
    Versioned old;
    old.m_Version = 2;
    old.m_Value = 8;
    const StoredData stored = StoreWithTree(old, "Versioned");
    // Confirms that the version reached the tree, on which the queries below depend.
    EXPECT_EQ(stored.m_Tree.Root().GetNode().m_Version, 2);
    for (int expected : {2, 3})
    {
        Versioned current;
        current.m_Version = expected;
        EXPECT_TRUE(ReadGuided(stored, current, "Versioned"));
        // A version that differs from the expected one does not keep the field from being read;
        // the struct has to act on the queries itself.
        EXPECT_EQ(current.m_Value, 8);
        // Only this answer changes with the expected version. The stored version is 2 in both
        // rounds, so the next two stay true.
        EXPECT_EQ(current.m_Expected, expected == 2);
        EXPECT_TRUE(current.m_IsTwo);
        EXPECT_TRUE(current.m_AtMostTwo);
    }
}
} // namespace
} // namespace Nuvra
