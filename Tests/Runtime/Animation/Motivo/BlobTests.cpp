// Blob conventions: self-relative links, blobs that survive a byte copy,
// blob arrays read from hostile counts, static arrays stored with another
// size, and the table of strings.

#include "Runtime/Animation/Motivo/TableOfStrings.h"
#include "Runtime/Serialize/OffsetBlobWriter.h"
#include "Runtime/Serialize/StaticArray.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;
using memory::MotivoAllocator;

// A link stores a signed byte distance measured from its own address, so it stays valid when link
// and target move together.
TEST(OffsetPtr, StoresTheDistanceFromItselfToItsTarget)
{
    struct Pair
    {
        OffsetPtr<int32_t> m_Link;
        int32_t m_After = 0;
    } pair;
    pair.m_Link.Set(&pair.m_After);
    // The link is eight bytes wide and sits at offset 0, so m_After lies at offset 8 and the
    // distance is 8.
    EXPECT_EQ(pair.m_Link.GetOffset(), 8);

    struct Backwards
    {
        int32_t m_Before = 0;
        // Eight-byte alignment puts the link at offset 8, after four bytes of padding. The target
        // at offset 0 therefore gives -8, which only a signed offset can hold.
        OffsetPtr<int32_t> m_Link;
    } backwards;
    backwards.m_Link.Set(&backwards.m_Before);
    EXPECT_EQ(backwards.m_Link.GetOffset(), -8);
    EXPECT_EQ(backwards.m_Link.Get(), &backwards.m_Before);

    // Null is stored as distance 0, so a link cannot tell null from a target at its own address.
    backwards.m_Link.Set(nullptr);
    EXPECT_EQ(backwards.m_Link.GetOffset(), 0);
    EXPECT_EQ(backwards.m_Link.Get(), nullptr);
}

TEST(OffsetBlobWriter, ASkeletonBlobCopiedElsewhereIsValidThroughEveryLink)
{
    ChainedAllocator source;
    SkeletonBlob blob;
    Skeleton* skeleton = MakeSkeleton(source, {-1, 0, 0, 2}, {7, 8, 9, 10}, 1);
    skeleton->m_AxesArray[0].m_Length = 3.5f;
    blob.m_Skeleton.Set(skeleton);
    blob.m_Pose.Set(MakeDistinctPose(source, *skeleton));
    // This plain value follows both links, so reading 11 back shows that the writer resumed in the
    // right place after laying out their targets.
    blob.m_After = 11;

    dynamic_array<uint8_t> bytes(kMemSerialization);
    OffsetBlobWriter writer(bytes, kTransferNoFlags, kTargetPlatformRunning);
    writer.Transfer(blob, "Base");

    // The bytes moved twice, to two places neither of which wrote them.
    MotivoAllocator heap(kMemAnimation);
    void* first = heap.Allocate(bytes.size(), 16);
    std::memcpy(first, bytes.data(), bytes.size());
    // The second copy starts 16 bytes into its allocation, hence the larger request. An offset of
    // 16 keeps the alignment the block was asked for.
    void* second = heap.Allocate(bytes.size() + 16, 16);
    std::memcpy(static_cast<uint8_t*>(second) + 16, first, bytes.size());
    // Overwriting the first copy exposes a link that still leads there, since it would now find
    // 0xCD bytes instead of the skeleton or pose.
    std::memset(first, 0xCD, bytes.size());

    // The blob's root is at byte 0 of the written buffer, so the start of the copy can be viewed
    // as a SkeletonBlob without any read step.
    const auto& moved = *reinterpret_cast<const SkeletonBlob*>(static_cast<uint8_t*>(second) + 16);
    EXPECT_EQ(Contents(*moved.m_Skeleton), Contents(*skeleton));
    EXPECT_EQ(PoseContents(*moved.m_Pose), PoseContents(*blob.m_Pose));
    EXPECT_EQ(moved.m_After, 11);
    // Both calls take the pointers Allocate returned; the address 16 bytes into the second
    // allocation must not be passed here.
    heap.Deallocate(first);
    heap.Deallocate(second);
}

struct IdList
{
    static constexpr const char* kTypeName = "IdList";
    BlobArray<uint32_t> m_Ids;
    BlobArray<Axes> m_Axes;
    int32_t m_After = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the stream order: ID count, IDs, axes count, axes, then
        // m_After. The word lists in the corrupted-count test depend on it.
        transfer.Transfer(m_Ids, "m_Ids");
        transfer.Transfer(m_Axes, "m_Axes");
        transfer.Transfer(m_After, "m_After");
    }
};

