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
// Drives FramebufferManagerGLES and ContextMapGLES on a live context and checks which framebuffers
// are cached, bound, cleared, labelled, invalidated and deleted. Surfaces come from
// MakeColorSurface, which registers each texture in NativeTextureMap under the id that the surface
// carries. SetRenderTargets leaves the targets pending, and FlushPendingTargets or Clear then
// binds them. The manager keeps pointers to the surfaces in a target set and writes state such as
// loadAction and discardOnLeave back into them. Tests of several contexts make their own
// ContextMapGLES, in which each key has a state with its own manager, while m_Api is shared by
// them all.
class FramebufferGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        m_SavedCaps = GetGraphicsCaps();
        // Must come before the first MakeColorSurface, which registers its texture in this map.
        NativeTextureMap::Create();
        m_Manager = std::make_unique<FramebufferManagerGLES>(m_Api);
        // The back buffer is framebuffer 0 of the pbuffer.
        m_Manager->SetBackbufferSurfaces(RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize},
                                         RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize}, 0);
    }
    void TearDown() override
    {
        // The manager goes first, while the textures attached to its framebuffers and the context
        // still exist.
        m_Manager.reset();
        for (auto& [id, texture] : m_Textures)
        {
            // The id leaves the map before its texture is deleted, so the map does not lead to a
            // dead name.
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
        // The list only grows during a test, so ids are unique within it: the first surface gets
        // 100, the third 102.
        const TextureID id = 100 + static_cast<TextureID>(m_Textures.size());
        // The pointer is only a carrier for the GL name, widened through uintptr_t; it is not an
        // address to dereference.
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
    // Pairs of map id and GL name in order of creation, so entry i belongs to the i-th surface
    // made. The label test relies on that order.
    std::vector<std::pair<TextureID, uint32_t>> m_Textures;
};

TEST_F(FramebufferGLESRender, FramebuffersAreMadeOncePerAttachmentSet)
{
    // Without this cap a request for level 1 falls back to level 0, and the two framebuffers would
    // not have to differ.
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
    // The four new entries are level 0 and level 1 of the plain texture and faces 0 and 3 of the
    // cube. The repeated request for the first set adds none.
    EXPECT_EQ(m_Manager->GetCachedFramebufferCount(), before + 4);
    EXPECT_TRUE(m_Api.CheckFramebuffer(level1, 1));
    EXPECT_TRUE(m_Api.CheckFramebuffer(face0, 1));
}

TEST_F(FramebufferGLESRender, RenderingToAMipLevelWithoutSupportUsesLevelZero)
{
    GetGraphicsCaps().hasRenderToMipLevel = false;
    RenderSurfaceGLES surface = MakeColorSurface(8, kTexDim2D, 4);
    TargetSetGLES set = FramebufferManagerGLES::MakeTargetSet(&surface, nullptr);
    // The texture has levels of 8, 4, 2 and 1 pixels, so level 2 exists and only the missing cap
    // can cause the fallback.
    set.mipLevel = 2;
    LogCapture log;
    const uint32_t framebuffer = m_Manager->GetFramebuffer(set);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Warning: Rendering to mipmap levels other than zero is not supported on this device");
    m_Api.BindFramebuffer(0, framebuffer);
    // Starts at a value that is not a level, so a failed query, which leaves it untouched, cannot
    // pass for level 0.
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
        // Taken after both sets, so binds made while the targets were being recorded do not count.
        // The difference is what Clear itself binds: the framebuffer of b, once, and not that of
        // a.
        const uint32_t before = counting.Count("glBindFramebuffer");
        m_Manager->Clear(1, green, 1.0f, 0);
        EXPECT_EQ(counting.Count("glBindFramebuffer") - before, 1);
    }
    EXPECT_EQ(m_Manager->GetBoundFramebuffer(), m_Manager->GetPendingFramebuffer());
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), m_Manager->GetBoundFramebuffer());
    std::vector<uint8_t> pixels(kRenderTestSize * kRenderTestSize * 4);
    // Reads back from what the manager says is bound, so green pixels show that the clear reached
    // that framebuffer.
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
    // With clearOnLoad set, load action 2 makes the manager clear the surface when it is bound. A
    // requested clear of the whole target does the same work, so the two become one glClear.
    surface.loadAction = 2;
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    CountingEntryTable counting(m_Api);
    m_Manager->Clear(1, blue, 1.0f, 0);
    EXPECT_EQ(counting.Count("glClear"), 1);
    // The manager resets the load action through the surface pointer, which is why the second half
    // has to set it to 2 again.
    EXPECT_EQ(surface.loadAction, 0);

    // A partial viewport keeps the load action's clear.
    surface.loadAction = 2;
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    m_Manager->SetViewport(RectInt{0, 0, 8, 8});
    counting.Reset();
    m_Manager->Clear(1, blue, 1.0f, 0);
    // The requested clear follows an 8x8 viewport and no longer stands in for clearing the whole
    // surface, so the load action's clear and the requested one both run.
    EXPECT_EQ(counting.Count("glClear"), 2);
}

