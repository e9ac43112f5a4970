/*
 * Resolves a property id to a value and reports its source with it. Float, vector and matrix ids
 * with a built-in tag index the device's arrays and go no further, while plain ids are searched in
 * the local sheet and then the global one. Textures are looser: a built-in id that yields nothing
 * usable still tries the sheets, and a sheet entry can fall back on the built-in texture its
 * default names. When everything fails the caller still gets a usable default, such as the
 * identity matrix or a default texture for the requested dimension.
 */
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTextureQueries.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Without a device every built-in value reads as its start value.
const BuiltinShaderParamValues& GetBuiltins()
{
    if (HasGfxDevice())
        return GetGfxDevice().GetBuiltinParamValues();
    // The lambda runs once, at the first call without a device, and the static storage lets the
    // function return a reference here as it does for the device's values.
    static const BuiltinShaderParamValues s_Defaults = [] {
        BuiltinShaderParamValues values;
        values.Reset();
        return values;
    }();
    return s_Defaults;
}

// Strips the two tag bits: 0x80000005 gives 5. The work is done unsigned because a tag can occupy
// the sign bit. The result has at most 30 bits and cannot be negative, so callers check only the
// upper bound.
int BuiltinIndex(int32_t id)
{
    return static_cast<int>(static_cast<uint32_t>(id) & kShaderPropertyIndexMask);
}

Matrix4x4f DefaultMatrix()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

// The first sheet holding the id in a kind: entry index and the sheet.
const ShaderPropertySheet* FindInSheets(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                        ShaderPropertyKind kind, int32_t id, int32_t& entry, uint32_t& code)
{
    // The local sheet is asked first, so a value there hides a global one of the same id and kind.
    // entry is assigned inside the condition and is -1 after a miss; callers may use entry and
    // code only when a sheet is returned.
    if (local != nullptr && (entry = local->FindEntry(kind, id)) >= 0)
    {
        code = kPropertySourceLocal;
        return local;
    }
    if (global != nullptr && (entry = global->FindEntry(kind, id)) >= 0)
    {
        code = kPropertySourceGlobal;
        return global;
    }
    return nullptr;
}

// Id 0 stands for no texture. Otherwise the dimensions must be equal unless the caller accepts
// any, so a cube texture is not handed to a request for a 2D one.
bool AcceptsTexture(TextureID texture, int32_t entryDimension, int32_t requestedDimension)
{
    return texture != 0 && (requestedDimension == kTexDimAny || requestedDimension == entryDimension);
}

bool TryBuiltinTexture(int32_t id, int32_t dimension, ShaderTextureValue& value, PropertySource& source)
{
    const int index = BuiltinIndex(id);
    // Vector and matrix ids are built-in too and have the same index range, so the tag must be
    // checked: without it the vector id 0x40000003 would read texture 3.
    if ((static_cast<uint32_t>(id) & kShaderPropertyTagMask) != kShaderPropertyTextureTag ||
        index >= kBuiltinTextureCount)
        return false;
    const BuiltinTextureRecord& record = GetBuiltins().m_Textures[index];
    if (!AcceptsTexture(record.m_TextureID, record.m_Dimension, dimension))
        return false;
    value.m_TextureID = record.m_TextureID;
    value.m_Dimension = record.m_Dimension;
    source = MakePropertySource(kPropertySourceBuiltin, index);
    return true;
}

// Leaves value and source untouched when it returns false, so the caller can go straight on to the
// next sheet. When the entry's own texture is absent or of another dimension and the default is
// taken, the source reports the built-in index and not this sheet's entry.
bool TrySheetTexture(const ShaderPropertySheet* sheet, uint32_t code, int32_t id, int32_t dimension,
                     ShaderTextureValue& value, PropertySource& source)
{
    if (sheet == nullptr)
        return false;
    const int32_t entry = sheet->FindEntry(kShaderPropTexture, id);
    if (entry < 0)
        return false;
    const ShaderPropertySheet::TextureEntry& texture = sheet->GetTextureEntryAt(entry);
    if (AcceptsTexture(texture.m_Texture.m_TextureID, texture.m_Texture.m_Dimension, dimension))
    {
        value.m_TextureID = texture.m_Texture.m_TextureID;
        value.m_Dimension = texture.m_Texture.m_Dimension;
        source = MakePropertySource(code, entry);
        return true;
    }
    // The shader's default texture, when it names a built-in one.
    return IsBuiltinShaderProperty(texture.m_DefaultTextureNameID) &&
           TryBuiltinTexture(texture.m_DefaultTextureNameID, dimension, value, source);
}
} // namespace

