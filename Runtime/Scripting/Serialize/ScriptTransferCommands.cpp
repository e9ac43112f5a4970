/*
 * Compiles the stored fields of a script class into flat command lists and runs them against an
 * instance. TransferScriptFieldsWithBackend asks GetScriptTransferCommands for the cached list of
 * its backend, builds a temporary one when there is none, and passes it to the runner. The build
 * goes from base class to derived class; a field that passes ShouldSerializeScriptField gets a row
 * from ChooseScriptFieldKind or recurses as a nested class. The run loop and the executors share a
 * cursor through the context. An allocation failure marks the list failed and travels outward, so
 * a partial list is neither cached nor run.
 */
#include "Runtime/Scripting/Serialize/ScriptTransferCommands.h"

#include "Platform/Vorpex/MetadataFlags.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/TransferCommandCallbacks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace Nuvra
{
using namespace Vorpex;

// ---------------------------------------------------------------- the list

ScriptTransferCommandList::ScriptTransferCommandList(ScriptTransferCommandList&& other) noexcept
    : m_DepthErrorReported(other.m_DepthErrorReported), m_Commands(other.m_Commands), m_Size(other.m_Size),
      m_Capacity(other.m_Capacity)
{
    // The source must let go of the array, or both destructors would free it. m_Failed is not
    // carried over, so Failed() has to be read before a list is moved from.
    other.m_Commands = nullptr;
    other.m_Size = 0;
    other.m_Capacity = 0;
}

ScriptTransferCommandList& ScriptTransferCommandList::operator=(ScriptTransferCommandList&& other) noexcept
{
    if (this != &other)
    {
        // The array held so far is released first. Without the self check above, this would
        // destroy the commands that are about to be taken over.
        Free();
        m_DepthErrorReported = other.m_DepthErrorReported;
        m_Commands = std::exchange(other.m_Commands, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
        m_Capacity = std::exchange(other.m_Capacity, 0);
    }
    return *this;
}

// Capacity runs 1, 2, 4, 8, so a fifth command moves four old ones into an array of eight. The old
// array is freed before the new command is copied, so the command must not be an element of this
// same list; callers pass a local or an element of another list.
bool ScriptTransferCommandList::Append(const ScriptTransferCommand& command)
{
    if (m_Failed != 0)
        return false;
    if (m_Size == m_Capacity)
    {
        const size_t capacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
        auto* commands = static_cast<ScriptTransferCommand*>(
            NUVRA_MALLOC_ALIGNED(kMemDynamicArray, capacity * sizeof(ScriptTransferCommand), alignof(ScriptTransferCommand)));
        if (commands == nullptr)
        {
            MarkFailed();
            return false;
        }
        // An empty list has a null m_Commands, which memcpy may not be given even for zero bytes.
        // Commands hold plain pointers and numbers, so a bytewise move is enough.
        if (m_Size != 0)
            std::memcpy(commands, m_Commands, m_Size * sizeof(ScriptTransferCommand));
        if (m_Commands != nullptr)
            NUVRA_FREE(kMemDynamicArray, m_Commands);
        m_Commands = commands;
        m_Capacity = capacity;
    }
    ::new (&m_Commands[m_Size++]) ScriptTransferCommand(command);
    return true;
}

bool ScriptTransferCommandList::AppendCopies(const ScriptTransferCommand* commands, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (!Append(commands[i]))
            return false;
    }
    // With a count of zero the loop does not run, so a list that failed earlier still has to be
    // reported here.
    return m_Failed == 0;
}

void ScriptTransferCommandList::MarkFailed()
{
    Free();
    m_Failed = 1;
}

// Leaves m_Failed as it is: a failed list stays failed and goes on refusing appends after its
// memory is gone.
void ScriptTransferCommandList::Free()
{
    if (m_Commands != nullptr)
        NUVRA_FREE(kMemDynamicArray, m_Commands);
    m_Commands = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

// ---------------------------------------------------------- classification

namespace
{
// The information of one field while its class is walked.
struct FieldBuildInfo
{
    ScriptingFieldPtr m_Field = nullptr;
    ScriptingTypePtr m_Type = nullptr;
    ScriptingClassPtr m_Class = nullptr;
    int32_t m_TypeCode = 0;
    uint32_t m_Attributes = 0;
    const char* m_Name = nullptr;
    uint32_t m_MetaFlags = 0;
    // The nesting level of the class being walked: 0 for the class the build started with, one
    // more for each nested class or array element class entered.
    int32_t m_Depth = 0;
};

ScriptingClassPtr MulticastDelegateClass()
{
    // The manager is reached on the main thread only; lists are also built
    // on the loading thread, which asks the class library directly.
    if (ScriptAssemblyManager* manager = IsMainThread() ? GetScriptAssemblyManager() : nullptr)
        if (ScriptingClassPtr klass = manager->GetClassLibraryCache().m_MulticastDelegate)
            return klass;
    // Reached off the main thread, and also on it when there is no manager or its cache has no
    // such class yet.
    return ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "MulticastDelegate");
}

ScriptingClassPtr GUIStyleClass()
{
    IMGUIModule* gui = GetIMGUIModule();
    // Null until there is a GUI module; ChooseScriptFieldKind then skips its style test.
    return gui != nullptr ? gui->GetGUIStyleClass() : nullptr;
}

// Logs at most once per flag. AppendNestedCommands copies the flag into each nested list and back,
// and the cache builder carries it from one backend's list to the next, so a cycle met many times
// in one cache build gives one message.
void ReportDepthLimit(ScriptTransferCommandList& list, ScriptingClassPtr declaringClass)
{
    if (list.m_DepthErrorReported != 0)
        return;
    list.m_DepthErrorReported = 1;
    const char* nameSpace = ScriptingClassNamespace(declaringClass);
    const EngineString className =
        nameSpace != nullptr && nameSpace[0] != '\0'
            ? FormatString("%s::%s", nameSpace, ScriptingClassName(declaringClass))
            : EngineString(ScriptingClassName(declaringClass));
    // The id stays 0, which ties the message to no script, when the build runs off the main thread
    // or no script asset has this class.
    int32_t instanceID = 0;
    if (IsMainThread())
        if (ScriptAsset* script = FindScriptAssetByClass(declaringClass))
            instanceID = script->GetInstanceID();
    const EngineString message = FormatString(
        "Serialization depth limit exceeded at '%s'. There may be an object composition cycle in one or more of "
        "your serialized classes.",
        className.c_str());
    LogMessage(message.c_str(), 0, "", 65, kLogModeError, instanceID, 0, 0);
}

// Decides from the declaring class and the field's attributes whether the field is considered at
// all; a field that passes can still end up without a command if its type has no row. The
// exclusions come first, so a public modifier or an attribute cannot bring an excluded field back.
// It also sets the base meta flags that later steps add to.
bool ShouldSerializeScriptField(ScriptTransferCommandList& list, ScriptingClassPtr walked, FieldBuildInfo& info,
                                const CommonScriptingClasses* common)
{
    info.m_MetaFlags = kScriptFieldMetaFlag;
    if ((info.m_Attributes & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized)) != 0)
        return false;
    if (info.m_TypeCode == kTypeCodeClass && info.m_Class != nullptr)
    {
        // Delegates are classes too, so they have to be dropped before the class could be taken
        // for a nested one.
        ScriptingClassPtr multicast = MulticastDelegateClass();
        if (multicast != nullptr && ScriptingClassDerivesFrom(info.m_Class, multicast))
            return false;
        ScriptingClassPtr engineObject = common != nullptr ? common->m_Object : nullptr;
        // A class with a field of its own type would nest without end, so a Node field inside Node
        // is dropped. Classes derived from the engine object are exempt, because such a field is
        // stored as a reference and is not entered. A longer loop, such as A holding B holding A,
        // is not caught here and runs into the depth limit below.
        if (info.m_Class == walked && (engineObject == nullptr || !ScriptingClassDerivesFrom(walked, engineObject)))
            return false;
    }
    // Ends the recursion. The outermost class is at depth 0, so fields at depths 0 to 7 pass, and
    // at depth 8 class, array and list fields are dropped. Numbers and structs still pass there; a
    // struct cannot contain itself by value, so it can only recurse through one of the dropped
    // kinds.
    if (info.m_Depth >= kScriptFieldDepthLimit &&
        (info.m_TypeCode == kTypeCodeClass || (info.m_Class != nullptr && IsArrayOrGenericList(info.m_Class))))
    {
        ReportDepthLimit(list, walked);
        return false;
    }
    if (std::strchr(info.m_Name, '.') != nullptr)
        return false;
    if (ScriptingFieldIsPublic(info.m_Attributes))
        return true;
    // The attribute is looked up on the class being walked, which is the base class while its
    // fields are visited, so a derived class does not open up the private fields of its base.
    if (common != nullptr && common->m_SerializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(walked, common->m_SerializePrivateVariables))
        return true;
    return common != nullptr && common->m_SerializeField != nullptr &&
           ScriptingFieldHasAttribute(info.m_Field, common->m_SerializeField);
}

// m_Class and m_ClassTypeCode start out as the field's own; BuildArrayFieldCommands overwrites
// them with the element's and leaves m_FieldClass and m_TypeCode describing the array or list.
void InitScriptFieldDescriptor(ScriptFieldDescriptor& descriptor, const FieldBuildInfo& info)
{
    descriptor.m_Field = info.m_Field;
    descriptor.m_Name = info.m_Name;
    descriptor.m_FieldClass = info.m_Class;
    descriptor.m_ClassName = info.m_Class != nullptr ? ScriptingClassName(info.m_Class) : "";
    descriptor.m_TypeCode = info.m_TypeCode;
    descriptor.m_Offset = ScriptingFieldOffset(info.m_Field);
    descriptor.m_MetaFlags = info.m_MetaFlags;
    descriptor.m_Class = info.m_Class;
    descriptor.m_ClassTypeCode = info.m_TypeCode;
}

bool IsReferencesOnly(const CommandBuildContext& context) { return context.m_Backend->m_Key.m_ReferencesOnly != 0; }

// The nested class's commands appended after a command that counts them;
// false when nothing was appended.
bool AppendNestedCommands(const CommandBuildContext& context, ScriptTransferCommandList& list,
                          ScriptingClassPtr nestedClass, int32_t depth, ScriptTransferCommand& head)
{
    // The nested commands go into a list of their own because the head has to carry their count,
    // and the head is copied into the outer list before them.
    ScriptTransferCommandList nested;
    nested.m_DepthErrorReported = list.m_DepthErrorReported;
    CommandBuildContext nestedContext = context;
    nestedContext.m_Class = nestedClass;
    nestedContext.m_ScriptClass = nestedClass;
    nestedContext.m_Depth = depth;
    // Built as a class in its own right, not as a base, so a nested class gets its own callback
    // commands around its fields.
    BuildScriptTransferCommands(nestedContext, nested, false);
    if (nested.m_DepthErrorReported != 0)
        list.m_DepthErrorReported = 1;
    // Half a nested class would leave the outer list inconsistent, so the failure is passed on and
    // the outer list is emptied as well.
    if (nested.Failed())
    {
        list.MarkFailed();
        return false;
    }
    // A references-only backend has nothing to do in a class without commands, so the head is left
    // out. Other backends keep a head with a count of 0.
    if (IsReferencesOnly(context) && nested.empty())
        return false;
    // Counts the whole flattened list, deeper levels included. For a class with an int and a
    // nested struct of two ints, that is 1 + 1 + 2 = 4, so adding the count to the position after
    // the head skips everything that belongs to it.
    head.m_Data.m_NestedCount = static_cast<uint32_t>(nested.size());
    return list.Append(head) && list.AppendCopies(nested.begin(), nested.size());
}

void BuildArrayFieldCommands(const CommandBuildContext& context, const FieldBuildInfo& info,
                             ScriptTransferCommandList& list)
{
    ScriptingClassPtr elementClass = nullptr;
    if (ScriptingClassIsGenericList(info.m_Class))
    {
        // A list keeps its elements in an array field, and the element class is read from that
        // field's type. If the field cannot be found, the list gets no command.
        ScriptingFieldPtr items = ScriptingGenericListItemsField(info.m_Class);
        if (items == nullptr)
            return;
        elementClass = ScriptingTypeRecordClass(ScriptingFieldType(items));
    }
    else
    {
        elementClass = ScriptingTypeRecordClass(info.m_Type);
    }
    if (elementClass == nullptr)
        return;
    const int32_t elementTypeCode = ScriptingTypeCode(ScriptingClassType(elementClass));
    const int32_t depth = info.m_Depth + 1;

    ScriptTransferCommand command;
    InitScriptFieldDescriptor(command.m_Data, info);
    command.m_Data.m_Class = elementClass;
    command.m_Data.m_ClassTypeCode = elementTypeCode;
    command.m_Executor = context.m_Backend->m_DispatchArrayField;

    // Classifies the element, not the array, and adds to the command's meta flags, so an array of
    // bool carries the bool flag just as a single bool does.
    const ScriptFieldKind kind =
        ChooseScriptFieldKind(elementClass, elementTypeCode, context.m_Common, command.m_Data.m_MetaFlags, info.m_Field);
    if (kind != kScriptFieldNone)
    {
        if (IsReferencesOnly(context) && !ScriptFieldKindReachesReferences(kind))
            return;
        // Two executors work together here: m_Executor handles the array as a whole, and
        // m_ElementExecutor is the one for its elements.
        command.m_Data.m_Kind = kind;
        command.m_Data.m_ElementExecutor = context.m_Backend->m_ElementExecutors[kind];
        list.Append(command);
        return;
    }
    // An array of arrays has an array type code for its element, matches neither branch and gets
    // no command.
    if ((elementTypeCode == kTypeCodeValueType || elementTypeCode == kTypeCodeClass) &&
        IsSerializableNestedClass(elementClass))
    {
        command.m_Data.m_ElementExecutor = context.m_Backend->m_ArrayOfNestedExecutor;
        command.m_Data.m_ElementClassName = ScriptingClassName(elementClass);
        AppendNestedCommands(context, list, elementClass, depth, command);
    }
}

void BuildFieldCommands(const CommandBuildContext& context, FieldBuildInfo& info, ScriptTransferCommandList& list)
{
    // Arrays and lists are sorted out first, since their row depends on the element and not on the
    // field's own class.
    if (info.m_Class != nullptr && IsArrayOrGenericList(info.m_Class))
    {
        BuildArrayFieldCommands(context, info, list);
        return;
    }
    ScriptTransferCommand command;
    InitScriptFieldDescriptor(command.m_Data, info);
    const ScriptFieldKind kind =
        ChooseScriptFieldKind(info.m_Class, info.m_TypeCode, context.m_Common, command.m_Data.m_MetaFlags, info.m_Field);
    // A row wins over nesting, so an engine struct with an executor of its own is one command even
    // if its class would also pass as a nested class.
    if (kind != kScriptFieldNone)
    {
        if (IsReferencesOnly(context) && !ScriptFieldKindReachesReferences(kind))
            return;
        command.m_Data.m_Kind = kind;
        command.m_Executor = context.m_Backend->m_FieldExecutors[kind];
        list.Append(command);
        return;
    }
    if ((info.m_TypeCode == kTypeCodeValueType || info.m_TypeCode == kTypeCodeClass) && info.m_Class != nullptr &&
        IsSerializableNestedClass(info.m_Class))
    {
        command.m_Executor = context.m_Backend->m_NestedExecutor;
        AppendNestedCommands(context, list, info.m_Class, info.m_Depth + 1, command);
    }
}

// Finds the method an instance of the class would really run for an interface call and appends a
// command that calls it. Nothing is appended when the class does not implement the interface or
// the method cannot be resolved.
void AppendSerializationCallbackCommand(const CommandBuildContext& context, const char* methodName,
                                        ScriptTransferCommandList& list, bool isAfterDeserialize)
{
    const CommonScriptingClasses* common = context.m_Common;
    ScriptingClassPtr receiver = common != nullptr ? common->m_ISerializationCallbackReceiver : nullptr;
    if (receiver == nullptr || !ScriptingClassIsSubclassOf(context.m_Class, receiver))
        return;
    ScriptingMethodPtr interfaceMethod = ScriptingClassFindMethod(receiver, methodName, 0);
    if (interfaceMethod == nullptr)
        return;
    // The implementation is the virtual method an instance would call; the
    // scratch instance runs no constructor.
    ScriptingObjectPtr scratch = ScriptingObjectNew(context.m_Class);
    ScriptingMethodPtr method =
        scratch != nullptr ? ScriptingObjectVirtualMethod(scratch, interfaceMethod) : nullptr;
    // Getting the interface's own method back means that no implementation was found, so there is
    // nothing to call.
    if (method == nullptr || method == interfaceMethod)
        return;
    ScriptTransferCommand command;
    command.m_Executor = context.m_Backend->m_MethodCallExecutor;
    command.m_Data.m_Name = methodName;
    command.m_Data.m_Method = method;
    command.m_Data.m_IsBeforeSerialize = isAfterDeserialize ? 0 : 1;
    command.m_Data.m_IsAfterDeserialize = isAfterDeserialize ? 1 : 0;
    list.Append(command);
}
} // namespace