TEST_F(FramebufferGLESRender, DestroyingTheBoundSurfaceFallsBackToTheBackBuffer)
{
    RenderSurfaceGLES surface = MakeColorSurface(kRenderTestSize);
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    // Makes the surface really bound and not just pending, so that destroying it meets the active
    // case.
    m_Manager->FlushPendingTargets();
    ASSERT_NE(m_Manager->GetBoundFramebuffer(), 0u);
    const size_t cached = m_Manager->GetCachedFramebufferCount();
    LogCapture log;
    m_Manager->DestroySurface(surface);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "RenderTexture warning: Destroying active render texture. Switching to main context.");
    EXPECT_EQ(m_Manager->GetCachedFramebufferCount(), cached - 1);
    // The bindings are checked after a flush, since the switch to the back buffer is complete only
    // once pending targets are bound.
    m_Manager->FlushPendingTargets();
    EXPECT_EQ(m_Manager->GetBoundFramebuffer(), 0u);
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), 0u);
}

TEST_F(FramebufferGLESRender, KeyOneSelectsTheMainContext)
{
    ContextMapGLES contexts;
    // The key is a small number cast to a pointer, not the address of an object.
    void* const one = reinterpret_cast<void*>(ContextMapGLES::kMainContextKey);
    ContextStateGLES& main = contexts.MakeCurrent(m_Api, one);
    EXPECT_EQ(contexts.Main(), &main);
    EXPECT_EQ(contexts.CurrentKey(), one);
    // Only its address matters, as a key that differs from the main one.
    int other = 0;
    ContextStateGLES& second = contexts.MakeCurrent(m_Api, &other);
    EXPECT_NE(&second, &main);
    EXPECT_EQ(contexts.Main(), &main);
    // Coming back to a key must give the same object at the same address, so the map's storage may
    // not move a state when another is added. Three calls with two keys leave a count of two.
    EXPECT_EQ(&contexts.MakeCurrent(m_Api, one), &main);
    EXPECT_EQ(contexts.GetCount(), 2u);
    EXPECT_TRUE(m_Api.IsCacheValid());
}

TEST_F(FramebufferGLESRender, SurfacesDestroyedInAnotherContextAreDeletedOnRestore)
{
    ContextMapGLES contexts;
    int keyA = 0, keyB = 0;
    FramebufferManagerGLES& a = contexts.MakeCurrent(m_Api, &keyA).framebuffers;
    // A manager made by the context map has not been given the back buffer that SetUp gives to
    // m_Manager, so each context here gets its own.
    a.SetBackbufferSurfaces(RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize},
                            RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize}, 0);
    RenderSurfaceGLES surface = MakeColorSurface(kRenderTestSize);
    RenderSurfaceGLES kept = MakeColorSurface(kRenderTestSize);
    a.SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    a.FlushPendingTargets();
    // Gives A a second cached framebuffer that has nothing to do with the destroyed surface; it
    // must keep its name through the cleanup.
    const uint32_t survivor = a.GetSurfaceFramebuffer(&kept);
    const size_t cachedInA = a.GetCachedFramebufferCount();

    // Destroyed while B is current: A's framebuffer is not touched yet.
    FramebufferManagerGLES& b = contexts.MakeCurrent(m_Api, &keyB).framebuffers;
    b.SetBackbufferSurfaces(RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize},
                            RenderSurfaceGLES{0, kRenderTestSize, kRenderTestSize}, 0);
    CountingEntryTable counting(m_Api);
    // Framebuffer objects are not shared between contexts, so A's can only be deleted while A is
    // current. This call queues the deletion in A, and it comes before DestroySurface, while the
    // surface still has its handles.
    contexts.ForgetSurfaceInOtherContexts(surface);
    b.DestroySurface(surface);
    EXPECT_EQ(counting.Count("glDeleteFramebuffers"), 0);
    EXPECT_EQ(a.GetCachedFramebufferCount(), cachedInA);
    EXPECT_EQ(a.GetDeferredDeletionCount(), 1u);

    contexts.MakeCurrent(m_Api, &keyA);
    // Runs A's queue now that A is current: deferred deletions go from 1 to 0, the cache shrinks
    // by one, and the default targets become pending for the flush below.
    a.RestoreDefaultTargets();
    EXPECT_EQ(counting.Count("glDeleteFramebuffers"), 1);
    EXPECT_EQ(a.GetCachedFramebufferCount(), cachedInA - 1);
    EXPECT_EQ(a.GetDeferredDeletionCount(), 0u);
    EXPECT_EQ(a.GetSurfaceFramebuffer(&kept), survivor);
    a.FlushPendingTargets();
    EXPECT_EQ(a.GetBoundFramebuffer(), 0u);
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), 0u);
}

