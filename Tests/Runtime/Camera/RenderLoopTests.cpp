// The render loop without a GPU: visible renderers into the opaque and
// transparent queues with their sort distances, the forward pass records a
// queue gives per rendering path, the batch renderer and the per-object
// draw state (which draws merge, which values force a new batch), and the
// spherical-harmonics constants.

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Fixture that owns the shaders and materials its helpers make. Tests take plain pointers from the
// helpers and leave destruction to TearDown.
class RenderLoopTest : public Testing::RendererTest
{
protected:
    void RegisterTestHandlers() override { Camera::InitializeClass(); }
    // Materials go before the shaders they were created from, and the base fixture is torn down
    // last because it is the base that the objects made here were built on.
    void TearDown() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
        Testing::RendererTest::TearDown();
    }

    // The body is only what stands inside the Shader block. The object is registered and noted for
    // TearDown before its text is parsed, so a failed parse leaks nothing.
    Shader* MakeShader(const std::string& body)
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        shader->SetScriptText(("Shader \"Test/Loop\" { " + body + " }").c_str());
        return shader;
    }
    // The queue number is handed on as the material's custom render queue, which is how a test
    // steers an object into the opaque or the transparent queue.
    Material* MakeMaterial(Shader* shader, int32_t queue = -1)
    {
        Material* material = Material::CreateFromShader(shader, 0);
        m_Materials.push_back(material);
        material->SetCustomRenderQueue(queue);
        return material;
    }
    // The game object's ID goes into the inherited list, so the caller gets a reference to the
    // component and does not destroy it.
    Camera& MakeCamera()
    {
        GameObject* gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject->QueryComponent<Camera>();
    }
    // A visible node of renderer as culling would give it.
    VisibleNode Visible(MeshRenderer& renderer)
    {
        // The node keeps a raw pointer to the renderer and copies of its bounds and matrix, so a
        // later move of the renderer does not reach a node that was already made.
        VisibleNode node;
        AABB bounds;
        renderer.GetUpdatedBounds(bounds);
        node.m_WorldAABB = bounds;
        node.m_WorldMatrix = renderer.GetWorldMatrix();
        node.m_Renderer = &renderer;
        return node;
    }

    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

// Follows one renderer with three material slots through queue building, then changes the camera's
// projection and sort mode and rebuilds from the same culling results to see the sort distance
// change.
TEST_F(RenderLoopTest, VisibleRenderersBecomeRenderObjectsInTwoQueues)
{
    Shader* shader = MakeShader("SubShader { Pass { } }");
    Material* opaque = MakeMaterial(shader, 2500);
    Material* transparent = MakeMaterial(shader, 2501);
    Camera& camera = MakeCamera();
    Mesh& cube = MakeCube();

    MeshRenderer& three = MakeRenderer("Three slots", &cube, Vector3f(0, 0, 3));
    three.SetMaterialCount(3);
    // Slots 0 and 2 get the opaque material and slot 1 the transparent one, so one renderer feeds
    // both queues and each object must remember its slot.
    for (int slot = 0; slot < 3; ++slot)
        three.SetMaterialAt((slot == 1 ? transparent : opaque)->GetInstanceID(), slot);
    MeshRenderer& shadowsOnly = MakeRenderer("Shadows only", &cube, Vector3f(0, 0, 4));
    shadowsOnly.SetMaterialCount(1);
    shadowsOnly.SetMaterialAt(opaque->GetInstanceID(), 0);
    shadowsOnly.SetCastShadows(3);

    CullResults results;
    results.m_VisibleNodes.push_back(Visible(three));
    results.m_VisibleNodes.push_back(Visible(shadowsOnly));
    RenderLoop& loop = camera.GetRenderLoop();
    BuildRenderObjectQueues(loop, results);

    // Queue 2500 stays opaque, 2501 is transparent; the shadows-only renderer gives nothing.
    ASSERT_EQ(loop.m_OpaqueQueue.size(), 2u);
    ASSERT_EQ(loop.m_TransparentQueue.size(), 1u);
    EXPECT_EQ(loop.m_OpaqueQueue[0].m_MaterialSlot, 0);
    EXPECT_EQ(loop.m_TransparentQueue[0].m_MaterialSlot, 1);
    EXPECT_EQ(loop.m_OpaqueQueue[1].m_MaterialSlot, 2);
    // Perspective at the origin, centre 3 ahead: minus the squared distance, for every slot.
    for (const RenderObjectData* object : {&loop.m_OpaqueQueue[0], &loop.m_TransparentQueue[0], &loop.m_OpaqueQueue[1]})
    {
        EXPECT_FLOAT_EQ(object->m_Distance, -9.0f);
        EXPECT_FLOAT_EQ(object->m_DistanceAlongView, 3.0f);
    }
    // Orthographic: the view-space z of the centre.
    camera.SetOrthographic(true);
    // Building again must replace the queues' contents. If objects were appended, index 0 would
    // still show -9 from the perspective build.
    BuildRenderObjectQueues(loop, results);
    EXPECT_FLOAT_EQ(loop.m_OpaqueQueue[0].m_Distance, -3.0f);
    // A perspective sort forced on the orthographic camera.
    camera.SetTransparencySortMode(1);
    // The sort mode overrides the projection: the camera is still orthographic, yet the distance
    // is -(3 * 3) = -9 again.
    BuildRenderObjectQueues(loop, results);
    EXPECT_FLOAT_EQ(loop.m_OpaqueQueue[0].m_Distance, -9.0f);
}

