#pragma once
// Invoker thunks: one per registered method, generated from its C++ pointer.
// The thunk unpacks the argument pointers by the C++ parameter types, calls
// the method and boxes the result (see ScriptingMethod.h for the contract).

#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"

#include <cstddef>
#include <tuple>
#include <typeinfo>
#include <type_traits>
#include <utility>

namespace Nuvra::Vorpex
{
// The shape of a method pointer: owner class (void for free and static
// functions), result and parameters.
template <class F>
struct FunctionShape;

template <class R, class... A>
struct FunctionShape<R (*)(A...)>
{
    using Owner = void;
    using Result = R;
    using Parameters = std::tuple<A...>;
};
template <class R, class... A>
struct FunctionShape<R (*)(A...) noexcept> : FunctionShape<R (*)(A...)>
{
};
template <class C, class R, class... A>
struct FunctionShape<R (C::*)(A...)>
{
    using Owner = C;
    using Result = R;
    using Parameters = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FunctionShape<R (C::*)(A...) const> : FunctionShape<R (C::*)(A...)>
{
};
template <class C, class R, class... A>
struct FunctionShape<R (C::*)(A...) noexcept> : FunctionShape<R (C::*)(A...)>
{
};
template <class C, class R, class... A>
struct FunctionShape<R (C::*)(A...) const noexcept> : FunctionShape<R (C::*)(A...)>
{
};

// The interface subobject of an object. Where it sits depends only on the
// object's complete C++ type, so the distance found by the cross-cast is
// kept for the last complete type seen on this thread: a method called again
// and again with objects of one class (a coroutine's enumerator each frame)
// pays the cast's type walk once.
template <class Interface>
Interface* InterfaceOf(System::Object* object)
{
    if (object == nullptr)
        return nullptr;
    struct LastCast
    {
        const std::type_info* m_Type = nullptr;
        std::ptrdiff_t m_Offset = 0;
        bool m_Castable = false;
    };
    static thread_local LastCast t_Last;
    const std::type_info& type = typeid(*object);
    if (t_Last.m_Type == nullptr || *t_Last.m_Type != type)
    {
        Interface* cast = dynamic_cast<Interface*>(object);
        t_Last.m_Type = &type;
        t_Last.m_Castable = cast != nullptr;
        t_Last.m_Offset = cast != nullptr ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : 0;
        return cast;
    }
    return t_Last.m_Castable ? reinterpret_cast<Interface*>(reinterpret_cast<char*>(object) + t_Last.m_Offset) : nullptr;
}

// The object a thunk calls on: managed classes by static cast from the
// header, interfaces by dynamic cast (their C++ subobject may sit elsewhere),
// value types as the pointer to their fields.
template <class C>
C* SelfAs(void* self)
{
    if constexpr (std::is_base_of_v<System::Object, C>)
        return static_cast<C*>(static_cast<System::Object*>(self));
    else if constexpr (std::is_polymorphic_v<C>)
        return InterfaceOf<C>(static_cast<System::Object*>(self));
    else
        return static_cast<C*>(self);
}

template <class R>
System::Object* BoxResult(R&& result)
{
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<U> && !std::is_same_v<U, void*>)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_base_of_v<System::Object, Pointee>)
            return const_cast<Pointee*>(result);
        else
            return dynamic_cast<System::Object*>(const_cast<Pointee*>(result));
    }
    else if constexpr (kIsPrimitive<U>)
        return BoxPrimitive<U>(result);
    else
    {
        U value = result;
        return BoxValue(ClassOf<U>(), &value);
    }
}

// An interface parameter arrives, like every reference, as a pointer to the
// object's header; its C++ interface subobject may sit elsewhere in the
// object, so it is found by dynamic cast rather than read in place.
template <class T>
inline constexpr bool kIsInterfacePointer =
    std::is_pointer_v<T> && std::is_polymorphic_v<std::remove_cv_t<std::remove_pointer_t<T>>> &&
    !std::is_base_of_v<System::Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class A>
decltype(auto) ArgumentAt(void* argument)
{
    using U = std::remove_cvref_t<A>;
    if constexpr (kIsInterfacePointer<U>)
        return InterfaceOf<std::remove_cv_t<std::remove_pointer_t<U>>>(*static_cast<System::Object**>(argument));
    else
        return *static_cast<U*>(argument);
}

template <auto Method>
struct InvokerFor
{
    using Shape = FunctionShape<decltype(Method)>;
    using Owner = typename Shape::Owner;
    using Result = typename Shape::Result;
    using Indices = std::make_index_sequence<std::tuple_size_v<typename Shape::Parameters>>;
    // Results that InvokeInto can hand back without a box.
    static constexpr bool kHasValueResult = std::is_arithmetic_v<std::remove_cvref_t<Result>>;

    static System::Object* Invoke(void* self, void** arguments) { return Call(self, arguments, Indices{}); }

    static void InvokeInto(void* self, void** arguments, void* result)
    {
        static_assert(kHasValueResult, "only primitive results are handed back unboxed");
        *static_cast<std::remove_cvref_t<Result>*>(result) = CallUnboxed(self, arguments, Indices{});
    }

private:
    template <size_t... I>
    static Result CallUnboxed(void* self, void** arguments, std::index_sequence<I...>)
    {
        using Parameters = typename Shape::Parameters;
        if constexpr (std::is_void_v<Owner>)
            return Method(ArgumentAt<std::tuple_element_t<I, Parameters>>(arguments[I])...);
        else
            return (SelfAs<Owner>(self)->*Method)(ArgumentAt<std::tuple_element_t<I, Parameters>>(arguments[I])...);
    }

    template <size_t... I>
    static System::Object* Call(void* self, void** arguments, std::index_sequence<I...>)
    {
        using Parameters = typename Shape::Parameters;
        if constexpr (std::is_void_v<Owner>)
        {
            if constexpr (std::is_void_v<Result>)
            {
                Method(ArgumentAt<std::tuple_element_t<I, Parameters>>(arguments[I])...);
                return nullptr;
            }
            else
                return BoxResult(Method(ArgumentAt<std::tuple_element_t<I, Parameters>>(arguments[I])...));
        }
        else
        {
            Owner* object = SelfAs<Owner>(self);
            if constexpr (std::is_void_v<Result>)
            {
                (object->*Method)(ArgumentAt<std::tuple_element_t<I, Parameters>>(arguments[I])...);
                return nullptr;
            }
            else
                return BoxResult((object->*Method)(ArgumentAt<std::tuple_element_t<I, Parameters>>(arguments[I])...));
        }
    }
};
} // namespace Nuvra::Vorpex
