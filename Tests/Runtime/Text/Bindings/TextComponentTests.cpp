// Screen text over a real dynamic font, the text generators and the
// recording device: where a draw puts the text block (from the view matrix
// the device holds at the draw), the screen rectangle for hit tests, the
// default font's failures and the stored form; and the script calls of the
// screen text and 3D text components.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/FontTextureServices.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;

// Draws text components on a recording device and checks where the block lands, which material is
// used and what scripts see. The fixture swaps its own device, caps, font services and built-in
// look-up into process-wide slots in SetUp and puts the saved ones back in TearDown. A typical
// test makes a label with MakeText, calls RenderGUIElement, and lets DrawnBlock carry the
// generator's rectangle through the view matrix recorded at the last draw. GetScreenRect is then
// held against that box or against numbers worked out by hand.
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
// The same size SetUp reports to the screen manager, so a label at (0.5, 0.5) belongs at pixel
// (320, 240).
const Rectf kCameraRect(0.0f, 0.0f, kScreenWidth, kScreenHeight);

// A GLES 3 device that records, and keeps the matrices it holds at every draw.
class DrawCapturingDevice final : public RecordingGfxDevice
{
public:
    // The renderer is chosen in the constructor, so it is already GLES 3 when SetUp installs the
    // device and loads the shaders.
    DrawCapturingDevice() { m_Renderer = kGfxRendererOpenGLES3x; }
    struct Draw
    {
        Matrix4x4f m_View;
        Matrix4x4f m_Projection;
    };
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     uint32_t channels) override
    {
        // Copies both matrices by value before forwarding, so a later change to the device's
        // matrices leaves the record as it was at the draw.
        m_Draws.push_back({GetViewMatrix(), GetProjectionMatrix()});
        RecordingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration,
                                        channels);
    }
    std::vector<Draw> m_Draws;
};

// Answers the built-in font look-up with whatever the test sets.
class TestBuiltins : public BuiltinResourceQuery
{
public:
    Object* GetResource(int32_t classID, const char* name) override
    {
        // Noted before the name is matched, so look-ups that fail are counted as well as those
        // that succeed.
        m_Asked.push_back(name);
        // With m_Font left null this returns null, which is how a test makes the default font
        // missing.
        if (classID == Font::kClassID && std::string(name) == "Arial.ttf")
            return m_Font;
        if (classID == Material::kClassID && std::string(name) == "Font.mat")
            return m_FontMaterial;
        return nullptr;
    }
    Font* m_Font = nullptr;
    Material* m_FontMaterial = nullptr;
    std::vector<std::string> m_Asked;
};

// Every packed program compiles.
class AcceptedProgram final : public GpuProgram
{
};
// Ignores the program data and returns a new object on each call, so shader loading needs no real
// compiler or graphics context.
GpuProgram* MakeAcceptedProgram(int32_t, const void*, size_t, void*)
{
    return new AcceptedProgram();
}

// Edges rather than a size, with y growing upwards so that bottom is the smaller value. The unit
// is pixels for pixel-correct text and viewport fractions otherwise.
struct ScreenBox
{
    float left, right, bottom, top;
};

