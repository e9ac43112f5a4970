// Dynamic fonts packing requested glyphs into their texture over the DejaVu
// face: where the pixels go and what the records say, wide glyphs stored
// transposed, re-packing the glyphs of this frame when the texture is full,
// growth, the size limit and who is told of a rebuild. The texture is kept
// in memory by the test's font services.

#include "Runtime/Text/RichTextTags.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Both ends are included: '!' to '~' gives 94 characters. The last one must lie below U+FFFF,
// because a 16-bit counter would wrap to zero there and the loop would not end.
std::u16string Characters(char16_t first, char16_t last)
{
    std::u16string text;
    for (char16_t c = first; c <= last; ++c)
        text.push_back(c);
    return text;
}

// Each test gets a freshly loaded dynamic font whose texture lives in m_Services. That object also
// counts resets, uploads, applies, rebuilds and script calls, which the tests compare with exact
// numbers. The clock moves only when a test advances m_Frame, so the test decides which requests
// share a frame.
class FontAtlasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFaceState();
        // Services and clock go in before the font is loaded, since loading already resets the
        // texture and notifies scripts through them.
        m_PreviousServices = SetFontServices(&m_Services);
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        m_Font->SetName("Sans");
        m_Font->m_FontNames.emplace_back("DejaVu Sans");
        m_Font->m_FontSize = 16;
        // A stored ascent other than zero is kept, so loading does not compute metrics from the
        // face.
        m_Font->m_Ascent = 1.0f;
        ReadFontFile(*m_Font, "DejaVuSans.ttf");
        m_Font->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(m_Services.m_ScriptCalls, 1) << "a font loaded from a file tells scripts";
        // Cleared so that a test sees only the script calls its own requests cause. The reset
        // counted in m_Prepares is left in, so counts of resets start at 1.
        m_Services.m_ScriptCalls = 0;
    }
    void TearDown() override
    {
        // The installed pointers refer to members of this fixture, so they are put back before
        // those members are destroyed.
        SetTimeManagerInterface(m_PreviousClock);
        SetFontServices(m_PreviousServices);
        ResetFaceState();
    }

    // Size 0 stands for the font's own size, 16 here. The result is false when the characters
    // cannot all be placed in the texture.
    bool Request(const std::u16string& text, int size = 0, uint32_t style = 0)
    {
        return m_Font->RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), text.size(), size, style);
    }
    bool Has(char16_t c, int size = 0) { return m_Font->HasCharacterInTexture(c, size, 0); }

    MemoryTextureServices m_Services;
    ManualFrames m_Clock;
    ScopedFont m_Font{Font::kDynamicConvertCase};
    FontServices* m_PreviousServices = nullptr;
    TimeManagerInterface* m_PreviousClock = nullptr;
};

TEST_F(FontAtlasTest, GlyphsGoWhereTheirRecordsPointAndWideOnesAreTransposed)
{
    ASSERT_EQ(m_Services.m_Prepares, 1) << "loading starts the texture over";
    ASSERT_TRUE(Request(u"A=H "));
    EXPECT_EQ(m_Services.m_Uploads, 3) << "the space has no pixels";
    EXPECT_EQ(m_Services.m_Applies, 1);
    EXPECT_EQ(m_Services.m_Rebuilds, 0);
    EXPECT_TRUE(Has(u' '));
    EXPECT_GT(m_Font->GetCharacterAdvance(u' ', 0, 0), 0.0f);

    const float width = static_cast<float>(m_Services.m_Width);
    const float height = static_cast<float>(m_Services.m_Height);
    bool sawFlipped = false;
    for (char16_t c : std::u16string(u"A=H"))
    {
        const FontCharacterRenderInfo info = m_Font->GetCharacterRenderInfo(c, 0, 0);
        FontGlyphRender glyph;
        ASSERT_TRUE(m_Font->RenderGlyph(c, 0, 0, 1.0f, glyph));
        // Only a glyph strictly wider than tall is turned; a square one would be stored upright.
        EXPECT_EQ(info.m_Flipped, glyph.m_Width > glyph.m_Rows) << char(c);
        sawFlipped = sawFlipped || info.m_Flipped;
        const int u = static_cast<int>(std::lround(info.m_UV.x * width));
        // The UV height is negative: y holds the far edge, and y plus height the first stored row.
        // A glyph of 12 rows at the top of a 256-row texture has y = 12/256 and height = -12/256,
        // which gives v = 0 and 12 stored rows.
        const int v = static_cast<int>(std::lround((info.m_UV.y + info.m_UV.height) * height));
        const int storedWidth = static_cast<int>(std::lround(info.m_UV.width * width));
        const int storedRows = static_cast<int>(std::lround(-info.m_UV.height * height));
        EXPECT_EQ(storedWidth, info.m_Flipped ? glyph.m_Rows : glyph.m_Width) << char(c);
        EXPECT_EQ(storedRows, info.m_Flipped ? glyph.m_Width : glyph.m_Rows) << char(c);
        if (c == u'A')
        {
            EXPECT_EQ(std::make_pair(u, v), std::make_pair(0, 0)) << "the first glyph takes the origin";
        }
        // Differences are counted and checked once, so a misplaced glyph gives one failure instead
        // of one for each pixel.
        int mismatches = 0;
        for (int y = 0; y < storedRows; ++y)
            for (int x = 0; x < storedWidth; ++x)
            {
                // A turned glyph is mirrored across its other diagonal, so both axes run
                // backwards. For a glyph 3 wide and 2 tall, stored as 2 by 3, stored pixel (0, 0)
                // comes from row 1, column 2, and stored pixel (1, 2) from row 0, column 0.
                const size_t source = info.m_Flipped
                                          ? static_cast<size_t>(glyph.m_Rows - 1 - x) * glyph.m_Pitch +
                                                (glyph.m_Width - 1 - y)
                                          : static_cast<size_t>(y) * glyph.m_Pitch + x;
                mismatches += m_Services.m_Pixels[static_cast<size_t>(v + y) * m_Services.m_Width + u + x] !=
                              glyph.m_Pixels[source];
            }
        EXPECT_EQ(mismatches, 0) << char(c);
        // The quad keeps the glyph's upright width even when its pixels are stored turned.
        EXPECT_EQ(info.m_Vert.width, glyph.m_Vert.width) << char(c);
    }
    EXPECT_TRUE(sawFlipped) << "'=' is wider than tall";

    // Asked again: nothing new is packed or uploaded.
    ASSERT_TRUE(Request(u"HA"));
    EXPECT_EQ(m_Services.m_Uploads, 3);
    EXPECT_EQ(m_Services.m_Applies, 1);
}

