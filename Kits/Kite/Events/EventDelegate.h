#pragma once
// EventDelegate: one entry of a callback list (a button's click list, a
// tweener's finished list, a toggle's change list): a target component and
// the name of one of its methods, as scene data stores them, with optional
// parameters read from other objects; or a native callback with a managed
// context. The method is looked up by name in the target's class the first
// time it is needed; a name that is missing, or whose parameters do not
// take the bound values, logs one error and leaves the entry inert.
//
//   EventDelegate::Add(button->onClick, panel, NewString("Close"));
//   EventDelegate::Add(tween->onFinished, &OnShown, context, /*oneShot*/ true);
//   EventDelegate::ExecuteList(button->onClick);   // in order; an exception is logged and the rest still run

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Nuvra::Vorpex
{
struct ScriptingMethod;
}

namespace NuvraEngine
{
class Object;
}

namespace Kite
{
// A value handed to the bound method: the object itself, or with a field
// name, the value of that field of the object.
class EventDelegateParameter : public System::Object
{
    VORPEX_CLASS(EventDelegateParameter, System::Object)
    static EventDelegateParameter* New(NuvraEngine::Object* source, System::String* fieldName);

    // The value as the method receives it (a value field comes boxed); null
    // for a missing field, with `valid` false.
    System::Object* GetValue(bool& valid);

    // Serialized, in this order.
    NuvraEngine::Object* obj;
    System::String* field;
};

// What a native callback entry calls, with the entry's context.
using EventCallback = void (*)(System::Object* context);

class EventDelegate : public System::Object
{
    VORPEX_CLASS(EventDelegate, System::Object)
    // The core library's list, so scene data can hold callback lists.
    using List = System::Collections::Generic::List<EventDelegate*>;
    static List* NewList();

    static EventDelegate* New(NuvraEngine::Object* target, System::String* methodName);
    static EventDelegate* New(EventCallback callback, System::Object* context);

    // The target is alive (or the callback is set); an entry that failed to
    // resolve its method is not valid either.
    bool get_IsValid();
    // Same target and method, or same callback and context.
    bool Matches(const EventDelegate* other) const;
    // Calls it: false when it is inert, its target is gone, or it raised
    // (the exception is logged).
    bool Execute();

    // Adds the entry unless one with the same target and method is there:
    // answers the entry now in the list (the existing one for a duplicate).
    static EventDelegate* Add(List* list, EventDelegate* entry, bool oneShot);
    static EventDelegate* Add(List* list, NuvraEngine::Object* target, System::String* methodName, bool oneShot = false);
    static EventDelegate* Add(List* list, EventCallback callback, System::Object* context, bool oneShot = false);
    // The list then holds only this entry (none for null).
    static void Set(List* list, EventDelegate* entry);
    static bool Remove(List* list, EventDelegate* entry);
    static int32_t IndexOf(List* list, EventDelegate* entry);
    static void RemoveAt(List* list, int32_t index);
    // Runs the entries the list held when the call began, in order; an
    // entry that adds or removes entries changes the list for the next run
    // only. One-shot entries leave the list after running.
    static void ExecuteList(List* list);
    // One entry has a live target.
    static bool IsValidList(List* list);

    // Serialized, in this order.
    NuvraEngine::Object* target;
    System::String* methodName;
    System::ArrayOf<EventDelegateParameter*>* parameters;
    bool oneShot;

    // Run time. Method records live as long as their class, outside the
    // collected heap; the callback is a plain function.
    System::Object* context;
    EventCallback callback;
    Nuvra::Vorpex::ScriptingMethod* method;
    bool resolved;
    bool inert;

private:
    bool Resolve();
};
} // namespace Kite
