#pragma once
// ThreadsafeLinearAllocator: the allocator behind label "TempJobAlloc", for
// temporaries that a job allocates on one thread and frees on another. A
// request is an atomic bump of the current block's offset, without locks;
// each block counts its live allocations and is recycled (offset back to 0)
// once its last user frees. A request that does not fit a block, or that
// arrives while every block is busy, is served by label "TempOverflow".
//
//   ThreadsafeLinearAllocator jobTemp(262144, 64, "ALLOC_TEMP_JOB");
//   void* scratch = jobTemp.Allocate(1024, 16);   // on a worker
//   jobTemp.Deallocate(scratch);                  // on any thread
//   jobTemp.FrameMaintenance(false);              // once per frame
//
// Every allocation has a 16-byte header before its user pointer (size, block
// or overflow, distance from the piece start, a live/freed tag, the frame);
// freeing a pointer that is not a live allocation is reported and ignored.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    // The block index is kept in 8 bits of the header.
    static constexpr int kMaxBlockCount = 256;
    static constexpr int kFramesTracked = 4;

    // blockSize is clamped to at least 1, maximumBlockCount to 1..kMaxBlockCount.
    ThreadsafeLinearAllocator(int blockSize, int maximumBlockCount, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    // Frees and answers true for this allocator's pointers (live or not:
    // a second free of block memory is reported); false for foreign ones.
    bool TryDeallocate(void* pointer) override;
    // Block memory, or a live allocation that was served by the overflow label.
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;

    // Advances the frame index; with cleanup set, reports blocks that still have users.
    void FrameMaintenance(bool cleanup) override;

    int GetBlockCount() const { return m_BlockCount.load(std::memory_order_acquire); }
    // −1 while every block is busy and requests go to the overflow label.
    int GetCurrentBlockIndex() const { return m_CurrentBlockIndex.load(std::memory_order_acquire); }
    // Live allocations served by the overflow label.
    int GetOverflowCount() const { return m_OverflowCount.load(std::memory_order_acquire); }
    int GetFrameIndex() const { return static_cast<int>(m_FrameIndex.load(std::memory_order_relaxed)); }

private:
    struct Block
    {
        uint8_t* m_Memory = nullptr;
        // 64-bit so that a burst of failed bumps past the end can never wrap
        // around into the block again.
        std::atomic<int64_t> m_UsedOffset{0};
        std::atomic<int32_t> m_UserCount{0};
    };
    struct Location
    {
        int m_BlockIndex = -1;      // the block holding the allocation, or −1
        uint8_t* m_Piece = nullptr; // start of the overflow piece when m_BlockIndex is −1
    };

    int FindBlockContaining(const void* pointer) const;
    // The overflow piece whose live allocation pointer is, checked by the
    // overflow allocator before any of its bytes are read; null when none.
    uint8_t* FindLiveOverflowPiece(const void* pointer) const;
    // Where pointer's allocation lives, or nothing when pointer is no
    // allocation of this allocator that can safely be inspected.
    bool Locate(const void* pointer, Location& location) const;
    bool FindAnotherBlock(int currentIndex);
    void ReleaseBlockUser(int blockIndex);
    void ReportInvalidPointer() const;

    Block* m_Blocks = nullptr;
    std::atomic<int32_t> m_CurrentBlockIndex{-1};
    std::atomic<int32_t> m_BlockCount{0};
    std::atomic<int32_t> m_OverflowCount{0};
    int32_t m_BlockSize;
    int32_t m_MaximumBlockCount;
    // Taken only to change the current block; never while allocating memory
    // of a label, so it cannot nest with another allocator's lock.
    Mutex m_Mutex;
    std::atomic<uint32_t> m_FrameIndex{0};
    // The largest alignment an overflow piece was served with: it bounds the
    // search for a piece's start when the piece is freed.
    std::atomic<int32_t> m_LargestOverflowAlignment{16};
};
} // namespace Nuvra