// Shaders whose passes have (stand-in) programs, so they parse as written.
class PassRecordTest : public ::testing::Test
{
protected:
    PassRecordTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        // The same tag, trailing blank included, that the shader text below gives its SubProgram
        // blocks.
        GetGraphicsCaps().rendererTags = {"gles3 "};
    }
    // The body of a destructor runs before the members are destroyed, so materials and shaders go
    // while the device and the program factory still exist.
    ~PassRecordTest() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
    }

    // passes: each pass's light mode tag, subshader by subshader.
    Shader* MakeShader(const std::vector<std::vector<const char*>>& subShaders)
    {
        std::string text = "Shader \"Test/Passes\" { ";
        for (const auto& passes : subShaders)
        {
            text += "SubShader { ";
            for (const char* mode : passes)
                text += std::string("Pass { Tags { \"LightMode\"=\"") + mode +
                        "\" } Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                        " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } ";
            text += "} ";
        }
        text += "}";
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        // The blob has to be in place before the text is parsed, because the text refers to its
        // programs by index, 0 for the vertex and 1 for the fragment program.
        EXPECT_TRUE(Testing::SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(text.c_str()));
        return shader;
    }
    Material* MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateFromShader(shader, 0);
        m_Materials.push_back(material);
        return material;
    }

    Testing::ScopedKindDevice m_Device;
    Testing::ScopedProgramFactory m_Factory;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

// One object with a two-subshader material is run through record building twice, once per
// rendering path, and the chosen subshader, pass numbers and flags are compared.
TEST_F(PassRecordTest, PassRecordsFollowThePathAndTheLightModes)
{
    // One subshader of forward passes (base, add, always) and one vertex-lit fallback.
    Shader* shader = MakeShader({{"ForwardBase", "ForwardAdd", "Always"}, {"Vertex", "ForwardBase"}});
    // Both subshaders must have survived parsing, or the vertex-lit case could not choose index 1.
    ASSERT_EQ(shader->GetParsedShader()->GetSubShaderCount(), 2);
    RenderObjectQueue queue(kMemRenderer);
    RenderObjectData object;
    object.m_Material = MakeMaterial(shader);
    object.m_Shader = shader;
    queue.push_back(object);

    struct Case
    {
        bool m_VertexLit;
        int m_SubShader;
        std::vector<int> m_Passes;
    };
    // Forward never draws the additive pass without additional lights; vertex
    // lit takes the second subshader and only its light modes 0-3.
    for (const Case& c : {Case{false, 0, {0, 2}}, Case{true, 1, {0}}})
    {
        SCOPED_TRACE(c.m_VertexLit);
        // Record building stores the chosen subshader in the queue's object, so the choice of the
        // previous case has to be cleared first.
        queue[0].m_SubShaderIndex = kNoSubShader;
        dynamic_array<ForwardPassRecord> records(kMemRenderer);
        BuildForwardPassRecords(queue, c.m_VertexLit, records);
        // Here kNoSubShader serves as the mask of the index bits, since the same field can also
        // carry kSubShaderMirrorBit.
        EXPECT_EQ(queue[0].m_SubShaderIndex & kNoSubShader, c.m_SubShader);
        ASSERT_EQ(records.size(), c.m_Passes.size());
        for (size_t i = 0; i < records.size(); ++i)
        {
            // The low eight bits of the flags hold the pass number, the bits above them the marks
            // tested next.
            EXPECT_EQ(int(records[i].m_Flags & 0xFF), c.m_Passes[i]);
            EXPECT_EQ((records[i].m_Flags & kForwardFirstPass) != 0, i == 0);
            // Every record of an object drawn with two or more passes carries this flag, not just
            // the later ones: both records of passes 0 and 2 have it, the single vertex-lit record
            // does not.
            EXPECT_EQ((records[i].m_Flags & kForwardMultiplePasses) != 0, c.m_Passes.size() >= 2);
        }
    }
}

