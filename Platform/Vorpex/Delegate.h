#pragma once
// The class library's callback objects: System.Delegate and
// System.MulticastDelegate. A delegate calls one registered method on a
// target (none for a static method); every callback type (an event's
// handler type) derives from MulticastDelegate. Delegates are immutable:
// combining and removing make new objects, so a reader that took a
// delegate once calls exactly the members it had then.
//
//   MulticastDelegate* first = NewDelegate(LogCallback::VorpexClass(), logger, onMessage);
//   Delegate* both = Delegate::Combine(first, NewDelegate(LogCallback::VorpexClass(), nullptr, onAny));
//   void* arguments[] = {&text, &trace, &type};
//   both->DynamicInvoke(arguments);   // onMessage, then onAny; an exception ends the chain
//   both = Delegate::Remove(both, first);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace Nuvra::Vorpex
{
struct ScriptingMethod;
}

namespace System
{
template <class T>
class ArrayOf;

class Delegate : public Object
{
    VORPEX_CLASS(Delegate, Object)

    // The target of the last member (null for a static method).
    Object* get_Target() const { return m_Target; }
    Nuvra::Vorpex::ScriptingMethod* GetMethod() const { return m_Method; }

    // The members of a followed by those of b, as a new delegate of a's
    // class; null when both are null, the other one when one is. Delegates
    // of different classes raise System.ArgumentException.
    static Delegate* Combine(Delegate* a, Delegate* b);
    // source without the last occurrence of value's members (as one run in
    // order); source itself when they do not occur, null when nothing is left.
    static Delegate* Remove(Delegate* source, Delegate* value);

    // Calls every member in the order they were added, each with the same
    // arguments (the invoker's argument pointers), and answers the last
    // one's boxed result. An exception raised by a member leaves here: the
    // later members do not run.
    Object* DynamicInvoke(void** arguments);
    // Same class, and the same members (targets and methods) in the same order.
    bool Equals(Object* other);

    Object* m_Target;
    // Method records live as long as their class, outside the collected heap.
    Nuvra::Vorpex::ScriptingMethod* m_Method;
};
VORPEX_MANAGED_NAME(Delegate, "System.Delegate")

class MulticastDelegate : public Delegate
{
    VORPEX_CLASS(MulticastDelegate, Delegate)

    // The members, each a single delegate, in order of addition.
    ArrayOf<Delegate*>* GetInvocationList();

    // Null for a single member (this delegate itself).
    ArrayOf<Delegate*>* m_InvocationList;
};
VORPEX_MANAGED_NAME(MulticastDelegate, "System.MulticastDelegate")
} // namespace System

namespace Nuvra::Vorpex
{
// A new delegate of the class (a concrete class derived from
// System.MulticastDelegate) calling the method on the target (null for a
// static method). Null, with an error logged, for any other class or a
// null method.
System::MulticastDelegate* NewDelegate(ScriptingClass* delegateClass, System::Object* target, ScriptingMethod* method);
} // namespace Nuvra::Vorpex
