/*
 * Keeps property values in one byte block, described by parallel arrays of names, offsets and
 * flags that are grouped by kind. Adding an entry moves the indices of later kinds, but byte
 * offsets stay put, so links between entries are stored as offsets. Setters find or add the entry,
 * copy storage the sheet merely views, and write; gamma-flagged values are converted in linear
 * colour space and converted back by the entry getters. A texture entry links to vectors named
 * after it for scale and offset, texel size and HDR decoding. The setters here leave the stored
 * hash alone, so ComputeHash has to follow a series of changes.
 */
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderTextureQueries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvra
{
namespace
{
// Indexed by ShaderPropertyKind, so the order must match that enumeration. New entries take their
// size from here, and ReadFlatInPlace uses it to check that each value fits.
constexpr uint32_t kValueBytes[kShaderPropKindCount] = {4, 16, 64, sizeof(ShaderPropertySheet::TextureEntry), 4};
constexpr float kSnapEpsilon = 1e-6f;
// Six 32-bit kind ends: one start for each of the five kinds and the closing total. Another kind
// would change this number and the flat layout with it.
constexpr size_t kFlatHeaderBytes = 24;
constexpr size_t kFlatFixedBytes = 28; // the kind ends and the hash

bool IsLinear()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}

// Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
size_t Align4(size_t value)
{
    return (value + 3) & ~size_t{3};
}

// Moves the tail with memmove, so T must be trivially copyable. value is a reference and must not
// point into the same array, because reserve may move the storage before it is read. With index
// equal to the size nothing is moved and the value is appended.
template <class T> void InsertAt(dynamic_array<T>& array, size_t index, const T& value)
{
    const size_t size = array.size();
    if (size == array.capacity())
        array.reserve(std::max(array.capacity() * 2, size + 1));
    array.resize(size + 1);
    std::memmove(array.data() + index + 1, array.data() + index, (size - index) * sizeof(T));
    array[index] = value;
}

// A viewed flat buffer is never written: the first change copies it.
template <class T> void MakeOwned(dynamic_array<T>& array)
{
    // Costs nothing once the storage is owned. When it does copy, pointers taken from the array
    // before the call still refer to the viewed buffer, so they must be fetched again.
    if (array.owns_data())
        return;
    dynamic_array<T> copy(array.get_label());
    copy.assign(array.begin(), array.end());
    array = std::move(copy);
}

// w is passed through because it usually holds alpha, which is not gamma-encoded.
Vector4f ToLinear(const Vector4f& value)
{
    return Vector4f(GammaToLinearSpace(value.x), GammaToLinearSpace(value.y), GammaToLinearSpace(value.z), value.w);
}
} // namespace

float GammaToLinearSpace(float value)
{
    // The straight part of the sRGB curve. Negative values take it too, since pow with a negative
    // base and a fractional exponent gives NaN.
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Returned directly, so that full white stays exactly 1 whatever pow would round to.
    if (value == 1.0f)
        return 1.0f;
    // Above 1 a plain power is used in place of the sRGB curve: 2 becomes about 4.59.
    return std::pow(value, 2.2f);
}

float LinearToGammaSpace(float value)
{
    // Negatives are cut to 0, so this does not undo GammaToLinearSpace below zero: -0.5 becomes
    // about -0.039 there and 0 on the way back.
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 1.0f / 2.2f);
}

ShaderPropertySheet::ShaderPropertySheet(MemLabel label)
    : m_Names(label), m_Offsets(label), m_Flags(label), m_Data(label), m_Index(label)
{
}

ShaderPropertySheet::ShaderPropertySheet(const ShaderPropertySheet& other, MemLabel label)
    : m_Names(label), m_Offsets(label), m_Flags(label), m_Data(label), m_Index(label)
{
    CopyFrom(other);
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& other)
{
    // Copying a sheet onto itself would assign each array from its own range.
    if (this == &other)
        return;
    std::memcpy(m_KindEnds, other.m_KindEnds, sizeof(m_KindEnds));
    m_Names.assign(other.m_Names.begin(), other.m_Names.end());
    m_Offsets.assign(other.m_Offsets.begin(), other.m_Offsets.end());
    m_Flags.assign(other.m_Flags.begin(), other.m_Flags.end());
    m_Data.assign(other.m_Data.begin(), other.m_Data.end());
    m_Hash = other.m_Hash;
    // The index is derived data: it is rebuilt from the names, offsets and kind ends, which must
    // all be in place by now.
    RebuildIndex();
}

