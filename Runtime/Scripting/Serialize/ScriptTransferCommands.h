#pragma once
// Script field transfer: the serialized fields of a script class compiled
// once per transfer backend into a flat list of commands, each an executor
// function and the field it handles, so that a transfer is a loop of
// indirect calls over a contiguous array and never walks the class by
// reflection.
//
//   BinaryStreamWriter writer(kTransferNoFlags);
//   writer.GetCachedWriter().Open(&provider);
//   TransferScriptFields(writer, instance, klass, scriptCache);   // the cached list of key 3
//   writer.GetCachedWriter().Finish();
//
// A list holds, in order: the "OnBeforeSerialize" call (classes implementing
// ISerializationCallbackReceiver), the fields of the most basic user class
// first (the walk stops at ScriptBehaviour, ScriptableObject and
// NuvraEngine.Object), each class's fields in declaration order, and the
// "OnAfterDeserialize" call. A nested serializable class is one command
// followed in place by the N commands of its own list.
//
// The lists of a class are built on its first transfer, on whichever thread
// transfers first, and installed in its ScriptClassCache with a
// compare-and-swap; lists never change afterwards, so readers take no lock.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ScriptClassCache;
struct CommonScriptingClasses;

// Backend kind and references-only flag.
struct TransferCommandKey
{
    uint8_t m_Kind = 0;
    uint8_t m_ReferencesOnly = 0;

    constexpr uint16_t Value() const { return static_cast<uint16_t>(m_Kind | (m_ReferencesOnly << 8)); }
    friend constexpr bool operator==(TransferCommandKey a, TransferCommandKey b)
    {
        return a.m_Kind == b.m_Kind && a.m_ReferencesOnly == b.m_ReferencesOnly;
    }
};

inline constexpr TransferCommandKey kBinaryReaderCommandKey{1, 0};
inline constexpr TransferCommandKey kSwappedReaderCommandKey{2, 0};
inline constexpr TransferCommandKey kBinaryWriterCommandKey{3, 0};
inline constexpr TransferCommandKey kGuidedReaderCommandKey{5, 0};
inline constexpr TransferCommandKey kTypeTreeCommandKey{6, 0};
inline constexpr TransferCommandKey kRemapperCommandKey{7, 1};

// Meta flags of script fields.
enum ScriptFieldMetaFlags : uint32_t
{
    kScriptFieldMetaFlag = 0x800,     // every script field
    kScriptFieldBoolFlag = 0x100,     // a bool stored as a byte
    kScriptFieldCharFlag = 0x2000000, // a char stored as a 16-bit unit
};

// The nesting depth from which class-typed, array and list fields are dropped.
inline constexpr int32_t kScriptFieldDepthLimit = 8;
// A field's offset counts the object header; inline struct storage has none.
inline constexpr int32_t kScriptObjectHeaderSize = 16;

// The executor rows: each backend has one executor per row for plain fields
// and one per row for array elements. bool uses the byte row, char the
// ushort row, enums the int or byte row.
enum ScriptFieldKind : int32_t
{
    kScriptFieldSByte,
    kScriptFieldByte,
    kScriptFieldShort,
    kScriptFieldUShort,
    kScriptFieldInt,
    kScriptFieldUInt,
    kScriptFieldLong,
    kScriptFieldULong,
    kScriptFieldFloat,
    kScriptFieldDouble,
    kScriptFieldString,
    kScriptFieldVector3,
    kScriptFieldVector2,
    kScriptFieldVector4,
    kScriptFieldRect,
    kScriptFieldQuaternion,
    kScriptFieldMatrix4x4,
    kScriptFieldBounds,
    kScriptFieldColor,
    kScriptFieldColor32,
    kScriptFieldLayerMask,
    kScriptFieldAnimationCurve,
    kScriptFieldGradient,
    kScriptFieldRectOffset,
    kScriptFieldGUIStyle,
    kScriptFieldObjectReference,
    kScriptFieldKindCount,
    kScriptFieldNone = -1,
};

// Only these rows can reach an object reference.
constexpr bool ScriptFieldKindReachesReferences(ScriptFieldKind kind)
{
    return kind == kScriptFieldGUIStyle || kind == kScriptFieldObjectReference;
}

