// A label-like widget drawn by the engine: DejaVu Sans at three sizes,
// white with a black outline on a blue background, laid out by the
// toolkit's text layout, packed into the dynamic font's texture and drawn
// through the font's own material on Mesa's software rasteriser; read back,
// measured band by band and left as a PNG.

#include "Tests/Kits/Kite/KiteRenderFixture.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Text/FontTextureServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <cstdlib>
#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using ::KiteTests::TextWidget;
using NuvraEngine::Vector3;

// Builds a dynamic font by hand from a packed shader, an empty texture and a material, has three
// labels drawn by a camera and judges the result from the pixels read back. Pixels are sorted by
// brightness thresholds into horizontal bands, one per font size, and the bands are compared with
// one another, so no reference image is needed. Band positions, label sizes and font sizes come
// from the same tables, which ties layout and measuring together. The font object outlives the
// device objects it points at, so its pointers are cleared before those are destroyed.
constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 120;
// Must stay in ascending order: the closing checks expect more ink and taller glyphs than at the
// index before.
constexpr int32_t kSizes[3] = {12, 20, 32};
// Blue enough to be neither glyph nor outline: its highest channel, 140, is under the white limit
// of 200, and its green and blue are over the black limit of 25.
constexpr uint8_t kBackground[3] = {30, 60, 140};
// The top of each band, in pixels from the target's top.
constexpr int32_t kBandTops[3] = {6, 28, 62};

class KiteTextRender : public KiteRenderTest
{
protected:
    KiteTextRender() : KiteRenderTest(kWidth, kHeight) {}

    // A failed ASSERT here ends the set-up and skips the test body, yet gtest still runs TearDown,
    // so the previous services are stored before the first ASSERT.
    void SetUp() override
    {
        KiteRenderTest::SetUp();
        Testing::ResetFaceState();
        m_PreviousServices = SetFontServices(&m_Services);

        ShaderPacker::PackedShader packed;
        std::string error;
        ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Font.shader", packed, error)) << error;
        m_Shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
        m_Shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                    packed.m_DecompressedSize);
        m_Shader->SetScriptText(packed.m_Text.c_str());
        ASSERT_TRUE(m_Shader->IsSupported());
        m_Texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Texture);
        m_Texture->ResetToDefaults();
        m_Texture->SetName("Font Texture");
        m_Material = Material::CreateFromShader(m_Shader, 0);

        m_Font->SetName("Sans");
        m_Font->m_FontNames.emplace_back("DejaVu Sans");
        m_Font->m_FontSize = 16;
        m_Font->m_Ascent = 15.0f;
        // The texture and material are assigned before AwakeAfterLoad, because waking the font is
        // what starts the texture.
        m_Font->m_Texture = PPtr<Object>(m_Texture);
        m_Font->m_DefaultMaterial = PPtr<Object>(m_Material);
        Testing::ReadFontFile(*m_Font, "DejaVuSans.ttf");
        m_Font->AwakeAfterLoad(kAwakeDefault);
        // The texture has its size once the font has started it.
        m_Material->SetTexture(GetShaderPropertyId("_MainTex"), m_Texture);
    }

    void TearDown() override
    {
        // The base goes first, while this fixture's font services are still installed. m_Services
        // is a member and dies with the fixture, so the previous pointer has to be back before
        // then.
        KiteRenderTest::TearDown();
        SetFontServices(m_PreviousServices);
        Testing::ResetFaceState();
    }

    void DestroyDeviceObjects() override
    {
        // m_Font is a member and lives on after this call, so its references are dropped before
        // their targets go. The material follows, ahead of the texture and shader it uses.
        m_Font->m_Texture = PPtr<Object>();
        m_Font->m_DefaultMaterial = PPtr<Object>();
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Texture);
        DestroySingleObject(m_Shader);
        m_Material = nullptr;
        m_Texture = nullptr;
        m_Shader = nullptr;
    }

    // Constructed before SetUp and destroyed after TearDown, so the font exists for the whole life
    // of the texture and material made for it.
    Testing::ScopedFont m_Font{Font::kDynamicConvertCase};
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    Shader* m_Shader = nullptr;
    Texture2D* m_Texture = nullptr;
    Material* m_Material = nullptr;
};

// Per band: the pixels that are nearly white (glyph) and nearly black
// next to a glyph pixel (outline), and the rows holding glyph pixels.
struct Band
{
    int32_t white = 0;
    int32_t outline = 0;
    // -1 means no glyph pixel was seen. Both rows are inclusive, so lastRow - firstRow is the
    // glyph height less one.
    int32_t firstRow = -1;
    int32_t lastRow = -1;
};

