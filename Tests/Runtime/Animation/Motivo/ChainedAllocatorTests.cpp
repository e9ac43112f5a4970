// The chained block allocator of asset blobs.

#include "Runtime/Serialize/OffsetBlobWriter.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

// An asset that keeps only a skeleton.
struct SkeletonAsset
{
    static constexpr const char* kTypeName = "SkeletonAsset";
    OffsetPtr<Skeleton> m_Skeleton;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Skeleton, "m_Skeleton");
    }
};

TEST(ChainedAllocator, ReservingTheStoredSizeReadsTheBlobIntoOneBlock)
{
    ChainedAllocator source;
    SkeletonAsset asset;
    asset.m_Skeleton.Set(MakeSkeleton(source, {-1, 0, 1, 1, 0}, {1, 2, 3, 4, 5}, 3));
    // The blob's size as it lies in memory, which an asset stores with it.
    dynamic_array<uint8_t> layout(kMemSerialization);
    // The skeleton itself is laid out, not the asset around it, so byte 0 of the layout is the
    // skeleton's first byte. The link comparison below relies on that.
    OffsetBlobWriter writer(layout, kTransferNoFlags, kTargetPlatformRunning);
    writer.Transfer(*asset.m_Skeleton, "Base");
    const dynamic_array<uint8_t> stream = WriteBlob(asset, source);

    ChainedAllocator allocator;
    // Reserving exactly the layout size leaves no spare room: any extra padding or allocation
    // during the read would need a second block and fail the count check.
    allocator.Reserve(layout.size());
    SkeletonAsset loaded;
    ASSERT_TRUE(ReadBlob<BinaryStreamReader>(stream, loaded, allocator));
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetTailCapacity(), layout.size());
    EXPECT_EQ(Contents(*loaded.m_Skeleton), Contents(*asset.m_Skeleton));
    // The arrays lie where the laid-out blob puts them.
    const Skeleton& read = *loaded.m_Skeleton;
    // The three links have different target types. Viewing them as byte links lets one loop handle
    // them, and only their offsets are used.
    for (const auto* link : {reinterpret_cast<const OffsetPtr<uint8_t>*>(&read.m_Node),
                             reinterpret_cast<const OffsetPtr<uint8_t>*>(&read.m_ID),
                             reinterpret_cast<const OffsetPtr<uint8_t>*>(&read.m_AxesArray.m_Data)})
    {
        // The link's byte position within the loaded skeleton is also its position in the layout
        // buffer.
        const size_t at = reinterpret_cast<const uint8_t*>(link) - reinterpret_cast<const uint8_t*>(&read);
        int64_t laidOut = 0;
        std::memcpy(&laidOut, layout.data() + at, sizeof(laidOut));
        // Offsets are relative to the link, so they can be equal although the two skeletons lie at
        // different addresses.
        EXPECT_EQ(link->GetOffset(), laidOut) << "link at " << at;
    }
}

TEST(ChainedAllocator, ReserveAppendsAtLeastTheBlockSizeOnceBlocksExist)
{
    ChainedAllocator allocator(4096);
    // Reserving nothing creates no block, so the next call is still the first one.
    allocator.Reserve(0);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    allocator.Reserve(100);
    EXPECT_EQ(allocator.GetTailCapacity(), 100u);
    // The first block was made with exactly 100 bytes. This second call appends a block although
    // the first is unused, and its size is the larger of 100 and 4096.
    allocator.Reserve(100);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetTailCapacity(), 4096u);
}

TEST(ChainedAllocator, ARequestLargerThanTheBlockSizeGetsABlockOfItsOwn)
{
    ChainedAllocator allocator(4096);
    void* small = allocator.Allocate(16, 8);
    void* large = allocator.Allocate(10000, 16);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    // The request plus the slack its alignment may need.
    EXPECT_EQ(allocator.GetTailCapacity(), 10000u + 15u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
    // Both ranges are written to their last byte, so a block shorter than its request would be
    // overrun here.
    std::memset(large, 0xAB, 10000);
    std::memset(small, 0xCD, 16);
    // Later requests go to the tail block, whose 15 bytes left cannot hold 64.
    allocator.Allocate(64, 16);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
}

TEST(ChainedAllocator, AllocationsAreAlignedAndDoNotOverlap)
{
    ChainedAllocator allocator(256);
    uint8_t* previousEnd = nullptr;
    // Alignments rise and fall so that padding may be needed between requests. Six requests of 40
    // bytes take 240 of the block's 256, leaving 16 for padding.
    for (uint64_t alignment : {1u, 4u, 16u, 8u, 16u, 4u})
    {
        auto* p = static_cast<uint8_t*>(allocator.Allocate(40, alignment));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        if (previousEnd != nullptr)
        {
            // Comparing addresses shows no overlap only because the requests share one block,
            // which the count at the end confirms.
            EXPECT_GE(p, previousEnd);
        }
        previousEnd = p + 40;
    }
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
}

TEST(ChainedAllocator, ResetFreesEveryBlockAndKeepsTheBlockSize)
{
    ChainedAllocator allocator(512);
    allocator.Allocate(100, 4);
    allocator.Allocate(1000, 4);
    // The three blocks come from three rules: a normal block of 512, one of its own for the 1000
    // bytes, and one appended by Reserve even though 64 is below the block size.
    allocator.Reserve(64);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    EXPECT_EQ(allocator.GetTailCapacity(), 0u);
    // An allocation after Reset starts a new chain, and its block of 512 shows that the size given
    // to the constructor is still in force.
    allocator.Allocate(8, 8);
    EXPECT_EQ(allocator.GetTailCapacity(), 512u);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
