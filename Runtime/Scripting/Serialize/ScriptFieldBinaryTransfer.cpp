// The binary writer's and reader's executors. Scalars and engine structs
// share one template per stored size: their managed memory is their stored
// form, except Matrix4x4, stored row by row from column-major memory.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/UnicodeText.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Serialize/ScriptFieldSupport.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace Nuvra
{
namespace
{
// A block of exactly N bytes with no padding, so that values of the same size (an int and a float,
// say) go through the same executor whatever their managed type.
template <size_t N> struct RawBytes
{
    unsigned char m_Bytes[N];
};

constexpr int kMatrixSide = 4;
// Size of the stack buffer for string conversion. The writer compares it with the worst-case UTF-8
// size, the reader with the exact stored length: 256 stored bytes still fit, 257 go to temporary
// memory.
constexpr size_t kShortTextBytes = 256;
// Element [12] in column-major memory (row 0, column 3) lands at [3] in the stored form. Source
// and destination must not overlap, because elements are overwritten while others are still to be
// read.
void Transpose(const float* source, float* destination)
{
    for (int row = 0; row < kMatrixSide; ++row)
        for (int column = 0; column < kMatrixSide; ++column)
            destination[row * kMatrixSide + column] = source[column * kMatrixSide + row];
}

// Only for fields that hold a managed reference: the result is the address of that reference
// inside the instance, so writing through it changes the field.
ScriptingObjectPtr* SlotAt(const ScriptTransferCommand& command, const ScriptTransferContext& context)
{
    return reinterpret_cast<ScriptingObjectPtr*>(ScriptFieldAddress(command.m_Data, context));
}

// Bools share the one-byte executors with other one-byte kinds, so the flag in the field's
// metadata is what tells them apart.
bool IsBoolField(const ScriptTransferCommand& command)
{
    return (command.m_Data.m_MetaFlags & kScriptFieldBoolFlag) != 0;
}

// ===================================================================== writer

BinaryStreamWriter& Writer(const ScriptTransferContext& context)
{
    // The context carries the stream as an untyped pointer. This cast is right only because the
    // writer's table is always run with a BinaryStreamWriter, as TransferScriptFields pairs them.
    return *static_cast<BinaryStreamWriter*>(context.m_Transfer);
}

// Writes 4 bytes of file ID and 8 of path ID in either case, so the layout does not depend on the
// kind of stream. Outside a serialized file the instance ID itself travels in the file ID's place,
// with path ID 0; ReadReference undoes both forms.
void WriteReference(CachedWriter& cache, bool serializedFile, int32_t instanceID)
{
    int32_t fileID = instanceID;
    int64_t pathID = 0;
    if (serializedFile)
        InstanceIDToLocalFileAndPathID(instanceID, fileID, pathID);
    cache.WriteValue(fileID);
    cache.WriteValue(pathID);
}

// Stores a byte count followed by the UTF-8 bytes, without a terminator. Null and empty strings
// both become count 0, so a null string comes back as an empty one. Alignment is left to the
// callers.
void WriteManagedString(CachedWriter& cache, ScriptingObjectPtr text)
{
    const auto* string = static_cast<const System::String*>(text);
    const size_t units = string != nullptr ? static_cast<size_t>(string->GetLength()) : 0;
    if (units == 0)
    {
        cache.WriteValue(int32_t(0));
        return;
    }
    // Short texts convert on the stack; longer ones in temporary memory.
    char shortText[kShortTextBytes];
    dynamic_array<char> longText(kMemTempAlloc);
    char* utf8 = shortText;
    // Sized for the worst case, because the real length is known only after conversion, while the
    // stream needs the length ahead of the bytes.
    const size_t capacity = units * Vorpex::kMaxUtf8BytesPerUtf16Unit;
    if (capacity > sizeof(shortText))
    {
        longText.resize(capacity);
        utf8 = longText.data();
    }
    size_t length = 0;
    // A failed conversion is stored as an empty string, which keeps count and bytes in agreement
    // for the reader.
    if (!Vorpex::ConvertUtf16ToUtf8Lenient(string->GetChars(), units, utf8, length))
        length = 0;
    cache.WriteValue(static_cast<int32_t>(length));
    cache.Write(utf8, length);
}

// Copies the field's bytes unchanged. The one- and two-byte kinds use kAlign, so the padding that
// follows them must be skipped by the reader's matching row.
template <size_t N, bool kAlign> void WriteRawField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedWriter& cache = Writer(context).GetCachedWriter();
    RawBytes<N> value;
    std::memcpy(&value, ScriptFieldAddress(command.m_Data, context), N);
    cache.WriteValue(value);
    if constexpr (kAlign)
        cache.Align();
}

// The transposition is done in local copies; the managed matrix is left as it was.
void WriteMatrixField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    float memory[16];
    RawBytes<sizeof(memory)> stored;
    std::memcpy(memory, ScriptFieldAddress(command.m_Data, context), sizeof(memory));
    Transpose(memory, reinterpret_cast<float*>(stored.m_Bytes));
    Writer(context).GetCachedWriter().WriteValue(stored);
}

