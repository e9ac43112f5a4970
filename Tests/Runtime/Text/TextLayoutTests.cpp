// Text layout over a font of glyph records written in code (size 16, line
// spacing 20, ascent 15; letters 10 wide, a space 5, 'W' 50): rich-text
// markup, image quads, wrapping, tabs, alignment, kerning and line heights.

#include "Runtime/Text/TextLayout.h"
#include "Tests/Runtime/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr float kBaselineDrop = 15.0f; // a line of height 20: 20 / 20 × 15

struct Laid
{
    std::vector<TextVertex> m_Vertices;
    std::vector<float> m_Advances;
    std::vector<Vector2f> m_Cursors;
    std::vector<float> m_Heights;
    std::vector<TextMaterialIndices> m_Indices;
    TextLayoutResult m_Result;

    const TextVertex& Corner(size_t position, int corner) const { return m_Vertices[4 * position + corner]; }
    float Left(size_t position) const { return Corner(position, 0).m_Position.x; }
    float Right(size_t position) const { return Corner(position, 1).m_Position.x; }
    float Top(size_t position) const { return Corner(position, 0).m_Position.y; }
    float Bottom(size_t position) const { return Corner(position, 3).m_Position.y; }
    bool Empty(size_t position) const
    {
        return Corner(position, 0).m_Position == Corner(position, 2).m_Position &&
               Corner(position, 1).m_Position == Corner(position, 3).m_Position &&
               Corner(position, 0).m_Position == Corner(position, 1).m_Position;
    }
};

class TextLayoutTest : public ::testing::Test
{
protected:
    TextLayoutTest() : m_Font(Font::kDynamicConvertCase)
    {
        m_Font->m_FontSize = 16;
        m_Font->m_LineSpacing = 20.0f;
        m_Font->m_Ascent = 15.0f;
        for (uint32_t c = 'a'; c <= 'z'; ++c)
            AddGlyph(*m_Font, c, 10.0f);
        AddGlyph(*m_Font, ' ', 5.0f, 0, 0, 0.0f, 0.0f);
        AddGlyph(*m_Font, 'W', 50.0f);
        m_Font->RebuildCharacterLookup();
        m_Settings.m_PixelSize = 16;
        m_Settings.m_LineHeight = 20.0f;
        m_Settings.m_TabWidth = 40;
    }

    Laid Lay(const char* text, bool richText = false)
    {
        const std::vector<uint16_t> units = Utf16(text);
        Laid laid;
        const size_t positions = units.size() + 1;
        laid.m_Vertices.resize(4 * positions);
        laid.m_Advances.resize(positions);
        laid.m_Cursors.resize(positions);
        laid.m_Heights.resize(positions);
        RichTextTagList tags;
        if (richText)
            ParseRichTextTags(units.data(), units.size(), tags);
        TextFormatStack formats(-1, m_Settings.m_PixelSize, 0);
        TextLayoutBuffers buffers{laid.m_Vertices.data(), laid.m_Advances.data(), laid.m_Cursors.data(),
                                  laid.m_Heights.data(), &laid.m_Indices};
        laid.m_Result = RunTextLayout(*m_Font, units.data(), units.size(), m_Settings, formats, tags, buffers);
        return laid;
    }

    ScopedFont m_Font;
    TextLayoutSettings m_Settings;
};

TEST_F(TextLayoutTest, BoldMarkupDrawsOnlyTheEnclosedLetter)
{
    AddGlyph(*m_Font, 'x', 13.0f, 0, kFontStyleBold);
    m_Font->RebuildCharacterLookup();
    const Laid laid = Lay("<b>x</b>", true);
    EXPECT_EQ(laid.m_Advances[3], 13.0f) << "drawn with the bold glyph";
    EXPECT_EQ(laid.Left(3), 0.0f);
    EXPECT_EQ(laid.Right(3), 13.0f);
    EXPECT_EQ(laid.Top(3), -12.0f + kBaselineDrop);
    EXPECT_EQ(laid.Corner(3, 0).m_Colour, ColorRGBA32(255, 255, 255, 255));
    for (size_t markup : {0, 1, 2, 4, 5, 6, 7})
    {
        EXPECT_TRUE(laid.Empty(markup)) << markup;
        EXPECT_EQ(laid.m_Advances[markup], 0.0f) << markup;
    }
    EXPECT_EQ(laid.Left(4), 13.0f) << "the closing markup sits at the pen after x";
    ASSERT_EQ(laid.m_Indices.size(), 1u);
    EXPECT_EQ(laid.m_Indices[0].m_Indices, (std::vector<uint16_t>{13, 14, 12, 14, 15, 12}));

    // Without rich text every unit is a character; the unknown ones have no advance.
    const Laid plain = Lay("<b>x</b>");
    EXPECT_EQ(plain.m_Advances[1], 10.0f) << "the b of the markup";
    EXPECT_EQ(plain.m_Indices[0].m_Indices.size(), 8u * 6u);
}

