#pragma once
// ShaderPropertySheet: the compact, upload-ready set of shader property
// values the renderer hands to the device (a material's live values, a
// shader's defaults, the global values, per-object blocks). Properties are
// addressed by interned ids in five kinds; all values sit in one byte
// buffer, found through per-entry offsets. Colours flagged as gamma values
// are stored linearised in linear colour space and read back as gamma.
// Each texture has three derived vectors: "_ST" (scale, offset),
// "_TexelSize" and "_HDR".
//
//   ShaderPropertySheet* sheet = NUVRA_NEW(ShaderPropertySheet, kMemMaterial)(kMemMaterial);
//   sheet->SetVector(colorID, Vector4f(1, 0, 0, 1), ShaderPropertySheet::kGammaValue);
//   int offset = sheet->FindVector(colorID);
//   sheet->Release(kMemMaterial);
//
// A sheet can be written to a flat byte form and viewed in place from it
// (the threaded device sends sheets that way).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderTextureProperty.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvra
{
class Texture;

enum ShaderPropertyKind : int32_t
{
    kShaderPropFloat = 0,
    kShaderPropVector = 1,
    kShaderPropMatrix = 2,
    kShaderPropTexture = 3,
    kShaderPropBuffer = 4,
    kShaderPropKindCount = 5,
};

// What a shader declares for a texture property (when the sheet is the
// shader's defaults).
struct ShaderTexturePropertyDeclaration
{
    int32_t m_DeclaredDimension = kTexDimAny;
    int32_t m_DefaultTextureNameID = -1;
};

float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

class ShaderPropertySheet : public ThreadSharedObject
{
public:
    enum EntryFlags : uint8_t
    {
        kGammaValue = 1u << 0,
        kDerivedTextureValue = 1u << 1,
    };

    // The 28-byte value of a texture entry.
    struct TextureEntry
    {
        ShaderTextureProperty m_Texture;
        int32_t m_DefaultTextureNameID = -1;
        int32_t m_ScaleOffsetOffset = -1;
        int32_t m_TexelSizeOffset = -1;
        int32_t m_HDROffset = -1;
    };
    static_assert(sizeof(TextureEntry) == 28);

    // How a texture's id and size are taken: as the device holds it, or as
    // the texture's data is.
    enum TextureSizeMode
    {
        kDeviceSize,
        kDataSize,
    };

    // Sheets of this many entries or more keep a lookup index; smaller ones
    // are scanned.
    static constexpr int32_t kIndexedEntryCount = 16;

    explicit ShaderPropertySheet(MemLabel label);
    ShaderPropertySheet(const ShaderPropertySheet& other, MemLabel label);
    ~ShaderPropertySheet() override = default;

    void CopyFrom(const ShaderPropertySheet& other);
    void Clear(bool keepMemory);
    void Reserve(size_t entryCount);
    bool HasProperty(int32_t id) const;

    // Byte offsets of values in the data, -1 when not found.
    int32_t Find(ShaderPropertyKind kind, int32_t id) const
    {
        if (m_Index.empty())
        {
            const int32_t entry = ScanEntry(kind, id);
            return entry >= 0 ? m_Offsets[static_cast<size_t>(entry)] : -1;
        }
        const IndexRecord* record = Probe(kind, id);
        return record != nullptr ? record->m_Offset : -1;
    }
    int32_t FindFloat(int32_t id) const { return Find(kShaderPropFloat, id); }
    int32_t FindVector(int32_t id) const { return Find(kShaderPropVector, id); }
    int32_t FindMatrix(int32_t id) const { return Find(kShaderPropMatrix, id); }
    int32_t FindTexture(int32_t id) const { return Find(kShaderPropTexture, id); }
    int32_t FindBuffer(int32_t id) const { return Find(kShaderPropBuffer, id); }
    // Entry indices, -1 when not found.
    int32_t FindEntry(ShaderPropertyKind kind, int32_t id) const
    {
        if (m_Index.empty())
            return ScanEntry(kind, id);
        const IndexRecord* record = Probe(kind, id);
        return record != nullptr ? static_cast<int32_t>((record->m_KindEntry & kIndexEntryMask) - 1) : -1;
    }

    void SetFloat(int32_t id, uint8_t gammaFlag, float value);
    void SetVector(int32_t id, const Vector4f& value, uint8_t gammaFlag);
    void SetVectorComponent(int32_t id, int component, const Vector4f& defaultValue, uint8_t gammaFlag, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& value);
    int32_t SetBuffer(int32_t id, uint32_t bufferID);
    void SetTexture(int32_t id, const Texture* texture);
    void SetTextureWithScaleOffset(int32_t id, const Texture* texture, const Vector2f& scale, const Vector2f& offset);
    void SetTextureWithScaleOffsetDataSize(int32_t id, const Texture* texture, const Vector2f& scale,
                                           const Vector2f& offset);
    void SetTextureScaleOffset(int32_t id, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleOffsetComponent(int32_t id, int component, float value);
    void SetTextureIdAndSize(int32_t id, TextureID texture, int32_t width, int32_t height, float texelWidth,
                             float texelHeight);
    void SetTextureIdAndDimension(int32_t id, TextureID texture, int32_t dimension);
    void SetTextureEntry(int32_t id, const TextureEntry& entry);
    // Adds a texture entry with its three derived vectors (added first).
    void AddTextureProperty(int32_t id, const ShaderTexturePropertyDeclaration* declaration);
    // Brings an entry's id, dimension, "_TexelSize" and "_HDR" up to date
    // with a texture (or none); "_ST" is left alone.
    void UpdateTextureEntry(int32_t entryIndex, int32_t id, const Texture* texture, TextureSizeMode mode);

    // Values as the shader author sees them (gamma values in gamma space).
    float GetFloatAt(int32_t entryIndex) const;
    Vector4f GetVectorAt(int32_t entryIndex) const;
    // The stored vector at a byte offset; (1, 1, 0, 0) for a negative offset.
    Vector4f GetVectorAtOffset(int32_t offset) const
    {
        Vector4f value(1.0f, 1.0f, 0.0f, 0.0f);
        if (offset >= 0)
            std::memcpy(&value, m_Data.data() + offset, sizeof(Vector4f));
        return value;
    }
    const void* GetValueAt(int32_t offset) const { return m_Data.data() + offset; }
    const TextureEntry& GetTextureEntryAt(int32_t entryIndex) const;

    void ComputeHash();
    uint32_t GetHash() const { return m_Hash; }

    size_t GetFlatSize() const;
    void WriteFlat(void* buffer) const;
    // Views a flat buffer in place; the buffer must outlive the view.
    void ReadFlatInPlace(const void* buffer, size_t size);

    const int32_t* GetKindEnds() const { return m_KindEnds; }
    int32_t GetEntryCount() const { return m_KindEnds[kShaderPropKindCount]; }
    int32_t GetKindBegin(ShaderPropertyKind kind) const { return m_KindEnds[kind]; }
    int32_t GetKindEnd(ShaderPropertyKind kind) const { return m_KindEnds[kind + 1]; }
    int32_t GetNameAt(int32_t entryIndex) const { return m_Names[static_cast<size_t>(entryIndex)]; }
    int32_t GetOffsetAt(int32_t entryIndex) const { return m_Offsets[static_cast<size_t>(entryIndex)]; }
    uint8_t GetFlagsAt(int32_t entryIndex) const { return m_Flags[static_cast<size_t>(entryIndex)]; }
    size_t GetDataSize() const { return m_Data.size(); }

    // Adds an entry at the end of its kind's range with zeroed value bytes;
    // answers the value's byte offset.
    int32_t AddProperty(int32_t id, ShaderPropertyKind kind, uint32_t valueBytes, uint8_t flags);

private:
    int32_t ScanEntry(ShaderPropertyKind kind, int32_t id) const;
    // The lookup index: an open-addressed table keyed by kind and id, kept
    // for sheets of kIndexedEntryCount entries or more. A record holds the
    // id, (kind << 24) | (entry index + 1) (0: an empty slot) and the value's
    // offset. Only writers change it, so readers on other threads only read.
    static constexpr uint32_t kIndexKindShift = 24;
    static constexpr uint32_t kIndexEntryMask = (1u << kIndexKindShift) - 1;
    struct IndexRecord
    {
        int32_t m_ID;
        uint32_t m_KindEntry;
        int32_t m_Offset;
        uint32_t m_Unused;
    };
    const IndexRecord* Probe(ShaderPropertyKind kind, int32_t id) const
    {
        const uint32_t mask = static_cast<uint32_t>(m_Index.size()) - 1;
        const uint32_t tag = static_cast<uint32_t>(kind) << kIndexKindShift;
        for (uint32_t slot = IndexSlot(kind, id);; slot = (slot + 1) & mask)
        {
            const IndexRecord& record = m_Index[slot];
            if (record.m_KindEntry == 0)
                return nullptr;
            if (record.m_ID == id && (record.m_KindEntry & ~kIndexEntryMask) == tag)
                return &record;
        }
    }
    uint32_t IndexSlot(ShaderPropertyKind kind, int32_t id) const
    {
        const uint32_t key = static_cast<uint32_t>(id) ^ (static_cast<uint32_t>(kind) * 0x9E3779B9u);
        return (key * 0x85EBCA6Bu ^ (key >> 15)) & (static_cast<uint32_t>(m_Index.size()) - 1);
    }
    void RebuildIndex();
    void IndexInsertedEntry(int32_t entryIndex, ShaderPropertyKind kind);
    void IndexPut(int32_t entryIndex, ShaderPropertyKind kind);
    int32_t FindOrAddDerivedVector(int32_t textureID, const char* suffix);
    int32_t GetOrAddTextureEntry(int32_t id);
    void WriteScaleOffset(int32_t entryIndex, float scaleX, float scaleY, float offsetX, float offsetY);
    void WriteVector(int32_t offset, const Vector4f& value);
    Vector4f ReadVector(int32_t offset) const;
    TextureEntry& TextureEntryAt(int32_t entryIndex);
    void SetTextureWithMode(int32_t id, const Texture* texture, TextureSizeMode mode);

    int32_t m_KindEnds[kShaderPropKindCount + 1] = {};
    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_Offsets;
    dynamic_array<uint8_t> m_Flags;
    dynamic_array<uint8_t> m_Data;
    uint32_t m_Hash = 0;
    dynamic_array<IndexRecord> m_Index;
};
} // namespace Nuvra
