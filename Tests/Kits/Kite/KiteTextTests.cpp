// The toolkit's text layout over a small bitmap font whose glyphs fill
// their cells (so printed quads and measured cells coincide): codes,
// wrapping, measuring, printing, character look-ups, caret and selection;
// and the font asset's replacement chain and data checks.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/Text/KiteMarkup.h"
#include "Kits/Kite/Text/KiteText.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::KiteBitmapFont;
using ::Kite::KiteGlyphData;
using ::Kite::KiteList;
using ::Kite::KiteText;
using ::Kite::UIFont;
using NuvraEngine::Color;
using NuvraEngine::Color32;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Letters 6 wide, the space 4, the dash 6; all 10 high (the line).
constexpr int32_t kLetter = 6;
// Differs from the letter width, so a space measured as a letter, or the reverse, changes the
// expected sums.
constexpr int32_t kSpace = 4;
// Serves as glyph height, line height and the font size set in SetUp, so expected positions are
// plain multiples of it.
constexpr int32_t kLine = 10;

// Managed references the tests share live in static data, where the
// collector sees them.
UIFont* s_Font;

// Places the glyphs on a grid of 8 x 10 texel cells, 32 to a row of the 256 texel texture. 'a' to
// 'z' take slots 0 to 25 and 'A' to 'Z' 26 to 51, so 'H' is slot 33 and sits at x = 8, y = 10.
// Tests that read texture coordinates depend on this order.
UIFont* MakeBitmapFont()
{
    UIFont* font = UIFont::New();
    KiteBitmapFont* bitmap = KiteBitmapFont::New(kLine, 256, 256);
    int32_t slot = 0;
    auto add = [&](char16_t c, int32_t width, int32_t advance) {
        bitmap->glyphs->Add(KiteGlyphData::New(c, (slot % 32) * 8, (slot / 32) * kLine, width, kLine, 0, 0, advance));
        ++slot;
    };
    for (char16_t c = u'a'; c <= u'z'; ++c)
        add(c, kLetter, kLetter);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        add(c, kLetter, kLetter);
    add(u'-', kLetter, kLetter);
    // Zero width with an advance of 4: the space moves the pen but yields no quad.
    add(u' ', 0, kSpace);
    font->bitmap = bitmap;
    return font;
}

System::String* Text(const char* utf8)
{
    return Vorpex::NewString(utf8);
}

// A null string becomes a visible marker, so a missing result fails a comparison and stays
// distinct from an empty one.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Vorpex::StringToUtf8(text).c_str()) : std::string("<null>");
}

class KiteTextTest : public KiteTest
{
protected:
    // KiteText keeps its settings in static fields shared by the whole process, so they are set
    // anew here and a test's changes don't reach the next one. The base runs first because the
    // font is made of managed objects that need the runtime.
    void SetUp() override
    {
        KiteTest::SetUp();
        s_Font = MakeBitmapFont();
        KiteText::bitmapFont = s_Font;
        KiteText::dynamicFont = nullptr;
        KiteText::fontSize = kLine;
        KiteText::fontScale = 1.0f;
        KiteText::pixelDensity = 1.0f;
        KiteText::alignment = KiteText::kAlignLeft;
        // So wide and high that nothing wraps or is cut until a test narrows the region.
        KiteText::regionWidth = 1000000;
        KiteText::regionHeight = 1000000;
        // Zero means no limit on the number of lines.
        KiteText::maxLines = 0;
        KiteText::spacingX = 0.0f;
        KiteText::spacingY = 0.0f;
        KiteText::encoding = true;
        KiteText::gradient = false;
        KiteText::premultiply = false;
        KiteText::tint = Color(1.0f, 1.0f, 1.0f, 1.0f);
        // Applies the settings above. Tests that change the spacing or the line limit call it
        // again before they measure or wrap.
        KiteText::Update();
    }
    void TearDown() override
    {
        // Fonts are released while the runtime is still up; the base then takes it down.
        KiteText::ClearFonts();
        s_Font = nullptr;
        KiteTest::TearDown();
    }

    // Returns the wrapped text and, when asked, WrapText's own result, which is false if the text
    // was cut or overflows the region.
    static std::string Wrap(const char* text, bool keepCharCount, bool* fits = nullptr)
    {
        System::String* wrapped = nullptr;
        const bool result = KiteText::WrapText(Text(text), wrapped, keepCharCount);
        if (fits != nullptr)
            *fits = result;
        return Utf8(wrapped);
    }
};