TEST_F(FontAtlasTest, TagsGiveCharactersTheirSizeAndStyle)
{
    const std::u16string text = u"a<b>b</b><size=30>c</size>";
    RichTextTagList tags;
    ParseRichTextTags(reinterpret_cast<const uint16_t*>(text.data()), text.size(), tags);
    // Opening and closing tags count separately, two of each here.
    ASSERT_EQ(tags.size(), 4u);
    ASSERT_TRUE(m_Font->RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), text.size(), 0, 0, &tags));
    EXPECT_TRUE(m_Font->HasCharacterInTexture(u'a', 0, 0));
    EXPECT_TRUE(m_Font->HasCharacterInTexture(u'b', 0, kFontStyleBold));
    EXPECT_FALSE(m_Font->HasCharacterInTexture(u'b', 0, 0));
    EXPECT_TRUE(m_Font->HasCharacterInTexture(u'c', 30, 0));
    EXPECT_FALSE(m_Font->HasCharacterInTexture(u'<', 0, 0)) << "markup is skipped";
    // Of the 26 code units only a, b and c leave a record.
    EXPECT_EQ(m_Font->m_CharacterRects.size(), 3u);
}

TEST_F(FontAtlasTest, AFullTextureKeepsOnlyThisFramesGlyphs)
{
    // One character per frame: when the texture fills, only the glyph of
    // the current request is still in use, so the texture is re-packed
    // without growing.
    const std::u16string all = Characters(u'!', u'~') + Characters(u'\u00C0', u'\u017F');
    size_t overflowAt = 0;
    for (size_t i = 0; i < all.size() && m_Services.m_Rebuilds == 0; ++i)
    {
        // A new frame before each request means the glyphs of earlier requests no longer count as
        // in use.
        ++m_Clock.m_Frame;
        ASSERT_TRUE(Request(all.substr(i, 1), 40));
        // Set after the request, so when the loop stops this is the index of the character that
        // caused the rebuild.
        overflowAt = i;
    }
    ASSERT_EQ(m_Services.m_Rebuilds, 1) << "the characters did not fill the texture";
    EXPECT_EQ(m_Services.m_ScriptCalls, 1);
    EXPECT_EQ(std::make_pair(m_Services.m_Width, m_Services.m_Height), std::make_pair(256, 256));
    EXPECT_EQ(m_Font->m_CharacterRects.size(), 1u);
    EXPECT_TRUE(Has(all[overflowAt], 40));
    EXPECT_FALSE(Has(all[0], 40)) << "unused glyphs were dropped";
}

TEST_F(FontAtlasTest, AFullTextureGrowsWhenMostGlyphsAreStillInUse)
{
    // All in one frame: everything packed is still needed, so the texture
    // grows (height first) before the glyphs are packed again.
    const std::u16string text = Characters(u'!', u'~');
    ASSERT_TRUE(Request(text, 40));
    // Grown before the first re-pack: one reset after the load's, not a
    // failed re-pack at the old size first.
    EXPECT_EQ(m_Services.m_Rebuilds, 1);
    EXPECT_EQ(m_Services.m_Prepares, 2);
    EXPECT_EQ(std::make_pair(m_Services.m_Width, m_Services.m_Height), std::make_pair(256, 512));
    EXPECT_EQ(m_Services.m_ScriptCalls, 1);
    for (char16_t c : text)
        EXPECT_TRUE(Has(c, 40)) << char(c);
    // Packing the glyphs again must not leave second records behind for those placed before the
    // growth.
    EXPECT_EQ(m_Font->m_CharacterRects.size(), text.size());
}

