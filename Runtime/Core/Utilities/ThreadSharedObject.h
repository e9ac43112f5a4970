#pragma once
// ThreadSharedObject: the reference-counted base of data that the main thread
// shares with the render thread and with job workers (shared material, mesh
// and texture data, property sheets, GPU programs). The count starts at 1,
// held by whoever made the object; each holder releases its reference with
// the memory label the object was allocated with, and the last release runs
// the destructor and frees the memory.
//
//   SharedThing* data = NUVRA_NEW(SharedThing, kMemMaterial)();   // count 1
//   data->AddRef();                                              // a renderer holds it too
//   data->Release(kMemMaterial);                                 // count 1
//   data->Release(kMemMaterial);                                 // destroyed and freed
//
// Holders that may write first check IsUnique(): data someone else still
// references is copied, never written in place.

#include "Runtime/Core/Memory/MemLabel.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    // Taking a reference needs no ordering: the caller already holds one,
    // so the object cannot go away underneath it.
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one destroys the object and frees its
    // memory with label.
    void Release(MemLabel label);

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    bool IsUnique() const { return GetRefCount() == 1; }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
};
} // namespace Nuvra
