#pragma once
// MemoryCacheReader: a CacheReaderBase over a byte array the caller owns and
// keeps alive, in 256-byte blocks.
//
//   dynamic_array<uint8_t> bytes = ...;
//   MemoryCacheReader provider(bytes);
//   CachedReader reader;
//   reader.Open(&provider, 0, bytes.size());

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/CacheReaderBase.h"

namespace Nuvra
{
class MemoryCacheReader final : public CacheReaderBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit MemoryCacheReader(const dynamic_array<uint8_t>& memory) : m_Memory(memory) {}

    bool ReadBypassingCache(void* destination, uint64_t position, uint64_t size) override;
    ReadableBlock AcquireBlock(int32_t block) override;
    void ReleaseBlock(int32_t block) override { --m_LockedBlockCount; }
    uint64_t BlockSize() const override { return kBlockSize; }
    const char* SourceName() const override { return "MemoryStream"; }
    uint64_t TotalLength() const override { return m_Memory.size(); }
    const void* GetAddressOfMemory() const override { return m_Memory.data(); }

    // Blocks acquired and not yet released.
    int GetLockedBlockCount() const { return m_LockedBlockCount; }

private:
    const dynamic_array<uint8_t>& m_Memory;
    int m_LockedBlockCount = 0;
};
} // namespace Nuvra
