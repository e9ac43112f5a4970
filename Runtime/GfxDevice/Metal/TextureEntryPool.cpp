/*
 * Hands out and takes back fixed-size slots under one mutex, searching a singly linked chain of
 * blocks. Allocate takes the head of a block's free list and calls NewBlock when no block has
 * room; Free finds the owning block through BlockHolding and pushes the slot back. The two private
 * helpers touch shared state without locking, because their callers already hold the non-recursive
 * mutex. A block that becomes wholly free stays in the chain until FreeAllBlocks.
 */
#include "Runtime/GfxDevice/Metal/TextureEntryPool.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstring>

namespace Nuvra
{
namespace
{
DeferredStatic<TextureEntryPool> s_TextureEntryPool("GfxDevice", "TextureEntryPool", kMemGfxDevice,
                                                    kDeferredStaticCreateOnFirstAccess, 0);
} // namespace

TextureEntryPool& GetTextureEntryPool()
{
    return *s_TextureEntryPool.Get();
}

TextureEntryPool::Block* TextureEntryPool::NewBlock()
{
    void* memory = NUVRA_MALLOC_ALIGNED(kMemGfxDevice, sizeof(Block), alignof(Block));
    if (memory == nullptr)
        return nullptr;
    auto* block = static_cast<Block*>(memory);
    std::memset(block, 0, sizeof(Block));
    for (int i = 0; i < kEntriesPerBlock; ++i)
        block->entries[i][0] = static_cast<uint8_t>(i + 1); // the last one reads 255: the end
    block->next = nullptr;
    block->firstFree = 0;
    block->freeCount = kEntriesPerBlock;
    // Appending at the tail keeps older blocks first, so Allocate's search from m_First refills
    // them before newer ones.
    if (m_First == nullptr)
        m_First = block;
    else
    {
        Block* last = m_First;
        while (last->next != nullptr)
            last = last->next;
        last->next = block;
    }
    return block;
}

void* TextureEntryPool::Allocate()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    Block* block = m_LastAllocated != nullptr && m_LastAllocated->freeCount > 0 ? m_LastAllocated : nullptr;
    for (Block* candidate = m_First; block == nullptr && candidate != nullptr; candidate = candidate->next)
        if (candidate->freeCount > 0)
            block = candidate;
    if (block == nullptr)
        block = NewBlock();
    if (block == nullptr)
        return nullptr;
    m_LastAllocated = block;
    const uint8_t index = block->firstFree;
    uint8_t* entry = block->entries[index];
    // The link byte must be read before the memset below wipes it. In a fresh block slot 0 holds
    // 1, so firstFree goes from 0 to 1 and freeCount from 255 to 254.
    block->firstFree = entry[0];
    --block->freeCount;
    std::memset(entry, 0, kEntrySize);
    return entry;
}

TextureEntryPool::Block* TextureEntryPool::BlockHolding(const void* entry) const
{
    auto holds = [entry](const Block* block) {
        const auto* bytes = static_cast<const uint8_t*>(entry);
        // The range covers 255 * 16 = 4080 bytes, so a pointer to the block's own trailing fields
        // does not count as held.
        return bytes >= &block->entries[0][0] && bytes < &block->entries[0][0] + kEntriesPerBlock * kEntrySize;
    };
    if (m_LastFreed != nullptr && holds(m_LastFreed))
        return m_LastFreed;
    for (Block* block = m_First; block != nullptr; block = block->next)
        if (holds(block))
            return block;
    return nullptr;
}

bool TextureEntryPool::Free(void* entry)
{
    if (entry == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    Block* block = BlockHolding(entry);
    if (block == nullptr)
        return false;
    const size_t offset = static_cast<size_t>(static_cast<uint8_t*>(entry) - &block->entries[0][0]);
    // Offset 48 is slot 3, while offset 50 leaves a remainder of 2 and is refused. A full free
    // count means no slot of this block is in use, so there is nothing to return.
    if (offset % kEntrySize != 0 || block->freeCount >= kEntriesPerBlock)
        return false;
    const auto index = static_cast<uint8_t>(offset / kEntrySize);
    // A slot already on the free list must not be linked in twice (that
    // would hand it out to two owners).
    for (uint8_t free = block->firstFree; free != kNoEntry; free = block->entries[free][0])
        if (free == index)
            return false;
    // The freed slot becomes the head, so it is the next one this block hands out. Its other 15
    // bytes keep their old contents until Allocate zeroes them.
    block->entries[index][0] = block->firstFree;
    block->firstFree = index;
    ++block->freeCount;
    m_LastFreed = block;
    return true;
}

void TextureEntryPool::FreeAllBlocks()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (Block* block = m_First; block != nullptr;)
    {
        // The link lives inside the block, so it is read before the memory goes.
        Block* next = block->next;
        NUVRA_FREE(kMemGfxDevice, block);
        block = next;
    }
    m_First = m_LastAllocated = m_LastFreed = nullptr;
}

size_t TextureEntryPool::GetBlockCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

size_t TextureEntryPool::GetFreeCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        count += block->freeCount;
    return count;
}
} // namespace Nuvra
