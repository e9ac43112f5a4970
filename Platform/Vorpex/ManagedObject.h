#pragma once
// System.Object: the root of every managed class, and the 16-byte header.
//
// Header layout: word 0 is the C++ vtable pointer, word 1 the class record
// (m_Class). The runtime's contract puts the class first; nothing outside
// this layer reads the header's words, so the C++ layout wins and
// static_asserts below pin the size. Fields follow at +16, in declaration
// order, so a field's offset counted from the object start includes the
// header, as the contract wants.
//
// Managed objects live only on the collected heap: class operator new and
// delete are deleted, so `new Foo` and `delete foo` do not compile. Make
// them with Vorpex::New<T>() (allocation, then the managed constructor) or
// ScriptingObjectNew (allocation only). Their C++ destructors never run.

#include <cstddef>
#include <cstdint>
#include <new>

namespace Nuvra::Vorpex
{
class ScriptingClass;
}

namespace System
{
class Array;
class Object
{
public:
    using VorpexBase = void;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(size_t) = delete;
    static void* operator new[](size_t) = delete;
    static void operator delete(void*) = delete;
    static void operator delete[](void*) = delete;

    // The managed parameterless constructor, run as a step of its own after
    // allocation (ScriptingObjectRunDefaultConstructor, Vorpex::New). An
    // override calls its base class's ManagedConstructor first.
    virtual void ManagedConstructor() {}

    Nuvra::Vorpex::ScriptingClass* GetScriptingClass() const { return m_Class; }

    static Nuvra::Vorpex::ScriptingClass* VorpexClass();

protected:
    // Managed objects are never destroyed by C++; the collector reclaims them.
    ~Object() = default;

private:
    friend class Nuvra::Vorpex::ScriptingClass;
    friend Object* ConstructManagedObject(Nuvra::Vorpex::ScriptingClass*, void*);
    friend Object* ConstructBox(Nuvra::Vorpex::ScriptingClass*, void*);
    friend class Array;
    friend Array* NewArrayOfClass(Nuvra::Vorpex::ScriptingClass*, int32_t);

    Nuvra::Vorpex::ScriptingClass* m_Class; // set by the allocator, after the C++ constructor
};

static_assert(sizeof(Object) == 16, "the managed object header is 16 bytes");

// The C++ object behind every boxed value: a header with no fields of its
// own; the value follows at +16.
class ValueType : public Object
{
public:
    using VorpexBase = Object;
    static Nuvra::Vorpex::ScriptingClass* VorpexClass();
};

class Enum : public ValueType
{
public:
    using VorpexBase = ValueType;
    static Nuvra::Vorpex::ScriptingClass* VorpexClass();
};

// Base of custom attribute classes (SerializeField and the like).
class Attribute : public Object
{
public:
    using VorpexBase = Object;
    static Nuvra::Vorpex::ScriptingClass* VorpexClass();
};

// Runs the class's C++ constructor in zeroed memory of its instance size and
// stamps the header's class word. Internal to the allocators.
Object* ConstructManagedObject(Nuvra::Vorpex::ScriptingClass* klass, void* memory);

// ConstructManagedObject for a value class, whose C++ object is always the
// bare header: inline, for the boxes made on every call that returns a value.
inline Object* ConstructBox(Nuvra::Vorpex::ScriptingClass* klass, void* memory)
{
    Object* object = ::new (memory) ValueType;
    object->m_Class = klass;
    return object;
}
} // namespace System