// Holds the replacements for the process-wide services and the font, material and texture the
// labels share. Since the replaced slots are global, whatever SetUp changes there must be put back
// in TearDown or it leaks into the next test.
class TextComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be copied before the lines below write through the returned reference, because
        // TearDown restores the caps from this copy.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().npotSupport = 2;
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().apiLevel = 2;
        GetGraphicsCaps().rendererTags = {"gles3 "};
        SetGfxDevice(&m_Device);
        m_PreviousFactory = SetGpuProgramFactory(kGpuProgramFamilyGLSL, &MakeAcceptedProgram);
        // The caps, device and program factory are set above so that they are in place when the
        // shaders load. A failed load ends SetUp here, and the test body does not run.
        ASSERT_TRUE(m_Shaders.Load());
        m_Device.SetRecording(true);
        ClearLogMessageOnceSet();
        ResetFaceState();
        m_PreviousServices = SetFontServices(&m_Services);
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        // A default font, once found, is remembered across labels, so one left from an earlier
        // test would hide the look-ups this test counts.
        GUIText::ForgetDefaultFont();
        ResetMobileScreenState();
        CreateScreenManager();
        // Needs the screen manager created on the line above. It gives the screen its 640 by 480
        // size, which GetScreenRect depends on.
        EngineReportViewResize(static_cast<int32_t>(kScreenWidth), static_cast<int32_t>(kScreenHeight), 3);

        // The error shader's one pass draws position, colour and a texture coordinate.
        m_Shader = static_cast<Shader*>(m_Shaders.GetResource(Shader::kClassID, "Internal-ErrorShader.shader"));
        ASSERT_NE(m_Shader, nullptr);
        m_Material = Material::CreateFromShader(m_Shader, 0);
        m_Material->SetName("Text Material");
        m_Texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Texture);
        m_Texture->ResetToDefaults();
        LoadFont(*m_Font, m_Texture, m_Material);
    }
    void TearDown() override
    {
        // Looks each object up by instance ID, because some tests destroy their game object
        // themselves. Those IDs no longer resolve and are skipped, where a stored pointer would
        // dangle.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*gameObject);
        // The cached generators were made with raw font pointers, so they are dropped while the
        // fonts' services are still installed and before m_Font is destroyed with the fixture.
        CleanupTextGenerators();
        // The remembered font may be a ScopedFont local to the test body, which has gone out of
        // scope by now.
        GUIText::ForgetDefaultFont();
        ReleaseScreenManager();
        ResetMobileScreenState();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        SetFontServices(m_PreviousServices);
        ResetFaceState();
        // The material goes before the texture and the shaders, since it was created from a shader
        // that m_Shaders owns until Unload.
        for (Object* object : std::initializer_list<Object*>{m_Material, m_Texture})
            DestroySingleObject(object);
        m_Shaders.Unload();
        SetGpuProgramFactory(kGpuProgramFamilyGLSL, m_PreviousFactory);
        // The device is detached after the objects above are gone, and before m_Device itself is
        // destroyed with the fixture.
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        ClearLogMessageOnceSet();
    }

    // A dynamic DejaVu Sans font at 16 pixels.
    static void LoadFont(Font& font, Texture2D* texture, Material* material)
    {
        font.SetName("Sans");
        font.m_FontNames.emplace_back("DejaVu Sans");
        font.m_FontSize = 16;
        font.m_Ascent = 15.0f;
        font.m_LineSpacing = 19.0f;
        font.m_Texture = PPtr<Object>(texture);
        // A null material is allowed and gives a font without a default material, which the
        // fallback tests rely on.
        font.m_DefaultMaterial = PPtr<Object>(material);
        // The font file's bytes have to be in place before AwakeAfterLoad, which finishes the font
        // as if it had come from disk.
        ReadFontFile(font, "DejaVuSans.ttf");
        font.AwakeAfterLoad(kAwakeLoadedFromFile);
    }

    // Builds a game object with a label that uses m_Font. The position is in viewport fractions,
    // not pixels, and the returned reference stays valid until the game object is destroyed.
    GUIText& MakeText(const char* text, const Vector3f& position)
    {
        // The trailing null ends the variable list of component names and must stay last.
        GameObject* gameObject = CreateGameObject("Label", "Transform", "GUIText", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform().SetPosition(position);
        GUIText& label = *gameObject->QueryComponent<GUIText>();
        label.SetText(text);
        label.m_Font = PPtr<Font>(m_Font.get());
        return label;
    }

    // The generator the label draws (the cache gives the same one back).
    static TextMeshGenerator& GeneratorOf(GUIText& label, Font& font)
    {
        // The settings must copy each label field that affects layout. If one is left out, the
        // cache hands back a different generator, and DrawnBlock would measure a block that was
        // not drawn.
        const std::vector<uint16_t> text = Utf16(label.GetText().c_str());
        TextGenerationSettings settings;
        settings.m_Font = &font;
        settings.m_Anchor = label.m_Anchor;
        settings.m_Alignment = label.m_Alignment;
        settings.m_RichText = label.m_RichText;
        settings.m_PixelCorrect = label.m_PixelCorrect;
        settings.m_Colour = label.m_Color;
        settings.m_TabSize = label.m_TabSize;
        settings.m_LineSpacing = label.m_LineSpacing;
        settings.m_FontSize = label.m_FontSize;
        settings.m_FontStyle = label.m_FontStyle;
        return *GetCachedTextGenerator(text.data(), text.size(), settings);
    }

    // Where the last draw put the block's laid-out rectangle, in the
    // projection's units (pixels or viewport).
    ScreenBox DrawnBlock(GUIText& label)
    {
        // Reads m_Font, so it suits labels that still use the fixture's font. It also needs at
        // least one recorded draw, because back() on an empty vector is undefined.
        const TextMeshGenerator& generator = GeneratorOf(label, *m_Font);
        const Rectf& rect = generator.GetTextRect();
        const Matrix4x4f& view = m_Device.m_Draws.back().m_View;
        // Takes two opposite corners, with y running from 0 to the rectangle's height. Two are
        // enough while the view matrix scales and moves without rotating.
        const Vector3f a = view.MultiplyPoint3(Vector3f(rect.x, 0.0f, 0.0f));
        const Vector3f b = view.MultiplyPoint3(Vector3f(rect.x + rect.width, rect.height, 0.0f));
        // Sorting the corners keeps left below right and bottom below top even if the view matrix
        // flips an axis.
        return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    }

    // Declared first and so destroyed last, after the shaders and the font.
    DrawCapturingDevice m_Device;
    GraphicsCaps m_SavedCaps;
    GpuProgramFactory m_PreviousFactory = nullptr;
    InterimBuiltinShaders m_Shaders;
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    TestBuiltins m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
    // Declared after m_Services, so the font is destroyed while the font services object still
    // exists.
    ScopedFont m_Font{Font::kDynamicConvertCase};
    std::vector<int32_t> m_GameObjects;
};