// Distances are negated squares, so the smallest value is the farthest object and ascending order
// draws back to front: -25, -4, -1. A NaN compares false with everything, which would break a
// plain less-than ordering, so the sort must give it a fixed place at the end.
TEST_F(PassRecordTest, TransparentRecordsSortFarToNearWithNaNLast)
{
    Shader* shader = MakeShader({{"Always"}});
    Material* material = MakeMaterial(shader);
    RenderObjectQueue queue(kMemRenderer);
    const float distances[] = {-4.0f, std::nanf(""), -25.0f, -1.0f};
    for (float distance : distances)
    {
        RenderObjectData object;
        object.m_Material = material;
        object.m_Shader = shader;
        object.m_Queue = 3000;
        object.m_Distance = distance;
        queue.push_back(object);
    }
    dynamic_array<ForwardPassRecord> records(kMemRenderer);
    BuildForwardPassRecords(queue, false, records);
    SortForwardPassRecords(queue, records, false, false, nullptr);
    ASSERT_EQ(records.size(), 4u);
    std::vector<uint32_t> order;
    // A record names its object by position in the queue, which sorting the records leaves alone,
    // so the indices read here are those of the distances array.
    for (const ForwardPassRecord& record : records)
        order.push_back(record.m_ObjectIndex);
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 0, 3, 1}));
}

// A renderer that writes what it draws into a shared log: "draw <name>@<x>"
// with the x of the world matrix the device held, "batch <names>" for a
// batched draw (whose draws follow).
class LoggingRenderer final : public BaseRenderer
{
public:
    LoggingRenderer(std::string& log, char name, RendererType type = kRendererMesh, bool batchable = true)
        : BaseRenderer(type), m_Log(log), m_Name(name), m_Batchable(batchable)
    {
    }
    // Takes the position from the device rather than from the draw, so the log shows whether the
    // right world matrix was set before this call. Test positions are whole numbers, so the cast
    // to int loses nothing.
    void Render(int32_t, const ChannelAssigns&) override
    {
        m_Log += std::string(m_Log.empty() ? "" : "; ") + "draw " + m_Name + "@" +
                 std::to_string(int(GetGfxDevice().GetWorldMatrix().GetPosition().x));
    }
    // Logs the group and then lets the base class draw it, which comes back to Render once per
    // draw: two draws give "batch a b; draw a@1; draw b@2". The cast holds as long as a test puts
    // nothing but LoggingRenderers into a batch.
    void RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                        bool dynamicBatching, bool staticBatching) override
    {
        m_Log += std::string(m_Log.empty() ? "" : "; ") + "batch";
        for (size_t i = 0; i < count; ++i)
            m_Log += std::string(" ") + static_cast<LoggingRenderer*>(draws[i].m_Renderer)->m_Name;
        BaseRenderer::RenderMultiple(draws, count, channels, dynamicBatching, staticBatching);
    }
    bool CanRenderMultiple() const override { return m_Batchable; }
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int32_t) override {}
    // Fills the base class's lightmap fields directly, so that the lightmap scale and offset test
    // has values to find.
    void SetLightmap(uint16_t index, const Vector4f& scaleOffset)
    {
        m_LightmapIndex = index;
        m_LightmapST = scaleOffset;
    }

private:
    // Shared by the renderers of a test, which puts their draws in one sequence. The string has to
    // outlive them.
    std::string& m_Log;
    char m_Name;
    bool m_Batchable;
};

// A world matrix that only moves along x, so the x that Render logs tells which matrix a draw
// received.
Matrix4x4f At(float x)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, 0, 0));
    return matrix;
}