TEST_F(KiteTextTest, ColoursRoundTripAndCodesStripWhileOtherBracketsStay)
{
    const Color colours[] = {Color(1, 0, 0, 1), Color(0, 0.5f, 1, 1), Color(0.2f, 0.4f, 0.6f, 1)};
    for (const Color& colour : colours)
    {
        System::String* encoded = KiteText::EncodeColor(colour);
        EXPECT_EQ(encoded->GetLength(), 6);
        // Compared as bytes, since six hexadecimal digits can't hold the exact floats. Alpha is
        // left out because the encoded form has none.
        const Color32 back(KiteText::ParseColor(encoded, 0));
        const Color32 expected(colour);
        EXPECT_EQ(back.r, expected.r);
        EXPECT_EQ(back.g, expected.g);
        EXPECT_EQ(back.b, expected.b);
    }
    // 0.5 * 255 = 127.5 is cut to 127, hence 7F and not 80.
    EXPECT_EQ(Utf8(KiteText::EncodeColor(Color(1, 0.5f, 0, 1))), "FF7F00");

    struct Case
    {
        const char* text;
        const char* stripped;
    };
    // Covers both colour lengths, six digits and eight with alpha. A pop is removed even with
    // nothing to pop, while unknown, malformed or unclosed brackets stay as text.
    const Case cases[] = {
        {"[ff0000]red[-] plain", "red plain"},
        {"[80ff00c0]half[-]", "half"},
        {"[b]bold[/b] [i]it[/i] [u]u[/u] [s]s[/s]", "bold it u s"},
        {"H[sub]2[/sub]O x[sup]2[/sup]", "H2O x2"},
        {"[url=https://example.test/a]link[/url]", "link"},
        {"[oops] stays", "[oops] stays"},
        {"[gg0000]not a colour", "[gg0000]not a colour"},   // not hexadecimal: text
        {"[url=never closed", "[url=never closed"},         // no reading past the end
        {"[-] nothing pushed", " nothing pushed"},
        {"ends with [", "ends with ["},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(KiteText::StripSymbols(Text(c.text))), c.stripped) << c.text;
}

TEST_F(KiteTextTest, APopWithNothingPushedKeepsTheBaseColour)
{
    ::Kite::MarkupState state(Color(0.25f, 0.5f, 0.75f, 1.0f));
    // The first pop finds just the base colour and leaves it, the push makes two entries, the next
    // pop returns to one and the last again changes nothing. The loop moves on by the length
    // ParseMarkup reports, so it ends only if each code consumes something.
    const std::u16string text = u"[-][00ff00][-][-]";
    for (size_t at = 0; at < text.size();)
        at += ::Kite::ParseMarkup(text, at, state);
    EXPECT_EQ(state.colors.size(), 1u);
    EXPECT_EQ(state.CurrentColor().g, 0.5f);
}

TEST_F(KiteTextTest, WrappingBreaksAtSpacesInsideLongWordsAndAtLineFeeds)
{
    // 18 units, exactly three letters: a line that fills the width still fits.
    KiteText::regionWidth = 3 * kLetter;
    bool fits = false;
    // Too narrow for the word: without keeping the count it breaks inside.
    EXPECT_EQ(Wrap("abcdefgh", false, &fits), "abc\ndef\ngh");
    EXPECT_TRUE(fits);
    // Keeping the count, a word never gains a character: it overflows.
    EXPECT_EQ(Wrap("abcdefgh", true, &fits), "abcdefgh");
    // Breaking inside the word would need an added line feed, which keepCharCount rules out.
    EXPECT_FALSE(fits);

    // At spaces the space itself becomes the break: the count stays.
    KiteText::regionWidth = 2 * kLetter + kSpace + kLetter; // "ab c" but not "ab cd"
    // The width is 12 + 4 + 6 = 22, while "ab cd" needs 28, so each space turns into a line feed
    // and the length stays 11. Equal lengths keep character indices valid in both strings.
    const std::string source = "ab cd ef gh";
    const std::string wrapped = Wrap(source.c_str(), true, &fits);
    EXPECT_EQ(wrapped, "ab\ncd\nef\ngh");
    EXPECT_EQ(wrapped.size(), source.size());
    EXPECT_TRUE(fits);

    // A line feed starts a line; codes take no room.
    KiteText::regionWidth = 1000;
    EXPECT_EQ(Wrap("ab\n[ff0000]cd[-]", true, &fits), "ab\n[ff0000]cd[-]");
    // Two lines of 10. The codes add neither width nor height.
    EXPECT_EQ(KiteText::CalculatePrintedSize(Text("ab\n[ff0000]cd[-]")).y, 2.0f * kLine);
}