void WriteStringField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedWriter& cache = Writer(context).GetCachedWriter();
    WriteManagedString(cache, *SlotAt(command, context));
    cache.Align();
}

// Only the wrapper's instance ID is needed, so the native object is neither resolved nor loaded. A
// null reference reads as ID 0.
void WriteReferenceField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    BinaryStreamWriter& writer = Writer(context);
    WriteReference(writer.GetCachedWriter(), writer.IsSerializedFile(), GetManagedInstanceID(*SlotAt(command, context)));
}

// Copies the managed object into a native one and lets that type's own Transfer write it, so the
// stored layout is defined by the native type. ReadValueObjectField goes the opposite way.
template <class Native> void WriteValueObjectField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    Native scratch;
    ValueTypeToNative(command.m_Data.m_Class, SlotAt(command, context), scratch);
    scratch.Transfer(Writer(context));
}

// The nested commands run against a context of their own, prepared for the nested instance, so
// their field addresses are worked out from that instance and not from the outer one. Nothing here
// touches the stream directly, which is why the reader tables can use this function as well.
void WriteNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    const ScriptTransferCommand* nested = TakeNestedCommands(command, context);
    ScriptTransferContext instance = PrepareNestedInstance(command.m_Data, context);
    RunScriptTransferCommandRange(nested, command.m_Data.m_NestedCount, instance);
}

// Writing runs only the callbacks marked for before serialization; a command for the other kind is
// passed over without effect.
void WriteMethodCall(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    if (command.m_Data.m_IsBeforeSerialize != 0)
        InvokeSerializationCallback(command.m_Data, context);
}

// The length comes from the array reference, not from the array object. A missing array and a
// length of 0 or less both count as 0, so the element writers below can loop or copy without a
// null check of their own.
int32_t WrittenCount(const ScriptTransferContext& context)
{
    return context.m_ArrayRef.m_Array != nullptr && context.m_ArrayRef.m_Length > 0 ? context.m_ArrayRef.m_Length : 0;
}

// Writes the count and then all elements as one block: three 12-byte elements make a count and 36
// bytes. With kAlign the padding comes once after the last element, not after each, and also after
// an empty array.
template <size_t N, bool kAlign> void WriteRawElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedWriter& cache = Writer(context).GetCachedWriter();
    const int32_t count = WrittenCount(context);
    cache.WriteValue(count);
    if (count != 0)
        cache.Write(ManagedArrayData(context.m_ArrayRef.m_Array, N), static_cast<size_t>(count) * N);
    if constexpr (kAlign)
        cache.Align();
}

