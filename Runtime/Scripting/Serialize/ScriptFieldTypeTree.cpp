// The type-tree generator's executors: one node per script field, named
// after the field and typed with its stored form, agreeing node for node
// with what the binary writer writes. Nodes of values stored in the instance
// itself (or in structs inline in it) get the value's address, so that the
// generator records their byte offsets; every other node gets scratch.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/Serialize/ScriptFieldLayouts.h"
#include "Runtime/Scripting/Serialize/ScriptFieldSupport.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

#include <cstddef>

namespace Nuvra
{
namespace
{
// Valid only for contexts of the type-tree backend, where m_Transfer was set from a
// TypeTreeGenerator.
TypeTreeGenerator& Generator(const ScriptTransferContext& context)
{
    return *static_cast<TypeTreeGenerator*>(context.m_Transfer);
}

// Emits a parent node at the value's address and one child per member at that address plus the
// member's offset, so real storage gives real member addresses. The layout's own flags are added
// to the field's.
void EmitStruct(TypeTreeGenerator& generator, const char* name, const ScriptStructLayout& spec, const char* address,
                uint32_t flags)
{
    generator.BeginNode(name, spec.m_Type, address, flags | spec.m_Flags);
    // A layout of version 1 leaves the node's version as BeginNode set it.
    if (spec.m_Version != 1)
        generator.SetVersion(spec.m_Version);
    for (int i = 0; i < spec.m_Count; ++i)
    {
        const ScriptMemberLayout& member = spec.m_Members[i];
        generator.BeginNode(member.m_Name, member.m_Type, address + member.m_Offset, member.m_Flags);
        // BeginNode receives only an address and a type name, so the size has to be given
        // separately.
        generator.SetByteSize(member.m_Size);
        generator.EndNode();
    }
    generator.EndNode();
}

void EmitReference(TypeTreeGenerator& generator, const char* name, ScriptingClassPtr klass, uint32_t flags)
{
    // Built to the class name's full length.
    EngineString typeName("PPtr<$");
    // A field of class Light gives "PPtr<$Light>"; without a class the name is "PPtr<$>".
    typeName += klass != nullptr ? ScriptingClassName(klass) : "";
    typeName += ">";
    // Both IDs are locals, so their nodes do not point into the instance, whose field holds a
    // managed reference and not these two values. Their widths and order match the stored 32-bit
    // file ID and 64-bit path ID.
    int32_t fileID = 0;
    int64_t pathID = 0;
    generator.BeginNode(name, typeName.c_str(), &fileID, flags);
    generator.Transfer(fileID, "m_FileID", kMetaReferenceField);
    generator.Transfer(pathID, "m_PathID", kMetaReferenceField);
    generator.EndNode();
}

template <class Native> void EmitValueObject(TypeTreeGenerator& generator, const char* name, uint32_t flags)
{
    // The native type describes its own nodes, so a default value is enough and the instance is
    // not read.
    Native scratch;
    generator.TransferWithTypeName(scratch, name, Native::kTypeName, flags);
}

// The node(s) of one value of the kind at address (scratch when it is not
// the instance's own storage). Scalars of one or two bytes are followed by
// an alignment mark when they are fields.
void EmitValue(TypeTreeGenerator& generator, ScriptFieldKind kind, ScriptingClassPtr klass, const char* name,
               uint32_t flags, const char* address, bool isField)
{
    // Relies on the scalar kinds coming first, up to Double; the kind is also the index into the
    // scalar layout table.
    if (kind <= kScriptFieldDouble)
    {
        const ScriptScalarLayout& scalar = kScriptScalarLayouts[kind];
        generator.BeginNode(name, scalar.m_Type, address, flags);
        generator.SetByteSize(scalar.m_Size);
        generator.EndNode();
        // Array elements skip this mark, because GenerateElements aligns once after the whole
        // array.
        if (isField && scalar.m_AlignAfter)
            generator.Align();
        return;
    }
    // Kinds without a struct layout give null and go on to the switch.
    if (const ScriptStructLayout* spec = GetScriptStructLayout(kind))
    {
        EmitStruct(generator, name, *spec, address, flags);
        return;
    }
    switch (kind)
    {
    case kScriptFieldString:
    {
        EngineString scratch;
        generator.Transfer(scratch, name, flags);
        return;
    }
    case kScriptFieldBounds:
        generator.BeginNode(name, "AABB", address, flags);
        EmitStruct(generator, "m_Center", kScriptVector3Layout, address, 0);
        // The center takes three 4-byte floats, so the extent begins 12 bytes after it.
        EmitStruct(generator, "m_Extent", kScriptVector3Layout, address + 12, 0);
        generator.EndNode();
        return;
    case kScriptFieldAnimationCurve:
    {
        AnimationCurve scratch;
        generator.TransferWithTypeName(scratch, name, "AnimationCurve", flags);
        return;
    }
    case kScriptFieldGradient: EmitValueObject<Gradient>(generator, name, flags); return;
    case kScriptFieldRectOffset: EmitValueObject<RectOffset>(generator, name, flags); return;
    case kScriptFieldGUIStyle: EmitValueObject<GUIStyle>(generator, name, flags); return;
    // The only kind that uses klass, which becomes part of the node's type name.
    case kScriptFieldObjectReference: EmitReference(generator, name, klass, flags); return;
    default: return;
    }
}

// Room for the largest inline value (a matrix), for nodes without storage.
struct Scratch
{
    // A matrix is sixteen 4-byte floats, 64 bytes in all, so the member addresses EmitStruct
    // computes stay inside the buffer. The alignment suits the widest values described here.
    alignas(16) char m_Bytes[64] = {};
};

// One instantiation per kind, so the choice between the instance's storage and scratch is partly
// made at compile time. String also falls within the inline range, but EmitValue ignores the
// address for it.
template <ScriptFieldKind kKind> void GenerateField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // Only scalars and engine structs are described at their storage.
    constexpr bool kInline = kKind <= kScriptFieldColor32 || kKind == kScriptFieldLayerMask;
    Scratch scratch;
    // Without an instance the address is scratch: the nodes come out the same, only without usable
    // offsets.
    const char* address = kInline && context.m_Instance != nullptr ? ScriptFieldAddress(command.m_Data, context)
                                                                   : scratch.m_Bytes;
    EmitValue(Generator(context), kKind, command.m_Data.m_Class, command.m_Data.m_Name, command.m_Data.m_MetaFlags,
              address, true);
}

// Builds a "vector" node holding an "Array" node with a single "data" node that stands for all
// elements. Scratch is used throughout because the elements live in a separate array object, not
// in the instance.
template <ScriptFieldKind kKind>
void GenerateElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    TypeTreeGenerator& generator = Generator(context);
    Scratch scratch;
    generator.BeginNode(command.m_Data.m_Name, "vector", scratch.m_Bytes, command.m_Data.m_MetaFlags);
    generator.BeginArray("Array", "Array", nullptr, kMetaNoFlags);
    // Passing false leaves out the alignment mark per element, as small elements are packed next
    // to each other.
    EmitValue(generator, kKind, command.m_Data.m_Class, "data", kMetaNoFlags, scratch.m_Bytes, false);
    generator.EndArray();
    // The alignment depends on the element kind: a byte array calls Align twice, before and after
    // the vector node closes; a short array once, after it; an int array not at all.
    constexpr bool kByteElements = kKind == kScriptFieldByte;
    constexpr bool kSmallElements = kKind <= kScriptFieldUShort;
    if (kByteElements)
        generator.Align();
    generator.EndNode();
    if (kSmallElements)
        generator.Align();
}

void GenerateNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // Takes the nested commands off the outer cursor, so their nodes appear only below this one
    // and not a second time beside it.
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    Scratch scratch;
    TypeTreeGenerator& generator = Generator(context);
    // The node itself gets scratch, while the fields of an inline struct still get their addresses
    // in the instance through the context prepared below.
    generator.BeginNode(command.m_Data.m_Name, command.m_Data.m_ClassName, scratch.m_Bytes,
                        command.m_Data.m_MetaFlags);
    // With an instance present, a null class field receives a new default object here, so
    // describing the fields can fill that field in.
    ScriptTransferContext instance = PrepareNestedInstance(command.m_Data, context);
    RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, instance);
    // Has to follow the nested run; the nodes emitted between begin and end are this node's
    // children.
    generator.EndNode();
}

void GenerateArrayOfNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // The cursor has to pass the element class's commands here, since they are run below on a
    // context of their own.
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    Scratch scratch;
    TypeTreeGenerator& generator = Generator(context);
    generator.BeginNode(command.m_Data.m_Name, command.m_Data.m_ElementClassName, scratch.m_Bytes,
                        command.m_Data.m_MetaFlags);
    generator.BeginArray("Array", "Array", nullptr, kMetaNoFlags);
    // The element node carries this fixed type name; the element class's name is on the outer node
    // instead.
    generator.BeginNode("data", "Generic Script", scratch.m_Bytes, kMetaNoFlags);
    // The element class is described once, without an element.
    ScriptTransferContext element;
    // m_Instance is left unset, so the nested field executors fall back to scratch. An array of
    // 100 elements gives the same nodes as an empty one.
    element.m_Class = command.m_Data.m_Class;
    element.m_Transfer = context.m_Transfer;
    RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, element);
    generator.EndNode();
    generator.EndArray();
    generator.EndNode();
}

