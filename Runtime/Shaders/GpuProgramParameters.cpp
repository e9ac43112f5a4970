/*
 * Collects the parameters a GPU program declares and packs their current values into one byte
 * stream. Parameters are added first; MakeReady then sorts the value lists by name ID, and packing
 * looks values up in the material's sheet and the global one. The stream holds the program's own
 * values, one list per constant buffer, the texture bindings and the storage buffers, in that
 * order. Values that did not come from the material can be noted in patch records with their byte
 * offsets. The size calculation and the writers must agree on the size of each entry.
 */
#include "Runtime/Shaders/GpuProgramParameters.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Storage-buffer bindings an OpenGL ES device can ever have.
constexpr int32_t kMaxStorageBufferBindings = 24;
// Ends each value list and the storage-buffer list. Positions count from 0, so a reader cannot
// mistake it for an entry.
constexpr int32_t kListEnd = -1;

// Desktop core profile counts too: for all three kinds AddBufferParam indexes storage buffers by
// binding.
bool IsGLESKind(GfxDeviceRenderer kind)
{
    return kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES3x || kind == kGfxRendererOpenGLCore;
}

// Without a device the null kind is returned, so AddBufferParam appends buffers and checks no
// binding limit.
GfxDeviceRenderer CurrentDeviceKind()
{
    return HasGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull;
}

// An array of more than one element is looked up and stored like a matrix. Sizing and both writers
// share this test, so they cannot disagree on which form an entry takes.
bool IsMatrixOrArray(const GpuProgramParameters::ValueParameter& parameter)
{
    return parameter.m_IsMatrix != 0 || parameter.m_ArraySize > 1;
}

// A single float also takes a whole Vector4f. These sizes must equal the cursor steps in
// WriteValueList, or the stream would no longer fill the reserved bytes exactly.
size_t ValueBytes(const GpuProgramParameters::ValueParameter& parameter)
{
    return IsMatrixOrArray(parameter) ? sizeof(Matrix4x4f) : sizeof(Vector4f);
}

// A cursor over bytes reserved in advance: every size is known before writing.
struct Writer
{
    // The first byte of the whole buffer, not of the part this call writes, so Offset also counts
    // bytes that earlier calls put there.
    uint8_t* m_Begin;
    uint8_t* m_Cursor;
    void Word(int32_t value)
    {
        // Copied bytewise because a position in the byte buffer need not be aligned for an
        // int32_t.
        std::memcpy(m_Cursor, &value, sizeof(value));
        m_Cursor += sizeof(value);
    }
    void Bytes(const void* data, size_t size)
    {
        std::memcpy(m_Cursor, data, size);
        m_Cursor += size;
    }
    uint64_t Offset() const { return static_cast<uint64_t>(m_Cursor - m_Begin); }
};

// Extends the buffer and returns the first new byte; the next growth may invalidate that pointer.
// Capacity at least doubles when it runs out, so many small appends stay cheap: with capacity 100
// and size 90, asking for 20 bytes reserves 200.
uint8_t* Reserve(std::vector<uint8_t>& buffer, size_t bytes)
{
    const size_t start = buffer.size();
    if (buffer.capacity() < start + bytes)
        buffer.reserve(std::max(buffer.capacity() * 2, start + bytes));
    buffer.resize(start + bytes);
    return buffer.data() + start;
}

// Values from the material's own sheet need no record. Every other source does, including a
// missing one.
bool NeedsPatch(PropertySource source)
{
    return GetPropertySourceCode(source) != kPropertySourceLocal;
}

// Only global and built-in sources carry an index worth keeping. For the rest -1 is stored, and
// the record's name ID is what identifies the value.
int32_t PatchSourceIndex(PropertySource source)
{
    const uint32_t code = GetPropertySourceCode(source);
    return code == kPropertySourceGlobal || code == kPropertySourceBuiltin ? GetPropertySourceIndex(source)
                                                                           : -1;
}

// The two extra words stay 0 except for textures, which store their unit and sampler in them.
void AddPatch(std::vector<ShaderPatchRecord>& records, PropertySource source, int32_t nameID, uint64_t offset,
              int32_t word0 = 0, int32_t word1 = 0)
{
    records.push_back(ShaderPatchRecord{PatchSourceIndex(source), nameID, offset, word0, word1});
}