// Cannot copy the array as one block like WriteRawElements, since each matrix has to be
// transposed; element i starts at byte i * 64.
void WriteMatrixElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedWriter& cache = Writer(context).GetCachedWriter();
    const int32_t count = WrittenCount(context);
    cache.WriteValue(count);
    constexpr size_t kSize = 16 * sizeof(float);
    for (int32_t i = 0; i < count; ++i)
    {
        float memory[16];
        RawBytes<kSize> stored;
        std::memcpy(memory, ManagedArrayData(context.m_ArrayRef.m_Array, kSize) + i * kSize, kSize);
        Transpose(memory, reinterpret_cast<float*>(stored.m_Bytes));
        cache.WriteValue(stored);
    }
}

// Unlike the raw elements, each string is aligned separately, because its length varies and the
// next count has to start on an aligned position.
void WriteStringElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedWriter& cache = Writer(context).GetCachedWriter();
    const int32_t count = WrittenCount(context);
    cache.WriteValue(count);
    for (int32_t i = 0; i < count; ++i)
    {
        WriteManagedString(cache, ScriptingArrayGetReference(context.m_ArrayRef.m_Array, i));
        cache.Align();
    }
}

// Each element takes the same 12 bytes as a single reference field, null ones included.
void WriteReferenceElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    BinaryStreamWriter& writer = Writer(context);
    CachedWriter& cache = writer.GetCachedWriter();
    const int32_t count = WrittenCount(context);
    cache.WriteValue(count);
    for (int32_t i = 0; i < count; ++i)
        WriteReference(cache, writer.IsSerializedFile(),
                       GetManagedInstanceID(ScriptingArrayGetReference(context.m_ArrayRef.m_Array, i)));
}

template <class Native> void WriteValueObjectElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // A new scratch object for each element keeps the values of one from showing up in the next,
    // above all when the next one is null.
    BinaryStreamWriter& writer = Writer(context);
    const int32_t count = WrittenCount(context);
    writer.GetCachedWriter().WriteValue(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // A null element is written as the default value and stays null.
        Native scratch;
        ScriptingObjectPtr* slot = ScriptingArrayReferenceAddress(context.m_ArrayRef.m_Array, i);
        if (*slot != nullptr)
            ValueTypeToNative(command.m_Data.m_Class, slot, scratch);
        scratch.Transfer(writer);
    }
}

// Writes only the count itself; the elements follow from the shared loop, which takes the array
// from the same context.
void WriteArrayOfNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    Writer(context).GetCachedWriter().WriteValue(WrittenCount(context));
    RunArrayOfNestedElements(command, context);
}

// Resolves the field to its array and then lets the executor for the element kind do the writing.
// The context is copied, so setting the array reference does not affect the caller's context.
void WriteArrayField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ScriptArrayFieldAccessor accessor(command.m_Data, context);
    ScriptTransferContext element = context;
    // A null array or list is written as count 0; the writer never stores
    // the reference back, so no empty array needs to be made for it.
    element.m_ArrayRef = accessor.Get();
    command.m_Data.m_ElementExecutor(command, element);
}

// ===================================================================== reader
// One set of executors serves the plain reader and the byte-swapped one: the
// swapped reader reverses every 2-, 4- and 8-byte value (a struct member by
// member, a packed colour not at all) and the two read the same layout.

template <class R> R& Reader(const ScriptTransferContext& context) { return *static_cast<R*>(context.m_Transfer); }

// The choice is made at compile time from the reader type, so the plain reader carries no test for
// byte order.
template <class R, class T> void ReadScalar(CachedReader& cache, T& value)
{
    if constexpr (R::kSwapsBytes)
        cache.ReadValueSwapped(value);
    else
        cache.ReadValue(value);
}

// Reverses each W-byte group of the size bytes at data, for swapped readers.
template <class R, size_t W> void SwapGroups(void* data, size_t size)
{
    // With W = 4 the bytes 1 2 3 4 become 4 3 2 1, and a 12-byte vector is handled as three such
    // groups. Swapping all 12 bytes at once would also reverse the order of its members. For W = 1
    // or a plain reader nothing is compiled in.
    if constexpr (R::kSwapsBytes && W > 1)
    {
        auto* bytes = static_cast<unsigned char*>(data);
        for (size_t group = 0; group + W <= size; group += W)
            for (size_t i = 0; i < W / 2; ++i)
                std::swap(bytes[group + i], bytes[group + W - 1 - i]);
    }
}

