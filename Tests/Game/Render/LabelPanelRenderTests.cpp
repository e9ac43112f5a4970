// A panel of five game labels drawn by the engine through the toolkit's
// draw backend on Mesa's software rasteriser, once per language of the
// test table: one label shrinks to fit, one grows in height, one resizes
// freely with a shadow, one has an outline, one a gradient. Each language's
// frame is left as a PNG beside the test output and checked band by band.
// Beside it, a packed-font label's effects on the same device.

#include "Tests/Kits/Kite/KiteRenderFixture.h"

#include "Game/GameClasses.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Toolkit/Localization.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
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

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using Game::UILabel;
using NuvraEngine::Vector3;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
// Chosen so that no counter in the band scan picks it up: red 30 misses the black limit of 25 and
// blue 140 the white limit of 200, and red 30 is far below the 150 a reddish pixel needs.
constexpr uint8_t kBackground[3] = {30, 60, 140};
// The top of each label's band, in pixels from the target's top.
constexpr int32_t kBandTops[5] = {8, 44, 120, 160, 200};
// Must stay below the gap to the next band: band 0 covers rows 8 to 41 and band 1 starts at 44,
// while band 4 ends at 234, inside the 240 rows. Band 1 has a taller range of its own in the scan.
constexpr int32_t kBandHeight = 34;

// The test table's text, as the game's localisation reads it.
System::ArrayOf<uint8_t>* TableBytes()
{
    // The table is a JSON asset, and its text is one string in the first object's m_Script field.
    // A file that can't be opened reads as empty input, on which the parser throws, ending the
    // test there.
    std::ifstream file(std::string(NUVRA_GAME_TEST_CONTENT) + "/Resources/Localization/Table.json");
    const nlohmann::json document = nlohmann::json::parse(file);
    const std::string text = document["objects"][0]["fields"]["m_Script"].get<std::string>();
    auto* bytes = Vorpex::NewArray<uint8_t>(static_cast<int32_t>(text.size()));
    // Exactly the text's bytes are copied, with no terminating zero, so a reader has to go by the
    // array's length.
    std::memcpy(bytes->GetData(), text.data(), text.size());
    return bytes;
}

// Serves both the TEST_P, run once per language, and the TEST_F, which has no parameter. SetUp
// runs for both, so it must not call GetParam; the language is read in the parameterised test's
// body instead.
class LabelPanelRender : public KiteRenderTest, public ::testing::WithParamInterface<const char*>
{
protected:
    LabelPanelRender() : KiteRenderTest(kWidth, kHeight) {}

    static void SetUpTestSuite()
    {
        // The game's classes and the resources' internal calls join the
        // toolkit test runtime, as the game's player adds them after start-up.
        RegisterAssetsBindings();
        Game::RegisterGameClasses();
    }

    void SetUp() override
    {
        KiteRenderTest::SetUp();
        Testing::ResetFaceState();
        // The previous services are kept because m_Services is a member and dies with the fixture;
        // TearDown has to put the old pointer back before that.
        m_PreviousServices = SetFontServices(&m_Services);
        ShaderPacker::PackedShader packed;
        std::string error;
        // A fatal failure here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs.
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
        m_Font->m_Texture = PPtr<Object>(m_Texture);
        m_Font->m_DefaultMaterial = PPtr<Object>(m_Material);
        Testing::ReadFontFile(*m_Font, "DejaVuSans.ttf");
        m_Font->AwakeAfterLoad(kAwakeDefault);
        // The font and the material must name the same texture: the font's glyphs go into
        // m_Texture, and the material samples it as _MainTex when the label is drawn.
        m_Material->SetTexture(GetShaderPropertyId("_MainTex"), m_Texture);
    }

    // The base is torn down first, while this fixture's font services are still installed; only
    // then are the previous ones restored. Resetting the localisation keeps one test's table and
    // language from reaching the next.
    void TearDown() override
    {
        KiteRenderTest::TearDown();
        SetFontServices(m_PreviousServices);
        Testing::ResetFaceState();
        Game::Localization::Reset();
    }