// Writes one value list at cursor and answers the position after it; patch
// offsets count from the buffer's begin, plus the caller's base offset.
uint8_t* WriteValueList(const std::vector<GpuProgramParameters::ValueParameter>& list,
                        const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                        uint8_t* cursor, const uint8_t* begin, uint64_t baseOffset,
                        ShaderPatchRecords* patches)
{
    // If the buffer already held 40 bytes and the base offset is 0, the first value lies at 44:
    // its 4-byte position comes first, and the record points at the value itself.
    const auto offsetOf = [begin, baseOffset](const uint8_t* at)
    { return baseOffset + static_cast<uint64_t>(at - begin); };
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
    {
        const GpuProgramParameters::ValueParameter& parameter = list[i];
        const int32_t position = static_cast<int32_t>(i);
        // Each value is preceded by its position in the sorted list, which is why MakeReady has to
        // run before packing.
        std::memcpy(cursor, &position, sizeof(position));
        cursor += sizeof(position);
        const int32_t id = parameter.m_NameID;
        const bool matrix = IsMatrixOrArray(parameter);
        const bool single = !matrix && parameter.m_ColCount == 1;
        // The common case first: a plain name held by one of the two sheets
        // is copied straight from the sheet's bytes.
        if (!IsBuiltinShaderProperty(id) && id != kShaderPropertyNone)
        {
            // The lookup is by kind as well as name, so a name held only under another kind is not
            // found here and goes on to the general lookup below.
            const ShaderPropertyKind kind = matrix   ? kShaderPropMatrix
                                            : single ? kShaderPropFloat
                                                     : kShaderPropVector;
            // The material's value wins. The global sheet is searched only if the material has no
            // such entry or there is no material.
            const ShaderPropertySheet* sheet = material;
            int32_t entry = material != nullptr ? material->FindEntry(kind, id) : -1;
            if (entry < 0 && global != nullptr)
            {
                sheet = global;
                entry = global->FindEntry(kind, id);
            }
            if (entry >= 0)
            {
                const uint8_t* value =
                    static_cast<const uint8_t*>(sheet->GetValueAt(sheet->GetOffsetAt(entry)));
                // The record keeps the entry's number in the global sheet. A value found in the
                // material's sheet gets no record.
                if (patches != nullptr && sheet == global)
                    AddPatch(matrix   ? patches->m_Matrices
                             : single ? patches->m_Floats
                                      : patches->m_Vectors,
                             MakePropertySource(kPropertySourceGlobal, entry), id, offsetOf(cursor));
                if (single)
                {
                    // A float of 0.5 is stored as 0.5, 0, 0, 0, so it takes the same space as a
                    // vector.
                    std::memcpy(cursor, value, sizeof(float));
                    std::memset(cursor + sizeof(float), 0, 3 * sizeof(float));
                    cursor += sizeof(Vector4f);
                }
                else if (matrix)
                {
                    std::memcpy(cursor, value, sizeof(Matrix4x4f));
                    cursor += sizeof(Matrix4x4f);
                }
                else
                {
                    std::memcpy(cursor, value, sizeof(Vector4f));
                    cursor += sizeof(Vector4f);
                }
                continue;
            }
        }
        // Reached by built-in names, by the empty name ID and by names found in neither sheet. The
        // lookup reports through source where the value came from, and that decides whether a
        // record is added.
        PropertySource source = kPropertySourceMissing;
        const uint64_t offset = offsetOf(cursor);
        if (matrix)
        {
            const Matrix4x4f value = GetShaderMatrix(material, global, id, source);
            std::memcpy(cursor, &value, sizeof(value));
            cursor += sizeof(value);
            if (patches != nullptr && NeedsPatch(source))
                AddPatch(patches->m_Matrices, source, id, offset);
        }
        else if (single)
        {
            const float value[4] = {GetShaderFloat(material, global, id, source), 0, 0, 0};
            std::memcpy(cursor, value, sizeof(value));
            cursor += sizeof(value);
            if (patches != nullptr && NeedsPatch(source))
                AddPatch(patches->m_Floats, source, id, offset);
        }
        else
        {
            const Vector4f value = GetShaderVector(material, global, id, source);
            std::memcpy(cursor, &value, sizeof(value));
            cursor += sizeof(value);
            if (patches != nullptr && NeedsPatch(source))
                AddPatch(patches->m_Vectors, source, id, offset);
        }
    }
    const int32_t end = kListEnd;
    std::memcpy(cursor, &end, sizeof(end));
    return cursor + sizeof(end);
}
} // namespace

