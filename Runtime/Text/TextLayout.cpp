/*
 * Places each unit of a text as one quad in a single forward pass, writing vertices, cursors,
 * advances and heights by unit index and triangles by material. Run applies the tags at an index,
 * then sends the unit to the tab, space, glyph or line-end step, which move a shared pen. Quads
 * are first written relative to the top of their line; EndTextLine or WrapLine later aligns the
 * finished line and lowers it to its baseline, once its tallest character is known. Y grows
 * downwards.
 */
#include "Runtime/Text/TextLayout.h"

#include "Runtime/Text/Font.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nuvra
{
namespace
{
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kTab = 9;
constexpr uint16_t kSpace = 32;
constexpr int kNoPreviousCharacter = -1;

class TextLayoutRun
{
public:
    TextLayoutRun(Font& font, const uint16_t* text, size_t length, const TextLayoutSettings& settings,
                  TextFormatStack& formats, const RichTextTagList& tags, TextLayoutBuffers& buffers)
        : m_Font(font), m_Text(text), m_Length(length), m_Settings(settings), m_Formats(formats), m_Tags(tags),
          m_Out(buffers), m_LineHeight(settings.m_LineHeight)
    {
    }

    TextLayoutResult Run()
    {
        // The extra turn at m_Length closes the last line and fills entry m_Length, so the buffers
        // need m_Length + 1 cursors, advances and heights and four times as many vertices.
        for (size_t i = 0; i <= m_Length; ++i)
        {
            // May move i past markup, so the cursor and the unit are handled afterwards.
            LayoutTagsAt(i);
            m_Out.m_Cursors[i] = Vector2f{m_PenX, m_PenY};
            if (i == m_Length || m_Text[i] == kLineFeed)
                EndTextLine(i);
            else if (m_Text[i] == kTab)
                LayoutTab(i);
            else if (m_Text[i] == kSpace)
                LayoutSpace(i);
            else
                LayoutGlyph(i);
        }
        return TextLayoutResult{m_WidestLine, m_PenY};
    }

private:
    float Snap(float value) const
    {
        if (!m_Settings.m_PixelCorrect)
            return value;
        // Rounds to the nearest 1 / m_Scale, halves upwards: at scale 2, 2.3 becomes floor(5.1) /
        // 2 = 2.5.
        return std::floor(value * m_Settings.m_Scale + 0.5f) / m_Settings.m_Scale;
    }

    TextVertex* VerticesOf(size_t i) { return m_Out.m_Vertices + 4 * i; }

    // Replaces whole vertices, colour and texture position included, so SetTextureRect and
    // SetColour have to come after it.
    void SetVertices(size_t i, float left, float top, float right, float bottom)
    {
        TextVertex* v = VerticesOf(i);
        v[0] = TextVertex{Vector3f(left, top, 0.0f), ColorRGBA32(), Vector2f()};
        v[1] = TextVertex{Vector3f(right, top, 0.0f), ColorRGBA32(), Vector2f()};
        v[2] = TextVertex{Vector3f(right, bottom, 0.0f), ColorRGBA32(), Vector2f()};
        v[3] = TextVertex{Vector3f(left, bottom, 0.0f), ColorRGBA32(), Vector2f()};
    }

    // The texture rectangle's top edge (y + height) on the quad's top corners.
    void SetTextureRect(size_t i, const FontRect& uv)
    {
        TextVertex* v = VerticesOf(i);
        v[0].m_UV = Vector2f{uv.x, uv.y + uv.height};
        v[1].m_UV = Vector2f{uv.x + uv.width, uv.y + uv.height};
        v[2].m_UV = Vector2f{uv.x + uv.width, uv.y};
        v[3].m_UV = Vector2f{uv.x, uv.y};
    }

    void SetColour(size_t i, uint32_t colour)
    {
        for (int corner = 0; corner < 4; ++corner)
            VerticesOf(i)[corner].m_Colour = ColorRGBA32::FromUInt32(colour);
    }

    void AddTriangles(size_t i, int32_t material)
    {
        std::vector<TextMaterialIndices>& lists = *m_Out.m_Indices;
        auto list = std::find_if(lists.begin(), lists.end(),
                                 [material](const TextMaterialIndices& entry) { return entry.m_Material == material; });
        if (list == lists.end())
        {
            lists.push_back(TextMaterialIndices{material, {}});
            list = lists.end() - 1;
        }
        // Indices are 16-bit, so i may be at most 16383. For i = 2 the triangles are 9, 10, 8 and
        // 10, 11, 8.
        const uint16_t base = static_cast<uint16_t>(4 * i);
        const uint16_t quad[6] = {static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                  static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
        list->m_Indices.insert(list->m_Indices.end(), quad, quad + 6);
    }

    void EmptyCharacter(size_t i)
    {
        SetVertices(i, m_PenX, m_PenY, m_PenX, m_PenY);
        // Zero height keeps markup from raising the line height that WrapLine takes from these
        // entries.
        m_Out.m_CharacterHeights[i] = 0.0f;
        m_Out.m_Cursors[i] = Vector2f{m_PenX, m_PenY};
        m_Out.m_Advances[i] = 0.0f;
    }

    // Moves the quads from first to last, both included. Baseline drops leave the cursors alone,
    // so a cursor's y stays at the top of its line.
    void OffsetCharacters(size_t first, size_t last, float dx, float dy, bool moveCursors)
    {
        for (size_t i = first; i <= last; ++i)
        {
            for (int corner = 0; corner < 4; ++corner)
            {
                VerticesOf(i)[corner].m_Position.x += dx;
                VerticesOf(i)[corner].m_Position.y += dy;
            }
            if (moveCursors)
            {
                m_Out.m_Cursors[i].x += dx;
                m_Out.m_Cursors[i].y += dy;
            }
        }
    }

    // Tags that start at or before i, in list order; markup becomes empty characters.
    void LayoutTagsAt(size_t& i)
    {
        // m_NextTag only moves forward, so the tags must be ordered by start. The loop also takes
        // adjacent tags and a quad's closing record, whose start already lies behind i.
        while (m_NextTag < m_Tags.size() && static_cast<size_t>(m_Tags[m_NextTag].m_Start) <= i)
        {
            const RichTextTag& tag = m_Tags[m_NextTag++];
            ApplyTagToFormatStack(m_Formats, tag);
            if ((tag.m_Kind & kRichTextQuad) != 0 && !tag.IsClosing() && i < m_Length)
            {
                DrawQuad(i, tag);
                ++i;
            }
            const size_t markupEnd = static_cast<size_t>(tag.m_Start) + static_cast<size_t>(tag.m_Length);
            for (; i < markupEnd && i < m_Length; ++i)
                EmptyCharacter(i);
        }
        m_Out.m_CharacterHeights[i] = TextHeightOfSize(m_Font, m_Formats.GetTop().GetSize());
    }

    void DrawQuad(size_t i, const RichTextTag& tag)
    {
        const TextFormatEntry& format = m_Formats.GetTop();
        float s = Snap(static_cast<float>(format.GetSize()));
        if (s == 0.0f)
            s = m_Font.m_FontSize != 0 ? Snap(static_cast<float>(m_Font.m_FontSize)) : Snap(m_Font.m_Ascent);
        // The quad's bottom edge sits u below the pen. With size 20, font size 16 and ascent 13, u
        // is 3 and the quad runs from -17 to 3.
        const float u = m_Font.m_FontSize != 0 ? Snap(static_cast<float>(m_Font.m_FontSize) - m_Font.m_Ascent) : 0.0f;
        const float w = Snap(s * tag.m_Width / tag.m_Height);

        m_Out.m_Cursors[i] = Vector2f{m_PenX, m_PenY};
        SetVertices(i, m_PenX, m_PenY + u - s, m_PenX + w, m_PenY + u);
        SetTextureRect(i, FontRect{tag.m_X, tag.m_Y, tag.m_Width, tag.m_Height});
        SetColour(i, format.GetColour());
        AddTriangles(i, format.GetMaterial());

        // Saturating conversions: a stored ascent or line spacing may be huge.
        const float height =
            static_cast<float>(FontSizeFromStored(TextHeightOfSize(m_Font, FontSizeFromStored(s))));
        if (height > m_LineHeight)
            m_LineHeight = s;
        m_Out.m_CharacterHeights[i] = height;
        m_Out.m_Advances[i] = w;
        AdvanceOverDrawnCharacter(i, w, 0);
    }

    // After an image or a glyph: a word starts after whitespace, the line
    // breaks before the word when the character would cross the wrap width,
    // and the pen moves on.
    void AdvanceOverDrawnCharacter(size_t i, float advance, int character)
    {
        if (m_Whitespace >= 1)
        {
            m_Whitespace = 0;
            m_WordStart = i;
            m_WordStartX = m_PenX;
        }
        // WrapLine shifts everything up to and including i, so the caller must have written this
        // character's vertices, advance and height already. The advance is added after the break,
        // to the new line's totals.
        if (m_Settings.m_WrapWidth > 0.0f && m_PenX + advance > m_Settings.m_WrapWidth)
            WrapLine(i);
        m_WordWidth += advance;
        m_PenX += advance;
        m_LineWidth += advance;
        m_Previous = character;
    }

    void LayoutSpace(size_t i)
    {
        const TextFormatEntry& format = m_Formats.GetTop();
        const float a = Snap(m_Font.GetCharacterAdvance(kSpace, format.GetSize(), format.GetStyle()));
        SetVertices(i, m_PenX, m_PenY, m_PenX + a, m_PenY);
        m_Out.m_Advances[i] = a;
        // The first space of a run marks the character before it, so a wrapped line is aligned
        // without its trailing spaces.
        if (m_Whitespace++ == 0)
            m_LastVisible = static_cast<ptrdiff_t>(i) - 1;
        m_LineWidth += a;
        m_WordWidth = 0.0f;
        m_PenX += a;
    }

    void LayoutTab(size_t i)
    {
        if (m_Whitespace++ == 0)
            m_LastVisible = static_cast<ptrdiff_t>(i); // a tab counts as visible
        // A zero tab width returns the pen to the line's start.
        const float tabWidth = static_cast<float>(m_Settings.m_TabWidth);
        // A pen already on a stop goes to the next one: with tabs of 32, both 32 and 40 move to
        // 64.
        const float k = tabWidth != 0.0f ? std::floor(m_PenX / tabWidth) + 1.0f : 0.0f;
        const float stop = Snap(k * tabWidth);
        m_Out.m_Advances[i] = stop - m_PenX;
        m_PenX = stop;
        m_LineWidth = stop;
        SetVertices(i, m_PenX, m_PenY, m_PenX, m_PenY);
        m_WordWidth = 0.0f;
        if (m_Settings.m_WrapWidth > 0.0f && k * tabWidth > m_Settings.m_WrapWidth)
            WrapLine(i);
    }

    void LayoutGlyph(size_t i)
    {
        const uint16_t c = m_Text[i];
        const TextFormatEntry& format = m_Formats.GetTop();
        const int32_t size = format.GetSize();
        const uint32_t style = format.GetStyle();
        const FontCharacterRenderInfo info = m_Font.GetCharacterRenderInfo(c, size, style);
        const float a = Snap(m_Font.GetCharacterAdvance(c, size, style));
        m_Out.m_Advances[i] = a;
        FontRect vert = info.m_Vert;
        if (vert.width == 0.0f)
        {
            vert.width = a;
            vert.height = 0.0f;
        }
        const float left = Snap(vert.x);
        const float right = Snap(vert.x + vert.width);
        // The font's y runs up and the layout's runs down, hence the signs: y 10 with height -12
        // gives top -10 and bottom 2.
        const float top = Snap(-vert.y);
        const float bottom = Snap(-(vert.y + vert.height));

        float kerning = 0.0f;
        // Kerning moves the pen before the quad is written. With a pixel size set, the factor is
        // an integer quotient: size 40 over font size 16 gives 2.
        if (!m_Font.m_KerningValues.empty() && m_Previous != kNoPreviousCharacter &&
            m_Font.GetKerning(static_cast<uint16_t>(m_Previous), c, kerning))
        {
            // Scaled by the whole quotient of the sizes.
            if (m_Settings.m_PixelSize != 0)
                kerning *= static_cast<float>(m_Font.m_FontSize != 0 ? static_cast<int64_t>(size) / m_Font.m_FontSize : 0);
            kerning = Snap(kerning);
            m_PenX += kerning;
            m_LineWidth += kerning;
            m_WordWidth += kerning;
        }

        SetVertices(i, m_PenX + left, m_PenY + top, m_PenX + right, m_PenY + bottom);
        SetTextureRect(i, info.m_UV);
        if (info.m_Flipped) // stored transposed: top-left and bottom-right trade places
            std::swap(VerticesOf(i)[0].m_UV, VerticesOf(i)[2].m_UV);
        SetColour(i, format.GetColour());
        AddTriangles(i, format.GetMaterial());

        m_LineHeight = std::max(m_LineHeight, m_Out.m_CharacterHeights[i]);
        AdvanceOverDrawnCharacter(i, a, c);
    }

    void AlignTextLine(size_t first, size_t last, ptrdiff_t lastVisible)
    {
        // Returns for an empty line, where EndTextLine passes i - 1. The index is signed because
        // that is -1 for an empty text.
        if (lastVisible < static_cast<ptrdiff_t>(first))
            return;
        const float left = m_Out.m_Cursors[first].x;
        const float right = m_Out.m_Cursors[lastVisible].x + m_Out.m_Advances[lastVisible];
        float dx = 0.0f;
        // Shifts the line so that x = 0 is its left edge, centre or right edge: a centred line
        // from 0 to 50 moves by -25.
        switch (m_Settings.m_Alignment)
        {
        case kTextAlignLeft: dx = -Snap(left); break;
        case kTextAlignCenter: dx = -Snap((left + right) * 0.5f); break;
        case kTextAlignRight: dx = -Snap(right); break;
        default: return;
        }
        OffsetCharacters(first, last, dx, 0.0f, true);
    }

    // Scales the ascent to the line's height: height 30, line spacing 15 and ascent 12 give 24.
    float BaselineDrop(float height) const { return Snap(height / m_Font.m_LineSpacing * m_Font.m_Ascent); }

    // Finishes the line at a line feed or the end of the text. Trailing spaces count in the
    // alignment here, unlike in WrapLine. Aligning and dropping need the old line's start and
    // height, so the reset comes last.
    void EndTextLine(size_t i)
    {
        SetVertices(i, m_PenX, m_PenY, m_PenX, m_PenY);
        m_Out.m_Advances[i] = 0.0f;
        AlignTextLine(m_LineStart, i, static_cast<ptrdiff_t>(i) - 1);
        OffsetCharacters(m_LineStart, i, 0.0f, BaselineDrop(m_LineHeight), false);
        m_WidestLine = std::max(m_WidestLine, m_LineWidth);
        m_PenY += Snap(m_LineHeight) + Snap(m_Settings.m_ExtraSpacing);
        m_PenX = 0.0f;
        m_LineWidth = 0.0f;
        m_Whitespace = 0;
        m_LineHeight = m_Settings.m_LineHeight;
        m_LineStart = i + 1;
        m_WordStart = i + 1;
        m_WordStartX = 0.0f;
        m_LastVisible = static_cast<ptrdiff_t>(i) + 1;
    }

    // Breaks the line before the current word (before i itself when the
    // line holds a single word).
    void WrapLine(size_t i)
    {
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = i;
            m_WordWidth = 0.0f;
            m_WordStartX = m_PenX;
            m_LastVisible = static_cast<ptrdiff_t>(i) - 1;
        }
        float h = m_Out.m_CharacterHeights[m_LineStart];
        if (m_WordStart > m_LineStart)
        {
            h = m_Out.m_CharacterHeights[m_LineStart];
            for (size_t j = m_LineStart; j < m_WordStart; ++j)
                h = std::max(h, m_Out.m_CharacterHeights[j]);
        }
        // The height so far may come from a character that stays above the break, so it is taken
        // anew from the characters that move down.
        m_LineHeight = m_Settings.m_LineHeight;
        for (size_t j = m_WordStart; j <= i; ++j)
            m_LineHeight = std::max(m_LineHeight, m_Out.m_CharacterHeights[j]);
        // Otherwise nothing lies before the break, and m_WordStart - 1 would wrap at index 0.
        if (m_WordStart > m_LineStart)
        {
            OffsetCharacters(m_LineStart, m_WordStart - 1, 0.0f, BaselineDrop(h), false);
            AlignTextLine(m_LineStart, m_WordStart - 1, m_LastVisible);
        }
        m_WidestLine = std::max(m_WidestLine, m_WordStartX);
        const float d = Snap(h) + Snap(m_Settings.m_ExtraSpacing);
        m_PenY += d;
        // Carries the word to the start of the next line. With wrap width 100 and advances of 20,
        // "aaa bbb" breaks at its second b: the word began at 80, the pen goes from 100 to 20, and
        // m_LineWidth becomes the word's width so far, 20.
        OffsetCharacters(m_WordStart, i, -m_WordStartX, d, true);
        m_PenX -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_LastVisible = static_cast<ptrdiff_t>(m_WordStart);
        m_WordStartX = 0.0f;
    }

    Font& m_Font;
    const uint16_t* m_Text;
    size_t m_Length;
    const TextLayoutSettings& m_Settings;
    TextFormatStack& m_Formats;
    const RichTextTagList& m_Tags;
    TextLayoutBuffers& m_Out;

    float m_PenX = 0.0f;
    float m_PenY = 0.0f;
    size_t m_LineStart = 0;
    // Never less than m_LineStart, and equal to it until a word starts after whitespace.
    size_t m_WordStart = 0;
    float m_WordStartX = 0.0f;
    // Last index that counts when a wrapped line is aligned; -1 when the text begins with a space.
    ptrdiff_t m_LastVisible = 0;
    int m_Whitespace = 0;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_LineHeight;
    float m_WidestLine = 0.0f;
    int m_Previous = kNoPreviousCharacter;
    size_t m_NextTag = 0;
};
} // namespace

float TextHeightOfSize(const Font& font, int32_t size)
{
    // Size 32 with font size 16 and line spacing 18 gives 36; a zero in either size means the
    // font's own line spacing.
    if (size != 0 && font.m_FontSize != 0)
        return static_cast<float>(std::min(size, kMaxFontSize)) * font.m_LineSpacing /
               static_cast<float>(font.m_FontSize);
    return font.m_LineSpacing;
}

// Balanced tags leave formats as it was passed in. Triangles are appended to the lists already in
// buffers, which are not cleared here.
TextLayoutResult RunTextLayout(Font& font, const uint16_t* text, size_t length, const TextLayoutSettings& settings,
                               TextFormatStack& formats, const RichTextTagList& tags, TextLayoutBuffers& buffers)
{
    return TextLayoutRun(font, text, length, settings, formats, tags, buffers).Run();
}
} // namespace Nuvra
