#include "Platform/Vorpex/GCHandle.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <gc/gc.h>

namespace Nuvra::Vorpex
{
namespace
{
// Handle bits: the low kIndexBits hold slot index + 1 (so 0 is never a
// handle), the rest the slot's generation, raised at every free so that a
// stale handle no longer matches.
constexpr int kIndexBits = 22;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;
constexpr uint32_t kSlotsPerChunk = 4096;
constexpr uint32_t kMaxSlots = kIndexMask; // index + 1 must fit the index bits
constexpr uint32_t kMaxChunks = (kMaxSlots + kSlotsPerChunk - 1) / kSlotsPerChunk;
constexpr uint32_t kNoFreeSlot = 0xFFFFFFFFu;

struct Slot
{
    // Strong: the target as it is, so the collector's scan of the chunk keeps
    // it alive. Weak: the target hidden from the scan, registered as a
    // disappearing link that the collector clears to 0 when it reclaims the
    // target.
    GC_word m_Target;
    uint32_t m_Generation;
    uint32_t m_NextFree;
    bool m_InUse;
    GCHandleKind m_Kind;
};

struct HandleTable
{
    // Held for every read and write of the slots. Lock order: this mutex,
    // then the collector's allocation lock (taken inside for weak links).
    Mutex m_Mutex;
    // Chunks are collector memory that is scanned and never collected;
    // they never move, so slot addresses stay valid for disappearing links.
    Slot* m_Chunks[kMaxChunks] = {};
    uint32_t m_SlotCount = 0;
    uint32_t m_FirstFree = kNoFreeSlot;
    int m_IssuedCount = 0;
};

HandleTable& GetTable()
{
    // Never destroyed: handles may be freed during static destruction.
    static HandleTable* table = NUVRA_NEW(HandleTable, kMemScriptRuntime)();
    return *table;
}

Slot* SlotAt(HandleTable& table, uint32_t index)
{
    return &table.m_Chunks[index / kSlotsPerChunk][index % kSlotsPerChunk];
}

// The slot a handle names, when it is in use and of the same generation.
Slot* FindSlot(HandleTable& table, uint32_t handle)
{
    const uint32_t indexPlusOne = handle & kIndexMask;
    if (indexPlusOne == 0 || indexPlusOne > table.m_SlotCount)
        return nullptr;
    Slot* slot = SlotAt(table, indexPlusOne - 1);
    if (!slot->m_InUse || slot->m_Generation != (handle >> kIndexBits))
        return nullptr;
    return slot;
}

void* RevealWeakTarget(void* slotAddress)
{
    const GC_word hidden = static_cast<Slot*>(slotAddress)->m_Target;
    return hidden == 0 ? nullptr : GC_REVEAL_POINTER(hidden);
}
} // namespace

uint32_t GCHandleNew(System::Object* target, GCHandleKind kind)
{
    InitializeCollector();
    HandleTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    uint32_t index = table.m_FirstFree;
    if (index == kNoFreeSlot)
    {
        if (table.m_SlotCount == kMaxSlots)
        {
            ErrorString("Out of GC handles");
            return 0;
        }
        index = table.m_SlotCount;
        Slot*& chunk = table.m_Chunks[index / kSlotsPerChunk];
        if (chunk == nullptr)
        {
            chunk = static_cast<Slot*>(AllocateUncollectableMemory(sizeof(Slot) * kSlotsPerChunk));
            if (chunk == nullptr)
            {
                ErrorString("Out of GC handles");
                return 0;
            }
        }
        ++table.m_SlotCount;
    }
    else
        table.m_FirstFree = SlotAt(table, index)->m_NextFree;

    Slot* slot = SlotAt(table, index);
    slot->m_InUse = true;
    slot->m_Kind = kind;
    slot->m_NextFree = kNoFreeSlot;
    if (kind == GCHandleKind::kWeak && target != nullptr)
    {
        slot->m_Target = GC_HIDE_POINTER(target);
        GC_general_register_disappearing_link(reinterpret_cast<void**>(&slot->m_Target), target);
    }
    else
        slot->m_Target = reinterpret_cast<GC_word>(target);
    ++table.m_IssuedCount;
    return (slot->m_Generation << kIndexBits) | (index + 1);
}

System::Object* GCHandleTarget(uint32_t handle)
{
    HandleTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    Slot* slot = FindSlot(table, handle);
    if (slot == nullptr)
        return nullptr;
    if (slot->m_Kind == GCHandleKind::kStrong)
        return reinterpret_cast<System::Object*>(slot->m_Target);
    // Under the collector's lock no collection can clear the link between
    // reading and revealing it; once revealed the pointer is on our stack.
    return static_cast<System::Object*>(GC_call_with_alloc_lock(&RevealWeakTarget, slot));
}

void GCHandleFree(uint32_t handle)
{
    HandleTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    Slot* slot = FindSlot(table, handle);
    if (slot == nullptr)
        return;
    if (slot->m_Kind == GCHandleKind::kWeak && slot->m_Target != 0)
        GC_unregister_disappearing_link(reinterpret_cast<void**>(&slot->m_Target));
    slot->m_Target = 0;
    slot->m_InUse = false;
    slot->m_Generation = (slot->m_Generation + 1) & kGenerationMask;
    const uint32_t index = (handle & kIndexMask) - 1;
    slot->m_NextFree = table.m_FirstFree;
    table.m_FirstFree = index;
    --table.m_IssuedCount;
}

int GCHandleCount()
{
    HandleTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    return table.m_IssuedCount;
}
} // namespace Nuvra::Vorpex