TEST_F(TextLayoutTest, AQuadImageSitsOnTheBaseline)
{
    const Laid laid = Lay("<quad size=20 x=0.5 width=0.5 height=1>", true);
    const float u = 16.0f - 15.0f; // font size less ascent
    // The image's height (25 as an integer) beats the line height 20, and
    // the line then takes the image size, 20: the drop is 20 / 20 × 15.
    const float drop = 15.0f;
    EXPECT_EQ(laid.Right(0) - laid.Left(0), 10.0f);
    EXPECT_EQ(laid.Bottom(0), u + drop);
    EXPECT_EQ(laid.Top(0), u - 20.0f + drop);
    EXPECT_EQ(laid.m_Advances[0], 10.0f);
    EXPECT_EQ(laid.m_Heights[0], 25.0f);
    EXPECT_EQ(laid.Corner(0, 0).m_UV, (Vector2f{0.5f, 1.0f}));
    EXPECT_EQ(laid.Corner(0, 2).m_UV, (Vector2f{1.0f, 0.0f}));
    for (size_t markup = 1; markup < 39; ++markup)
        EXPECT_TRUE(laid.Empty(markup)) << markup;
    EXPECT_EQ(laid.m_Cursors[39].x, 10.0f);

    // Without a font size the image takes the ascent's size; an absurd stored
    // ascent saturates instead of overflowing the whole-number conversion.
    m_Font->m_FontSize = 0;
    m_Font->m_Ascent = 1e30f;
    const Laid huge = Lay("<quad size=0>", true);
    EXPECT_EQ(huge.m_Heights[0], 20.0f) << "no font size: the line spacing";
    EXPECT_EQ(huge.Bottom(0) - huge.Top(0), 1e30f);
}

TEST_F(TextLayoutTest, WrappingBeforeTheWordThatCrossesTheWidth)
{
    m_Settings.m_WrapWidth = 50.0f;
    struct Case
    {
        int32_t m_Alignment;
        float m_FirstLineShift; // trailing space ignored
        float m_SecondLineShift;
    };
    for (const Case& test : {Case{kTextAlignLeft, 0.0f, 0.0f}, Case{kTextAlignCenter, -15.0f, -15.0f},
                             Case{kTextAlignRight, -30.0f, -30.0f}})
    {
        SCOPED_TRACE(test.m_Alignment);
        m_Settings.m_Alignment = test.m_Alignment;
        const Laid laid = Lay("abc def");
        // e would end at 55: "def" moves to the next line.
        EXPECT_EQ(laid.Left(0), test.m_FirstLineShift);
        EXPECT_EQ(laid.Right(2), 30.0f + test.m_FirstLineShift);
        EXPECT_EQ(laid.Top(0), -12.0f + kBaselineDrop);
        EXPECT_EQ(laid.Left(4), test.m_SecondLineShift);
        EXPECT_EQ(laid.m_Cursors[4].y, 20.0f);
        EXPECT_EQ(laid.Top(4), 20.0f - 12.0f + kBaselineDrop);
        EXPECT_EQ(laid.m_Result.m_WidestLine, 35.0f) << "the first line up to the word";
    }
}

TEST_F(TextLayoutTest, OverlongWordsAndCharacters)
{
    m_Settings.m_WrapWidth = 35.0f;
    // A single word breaks before the character that crosses the width.
    const Laid word = Lay("abcdef");
    EXPECT_EQ(word.m_Cursors[2].x, 20.0f);
    EXPECT_EQ(word.m_Cursors[2].y, 0.0f);
    EXPECT_EQ(word.m_Cursors[3].x, 0.0f);
    EXPECT_EQ(word.m_Cursors[3].y, 20.0f);

    // A character wider than the width alone, at a line's start, leaves an
    // empty line above it.
    const Laid wide = Lay("W");
    EXPECT_EQ(wide.m_Cursors[0].x, 0.0f);
    EXPECT_EQ(wide.m_Cursors[0].y, 20.0f);
    EXPECT_EQ(wide.Top(0), 20.0f - 12.0f + kBaselineDrop);
    EXPECT_EQ(wide.m_Result.m_WidestLine, 50.0f);
}

TEST_F(TextLayoutTest, TabsMoveToTheNextStop)
{
    struct Case
    {
        const char* m_Text;
        int32_t m_TabWidth;
        size_t m_After; // the position after the tab
        float m_X;
    };
    const Case cases[] = {
        {"\tx", 40, 1, 40.0f},     // from 0
        {"aaaa\tx", 40, 5, 80.0f}, // exactly at a stop: the next one
        {"aaa\tx", 40, 4, 40.0f},
        {"ab\tx", 0, 3, 0.0f},     // no tab width: back to the line's start
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Text);
        m_Settings.m_TabWidth = test.m_TabWidth;
        const Laid laid = Lay(test.m_Text);
        EXPECT_EQ(laid.m_Cursors[test.m_After].x, test.m_X);
        EXPECT_EQ(laid.m_Advances[test.m_After - 1], test.m_X - laid.m_Cursors[test.m_After - 1].x);
    }
}

