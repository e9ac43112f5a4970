#pragma once
// GLTranslationGLES: turns the engine's rendering enumerations (texture and
// render-texture formats, compare functions, blend factors, topologies ...)
// into OpenGL ES values. The constant tables are shared by every device; the
// rows that depend on the API level and capabilities are filled by Init.
// 0xBEEFBEEF stands wherever GL has no equivalent. Lookups are plain array
// reads; in assertion builds an index out of range stops with the table's
// name instead of reaching GL as a wrong enum.
//
//   translation.Init(GetGraphicsCaps(), GetGraphicsCapsGLES(), level);
//   GLenum target = translation.GetTextureTarget(kTexDim2D);
//   const GLESFormatDesc& row = translation.GetTextureFormatDesc(format, sRGB);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstdint>

namespace Nuvra
{
struct GraphicsCapsGLES;

constexpr uint32_t kGLESNoEquivalent = 0xBEEFBEEFu;

// One row of the format table: six 32-bit fields.
struct GLESFormatDesc
{
    uint32_t internalFormat;
    uint32_t externalFormat;
    uint32_t type;
    uint32_t flags;
    uint32_t layout; // index into the swizzle table
    uint32_t size;   // bytes per pixel, or per block for compressed rows
};

enum GLESFormatFlags : uint32_t
{
    kGLESFormatCompressed = 1u << 0,
    kGLESFormatETC = 1u << 1,
    kGLESFormatImmutable = 1u << 2,
    kGLESFormatDepth = 1u << 3,
    kGLESFormatStencil = 1u << 4,
    kGLESFormatFloat32 = 1u << 5,
    kGLESFormatFloat16 = 1u << 6,
    kGLESFormatInteger = 1u << 7,
};

constexpr int kGLESFormatRowCount = 73;
constexpr int kGLESDepthFormatCount = 3;
constexpr int kGLESVertexFormatCount = 5;
constexpr int kGLESBufferTargetCount = 14;
constexpr int kGLESLabelTypeCount = 11;

// Buffer targets in table order.
enum GLESBufferTarget : int32_t
{
    kGLESElementArrayBuffer = 0,
    kGLESArrayBuffer,
    kGLESCopyWriteBuffer,
    kGLESCopyReadBuffer,
    kGLESPixelPackBuffer,
    kGLESPixelUnpackBuffer,
    kGLESDispatchIndirectBuffer,
    kGLESDrawIndirectBuffer,
    kGLESParameterBuffer,
    kGLESQueryBuffer,
    kGLESUniformBuffer,
    kGLESTransformFeedbackBuffer,
    kGLESShaderStorageBuffer,
    kGLESAtomicCounterBuffer,
};

enum GLESObjectLabelType : int32_t
{
    kGLESLabelBuffer = 0,
    kGLESLabelShader,
    kGLESLabelProgram,
    kGLESLabelVertexArray,
    kGLESLabelQuery,
    kGLESLabelProgramPipeline,
    kGLESLabelTransformFeedback,
    kGLESLabelSampler,
    kGLESLabelTexture,
    kGLESLabelRenderbuffer,
    kGLESLabelFramebuffer,
};

// Program stages in the layer's order.
enum GLESShaderStage : int32_t
{
    kGLESVertexShader = 0,
    kGLESTessControlShader,
    kGLESTessEvaluationShader,
    kGLESGeometryShader,
    kGLESFragmentShader,
    kGLESComputeShader,
    kGLESShaderStageCount,
};

// Capabilities the state cache enables and disables.
enum GLESCapability : int32_t
{
    kGLESBlend = 0,
    kGLESColorLogicOp,
    kGLESCullFace,
    kGLESDebugOutput,
    kGLESDebugOutputSynchronous,
    kGLESDepthClamp,
    kGLESDepthTest,
    kGLESDither,
    kGLESFramebufferSRGB,
    kGLESLineSmooth,
    kGLESMultisample,
    kGLESPolygonOffsetFill,
    kGLESPolygonOffsetLine,
    kGLESPolygonOffsetPoint,
    kGLESPolygonSmooth,
    kGLESPrimitiveRestart,
    kGLESPrimitiveRestartFixedIndex,
    kGLESRasterizerDiscard,
    kGLESSampleAlphaToCoverage,
    kGLESSampleAlphaToOne,
    kGLESSampleCoverage,
    kGLESSampleShading,
    kGLESSampleMask,
    kGLESScissorTest,
    kGLESStencilTest,
    kGLESTextureCubeMapSeamless,
    kGLESProgramPointSize,
    kGLESCapabilityCount,
};

// Texture filters and wrap modes as the engine numbers them.
enum GLESFilterMode : int32_t
{
    kGLESFilterPoint = 0,
    kGLESFilterBilinear = 1,
    kGLESFilterTrilinear = 2,
};

// The GL record of a blend descriptor (one render target).
struct GLESBlendDesc
{
    uint32_t writeMask;
    uint8_t srcColor, dstColor, srcAlpha, dstAlpha;
    uint8_t colorOp, alphaOp;
    uint8_t padding[2];
};
struct GLESBlendRecord
{
    GLESBlendDesc desc;
    uint16_t srcColor, dstColor, srcAlpha, dstAlpha;
    uint16_t colorEquation, alphaEquation;
    uint8_t mode; // bit 0: min or max; bit 1: an advanced equation
};

// The device's stencil-state record (twelve bytes) and its GL form.
struct GLESStencilDesc
{
    uint8_t enabled, readMask, writeMask;
    uint8_t frontFunc, frontPass, frontFail, frontDepthFail;
    uint8_t backFunc, backPass, backFail, backDepthFail;
    uint8_t padding;
};
struct GLESStencilRecord
{
    GLESStencilDesc desc;
    uint16_t frontFunc, frontPass, frontFail, frontDepthFail;
    uint16_t backFunc, backPass, backFail, backDepthFail;
};

class GLTranslationGLES
{
public:
    // Fills the rows that depend on the level and the capabilities.
    void Init(const GraphicsCaps& caps, const GraphicsCapsGLES& capsGLES, int32_t apiLevel);

