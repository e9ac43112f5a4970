// Framebuffer creation, the completeness report and blits (with the
// multisample resolve) on a real context.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
// Renders into, blits between and inspects framebuffers through GLInterfaceGLES on a live context,
// then checks pixels, bindings, log text and the number of driver calls. SetUp saves the global
// caps and picks the RGBA32 format row; MakeTarget builds framebuffers and records their GL names
// for TearDown to delete. MakeTarget leaves its newest framebuffer bound at target 0, so a test
// that draws must first bind the one it wants. Blits are counted inside a CountingEntryTable
// scope, and ReadTarget fetches the result afterwards.
class FramebufferApiGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        // Tests write straight into the global caps (hasScaledBlit, for one), so TearDown needs
        // this copy to undo that for the next test.
        m_SavedCaps = GetGraphicsCaps();
        m_Row = m_Api.Translation().GetTextureFormatRow(kTexFormatRGBA32, false);
    }
    void TearDown() override
    {
        // Taken by reference because deleting overwrites the name with kGLESStale. Framebuffers go
        // before the textures and renderbuffers attached to them.
        for (uint32_t& framebuffer : m_Framebuffers)
            m_Api.DeleteFramebuffer(framebuffer, 0);
        for (uint32_t& texture : m_Textures)
            m_Api.DeleteTexture(texture);
        for (uint32_t& renderbuffer : m_Renderbuffers)
            m_Api.DeleteRenderbuffer(renderbuffer);
        GetGraphicsCaps() = m_SavedCaps;
    }
    // A framebuffer over a new RGBA32 texture, or over a multisampled
    // renderbuffer when samples > 1.
    uint32_t MakeTarget(int32_t size, int32_t samples)
    {
        const uint32_t framebuffer = m_Api.CreateFramebuffer();
        m_Framebuffers.push_back(framebuffer);
        // The attach calls below act on the bound framebuffer, so this must come first. The
        // binding is still in place on return.
        m_Api.BindFramebuffer(0, framebuffer);
        if (samples > 1)
        {
            m_Renderbuffers.push_back(m_Api.CreateRenderbuffer(samples, m_Row, size, size));
            GLES_CALL(m_Api, glFramebufferRenderbuffer)
            (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers.back());
        }
        else
        {
            m_Textures.push_back(m_Api.CreateTexture(kTexDim2D, m_Row, 1, size, size, 1));
            GLES_CALL(m_Api, glFramebufferTexture2D)
            (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Textures.back(), 0);
        }
        return framebuffer;
    }
    // Reads through target 1, the read binding. Rows are four bytes a pixel, so they meet GL's
    // default pack alignment without padding: a size of 16 gives 16 * 16 * 4 = 1024 bytes. The
    // framebuffer must be single-sampled, since glReadPixels refuses a multisampled one.
    std::vector<uint8_t> ReadTarget(uint32_t framebuffer, int32_t size)
    {
        m_Api.BindFramebuffer(1, framebuffer);
        std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
        GLES_CALL(m_Api, glReadPixels)(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Declared first so that it is built before the other members and outlives them.
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
    GraphicsCaps m_SavedCaps;
    int32_t m_Row = 0;
    std::vector<uint32_t> m_Framebuffers, m_Textures, m_Renderbuffers;
};

TEST_F(FramebufferApiGLESRender, AFourTimesMultisampledTargetResolvesIntoATexture)
{
    ASSERT_TRUE(GetGraphicsCaps().hasMultisampleRenderbuffers);
    const uint32_t multisampled = MakeTarget(kRenderTestSize, 4);
    ASSERT_TRUE(m_Api.CheckFramebuffer(multisampled, 1));
    const uint32_t resolved = MakeTarget(kRenderTestSize, 1);
    // The second MakeTarget left the resolve target bound; without this line the draw would land
    // there. It is also the binding that the blit must put back.
    m_Api.BindFramebuffer(0, multisampled);
    const uint32_t program = BuildGreenProgram(m_Api, 2);
    ASSERT_NE(program, 0u);
    DrawLeftHalfGreen(m_Api, program);
    {
        CountingEntryTable counting(m_Api);
        m_Api.BlitWholeFramebuffer(multisampled, 3, resolved, kRenderTestSize, kRenderTestSize, 0);
        EXPECT_EQ(counting.Count("glBlitFramebuffer"), 1) << "equal sizes only resolve";
    }
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), multisampled) << "the draw binding is restored";
    const std::vector<uint8_t> pixels = ReadTarget(resolved, kRenderTestSize);
    EXPECT_TRUE(WriteRenderPNG(pixels, kRenderTestSize, kRenderTestSize));
    EXPECT_TRUE(ComparePixels(
        pixels, kRenderTestSize, kRenderTestSize,
        [](int32_t x, int32_t) { return x < kRenderTestSize / 2 ? kRenderGreen : kRenderRed; }, 2, 0.0));
    // The delete call gets a writable copy because program is const.
    uint32_t name = program;
    m_Api.DeleteProgram(name);
}