TEST_F(FontAtlasTest, PastTheDeviceLimitTheRequestFailsAndTheSizeStaysAtTheLimit)
{
    // The limit equals the size the texture already has, so growing is not possible.
    m_Services.m_MaxSize = 256;
    LogCapture log;
    EXPECT_FALSE(Request(Characters(u'A', u'Z') + Characters(u'a', u'z'), 60));
    bool logged = false;
    for (const LogCapture::Entry& entry : log.Entries())
        logged = logged || entry.m_Message == "Failed to update dynamic font (Sans) texture; all the needed "
                                              "characters do not fit onto a single texture (max size 256). Try "
                                              "using less text or a smaller font size.";
    EXPECT_TRUE(logged);
    EXPECT_EQ(std::make_pair(m_Font->GetGlyphAtlas().GetWidth(), m_Font->GetGlyphAtlas().GetHeight()),
              std::make_pair(256, 256));
    // The next request at that size starts from a usable texture.
    EXPECT_TRUE(Request(u"ok", 16));
    EXPECT_TRUE(Has(u'k', 16));
}

TEST_F(FontAtlasTest, ARequestFromInsideARebuildDoesNotReachScripts)
{
    // The text meshes rebuilt after the first rebuild ask for enough new
    // glyphs to rebuild the texture again.
    bool nested = false;
    // This runs inside the outer Request. The inner request causes a rebuild of its own and so
    // gets here again, which is why the flag is set before asking; otherwise the calls would
    // recurse.
    m_Services.m_OnRebuild = [&] {
        if (nested)
            return;
        nested = true;
        ++m_Clock.m_Frame;
        EXPECT_TRUE(Request(Characters(u'\u00C0', u'\u017F'), 40));
    };
    for (char16_t c = u'!'; c <= u'~' && m_Services.m_Rebuilds == 0; ++c)
    {
        ++m_Clock.m_Frame;
        ASSERT_TRUE(Request(std::u16string(1, c), 40));
    }
    EXPECT_EQ(m_Services.m_Rebuilds, 2);
    // Two rebuilds but one script call: only the outer request reports to scripts.
    EXPECT_EQ(m_Services.m_ScriptCalls, 1);
}

TEST_F(FontAtlasTest, RebuildingAllFontsEmptiesEveryDynamicAtlasOnce)
{
    ScopedFont staticFont;
    AddGlyph(*staticFont, 'A', 10.0f);
    staticFont->RebuildCharacterLookup();
    ASSERT_TRUE(Request(u"AB"));
    // The counter is compared by difference; one more reset afterwards means that the only dynamic
    // font here was emptied once.
    const int prepares = m_Services.m_Prepares;

    RebuildAllDynamicFonts();
    EXPECT_TRUE(m_Font->m_CharacterRects.empty());
    EXPECT_FALSE(Has(u'A'));
    EXPECT_EQ(m_Services.m_Prepares, prepares + 1);
    EXPECT_EQ(m_Services.m_Rebuilds, 1);
    EXPECT_EQ(staticFont->m_CharacterRects.size(), 1u) << "a static font keeps its glyphs";
    // The glyphs come back with the next request.
    ASSERT_TRUE(Request(u"A"));
    EXPECT_TRUE(Has(u'A'));
}

TEST_F(FontAtlasTest, AGlyphNoFaceDrawsIsRecordedEmptyAndAskedForAgain)
{
    // A C1 control character: no installed face has a glyph for it.
    const std::u16string control = u"\u0085";
    // The request succeeds even though nothing can be drawn.
    ASSERT_TRUE(Request(control));
    ASSERT_EQ(m_Font->m_CharacterRects.size(), 1u);
    // This reference points into the font's list, so it is read only before the next request,
    // which appends a record and could move the storage.
    const CharacterInfo& record = m_Font->m_CharacterRects[0];
    EXPECT_EQ(record.m_Advance, 0.0f);
    EXPECT_EQ(record.m_Vert.width, 0.0f);
    EXPECT_EQ(m_Services.m_Uploads, 0);
    // A space has no pixels either but does have an advance, and so counts as present.
    EXPECT_FALSE(Has(control[0])) << "an empty record counts as missing";
    ASSERT_TRUE(Request(control));
    EXPECT_EQ(m_Font->m_CharacterRects.size(), 2u) << "asked for again";
}

// Outside the fixture, so this test installs no font services and loads neither font.
TEST(FontAtlas, WithoutATextureDynamicFontsPackNothingAndStaticFontsNeedNothing)
{
    ScopedFont dynamicFont(Font::kDynamicConvertCase);
    ScopedFont staticFont;
    const uint16_t text[] = {'A', 'B'};
    EXPECT_FALSE(dynamicFont->RequestCharacters(text, 2, 0, 0));
    EXPECT_TRUE(dynamicFont->m_CharacterRects.empty());
    // True although the static font has no record for either character: it has nothing to pack.
    EXPECT_TRUE(staticFont->RequestCharacters(text, 2, 0, 0));
}
} // namespace
} // namespace Nuvra::Testing
