// The framebuffer manager and the context map on a real context.

#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
class FramebufferGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        m_SavedCaps = GetGraphicsCaps();
        NativeTextureMap::Create();
        m_Manager = std::make_unique<FramebufferManagerGLES>(m_Api);
        // The back buffer is framebuffer 0 of the pbuffer.
        m_Manager->SetBackbufferSurfaces(RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize},
                                         RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize}, 0);
    }
    void TearDown() override
    {
        m_Manager.reset();
        for (auto& [id, texture] : m_Textures)
        {
            NativeTextureMap::Unregister(id);
            m_Api.DeleteTexture(texture);
        }
        GetGraphicsCaps() = m_SavedCaps;
    }
    // A colour surface over a new RGBA32 texture (2D, or a cube map).
    RenderSurfaceGLES MakeColorSurface(int32_t size, int32_t dimension = kTexDim2D, int32_t mips = 1)
    {
        const int32_t row = m_Api.Translation().GetTextureFormatRow(kTexFormatRGBA32, false);
        const uint32_t texture = m_Api.CreateTexture(dimension, row, mips, size, size, 1);
        const TextureID id = 100 + static_cast<TextureID>(m_Textures.size());
        NativeTextureMap::Register(id, reinterpret_cast<void*>(static_cast<uintptr_t>(texture)));
        m_Textures.emplace_back(id, texture);
        RenderSurfaceGLES surface;
        surface.textureID = id;
        surface.width = size;
        surface.height = size;
        surface.dimension = dimension;
        surface.isColor = 1;
        surface.formatRow = row;
        return surface;
    }

    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<FramebufferManagerGLES> m_Manager;
    std::vector<std::pair<TextureID, uint32_t>> m_Textures;
};

TEST_F(FramebufferGLESRender, FramebuffersAreMadeOncePerAttachmentSet)
{
    GetGraphicsCaps().hasRenderToMipLevel = true;
    RenderSurfaceGLES plain = MakeColorSurface(8, kTexDim2D, 4);
    RenderSurfaceGLES cube = MakeColorSurface(8, kTexDimCube);
    const size_t before = m_Manager->GetCachedFramebufferCount();
    TargetSetGLES set = FramebufferManagerGLES::MakeTargetSet(&plain, nullptr);
    const uint32_t first = m_Manager->GetFramebuffer(set);
    EXPECT_EQ(m_Manager->GetFramebuffer(set), first);
    set.mipLevel = 1;
    const uint32_t level1 = m_Manager->GetFramebuffer(set);
    EXPECT_NE(level1, first);
    TargetSetGLES faces = FramebufferManagerGLES::MakeTargetSet(&cube, nullptr);
    faces.cubeFace = 0;
    const uint32_t face0 = m_Manager->GetFramebuffer(faces);
    faces.cubeFace = 3;
    EXPECT_NE(m_Manager->GetFramebuffer(faces), face0);
    EXPECT_EQ(m_Manager->GetCachedFramebufferCount(), before + 4);
    EXPECT_TRUE(m_Api.CheckFramebuffer(level1, 1));
    EXPECT_TRUE(m_Api.CheckFramebuffer(face0, 1));
}

TEST_F(FramebufferGLESRender, RenderingToAMipLevelWithoutSupportUsesLevelZero)
{
    GetGraphicsCaps().hasRenderToMipLevel = false;
    RenderSurfaceGLES surface = MakeColorSurface(8, kTexDim2D, 4);
    TargetSetGLES set = FramebufferManagerGLES::MakeTargetSet(&surface, nullptr);
    set.mipLevel = 2;
    LogCapture log;
    const uint32_t framebuffer = m_Manager->GetFramebuffer(set);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Warning: Rendering to mipmap levels other than zero is not supported on this device");
    m_Api.BindFramebuffer(0, framebuffer);
    GLint level = -1;
    GLES_CALL(m_Api, glGetFramebufferAttachmentParameteriv)
    (GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &level);
    EXPECT_EQ(level, 0);
    m_Api.BindFramebuffer(0, 0);
}