struct ScriptTransferCommand;
struct ScriptTransferContext;
using ScriptTransferExecutor = void (*)(const ScriptTransferCommand& command, ScriptTransferContext& context);

// What a command knows about its field (or its method, for a call command).
struct ScriptFieldDescriptor
{
    ScriptingFieldPtr m_Field = nullptr;
    const char* m_Name = nullptr;
    const char* m_ClassName = nullptr;        // of the field's type
    ScriptingClassPtr m_FieldClass = nullptr; // of the field's type
    int32_t m_TypeCode = 0;                   // of the field's type
    int32_t m_Offset = 0;                     // object header included
    uint32_t m_MetaFlags = 0;
    // The executor's class and type code: the field's own, or the element's
    // for an array or list field.
    ScriptingClassPtr m_Class = nullptr;
    int32_t m_ClassTypeCode = 0;
    ScriptFieldKind m_Kind = kScriptFieldNone;
    // Array commands: the element executor; arrays of nested classes also
    // the element class's name.
    ScriptTransferExecutor m_ElementExecutor = nullptr;
    const char* m_ElementClassName = nullptr;
    // Nested-class and array-of-nested commands: the commands that follow.
    uint32_t m_NestedCount = 0;
    // Method-call commands.
    ScriptingMethodPtr m_Method = nullptr;
    uint8_t m_IsBeforeSerialize = 0;
    uint8_t m_IsAfterDeserialize = 0;
};

struct ScriptTransferCommand
{
    ScriptTransferExecutor m_Executor = nullptr;
    ScriptFieldDescriptor m_Data;
};

// A growable array of commands (label "DynamicArray"; capacity doubles from
// 1). Immutable once built.
class ScriptTransferCommandList
{
public:
    ScriptTransferCommandList() = default;
    ~ScriptTransferCommandList() { Free(); }
    ScriptTransferCommandList(const ScriptTransferCommandList&) = delete;
    ScriptTransferCommandList& operator=(const ScriptTransferCommandList&) = delete;
    ScriptTransferCommandList(ScriptTransferCommandList&& other) noexcept;
    ScriptTransferCommandList& operator=(ScriptTransferCommandList&& other) noexcept;

    // The command at the end. Out of memory (reported by the memory
    // manager) empties the list and marks it failed; later appends are
    // refused, so a failed list never holds part of a class.
    bool Append(const ScriptTransferCommand& command);
    bool AppendCopies(const ScriptTransferCommand* commands, size_t count);
    void MarkFailed();
    bool Failed() const { return m_Failed != 0; }
    void Free();