TEST(BlobArray, CountZeroReadsAsANullLinkAndAllocatesNothing)
{
    IdList written;
    ChainedAllocator unused;
    const dynamic_array<uint8_t> bytes = WriteBlob(written, unused);
    const TypeTree tree = GenerateTree(written, IdList::kTypeName);
    // The same bytes are read directly and then by way of the type tree, because both paths must
    // treat a zero count alike.
    for (bool guided : {false, true})
    {
        ChainedAllocator allocator;
        IdList list;
        uint32_t stale = 5;
        // The array starts with one element linked to a local variable. The read has to clear both
        // count and link; leaving either alone would keep a stale element.
        list.m_Ids.m_Count = 1;
        list.m_Ids.m_Data.Set(&stale);
        EXPECT_TRUE(guided ? ReadBlobGuided(tree, bytes, list, allocator)
                           : ReadBlob<BinaryStreamReader>(bytes, list, allocator));
        EXPECT_EQ(list.m_Ids.m_Count, 0u);
        EXPECT_TRUE(list.m_Ids.m_Data.IsNull());
        EXPECT_EQ(allocator.GetBlockCount(), 0u) << "guided " << guided;
    }
}

TEST(BlobArray, ACountBeyondTheBytesLeftIsTheCorruptedPath)
{
    // Each stored Axes takes 88 bytes: 3 of them cannot fit in what follows
    // the count, though 3 bytes would.
    const struct
    {
        const char* m_What;
        // Both lists begin with one ID of value 4, followed by the axes count. In the second list,
        // three axes need 3 * 88 = 264 bytes, more than the whole stream holds, so a check that
        // compared only the count with the bytes left would let it pass.
        std::vector<int32_t> m_Words;
    } cases[] = {
        {"huge count", {1, 4, 0x7FFFFFFF, 0, 0}},
        {"count times stored size too large", {1, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        ChainedAllocator allocator;
        IdList list;
        // A failed read is not rolled back: the IDs that came before the bad count stay in the
        // list, while the axes array ends up empty with a null link.
        EXPECT_FALSE(ReadBlob<BinaryStreamReader>(WordBytes(c.m_Words), list, allocator)) << c.m_What;
        EXPECT_EQ(list.m_Ids.size(), 1u) << c.m_What;
        EXPECT_EQ(list.m_Ids[0], 4u) << c.m_What;
        EXPECT_EQ(list.m_Axes.m_Count, 0u) << c.m_What;
        EXPECT_TRUE(list.m_Axes.m_Data.IsNull()) << c.m_What;
        // The one block the IDs took; nothing sized by the bad count.
        EXPECT_EQ(allocator.GetBlockCount(), 1u) << c.m_What;
        // The failure has to be logged as well as returned.
        EXPECT_FALSE(TestLogEntries(log).empty()) << c.m_What;
    }
}

// Bones stored with a capacity of six and read into one of four, or stored
// with two.
template <size_t N> struct Bones
{
    static constexpr const char* kTypeName = "Bones";
    // In the stream the array is a count followed by that many values, which is why a reader with
    // another N can find where the array ends.
    StaticArray<int32_t, N> m_Index;
    int32_t m_After = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Index, "m_Index");
        transfer.Transfer(m_After, "m_After");
    }
};

// Fills the elements with 10, 11, 12 and so on, and sets m_After to 99, so a value found in the
// wrong place reveals where it came from. Numbered<2> gives 10, 11 and 99.
template <size_t N> Bones<N> Numbered()
{
    Bones<N> bones;
    for (size_t i = 0; i < N; ++i)
        bones.m_Index[i] = static_cast<int32_t>(10 + i);
    bones.m_After = 99;
    return bones;
}

