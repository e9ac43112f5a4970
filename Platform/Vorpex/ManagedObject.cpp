#include "Platform/Vorpex/ManagedObject.h"

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cstring>

namespace System
{
Object* ConstructManagedObject(Nuvra::Vorpex::ScriptingClass* klass, void* memory)
{
    // Boxes, the most frequent instances, skip the indirect constructor call.
    if (klass->m_Construct == &Nuvra::Vorpex::ConstructValueBox)
        return ConstructBox(klass, memory);
    Object* object = klass->m_Construct(memory);
    object->m_Class = klass;
    return object;
}
} // namespace System

namespace Nuvra::Vorpex
{
void CheckHeaderAtStart(ScriptingClass* klass, ptrdiff_t headerOffset)
{
    if (headerOffset != 0)
        ErrorString(FormatString("Managed class '%s' must have System::Object as its first C++ base",
                                 klass->FullName().c_str())
                        .c_str());
}

System::Object* ConstructValueBox(void* memory)
{
    return ::new (memory) System::ValueType;
}

namespace
{
// AllocateObject's body, written into BoxValue too: a box is made on every
// call that hands back a value, and the chain of calls cost more than the
// checks.
[[gnu::always_inline]] inline System::Object* AllocateObjectInline(ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    // Strings and arrays have sizes of their own and are made by their own
    // entry points; abstract classes and interfaces have no instances.
    // A value type is never the string class: boxes, the common case on the
    // call paths, skip that look-up.
    if (klass->m_Construct == nullptr || klass->IsAbstract() || klass->IsArray() || klass->IsGenericDefinition() ||
        (!klass->IsValueType() && klass == System::String::VorpexClass()))
    {
        ErrorString(FormatString("Cannot create an instance of managed class '%s'", klass->FullName().c_str()).c_str());
        return nullptr;
    }
    void* memory = AllocateManagedMemory(static_cast<size_t>(klass->m_InstanceSize), true);
    if (memory == nullptr)
        return nullptr;
    System::Object* object = System::ConstructManagedObject(klass, memory);
    if (klass->m_Finalize != nullptr)
        RegisterFinalizer(object);
    return object;
}
} // namespace

System::Object* AllocateObject(ScriptingClass* klass)
{
    return AllocateObjectInline(klass);
}

System::Object* AllocateObjectOrRaise(ScriptingClass* klass)
{
    System::Object* object = AllocateObject(klass);
    if (object == nullptr)
        RaiseOutOfMemoryException();
    return object;
}

System::Object* BoxValue(ScriptingClass* klass, const void* valueAddress)
{
    if (klass == nullptr || valueAddress == nullptr)
        return nullptr;
    if (!klass->IsValueType())
        return *static_cast<System::Object* const*>(valueAddress);
    System::Object* box = AllocateObjectInline(klass);
    if (box == nullptr)
        RaiseOutOfMemoryException();
    void* value = UnboxValue(box);
    // The primitives' sizes copied as single moves rather than by the
    // general copy.
    switch (klass->m_ValueSize)
    {
    case 4: std::memcpy(value, valueAddress, 4); break;
    case 8: std::memcpy(value, valueAddress, 8); break;
    case 1: std::memcpy(value, valueAddress, 1); break;
    default: std::memcpy(value, valueAddress, static_cast<size_t>(klass->m_ValueSize)); break;
    }
    return box;
}

void* UnboxValue(System::Object* box)
{
    return reinterpret_cast<char*>(box) + kObjectHeaderSize;
}
} // namespace Nuvra::Vorpex