namespace
{
// Walks a flat range while respecting its nesting: commands inside a nested class are looked at by
// the recursive call and then stepped over, so none is mistaken for a sibling of its head.
bool CommandsStoreBytes(const ScriptTransferCommand* commands, size_t count)
{
    for (size_t i = 0; i < count;)
    {
        const ScriptFieldDescriptor& data = commands[i].m_Data;
        // A callback command moves no data, so a class with callbacks but no stored fields still
        // counts as storing nothing.
        if (data.m_Method != nullptr)
        {
            ++i;
            continue;
        }
        // A field or an array (its count at least) stores bytes.
        if (data.m_Kind != kScriptFieldNone || data.m_ElementExecutor != nullptr)
            return true;
        // A nested class in place stores what its own commands store.
        const size_t nested = std::min<size_t>(data.m_NestedCount, count - i - 1);
        // The count above is clamped to what is left of the range, so neither the recursion nor
        // the step below goes past the end.
        if (CommandsStoreBytes(commands + i + 1, nested))
            return true;
        // Steps over the head and its commands: a head at index 0 with a count of 2 continues at
        // index 3.
        i += 1 + nested;
    }
    return false;
}
} // namespace

// The head must be the element inside its list, not a copy, because the nested commands are read
// from the memory right after it. The result is a lower bound and not a size: a nested class of
// three ints also gives 1.
uint64_t MinimumStoredNestedBytes(const ScriptTransferCommand& head)
{
    return CommandsStoreBytes(&head + 1, head.m_Data.m_NestedCount) ? 1 : 0;
}

