#pragma once
// TextureEntryPool: fixed 16-byte slots for the Metal device's texture
// entries, carved from 4,096-byte blocks so that a texture registration never
// costs an allocation of its own. Each block holds 255 slots and, after them,
// its link to the next block, the index of its first free slot and its free
// count; a free slot's first byte holds the index of the next free slot
// (255 ends the list). The pool remembers the block it last allocated from
// and the one it last freed into, so runs of allocations or frees stay local.
//
//   void* slot = pool.Allocate();   // 16 bytes, 16-aligned
//   pool.Free(slot);

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Nuvra
{
class TextureEntryPool
{
public:
    static constexpr size_t kEntrySize = 16;
    static constexpr int kEntriesPerBlock = 255;
    static constexpr size_t kBlockSize = 4096;
    static constexpr uint8_t kNoEntry = 255;

    struct alignas(16) Block
    {
        uint8_t entries[kEntriesPerBlock][kEntrySize];
        Block* next;
        uint8_t firstFree;
        uint8_t freeCount;
    };

    TextureEntryPool() = default;
    TextureEntryPool(const TextureEntryPool&) = delete;
    TextureEntryPool& operator=(const TextureEntryPool&) = delete;
    ~TextureEntryPool() { FreeAllBlocks(); }

    // A free slot (null only when a new block cannot be had).
    void* Allocate();
    // Returns a slot to its block; a pointer that no block holds, or that is
    // not a slot's start, is refused (false) and the pool is left as it was.
    bool Free(void* entry);
    // Frees every block; slots handed out before become invalid.
    void FreeAllBlocks();

    // For tests and statistics.
    size_t GetBlockCount() const;
    size_t GetFreeCount() const;
    const Block* GetFirstBlock() const { return m_First; }
    const Block* GetAllocationBlock() const { return m_LastAllocated; }
    const Block* GetFreeBlock() const { return m_LastFreed; }

private:
    Block* NewBlock();
    Block* BlockHolding(const void* entry) const;

    Block* m_First = nullptr;
    Block* m_LastAllocated = nullptr;
    Block* m_LastFreed = nullptr;
    mutable std::mutex m_Mutex;
};
static_assert(sizeof(TextureEntryPool::Block) == TextureEntryPool::kBlockSize);

// The process-wide pool the Metal devices take their entries from (made on
// first use, freed with all its blocks at runtime clean-up).
TextureEntryPool& GetTextureEntryPool();
} // namespace Nuvra
