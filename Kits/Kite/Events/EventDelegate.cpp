/*
 * Runs lists of bound callbacks, each either a native function with a context or a method found by
 * name on a target object. A list run copies its entries first, then calls them one by one; an
 * entry with a method resolves it on first use, keeps the result in method, resolved and inert,
 * and reads its parameters afresh at each call. The same type test guards the first lookup and
 * each later call, so a binding that stops fitting is logged once and goes inert.
 */
#include "Kits/Kite/Events/EventDelegate.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Object.h"

#include <string>
#include <vector>

namespace Kite
{
namespace
{
using Nuvra::Vorpex::ScriptingClass;

// Liveness goes through the engine object's own bool conversion, not a pointer comparison. The
// code below asks this before it reads anything from a target.
bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Compares by content, since equal names may be separate string objects. Two nulls match, null and
// an empty string do not, and case counts: "Close" differs from "close". The length test must come
// first because the comparison reads a's length from both buffers.
bool SameText(const System::String* a, const System::String* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetLength() != b->GetLength())
        return false;
    return std::char_traits<char16_t>::compare(a->GetChars(), b->GetChars(), static_cast<size_t>(a->GetLength())) == 0;
}

void LogBindingError(NuvraEngine::Object* target, const std::string& text)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(text.c_str()), target);
}

// A bound value fits a parameter: a value parameter takes only a boxed value
// of its own type, a reference parameter null or any object of its type.
bool Fits(ScriptingClass* parameterClass, System::Object* value)
{
    // An int parameter takes a boxed int, but neither a boxed float nor null; there is no numeric
    // conversion. A parameter without a class takes nothing, so after a true result callers may
    // use the class freely.
    if (parameterClass == nullptr)
        return false;
    if (parameterClass->IsValueType())
        return value != nullptr && value->GetScriptingClass() == parameterClass;
    return value == nullptr || value->GetScriptingClass()->IsSubclassOf(parameterClass);
}
} // namespace

EventDelegateParameter* EventDelegateParameter::New(NuvraEngine::Object* source, System::String* fieldName)
{
    EventDelegateParameter* parameter = Nuvra::Vorpex::New<EventDelegateParameter>();
    parameter->obj = source;
    parameter->field = fieldName;
    return parameter;
}

System::Object* EventDelegateParameter::GetValue(bool& valid)
{
    // With no field name the object itself is the value, and a null object is then a valid null.
    // With a field name a null object has nothing to read, so valid turns false.
    valid = true;
    if (field == nullptr || field->GetLength() == 0)
        return obj;
    if (obj == nullptr)
    {
        valid = false;
        return nullptr;
    }
    const Nuvra::EngineString name = Nuvra::Vorpex::StringToUtf8(field);
    Nuvra::ScriptingFieldPtr found = Nuvra::ScriptingClassFieldByName(obj->GetScriptingClass(), name.c_str());
    if (found == nullptr)
    {
        valid = false;
        return nullptr;
    }
    // The offset counts from the start of the managed object, hence the byte arithmetic on obj.
    char* address = reinterpret_cast<char*>(obj) + Nuvra::ScriptingFieldOffset(found);
    ScriptingClass* fieldClass = Nuvra::ScriptingTypeClass(Nuvra::ScriptingFieldType(found));
    // A value field is stored inline, so it must be boxed to travel as an object; a reference
    // field already holds the pointer to return.
    if (fieldClass != nullptr && fieldClass->IsValueType())
        return Nuvra::Vorpex::BoxValue(fieldClass, address);
    return *reinterpret_cast<System::Object**>(address);
}

EventDelegate* EventDelegate::New(NuvraEngine::Object* target, System::String* methodName)
{
    EventDelegate* entry = Nuvra::Vorpex::New<EventDelegate>();
    entry->target = target;
    entry->methodName = methodName;
    return entry;
}

EventDelegate* EventDelegate::New(EventCallback callback, System::Object* context)
{
    EventDelegate* entry = Nuvra::Vorpex::New<EventDelegate>();
    entry->callback = callback;
    entry->context = context;
    return entry;
}