bool IsArrayOrGenericList(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    return ScriptingTypeCode(ScriptingClassType(klass)) == kTypeCodeSZArray || ScriptingClassIsGenericList(klass);
}

// Accepts concrete classes and structs that are marked serializable and come from one of the
// loaded script assemblies. Core library types are refused even when they carry the mark, so their
// fields are not walked.
bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    const uint32_t flags = ScriptingClassFlags(klass);
    if ((flags & kTypeAttributeSerializable) == 0 || (flags & (kTypeAttributeAbstract | kTypeAttributeInterface)) != 0)
        return false;
    if (ScriptingClassIsInterface(klass)) // generic parameters too
        return false;
    ScriptingImagePtr image = ScriptingClassImage(klass);
    if (image == nullptr || image == ScriptingCoreLibraryImage())
        return false;
    for (size_t i = 0, count = GetScriptAssemblyCount(); i < count; ++i)
        if (GetScriptAssemblyImage(i) == image)
            return true;
    return false;
}

// Primitive types and strings are settled by type code alone and work without a class or the
// common classes; everything after the switch needs both. Flags are added to what the caller
// passed in: a bool field arriving with 0x800 leaves with 0x900.
ScriptFieldKind ChooseScriptFieldKind(ScriptingClassPtr klass, int32_t typeCode, const CommonScriptingClasses* common,
                                      uint32_t& metaFlags, ScriptingFieldPtr field)
{
    switch (typeCode)
    {
    case kTypeCodeBoolean: metaFlags |= kScriptFieldBoolFlag; return kScriptFieldByte;
    case kTypeCodeChar: metaFlags |= kScriptFieldCharFlag; return kScriptFieldUShort;
    case kTypeCodeSByte: return kScriptFieldSByte;
    case kTypeCodeByte: return kScriptFieldByte;
    case kTypeCodeInt16: return kScriptFieldShort;
    case kTypeCodeUInt16: return kScriptFieldUShort;
    case kTypeCodeInt32: return kScriptFieldInt;
    case kTypeCodeUInt32: return kScriptFieldUInt;
    case kTypeCodeInt64: return kScriptFieldLong;
    case kTypeCodeUInt64: return kScriptFieldULong;
    case kTypeCodeSingle: return kScriptFieldFloat;
    case kTypeCodeDouble: return kScriptFieldDouble;
    case kTypeCodeString: return kScriptFieldString;
    default: break;
    }
    if (klass == nullptr || common == nullptr)
        return kScriptFieldNone;
    const std::pair<ScriptingClassPtr, ScriptFieldKind> engineStructs[] = {
        {common->m_Vector3, kScriptFieldVector3},   {common->m_Vector2, kScriptFieldVector2},
        {common->m_Vector4, kScriptFieldVector4},   {common->m_Rect, kScriptFieldRect},
        {common->m_Quaternion, kScriptFieldQuaternion}, {common->m_Matrix4x4, kScriptFieldMatrix4x4},
        {common->m_Bounds, kScriptFieldBounds},     {common->m_Color, kScriptFieldColor},
        {common->m_Color32, kScriptFieldColor32},   {common->m_LayerMask, kScriptFieldLayerMask},
    };
    // Engine structs are matched by exact class. The null test skips entries whose class has not
    // been found.
    for (const auto& [engineClass, kind] : engineStructs)
        if (engineClass != nullptr && klass == engineClass)
            return kind;
    // An enum is stored as its underlying type, and int and byte are the two that have a row here.
    // An enum based on short logs the error if a field was given and returns no row.
    if (ScriptingClassIsEnum(klass))
    {
        ScriptingTypePtr underlying = ScriptingClassEnumBaseType(klass);
        const int32_t underlyingCode = underlying != nullptr ? ScriptingTypeCode(underlying) : 0;
        if (underlyingCode == kTypeCodeInt32)
            return kScriptFieldInt;
        if (underlyingCode == kTypeCodeByte)
            return kScriptFieldByte;
        if (field != nullptr)
            LogMessage(FormatUnsupportedEnumFieldError(field).c_str(), 0, "", 195, kLogModeError, 0, 0, 0);
        return kScriptFieldNone;
    }
    if (common->m_AnimationCurve != nullptr && klass == common->m_AnimationCurve)
        return kScriptFieldAnimationCurve;
    if (common->m_Gradient != nullptr && klass == common->m_Gradient)
        return kScriptFieldGradient;
    if (common->m_RectOffset != nullptr && klass == common->m_RectOffset)
        return kScriptFieldRectOffset;
    if (ScriptingClassPtr style = GUIStyleClass(); style != nullptr && klass == style)
        return kScriptFieldGUIStyle;
    // Unlike the exact matches above, this accepts any class derived from the engine object. It
    // comes after them, so a class with a row of its own keeps that row.
    if (typeCode == kTypeCodeClass && common->m_Object != nullptr && ScriptingClassDerivesFrom(klass, common->m_Object))
        return kScriptFieldObjectReference;
    return kScriptFieldNone;
}

