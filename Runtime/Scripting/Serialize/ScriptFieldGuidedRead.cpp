// The type-tree-guided reader's executors: script data stored under an
// older layout of its class, each field found by name in the stored tree. A
// field the data does not hold keeps its value; a primitive stored with
// another type goes through a converter when one exists; compound fields
// (structs, engine values, references, nested classes, arrays) accept any
// stored type and are read child by child.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Serialize/ScriptFieldLayouts.h"
#include "Runtime/Scripting/Serialize/ScriptFieldSupport.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"

#include <cstring>
#include <type_traits>

namespace Nuvra
{
namespace
{
using Guided = TypeTreeGuidedReader;

Guided& GuidedReader(const ScriptTransferContext& context) { return *static_cast<Guided*>(context.m_Transfer); }

// A primitive of the stored width at the current stored node, byte-swapped
// for data of the other byte order.
template <class T> void ReadStored(Guided& reader, char* storage)
{
    T value{};
    reader.ReadStoredValue(value);
    std::memcpy(storage, &value, sizeof(T));
}

void ReadStoredScalar(Guided& reader, int32_t size, char* storage)
{
    switch (size)
    {
    case 1: ReadStored<uint8_t>(reader, storage); break;
    case 2: ReadStored<uint16_t>(reader, storage); break;
    case 4: ReadStored<uint32_t>(reader, storage); break;
    default: ReadStored<uint64_t>(reader, storage); break;
    }
}

// A primitive child by name: read, converted, or left as it is.
void ReadPrimitive(Guided& reader, const char* name, const char* typeName, int32_t size, bool isBool, char* storage)
{
    FieldConverter converter = nullptr;
    const int match = reader.BeginTransfer(name, typeName, &converter, 0);
    if (match == Guided::kFieldAbsent)
        return;
    if (match == Guided::kFieldConverted)
    {
        if (converter != nullptr)
        {
            alignas(8) uint8_t converted[8] = {};
            converter(converted, reader);
            std::memcpy(storage, converted, static_cast<size_t>(size));
        }
    }
    else
    {
        ReadStoredScalar(reader, size, storage);
    }
    // A bool holds 0 or 1, whatever was stored.
    if (isBool && storage[0] != 0)
        storage[0] = 1;
    reader.EndTransfer();
}

bool EnterCompound(Guided& reader, const char* name, const char* typeName)
{
    return reader.BeginTransfer(name, typeName, nullptr, Guided::kAcceptAnyStoredType) != Guided::kFieldAbsent;
}

void ReadStruct(Guided& reader, const char* name, const ScriptStructLayout& layout, char* storage)
{
    if (!EnterCompound(reader, name, layout.m_Type))
        return;
    for (int i = 0; i < layout.m_Count; ++i)
    {
        const ScriptMemberLayout& member = layout.m_Members[i];
        ReadPrimitive(reader, member.m_Name, member.m_Type, member.m_Size, false, storage + member.m_Offset);
    }
    // A mask stored before the upper layers existed extends bit 5 to them.
    if (layout.m_Members == kScriptBitsMembers && reader.IsVersion(1))
    {
        uint32_t bits = 0;
        std::memcpy(&bits, storage, sizeof(bits));
        if ((bits & 0x20u) != 0)
            bits |= 0xFFFF0000u;
        std::memcpy(storage, &bits, sizeof(bits));
    }
    reader.EndTransfer();
}

template <class Native>
void ReadValueObject(Guided& reader, const char* name, const ScriptFieldDescriptor& field, ScriptingObjectPtr* slot)
{
    Native scratch;
    if (!EnterCompound(reader, name, Native::kTypeName))
        return;
    scratch.Transfer(reader);
    reader.EndTransfer();
    ValueTypeFromNative(field.m_Class, scratch, slot);
    if constexpr (std::is_same_v<Native, GUIStyle>)
        InvokeStyleAfterDeserialize(*slot);
}

ScriptingObjectPtr NewStringFromStored(const EngineString& text)
{
    // Ends at the first zero byte, as the plain reader's strings do.
    const void* zero = std::memchr(text.c_str(), 0, text.size());
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text.c_str())
                                          : text.size();
    return ScriptingStringNewWithLength(text.c_str(), length);
}

// One value of the kind named name: storage is the value itself for
// scalars and structs, the object slot for every other kind.
void ReadValue(Guided& reader, ScriptFieldKind kind, const ScriptFieldDescriptor& field, const char* name,
               char* storage)
{
    auto* slot = reinterpret_cast<ScriptingObjectPtr*>(storage);
    if (kind <= kScriptFieldDouble)
    {
        const ScriptScalarLayout& scalar = kScriptScalarLayouts[kind];
        ReadPrimitive(reader, name, scalar.m_Type, scalar.m_Size, (field.m_MetaFlags & kScriptFieldBoolFlag) != 0,
                      storage);
        return;
    }
    if (const ScriptStructLayout* layout = GetScriptStructLayout(kind))
    {
        ReadStruct(reader, name, *layout, storage);
        return;
    }
    switch (kind)
    {
    case kScriptFieldString:
    {
        EngineString text;
        FieldConverter converter = nullptr;
        const int match = reader.BeginTransfer(name, "string", &converter, 0);
        if (match == Guided::kFieldAbsent)
            return;
        // Stored under this name as something else: the field becomes empty.
        if (match != Guided::kFieldConverted)
            reader.ReadString(text);
        reader.EndTransfer();
        *slot = NewStringFromStored(text);
        return;
    }
    case kScriptFieldBounds:
        if (!EnterCompound(reader, name, "AABB"))
            return;
        ReadStruct(reader, "m_Center", kScriptVector3Layout, storage);
        ReadStruct(reader, "m_Extent", kScriptVector3Layout, storage + 12);
        reader.EndTransfer();
        return;
    case kScriptFieldAnimationCurve:
    {
        AnimationCurve scratch;
        if (!EnterCompound(reader, name, "AnimationCurve"))
            return;
        scratch.Transfer(reader);
        reader.EndTransfer();
        ValueTypeFromNative(field.m_Class, scratch, slot);
        return;
    }
    case kScriptFieldGradient: ReadValueObject<Gradient>(reader, name, field, slot); return;
    case kScriptFieldRectOffset: ReadValueObject<RectOffset>(reader, name, field, slot); return;
    case kScriptFieldGUIStyle: ReadValueObject<GUIStyle>(reader, name, field, slot); return;
    case kScriptFieldObjectReference:
    {
        if (!EnterCompound(reader, name, "PPtr<$>"))
            return;
        int32_t fileID = 0;
        int64_t pathID = 0;
        reader.Transfer(fileID, "m_FileID");
        reader.Transfer(pathID, "m_PathID");
        reader.EndTransfer();
        const int32_t instanceID =
            reader.IsSerializedFile() ? LocalFileAndPathIDToInstanceID(fileID, pathID) : fileID;
        *slot = CheckReferenceClass(ScriptingWrapperForInstanceID(instanceID, reader.GetFlags()), field);
        return;
    }
    default: return;
    }
}

template <ScriptFieldKind kKind> void GuidedField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ReadValue(GuidedReader(context), kKind, command.m_Data, command.m_Data.m_Name,
              ScriptFieldAddress(command.m_Data, context));
}

