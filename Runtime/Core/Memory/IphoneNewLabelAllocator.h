#pragma once
// IphoneNewLabelAllocator: the allocator of label 8 "NewDelete" (instance
// "IOS new_delete"), which serves the global operator new. It is the system
// allocator itself, without headers and without statistics (they stay 0).
//
//   IphoneNewLabelAllocator allocator("IOS new_delete");
//   void* p = allocator.Allocate(40, 16);
//   allocator.Contains(p);                     // true; p + 16: false
//   allocator.Deallocate(p);
//
// Ownership: the system cannot tell whether an arbitrary address is one of
// its blocks, so every block this allocator hands out is recorded in a
// process-wide, lock-free address bitmap (one bit per 16 bytes of address
// space) before it is returned and cleared before it is freed. The bitmap is
// shared by all instances and lives until the process exits, so label-8
// memory can still go back to the system after the memory manager has torn
// its allocators down (OwnsSystemBlock, ReleaseSystemBlock): static
// destructors delete after that point.

#include "Runtime/Core/Memory/BaseAllocator.h"

#include <cstddef>

namespace Nuvra
{
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);

    void* Allocate(size_t size, int alignment) override;
    // Allocate, copy, free; size 0 frees and answers null; on failure null and the old block stays valid.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    // Pointers this allocator does not own are ignored.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    // The system's usable size of an owned block; 0 for anything else.
    size_t GetPtrSize(const void* pointer) const override;

    // Exactly the live blocks handed out by any instance; safe at any time,
    // from any thread, also after every instance is gone.
    static bool OwnsSystemBlock(const void* pointer);
    // Unregisters and frees an owned block; false (nothing done) otherwise.
    static bool ReleaseSystemBlock(void* pointer);
};
} // namespace Nuvra
