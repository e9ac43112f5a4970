#pragma once
// The class registry: makes each class record exactly once, lazily, and
// keeps the list of every record made.
//
// Each class keeps its record in a static slot of its own. The first request
// takes the registry's lock, makes the record, publishes it in the slot and
// registers it in its image. While a record is being described, further
// requests for it on the same thread (a class with a field of its own type,
// two classes naming each other) answer the record under construction; other
// threads wait on the lock until it is complete.

#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Nuvra::Vorpex
{
struct ClassDescription
{
    ClassKind m_Kind;
    const char* m_Namespace;
    const char* m_Name;
    const char* m_Image;
    uint32_t m_Flags; // TypeAttributes
};

using ClassSlot = std::atomic<ScriptingClass*>;

class ClassRegistry
{
public:
    // Recursive; held while a record is made and while the class list is read.
    static Mutex& GetLock();

    // Under the lock: the record of the slot when published or under
    // construction (isNew false), else a new record registered as under
    // construction (isNew true).
    static ScriptingClass* BeginClass(ClassSlot& slot, const ClassDescription& description, bool& isNew);
    // Under the lock: checks the field order, registers the record in its
    // image and the class list, and publishes it in the slot.
    static void FinishClass(ClassSlot& slot, ScriptingClass* klass);
    // Under the lock: a record the registry makes itself (array classes,
    // generic definitions), complete when returned.
    static ScriptingClass* NewInternalClass(const ClassDescription& description);
    static void AddInternalClass(ScriptingClass* klass);

    // Under the lock: every complete record, in the order they were made.
    static const std::vector<ScriptingClass*>& GetClasses();

    // The generic definition record shared by every instance of one generic
    // class (found by image, namespace and name; made when missing).
    static ScriptingClass* GetGenericDefinition(ScriptingClass* instance, int parameterCount);
};

// The record of the slot, made by describe(record) on first use.
template <class Describe>
ScriptingClass* EnsureClass(ClassSlot& slot, const ClassDescription& description, Describe describe)
{
    // A published record is complete and never changes again; this acquire
    // pairs with the release store in FinishClass.
    if (ScriptingClass* published = slot.load(std::memory_order_acquire))
        return published;
    ScopedMutexLock lock(ClassRegistry::GetLock());
    bool isNew = false;
    ScriptingClass* klass = ClassRegistry::BeginClass(slot, description, isNew);
    if (!isNew)
        return klass;
    describe(klass);
    ClassRegistry::FinishClass(slot, klass);
    return klass;
}
} // namespace Nuvra::Vorpex
