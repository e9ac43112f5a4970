#pragma once
// MemoryCacheWriter: a CacheWriterBase that grows a byte array the caller
// owns, in 256-byte blocks. The array is a whole block longer than the data
// while writing; FinishStream cuts it to the written length and gives back
// the spare capacity.
//
//   dynamic_array<uint8_t> bytes(kMemSerialization);
//   MemoryCacheWriter provider(bytes);
//   CachedWriter writer;
//   writer.Open(&provider);
//   writer.Write(data, 10);
//   writer.Finish();                            // bytes.size() == 10

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/CacheWriterBase.h"

namespace Nuvra
{
class MemoryCacheWriter final : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& memory) : m_Memory(memory) {}

    bool FinishStream(uint64_t size) override;
    WritableBlock AcquireBlock(int32_t block) override;
    void ReleaseBlock(int32_t block) override { --m_LockedBlockCount; }
    uint64_t BlockSize() const override { return kBlockSize; }
    const char* SourceName() const override { return "MemoryStream"; }
    uint64_t TotalLength() const override { return m_Memory.size(); }

    // Blocks acquired and not yet released.
    int GetLockedBlockCount() const { return m_LockedBlockCount; }

private:
    dynamic_array<uint8_t>& m_Memory;
    int m_LockedBlockCount = 0;
};
} // namespace Nuvra
