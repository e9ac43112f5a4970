// Scripts' immediate-mode drawing on the OpenGL ES device over Mesa's
// software rasteriser: GL calls through the managed API, the scripting
// runtime running with the graphics bindings installed. Each frame is read
// back and written as a PNG into the render output folder.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "Tools/ShaderPacker/PackShaderFile.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace Nuvra
{
namespace
{
using NuvraEngine::GL;

// Exercises the managed GL and Graphics calls on a real GLES device by comparing the pixels read
// back with computed colours. The environment registers the classes and starts the scripting
// runtime once for the whole test program. The base fixture then builds a GL context, a device and
// a vertex-colour program for each test, with identity matrices as the known starting state. The
// mesh fixture adds the built-in shader query and a list of engine objects, which it destroys
// while the device is still alive. Each test clears, draws, reads the frame back and compares.
class ScriptedDrawingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        RegisterLightingClasses();
        // Closes the engine class registration, so another Register call for engine classes
        // belongs above this line.
        Testing::FinishTestClassRegistration();
        NuvraEngine::RegisterScriptingApiClasses();
        InstallGraphicsBindings();
        // The runtime starts last, when the API classes are registered and the graphics bindings
        // are installed.
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }
    void TearDown() override { Testing::StopTestScriptingRuntime(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ScriptedDrawingEnvironment);

class ScriptedDrawingRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so
        // TearDown has to cope with members that were never filled. Resetting an empty unique_ptr
        // does nothing.
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        GfxDeviceGLES& device = *m_Device->Get();
        // Identity matrices let clip-space vertices reach the target unchanged. They are also the
        // values the tests look for after a pop or a blit.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        m_Sheet = std::make_unique<ShaderPropertySheet>(kMemShader);
        m_Program = CreateTestProgram(device, ProgramTypeForLevel(2), VertexColorProgramText(2));
        ASSERT_NE(m_Program->program, nullptr);
        // The GL::Begin tests never set a material pass, so this program is the one that turns
        // their vertex colours into pixels.
        ApplyProgram(device, *m_Program, *m_Sheet);
        // Comes last, so that the test starts from an empty record whichever test ran before it.
        ClearSetPassRecord();
    }
    void TearDown() override
    {
        // The program was created from the device, so it is released first.
        m_Program.reset();
        m_Device.reset();
    }

    // Declared first and therefore destroyed last: the GL context has to outlive the device and
    // the program that use it.
    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::unique_ptr<TestProgram> m_Program;
};

// A red strip over the left half of the unit square, drawn with the
// orthographic projection between a push and a pop: the pixels show the
// strip, and the pop gives the device back its identity matrices.
TEST_F(ScriptedDrawingRender, AStripBetweenPushedMatricesCoversTheLeftHalf)
{
    GfxDeviceGLES& device = *m_Device->Get();
    GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1));
    // Saves the fixture's identity matrices, which LoadOrtho is about to replace.
    GL::PushMatrix();
    GL::LoadOrtho();
    // Four strip vertices give two triangles, 0-1-2 and 1-2-3, which together cover x from 0 to
    // 0.5 over the full height.
    GL::Begin(GL::TRIANGLE_STRIP);
    // The current colour applies to the vertices that follow it, so it is set before the first
    // Vertex3.
    GL::Color(NuvraEngine::Color(1, 0, 0, 1));
    GL::Vertex3(0.0f, 0.0f, 0.0f);
    GL::Vertex3(0.5f, 0.0f, 0.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);
    GL::Vertex3(0.5f, 1.0f, 0.0f);
    GL::End();
    GL::PopMatrix();

    Matrix4x4f identity;
    identity.SetIdentity();
    // Compared exactly, without a tolerance: a pop hands back stored values and has no arithmetic
    // that could round.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetProjectionMatrix().m_Data[i], identity.m_Data[i]) << i;

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
    EXPECT_TRUE(ComparePixels(
        pixels, kDeviceTestSize, kDeviceTestSize,
        [](int32_t x, int32_t) { return x < kDeviceTestSize / 2 ? RGBA8{255, 0, 0, 255} : RGBA8{0, 0, 0, 255}; }, 2,
        0.0));
}