// Each case feeds a fresh batch renderer a list of steps and compares the whole log, so grouping,
// order and the matrix of each draw are checked together.
TEST(BatchRenderer, DrawsOfOnePassAndKeyMergeAndAnyChangeSplitsThem)
{
    ScopedRecordingDevice device;
    std::string log;
    LoggingRenderer a(log, 'a'), b(log, 'b'), c(log, 'c');
    LoggingRenderer sprite(log, 's', kRendererSprite);
    LoggingRenderer alone(log, 'n', kRendererMesh, false);
    // Passes matter here only as pointers to compare. Two unequal addresses are enough, and
    // nothing may read through them.
    const auto* pass1 = reinterpret_cast<const Vornish::Pass*>(0x10);
    const auto* pass2 = reinterpret_cast<const Vornish::Pass*>(0x20);

    struct Step
    {
        LoggingRenderer* m_Renderer; // null: Flush
        const Vornish::Pass* m_Pass;
    };
    struct Case
    {
        const char* m_Name;
        std::vector<Step> m_Steps;
        const char* m_Log;
    };
    const Case cases[] = {
        {"empty flush", {{nullptr, nullptr}}, ""},
        {"one pass, one key", {{&a, pass1}, {&b, pass1}, {nullptr, nullptr}}, "batch a b; draw a@1; draw b@2"},
        {"three, flushed by the next pass",
         {{&a, pass1}, {&b, pass1}, {&c, pass1}, {&a, pass2}, {nullptr, nullptr}},
         "batch a b c; draw a@1; draw b@2; draw c@3; draw a@1"},
        {"pass changes between", {{&a, pass1}, {&b, pass2}, {nullptr, nullptr}}, "draw a@1; draw b@2"},
        {"renderer type changes between", {{&a, pass1}, {&sprite, pass1}, {nullptr, nullptr}}, "draw a@1; draw s@7"},
        // Not batchable: the pending one goes first, it draws at once, and
        // the next draw starts a batch of its own.
        {"unbatchable in between",
         {{&a, pass1}, {&alone, pass1}, {&b, pass1}, {nullptr, nullptr}},
         "draw a@1; draw n@9; draw b@2"},
    };
    // Gives each renderer its own x, and these numbers must agree with the expected logs. The
    // unbatchable renderer is the one that falls through to 9.
    auto positionOf = [&](const LoggingRenderer* r) {
        return r == &a ? 1.0f : r == &b ? 2.0f : r == &c ? 3.0f : r == &sprite ? 7.0f : 9.0f;
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        // The renderers and their log are shared by the cases, so the log is emptied while the
        // batch renderer is made anew.
        log.clear();
        BatchRenderer batch;
        for (const Step& step : test.m_Steps)
        {
            if (step.m_Renderer == nullptr)
            {
                batch.Flush();
                EXPECT_EQ(batch.GetPendingCount(), 0u);
                continue;
            }
            // The two zeros are the same for every draw, which leaves the pass, the renderer's
            // type and its ability to batch as the things that can split a group.
            batch.AddRenderer(*step.m_Renderer, At(positionOf(step.m_Renderer)), 0, 0, step.m_Pass,
                              ChannelAssigns());
        }
        EXPECT_EQ(log, test.m_Log);
    }
}