TEST_F(KiteTextRender, ThreeSizesWithAnOutline)
{
    MakeCamera(kBackground[0], kBackground[1], kBackground[2]);
    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    MakeRoot(rootObject);
    NuvraEngine::GameObject* panelObject = MakeObject("Panel", rootObject);
    Add<::Kite::ToolkitPanel>(panelObject);
    auto* managedFont = static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(m_Font.get()));
    auto* managedTexture = static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(m_Texture));
    for (int32_t i = 0; i < 3; ++i)
    {
        TextWidget* label = Add<TextWidget>(MakeObject("Label", panelObject));
        label->font = managedFont;
        label->fontTexture = managedTexture;
        label->text = Vorpex::NewString("Kite 0123");
        label->fontSize = kSizes[i];
        label->outline = true;
        label->set_Pivot(::Kite::Pivot::TopLeft);
        label->SetDimensions(190, kSizes[i] + 4);
        // The origin is the middle of the target with y upwards. The first label's top-left corner
        // lands at x = -100 + 6 = -94 and y = 60 - 6 = 54, and its width of 190 ends 4 pixels
        // short of the right edge.
        label->get_transform()->set_localPosition(
            Vector3(-kWidth / 2 + 6.0f, kHeight / 2 - static_cast<float>(kBandTops[i]), 0.0f));
    }

    ::Kite::ToolkitPanel::UpdateAll();
    // Follows the panel update, which has to lay out the labels before a camera can draw them.
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    // Rows come bottom first from the read-back.
    auto at = [&](int32_t x, int32_t rowFromTop) {
        // Four bytes per pixel, rows flipped: at(10, 6) reads buffer row 113, byte (113 * 200 +
        // 10) * 4 = 90440.
        return &pixels[(static_cast<size_t>(kHeight - 1 - rowFromTop) * kWidth + x) * 4];
    };
    auto isWhite = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    Band bands[3];
    for (int32_t row = 0; row < kHeight; ++row)
        for (int32_t x = 1; x + 1 < kWidth; ++x)
        {
            int32_t band = -1;
            // The bands cover rows 4 to 23, 26 to 53 and 60 to 99. They don't overlap, so a row
            // matches one at most, and the rows left over must show plain background.
            for (int32_t i = 0; i < 3; ++i)
                if (row >= kBandTops[i] - 2 && row < kBandTops[i] + kSizes[i] + 6)
                    band = i;
            const uint8_t* p = at(x, row);
            if (band < 0)
            {
                // A white pixel would lift red far above 30 and a black one would pull blue far
                // below 140, so these two channels reveal either kind of stray drawing.
                EXPECT_TRUE(std::abs(p[0] - kBackground[0]) <= 2 && std::abs(p[2] - kBackground[2]) <= 2)
                    << "nothing drawn between the bands at " << x << ", " << row;
                continue;
            }
            if (isWhite(p))
            {
                ++bands[band].white;
                // Rows are visited from the top down: the first white pixel fixes firstRow, and
                // later ones keep moving lastRow.
                if (bands[band].firstRow < 0)
                    bands[band].firstRow = row;
                bands[band].lastRow = row;
            }
        }
    // Outline: near-black pixels (the background is blue) right beside a
    // glyph pixel.
    auto isBlack = [](const uint8_t* p) { return p[0] < 25 && p[1] < 25 && p[2] < 25; };
    // Counts just the black pixels to the right of a white one, a part of the outline that is
    // enough to show it was drawn. Starting at x = 1 keeps x - 1 inside the row.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t row = kBandTops[i]; row < kBandTops[i] + kSizes[i] + 4 && row + 1 < kHeight; ++row)
            for (int32_t x = 1; x + 1 < kWidth; ++x)
                if (isWhite(at(x - 1, row)) && isBlack(at(x, row)))
                    ++bands[i].outline;

    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_GT(bands[i].white, 0) << "size " << kSizes[i];
        EXPECT_GT(bands[i].outline, 0) << "size " << kSizes[i];
    }
    for (int32_t i = 1; i < 3; ++i)
    {
        EXPECT_GT(bands[i].white, bands[i - 1].white) << "more ink at size " << kSizes[i];
        EXPECT_GT(bands[i].lastRow - bands[i].firstRow, bands[i - 1].lastRow - bands[i - 1].firstRow)
            << "taller glyphs at size " << kSizes[i];
    }
}
} // namespace
} // namespace Nuvra::KiteTests
