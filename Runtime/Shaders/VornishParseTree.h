#pragma once
// The parse tree of a Vornish shader text: declared properties, subshaders
// with their passes (render state as the parser state at the end of each
// pass, tags, LOD, program lists of sub-program records), fallback and
// dependencies. Building runtime shaders from it is the shader runtime's
// work; this is only what the text says.

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Vornish
{
// A render-state value: a literal, or a float property looked up per draw.
struct ShaderFloatValue
{
    float m_Value = 0.0f;
    int32_t m_PropertyID = -1; // -1: the literal applies

    static ShaderFloatValue Literal(float value) { return ShaderFloatValue{value, -1}; }
    bool operator==(const ShaderFloatValue&) const = default;
};

// A colour: four values, or a colour property as a whole.
struct ShaderVectorValue
{
    ShaderFloatValue m_Components[4];
    int32_t m_PropertyID = -1;
};

struct StencilOperationSet
{
    ShaderFloatValue m_Compare = ShaderFloatValue::Literal(8); // always
    ShaderFloatValue m_Pass;                                   // keep
    ShaderFloatValue m_Fail;
    ShaderFloatValue m_ZFail;
};

struct ChannelBinding
{
    int32_t m_Source;
    int32_t m_Target;
};

// The values a block inherits from the blocks around it.
struct ParserState
{
    ParserState();

    std::string m_Name;
    ShaderFloatValue m_DepthTest = ShaderFloatValue::Literal(4); // less or equal
    ShaderFloatValue m_DepthWrite = ShaderFloatValue::Literal(1);
    int32_t m_AlphaTestFunction = 0;
    ShaderFloatValue m_AlphaTestValue;
    ShaderFloatValue m_Cull = ShaderFloatValue::Literal(2); // back faces
    ShaderFloatValue m_OffsetFactor;
    ShaderFloatValue m_OffsetUnits;
    bool m_Lighting = false;
    ShaderFloatValue m_AlphaToMask;
    ShaderFloatValue m_SrcBlend = ShaderFloatValue::Literal(1);
    ShaderFloatValue m_DstBlend = ShaderFloatValue::Literal(0);
    ShaderFloatValue m_SrcBlendAlpha = ShaderFloatValue::Literal(1);
    ShaderFloatValue m_DstBlendAlpha = ShaderFloatValue::Literal(0);
    ShaderFloatValue m_BlendOp;
    ShaderFloatValue m_BlendOpAlpha;
    ShaderFloatValue m_ColorMask = ShaderFloatValue::Literal(15);

    // Fixed-function values: parsed, never used when drawing.
    ShaderVectorValue m_Color;
    ShaderVectorValue m_Ambient;
    ShaderVectorValue m_Diffuse;
    ShaderVectorValue m_Specular;
    ShaderVectorValue m_Emission;
    ShaderFloatValue m_Shininess;
    bool m_SeparateSpecular = false;
    int32_t m_ColorMaterial = 0;
    int32_t m_FogMode = 255; // follow the global fog
    ShaderVectorValue m_FogColor;
    ShaderFloatValue m_FogDensity;
    ShaderFloatValue m_FogStart;
    ShaderFloatValue m_FogEnd;

    ShaderFloatValue m_StencilRef;
    ShaderFloatValue m_StencilReadMask = ShaderFloatValue::Literal(255);
    ShaderFloatValue m_StencilWriteMask = ShaderFloatValue::Literal(255);
    StencilOperationSet m_Stencil;
    StencilOperationSet m_StencilFront;
    StencilOperationSet m_StencilBack;

    std::vector<ChannelBinding> m_ChannelBindings;
    int32_t m_GpuProgramID = -1;
    ShaderTagMap m_Tags;
    int32_t m_LOD = 0;
};

// One program variant as the text or a binary record describes it.
struct ParserSubProgram
{
    static constexpr int kChannelTargetCount = 28;

    struct VectorParam
    {
        std::string m_Name;
        int32_t m_Type;
        int32_t m_Index;
        int32_t m_Dimension;
    };
    struct MatrixParam
    {
        std::string m_Name;
        int32_t m_Type;
        int32_t m_Index;
        int32_t m_Rows;
    };
    struct TextureParam
    {
        std::string m_Name;
        int32_t m_Index;
        int32_t m_Sampler;
        int32_t m_Dimension;
    };
    struct BufferParam
    {
        std::string m_Name;
        int32_t m_Index;
    };
    struct ConstantBuffer
    {
        std::string m_Name;
        int32_t m_Size;
        std::vector<VectorParam> m_Vectors;
        std::vector<MatrixParam> m_Matrices;
    };
    struct ConstantBufferBinding
    {
        std::string m_Name;
        int32_t m_BindIndex;
    };

    ParserSubProgram();

    // Vector and matrix parameters go to the last constant buffer once one exists.
    void AddVector(std::string name, int32_t type, int32_t index, int32_t dimension);
    void AddMatrix(std::string name, int32_t type, int32_t index, int32_t rows);
    // Feeds a vertex channel (source, -1 none) into an input (target 0-27);
    // false, with nothing recorded, for either outside its range.
    bool BindChannel(int32_t source, int32_t target);

    int32_t m_StageType = 0;
    std::vector<uint8_t> m_Code;
    int32_t m_ProgramIndex = -1;
    int32_t m_ChannelSources[kChannelTargetCount];
    uint32_t m_TargetsMask = 0;
    uint32_t m_SourcesMask = 0;
    ShaderKeywordSet m_Keywords;
    std::vector<VectorParam> m_Vectors;
    std::vector<MatrixParam> m_Matrices;
    std::vector<TextureParam> m_Textures;
    std::vector<BufferParam> m_Buffers;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    std::vector<ConstantBufferBinding> m_ConstantBufferBindings;
};

// Program slots of a pass: index 0 is never filled.
enum ProgramSlot
{
    kProgramSlotNone = 0,
    kProgramSlotVertex = 1,
    kProgramSlotFragment = 2,
    kProgramSlotGeometry = 3,
    kProgramSlotHull = 4,
    kProgramSlotDomain = 5,
    kProgramSlotCount = 6,
};
using ParserProgramList = std::vector<ParserSubProgram>;

struct ParserTextureStage
{
    std::string m_Name;
    std::string m_Matrix;
};

struct ParserBasePass
{
    enum Kind : int32_t
    {
        kPass = 0,
        kUsePass = 1,
        kGrabPass = 2,
    };
    explicit ParserBasePass(Kind kind) : m_Kind(kind) {}
    virtual ~ParserBasePass() = default;
    Kind m_Kind;
};

struct ParserPass final : ParserBasePass
{
    ParserPass() : ParserBasePass(kPass) {}
    std::string m_Name;
    ParserState m_State;
    ShaderTagMap m_Tags;
    int32_t m_LOD = 0;
    std::vector<ParserTextureStage> m_Stages;
    ParserProgramList m_Programs[kProgramSlotCount];
};

struct ParserUsePass final : ParserBasePass
{
    ParserUsePass() : ParserBasePass(kUsePass) {}
    std::string m_Name;
};

struct ParserGrabPass final : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kGrabPass) {}
    std::string m_Name;
    std::string m_TextureName;
    ShaderTagMap m_Tags;
};

