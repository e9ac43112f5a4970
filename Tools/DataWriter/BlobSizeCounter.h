#pragma once
// Counts the bytes a blob takes as a read that allocates in the same order
// packs them into one block, while another allocator serves them. The
// derived stored sizes of blobs (muscle clips, controllers) come from it.
//
//   BlobSizeCounter counter(allocator);
//   Root* root = NewBlobRecord<Root>(counter);      // then the rest, in read order
//   storedSize = counter.m_Size;

#include "Runtime/Serialize/BlobAllocator.h"

#include <cstdint>

namespace Nuvra::DataWriter
{
class BlobSizeCounter final : public BlobAllocator
{
public:
    explicit BlobSizeCounter(BlobAllocator& inner) : m_Inner(inner) {}
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        m_Size = (m_Size + alignment - 1) / alignment * alignment + size;
        return m_Inner.Allocate(size, alignment);
    }
    void Deallocate(void*) override {}
    uint64_t m_Size = 0;

private:
    BlobAllocator& m_Inner;
};
} // namespace Nuvra::DataWriter
