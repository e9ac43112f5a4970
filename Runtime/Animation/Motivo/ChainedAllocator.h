#pragma once
// ChainedAllocator: the blob memory of one asset (an avatar, a controller, a
// clip). Allocations are carved from a chain of heap blocks (label
// "Animation") and are never given back one by one: Reset frees every block
// at once, and the owner's destructor resets. Before it reads its blob an
// asset reserves the blob's stored size, so a freshly loaded blob lands in
// one block.
//
//   ChainedAllocator allocator(ChainedAllocator::kDefaultBlockSize);
//   allocator.Reserve(storedSize);
//   transfer.SetBlobAllocator(&allocator);
//   transfer.Transfer(m_Avatar, "m_Avatar");
//   ...
//   allocator.Reset();
//
// Not locked: used only on the thread that loads or reads its asset.

#include "Runtime/Animation/Motivo/MotivoAllocator.h"

#include <cstdint>

namespace Nuvra::Motivo::memory
{
class ChainedAllocator final : public Allocator
{
public:
    static constexpr uint64_t kDefaultBlockSize = 4096;

    explicit ChainedAllocator(uint64_t blockSize = kDefaultBlockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(uint64_t size, uint64_t alignment) override;
    // Memory goes back only through Reset.
    void Deallocate(void*) override {}

    // Appends a block of at least size bytes (exactly size as the first
    // block) and moves the cursor to it; 0 does nothing.
    void Reserve(uint64_t size);
    // Reserves one block of a stored blob's size before the blob is read;
    // false, reserving nothing, when the size is beyond maxSize and so not
    // trusted (the blob then reads block by block).
    bool ReserveStoredSize(uint64_t size, uint64_t maxSize);
    // Frees every block; the block size is kept.
    void Reset();

    // Block inspection, for the owner's accounting and the tests.
    uint32_t GetBlockCount() const;
    uint64_t GetTailCapacity() const;

    // Every block starts with this header; its data follows at the next
    // 16-byte boundary.
    struct Block
    {
        Block* m_Next;
        uint8_t* m_Data;
        uint64_t m_Capacity;
    };

private:
    void AppendBlock(uint64_t capacity);

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uint8_t* m_Cursor = nullptr;
    uint64_t m_BlockSize;
};
} // namespace Nuvra::Motivo::memory