TEST_F(FramebufferApiGLESRender, AScaledMultisampledBlitResolvesThroughTheTemporary)
{
    GetGraphicsCaps().hasScaledBlit = false;
    // The temporary has the source's 16x16 size because a multisample resolve cannot scale. The
    // expected two blits are the resolve at 16x16 and then the stretch to kRenderTestSize.
    const uint32_t multisampled = MakeTarget(16, 4);
    const uint32_t temporary = MakeTarget(16, 1);
    const uint32_t destination = MakeTarget(kRenderTestSize, 1);
    m_Api.BindFramebuffer(0, multisampled);
    m_Api.Clear(GL_COLOR_BUFFER_BIT, 0.0f, 0.0f, 1.0f, 1.0f, 0, 1.0f);
    // Gives the blit a known draw binding, 0, to restore.
    m_Api.BindFramebuffer(0, 0);
    {
        CountingEntryTable counting(m_Api);
        m_Api.BlitFramebuffer(multisampled, 3, destination, temporary, RectInt{0, 0, 16, 16},
                              RectInt{0, 0, kRenderTestSize, kRenderTestSize}, 0);
        EXPECT_EQ(counting.Count("glBlitFramebuffer"), 2);
    }
    // A single scaled blit from a multisampled source would leave GL_INVALID_OPERATION here.
    EXPECT_EQ(GLES_CALL(m_Api, glGetError)(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), 0u);
    EXPECT_TRUE(ComparePixels(
        ReadTarget(destination, kRenderTestSize), kRenderTestSize, kRenderTestSize,
        [](int32_t, int32_t) {
            return RGBA8{0, 0, 255, 255};
        },
        1, 0.0));
}

TEST_F(FramebufferApiGLESRender, AnIncompleteFramebufferIsReportedWithItsAttachments)
{
    const uint32_t framebuffer = m_Api.CreateFramebuffer();
    m_Framebuffers.push_back(framebuffer);
    const uint32_t texture = m_Api.CreateTextureName(); // no storage
    m_Textures.push_back(texture);
    // A generated name becomes a texture object only once it is bound, and glFramebufferTexture2D
    // needs an existing object. Binding it and letting go gives an attachment that exists but has
    // no image.
    m_Api.BindTexture(texture, kTexDim2D);
    m_Api.BindTexture(0, kTexDim2D);
    m_Api.BindFramebuffer(0, framebuffer);
    GLES_CALL(m_Api, glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    m_Api.BindFramebuffer(0, 0);
    LogCapture log;
    EXPECT_FALSE(m_Api.CheckFramebuffer(framebuffer, 0));
    EXPECT_TRUE(log.Entries().empty()) << "no report without bit 0";
    EXPECT_FALSE(m_Api.CheckFramebuffer(framebuffer, 1));
    ASSERT_EQ(log.Entries().size(), 1u);
    // The value is the GL name of the attachment, so texture 7 would end the report with
    // "Value:7".
    EXPECT_EQ(log.Entries()[0].m_Message, "OPENGL ERROR, framebuffer fail: INCOMPLETE_ATTACHMENT\nDetailed "
                                          "description:\nGL_COLOR_ATTACHMENT0 Type:GL_TEXTURE Value:" +
                                              std::to_string(texture) + "\n");
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), 0u);

    uint32_t deleted = framebuffer;
    // Bound on purpose: deleting the bound framebuffer must also bring the tracked binding back to
    // 0.
    m_Api.BindFramebuffer(0, deleted);
    m_Api.DeleteFramebuffer(deleted, 0);
    EXPECT_EQ(deleted, kGLESStale);
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), 0u);
    // The list still holds the old name, as only the local copy went stale. Clearing it keeps
    // TearDown from deleting that name a second time.
    m_Framebuffers.clear();
}
} // namespace Nuvra