void ShaderPropertySheet::Clear(bool keepMemory)
{
    std::memset(m_KindEnds, 0, sizeof(m_KindEnds));
    // The methods here take ownership of the names only together with the offsets and flags, while
    // the data may be owned alone, so these two checks speak for all four arrays.
    if (keepMemory && m_Names.owns_data() && m_Data.owns_data())
    {
        m_Names.clear();
        m_Offsets.clear();
        m_Flags.clear();
        m_Data.clear();
    }
    else
    {
        // Storage the sheet does not own is only forgotten.
        m_Names = dynamic_array<int32_t>(m_Names.get_label());
        m_Offsets = dynamic_array<int32_t>(m_Offsets.get_label());
        m_Flags = dynamic_array<uint8_t>(m_Flags.get_label());
        m_Data = dynamic_array<uint8_t>(m_Data.get_label());
    }
    // Old slots would still point at entries that no longer exist.
    m_Index.clear();
    m_Hash = 0;
}

// Makes room for the entries but not for their values, whose size depends on the kind.
void ShaderPropertySheet::Reserve(size_t entryCount)
{
    MakeOwned(m_Names);
    MakeOwned(m_Offsets);
    MakeOwned(m_Flags);
    m_Names.reserve(entryCount);
    m_Offsets.reserve(entryCount);
    m_Flags.reserve(entryCount);
}

bool ShaderPropertySheet::HasProperty(int32_t id) const
{
    // The index is keyed by kind and id together and cannot answer for an id of unknown kind, so
    // all kinds are scanned.
    for (int32_t i = 0; i < m_KindEnds[kShaderPropKindCount]; ++i)
    {
        if (m_Names[static_cast<size_t>(i)] == id)
            return true;
    }
    return false;
}

void ShaderPropertySheet::RebuildIndex()
{
    const int32_t count = m_KindEnds[kShaderPropKindCount];
    if (count < kIndexedEntryCount)
    {
        m_Index.clear();
        return;
    }
    // At most half full, so probes stay short.
    size_t capacity = 32;
    // Doubling keeps the capacity a power of two, which the wrap-around mask in IndexPut relies
    // on. 100 entries need 200 slots and get 256.
    while (capacity < static_cast<size_t>(count) * 2)
        capacity *= 2;
    m_Index.resize(capacity);
    // A zero m_KindEntry marks a free slot, so the whole table is zeroed before entries are put
    // in.
    std::memset(static_cast<void*>(m_Index.data()), 0, capacity * sizeof(IndexRecord));
    for (int kind = 0; kind < kShaderPropKindCount; ++kind)
    {
        for (int32_t entry = m_KindEnds[kind]; entry < m_KindEnds[kind + 1]; ++entry)
            IndexPut(entry, static_cast<ShaderPropertyKind>(kind));
    }
}

// Walks from the hashed slot to the first free one, wrapping at the end. The loop ends because
// callers keep the table at most half full.
void ShaderPropertySheet::IndexPut(int32_t entryIndex, ShaderPropertyKind kind)
{
    const uint32_t mask = static_cast<uint32_t>(m_Index.size()) - 1;
    const int32_t id = m_Names[static_cast<size_t>(entryIndex)];
    uint32_t slot = IndexSlot(kind, id);
    while (m_Index[slot].m_KindEntry != 0)
        slot = (slot + 1) & mask;
    IndexRecord& record = m_Index[slot];
    record.m_ID = id;
    // The entry is stored plus one, since otherwise entry 0 of kind 0 would give 0 and read as a
    // free slot.
    record.m_KindEntry = (static_cast<uint32_t>(kind) << kIndexKindShift) | (static_cast<uint32_t>(entryIndex) + 1);
    // This copy stays right when entries move up, because adding an entry changes indices and not
    // offsets.
    record.m_Offset = m_Offsets[static_cast<size_t>(entryIndex)];
    record.m_Unused = 0;
}

void ShaderPropertySheet::IndexInsertedEntry(int32_t entryIndex, ShaderPropertyKind kind)
{
    // Already includes the new entry: AddProperty raises the kind ends before it calls this.
    const int32_t count = m_KindEnds[kShaderPropKindCount];
    // Entry indices must fit beside the kind in a slot.
    if (count < kIndexedEntryCount || static_cast<uint32_t>(count) >= kIndexEntryMask ||
        static_cast<size_t>(count) * 2 > m_Index.size())
    {
        if (static_cast<uint32_t>(count) >= kIndexEntryMask)
            m_Index.clear();
        else
            RebuildIndex();
        return;
    }
    // The entries from entryIndex on moved up by one.
    for (IndexRecord& record : m_Index)
    {
        // Slots hold the entry plus one, so "greater than entryIndex" picks the old entries from
        // entryIndex on. With an insertion at 3, the old entry 3 is stored as 4 and becomes 5,
        // while entry 2, stored as 3, stays.
        if (record.m_KindEntry != 0 && (record.m_KindEntry & kIndexEntryMask) > static_cast<uint32_t>(entryIndex))
            ++record.m_KindEntry;
    }
    // Put in after the loop, which would otherwise shift the new entry's own record as well.
    IndexPut(entryIndex, kind);
}

