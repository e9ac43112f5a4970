#include "Platform/Vorpex/ReflectionType.h"

#include "Platform/Vorpex/ClassRegistry.h"
#include "Platform/Vorpex/GarbageCollector.h"

namespace System
{
Type* TypeObjectOf(Nuvra::Vorpex::ScriptingClass* klass)
{
    using namespace Nuvra::Vorpex;
    if (klass == nullptr)
        return nullptr;
    if (Object* cached = klass->m_TypeObject.load(std::memory_order_acquire))
        return static_cast<Type*>(cached);
    Nuvra::ScopedMutexLock lock(ClassRegistry::GetLock());
    if (Object* cached = klass->m_TypeObject.load(std::memory_order_relaxed))
        return static_cast<Type*>(cached);
    // Uncollectable: the record that points at it is plain memory, and a
    // class's type object lives as long as the class.
    void* memory = AllocateUncollectableMemory(sizeof(Type));
    if (memory == nullptr)
        return nullptr;
    Type* type = static_cast<Type*>(ConstructManagedObject(Type::VorpexClass(), memory));
    type->m_RepresentedClass = klass;
    // Release: a reader that finds the pointer sees the object complete.
    klass->m_TypeObject.store(type, std::memory_order_release);
    return type;
}
} // namespace System
