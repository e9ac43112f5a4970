#pragma once
// The steps every backend's executors share: nested instances (structs in
// place, class fields created when null), arrays and lists reached through
// their field, iteration over arrays of nested classes, the engine value
// objects (AnimationCurve, Gradient, RectOffset, GUIStyle) copied to and
// from a scratch native value, and the calls into managed code.

#include "Runtime/Scripting/Serialize/ScriptTransferCommands.h"

#include <cstdint>

namespace Nuvra
{
// A new object of the class with its default constructor run; an exception
// the constructor raises is logged and the object is used as it is.
ScriptingObjectPtr NewDefaultScriptObject(ScriptingClassPtr klass);

// The nested instance of a nested-class command: a struct in place, a class
// field's object (a new default one stored when the field is null).
ScriptTransferContext PrepareNestedInstance(const ScriptFieldDescriptor& field, const ScriptTransferContext& context);

// An array or list field of the context's instance.
class ScriptArrayFieldAccessor
{
public:
    ScriptArrayFieldAccessor(const ScriptFieldDescriptor& field, const ScriptTransferContext& context);
    // {null, -1} without an instance or without an array.
    ScriptArrayRef Get() const;
    // The array into its field; for a list also its count, and the list
    // into the instance's field (a list made here becomes the field's value).
    void Store(const ScriptArrayRef& reference);
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }

private:
    ScriptingObjectPtr* m_ArraySlot = nullptr;
    int32_t* m_ListSize = nullptr;
    ScriptingObjectPtr* m_ListSlot = nullptr;
    ScriptingObjectPtr m_List = nullptr;
    ScriptingClassPtr m_ElementClass = nullptr;
};

// The array of the reference when its length is n, else a new array of n
// elements of the class (the reference updated).
void FitManagedArray(ScriptArrayRef& reference, ScriptingClassPtr elementClass, int32_t n);
inline char* ManagedArrayData(ScriptingObjectPtr array, int elementSize)
{
    return static_cast<char*>(ScriptingArrayElementAddress(array, 0, elementSize));
}

// The element of an array of nested classes prepared for its commands: a
// struct in place, a class element (a null one first receiving a new
// default object, stored into the array).
ScriptTransferContext EnterArrayElement(const ScriptArrayRef& reference, ScriptingClassPtr elementClass, int32_t index,
                                        void* transfer);
// The array dispatch of the reading backends: the element executor on the
// field's array, which is stored back (for a list with its count) once it
// has one.
void ReadArrayFieldStoringBack(const ScriptTransferCommand& command, ScriptTransferContext& context);
// The method-call executor of the reading backends: "OnAfterDeserialize" only.
void RunAfterDeserializeCommand(const ScriptTransferCommand& command, ScriptTransferContext& context);

// Runs the N nested commands after an array-of-nested command once per
// element of the context's array reference; null class elements are
// replaced by new default objects first.
void RunArrayOfNestedElements(const ScriptTransferCommand& command, ScriptTransferContext& context);
// Takes the N nested commands of the command off the outer cursor.
inline const ScriptTransferCommand* TakeNestedCommands(const ScriptTransferCommand& command,
                                                      ScriptTransferContext& context)
{
    const ScriptTransferCommand* first = &command + 1;
    context.m_Cursor->m_Next = first + command.m_Data.m_NestedCount;
    return first;
}

// The native value behind an engine value object held in slot; a null slot
// first receives a new default object. Null when the object has no native value.
void* GetEngineValueNative(ScriptingObjectPtr* slot, ScriptingClassPtr klass);
template <class Native> void ValueTypeToNative(ScriptingClassPtr klass, ScriptingObjectPtr* slot, Native& scratch)
{
    if (const Native* native = static_cast<const Native*>(GetEngineValueNative(slot, klass)))
        scratch = *native;
}
template <class Native> void ValueTypeFromNative(ScriptingClassPtr klass, const Native& scratch, ScriptingObjectPtr* slot)
{
    if (Native* native = static_cast<Native*>(GetEngineValueNative(slot, klass)))
        *native = scratch;
}
// "InternalOnAfterDeserialize" of the GUI module's style class on the style.
void InvokeStyleAfterDeserialize(ScriptingObjectPtr style);
// A serialization callback on the context's instance.
void InvokeSerializationCallback(const ScriptFieldDescriptor& call, const ScriptTransferContext& context);

// The wrapper read for an object reference field, or null when its class
// does not derive from the field's declared class (logged once per field
// and class).
ScriptingObjectPtr CheckReferenceClass(ScriptingObjectPtr object, const ScriptFieldDescriptor& field);
} // namespace Nuvra
