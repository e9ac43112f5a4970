// Texture storage, deletion, sparse refusal and the device's texture and
// program binds on a real context.

#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
// Runs texture storage, deletion, sparse creation and device binds on a real context, and compares
// return values, entry counts and cached records with what GL reports. The fixture copies the
// global caps after initialization and TearDown puts them back, so a test may change a flag to
// force a path. Some tests also call GL directly, which the cache does not see; they call
// ResetState before the interface deletes the texture, so that its records and GL agree again.
class TextureApiGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDown() override { GetGraphicsCaps() = m_SavedCaps; }
    // The row comes from the interface's current translation, so look it up after any new
    // InitTranslation and do not keep it across one.
    int32_t Row(int32_t format) const { return m_Api.Translation().GetTextureFormatRow(format, false); }
    // Asks GL itself and not the cache. It moves GL's active unit without telling the interface,
    // so check the active unit before calling this. The initial -1 tells a failed query from 0,
    // which means no texture.
    int32_t BoundAtUnit(int32_t unit)
    {
        GLES_CALL(m_Api, glActiveTexture)(GL_TEXTURE0 + unit);
        GLint bound = -1;
        GLES_CALL(m_Api, glGetIntegerv)(GL_TEXTURE_BINDING_2D, &bound);
        return bound;
    }

    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
    GraphicsCaps m_SavedCaps;
};

TEST_F(TextureApiGLESRender, MipChainsOfBlockFormatsEndAtTheirMinimumLevel)
{
    struct Case
    {
        int32_t format;
        int32_t dimension;
        int32_t mips;
        int32_t size;
        // Levels expected back: halvings from size down to the smallest side the format allows,
        // but no more than mips. ETC at 64 with 7 asked gives 64, 32, 16, 8, 4, so 5; RGBA32 goes
        // on to 1 and keeps all 7. ETC at 256 with 1 asked stays at 1.
        int32_t usable;
    };
    const Case cases[] = {
        {kTexFormatPVRTC_RGB2, kTexDim2D, 9, 256, 5},   // 256 down to 16
        {kTexFormatPVRTC_RGB4, kTexDim2D, 9, 256, 6},   // down to 8
        {kTexFormatPVRTC_RGB4, kTexDimCube, 9, 256, 5}, // down to 16
        {kTexFormatETC_RGB4, kTexDim2D, 1, 256, 1},
        {kTexFormatETC_RGB4, kTexDim2D, 7, 64, 5}, // down to 4
        {kTexFormatRGBA32, kTexDim2D, 7, 64, 7},
    };
    for (const Case& c : cases)
    {
        uint32_t texture = m_Api.CreateTextureName();
        // The count must come out right even where the driver refuses the storage calls, so it
        // cannot depend on their success.
        EXPECT_EQ(
            m_Api.AllocateTextureStorage(texture, c.dimension, Row(c.format), c.mips, c.size, c.size, 1),
            c.usable)
            << "format " << c.format << " dimension " << c.dimension;
        m_Api.DeleteTexture(texture);
    }
    GLES_CALL(m_Api, glGetError)(); // the PVRTC calls are refused by this driver
}