// ------------------------------------------------------------ build and run

void BuildScriptTransferCommands(const CommandBuildContext& context, ScriptTransferCommandList& list, bool isBaseClass)
{
    // Skipped for base classes, so one object gets one pair of callback commands however deep its
    // inheritance is. The method is resolved on the most derived class, which also finds an
    // implementation inherited from a base.
    if (!isBaseClass)
        AppendSerializationCallbackCommand(context, "OnBeforeSerialize", list, false);

    const CommonScriptingClasses* common = context.m_Common;
    if (ScriptingClassPtr parent = ScriptingClassParent(context.m_Class))
    {
        // Without the common classes an engine base cannot be recognised, so the walk does not go
        // up at all.
        const bool isEngineBase = common == nullptr || parent == common->m_ScriptBehaviour ||
                                  parent == common->m_ScriptableObject || parent == common->m_Object;
        if (!isEngineBase)
        {
            CommandBuildContext baseContext = context;
            baseContext.m_Class = parent;
            // Writes into the same list before this class adds its own fields, which is what puts
            // base fields first. The depth is unchanged, since inheritance is not nesting.
            BuildScriptTransferCommands(baseContext, list, true);
        }
    }

    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(context.m_Class, fields);
    for (ScriptingFieldPtr field : fields)
    {
        FieldBuildInfo info;
        info.m_Field = field;
        info.m_Type = ScriptingFieldType(field);
        info.m_Class = ScriptingTypeClass(info.m_Type);
        info.m_TypeCode = ScriptingTypeCode(info.m_Type);
        info.m_Attributes = ScriptingFieldAttributes(field);
        info.m_Name = ScriptingFieldName(field);
        info.m_Depth = context.m_Depth;
        if (ShouldSerializeScriptField(list, context.m_Class, info, common))
            BuildFieldCommands(context, info, list);
    }

    if (!isBaseClass)
        AppendSerializationCallbackCommand(context, "OnAfterDeserialize", list, true);
}

