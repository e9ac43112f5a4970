// The deferred loops on a recording device that reports what they need
// (OpenGL ES 3 with four colour targets, depth textures and depth
// sampling), with stand-in programs: what they clear after the lights, and
// which depth-normals texture a deferred camera ends up with.

#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Testing;

class DeferredLoopTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.maxMRTs = 4;
        caps.hasRenderTextureDepthSampling = true;
        caps.hasDeferredShading = true;
        caps.hasLegacyDeferred = true;
        InstallCopyShader();
        // Passes of light mode "Deferred" parse only now that the caps say so.
        const std::string lit = "Shader \"T/Lit\" { SubShader { Tags { \"RenderType\"=\"Opaque\" }" +
                                PassText("Tags { \"LightMode\"=\"ForwardBase\" }") +
                                PassText("Tags { \"LightMode\"=\"Deferred\" }") +
                                PassText("Tags { \"LightMode\"=\"PrePassBase\" }") +
                                PassText("Tags { \"LightMode\"=\"PrePassFinal\" }") + " } }";
        Material* material = Material::CreateFromShader(MakeShader(lit.c_str()), 0);
        m_Objects.push_back(material);
        std::vector<AABB> box(1, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        MeshRenderer& renderer = MakeRenderer("Box", &MakeMesh(box), Vector3f(0, 0, 5));
        renderer.SetMaterialAt(material->GetInstanceID(), 0);
        m_Camera->SetFar(100.0f);
    }

    void TearDown() override
    {
        ReleaseDeferredMaterials();
        CameraRenderTest::TearDown();
    }

    void AddLoopShaders(bool deferred, bool legacy, bool combine, bool replacement)
    {
        const std::string twoPasses = PassText() + PassText();
        if (deferred)
            AddToNameMap("Hidden/Internal-DeferredShading",
                         ("Shader \"Hidden/Internal-DeferredShading\" { SubShader {" + twoPasses + " } }").c_str());
        if (legacy)
            AddToNameMap("Hidden/Internal-PrePassLighting",
                         ("Shader \"Hidden/Internal-PrePassLighting\" { SubShader {" + twoPasses + " } }").c_str());
        if (combine)
            AddToNameMap("Hidden/Internal-CombineDepthNormals",
                         ("Shader \"Hidden/Internal-CombineDepthNormals\" { SubShader {" + PassText() + " } }").c_str());
        if (replacement)
            AddToNameMap("Hidden/Camera-DepthNormalTexture",
                         ("Shader \"Hidden/Camera-DepthNormalTexture\" { SubShader { Tags { \"RenderType\"=\"Opaque\" }" +
                          PassText() + " } }")
                             .c_str());
    }

    // Names of the render textures waiting in the pool.
    static std::vector<std::string> IdleTextureNames()
    {
        std::vector<std::string> names;
        TemporaryRenderTextureFreeList& free = GetTemporaryRenderTexturePool()->m_Free;
        for (auto* node = free.First(); node != nullptr; node = free.Next(node))
            names.push_back(node->m_Entry.m_Texture->GetName());
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const char* name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// With the flag the stencil the lights tested is cleared to 0 once, after
// the lighting and before anything else draws; without it, never on its own.
TEST_F(DeferredLoopTest, TheClearStencilFlagClearsTheStencilAloneAfterTheLights)
{
    AddLoopShaders(true, true, false, false);
    const std::string stencilOnly = "Clear 4 ";
    for (const int32_t path : {kRenderPathDeferred, kRenderPathLegacyDeferred})
        for (const bool clear : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "path " << path << (clear ? ", cleared" : ", kept"));
            m_Camera->SetRenderingPath(path);
            m_Camera->SetClearStencilAfterLightingPass(clear);
            ASSERT_EQ(m_Camera->CalculateRenderingPath(), path);
            m_Kind->ClearRecordedCalls();
            RenderFrame();
            const DeferredLoopStats& stats =
                path == kRenderPathDeferred ? GetLastDeferredLoopStats() : GetLastLegacyDeferredLoopStats();
            EXPECT_EQ(stats.m_GBufferObjects, 1);
            const std::vector<std::string>& calls = m_Kind->GetRecordedCalls();
            std::vector<size_t> clears;
            for (size_t i = 0; i < calls.size(); ++i)
                if (calls[i].rfind(stencilOnly, 0) == 0)
                    clears.push_back(i);
            ASSERT_EQ(clears.size(), clear ? 1u : 0u);
            if (!clear)
                continue;
            EXPECT_EQ(calls[clears[0]], "Clear 4 0 0 0 0 1 0");
            // The geometry pass's draws (its stencil states set) come before it.
            size_t lastStencil = 0;
            for (size_t i = 0; i < clears[0]; ++i)
                if (calls[i].rfind("SetStencilState", 0) == 0)
                    lastStencil = i;
            EXPECT_GT(lastStencil, 0u);
        }
}