// The stored element count of the entered field, 0 without an "Array"
// child or for a count the data cannot hold (reported). The bound comes from
// the stored element node, not the field's own element: data of an older,
// narrower element type (bytes read into ints) holds count × its own size,
// and elements that store nothing (a class of no fields) are capped.
int32_t EnterElements(Guided& reader, bool& entered)
{
    int32_t count = 0;
    entered = reader.BeginArray("Array", "Array", count);
    if (!entered)
        return 0;
    const TypeTreeIterator data = reader.GetCurrentStoredNode().LastChild();
    const int32_t storedSize = data ? data.GetNode().m_ByteSize : -1;
    CachedReader& cache = reader.GetCachedReader();
    if (storedSize == 0)
        return cache.CheckBoundedCount(count, kMaxStorelessElementCount) ? count : 0;
    return cache.CheckReadCount(count, storedSize > 0 ? static_cast<uint64_t>(storedSize) : 1) ? count : 0;
}

// A field the data does not hold is left as it is: no array is stored back
// (a null array or list stays null).
void LeaveArrayAlone(ScriptTransferContext& context)
{
    context.m_ArrayRef.m_Length = -1;
}

template <ScriptFieldKind kKind>
void GuidedElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    Guided& reader = GuidedReader(context);
    if (!EnterCompound(reader, command.m_Data.m_Name, "vector"))
    {
        LeaveArrayAlone(context);
        return;
    }
    bool entered = false;
    const int32_t count = EnterElements(reader, entered);
    ScriptArrayRef& reference = context.m_ArrayRef;
    FitManagedArray(reference, command.m_Data.m_Class, count);
    if (count != 0)
    {
        const int elementSize = ScriptingClassArrayElementSize(ScriptingObjectClass(reference.m_Array));
        // Elements are looked up as "data" in turn; the reader walks on from
        // the element found before. An array kept for its length may hold
        // old values: each element starts from the default, so one whose
        // lookup fails does not keep a stale value.
        for (int32_t i = 0; i < count; ++i)
        {
            auto* element = static_cast<char*>(ScriptingArrayElementAddress(reference.m_Array, i, elementSize));
            std::memset(element, 0, static_cast<size_t>(elementSize));
            ReadValue(reader, kKind, command.m_Data, "data", element);
        }
    }
    if (entered)
        reader.EndArray();
    reader.EndTransfer();
}

void GuidedNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    // Prepared even when the data lacks the field.
    ScriptTransferContext instance = PrepareNestedInstance(command.m_Data, context);
    Guided& reader = GuidedReader(context);
    if (!EnterCompound(reader, command.m_Data.m_Name, command.m_Data.m_ClassName))
        return;
    RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, instance);
    reader.EndTransfer();
}

void GuidedArrayOfNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    Guided& reader = GuidedReader(context);
    if (!EnterCompound(reader, command.m_Data.m_Name, command.m_Data.m_ElementClassName))
    {
        LeaveArrayAlone(context);
        return;
    }
    bool entered = false;
    const int32_t count = EnterElements(reader, entered);
    ScriptArrayRef& reference = context.m_ArrayRef;
    FitManagedArray(reference, command.m_Data.m_Class, count);
    const bool valueElements = ScriptingClassIsValueType(command.m_Data.m_Class);
    for (int32_t i = 0; i < count; ++i)
    {
        if (!EnterCompound(reader, "data", command.m_Data.m_ElementClassName))
        {
            // Not found: the element's default, not what the kept array held.
            if (valueElements)
            {
                const int elementSize = ScriptingClassArrayElementSize(ScriptingObjectClass(reference.m_Array));
                std::memset(ScriptingArrayElementAddress(reference.m_Array, i, elementSize), 0,
                            static_cast<size_t>(elementSize));
            }
            else
                ScriptingArraySetReference(reference.m_Array, i, NewDefaultScriptObject(command.m_Data.m_Class));
            continue;
        }
        ScriptTransferContext element = EnterArrayElement(reference, command.m_Data.m_Class, i, context.m_Transfer);
        RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, element);
        reader.EndTransfer();
    }
    if (entered)
        reader.EndArray();
    reader.EndTransfer();
}

#define NUVRA_GUIDED_ROWS(Executor)                                                                         \
    {Executor<kScriptFieldSByte>,         Executor<kScriptFieldByte>,       Executor<kScriptFieldShort>,      \
     Executor<kScriptFieldUShort>,        Executor<kScriptFieldInt>,        Executor<kScriptFieldUInt>,       \
     Executor<kScriptFieldLong>,          Executor<kScriptFieldULong>,      Executor<kScriptFieldFloat>,      \
     Executor<kScriptFieldDouble>,        Executor<kScriptFieldString>,     Executor<kScriptFieldVector3>,    \
     Executor<kScriptFieldVector2>,       Executor<kScriptFieldVector4>,    Executor<kScriptFieldRect>,       \
     Executor<kScriptFieldQuaternion>,    Executor<kScriptFieldMatrix4x4>,  Executor<kScriptFieldBounds>,     \
     Executor<kScriptFieldColor>,         Executor<kScriptFieldColor32>,    Executor<kScriptFieldLayerMask>,  \
     Executor<kScriptFieldAnimationCurve>, Executor<kScriptFieldGradient>,  Executor<kScriptFieldRectOffset>, \
     Executor<kScriptFieldGUIStyle>,      Executor<kScriptFieldObjectReference>}

const ScriptTransferBackend s_GuidedBackend = {
    kGuidedReaderCommandKey,
    NUVRA_GUIDED_ROWS(GuidedField),
    NUVRA_GUIDED_ROWS(GuidedElements),
    GuidedNested,
    GuidedArrayOfNested,
    RunAfterDeserializeCommand,
    ReadArrayFieldStoringBack,
};
#undef NUVRA_GUIDED_ROWS
} // namespace

const ScriptTransferBackend& GetGuidedReaderBackend() { return s_GuidedBackend; }

void TransferScriptFields(TypeTreeGuidedReader& reader, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache)
{
    TransferScriptFieldsWithBackend(s_GuidedBackend, &reader, instance, klass, scriptCache);
}
} // namespace Nuvra