TEST_F(KiteTextTest, MaxLinesAndRegionHeightCutTheTextAndReportItDoesNotFit)
{
    // 12 units hold one two-letter word, so the three words would need three lines and the limit
    // of two cuts the last.
    KiteText::regionWidth = 2 * kLetter;
    bool fits = true;
    KiteText::maxLines = 2;
    KiteText::Update();
    EXPECT_EQ(Wrap("ab cd ef", true, &fits), "ab\ncd");
    EXPECT_FALSE(fits);
    KiteText::maxLines = 0;
    KiteText::regionHeight = kLine; // one line's room
    KiteText::Update();
    EXPECT_EQ(Wrap("ab\ncd", true, &fits), "ab");
    EXPECT_FALSE(fits);
    KiteText::regionHeight = kLine - 1; // not even one line
    // With no room for one line the result is an empty string, not null: Utf8 would show null as
    // "<null>".
    EXPECT_EQ(Wrap("ab", true, &fits), "");
    EXPECT_FALSE(fits);
}

TEST_F(KiteTextTest, ThePrintedSizeIsTheBoundsOfThePrintedQuads)
{
    KiteText::spacingX = 2.0f;
    KiteText::spacingY = 3.0f;
    KiteText::Update();
    System::String* text = Text("abc\nde [b]f[/b]");
    const Vector2 size = KiteText::CalculatePrintedSize(text);
    // d and e take 6 + 2 each, the space 4 + 2 and f 6, which makes 28. Spacing after the last
    // letter isn't counted. The first line comes to 22.
    EXPECT_EQ(size.x, 28.0f) << "the wider line: d, e, the space and f with spacing";
    EXPECT_EQ(size.y, 2 * kLine + 3.0f);

    auto* verts = KiteList<Vector3>::New();
    auto* uvs = KiteList<Vector2>::New();
    auto* cols = KiteList<Color32>::New();
    KiteText::Print(text, verts, uvs, cols);
    ASSERT_EQ(verts->get_Count(), 6 * 4) << "six letters; spaces and codes draw nothing";
    EXPECT_EQ(uvs->get_Count(), verts->get_Count());
    EXPECT_EQ(cols->get_Count(), verts->get_Count());
    // Start values beyond any printed position, so the first vertex replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (int32_t i = 0; i < verts->get_Count(); ++i)
    {
        left = std::fmin(left, (*verts)[i].x);
        right = std::fmax(right, (*verts)[i].x);
        bottom = std::fmin(bottom, (*verts)[i].y);
        top = std::fmax(top, (*verts)[i].y);
    }
    EXPECT_EQ(left, 0.0f);
    // The text hangs down from y = 0, so lower lines have negative y and the bottom edge is at
    // -23.
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(right - left, 28.0f) << "the wider line is the second";
    EXPECT_EQ(top - bottom, size.y);
}

TEST_F(KiteTextTest, ColourCodesTintAndAlignmentReachThePrintedQuads)
{
    KiteText::tint = Color(1.0f, 1.0f, 1.0f, 0.5f);
    KiteText::alignment = KiteText::kAlignRight;
    // The three letters are 18 wide, so right alignment starts them at x = 82.
    KiteText::regionWidth = 100;
    auto* verts = KiteList<Vector3>::New();
    auto* uvs = KiteList<Vector2>::New();
    auto* cols = KiteList<Color32>::New();
    KiteText::Print(Text("a[00ff00]b[-]c"), verts, uvs, cols);
    ASSERT_EQ(cols->get_Count(), 12);
    EXPECT_EQ((*cols)[0].g, 255);
    EXPECT_EQ((*cols)[0].r, 255);
    // Each glyph adds four vertices, so 0, 4 and 8 are the first corners of a, b and c.
    EXPECT_EQ((*cols)[4].r, 0) << "b is green";
    EXPECT_EQ((*cols)[4].g, 255);
    EXPECT_EQ((*cols)[8].r, 255) << "the pop restores white";
    EXPECT_EQ((*cols)[0].a, 127) << "the tint's alpha";
    // Corners run bottom left, top left, top right, bottom right, so 8 + 2 is the top right corner
    // of c.
    EXPECT_EQ((*verts)[8 + 2].x, 100.0f) << "right-aligned: the last glyph ends at the region's edge";
    // The glyph's texture rectangle: 'a' is slot 0, texels 0..6 x 0..10 of 256.
    EXPECT_FLOAT_EQ((*uvs)[1].x, 0.0f);
    EXPECT_FLOAT_EQ((*uvs)[1].y, 1.0f);
    EXPECT_FLOAT_EQ((*uvs)[3].x, 6.0f / 256.0f);
    // Texture v counts up from the bottom while glyph cells count down from the top, hence the
    // subtraction from 1.
    EXPECT_FLOAT_EQ((*uvs)[3].y, 1.0f - 10.0f / 256.0f);
}

