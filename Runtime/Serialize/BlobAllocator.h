#pragma once
// BlobAllocator: where the records and arrays of a blob come from when a
// blob is read, built or written with defaults filled in. Two operations and
// nothing else, so that an owner can embed its allocator by value and hand
// the transfer a pointer to it (TransferBase::SetBlobAllocator) right before
// the blob's fields.
//
//   class Arena : public BlobAllocator { ... };
//   Arena arena;
//   transfer.SetBlobAllocator(&arena);
//   transfer.Transfer(m_Root, "m_Root");     // a null link gets a default record
//
// Memory handed out by an allocator is released by that allocator: some
// release every block at once and ignore Deallocate.

#include <cstdint>
#include <new>

namespace Nuvra
{
class BlobAllocator
{
public:
    // alignment is a power of two. Allocators that stop the program on an
    // exhausted heap never answer null.
    virtual void* Allocate(uint64_t size, uint64_t alignment) = 0;
    // Tolerates null.
    virtual void Deallocate(void* pointer) = 0;

protected:
    // Owners keep their allocator by value; nothing is destroyed through
    // this interface.
    BlobAllocator() = default;
    BlobAllocator(const BlobAllocator&) = default;
    BlobAllocator& operator=(const BlobAllocator&) = default;
    ~BlobAllocator() = default;
};

// A default T from the allocator (null when it answers null).
template <class T> T* NewBlobRecord(BlobAllocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}
} // namespace Nuvra