TEST_F(FramebufferGLESRender, InvalidatedTargetsAreBoundAndSizedAgain)
{
    RenderSurfaceGLES surface = MakeColorSurface(kRenderTestSize);
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
    m_Manager->FlushPendingTargets();
    // Someone else moved the binding and the viewport behind the manager.
    m_Api.BindFramebuffer(0, 0);
    GLES_CALL(m_Api, glViewport)(0, 0, 4, 4);
    // Makes the manager drop what it believes about GL state: it reports framebuffer 0 as bound
    // and the same targets as pending. Without this, the flush could take the old binding and
    // viewport as still current.
    m_Manager->InvalidateTargets();
    EXPECT_TRUE(m_Manager->AreTargetsPending());
    EXPECT_EQ(m_Manager->GetBoundFramebuffer(), 0u);
    CountingEntryTable counting(m_Api);
    m_Manager->FlushPendingTargets();
    EXPECT_EQ(counting.Count("glViewport"), 1);
    EXPECT_EQ(counting.Count("glScissor"), 1);
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), m_Manager->GetPendingFramebuffer());
    GLint viewport[4] = {};
    GLES_CALL(m_Api, glGetIntegerv)(GL_VIEWPORT, viewport);
    // Entries 2 and 3 are width and height; they must have gone from the 4x4 set above back to the
    // full surface.
    EXPECT_EQ(viewport[2], kRenderTestSize);
    EXPECT_EQ(viewport[3], kRenderTestSize);
}

TEST_F(FramebufferGLESRender, AFramebufferTakesTheLabelItsAttachmentsShare)
{
    GetGraphicsCaps().hasObjectLabels = true;
    GetGraphicsCaps().hasKHRDebug = true;
    RenderSurfaceGLES first = MakeColorSurface(kRenderTestSize);
    RenderSurfaceGLES second = MakeColorSurface(kRenderTestSize);
    RenderSurfaceGLES other = MakeColorSurface(kRenderTestSize);
    const char* labels[] = {"Lighting", "Lighting", "Bloom"};
    // Labels go on the textures before any framebuffer is requested, because the framebuffer's
    // label is derived from them. The length of -1 marks a null-terminated string.
    for (size_t i = 0; i < 3; ++i)
        m_Api.SetObjectLabel(kGLESLabelTexture, m_Textures[i].second, -1, labels[i]);
    auto labelOf = [&](uint32_t framebuffer)
    {
        char text[128] = {};
        int32_t length = 0;
        m_Api.GetObjectLabel(kGLESLabelFramebuffer, framebuffer, 128, &length, text);
        // Built from the returned length, so an object without a label gives an empty string.
        return std::string(text, static_cast<size_t>(length));
    };
    struct Case
    {
        RenderSurfaceGLES* a;
        RenderSurfaceGLES* b;
        const char* expected;
    };
    // Two attachments labelled "Lighting" pass that label on, "Lighting" with "Bloom" gives none,
    // and a single attachment passes on its own. Each case is a different attachment set, so none
    // gets another's cached framebuffer.
    for (const Case& c : {Case{&first, &second, "Lighting"}, Case{&first, &other, ""}, Case{&other, nullptr, "Bloom"}})
    {
        TargetSetGLES set = FramebufferManagerGLES::MakeTargetSet(c.a, nullptr);
        set.colors[1] = c.b;
        // MakeTargetSet took only one colour, so the count must be raised for the slot filled by
        // hand.
        set.colorCount = c.b != nullptr ? 2 : 1;
        EXPECT_EQ(labelOf(m_Manager->GetFramebuffer(set)), c.expected) << c.expected;
    }
}