int32_t ShaderPropertySheet::ScanEntry(ShaderPropertyKind kind, int32_t id) const
{
    // A linear scan of one kind's names, four names per compare: small
    // sheets have no index.
    const int32_t* names = m_Names.data();
    int32_t i = m_KindEnds[kind];
    const int32_t end = m_KindEnds[kind + 1];
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi32(id);
    // Runs while eight names are left in the kind's range. The loads are the unaligned ones
    // because a kind can start at any index.
    for (; i + 8 <= end; i += 8)
    {
        const __m128i first = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(names + i)), key);
        const __m128i second = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(names + i + 4)), key);
        // Builds one bit per name, the first four in the low bits. A match at names[i + 5] sets
        // bit 5, and counting the trailing zeros gives that 5 back; with several matches the
        // lowest index wins.
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(first)) | (_mm_movemask_ps(_mm_castsi128_ps(second)) << 4);
        if (mask != 0)
            return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    // Takes the last names, fewer than eight, or the whole range when SSE2 is not there.
    for (; i < end; ++i)
    {
        if (names[i] == id)
            return i;
    }
    return -1;
}

// Does not look for an existing entry, so callers search first, or the sheet would hold the id
// twice. It returns the value's byte offset and not the entry index.
int32_t ShaderPropertySheet::AddProperty(int32_t id, ShaderPropertyKind kind, uint32_t valueBytes, uint8_t flags)
{
    MakeOwned(m_Names);
    MakeOwned(m_Offsets);
    MakeOwned(m_Flags);
    MakeOwned(m_Data);
    // The new entry goes at the end of its kind: entries of that kind and earlier ones keep their
    // indices, and those of later kinds move up by one. A caller can thus find it again as the
    // last of its kind.
    const size_t entry = static_cast<size_t>(m_KindEnds[kind + 1]);
    // Values are appended whatever their kind, so offsets held by texture entries and index slots
    // remain valid.
    const int32_t offset = static_cast<int32_t>(m_Data.size());
    InsertAt(m_Names, entry, id);
    InsertAt(m_Offsets, entry, offset);
    InsertAt(m_Flags, entry, flags);
    for (int k = kind + 1; k <= kShaderPropKindCount; ++k)
        ++m_KindEnds[k];
    // Comes after the kind ends and the arrays are updated, since it reads the new count, name and
    // offset from them.
    IndexInsertedEntry(static_cast<int32_t>(entry), kind);
    // Values grow to exactly what is needed: sheets are built once and kept.
    m_Data.reserve(m_Data.size() + valueBytes);
    m_Data.resize(m_Data.size() + valueBytes);
    // Clears the whole value, so that bytes a caller leaves unwritten do not make the hash vary.
    std::memset(m_Data.data() + offset, 0, valueBytes);
    return offset;
}

void ShaderPropertySheet::WriteVector(int32_t offset, const Vector4f& value)
{
    MakeOwned(m_Data);
    std::memcpy(m_Data.data() + offset, &value, sizeof(Vector4f));
}

Vector4f ShaderPropertySheet::ReadVector(int32_t offset) const
{
    Vector4f value;
    std::memcpy(&value, m_Data.data() + offset, sizeof(Vector4f));
    return value;
}

void ShaderPropertySheet::SetFloat(int32_t id, uint8_t gammaFlag, float value)
{
    int32_t entry = FindEntry(kShaderPropFloat, id);
    if (entry >= 0)
    {
        // The flag is only ever added: once an id has been set as a gamma value, later calls
        // without the flag convert too.
        if (gammaFlag & kGammaValue)
        {
            MakeOwned(m_Flags);
            m_Flags[static_cast<size_t>(entry)] |= kGammaValue;
        }
    }
    else
    {
        AddProperty(id, kShaderPropFloat, kValueBytes[kShaderPropFloat], gammaFlag);
        // AddProperty returned an offset, but the flags and offsets below need the index, and a
        // new entry is the last of its kind.
        entry = m_KindEnds[kShaderPropFloat + 1] - 1;
    }
    // Goes by the entry's flags and not by the argument, so that earlier calls count. In linear
    // colour space a flagged 0.5 is stored as about 0.214.
    const bool convert = (m_Flags[static_cast<size_t>(entry)] & kGammaValue) != 0 && IsLinear();
    const float stored = convert ? GammaToLinearSpace(value) : value;
    MakeOwned(m_Data);
    std::memcpy(m_Data.data() + m_Offsets[static_cast<size_t>(entry)], &stored, sizeof(float));
}