float GetShaderFloat(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                     PropertySource& source)
{
    if (id == kShaderPropertyNone)
    {
        source = MakePropertySource(kPropertySourceNoProperty, -1);
        return 0.0f;
    }
    if (IsBuiltinShaderProperty(id))
    {
        const int index = BuiltinIndex(id);
        source = MakePropertySource(kPropertySourceBuiltin, index);
        // A single float is read as the x of a built-in vector. An index past the array gives 0
        // while the source still says built-in.
        return index < kBuiltinVectorCount ? GetBuiltins().m_Vectors[index].x : 0.0f;
    }
    int32_t entry = -1;
    uint32_t code = 0;
    if (const ShaderPropertySheet* sheet = FindInSheets(local, global, kShaderPropFloat, id, entry, code))
    {
        source = MakePropertySource(code, entry);
        float value;
        // Copies the stored bytes as they are. For a gamma-flagged float in linear colour space
        // this is the converted value, which shaders need, whereas the sheet's GetFloatAt converts
        // it back.
        std::memcpy(&value, sheet->GetValueAt(sheet->GetOffsetAt(entry)), sizeof(value));
        return value;
    }
    source = kPropertySourceMissing;
    return 0.0f;
}

Vector4f GetShaderVector(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                         PropertySource& source)
{
    if (id == kShaderPropertyNone)
    {
        source = MakePropertySource(kPropertySourceNoProperty, -1);
        return Vector4f();
    }
    if (IsBuiltinShaderProperty(id))
    {
        const int index = BuiltinIndex(id);
        source = MakePropertySource(kPropertySourceBuiltin, index);
        return index < kBuiltinVectorCount ? GetBuiltins().m_Vectors[index] : Vector4f();
    }
    int32_t entry = -1;
    uint32_t code = 0;
    // Each kind is searched on its own, so an id set only as a float is missing here.
    if (const ShaderPropertySheet* sheet = FindInSheets(local, global, kShaderPropVector, id, entry, code))
    {
        source = MakePropertySource(code, entry);
        return sheet->GetVectorAtOffset(sheet->GetOffsetAt(entry));
    }
    source = kPropertySourceMissing;
    return Vector4f();
}

Matrix4x4f GetShaderMatrix(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                           PropertySource& source)
{
    if (id == kShaderPropertyNone)
    {
        source = MakePropertySource(kPropertySourceNoProperty, -1);
        return DefaultMatrix();
    }
    if (IsBuiltinShaderProperty(id))
    {
        const int index = BuiltinIndex(id);
        source = MakePropertySource(kPropertySourceBuiltin, index);
        return index < kBuiltinMatrixCount ? GetBuiltins().m_Matrices[index] : DefaultMatrix();
    }
    int32_t entry = -1;
    uint32_t code = 0;
    if (const ShaderPropertySheet* sheet = FindInSheets(local, global, kShaderPropMatrix, id, entry, code))
    {
        source = MakePropertySource(code, entry);
        Matrix4x4f value;
        // Copies the whole element array, the same bytes that the sheet's SetMatrix stores.
        std::memcpy(value.m_Data, sheet->GetValueAt(sheet->GetOffsetAt(entry)), sizeof(value.m_Data));
        return value;
    }
    source = kPropertySourceMissing;
    return DefaultMatrix();
}

ShaderTextureValue GetShaderTexture(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                                    int32_t dimension, PropertySource& source)
{
    ShaderTextureValue value;
    if (id != kShaderPropertyNone)
    {
        // A failed built-in lookup is not final, since the id may still have an entry in one of
        // the sheets.
        if (IsBuiltinShaderProperty(id) && TryBuiltinTexture(id, dimension, value, source))
            return value;
        if (TrySheetTexture(local, kPropertySourceLocal, id, dimension, value, source) ||
            TrySheetTexture(global, kPropertySourceGlobal, id, dimension, value, source))
            return value;
    }
    // Also reached for the id -1: unlike the other lookups, this one does not report the
    // no-property code.
    source = kPropertySourceMissing;
    // The substitute is chosen by the requested dimension, so the sampler gets a texture of the
    // type it was declared with.
    value.m_TextureID = GetTextureQueries().GetDefaultTextureID(static_cast<TextureDimension>(dimension));
    value.m_Dimension = dimension;
    return value;
}

uint32_t GetShaderBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                         PropertySource& source)
{
    if (id == kShaderPropertyNone)
    {
        source = MakePropertySource(kPropertySourceNoProperty, -1);
        return 0;
    }
    // A buffer entry counts only when it holds a buffer.
    const ShaderPropertySheet* sheets[2] = {local, global};
    // The loop counter doubles as the source code: 0 is local and 1 is global, so the order of the
    // array above must match PropertySourceCode.
    for (uint32_t code = 0; code < 2; ++code)
    {
        const ShaderPropertySheet* sheet = sheets[code];
        if (sheet == nullptr)
            continue;
        const int32_t entry = sheet->FindEntry(kShaderPropBuffer, id);
        if (entry < 0)
            continue;
        uint32_t buffer;
        std::memcpy(&buffer, sheet->GetValueAt(sheet->GetOffsetAt(entry)), sizeof(buffer));
        // A zero lets the search go on: with 0 in the local sheet and 7 in the global one, the
        // result is 7 with a global source.
        if (buffer != 0)
        {
            source = MakePropertySource(code, entry);
            return buffer;
        }
    }
    source = kPropertySourceMissing;
    return 0;
}
} // namespace Nuvra
