// Rich text on Mesa's software rasteriser at both OpenGL ES levels: a
// dynamic DejaVu font packs its glyphs into its Alpha8 texture on the
// device; a GUIText, and a TextMesh's mesh under an orthographic camera,
// draw two full-block glyphs through the packed text shader, the first
// coloured by a rich-text tag; the pixels inside each block, and the
// background around the text, are compared with a tolerance and each frame
// is written as a PNG.

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Text/FontTextureServices.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The target size in pixels, shared by the context, the reported view, the viewport and the
// projection, so that a text position can be turned into a pixel index.
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 80;
// Differs from red and white by 235 in r and from green by 225 in g, far more than the tolerance
// of Near, so a missing block cannot pass for a drawn one.
constexpr RGBA8 kBackground{20, 30, 60, 255};
constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};
constexpr RGBA8 kGreen{0, 255, 0, 255};

// Fills the class registry once for the whole program. The static initialiser below adds it before
// main, and gtest, which then owns it, runs its SetUp ahead of the first test.
class TextRenderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        RegisterTextClasses();
        // A handler that already exists is kept.
        if (!HaveMessageHandler())
            CreateMessageHandler();
        // Runs after the registrations above, so the classes they add are in the registry by now.
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        InitializeManagerTableClassIDs();
    }
};
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new TextRenderEnvironment);

// Gives each test its own context, device, shader, texture, material and font. The parameter is
// the OpenGL ES level. SetUp swaps global services for the fixture's own and TearDown puts the
// earlier ones back, so tests do not see each other's state.
class TextRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        // The setter returns the query it replaces, which TearDown hands back.
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        ResetFaceState();
        m_PreviousServices = SetFontServices(&m_Services);
        ResetMobileScreenState();
        CreateScreenManager();
        EngineReportViewResize(kWidth, kHeight, 3);

        // The shader is packed from its source during the test, so the frame shows what
        // Font.shader and the packer produce now, not a stored blob.
        ShaderPacker::PackedShader packed;
        std::string error;
        ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Font.shader", packed, error)) << error;
        m_Shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
        m_Shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                    packed.m_DecompressedSize);
        m_Shader->SetScriptText(packed.m_Text.c_str());
        ASSERT_TRUE(m_Shader->IsSupported());

        m_Texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
        // The texture is registered before the font's PPtr refers to it below.
        RegisterRuntimeObject(m_Texture);
        m_Texture->ResetToDefaults();
        m_Texture->SetName("Font Texture");
        m_Material = Material::CreateFromShader(m_Shader, 0);
        // The material samples the same texture that the font is given below, so glyphs packed
        // into it by the font are the ones drawn.
        m_Material->SetTexture(GetShaderPropertyId("_MainTex"), m_Texture);

        (*m_Font)->SetName("Sans");
        (*m_Font)->m_FontNames.emplace_back("DejaVu Sans");
        (*m_Font)->m_FontSize = 32;
        (*m_Font)->m_Ascent = 30.0f;
        (*m_Font)->m_LineSpacing = 38.0f;
        (*m_Font)->m_Texture = PPtr<Object>(m_Texture);
        (*m_Font)->m_DefaultMaterial = PPtr<Object>(m_Material);
        // The names, metrics, texture, material and file data are all set before AwakeAfterLoad,
        // so the font wakes as a fully loaded one.
        ReadFontFile(**m_Font, "DejaVuSans.ttf");
        (*m_Font)->AwakeAfterLoad(kAwakeLoadedFromFile);
    }
    // Takes things down from user to used: first the game objects that refer to the font, then the
    // services and assets, and the device last.
    void TearDown() override
    {
        // Goes by instance ID, so an object that no longer exists resolves to null and is skipped.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*gameObject);
        CleanupTextGenerators();
        ReleaseScreenManager();
        ResetMobileScreenState();
        SetFontServices(m_PreviousServices);
        ResetFaceState();
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Texture);
        DestroySingleObject(m_Shader);
        m_Font.reset();
        Shader::ReleaseDefaultShader();
        // The global query is pointed away from m_Builtins before that is unloaded, so no lookup
        // can reach it afterwards.
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // Makes a game object with a GUIText that uses the fixture's font. The object is recorded for
    // TearDown, so the reference is good only until the test ends.
    GUIText& MakeText(const char* text, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObject("Label", "Transform", "GUIText", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform().SetPosition(position);
        GUIText& label = *gameObject->QueryComponent<GUIText>();
        label.SetText(text);
        label.m_Font = PPtr<Font>(m_Font->get());
        return label;
    }

    // Sets the viewport to the whole target before clearing colour and depth. The 8-bit channels
    // are divided by 255 and round back on the target: 20 becomes 0.078 and reads as 20 again.
    void Clear()
    {
        GfxDeviceGLES& device = *m_Device->Get();
        device.SetViewport(RectInt{0, 0, kWidth, kHeight});
        device.Clear(kGfxClearColor | kGfxClearDepth,
                     ColorRGBA(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f), 1.0f,
                     0);
    }

    // Declared before the device, so it is built first and destroyed after it. GetParam works here
    // because gtest sets the parameter before it constructs the fixture.
    GLESRenderContext m_Context{kWidth, kHeight, GetParam()};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    Shader* m_Shader = nullptr;
    Texture2D* m_Texture = nullptr;
    Material* m_Material = nullptr;
    // Held by pointer so that TearDown can destroy the font while the device still exists; a plain
    // member would live on until the fixture's destructor.
    std::unique_ptr<ScopedFont> m_Font = std::make_unique<ScopedFont>(Font::kDynamicConvertCase);
    std::vector<int32_t> m_GameObjects;
};