// Runs the three alignments under one anchor, since alignment moves lines inside the block but
// must not move the block. The edges must be whole pixels, which limits how exactly the block can
// be centred.
TEST_F(TextComponentTest, PixelCorrectMiddleCentreTextSitsOnWholePixelsAtTheScreensMiddleWhateverTheAlignment)
{
    GUIText& label = MakeText("Hi\nWider line", Vector3f(0.5f, 0.5f, 0.0f));
    label.m_Anchor = 4;
    for (int16_t alignment : {0, 1, 2})
    {
        label.m_Alignment = alignment;
        // Emptied for each alignment, so the assertion below proves that this pass drew and back()
        // is not a draw from the pass before.
        m_Device.m_Draws.clear();
        label.RenderGUIElement(kCameraRect);
        ASSERT_FALSE(m_Device.m_Draws.empty()) << alignment;
        const ScreenBox box = DrawnBlock(label);
        const float width = GeneratorOf(label, *m_Font).GetTextRect().width;
        // Guards the comparisons below, which a block of zero width would satisfy without showing
        // anything.
        ASSERT_GT(width, 10.0f);
        EXPECT_EQ(box.left, std::floor(box.left)) << alignment;
        EXPECT_EQ(box.bottom, std::floor(box.bottom)) << alignment;
        EXPECT_NEAR(box.right - box.left, width, 1e-3f) << alignment;
        // Half a pixel is the most that snapping can cost. A block 81 pixels wide centred on 320
        // would start at 279.5, so its left edge goes to 279 or 280 and its centre to 319.5 or
        // 320.5.
        EXPECT_NEAR((box.left + box.right) * 0.5f, kScreenWidth * 0.5f, 0.5f) << alignment;
        EXPECT_NEAR((box.bottom + box.top) * 0.5f, kScreenHeight * 0.5f, 0.5f) << alignment;

        // The hit-test rectangle is the same block.
        const Rectf rect = label.GetScreenRect(kCameraRect);
        // The rectangle's x and y are its lower left corner, so y is compared with the bottom edge
        // and not the top.
        EXPECT_FLOAT_EQ(rect.x, box.left) << alignment;
        EXPECT_FLOAT_EQ(rect.y, box.bottom) << alignment;
        EXPECT_FLOAT_EQ(rect.width, box.right - box.left) << alignment;
        EXPECT_FLOAT_EQ(rect.height, box.top - box.bottom) << alignment;
    }
}

