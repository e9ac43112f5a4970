/*
 * Checks the bytes of a blob in which pointers become links holding the distance from the link
 * itself to its target. A root with one set and one null link is written first for the running
 * platform and then for one with four-byte links and swapped values, and single values are read
 * back at offsets worked out by hand. Those offsets follow from the order and types of the fields,
 * so changing either struct means working them out again.
 */
#include "Runtime/Serialize/OffsetBlobWriter.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
struct Leaf
{
    static constexpr const char* kTypeName = "Leaf";
    int64_t m_Wide = 0;
    int32_t m_Value = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Wide, "m_Wide");
        transfer.Transfer(m_Value, "m_Value");
    }
};

struct Root
{
    static constexpr const char* kTypeName = "Root";
    float m_Scale = 0.0f;
    OffsetPtr<Leaf> m_Present;
    OffsetPtr<Leaf> m_Missing;
    uint16_t m_Tail = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Present, "m_Present");
        transfer.Transfer(m_Missing, "m_Missing");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

// Copies the value out, so the offset need not be aligned for T. The caller must keep offset plus
// sizeof(T) within the array.
template <class T> T ValueAt(const dynamic_array<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST(OffsetBlobWriter, LaysOutTheBlobAsItLiesInMemory)
{
    Leaf leaf;
    leaf.m_Wide = 0x0102030405060708;
    leaf.m_Value = -7;
    Root root;
    root.m_Scale = 2.5f;
    root.m_Present.Set(&leaf);
    root.m_Tail = 0xBEEF;

    dynamic_array<uint8_t> blob(kMemSerialization);
    blob.resize(5); // bytes already in the output: the root still starts on 16
    OffsetBlobWriter writer(blob, kTransferNoFlags, kTargetPlatformRunning);
    writer.Transfer(root, "Base");

    // The root at 16 with the C++ layout (links 8 bytes), its target after it
    // on the target's alignment (8).
    static_assert(sizeof(Root) == 32 && sizeof(Leaf) == 16, "the layout the bytes below assume");
    ASSERT_EQ(blob.size(), 16u + 32u + 16u);
    EXPECT_EQ(ValueAt<float>(blob, 16), 2.5f);
    // The link lies at 24 and the leaf at 48, so it stores 24; measured from the root at 16 it
    // would be 32.
    const int64_t distance = ValueAt<int64_t>(blob, 16 + 8);
    EXPECT_EQ(distance, 48 - 24);
    EXPECT_EQ((16 + 8 + distance) % 8, 0);
    EXPECT_EQ(ValueAt<int64_t>(blob, 16 + 16), 0); // the null link
    EXPECT_EQ(ValueAt<uint16_t>(blob, 16 + 24), 0xBEEF);
    EXPECT_EQ(ValueAt<int64_t>(blob, 48), 0x0102030405060708);
    EXPECT_EQ(ValueAt<int32_t>(blob, 56), -7);

    // The blob is usable in place: its link reaches the copied leaf.
    alignas(16) uint8_t copy[64];
    std::memcpy(copy, blob.data() + 16, 48);
    // A link counts from its own address, so this local copy cannot be followed. Only its offset
    // is used, added to where the link lies in the buffer: 8 + 24 = 32, just past the 32-byte
    // root.
    OffsetPtr<Leaf> link;
    std::memcpy(static_cast<void*>(&link), copy + 8, sizeof(link));
    Leaf reached;
    std::memcpy(static_cast<void*>(&reached), copy + 8 + link.GetOffset(), sizeof(Leaf));
    EXPECT_EQ(reached.m_Value, -7);
}

TEST(OffsetBlobWriter, FourByteLinksAndSwappedValuesForOtherPlatforms)
{
    Leaf leaf;
    leaf.m_Wide = 1;
    leaf.m_Value = 0x01020304;
    Root root;
    root.m_Present.Set(&leaf);
    root.m_Tail = 0x0A0B;

    dynamic_array<uint8_t> blob(kMemSerialization);
    constexpr int32_t kPlatformWithFourByteLinks = 9;
    OffsetBlobWriter writer(blob, kTransferSwapEndian, kPlatformWithFourByteLinks);
    EXPECT_EQ(writer.GetLinkWidth(), 4u);
    writer.Transfer(root, "Base");

    // Root: scale 0..4, links at 8 and 16 (aligned to 8, 4 bytes wide), tail
    // at 20, size 24; the leaf at 24.
    ASSERT_EQ(blob.size(), 24u + 16u);
    // The distance 16 is stored with its bytes reversed, as 0x10000000.
    EXPECT_EQ(ValueAt<int32_t>(blob, 8), static_cast<int32_t>(__builtin_bswap32(24 - 8)));
    EXPECT_EQ(ValueAt<int32_t>(blob, 16), 0);
    // The narrower second link ends at 20, so the tail follows there and not at 24 as in memory.
    EXPECT_EQ(ValueAt<uint16_t>(blob, 20), 0x0B0A);
    EXPECT_EQ(ValueAt<int32_t>(blob, 32), 0x04030201);
}
} // namespace
} // namespace Nuvra