// Gives the range its own cursor, so an executor can run nested commands through this function
// while the outer loop keeps its place.
void RunScriptTransferCommandRange(const ScriptTransferCommand* begin, size_t count, ScriptTransferContext& context)
{
    CommandCursor cursor{begin, begin, begin + count, count};
    CommandCursor* outer = context.m_Cursor;
    context.m_Cursor = &cursor;
    for (const ScriptTransferCommand* current = cursor.m_Begin; current != cursor.m_End; current = cursor.m_Next)
    {
        // Set before the call so that the executor can move it. A head at index 3 with a count of
        // 4 is entered with m_Next at 4; an executor that has dealt with the nested commands moves
        // it to 8. It must not go beyond m_End, because the loop stops on equality.
        cursor.m_Next = current + 1;
        cursor.m_Remaining = static_cast<size_t>(cursor.m_End - cursor.m_Next);
        current->m_Executor(*current, context);
    }
    // The outer range's executor is still running and needs its own cursor back; the local one
    // ends with this call.
    context.m_Cursor = outer;
}

void RunScriptTransferCommands(const ScriptTransferCommandList& list, void* transfer,
                               const ScriptTransferContext& instance)
{
    // Works on a copy, so the caller's context keeps its own transfer and cursor.
    ScriptTransferContext context = instance;
    context.m_Transfer = transfer;
    RunScriptTransferCommandRange(list.begin(), list.size(), context);
}