// Reads one stored array into a capacity of four in four ways: direct, direct with swapped bytes,
// guided by the type tree, and guided with swapped bytes. Each result holds the four elements
// followed by m_After.
template <size_t N> std::vector<std::vector<int32_t>> ReadEveryWay(Bones<N> stored)
{
    ChainedAllocator allocator;
    const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
    const TypeTree tree = GenerateTree(stored, "Bones");
    std::vector<std::vector<int32_t>> results;
    for (int way = 0; way < 4; ++way)
    {
        Bones<4> bones;
        // No stored element is negative, so a -5 in the result marks an element the read left
        // untouched.
        for (int32_t& value : bones.m_Index)
            value = -5;
        bool ok = false;
        if (way == 0)
            ok = ReadBlob<BinaryStreamReader>(bytes, bones, allocator);
        else if (way == 1)
            ok = ReadBlob<SwappedBinaryStreamReader>(SwapEveryWord(bytes), bones, allocator);
        else if (way == 2)
            ok = ReadBlobGuided(tree, bytes, bones, allocator);
        else
            ok = ReadBlobGuided(tree, SwapEveryWord(bytes), bones, allocator, kTransferSwapEndian);
        EXPECT_TRUE(ok) << "way " << way;
        std::vector<int32_t> values(bones.m_Index.begin(), bones.m_Index.end());
        // m_After tells whether the reader consumed exactly the stored elements. With six stored,
        // a reader that stopped after four would take 14 for m_After instead of 99.
        values.push_back(bones.m_After);
        results.push_back(values);
    }
    return results;
}

TEST(StaticArray, StoredSizesOtherThanTheCapacity)
{
    // More than the capacity: the first four, and the stream stays in step.
    const std::vector<int32_t> wider = {10, 11, 12, 13, 99};
    // The expected value is the same row four times, one for each way of reading, so the index of
    // a differing row is the way that failed.
    EXPECT_EQ(ReadEveryWay(Numbered<6>()), std::vector<std::vector<int32_t>>(4, wider));
    // Fewer: the elements beyond keep their values.
    const std::vector<int32_t> narrower = {10, 11, -5, -5, 99};
    EXPECT_EQ(ReadEveryWay(Numbered<2>()), std::vector<std::vector<int32_t>>(4, narrower));
}

TEST(StaticArray, WritesItsCapacity)
{
    Bones<3> bones = Numbered<3>();
    ChainedAllocator allocator;
    EXPECT_EQ(WordsOf(WriteBlob(bones, allocator)), (std::vector<int32_t>{3, 10, 11, 12, 99}));
}

struct StringTable
{
    static constexpr const char* kTypeName = "StringTable";
    TOSVector m_TOS;

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_TOS, "m_TOS"); }
};

// Appends a key, a length and the characters, then zeros up to a multiple of four. The padding
// counts from the start of the buffer, so the buffer must be aligned on entry. "Hips/Spine" takes
// 4 + 4 + 10 = 18 bytes and gets two zeros; "Hips" takes 12 and gets none.
void AppendEntry(std::vector<uint8_t>& bytes, uint32_t key, const std::string& text)
{
    const uint32_t length = static_cast<uint32_t>(text.size());
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&key), reinterpret_cast<const uint8_t*>(&key) + 4);
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&length),
                 reinterpret_cast<const uint8_t*>(&length) + 4);
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

TEST(TableOfStrings, KeepsTheFirstStringOfARepeatedKeyAndWritesKeysInOrder)
{
    // The entry count comes first, in little-endian order. It counts the repeated key too, so
    // three stored entries become two in the table.
    std::vector<uint8_t> stored = {3, 0, 0, 0};
    AppendEntry(stored, 500, "Hips/Spine");
    AppendEntry(stored, 20, "Hips");
    AppendEntry(stored, 500, "Hips/Other");
    StringTable table;
    // Key 1 is not in the stream; the size check below shows that reading replaces the old
    // contents rather than merging into them.
    table.m_TOS[1] = "stale";
    ChainedAllocator allocator;
    ASSERT_TRUE(ReadBlob<BinaryStreamReader>(ToArray(stored), table, allocator));
    // The size is checked before the lookup because indexing can add an entry, as the assignment
    // to key 1 does.
    ASSERT_EQ(table.m_TOS.size(), 2u);
    EXPECT_EQ(std::string(table.m_TOS[500].c_str()), "Hips/Spine");

    // Key 20 was stored after 500 but is written before it, and the count drops to 2.
    std::vector<uint8_t> expected = {2, 0, 0, 0};
    AppendEntry(expected, 20, "Hips");
    AppendEntry(expected, 500, "Hips/Spine");
    EXPECT_EQ(ToVector(WriteBlob(table, allocator)), expected);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