// Anchor and alignment are separate: the anchor decides which point of the block sits on the
// label's position, the alignment how short lines sit within the block.
TEST_F(TextComponentTest, CentredLinesWithAnUpperLeftAnchorKeepTheBlocksLeftEdgeOnThePoint)
{
    GUIText& label = MakeText("Hi\nWider line", Vector3f(0.25f, 0.75f, 0.0f));
    label.m_PixelOffset = Vector2f(3.0f, -2.0f);
    label.m_Anchor = 0;
    label.m_Alignment = 1;
    label.RenderGUIElement(kCameraRect);
    ASSERT_FALSE(m_Device.m_Draws.empty());
    const ScreenBox box = DrawnBlock(label);
    // The offset is in pixels and is added before rounding: 0.25 * 640 + 3 = 163, and the added
    // 0.5 with floor rounds to the nearest pixel, giving 163.
    EXPECT_FLOAT_EQ(box.left, std::floor(0.25f * kScreenWidth + 3.0f + 0.5f));
    // An upper anchor pins the top edge, and a negative offset moves down: 0.75 * 480 - 2 = 358.
    EXPECT_FLOAT_EQ(box.top, std::floor(0.75f * kScreenHeight - 2.0f + 0.5f));
    // The short first line is centred within the block: its first glyph starts right of the edge.
    const Vector3f firstGlyph = m_Device.m_Draws.back().m_View.MultiplyPoint3(
        [&] {
            // The mesh holds positions in the block's own space, so the first vertex goes through
            // the same view matrix as the rectangle before the two are compared.
            dynamic_array<Vector3f> vertices;
            GeneratorOf(label, *m_Font).GetMesh()->GetVertices(vertices);
            return vertices[0];
        }());
    // With left alignment the first glyph would start close to the block's edge, so a gap of over
    // 5 pixels shows that the line was centred.
    EXPECT_GT(firstGlyph.x, box.left + 5.0f);
}

// Without pixel correction the block is sized in viewport fractions: laid-out size times the
// transform's scale, the font's pixel scale and 0.05. Here that is 2 * 0.5 * 0.05 = 0.05 across
// and 3 * 0.5 * 0.05 = 0.075 upwards, so a block 40 units wide spans 2 viewport widths.
TEST_F(TextComponentTest, WithoutPixelCorrectTheSizeFollowsScaleAndPixelScaleWhateverTheResolution)
{
    GUIText& label = MakeText("Scaled", Vector3f(0.5f, 0.5f, 0.0f));
    label.m_PixelCorrect = false;
    label.m_Anchor = 4;
    // The two scales differ so that mixing up the axes would fail the checks on width and height.
    label.GetGameObject().GetTransform().SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    m_Font->m_PixelScale = 0.5f;
    const TextMeshGenerator& generator = GeneratorOf(label, *m_Font);
    const float width = generator.GetTextRect().width;
    const float height = generator.GetTextRect().height;

    label.RenderGUIElement(kCameraRect);
    ASSERT_FALSE(m_Device.m_Draws.empty());
    const ScreenBox box = DrawnBlock(label);
    EXPECT_NEAR(box.right - box.left, width * 2.0f * 0.5f * 0.05f, 1e-5f);
    EXPECT_NEAR(box.top - box.bottom, height * 3.0f * 0.5f * 0.05f, 1e-5f);
    // The centre is 0.5 and not 320, because this draw is in viewport units.
    EXPECT_NEAR((box.left + box.right) * 0.5f, 0.5f, 1e-5f);

    for (int32_t screenWidth : {640, 1280})
    {
        // The screen grows to 1280 by 960 while kCameraRect stays at 640 by 480. The rectangle
        // must follow the screen's size, with its centre moving from 320 to 640 pixels.
        EngineReportViewResize(screenWidth, screenWidth * 3 / 4, 3);
        const Rectf rect = label.GetScreenRect(kCameraRect);
        EXPECT_NEAR(rect.width / static_cast<float>(screenWidth), width * 2.0f * 0.5f * 0.05f, 1e-5f) << screenWidth;
        EXPECT_GT(rect.height, 0.0f);
        EXPECT_NEAR(rect.x + rect.width * 0.5f, screenWidth * 0.5f, 1e-2f) << screenWidth;
    }
    // Before the screen exists there is nothing to hit.
    ReleaseScreenManager();
    // TearDown releases the screen manager again after this, so ReleaseScreenManager must put up
    // with being called twice.
    EXPECT_EQ(label.GetScreenRect(kCameraRect).width, 0.0f);
}