// ------------------------------------------------------------------- cache

namespace
{
// The backends compiled into each class cache, using five of its nine slots. The swapped reader is
// not among them, so its lookup finds nothing and its transfers build a temporary list.
constexpr TransferCommandKey kCachedKeys[] = {
    kBinaryReaderCommandKey, kBinaryWriterCommandKey, kTypeTreeCommandKey, kRemapperCommandKey,
    kGuidedReaderCommandKey,
};
constexpr int kCommandCacheAlignment = 16;

std::once_flag s_FreeFunctionInstalled;
} // namespace

// Both parts of the key have to match: {7, 1} gives the remapper, {7, 0} gives null.
const ScriptTransferBackend* GetScriptTransferBackend(TransferCommandKey key)
{
    if (key == kBinaryReaderCommandKey)
        return &GetBinaryReaderBackend();
    if (key == kBinaryWriterCommandKey)
        return &GetBinaryWriterBackend();
    if (key == kSwappedReaderCommandKey)
        return &GetSwappedReaderBackend();
    if (key == kTypeTreeCommandKey)
        return &GetTypeTreeBackend();
    if (key == kRemapperCommandKey)
        return &GetRemapperBackend();
    if (key == kGuidedReaderCommandKey)
        return &GetGuidedReaderBackend();
    return nullptr;
}

