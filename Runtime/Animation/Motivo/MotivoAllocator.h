#pragma once
// The allocators of the animation runtime's blobs. Allocator is the
// two-operation interface every blob create operation takes as its last
// argument; MotivoAllocator serves per-instance memory (an animator's
// working records) from the labelled heap.
//
//   Motivo::memory::MotivoAllocator allocator(kMemAnimation);
//   SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
//   ...
//   DestroySkeletonPose(pose, allocator);
//
// Neither locks: a MotivoAllocator is used by one animator's evaluation at
// a time (possibly on a job worker), never by two threads at once.

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/BlobAllocator.h"

#include <cstdint>
#include <cstring>

namespace Nuvra::Motivo::memory
{
using Allocator = BlobAllocator;

class MotivoAllocator final : public Allocator
{
public:
    explicit MotivoAllocator(MemLabel label) : m_Label(label) {}

    // An exhausted heap ends in the out-of-memory stop; never null.
    void* Allocate(uint64_t size, uint64_t alignment) override;
    void Deallocate(void* pointer) override;

    MemLabel m_Label;
};

// count zero-filled elements of a plain type from the allocator, aligned
// for T; null for none, as the per-instance records keep empty arrays.
template <class T> T* NewZeroedArray(uint64_t count, Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(count * sizeof(T), alignof(T));
    std::memset(memory, 0, count * sizeof(T));
    return static_cast<T*>(memory);
}
} // namespace Nuvra::Motivo::memory
