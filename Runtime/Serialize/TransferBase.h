#pragma once
// TransferBase: what every transfer backend carries besides its own state.
// Today that is the blob allocator: the owner of a blob sets it right before
// the blob's fields (after its base class's), and the blob's links and arrays
// take their records from it when a read (or a write that fills in a missing
// record) needs new ones.

#include "Runtime/Serialize/BlobAllocator.h"

namespace Nuvra
{
class TransferBase
{
public:
    BlobAllocator* GetBlobAllocator() const { return m_BlobAllocator; }
    void SetBlobAllocator(BlobAllocator* allocator) { m_BlobAllocator = allocator; }

private:
    BlobAllocator* m_BlobAllocator = nullptr;
};
} // namespace Nuvra
