#pragma once
// Making managed objects.
//
//   Enemy* enemy = Vorpex::New<Enemy>();           // allocate, then the managed constructor
//   System::Object* raw = Vorpex::AllocateObject(klass); // fields as after allocation only
//
// Allocation zeroes the memory and runs the class's C++ constructor, which
// holds nothing but the fields' initial values (constants and null; see
// Vorpex.h). Everything else the managed constructor does lives in the
// virtual ManagedConstructor(), a separate step.

#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/SmallObjectBatches.h"
#include "Platform/Vorpex/TypeMapping.h"

#include <cstring>
#include <type_traits>

namespace Nuvra::Vorpex
{
class ScriptingClass;

// An instance without the managed constructor; null (with an error logged)
// for abstract classes, interfaces, strings and arrays, and when the heap is
// exhausted.
System::Object* AllocateObject(ScriptingClass* klass);
// A boxed copy of the value at valueAddress (instance of a value class); for
// a reference class the reference stored at valueAddress is answered as it is.
System::Object* BoxValue(ScriptingClass* klass, const void* valueAddress);
// The address of a boxed value: right after the header.
void* UnboxValue(System::Object* box);

// BoxValue(ClassOf<T>(), &value) for a primitive T, with the common case
// inline: a primitive's class always has instances, of a size known here,
// without a finaliser, so a box taken from the thread's batch needs only its
// header and value written. Everything else (the stress mode, a refill, an
// unattached thread, running out of memory) goes through BoxValue.
template <class T>
[[gnu::always_inline]] inline System::Object* BoxPrimitive(T value)
{
    static_assert(kIsPrimitive<T> && !std::is_void_v<T>, "primitive values only");
    constexpr size_t kBoxSize = kObjectHeaderSize + sizeof(T);
    // Read once per type: a primitive's record never changes once published.
    static ScriptingClass* const s_Class = PrimitiveClass<T>();
    ScriptingClass* const klass = s_Class;
    if (void* memory = TryTakeBatchedMemory<kBoxSize>()) [[likely]]
    {
        System::Object* box = System::ConstructBox(klass, memory);
        std::memcpy(reinterpret_cast<char*>(box) + kObjectHeaderSize, &value, sizeof(T));
        return box;
    }
    return BoxValue(klass, &value);
}

// Raises System.OutOfMemoryException when the allocation failed.
System::Object* AllocateObjectOrRaise(ScriptingClass* klass);

template <class T>
T* New()
{
    T* object = static_cast<T*>(AllocateObjectOrRaise(T::VorpexClass()));
    object->ManagedConstructor();
    return object;
}
} // namespace Nuvra::Vorpex
