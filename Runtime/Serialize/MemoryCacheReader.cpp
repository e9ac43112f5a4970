/*
 * Serves reads straight from the caller's array: blocks are pointers into it, so it must not be
 * resized while one is held.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
bool MemoryCacheReader::ReadBypassingCache(void* destination, uint64_t position, uint64_t size)
{
    const uint64_t length = m_Memory.size();
    const uint64_t available = position < length ? std::min(size, length - position) : 0;
    if (available != 0)
        std::memcpy(destination, m_Memory.data() + position, available);
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
    return available == size;
}

ReadableBlock MemoryCacheReader::AcquireBlock(int32_t block)
{
    // Counted even when the block turns out empty, so every acquire needs its release.
    ++m_LockedBlockCount;
    const uint64_t start = static_cast<uint64_t>(block) * kBlockSize;
    if (block < 0 || start > m_Memory.size())
        return {nullptr, nullptr};
    const uint8_t* begin = m_Memory.data() + start;
    // Of 300 bytes, block 1 starts at 256 and holds 44.
    return {begin, begin + std::min(kBlockSize, m_Memory.size() - start)};
}
} // namespace Nuvra
