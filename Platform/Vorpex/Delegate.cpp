/*
 * Builds, joins, splits, compares and calls callback objects that hold either one target and
 * method or an array of single-member delegates. MemberCount and MemberAt hide that difference, so
 * the other functions walk both shapes with the same loop. Combine and Remove decide which members
 * survive and leave the building to Join, which fills a fresh list and does not touch its inputs.
 * NewDelegate makes the single-member objects that such lists are built from.
 */
#include "Platform/Vorpex/Delegate.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace System
{
namespace
{
using DelegateList = ArrayOf<Delegate*>;
using Nuvra::Vorpex::ScriptingClass;

int32_t MemberCount(Delegate* d)
{
    // The cast is unchecked and relies on the object being a MulticastDelegate; NewDelegate
    // refuses classes that do not derive from it.
    DelegateList* list = static_cast<MulticastDelegate*>(d)->m_InvocationList;
    return list != nullptr ? list->GetLength() : 1;
}

Delegate* MemberAt(Delegate* d, int32_t index)
{
    // Without a list the index is ignored and the delegate is its own member, so callers must keep
    // the index below MemberCount.
    DelegateList* list = static_cast<MulticastDelegate*>(d)->m_InvocationList;
    return list != nullptr ? (*list)[index] : d;
}

// Targets are compared by address, so two distinct objects with equal contents count as different
// members.
bool SameMember(Delegate* a, Delegate* b)
{
    return a->GetScriptingClass() == b->GetScriptingClass() && a->m_Target == b->m_Target && a->m_Method == b->m_Method;
}

// A new delegate of the class holding members [first, first + count) of
// `from` followed by all of `then` (either may be null); a single member
// comes back as itself.
Delegate* Join(ScriptingClass* klass, Delegate* from, int32_t first, int32_t count, int32_t skip, Delegate* then)
{
    // Members of `from`: [0, first) and [first + skip, count); then `then`'s.
    const int32_t thenCount = then != nullptr ? MemberCount(then) : 0;
    // Taking a run of 2 at index 1 out of 4 members gives 4 - 2 + 0 = 2, and the loop below copies
    // indices 0 and 3. With skip 0 nothing is left out.
    const int32_t total = (from != nullptr ? count - skip : 0) + thenCount;
    if (total == 0)
        return nullptr;
    DelegateList* list = Nuvra::Vorpex::NewArray<Delegate*>(total);
    int32_t at = 0;
    for (int32_t i = 0; from != nullptr && i < count; ++i)
        if (i < first || i >= first + skip)
            (*list)[at++] = MemberAt(from, i);
    for (int32_t i = 0; i < thenCount; ++i)
        (*list)[at++] = MemberAt(then, i);
    // Returning the member itself keeps a list built here at two or more entries; a lone member
    // keeps its null list.
    if (total == 1)
        return (*list)[0];
    MulticastDelegate* result = static_cast<MulticastDelegate*>(Nuvra::Vorpex::AllocateObjectOrRaise(klass));
    // Target and method mirror the last member for get_Target and GetMethod; DynamicInvoke goes
    // through the list instead.
    Delegate* last = (*list)[total - 1];
    result->m_Target = last->m_Target;
    result->m_Method = last->m_Method;
    result->m_InvocationList = list;
    return result;
}
} // namespace

Delegate* Delegate::Combine(Delegate* a, Delegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    // The classes must be identical; a shared base class is not enough. The null cases have
    // returned by now, so both can be read.
    if (a->GetScriptingClass() != b->GetScriptingClass())
        Nuvra::Vorpex::RaiseException(ArgumentException::VorpexClass(), "Delegates to combine must be of the same type.");
    return Join(a->GetScriptingClass(), a, 0, MemberCount(a), 0, b);
}

Delegate* Delegate::Remove(Delegate* source, Delegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    const int32_t count = MemberCount(source);
    // When value has more members than source, the search starts below zero, the loop never runs
    // and source comes back unchanged.
    const int32_t run = MemberCount(value);
    // The last place where value's members occur as one run.
    for (int32_t first = count - run; first >= 0; --first)
    {
        bool matches = true;
        for (int32_t i = 0; i < run && matches; ++i)
            matches = SameMember(MemberAt(source, first + i), MemberAt(value, i));
        // For source A, B, A, B and value A, B the search starts at 4 - 2 = 2 and matches there,
        // so the first A and B remain.
        if (matches)
            return Join(source->GetScriptingClass(), source, first, count, run, nullptr);
    }
    return source;
}

Object* Delegate::DynamicInvoke(void** arguments)
{
    // The list is fixed for this object: members added or removed meanwhile
    // made new delegates.
    Object* result = nullptr;
    const int32_t count = MemberCount(this);
    for (int32_t i = 0; i < count; ++i)
    {
        Delegate* member = MemberAt(this, i);
        result = member->m_Method->m_Invoker(member->m_Target, arguments);
    }
    return result;
}

bool Delegate::Equals(Object* other)
{
    // The exact class match is what makes the cast below valid, since the other object may be of
    // any class.
    if (other == nullptr || other->GetScriptingClass() != GetScriptingClass())
        return false;
    Delegate* that = static_cast<Delegate*>(other);
    const int32_t count = MemberCount(this);
    // Equal counts keep every index of the loop below in range for both delegates.
    if (MemberCount(that) != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!SameMember(MemberAt(this, i), MemberAt(that, i)))
            return false;
    return true;
}

ArrayOf<Delegate*>* MulticastDelegate::GetInvocationList()
{
    // Each call fills a new array, so a caller that changes its copy does not alter this delegate.
    // A single delegate yields one entry, itself.
    const int32_t count = MemberCount(this);
    DelegateList* list = Nuvra::Vorpex::NewArray<Delegate*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*list)[i] = MemberAt(this, i);
    return list;
}

VORPEX_BEGIN_CLASS(Delegate, "System", "Delegate", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
    VORPEX_FIELD(m_Target, kFieldPrivate)
    VORPEX_METHOD_EX("get_Target", &Self::get_Target, kMethodPublic)
    VORPEX_METHOD_EX("Combine", &Self::Combine, kMethodPublic)
    VORPEX_METHOD_EX("Remove", &Self::Remove, kMethodPublic)
    VORPEX_METHOD_EX("Equals", &Self::Equals, kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(MulticastDelegate, "System", "MulticastDelegate", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
    VORPEX_FIELD(m_InvocationList, kFieldPrivate)
    VORPEX_METHOD_EX("GetInvocationList", &Self::GetInvocationList, kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()
} // namespace System

namespace Nuvra::Vorpex
{
System::MulticastDelegate* NewDelegate(ScriptingClass* delegateClass, System::Object* target, ScriptingMethod* method)
{
    // The null tests come first because the class is dereferenced by the checks after them.
    if (delegateClass == nullptr || method == nullptr ||
        !delegateClass->DerivesFrom(System::MulticastDelegate::VorpexClass()) || delegateClass->IsAbstract())
    {
        NUVRA_LOG_AT("NewDelegate needs a callback class derived from System.MulticastDelegate and a method",
                     kLogModeError, 0);
        return nullptr;
    }
    System::MulticastDelegate* result = static_cast<System::MulticastDelegate*>(AllocateObjectOrRaise(delegateClass));
    result->m_Target = target;
    result->m_Method = method;
    // A null list marks a single member, which MemberCount reports as 1.
    result->m_InvocationList = nullptr;
    return result;
}
} // namespace Nuvra::Vorpex
