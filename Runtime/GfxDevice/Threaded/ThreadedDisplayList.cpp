/*
 * Turns shader values into a flat block of bytes and copies that block into a display list's
 * recorded commands. GatherPatchValues writes one value per patch record, taken from the built-in
 * values or the sheet; ApplyPatchValues walks the same record vectors and copies each value to its
 * record's offset. The block carries no tags or counts, so sizing, gathering and applying must
 * agree on the order of kinds and on the bytes each takes.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTextureQueries.h"

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr size_t kFloatBytes = 4;
constexpr size_t kVectorBytes = 16;
constexpr size_t kMatrixBytes = 64;
constexpr size_t kTextureBytes = 12;
constexpr size_t kIntegerBytes = 4;

// Keeps only the index bits of a property id. Callers compute it before testing the id, so the
// result means something only once IsBuiltinShaderProperty holds.
int32_t BuiltinIndex(int32_t id)
{
    return static_cast<int32_t>(static_cast<uint32_t>(id) & kShaderPropertyIndexMask);
}

// The entry a record names when it is one of the sheet's entries of the
// kind, else -1 (the value is then searched by name).
int32_t RecordedEntry(const ShaderPropertySheet* sheet, const ShaderPatchRecord& record, ShaderPropertyKind kind)
{
    if (sheet == nullptr || record.m_SourceIndex < 0)
        return -1;
    const int32_t entry = record.m_SourceIndex;
    // The range is half open: with a kind spanning entries 4 to 7, a recorded 6 is accepted and a
    // recorded 7 gives -1.
    return entry >= sheet->GetKindBegin(kind) && entry < sheet->GetKindEnd(kind) ? entry : -1;
}

// Tries the recorded index first and searches by name only when that index does not fit this
// sheet. A null sheet returns -1 before the search could dereference it.
int32_t FoundEntry(const ShaderPropertySheet* sheet, const ShaderPatchRecord& record, ShaderPropertyKind kind)
{
    const int32_t entry = RecordedEntry(sheet, record, kind);
    if (entry >= 0 || sheet == nullptr)
        return entry;
    return sheet->FindEntry(kind, record.m_NameID);
}

const void* EntryValue(const ShaderPropertySheet& sheet, int32_t entry)
{
    return sheet.GetValueAt(sheet.GetOffsetAt(entry));
}

// Fills the 12 bytes of one binding: the two words kept from recording, unchanged, then the
// texture id.
void WriteTextureBinding(const ShaderPatchRecord& record, TextureID texture, int32_t dimension, uint8_t* out)
{
    // An id of 0 is replaced by the default texture of the same dimension, so the binding written
    // here names a texture of the kind asked for.
    if (texture == 0)
        texture = GetTextureQueries().GetDefaultTextureID(static_cast<TextureDimension>(dimension));
    const int32_t words[3] = {record.m_Word0, record.m_Word1, static_cast<int32_t>(texture)};
    std::memcpy(out, words, sizeof(words));
}
} // namespace

// The client is held by reference, so it must outlive any Call on this list.
ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client) : m_Commands(kMemGfxDevice), m_Client(client) {}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadedDisplayList* called : m_CalledLists)
        called->Release(kMemGfxDevice);
}

size_t ThreadedDisplayList::GetPatchValueSize() const
{
    // Two floats, one matrix and one texture take 2 * 4 + 64 + 12 = 84 bytes.
    return m_Patches.m_Floats.size() * kFloatBytes + m_Patches.m_Vectors.size() * kVectorBytes +
           m_Patches.m_Matrices.size() * kMatrixBytes + m_Patches.m_Textures.size() * kTextureBytes +
           m_Patches.m_Buffers.size() * kIntegerBytes;
}

// The destination must hold GetPatchValueSize() bytes. Each record advances it by its kind's full
// size, found or not, because a skipped value would shift all the later ones.
void ThreadedDisplayList::GatherPatchValues(const ShaderPropertySheet* sheet, const BuiltinShaderParamValues& builtins,
                                            uint8_t* out) const
{
    for (const ShaderPatchRecord& record : m_Patches.m_Floats)
    {
        float value = 0.0f;
        const int32_t index = BuiltinIndex(record.m_NameID);
        // A built-in float is the x component of a built-in vector; an index past the table gives
        // 0.
        if (IsBuiltinShaderProperty(record.m_NameID))
            value = index < kBuiltinVectorCount ? builtins.m_Vectors[index].x : 0.0f;
        else if (const int32_t entry = FoundEntry(sheet, record, kShaderPropFloat); entry >= 0)
            std::memcpy(&value, EntryValue(*sheet, entry), sizeof(value));
        std::memcpy(out, &value, kFloatBytes);
        out += kFloatBytes;
    }
    for (const ShaderPatchRecord& record : m_Patches.m_Vectors)
    {
        Vector4f value(0.0f, 0.0f, 0.0f, 0.0f);
        const int32_t index = BuiltinIndex(record.m_NameID);
        if (IsBuiltinShaderProperty(record.m_NameID))
        {
            if (index < kBuiltinVectorCount)
                value = builtins.m_Vectors[index];
        }
        else if (const int32_t entry = FoundEntry(sheet, record, kShaderPropVector); entry >= 0)
            std::memcpy(&value, EntryValue(*sheet, entry), sizeof(value));
        std::memcpy(out, &value, kVectorBytes);
        out += kVectorBytes;
    }
    for (const ShaderPatchRecord& record : m_Patches.m_Matrices)
    {
        Matrix4x4f value;
        // Unlike the other kinds, a matrix that is not found falls back to identity rather than
        // zeros.
        value.SetIdentity();
        const int32_t index = BuiltinIndex(record.m_NameID);
        if (IsBuiltinShaderProperty(record.m_NameID))
        {
            if (index < kBuiltinMatrixCount)
                value = builtins.m_Matrices[index];
        }
        else if (const int32_t entry = FoundEntry(sheet, record, kShaderPropMatrix); entry >= 0)
            std::memcpy(static_cast<void*>(&value), EntryValue(*sheet, entry), sizeof(value));
        std::memcpy(out, &value, kMatrixBytes);
        out += kMatrixBytes;
    }
    for (const ShaderPatchRecord& record : m_Patches.m_Textures)
    {
        // Clears the binding first, since an index past the built-in table or a missing entry
        // writes nothing below. In those cases the two recorded words are zero as well.
        std::memset(out, 0, kTextureBytes);
        const int32_t index = BuiltinIndex(record.m_NameID);
        if (IsBuiltinShaderProperty(record.m_NameID))
        {
            if (index < kBuiltinTextureCount)
                WriteTextureBinding(record, builtins.m_Textures[index].m_TextureID,
                                    builtins.m_Textures[index].m_Dimension, out);
        }
        // A texture not found at recording is not searched: a zero binding.
        else if (const int32_t entry = RecordedEntry(sheet, record, kShaderPropTexture); entry >= 0)
        {
            const ShaderPropertySheet::TextureEntry& texture = sheet->GetTextureEntryAt(entry);
            WriteTextureBinding(record, texture.m_Texture.m_TextureID, texture.m_Texture.m_Dimension, out);
        }
        out += kTextureBytes;
    }
    // Buffers have neither a built-in source nor a search by name: without a fitting recorded
    // entry the value stays 0.
    for (const ShaderPatchRecord& record : m_Patches.m_Buffers)
    {
        int32_t value = 0;
        if (const int32_t entry = RecordedEntry(sheet, record, kShaderPropBuffer); entry >= 0)
            std::memcpy(&value, EntryValue(*sheet, entry), sizeof(value));
        std::memcpy(out, &value, kIntegerBytes);
        out += kIntegerBytes;
    }
}

// Overwrites the recorded bytes in place, so the list holds the values of the latest call and must
// be patched before its commands are read.
void ThreadedDisplayList::ApplyPatchValues(const uint8_t* values)
{
    // The values pointer is captured by reference, so it runs on from one kind to the next across
    // the five calls below.
    const auto apply = [this, &values](const std::vector<ShaderPatchRecord>& records, size_t bytes)
    {
        // Comparing the offset first keeps the subtraction from wrapping. In a list of 100 bytes,
        // a matrix at offset 40 is skipped, as 64 exceeds the 60 bytes left.
        for (const ShaderPatchRecord& record : records)
        {
            // The offsets were made by the recording; one past the bytes
            // would write outside the list.
            if (record.m_Offset <= m_Commands.size() && bytes <= m_Commands.size() - record.m_Offset)
                std::memcpy(m_Commands.data() + record.m_Offset, values, bytes);
            // Advances even when the copy was skipped, to stay in step with the gathered block.
            values += bytes;
        }
    };
    apply(m_Patches.m_Floats, kFloatBytes);
    apply(m_Patches.m_Vectors, kVectorBytes);
    apply(m_Patches.m_Matrices, kMatrixBytes);
    apply(m_Patches.m_Textures, kTextureBytes);
    apply(m_Patches.m_Buffers, kIntegerBytes);
}

void ThreadedDisplayList::Call(const ShaderPropertySheet* sheet)
{
    m_Client.CallDisplayList(*this, sheet);
}
} // namespace Nuvra