// Looks the method up once and remembers the outcome. Both flags are set before any test, so each
// failing return below leaves the entry inert and later calls answer false without logging again.
bool EventDelegate::Resolve()
{
    if (resolved)
        return !inert;
    resolved = true;
    inert = true;
    if (!IsLive(target) || methodName == nullptr)
    {
        // A missing target may come back with scene data; look again later.
        resolved = false;
        return false;
    }
    const Nuvra::EngineString name = Nuvra::Vorpex::StringToUtf8(methodName);
    // The method is chosen by name and parameter count together: with two bound parameters only an
    // overload taking two is found. A null array counts as none.
    const int32_t count = parameters != nullptr ? parameters->GetLength() : 0;
    ScriptingClass* klass = target->GetScriptingClass();
    Nuvra::Vorpex::ScriptingMethod* found =
        Nuvra::FindMethodInClass(klass, name.c_str(), count, Nuvra::Vorpex::kFindMethodInstanceOnly);
    const std::string where = std::string(Nuvra::ScriptingClassName(klass)) + "." + name.c_str();
    if (found == nullptr)
    {
        LogBindingError(target, "Could not find method '" + where + "' taking " + std::to_string(count) +
                                    " parameter(s); the callback is ignored");
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        bool valid = false;
        // A null parameter entry leaves valid false and so fails the binding; a bound null value
        // must come from a parameter object that yields null.
        System::Object* value = (*parameters)[i] != nullptr ? (*parameters)[i]->GetValue(valid) : nullptr;
        ScriptingClass* parameterClass = Nuvra::ScriptingTypeClass(Nuvra::ScriptingMethodParameterType(found, i));
        if (!valid || !Fits(parameterClass, value))
        {
            LogBindingError(target, "Parameter " + std::to_string(i) + " of '" + where +
                                        "' does not match its bound value; the callback is ignored");
            return false;
        }
    }
    // Reached only when each parameter fits, so a cleared inert flag implies that method is set.
    method = found;
    inert = false;
    return true;
}

bool EventDelegate::get_IsValid()
{
    if (callback != nullptr)
        return true;
    // The target is tested again each time because Resolve, once settled, answers from its flags
    // and would not notice that the target has gone.
    return IsLive(target) && Resolve();
}

bool EventDelegate::Matches(const EventDelegate* other) const
{
    if (other == nullptr)
        return false;
    // If either side has a callback both fields must agree, so a callback entry never equals a
    // method entry. Bound parameters and oneShot play no part in the comparison.
    if (callback != nullptr || other->callback != nullptr)
        return callback == other->callback && context == other->context;
    return target == other->target && SameText(methodName, other->methodName);
}

bool EventDelegate::Execute()
{
    if (callback != nullptr)
    {
        try
        {
            callback(context);
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            NuvraEngine::Debug::LogException(raised.GetException());
            // The exception stops here, so the caller's loop goes on to its next entry.
            return false;
        }
        return true;
    }
    if (!IsLive(target) || !Resolve())
        return false;

    // The parameters are read at each call: the bound fields may change.
    const int32_t count = method->ParameterCount();
    // Sized once and never grown: arguments holds addresses of slots in values, and a reallocation
    // would leave them dangling.
    std::vector<System::Object*> values(static_cast<size_t>(count), nullptr);
    std::vector<void*> arguments(static_cast<size_t>(count), nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        bool valid = false;
        values[i] = (*parameters)[i] != nullptr ? (*parameters)[i]->GetValue(valid) : nullptr;
        ScriptingClass* parameterClass = Nuvra::ScriptingTypeClass(Nuvra::ScriptingMethodParameterType(method, i));
        if (!valid || !Fits(parameterClass, values[i]))
        {
            // Scene data changed under the binding: never call with a wrong list.
            LogBindingError(target, std::string("A bound parameter of '") + method->m_Name +
                                        "' no longer matches; the callback is ignored");
            // resolved stays true, so from now on Resolve refuses this entry and the error is not
            // repeated.
            inert = true;
            return false;
        }
        // A value parameter is passed as a pointer to the data inside its box, a reference
        // parameter as the address of the slot holding the reference.
        arguments[i] = parameterClass->IsValueType() ? Nuvra::ScriptingObjectUnbox(values[i])
                                                     : static_cast<void*>(&values[i]);
    }
    // The lookup found the method as seen from the class; this picks the override that the
    // target's actual type supplies, falling back to the found method when there is none.
    Nuvra::ScriptingMethodPtr callee = Nuvra::ScriptingObjectVirtualMethod(target, method);
    System::Object* exception = nullptr;
    Nuvra::ScriptingMethodInvoke(callee != nullptr ? callee : method, target, count > 0 ? arguments.data() : nullptr,
                                 &exception);
    if (exception != nullptr)
    {
        Nuvra::LogManagedException(exception, target->GetInstanceID(), "");
        return false;
    }
    return true;
}

EventDelegate::List* EventDelegate::NewList()
{
    return Nuvra::Vorpex::New<List>();
}

