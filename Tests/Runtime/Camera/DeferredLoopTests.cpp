// The deferred loops on a recording device that reports what they need
// (OpenGL ES 3 with four colour targets, depth textures and depth
// sampling), with stand-in programs: what they clear after the lights, and
// which depth-normals texture a deferred camera ends up with.

#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
// The scene's reflection probes as the lighting module would hand them
// over; nothing else of the lighting is stood in for.
class ProbeLighting final : public ForwardLighting
{
public:
    void GetDeferredReflections(DeferredReflections& out) override
    {
        out.m_Probes.clear();
        for (const DeferredReflectionProbe& probe : m_Probes)
            out.m_Probes.push_back(probe);
    }
    std::vector<DeferredReflectionProbe> m_Probes;
};

DeferredReflectionProbe MakeProbe(const Vector3f& centre, const Vector3f& halfExtents, int32_t importance)
{
    DeferredReflectionProbe probe;
    probe.m_Center = centre;
    probe.m_HalfExtents = halfExtents;
    probe.m_Position = centre;
    probe.m_Importance = importance;
    return probe;
}

// One draw of the reflections pass with the states it was drawn under.
struct RecordedDraw
{
    bool m_Quad = false;
    GfxBlendState m_Blend;
    GfxRasterState m_Raster;
    GfxDepthState m_Depth;
    GfxStencilState m_Stencil;
    int32_t m_Reference = 0;
};

template <typename State>
const State* StateAt(const std::string& call, size_t prefix, int32_t* reference = nullptr)
{
    void* pointer = nullptr;
    int32_t value = 0;
    if (std::sscanf(call.c_str() + prefix, "%p %d", &pointer, &value) < 1)
        return nullptr;
    if (reference != nullptr)
        *reference = value;
    return static_cast<const State*>(pointer);
}

// The draws of calls [begin, end), each with the states last set before it.
std::vector<RecordedDraw> DrawsBetween(const std::vector<std::string>& calls, size_t begin, size_t end)
{
    std::vector<RecordedDraw> draws;
    RecordedDraw current;
    auto starts = [](const std::string& call, const char* prefix) { return call.rfind(prefix, 0) == 0; };
    for (size_t i = begin; i < end && i < calls.size(); ++i)
    {
        const std::string& call = calls[i];
        if (starts(call, "SetBlendState "))
        {
            if (const auto* state = StateAt<DeviceBlendState>(call, 14))
                current.m_Blend = state->m_SourceState;
        }
        else if (starts(call, "SetRasterState "))
        {
            if (const auto* state = StateAt<DeviceRasterState>(call, 15))
                current.m_Raster = state->m_SourceState;
        }
        else if (starts(call, "SetDepthState "))
        {
            if (const auto* state = StateAt<DeviceDepthState>(call, 14))
                current.m_Depth = state->m_SourceState;
        }
        else if (starts(call, "SetStencilState "))
        {
            if (const auto* state = StateAt<DeviceStencilState>(call, 16, &current.m_Reference))
                current.m_Stencil = state->m_SourceState;
        }
        else if (starts(call, "ImmediateBegin") || starts(call, "DrawBuffers"))
        {
            current.m_Quad = starts(call, "ImmediateBegin");
            draws.push_back(current);
        }
    }
    return draws;
}

struct ReflectionEvents
{
    RecordingGfxDevice* m_Device = nullptr;
    // Where in the recorded calls events 21, 22 and 6 ran.
    std::vector<std::pair<int32_t, size_t>> m_At;
    float m_LightAsQuadAfterProbes = -1.0f;
};
ReflectionEvents* s_Reflections = nullptr;

void RecordReflectionEvent(int32_t event)
{
    if (s_Reflections == nullptr || s_Reflections->m_Device == nullptr)
        return;
    s_Reflections->m_At.emplace_back(event, s_Reflections->m_Device->GetRecordedCalls().size());
    if (event == kCameraEventAfterReflections)
    {
        const ShaderPropertySheet& sheet = GlobalShaderState::Get().GetProperties();
        const int32_t entry = sheet.FindEntry(kShaderPropFloat, GetShaderPropertyId("_LightAsQuad"));
        s_Reflections->m_LightAsQuadAfterProbes = entry >= 0 ? sheet.GetFloatAt(entry) : -1.0f;
    }
}

class DeferredReflectionsTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        m_Previous = SetForwardLighting(&m_Lighting);
        m_Cube = &MakeMesh(std::vector<AABB>(1, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f))));
        m_PreviousQuery = SetBuiltinResourceQuery(&m_Meshes);
        m_Meshes.m_Cube = m_Cube;
        AddLoopShaders(true, false, false, false);
        m_Camera->SetRenderingPath(kRenderPathDeferred);
        CommandBufferEventLists& lists = m_Camera->GetCommandBufferLists();
        for (const int32_t event : {kCameraEventBeforeReflections, kCameraEventAfterReflections, kCameraEventBeforeLighting})
        {
            RenderingCommandBuffer* buffer = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("Reflections");
            m_Buffers.push_back(buffer);
            RenderingCommandBufferBuilder(*buffer).CallPluginEvent(&RecordReflectionEvent, event);
            lists.AddCommandBuffer(event, buffer);
        }
        m_Events.m_Device = m_Kind.operator->();
        m_Kind->SetRecordingImmediateMode(true);
        s_Reflections = &m_Events;
    }

    void TearDown() override
    {
        s_Reflections = nullptr;
        for (RenderingCommandBuffer* buffer : m_Buffers)
        {
            RenderingCommandBuffer::ReleaseTemporaries(*buffer);
            buffer->Release(kMemNewDelete);
        }
        SetBuiltinResourceQuery(m_PreviousQuery);
        SetForwardLighting(m_Previous);
        DeferredLoopTest::TearDown();
    }

    void AddReflectionsShader(bool composite)
    {
        const std::string pass = PassText("Blend [_SrcBlend] [_DstBlend]");
        AddToNameMap("Hidden/Internal-DeferredReflections",
                     ("Shader \"Hidden/Internal-DeferredReflections\" { SubShader {" + pass + (composite ? pass : "") +
                      " } }")
                         .c_str());
    }

    // Renders a frame; answers the draws between events 21 and 22 and, in
    // composite, those between 22 and the lights' event 6.
    std::vector<RecordedDraw> RenderReflections(std::vector<RecordedDraw>* composite = nullptr)
    {
        m_Events.m_At.clear();
        m_Events.m_LightAsQuadAfterProbes = -1.0f;
        m_Kind->ClearRecordedCalls();
        RenderFrame();
        const std::vector<std::string>& calls = m_Kind->GetRecordedCalls();
        EXPECT_EQ(m_Events.m_At.size(), 3u);
        if (m_Events.m_At.size() != 3u)
            return {};
        EXPECT_EQ(m_Events.m_At[0].first, kCameraEventBeforeReflections);
        EXPECT_EQ(m_Events.m_At[1].first, kCameraEventAfterReflections);
        EXPECT_EQ(m_Events.m_At[2].first, kCameraEventBeforeLighting);
        if (composite != nullptr)
            *composite = DrawsBetween(calls, m_Events.m_At[1].second, m_Events.m_At[2].second);
        return DrawsBetween(calls, m_Events.m_At[0].second, m_Events.m_At[1].second);
    }

    class CubeQuery final : public BuiltinResourceQuery
    {
    public:
        Object* GetResource(int32_t classID, const char* name) override
        {
            return classID == ClassIDs::Mesh && std::string(name) == "Cube.fbx" ? m_Cube : nullptr;
        }
        Mesh* m_Cube = nullptr;
    };

    ProbeLighting m_Lighting;
    ForwardLighting* m_Previous = nullptr;
    CubeQuery m_Meshes;
    BuiltinResourceQuery* m_PreviousQuery = nullptr;
    Mesh* m_Cube = nullptr;
    std::vector<RenderingCommandBuffer*> m_Buffers;
    ReflectionEvents m_Events;
};

constexpr uint8_t kAlways = 8, kGreater = 5, kLessEqual = 4, kEqual = 3;
constexpr uint8_t kKeep = 0, kZero = 1, kInvert = 5;
constexpr int32_t kCullNone = 0, kCullFrontFaces = 1, kCullBackFaces = 2;

