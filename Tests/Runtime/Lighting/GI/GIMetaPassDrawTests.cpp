// GI albedo and emission drawing on a device that records what it is asked
// and answers the read-back with a known image: which material and pass
// each slot is drawn with, which slots count as realtime emissive, and that
// the read-back image reaches the caller as RGBA after post-processing.

#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/GIDebugDrawing.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A GLES 3 device that draws nothing: each draw records the vertex program
// of the pass applied last (every shader has programs of its own), and the
// read-back answers an ARGB image of known texels.
class MetaDevice final : public RecordingGfxDevice
{
public:
    // RenderGIAlbedo returns false on the null renderer, so this device reports a real one. GLES 3
    // goes with the "gles3 " sub-programs in kPrograms and the renderer tag that SetUp puts in the
    // caps.
    MetaDevice() { m_Renderer = kGfxRendererOpenGLES3x; }

    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBuffers) override
    {
        RecordingGfxDevice::SetShadersMainThread(programs, parameters, parameterBuffers);
        // programs[0] is the vertex program. Its address stands for the shader, and so for the
        // material, in the tests' expected lists.
        m_LastProgram = programs[0];
    }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     uint32_t channels) override
    {
        RecordingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, channels);
        // A draw carries no material, so it is logged under the program set before it. The length
        // of m_Draws is the number of draws and its order is the draw order.
        m_Draws.push_back(m_LastProgram);
    }
    // Fills width × height texels from the top left of the destination and ignores the other
    // arguments. It assumes four bytes per texel.
    bool ReadbackImage(ImageRef& destination, int32_t, int32_t, int32_t width, int32_t height, int32_t,
                       int32_t) override
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                uint8_t* texel = destination.GetRowPtr(y) + size_t(x) * 4;
                texel[0] = 255;                                // alpha
                // Red numbers the texels, so a moved or flipped image shows: a 2 × 2 read-back
                // gives 10, 20, 30, 40. The cast wraps from the 26th texel on, where 260 becomes
                // 4, so larger images repeat values.
                texel[1] = uint8_t(10 * (y * width + x + 1)); // red
                texel[2] = 7;                                  // green
                texel[3] = 9;                                  // blue
            }
        return true;
    }

    void ImmediateBegin(int32_t primitiveMode, const uint32_t* channels) override
    {
        // The immediate calls are logged without reaching the base class. One entry is added per
        // Begin, however many vertices follow it.
        m_Primitives.push_back(primitiveMode);
    }
    void ImmediateVertex(float x, float y, float z) override { m_Vertices.push_back(Vector3f(x, y, z)); }
    void ImmediateEnd() override {}
    void SetViewport(const RectInt& rect) override
    {
        // The base class still gets the rectangle, so the device's own viewport state stays
        // current while m_Viewports keeps the history.
        RecordingGfxDevice::SetViewport(rect);
        m_Viewports.push_back(rect);
    }

    // Null until a first pass is applied, and not cleared between draws. Signature reads it
    // straight after applying a pass.
    const GpuProgram* m_LastProgram = nullptr;
    std::vector<const GpuProgram*> m_Draws;
    std::vector<int32_t> m_Primitives;
    std::vector<Vector3f> m_Vertices;
    std::vector<RectInt> m_Viewports;
};

// The indices 0 and 1 point into the program blob that MakeShader sets. The trailing space in
// "gles3 " is part of the tag and has to match caps.rendererTags exactly.
constexpr const char* kPrograms = " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                                  " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } }";

std::string ShaderText(const char* name, bool withMeta)
{
    std::string text = std::string("Shader \"") + name + "\" { SubShader {";
    text += std::string(" Pass {") + kPrograms + " }";
    // The Meta pass is added second, so a shader that has one has it at index 1, and the plain
    // pass at 0 is there to be passed over.
    if (withMeta)
        text += std::string(" Pass { Tags { \"LightMode\"=\"META\" }") + kPrograms + " }";
    text += " } }";
    return text;
}

class GIMetaDrawTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        // The caps are global to the process. They are copied before the first change, and
        // TearDown puts the copy back so later tests don't see these values.
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.rendererTags = {"gles3 "};
        caps.apiLevel = 2;
        caps.hasRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.maxRenderTextureSize = 1024;
        for (int format = 0; format < kRenderTextureFormatCount; ++format)
            caps.renderTextureFormatSupported[format] = true;
        // The device is installed before the render texture globals, the back buffer and the pool
        // are set up, so that work meets m_Device. TearDown takes the device away after the pool
        // is gone.
        SetGfxDevice(&m_Device);
        GetRenderTextureStartup().CreateRenderTextureGlobals();
        GetRenderTextureStartup().SetBackBufferActive();
        CreateTemporaryRenderTexturePool();

        m_Mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Mesh);
        m_Objects.push_back(m_Mesh->GetInstanceID());
        // A unit square cut along its diagonal, one triangle per sub-mesh. Two sub-meshes let a
        // renderer show two materials, which the fallback tests need to tell a replaced slot from
        // an untouched one.
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetSubMeshCount(2);
        const uint32_t first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
        EXPECT_TRUE(m_Mesh->SetIndices(first, 3, 0, kMeshTopologyTriangles, 0));
        EXPECT_TRUE(m_Mesh->SetIndices(second, 3, 1, kMeshTopologyTriangles, 0));
    }
    void TearDown() override
    {
        // The GI code keeps its own materials between calls. They are released while the device
        // and the shaders they were made from still exist.
        ReleaseGIMetaPassMaterial();
        ReleaseGIDebugMaterials();
        // The mapper is an ordinary object listed in m_Objects, so the global table must let go of
        // it before the base fixture tears down.
        SetManagerInTable(kScriptMapperIndex, nullptr);
        // Textures still lent out by the pool are copied to a list first, so that destroying them
        // doesn't depend on m_HandedOut staying unchanged during the walk.
        std::vector<RenderTexture*> lent;
        for (const auto& [id, entry] : GetTemporaryRenderTexturePool()->m_HandedOut)
            lent.push_back(entry.m_Texture);
        for (RenderTexture* texture : lent)
            DestroySingleObject(texture);
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        LightingTest::TearDown();
        // The active target is cleared while the device is still set. After that the device goes,
        // and then the caps return to their saved values.
        RenderTexture::SetActive(nullptr);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    Shader* MakeShader(const char* name, bool withMeta)
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Objects.push_back(shader->GetInstanceID());
        // The blob goes in before the text, because the text's GpuProgramIndex entries refer to
        // programs inside it.
        EXPECT_TRUE(SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(ShaderText(name, withMeta).c_str()));
        return shader;
    }
    // A material of a shader of its own, so its draws can be told apart.
    Material* MakeMaterial(bool withMeta, uint32_t lightmapFlags = 0)
    {
        // Two materials may carry the same shader name. That does no harm here, since draws are
        // compared by program address and not by name.
        Shader* shader = MakeShader(withMeta ? "Test/Meta" : "Test/Plain", withMeta);
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetLightmapFlags(lightmapFlags);
        return material;
    }
    // The vertex program a material's Meta pass draws with.
    const GpuProgram* Signature(Material* material)
    {
        // Applying the pass makes the device note its vertex program without adding a draw. The
        // material must have a Meta pass, because FindMetaPassIndex gives -1 otherwise and that
        // would go to SetPass as it is.
        material->SetPass(FindMetaPassIndex(material), GlobalShaderState::Get(), 0);
        return m_Device.m_LastProgram;
    }
    // A mesh renderer of the two-triangle mesh with one material per slot.
    int32_t MakeRenderer(std::initializer_list<Material*> materials)
    {
        GameObject* gameObject = CreateGameObject("Lit", "Transform", "MeshRenderer", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
        renderer->SetSharedMesh(m_Mesh->GetInstanceID());
        // The slot count is set before the slots are filled. List order is slot order, and the
        // list may be longer than the mesh's two sub-meshes, as the emission test shows.
        renderer->SetMaterialCount(int32_t(materials.size()));
        int32_t slot = 0;
        for (Material* material : materials)
            renderer->SetMaterialAt(material->GetInstanceID(), slot++);
        return renderer->GetInstanceID();
    }
    // A script mapper holding shaders of the given names.
    ScriptMapper* ProvideShaders(std::initializer_list<const char*> names)
    {
        auto* mapper =
            static_cast<ScriptMapper*>(ProduceObject(ClassIDs::ScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(mapper->GetInstanceID());
        // These shaders are all made with a Meta pass, so the one named "Standard" can serve as
        // the default for slots that lack their own.
        for (const char* name : names)
            mapper->AddShader(PPtr<Shader>::FromInstanceID(MakeShader(name, true)->GetInstanceID()), name);
        SetManagerInTable(kScriptMapperIndex, mapper);
        return mapper;
    }
    // The standard shader the default material is made from.
    Material* ProvideStandardShader()
    {
        // The sample shares its shader with the default material that the GI code builds. Its
        // Signature is therefore the program to expect when a slot falls back.
        Shader* standard = ProvideShaders({"Standard"})->FindShader("Standard");
        Material* sample = Material::CreateFromShader(standard, 0);
        m_Objects.push_back(sample->GetInstanceID());
        return sample;
    }

    // The draws of one call (each renderer is drawn twice: filled, then wireframe).
    std::vector<const GpuProgram*> Draw(bool emission, std::initializer_list<int32_t> renderers, uint32_t flags)
    {
        dynamic_array<GIMetaRendererEntry> entries(kMemTempAlloc);
        for (int32_t id : renderers)
            entries.push_back({id, Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)});
        // Signature and earlier calls may have left entries or state behind. Clearing here makes
        // the returned list hold this call's draws and nothing else.
        m_Device.m_Draws.clear();
        // Four RGBA texels. The two zeros passed after the buffer ask for no halving and no
        // dilation, so the read-back bytes arrive reordered but otherwise unchanged.
        std::vector<uint8_t> output(2 * 2 * 4);
        const bool ok = emission ? RenderGIEmission(2, 2, entries, output.data(), 0, 0, flags, false, nullptr)
                                 : RenderGIAlbedo(2, 2, entries, output.data(), 0, 0, flags, false, nullptr);
        EXPECT_TRUE(ok);
        m_Output = output;
        return m_Device.m_Draws;
    }

    MetaDevice m_Device;
    GraphicsCaps m_SavedCaps;
    Mesh* m_Mesh = nullptr;
    std::vector<uint8_t> m_Output;
    ScopedProgramFactory m_Factory{kGpuProgramFamilyGLSL};
};

using Draws = std::vector<const GpuProgram*>;

TEST_F(GIMetaDrawTest, FindsTheLastMetaPass)
{
    // A plain shader and a null material both give -1, so a caller can't tell the two apart by the
    // result.
    EXPECT_EQ(FindMetaPassIndex(MakeMaterial(true)), 1);
    EXPECT_EQ(FindMetaPassIndex(MakeMaterial(false)), -1);
    EXPECT_EQ(FindMetaPassIndex(nullptr), -1);
}

TEST_F(GIMetaDrawTest, ASlotWithoutAMetaPassIsDrawnWithTheDefaultMaterial)
{
    const GpuProgram* standard = Signature(ProvideStandardShader());
    Material* own = MakeMaterial(true);
    const GpuProgram* ownProgram = Signature(own);
    // If both materials shared a program, the expected list below would match even when the wrong
    // material was used.
    ASSERT_NE(standard, ownProgram);
    const int32_t renderer = MakeRenderer({MakeMaterial(false), own});
    ConsoleCapture console;
    // Filled, then as wireframe: slot 0 with the default material, slot 1 with its own.
    EXPECT_EQ(Draw(false, {renderer}, kGIRequestAlbedo), (Draws{standard, ownProgram, standard, ownProgram}));
    // Falling back to the default material is silent. The console line belongs to the case where
    // there is no default either.
    EXPECT_TRUE(console.Lines().empty());
    // The read-back reaches the caller as RGBA.
    EXPECT_EQ(m_Output[0], 10);
    EXPECT_EQ(m_Output[1], 7);
    EXPECT_EQ(m_Output[2], 9);
    EXPECT_EQ(m_Output[3], 255);
    // Byte 12 is the red of the fourth texel, x = 1 and y = 1: 10 × (1 × 2 + 1 + 1) = 40. A
    // vertical flip would put 20 here.
    EXPECT_EQ(m_Output[12], 40);
}

TEST_F(GIMetaDrawTest, WithoutADefaultMetaPassTheSlotIsSkippedWithAConsoleLine)
{
    // No ProvideShaders call comes before this, so there is no "Standard" shader from which to
    // make a default material.
    Material* own = MakeMaterial(true);
    const GpuProgram* ownProgram = Signature(own);
    const int32_t renderer = MakeRenderer({MakeMaterial(false), own});
    ConsoleCapture console;
    EXPECT_EQ(Draw(false, {renderer}, kGIRequestAlbedo), (Draws{ownProgram, ownProgram}));
    const std::string line =
        "GI: material does not have Meta pass, and could not find default material. Object will not be affecting GI.";
    // The message comes once per round, filled and wireframe, hence the same line twice for one
    // slot.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{line, line}));
}

TEST_F(GIMetaDrawTest, EmissionDrawsOnlyRealtimeEmissiveMaterialsWhenAsked)
{
    // The flags add up as the names tell: 1 realtime, 2 baked, 4 black. So 3 is realtime and
    // baked, 5 is realtime but black, and 2 is baked alone.
    Material* realtimeAndBaked = MakeMaterial(true, 3);
    Material* realtimeBlack = MakeMaterial(true, 5);
    Material* bakedOnly = MakeMaterial(true, 2);
    const GpuProgram* drawn = Signature(realtimeAndBaked);
    const int32_t renderer = MakeRenderer({realtimeAndBaked, realtimeBlack, bakedOnly});
    // One of three slots passes: 5 has the realtime bit but is black, and 2 lacks the realtime
    // bit. The two entries are the filled and the wireframe draw of the same slot.
    EXPECT_EQ(Draw(true, {renderer}, kGIRequestEmission), (Draws{drawn, drawn}));
    // Rendering without the matching request flag still succeeds, as Draw checks, but leaves the
    // draw list empty.
    EXPECT_TRUE(Draw(true, {renderer}, kGIRequestAlbedo).empty()) << "emission not requested";
    // The albedo target draws every slot.
    EXPECT_EQ(Draw(false, {renderer}, kGIRequestAlbedo).size(), 6u);
}

TEST_F(GIMetaDrawTest, RenderersThatDoNotResolveAreSkipped)
{
    Material* own = MakeMaterial(true);
    const GpuProgram* ownProgram = Signature(own);
    const int32_t renderer = MakeRenderer({own});
    // This id belongs to a live object of the wrong type, while 0x7ffffff0 stands for an id with
    // no object. Both come before the good renderer in the list, so stopping at the first failure
    // would show.
    const int32_t gameObject = static_cast<MeshRenderer*>(FindInObjectIDMap(renderer))->GetGameObject().GetInstanceID();
    EXPECT_EQ(Draw(false, {0x7ffffff0, gameObject, renderer}, kGIRequestAlbedo), (Draws{ownProgram, ownProgram}));
}
TEST_F(GIMetaDrawTest, DebugBoundsDrawTwelveEdgesOfTheSlightlyEnlargedBox)
{
    DrawGIDebugBounds(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 2)));
    EXPECT_TRUE(m_Device.m_Vertices.empty()) << "no \"Unlit/Color\" shader: nothing drawn";

    ProvideShaders({"Unlit/Color"});
    // A world matrix other than identity makes the restore check at the end mean something. It
    // doesn't enter the recorded vertices, which arrive as the drawing code passes them.
    Matrix4x4f world;
    world.SetScale(Vector3f(2, 2, 2));
    m_Device.SetWorldMatrix(world);
    DrawGIDebugBounds(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 2)));
    // A single Begin holds the whole box: 12 edges with two ends each make the 24 vertices.
    EXPECT_EQ(m_Device.m_Primitives, (std::vector<int32_t>{kPrimitiveLines}));
    ASSERT_EQ(m_Device.m_Vertices.size(), 24u);
    int32_t longEdges = 0;
    for (size_t i = 0; i < 24; i += 2)
    {
        const Vector3f edge = m_Device.m_Vertices[i + 1] - m_Device.m_Vertices[i];
        // The comparison adds 1 or 0. Edges along x and y are 2 × 1 × 1.01 = 2.02 long, so they
        // can't be mistaken for the 4.04 ones.
        longEdges += std::fabs(Magnitude(edge) - 4.04f) < 1e-5f;
    }
    EXPECT_EQ(longEdges, 4) << "the four edges along z, 2 × 2 × 1.01 long";
    // The box is enlarged about its centre: x runs from 1 - 1.01 = -0.01 instead of 0.
    EXPECT_FLOAT_EQ(m_Device.m_Vertices[0].x, 1.0f - 1.01f);
    EXPECT_EQ(m_Device.GetWorldMatrix().Get(0, 0), 2.0f) << "world matrix restored";
}