TEST_F(KiteTextTest, ExactAndApproximateIndicesAgreeOnGlyphCentresAndClampToTheLine)
{
    System::String* text = Text("abc\ndefg");
    auto* exactVerts = KiteList<Vector3>::New();
    auto* exactIndices = KiteList<int32_t>::New();
    auto* approxVerts = KiteList<Vector3>::New();
    auto* approxIndices = KiteList<int32_t>::New();
    KiteText::PrintExactCharacterPositions(text, exactVerts, exactIndices);
    KiteText::PrintApproximateCharacterPositions(text, approxVerts, approxIndices);
    // Indices refer to the source string: a, b, c are 0 to 2, the line feed is 3 and d to g are 4
    // to 7. The line feed gets no entry, which leaves seven.
    ASSERT_EQ(exactIndices->get_Count(), 7);
    for (int32_t i = 0; i < exactIndices->get_Count(); ++i)
    {
        // The exact list holds two opposite corners per character, so entry i owns vertices 2i and
        // 2i + 1.
        const Vector3 low = (*exactVerts)[2 * i];
        const Vector3 high = (*exactVerts)[2 * i + 1];
        const Vector2 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
        const int32_t expected = (*exactIndices)[i];
        EXPECT_EQ(KiteText::GetExactCharacterIndex(exactVerts, exactIndices, centre), expected);
        EXPECT_EQ(KiteText::GetApproximateCharacterIndex(approxVerts, approxIndices, centre), expected);
    }
    // y = -15, halfway down the second line, which spans -10 to -20.
    const float secondLine = -kLine - kLine * 0.5f;
    EXPECT_EQ(KiteText::GetApproximateCharacterIndex(approxVerts, approxIndices, Vector2(-50.0f, secondLine)), 4)
        << "left of the line: its first character";
    EXPECT_EQ(KiteText::GetApproximateCharacterIndex(approxVerts, approxIndices, Vector2(500.0f, secondLine)), 7)
        << "right of the line: its last";
    // The line is chosen by height first, then the nearest character on it: c at 2, not the line
    // feed at 3.
    EXPECT_EQ(KiteText::GetApproximateCharacterIndex(approxVerts, approxIndices, Vector2(500.0f, 40.0f)), 2)
        << "above the text: the first line";
    // The exact look-up doesn't clamp: a point outside every character gives -1.
    EXPECT_EQ(KiteText::GetExactCharacterIndex(exactVerts, exactIndices, Vector2(500.0f, secondLine)), -1);
}