// Triangles and quads over the whole target: two triangles fill it, one
// quad fills it, and a clear without colour leaves the last frame's pixels.
TEST_F(ScriptedDrawingRender, TrianglesAndQuadsFillTheTargetAndAClearWithoutColourKeepsIt)
{
    struct Case
    {
        int32_t m_Mode;
        // Read in twos, so the length must be even; 12 floats make six vertices and 8 make four.
        std::vector<float> m_Corners; // x, y pairs in the unit square
        // Both the vertex colour that is drawn and the pixel that is expected.
        RGBA8 m_Color;
    };
    // The triangle list splits the square along the diagonal from (1,0) to (0,1) and repeats those
    // two corners. The quad names each corner once, going round the edge.
    const Case cases[] = {
        {GL::TRIANGLES, {0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1}, RGBA8{0, 255, 0, 255}},
        {GL::QUADS, {0, 0, 1, 0, 1, 1, 0, 1}, RGBA8{0, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        // Back to black for each case, so the green left by the triangles cannot hide a quad that
        // failed to draw.
        GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1));
        GL::PushMatrix();
        GL::LoadOrtho();
        GL::Begin(c.m_Mode);
        GL::Color(NuvraEngine::Color(c.m_Color.r / 255.0f, c.m_Color.g / 255.0f, c.m_Color.b / 255.0f, 1));
        for (size_t i = 0; i + 1 < c.m_Corners.size(); i += 2)
            GL::Vertex3(c.m_Corners[i], c.m_Corners[i + 1], 0.0f);
        GL::End();
        GL::PopMatrix();
        // Clears depth only. The colour passed is white, so if the colour flag were ignored every
        // pixel would be white and both cases would fail.
        GL::Clear(true, false, NuvraEngine::Color(1, 1, 1, 1));
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(ComparePixels(
            pixels, kDeviceTestSize, kDeviceTestSize, [&](int32_t, int32_t) { return c.m_Color; }, 2, 0.0))
            << c.m_Mode;
    }
}

// A script's mesh drawn at once through an unlit textured material whose
// pass the script set: a red texture on a quad over the lower half.
class ScriptedMeshRender : public ScriptedDrawingRender
{
protected:
    void SetUp() override
    {
        ScriptedDrawingRender::SetUp();
        ASSERT_TRUE(m_Builtins.Load());
        // The earlier query is kept so that TearDown can put it back.
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
    }
    void TearDown() override
    {
        // The list runs from newest to oldest, so a material goes before the shader and texture it
        // refers to.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        Shader::ReleaseDefaultShader();
        // The previous query returns before the unload, so the installed query never points at
        // unloaded shaders.
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        // The base teardown destroys the device, so it runs after everything that was created on
        // it.
        ScriptedDrawingRender::TearDown();
    }
    // The cast is unchecked, so classID must name the class T. The fixture owns the result and
    // callers must not destroy it themselves.
    template <class T> T* Make(int32_t classID)
    {
        T* object = static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }
    Shader* LoadShader(const char* file)
    {
        ShaderPacker::PackedShader packed;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, file, packed, error)) << error;
        Shader* shader = Make<Shader>(ClassIDs::Shader);
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        return shader;
    }

    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    std::vector<Object*> m_Objects;
};

// DrawMeshNow takes a mesh and a matrix but no material, so the red can only come from the pass
// that SetPass made current.
TEST_F(ScriptedMeshRender, AMeshDrawnNowUsesThePassTheScriptSet)
{
    Texture2D* red = Make<Texture2D>(ClassIDs::Texture2D);
    ASSERT_TRUE(red->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr));
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i)
            red->SetPixel(0, i, j, ColorRGBA(1, 0, 0, 1));
    red->Apply(false, false);
    Shader* unlit = LoadShader("Unlit-Texture.shader");
    ASSERT_TRUE(unlit->IsSupported());
    Material* material = Material::CreateFromShader(unlit, 0);
    // CreateFromShader bypasses Make, so the material is listed by hand, at the front to keep the
    // newest-first order.
    m_Objects.insert(m_Objects.begin(), material);
    material->SetTexture(GetShaderPropertyId("_MainTex"), red);

    // Clip-space corners: the identity matrices leave them where they are.
    Mesh* quad = Make<Mesh>(ClassIDs::Mesh);
    const Vector3f corners[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 0, 0), Vector3f(-1, 0, 0)};
    const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Each triangle appears in both windings, such as 0-2-1 and 0-1-2, so the quad is visible
    // whichever side is culled.
    const uint16_t both[12] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
    quad->SetVertices(corners, 4);
    quad->SetUV(0, uvs, 2, 4);
    ASSERT_TRUE(quad->SetIndices(both, 12, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));

    auto* managedMaterial = static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(material));
    auto* managedQuad = static_cast<NuvraEngine::Mesh*>(GetOrCreateScriptingWrapper(quad));
    NuvraEngine::Matrix4x4 identity{};
    identity.m00 = identity.m11 = identity.m22 = identity.m33 = 1.0f;
    GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1));
    // Set after the texture is assigned and before the draw that relies on it.
    ASSERT_TRUE(managedMaterial->SetPass(0));
    NuvraEngine::Graphics::DrawMeshNow(managedQuad, identity);

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
    // Row 0 is the bottom of the image: the quad spans clip-space y from -1 to 0, which is the
    // rows below half the height.
    EXPECT_TRUE(ComparePixels(
        pixels, kDeviceTestSize, kDeviceTestSize,
        [](int32_t, int32_t y) { return y < kDeviceTestSize / 2 ? RGBA8{255, 0, 0, 255} : RGBA8{0, 0, 0, 255}; }, 2,
        0.0));

    // A blit of the texture through the same material into the back buffer
    // covers all of it, and the script's matrices come back afterwards.
    GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1));
    auto* managedRed = static_cast<NuvraEngine::Texture*>(GetOrCreateScriptingWrapper(red));
    NuvraEngine::Graphics::Blit(managedRed, nullptr, managedMaterial);
    const std::vector<uint8_t> blitted = m_Context.ReadBackBuffer();
    EXPECT_TRUE(ComparePixels(
        blitted, kDeviceTestSize, kDeviceTestSize, [](int32_t, int32_t) { return RGBA8{255, 0, 0, 255}; }, 2, 0.0));
    // The identity has 1 here, whereas an orthographic projection of the unit square would have 2.
    EXPECT_EQ(m_Device->Get()->GetProjectionMatrix().m_Data[0], 1.0f);
}

