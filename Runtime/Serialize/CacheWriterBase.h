#pragma once
// CacheWriterBase: where the bytes of a CachedWriter go. The cursor borrows
// one block at a time (AcquireBlock creates room for it) and writes inside it
// without calling the provider again; FinishStream tells the provider the
// final length.
//
//   MemoryCacheWriter provider(bytes);          // grows bytes in 256-byte blocks
//   CachedWriter writer;
//   writer.Open(&provider);
//   ...
//   writer.Finish();                            // bytes.size() is the written length

#include <cstdint>

namespace Nuvra
{
// The room of one block: [m_Begin, m_End), always a whole block.
struct WritableBlock
{
    uint8_t* m_Begin;
    uint8_t* m_End;
};

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // The stream ends at size bytes; false when the provider could not keep it.
    virtual bool FinishStream(uint64_t size) = 0;
    virtual WritableBlock AcquireBlock(int32_t block) = 0;
    virtual void ReleaseBlock(int32_t block) = 0;
    virtual uint64_t BlockSize() const = 0;
    virtual const char* SourceName() const = 0;
    // The bytes held so far.
    virtual uint64_t TotalLength() const = 0;
    // The base form logs that it is not supported and answers null.
    virtual void* GetAddressOfMemory();
};
} // namespace Nuvra
