#pragma once
// BlockMemoryCacheWriter: a CacheWriterBase that writes into a growing list
// of fixed 256-byte memory blocks, so no stream ever needs one large
// contiguous buffer. Cloning copies each object's fields through it; the
// written blocks are read back with MemoryCacherReadBlocks.
//
//   BlockMemoryCacheWriter blocks(kMemTempAlloc);
//   BinaryStreamWriter writer(kTransferCopyLiveObjects);
//   writer.GetCachedWriter().Open(&blocks);
//   source.VirtualTransferWrite(writer);
//   writer.GetCachedWriter().Finish();            // TotalLength() is the written size
//   MemoryCacherReadBlocks reader(blocks.GetBlocks(), blocks.TotalLength(), blocks.BlockSize());
//
// One writer may serve several streams in turn: each Open starts again at
// block 0, reusing the blocks already made, and each finish frees the blocks
// the shorter stream no longer needs. Single-threaded, like its streams.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CacheWriterBase.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class BlockMemoryCacheWriter final : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;
    static constexpr int kBlockAlignment = 16;
    // Block-table entries reserved at construction: streams up to 64 KiB
    // never grow the table.
    static constexpr size_t kReservedBlockEntries = 256;

    // label: the label of the blocks and of the block table.
    explicit BlockMemoryCacheWriter(MemLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // The total length becomes size and the blocks past size / 256 + 1 are
    // freed. False (nothing changed) when size passes the bytes the blocks hold.
    bool FinishStream(uint64_t size) override;
    // Makes blocks up to index block when missing; the block's 256 bytes.
    WritableBlock AcquireBlock(int32_t block) override;
    void ReleaseBlock(int32_t block) override { --m_LockCount; }
    uint64_t BlockSize() const override { return kBlockSize; }
    const char* SourceName() const override { return "MemoryStream"; }
    // 0 until the first stream is finished.
    uint64_t TotalLength() const override { return m_TotalLength; }

    // The block addresses, in stream order, for MemoryCacherReadBlocks.
    uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    // Acquired minus released blocks.
    int32_t GetLockCount() const { return m_LockCount; }
    MemLabel GetMemoryLabel() const { return m_MemLabel; }

private:
    // Frees the blocks from index count on.
    void ShrinkTo(size_t count);

    uint64_t m_TotalLength = 0;
    int32_t m_LockCount = 0;
    MemLabel m_MemLabel;
    dynamic_array<uint8_t*> m_Blocks;
};
} // namespace Nuvra
