// The reference remapper's executors: every object reference held in a
// script instance's fields goes to the remapper's functor with the field's
// meta flags. A reference field is always set again from its (possibly
// replaced) ID, so a reference to a destroyed object ends null; arrays,
// lists and new nested objects are stored back only when the remapper
// stores results.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Serialize/ScriptFieldSupport.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

#include <vector>

namespace Nuvra
{
namespace
{
// m_Transfer is an untyped pointer, so this cast holds only while the context was set up by a
// transfer that received a ReferenceRemapper, as TransferScriptFields at the end does. The
// executors below must therefore run only from this backend.
ReferenceRemapper& Remapper(const ScriptTransferContext& context)
{
    return *static_cast<ReferenceRemapper*>(context.m_Transfer);
}

// Gives the address of the reference inside the field, not the object it refers to, so that an
// executor can read the old object and overwrite it through one pointer.
ScriptingObjectPtr* SlotAt(const ScriptTransferCommand& command, const ScriptTransferContext& context)
{
    return reinterpret_cast<ScriptingObjectPtr*>(ScriptFieldAddress(command.m_Data, context));
}

// The command's meta flags for the visits of one executor.
class MetaFlagScope
{
public:
    MetaFlagScope(ReferenceRemapper& remapper, uint32_t flags) : m_Remapper(remapper), m_Pushed(flags != 0)
    {
        // Flags of 0 push nothing. m_Pushed remembers that, so the destructor pops exactly when a
        // push was made.
        if (m_Pushed)
            m_Remapper.PushMetaFlags(flags);
    }
    ~MetaFlagScope()
    {
        if (m_Pushed)
            m_Remapper.PopMetaFlags();
    }
    // A copy would pop the same flags a second time and unbalance the remapper's stack.
    MetaFlagScope(const MetaFlagScope&) = delete;
    MetaFlagScope& operator=(const MetaFlagScope&) = delete;

private:
    ReferenceRemapper& m_Remapper;
    bool m_Pushed;
};

// The functor always sees the ID; it replaces it only with write-back.
int32_t Visit(ReferenceRemapper& remapper, int32_t instanceID)
{
    // The functor is called even when its answer is dropped, so a pass that only collects IDs
    // still sees the reference. If it maps 12 to 40, the result is 40 with write-back and 12
    // without.
    const int32_t generated = remapper.GenerateInstanceID(instanceID);
    return remapper.StoresResults() ? generated : instanceID;
}

ScriptingObjectPtr Resolve(ReferenceRemapper& remapper, int32_t instanceID, const ScriptFieldDescriptor& field)
{
    // The wrapper found for the ID passes through the class check, so an object of an unrelated
    // class ends up as null in the field.
    return CheckReferenceClass(ScriptingWrapperForInstanceID(instanceID, remapper.GetFlags()), field);
}

void VisitStyle(ReferenceRemapper& remapper, GUIStyle& style)
{
    // Backgrounds and the font are stored in the native style as plain IDs, so the visited value
    // is assigned directly and no wrapper has to be resolved.
    for (GUIStyleState& state : style.m_States)
        state.m_Background = Visit(remapper, state.m_Background);
    style.m_Font = Visit(remapper, style.m_Font);
}

// Fills the table positions of kinds that hold no object reference, strings and plain values among
// them.
void NothingToVisit(const ScriptTransferCommand&, ScriptTransferContext&) {}

void RemapReferenceField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ReferenceRemapper& remapper = Remapper(context);
    ScriptingObjectPtr* slot = SlotAt(command, context);
    int32_t instanceID = GetManagedInstanceID(*slot);
    {
        // The scope closes before the wrapper is resolved, so the field's flags are in force for
        // the functor call alone.
        MetaFlagScope scope(remapper, command.m_Data.m_MetaFlags);
        instanceID = Visit(remapper, instanceID);
    }
    *slot = Resolve(remapper, instanceID, command.m_Data);
}

// Works in three passes: collect the IDs, visit them, then resolve and store. No element of the
// array changes until the functor has seen them all.
void RemapReferenceElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ReferenceRemapper& remapper = Remapper(context);
    const ScriptArrayRef& reference = context.m_ArrayRef;
    // A missing array has length -1. Leaving here also keeps that value out of the size_t cast
    // below, where it would turn into a huge size.
    if (reference.m_Array == nullptr || reference.m_Length <= 0)
        return;
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.resize(static_cast<size_t>(reference.m_Length));
    for (int32_t i = 0; i < reference.m_Length; ++i)
        ids[i] = GetManagedInstanceID(ScriptingArrayGetReference(reference.m_Array, i));
    {
        MetaFlagScope scope(remapper, command.m_Data.m_MetaFlags);
        for (int32_t& id : ids)
            id = Visit(remapper, id);
    }
    // Elements are set again without write-back too, then from the IDs they already had, so that a
    // destroyed object's element becomes null.
    for (int32_t i = 0; i < reference.m_Length; ++i)
        ScriptingArraySetReference(reference.m_Array, i, Resolve(remapper, ids[i], command.m_Data));
}