// Serves as the method-call executor: no serialization callback is invoked while nodes are
// generated, so managed code of that sort cannot change the fields being described.
void GenerateNothing(const ScriptTransferCommand&, ScriptTransferContext&) {}

void GenerateArrayField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // The nodes do not depend on the array's contents.
    command.m_Data.m_ElementExecutor(command, context);
}

// Gives one instantiation per kind, filling the same 26 positions as the remapper's rows, again
// with the style and the reference last. The order must not change, as an entry's position decides
// which kind it serves.
#define NUVRA_TREE_ROWS(Executor)                                                                           \
    {Executor<kScriptFieldSByte>,         Executor<kScriptFieldByte>,       Executor<kScriptFieldShort>,      \
     Executor<kScriptFieldUShort>,        Executor<kScriptFieldInt>,        Executor<kScriptFieldUInt>,       \
     Executor<kScriptFieldLong>,          Executor<kScriptFieldULong>,      Executor<kScriptFieldFloat>,      \
     Executor<kScriptFieldDouble>,        Executor<kScriptFieldString>,     Executor<kScriptFieldVector3>,    \
     Executor<kScriptFieldVector2>,       Executor<kScriptFieldVector4>,    Executor<kScriptFieldRect>,       \
     Executor<kScriptFieldQuaternion>,    Executor<kScriptFieldMatrix4x4>,  Executor<kScriptFieldBounds>,     \
     Executor<kScriptFieldColor>,         Executor<kScriptFieldColor32>,    Executor<kScriptFieldLayerMask>,  \
     Executor<kScriptFieldAnimationCurve>, Executor<kScriptFieldGradient>,  Executor<kScriptFieldRectOffset>, \
     Executor<kScriptFieldGUIStyle>,      Executor<kScriptFieldObjectReference>}

// The rows are expanded twice, with GenerateField for single values and GenerateElements for array
// contents. The remaining entries follow the same order as in the remapper's table.
const ScriptTransferBackend s_TypeTreeBackend = {
    kTypeTreeCommandKey,
    NUVRA_TREE_ROWS(GenerateField),
    NUVRA_TREE_ROWS(GenerateElements),
    GenerateNested,
    GenerateArrayOfNested,
    GenerateNothing,
    GenerateArrayField,
};
#undef NUVRA_TREE_ROWS
} // namespace

const ScriptTransferBackend& GetTypeTreeBackend() { return s_TypeTreeBackend; }

void TransferScriptFields(TypeTreeGenerator& generator, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache)
{
    // The generator travels as an untyped pointer and is cast back by Generator(), so it has to be
    // paired with this backend.
    TransferScriptFieldsWithBackend(s_TypeTreeBackend, &generator, instance, klass, scriptCache);
}
} // namespace Nuvra
