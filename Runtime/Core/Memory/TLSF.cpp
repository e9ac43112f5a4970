/*
 * Manages a pool by keeping its free blocks in lists sorted by size class, with bitmaps that tell
 * which lists are non-empty. Allocation maps the request to a class, takes the head of the first
 * suitable list, cuts off what is not needed and marks the block used; freeing merges the block
 * with free neighbours and lists the result. Flags and back links in the block headers must change
 * together with the lists, because merging trusts them. A block's list follows from its size, so a
 * block leaves its list before its size changes.
 */
#include "Runtime/Core/Memory/TLSF.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace Nuvra
{
namespace
{
constexpr size_t kAlignment = 8;
constexpr int kSecondLevelBits = 5;
constexpr int kFirstLevelShift = 8;                       // sizes below 2^8 share first-level class 0
constexpr size_t kSmallBlockBytes = size_t(1) << kFirstLevelShift;
constexpr size_t kFreeBit = 1;                            // this block is free
constexpr size_t kPreviousFreeBit = 2;                    // the previous physical block is free
constexpr size_t kFlagBits = kFreeBit | kPreviousFreeBit;
constexpr size_t kPayloadOffset = 16;                     // previous-physical pointer + size word
constexpr size_t kBlockRecordBytes = 32;                  // a free block's full header; smallest split-off piece

static_assert(Tlsf::kSecondLevelCount == 1 << kSecondLevelBits);
static_assert(Tlsf::kFirstLevelCount == 32 - kFirstLevelShift + 1);

int HighestBit(size_t value) { return 63 - __builtin_clzll(value); }
int LowestBit(uint32_t value) { return __builtin_ctz(value); }

size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
size_t AlignDown(size_t value, size_t alignment) { return value & ~(alignment - 1); }
uintptr_t AlignAddressUp(uintptr_t address, size_t alignment)
{
    return (address + alignment - 1) & ~uintptr_t(alignment - 1);
}

// The alignment the pool works with: a power of two, at least 8.
size_t PoolAlignment(size_t alignment)
{
    if (alignment <= kAlignment)
        return kAlignment;
    if ((alignment & (alignment - 1)) == 0)
        return alignment;
    return size_t(1) << (HighestBit(alignment) + 1);
}

// The payload a request needs: size rounded up to the alignment, at least the
// minimum block; 0 when it cannot be served at all (0 or too large).
size_t AdjustRequest(size_t size, size_t alignment)
{
    if (size == 0 || size >= Tlsf::kMaximumBlockBytes)
        return 0;
    const size_t aligned = AlignUp(size, alignment);
    // Checked again because rounding alone can reach the limit: 2^32 - 1 becomes 2^32. The 24-byte
    // minimum leaves a freed block room for its two links and for the next block's back pointer.
    if (aligned >= Tlsf::kMaximumBlockBytes)
        return 0;
    return std::max(aligned, Tlsf::kMinimumBlockBytes);
}

// Finds the list a block of this size belongs in. Small sizes divide by 8: 200 gives class 0, list
// 25. Larger ones use the highest bit for the class and the five bits below it for the list: 1000
// has highest bit 9, so the class is 2, and 1000 >> 4 = 62, which without its leading bit is list
// 30, holding 992 to 1007.
void MapInsert(size_t size, int& firstLevel, int& secondLevel)
{
    if (size < kSmallBlockBytes)
    {
        firstLevel = 0;
        secondLevel = static_cast<int>(size / (kSmallBlockBytes / Tlsf::kSecondLevelCount));
        return;
    }
    const int highest = HighestBit(size);
    secondLevel = static_cast<int>(size >> (highest - kSecondLevelBits)) ^ (1 << kSecondLevelBits);
    firstLevel = highest - (kFirstLevelShift - 1);
}

// Rounds the size up to the next list boundary first, so that any block of
// the list found is large enough.
void MapSearch(size_t size, int& firstLevel, int& secondLevel)
{
    // A search for 1000 adds 15 and maps 1015 to list 31, whose blocks have at least 1008 bytes;
    // list 30 could hold one of 992. This allows taking a list's head without comparing sizes.
    // Below 256 each list holds a single multiple of 8, so no rounding is needed.
    if (size >= kSmallBlockBytes)
        size += (size_t(1) << (HighestBit(size) - kSecondLevelBits)) - 1;
    MapInsert(size, firstLevel, secondLevel);
}
} // namespace

// Block accessors. A block's address is 8 bytes before its size word; the
// payload starts right after the size word.
namespace
{
template <class Block>
size_t SizeOf(const Block* block) { return block->m_Size & ~kFlagBits; }
template <class Block>
void SetSize(Block* block, size_t size) { block->m_Size = size | (block->m_Size & kFlagBits); }
template <class Block>
bool IsFree(const Block* block) { return (block->m_Size & kFreeBit) != 0; }
template <class Block>
bool IsPreviousFree(const Block* block) { return (block->m_Size & kPreviousFreeBit) != 0; }
template <class Block>
void SetFreeBit(Block* block, bool free) { block->m_Size = free ? (block->m_Size | kFreeBit) : (block->m_Size & ~kFreeBit); }
template <class Block>
void SetPreviousFreeBit(Block* block, bool free)
{
    block->m_Size = free ? (block->m_Size | kPreviousFreeBit) : (block->m_Size & ~kPreviousFreeBit);
}
template <class Block>
void* PayloadOf(const Block* block) { return reinterpret_cast<char*>(const_cast<Block*>(block)) + kPayloadOffset; }
template <class Block>
Block* BlockAt(void* address) { return reinterpret_cast<Block*>(address); }
template <class Block>
Block* BlockOfPayload(const void* pointer)
{
    return reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(pointer)) - kPayloadOffset);
}
template <class Block>
Block* NextPhysical(const Block* block)
{
    // The next record starts 8 bytes before this payload ends, because its back pointer overlaps
    // those bytes. With the block at 1000 and size 104, the payload starts at 1016 and the next
    // block at 1112, its size word at 1120. Not valid for the sentinel.
    return reinterpret_cast<Block*>(static_cast<char*>(PayloadOf(block)) + SizeOf(block) - Tlsf::kBlockHeaderBytes);
}
// Tells the next block where this one starts; returns the next block.
template <class Block>
Block* LinkNext(Block* block)
{
    // The back pointer is written into the last 8 bytes of this block's payload, so calling this
    // on a block that holds caller data would overwrite that data.
    Block* next = NextPhysical(block);
    next->m_PreviousPhysical = block;
    return next;
}
template <class Block>
void MarkFree(Block* block)
{
    Block* next = LinkNext(block);
    SetPreviousFreeBit(next, true);
    SetFreeBit(block, true);
}
template <class Block>
void MarkUsed(Block* block)
{
    SetPreviousFreeBit(NextPhysical(block), false);
    SetFreeBit(block, false);
}
// Guarantees a rest of at least 24 bytes: 32 covers the rest's size word and the minimum payload.
template <class Block>
bool CanSplit(const Block* block, size_t size) { return SizeOf(block) >= kBlockRecordBytes + size; }

