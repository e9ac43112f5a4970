/*
 * Prepares the places in managed objects where a backend's executors read and write. Nested
 * commands run on a context that points either at a struct in place or at a separate object, and
 * m_HasObjectHeader tells the two apart. Arrays and lists go through an accessor: Get yields an
 * array reference, an executor may replace it, and Store puts it back into the field. The commands
 * of a nested class directly follow their own command, so they must be taken off the outer cursor
 * even when there is nothing to run them on. Null class objects met on the way are replaced by
 * default ones.
 */
#include "Runtime/Scripting/Serialize/ScriptFieldSupport.h"

#include "Platform/Vorpex/MetadataFlags.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Nuvra
{
ScriptingObjectPtr NewDefaultScriptObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    // Callers receive null when no object could be made, and have to test for it or store it as it
    // is.
    if (object == nullptr)
        return nullptr;
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectRunDefaultConstructorChecked(object, &exception);
    if (exception != nullptr)
        LogManagedException(exception, 0, "");
    return object;
}

ScriptTransferContext PrepareNestedInstance(const ScriptFieldDescriptor& field, const ScriptTransferContext& context)
{
    ScriptTransferContext nested;
    nested.m_Class = field.m_FieldClass;
    nested.m_Cursor = context.m_Cursor;
    nested.m_Transfer = context.m_Transfer;
    // Without an outer instance there is no field to reach. A struct then gets a null instance; a
    // class gets a bare object whose constructor is not run and which is stored in no field.
    if (context.m_Instance == nullptr)
    {
        nested.m_HasObjectHeader = 1;
        nested.m_Instance = field.m_TypeCode == Vorpex::kTypeCodeValueType ? nullptr : ScriptingObjectNew(field.m_FieldClass);
        return nested;
    }
    char* address = ScriptFieldAddress(field, context);
    if (field.m_TypeCode == Vorpex::kTypeCodeValueType)
    {
        // A struct's fields begin right at its address inside the outer object, with no object
        // header before them.
        nested.m_HasObjectHeader = 0;
        nested.m_Instance = address;
        return nested;
    }
    auto* slot = reinterpret_cast<ScriptingObjectPtr*>(address);
    // The new object goes into the field before the nested commands run, so what they write is
    // kept by the outer instance.
    if (*slot == nullptr)
        *slot = NewDefaultScriptObject(field.m_FieldClass);
    nested.m_HasObjectHeader = 1;
    nested.m_Instance = *slot;
    return nested;
}

ScriptArrayFieldAccessor::ScriptArrayFieldAccessor(const ScriptFieldDescriptor& field,
                                                   const ScriptTransferContext& context)
    : m_ElementClass(field.m_Class)
{
    // All slots stay null, which makes Get report {null, -1} and Store do nothing.
    if (context.m_Instance == nullptr)
        return;
    char* address = ScriptFieldAddress(field, context);
    if (!ScriptingClassIsGenericList(field.m_FieldClass))
    {
        // For a plain array the field itself is the array slot. m_ListSize stays null, and that is
        // how Get and Store tell an array from a list.
        m_ArraySlot = reinterpret_cast<ScriptingObjectPtr*>(address);
        return;
    }
    m_ListSlot = reinterpret_cast<ScriptingObjectPtr*>(address);
    m_List = *m_ListSlot;
    // A list made here is held only in m_List; the instance's field stays null until Store is
    // called.
    if (m_List == nullptr)
        m_List = NewDefaultScriptObject(field.m_FieldClass);
    if (m_List == nullptr)
        return;
    // The list's fields: the constant capacity, the item array, the count.
    std::vector<ScriptingFieldPtr> fields;
    // The array and the count are picked by position, so this depends on the order of the list
    // class's fields. With fewer than three, m_ArraySlot stays null and the field counts as having
    // no array.
    ScriptingClassGetFields(field.m_FieldClass, fields);
    if (fields.size() < 3)
        return;
    char* list = reinterpret_cast<char*>(m_List);
    // Both pointers lead into the list object itself, so writing through them changes the list
    // directly.
    m_ArraySlot = reinterpret_cast<ScriptingObjectPtr*>(list + ScriptingFieldOffset(fields[1]));
    m_ListSize = reinterpret_cast<int32_t*>(list + ScriptingFieldOffset(fields[2]));
}

ScriptArrayRef ScriptArrayFieldAccessor::Get() const
{
    if (m_ArraySlot == nullptr || *m_ArraySlot == nullptr)
        return {};
    // A list's item array can be larger than its content: three items in an array of four give a
    // length of 3, not 4.
    const int32_t length = m_ListSize != nullptr ? *m_ListSize
                                                 : static_cast<int32_t>(ScriptingArrayLength(*m_ArraySlot));
    return {*m_ArraySlot, length};
}

void ScriptArrayFieldAccessor::Store(const ScriptArrayRef& reference)
{
    if (m_ArraySlot == nullptr)
        return;
    *m_ArraySlot = reference.m_Array;
    // For a list the count must change together with the array, and setting the list slot is what
    // attaches a newly made list to the instance.
    if (m_ListSize != nullptr)
    {
        *m_ListSize = reference.m_Length;
        *m_ListSlot = m_List;
    }
}