// Drops the fractions to find the pixel, four bytes each: (12.7, 3.2) is pixel 12 of row 3, at
// byte (3 × 160 + 12) × 4 = 1968. There is no range check, so the point must lie inside the
// target.
RGBA8 PixelAt(const std::vector<uint8_t>& pixels, float x, float y)
{
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return RGBA8{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// Compares r, g and b, each within the tolerance, and ignores alpha. The result carries both
// colours, so a failed expectation prints them.
testing::AssertionResult Near(RGBA8 got, RGBA8 want, int tolerance = 8)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << int(got.r) << " " << int(got.g) << " " << int(got.b) << ", want "
                                       << int(want.r) << " " << int(want.g) << " " << int(want.b);
}

// U+2588 fills its cell, so points well inside a block show its plain colour, without the soft
// edges of a letter.
TEST_P(TextRender, RichScreenTextDrawsEachBlockInItsColourOnWholePixels)
{
    // Two full blocks: the first red by its tag, the second the text's white.
    GUIText& label = MakeText("<color=#ff0000ff>\u2588</color>\u2588", Vector3f(0.5f, 0.5f, 0.0f));
    label.m_Anchor = 4;
    Clear();
    label.RenderGUIElement(Rectf(0.0f, 0.0f, kWidth, kHeight));
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    // Written before the colour checks, so a failing run still leaves its picture.
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    const Rectf block = label.GetScreenRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
    // Keeps the samples off the edges. The blocks share the width equally, so at a width of 20 the
    // shares 0.12 and 0.38 lie 2.4 pixels inside the first block's sides, and 0.62 and 0.88 do the
    // same in the second.
    ASSERT_GT(block.width, 20.0f);
    ASSERT_GT(block.height, 20.0f);
    EXPECT_EQ(block.x, std::floor(block.x));
    const float middleY = block.y + block.height * 0.5f;
    for (float share : {0.12f, 0.25f, 0.38f})
        EXPECT_TRUE(Near(PixelAt(pixels, block.x + block.width * share, middleY), kRed)) << share;
    for (float share : {0.62f, 0.75f, 0.88f})
        EXPECT_TRUE(Near(PixelAt(pixels, block.x + block.width * share, middleY), kWhite)) << share;
    // Around the text nothing is drawn.
    for (auto [x, y] : {std::pair{2.0f, 2.0f}, std::pair{kWidth - 3.0f, kHeight - 3.0f},
                        std::pair{block.x - 4.0f, middleY}, std::pair{block.x + block.width + 4.0f, middleY}})
        EXPECT_TRUE(Near(PixelAt(pixels, x, y), kBackground)) << x << "," << y;
}

// Draws the mesh directly with the material's pass, then finds the expected pixels from the mesh's
// own vertices, so the check does not depend on the font's exact metrics.
TEST_P(TextRender, RichTextMeshDrawsEachBlockInItsColourWhereItsQuadsLie)
{
    GameObject* gameObject = CreateGameObject("Sign", "Transform", "TextMesh", nullptr);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    TextMesh& text = *gameObject->QueryComponent<TextMesh>();
    text.SetFont(m_Font->get());
    text.SetAnchor(4);
    text.SetText("<color=#00ff00ff>\u2588</color>\u2588");
    Mesh& mesh = *text.GetMesh();

    // Ten pixels per world unit, the origin in the middle of the target.
    Matrix4x4f projection;
    // Spans 16 by 8 world units, -8 to 8 across and -4 to 4 up.
    projection.SetOrtho(-kWidth / 20.0f, kWidth / 20.0f, -kHeight / 20.0f, kHeight / 20.0f, -1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    Clear();
    GfxDeviceGLES& device = *m_Device->Get();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    // The pass must be set before the draw. Its vertex program also supplies the channels that
    // DrawMeshNow is given, and the cast below relies on the device being a GLES one.
    Vornish::SubProgram* vertex = m_Material->SetPass(0, GlobalShaderState::Get(), 0);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(vertex->m_GpuProgram, nullptr);
    DrawMeshNow(static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels(), mesh, identity, -1);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    // The quads that enclose an area are the two blocks, in text order.
    dynamic_array<Vector3f> vertices;
    mesh.GetVertices(vertices);
    std::vector<std::pair<float, float>> centres;
    // Each quad has four vertices, with the first and third at opposite corners. The bound stops
    // before an incomplete last quad.
    for (size_t quad = 0; quad + 3 < vertices.size(); quad += 4)
    {
        const Vector3f& a = vertices[quad];
        const Vector3f& c = vertices[quad + 2];
        // Quads under half a unit, 5 pixels, in either direction are dropped, which removes those
        // with coinciding corners. The centre is the corner sum halved and times ten, hence 5,
        // plus half the target: x from -2 to 0 gives -10 + 80 = 70.
        if (std::abs(c.x - a.x) > 0.5f && std::abs(c.y - a.y) > 0.5f)
            centres.emplace_back((a.x + c.x) * 5.0f + kWidth * 0.5f, (a.y + c.y) * 5.0f + kHeight * 0.5f);
    }
    // Fatal on a mismatch, because the lines below index both centres.
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_LT(centres[0].first, kWidth * 0.5f);
    EXPECT_GT(centres[1].first, kWidth * 0.5f);
    EXPECT_TRUE(Near(PixelAt(pixels, centres[0].first, centres[0].second), kGreen));
    EXPECT_TRUE(Near(PixelAt(pixels, centres[1].first, centres[1].second), kWhite));
    for (auto [x, y] : {std::pair{2.0f, 2.0f}, std::pair{kWidth - 3.0f, kHeight - 3.0f}})
        EXPECT_TRUE(Near(PixelAt(pixels, x, y), kBackground)) << x << "," << y;
}

// Runs every test at levels 2 and 3, with the suffix GLES2 or GLES3 in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Levels, TextRender, testing::Values(2, 3), [](const testing::TestParamInfo<int32_t>& info) {
    return "GLES" + std::to_string(info.param);
});
} // namespace
} // namespace Nuvra::Testing