// Splits block after size payload bytes; the rest becomes a new free block.
template <class Block>
Block* Split(Block* block, size_t size)
{
    Block* rest = BlockAt<Block>(static_cast<char*>(PayloadOf(block)) + size - Tlsf::kBlockHeaderBytes);
    const size_t restSize = SizeOf(block) - (size + Tlsf::kBlockHeaderBytes);
    // The word may hold old payload bytes, and SetSize keeps the flag bits it finds, so it is
    // cleared first. The rest is in no list yet, and its previous-free bit is left to the caller.
    rest->m_Size = 0;
    SetSize(rest, restSize);
    SetSize(block, size);
    MarkFree(rest);
    return rest;
}
// Joins block into previous, which is physically before it.
template <class Block>
Block* Absorb(Block* previous, Block* block)
{
    // Both sizes are multiples of 8, so the addition leaves the flag bits of previous unchanged.
    previous->m_Size += SizeOf(block) + Tlsf::kBlockHeaderBytes;
    LinkNext(previous);
    return previous;
}
} // namespace

static_assert(sizeof(Tlsf) == Tlsf::kControlBytes, "the control part has a fixed size");

Tlsf::Tlsf() : m_FirstLevelBitmap(0)
{
    m_NullBlock.m_PreviousPhysical = nullptr;
    m_NullBlock.m_Size = 0;
    // The null block stands in for null at both ends of each list, so linking and unlinking can
    // write through neighbours without a test. Links written into it are not read by the list
    // operations.
    m_NullBlock.m_NextFree = &m_NullBlock;
    m_NullBlock.m_PreviousFree = &m_NullBlock;
    for (int first = 0; first < kFirstLevelCount; ++first)
    {
        m_SecondLevelBitmaps[first] = 0;
        for (int second = 0; second < kSecondLevelCount; ++second)
            m_Blocks[first][second] = &m_NullBlock;
    }
}