// Keys are copies of one base key with a single field changed, so a difference can be put down to
// that field.
TEST(DrawState, KeysDifferOnStateAndOnLODFadeStepsOrValues)
{
    RenderObjectData object;
    object.m_Material = reinterpret_cast<Material*>(0x10);
    object.m_SubShaderIndex = 1;
    // The low 16 bits hold the lightmap index; 0xFFFF in both halves is what a renderer without
    // lightmaps carries.
    object.m_LightmapIndices = 0xFFFFFFFFu;
    const DrawStateKey base = MakeDrawStateKey(object);

    struct Case
    {
        // A positive fade is a cross-fade, a negative one a percentage. In sixteenths 0.51 and
        // 0.52 are 8.16 and 8.32, one step, while 0.57 is 9.12, the next. The pair -0.3 and -0.31
        // would share a step too (4.8 and 4.96) but differs, because percentages compare by value.
        // 0.01 would fall in with 0 if zero were not kept apart.
        float m_FadeA, m_FadeB;
        bool m_Differs;
    };
    // Cross-fade values compare by 1/16 step, percentages within 1e-6, and
    // zero is a class of its own.
    const Case fades[] = {
        {0.51f, 0.52f, false}, {0.51f, 0.57f, true},        {0.0f, 0.0f, false},  {0.0f, 0.01f, true},
        {0.5f, -0.5f, true},   {-0.3f, -0.3000005f, false}, {-0.3f, -0.31f, true}, {0.99f, 0.9999f, false},
    };
    for (const Case& c : fades)
    {
        DrawStateKey a = base, b = base;
        a.m_LODFade = c.m_FadeA;
        b.m_LODFade = c.m_FadeB;
        EXPECT_EQ(DrawStateKeyDiffers(a, b), c.m_Differs) << c.m_FadeA << " vs " << c.m_FadeB;
    }

    // Every other field decides on its own, the LOD values being equal.
    DrawStateKey mirrored = base, lightmapped = base, otherMaterial = base, otherSheet = base;
    // The mirror bit lives in the subshader field, so a mirrored object splits from an unmirrored
    // one with the same subshader.
    mirrored.m_SubShaderIndex |= kSubShaderMirrorBit;
    lightmapped.m_LightmapIndices = 0xFFFF0003u;
    otherMaterial.m_Material = reinterpret_cast<Material*>(0x20);
    otherSheet.m_CustomPropertiesHash = 5;
    for (const DrawStateKey* other : {&mirrored, &lightmapped, &otherMaterial, &otherSheet})
        EXPECT_TRUE(DrawStateKeyDiffers(base, *other));
    EXPECT_FALSE(DrawStateKeyDiffers(base, base));
}

// The scale and offset are device state that a draw reads when it is issued, so pending draws must
// be flushed before a new value is written. Setting the value already in force must not flush, or
// batches would break for nothing.
TEST(DrawState, LightmapScaleOffsetsFlushOnlyWhenTheyChange)
{
    ScopedRecordingDevice device;
    // The tables have to be built before the name can be looked up, and the index is checked
    // because it goes straight into an array.
    BuildBuiltinParamTables();
    const int st = FindBuiltinVector("nuvra_LightmapST");
    ASSERT_GE(st, 0);
    // A reference into the device's own values, so each check below sees what the latest call
    // wrote.
    Vector4f& value = device->GetBuiltinParamValues().m_Vectors[st];
    std::string log;
    LoggingRenderer plain(log, 'p'), lightmapped(log, 'l');
    lightmapped.SetLightmap(3, Vector4f(0.5f, 0.5f, 0.25f, 0.0f));
    // Lightmap 3 in the low half and none in the high half.
    const uint32_t lightmapIndices = 0xFFFF0003u;
    const auto* pass = reinterpret_cast<const Vornish::Pass*>(0x10);

    BatchRenderer batch;
    // The state holds the batch renderer so that a change of value can flush it.
    LightmapScaleOffsetState state{batch};
    ResetLightmapScaleOffset(state);
    // The defaults are scale 1 and offset 0, which leave lightmap coordinates unchanged.
    EXPECT_TRUE(value == Vector4f(1, 1, 0, 0));

    // The defaults again: nothing written, the pending draw keeps waiting.
    batch.AddRenderer(plain, At(1), 0, 0, pass, ChannelAssigns());
    EXPECT_FALSE(SetLightmapScaleOffset(state, plain, 0xFFFFFFFFu, false));
    EXPECT_EQ(batch.GetPendingCount(), 1u);

    // A lightmapped renderer: the pending draw goes first, then its values.
    EXPECT_TRUE(SetLightmapScaleOffset(state, lightmapped, lightmapIndices, false));
    EXPECT_EQ(batch.GetPendingCount(), 0u);
    EXPECT_EQ(log, "draw p@1");
    EXPECT_TRUE(value == Vector4f(0.5f, 0.5f, 0.25f, 0.0f));

    // Statically batched, the same renderer gets the defaults back.
    EXPECT_TRUE(SetLightmapScaleOffset(state, lightmapped, lightmapIndices, true));
    EXPECT_TRUE(value == Vector4f(1, 1, 0, 0));
    // The defaults are already in force after the statically batched call, so this one reports no
    // change.
    EXPECT_FALSE(SetLightmapScaleOffset(state, plain, 0xFFFFFFFFu, true));
}

