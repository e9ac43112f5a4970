// The state cache, counted through a wrapper around the entry table, on a
// real context.

#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
// Checks that the GLES interface drops GL calls for state its cache already holds, and that the
// state GL ends up with is still right. The fixture makes a context first and then initializes the
// interface on it at level 2. Most tests open a CountingEntryTable over the interface, call
// setters and compare the number of entry calls, counted from its construction or its last Reset.
// Several then read the state back from GL, because a count alone cannot show that the right value
// arrived. The last two tests judge drawn pixels instead.
class StateCacheGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp before the interface is initialized, and gtest then
        // skips the test body.
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
    }
    void Reset() { m_Api.ResetState(GetGLESContextGlue().GetCurrentContextGLES()); }

    // Declared before m_Api, so the context is built first and is still there when m_Api is
    // destroyed.
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
};

TEST_F(StateCacheGLESRender, AProgramIsBoundOnceAfterEachReset)
{
    const uint32_t program = BuildGreenProgram(m_Api, 2);
    ASSERT_NE(program, 0u);
    CountingEntryTable counting(m_Api);
    // The first bind has to reach GL, so building the program must not leave it recorded as bound.
    // The second bind finds it in the cache.
    m_Api.BindProgram(program, 0);
    m_Api.BindProgram(program, 0);
    EXPECT_EQ(counting.Count("glUseProgram"), 1);

    // The program is still the one bound last, so a new call can only come from the reset having
    // dropped the record. The counter is cleared after the reset to keep the reset's own GL calls
    // out of the count.
    Reset();
    counting.Reset();
    m_Api.BindProgram(program, 0);
    m_Api.BindProgram(program, 0);
    EXPECT_EQ(counting.Count("glUseProgram"), 1);
    EXPECT_EQ(m_Api.GetInteger(GL_CURRENT_PROGRAM), static_cast<int32_t>(program));
}

TEST_F(StateCacheGLESRender, StencilStateRightAfterAResetReachesGL)
{
    // Back faces: greater, decrement-wrap on pass, invert on fail, increment on depth fail.
    const GLESStencilDesc stencil = {1, 0xF0, 0x0F, 3, 2, 1, 0, 5, 7, 5, 3, 0};
    ASSERT_TRUE(GetGraphicsCaps().hasSeparateStencil) << "every OpenGL ES level has two-sided stencil";
    Reset();
    {
        CountingEntryTable counting(m_Api);
        m_Api.SetStencilState(&stencil, 7);
        // Function and operations go out once per face, which makes two calls each, while one
        // glStencilMask covers both faces.
        EXPECT_EQ(counting.Count("glStencilFuncSeparate"), 2);
        EXPECT_EQ(counting.Count("glStencilOpSeparate"), 2);
        EXPECT_EQ(counting.Count("glStencilMask"), 1);
        EXPECT_EQ(counting.Count("glEnable"), 1);
        counting.Reset();
        m_Api.SetStencilState(&stencil, 7);
        EXPECT_EQ(counting.Total(), 0) << counting.Describe();
        // The reference is an argument of glStencilFuncSeparate, so going from 7 to 8 repeats that
        // call for both faces.
        m_Api.SetStencilState(&stencil, 8);
        EXPECT_EQ(counting.Count("glStencilFuncSeparate"), 2) << "a new reference reaches GL";
    }
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_REF), 8);
    // The front group 3, 2, 1, 0 arrives as equal, replace on pass, zero on fail and keep on depth
    // fail. The three operations differ, so a swapped pair would show.
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_VALUE_MASK), 0xF0);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_WRITEMASK), 0x0F);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_PASS_DEPTH_PASS), GL_REPLACE);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_FAIL), GL_ZERO);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_PASS_DEPTH_FAIL), GL_KEEP);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_BACK_REF), 8);
    // In the back group 5, 7, 5, 3 the first 5 is a comparison (greater) and the second an
    // operation (invert), so the two kinds of number need separate translations.
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_BACK_FUNC), GL_GREATER);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_BACK_VALUE_MASK), 0xF0);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_BACK_PASS_DEPTH_PASS), GL_DECR_WRAP);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_BACK_FAIL), GL_INVERT);
    EXPECT_EQ(m_Api.GetInteger(GL_STENCIL_BACK_PASS_DEPTH_FAIL), GL_INCR);
}