// Empty text gives a rectangle of zeros, not one of zero size at the label's point, which would
// have x = 320 and y = 240.
TEST_F(TextComponentTest, EmptyTextDrawsNothingAndHasAnEmptyRectangle)
{
    GUIText& label = MakeText("", Vector3f(0.5f, 0.5f, 0.0f));
    label.RenderGUIElement(kCameraRect);
    EXPECT_TRUE(m_Device.m_Draws.empty());
    const Rectf rect = label.GetScreenRect(kCameraRect);
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.y, 0.0f);
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(rect.height, 0.0f);
}

// Checks the order of choice: a material set on the label wins, and setting null goes back to the
// font's default.
TEST_F(TextComponentTest, TheMaterialIsTheTextsOwnOrElseTheFonts)
{
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(label.GetFontAndMaterial().first, m_Font.get());
    EXPECT_EQ(label.GetMaterial(), m_Material);
    Material* own = Material::CreateFromShader(m_Shader, 0);
    label.SetMaterial(own);
    EXPECT_EQ(label.GetMaterial(), own);
    label.SetMaterial(nullptr);
    EXPECT_EQ(label.GetMaterial(), m_Material);
    // Destroyed here because TearDown frees just the fixture's material. The label has already let
    // go of it through SetMaterial(nullptr).
    DestroySingleObject(own);
}

// Follows one label without a font through three stages: no default font, a default font without a
// material, and a complete one. The two failures are logged differently, the first on each attempt
// and the second once.
TEST_F(TextComponentTest, AMissingDefaultFontIsReportedOnEveryAttemptAndItsMissingMaterialOnce)
{
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    // A null font sends the label to the built-in look-up for "Arial.ttf", which finds nothing
    // while m_Builtins.m_Font is null.
    label.m_Font = PPtr<Font>();
    auto count = [](const LogCapture& log, const std::string& text) {
        const auto entries = log.Entries();
        // Compares whole messages, so the font message is not counted when the longer one about
        // its material is logged.
        return std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.m_Message == text; });
    };
    {
        LogCapture log;
        label.RenderGUIElement(kCameraRect);
        label.RenderGUIElement(kCameraRect);
        const Rectf rect = label.GetScreenRect(kCameraRect);
        // Two renders and one GetScreenRect make three attempts. A failed look-up is not
        // remembered, so each one asks and reports again.
        EXPECT_EQ(count(log, "Couldn't load default font!"), 3);
        EXPECT_EQ(rect.width, 0.0f);
        EXPECT_TRUE(m_Device.m_Draws.empty());
    }

    // A default font without a material: said once, nothing drawn.
    ScopedFont builtin{Font::kDynamicConvertCase};
    LoadFont(*builtin, m_Texture, nullptr);
    m_Builtins.m_Font = builtin.get();
    {
        LogCapture log;
        label.RenderGUIElement(kCameraRect);
        label.RenderGUIElement(kCameraRect);
        // Two renders give one message. SetUp clears the set of messages already logged, so an
        // earlier test cannot have used it up.
        EXPECT_EQ(count(log, "Couldn't load default font material!"), 1);
        EXPECT_EQ(count(log, "Couldn't load default font!"), 0);
        EXPECT_TRUE(m_Device.m_Draws.empty());
    }

    // Once it has one, the found font draws; a text with its own font and no material uses it too.
    builtin->m_DefaultMaterial = PPtr<Object>(m_Material);
    // The font remembered from the renders above is used again, and its material is read afresh,
    // so the one just assigned takes effect without a new look-up.
    const auto [font, material] = label.GetFontAndMaterial();
    EXPECT_EQ(font, builtin.get());
    EXPECT_EQ(material, m_Material);
    label.RenderGUIElement(kCameraRect);
    EXPECT_FALSE(m_Device.m_Draws.empty());
    // The first render with a font present makes the fourth look-up. The later render and
    // GetFontAndMaterial use the remembered font and add none.
    EXPECT_EQ(std::count(m_Builtins.m_Asked.begin(), m_Builtins.m_Asked.end(), "Arial.ttf"), 4)
        << "three failed look-ups and the one that found it";
}