Tlsf* Tlsf::Create(void* memory, size_t bytes)
{
    const size_t usable = AlignDown(bytes, kAlignment);
    // The minimum is tested first because the unsigned subtraction after it would wrap for smaller
    // sizes.
    if (memory == nullptr || usable < kMinimumPoolBytes || usable - kControlBytes - kPoolOverheadBytes > kMaximumBlockBytes)
    {
        std::printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kMinimumPoolBytes));
        std::fflush(stdout);
        return nullptr;
    }
    // Blocks hold pointers and 8-byte sizes; the system hands out aligned memory,
    // anything else is a caller error answered with no pool.
    if ((reinterpret_cast<uintptr_t>(memory) & (kAlignment - 1)) != 0)
        return nullptr;

    Tlsf* control = new (memory) Tlsf();
    char* poolStart = static_cast<char*>(memory) + kControlBytes;
    const size_t poolBlockBytes = usable - kControlBytes - kPoolOverheadBytes;

    // The first block's previous-physical slot overlaps the end of the control
    // part; it is never written because the first block's predecessor counts as used.
    Block* block = BlockAt<Block>(poolStart - kBlockHeaderBytes);
    block->m_Size = poolBlockBytes;
    SetFreeBit(block, true);
    SetPreviousFreeBit(block, false);
    control->InsertFree(block);

    // The sentinel's size word takes the last 8 bytes of the pool; its free-list fields would lie
    // outside, so it must never be listed. Being marked used, it stops MergeNext at the end of the
    // pool.
    Block* sentinel = LinkNext(block);
    sentinel->m_Size = 0;
    SetFreeBit(sentinel, false);
    SetPreviousFreeBit(sentinel, true);
    return control;
}

Tlsf::Block* Tlsf::FirstBlock() const
{
    const char* poolStart = reinterpret_cast<const char*>(this) + kControlBytes;
    return BlockAt<Block>(const_cast<char*>(poolStart) - kBlockHeaderBytes);
}

void Tlsf::InsertFree(Block* block)
{
    int first, second;
    MapInsert(SizeOf(block), first, second);
    Block* head = m_Blocks[first][second];
    block->m_NextFree = head;
    block->m_PreviousFree = &m_NullBlock;
    head->m_PreviousFree = block;
    m_Blocks[first][second] = block;
    m_FirstLevelBitmap |= 1u << first;
    m_SecondLevelBitmaps[first] |= 1u << second;
}

void Tlsf::RemoveFreeFromList(Block* block, int first, int second)
{
    Block* previous = block->m_PreviousFree;
    Block* next = block->m_NextFree;
    next->m_PreviousFree = previous;
    previous->m_NextFree = next;
    if (m_Blocks[first][second] == block)
    {
        m_Blocks[first][second] = next;
        if (next == &m_NullBlock)
        {
            m_SecondLevelBitmaps[first] &= ~(1u << second);
            if (m_SecondLevelBitmaps[first] == 0)
                m_FirstLevelBitmap &= ~(1u << first);
        }
    }
}

void Tlsf::RemoveFree(Block* block)
{
    int first, second;
    // The list is derived from the current size, so this has to run before a merge changes it;
    // otherwise the wrong list head and bitmap bits would be updated.
    MapInsert(SizeOf(block), first, second);
    RemoveFreeFromList(block, first, second);
}

Tlsf::Block* Tlsf::FindSuitable(int& first, int& second) const
{
    // The mask drops the lists below second. For class 2, list 31, just bit 31 remains; if that
    // list is empty, the search moves to class 3 and above, where every block is large enough, and
    // takes the smallest non-empty list.
    uint32_t secondMap = m_SecondLevelBitmaps[first] & (~0u << second);
    if (secondMap == 0)
    {
        // Nothing at this first level: the lowest non-empty higher class.
        const uint32_t firstMap = first + 1 < 32 ? m_FirstLevelBitmap & (~0u << (first + 1)) : 0;
        if (firstMap == 0)
            return nullptr;
        first = LowestBit(firstMap);
        secondMap = m_SecondLevelBitmaps[first];
    }
    second = LowestBit(secondMap);
    return m_Blocks[first][second];
}

Tlsf::Block* Tlsf::LocateFree(size_t size)
{
    if (size == 0)
        return nullptr;
    int first, second;
    MapSearch(size, first, second);
    // Rounding a size close to the largest block can leave the classes.
    if (first >= kFirstLevelCount)
        return nullptr;
    Block* block = FindSuitable(first, second);
    if (block == nullptr)
        return nullptr;
    RemoveFreeFromList(block, first, second);
    return block;
}