// A blit through a material of two passes: the first writes the texture,
// the second adds it again. Pass -1 draws both in order (twice the texel
// over the clear); a pass index draws only that one, the second one then
// adding to the blue clear.
TEST_F(ScriptedMeshRender, ABlitDrawsEveryPassOfItsMaterialOrTheOneAsked)
{
    // The shader's passes share the unlit texture program, copied beside it.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "TwoPassBlit";
    std::filesystem::create_directories(folder);
    // The folder may survive from an earlier run, and without overwrite_existing copy_file would
    // throw on a file that is already there.
    for (const char* program : {"UnlitTexture.gles.glsl", "UnlitTexture.gles3.glsl"})
        std::filesystem::copy_file(std::filesystem::path(NUVRA_CONTENT_SHADERS_DIR) / program, folder / program,
                                   std::filesystem::copy_options::overwrite_existing);
    std::string pass;
    // One Zero replaces the target and One One adds to it. ZTest Always keeps depth from rejecting
    // either pass.
    for (const char* blend : {"One Zero", "One One"})
        pass += std::string("Pass { ZTest Always Cull Off ZWrite Off Blend ") + blend +
                " Program \"vp\" { SubProgram \"gles3 \" { $PROGRAM(gles3, UnlitTexture.gles3.glsl) } }"
                " Program \"fp\" { SubProgram \"gles3 \" { $PROGRAM(gles3, UnlitTexture.gles3.glsl) } } }\n";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the packer opens it.
    std::ofstream(folder / "TwoPass.shader")
        << "Shader \"Test/Two Pass Blit\" {\nProperties {\n  _MainTex (\"Base\", 2D) = \"white\" {}\n"
           "  _Color (\"Tint\", Color) = (1, 1, 1, 1)\n}\nSubShader {\n"
        << pass << "}\nFallback Off\n}\n";
    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShaderFile(folder.string(), "TwoPass.shader", packed, error)) << error;
    // LoadShader reads only from the content folder, so its steps are repeated here for the
    // temporary one.
    Shader* shader = Make<Shader>(ClassIDs::Shader);
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    ASSERT_TRUE(shader->IsSupported());
    Material* material = Material::CreateFromShader(shader, 0);
    m_Objects.insert(m_Objects.begin(), material);
    ASSERT_EQ(material->GetPassCount(), 2);

    Texture2D* texture = Make<Texture2D>(ClassIDs::Texture2D);
    ASSERT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr));
    texture->SetPixel(0, 0, 0, ColorRGBA(0.25f, 0.1f, 0.0f, 1.0f));
    texture->Apply(false, false);
    material->SetTexture(GetShaderPropertyId("_MainTex"), texture);
    auto* managedMaterial = static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(material));
    auto* managedTexture = static_cast<NuvraEngine::Texture*>(GetOrCreateScriptingWrapper(texture));

    // The texel is about (64, 26, 0) and the clear is blue. With -1 the first pass wipes the blue
    // and the second doubles the texel to about (128, 51, 0). Pass 0 alone leaves the texel. Pass
    // 1 alone adds it to the clear, giving (64, 26, 255), with alpha saturating at 255.
    const struct
    {
        int32_t m_Pass;
        RGBA8 m_Expected;
    } cases[] = {{-1, {128, 51, 0, 255}}, {0, {64, 26, 0, 255}}, {1, {64, 26, 255, 255}}};
    for (const auto& test : cases)
    {
        GL::Clear(true, true, NuvraEngine::Color(0, 0, 1, 1));
        NuvraEngine::Graphics::Blit(managedTexture, nullptr, managedMaterial, test.m_Pass);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // Only the frame with both passes is kept as a picture.
        if (test.m_Pass == -1)
        {
            EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
        }
        EXPECT_TRUE(ComparePixels(
            pixels, kDeviceTestSize, kDeviceTestSize, [&](int32_t, int32_t) { return test.m_Expected; }, 2, 0.0))
            << test.m_Pass;
    }
}
} // namespace
} // namespace Nuvra