// Both values are read even when only the file ID is used, because the writer always stores both
// and the stream has to end up behind them.
template <class R> int32_t ReadReference(R& reader)
{
    CachedReader& cache = reader.GetCachedReader();
    int32_t fileID = 0;
    int64_t pathID = 0;
    ReadScalar<R>(cache, fileID);
    ReadScalar<R>(cache, pathID);
    return reader.IsSerializedFile() ? LocalFileAndPathIDToInstanceID(fileID, pathID) : fileID;
}

// The reader's transfer flags decide how the ID is resolved, and the result then passes the class
// check for this field before anyone stores it.
template <class R> ScriptingObjectPtr ReadReferenceObject(R& reader, const ScriptFieldDescriptor& field)
{
    const int32_t instanceID = ReadReference(reader);
    return CheckReferenceClass(ScriptingWrapperForInstanceID(instanceID, reader.GetFlags()), field);
}

// A count from the stream; 0 (the stream reported corrupted) when its
// elements cannot fit in the bytes left.
template <class R> int32_t ReadCount(CachedReader& cache, uint64_t minimumElementSize)
{
    // The minimum size is the least that one element takes in the stream. Callers size managed
    // arrays and buffers from the result, so a damaged count has to be caught here, before
    // anything is allocated for it.
    int32_t count = 0;
    ReadScalar<R>(cache, count);
    return cache.CheckReadCount(count, minimumElementSize) ? count : 0;
}

// A new managed string of the stored UTF-8, ending at its first zero byte.
template <class R> ScriptingObjectPtr ReadManagedString(CachedReader& cache)
{
    // A count of 0 gives an empty string and not null; the same happens when the count was
    // refused.
    const int32_t length = ReadCount<R>(cache, 1);
    if (length == 0)
        return ScriptingStringNew("");
    char shortText[kShortTextBytes];
    dynamic_array<char> longText(kMemTempAlloc);
    char* bytes = shortText;
    const size_t size = static_cast<size_t>(length);
    if (size > sizeof(shortText))
    {
        longText.resize(size);
        bytes = longText.data();
    }
    // All the stored bytes are consumed, even those after a zero byte, so that the stream stays in
    // step. Five stored bytes "ab", zero, "cd" give the string "ab" with the position moved by
    // five.
    cache.ReadDirect(bytes, size);
    const void* zero = std::memchr(bytes, 0, size);
    const size_t textLength = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : size;
    return ScriptingStringNewWithLength(bytes, textLength);
}

// N stored bytes made of W-byte values.
template <class R, size_t N, size_t W, bool kAlign>
void ReadRawField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // The value is read, swapped and corrected in a local copy, so the field receives only its
    // finished form. N is the size of the whole value and W that of its members: a 16-byte value
    // of four floats uses 16 and 4.
    CachedReader& cache = Reader<R>(context).GetCachedReader();
    RawBytes<N> value;
    cache.ReadValue(value);
    SwapGroups<R, W>(value.m_Bytes, N);
    if constexpr (N == 1)
    {
        // A bool holds 0 or 1, whatever byte was stored.
        if (IsBoolField(command) && value.m_Bytes[0] != 0)
            value.m_Bytes[0] = 1;
    }
    std::memcpy(ScriptFieldAddress(command.m_Data, context), &value, N);
    if constexpr (kAlign)
        cache.Align();
}

template <class R> void ReadMatrixField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    float stored[16];
    // Swapping works on the floats in stored order; as each is reversed on its own, it could
    // equally follow the transposition, but it must happen before the copy into the field.
    Reader<R>(context).GetCachedReader().ReadValue(stored);
    SwapGroups<R, sizeof(float)>(stored, sizeof(stored));
    float memory[16];
    Transpose(stored, memory); // the transpose is its own inverse
    std::memcpy(ScriptFieldAddress(command.m_Data, context), memory, sizeof(memory));
}