// The default reflection fills the buffer first (a quad written over, 1/0);
// then one probe, drawn by where its box lies against the camera's near
// (0.3) and far (100) planes: spanning both, a quad with "_LightAsQuad" 1;
// wholly between them, its box marked in the stencil and then drawn where
// marked; around the camera, its back faces with depth Greater; through
// the far plane only, its front faces over the drawn pixels.
TEST_F(DeferredReflectionsTest, EachProbeIsDrawnAsAQuadAMarkedBoxOrAnInsideBoxByItsPlanes)
{
    AddReflectionsShader(true);
    struct Case
    {
        const char* m_What;
        Vector3f m_Centre;
        Vector3f m_HalfExtents;
        bool m_Quad;
        bool m_Marked;
        int32_t m_Cull;
        uint8_t m_DepthFunction;
    };
    const Case cases[] = {
        {"spans near and far", Vector3f(0, 0, 50), Vector3f(10, 10, 60), true, false, kCullBackFaces, kAlways},
        {"in front", Vector3f(0, 0, 20), Vector3f(1, 1, 1), false, true, kCullBackFaces, kLessEqual},
        {"around the camera", Vector3f(0, 0, 0), Vector3f(3, 3, 3), false, false, kCullFrontFaces, kGreater},
        {"through the far plane", Vector3f(0, 0, 99), Vector3f(2, 2, 2), false, false, kCullBackFaces, kLessEqual},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        m_Lighting.m_Probes = {MakeProbe(c.m_Centre, c.m_HalfExtents, 1)};
        const std::vector<RecordedDraw> draws = RenderReflections();
        ASSERT_EQ(draws.size(), c.m_Marked ? 3u : 2u);
        EXPECT_EQ(GetLastDeferredLoopStats().m_ReflectionProbes, 1);

        const RecordedDraw& fill = draws[0];
        EXPECT_TRUE(fill.m_Quad);
        EXPECT_EQ(fill.m_Blend.m_SourceBlend, 1);
        EXPECT_EQ(fill.m_Blend.m_DestinationBlend, 0);
        EXPECT_EQ(fill.m_Depth.m_DepthFunction, kAlways);
        EXPECT_FALSE(fill.m_Depth.m_DepthWrite);
        EXPECT_FALSE(fill.m_Stencil.m_StencilEnable);

        if (c.m_Marked)
        {
            const RecordedDraw& mark = draws[1];
            EXPECT_FALSE(mark.m_Quad);
            EXPECT_EQ(mark.m_Blend.m_RenderTargetWriteMask, 0);
            EXPECT_EQ(mark.m_Raster.m_CullMode, kCullNone);
            EXPECT_TRUE(mark.m_Stencil.m_StencilEnable);
            EXPECT_EQ(mark.m_Stencil.m_FrontFunction, kAlways);
            EXPECT_EQ(mark.m_Stencil.m_WriteMask, 16);
            EXPECT_EQ(mark.m_Stencil.m_FrontDepthFail, kInvert);
            EXPECT_EQ(mark.m_Stencil.m_BackDepthFail, kInvert);
            EXPECT_EQ(mark.m_Reference, 128);
        }
        const RecordedDraw& probe = draws.back();
        EXPECT_EQ(probe.m_Quad, c.m_Quad);
        EXPECT_EQ(probe.m_Blend.m_SourceBlend, 5) << "source alpha";
        EXPECT_EQ(probe.m_Blend.m_DestinationBlend, 10) << "one minus source alpha";
        EXPECT_EQ(probe.m_Blend.m_RenderTargetWriteMask, 15);
        EXPECT_EQ(probe.m_Raster.m_CullMode, c.m_Cull);
        EXPECT_EQ(probe.m_Depth.m_DepthFunction, c.m_DepthFunction);
        EXPECT_FALSE(probe.m_Depth.m_DepthWrite);
        EXPECT_FLOAT_EQ(m_Events.m_LightAsQuadAfterProbes, c.m_Quad ? 1.0f : 0.0f);
        if (c.m_Quad)
        {
            EXPECT_FALSE(probe.m_Stencil.m_StencilEnable);
            continue;
        }
        // Only the geometry pass's pixels; a marked box also clears its mark.
        EXPECT_TRUE(probe.m_Stencil.m_StencilEnable);
        EXPECT_EQ(probe.m_Stencil.m_FrontFunction, kEqual);
        EXPECT_EQ(probe.m_Stencil.m_ReadMask, c.m_Marked ? 144 : 128);
        EXPECT_EQ(probe.m_Reference, c.m_Marked ? 144 : 128);
        EXPECT_EQ(probe.m_Stencil.m_WriteMask, c.m_Marked ? 16 : 255);
        EXPECT_EQ(probe.m_Stencil.m_FrontPass, c.m_Marked ? kZero : kKeep);
    }
}