TEST_F(FramebufferGLESRender, OnlyTheLastTargetsSetBeforeADrawAreBound)
{
    RenderSurfaceGLES a = MakeColorSurface(kRenderTestSize);
    RenderSurfaceGLES b = MakeColorSurface(kRenderTestSize);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    {
        CountingEntryTable counting(m_Api);
        m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&a, nullptr));
        m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&b, nullptr));
        const uint32_t before = counting.Count("glBindFramebuffer");
        m_Manager->Clear(1, green, 1.0f, 0);
        EXPECT_EQ(counting.Count("glBindFramebuffer") - before, 1);
    }
    EXPECT_EQ(m_Manager->GetBoundFramebuffer(), m_Manager->GetPendingFramebuffer());
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), m_Manager->GetBoundFramebuffer());
    std::vector<uint8_t> pixels(kRenderTestSize * kRenderTestSize * 4);
    m_Api.BindFramebuffer(1, m_Manager->GetBoundFramebuffer());
    GLES_CALL(m_Api, glReadPixels)
    (0, 0, kRenderTestSize, kRenderTestSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_TRUE(ComparePixels(
        pixels, kRenderTestSize, kRenderTestSize, [](int32_t, int32_t) { return kRenderGreen; }, 0, 0.0));
}

TEST_F(FramebufferGLESRender, AFullClearReplacesTheLoadActionClear)
{
    GetGraphicsCaps().clearOnLoad = true;
    RenderSurfaceGLES surface = MakeColorSurface(kRenderTestSize);
    surface.loadAction = 2;
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    CountingEntryTable counting(m_Api);
    m_Manager->Clear(1, blue, 1.0f, 0);
    EXPECT_EQ(counting.Count("glClear"), 1);
    EXPECT_EQ(surface.loadAction, 0);

    // A partial viewport keeps the load action's clear.
    surface.loadAction = 2;
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    m_Manager->SetViewport(RectInt{0, 0, 8, 8});
    counting.Reset();
    m_Manager->Clear(1, blue, 1.0f, 0);
    EXPECT_EQ(counting.Count("glClear"), 2);
}

TEST_F(FramebufferGLESRender, DestroyingTheBoundSurfaceFallsBackToTheBackBuffer)
{
    RenderSurfaceGLES surface = MakeColorSurface(kRenderTestSize);
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    m_Manager->FlushPendingTargets();
    ASSERT_NE(m_Manager->GetBoundFramebuffer(), 0u);
    const size_t cached = m_Manager->GetCachedFramebufferCount();
    LogCapture log;
    m_Manager->DestroySurface(surface);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "RenderTexture warning: Destroying active render texture. Switching to main context.");
    EXPECT_EQ(m_Manager->GetCachedFramebufferCount(), cached - 1);
    m_Manager->FlushPendingTargets();
    EXPECT_EQ(m_Manager->GetBoundFramebuffer(), 0u);
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), 0u);
}

TEST_F(FramebufferGLESRender, KeyOneSelectsTheMainContext)
{
    ContextMapGLES contexts;
    void* const one = reinterpret_cast<void*>(ContextMapGLES::kMainContextKey);
    ContextStateGLES& main = contexts.MakeCurrent(m_Api, one);
    EXPECT_EQ(contexts.Main(), &main);
    EXPECT_EQ(contexts.CurrentKey(), one);
    int other = 0;
    ContextStateGLES& second = contexts.MakeCurrent(m_Api, &other);
    EXPECT_NE(&second, &main);
    EXPECT_EQ(contexts.Main(), &main);
    EXPECT_EQ(&contexts.MakeCurrent(m_Api, one), &main);
    EXPECT_EQ(contexts.GetCount(), 2u);
    EXPECT_TRUE(m_Api.IsCacheValid());
}
} // namespace Nuvra