// A depth-normals camera on a deferred path: the loop combines the texture
// from its buffers (one full-screen pass, the camera's own replacement pass
// not drawn); without the combine shader there is none; a camera whose loop
// has no shader renders forward and keeps the replacement pass.
TEST_F(DeferredLoopTest, ADeferredCameraTakesItsDepthNormalsFromTheLoopOrForwardWithoutItsShader)
{
    struct Case
    {
        const char* m_What;
        int32_t m_Path;
        bool m_Combine;
        bool m_LoopShaders;
        bool m_Combined;
        bool m_Replaced;
    };
    const Case cases[] = {
        {"deferred shading", kRenderPathDeferred, true, true, true, false},
        {"legacy deferred", kRenderPathLegacyDeferred, true, true, true, false},
        {"no combine shader", kRenderPathDeferred, false, true, false, false},
        {"no loop shader", kRenderPathDeferred, true, false, false, true},
    };
    m_Camera->SetDepthTextureMode(kDepthTextureModeNormals);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        if (m_Mapper != nullptr)
        {
            SetManagerInTable(kScriptMapperIndex, nullptr);
            DestroySingleObject(m_Mapper);
            m_Mapper = nullptr;
        }
        ReleaseDeferredMaterials();
        InstallCopyShader();
        AddLoopShaders(c.m_LoopShaders, c.m_LoopShaders, c.m_Combine, true);
        m_Camera->SetRenderingPath(c.m_Path);
        // The pool starts empty: what waits there afterwards is this frame's.
        TrimTemporaryRenderTextures(-1);
        RenderFrame();
        const std::vector<std::string> taken = IdleTextureNames();
        EXPECT_EQ(Has(taken, "Camera DepthNormals"), c.m_Combined);
        EXPECT_EQ(Has(taken, "Camera DepthNormalsTexture"), c.m_Replaced);
    }
}
// The geometry pass clears its targets' colour, and the camera target's
// depth and stencil too unless the camera clears nothing; an HDR camera's
// fourth target is the camera target, which keeps its colour: three bound.
TEST_F(DeferredLoopTest, TheGBufferClearKeepsDepthAndStencilForACameraThatClearsNothing)
{
    AddLoopShaders(true, false, false, false);
    m_Camera->SetRenderingPath(kRenderPathDeferred);
    struct Case
    {
        int32_t m_ClearFlags;
        bool m_HDR;
        const char* m_Bind;
        const char* m_Clear;
    };
    const Case cases[] = {
        {kCameraClearSolidColor, false, "SetRenderTargets 4 ", "Clear 7 0 0 0 0 1 0"},
        {kCameraClearNothing, false, "SetRenderTargets 4 ", "Clear 1 0 0 0 0 1 0"},
        {kCameraClearSolidColor, true, "SetRenderTargets 3 ", "Clear 7 0 0 0 0 1 0"},
        {kCameraClearNothing, true, "SetRenderTargets 3 ", "Clear 1 0 0 0 0 1 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "clear flags " << c.m_ClearFlags << (c.m_HDR ? ", HDR" : ""));
        m_Camera->SetClearFlags(c.m_ClearFlags);
        m_Camera->SetHDR(c.m_HDR);
        m_Kind->ClearRecordedCalls();
        RenderFrame();
        ASSERT_EQ(m_Camera->GetUsesHDR(), c.m_HDR);
        const std::vector<std::string>& calls = m_Kind->GetRecordedCalls();
        const auto bind = std::find_if(calls.begin(), calls.end(),
                                       [&](const std::string& call) { return call.rfind(c.m_Bind, 0) == 0; });
        ASSERT_NE(bind, calls.end());
        ASSERT_NE(bind + 1, calls.end());
        EXPECT_EQ(*(bind + 1), c.m_Clear);
    }
}

std::vector<std::pair<int32_t, size_t>>* s_Events = nullptr;
RecordingGfxDevice* s_EventDevice = nullptr;

// Each camera event with the number of passes applied so far.
void RecordEvent(int32_t event)
{
    if (s_Events == nullptr || s_EventDevice == nullptr)
        return;
    const std::vector<std::string>& calls = s_EventDevice->GetRecordedCalls();
    s_Events->emplace_back(event, static_cast<size_t>(std::count(calls.begin(), calls.end(), std::string("SetShaders"))));
}

// Events 4 to 9 run in order around the geometry pass, the lights and the
// final pass; an HDR camera's lights land in its own target, so 8 and 9 run
// back to back with no pass between them.
TEST_F(DeferredLoopTest, CameraEventsFourToNineRunInOrderAndHDRHasNoFinalPass)
{
    AddLoopShaders(true, false, false, false);
    m_Camera->SetRenderingPath(kRenderPathDeferred);
    std::vector<RenderingCommandBuffer*> buffers;
    CommandBufferEventLists& lists = m_Camera->GetCommandBufferLists();
    for (int32_t event = kCameraEventBeforeGBuffer; event <= kCameraEventAfterFinalPass; ++event)
    {
        RenderingCommandBuffer* buffer = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("Events");
        buffers.push_back(buffer);
        RenderingCommandBufferBuilder(*buffer).CallPluginEvent(&RecordEvent, event);
        ASSERT_TRUE(lists.AddCommandBuffer(event, buffer));
    }
    std::vector<std::pair<int32_t, size_t>> events;
    s_Events = &events;
    s_EventDevice = m_Kind.operator->();
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        m_Camera->SetHDR(hdr);
        events.clear();
        m_Kind->ClearRecordedCalls();
        RenderFrame();
        ASSERT_EQ(events.size(), 6u);
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i].first, kCameraEventBeforeGBuffer + static_cast<int32_t>(i));
        // The geometry pass applied the box's pass.
        EXPECT_GT(events[1].second, events[0].second);
        const size_t finalPasses = events[5].second - events[4].second;
        EXPECT_EQ(finalPasses, hdr ? 0u : 1u);
    }
    s_Events = nullptr;
    s_EventDevice = nullptr;
    for (RenderingCommandBuffer* buffer : buffers)
    {
        RenderingCommandBuffer::ReleaseTemporaries(*buffer);
        buffer->Release(kMemNewDelete);
    }
}
} // namespace
} // namespace Nuvra