void ShaderPropertySheet::SetVector(int32_t id, const Vector4f& value, uint8_t gammaFlag)
{
    int32_t entry = FindEntry(kShaderPropVector, id);
    if (entry >= 0)
    {
        if (gammaFlag & kGammaValue)
        {
            MakeOwned(m_Flags);
            m_Flags[static_cast<size_t>(entry)] |= kGammaValue;
        }
    }
    else
    {
        AddProperty(id, kShaderPropVector, kValueBytes[kShaderPropVector], gammaFlag);
        entry = m_KindEnds[kShaderPropVector + 1] - 1;
    }
    const bool convert = (m_Flags[static_cast<size_t>(entry)] & kGammaValue) != 0 && IsLinear();
    // ToLinear leaves w alone, and GetVectorAt likewise converts back only x, y and z.
    WriteVector(m_Offsets[static_cast<size_t>(entry)], convert ? ToLinear(value) : value);
}

void ShaderPropertySheet::SetVectorComponent(int32_t id, int component, const Vector4f& defaultValue,
                                             uint8_t gammaFlag, float value)
{
    if (component < 0 || component > 3)
        return;
    int32_t entry = FindEntry(kShaderPropVector, id);
    // A new vector is filled from the default first, so that the three components not being set
    // have a meaningful value.
    if (entry < 0)
    {
        AddProperty(id, kShaderPropVector, kValueBytes[kShaderPropVector], gammaFlag);
        entry = m_KindEnds[kShaderPropVector + 1] - 1;
        const bool convertDefault = (gammaFlag & kGammaValue) != 0 && IsLinear();
        WriteVector(m_Offsets[static_cast<size_t>(entry)], convertDefault ? ToLinear(defaultValue) : defaultValue);
    }
    const int32_t offset = m_Offsets[static_cast<size_t>(entry)];
    // These are stored values, already converted where needed. Only the component being set goes
    // through the curve, since converting the others again would apply it twice.
    Vector4f current = ReadVector(offset);
    // Here the alpha component is converted too.
    const bool convert = (m_Flags[static_cast<size_t>(entry)] & kGammaValue) != 0 && IsLinear();
    (&current.x)[component] = convert ? GammaToLinearSpace(value) : value;
    WriteVector(offset, current);
}

void ShaderPropertySheet::SetMatrix(int32_t id, const Matrix4x4f& value)
{
    int32_t offset = FindMatrix(id);
    if (offset < 0)
        offset = AddProperty(id, kShaderPropMatrix, kValueBytes[kShaderPropMatrix], 0);
    MakeOwned(m_Data);
    std::memcpy(m_Data.data() + offset, value.m_Data, sizeof(value.m_Data));
}

// Returns the byte offset of the stored id, which stays valid as further properties are added.
int32_t ShaderPropertySheet::SetBuffer(int32_t id, uint32_t bufferID)
{
    int32_t offset = FindBuffer(id);
    if (offset < 0)
        offset = AddProperty(id, kShaderPropBuffer, kValueBytes[kShaderPropBuffer], 0);
    MakeOwned(m_Data);
    std::memcpy(m_Data.data() + offset, &bufferID, sizeof(bufferID));
    return offset;
}

// The reference points into the value block. Adding a property or taking ownership can move that
// block, so callers that go on to add vectors copy the entry first.
const ShaderPropertySheet::TextureEntry& ShaderPropertySheet::GetTextureEntryAt(int32_t entryIndex) const
{
    return *reinterpret_cast<const TextureEntry*>(m_Data.data() + m_Offsets[static_cast<size_t>(entryIndex)]);
}

ShaderPropertySheet::TextureEntry& ShaderPropertySheet::TextureEntryAt(int32_t entryIndex)
{
    // Ownership must come before the address is taken, or the reference would point into the
    // viewed buffer.
    MakeOwned(m_Data);
    return *reinterpret_cast<TextureEntry*>(m_Data.data() + m_Offsets[static_cast<size_t>(entryIndex)]);
}