TEST_F(TextLayoutTest, RightAlignmentEndsAtTheLastAdvance)
{
    m_Settings.m_Alignment = kTextAlignRight;
    const Laid two = Lay("ab");
    EXPECT_EQ(two.Right(1), 0.0f);
    EXPECT_EQ(two.Left(0), -20.0f);
    // A line ended by a line feed counts its trailing space.
    const Laid spaced = Lay("ab \nc");
    EXPECT_EQ(spaced.Right(1), -5.0f);
    EXPECT_EQ(spaced.Right(4), 0.0f);
    EXPECT_EQ(spaced.m_Cursors[4].y, 20.0f);
}

TEST_F(TextLayoutTest, KerningScalesByTheWholeSizeQuotient)
{
    m_Font->m_KerningValues = {{{'a', 'v'}, 3.0f}};
    for (int32_t size : {24, 40})
    {
        AddGlyph(*m_Font, 'a', 1.0f * size, size);
        AddGlyph(*m_Font, 'v', 1.0f * size, size);
    }
    m_Font->RebuildCharacterLookup();
    struct Case
    {
        int32_t m_Size;
        float m_VX; // a's advance + kerning × (size / 16, whole)
    };
    for (const Case& test : {Case{16, 10.0f + 3.0f}, Case{24, 24.0f + 3.0f}, Case{40, 40.0f + 6.0f}})
    {
        SCOPED_TRACE(test.m_Size);
        m_Settings.m_PixelSize = test.m_Size;
        const Laid laid = Lay("av");
        EXPECT_EQ(laid.m_Cursors[1].x, laid.m_Advances[0]) << "the cursor comes before the kerning";
        EXPECT_EQ(laid.Left(1), test.m_VX);
    }
    m_Settings.m_PixelSize = 16;
    EXPECT_EQ(Lay("va").Left(1), 10.0f) << "only the stored pair";
}

TEST_F(TextLayoutTest, ALargerSizeMakesItsLineTaller)
{
    AddGlyph(*m_Font, 'b', 20.0f, 32);
    m_Font->RebuildCharacterLookup();
    // a, <size=32> (1-9), b (10), </size> (11-17), line feed (18), c (19).
    const Laid laid = Lay("a<size=32>b</size>\nc", true);
    EXPECT_EQ(laid.m_Heights[10], 40.0f) << "32 × 20 / 16";
    EXPECT_EQ(laid.m_Advances[10], 20.0f);
    const float drop = 40.0f / 20.0f * 15.0f;
    EXPECT_EQ(laid.Top(0), -12.0f + drop);
    EXPECT_EQ(laid.Top(10), -12.0f + drop);
    EXPECT_EQ(laid.m_Cursors[19].y, 40.0f);
    EXPECT_EQ(laid.Top(19), 40.0f - 12.0f + kBaselineDrop);
}

TEST_F(TextLayoutTest, TextureCornersOfPlainAndFlippedGlyphs)
{
    AddGlyph(*m_Font, 'f', 10.0f);
    m_Font->m_CharacterRects.back().m_Flipped = true;
    m_Font->RebuildCharacterLookup();
    const Laid laid = Lay("af");
    // The rectangle is (0.25, 0.5) sized (0.125, 0.0625): its top edge on the quad's top.
    const Vector2f plain[4] = {{0.25f, 0.5625f}, {0.375f, 0.5625f}, {0.375f, 0.5f}, {0.25f, 0.5f}};
    const Vector2f flipped[4] = {{0.375f, 0.5f}, {0.375f, 0.5625f}, {0.25f, 0.5625f}, {0.25f, 0.5f}};
    for (int corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(laid.Corner(0, corner).m_UV, plain[corner]) << corner;
        EXPECT_EQ(laid.Corner(1, corner).m_UV, flipped[corner]) << corner;
    }
}

TEST_F(TextLayoutTest, MaterialNumbersFromMarkupKeyListsNotSlots)
{
    // Any number a tag carries, negative or huge, names a list of its own.
    const Laid laid = Lay("a<material=-5>b</material><material=2000000000>c</material>", true);
    ASSERT_EQ(laid.m_Indices.size(), 3u);
    EXPECT_EQ(laid.m_Indices[0].m_Material, 0);
    EXPECT_EQ(laid.m_Indices[1].m_Material, -5);
    EXPECT_EQ(laid.m_Indices[2].m_Material, 2000000000);
    EXPECT_EQ(laid.m_Indices[1].m_Indices, (std::vector<uint16_t>{57, 58, 56, 58, 59, 56})) << "b at position 14";
}

TEST_F(TextLayoutTest, PixelCorrectSnapping)
{
    AddGlyph(*m_Font, 'q', 10.3f);
    m_Font->RebuildCharacterLookup();
    m_Settings.m_PixelCorrect = true;
    m_Settings.m_Scale = 2.0f;
    const Laid laid = Lay("qq");
    EXPECT_EQ(laid.m_Advances[0], 10.5f) << "to the nearest half";
    EXPECT_EQ(laid.m_Cursors[1].x, 10.5f);
}
} // namespace
} // namespace Nuvra::Testing