    const ScriptTransferCommand* begin() const { return m_Commands; }
    const ScriptTransferCommand* end() const { return m_Commands + m_Size; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    const ScriptTransferCommand& operator[](size_t index) const { return m_Commands[index]; }

    // Set when the depth-limit error was logged during the build.
    uint8_t m_DepthErrorReported = 0;

private:
    uint8_t m_Failed = 0;
    ScriptTransferCommand* m_Commands = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

struct CommandCursor
{
    const ScriptTransferCommand* m_Begin = nullptr;
    const ScriptTransferCommand* m_Next = nullptr;
    const ScriptTransferCommand* m_End = nullptr;
    size_t m_Remaining = 0; // commands after the current one
};

// A managed array (or a list's item array) and its length; -1 without one.
struct ScriptArrayRef
{
    ScriptingObjectPtr m_Array = nullptr;
    int32_t m_Length = -1;
};

struct ScriptTransferContext
{
    // 1: the instance is a whole managed object; 0: inline struct storage,
    // whose fields lie 16 bytes before their offsets.
    uint8_t m_HasObjectHeader = 1;
    void* m_Instance = nullptr;
    ScriptingClassPtr m_Class = nullptr;
    CommandCursor* m_Cursor = nullptr;
    void* m_Transfer = nullptr;
    // Element executors of array commands only.
    ScriptArrayRef m_ArrayRef;
};

inline char* ScriptFieldAddress(const ScriptFieldDescriptor& field, const ScriptTransferContext& context)
{
    return static_cast<char*>(context.m_Instance) + field.m_Offset -
           (context.m_HasObjectHeader != 0 ? 0 : kScriptObjectHeaderSize);
}

// One backend's executors.
struct ScriptTransferBackend
{
    TransferCommandKey m_Key;
    ScriptTransferExecutor m_FieldExecutors[kScriptFieldKindCount];
    ScriptTransferExecutor m_ElementExecutors[kScriptFieldKindCount];
    ScriptTransferExecutor m_NestedExecutor;
    ScriptTransferExecutor m_ArrayOfNestedExecutor;
    ScriptTransferExecutor m_MethodCallExecutor;
    ScriptTransferExecutor m_DispatchArrayField;
};

struct CommandBuildContext
{
    ScriptingClassPtr m_Class = nullptr;       // being walked
    ScriptingClassPtr m_ScriptClass = nullptr; // of the whole build
    const CommonScriptingClasses* m_Common = nullptr;
    int32_t m_Depth = 0;
    const ScriptTransferBackend* m_Backend = nullptr;
};

// The backends whose lists a command cache holds (null for a key without one).
const ScriptTransferBackend* GetScriptTransferBackend(TransferCommandKey key);
const ScriptTransferBackend& GetBinaryWriterBackend();
const ScriptTransferBackend& GetBinaryReaderBackend();
const ScriptTransferBackend& GetSwappedReaderBackend();
const ScriptTransferBackend& GetRemapperBackend();
const ScriptTransferBackend& GetTypeTreeBackend();
const ScriptTransferBackend& GetGuidedReaderBackend();

// Appends the list of the context's class (is-base-class: no callback commands).
void BuildScriptTransferCommands(const CommandBuildContext& context, ScriptTransferCommandList& list, bool isBaseClass);
// Runs the list against the instance context (its cursor and transfer are set here).
void RunScriptTransferCommands(const ScriptTransferCommandList& list, void* transfer,
                               const ScriptTransferContext& instance);
// Runs count commands from begin with a cursor of their own.
void RunScriptTransferCommandRange(const ScriptTransferCommand* begin, size_t count, ScriptTransferContext& context);

// The least an element of a nested-class or array-of-nested command stores:
// 1 byte when any of its nested commands stores something, 0 for a class of
// no stored fields (its array is its count alone).
uint64_t MinimumStoredNestedBytes(const ScriptTransferCommand& head);
// The most elements a stored count may make when an element stores nothing.
constexpr int64_t kMaxStorelessElementCount = 1 << 20;

// The compiled lists of one class: up to nine slots.
struct ScriptTransferCommandCache
{
    static constexpr int kSlotCount = 9;
    uint32_t m_Count = 0;
    TransferCommandKey m_Keys[kSlotCount];
    ScriptTransferCommandList m_Lists[kSlotCount];
};

ScriptTransferCommandCache* BuildScriptTransferCommandCache(ScriptingClassPtr klass, uint8_t& depthErrorReported);
void FreeScriptTransferCommandCache(void* cache);
const ScriptTransferCommandList* FindScriptTransferCommandList(const ScriptTransferCommandCache* cache,
                                                               TransferCommandKey key);
// The cached list of the key, building and installing the class's cache on
// first use; null without a script cache or for a key that is not cached.
const ScriptTransferCommandList* GetScriptTransferCommands(ScriptClassCache* scriptCache, TransferCommandKey key,
                                                          uint8_t& depthErrorReported);
// The cached list, or a temporary one built into scratch; runs it.
void TransferScriptFieldsWithBackend(const ScriptTransferBackend& backend, void* transfer,
                                     ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                     ScriptClassCache* scriptCache);

// Classification (which fields are stored, and how).
bool IsArrayOrGenericList(ScriptingClassPtr klass);
bool IsSerializableNestedClass(ScriptingClassPtr klass);
// The row for a class and type code; none for a class that has none (an
// unsupported enum logs its error when field is given).
ScriptFieldKind ChooseScriptFieldKind(ScriptingClassPtr klass, int32_t typeCode, const CommonScriptingClasses* common,
                                      uint32_t& metaFlags, ScriptingFieldPtr field);
} // namespace Nuvra
