/*
 * Turns engine enumeration values into OpenGL constants and keeps, per device, a table of rows
 * describing texture, render-texture and depth formats. Init fills the member tables from the
 * device's capabilities and level, so it must run before the lookups that read them; lookups over
 * constant tables do not need it. A format request goes from engine value to row number,
 * optionally on to the sRGB row, then to that row's descriptor. The constant maps, Init,
 * GetSRGBRow and FindFormatRow all share these row numbers, so renumbering a row means changing
 * them together. Vertex formats and label types come from one process-wide table.
 */
#include "Runtime/GfxDevice/GLES/ApiTranslateGLES.h"

#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/IncludesGLES.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifdef NDEBUG
// With NDEBUG the arguments are not even evaluated, so they must have no side effects, and the
// caller alone has to keep the index in range before the array access that follows.
#define GLES_CHECK_INDEX(index, count, table) ((void)0)
#else
// The leading :: lets the macro expand correctly in any scope, inside or outside the namespace.
#define GLES_CHECK_INDEX(index, count, table) ::Nuvra::CheckGLESTranslationIndex((index), (count), (table))
#endif

namespace Nuvra
{
// Does not return: abort ends the process after the message is written. The casts to long long
// make the arguments match %lld on platforms where int64_t is a plain long.
void StopOnGLESTranslationIndex(int64_t index, int64_t count, const char* table)
{
    std::fprintf(stderr, "GL translation: index %lld outside the %s table (%lld entries)\n",
                 static_cast<long long>(index), table, static_cast<long long>(count));
    std::abort();
}

namespace
{
// Short alias that keeps the tables below readable. It marks engine values that are within range
// but have no GL counterpart, so the index check passes and the caller receives kGLESNoEquivalent.
constexpr uint32_t X = kGLESNoEquivalent;

// Engine texture-format value to row; values not listed go to row 0.
constexpr int32_t kTextureFormatRows[kTextureFormatCount] = {
    0, 13, 18, 1, 3, 9, 25, 15, 5, 14,          // 0-9
    33, 35, 37, 17, 7, 19, 20, 21, 22, 23,      // 10-19
    25, 0, 0, 24, 0, 0, 0, 0, 0, 0,             // 20-29
    39, 43, 41, 45, 49, 47, 48, 0, 0, 0,        // 30-39
    0, 57, 58, 59, 60, 51, 53, 55, 61, 63,      // 40-49
    65, 67, 69, 71, 61, 63, 65, 67, 69, 71,     // 50-59
    0, 0,                                       // 60-61
};

// Two kinds of missing format differ here: 0 leads to the all-zero descriptor in row 0, while -1
// has no row at all and makes GetRenderTextureFormatDesc return null.
constexpr int32_t kRenderTextureFormatRows[kRenderTextureFormatCount] = {
    3, 0, 21, 0, 15, 17, 16, 0, 11, 0, 0, 25, 23, 20, 22, 19, 12, 28, 27, 26, 7, -1,
};

// Depth format 0 means no depth and uses the empty row; 1 and 2 use the depth rows 29 and 30,
// whose contents Init picks for the device.
constexpr int32_t kDepthFormatRows[kGLESDepthFormatCount] = {0, 29, 30};

// Both ends of the range, 0 and 8, translate to GL_ALWAYS.
constexpr uint32_t kCompareFunctions[9] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                           GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr uint32_t kStencilOperations[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                            GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
constexpr uint32_t kBlendFactors[11] = {GL_ZERO,      GL_ONE,       GL_DST_COLOR,           GL_SRC_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,    GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_COLOR,
                                        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                        GL_ONE_MINUS_SRC_ALPHA};
// The positions are tested again in TranslateBlend, where 3-4 are minimum and maximum and 21-35
// are the KHR advanced equations. Moving an entry here means changing those ranges too.
constexpr uint32_t kBlendEquations[36] = {
    GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
    X, X, X, X, X, X, X, X, X, X, X, X, X, X, X, X, // logical operations 5-20
    GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR,
    GL_COLORBURN_KHR, GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR,
    GL_HSL_SATURATION_KHR, GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR};
// GetShaderStageFromGL searches this table backwards, so each GL stage must appear once, and the
// order must match kShaderStageNames.
constexpr uint32_t kShaderStages[kGLESShaderStageCount] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER,
                                                           GL_TESS_EVALUATION_SHADER, GL_GEOMETRY_SHADER,
                                                           GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER};
constexpr const char* kShaderStageNames[kGLESShaderStageCount] = {
    "vertex shader",           "tessellation control shader", "tessellation evaluation shader",
    "geometry evaluation shader", "fragment evaluation shader", "compute evaluation shader"};
// Topology 2 has no GL primitive type here, so callers must handle kGLESNoEquivalent before
// drawing with the result.
constexpr uint32_t kTopologies[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, X, GL_LINES, GL_LINE_STRIP, GL_POINTS};
// Colour attachment n sits at index n + 3, so index 5 gives GL_COLOR_ATTACHMENT2. Index 1 has no
// equivalent.
constexpr uint32_t kReadBuffers[11] = {GL_NONE,
                                       X,
                                       GL_BACK,
                                       GL_COLOR_ATTACHMENT0,
                                       GL_COLOR_ATTACHMENT1,
                                       GL_COLOR_ATTACHMENT2,
                                       GL_COLOR_ATTACHMENT3,
                                       GL_COLOR_ATTACHMENT4,
                                       GL_COLOR_ATTACHMENT5,
                                       GL_COLOR_ATTACHMENT6,
                                       GL_COLOR_ATTACHMENT7};
// Two blocks of three: entries 0-2 apply without mipmaps, entries 3-5 with them. GetMinFilter adds
// 3 to move from the first block to the second.
constexpr uint32_t kMinFilters[6] = {GL_NEAREST, GL_LINEAR, X, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                     GL_LINEAR_MIPMAP_LINEAR};
// Magnification never samples mipmaps, so filter 2 gives the same GL_LINEAR as filter 1.
constexpr uint32_t kMagFilters[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
constexpr uint32_t kWrapModes[2] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// Unlike the enumerations around it, this table holds bit masks; entry 3 joins colour and depth
// and leaves stencil out.
constexpr uint32_t kBlitMasks[4] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// The position is the engine's capability number, so an entry inserted in the middle shifts every
// later one. If kGLESCapabilityCount grows without a new entry, the extra slot is silently zero
// and still passes the index check.
constexpr uint32_t kCapabilities[kGLESCapabilityCount] = {
    GL_BLEND,
    GL_COLOR_LOGIC_OP,
    GL_CULL_FACE,
    GL_DEBUG_OUTPUT,
    GL_DEBUG_OUTPUT_SYNCHRONOUS,
    GL_DEPTH_CLAMP,
    GL_DEPTH_TEST,
    GL_DITHER,
    GL_FRAMEBUFFER_SRGB,
    GL_LINE_SMOOTH,
    GL_MULTISAMPLE,
    GL_POLYGON_OFFSET_FILL,
    GL_POLYGON_OFFSET_LINE,
    GL_POLYGON_OFFSET_POINT,
    GL_POLYGON_SMOOTH,
    GL_PRIMITIVE_RESTART,
    GL_PRIMITIVE_RESTART_FIXED_INDEX,
    GL_RASTERIZER_DISCARD,
    GL_SAMPLE_ALPHA_TO_COVERAGE,
    GL_SAMPLE_ALPHA_TO_ONE,
    GL_SAMPLE_COVERAGE,
    GL_SAMPLE_SHADING,
    GL_SAMPLE_MASK,
    GL_SCISSOR_TEST,
    GL_STENCIL_TEST,
    GL_TEXTURE_CUBE_MAP_SEAMLESS,
    GL_PROGRAM_POINT_SIZE,
};
// The index is a position and not a mask. Each result is a single glMemoryBarrier bit, so a caller
// needing several barriers looks them up one by one and ORs the results.
constexpr uint32_t kMemoryBarrierBits[13] = {
    GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT,  GL_UNIFORM_BARRIER_BIT,
    GL_TEXTURE_FETCH_BARRIER_BIT,       GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT,
    GL_PIXEL_BUFFER_BARRIER_BIT,        GL_TEXTURE_UPDATE_BARRIER_BIT, GL_BUFFER_UPDATE_BARRIER_BIT,
    GL_FRAMEBUFFER_BARRIER_BIT,         GL_TRANSFORM_FEEDBACK_BARRIER_BIT, GL_ATOMIC_COUNTER_BARRIER_BIT,
    GL_SHADER_STORAGE_BARRIER_BIT};
// Each row gives the sources for red, green, blue and alpha in that order. Row 7, for example,
// returns zero colour and takes alpha from the red channel, and row 5 swaps red and blue and
// forces alpha to one.
constexpr uint32_t kSwizzles[9][4] = {
    {GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE},   {GL_RED, GL_ZERO, GL_ZERO, GL_ONE},
    {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},   {GL_RED, GL_GREEN, GL_BLUE, GL_ONE},
    {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
    {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED},
    {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE},
};
constexpr uint32_t kBufferTargets[kGLESBufferTargetCount] = {
    GL_ELEMENT_ARRAY_BUFFER,     GL_ARRAY_BUFFER,         GL_COPY_WRITE_BUFFER,     GL_COPY_READ_BUFFER,
    GL_PIXEL_PACK_BUFFER,        GL_PIXEL_UNPACK_BUFFER,  GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER,
    GL_PARAMETER_BUFFER_ARB,     GL_QUERY_BUFFER,         GL_UNIFORM_BUFFER,        GL_TRANSFORM_FEEDBACK_BUFFER,
    GL_SHADER_STORAGE_BUFFER,    GL_ATOMIC_COUNTER_BUFFER};

// The arguments follow the field order of GLESFormatDesc. The size is per texel for plain formats,
// such as 16 for GL_RGBA32F, and per block for S3TC, such as 8 for a DXT1 block of 4x4 texels.
GLESFormatDesc Row(uint32_t internal, uint32_t external, uint32_t type, uint32_t flags, uint32_t layout, uint32_t size)
{
    return GLESFormatDesc{internal, external, type, flags, layout, size};
}

// Shared by every device: computed once from the first device that
// initialises, then copied (vertex formats, label types).
struct SharedDeviceTables
{
    uint32_t vertexFormats[kGLESVertexFormatCount];
    uint32_t labelTypes[kGLESLabelTypeCount];
};
// Guards the single build of s_Shared. Once call_once has returned, the table is complete and is
// only read.
std::once_flag s_SharedOnce;
SharedDeviceTables s_Shared;

// Runs only inside call_once in Init, which is why it can write s_Shared without a lock.
void BuildSharedTables(const GraphicsCaps& caps, int32_t level)
{
    s_Shared.vertexFormats[0] = GL_FLOAT;
    // The OES extension token and the core token have different numeric values, so one cannot
    // stand in for the other.
    s_Shared.vertexFormats[1] = level == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    s_Shared.vertexFormats[2] = GL_UNSIGNED_BYTE;
    s_Shared.vertexFormats[3] = GL_BYTE;
    s_Shared.vertexFormats[4] = GL_UNSIGNED_INT;
    // KHR_debug and EXT_debug_label name the first six object types with different constants. The
    // order of both lists must stay the same, because callers use one label index for either.
    if (caps.hasKHRDebug)
    {
        const uint32_t khr[6] = {GL_BUFFER, GL_SHADER, GL_PROGRAM, GL_VERTEX_ARRAY, GL_QUERY, GL_PROGRAM_PIPELINE};
        for (int i = 0; i < 6; ++i)
            s_Shared.labelTypes[i] = khr[i];
    }
    else
    {
        const uint32_t ext[6] = {GL_BUFFER_OBJECT_EXT,       GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT,
                                 GL_VERTEX_ARRAY_OBJECT_EXT, GL_QUERY_OBJECT_EXT,  GL_PROGRAM_PIPELINE_OBJECT_EXT};
        for (int i = 0; i < 6; ++i)
            s_Shared.labelTypes[i] = ext[i];
    }
    // From here on both extensions accept the same object constants, so these entries need no
    // branch.
    s_Shared.labelTypes[6] = GL_TRANSFORM_FEEDBACK;
    s_Shared.labelTypes[7] = GL_SAMPLER;
    s_Shared.labelTypes[8] = GL_TEXTURE;
    s_Shared.labelTypes[9] = GL_RENDERBUFFER;
    s_Shared.labelTypes[10] = GL_FRAMEBUFFER;
}
} // namespace

// Rewrites every table in place. References and pointers handed out earlier by the format lookups
// keep pointing at the same rows and see the new contents.
void GLTranslationGLES::Init(const GraphicsCaps& caps, const GraphicsCapsGLES& capsGLES, int32_t level)
{
    for (int i = 0; i < kTextureFormatCount; ++i)
        m_TextureFormatRows[i] = kTextureFormatRows[i];
    for (int i = 0; i < kRenderTextureFormatCount; ++i)
        m_RenderTextureFormatRows[i] = kRenderTextureFormatRows[i];
    for (int i = 0; i < kGLESDepthFormatCount; ++i)
        m_DepthFormatRows[i] = kDepthFormatRows[i];

    // Values that depend on the device.
    const uint32_t S = caps.hasTextureStorage ? kGLESFormatImmutable : 0u;
    // Sized internal formats are required by glTexStorage, so level 1 uses them only when texture
    // storage exists. Without it, an unsized internal format has to equal the external format, as
    // in the GL_SRGB_EXT pair below.
    const bool sized = level != 1 || caps.hasTextureStorage;
    const bool desktop = level >= 6 && level <= 13;
    const uint32_t rgba = sized ? GL_RGBA8 : GL_RGBA;
    const uint32_t rgb = sized ? GL_RGB8 : GL_RGB;
    uint32_t srgbInternal = rgb, srgbExternal = sized ? GL_RGB : GL_RGB;
    uint32_t srgbaInternal = rgba, srgbaExternal = GL_RGBA;
    // Without sRGB support the values keep their linear defaults, so rows 2, 4, 6 and 8 still
    // describe a usable format but no conversion takes place on sampling.
    if (caps.hasSRGB)
    {
        srgbInternal = sized ? GL_SRGB8 : GL_SRGB_EXT;
        srgbExternal = sized ? GL_RGB : GL_SRGB_EXT;
        srgbaInternal = sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT;
        srgbaExternal = sized ? GL_RGBA : GL_SRGB_ALPHA_EXT;
    }
    uint32_t bgraInternal = rgba, bgraExternal = GL_RGBA;
    if (caps.bgraMode == 1)
    {
        bgraExternal = GL_BGRA_EXT;
        // Desktop GL stores BGRA uploads in GL_RGBA8 and swaps on transfer, whereas the ES
        // extension wants a BGRA internal format: sized for texture storage, unsized otherwise.
        bgraInternal = desktop ? GL_RGBA8 : (caps.hasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT);
    }
    const uint32_t half = level == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    // Also serves as the last fallback for row 30 when neither packed depth-stencil nor 24-bit
    // depth exists.
    const uint32_t depth16 = caps.hasNonlinearDepth ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    const uint32_t stencilBit = caps.hasStencil ? kGLESFormatStencil : 0u;
    // The quirk flags remove the immutable-storage bit for one compression family only; the other
    // compressed rows use cf and keep it. With texture storage and dxtWithoutStorageQuirk set, for
    // example, rows 33-38 carry just 1 while rows 39-48 carry 1 + S.
    const uint32_t cfETC = caps.etcWithoutStorageQuirk ? 3u : 3u + S;
    const uint32_t cfDXT = caps.dxtWithoutStorageQuirk ? 1u : 1u + S;
    const uint32_t cf = 1u + S;

    // The order is fixed by GetSRGBRow: in rows 1-10, 33-46, 49-56 and 61-72 each odd row is the
    // linear format and the even row after it is its sRGB partner.
    GLESFormatDesc* r = m_Formats;
    // The empty row that unmapped formats lead to. Its descriptor is valid to reference but all
    // its fields are zero.
    r[0] = Row(0, 0, 0, 0, 0, 0);
    r[1] = Row(GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 3, 3);
    r[2] = Row(srgbInternal, srgbExternal, GL_UNSIGNED_BYTE, S, 3, 3);
    r[3] = Row(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 4, 4);
    r[4] = Row(srgbaInternal, srgbaExternal, GL_UNSIGNED_BYTE, S, 4, 4);
    r[5] = Row(GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 5, 3);
    r[6] = Row(srgbInternal, srgbExternal, GL_UNSIGNED_BYTE, S, 5, 3);
    r[7] = Row(bgraInternal, bgraExternal, GL_UNSIGNED_BYTE, S, 6, 4);
    r[8] = Row(srgbaInternal, bgraExternal, GL_UNSIGNED_BYTE, S, 6, 4);
    r[9] = Row(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4);
    r[10] = Row(sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4);
    r[11] = Row(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4, 4);
    r[12] = Row(GL_R8, GL_RED, GL_UNSIGNED_BYTE, S, 1, 1);
    const bool alphaAsRed = caps.bgraMode == 2;
    // With bgraMode 2 the alpha value is kept in a red-only texture, and layout 7 is the swizzle
    // that reads it back as alpha.
    r[13] = Row(alphaAsRed ? GL_R8 : GL_ALPHA, alphaAsRed ? GL_RED : GL_ALPHA, GL_UNSIGNED_BYTE,
             (level != 1 && caps.hasTextureStorage && caps.bgraMode != 0) ? kGLESFormatImmutable : 0u, 7, 1);
    r[14] = Row(GL_R16, GL_RED, GL_UNSIGNED_SHORT, S, 7, 2);
    r[15] = Row(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3, 2);
    r[16] = Row(GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4, 2);
    r[17] = Row(GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4, 2);
    // Same GL format as row 17; only the channel layout differs, so the row number must be kept to
    // tell the two apart.
    r[18] = Row(GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6, 2);
    r[19] = Row(GL_R16F, GL_RED, half, S + kGLESFormatFloat16, 1, 2);
    r[20] = Row(GL_RG16F, GL_RG, half, S + kGLESFormatFloat16, 2, 4);
    r[21] = Row(GL_RGBA16F, GL_RGBA, half, S + kGLESFormatFloat16, 4, 8);
    r[22] = Row(GL_R32F, GL_RED, GL_FLOAT, S + kGLESFormatFloat32, 1, 4);
    r[23] = Row(GL_RG32F, GL_RG, GL_FLOAT, S + kGLESFormatFloat32, 2, 8);
    r[24] = Row(GL_RGB32F, GL_RGB, GL_FLOAT, S + kGLESFormatFloat32, 3, 12);
    r[25] = Row(GL_RGBA32F, GL_RGBA, GL_FLOAT, S + kGLESFormatFloat32, 4, 16);
    r[26] = Row(GL_R32I, GL_RED_INTEGER, GL_INT, S + kGLESFormatInteger, 1, 4);
    r[27] = Row(GL_RG32I, GL_RG_INTEGER, GL_INT, S + kGLESFormatInteger, 2, 8);
    r[28] = Row(GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, S + kGLESFormatInteger, 4, 16);
    r[29] = Row(depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S + kGLESFormatDepth, 4, 2);
    // Row 30 takes the best depth format on offer: packed 24/8, then 24-bit depth alone, then the
    // 16-bit format of row 29. The transfer type has to change along with the internal format.
    if (caps.hasPackedDepthStencil)
        r[30] = Row(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, S + kGLESFormatDepth + stencilBit, 4, 3);
    else
        r[30] = Row(caps.hasDepth24 ? GL_DEPTH_COMPONENT24 : depth16, GL_DEPTH_COMPONENT,
                 caps.hasDepth24 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, S + kGLESFormatDepth + stencilBit, 4, 3);
    // From this row on, external format and type are 0. The compressed rows among them need
    // neither, since compressed uploads pass only the internal format.
    r[31] = Row(GL_STENCIL_INDEX8, 0, 0, S + stencilBit, 4, 1);
    r[32] = Row(GL_COVERAGE_COMPONENT4_NV, 0, 0, S, 4, 0);
    r[33] = Row(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, cfDXT, 3, 8);
    // Without sRGB S3TC the sRGB row repeats the linear format instead of staying empty, so
    // GetSRGBRow can move to the partner row without asking about support. Rows 36 and 38 and the
    // PVRTC rows work the same way.
    r[34] = Row(caps.hasSRGBS3TC ? GL_COMPRESSED_SRGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, cfDXT, 3, 8);
    r[35] = Row(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, cfDXT, 4, 16);
    r[36] = Row(caps.hasSRGBS3TC ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, cfDXT,
             4, 16);
    r[37] = Row(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, cfDXT, 4, 16);
    r[38] = Row(caps.hasSRGBS3TC ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, cfDXT,
             4, 16);
    const uint32_t pvrtc[4] = {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG,
                               GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG};
    const uint32_t pvrtcSRGB[4] = {GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT,
                                   GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT};
    // Each pass writes one linear and sRGB pair: i = 1 fills rows 41 and 42 with the 4 bpp RGB
    // formats. The first two entries have no alpha, hence layout 3.
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t layout = i < 2 ? 3 : 4;
        r[39 + 2 * i] = Row(pvrtc[i], 0, 0, cf, layout, 32);
        r[40 + 2 * i] = Row(caps.hasSRGBPVRTC ? pvrtcSRGB[i] : pvrtc[i], 0, 0, cf, layout, 32);
    }
    r[47] = Row(GL_ATC_RGB_AMD, 0, 0, cf, 3, 8);
    r[48] = Row(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, cf, 4, 16);
    // ETC1 has no sRGB form, so at level 1 rows 49 and 50 name the same format. At other levels
    // the ETC2 RGB format is used, which also decodes ETC1 data.
    r[49] = Row(level == 1 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_RGB8_ETC2, 0, 0, cfETC, 3, 16);
    r[50] = Row(level == 1 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_SRGB8_ETC2, 0, 0, cfETC, 3, 16);
    r[51] = Row(GL_COMPRESSED_RGB8_ETC2, 0, 0, cfETC, 3, 8);
    r[52] = Row(GL_COMPRESSED_SRGB8_ETC2, 0, 0, cfETC, 3, 8);
    r[53] = Row(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, cfETC, 4, 8);
    r[54] = Row(GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, cfETC, 4, 8);
    r[55] = Row(GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, cfETC, 4, 16);
    r[56] = Row(GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 0, 0, cfETC, 4, 16);
    r[57] = Row(GL_COMPRESSED_R11_EAC, 0, 0, cfETC, 1, 8);
    r[58] = Row(GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, cfETC, 1, 8);
    r[59] = Row(GL_COMPRESSED_RG11_EAC, 0, 0, cfETC, 2, 16);
    r[60] = Row(GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, cfETC, 2, 16);
    const uint32_t astc[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                              GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                              GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
    const uint32_t astcSRGB[6] = {
        GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR,
        GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR,
        GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR};
    // Pairs again: i = 3 fills rows 67 and 68 with the 8x8 formats. An ASTC block takes 16 bytes
    // whatever its footprint, so the size stays constant.
    for (int i = 0; i < 6; ++i)
    {
        r[61 + 2 * i] = Row(astc[i], 0, 0, cf, 4, 16);
        r[62 + 2 * i] = Row(astcSRGB[i], 0, 0, cf, 4, 16);
    }

    m_TextureTargets[0] = GL_TEXTURE_2D;
    // A device without 3D textures yields kGLESNoEquivalent, which callers must test before
    // binding.
    m_TextureTargets[1] = caps.has3DTextures ? GL_TEXTURE_3D : kGLESNoEquivalent;
    m_TextureTargets[2] = GL_TEXTURE_CUBE_MAP;
    for (int i = 0; i < kGLESBufferTargetCount; ++i)
        m_BufferTargets[i] = kBufferTargets[i];

    // If two devices initialise at once, the second waits here until the first has finished
    // building, so the copies below never read a half-filled table.
    std::call_once(s_SharedOnce, [&] { BuildSharedTables(caps, level); });
    // Per device: a later device may have the separate read and draw
    // targets that the first one lacked.
    m_FramebufferTargets[0] = caps.hasSeparateReadDrawFramebuffers ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    m_FramebufferTargets[1] = caps.hasSeparateReadDrawFramebuffers ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
    for (int i = 0; i < kGLESVertexFormatCount; ++i)
        m_VertexFormats[i] = s_Shared.vertexFormats[i];
    for (int i = 0; i < kGLESLabelTypeCount; ++i)
        m_LabelTypes[i] = s_Shared.labelTypes[i];
    (void)capsGLES;
}

uint32_t GLTranslationGLES::GetTextureTarget(int32_t dimension) const
{
    // The table starts at kTexDim2D, so a smaller dimension gives a negative index, which is
    // caught only in builds without NDEBUG.
    GLES_CHECK_INDEX(dimension - kTexDim2D, 3, "texture target");
    return m_TextureTargets[dimension - kTexDim2D];
}

uint32_t GLTranslationGLES::GetFramebufferTarget(int32_t index) const
{
    GLES_CHECK_INDEX(index, 2, "framebuffer target");
    return m_FramebufferTargets[index];
}

// Returns a reference into this object's own table, so it must not outlive the object.
const GLESFormatDesc& GLTranslationGLES::GetFormatDesc(int32_t row) const
{
    GLES_CHECK_INDEX(row, kGLESFormatRowCount, "format row");
    return m_Formats[row];
}

// Maps a linear row to its sRGB partner. Rows that are already sRGB or have no partner come back
// unchanged, so applying it twice does no harm.
int32_t GLTranslationGLES::GetSRGBRow(int32_t row)
{
    if (row >= 1 && row <= 10)
        return (row + 1) & ~1; // 1,2 -> 2; 3,4 -> 4 ... 9,10 -> 10
    // These ranges start on an odd row, so odd means linear: 35 becomes 36 and 36 stays. The gaps
    // are formats without an sRGB row, namely ATC at 47-48 and EAC at 57-60.
    const bool pairs = (row >= 33 && row <= 46) || (row >= 49 && row <= 56) || (row >= 61 && row <= 72);
    if (pairs && (row & 1) != 0)
        return row + 1;
    return row;
}

int32_t GLTranslationGLES::GetTextureFormatRow(int32_t textureFormat, bool sRGB) const
{
    GLES_CHECK_INDEX(textureFormat, kTextureFormatCount, "texture format");
    const int32_t row = m_TextureFormatRows[textureFormat];
    return sRGB ? GetSRGBRow(row) : row;
}

const GLESFormatDesc& GLTranslationGLES::GetTextureFormatDesc(int32_t textureFormat, bool sRGB) const
{
    // No second check is needed: the highest row in the map is 71, which sRGB turns into 72, the
    // last row Init writes.
    return m_Formats[GetTextureFormatRow(textureFormat, sRGB)];
}

int32_t GLTranslationGLES::GetRenderTextureFormatRow(int32_t renderTextureFormat, bool sRGB) const
{
    GLES_CHECK_INDEX(renderTextureFormat, kRenderTextureFormatCount, "render-texture format");
    const int32_t row = m_RenderTextureFormatRows[renderTextureFormat];
    // The -1 marker must pass through untouched, since GetRenderTextureFormatDesc recognises a
    // missing format by its negative row.
    return sRGB && row >= 0 ? GetSRGBRow(row) : row;
}

const GLESFormatDesc* GLTranslationGLES::GetRenderTextureFormatDesc(int32_t renderTextureFormat, bool sRGB) const
{
    const int32_t row = GetRenderTextureFormatRow(renderTextureFormat, sRGB);
    // Null stands only for the -1 marker. A format mapped to row 0 returns a non-null descriptor
    // full of zeros, so callers have to check for both.
    return row < 0 ? nullptr : &m_Formats[row];
}

int32_t GLTranslationGLES::GetDepthFormatRow(int32_t depthFormat) const
{
    GLES_CHECK_INDEX(depthFormat, kGLESDepthFormatCount, "depth format");
    return m_DepthFormatRows[depthFormat];
}

uint32_t GLTranslationGLES::GetVertexFormat(int32_t vertexFormat) const
{
    GLES_CHECK_INDEX(vertexFormat, kGLESVertexFormatCount, "vertex format");
    return m_VertexFormats[vertexFormat];
}

uint32_t GLTranslationGLES::GetBufferTarget(int32_t target) const
{
    GLES_CHECK_INDEX(target, kGLESBufferTargetCount, "buffer target");
    return m_BufferTargets[target];
}

uint32_t GLTranslationGLES::GetLabelType(int32_t labelType) const
{
    GLES_CHECK_INDEX(labelType, kGLESLabelTypeCount, "label type");
    return m_LabelTypes[labelType];
}

// Expands to two statements, so it can only form a whole function body and not the branch of an
// unbraced if. The limit comes from sizeof, which requires a real array and not a pointer.
#define GLES_LOOKUP(table, index, name)                                                                           \
    GLES_CHECK_INDEX((index), static_cast<int64_t>(sizeof(table) / sizeof((table)[0])), (name));                \
    return (table)[(index)]

uint32_t GLTranslationGLES::GetCompareFunction(int32_t f) { GLES_LOOKUP(kCompareFunctions, f, "compare function"); }
uint32_t GLTranslationGLES::GetStencilOperation(int32_t o) { GLES_LOOKUP(kStencilOperations, o, "stencil operation"); }
uint32_t GLTranslationGLES::GetBlendFactor(int32_t f) { GLES_LOOKUP(kBlendFactors, f, "blend factor"); }
uint32_t GLTranslationGLES::GetBlendEquation(int32_t o) { GLES_LOOKUP(kBlendEquations, o, "blend operation"); }
uint32_t GLTranslationGLES::GetShaderStage(int32_t s) { GLES_LOOKUP(kShaderStages, s, "shader stage"); }
const char* GLTranslationGLES::GetShaderStageName(int32_t s) { GLES_LOOKUP(kShaderStageNames, s, "stage name"); }
uint32_t GLTranslationGLES::GetTopology(int32_t t) { GLES_LOOKUP(kTopologies, t, "topology"); }
uint32_t GLTranslationGLES::GetReadBuffer(int32_t b) { GLES_LOOKUP(kReadBuffers, b, "read buffer"); }
uint32_t GLTranslationGLES::GetMagFilter(int32_t f) { GLES_LOOKUP(kMagFilters, f, "magnifying filter"); }
uint32_t GLTranslationGLES::GetWrapMode(int32_t w) { GLES_LOOKUP(kWrapModes, w, "wrap mode"); }
uint32_t GLTranslationGLES::GetBlitMask(int32_t m) { GLES_LOOKUP(kBlitMasks, m, "blit mask"); }
uint32_t GLTranslationGLES::GetCapability(int32_t c) { GLES_LOOKUP(kCapabilities, c, "capability"); }
uint32_t GLTranslationGLES::GetMemoryBarrierBit(int32_t b) { GLES_LOOKUP(kMemoryBarrierBits, b, "memory barrier"); }
// The selected row decays to a pointer to four constants with static lifetime; callers read all
// four and must not free them.
const uint32_t* GLTranslationGLES::GetSwizzle(int32_t layout) { GLES_LOOKUP(kSwizzles, layout, "swizzle"); }

uint32_t GLTranslationGLES::GetMinFilter(int32_t filter, bool hasMips)
{
    // The limit is 3 and not the table's 6, because a filter of 4 would otherwise slip into the
    // mipmap block. With mipmaps, filter 1 reads entry 4, GL_LINEAR_MIPMAP_NEAREST.
    GLES_CHECK_INDEX(filter, 3, "minifying filter");
    return kMinFilters[filter + (hasMips ? 3 : 0)];
}

// Reverse of GetShaderStage by linear search over six entries. An unknown GL stage gives
// kGLESNoEquivalent, so test for that before using the result as an index.
uint32_t GLTranslationGLES::GetShaderStageFromGL(uint32_t glStage)
{
    for (int32_t stage = 0; stage < kGLESShaderStageCount; ++stage)
        if (kShaderStages[stage] == glStage)
            return static_cast<uint32_t>(stage);
    return kGLESNoEquivalent;
}

bool GLTranslationGLES::IsDepthStencilFormat(const GLESFormatDesc& desc)
{
    // Both bits must be present, hence the comparison with the full mask: the depth-only row 29
    // and the stencil-only row 31 must not qualify.
    return (desc.flags & (kGLESFormatDepth | kGLESFormatStencil)) == (kGLESFormatDepth | kGLESFormatStencil);
}

bool GLTranslationGLES::IsFloatFormat(const GLESFormatDesc& desc)
{
    // Either width is enough, so any non-zero overlap with the two flags counts.
    return (desc.flags & (kGLESFormatFloat32 | kGLESFormatFloat16)) != 0;
}

bool GLTranslationGLES::IsIntegerFormat(const GLESFormatDesc& desc)
{
    return (desc.flags & kGLESFormatInteger) != 0;
}

// Finds a row from a GL internal format. Where several rows share a format the switch settles on
// one: GL_RGBA4 gives 17, although row 18 holds it too, so a row does not always survive a round
// trip.
int32_t GLTranslationGLES::FindFormatRow(uint32_t f) const
{
    switch (f)
    {
    case GL_ALPHA: case GL_ALPHA8: return 13;
    case GL_ALPHA16: return 14;
    case GL_RGB8: return 1;
    case GL_SRGB8: return 2;
    case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: return 4;
    case GL_BGRA8_EXT: return 7;
    case GL_RGBA4: return 17;
    case GL_RGB5_A1: return 16;
    case GL_RGB10_A2: return 11;
    case GL_RGB565: return 15;
    case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT16_NONLINEAR_NV: return 29;
    case GL_DEPTH_COMPONENT24: case GL_DEPTH24_STENCIL8: return 30;
    case GL_R16: case GL_R16F: return 19;
    case GL_RG16F: return 20;
    case GL_RGBA16F: return 21;
    case GL_R32F: return 22;
    case GL_RG32F: return 23;
    case GL_RGB32F: return 24;
    case GL_RGBA32F: return 25;
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return 33;
    case GL_COMPRESSED_SRGB_S3TC_DXT1_EXT: return 34;
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT: return 35;
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT: return 36;
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return 37;
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT: return 38;
    case GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG: return 39;
    case GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT: return 40;
    case GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG: return 41;
    case GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT: return 42;
    case GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG: return 43;
    case GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT: return 44;
    case GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG: return 45;
    case GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT: return 46;
    case GL_ATC_RGB_AMD: return 47;
    case GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD: return 48;
    case GL_ETC1_RGB8_OES: return 49;
    case GL_COMPRESSED_RGB8_ETC2: return 51;
    case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2: return 53;
    case GL_COMPRESSED_RGBA8_ETC2_EAC: return 55;
    case GL_COMPRESSED_R11_EAC: return 57;
    case GL_COMPRESSED_SIGNED_R11_EAC: return 58;
    case GL_COMPRESSED_RG11_EAC: return 59;
    case GL_COMPRESSED_SIGNED_RG11_EAC: return 60;
    default: break;
    }
    // ASTC formats are looked up in the rows Init wrote, so this part gives correct answers only
    // after Init. The test for zero keeps f = 0 from matching a row whose internal format is 0.
    for (int i = 0; i < 12; ++i)
    {
        const int32_t row = 61 + i;
        if (m_Formats[row].internalFormat == f && f != 0)
            return row;
    }
    // Row 3 is the result for GL_RGBA8 and equally for every value not matched above, so a caller
    // cannot tell from it whether the format was recognised.
    return 3;
}

// Translates the whole blend state once, so it can be applied later without lookups. The engine
// description is kept beside the GL values. GL blend constants fit in 16 bits, so the narrowing
// casts do not change them.
GLESBlendRecord GLTranslationGLES::TranslateBlend(const GLESBlendDesc& desc)
{
    GLESBlendRecord record{};
    record.desc = desc;
    record.srcColor = static_cast<uint16_t>(GetBlendFactor(desc.srcColor));
    record.dstColor = static_cast<uint16_t>(GetBlendFactor(desc.dstColor));
    record.srcAlpha = static_cast<uint16_t>(GetBlendFactor(desc.srcAlpha));
    record.dstAlpha = static_cast<uint16_t>(GetBlendFactor(desc.dstAlpha));
    record.colorEquation = static_cast<uint16_t>(GetBlendEquation(desc.colorOp));
    record.alphaEquation = static_cast<uint16_t>(GetBlendEquation(desc.alphaOp));
    auto isMinMax = [](uint8_t op) { return op == 3 || op == 4; };
    auto isAdvanced = [](uint8_t op) { return op >= 21 && op <= 35; };
    // Bit 1 marks a minimum or maximum operation and bit 2 an advanced one, in either colour or
    // alpha. Colour operation 3 with alpha operation 0 gives 1; colour 4 with alpha 21 gives 3;
    // logical operations 5-20 set neither.
    record.mode = static_cast<uint8_t>((isMinMax(desc.colorOp) || isMinMax(desc.alphaOp) ? 1 : 0) |
                                       (isAdvanced(desc.colorOp) || isAdvanced(desc.alphaOp) ? 2 : 0));
    return record;
}

// Front and back faces are translated separately, so two-sided stencil needs no special case.
// Every field passes through an index check, so without NDEBUG a bad value stops here and not at
// draw time.
GLESStencilRecord GLTranslationGLES::TranslateStencil(const GLESStencilDesc& desc)
{
    GLESStencilRecord record{};
    record.desc = desc;
    record.frontFunc = static_cast<uint16_t>(GetCompareFunction(desc.frontFunc));
    record.frontPass = static_cast<uint16_t>(GetStencilOperation(desc.frontPass));
    record.frontFail = static_cast<uint16_t>(GetStencilOperation(desc.frontFail));
    record.frontDepthFail = static_cast<uint16_t>(GetStencilOperation(desc.frontDepthFail));
    record.backFunc = static_cast<uint16_t>(GetCompareFunction(desc.backFunc));
    record.backPass = static_cast<uint16_t>(GetStencilOperation(desc.backPass));
    record.backFail = static_cast<uint16_t>(GetStencilOperation(desc.backFail));
    record.backDepthFail = static_cast<uint16_t>(GetStencilOperation(desc.backDepthFail));
    return record;
}
} // namespace Nuvra