// Keeps the list sorted and free of duplicates, as the binary search requires. Adding 7 to {2, 5,
// 9} puts it before 9; adding 5 changes nothing.
void AddUsedPropertyID(UsedPropertyIDs& used, int32_t id)
{
    const auto at = std::lower_bound(used.begin(), used.end(), id);
    if (at == used.end() || *at != id)
        used.insert(at, id);
}

// Clearing keeps the vectors' storage, so records reused for another packing need not allocate
// again.
void ShaderPatchRecords::Clear()
{
    m_Floats.clear();
    m_Vectors.clear();
    m_Matrices.clear();
    m_Textures.clear();
    m_Buffers.clear();
}

// A negative number means the program's own list, and one past the last constant buffer gives
// null. The pointer must not be kept across AddConstantBuffer, which may move the buffers.
std::vector<GpuProgramParameters::ValueParameter>* GpuProgramParameters::ListFor(int32_t constantBuffer)
{
    if (constantBuffer < 0)
        return &m_ValueParams;
    if (static_cast<size_t>(constantBuffer) >= m_ConstantBuffers.size())
        return nullptr;
    return &m_ConstantBuffers[static_cast<size_t>(constantBuffer)].m_ValueParams;
}

void GpuProgramParameters::Append(const ValueParameter& parameter, int32_t constantBuffer,
                                  UsedPropertyIDs* used)
{
    std::vector<ValueParameter>* list = ListFor(constantBuffer);
    // A parameter that names an unknown constant buffer is reported and dropped, so neither the
    // lists nor the used IDs change.
    if (list == nullptr)
    {
        WarningString(FormatString("Shader parameter '%s' names constant buffer %d, which does not exist",
                                   GetShaderPropertyName(parameter.m_NameID), constantBuffer)
                          .c_str());
        return;
    }
    list->push_back(parameter);
    // A new entry makes the sort order, the lookup keys and the cached size out of date, so all
    // three are marked for rebuilding.
    m_State = kStateChanged;
    m_PackedSize = 0;
    if (used != nullptr && !IsBuiltinShaderProperty(parameter.m_NameID))
        AddUsedPropertyID(*used, parameter.m_NameID);
}

void GpuProgramParameters::AddValueParam(const char* name, int32_t index, int32_t type, int32_t colCount,
                                         int32_t constantBuffer, UsedPropertyIDs* used)
{
    // The column count is clamped before it is narrowed: 300 becomes 255, where a plain cast would
    // give 44. A count of 1 later selects the single-float form.
    const ValueParameter parameter{
        GetShaderPropertyId(name), index, 1, type, 1, static_cast<uint8_t>(std::clamp(colCount, 0, 255)), 0};
    Append(parameter, constantBuffer, used);
}

void GpuProgramParameters::AddMatrixParam(const char* name, int32_t index, int32_t type, int32_t rowCount,
                                          int32_t colCount, int32_t constantBuffer, UsedPropertyIDs* used)
{
    // Built-in instance matrices go into a fixed table instead of a value list. They take no space
    // in the packed stream and are not added to the used IDs.
    const int builtin = FindBuiltinInstanceMatrix(name);
    if (builtin >= 0 && builtin < kBuiltinInstanceMatrixParamCount)
    {
        BuiltinMatrixParam& entry = m_BuiltinMatrices[builtin];
        entry.m_Location = index;
        entry.m_RowCount = static_cast<int16_t>(std::clamp(rowCount, 0, 4));
        entry.m_ColCount = static_cast<int16_t>(std::clamp(colCount, 0, 4));
        entry.m_ConstantBuffer = 0;
        const std::vector<ValueParameter>* list = ListFor(constantBuffer);
        if (constantBuffer >= 0 && list != nullptr)
        {
            const ConstantBuffer& buffer = m_ConstantBuffers[static_cast<size_t>(constantBuffer)];
            // Packs the name ID into the low 16 bits and the buffer's size into the high 16: name
            // ID 5 with size 64 gives 0x00400005. The field stays 0 for a matrix outside any
            // constant buffer.
            entry.m_ConstantBuffer = (static_cast<uint32_t>(buffer.m_NameID) & 0xFFFFu) |
                                     (static_cast<uint32_t>(buffer.m_Size) << 16);
        }
        return;
    }
    const ValueParameter parameter{GetShaderPropertyId(name),
                                   index,
                                   1,
                                   type,
                                   static_cast<uint8_t>(std::clamp(rowCount, 0, 255)),
                                   static_cast<uint8_t>(std::clamp(colCount, 0, 255)),
                                   1};
    Append(parameter, constantBuffer, used);
}