// The counterpart of WriteStringField: the padding is skipped after the text, so the next field
// starts where the writer put it.
template <class R> void ReadStringField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedReader& cache = Reader<R>(context).GetCachedReader();
    ScriptingObjectPtr text = ReadManagedString<R>(cache);
    cache.Align();
    *SlotAt(command, context) = text;
}

template <class R> void ReadReferenceField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    ScriptingObjectPtr object = ReadReferenceObject(Reader<R>(context), command.m_Data);
    *SlotAt(command, context) = object;
}

template <class R, class Native>
void ReadValueObjectField(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    Native scratch;
    scratch.Transfer(Reader<R>(context));
    // ValueTypeFromNative gets the slot and not the object, so the object to use afterwards has to
    // be read back through the slot, as the style's callback does.
    ScriptingObjectPtr* slot = SlotAt(command, context);
    ValueTypeFromNative(command.m_Data.m_Class, scratch, slot);
    // Only styles have this step. It has to wait until the stored values have been copied into the
    // managed object.
    if constexpr (std::is_same_v<Native, GUIStyle>)
        InvokeStyleAfterDeserialize(*slot);
}

template <class R, size_t N, size_t W, bool kAlign>
void ReadRawElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedReader& cache = Reader<R>(context).GetCachedReader();
    const int32_t count = ReadCount<R>(cache, N);
    ScriptArrayRef& reference = context.m_ArrayRef;
    // Must come before the data pointer is taken, because the array may be a different one
    // afterwards. The reference is an alias of the context's, so the caller's context also sees
    // the fitted array. This runs for count 0 too.
    FitManagedArray(reference, command.m_Data.m_Class, count);
    if (count != 0)
    {
        char* data = ManagedArrayData(reference.m_Array, N);
        const size_t size = static_cast<size_t>(count) * N;
        cache.ReadDirect(data, size);
        // The whole block is swapped in place. Two 12-byte elements with W = 4 are six groups; no
        // group crosses an element's end, as N is a multiple of W in the reader rows.
        SwapGroups<R, W>(data, size);
        if constexpr (N == 1)
        {
            if (IsBoolField(command))
                for (int32_t i = 0; i < count; ++i)
                    data[i] = data[i] != 0 ? 1 : 0;
        }
    }
    if constexpr (kAlign)
        cache.Align();
}

template <class R> void ReadMatrixElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedReader& cache = Reader<R>(context).GetCachedReader();
    constexpr size_t kSize = 16 * sizeof(float);
    const int32_t count = ReadCount<R>(cache, kSize);
    // A count of 0, stored or after a refused count, still fits the array and then skips the loop.
    FitManagedArray(context.m_ArrayRef, command.m_Data.m_Class, count);
    for (int32_t i = 0; i < count; ++i)
    {
        float stored[16];
        cache.ReadValue(stored);
        SwapGroups<R, sizeof(float)>(stored, sizeof(stored));
        // Transposes straight into the managed array; the stored copy is a separate local, so the
        // two do not overlap.
        Transpose(stored, reinterpret_cast<float*>(ManagedArrayData(context.m_ArrayRef.m_Array, kSize) + i * kSize));
    }
}

template <class R> void ReadStringElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    CachedReader& cache = Reader<R>(context).GetCachedReader();
    // Even an empty string stores its 4-byte length, which makes 4 the least an element can take.
    const int32_t count = ReadCount<R>(cache, sizeof(int32_t));
    FitManagedArray(context.m_ArrayRef, command.m_Data.m_Class, count);
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr text = ReadManagedString<R>(cache);
        cache.Align();
        ScriptingArraySetReference(context.m_ArrayRef.m_Array, i, text);
    }
}

// The sum of a 4-byte file ID and an 8-byte path ID as they are stored. The size of a C++ struct
// with these members could be larger through padding, so it must not be used instead.
constexpr uint64_t kStoredReferenceSize = 12;