Tlsf::Block* Tlsf::MergePrevious(Block* block)
{
    // The flag has to be tested before the back pointer is read: while the previous block is used,
    // those bytes are its caller's data.
    if (IsPreviousFree(block))
    {
        Block* previous = block->m_PreviousPhysical;
        RemoveFree(previous);
        block = Absorb(previous, block);
    }
    return block;
}

Tlsf::Block* Tlsf::MergeNext(Block* block)
{
    Block* next = NextPhysical(block);
    if (IsFree(next))
    {
        RemoveFree(next);
        block = Absorb(block, next);
    }
    return block;
}

void Tlsf::TrimFree(Block* block, size_t size)
{
    // A surplus too small to split stays with the block: 128 bytes serving a request of 104 remain
    // 128, since 136 would be needed. The rest needs no merge, because the block behind a free
    // block is always used.
    if (CanSplit(block, size))
    {
        Block* rest = Split(block, size);
        LinkNext(block);
        SetPreviousFreeBit(rest, true);
        InsertFree(rest);
    }
}

void Tlsf::TrimUsed(Block* block, size_t size)
{
    if (CanSplit(block, size))
    {
        Block* rest = Split(block, size);
        // The block in front stays in use, so its rest gets no back pointer: writing one would
        // destroy the caller's last 8 bytes. Unlike in TrimFree, the block behind may be free,
        // hence the merge before listing.
        SetPreviousFreeBit(rest, false);
        rest = MergeNext(rest);
        InsertFree(rest);
    }
}

// Splits size bytes (including the size word) off the front of a free block
// as a free block of its own; returns the part behind it.
Tlsf::Block* Tlsf::TrimFreeLeading(Block* block, size_t size)
{
    Block* rest = block;
    if (CanSplit(block, size))
    {
        // size counts the new size word, so the front payload is 8 bytes smaller and the payload
        // of the rest starts exactly size bytes after the old one.
        rest = Split(block, size - kBlockHeaderBytes);
        SetPreviousFreeBit(rest, true);
        LinkNext(block);
        InsertFree(block);
    }
    return rest;
}

void* Tlsf::PrepareUsed(Block* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    // Trimming comes first, so that MarkUsed clears the previous-free bit of the block that
    // finally follows this one.
    TrimFree(block, size);
    MarkUsed(block);
    return PayloadOf(block);
}

void* Tlsf::AllocateAligned(size_t alignment, size_t size)
{
    alignment = PoolAlignment(alignment);
    const size_t adjusted = AdjustRequest(size, kAlignment);
    if (adjusted == 0)
        return nullptr;

    // For a larger alignment search for a block that can take the worst-case
    // gap in front of the aligned address; a gap must be able to hold a free
    // block of its own.
    const size_t gapMinimum = kBlockRecordBytes;
    size_t searchSize = adjusted;
    if (alignment > kAlignment)
    {
        // For 1000 bytes at alignment 64 this asks for 1000 + 64 + 32 = 1096, rounded up to 1152.
        // The block handed out is still cut to 1000 afterwards; the extra covers the gap.
        searchSize = AdjustRequest(adjusted + alignment + gapMinimum, alignment);
        if (searchSize == 0)
            return nullptr;
    }

    Block* block = LocateFree(searchSize);
    if (block == nullptr)
        return nullptr;

    const uintptr_t payload = reinterpret_cast<uintptr_t>(PayloadOf(block));
    uintptr_t aligned = AlignAddressUp(payload, alignment);
    size_t gap = aligned - payload;
    if (gap != 0 && gap < gapMinimum)
    {
        // A gap under 32 bytes cannot become a block, so the address moves on to a later boundary.
        // At alignment 64 a gap of 8 lacks 24; adding max(24, 64) makes it 72, which gives a front
        // block of 64 bytes.
        const size_t missing = gapMinimum - gap;
        aligned = AlignAddressUp(aligned + std::max(missing, alignment), alignment);
        gap = aligned - payload;
    }
    if (gap != 0)
        block = TrimFreeLeading(block, gap);
    return PrepareUsed(block, adjusted);
}

void Tlsf::Free(void* pointer)
{
    if (pointer == nullptr)
        return;
    Block* block = BlockOfPayload<Block>(pointer);
    // Marking comes first so that the next block knows its predecessor is free; merging then
    // redirects that back link. One merge per side is enough because free blocks are never
    // adjacent, and listing waits until the size is final.
    MarkFree(block);
    block = MergePrevious(block);
    block = MergeNext(block);
    InsertFree(block);
}

