#pragma once
// The managed side of an internal call: the wrapper that a managed API method
// without a managed body is. Each wrapper has one slot; the first call
// resolves the wrapper's lookup signature through the runtime's table
// (InternalCalls.h) and keeps the function; a signature that does not
// resolve raises System.MissingMethodException with the full text, on every
// call, and the slot stays empty.
//
// The lookup signature is built at compile time from the C++ parameter
// types (ManagedTypeName.h), so it cannot drift from them; the receiver of
// an instance call is the native function's first parameter and is not part
// of the text.
//
//   float Random::Range(float min, float max)
//   {
//       return InternalCall<"NuvraEngine.Random::Range", float(float, float)>::Invoke(min, max);
//   }
//   void Transform::INTERNAL_get_position(Vector3& value)    // "...(NuvraEngine.Vector3&)"
//   {
//       InstanceInternalCall<"NuvraEngine.Transform::INTERNAL_get_position",
//                            void(Transform*, Vector3&)>::Invoke(this, value);
//   }

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <atomic>
#include <typeinfo>
#include <utility>

namespace Nuvra::Vorpex
{
// The slow path of every wrapper: the registered function of the signature
// when its C++ type is the one expected; otherwise raises
// System.MissingMethodException with the signature (a function registered
// with another C++ type is also logged, since calling it would corrupt the
// call).
InternalCallFunction ResolveInternalCallOrRaise(const char* signature, const std::type_info& expectedType);

// One wrapper's slot, resolved on first use.
template <class NativeFunction>
NativeFunction ResolveSlot(std::atomic<NativeFunction>& slot, const char* signature)
{
    // Relaxed: the slot publishes nothing but the function's address, and
    // the function exists before any slot can hold it. Two threads that
    // resolve at once both store the same value.
    NativeFunction function = slot.load(std::memory_order_relaxed);
    if (function == nullptr) [[unlikely]]
    {
        function = reinterpret_cast<NativeFunction>(ResolveInternalCallOrRaise(signature, typeid(NativeFunction)));
        slot.store(function, std::memory_order_relaxed);
    }
    return function;
}

template <FixedString Name, class Function>
class InternalCall;

// A static member: every parameter is part of the signature.
template <FixedString Name, class R, class... A>
class InternalCall<Name, R(A...)>
{
public:
    using NativeFunction = R (*)(A...);
    static constexpr const char* GetSignature() { return kSignature.m_Chars; }

    // The resolved call is a load and a jump; resolving (once, or raising
    // on every call) is a call of its own, so the common path keeps no
    // registers or frame for it.
    template <class... Passed>
    static R Invoke(Passed&&... arguments)
    {
        const NativeFunction function = s_Function.load(std::memory_order_relaxed);
        if (function == nullptr) [[unlikely]]
            return ResolveAndInvoke(std::forward<Passed>(arguments)...);
        return function(std::forward<Passed>(arguments)...);
    }

private:
    // Takes the parameters as the native function does, so they pass in
    // registers and the call stays a jump.
    [[gnu::noinline]] static R ResolveAndInvoke(A... arguments)
    {
        return ResolveSlot(s_Function, kSignature.m_Chars)(std::forward<A>(arguments)...);
    }

    static constexpr auto kSignature = LookupSignature<Name, A...>::kText;
    static inline constinit std::atomic<NativeFunction> s_Function{nullptr};
};

template <FixedString Name, class Function>
class InstanceInternalCall;

// An instance member: the receiver comes first and is not in the signature.
template <FixedString Name, class R, class Receiver, class... A>
class InstanceInternalCall<Name, R(Receiver, A...)>
{
public:
    using NativeFunction = R (*)(Receiver, A...);
    static constexpr const char* GetSignature() { return kSignature.m_Chars; }

    // The resolved call is a load and a jump; resolving (once, or raising
    // on every call) is a call of its own, so the common path keeps no
    // registers or frame for it.
    template <class... Passed>
    static R Invoke(Passed&&... arguments)
    {
        const NativeFunction function = s_Function.load(std::memory_order_relaxed);
        if (function == nullptr) [[unlikely]]
            return ResolveAndInvoke(std::forward<Passed>(arguments)...);
        return function(std::forward<Passed>(arguments)...);
    }

private:
    [[gnu::noinline]] static R ResolveAndInvoke(Receiver receiver, A... arguments)
    {
        return ResolveSlot(s_Function, kSignature.m_Chars)(std::forward<Receiver>(receiver),
                                                           std::forward<A>(arguments)...);
    }

    static constexpr auto kSignature = LookupSignature<Name, A...>::kText;
    static inline constinit std::atomic<NativeFunction> s_Function{nullptr};
};
} // namespace Nuvra::Vorpex
