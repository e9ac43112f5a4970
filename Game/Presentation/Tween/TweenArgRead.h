#pragma once
// Reading a boxed entry of an argument table as the type its reader
// expects, with the class library's checks: unboxing null raises
// System.NullReferenceException, a value of another exact type
// System.InvalidCastException (a boxed Int32 is no float, an EaseKind no
// Int32). Texts and object references may be null.

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/TypeMapping.h"

namespace Game::TweenArgRead
{
[[noreturn]] inline void RaiseInvalidCast()
{
    Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), "Specified cast is not valid.");
}

[[noreturn]] inline void RaiseNullReference()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                  "Object reference not set to an instance of an object");
}

template <class T>
bool IsBoxed(System::Object* boxed)
{
    return boxed != nullptr && boxed->GetScriptingClass() == Nuvra::Vorpex::ClassOf<T>();
}

// The boxed value of exact type T.
template <class T>
T Unbox(System::Object* boxed)
{
    if (boxed == nullptr)
        RaiseNullReference();
    if (boxed->GetScriptingClass() != Nuvra::Vorpex::ClassOf<T>())
        RaiseInvalidCast();
    return *static_cast<const T*>(Nuvra::Vorpex::UnboxValue(boxed));
}

// A reference of class T (or derived), null staying null.
template <class T>
T* AsReference(System::Object* value)
{
    if (value == nullptr)
        return nullptr;
    if (!value->GetScriptingClass()->IsSubclassOf(T::VorpexClass()))
        RaiseInvalidCast();
    return static_cast<T*>(value);
}

inline System::String* Text(System::Object* value)
{
    return AsReference<System::String>(value);
}

// A reference of exactly class T; null for anything else (entries that may
// hold one of several types are told apart by their exact type).
template <class T>
T* ExactReference(System::Object* value)
{
    return value != nullptr && value->GetScriptingClass() == T::VorpexClass() ? static_cast<T*>(value) : nullptr;
}

// The float entry under the key into value; false (value kept) when the
// table has no such entry.
inline bool ReadFloatEntry(System::Collections::Hashtable* table, const char* key, float& value)
{
    const int32_t index = table->IndexOfText(key);
    if (index < 0)
        return false;
    value = Unbox<float>(table->ValueAt(index));
    return true;
}

[[noreturn]] inline void RaiseIndexOutOfRange()
{
    Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                  "Index was outside the bounds of the array.");
}

// The array's element, checked as the runtime's array access checks it.
template <class T>
T& CheckedAt(System::ArrayOf<T>* array, int32_t index)
{
    if (array == nullptr)
        RaiseNullReference();
    if (index < 0 || index >= array->GetLength())
        RaiseIndexOutOfRange();
    return (*array)[index];
}

// ASCII letters lower-cased, everything else kept: the invariant rules for
// the key and name texts the library compares.
System::String* LowerCased(System::String* text);
} // namespace Game::TweenArgRead