void GpuProgramParameters::AddTextureParam(const char* name, int32_t unit, int32_t sampler, int32_t dimension,
                                           UsedPropertyIDs* used)
{
    const int32_t id = GetShaderPropertyId(name);
    m_TextureParams.push_back(TextureParameter{id, unit, sampler, dimension});
    // Only the cached size is reset. Textures are not part of the sort or the lookup keys, so the
    // value lists stay ready.
    m_PackedSize = 0;
    if (used != nullptr && !IsBuiltinShaderProperty(id))
        AddUsedPropertyID(*used, id);
}

// Returns false only when the binding is out of range on an OpenGL kind; the parameter is then not
// stored and its name is not added to the used IDs.
bool GpuProgramParameters::AddBufferParam(const char* name, int32_t index, UsedPropertyIDs* used,
                                          int32_t word0, int32_t word1)
{
    const int32_t id = GetShaderPropertyId(name);
    if (IsGLESKind(CurrentDeviceKind()))
    {
        // The array is indexed by binding, and the binding comes from shader
        // data: it may not grow past the bindings the device has.
        const int32_t limit = std::min(GetGraphicsCaps().maxShaderStorageBindings, kMaxStorageBufferBindings);
        if (index < 0 || index >= limit)
        {
            WarningString(FormatString("Shader buffer '%s' uses binding %d; the device has %d", name, index,
                                       std::max(limit, 0))
                              .c_str());
            return false;
        }
        // Skipped bindings are filled with name ID -1. Binding 3 in an empty array makes four
        // entries, with 0 to 2 as fillers. A second parameter on the same binding replaces the
        // first.
        if (static_cast<size_t>(index) >= m_BufferParams.size())
            m_BufferParams.resize(static_cast<size_t>(index) + 1, BufferParameter{-1, 0, -1, -1});
        m_BufferParams[static_cast<size_t>(index)] = BufferParameter{id, index, word0, word1};
    }
    else
    {
        m_BufferParams.push_back(BufferParameter{id, index, word0, word1});
    }
    m_PackedSize = 0;
    if (used != nullptr && !IsBuiltinShaderProperty(id))
        AddUsedPropertyID(*used, id);
    return true;
}

int32_t GpuProgramParameters::AddConstantBuffer(int32_t nameID, int32_t size, int32_t bindIndex)
{
    // Rounds up to a multiple of 16: 20 becomes 32 and 16 stays 16. The sum is taken in 64 bits
    // and capped so that a size near the int32_t limit cannot overflow; zero and negative sizes
    // give 0.
    const int32_t rounded =
        size <= 0 ? 0
                  : static_cast<int32_t>(std::min<int64_t>((int64_t{size} + 15) & ~int64_t{15}, 0x7FFFFFF0));
    m_ConstantBuffers.push_back(ConstantBuffer{nameID, {}, rounded, bindIndex});
    m_State = kStateChanged;
    m_PackedSize = 0;
    // The returned index is what the add calls expect as constantBuffer, so a buffer must be added
    // before its parameters.
    return static_cast<int32_t>(m_ConstantBuffers.size() - 1);
}

