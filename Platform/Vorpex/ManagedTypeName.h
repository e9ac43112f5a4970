#pragma once
// Managed type names known at compile time: the texts an internal call's
// lookup signature is made of ("System.Single", "NuvraEngine.Vector3&",
// "System.Byte[]").
//
// A type names itself with VORPEX_MANAGED_NAME next to its definition, in
// its own namespace; the name is found by argument-dependent look-up on a
// tag of the exact type, so a derived class never answers with its base's
// name. A parameter type without a name does not compile.
//
//   namespace NuvraEngine { struct Vector3 { ... }; VORPEX_MANAGED_NAME(Vector3, "NuvraEngine.Vector3") }
//
// Inside a member of a managed class, a bare "Object" names System::Object
// (the base's class name is in scope there): qualify engine types.
//
//   T                     text
//   bool ... double       System.Boolean ... System.Double (char16_t: System.Char)
//   void*                 System.IntPtr
//   C* (C a class)        the name C gives itself
//   S (a value type)      the name S gives itself
//   System::ArrayOf<E>*   E's text followed by "[]"
//   T& (by reference)     T's text followed by "&"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Nuvra::Vorpex
{
template <class T>
struct TypeTag
{
};
} // namespace Nuvra::Vorpex

#define VORPEX_MANAGED_NAME(Cpp, text)                                                                     \
    constexpr std::string_view VorpexManagedName(::Nuvra::Vorpex::TypeTag<Cpp>) { return text; }

namespace System
{
class Object;
class String;
class Type;
class Exception;
class Array;
template <class T>
class ArrayOf;
VORPEX_MANAGED_NAME(Object, "System.Object")
VORPEX_MANAGED_NAME(Array, "System.Array")
VORPEX_MANAGED_NAME(String, "System.String")
VORPEX_MANAGED_NAME(Type, "System.Type")
VORPEX_MANAGED_NAME(Exception, "System.Exception")
} // namespace System

namespace System::Collections
{
class IEnumerator;
VORPEX_MANAGED_NAME(IEnumerator, "System.Collections.IEnumerator")
} // namespace System::Collections

namespace Nuvra::Vorpex
{
VORPEX_MANAGED_NAME(bool, "System.Boolean")
VORPEX_MANAGED_NAME(char16_t, "System.Char")
VORPEX_MANAGED_NAME(int8_t, "System.SByte")
VORPEX_MANAGED_NAME(uint8_t, "System.Byte")
VORPEX_MANAGED_NAME(int16_t, "System.Int16")
VORPEX_MANAGED_NAME(uint16_t, "System.UInt16")
VORPEX_MANAGED_NAME(int32_t, "System.Int32")
VORPEX_MANAGED_NAME(uint32_t, "System.UInt32")
VORPEX_MANAGED_NAME(int64_t, "System.Int64")
VORPEX_MANAGED_NAME(uint64_t, "System.UInt64")
VORPEX_MANAGED_NAME(float, "System.Single")
VORPEX_MANAGED_NAME(double, "System.Double")
VORPEX_MANAGED_NAME(void*, "System.IntPtr")

// A parameter type's text in parts: the element's name, then "[]" per array
// level, then "&" when passed by reference.
struct ManagedTypeText
{
    std::string_view m_Name;
    int m_ArrayDepth = 0;
    bool m_IsByReference = false;

    constexpr size_t Length() const
    {
        return m_Name.size() + 2 * static_cast<size_t>(m_ArrayDepth) + (m_IsByReference ? 1 : 0);
    }
};

template <class T>
struct ArrayElementOf
{
    static constexpr bool kIsArray = false;
};
template <class E>
struct ArrayElementOf<System::ArrayOf<E>*>
{
    static constexpr bool kIsArray = true;
    using Element = E;
};

template <class T>
constexpr ManagedTypeText ManagedTypeTextOf()
{
    if constexpr (std::is_lvalue_reference_v<T>)
    {
        ManagedTypeText text = ManagedTypeTextOf<std::remove_reference_t<T>>();
        text.m_IsByReference = true;
        return text;
    }
    else
    {
        using U = std::remove_cv_t<T>;
        if constexpr (ArrayElementOf<U>::kIsArray)
        {
            ManagedTypeText text = ManagedTypeTextOf<typename ArrayElementOf<U>::Element>();
            ++text.m_ArrayDepth;
            return text;
        }
        else if constexpr (std::is_pointer_v<U> && std::is_class_v<std::remove_pointer_t<U>>)
            return {VorpexManagedName(TypeTag<std::remove_cv_t<std::remove_pointer_t<U>>>{})};
        else
            return {VorpexManagedName(TypeTag<U>{})};
    }
}

// The text of a parameter list's types, joined with commas and no blanks,
// inside the parentheses after the registration name; zero-terminated.
template <size_t N>
struct FixedString
{
    char m_Text[N]{};
    constexpr FixedString(const char (&text)[N])
    {
        for (size_t i = 0; i < N; ++i)
            m_Text[i] = text[i];
    }
    constexpr std::string_view View() const { return {m_Text, N - 1}; }
};

template <FixedString Name, class... Parameters>
struct LookupSignature
{
    static constexpr size_t kLength = Name.View().size() + 2 +
                                      (ManagedTypeTextOf<Parameters>().Length() + ... + 0) +
                                      (sizeof...(Parameters) > 0 ? sizeof...(Parameters) - 1 : 0);

    struct Text
    {
        char m_Chars[kLength + 1]{};
    };

    static constexpr Text Build()
    {
        Text text;
        size_t at = 0;
        auto append = [&](std::string_view part) {
            for (char c : part)
                text.m_Chars[at++] = c;
        };
        [[maybe_unused]] auto appendType = [&](const ManagedTypeText& type) {
            append(type.m_Name);
            for (int i = 0; i < type.m_ArrayDepth; ++i)
                append("[]");
            if (type.m_IsByReference)
                append("&");
        };
        append(Name.View());
        append("(");
        [[maybe_unused]] size_t index = 0;
        ((index++ > 0 ? append(",") : void(), appendType(ManagedTypeTextOf<Parameters>())), ...);
        append(")");
        text.m_Chars[at] = '\0';
        return text;
    }

    static constexpr Text kText = Build();
};
} // namespace Nuvra::Vorpex