// Each object is resolved and checked against the field's class before it is stored in the array,
// just as for a single reference field.
template <class R> void ReadReferenceElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    R& reader = Reader<R>(context);
    const int32_t count = ReadCount<R>(reader.GetCachedReader(), kStoredReferenceSize);
    FitManagedArray(context.m_ArrayRef, command.m_Data.m_Class, count);
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr object = ReadReferenceObject(reader, command.m_Data);
        ScriptingArraySetReference(context.m_ArrayRef.m_Array, i, object);
    }
}

// The least any engine value object takes in the stream (a RectOffset, or
// a curve's key count and three settings).
constexpr uint64_t kMinimumValueObjectSize = 16;

template <class R, class Native>
void ReadValueObjectElements(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    R& reader = Reader<R>(context);
    // The minimum only bounds the count; an element may take much more. With 100 bytes left, at
    // most 6 elements can pass.
    const int32_t count = ReadCount<R>(reader.GetCachedReader(), kMinimumValueObjectSize);
    FitManagedArray(context.m_ArrayRef, command.m_Data.m_Class, count);
    for (int32_t i = 0; i < count; ++i)
    {
        Native scratch;
        scratch.Transfer(reader);
        ScriptingObjectPtr* slot = ScriptingArrayReferenceAddress(context.m_ArrayRef.m_Array, i);
        ValueTypeFromNative(command.m_Data.m_Class, scratch, slot);
    }
    // A second pass, so the callbacks start only after every element has been read and stored in
    // the array.
    if constexpr (std::is_same_v<Native, GUIStyle>)
        for (int32_t i = 0; i < count; ++i)
            InvokeStyleAfterDeserialize(ScriptingArrayGetReference(context.m_ArrayRef.m_Array, i));
}

template <class R> void ReadArrayOfNested(const ScriptTransferCommand& command, ScriptTransferContext& context)
{
    // An element that stores anything takes at least one byte, so that a
    // hostile count cannot make more elements than the stream has bytes; a
    // class of no stored fields is its count alone, bounded by a fixed cap.
    CachedReader& cache = Reader<R>(context).GetCachedReader();
    int32_t count = 0;
    // The test looks at what the nested class stores, because a minimum of 1 byte would wrongly
    // refuse a count whose elements store nothing.
    if (MinimumStoredNestedBytes(command) != 0)
        count = ReadCount<R>(cache, 1);
    else
    {
        ReadScalar<R>(cache, count);
        if (!cache.CheckBoundedCount(count, kMaxStorelessElementCount))
            count = 0;
    }
    // The array has to have its final length before the shared loop runs, since that loop works on
    // the array in this context.
    FitManagedArray(context.m_ArrayRef, command.m_Data.m_Class, count);
    RunArrayOfNestedElements(command, context);
}

// ============================================================ backend tables

#define NUVRA_SCALAR_ROWS(Field, Matrix, String, Reference, ValueObject)                            \
    {Field<1, true>, Field<1, true>, Field<2, true>, Field<2, true>, Field<4, false>, Field<4, false>,           \
     Field<8, false>, Field<8, false>, Field<4, false>, Field<8, false>, String, Field<12, false>,              \
     Field<8, false>, Field<16, false>, Field<16, false>, Field<16, false>, Matrix, Field<24, false>,          \
     Field<16, false>, Field<4, false>, Field<4, false>, ValueObject<AnimationCurve>, ValueObject<Gradient>,  \
     ValueObject<RectOffset>, ValueObject<GUIStyle>, Reference}

// The rows are found by position, one for each field kind, first for single fields and then for
// array elements. A new kind therefore needs its entry at the same place in both row macros, and
// its size and alignment have to agree between writer and reader. For example, the twelfth entry
// is 12 bytes without alignment on both sides.
const ScriptTransferBackend s_WriterBackend = {
    kBinaryWriterCommandKey,
    NUVRA_SCALAR_ROWS(WriteRawField, WriteMatrixField, WriteStringField, WriteReferenceField, WriteValueObjectField),
    NUVRA_SCALAR_ROWS(WriteRawElements, WriteMatrixElements, WriteStringElements, WriteReferenceElements,
                      WriteValueObjectElements),
    WriteNested,
    WriteArrayOfNested,
    WriteMethodCall,
    WriteArrayField,
};