void* Tlsf::ReallocateAligned(void* pointer, size_t alignment, size_t size)
{
    if (pointer == nullptr)
        return AllocateAligned(alignment, size);
    if (size == 0)
    {
        Free(pointer);
        return nullptr;
    }
    alignment = PoolAlignment(alignment);
    const size_t adjusted = AdjustRequest(size, kAlignment);
    if (adjusted == 0)
        return nullptr;

    Block* block = BlockOfPayload<Block>(pointer);
    Block* next = NextPhysical(block);
    const size_t currentSize = SizeOf(block);
    // What merging with the next block would give, its size word included: 104 + 200 + 8 = 312. It
    // counts below only if that block is free; a request of 256 then fits and leaves a free rest
    // of 48.
    const size_t combinedSize = currentSize + SizeOf(next) + kBlockHeaderBytes;
    const bool isAligned = (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    const bool fitsInPlace = adjusted <= currentSize || (IsFree(next) && adjusted <= combinedSize);

    if (!isAligned || !fitsInPlace)
    {
        // The new block is obtained before the old one is freed, so a failure loses nothing, but
        // the pool must hold both at once. The smaller size bounds the copy on both sides.
        void* moved = AllocateAligned(alignment, size);
        if (moved != nullptr)
        {
            std::memcpy(moved, pointer, std::min(currentSize, size));
            Free(pointer);
        }
        return moved;
    }

    if (adjusted > currentSize)
    {
        // The block behind the absorbed one still has its previous-free bit set; MarkUsed clears
        // it, or a later free there would merge into this live block.
        MergeNext(block);
        MarkUsed(block);
    }
    TrimUsed(block, adjusted);
    return pointer;
}

size_t Tlsf::BlockSize(const void* pointer)
{
    if (pointer == nullptr)
        return 0;
    return SizeOf(BlockOfPayload<const Block>(pointer));
}

Tlsf::IntegrityReport Tlsf::CheckIntegrity() const
{
    IntegrityReport report;
    auto expect = [&report](bool condition) {
        // A failed check is never reset, and both walks stop on it instead of following links that
        // may be broken. The counts are then partial.
        if (!condition)
            report.m_IsValid = false;
    };

    // The bitmaps against the lists, and every listed block against its list.
    int listedFreeBlocks = 0;
    for (int first = 0; first < kFirstLevelCount; ++first)
    {
        const bool firstBit = (m_FirstLevelBitmap >> first) & 1u;
        expect(firstBit == (m_SecondLevelBitmaps[first] != 0));
        for (int second = 0; second < kSecondLevelCount; ++second)
        {
            const bool secondBit = (m_SecondLevelBitmaps[first] >> second) & 1u;
            const Block* head = m_Blocks[first][second];
            expect(secondBit == (head != &m_NullBlock));
            const Block* previous = &m_NullBlock;
            for (const Block* block = head; block != &m_NullBlock && report.m_IsValid; block = block->m_NextFree)
            {
                expect(IsFree(block));
                // Also ends a list that loops back on itself, since a block reached a second time
                // has a different predecessor.
                expect(block->m_PreviousFree == previous);
                int mappedFirst, mappedSecond;
                MapInsert(SizeOf(block), mappedFirst, mappedSecond);
                expect(mappedFirst == first && mappedSecond == second);
                previous = block;
                ++listedFreeBlocks;
            }
        }
    }
    for (int first = kFirstLevelCount; first < 32; ++first)
        expect(((m_FirstLevelBitmap >> first) & 1u) == 0);

    // The physical walk: flags, back links, no adjacent free blocks, sizes.
    const Block* block = FirstBlock();
    bool previousFree = false;
    const Block* previousBlock = nullptr;
    while (report.m_IsValid)
    {
        const size_t size = SizeOf(block);
        report.m_PoolBytes += size + kBlockHeaderBytes;
        expect(IsPreviousFree(block) == previousFree);
        // The back pointer is compared just after a free block; after a used one it is payload.
        if (previousFree)
            expect(block->m_PreviousPhysical == previousBlock);
        if (size == 0)
        {
            expect(!IsFree(block)); // the sentinel
            break;
        }
        expect(size >= kMinimumBlockBytes && size % kAlignment == 0);
        if (IsFree(block))
        {
            expect(!previousFree);
            ++report.m_FreeBlockCount;
            report.m_FreeBytes += size;
            report.m_LargestFreeBlock = std::max(report.m_LargestFreeBlock, size);
        }
        else
        {
            ++report.m_UsedBlockCount;
            report.m_UsedBytes += size;
        }
        previousFree = IsFree(block);
        previousBlock = block;
        block = NextPhysical(block);
    }
    // Listed blocks were shown to be free above; equal counts show that no free block is missing
    // from the lists.
    expect(listedFreeBlocks == report.m_FreeBlockCount);
    return report;
}
} // namespace Nuvra
