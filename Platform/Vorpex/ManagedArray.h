#pragma once
// Managed one-dimensional arrays.
//
// Layout: header (16 bytes), bounds pointer (null for one-dimensional
// arrays) at +16, signed 32-bit length at +24, elements from +32,
// contiguous, each taking the element class's value size (8 bytes for
// references). Arrays of primitives and enums are not scanned by the
// collector; every other array is.
//
//   System::ArrayOf<int32_t>* numbers = Vorpex::NewArray<int32_t>(16);
//   (*numbers)[3] = 7;
//   System::ArrayOf<Enemy*>* enemies = Vorpex::NewArray<Enemy*>(count);

#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/TypeMapping.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::Vorpex
{
// The array class of that element class and rank, made on first request.
ScriptingClass* ArrayClassOf(ScriptingClass* elementClass, int rank);
// Records how to construct the typed C++ view of a one-dimensional array class.
void SetTypedArrayConstruct(ScriptingClass* arrayClass, System::Object* (*construct)(void* memory));
}

namespace System
{
class Array : public Object
{
public:
    using VorpexBase = Object;
    static Nuvra::Vorpex::ScriptingClass* VorpexClass();

    int32_t GetLength() const { return m_Length; }
    void* GetElementAddress(int32_t index, int elementSize)
    {
        return reinterpret_cast<char*>(this) + kElementsOffset + static_cast<ptrdiff_t>(index) * elementSize;
    }

    static constexpr size_t kElementsOffset = 32;

private:
    friend Array* NewArrayOfClass(Nuvra::Vorpex::ScriptingClass*, int32_t);
    void* m_Bounds;
    int32_t m_Length;
};

static_assert(sizeof(Array) == Array::kElementsOffset, "array elements start 32 bytes after the array start");

// A typed view of an array of T (any type ClassOf<T> knows).
template <class T>
class ArrayOf final : public Array
{
public:
    static Nuvra::Vorpex::ScriptingClass* VorpexClass()
    {
        Nuvra::Vorpex::ScriptingClass* klass = Nuvra::Vorpex::ArrayClassOf(Nuvra::Vorpex::ClassOf<T>(), 1);
        Nuvra::Vorpex::SetTypedArrayConstruct(klass, [](void* memory) -> Object* { return ::new (memory) ArrayOf; });
        return klass;
    }

    T* GetData() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + kElementsOffset); }
    const T* GetData() const { return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + kElementsOffset); }
    // No bounds check, as in the runtime's own element access.
    T& operator[](int32_t index) { return GetData()[index]; }
    const T& operator[](int32_t index) const { return GetData()[index]; }
};

// A zeroed array of the array class (ArrayClassOf); a negative length raises
// System.OverflowException, an array the heap cannot hold
// System.OutOfMemoryException.
Array* NewArrayOfClass(Nuvra::Vorpex::ScriptingClass* arrayClass, int32_t length);
} // namespace System

namespace Nuvra::Vorpex
{
// A zeroed one-dimensional array of the element class (raises as NewArrayOfClass).
System::Array* NewArray(ScriptingClass* elementClass, int32_t length);

template <class T>
System::ArrayOf<T>* NewArray(int32_t length)
{
    return static_cast<System::ArrayOf<T>*>(System::NewArrayOfClass(System::ArrayOf<T>::VorpexClass(), length));
}
} // namespace Nuvra::Vorpex