// The reader rows name each kind's stored size and value width.
#define NUVRA_READER_ROWS(R, Field, Matrix, String, Reference, ValueObject)                                  \
    {Field<R, 1, 1, true>,   Field<R, 1, 1, true>,   Field<R, 2, 2, true>,  Field<R, 2, 2, true>,             \
     Field<R, 4, 4, false>,  Field<R, 4, 4, false>,  Field<R, 8, 8, false>, Field<R, 8, 8, false>,            \
     Field<R, 4, 4, false>,  Field<R, 8, 8, false>,  String<R>,             Field<R, 12, 4, false>,           \
     Field<R, 8, 4, false>,  Field<R, 16, 4, false>, Field<R, 16, 4, false>, Field<R, 16, 4, false>,          \
     Matrix<R>,              Field<R, 24, 4, false>, Field<R, 16, 4, false>, Field<R, 4, 1, false>,           \
     Field<R, 4, 4, false>,  ValueObject<R, AnimationCurve>, ValueObject<R, Gradient>,                       \
     ValueObject<R, RectOffset>, ValueObject<R, GUIStyle>, Reference<R>}

// Builds the same table for either reader type, so the plain and the swapped reader cannot drift
// apart in layout; only the key and the swapping differ. The packed colour's row has width 1 for
// its 4 bytes, which keeps its byte order on a swapped stream.
template <class R> constexpr ScriptTransferBackend MakeReaderBackend(TransferCommandKey key)
{
    return {
        key,
        NUVRA_READER_ROWS(R, ReadRawField, ReadMatrixField, ReadStringField, ReadReferenceField, ReadValueObjectField),
        NUVRA_READER_ROWS(R, ReadRawElements, ReadMatrixElements, ReadStringElements, ReadReferenceElements,
                          ReadValueObjectElements),
        WriteNested, // nested instances are prepared the same way for reading
        ReadArrayOfNested<R>,
        RunAfterDeserializeCommand,
        ReadArrayFieldStoringBack,
    };
}
#undef NUVRA_READER_ROWS

// The key and the reader type belong together: the executors cast the context's untyped stream
// pointer to this type.
const ScriptTransferBackend s_ReaderBackend = MakeReaderBackend<BinaryStreamReader>(kBinaryReaderCommandKey);
const ScriptTransferBackend s_SwappedReaderBackend =
    MakeReaderBackend<SwappedBinaryStreamReader>(kSwappedReaderCommandKey);
#undef NUVRA_SCALAR_ROWS
} // namespace

// Returns a reference to a table that exists for the whole process and is shared by all transfers,
// so callers may keep it.
const ScriptTransferBackend& GetBinaryWriterBackend() { return s_WriterBackend; }
const ScriptTransferBackend& GetBinaryReaderBackend() { return s_ReaderBackend; }
const ScriptTransferBackend& GetSwappedReaderBackend() { return s_SwappedReaderBackend; }

// The overloads choose the table from the stream's static type. That pairing matters because the
// stream is passed on as an untyped pointer, which the executors cast back without a check.
void TransferScriptFields(BinaryStreamWriter& writer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache)
{
    TransferScriptFieldsWithBackend(s_WriterBackend, &writer, instance, klass, scriptCache);
}

void TransferScriptFields(BinaryStreamReader& reader, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache)
{
    TransferScriptFieldsWithBackend(s_ReaderBackend, &reader, instance, klass, scriptCache);
}

void TransferScriptFields(SwappedBinaryStreamReader& reader, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache)
{
    // Not among a class's cached lists: each swapped transfer builds its own.
    TransferScriptFieldsWithBackend(s_SwappedReaderBackend, &reader, instance, klass, scriptCache);
}
} // namespace Nuvra
