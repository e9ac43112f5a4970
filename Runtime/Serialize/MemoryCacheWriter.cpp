#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <utility>

namespace Nuvra
{
bool MemoryCacheWriter::FinishStream(uint64_t size)
{
    if (size > m_Memory.size())
        return false;
    // A fresh array of exactly the size: the growth doubling left up to
    // twice the data in capacity.
    dynamic_array<uint8_t> trimmed(m_Memory.get_label());
    trimmed.assign(m_Memory.begin(), m_Memory.begin() + size);
    m_Memory = std::move(trimmed);
    return true;
}

WritableBlock MemoryCacheWriter::AcquireBlock(int32_t block)
{
    ++m_LockedBlockCount;
    const uint64_t start = static_cast<uint64_t>(block) * kBlockSize;
    // resize grows the capacity to the larger of the need and twice the old
    // capacity, so a long stream costs a logarithmic number of copies.
    if (m_Memory.size() < start + kBlockSize)
        m_Memory.resize(start + kBlockSize);
    uint8_t* begin = m_Memory.data() + start;
    return {begin, begin + kBlockSize};
}
} // namespace Nuvra