void GpuProgramParameters::MakeReady()
{
    // Repeated calls cost almost nothing until Append or AddConstantBuffer marks the lists as
    // changed.
    if (m_State != kStateChanged)
        return;
    m_LookupKeys.clear();
    const auto byName = [](const ValueParameter& a, const ValueParameter& b)
    { return a.m_NameID < b.m_NameID; };
    const auto addKeys = [this](const std::vector<ValueParameter>& list, uint32_t listNumber)
    {
        for (size_t i = 0; i < list.size(); ++i)
            m_LookupKeys.push_back(MakeParameterKey(list[i].m_NameID, listNumber, static_cast<uint32_t>(i)));
    };
    // Sorting comes before the keys are made because each key holds a parameter's position in its
    // sorted list. The sort is stable, so parameters with equal names keep the order in which they
    // were added.
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
    addKeys(m_ValueParams, kOwnValueList);
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
    {
        std::stable_sort(m_ConstantBuffers[i].m_ValueParams.begin(), m_ConstantBuffers[i].m_ValueParams.end(),
                         byName);
        addKeys(m_ConstantBuffers[i].m_ValueParams, static_cast<uint32_t>(i));
    }
    // Compares only the low 32 bits of the keys. Keys equal in that half stay in the order they
    // were added: the program's own list first, then the constant buffers by index.
    std::stable_sort(m_LookupKeys.begin(), m_LookupKeys.end(),
                     [](uint64_t a, uint64_t b)
                     { return static_cast<uint32_t>(a) < static_cast<uint32_t>(b); });
    m_State = kStateReady;
}

void GpuProgramParameters::CopyFrom(const GpuProgramParameters& other)
{
    m_ValueParams = other.m_ValueParams;
    m_TextureParams = other.m_TextureParams;
    m_BufferParams = other.m_BufferParams;
    m_ConstantBuffers = other.m_ConstantBuffers;
    std::copy(std::begin(other.m_BuiltinMatrices), std::end(other.m_BuiltinMatrices),
              std::begin(m_BuiltinMatrices));
    // Keys, size and state are copied along with the lists they describe, so a copy of a ready
    // object need not be sorted again.
    m_LookupKeys = other.m_LookupKeys;
    m_PackedSize = other.m_PackedSize;
    m_State = other.m_State;
}

size_t GpuProgramParameters::GetPackedSize()
{
    // Zero can mark an unknown size because even a program without parameters packs its end marks
    // and texture count.
    if (m_PackedSize == 0)
        m_PackedSize = ComputePackedSize();
    return m_PackedSize;
}

// Must mirror WritePacked entry for entry. One float and one matrix in the program's own list take
// 4 + (4 + 16) + (4 + 64) = 92 bytes; the empty texture and storage-buffer parts add 4 each,
// giving 100.
size_t GpuProgramParameters::ComputePackedSize() const
{
    // Counts the end mark of the storage-buffer list, which is written last.
    size_t bytes = sizeof(int32_t);
    const auto listBytes = [](const std::vector<ValueParameter>& list)
    {
        size_t total = sizeof(int32_t);
        for (const ValueParameter& parameter : list)
            total += sizeof(int32_t) + ValueBytes(parameter);
        return total;
    };
    bytes += listBytes(m_ValueParams);
    for (const ConstantBuffer& constantBuffer : m_ConstantBuffers)
        bytes += listBytes(constantBuffer.m_ValueParams);
    bytes += sizeof(int32_t) + m_TextureParams.size() * sizeof(GfxTextureBinding);
    // Fillers left by AddBufferParam take no bytes, because WritePacked skips them as well.
    for (const BufferParameter& parameter : m_BufferParams)
        bytes += parameter.m_NameID != kShaderPropertyNone ? 2 * sizeof(int32_t) : 0;
    return bytes;
}

// Appends to the buffer and keeps what is already there. The base offset is added to each recorded
// offset, for a buffer whose bytes end up further along in a larger stream.
void GpuProgramParameters::PrepareValues(const ShaderPropertySheet* material,
                                         const ShaderPropertySheet* global, std::vector<uint8_t>& buffer,
                                         uint64_t baseOffset, ShaderPatchRecords* patches,
                                         bool* missingTexture)
{
    MakeReady();
    // Every size is known up front, so the buffer grows once per call.
    const size_t start = buffer.size();
    // Reserve returns the first new byte; stepping back by the old size gives the buffer's
    // beginning, from which offsets are counted.
    uint8_t* begin = Reserve(buffer, GetPackedSize()) - start;
    WritePacked(material, global, begin, start, baseOffset, patches, missingTexture);
}