// The sign of the fade selects the keyword and its magnitude goes to the shader: -0.25 arrives as
// 0.25 with the percentage keyword. A fade of zero leaves both keywords off.
TEST(DrawState, LODFadeSetsTheMagnitudeAndOneKeywordBySign)
{
    ScopedRecordingDevice device;
    BuildBuiltinParamTables();
    const int crossFade = ShaderKeywordMap::Create("LOD_FADE_CROSSFADE");
    const int percentage = ShaderKeywordMap::Create("LOD_FADE_PERCENTAGE");
    struct Case
    {
        float m_Fade;
        float m_Magnitude;
        bool m_CrossFade, m_Percentage;
    };
    for (const Case& c : {Case{0.5f, 0.5f, true, false}, Case{-0.25f, 0.25f, false, true}, Case{0.0f, 0.0f, false, false}})
    {
        ShaderKeywordSet keywords;
        // Both keywords start enabled, so the call has to switch off the one that does not apply.
        keywords.Enable(crossFade);
        keywords.Enable(percentage);
        SetLODFadeState(*device, keywords, c.m_Fade);
        EXPECT_EQ(device->GetBuiltinParamValues().m_Vectors[kShaderVecLODFade].x, c.m_Magnitude) << c.m_Fade;
        EXPECT_EQ(keywords.IsEnabled(crossFade), c.m_CrossFade) << c.m_Fade;
        EXPECT_EQ(keywords.IsEnabled(percentage), c.m_Percentage) << c.m_Fade;
    }
}

// The forward loop over records of one material: the pass is applied once
// per draw state, and objects of one state wait in one batch.
class ForwardBatchTest : public RenderLoopTest
{
protected:
    // The properties text goes in front of the SubShader and must bring its own Properties block;
    // left out, the shader has none.
    Shader* MakeProgramShader(const std::string& properties = "")
    {
        GetGraphicsCaps().rendererTags = {"gles3 "};
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        // As the text refers to programs 0 and 1 of the blob, the blob is set first.
        EXPECT_TRUE(Testing::SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(
            ("Shader \"Test/Batch\" { " + properties + "SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" }"
            " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
            " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }")
                .c_str()));
        return shader;
    }

    // Members of the fixture live from before SetUp until after TearDown, so the shaders and
    // materials are destroyed while the device and factory still exist.
    Testing::ScopedKindDevice m_KindDevice{kGfxRendererOpenGLES3x, 2};
    Testing::ScopedProgramFactory m_Factory{kGpuProgramFamilyGLSL};
};

// Fades 0.51 and 0.52 lie in one sixteenth step, 0.57 in the next, and 0 is apart. The four
// objects thus make three draw states: a and b together, then c, then d.
TEST_F(ForwardBatchTest, CrossFadeValuesInOneStepShareABatch)
{
    Shader* shader = MakeProgramShader();
    Material* material = MakeMaterial(shader);
    RenderLoop& loop = MakeCamera().GetRenderLoop();

    std::string log;
    LoggingRenderer renderers[] = {{log, 'a'}, {log, 'b'}, {log, 'c'}, {log, 'd'}};
    const float fades[] = {0.51f, 0.52f, 0.57f, 0.0f};
    // Queue objects point at these nodes, and the nodes at the renderers, so both arrays must stay
    // in place until the passes are drawn.
    VisibleNode nodes[4];
    RenderObjectQueue queue(kMemRenderer);
    for (int i = 0; i < 4; ++i)
    {
        nodes[i].m_Renderer = &renderers[i];
        nodes[i].m_WorldMatrix = At(float(i + 1));
        nodes[i].m_LODFade = fades[i];
        RenderObjectData object;
        object.m_Material = material;
        object.m_Shader = shader;
        object.m_Queue = 2000;
        object.m_VisibleNode = &nodes[i];
        queue.push_back(object);
    }
    dynamic_array<ForwardPassRecord> records(kMemRenderer);
    BuildForwardPassRecords(queue, false, records);
    // The objects are given the same queue, material and shader, and the expected log needs them
    // to keep their order a to d through the sort.
    SortForwardPassRecords(queue, records, true, false, nullptr);
    ASSERT_EQ(records.size(), 4u);

    // Cleared just before drawing, so the count below covers this one loop.
    m_KindDevice->GetFrameStats().Reset();
    DrawForwardPasses(loop, queue, records);
    EXPECT_EQ(log, "batch a b; draw a@1; draw b@2; draw c@3; draw d@4");
    // One pass setup per draw state, not per object: a and b share one, c and d take one each.
    EXPECT_EQ(m_KindDevice->GetFrameStats().GetDrawCounters().m_SetPassCalls, 3);
    // The loop leaves no LOD fade keyword behind.
    EXPECT_FALSE(GlobalShaderState::Get().m_Keywords.IsEnabled(ShaderKeywordMap::Create("LOD_FADE_CROSSFADE")));
}
// Only a main texture left empty whose default is the built-in white lets
// a material draw its tint alone.
TEST_F(ForwardBatchTest, OnlyAnEmptyMainTextureDefaultingToWhiteDrawsFlat)
{
    struct Case
    {
        const char* m_Properties;
        bool m_Flat;
    };
    const Case cases[] = {
        {"_MainTex (\"Base\", 2D) = \"white\" {}", true},
        {"_MainTex (\"Base\", 2D) = \"black\" {}", false},
        {"_MainTex (\"Base\", 2D) = \"\" {}", false},
        {"_OtherTex (\"Base\", 2D) = \"white\" {}", false},
    };
    // One keyword set serves all the cases, so each has to bring the keyword into a known state
    // before its call.
    ShaderKeywordSet keywords;
    const int unset = ShaderKeywordMap::Create("_MAINTEX_UNSET");
    for (const Case& c : cases)
    {
        Material* material =
            MakeMaterial(MakeProgramShader(std::string("Properties { ") + c.m_Properties + " } "));
        EXPECT_EQ(material->MainTextureIsDefaultWhite(), c.m_Flat) << c.m_Properties;
        RenderObjectData object;
        object.m_Material = material;
        // Enabled beforehand so that a material that does not qualify must actively clear it.
        keywords.Enable(unset);
        SetMainTextureState(keywords, &object);
        EXPECT_EQ(keywords.IsEnabled(unset), c.m_Flat) << c.m_Properties;
    }
    SetMainTextureState(keywords, nullptr);
    EXPECT_FALSE(keywords.IsEnabled(unset));
}