TEST_F(StateCacheGLESRender, ADeletedSamplerLeavesTheCacheAsItLeavesGL)
{
    if (!GetGraphicsCaps().hasSamplerObjects)
        GTEST_SKIP() << "no sampler objects at this level";
    uint32_t sampler = m_Api.CreateSampler(1, 0, 1);
    m_Api.BindSampler(2, sampler);
    m_Api.DeleteSampler(sampler);
    // GL_SAMPLER_BINDING answers for the active unit, so unit 2 has to be active before the query.
    m_Api.ActiveTexture(2);
    ASSERT_EQ(m_Api.GetInteger(GL_SAMPLER_BINDING), 0) << "GL unbinds a deleted sampler";
    // The cache agrees: unit 2 holds no sampler, so binding none is no call
    // (a stale entry would also skip a new sampler given the freed name).
    CountingEntryTable counting(m_Api);
    m_Api.BindSampler(2, 0);
    EXPECT_EQ(counting.Count("glBindSampler"), 0);
}

TEST_F(StateCacheGLESRender, FramebufferBindsCompareEvenWhileTheCacheIsNotValid)
{
    GLInterfaceGLES fresh; // never reset: the cache is not valid
    fresh.LoadEntryPoints(2);
    // The caps are global, so the flag is cleared just while InitTranslation reads it. It is put
    // back before the ASSERT below, which could leave the test early.
    const bool separate = GetGraphicsCaps().hasSeparateReadDrawFramebuffers;
    GetGraphicsCaps().hasSeparateReadDrawFramebuffers = false; // one GL_FRAMEBUFFER target
    fresh.InitTranslation(GetGraphicsCaps(), GetGraphicsCapsGLES());
    GetGraphicsCaps().hasSeparateReadDrawFramebuffers = separate;
    ASSERT_FALSE(fresh.IsCacheValid());
    CountingEntryTable counting(fresh);
    // Framebuffer 0 matches the record of a new interface, and this setter compares without asking
    // whether the cache is valid.
    fresh.BindFramebuffer(0, 0);
    EXPECT_EQ(counting.Count("glBindFramebuffer"), 0);
    fresh.BindProgram(0, 0);
    EXPECT_EQ(counting.Count("glUseProgram"), 1) << "other setters call while the cache is not valid";

    GLuint framebuffer = 0;
    GLES_CALL(fresh, glGenFramebuffers)(1, &framebuffer);
    fresh.BindFramebuffer(0, framebuffer);
    fresh.BindFramebuffer(1, framebuffer);
    EXPECT_EQ(counting.Count("glBindFramebuffer"), 1) << "GL_FRAMEBUFFER sets the draw and read entries";
    // Binding 0 through the interface first keeps its record from naming a framebuffer that the
    // direct delete removes.
    fresh.BindFramebuffer(0, 0);
    GLES_CALL(fresh, glDeleteFramebuffers)(1, &framebuffer);
}