// Searches by identity, not with Matches, so an equal but separate entry is not found.
int32_t EventDelegate::IndexOf(List* list, EventDelegate* entry)
{
    if (list == nullptr)
        return -1;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if ((*list)[i] == entry)
            return i;
    return -1;
}

// Closes the gap in place: removing index 0 of A, B, C leaves B, C and a null slot, with size 2.
// The null drops the list's last reference to the moved entry, and the version step lets running
// enumerators notice the change. An index of -1 is ignored, so the result of IndexOf can be passed
// straight in.
void EventDelegate::RemoveAt(List* list, int32_t index)
{
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return;
    for (int32_t i = index; i + 1 < list->m_Size; ++i)
        (*list->m_Items)[i] = (*list->m_Items)[i + 1];
    (*list->m_Items)[--list->m_Size] = nullptr;
    ++list->m_Version;
}

EventDelegate* EventDelegate::Add(List* list, EventDelegate* entry, bool oneShot)
{
    if (list == nullptr || entry == nullptr)
        return nullptr;
    // For a duplicate the existing entry keeps its own oneShot and parameters; those of the new
    // entry are not carried over.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if ((*list)[i] != nullptr && (*list)[i]->Matches(entry))
            return (*list)[i];
    entry->oneShot = oneShot;
    list->Add(entry);
    return entry;
}

EventDelegate* EventDelegate::Add(List* list, NuvraEngine::Object* target, System::String* methodName, bool oneShot)
{
    return Add(list, New(target, methodName), oneShot);
}

EventDelegate* EventDelegate::Add(List* list, EventCallback callback, System::Object* context, bool oneShot)
{
    return Add(list, New(callback, context), oneShot);
}

// The entry goes in with the oneShot it already has, unlike Add, which overwrites it.
void EventDelegate::Set(List* list, EventDelegate* entry)
{
    if (list == nullptr)
        return;
    list->Clear();
    if (entry != nullptr)
        list->Add(entry);
}

bool EventDelegate::Remove(List* list, EventDelegate* entry)
{
    if (list == nullptr || entry == nullptr)
        return false;
    for (int32_t i = 0; i < list->GetCount(); ++i)
    {
        // Identity or a match will do, so a freshly built entry with the same target and method
        // can remove the stored one. Only the first hit goes.
        if ((*list)[i] == entry || ((*list)[i] != nullptr && (*list)[i]->Matches(entry)))
        {
            RemoveAt(list, i);
            return true;
        }
    }
    return false;
}

void EventDelegate::ExecuteList(List* list)
{
    if (list == nullptr || list->GetCount() == 0)
        return;
    // A copy on the managed heap: an entry may add to or remove from the
    // list it runs from, and the run must neither skip nor repeat one.
    const int32_t count = list->GetCount();
    System::ArrayOf<EventDelegate*>* snapshot = Nuvra::Vorpex::NewArray<EventDelegate*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*snapshot)[i] = (*list)[i];
    for (int32_t i = 0; i < count; ++i)
    {
        EventDelegate* entry = (*snapshot)[i];
        if (entry == nullptr)
            continue;
        entry->Execute();
        // Read after the call, and acted on even when Execute failed. The index is searched anew
        // because the callback may have shifted the list; if the entry already removed itself,
        // IndexOf gives -1 and nothing happens.
        if (entry->oneShot)
        {
            RemoveAt(list, IndexOf(list, entry));
        }
    }
}

bool EventDelegate::IsValidList(List* list)
{
    if (list == nullptr)
        return false;
    // Asking may resolve entries on the way, so this call can log a binding error. It stops at the
    // first valid one.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if ((*list)[i] != nullptr && (*list)[i]->get_IsValid())
            return true;
    return false;
}
} // namespace Kite

// The registrations list the serialized fields in the header's order. context is registered but
// marked not serialized; callback, method, resolved and inert are not registered.
VORPEX_BEGIN_CLASS(Kite::EventDelegateParameter, "Kite", "EventDelegateParameter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(obj, kFieldPublic)
    VORPEX_FIELD(field, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::EventDelegate, "Kite", "EventDelegate", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(methodName, kFieldPublic)
    VORPEX_FIELD(parameters, kFieldPublic)
    VORPEX_FIELD(oneShot, kFieldPublic)
    VORPEX_FIELD(context, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("get_isValid", &Self::get_IsValid, kMethodPublic)
    VORPEX_METHOD(Execute)
    VORPEX_METHOD_EX("ExecuteList", &Self::ExecuteList, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("IsValidList", &Self::IsValidList, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()