// --- From scripts ------------------------------------------------------------------

NuvraEngine::GUIText* Wrap(GUIText& label)
{
    // The cast is unchecked, so it relies on the wrapper created for a GUIText being of the
    // matching script class.
    return static_cast<NuvraEngine::GUIText*>(GetOrCreateScriptingWrapper(&label));
}

// The first get_material copies the material in use, gives the copy to the label and returns it.
// The second finds the label's own material and returns the same object, so a script's changes
// stay with this label.
TEST_F(TextComponentTest, ScriptsGetOneMaterialInstanceThatTheTextThenDrawsWith)
{
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    NuvraEngine::GUIText* wrapper = Wrap(label);
    NuvraEngine::Material* first = wrapper->get_material();
    NuvraEngine::Material* second = wrapper->get_material();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    auto* instance = static_cast<Material*>(GetCachedNativePointer(first));
    ASSERT_NE(instance, nullptr);
    // Must be a copy: handing out m_Material itself would let a script change other text that uses
    // the same font.
    EXPECT_NE(instance, m_Material);
    EXPECT_STREQ(instance->GetName(), "Text Material (Instance)");
    EXPECT_EQ(label.GetMaterial(), instance);
    EXPECT_EQ(m_Font->m_DefaultMaterial.GetInstanceID(), m_Material->GetInstanceID()) << "the font keeps its own";
    label.RenderGUIElement(kCameraRect);
    EXPECT_FALSE(m_Device.m_Draws.empty());
    // The instance was made by the script call and is unknown to TearDown, so the test destroys
    // it.
    DestroySingleObject(instance);
}

// Neither the label nor its font has a material here, so get_material has to fall back to the
// built-in "Font.mat" and instance that.
TEST_F(TextComponentTest, WithoutAnyMaterialScriptsGetAnInstanceOfTheBuiltinFontMaterial)
{
    ScopedFont bare{Font::kDynamicConvertCase};
    LoadFont(*bare, m_Texture, nullptr);
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    label.m_Font = PPtr<Font>(bare.get());
    m_Builtins.m_FontMaterial = m_Material;
    auto* instance = static_cast<Material*>(GetCachedNativePointer(Wrap(label)->get_material()));
    ASSERT_NE(instance, nullptr);
    // The name comes from m_Material, which stands in as "Font.mat", and shows that the built-in
    // material was copied.
    EXPECT_STREQ(instance->GetName(), "Text Material (Instance)");
    EXPECT_EQ(label.GetMaterial(), instance);
    DestroySingleObject(instance);

    // Not even that: still an instance of something, never a crash.
    m_Builtins.m_FontMaterial = nullptr;
    // A second label is needed because the first one already received an instance of its own and
    // would not reach the fallback again.
    GUIText& other = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    other.m_Font = PPtr<Font>(bare.get());
    LogCapture quiet;
    NuvraEngine::Material* fallback = Wrap(other)->get_material();
    EXPECT_NE(fallback, nullptr);
    // Destroys the native side if there is one, since the check above just requires that a script
    // object came back.
    if (auto* made = static_cast<Material*>(GetCachedNativePointer(fallback)))
        DestroySingleObject(made);
}

