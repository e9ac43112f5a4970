#pragma once
// Obj<T>: how game code holds an engine object (a game object, a component,
// an asset). It is the managed wrapper's reference, with the engine's rules
// for a reference to something that can be destroyed underneath it: once
// the native object is gone the reference tests false and compares equal to
// null, although the wrapper itself lives on.
//
//   Obj<Enemy> target = FindTarget();
//   if (target)                        // alive: the native object exists
//       target->TakeDamage(10);
//   ...                                // the enemy is destroyed meanwhile
//   target == nullptr;                 // true
//
// An Obj is one pointer, trivially copyable, so the collector sees it where
// any managed reference may live (managed fields, the stack) and, like any
// managed reference, never in standard containers or heap memory.

#include "ScriptingAPI/Object.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
// Raises System.NullReferenceException: a member reached through a null Obj.
[[noreturn]] void RaiseNullObjReference();

template <class T>
class Obj
{
    static_assert(std::is_base_of_v<Object, T>, "Obj holds engine-object references");

public:
    Obj() = default;
    Obj(std::nullptr_t) {}
    Obj(T* wrapper) : m_Wrapper(wrapper) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Obj(Obj<U> other) : m_Wrapper(other.Get())
    {
    }

    // The wrapper, whether its native object lives or not.
    T* Get() const { return m_Wrapper; }
    // Checked: through a null reference it raises System.NullReferenceException
    // (which the engine logs before going on) rather than calling through a
    // null pointer. A destroyed object's wrapper is still there; the engine
    // calls made through it raise the exception themselves.
    T* operator->() const
    {
        if (m_Wrapper == nullptr)
            RaiseNullObjReference();
        return m_Wrapper;
    }

    // Alive: a reference whose native object still exists.
    explicit operator bool() const { return IsAlive(m_Wrapper); }

    // Two references are equal when both are null, when neither is null and
    // they carry the same instance ID, or when one is null and the other's
    // native object is gone.
    template <class U>
    bool operator==(Obj<U> other) const
    {
        return Compare(m_Wrapper, other.Get());
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(m_Wrapper); }

private:
    static bool IsAlive(const Object* wrapper) { return wrapper != nullptr && wrapper->m_NativeObject != nullptr; }
    static bool Compare(const Object* a, const Object* b)
    {
        if (a == nullptr && b == nullptr)
            return true;
        if (a == nullptr)
            return !IsAlive(b);
        if (b == nullptr)
            return !IsAlive(a);
        return a->m_NativeInstanceID == b->m_NativeInstanceID;
    }

    T* m_Wrapper = nullptr;
};
} // namespace NuvraEngine