    // The font outlives these objects, so its references are cleared before anything is destroyed.
    // Each material goes before the shader it was made from. The packed pair exists only in the
    // packed-font test, hence the null checks.
    void DestroyDeviceObjects() override
    {
        m_Font->m_Texture = PPtr<Object>();
        m_Font->m_DefaultMaterial = PPtr<Object>();
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Texture);
        DestroySingleObject(m_Shader);
        if (m_PackedMaterial != nullptr)
            DestroySingleObject(m_PackedMaterial);
        if (m_PackedShader != nullptr)
            DestroySingleObject(m_PackedShader);
    }

    // Adds one label at the top of its band. The text is looked up during the call, so the
    // language must be stored and the table loaded beforehand; a later change of language would
    // not be picked up here.
    UILabel* AddLabel(NuvraEngine::GameObject* panel, int32_t band, const char* key, int32_t overflow)
    {
        UILabel* label = Add<UILabel>(MakeObject(key, panel));
        label->SetDynamicFont(static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(m_Font.get())));
        label->mCrispness = UILabel::kCrispAlways;
        label->SetFontSize(20);
        label->set_Pivot(::Kite::Pivot::TopLeft);
        label->SetDimensions(150, 24);
        label->SetOverflowMethod(overflow);
        label->set_color(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        label->SetText(Game::Localization::Get(Vorpex::NewString(key)));
        // The panel's origin is the target's centre and the pivot the label's top left corner, so
        // the position is that corner's. Band 1 gives x = -160 + 8 = -152 and y = 120 - 44 = 76,
        // which is 8 pixels from the left and 44 from the top.
        label->get_transform()->set_localPosition(
            Vector3(-kWidth / 2 + 8.0f, kHeight / 2 - static_cast<float>(kBandTops[band]), 0.0f));
        return label;
    }

    Testing::ScopedFont m_Font{Font::kDynamicConvertCase};
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    // Plain pointers to objects the fixture creates and must destroy itself, in
    // DestroyDeviceObjects.
    Shader* m_Shader = nullptr;
    Texture2D* m_Texture = nullptr;
    Material* m_Material = nullptr;
    Shader* m_PackedShader = nullptr;
    Material* m_PackedMaterial = nullptr;
};

// Pixel counts for one label's band. The three colour tests exclude one another, so a pixel adds
// to one count at most.
struct Band
{
    int32_t white = 0;   // glyph pixels
    int32_t black = 0;   // effect pixels right of or below a glyph pixel
    int32_t reddish = 0; // the gradient's lower colour
};

