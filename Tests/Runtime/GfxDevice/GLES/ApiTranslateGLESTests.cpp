// The translation tables: the rows that depend on the level and the
// capabilities, the sRGB row map and the lookups' range checks. No GL.

#include "Runtime/GfxDevice/GLES/ApiTranslateGLES.h"
#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/IncludesGLES.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// The adjustment runs before Init, because the tables are filled from the capabilities there. The
// capability objects end with this function, so the returned translation must not depend on them
// later. The parameter is a plain function pointer, so the lambdas passed in cannot capture.
GLTranslationGLES MakeTranslation(int32_t level, void (*adjust)(GraphicsCaps&) = nullptr)
{
    GraphicsCaps caps;
    if (adjust != nullptr)
        adjust(caps);
    GraphicsCapsGLES capsGLES;
    GLTranslationGLES translation;
    translation.Init(caps, capsGLES, level);
    return translation;
}
} // namespace

// 0xBEEFBEEF is the answer for a value with no GL equivalent. Only the 3D target is tied to the
// capability here: 2D and cube are expected even in the table without 3D textures.
TEST(GLTranslationGLESTests, TextureTarget3DHasNoEquivalentWithout3DTextures)
{
    const GLTranslationGLES without = MakeTranslation(2, [](GraphicsCaps& caps) { caps.has3DTextures = false; });
    const GLTranslationGLES with = MakeTranslation(2, [](GraphicsCaps& caps) { caps.has3DTextures = true; });
    EXPECT_EQ(without.GetTextureTarget(kTexDim3D), 0xBEEFBEEFu);
    EXPECT_EQ(with.GetTextureTarget(kTexDim3D), static_cast<uint32_t>(GL_TEXTURE_3D));
    EXPECT_EQ(without.GetTextureTarget(kTexDim2D), static_cast<uint32_t>(GL_TEXTURE_2D));
    EXPECT_EQ(without.GetTextureTarget(kTexDimCube), static_cast<uint32_t>(GL_TEXTURE_CUBE_MAP));
}

// The row number stays the same across levels and Init changes its content. Code that stores row
// 49 must therefore not assume which of the two formats it means.
TEST(GLTranslationGLESTests, Row49IsETC1AtLevel1AndETC2Above)
{
    EXPECT_EQ(MakeTranslation(1).GetFormatDesc(49).internalFormat, static_cast<uint32_t>(GL_ETC1_RGB8_OES));
    EXPECT_EQ(MakeTranslation(2).GetFormatDesc(49).internalFormat, static_cast<uint32_t>(GL_COMPRESSED_RGB8_ETC2));
    // The engine's ETC1 texture format reaches that row.
    EXPECT_EQ(MakeTranslation(1).GetTextureFormatRow(34, false), 49);
}

// Each block size has two engine formats, six apart: 50 pairs with 56, for example. Both lead to
// the same odd row, and the flag alone moves to the even sRGB row after it. An sRGB capable format
// asked without the flag therefore gives the linear row.
TEST(GLTranslationGLESTests, LinearAndSRGBASTCShareRowsAndTheFlagSelects)
{
    const GLTranslationGLES translation = MakeTranslation(2);
    for (int32_t linear = 48; linear <= 53; ++linear)
    {
        const int32_t srgbCapable = linear + 6;
        SCOPED_TRACE(linear);
        const int32_t row = translation.GetTextureFormatRow(linear, false);
        EXPECT_EQ(translation.GetTextureFormatRow(srgbCapable, false), row);
        EXPECT_EQ(row % 2, 1) << "linear ASTC rows are odd";
        EXPECT_EQ(translation.GetTextureFormatRow(linear, true), row + 1);
        EXPECT_EQ(translation.GetTextureFormatRow(srgbCapable, true), row + 1);
    }
    EXPECT_EQ(translation.GetTextureFormatDesc(48, false).internalFormat,
              static_cast<uint32_t>(GL_COMPRESSED_RGBA_ASTC_4x4_KHR));
    EXPECT_EQ(translation.GetTextureFormatDesc(54, true).internalFormat,
              static_cast<uint32_t>(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR));
}

