// The text layout over a dynamic DejaVu Sans font on the recording device:
// glyphs requested at the density-scaled size and scaled back, and a font
// texture that starts over during a request: the text is asked again and
// prints with the glyphs' new places.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/Text/KiteText.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Text/FontTextureServices.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::KiteList;
using ::Kite::KiteText;
using NuvraEngine::CharacterInfo;
using NuvraEngine::Color32;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

int32_t s_Rebuilds = 0;

// Counts the font's rebuild notices beside the layout's own handler.
class RebuildCounter : public System::Object
{
    VORPEX_CLASS(RebuildCounter, System::Object)
    static void OnRebuilt(NuvraEngine::Font*) { ++s_Rebuilds; }
};
VORPEX_BEGIN_CLASS(RebuildCounter, "KiteTests", "RebuildCounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnRebuilt)
VORPEX_END_CLASS()

class KiteDynamicTextTest : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        Testing::ResetFaceState();
        m_PreviousServices = SetFontServices(&m_Services);
        Font& font = *m_Font;
        font.SetName("Sans");
        font.m_FontNames.emplace_back("DejaVu Sans");
        font.m_FontSize = 16;
        font.m_Ascent = 15.0f;
        font.m_Texture = PPtr<Object>(m_Scope.Make("Font Texture"));
        Testing::ReadFontFile(font, "DejaVuSans.ttf");
        font.AwakeAfterLoad(kAwakeDefault);
        KiteText::bitmapFont = nullptr;
        KiteText::dynamicFont = static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(m_Font.get()));
        KiteText::fontSize = 32;
        KiteText::fontScale = 1.0f;
        KiteText::pixelDensity = 1.0f;
        KiteText::alignment = KiteText::kAlignLeft;
        KiteText::regionWidth = 1000000;
        KiteText::regionHeight = 1000000;
        KiteText::maxLines = 0;
        KiteText::spacingX = 0.0f;
        KiteText::spacingY = 0.0f;
        KiteText::encoding = true;
        KiteText::Update();
    }
    void TearDown() override
    {
        KiteText::ClearFonts();
        SetFontServices(m_PreviousServices);
        Testing::ResetFaceState();
        SetTimeManagerInterface(m_PreviousClock);
        KiteTest::TearDown();
    }

    NuvraEngine::Font* Managed() { return KiteText::dynamicFont; }

    // 256 texels square at most: a few dozen glyphs of 32 pixels.
    TextureTestScope m_Scope{2, 256};
    // Glyphs asked for in an earlier frame are the ones a full texture drops.
    Testing::ManualFrames m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    Testing::ScopedFont m_Font{Font::kDynamicConvertCase};
};

TEST_F(KiteDynamicTextTest, GlyphsAreRequestedAtTheDensityScaledSizeAndScaledBack)
{
    System::String* text = Vorpex::NewString("Wave");
    const Vector2 plain = KiteText::CalculatePrintedSize(text);
    ASSERT_GT(plain.x, 0.0f);
    EXPECT_EQ(plain.y, 32.0f);
    KiteText::pixelDensity = 2.0f;
    KiteText::Update();
    EXPECT_EQ(KiteText::finalSize, 64);
    const Vector2 dense = KiteText::CalculatePrintedSize(text);
    CharacterInfo info{};
    EXPECT_TRUE(Managed()->GetCharacterInfo(u'W', info, 64)) << "asked for at the scaled size";
    EXPECT_NEAR(dense.x, plain.x, 2.0f) << "the same text in layout units";
    EXPECT_EQ(dense.y, 32.0f);
}

TEST_F(KiteDynamicTextTest, ATextureStartedOverDuringARequestIsAskedAgainAndPrintsWithTheNewPlaces)
{
    auto* counter = static_cast<NuvraEngine::Font::TextureChangedHandler*>(Vorpex::NewDelegate(
        NuvraEngine::Font::TextureChangedHandler::VorpexClass(), nullptr,
        ScriptingClassFindMethod(RebuildCounter::VorpexClass(), "OnRebuilt", 1)));
    NuvraEngine::Font::add_textureChanged(counter);
    s_Rebuilds = 0;
    // Fill the texture, a frame earlier, with glyphs nothing shows any more:
    // into its last block, and some way through it.
    const GlyphAtlas& atlas = m_Font->GetGlyphAtlas();
    const int32_t lastBlock = (atlas.GetWidth() / atlas.GetBlockSize()) * (atlas.GetHeight() / atlas.GetBlockSize()) - 1;
    std::u16string filler;
    int32_t inLastBlock = 0;
    for (char16_t c = 0xC0; c < 0x180 && inLastBlock < 12; ++c)
    {
        filler.push_back(c);
        Managed()->RequestCharactersInTexture(Vorpex::NewStringFromUtf16(&c, 1), 32);
        if (atlas.GetBlockIndex() == lastBlock)
            ++inLastBlock;
    }
    ASSERT_EQ(inLastBlock, 12);
    ASSERT_EQ(s_Rebuilds, 0) << "the filler fits";
    ++m_Clock.m_Frame;

    // The text in both styles does not fit beside the filler: the texture
    // starts over while the text is asked for.
    System::String* text = Vorpex::NewString("plain [b]bold[/b] quick");
    auto* verts = KiteList<Vector3>::New();
    auto* uvs = KiteList<Vector2>::New();
    auto* cols = KiteList<Color32>::New();
    KiteText::Print(text, verts, uvs, cols);
    NuvraEngine::Font::remove_textureChanged(counter);
    EXPECT_GT(s_Rebuilds, 0) << "the texture started over while the text was asked for";
    CharacterInfo dropped{};
    EXPECT_FALSE(Managed()->GetCharacterInfo(filler[0], dropped, 32)) << "the filler is gone";

    const std::u16string visible = u"plainboldquick";
    ASSERT_EQ(verts->get_Count(), static_cast<int32_t>(visible.size()) * 4);
    // Every printed glyph has the place its glyph has now.
    const std::u16string plainPart = u"plain", boldPart = u"bold";
    int32_t quad = 0;
    auto check = [&](const std::u16string& part, NuvraEngine::FontStyle style) {
        for (char16_t c : part)
        {
            CharacterInfo info{};
            ASSERT_TRUE(Managed()->GetCharacterInfo(c, info, 32, style)) << static_cast<char>(c);
            EXPECT_EQ((*uvs)[quad * 4].x, info.get_uvBottomLeft().x) << static_cast<char>(c);
            EXPECT_EQ((*uvs)[quad * 4].y, info.get_uvBottomLeft().y) << static_cast<char>(c);
            ++quad;
        }
    };
    check(plainPart, NuvraEngine::FontStyle::Normal);
    check(boldPart, NuvraEngine::FontStyle::Bold);
}
} // namespace
} // namespace Nuvra::KiteTests