TEST_F(StateCacheGLESRender, TheBoundTextureIsNotBoundAgainForAnotherDimension)
{
    GLuint textures[2] = {};
    GLES_CALL(m_Api, glGenTextures)(2, textures);
    m_Api.BindTextureAtUnit(3, textures[0], kTexDim2D);
    CountingEntryTable counting(m_Api);
    // The cache compares unit and name, not dimension. BindTexture takes no unit and uses the
    // active one, still 3. GL ties a texture to the target of its first bind, so a repeat on
    // another target would be an error.
    m_Api.BindTextureAtUnit(3, textures[0], kTexDimCube);
    m_Api.BindTexture(textures[0], kTexDim3D);
    EXPECT_EQ(counting.Total(), 0) << counting.Describe();
    m_Api.BindTextureAtUnit(3, textures[1], kTexDim2D);
    EXPECT_EQ(counting.Count("glBindTexture"), 1);
    EXPECT_EQ(counting.Count("glActiveTexture"), 0);
    EXPECT_EQ(m_Api.GetInteger(GL_TEXTURE_BINDING_2D), static_cast<int32_t>(textures[1]));
    EXPECT_EQ(m_Api.GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    GLES_CALL(m_Api, glDeleteTextures)(2, textures);
}

TEST_F(StateCacheGLESRender, ResetLeavesUnitZeroActiveAndEveryFirstCallThrough)
{
    // Blending on and unit 5 active give the reset something to undo.
    m_Api.Enable(kGLESBlend);
    m_Api.BindTextureAtUnit(5, 0, kTexDim2D);
    Reset();
    EXPECT_EQ(m_Api.GetActiveTextureUnit(), 0);
    EXPECT_EQ(m_Api.GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(m_Api.GetInteger(GL_BLEND), 0);
    EXPECT_EQ(m_Api.GetInteger(GL_DITHER), 1);
    EXPECT_EQ(m_Api.GetInteger(GL_CULL_FACE), 1);
    EXPECT_EQ(m_Api.GetInteger(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(m_Api.GetInteger(GL_FRONT_FACE), GL_CW);
    EXPECT_EQ(m_Api.GetInteger(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_TRUE(m_Api.IsCacheValid());
    EXPECT_EQ(m_Api.GetCacheContext(), GetGLESContextGlue().GetCurrentContextGLES());
    CountingEntryTable counting(m_Api);
    // These repeat what the reset has just set (blend off, dither on, back faces culled as mode
    // 2), so the cache must already hold those values.
    m_Api.Disable(kGLESBlend);
    m_Api.Enable(kGLESDither);
    m_Api.SetCullMode(2);
    EXPECT_EQ(counting.Total(), 0) << counting.Describe();
    // Mode 0 turns culling off. The Disable above made no call, so the one glDisable counted
    // belongs here.
    m_Api.SetCullMode(0);
    EXPECT_EQ(counting.Count("glDisable"), 1);
}

TEST_F(StateCacheGLESRender, VertexAttributesOfUnsupportedKindAreLeftUnsetAndLoggedOnce)
{
    LogCapture log;
    CountingEntryTable counting(m_Api);
    // OpenGL ES has no double vertex attributes. The call is refused before any entry is reached,
    // bit 2 of the enabled mask stays clear, and the repeat adds no second log entry.
    m_Api.SetVertexAttrib(2, 0, kGLESAttribDouble, 4, 0, 32, 0);
    m_Api.SetVertexAttrib(2, 0, kGLESAttribDouble, 4, 0, 32, 0);
    EXPECT_EQ(counting.Total(), 0) << counting.Describe();
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(m_Api.GetEnabledAttributeMask(), 0u);
}

TEST_F(StateCacheGLESRender, ARepeatedAttributeMakesNoCall)
{
    GLuint buffer = 0;
    GLES_CALL(m_Api, glGenBuffers)(1, &buffer);
    CountingEntryTable counting(m_Api);
    m_Api.SetVertexAttrib(1, buffer, kGLESAttribNormalized, 4, 2, 4, 12);
    EXPECT_EQ(counting.Count("glEnableVertexAttribArray"), 1);
    EXPECT_EQ(counting.Count("glVertexAttribPointer"), 1);
    counting.Reset();
    m_Api.SetVertexAttrib(1, buffer, kGLESAttribNormalized, 4, 2, 4, 12);
    EXPECT_EQ(counting.Total(), 0);
    // The integer kind needs glVertexAttribIPointer, so the pointer is set again although the
    // buffer is the same.
    m_Api.SetVertexAttrib(1, buffer, kGLESAttribInteger, 4, 4, 16, 0);
    EXPECT_EQ(counting.Count("glVertexAttribIPointer"), 1);
    EXPECT_EQ(counting.Count("glBindBuffer"), 0) << "the array buffer is already bound";
    m_Api.DisableVertexAttrib(1);
    m_Api.DisableVertexAttrib(1);
    EXPECT_EQ(counting.Count("glDisableVertexAttribArray"), 1);
    GLES_CALL(m_Api, glDeleteBuffers)(1, &buffer);
}

TEST_F(StateCacheGLESRender, AFrameDrawnThroughTheCache)
{
    const uint32_t program = BuildGreenProgram(m_Api, 2);
    ASSERT_NE(program, 0u);
    DrawLeftHalfGreen(m_Api, program);
    EXPECT_TRUE(ShowsLeftHalfGreen(m_Context));
}

TEST(StateCacheGLESLevel1Render, AFrameDrawnAtLevel1)
{
    GLESRenderContext context(kRenderTestSize, kRenderTestSize, 2);
    ASSERT_TRUE(context.IsValid());
    GLInterfaceGLES api;
    // The interface and the program both use level 1 here, which the fixture cannot offer because
    // its SetUp fixes level 2.
    InitAndReset(api, 1);
    const uint32_t program = BuildGreenProgram(api, 1);
    ASSERT_NE(program, 0u);
    DrawLeftHalfGreen(api, program);
    EXPECT_TRUE(ShowsLeftHalfGreen(context));
}
} // namespace Nuvra
