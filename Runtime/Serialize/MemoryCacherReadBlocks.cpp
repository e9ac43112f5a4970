/*
 * Presents separately allocated memory blocks as one continuous stream. Acquiring a block hands
 * out the caller's own memory without a copy, while bypass reads gather bytes across block borders
 * through the same AcquireBlock.
 */
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t* const* blocks, uint64_t totalSize, uint64_t blockSize)
    : m_Blocks(blocks), m_TotalSize(totalSize), m_BlockSize(blockSize != 0 ? blockSize : 1)
{
}

ReadableBlock MemoryCacherReadBlocks::AcquireBlock(int32_t block)
{
    const uint64_t start = static_cast<uint64_t>(block) * m_BlockSize;
    if (block < 0 || start >= m_TotalSize)
        return {nullptr, nullptr};
    // The range check comes first because the block list has no entry past the total size.
    const uint8_t* begin = m_Blocks[block];
    return {begin, begin + std::min(m_BlockSize, m_TotalSize - start)};
}

bool MemoryCacherReadBlocks::ReadBypassingCache(void* destination, uint64_t position, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (size != 0 && position < m_TotalSize)
    {
        const int32_t block = static_cast<int32_t>(position / m_BlockSize);
        const uint64_t offset = position - static_cast<uint64_t>(block) * m_BlockSize;
        const ReadableBlock bytes = AcquireBlock(block);
        // With 256-byte blocks, 20 bytes from position 250 take 6 from block 0, then 14 from the
        // start of block 1.
        const uint64_t piece = std::min<uint64_t>(size, static_cast<uint64_t>(bytes.m_End - bytes.m_Begin) - offset);
        std::memcpy(out, bytes.m_Begin + offset, piece);
        ReleaseBlock(block);
        out += piece;
        position += piece;
        size -= piece;
    }
    if (size != 0)
        std::memset(out, 0, size);
    return size == 0;
}
} // namespace Nuvra