// Joins the texture's name and the suffix, so "_MainTex" and "_ST" give the vector "_MainTex_ST".
// It returns a byte offset because the texture entry keeps it as a link, and an entry index would
// go stale with the next insertion.
int32_t ShaderPropertySheet::FindOrAddDerivedVector(int32_t textureID, const char* suffix)
{
    EngineString name(GetShaderPropertyName(textureID));
    name += suffix;
    const int32_t vectorID = GetShaderPropertyId(name.c_str());
    const int32_t entry = FindEntry(kShaderPropVector, vectorID);
    if (entry >= 0)
    {
        MakeOwned(m_Flags);
        // A vector that was set by hand before the texture existed is adopted and marked as
        // derived from now on.
        m_Flags[static_cast<size_t>(entry)] |= kDerivedTextureValue;
        return m_Offsets[static_cast<size_t>(entry)];
    }
    return AddProperty(vectorID, kShaderPropVector, kValueBytes[kShaderPropVector], kDerivedTextureValue);
}

void ShaderPropertySheet::AddTextureProperty(int32_t id, const ShaderTexturePropertyDeclaration* declaration)
{
    TextureEntry entry;
    if (declaration != nullptr)
    {
        entry.m_Texture.m_DeclaredDimension = declaration->m_DeclaredDimension;
        entry.m_DefaultTextureNameID = declaration->m_DefaultTextureNameID;
    }
    // The entry is filled in a local copy while the vectors are added, since each addition may
    // move the value block. The texture's own value is appended last.
    entry.m_ScaleOffsetOffset = FindOrAddDerivedVector(id, "_ST");
    // Scale 1, 1 and offset 0, 0 leave coordinates unchanged. The write also happens when the
    // vector already existed, so an earlier value is replaced.
    WriteVector(entry.m_ScaleOffsetOffset, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    entry.m_TexelSizeOffset = FindOrAddDerivedVector(id, "_TexelSize");
    WriteVector(entry.m_TexelSizeOffset, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    entry.m_HDROffset = FindOrAddDerivedVector(id, "_HDR");
    WriteVector(entry.m_HDROffset, GetTextureQueries().GetTextureHDRDecodeValues(0, 0));
    const int32_t offset = AddProperty(id, kShaderPropTexture, kValueBytes[kShaderPropTexture], 0);
    std::memcpy(m_Data.data() + offset, &entry, sizeof(entry));
}

int32_t ShaderPropertySheet::GetOrAddTextureEntry(int32_t id)
{
    int32_t entry = FindEntry(kShaderPropTexture, id);
    if (entry < 0)
    {
        AddTextureProperty(id, nullptr);
        // AddTextureProperty returns no index, so the new entry is looked up.
        entry = FindEntry(kShaderPropTexture, id);
    }
    return entry;
}

void ShaderPropertySheet::UpdateTextureEntry(int32_t entryIndex, int32_t id, const Texture* texture,
                                             TextureSizeMode mode)
{
    // Missing derived vectors are made first: adding a vector moves the
    // texture entries up by one, so the entry is found again afterwards.
    TextureEntry entry = GetTextureEntryAt(entryIndex);
    if (entry.m_TexelSizeOffset < 0)
        entry.m_TexelSizeOffset = FindOrAddDerivedVector(id, "_TexelSize");
    if (entry.m_HDROffset < 0)
        entry.m_HDROffset = FindOrAddDerivedVector(id, "_HDR");
    // No property is added after this point, so the index holds until the entry is stored at the
    // end.
    entryIndex = FindEntry(kShaderPropTexture, id);

    const TextureQueries& queries = GetTextureQueries();
    Vector4f texelSize(1.0f, 1.0f, 1.0f, 1.0f);
    Vector4f hdr = queries.GetTextureHDRDecodeValues(0, 0);
    if (texture != nullptr)
    {
        // The mode picks both the id and the size: kDeviceSize takes the texture id and the
        // device's dimensions, the other mode the sampling id and the dimensions of the data.
        const TextureID textureID =
            mode == kDeviceSize ? queries.GetTextureID(*texture) : queries.GetSamplingTextureID(*texture);
        ShaderTextureProperty::Assign(entry.m_Texture, textureID, queries.GetDimension(*texture), id);
        const int32_t width = mode == kDeviceSize ? queries.GetDeviceWidth(*texture) : queries.GetDataWidth(*texture);
        const int32_t height =
            mode == kDeviceSize ? queries.GetDeviceHeight(*texture) : queries.GetDataHeight(*texture);
        // The layout shaders see is texel width, texel height, width, height.
        texelSize = Vector4f(queries.GetTexelSizeX(*texture), queries.GetTexelSizeY(*texture),
                             static_cast<float>(width), static_cast<float>(height));
        // In gamma colour space the texture's own colour space is not passed on: 0 goes in its
        // place.
        hdr = queries.GetTextureHDRDecodeValues(queries.GetHDREncoding(*texture),
                                                IsLinear() ? queries.GetColorSpace(*texture) : 0);
    }
    else
    {
        // A null texture keeps its entry but holds id 0 and no dimension, and the texel size and
        // HDR vectors return to their neutral values. The scale and offset are not touched.
        ShaderTextureProperty::Assign(entry.m_Texture, 0, kTexDimNone, id);
    }
    WriteVector(entry.m_TexelSizeOffset, texelSize);
    WriteVector(entry.m_HDROffset, hdr);
    // Stores the local copy with any newly made offsets. Taking the address only now matters,
    // since the additions and writes above may have moved the block.
    TextureEntryAt(entryIndex) = entry;
}

void ShaderPropertySheet::SetTextureWithMode(int32_t id, const Texture* texture, TextureSizeMode mode)
{
    UpdateTextureEntry(GetOrAddTextureEntry(id), id, texture, mode);
}

void ShaderPropertySheet::SetTexture(int32_t id, const Texture* texture)
{
    SetTextureWithMode(id, texture, kDeviceSize);
}

void ShaderPropertySheet::SetTextureWithScaleOffset(int32_t id, const Texture* texture, const Vector2f& scale,
                                                    const Vector2f& offset)
{
    SetTextureWithMode(id, texture, kDeviceSize);
    // Setting the texture has made sure that the entry exists, and the lookup is repeated because
    // vectors added on the way can have moved it.
    WriteScaleOffset(FindEntry(kShaderPropTexture, id), scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetTextureWithScaleOffsetDataSize(int32_t id, const Texture* texture,
                                                            const Vector2f& scale, const Vector2f& offset)
{
    SetTextureWithMode(id, texture, kDataSize);
    WriteScaleOffset(FindEntry(kShaderPropTexture, id), scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::WriteScaleOffset(int32_t entryIndex, float scaleX, float scaleY, float offsetX,
                                           float offsetY)
{
    // Values within rounding of the identity are stored exactly, so that
    // the shaders' "no transform" fast paths and sheet hashes agree.
    if (std::fabs(offsetX) <= kSnapEpsilon && std::fabs(offsetY) <= kSnapEpsilon)
        offsetX = offsetY = 0.0f;
    // Snaps only when both parts are close: a scale of (1.0000005, 1) becomes (1, 1), while
    // (1.0000005, 2) is stored as given.
    if (std::fabs(scaleX - 1.0f) <= kSnapEpsilon && std::fabs(scaleY - 1.0f) <= kSnapEpsilon)
        scaleX = scaleY = 1.0f;
    TextureEntry entry = GetTextureEntryAt(entryIndex);
    if (entry.m_ScaleOffsetOffset < 0)
    {
        // The id is read before the vector is added; afterwards the same index belongs to a
        // different entry, and the texture has to be found by its id.
        const int32_t id = m_Names[static_cast<size_t>(entryIndex)];
        entry.m_ScaleOffsetOffset = FindOrAddDerivedVector(id, "_ST");
        entryIndex = FindEntry(kShaderPropTexture, id);
        // Records the new vector's offset in the entry, so that the next call finds the link in
        // place.
        TextureEntryAt(entryIndex) = entry;
    }
    WriteVector(entry.m_ScaleOffsetOffset, Vector4f(scaleX, scaleY, offsetX, offsetY));
}

void ShaderPropertySheet::SetTextureScaleOffset(int32_t id, const Vector2f& scale, const Vector2f& offset)
{
    WriteScaleOffset(GetOrAddTextureEntry(id), scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetTextureScaleOffsetComponent(int32_t id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    const int32_t entryIndex = GetOrAddTextureEntry(id);
    Vector4f current = GetVectorAtOffset(GetTextureEntryAt(entryIndex).m_ScaleOffsetOffset);
    (&current.x)[component] = value;
    // Components 0 and 1 are the scale, 2 and 3 the offset. All four go through WriteScaleOffset
    // so that a single changed component is snapped in the same way as a whole set.
    WriteScaleOffset(entryIndex, current.x, current.y, current.z, current.w);
}

void ShaderPropertySheet::SetTextureIdAndSize(int32_t id, TextureID texture, int32_t width, int32_t height,
                                              float texelWidth, float texelHeight)
{
    // Serves textures known only by their id: there is no object to ask, so the caller supplies
    // the sizes, the dimension is taken as 2D, and HDR decoding stays neutral.
    int32_t entryIndex = GetOrAddTextureEntry(id);
    TextureEntry entry = GetTextureEntryAt(entryIndex);
    if (entry.m_TexelSizeOffset < 0)
        entry.m_TexelSizeOffset = FindOrAddDerivedVector(id, "_TexelSize");
    if (entry.m_HDROffset < 0)
        entry.m_HDROffset = FindOrAddDerivedVector(id, "_HDR");
    // Adding the missing vectors may have moved the texture entries, so the index from above
    // cannot be used any more.
    entryIndex = FindEntry(kShaderPropTexture, id);
    if (texture != 0)
    {
        ShaderTextureProperty::Assign(entry.m_Texture, texture, kTexDim2D, id);
        WriteVector(entry.m_TexelSizeOffset,
                    Vector4f(texelWidth, texelHeight, static_cast<float>(width), static_cast<float>(height)));
    }
    else
    {
        ShaderTextureProperty::Assign(entry.m_Texture, 0, kTexDimNone, id);
        WriteVector(entry.m_TexelSizeOffset, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    }
    WriteVector(entry.m_HDROffset, GetTextureQueries().GetTextureHDRDecodeValues(0, 0));
    TextureEntryAt(entryIndex) = entry;
}

void ShaderPropertySheet::SetTextureIdAndDimension(int32_t id, TextureID texture, int32_t dimension)
{
    int32_t entryIndex = FindEntry(kShaderPropTexture, id);
    if (entryIndex < 0)
    {
        // A bare entry: textures set this way need no derived vectors.
        const int32_t offset = AddProperty(id, kShaderPropTexture, kValueBytes[kShaderPropTexture], 0);
        const TextureEntry bare;
        // AddProperty leaves zeros, and a zero offset would be a real place in the value block.
        // Copying a default-built entry marks the derived vectors as absent, and the other texture
        // setters create them when they find a negative offset.
        std::memcpy(m_Data.data() + offset, &bare, sizeof(bare));
        entryIndex = FindEntry(kShaderPropTexture, id);
    }
    // Only the texture part changes: derived vectors the entry already has keep their old
    // contents.
    ShaderTextureProperty::Assign(TextureEntryAt(entryIndex).m_Texture, texture, dimension, id);
}

// Copies the entry as it stands, vector offsets included. Those offsets are used against this
// sheet's value block, so they must be valid here and not only in the sheet the entry came from.
void ShaderPropertySheet::SetTextureEntry(int32_t id, const TextureEntry& entry)
{
    int32_t entryIndex = FindEntry(kShaderPropTexture, id);
    if (entryIndex < 0)
    {
        AddProperty(id, kShaderPropTexture, kValueBytes[kShaderPropTexture], 0);
        entryIndex = FindEntry(kShaderPropTexture, id);
    }
    TextureEntryAt(entryIndex) = entry;
}

// Undoes the conversion SetFloat made, so the caller gets the value it set. The colour space is
// read at the time of the call, so it must be the same as when the value was stored.
float ShaderPropertySheet::GetFloatAt(int32_t entryIndex) const
{
    float value;
    std::memcpy(&value, m_Data.data() + m_Offsets[static_cast<size_t>(entryIndex)], sizeof(float));
    if ((m_Flags[static_cast<size_t>(entryIndex)] & kGammaValue) != 0 && IsLinear())
        value = LinearToGammaSpace(value);
    return value;
}

Vector4f ShaderPropertySheet::GetVectorAt(int32_t entryIndex) const
{
    Vector4f value = ReadVector(m_Offsets[static_cast<size_t>(entryIndex)]);
    if ((m_Flags[static_cast<size_t>(entryIndex)] & kGammaValue) != 0 && IsLinear())
    {
        value.x = LinearToGammaSpace(value.x);
        value.y = LinearToGammaSpace(value.y);
        value.z = LinearToGammaSpace(value.z);
    }
    return value;
}

void ShaderPropertySheet::ComputeHash()
{
    const size_t count = static_cast<size_t>(m_KindEnds[kShaderPropKindCount]);
    if (count == 0)
    {
        // The same value that Clear leaves, so an emptied sheet and a new count of zero agree.
        m_Hash = 0;
        return;
    }
    uint32_t hash = MurmurHash2A(m_Names.data(), count * sizeof(int32_t), kMurmurHashSeed);
    // Each result seeds the next call, which makes the hash depend on which array the bytes are in
    // as well as on the bytes.
    hash = MurmurHash2A(m_Offsets.data(), count * sizeof(int32_t), hash);
    hash = MurmurHash2A(m_Flags.data(), count, hash);
    m_Hash = MurmurHash2A(m_Data.data(), m_Data.size(), hash);
}

size_t ShaderPropertySheet::GetFlatSize() const
{
    const size_t count = static_cast<size_t>(m_KindEnds[kShaderPropKindCount]);
    // Four bytes of name and four of offset per entry, the padded flags, the values and the fixed
    // part. Two entries with 20 bytes of values take 20 + 4 + 16 + 28 = 68.
    return m_Data.size() + Align4(count) + 8 * count + kFlatFixedBytes;
}

// The buffer must have room for GetFlatSize bytes. The order is kind ends, names, offsets, flags,
// padding, values and hash, and ReadFlatInPlace depends on it.
void ShaderPropertySheet::WriteFlat(void* buffer) const
{
    const size_t count = static_cast<size_t>(m_KindEnds[kShaderPropKindCount]);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, m_KindEnds, kFlatHeaderBytes);
    out += kFlatHeaderBytes;
    // An empty sheet's lists hold no storage: copying nothing from null is
    // still undefined, so empty parts are skipped.
    if (count != 0)
    {
        std::memcpy(out, m_Names.data(), count * 4);
        std::memcpy(out + count * 4, m_Offsets.data(), count * 4);
        std::memcpy(out + count * 8, m_Flags.data(), count);
    }
    out += count * 8;
    // Zeroes the one to three padding bytes after the flags, if there are any, so that equal
    // sheets give equal buffers.
    std::memset(out + count, 0, Align4(count) - count);
    out += Align4(count);
    if (!m_Data.empty())
        std::memcpy(out, m_Data.data(), m_Data.size());
    out += m_Data.size();
    // Writes the hash as it was last set, without computing it, so ComputeHash belongs before this
    // call.
    std::memcpy(out, &m_Hash, sizeof(m_Hash));
}

// The arrays become views of the buffer and not copies, so the buffer must stay alive and
// unchanged until the sheet is cleared or has copied what it views.
void ShaderPropertySheet::ReadFlatInPlace(const void* buffer, size_t size)
{
    // Clearing first means that a rejected buffer leaves an empty sheet and not the previous
    // contents.
    Clear(false);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    int32_t kindEnds[kShaderPropKindCount + 1];
    if (buffer == nullptr || size < kFlatFixedBytes)
    {
        ErrorString("ShaderPropertySheet: the flat buffer is too small");
        return;
    }
    std::memcpy(kindEnds, in, kFlatHeaderBytes);
    // The kind ranges must start at 0, never shrink, and fit in the buffer.
    bool valid = kindEnds[0] == 0;
    for (int k = 0; k < kShaderPropKindCount && valid; ++k)
        valid = kindEnds[k + 1] >= kindEnds[k];
    const size_t count = valid ? static_cast<size_t>(kindEnds[kShaderPropKindCount]) : 0;
    // count is compared with size first, so an absurd count is turned away before it is
    // multiplied. Two entries need at least 28 + 16 + 4 = 48 bytes.
    if (!valid || count > size || kFlatFixedBytes + 8 * count + Align4(count) > size)
    {
        ErrorString("ShaderPropertySheet: the flat buffer does not describe a sheet");
        return;
    }
    // Every value must lie inside the data block.
    const size_t dataSize = size - kFlatFixedBytes - 8 * count - Align4(count);
    const uint8_t* flatOffsets = in + kFlatHeaderBytes + count * 4;
    for (int k = 0; k < kShaderPropKindCount; ++k)
    {
        for (int32_t i = kindEnds[k]; i < kindEnds[k + 1]; ++i)
        {
            int32_t offset;
            std::memcpy(&offset, flatOffsets + static_cast<size_t>(i) * 4, sizeof(offset));
            // The end of the value counts, not just its start: with 20 bytes of data a vector at
            // offset 8 would end at 24 and is refused.
            if (offset < 0 || static_cast<size_t>(offset) + kValueBytes[k] > dataSize)
            {
                ErrorString("ShaderPropertySheet: the flat buffer does not describe a sheet");
                return;
            }
        }
    }
    // The sheet takes over the header only now that every check has passed; until here it was
    // still empty.
    std::memcpy(m_KindEnds, kindEnds, sizeof(m_KindEnds));
    // The const is dropped only to form the views: writers call MakeOwned first and change a copy.
    uint8_t* at = const_cast<uint8_t*>(in) + kFlatHeaderBytes;
    int32_t* names = reinterpret_cast<int32_t*>(at);
    m_Names.assign_external(names, names + count);
    at += count * 4;
    int32_t* offsets = reinterpret_cast<int32_t*>(at);
    m_Offsets.assign_external(offsets, offsets + count);
    at += count * 4;
    m_Flags.assign_external(at, at + count);
    // Skips the flags together with their padding, as WriteFlat laid them out.
    at += Align4(count);
    m_Data.assign_external(at, at + dataSize);
    // The hash is the last four bytes and is taken as stored, not computed again from the
    // contents.
    std::memcpy(&m_Hash, in + size - sizeof(m_Hash), sizeof(m_Hash));
    // The flat form has no index, so one is built in the sheet's own memory when there are enough
    // entries.
    RebuildIndex();
}
} // namespace Nuvra
