/*
 * Carries a slot's object through its life: the constructor registers the slot, Create allocates
 * and constructs under the creation lock, Get reads without that lock, and Destroy empties the
 * slot, destructs and frees. The atomic pointer alone records whether the object exists, so a
 * Create after Destroy builds a new one.
 */
#include "Runtime/Core/Callbacks/DeferredStatic.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstring>

namespace Nuvra
{
namespace
{
void CopyName(char (&destination)[DeferredStaticSlot::kMaxNameLength + 1], const char* name)
{
    // Zeroing all 32 bytes keeps the name terminated: strncpy copies at most 31 and adds no
    // terminator to a longer name.
    std::memset(destination, 0, sizeof(destination));
    if (name != nullptr)
        std::strncpy(destination, name, DeferredStaticSlot::kMaxNameLength);
}
} // namespace

DeferredStaticSlot::DeferredStaticSlot(const char* areaName, const char* objectName, MemLabel label,
                                       int32_t alignment, DeferredStaticMode mode, int32_t order, size_t objectSize,
                                       ConstructFunction construct, DestructFunction destruct, std::mutex* guard,
                                       InitCleanupTable* table)
    : m_Label(label), m_Alignment(alignment), m_Mode(mode), m_ObjectSize(objectSize), m_Construct(construct),
      m_Destruct(destruct), m_Guard(guard)
{
    CopyName(m_AreaName, areaName);
    CopyName(m_ObjectName, objectName);
    if (mode == kDeferredStaticCreateAtStaticInit)
        Create();
    InitCleanupFunction initialize = mode == kDeferredStaticCreateAtRuntimeInit ? &InitializeFromRegistry : nullptr;
    if (table != nullptr)
        table->Add(initialize, &CleanupFromRegistry, order, this);
    else
        InitCleanupRegistry::Add(initialize, &CleanupFromRegistry, order, this);
}

void* DeferredStaticSlot::Get()
{
    void* object = m_Object.load(std::memory_order_acquire);
    if (object == nullptr && m_Mode == kDeferredStaticCreateOnFirstAccess)
    {
        Create();
        object = m_Object.load(std::memory_order_acquire);
    }
    return object;
}

void DeferredStaticSlot::Create()
{
    std::lock_guard<std::mutex> lock(CreationLock());
    CreateLocked();
}

void DeferredStaticSlot::CreateLocked()
{
    // Threads that raced past the null check in Get queue on the lock; the second finds the first
    // one's object here. The lock already orders this load, so relaxed is enough.
    if (m_Object.load(std::memory_order_relaxed) != nullptr)
        return;
    void* memory = LabelledAlloc(m_ObjectSize, m_Alignment, m_Label, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return; // the memory manager has reported it; the slot stays empty
    m_Object.store(m_Construct(memory), std::memory_order_release);
}

void DeferredStaticSlot::Destroy()
{
    std::lock_guard<std::mutex> lock(CreationLock());
    // Emptying the slot first makes GetIfExists answer null while the destructor runs, and a
    // repeated Destroy finds nothing.
    void* object = m_Object.exchange(nullptr, std::memory_order_acq_rel);
    if (object == nullptr)
        return;
    m_Destruct(object);
    // This frees the pointer m_Construct returned, so it must be the address LabelledAlloc gave.
    LabelledFree(object, m_Label);
}

void DeferredStaticSlot::InitializeFromRegistry(void* slot) { static_cast<DeferredStaticSlot*>(slot)->Create(); }

void DeferredStaticSlot::CleanupFromRegistry(void* slot) { static_cast<DeferredStaticSlot*>(slot)->Destroy(); }
} // namespace Nuvra
