#pragma once
// CacheReaderBase: where the bytes of a CachedReader come from. A provider
// hands out the stream in fixed-size blocks; the cursor borrows one block at
// a time (AcquireBlock .. ReleaseBlock) and reads inside it without calling
// the provider again, so providers may be slow (a file) as long as blocks are
// large.
//
//   MemoryCacheReader provider(bytes);          // 256-byte blocks over an array
//   CachedReader reader;
//   reader.Open(&provider, 0, bytes.size());
//
// Providers: MemoryCacheReader (one byte array), MemoryCacherReadBlocks (a
// list of equal blocks), FileCacherRead (a file read through the
// asynchronous reader, two blocks of read-ahead).

#include <cstdint>

namespace Nuvra
{
// The bytes of one block: [m_Begin, m_End). m_Begin may be null for a block
// past the end of the stream.
struct ReadableBlock
{
    const uint8_t* m_Begin;
    const uint8_t* m_End;
};

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes from the absolute position, around the block window.
    // False when not every byte could be delivered (the rest is zeros).
    virtual bool ReadBypassingCache(void* destination, uint64_t position, uint64_t size) = 0;
    // The bytes of a block; they stay valid until the matching ReleaseBlock.
    virtual ReadableBlock AcquireBlock(int32_t block) = 0;
    virtual void ReleaseBlock(int32_t block) = 0;
    virtual uint64_t BlockSize() const = 0;
    // Names the source in messages.
    virtual const char* SourceName() const = 0;
    // The number of readable bytes.
    virtual uint64_t TotalLength() const = 0;
    // The whole content when it lies contiguous in memory; the base form logs
    // that it is not supported and answers null.
    virtual const void* GetAddressOfMemory() const;
};
} // namespace Nuvra
