#pragma once
// Tlsf: a two-level segregated-fit pool. One call places the control
// structure and one pool in a caller-provided block of memory; allocation and
// free then run in constant time (two bitmap scans, one list operation, at
// most two merges). The pool allocator (DynamicHeapAllocator) carves its
// system blocks with it.
//
//   void* memory = malloc(1 << 20);
//   Tlsf* pool = Tlsf::Create(memory, 1 << 20);    // null when too small
//   void* p = pool->AllocateAligned(64, 1000);
//   p = pool->ReallocateAligned(p, 64, 4000);
//   pool->Free(p);
//   free(memory);                                   // the pool needs no tear-down
//
// Layout: sizes are multiples of 8; every block starts with an 8-byte size
// word (bit 0: this block is free, bit 1: the previous block is free) preceded
// by a pointer to the previous physical block that lives in the last 8 bytes
// of that block (valid only while it is free). Free blocks also hold their
// free-list links. Sizes below 256 bytes fall in first-level class 0 with
// lists in 8-byte steps; above, each power of two is split into 32 lists. The
// pool ends with a zero-size used sentinel. Not thread-safe: the owner locks.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Tlsf
{
public:
    static constexpr size_t kControlBytes = 6536;      // the control part at the start of the memory
    static constexpr size_t kPoolOverheadBytes = 16;   // first block's size word and the sentinel's
    static constexpr size_t kMinimumBlockBytes = 24;   // smallest payload a block can have
    static constexpr size_t kBlockHeaderBytes = 8;     // per-allocation overhead
    static constexpr size_t kMinimumPoolBytes = kControlBytes + kPoolOverheadBytes + kMinimumBlockBytes; // 6576
    static constexpr size_t kMaximumBlockBytes = size_t(1) << 32; // blocks stay below this

    // Places the control structure and one pool in memory (8-byte aligned).
    // Prints "tlsf_create: Pool size must be at least 6576 bytes." on
    // standard output and answers null when bytes (rounded down to 8) is too
    // small or the pool would exceed the largest block.
    static Tlsf* Create(void* memory, size_t bytes);

    // Null when no free block can hold size bytes at the alignment, and for size 0.
    void* AllocateAligned(size_t alignment, size_t size);
    // Null does nothing; pointer must be a live block of this pool.
    void Free(void* pointer);
    // Null pointer allocates; size 0 frees and answers null. Grows or shrinks
    // in place when it can; on failure answers null and the old block stays valid.
    void* ReallocateAligned(void* pointer, size_t alignment, size_t size);
    // The usable size of a live block (0 for null).
    static size_t BlockSize(const void* pointer);

    struct IntegrityReport
    {
        bool m_IsValid = true;     // every check below held
        int m_FreeBlockCount = 0;
        int m_UsedBlockCount = 0;  // the sentinel not counted
        size_t m_FreeBytes = 0;
        size_t m_UsedBytes = 0;
        size_t m_LargestFreeBlock = 0;
        size_t m_PoolBytes = 0;    // sum of block sizes and their size words, sentinel's included
    };
    // Walks the pool and the free lists: the bitmaps match the non-empty
    // lists, every listed block is free and in the list of its size, every
    // free block is listed, no two free blocks are adjacent, the flags and
    // back links agree. Meant for tests and debugging; linear in the pool.
    IntegrityReport CheckIntegrity() const;

    static constexpr int kFirstLevelCount = 25;
    static constexpr int kSecondLevelCount = 32;

private:
    struct Block
    {
        Block* m_PreviousPhysical; // lives in the previous block's payload; valid while that one is free
        size_t m_Size;             // payload size | flag bits
        Block* m_NextFree;         // free blocks only
        Block* m_PreviousFree;     // free blocks only
    };

    Tlsf();
    Block* FirstBlock() const;
    void InsertFree(Block* block);
    void RemoveFree(Block* block);
    void RemoveFreeFromList(Block* block, int firstLevel, int secondLevel);
    Block* FindSuitable(int& firstLevel, int& secondLevel) const;
    Block* LocateFree(size_t size);
    Block* MergePrevious(Block* block);
    Block* MergeNext(Block* block);
    void TrimFree(Block* block, size_t size);
    void TrimUsed(Block* block, size_t size);
    Block* TrimFreeLeading(Block* block, size_t size);
    void* PrepareUsed(Block* block, size_t size);

    Block m_NullBlock; // every empty list points here
    uint32_t m_FirstLevelBitmap;
    uint32_t m_SecondLevelBitmaps[kFirstLevelCount];
    Block* m_Blocks[kFirstLevelCount][kSecondLevelCount];
};
} // namespace Nuvra
