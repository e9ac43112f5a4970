#include "Runtime/Animation/Motivo/ChainedAllocator.h"

#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstdint>

namespace Nuvra::Motivo::memory
{
namespace
{
constexpr uint64_t kBlockAlignment = 16;
// The header, then up to this much slack before the data's 16-byte boundary.
constexpr uint64_t kDataSlack = kBlockAlignment - 1;

uint8_t* AlignUp(uint8_t* pointer, uint64_t alignment)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    return reinterpret_cast<uint8_t*>((value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1));
}
} // namespace

void ChainedAllocator::AppendBlock(uint64_t capacity)
{
    const uint64_t bytes = sizeof(Block) + kDataSlack + capacity;
    void* memory = LabelledAlloc(static_cast<size_t>(bytes), static_cast<int>(kBlockAlignment), kMemAnimation, 0,
                                 __FILE__, __LINE__);
    Block* block = static_cast<Block*>(memory);
    block->m_Next = nullptr;
    block->m_Data = AlignUp(reinterpret_cast<uint8_t*>(block + 1), kBlockAlignment);
    block->m_Capacity = capacity;
    if (m_Tail != nullptr)
        m_Tail->m_Next = block;
    else
        m_Head = block;
    m_Tail = block;
    m_Cursor = block->m_Data;
}

void* ChainedAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    if (m_Head == nullptr)
        AppendBlock(m_BlockSize);
    // The request goes where it fits once aligned, so a blob read into a
    // block reserved with its exact stored size fills that block to the
    // byte. A new block covers the request wherever its alignment puts it.
    uint8_t* result = AlignUp(m_Cursor, alignment);
    const uint8_t* end = m_Tail->m_Data + m_Tail->m_Capacity;
    if (result > end || static_cast<uint64_t>(end - result) < size)
    {
        const uint64_t needed = size + alignment - 1;
        AppendBlock(needed > m_BlockSize ? needed : m_BlockSize);
        result = AlignUp(m_Cursor, alignment);
    }
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::Reserve(uint64_t size)
{
    if (size == 0)
        return;
    if (m_Head == nullptr)
        AppendBlock(size);
    else
        AppendBlock(size > m_BlockSize ? size : m_BlockSize);
}

bool ChainedAllocator::ReserveStoredSize(uint64_t size, uint64_t maxSize)
{
    if (size > maxSize)
        return false;
    Reserve(size);
    return true;
}

void ChainedAllocator::Reset()
{
    Block* block = m_Head;
    while (block != nullptr)
    {
        Block* next = block->m_Next;
        LabelledFree(block, kMemAnimation);
        block = next;
    }
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Cursor = nullptr;
}

uint32_t ChainedAllocator::GetBlockCount() const
{
    uint32_t count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->m_Next)
        ++count;
    return count;
}

uint64_t ChainedAllocator::GetTailCapacity() const
{
    return m_Tail != nullptr ? m_Tail->m_Capacity : 0;
}
} // namespace Nuvra::Motivo::memory
