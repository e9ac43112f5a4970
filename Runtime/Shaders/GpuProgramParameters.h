#pragma once
// GpuProgramParameters: what one GPU program reads and where: its named
// values (vectors, floats, matrices) in its own list and in constant
// buffers, its textures and buffers, and the six per-draw built-in
// matrices. PrepareValues packs a draw's values from the property sheets
// into the parameter buffer the device consumes:
//
//   for each value list (the program's own, then each constant buffer's):
//       { i32 position in the list, 16 bytes (vector, float + 3 zero words)
//         or 64 bytes (matrix, array) }*  i32 -1
//   i32 texture count, { i32 unit, i32 sampler, u32 texture id }*
//   { i32 buffer parameter position, u32 buffer }*   i32 -1
//
//   GpuProgramParameters params;
//   params.AddValueParam("_Color", 0, kShaderParamFloat, 4, -1, &used);
//   params.AddTextureParam("_MainTex", 0, 0, kTexDim2D, &used);
//   std::vector<uint8_t> buffer;
//   params.PrepareValues(&material, &global, buffer, 0, nullptr, &missing);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
class GfxDevice;
class ShaderPropertySheet;

// The value types of sub-program records and program introspection.
enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
    kShaderParamHalf = 3,
    kShaderParamShort = 4,
};

// The six per-draw matrices the device writes itself.
constexpr int kBuiltinInstanceMatrixParamCount = 6;

// The sorted set of property ids a pass's programs read.
using UsedPropertyIDs = std::vector<int32_t>;
void AddUsedPropertyID(UsedPropertyIDs& used, int32_t id);

// One refreshable value of a prepared parameter buffer.
struct ShaderPatchRecord
{
    int32_t m_SourceIndex; // -1 when the value was missing
    int32_t m_NameID;
    uint64_t m_Offset; // of the value, plus the caller's base offset
    int32_t m_Word0;   // textures: unit
    int32_t m_Word1;   // textures: sampler
};

struct ShaderPatchRecords
{
    std::vector<ShaderPatchRecord> m_Floats;
    std::vector<ShaderPatchRecord> m_Vectors;
    std::vector<ShaderPatchRecord> m_Matrices;
    std::vector<ShaderPatchRecord> m_Textures;
    std::vector<ShaderPatchRecord> m_Buffers;
    void Clear();
};

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t m_NameID;
        int32_t m_Index; // location or offset
        int32_t m_ArraySize;
        int32_t m_Type;
        uint8_t m_RowCount;
        uint8_t m_ColCount;
        uint8_t m_IsMatrix;
    };
    struct TextureParameter
    {
        int32_t m_NameID;
        int32_t m_Index; // texture unit
        int32_t m_SamplerIndex;
        int32_t m_Dimension;
    };
    struct BufferParameter
    {
        int32_t m_NameID;
        int32_t m_Index;
        int32_t m_Word0;
        int32_t m_Word1;
    };
    struct ConstantBuffer
    {
        int32_t m_NameID;
        std::vector<ValueParameter> m_ValueParams;
        int32_t m_Size; // bytes, a multiple of 16
        int32_t m_BindIndex;
    };
    struct BuiltinMatrixParam
    {
        int32_t m_Location = -1;
        int16_t m_RowCount = 0;
        int16_t m_ColCount = 0;
        uint32_t m_ConstantBuffer = 0; // name id in the low 16 bits, size in the high 16
    };
    enum State : int32_t
    {
        kStateChanged = 1,
        kStateReady = 2,
    };

    void AddValueParam(const char* name, int32_t index, int32_t type, int32_t colCount,
                       int32_t constantBuffer, UsedPropertyIDs* used);
    void AddMatrixParam(const char* name, int32_t index, int32_t type, int32_t rowCount, int32_t colCount,
                        int32_t constantBuffer, UsedPropertyIDs* used);
    void AddTextureParam(const char* name, int32_t unit, int32_t sampler, int32_t dimension,
                         UsedPropertyIDs* used);
    // False (with a warning) when an OpenGL ES device would have to grow its
    // binding-indexed array past the storage-buffer bindings it has.
    bool AddBufferParam(const char* name, int32_t index, UsedPropertyIDs* used, int32_t word0 = -1,
                        int32_t word1 = -1);
    // Appends a constant buffer; its size is rounded up to 16. Answers its index.
    int32_t AddConstantBuffer(int32_t nameID, int32_t size, int32_t bindIndex);

    void MakeReady();
    bool IsReady() const { return m_State == kStateReady; }

    // Packs the values of a draw; patch records and the missing-texture
    // result are optional.
    void PrepareValues(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                       std::vector<uint8_t>& buffer, uint64_t baseOffset, ShaderPatchRecords* patches,
                       bool* missingTexture);
    // The buffer becomes exactly what PrepareValues would append to an empty
    // one (base offset 0, no patches), reusing its storage without clearing
    // it first: applying a pass packs into the same buffer every time.
    void RepackValues(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                      std::vector<uint8_t>& buffer);
    // As PrepareValues, writing only what sheet holds.
    void PrepareValuesFromSheet(const ShaderPropertySheet& sheet, std::vector<uint8_t>& buffer);

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinMatrixParam& GetBuiltinMatrixParam(int index) const { return m_BuiltinMatrices[index]; }
    const std::vector<uint64_t>& GetLookupKeys() const { return m_LookupKeys; }
    // Replaces every list with another record's (a device's introspection).
    void CopyFrom(const GpuProgramParameters& other);
    // The byte size of a packed value buffer (what the device client copies
    // into its stream).
    size_t GetPackedByteSize() const { return m_PackedSize != 0 ? m_PackedSize : ComputePackedSize(); }

private:
    std::vector<ValueParameter>* ListFor(int32_t constantBuffer);
    // What PrepareValues writes; kept until a parameter is added.
    size_t GetPackedSize();
    size_t ComputePackedSize() const;
    // Writes GetPackedSize() bytes at begin + start (offsets count from begin).
    void WritePacked(const ShaderPropertySheet* material, const ShaderPropertySheet* global, uint8_t* begin,
                     size_t start, uint64_t baseOffset, ShaderPatchRecords* patches, bool* missingTexture) const;
    void Append(const ValueParameter& parameter, int32_t constantBuffer, UsedPropertyIDs* used);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinMatrixParam m_BuiltinMatrices[kBuiltinInstanceMatrixParamCount];
    std::vector<uint64_t> m_LookupKeys;
    // GetPackedSize's answer; 0 until asked (a packed buffer is never empty).
    size_t m_PackedSize = 0;
    int32_t m_State = kStateChanged;
};

// The key of a value parameter: name id in bits 0-31, list number (0xFFFF
// for the program's own list, else the constant-buffer index) in 32-47,
// position in the list in 48-63.
constexpr uint32_t kOwnValueList = 0xFFFF;
constexpr uint64_t MakeParameterKey(int32_t nameID, uint32_t list, uint32_t position)
{
    return uint64_t{static_cast<uint32_t>(nameID)} | (uint64_t{list & 0xFFFF} << 32) |
           (uint64_t{position & 0xFFFF} << 48);
}

// Hands the texture block of a parameter buffer to the device; answers the
// position after it.
const uint8_t* ApplyTextureBindings(const uint8_t* bindings, GfxDevice& device, ShaderStage stage);

// True when the name ends in "[0]" (length at least 4) or arraySize is
// above 1; isArray (when given) gets the first test.
bool IsArrayUniformName(const char* name, size_t length, int32_t arraySize, bool* isArray);
} // namespace Nuvra