void RemapStyleField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ReferenceRemapper& remapper = Remapper(context);
    ScriptingObjectPtr* slot = SlotAt(command, context);
    GUIStyle scratch;
    ValueTypeToNative(command.m_Data.m_Class, slot, scratch); // a null field receives a new style
    {
        MetaFlagScope scope(remapper, command.m_Data.m_MetaFlags);
        VisitStyle(remapper, scratch);
    }
    // The scratch style is copied back whether or not an ID changed, and the managed callback
    // follows so that it runs on the object with its final native values.
    ValueTypeFromNative(command.m_Data.m_Class, scratch, slot);
    InvokeStyleAfterDeserialize(*slot);
}

// Null elements are not read, so a default GUIStyle is visited in their place. The copy back then
// creates an object for them, because ValueTypeFromNative fills an empty slot; after the call a
// null element has become a default style.
void RemapStyleElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ReferenceRemapper& remapper = Remapper(context);
    const ScriptArrayRef& reference = context.m_ArrayRef;
    if (reference.m_Array == nullptr || reference.m_Length <= 0)
        return;
    ScriptingClassPtr styleClass = command.m_Data.m_Class;
    std::vector<GUIStyle> styles(static_cast<size_t>(reference.m_Length));
    for (int32_t i = 0; i < reference.m_Length; ++i)
    {
        ScriptingObjectPtr* slot = ScriptingArrayReferenceAddress(reference.m_Array, i);
        if (*slot != nullptr)
            ValueTypeToNative(styleClass, slot, styles[i]);
    }
    {
        MetaFlagScope scope(remapper, command.m_Data.m_MetaFlags);
        for (GUIStyle& style : styles)
            VisitStyle(remapper, style);
    }
    for (int32_t i = 0; i < reference.m_Length; ++i)
        ValueTypeFromNative(styleClass, styles[i], ScriptingArrayReferenceAddress(reference.m_Array, i));
    // A separate loop, so the callbacks start only once the whole array has been written.
    for (int32_t i = 0; i < reference.m_Length; ++i)
        InvokeStyleAfterDeserialize(ScriptingArrayGetReference(reference.m_Array, i));
}

void RemapNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // Must come first: it moves the outer cursor past the nested commands. Without it the outer
    // run would apply them again to the outer instance.
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    ScriptTransferContext instance = PrepareNestedInstance(command.m_Data, context);
    // Stays open for the whole range, so references inside the nested instance are visited with
    // this field's flags pushed beneath their own.
    MetaFlagScope scope(Remapper(context), command.m_Data.m_MetaFlags);
    RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, instance);
}

void RemapArrayOfNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // Pushed once around all elements instead of once per element.
    MetaFlagScope scope(Remapper(context), command.m_Data.m_MetaFlags);
    RunArrayOfNestedElements(command, context);
}

void RemapMethodCall(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // The before-serialize callback runs in both kinds of pass, the after-deserialize one only
    // when results are stored.
    if (command.m_Data.m_IsBeforeSerialize != 0 ||
        (command.m_Data.m_IsAfterDeserialize != 0 && Remapper(context).StoresResults()))
        InvokeSerializationCallback(command.m_Data, context);
}

void RemapArrayField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ScriptArrayFieldAccessor accessor(command.m_Data, context);
    // The copy keeps this array reference out of the outer context. It shares the m_Cursor
    // pointer, so an element executor that takes nested commands still advances the outer run.
    ScriptTransferContext element = context;
    element.m_ArrayRef = accessor.Get();
    // A missing array is walked as an empty one, and becomes the field's
    // value only with write-back.
    if (element.m_ArrayRef.m_Length == -1 && context.m_Instance != nullptr)
        element.m_ArrayRef = {ScriptingArrayNew(accessor.GetElementClass(), 0, 0), 0};
    command.m_Data.m_ElementExecutor(command, element);
    // A null array field starts as {null, -1}, is walked as {empty, 0}, and is stored as an empty
    // array only with write-back. Without an instance the length stays -1 and nothing is stored.
    if (Remapper(context).StoresResults() && element.m_ArrayRef.m_Length != -1)
        accessor.Store(element.m_ArrayRef);
}

// Entries are placed by field kind: 24 kinds without references, then the style, then the object
// reference. A new kind needs its own entry at the matching position.
#define NUVRA_REMAP_ROWS(Reference, Style)                                                                  \
    {NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit,          \
     NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit,          \
     NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit,          \
     NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, NothingToVisit, Style,   \
     Reference}

// The first set of rows serves single fields and the second serves array elements; both have the
// same layout.
const ScriptTransferBackend s_RemapperBackend = {
    kRemapperCommandKey,
    NUVRA_REMAP_ROWS(RemapReferenceField, RemapStyleField),
    NUVRA_REMAP_ROWS(RemapReferenceElements, RemapStyleElements),
    RemapNested,
    RemapArrayOfNested,
    RemapMethodCall,
    RemapArrayField,
};
#undef NUVRA_REMAP_ROWS
static_assert(kScriptFieldGUIStyle == kScriptFieldKindCount - 2 && kScriptFieldObjectReference == kScriptFieldKindCount - 1,
              "the remapper rows end with the style and the reference");
} // namespace

const ScriptTransferBackend& GetRemapperBackend() { return s_RemapperBackend; }

void TransferScriptFields(ReferenceRemapper& remapper, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache)
{
    // The remapper's address becomes the context's m_Transfer, which Remapper() casts back.
    TransferScriptFieldsWithBackend(s_RemapperBackend, &remapper, instance, klass, scriptCache);
}
} // namespace Nuvra
