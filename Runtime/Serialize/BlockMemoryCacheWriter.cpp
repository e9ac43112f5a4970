#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabel label) : m_MemLabel(label), m_Blocks(label)
{
    m_Blocks.reserve(kReservedBlockEntries);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ShrinkTo(0);
}

bool BlockMemoryCacheWriter::FinishStream(uint64_t size)
{
    if (size > m_Blocks.size() * kBlockSize)
        return false;
    m_TotalLength = size;
    const uint64_t keep = size / kBlockSize + 1;
    if (keep < m_Blocks.size())
        ShrinkTo(static_cast<size_t>(keep));
    return true;
}

WritableBlock BlockMemoryCacheWriter::AcquireBlock(int32_t block)
{
    if (block < 0)
        return {nullptr, nullptr};
    while (m_Blocks.size() <= static_cast<size_t>(block))
        m_Blocks.push_back(static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(m_MemLabel, kBlockSize, kBlockAlignment)));
    ++m_LockCount;
    uint8_t* begin = m_Blocks[static_cast<size_t>(block)];
    return {begin, begin + kBlockSize};
}

void BlockMemoryCacheWriter::ShrinkTo(size_t count)
{
    while (m_Blocks.size() > count)
    {
        NUVRA_FREE(m_MemLabel, m_Blocks.back());
        m_Blocks.pop_back();
    }
}
} // namespace Nuvra