// A gap inside the table is not an error: the row lookup gives -1 and the descriptor lookup a null
// pointer, which callers have to check. The last line is the ordinary case, where format 0 with
// the sRGB flag gives row 4.
TEST(GLTranslationGLESTests, RenderTextureFormat21HasNoRow)
{
    const GLTranslationGLES translation = MakeTranslation(2);
    EXPECT_EQ(translation.GetRenderTextureFormatRow(21, false), -1);
    EXPECT_EQ(translation.GetRenderTextureFormatRow(21, true), -1);
    EXPECT_EQ(translation.GetRenderTextureFormatDesc(21, false), nullptr);
    EXPECT_EQ(translation.GetRenderTextureFormatRow(0, true), 4);
}

// The filter decides both the sampling within a level and the step between levels: bilinear is
// linear within and nearest between, trilinear is linear in both. Without mips there is nothing to
// blend between, so trilinear gets the value for no equivalent.
TEST(GLTranslationGLESTests, MinifyingFilters)
{
    struct Case
    {
        int32_t filter;
        bool mips;
        uint32_t expected;
    };
    const Case cases[] = {
        {kGLESFilterPoint, false, GL_NEAREST},
        {kGLESFilterBilinear, false, GL_LINEAR},
        {kGLESFilterTrilinear, false, 0xBEEFBEEFu},
        {kGLESFilterPoint, true, GL_NEAREST_MIPMAP_NEAREST},
        {kGLESFilterBilinear, true, GL_LINEAR_MIPMAP_NEAREST},
        {kGLESFilterTrilinear, true, GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLTranslationGLES::GetMinFilter(c.filter, c.mips), c.expected) << c.filter << " " << c.mips;
}

// A linear row with an sRGB partner moves one row on, as 3 does to 4. Rows that are already sRGB,
// such as 34, and rows without a partner, such as 13, map to themselves, so mapping a row twice
// does no harm.
TEST(GLTranslationGLESTests, SRGBRowMap)
{
    struct Case
    {
        int32_t row;
        int32_t srgb;
    };
    const Case cases[] = {{1, 2},   {2, 2},   {3, 4},   {9, 10},  {10, 10}, {11, 11}, {13, 13}, {33, 34},
                          {34, 34}, {45, 46}, {47, 47}, {48, 48}, {49, 50}, {55, 56}, {57, 57}, {61, 62},
                          {71, 72}, {72, 72}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GLTranslationGLES::GetSRGBRow(c.row), c.srgb) << c.row;
}

TEST(GLTranslationGLESTests, RowsFollowTheCapabilities)
{
    // Packed depth-stencil and storage choose the depth row and the storage bit.
    const GLTranslationGLES packed = MakeTranslation(2, [](GraphicsCaps& caps) {
        caps.hasPackedDepthStencil = true;
        caps.hasTextureStorage = true;
        caps.hasStencil = true;
    });
    // The descriptor is a reference into the translation, so the translation has to stay alive
    // while it is used.
    const GLESFormatDesc& depth = packed.GetFormatDesc(packed.GetDepthFormatRow(2));
    EXPECT_EQ(depth.internalFormat, static_cast<uint32_t>(GL_DEPTH24_STENCIL8));
    EXPECT_TRUE(GLTranslationGLES::IsDepthStencilFormat(depth));
    EXPECT_NE(depth.flags & kGLESFormatImmutable, 0u);

    // Without 24-bit depth the same row 30 falls back to 16 bits and no longer counts as
    // depth-stencil.
    const GLTranslationGLES plain = MakeTranslation(1, [](GraphicsCaps& caps) { caps.hasDepth24 = false; });
    const GLESFormatDesc& depth16 = plain.GetFormatDesc(30);
    EXPECT_EQ(depth16.internalFormat, static_cast<uint32_t>(GL_DEPTH_COMPONENT16));
    EXPECT_EQ(depth16.type, static_cast<uint32_t>(GL_UNSIGNED_SHORT));
    EXPECT_FALSE(GLTranslationGLES::IsDepthStencilFormat(depth16));
    // Level 1 without storage uses unsized sRGB formats for both fields.
    const GLTranslationGLES srgb = MakeTranslation(1, [](GraphicsCaps& caps) { caps.hasSRGB = true; });
    // ES 2 texture uploads need equal internal and external formats, which is why the unsized name
    // appears in both fields.
    EXPECT_EQ(srgb.GetFormatDesc(4).internalFormat, static_cast<uint32_t>(GL_SRGB_ALPHA_EXT));
    EXPECT_EQ(srgb.GetFormatDesc(4).externalFormat, static_cast<uint32_t>(GL_SRGB_ALPHA_EXT));
    // The OES half-float constant differs in value from the core GL_HALF_FLOAT, so at level 1 the
    // extension's constant has to be used.
    EXPECT_EQ(srgb.GetFormatDesc(21).type, static_cast<uint32_t>(GL_HALF_FLOAT_OES));
    EXPECT_TRUE(GLTranslationGLES::IsFloatFormat(srgb.GetFormatDesc(21)));
    EXPECT_TRUE(GLTranslationGLES::IsIntegerFormat(srgb.GetFormatDesc(26)));
}

// Looks up a row from its internal format. The fallback is a real row, so a result of 3 does not
// tell a caller whether the value was found.
TEST(GLTranslationGLESTests, FindFormatRow)
{
    const GLTranslationGLES translation = MakeTranslation(2);
    EXPECT_EQ(translation.FindFormatRow(GL_ALPHA8_EXT), 13);
    EXPECT_EQ(translation.FindFormatRow(GL_DEPTH24_STENCIL8), 30);
    EXPECT_EQ(translation.FindFormatRow(GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT), 46);
    EXPECT_EQ(translation.FindFormatRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR), 66);
    EXPECT_EQ(translation.FindFormatRow(GL_RGBA8), 3) << "a value not in the table gives row 3";
    EXPECT_EQ(translation.FindFormatRow(0x1234), 3);
}