// Replaces the whole buffer instead of appending, so it must hold nothing but this program's
// values. No patch records are made and missing textures are not reported.
void GpuProgramParameters::RepackValues(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                                        std::vector<uint8_t>& buffer)
{
    MakeReady();
    const size_t bytes = GetPackedSize();
    if (buffer.size() != bytes)
        buffer.resize(bytes);
    WritePacked(material, global, buffer.data(), 0, 0, nullptr, nullptr);
}

void GpuProgramParameters::WritePacked(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                                       uint8_t* begin, size_t start, uint64_t baseOffset,
                                       ShaderPatchRecords* patches, bool* missingTexture) const
{
    Writer out{begin, nullptr};
    // Writing starts behind the bytes that earlier calls left in the buffer.
    out.m_Cursor = out.m_Begin + start;

    out.m_Cursor =
        WriteValueList(m_ValueParams, material, global, out.m_Cursor, out.m_Begin, baseOffset, patches);
    for (const ConstantBuffer& constantBuffer : m_ConstantBuffers)
        out.m_Cursor = WriteValueList(constantBuffer.m_ValueParams, material, global, out.m_Cursor,
                                      out.m_Begin, baseOffset, patches);

    // Textures are led by a count instead of closed by an end mark, so that ApplyTextureBindings
    // can take them in one block. The three words per texture must match the layout of
    // GfxTextureBinding.
    out.Word(static_cast<int32_t>(m_TextureParams.size()));
    for (const TextureParameter& parameter : m_TextureParams)
    {
        PropertySource source = kPropertySourceMissing;
        const ShaderTextureValue texture =
            GetShaderTexture(material, global, parameter.m_NameID, parameter.m_Dimension, source);
        const uint32_t code = GetPropertySourceCode(source);
        out.Word(parameter.m_Index);
        out.Word(parameter.m_SamplerIndex);
        // Taken after the unit and sampler words, so the record points at the texture ID alone.
        const uint64_t offset = baseOffset + out.Offset();
        out.Word(static_cast<int32_t>(texture.m_TextureID));
        if (code == kPropertySourceMissingCode || code == kPropertySourceNoProperty)
        {
            // The flag is only ever set, never cleared, so the caller must start it at false and
            // can share it between several programs. A missing texture gets no patch record.
            if (missingTexture != nullptr)
                *missingTexture = true;
        }
        else if (patches != nullptr && code != kPropertySourceLocal)
        {
            AddPatch(patches->m_Textures, source, parameter.m_NameID, offset, parameter.m_Index,
                     parameter.m_SamplerIndex);
        }
    }

    for (size_t i = 0; i < m_BufferParams.size(); ++i)
    {
        const BufferParameter& parameter = m_BufferParams[i];
        if (parameter.m_NameID == kShaderPropertyNone)
            continue; // a binding no buffer parameter fills
        PropertySource source = kPropertySourceMissing;
        const uint32_t value = GetShaderBuffer(material, global, parameter.m_NameID, source);
        // Writes the position in the array, which for the OpenGL kinds is also the binding.
        out.Word(static_cast<int32_t>(i));
        const uint64_t offset = baseOffset + out.Offset();
        out.Word(static_cast<int32_t>(value));
        if (patches != nullptr && NeedsPatch(source))
            AddPatch(patches->m_Buffers, source, parameter.m_NameID, offset);
    }
    out.Word(kListEnd);
}