// Probes draw over one another by importance, then the larger box first,
// whatever order the scene lists them in. The buffer then goes into the
// lighting target: added (1/1) for an HDR camera, multiplied (2/0) into
// the LDR buffer. A one-pass shader draws the probes but composites
// nothing; without the shader there is no reflections pass at all.
TEST_F(DeferredReflectionsTest, ProbesDrawByImportanceThenSizeAndTheBufferBlendsAsTheCameraIs)
{
    AddReflectionsShader(true);
    // Listed last-drawn first: the marked box in front (importance 2), the
    // box around the camera (importance 1, small), the box spanning both
    // planes (importance 1, large).
    m_Lighting.m_Probes = {MakeProbe(Vector3f(0, 0, 20), Vector3f(1, 1, 1), 2),
                           MakeProbe(Vector3f(0, 0, 0), Vector3f(3, 3, 3), 1),
                           MakeProbe(Vector3f(0, 0, 50), Vector3f(10, 10, 60), 1)};
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        m_Camera->SetHDR(hdr);
        std::vector<RecordedDraw> composite;
        const std::vector<RecordedDraw> draws = RenderReflections(&composite);
        ASSERT_EQ(draws.size(), 5u);
        EXPECT_TRUE(draws[1].m_Quad) << "the large box first";
        EXPECT_EQ(draws[2].m_Raster.m_CullMode, kCullFrontFaces) << "then the one around the camera";
        EXPECT_EQ(draws[3].m_Blend.m_RenderTargetWriteMask, 0) << "the most important one's mark";
        EXPECT_EQ(draws[4].m_Reference, 144);
        EXPECT_EQ(GetLastDeferredLoopStats().m_ReflectionProbes, 3);

        ASSERT_EQ(composite.size(), 1u);
        EXPECT_TRUE(composite[0].m_Quad);
        EXPECT_EQ(composite[0].m_Blend.m_SourceBlend, hdr ? 1 : 2);
        EXPECT_EQ(composite[0].m_Blend.m_DestinationBlend, hdr ? 1 : 0);
        EXPECT_FALSE(composite[0].m_Stencil.m_StencilEnable);
        EXPECT_TRUE(Has(IdleTextureNames(), "Deferred Reflections"));
    }

    // One pass: the probes still draw, nothing is composited.
    m_Camera->SetHDR(false);
    ReleaseDeferredMaterials();
    AddReflectionsShader(false);
    std::vector<RecordedDraw> composite;
    EXPECT_EQ(RenderReflections(&composite).size(), 5u);
    EXPECT_TRUE(composite.empty());

    // No shader: no buffer, no events 21 and 22.
    SetManagerInTable(kScriptMapperIndex, nullptr);
    DestroySingleObject(m_Mapper);
    m_Mapper = nullptr;
    ReleaseDeferredMaterials();
    InstallCopyShader();
    AddLoopShaders(true, false, false, false);
    TrimTemporaryRenderTextures(-1);
    m_Events.m_At.clear();
    RenderFrame();
    ASSERT_EQ(m_Events.m_At.size(), 1u);
    EXPECT_EQ(m_Events.m_At[0].first, kCameraEventBeforeLighting);
    EXPECT_EQ(GetLastDeferredLoopStats().m_ReflectionProbes, 0);
    EXPECT_FALSE(Has(IdleTextureNames(), "Deferred Reflections"));
}
} // namespace
} // namespace Nuvra