// Builds the lists of all the cached keys at once, whichever key was asked for. It returns a
// complete cache that the caller owns, or null if memory ran out.
ScriptTransferCommandCache* BuildScriptTransferCommandCache(ScriptingClassPtr klass, uint8_t& depthErrorReported)
{
    void* memory = NUVRA_MALLOC_ALIGNED(kMemScriptRuntime, sizeof(ScriptTransferCommandCache), kCommandCacheAlignment);
    if (memory == nullptr)
        return nullptr;
    auto* cache = ::new (memory) ScriptTransferCommandCache();
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    for (TransferCommandKey key : kCachedKeys)
    {
        const ScriptTransferBackend* backend = GetScriptTransferBackend(key);
        if (backend == nullptr)
            continue;
        ScriptTransferCommandList list;
        // Hands on what earlier lists have already reported, so a cycle in the class is not logged
        // again for each backend.
        list.m_DepthErrorReported = depthErrorReported;
        CommandBuildContext context;
        context.m_Class = klass;
        context.m_ScriptClass = klass;
        context.m_Common = common;
        context.m_Backend = backend;
        BuildScriptTransferCommands(context, list, false);
        if (list.m_DepthErrorReported != 0)
            depthErrorReported = 1;
        if (list.Failed())
        {
            // Not cached: the next transfer of the class tries again.
            FreeScriptTransferCommandCache(cache);
            return nullptr;
        }
        cache->m_Keys[cache->m_Count] = key;
        // The key and list are stored before the count goes up, and the failure test has already
        // passed, so the first m_Count entries are complete lists.
        cache->m_Lists[cache->m_Count] = std::move(list);
        ++cache->m_Count;
    }
    // Runs for each finished build and before the cache is installed, so threads that race on the
    // same class can each run the callbacks.
    RunTransferCommandPostBuildCallbacks(klass);
    return cache;
}

