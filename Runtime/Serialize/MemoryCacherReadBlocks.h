#pragma once
// MemoryCacherReadBlocks: a CacheReaderBase over a list of equal-size memory
// blocks the caller owns (the blocks a block writer produced, say). The last
// block may be partly used; the total size says how much.
//
//   uint8_t* blocks[] = {first, second};
//   MemoryCacherReadBlocks provider(blocks, 300, 256);   // 256 + 44 bytes
//   reader.Open(&provider, 0, 300);

#include "Runtime/Serialize/CacheReaderBase.h"

namespace Nuvra
{
class MemoryCacherReadBlocks final : public CacheReaderBase
{
public:
    // blocks holds ceil(totalSize / blockSize) addresses; a block size of 0
    // is taken as 1.
    MemoryCacherReadBlocks(uint8_t* const* blocks, uint64_t totalSize, uint64_t blockSize);

    // Copies block by block, acquiring and releasing each block it touches.
    bool ReadBypassingCache(void* destination, uint64_t position, uint64_t size) override;
    ReadableBlock AcquireBlock(int32_t block) override;
    void ReleaseBlock(int32_t block) override {}
    uint64_t BlockSize() const override { return m_BlockSize; }
    const char* SourceName() const override { return "none"; }
    uint64_t TotalLength() const override { return m_TotalSize; }
    const void* GetAddressOfMemory() const override { return m_TotalSize != 0 ? m_Blocks[0] : nullptr; }

private:
    uint8_t* const* m_Blocks;
    uint64_t m_TotalSize;
    uint64_t m_BlockSize;
};
} // namespace Nuvra