TEST_P(LabelPanelRender, FiveLabelsInTheLanguage)
{
    const std::string language = GetParam();
    // The language is the save store's, as the game keeps it.
    NuvraEngine::PlayerPrefs::DeleteAll();
    Add<Game::SaveStore>(MakeObject("Save Store"));
    Game::SaveStore::SetString(Vorpex::NewString("language"), Vorpex::NewString(language.c_str()), false);
    // Reset comes after the language is stored and before the table is loaded, so nothing looked
    // up for the previous language remains when the labels ask for their texts.
    Game::Localization::Reset();
    ASSERT_TRUE(Game::Localization::LoadTable(TableBytes()));
    MakeCamera(kBackground[0], kBackground[1], kBackground[2]);
    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    MakeRoot(rootObject);
    NuvraEngine::GameObject* panelObject = MakeObject("Panel", rootObject);
    Add<::Kite::ToolkitPanel>(panelObject);
    // The first two labels share a key, so they differ only in how they treat a text too long for
    // 150 x 24.
    UILabel* labels[5] = {
        AddLabel(panelObject, 0, "long", UILabel::ShrinkContent),
        AddLabel(panelObject, 1, "long", UILabel::ResizeHeight),
        AddLabel(panelObject, 2, "panel", UILabel::ResizeFreely),
        AddLabel(panelObject, 3, "title", UILabel::ResizeFreely),
        AddLabel(panelObject, 4, "menu", UILabel::ResizeFreely),
    };
    labels[2]->set_effectStyle(UILabel::kEffectShadow);
    labels[2]->set_effectColor(NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    labels[3]->set_effectStyle(UILabel::kEffectOutline8);
    labels[3]->set_effectColor(NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    labels[4]->set_applyGradient(true);
    labels[4]->set_gradientTop(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // With white at the top and green falling to 0.1 at the bottom, green at a fraction t of the
    // way down is 255 * (1 - 0.9t). It drops below the reddish limit of 120 at about t = 0.59, so
    // the upper part can still count as white.
    labels[4]->set_gradientBottom(NuvraEngine::Color(1.0f, 0.1f, 0.1f, 1.0f));
    // The start and update messages the player loop would send: a label
    // leaves its panel when its font changes and joins again in its update.
    for (UILabel* label : labels)
    {
        label->Start();
        label->Update();
    }

    // The texts of the language's column.
    const bool german = language == "de";
    EXPECT_EQ(std::string(Vorpex::StringToUtf8(labels[1]->get_text()).c_str()),
              german ? "Eine lange Zeile die umbricht" : "A long line that wraps over the panel");
    EXPECT_EQ(std::string(Vorpex::StringToUtf8(labels[4]->get_text()).c_str()), german ? "Menü" : "Desktop menu");
    // The results are dropped: the calls are there so that the text is laid out, and the final
    // font size and the grown height settled, before they are checked.
    labels[0]->get_processedText();
    labels[1]->get_processedText();
    EXPECT_LT(labels[0]->mFinalFontSize, 20) << "the long line shrinks into 150 x 24";
    EXPECT_GT(labels[1]->get_Height(), 24) << "the long line wraps and the label grows";

    ::Kite::ToolkitPanel::UpdateAll();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    auto at = [&](int32_t x, int32_t rowFromTop) {
        // The read-back starts with the bottom row and has four bytes a pixel, so rows are
        // flipped. For x = 8 and row 44 the index is ((239 - 44) * 320 + 8) * 4 = 249632.
        return &pixels[(static_cast<size_t>(kHeight - 1 - rowFromTop) * kWidth + x) * 4];
    };
    // The limits leave gaps for smoothed glyph edges. White mixed half and half with the
    // background is about (142, 157, 197), which is none of the three, and a white edge with red
    // above 150 has green above 120, so it never passes for reddish.
    auto isWhite = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    auto isBlack = [](const uint8_t* p) { return p[0] < 25 && p[1] < 25 && p[2] < 25; };
    auto isReddish = [](const uint8_t* p) { return p[0] > 150 && p[1] < 120 && p[2] < 120; };
    Band bands[5];
    for (int32_t band = 0; band < 5; ++band)
    {
        // Band 1's label grows downwards, so its scan runs on to row 118, two short of the next
        // band; the others stop after kBandHeight.
        const int32_t bottom = band == 1 ? kBandTops[2] - 2 : kBandTops[band] + kBandHeight;
        for (int32_t row = kBandTops[band]; row + 1 < bottom && row + 1 < kHeight; ++row)
            for (int32_t x = 1; x + 1 < kWidth; ++x)
            {
                const uint8_t* p = at(x, row);
                bands[band].white += isWhite(p);
                bands[band].reddish += isReddish(p);
                // Black lying only to the left of or above a glyph is not counted, so an outline
                // scores with just part of its copies. Starting at x = 1 and at row 8 or lower
                // keeps both neighbours inside the image.
                if (isBlack(p) && (isWhite(at(x - 1, row)) || isWhite(at(x, row - 1))))
                    ++bands[band].black;
            }
    }
    for (int32_t band = 0; band < 5; ++band)
        EXPECT_GT(bands[band].white, 0) << "band " << band;
    // Only the effect labels draw black beside their glyphs, only the
    // gradient label draws in red.
    EXPECT_EQ(bands[0].black + bands[1].black + bands[4].black, 0);
    EXPECT_GT(bands[2].black, 0) << "shadow";
    // The two labels show different texts, so this also depends on the table's "panel" and "title"
    // entries; changing either moves the counts.
    EXPECT_GT(bands[3].black, bands[2].black) << "eight outline copies against one shadow";
    EXPECT_GT(bands[4].reddish, 0) << "gradient";
    EXPECT_EQ(bands[0].reddish + bands[1].reddish + bands[2].reddish + bands[3].reddish, 0);
}

// A bitmap font whose material's shader is a packed-font one keeps its
// glyph channels in the vertex colours: an outline adds no copies there,
// while the same font on the plain text material gets its eight.
TEST_F(LabelPanelRender, APackedFontLabelDrawsNoEffects)
{
    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Font.shader", packed, error)) << error;
    std::string text = packed.m_Text;
    const size_t name = text.find('"');
    ASSERT_NE(name, std::string::npos);
    // The first quote opens the shader's name, so the prefix lands at its start. Both shaders are
    // packed from the same source and differ only in this name, which is what the label has to
    // react to.
    text.insert(name + 1, "PackedFont ");
    m_PackedShader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
    m_PackedShader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                      packed.m_DecompressedSize);
    m_PackedShader->SetScriptText(text.c_str());
    // Kept in the members, not in locals, so that DestroyDeviceObjects releases them.
    m_PackedMaterial = Material::CreateFromShader(m_PackedShader, 0);

    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    MakeRoot(rootObject);
    NuvraEngine::GameObject* panelObject = MakeObject("Panel", rootObject);
    Add<::Kite::ToolkitPanel>(panelObject);
    // Copies of the text expected with the outline on: the glyphs plus eight for the plain
    // material, the glyphs alone for the packed one. A plain fill of 8 vertices would have to
    // become 72 in the first case and stay 8 in the second.
    const struct
    {
        Material* m_Material;
        int32_t m_Copies;
    } cases[] = {{m_Material, 9}, {m_PackedMaterial, 1}};
    for (const auto& each : cases)
    {
        auto* bitmap = ::Kite::KiteBitmapFont::New(17, 64, 64);
        bitmap->glyphs->Add(::Kite::KiteGlyphData::New(u'W', 0, 0, 12, 17, 0, 0, 12));
        auto* font = ::Kite::UIFont::New();
        font->bitmap = bitmap;
        font->material = static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(each.m_Material));
        UILabel* label = Add<UILabel>(MakeObject("Packed", panelObject));
        label->set_bitmapFont(font);
        label->SetText(Vorpex::NewString("WW"));
        // Calls OnFill directly with fresh lists, so the count is that of a single fill and no
        // camera or frame is needed.
        auto fill = [&] {
            auto* verts = Vorpex::New<::Kite::KiteList<NuvraEngine::Vector3>>();
            auto* uvs = Vorpex::New<::Kite::KiteList<NuvraEngine::Vector2>>();
            auto* cols = Vorpex::New<::Kite::KiteList<NuvraEngine::Color32>>();
            label->OnFill(verts, uvs, cols);
            return verts->get_Count();
        };
        // Taken before the effect is set, as the base for the comparison.
        const int32_t plain = fill();
        label->set_effectStyle(UILabel::kEffectOutline8);
        // Without this check a label that produced no vertices would pass, since 0 equals 0 times
        // any number of copies.
        ASSERT_GT(plain, 0);
        EXPECT_EQ(fill(), plain * each.m_Copies) << m_Shader->GetName() << " / " << m_PackedShader->GetName();
    }
}

// The test compares anything other than "de" with the English texts, so a further language needs
// expected texts of its own there.
INSTANTIATE_TEST_SUITE_P(Languages, LabelPanelRender, ::testing::Values("en", "de"));
} // namespace
} // namespace Nuvra::KiteTests