TEST_F(KiteTextTest, CaretAndSelectionCoverTheSelectedRangeOnTwoLines)
{
    System::String* text = Text("abc\ndefg");
    auto* caret = KiteList<Vector3>::New();
    auto* highlight = KiteList<Vector3>::New();
    // From "b" to before "f": b, c on the first line, d, e on the second.
    KiteText::PrintCaretAndSelection(text, 1, 6, caret, highlight);
    // One quad for the caret, which stands at the end index 6, two letters into the second line.
    ASSERT_EQ(caret->get_Count(), 4);
    EXPECT_EQ((*caret)[0].x, 2.0f * kLetter) << "before f";
    EXPECT_EQ((*caret)[1].y, -static_cast<float>(kLine)) << "on the second line's top";
    // One quad per line touched. The start is included and the end is not: x runs from 6 to 18 on
    // the first line and from 0 to 12 on the second.
    ASSERT_EQ(highlight->get_Count(), 8);
    EXPECT_EQ((*highlight)[0].x, 1.0f * kLetter);
    EXPECT_EQ((*highlight)[2].x, 3.0f * kLetter);
    EXPECT_EQ((*highlight)[2].y, 0.0f);
    EXPECT_EQ((*highlight)[4].x, 0.0f);
    EXPECT_EQ((*highlight)[6].x, 2.0f * kLetter);
    EXPECT_EQ((*highlight)[4].y, -2.0f * kLine);

    // A caret at the end of the first line sits after its last character.
    caret->Clear();
    // Equal start and end mean a caret without a selection, and the highlight list may then be
    // null. Index 3 is the line feed, which still belongs to the first line.
    KiteText::PrintCaretAndSelection(text, 3, 3, caret, nullptr);
    EXPECT_EQ((*caret)[0].x, 3.0f * kLetter);
    EXPECT_EQ((*caret)[1].y, 0.0f);
}

TEST_F(KiteTextTest, TheOffsetToFitDropsJustEnoughLeadingCharacters)
{
    KiteText::regionWidth = 3 * kLetter;
    EXPECT_EQ(KiteText::CalculateOffsetToFit(Text("abc")), 0);
    EXPECT_EQ(KiteText::CalculateOffsetToFit(Text("abcdef")), 3);
    // The result counts source characters: 8 for the code plus 1 for 'a' leave "bcd", which fills
    // the 18 units.
    EXPECT_EQ(KiteText::CalculateOffsetToFit(Text("[ff0000]abcd")), 9) << "codes before the kept part go too";
}

TEST_F(KiteTextTest, TheReplacementChainEndsAtTheLastFontAndALoopIsCutWithOneError)
{
    UIFont* first = UIFont::New();
    UIFont* second = UIFont::New();
    UIFont* third = MakeBitmapFont();
    first->set_Replacement(second);
    second->set_Replacement(third);
    EXPECT_EQ(first->get_Resolved(), third);
    EXPECT_EQ(first->get_defaultSize(), kLine) << "the size of the font at the end";

    // Closes the ring first, second, third, first. The walk from first stops at third, the last
    // font before one it has already met.
    third->set_Replacement(first);
    LogCapture log;
    EXPECT_EQ(first->get_Resolved(), third) << "stops before the repeat";
    EXPECT_EQ(first->get_Resolved(), third);
    // Two look-ups, one entry: the loop is reported once, not at every call.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("replacement chain of a toolkit font loops"), std::string::npos);
    // A font with neither a bitmap nor a replacement falls back to a fixed size.
    EXPECT_EQ(UIFont::New()->get_defaultSize(), UIFont::kFallbackSize);
}

TEST_F(KiteTextTest, BrokenGlyphsFromDataAreDroppedWithOneError)
{
    UIFont* font = MakeBitmapFont();
    KiteBitmapFont* bitmap = font->bitmap;
    // 250 + 20 = 270 runs past the texture's width of 256.
    bitmap->glyphs->Add(KiteGlyphData::New(u'!', 250, 0, 20, kLine, 0, 0, 6));   // past the texture's right
    bitmap->glyphs->Add(KiteGlyphData::New(u'?', 0, 0, -4, kLine, 0, 0, 6));    // negative width
    KiteGlyphData* oddKerning = KiteGlyphData::New(u'#', 0, 0, 6, kLine, 0, 0, 6);
    oddKerning->kerning = Vorpex::New<System::Collections::Generic::List<int32_t>>();
    // One entry without a partner: kerning is read in pairs, so an odd count marks the glyph as
    // broken.
    oddKerning->kerning->Add(u'a');
    bitmap->glyphs->Add(oddKerning);
    LogCapture log;
    // The first look-up already checks the whole list, so a single error counts all three broken
    // glyphs and the later look-ups add none.
    EXPECT_EQ(font->GetGlyph(u'!'), nullptr);
    EXPECT_EQ(font->GetGlyph(u'?'), nullptr);
    EXPECT_EQ(font->GetGlyph(u'#'), nullptr);
    // Dropping the broken glyphs leaves the good ones in the same font usable.
    EXPECT_NE(font->GetGlyph(u'a'), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("3 glyph(s)"), std::string::npos);
}
} // namespace
} // namespace Nuvra::KiteTests
