#pragma once
// DeferredStatic: the slot of a process-wide object that must not be built
// during static initialisation. The slot registers itself in
// InitCleanupRegistry; the object is made at the point its creation mode
// names and destroyed (and freed with its label) at runtime clean-up.
//
//   DeferredStatic<Thing> s_Thing("Engine", "Thing", kMemManager,
//                                 kDeferredStaticCreateOnFirstAccess, 0);
//   Thing& thing = *s_Thing.Get();     // made here the first time
//
// Modes: made during static initialisation, made by the registry's
// initialisation pass (RuntimeInitialize), or made on first access. A slot
// of the last kind that is never accessed never makes its object, and its
// destruction then does nothing.
//
// Creation on first access may race between threads: one object wins and is
// kept. An object that other threads use while the runtime shuts down can
// name a guard lock: creation and destruction hold it, so users that hold it
// around their accesses never see the object half-made or freed.

#include "Runtime/Core/Memory/MemLabel.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace Nuvra
{
class InitCleanupTable;

enum DeferredStaticMode : int32_t
{
    kDeferredStaticCreateAtStaticInit = 0,
    kDeferredStaticCreateAtRuntimeInit = 1,
    kDeferredStaticCreateOnFirstAccess = 2,
};

// The type-independent slot.
class DeferredStaticSlot
{
public:
    static constexpr int kMaxNameLength = 31;
    // The slot registers with table (null: the process table, InitCleanupRegistry).
    using ConstructFunction = void* (*)(void* memory);
    using DestructFunction = void (*)(void* object);

    DeferredStaticSlot(const char* areaName, const char* objectName, MemLabel label, int32_t alignment,
                       DeferredStaticMode mode, int32_t order, size_t objectSize, ConstructFunction construct,
                       DestructFunction destruct, std::mutex* guard, InitCleanupTable* table = nullptr);
    DeferredStaticSlot(const DeferredStaticSlot&) = delete;
    DeferredStaticSlot& operator=(const DeferredStaticSlot&) = delete;

    // The object; made here when the mode is "on first access" and it is absent.
    void* Get();
    // The object or null, never making it.
    void* GetIfExists() const { return m_Object.load(std::memory_order_acquire); }

    const char* GetAreaName() const { return m_AreaName; }
    const char* GetObjectName() const { return m_ObjectName; }
    MemLabel GetLabel() const { return m_Label; }
    int32_t GetAlignment() const { return m_Alignment; }
    DeferredStaticMode GetMode() const { return m_Mode; }

    // Makes the object unless it exists.
    void Create();
    // Destroys the object and frees it with its label; nothing when absent.
    void Destroy();

private:
    static void InitializeFromRegistry(void* slot);
    static void CleanupFromRegistry(void* slot);
    std::mutex& CreationLock() { return m_Guard != nullptr ? *m_Guard : m_CreationMutex; }
    void CreateLocked();

    // Published with release once constructed; readers acquire, so they see
    // a fully built object.
    std::atomic<void*> m_Object{nullptr};
    MemLabel m_Label;
    int32_t m_Alignment;
    char m_AreaName[kMaxNameLength + 1];
    char m_ObjectName[kMaxNameLength + 1];
    DeferredStaticMode m_Mode;
    size_t m_ObjectSize;
    ConstructFunction m_Construct;
    DestructFunction m_Destruct;
    std::mutex* m_Guard;
    std::mutex m_CreationMutex;
};

template <class T>
class DeferredStatic
{
public:
    static constexpr int32_t kMinAlignment = 16;

    DeferredStatic(const char* areaName, const char* objectName, MemLabel label, DeferredStaticMode mode,
                   int32_t order, std::mutex* guard = nullptr)
        : m_Slot(areaName, objectName, label,
                 static_cast<int32_t>(alignof(T)) > kMinAlignment ? static_cast<int32_t>(alignof(T)) : kMinAlignment,
                 mode, order, sizeof(T), &Construct, &Destruct, guard)
    {
    }

    T* Get() { return static_cast<T*>(m_Slot.Get()); }
    T* GetIfExists() const { return static_cast<T*>(m_Slot.GetIfExists()); }
    DeferredStaticSlot& GetSlot() { return m_Slot; }

private:
    static void* Construct(void* memory) { return new (memory) T(); }
    static void Destruct(void* object) { static_cast<T*>(object)->~T(); }

    DeferredStaticSlot m_Slot;
};
} // namespace Nuvra