TEST_F(GIMetaDrawTest, AnUnscaledDebugTextureFillsItsOwnSizeInsideAFrame)
{
    ProvideShaders({"Unlit/Color", "Hidden/GIDebug/TextureUV"});
    Texture2D* texture = CreateGITexture(16, 8, 3, "Nuvra GI textype:3 (16x8)");
    m_Objects.push_back(texture->GetInstanceID());
    m_Device.SetViewport(RectInt{0, 0, 640, 480});
    // The viewport set above is the one to be restored. Its own record is dropped so that the list
    // starts with the debug drawing.
    m_Device.m_Viewports.clear();
    DrawGIDebugTexture(texture, 1, nullptr, 3, 0.0f);
    ASSERT_EQ(m_Device.m_Viewports.size(), 3u);
    // The frame is one pixel wider than the 16 × 8 texture on each side: 16 + 2 by 8 + 2, starting
    // at 4, 4. The texture then starts one pixel further in, at 5, 5.
    EXPECT_EQ(m_Device.m_Viewports[0], (RectInt{4, 4, 18, 10}));
    EXPECT_EQ(m_Device.m_Viewports[1], (RectInt{5, 5, 16, 8}));
    EXPECT_EQ(m_Device.m_Viewports[2], (RectInt{0, 0, 640, 480})) << "restored";
    EXPECT_EQ(m_Device.m_Primitives, (std::vector<int32_t>{kPrimitiveQuads, kPrimitiveQuads}));
}
} // namespace
} // namespace Nuvra::Testing