TEST_F(TextureApiGLESRender, AnImmutableTextureGetsNoSecondStorageAndKeepsItsFilters)
{
    ASSERT_TRUE(GetGraphicsCaps().hasTextureStorage);
    const GLESFormatDesc& desc = m_Api.Translation().GetFormatDesc(Row(kTexFormatRGBA32));
    GLuint texture = 0;
    // Made with direct calls, so the interface has not seen this texture get its storage and has
    // to find that out in AllocateTextureStorage.
    GLES_CALL(m_Api, glGenTextures)(1, &texture);
    GLES_CALL(m_Api, glBindTexture)(GL_TEXTURE_2D, texture);
    GLES_CALL(m_Api, glTexStorage2D)(GL_TEXTURE_2D, 1, desc.internalFormat, 8, 8);
    // Differs from GL's default minification filter, so a filter put back to the default would
    // show in the final query.
    GLES_CALL(m_Api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLES_CALL(m_Api, glBindTexture)(GL_TEXTURE_2D, 0);
    m_Api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
    {
        CountingEntryTable counting(m_Api);
        EXPECT_EQ(m_Api.AllocateTextureStorage(texture, kTexDim2D, Row(kTexFormatRGBA32), 1, 8, 8, 1), 1);
        EXPECT_EQ(counting.Count("glTexStorage2D") + counting.Count("glTexImage2D"), 0);
        EXPECT_EQ(counting.Count("glTexParameteri"), 0);
    }
    GLES_CALL(m_Api, glBindTexture)(GL_TEXTURE_2D, texture);
    GLint filter = 0;
    GLES_CALL(m_Api, glGetTexParameteriv)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    uint32_t name = texture;
    m_Api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
    m_Api.DeleteTexture(name);
}

TEST_F(TextureApiGLESRender, DeletingATextureUnbindsEveryUnitAndKeepsTheActiveUnit)
{
    uint32_t texture = m_Api.CreateTexture(kTexDim2D, Row(kTexFormatRGBA32), 1, 4, 4, 1);
    uint32_t other = m_Api.CreateTexture(kTexDim2D, Row(kTexFormatRGBA32), 1, 4, 4, 1);
    // The texture sits on units 0 and 5, another one on 3, and unit 2 is active. Deleting must
    // clear 0 and 5, leave 3 alone and end on unit 2 again.
    m_Api.BindTextureAtUnit(0, texture, kTexDim2D);
    m_Api.BindTextureAtUnit(5, texture, kTexDim2D);
    m_Api.BindTextureAtUnit(3, other, kTexDim2D);
    m_Api.ActiveTexture(2);
    // DeleteTexture overwrites the variable it is given with kGLESStale, so the name is copied
    // first.
    const uint32_t name = texture;
    m_Api.DeleteTexture(texture);
    EXPECT_EQ(texture, kGLESStale);
    EXPECT_EQ(m_Api.GetActiveTextureUnit(), 2);
    EXPECT_EQ(m_Api.GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0 + 2);
    EXPECT_EQ(m_Api.GetBoundTexture(0), 0u);
    EXPECT_EQ(m_Api.GetBoundTexture(5), 0u);
    EXPECT_EQ(m_Api.GetBoundTexture(3), other);
    EXPECT_EQ(BoundAtUnit(0), 0);
    EXPECT_EQ(BoundAtUnit(5), 0);
    EXPECT_EQ(BoundAtUnit(3), static_cast<int32_t>(other));
    EXPECT_NE(name, 0u);
    // BoundAtUnit(3) left GL on unit 3 while the interface still records unit 2.
    m_Api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
    m_Api.DeleteTexture(other);
}

TEST_F(TextureApiGLESRender, DeviceSetTextureBindsOnANewUnitEvenWhenTheRecordNamesTheTexture)
{
    uint32_t texture = m_Api.CreateTexture(kTexDim2D, Row(kTexFormatRGBA32), 1, 4, 4, 1);
    DeviceStateGLES state;
    DeviceSetTexture(m_Api, state, texture, kTexDim2D, 0, kDeviceSamplerKindNone);
    DeviceSetTexture(m_Api, state, texture, kTexDim2D, 1, kDeviceSamplerKindNone);
    // One more than the highest unit used, not a count of binds: units 0 and 1 give 2, and unit 3
    // later gives 4 although unit 2 was never set.
    EXPECT_EQ(state.unitsInUse, 2);
    state.units[3].texture = texture; // a stale record from before, say
    {
        CountingEntryTable counting(m_Api);
        // Unit 3 lies outside the 2 units in use, so its matching record does not count and the
        // bind must happen. The repeat finds it inside the 4 units in use and makes no call at
        // all.
        DeviceSetTexture(m_Api, state, texture, kTexDim2D, 3, kDeviceSamplerKindNone);
        EXPECT_EQ(counting.Count("glBindTexture"), 1);
        counting.Reset();
        DeviceSetTexture(m_Api, state, texture, kTexDim2D, 3, kDeviceSamplerKindNone);
        EXPECT_EQ(counting.Total(), 0) << counting.Describe();
    }
    EXPECT_EQ(state.unitsInUse, 4);
    EXPECT_EQ(BoundAtUnit(3), static_cast<int32_t>(texture));

    // Sampler kinds make their sampler object once.
    GetGraphicsCaps().hasComputeShaders = true;
    DeviceSetTexture(m_Api, state, texture, kTexDim2D, 0, 3);
    DeviceSetTexture(m_Api, state, texture, kTexDim2D, 1, 3);
    EXPECT_NE(state.samplers[3], 0u);
    GLint sampler = 0;
    // GL_SAMPLER_BINDING is read per active unit. Unit 1 was the second to use kind 3 and must
    // hold the same object that state.samplers[3] keeps.
    GLES_CALL(m_Api, glActiveTexture)(GL_TEXTURE0 + 1);
    GLES_CALL(m_Api, glGetIntegerv)(GL_SAMPLER_BINDING, &sampler);
    EXPECT_EQ(static_cast<uint32_t>(sampler), state.samplers[3]);
    ReleaseDeviceSamplers(m_Api, state);
    m_Api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
    m_Api.DeleteTexture(texture);
}

namespace
{
// Answers in place of the driver: 128 for the horizontal page size and 64 for any other parameter.
// It writes a single value whatever count is passed.
void GL_APIENTRY AnswerTileSize128(GLenum, GLenum, GLenum parameter, GLsizei, GLint* values)
{
    *values = parameter == GL_VIRTUAL_PAGE_SIZE_X_ARB ? 128 : 64;
}
} // namespace

TEST_F(TextureApiGLESRender, SparseTexturesOffTheTileSizeAreRefused)
{
    const auto saved = m_Api.m_Functions.glGetInternalformativ;
    m_Api.m_Functions.glGetInternalformativ = AnswerTileSize128;
    LogCapture log;
    int32_t tileWidth = 0, tileHeight = 0, levels = 0;
    CountingEntryTable counting(m_Api);
    // 192 is one and a half tiles of 128, while 64 is exactly one tile high, so the width alone
    // causes the refusal. It must come before any storage is made.
    EXPECT_FALSE(m_Api.CreateSparseTexture(kTexDim2D, Row(kTexFormatRGBA32), 1, 192, 64, tileWidth,
                                           tileHeight, levels));
    EXPECT_EQ(counting.Count("glTexStorage2D"), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Sparse textures on OpenGL must be multiple of tile size. Tile size for this "
              "format is 128x64; trying to create texture of size 192x64");
    m_Api.m_Functions.glGetInternalformativ = saved;
}

TEST_F(TextureApiGLESRender, ACompressed3DTextureIsRefusedWithoutStorage)
{
    GetGraphicsCaps().has3DTextures = true;
    GetGraphicsCaps().hasTextureStorage = false; // the rows allocate image by image
    // The translation is built from the caps, so it has to be built again before the changed flags
    // take effect.
    m_Api.InitTranslation(GetGraphicsCaps(), GetGraphicsCapsGLES());
    uint32_t texture = m_Api.CreateTextureName();
    LogCapture log;
    CountingEntryTable counting(m_Api);
    m_Api.AllocateTextureStorage(texture, kTexDim3D, Row(kTexFormatDXT1), 1, 8, 8, 4);
    EXPECT_EQ(counting.Count("glCompressedTexImage2D") + counting.Count("glTexImage3D"), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("compressed 3D"), std::string::npos)
        << log.Entries()[0].m_Message;
    // The name was created apart from the storage, so it still has to be deleted after the
    // refusal.
    m_Api.DeleteTexture(texture);
}
} // namespace Nuvra