// Packs only the values that the given sheet itself holds, in the same order of parts as
// WritePacked. The total is not known in advance, so the buffer grows entry by entry, and no patch
// records are needed.
void GpuProgramParameters::PrepareValuesFromSheet(const ShaderPropertySheet& sheet,
                                                  std::vector<uint8_t>& buffer)
{
    MakeReady();
    const auto inSheet = [](PropertySource source)
    { return GetPropertySourceCode(source) == kPropertySourceLocal; };
    const auto appendWord = [&buffer](int32_t value)
    {
        uint8_t* at = Reserve(buffer, sizeof(value));
        std::memcpy(at, &value, sizeof(value));
    };
    const auto appendBytes = [&buffer](const void* data, size_t size)
    {
        uint8_t* at = Reserve(buffer, size);
        std::memcpy(at, data, size);
    };

    const auto writeList = [&](const std::vector<ValueParameter>& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            const ValueParameter& parameter = list[i];
            PropertySource source = kPropertySourceMissing;
            if (IsMatrixOrArray(parameter))
            {
                const Matrix4x4f value = GetShaderMatrix(&sheet, nullptr, parameter.m_NameID, source);
                // A skipped parameter leaves a gap in the positions but no bytes. If only the
                // second of three is in the sheet, the list is 1, its value and the end mark.
                if (!inSheet(source))
                    continue;
                appendWord(static_cast<int32_t>(i));
                appendBytes(&value, sizeof(value));
            }
            else if (parameter.m_ColCount == 1)
            {
                const float value[4] = {GetShaderFloat(&sheet, nullptr, parameter.m_NameID, source), 0, 0, 0};
                if (!inSheet(source))
                    continue;
                appendWord(static_cast<int32_t>(i));
                appendBytes(value, sizeof(value));
            }
            else
            {
                const Vector4f value = GetShaderVector(&sheet, nullptr, parameter.m_NameID, source);
                if (!inSheet(source))
                    continue;
                appendWord(static_cast<int32_t>(i));
                appendBytes(&value, sizeof(value));
            }
        }
        appendWord(kListEnd);
    };
    writeList(m_ValueParams);
    for (const ConstantBuffer& constantBuffer : m_ConstantBuffers)
        writeList(constantBuffer.m_ValueParams);

    // Remembers an offset instead of a pointer, since the appends that follow may move the buffer.
    const size_t countAt = buffer.size();
    appendWord(0);
    int32_t count = 0;
    for (const TextureParameter& parameter : m_TextureParams)
    {
        PropertySource source = kPropertySourceMissing;
        const ShaderTextureValue texture =
            GetShaderTexture(&sheet, nullptr, parameter.m_NameID, parameter.m_Dimension, source);
        if (!inSheet(source))
            continue;
        const GfxTextureBinding binding{parameter.m_Index, parameter.m_SamplerIndex, texture.m_TextureID};
        appendBytes(&binding, sizeof(binding));
        ++count;
    }
    // The number of textures is known only after the loop, so it now replaces the 0 written as a
    // placeholder.
    std::memcpy(buffer.data() + countAt, &count, sizeof(count));

    for (size_t i = 0; i < m_BufferParams.size(); ++i)
    {
        const BufferParameter& parameter = m_BufferParams[i];
        if (parameter.m_NameID == kShaderPropertyNone)
            continue;
        PropertySource source = kPropertySourceMissing;
        const uint32_t value = GetShaderBuffer(&sheet, nullptr, parameter.m_NameID, source);
        if (!inSheet(source))
            continue;
        appendWord(static_cast<int32_t>(i));
        appendWord(static_cast<int32_t>(value));
    }
    appendWord(kListEnd);
}

// Expects the pointer at the texture count, just past the last value list, and returns the
// position after the bindings, where the storage-buffer list begins.
const uint8_t* ApplyTextureBindings(const uint8_t* bindings, GfxDevice& device, ShaderStage stage)
{
    int32_t count;
    std::memcpy(&count, bindings, sizeof(count));
    bindings += sizeof(count);
    // Without textures the device is not called, and only the count itself is stepped over.
    if (count <= 0)
        return bindings;
    // The bindings sit unaligned inside the byte stream; the device reads
    // them through a properly aligned copy.
    std::vector<GfxTextureBinding> entries(static_cast<size_t>(count));
    std::memcpy(entries.data(), bindings, entries.size() * sizeof(GfxTextureBinding));
    device.SetTextures(stage, count, entries.data());
    return bindings + entries.size() * sizeof(GfxTextureBinding);
}

// Tells whether a uniform is an array from its name or its size. A name "tint" with size 4 returns
// true but sets isArray to false, because isArray reports only the "[0]" ending.
bool IsArrayUniformName(const char* name, size_t length, int32_t arraySize, bool* isArray)
{
    // At least four characters are needed, so that something stands before the brackets: "a[0]"
    // passes and "[0]" alone does not. The length test also keeps the comparison from starting
    // before the name.
    const bool endsInFirstElement = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    if (isArray != nullptr)
        *isArray = endsInFirstElement;
    return endsInFirstElement || arraySize > 1;
}
} // namespace Nuvra