    // Per-device tables.
    uint32_t GetTextureTarget(int32_t dimension) const;
    uint32_t GetFramebufferTarget(int32_t index) const;
    const GLESFormatDesc& GetFormatDesc(int32_t row) const;
    int32_t GetTextureFormatRow(int32_t textureFormat, bool sRGB) const;
    const GLESFormatDesc& GetTextureFormatDesc(int32_t textureFormat, bool sRGB) const;
    // -1 for render-texture format 21, which has no row.
    int32_t GetRenderTextureFormatRow(int32_t renderTextureFormat, bool sRGB) const;
    const GLESFormatDesc* GetRenderTextureFormatDesc(int32_t renderTextureFormat, bool sRGB) const;
    int32_t GetDepthFormatRow(int32_t depthFormat) const;
    uint32_t GetVertexFormat(int32_t vertexFormat) const;
    uint32_t GetBufferTarget(int32_t target) const;
    uint32_t GetLabelType(int32_t labelType) const;

    // Shared constant tables.
    static uint32_t GetCompareFunction(int32_t function);
    static uint32_t GetStencilOperation(int32_t operation);
    static uint32_t GetBlendFactor(int32_t factor);
    static uint32_t GetBlendEquation(int32_t operation);
    static uint32_t GetShaderStage(int32_t stage);
    // The stage of a GL shader type; 0xBEEFBEEF for any other value.
    static uint32_t GetShaderStageFromGL(uint32_t glStage);
    static const char* GetShaderStageName(int32_t stage);
    static uint32_t GetTopology(int32_t topology);
    static uint32_t GetReadBuffer(int32_t buffer);
    static uint32_t GetMinFilter(int32_t filter, bool hasMips);
    static uint32_t GetMagFilter(int32_t filter);
    static uint32_t GetWrapMode(int32_t wrap);
    static uint32_t GetBlitMask(int32_t mask);
    static uint32_t GetCapability(int32_t capability);
    // The three parts of a vertex attribute's key byte (inline: the state
    // cache builds a key for every attribute it is asked to set).
    static uint8_t GetAttribKindCode(int32_t kind);
    static uint8_t GetAttribComponentsCode(int32_t components);
    static uint8_t GetAttribFormatCode(int32_t format);
    static uint32_t GetMemoryBarrierBit(int32_t barrier);
    // The four swizzle sources (red, green, blue, alpha) of a channel layout.
    static const uint32_t* GetSwizzle(int32_t layout);
    // The sRGB row of a row (itself when it has none).
    static int32_t GetSRGBRow(int32_t row);

    static bool IsDepthStencilFormat(const GLESFormatDesc& desc);
    static bool IsFloatFormat(const GLESFormatDesc& desc);
    static bool IsIntegerFormat(const GLESFormatDesc& desc);

    // The row of a GL internal format (row 3 for a value not in the table).
    int32_t FindFormatRow(uint32_t internalFormat) const;

    static GLESBlendRecord TranslateBlend(const GLESBlendDesc& desc);
    static GLESStencilRecord TranslateStencil(const GLESStencilDesc& desc);

private:
    uint32_t m_FramebufferTargets[2] = {};
    uint32_t m_TextureTargets[3] = {};
    GLESFormatDesc m_Formats[kGLESFormatRowCount] = {};
    int32_t m_TextureFormatRows[kTextureFormatCount] = {};
    int32_t m_RenderTextureFormatRows[kRenderTextureFormatCount] = {};
    int32_t m_DepthFormatRows[kGLESDepthFormatCount] = {};
    uint32_t m_VertexFormats[kGLESVertexFormatCount] = {};
    uint32_t m_BufferTargets[kGLESBufferTargetCount] = {};
    uint32_t m_LabelTypes[kGLESLabelTypeCount] = {};
};

// Stops with the table's name when an index is outside [0, count); the
// lookups call it in assertion builds.
[[noreturn]] void StopOnGLESTranslationIndex(int64_t index, int64_t count, const char* table);
inline void CheckGLESTranslationIndex(int64_t index, int64_t count, const char* table)
{
    if (index < 0 || index >= count) [[unlikely]]
        StopOnGLESTranslationIndex(index, count, table);
}

namespace GLESAttribKeyTables
{
inline constexpr uint8_t kKindCodes[4] = {0, 1, 2, 3};
inline constexpr uint8_t kComponentsCodes[5] = {12, 0, 4, 8, 12}; // a count of 0 reads as 3
inline constexpr uint8_t kFormatCodes[5] = {0, 16, 48, 32, 64};
} // namespace GLESAttribKeyTables

inline uint8_t GLTranslationGLES::GetAttribKindCode(int32_t kind)
{
#ifndef NDEBUG
    CheckGLESTranslationIndex(kind, 4, "attribute kind");
#endif
    return GLESAttribKeyTables::kKindCodes[kind];
}

inline uint8_t GLTranslationGLES::GetAttribComponentsCode(int32_t components)
{
#ifndef NDEBUG
    CheckGLESTranslationIndex(components, 5, "attribute components");
#endif
    return GLESAttribKeyTables::kComponentsCodes[components];
}

inline uint8_t GLTranslationGLES::GetAttribFormatCode(int32_t format)
{
#ifndef NDEBUG
    CheckGLESTranslationIndex(format, 5, "attribute format");
#endif
    return GLESAttribKeyTables::kFormatCodes[format];
}
} // namespace Nuvra