// Runs the constants twice, first with zero coefficients for the fixed parts, then with nine
// distinct red values that show which coefficient lands in which component.
TEST(RenderLoopConstants, SphericalHarmonicsOfZerosAreZeroButTheLastW)
{
    BuildBuiltinParamTables();
    BuiltinShaderParamValues values;
    values.Reset();
    // Filled with a value no expected result has, so a vector the call failed to write shows up.
    for (Vector4f& v : values.m_Vectors)
        v = Vector4f(7, 7, 7, 7);
    const float zeros[27] = {};
    SetSHConstants(values, nullptr, zeros);
    const char* names[] = {"nuvra_SHAr", "nuvra_SHAg", "nuvra_SHAb", "nuvra_SHBr", "nuvra_SHBg", "nuvra_SHBb"};
    for (const char* name : names)
    {
        const int index = FindBuiltinVector(name);
        ASSERT_GE(index, 0) << name;
        const Vector4f& v = values.m_Vectors[index];
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0) << name;
    }
    const Vector4f& c = values.m_Vectors[FindBuiltinVector("nuvra_SHC")];
    // The 1 in w does not come from the coefficients; it is there even when all of them are zero.
    EXPECT_TRUE(c.x == 0 && c.y == 0 && c.z == 0 && c.w == 1);

    // Red channel coefficients 0..8 land where the order says.
    float coefficients[27] = {};
    // Each channel has nine coefficients and red comes first, so element i holds i + 1 and green
    // and blue stay zero.
    for (int i = 0; i < 9; ++i)
        coefficients[i] = float(i + 1);
    SetSHConstants(values, nullptr, coefficients);
    const Vector4f& a = values.m_Vectors[FindBuiltinVector("nuvra_SHAr")];
    const Vector4f& b = values.m_Vectors[FindBuiltinVector("nuvra_SHBr")];
    // x, y and z take elements 3, 1 and 2, and w is element 0 minus element 6, here 1 - 7 = -6.
    EXPECT_TRUE(a.x == 4 && a.y == 2 && a.z == 3 && a.w == 1 - 7);
    // Elements 4, 5 and 7 are copied, while z is three times element 6: 3 * 7 = 21. Element 6
    // therefore counts twice, here and in the w of the first vector.
    EXPECT_TRUE(b.x == 5 && b.y == 6 && b.z == 21 && b.w == 8);
    // The last red element, 8, goes alone into x, hence 9.
    EXPECT_EQ(values.m_Vectors[FindBuiltinVector("nuvra_SHC")].x, 9.0f);
}
} // namespace
} // namespace Nuvra
