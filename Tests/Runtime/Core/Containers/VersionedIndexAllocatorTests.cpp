/*
 * Checks the handles of VersionedIndexAllocator, which carry an index in the low 24 bits and a
 * generation in the top 8. Freeing an index and allocating it again changes the generation, so an
 * old handle stops matching although its index is in use. The tests also fix the order of reuse
 * and what FreeAll and Clear leave behind.
 */
#include "Runtime/Core/Containers/VersionedIndexAllocator.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(VersionedIndexAllocator, HandlesCarryAGenerationThatChangesOnReuse)
{
    VersionedIndexAllocator indices(kMemDefault);
    const uint32_t first = indices.Allocate();
    // Generation 1, index 1: index 0 is not handed out.
    EXPECT_EQ(first, 0x01000001u);
    EXPECT_TRUE(indices.IsValid(first));
    EXPECT_EQ(indices.Allocate(), 0x01000002u);

    indices.Free(first);
    EXPECT_FALSE(indices.IsValid(first));
    const uint32_t reused = indices.Allocate();
    EXPECT_EQ(reused, 0x02000001u);
    EXPECT_TRUE(indices.IsValid(reused));
    EXPECT_FALSE(indices.IsValid(first)); // the stale handle stays invalid

    // Index 1 is in use again and 2 was never freed, so the next one is 3, returned without
    // generation bits.
    EXPECT_EQ(indices.AllocateIndex(), 3u);
}

TEST(VersionedIndexAllocator, ZeroAndForeignHandlesAreNeverValid)
{
    VersionedIndexAllocator indices(kMemDefault);
    EXPECT_FALSE(indices.IsValid(0));
    indices.Allocate();
    EXPECT_FALSE(indices.IsValid(0));
    EXPECT_FALSE(indices.IsValid(0x00FFFFFFu));
    EXPECT_FALSE(indices.IsValid(0x01000005u)); // an index never handed out
}

TEST(VersionedIndexAllocator, LastFreedIndexIsReusedFirst)
{
    VersionedIndexAllocator indices(kMemDefault);
    const uint32_t a = indices.Allocate();
    const uint32_t b = indices.Allocate();
    indices.Free(a);
    indices.Free(b);
    // Index 2 was freed last and comes back first, then 1; with the free list empty, a fresh 3
    // follows.
    EXPECT_EQ(indices.Allocate() & VersionedIndexAllocator::kIndexMask, 2u);
    EXPECT_EQ(indices.Allocate() & VersionedIndexAllocator::kIndexMask, 1u);
    EXPECT_EQ(indices.Allocate() & VersionedIndexAllocator::kIndexMask, 3u);
}

TEST(VersionedIndexAllocator, GenerationWrapsFrom255ToZero)
{
    VersionedIndexAllocator indices(kMemDefault);
    uint32_t handle = indices.Allocate();
    // The first handle has generation 1, so 254 reuses bring it to 255.
    for (int i = 0; i < 254; ++i)
    {
        indices.Free(handle);
        handle = indices.Allocate();
    }
    EXPECT_EQ(handle, 0xFF000001u);
    indices.Free(handle);
    handle = indices.Allocate();
    // Generation 0 is a valid one; only the index part must not be 0.
    EXPECT_EQ(handle, 0x00000001u);
    EXPECT_TRUE(indices.IsValid(handle));
}

// Regression: a second Free of the same handle linked its index into the
// free list twice, so two later allocations shared one index.
TEST(VersionedIndexAllocator, FreeingAnInvalidHandleIsIgnored)
{
    VersionedIndexAllocator indices(kMemDefault);
    const uint32_t a = indices.Allocate();
    indices.Allocate();
    indices.Free(a);
    indices.Free(a);
    indices.Free(0);
    indices.Free(0x0100FFFFu);

    const uint32_t first = indices.Allocate();
    const uint32_t second = indices.Allocate();
    // Only the indices are compared: two handles sharing an index would still differ in their
    // generation.
    EXPECT_NE(first & VersionedIndexAllocator::kIndexMask, second & VersionedIndexAllocator::kIndexMask);
    EXPECT_TRUE(indices.IsValid(first));
    EXPECT_TRUE(indices.IsValid(second));
}

TEST(VersionedIndexAllocator, FreeAllInvalidatesEveryHandle)
{
    VersionedIndexAllocator indices(kMemDefault);
    const uint32_t a = indices.Allocate();
    const uint32_t b = indices.Allocate();
    const uint32_t c = indices.Allocate();
    // Index 2 is already free when FreeAll runs, and must not enter the free list a second time.
    indices.Free(b);
    indices.FreeAll();
    EXPECT_FALSE(indices.IsValid(a));
    EXPECT_FALSE(indices.IsValid(c));

    // Every index comes back once, with a new generation; then fresh ones follow.
    uint32_t seen = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t handle = indices.Allocate();
        EXPECT_GE(handle >> VersionedIndexAllocator::kGenerationShift, 2u);
        // Sets one bit per index. Indices 1, 2 and 3 give binary 1110, which is 0xE; a repeated
        // index would leave a bit unset.
        seen |= 1u << (handle & VersionedIndexAllocator::kIndexMask);
    }
    EXPECT_EQ(seen, 0xEu);
    EXPECT_EQ(indices.Allocate(), 0x01000004u);
}

// Regression: Clear left an empty array with free head -1, and the next
// Allocate wrote before the start of the array.
TEST(VersionedIndexAllocator, ClearRestoresTheInitialState)
{
    VersionedIndexAllocator indices(kMemDefault);
    const uint32_t old = indices.Allocate();
    indices.Allocate();
    indices.Clear();
    EXPECT_FALSE(indices.IsValid(old));
    EXPECT_FALSE(indices.IsValid(0));
    // Generations restart as well, so this handle equals old. The check that old is invalid
    // therefore has to come before this allocation.
    EXPECT_EQ(indices.Allocate(), 0x01000001u);
    EXPECT_EQ(indices.Allocate(), 0x01000002u);
}
} // namespace
} // namespace Nuvra
