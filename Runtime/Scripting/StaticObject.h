#pragma once
// StaticObject<T>: a process-wide object of the bridge whose memory comes
// from a labelled allocator and goes back at shutdown. The descriptor is a
// plain static; its label and alignment are set first, then Init names it
// and says when the object is made:
//
//   StaticObject<CallbackMap> s_Map(kMemSerialization, 16);
//   s_Map.Init(nullptr, nullptr, kStaticObjectCreateAtRegistryInit, 0);
//   CallbackMap* map = s_Map.Get();   // null until the registry's initialisation pass
//
// Creation modes: 0 at once, 1 by the initialisation pass of the
// initialisation and clean-up registry, any other when first asked for
// (Get). The registry's clean-up pass destroys the object; Get answers null
// again afterwards. Names are cut to 31 characters; null names are empty.

#include "Runtime/Core/Callbacks/DeferredStatic.h"

#include <new>

namespace Nuvra
{
enum StaticObjectCreationMode : int32_t
{
    kStaticObjectCreateNow = 0,
    kStaticObjectCreateAtRegistryInit = 1,
};

template <class T>
class StaticObject
{
public:
    StaticObject(MemLabel label, int32_t alignment) : m_Label(label), m_Alignment(alignment) {}
    StaticObject(const StaticObject&) = delete;
    StaticObject& operator=(const StaticObject&) = delete;

    // Once. table: the registry to join (null: the process's).
    void Init(const char* areaName, const char* objectName, int32_t mode, int32_t order,
              InitCleanupTable* table = nullptr)
    {
        const DeferredStaticMode slotMode = mode == kStaticObjectCreateNow ? kDeferredStaticCreateAtStaticInit
                                            : mode == kStaticObjectCreateAtRegistryInit
                                                ? kDeferredStaticCreateAtRuntimeInit
                                                : kDeferredStaticCreateOnFirstAccess;
        m_Slot = ::new (m_SlotStorage) DeferredStaticSlot(areaName, objectName, m_Label, m_Alignment, slotMode, order,
                                                          sizeof(T), &Construct, &Destruct, nullptr, table);
    }

    // The object; made here only in the "when first asked for" mode. Null
    // before Init.
    T* Get() { return m_Slot != nullptr ? static_cast<T*>(m_Slot->Get()) : nullptr; }
    const char* GetAreaName() const { return m_Slot != nullptr ? m_Slot->GetAreaName() : ""; }
    const char* GetObjectName() const { return m_Slot != nullptr ? m_Slot->GetObjectName() : ""; }

private:
    static void* Construct(void* memory) { return ::new (memory) T(); }
    static void Destruct(void* object) { static_cast<T*>(object)->~T(); }

    MemLabel m_Label;
    int32_t m_Alignment;
    // The slot lives as long as the process: the registry keeps its address.
    alignas(DeferredStaticSlot) unsigned char m_SlotStorage[sizeof(DeferredStaticSlot)];
    DeferredStaticSlot* m_Slot = nullptr;
};
} // namespace Nuvra