TEST_F(FramebufferGLESRender, ADepthOnlySurfaceGetsACompleteFramebuffer)
{
    GetGraphicsCaps().hasDrawBufferNone = true;
    // Built by hand because it is backed by a renderbuffer and has no entry in m_Textures.
    // TearDown does not know of it; DestroySurface deletes the renderbuffer and marks the handle
    // stale.
    RenderSurfaceGLES depth;
    depth.width = kRenderTestSize;
    depth.height = kRenderTestSize;
    const int32_t depthRow = m_Api.Translation().GetDepthFormatRow(2); // 24-bit with stencil
    depth.formatRow = depthRow;
    depth.renderbuffer = m_Api.CreateRenderbuffer(1, depthRow, kRenderTestSize, kRenderTestSize);
    const uint32_t framebuffer = m_Manager->GetDepthFramebuffer(&depth);
    EXPECT_EQ(m_Manager->GetDepthFramebuffer(&depth), framebuffer);
    EXPECT_TRUE(m_Api.CheckFramebuffer(framebuffer, 1));
    m_Manager->DestroySurface(depth);
    EXPECT_EQ(depth.renderbuffer, kGLESStale);
}

TEST_F(FramebufferGLESRender, ALostContextIsForgottenAndItsVertexArrayMadeAgain)
{
    GetGraphicsCaps().hasVertexArrayObjects = true;
    ContextMapGLES contexts;
    int key = 0;
    ContextStateGLES& state = contexts.MakeCurrent(m_Api, &key);
    RenderSurfaceGLES surface = MakeColorSurface(kRenderTestSize);
    // Puts a framebuffer in the cache so that there is something for the loss to forget.
    state.framebuffers.GetSurfaceFramebuffer(&surface);
    const uint32_t vertexArray = contexts.CurrentVertexArray();
    ASSERT_NE(vertexArray, 0u);
    EXPECT_EQ(contexts.CurrentVertexArray(), vertexArray);

    // The loss empties the state but does not remove it from the map, so the reference stays valid
    // and the same key finds the same object again below.
    contexts.OnContextLost();
    EXPECT_EQ(contexts.Current(), nullptr);
    EXPECT_EQ(contexts.CurrentDefaultFramebuffer(), 0u);
    EXPECT_EQ(state.framebuffers.GetCachedFramebufferCount(), 0u);

    // The driver no longer knows the old name after the loss.
    uint32_t stale = vertexArray;
    // The real context is still alive, so the test acts out the loss by unbinding and deleting the
    // old vertex array itself.
    m_Api.BindVertexArray(0);
    m_Api.DeleteVertexArray(stale);
    EXPECT_EQ(&contexts.MakeCurrent(m_Api, &key), &state);
    const uint32_t remade = contexts.CurrentVertexArray();
    EXPECT_NE(remade, 0u);
    // GL may hand out a freed name again, so the new number could equal the old one. The test
    // therefore asks whether the name is a live vertex array and does not compare the two.
    EXPECT_TRUE(m_Api.IsVertexArray(remade));
}

TEST_F(FramebufferGLESRender, ContentsMarkedForDiscardAreInvalidatedOnLeaving)
{
    GetGraphicsCaps().hasInvalidateFramebuffer = true;
    RenderSurfaceGLES drawn = MakeColorSurface(kRenderTestSize);
    RenderSurfaceGLES elsewhere = MakeColorSurface(kRenderTestSize);
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&drawn, nullptr));
    m_Manager->FlushPendingTargets();
    // Marking depends on whether the surface is bound. The bound one is flagged for invalidation
    // when it is left; the other has nothing to leave, so it gets load action 2 and its old
    // contents are given up at the next load.
    m_Manager->MarkDiscardContents(drawn);
    m_Manager->MarkDiscardContents(elsewhere);
    EXPECT_EQ(drawn.discardOnLeave, 1);
    EXPECT_EQ(elsewhere.discardOnLeave, 0);
    EXPECT_EQ(elsewhere.loadAction, 2);

    CountingEntryTable counting(m_Api);
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&elsewhere, nullptr));
    // Counted before any flush: glInvalidateFramebuffer acts on the bound framebuffer, so it has
    // to run inside SetRenderTargets, while the old target is still bound.
    EXPECT_EQ(counting.Count("glInvalidateFramebuffer"), 1);
    EXPECT_EQ(drawn.discardOnLeave, 0);
    // Leaving again invalidates nothing more.
    m_Manager->FlushPendingTargets();
    // This leaves the other surface, whose discardOnLeave is 0, so the count stays at one.
    m_Manager->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&drawn, nullptr));
    EXPECT_EQ(counting.Count("glInvalidateFramebuffer"), 1);
}
} // namespace Nuvra