// The mode is a set of bits. Operations 3 and 4 give 1, operations 21, 22 and 35 give 2, and the
// colour and alpha parts are combined: 4 with 22 gives 1 | 2 = 3. Operation 20, just below the
// second group, gives 0.
TEST(GLTranslationGLESTests, BlendRecordModes)
{
    struct Case
    {
        uint8_t colorOp, alphaOp, mode;
    };
    const Case cases[] = {{0, 0, 0}, {3, 0, 1}, {0, 4, 1}, {21, 0, 2}, {0, 35, 2}, {4, 22, 3}, {20, 0, 0}};
    for (const Case& c : cases)
    {
        // The four factors differ, so the checks of the first (1, GL_ONE) and the last (10,
        // GL_ONE_MINUS_SRC_ALPHA) would notice swapped fields.
        GLESBlendDesc desc{0xF, 1, 0, 5, 10, c.colorOp, c.alphaOp, {}};
        const GLESBlendRecord record = GLTranslationGLES::TranslateBlend(desc);
        EXPECT_EQ(record.mode, c.mode) << int(c.colorOp) << " " << int(c.alphaOp);
        EXPECT_EQ(record.srcColor, GL_ONE);
        EXPECT_EQ(record.dstAlpha, GL_ONE_MINUS_SRC_ALPHA);
    }
    EXPECT_EQ(GLTranslationGLES::GetBlendEquation(5), 0xBEEFBEEFu) << "logical operations have no equation";
}

// A GL value that is no shader stage gives the value for no equivalent; the lookup does not stop
// the program.
TEST(GLTranslationGLESTests, ShaderStageReverseLookup)
{
    EXPECT_EQ(GLTranslationGLES::GetShaderStageFromGL(GL_FRAGMENT_SHADER), 4u);
    EXPECT_EQ(GLTranslationGLES::GetShaderStageFromGL(GL_TEXTURE_2D), 0xBEEFBEEFu);
    EXPECT_STREQ(GLTranslationGLES::GetShaderStageName(3), "geometry evaluation shader");
}

#ifndef NDEBUG
// Unlike render texture format 21, which is a gap and gives -1, these inputs lie outside what the
// lookups accept and stop a debug build. The negative topology shows that the lower bound is
// checked as well as the upper one.
TEST(GLTranslationGLESDeathTest, LookupsOutsideTheirTablesStopWithTheTableName)
{
    const GLTranslationGLES translation = MakeTranslation(2);
    EXPECT_DEATH(GLTranslationGLES::GetCompareFunction(9), "compare function");
    EXPECT_DEATH(translation.GetTextureFormatRow(62, false), "texture format");
    EXPECT_DEATH(translation.GetTextureTarget(kTexDim1D), "texture target");
    EXPECT_DEATH(GLTranslationGLES::GetTopology(-1), "topology");
}
#endif
} // namespace Nuvra