enum ParserPropertyType : int32_t
{
    kPropertyColor = 0,
    kPropertyVector = 1,
    kPropertyFloat = 2,
    kPropertyRange = 3,
    kPropertyTexture = 4,
};

// Attribute flags of a declared property.
enum ParserPropertyFlags : uint32_t
{
    kPropertyHideInInspector = 1,
    kPropertyPerRendererData = 2,
    kPropertyNoScaleOffset = 4,
    kPropertyNormal = 8,
    kPropertyHDR = 16,
    kPropertyGamma = 32,
};

struct ParserProperty
{
    std::string m_Name;
    std::string m_Description;
    std::vector<std::string> m_Attributes; // the ones that set no flag
    int32_t m_Type = kPropertyFloat;
    uint32_t m_Flags = 0;
    float m_DefaultValue[4] = {0, 0, 0, 0}; // Range: value, minimum, maximum
    std::string m_DefaultTexture;
    int32_t m_TextureDimension = 5;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> m_Passes;
    ShaderTagMap m_Tags;
    int32_t m_LOD = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> m_Properties;
    std::vector<ParserSubShader> m_SubShaders;
    std::string m_Name;
    std::string m_CustomEditor;
    std::string m_Fallback;
    bool m_FallbackOff = false;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
};

// A number of the text as an int: saturated at the int range, NaN as 0.
int32_t SaturateToInt(double value);
} // namespace Nuvra::Vornish