TEST_F(TextComponentTest, ScriptsReadAndWriteTheTextAsUtf8)
{
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    NuvraEngine::GUIText* wrapper = Wrap(label);
    EXPECT_STREQ(Vorpex::StringToUtf8(wrapper->get_text()).c_str(), "Hi");
    // Five characters but seven bytes in UTF-8, as ü and ß take two each, so a conversion byte by
    // byte would show up here.
    wrapper->set_text(Vorpex::NewString("Grüße"));
    EXPECT_EQ(label.GetText(), "Grüße");
    // A null string from a script counts as empty text and raises nothing.
    wrapper->set_text(nullptr);
    EXPECT_EQ(label.GetText(), "");
}

// The script object outlives the native component, so each binding must check for a lost native
// object before using it.
TEST_F(TextComponentTest, EveryCallThroughADestroyedTextRaisesANullReferenceWithAnEmptyMessage)
{
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    // Taken while the label is alive, since a wrapper cannot be created from a destroyed
    // component.
    NuvraEngine::GUIText* wrapper = Wrap(label);
    // From here on label is a dangling reference, and the calls below go through the wrapper
    // alone.
    DestroyGameObjectHierarchy(label.GetGameObject());
    // Each call is wrapped in a function so that its exception is caught separately and the next
    // call still runs.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"get_text", [&] { wrapper->get_text(); }},
        {"set_text", [&] { wrapper->set_text(Vorpex::NewString("x")); }},
        {"get_material", [&] { wrapper->get_material(); }},
    };
    for (const auto& [name, call] : calls)
    {
        const RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException") << name;
        EXPECT_EQ(raised.m_Message, "") << name;
    }
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Pins the serialized layout in two ways, by the type tree's lines and by the raw bytes, then
// reads the bytes back. A reordered field or changed flag fails here even if writing and reading
// still agree with each other.
TEST_F(TextComponentTest, TheStoredFormKeepsTheFieldOrderFlagsAndPacking)
{
    GUIText& label = MakeText("Hi", Vector3f(0.5f, 0.5f, 0.0f));
    // The two bytes differ, as do those of the alignment below, so the stored byte order and the
    // order of the two fields can be told apart.
    label.m_Anchor = 0x0102;
    label.m_Alignment = 0x0304;
    // The flags get opposite values, so swapping them in the stored form would change the last two
    // bytes.
    label.m_PixelCorrect = false;
    label.m_RichText = true;
    StoredData stored;
    stored.m_Tree = GenerateTree(label, "GUIText");
    {
        MemoryCacheWriter provider(stored.m_Bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        label.Transfer(writer);
        // Finish has to come before the bytes are examined, because the cached writer may still
        // hold data until then.
        ASSERT_TRUE(writer.GetCachedWriter().Finish());
    }
    std::vector<std::string> fields;
    // Keeps the root, its direct fields and the colour's rgba child. Other nested lines, such as
    // the inside of a string or a pointer, are left out.
    for (const std::string& line : DescribeTree(stored.m_Tree))
        if (line.rfind("0 ", 0) == 0 || line.rfind("1 ", 0) == 0 || line.find(" rgba ") != std::string::npos)
            fields.push_back(line);
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "0 GUIText Base -1 0 3 0x8000",
                          "1 PPtr<GameObject> m_GameObject 12 0 1 0x10041",
                          "1 UInt8 m_Enabled 1 0 1 0x4101",
                          "1 string m_Text -1 0 1 0xc800",
                          "1 SInt16 m_Anchor 2 0 1 0x800",
                          "1 SInt16 m_Alignment 2 0 1 0x800",
                          "1 Vector2f m_PixelOffset 8 0 1 0x200000",
                          "1 float m_LineSpacing 4 0 1 0x0",
                          "1 float m_TabSize 4 0 1 0x0",
                          "1 PPtr<Font> m_Font 12 0 1 0x0",
                          "1 PPtr<Material> m_Material 12 0 1 0x0",
                          "1 int m_FontSize 4 0 1 0x0",
                          "1 int m_FontStyle 4 0 1 0x0",
                          "1 ColorRGBA m_Color 4 0 2 0x0",
                          "2 unsigned int rgba 4 0 1 0x1",
                          "1 bool m_PixelCorrect 1 0 1 0x0",
                          "1 bool m_RichText 1 0 1 0x0",
                      }));
    // Text length and bytes padded to 4, the two 16-bit fields unpadded, and
    // nothing after the two flag bytes.
    const dynamic_array<uint8_t>& bytes = stored.m_Bytes;
    // The size from the text to the end: 4 length, 4 padded text, 2 + 2 anchor and alignment, 8
    // offset, 4 + 4 spacing and tab size, 12 + 12 font and material, 4 + 4 + 4 size, style and
    // colour, and 1 + 1 flags make 66.
    ASSERT_GE(bytes.size(), 66u);
    // Counted back from the end, so the checks do not depend on the size of the fields before the
    // text.
    const size_t text = bytes.size() - 66;
    EXPECT_EQ(bytes[text], 2);
    EXPECT_EQ(bytes[text + 4], 'H');
    // 0x0102 is stored low byte first, as 02 01. It begins at 8 because the length takes 4 bytes
    // and "Hi" is padded from 2 to 4.
    EXPECT_EQ(bytes[text + 8], 0x02);
    EXPECT_EQ(bytes[text + 9], 0x01);
    EXPECT_EQ(bytes[text + 10], 0x04);
    EXPECT_EQ(bytes[text + 11], 0x03);
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes[bytes.size() - 1], 1);

    // Starts with empty text and a different alignment, so the values checked below must have come
    // from the stored bytes.
    GUIText& copy = MakeText("", Vector3f(0, 0, 0));
    ASSERT_TRUE(ReadGuided(stored, copy, "GUIText"));
    EXPECT_EQ(copy.GetText(), "Hi");
    EXPECT_EQ(copy.m_Alignment, 0x0304);
    EXPECT_FALSE(copy.m_PixelCorrect);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// For 3D text the script setter also rebuilds the mesh, so the vertex count is checked straight
