#pragma once
// ClassOf<T>(): the managed class a C++ type stands for, as a field,
// parameter, return value or array element.
//
//   bool, char16_t, int8_t ... uint64_t, float, double   System.Boolean ... System.Double
//   void* (a native pointer)                             System.IntPtr
//   void (return type only)                              System.Void
//   T* where T declares VorpexClass()                    T's class (managed classes, String,
//                                                        ArrayOf<E>, List<E>, interfaces)
//   a struct that declares VorpexClass()                 that value type
//   an enum registered with VORPEX_ENUM                  that enum
//
// Any other type does not compile, so a field cannot be registered with a
// type the runtime would not understand.

#include <cstdint>
#include <type_traits>

namespace Nuvra::Vorpex
{
class ScriptingClass;

// The core library's primitive classes; T is one of the types in the table above.
template <class T>
ScriptingClass* PrimitiveClass();

template <class T>
inline constexpr bool kIsPrimitive =
    std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, int8_t> ||
    std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> ||
    std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, void*> || std::is_same_v<T, void>;

template <class T>
ScriptingClass* ClassOf()
{
    using U = std::remove_cv_t<T>;
    if constexpr (kIsPrimitive<U>)
        return PrimitiveClass<U>();
    else if constexpr (std::is_enum_v<U>)
        return VorpexEnumClass(static_cast<U*>(nullptr)); // found by argument-dependent lookup
    else if constexpr (std::is_pointer_v<U>)
        return std::remove_cv_t<std::remove_pointer_t<U>>::VorpexClass();
    else
        return U::VorpexClass();
}
} // namespace Nuvra::Vorpex