void FitManagedArray(ScriptArrayRef& reference, ScriptingClassPtr elementClass, int32_t n)
{
    // The length compared is the reference's, not the array's capacity. A list with 3 items in an
    // array of 4 keeps its array for n = 3 and gets a new one for n = 5. Old elements are not
    // copied over, and the field is unchanged until the caller stores the reference.
    if (reference.m_Array != nullptr && reference.m_Length == n)
        return;
    reference.m_Array = ScriptingArrayNew(elementClass, 0, n);
    reference.m_Length = n;
}

ScriptTransferContext EnterArrayElement(const ScriptArrayRef& reference, ScriptingClassPtr elementClass, int32_t index,
                                        void* transfer)
{
    ScriptTransferContext element;
    element.m_Class = elementClass;
    element.m_Transfer = transfer;
    if (ScriptingClassIsValueType(elementClass))
    {
        // The element size comes from the array's own class, and the address lies inside the
        // array, so the commands change the struct in place.
        const int elementSize = ScriptingClassArrayElementSize(ScriptingObjectClass(reference.m_Array));
        element.m_HasObjectHeader = 0;
        element.m_Instance = ScriptingArrayElementAddress(reference.m_Array, index, elementSize);
        return element;
    }
    ScriptingObjectPtr object = ScriptingArrayGetReference(reference.m_Array, index);
    // The new object is stored into the array before its commands run; otherwise their results
    // would be lost with it.
    if (object == nullptr)
    {
        object = NewDefaultScriptObject(elementClass);
        ScriptingArraySetReference(reference.m_Array, index, object);
    }
    element.m_HasObjectHeader = 1;
    element.m_Instance = object;
    return element;
}

void RunArrayOfNestedElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // Done before the empty check, so the outer run skips the nested commands for an empty array
    // as well. With 3 nested commands and 2 elements, the three run twice and the outer run
    // resumes at the fourth command after this one.
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    const ScriptArrayRef& reference = context.m_ArrayRef;
    if (reference.m_Array == nullptr || reference.m_Length <= 0)
        return;
    for (int32_t index = 0; index < reference.m_Length; ++index)
    {
        ScriptTransferContext element = EnterArrayElement(reference, command.m_Data.m_Class, index, context.m_Transfer);
        RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, element);
    }
}

void ReadArrayFieldStoringBack(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ScriptArrayFieldAccessor accessor(command.m_Data, context);
    ScriptTransferContext element = context;
    element.m_ArrayRef = accessor.Get();
    // The executor may swap in another array through element.m_ArrayRef, hence the store
    // afterwards. A length still at -1 means no array came up, and the field keeps its value.
    command.m_Data.m_ElementExecutor(command, element);
    if (element.m_ArrayRef.m_Length != -1)
        accessor.Store(element.m_ArrayRef);
}

void RunAfterDeserializeCommand(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    if (command.m_Data.m_IsAfterDeserialize != 0)
        InvokeSerializationCallback(command.m_Data, context);
}

void* GetEngineValueNative(ScriptingObjectPtr* slot, ScriptingClassPtr klass)
{
    if (*slot == nullptr)
        *slot = NewDefaultScriptObject(klass);
    // Tested again because creating the object can fail.
    if (*slot == nullptr)
        return nullptr;
    // The class's first field, right after the header, points to the native value.
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(*slot) + kScriptObjectHeaderSize);
}

void InvokeStyleAfterDeserialize(ScriptingObjectPtr style)
{
    IMGUIModule* gui = GetIMGUIModule();
    ScriptingClassPtr styleClass = gui != nullptr ? gui->GetGUIStyleClass() : nullptr;
    // Without a GUI module, its style class or a style object, the call is skipped silently.
    if (styleClass == nullptr || style == nullptr)
        return;
    ScriptingMethodPtr method = ScriptingClassFindMethod(styleClass, "InternalOnAfterDeserialize", 0);
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.m_Object = style;
    invocation.InvokeIgnoringException();
}

void InvokeSerializationCallback(const ScriptFieldDescriptor& call, const ScriptTransferContext& context)
{
    // There is no object to call on when fields are handled without an instance.
    if (context.m_Instance == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(call.m_Method);
    // A struct's method gets its fields' address.
    invocation.m_Object = context.m_Instance;
    invocation.InvokeIgnoringException();
}

ScriptingObjectPtr CheckReferenceClass(ScriptingObjectPtr object, const ScriptFieldDescriptor& field)
{
    // A null reference needs no check, and a field without a declared class accepts any object.
    if (object == nullptr || field.m_Class == nullptr)
        return object;
    ScriptingClassPtr found = ScriptingObjectClass(object);
    if (ScriptingClassDerivesFrom(found, field.m_Class))
        return object;
    // Shared by all calls, hence the lock. The key pairs the field with the class found, so a
    // second wrong class in the same field is reported too.
    static std::mutex s_Lock;
    static std::set<std::pair<ScriptingFieldPtr, ScriptingClassPtr>> s_Reported;
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        first = s_Reported.insert({field.m_Field, found}).second;
    }
    // Logged after the lock is released, so other threads do not wait on the logging.
    if (first)
        ErrorString(FormatString("An object of class '%s' cannot be stored in the field '%s' of type '%s'; it reads "
                                 "as null",
                                 ScriptingClassName(found), field.m_Name, ScriptingClassName(field.m_Class))
                        .c_str());
    return nullptr;
}
} // namespace Nuvra