// after each call without a draw in between.
TEST_F(TextComponentTest, ScriptsSetTheTextOfA3DTextWhichBuildsItsMeshAndADestroyedOneRaises)
{
    GameObject* gameObject = CreateGameObject("Sign", "Transform", "TextMesh", nullptr);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    TextMesh& text = *gameObject->QueryComponent<TextMesh>();
    text.SetFont(m_Font.get());
    auto* wrapper = static_cast<NuvraEngine::TextMesh*>(GetOrCreateScriptingWrapper(&text));
    ASSERT_NE(wrapper, nullptr);

    wrapper->set_text(Vorpex::NewString("Grüße"));
    EXPECT_EQ(std::string(text.GetText().c_str()), "Grüße");
    // (5 + 1) * 4 = 24 vertices. Counting UTF-8 bytes instead of characters would give (7 + 1) * 4
    // = 32.
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), (5u + 1u) * 4u) << "one quad per character and the end";
    wrapper->set_text(nullptr);
    EXPECT_EQ(std::string(text.GetText().c_str()), "");
    // Null becomes empty text, and the mesh keeps the end's quad: (0 + 1) * 4 = 4 vertices, not 0.
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 4u);

    // The wrapper remains usable as a script object after this, while text and gameObject must not
    // be touched again. TearDown skips the stale ID.
    DestroyGameObjectHierarchy(*gameObject);
    const RaisedException raised = CatchManaged([&] { wrapper->set_text(Vorpex::NewString("x")); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}
} // namespace
} // namespace Nuvra::Testing