// The memory came from an aligned allocation and placement new, so the destructor, which frees the
// lists, is called by hand and the block goes back under the same label. The void pointer matches
// the free function registered in GetScriptTransferCommands.
void FreeScriptTransferCommandCache(void* memory)
{
    if (memory == nullptr)
        return;
    auto* cache = static_cast<ScriptTransferCommandCache*>(memory);
    cache->~ScriptTransferCommandCache();
    NUVRA_FREE(kMemScriptRuntime, memory);
}

const ScriptTransferCommandList* FindScriptTransferCommandList(const ScriptTransferCommandCache* cache,
                                                               TransferCommandKey key)
{
    if (cache == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < cache->m_Count; ++i)
        if (cache->m_Keys[i] == key)
            return &cache->m_Lists[i];
    // Reached for a key that is not cached; callers have to treat null as a normal answer.
    return nullptr;
}

const ScriptTransferCommandList* GetScriptTransferCommands(ScriptClassCache* scriptCache, TransferCommandKey key,
                                                          uint8_t& depthErrorReported)
{
    if (scriptCache == nullptr)
        return nullptr;
    // Registered before a cache can be put into the slot, so whoever clears the slot has a
    // function to free it with.
    std::call_once(s_FreeFunctionInstalled, [] { SetTransferCommandCacheFreeFunction(&FreeScriptTransferCommandCache); });
    std::atomic_ref<void*> slot(scriptCache->TransferCommandCacheSlot());
    // The acquire load pairs with the exchange below: a thread that sees the pointer also sees the
    // finished lists behind it.
    void* installed = slot.load(std::memory_order_acquire);
    while (installed == nullptr)
    {
        ScriptTransferCommandCache* built = BuildScriptTransferCommandCache(scriptCache->GetClass(), depthErrorReported);
        // Nothing was installed, so the slot stays empty and a later call tries again.
        if (built == nullptr)
            return nullptr;
        void* expected = nullptr;
        if (slot.compare_exchange_strong(expected, built, std::memory_order_seq_cst))
        {
            installed = built;
        }
        else
        {
            // Another thread installed its cache first. This one has not been seen by anyone and
            // can be freed, and the winner's is used instead.
            FreeScriptTransferCommandCache(built);
            installed = slot.load(std::memory_order_acquire);
        }
    }
    return FindScriptTransferCommandList(static_cast<const ScriptTransferCommandCache*>(installed), key);
}

void TransferScriptFieldsWithBackend(const ScriptTransferBackend& backend, void* transfer,
                                     ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                     ScriptClassCache* scriptCache)
{
    uint8_t depthErrorReported = 0;
    const ScriptTransferCommandList* list = GetScriptTransferCommands(scriptCache, backend.m_Key, depthErrorReported);
    // Declared outside the branch because list may point to it until the run at the end is over.
    ScriptTransferCommandList temporary;
    // Happens without a script cache, for a key that is not cached, and when building the cache
    // ran out of memory. The list built here lasts for this one transfer.
    if (list == nullptr)
    {
        CommandBuildContext context;
        context.m_Class = klass;
        context.m_ScriptClass = klass;
        context.m_Common = GetCommonScriptingClasses();
        context.m_Backend = &backend;
        BuildScriptTransferCommands(context, temporary, false);
        // Out of memory was reported while the list was built: the
        // instance is left as it is rather than transferred in part.
        if (temporary.Failed())
            return;
        list = &temporary;
    }
    ScriptTransferContext context;
    // The instance is a whole managed object, so field offsets, which include the header, apply to
    // it directly.
    context.m_HasObjectHeader = 1;
    context.m_Instance = instance;
    context.m_Class = klass;
    RunScriptTransferCommands(*list, transfer, context);
}
} // namespace Nuvra
