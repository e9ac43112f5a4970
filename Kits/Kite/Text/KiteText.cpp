/*
 * Measures, wraps and prints text through static settings, using either a dynamic font or a bitmap
 * font, the dynamic one first. Callers set the fields and run Update, which derives the scale,
 * baseline and line height; a call on a text then runs Prepare to get the glyphs into a dynamic
 * font's texture, and Walk, which takes NextStep unit by unit, to place them on lines. WrapText
 * runs its own loop over NextStep because it writes a new string. Positions are in layout units,
 * with y falling from 0 at the first line's top.
 */
#include "Kits/Kite/Text/KiteText.h"

#include "Kits/Kite/Text/KiteMarkup.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Kite
{
UIFont* KiteText::bitmapFont;
NuvraEngine::Font* KiteText::dynamicFont;
int32_t KiteText::fontSize = 16;
float KiteText::fontScale = 1.0f;
// Pixels rasterised per layout unit for a dynamic font; Update takes zero or less as 1.
float KiteText::pixelDensity = 1.0f;
NuvraEngine::FontStyle KiteText::fontStyle = NuvraEngine::FontStyle::Normal;
int32_t KiteText::alignment = KiteText::kAlignLeft;
int32_t KiteText::symbolStyle = KiteText::kSymbolsNormal;
int32_t KiteText::rectWidth = 1000000;
int32_t KiteText::rectHeight = 1000000;
// The width drives wrapping, alignment and CalculateOffsetToFit; the height bounds the number of
// lines in WrapText.
int32_t KiteText::regionWidth = 1000000;
int32_t KiteText::regionHeight = 1000000;
// 0 sets no limit of its own; the region's height may still set one.
int32_t KiteText::maxLines = 0;
// When false, NextStep treats brackets as ordinary characters.
bool KiteText::encoding = true;
bool KiteText::premultiply = false;
bool KiteText::gradient = false;
NuvraEngine::Color KiteText::gradientTop(1.0f, 1.0f, 1.0f, 1.0f);
NuvraEngine::Color KiteText::gradientBottom(0.7f, 0.7f, 0.7f, 1.0f);
NuvraEngine::Color KiteText::tint(1.0f, 1.0f, 1.0f, 1.0f);
float KiteText::spacingX = 0.0f;
float KiteText::spacingY = 0.0f;
// These three are results that Update overwrites. The start values match a size of 16 with the
// baseline at 0.8 of it, 12.8.
int32_t KiteText::finalSize = 16;
float KiteText::finalLineHeight = 16.0f;
float KiteText::baseline = 12.8f;

namespace
{
using NuvraEngine::Color;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Glyph units to layout units, and one line's height without spacing.
float s_SizeScale = 1.0f;
float s_LineSize = 16.0f;
// A dynamic font's texture started over during a request.
bool s_Rebuilt = false;
// Keeps Prepare from adding the font handler more than once.
bool s_Subscribed = false;

constexpr float kBaselineShare = 0.8f;   // a bitmap font's baseline, down from the line top
constexpr float kScriptScale = 0.75f;    // sub- and superscript glyphs
constexpr float kItalicSkew = 0.1f;      // of the line height, at a glyph's top
constexpr int kPrepareAttempts = 4;      // requests while the texture keeps starting over
// Slack in layout units, so float sums that land just past the edge still fit.
constexpr float kFitTolerance = 0.01f;

bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

std::u16string_view View(System::String* text)
{
    return text != nullptr ? std::u16string_view(text->GetChars(), text->GetLength()) : std::u16string_view();
}

System::String* ToManaged(const std::u16string& text)
{
    return Nuvra::Vorpex::NewStringFromUtf16(text.data(), text.size());
}

// One glyph's quad and advance, already in layout units. The corner order of uv matches
// AddQuadVerts, so the two must change together.
struct Glyph
{
    Vector2 v0;    // bottom left, relative to the pen at the line's top
    Vector2 v1;    // top right
    Vector2 uv[4]; // bottom left, top left, top right, bottom right
    float advance = 0.0f;
    bool visible = false;
    bool symbol = false;
};

// Adds to the shared font style by setting bits, so [b] with an italic fontStyle asks for bold
// italic; a code cannot take away a style that the setting has.
NuvraEngine::FontStyle StyleWith(bool bold, bool italic)
{
    int32_t style = static_cast<int32_t>(KiteText::fontStyle);
    if (bold)
        style |= static_cast<int32_t>(NuvraEngine::FontStyle::Bold);
    if (italic)
        style |= static_cast<int32_t>(NuvraEngine::FontStyle::Italic);
    return static_cast<NuvraEngine::FontStyle>(style);
}

bool UseDynamic()
{
    return IsLive(KiteText::dynamicFont);
}

// Answers false when the font holds no such character at this size and style, which is why Prepare
// must request the text first. The font gives heights from the baseline; subtracting the baseline
// makes them relative to the line's top: at scale 1 with a baseline of 15, a glyph top of 14 ends
// up at -1.
bool DynamicGlyph(char16_t ch, bool bold, bool italic, Glyph& out)
{
    NuvraEngine::CharacterInfo info{};
    if (!KiteText::dynamicFont->GetCharacterInfo(ch, info, KiteText::finalSize, StyleWith(bold, italic)))
        return false;
    const float top = info.vert.m_YMin;
    const float bottom = info.vert.m_YMin + info.vert.m_Height;
    out.v0 = Vector2(info.vert.m_XMin * s_SizeScale, -KiteText::baseline + bottom * s_SizeScale);
    out.v1 = Vector2((info.vert.m_XMin + info.vert.m_Width) * s_SizeScale, -KiteText::baseline + top * s_SizeScale);
    out.uv[0] = info.get_uvBottomLeft();
    out.uv[1] = info.get_uvTopLeft();
    out.uv[2] = info.get_uvTopRight();
    out.uv[3] = info.get_uvBottomRight();
    out.advance = info.width * s_SizeScale;
    out.visible = info.vert.m_Width != 0.0f && info.vert.m_Height != 0.0f;
    return true;
}

// Texel rectangle (rows from the top) to the four UV corners.
void SetTexelUVs(Glyph& out, float x, float y, float width, float height, float textureWidth, float textureHeight)
{
    const float left = x / textureWidth;
    const float right = (x + width) / textureWidth;
    // Texel rows count down and V counts up: in a texture 256 high, y 64 with height 32 gives top
    // 0.75 and bottom 0.625.
    const float top = 1.0f - y / textureHeight;
    const float bottom = 1.0f - (y + height) / textureHeight;
    out.uv[0] = Vector2(left, bottom);
    out.uv[1] = Vector2(left, top);
    out.uv[2] = Vector2(right, top);
    out.uv[3] = Vector2(right, bottom);
}

// The texture the bitmap glyphs and symbols are placed in.
void BitmapTextureSize(float& width, float& height)
{
    width = 0.0f;
    height = 0.0f;
    if (KiteAtlas* atlas = KiteText::bitmapFont->get_Atlas())
    {
        width = static_cast<float>(atlas->get_TextureWidth());
        height = static_cast<float>(atlas->get_TextureHeight());
    }
    KiteBitmapFont* bitmap = KiteText::bitmapFont->get_BitmapFont();
    // No atlas, or one without a size, falls back to the size stored with the bitmap font. Both
    // values may stay 0, so callers test them before dividing.
    if ((width <= 0.0f || height <= 0.0f) && bitmap != nullptr)
    {
        width = static_cast<float>(bitmap->textureWidth);
        height = static_cast<float>(bitmap->textureHeight);
    }
}

bool BitmapGlyph(char16_t ch, char16_t previous, Glyph& out)
{
    KiteGlyphData* data = KiteText::bitmapFont->GetGlyph(ch);
    KiteBitmapFont* bitmap = KiteText::bitmapFont->get_BitmapFont();
    if (data == nullptr || bitmap == nullptr)
        return false;
    // Kerning against the character before moves the glyph and its advance alike, so the rest of
    // the line shifts with it. previous is 0 at a line's start.
    const float kerning = previous != 0 ? static_cast<float>(data->GetKerning(previous)) : 0.0f;
    const float left = (data->offsetX + kerning) * s_SizeScale;
    // offsetY counts down from the line's top, hence the minus: an offset of 3 with baseOffset 0
    // and a height of 10 spans -3 to -13 at scale 1.
    const float top = -static_cast<float>(data->offsetY + bitmap->baseOffset) * s_SizeScale;
    out.v0 = Vector2(left, top - data->height * s_SizeScale);
    out.v1 = Vector2(left + data->width * s_SizeScale, top);
    out.advance = (data->advance + kerning) * s_SizeScale;
    out.visible = data->width > 0 && data->height > 0;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    BitmapTextureSize(textureWidth, textureHeight);
    if (textureWidth <= 0.0f || textureHeight <= 0.0f)
        return true; // measured, but nothing to sample
    int32_t spriteX = 0, spriteY = 0, spriteWidth = 0, spriteHeight = 0;
    KiteText::bitmapFont->GetGlyphSpriteRect(spriteX, spriteY, spriteWidth, spriteHeight);
    // Glyph positions are relative to the font's own sprite, whose place in the texture is added
    // here.
    SetTexelUVs(out, static_cast<float>(spriteX + data->x), static_cast<float>(spriteY + data->y),
                static_cast<float>(data->width), static_cast<float>(data->height), textureWidth, textureHeight);
    return true;
}

bool SymbolGlyph(KiteSymbolData* symbol, Glyph& out)
{
    KiteAtlas* atlas = KiteText::bitmapFont->get_Atlas();
    KiteSpriteData* sprite = atlas != nullptr ? atlas->GetSprite(symbol->spriteName) : nullptr;
    // Without the sprite, NextStep goes on to treat the unit as an ordinary character.
    if (sprite == nullptr)
        return false;
    const float left = sprite->paddingLeft * s_SizeScale;
    const float top = -sprite->paddingTop * s_SizeScale;
    out.v0 = Vector2(left, top - sprite->height * s_SizeScale);
    out.v1 = Vector2(left + sprite->width * s_SizeScale, top);
    // Padding takes room on the line though the quad leaves it out.
    out.advance = (sprite->paddingLeft + sprite->width + sprite->paddingRight) * s_SizeScale;
    out.visible = sprite->width > 0 && sprite->height > 0;
    out.symbol = true;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    BitmapTextureSize(textureWidth, textureHeight);
    if (textureWidth > 0.0f && textureHeight > 0.0f)
        SetTexelUVs(out, static_cast<float>(sprite->x), static_cast<float>(sprite->y),
                    static_cast<float>(sprite->width), static_cast<float>(sprite->height), textureWidth, textureHeight);
    return true;
}

// One unit of a text: a code, a line feed, a symbol or one character.
struct Step
{
    size_t length = 1;
    bool markup = false;
    bool newline = false;
    bool hasGlyph = false;
    Glyph glyph;
};

// Reads the unit at text[at], which must exist, and applies a code to state as a side effect. The
// tests go from special to plain: line feed, code, symbol, character. A symbol has to come before
// the character, or the first letter of its sequence would be drawn instead. An unknown character
// still has length 1, so the caller moves on.
Step NextStep(std::u16string_view text, size_t at, MarkupState& state, char16_t previous)
{
    Step step;
    const char16_t ch = text[at];
    if (ch == u'\n')
    {
        step.newline = true;
        return step;
    }
    if (KiteText::encoding && ch == u'[')
        if (const size_t code = ParseMarkup(text, at, state); code > 0)
        {
            step.length = code;
            step.markup = true;
            return step;
        }
    const bool dynamic = UseDynamic();
    // With no font at all a character has no glyph and takes no width.
    if (!dynamic && KiteText::bitmapFont == nullptr)
        return step;
    if (!dynamic && KiteText::symbolStyle != KiteText::kSymbolsNone)
        if (KiteSymbolData* symbol = KiteText::bitmapFont->MatchSymbol(text, at))
            if (SymbolGlyph(symbol, step.glyph))
            {
                step.length = static_cast<size_t>(symbol->sequence->GetLength());
                step.hasGlyph = true;
                return step;
            }
    step.hasGlyph = dynamic ? DynamicGlyph(ch, state.bold, state.italic, step.glyph)
                            : BitmapGlyph(ch, previous, step.glyph);
    if (step.hasGlyph && state.script != 0)
    {
        // Smaller, and below the baseline or at the line's top.
        Glyph& glyph = step.glyph;
        // Scaling shrinks the glyph towards the line's top; the drop moves a subscript down by
        // what was lost. On a line of 16 the drop is 4, so a bottom at -16 becomes -12 and then
        // -16 again.
        const float drop = state.script == 1 ? s_LineSize * (1.0f - kScriptScale) : 0.0f;
        glyph.v0 = Vector2(glyph.v0.x * kScriptScale, glyph.v0.y * kScriptScale - drop);
        glyph.v1 = Vector2(glyph.v1.x * kScriptScale, glyph.v1.y * kScriptScale - drop);
        glyph.advance *= kScriptScale;
    }
    return step;
}

// A placed character or symbol with the style in force at that point. index counts UTF-16 units in
// the source text, codes included; x is measured from the line's start, before alignment.
struct LaidChar
{
    int32_t index;
    int32_t line;
    float x;
    float advance;
    bool hasGlyph;
    Glyph glyph;
    Color color;
    bool italic;
    bool underline;
    bool strike;
};

// lineWidths and lineEnds grow together, one entry per line, and hold at least one, since Walk
// closes the last line even for an empty text. Codes and line feeds leave no entry in chars.
struct Layout
{
    std::vector<LaidChar> chars;
    std::vector<float> lineWidths;
    std::vector<int32_t> lineEnds; // the index of each line's line feed, or the text's length
};

Color Multiply(Color a, Color b)
{
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Places the units on lines without wrapping: only a line feed starts a new line. Needs Update's
// results and, for a dynamic font, Prepare first.
Layout Walk(std::u16string_view text)
{
    Layout layout;
    layout.chars.reserve(text.size());
    MarkupState state(Color(1.0f, 1.0f, 1.0f, 1.0f));
    float x = 0.0f;
    bool lineEmpty = true;
    char16_t previous = 0;
    auto endLine = [&](size_t at) {
        layout.lineWidths.push_back(x);
        layout.lineEnds.push_back(static_cast<int32_t>(at));
        x = 0.0f;
        lineEmpty = true;
        previous = 0;
    };
    for (size_t i = 0; i < text.size();)
    {
        const Step step = NextStep(text, i, state, previous);
        if (step.markup)
        {
            i += step.length;
            continue;
        }
        if (step.newline)
        {
            endLine(i);
            ++i;
            continue;
        }
        const float advance = step.hasGlyph ? step.glyph.advance : 0.0f;
        // Spacing goes between characters, not before a line's first: three advances of 10 with
        // spacing 2 start at 0, 12 and 24, for a width of 34.
        const float start = lineEmpty ? 0.0f : x + KiteText::spacingX;
        // The number of closed lines is also the index of the open one.
        layout.chars.push_back(LaidChar{static_cast<int32_t>(i), static_cast<int32_t>(layout.lineWidths.size()), start,
                                        advance, step.hasGlyph, step.glyph, state.CurrentColor(), state.italic,
                                        state.underline, state.strike});
        x = start + advance;
        lineEmpty = false;
        // A symbol counts as its last unit for kerning. Codes do not reach this line, so kerning
        // carries across them.
        previous = text[i + step.length - 1];
        i += step.length;
    }
    endLine(text.size());
    return layout;
}

// What is left of the region goes in front of the line: a width of 40 in 100 gives 60 for right
// and 30 for centre, the latter rounded to whole units. A line wider than the region gets a
// negative offset in both cases.
float LineOffset(float width)
{
    const float free = static_cast<float>(KiteText::regionWidth) - width;
    switch (KiteText::alignment)
    {
        case KiteText::kAlignRight:
            return free;
        case KiteText::kAlignCenter:
            return std::round(free * 0.5f);
        default:
            return 0.0f;
    }
}

float LineTop(int32_t line)
{
    return -static_cast<float>(line) * KiteText::finalLineHeight;
}

// The order is bottom left, top left, top right, bottom right; skew slants the glyph by moving
// just the upper corners.
void AddQuadVerts(KiteList<Vector3>* verts, float left, float bottom, float right, float top, float skew = 0.0f)
{
    Vector3* at = verts->Extend(4);
    at[0] = Vector3(left, bottom, 0.0f);
    at[1] = Vector3(left + skew, top, 0.0f);
    at[2] = Vector3(right + skew, top, 0.0f);
    at[3] = Vector3(right, bottom, 0.0f);
}

NuvraEngine::Color32 FinalColor(Color color, float y, float lineTop)
{
    if (KiteText::gradient)
    {
        // t is 1 at the line's top and 0 at its bottom, clamped for glyphs that reach outside.
        // Halfway down, the default colours give 0.85.
        const float t = s_LineSize > 0.0f ? std::clamp((y - (lineTop - s_LineSize)) / s_LineSize, 0.0f, 1.0f) : 1.0f;
        const Color& low = KiteText::gradientBottom;
        const Color& high = KiteText::gradientTop;
        color = Multiply(color, Color(low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t,
                                      low.b + (high.b - low.b) * t, low.a + (high.a - low.a) * t));
    }
    // This comes after the gradient, whose alpha is part of the product.
    if (KiteText::premultiply)
        color = Color(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    return NuvraEngine::Color32(color);
}

// Where a caret before the character at index sits: its line and x.
void CaretPlace(const Layout& layout, int32_t index, int32_t& line, float& x)
{
    for (const LaidChar& laid : layout.chars)
        if (laid.index >= index)
        {
            line = laid.line;
            x = laid.x;
            // A line feed (or the end) before the character ends an earlier line.
            for (size_t l = 0; l < layout.lineEnds.size(); ++l)
                if (layout.lineEnds[l] >= index && static_cast<int32_t>(l) < line)
                {
                    // Lowering line inside the loop makes the earliest matching line stick, which
                    // matters when several empty lines follow each other.
                    line = static_cast<int32_t>(l);
                    x = layout.lineWidths[l];
                }
            return;
        }
    // Nothing is laid at or after index: the caret goes to the end of the line that holds it, or
    // of the last line when index is past the text.
    for (size_t l = 0; l < layout.lineEnds.size(); ++l)
        if (layout.lineEnds[l] >= index || l + 1 == layout.lineEnds.size())
        {
            line = static_cast<int32_t>(l);
            x = layout.lineWidths[l];
            return;
        }
}
} // namespace

void KiteText::Update()
{
    Update(true);
}

// Derives the sizes from the shared settings, so it must run again after the font, size, scale,
// density or spacingY change. With request false, the two measuring characters are used only if
// the font already has them.
void KiteText::Update(bool request)
{
    if (!IsLive(dynamicFont))
        dynamicFont = nullptr;
    // NextStep tests bitmapFont only against nullptr, so one that IsLive rejects has to be cleared
    // here.
    if (bitmapFont != nullptr && !IsLive(bitmapFont))
        bitmapFont = nullptr;
    if (dynamicFont != nullptr)
    {
        const float density = pixelDensity > 0.0f ? pixelDensity : 1.0f;
        // Glyphs are made larger and laid out smaller by the same factor: size 16 at density 2
        // asks for 32 pixels and scales them by 0.5.
        finalSize = static_cast<int32_t>(std::lround(fontSize * density));
        s_SizeScale = fontScale / density;
        s_LineSize = fontSize * fontScale;
        // An estimate that stands unless both measuring characters are found below.
        baseline = s_LineSize * kBaselineShare;
        if (request)
            dynamicFont->RequestCharactersInTexture(Nuvra::Vorpex::NewString("Mj"), finalSize, fontStyle);
        NuvraEngine::CharacterInfo upper{};
        NuvraEngine::CharacterInfo lower{};
        if (dynamicFont->GetCharacterInfo(u'M', upper, finalSize, fontStyle) &&
            dynamicFont->GetCharacterInfo(u'j', lower, finalSize, fontStyle))
        {
            // The span from a capital's top to a descender's bottom sits in
            // the middle of the line.
            const float top = upper.vert.m_YMin;
            const float bottom = lower.vert.m_YMin + lower.vert.m_Height;
            // The room left over is split above and below: final size 20, top 14 and bottom -4
            // leave 2, so the baseline is 1 + 14 = 15 at scale 1.
            baseline = ((finalSize - (top - bottom)) * 0.5f + top) * s_SizeScale;
        }
    }
    else
    {
        finalSize = fontSize;
        s_SizeScale = fontScale;
        // A bitmap font's line height follows its default size; fontSize stands in only when there
        // is no font.
        const int32_t designSize = bitmapFont != nullptr ? bitmapFont->get_defaultSize() : fontSize;
        s_LineSize = designSize * fontScale;
        baseline = s_LineSize * kBaselineShare;
    }
    finalLineHeight = s_LineSize + spacingY;
}

// Asks a dynamic font for the text's characters at the current size, in the base style and again
// for bold or italic codes. A request can make the font rebuild its texture, which
// OnFontTextureRebuilt notes in s_Rebuilt; the pass then starts over. Does nothing for a bitmap
// font or a null text.
void KiteText::Prepare(System::String* text)
{
    if (!IsLive(dynamicFont) || text == nullptr)
        return;
    if (!s_Subscribed)
    {
        s_Subscribed = true;
        NuvraEngine::Font::add_textureChanged(static_cast<NuvraEngine::Font::TextureChangedHandler*>(
            Nuvra::Vorpex::NewDelegate(NuvraEngine::Font::TextureChangedHandler::VorpexClass(), nullptr,
                                       Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnFontTextureRebuilt", 1))));
    }
    const std::u16string_view view = View(text);
    // A plain search is enough: a match that is not read as a code costs only an extra request.
    const bool bold = view.find(u"[b]") != std::u16string_view::npos;
    const bool italic = view.find(u"[i]") != std::u16string_view::npos;
    // Underlines and strike-throughs are drawn with the dash glyph.
    const bool lines = view.find(u"[u]") != std::u16string_view::npos || view.find(u"[s]") != std::u16string_view::npos;
    // The limit ends the loop even when every pass causes another rebuild; layout then goes on
    // with the glyphs that are there.
    for (int attempt = 0; attempt < kPrepareAttempts; ++attempt)
    {
        // Cleared before the requests, since the handler sets it while they run.
        s_Rebuilt = false;
        dynamicFont->RequestCharactersInTexture(text, finalSize, fontStyle);
        if (lines)
            dynamicFont->RequestCharactersInTexture(Nuvra::Vorpex::NewString("-"), finalSize, fontStyle);
        if (bold)
            dynamicFont->RequestCharactersInTexture(text, finalSize, StyleWith(true, false));
        if (italic)
            dynamicFont->RequestCharactersInTexture(text, finalSize, StyleWith(false, true));
        if (!s_Rebuilt)
            break;
        // Glyphs asked for before the rebuild may be gone: the baseline too.
        Update(true);
    }
}

void KiteText::OnFontTextureRebuilt(NuvraEngine::Font* font)
{
    // The event is not tied to one font, so rebuilds of others are filtered out.
    if (font != nullptr && font == dynamicFont)
        s_Rebuilt = true;
}

void KiteText::ClearFonts()
{
    bitmapFont = nullptr;
    dynamicFont = nullptr;
}

System::String* KiteText::EncodeColor(Color color)
{
    return ToManaged(EncodeColorHex(color));
}

Color KiteText::ParseColor(System::String* text, int32_t offset)
{
    // White is the answer for a negative offset, a null text or a bad digit, since ParseColorHex
    // then leaves color alone.
    Color color(1.0f, 1.0f, 1.0f, 1.0f);
    if (offset >= 0)
        ParseColorHex(View(text), static_cast<size_t>(offset), color);
    return color;
}

System::String* KiteText::StripSymbols(System::String* text)
{
    if (text == nullptr)
        return nullptr;
    return ToManaged(StripMarkup(View(text)));
}

// Copies the source and turns spaces into line feeds, or adds line feeds, where a line would pass
// the region's width. Answers false when the text did not fit; finalText then holds what was
// placed. With keepCharCount no line feed is added inside a word, which runs over the edge
// instead.
bool KiteText::WrapText(System::String* text, System::String*& finalText, bool keepCharCount)
{
    const std::u16string_view source = View(text);
    const float width = static_cast<float>(regionWidth) + kFitTolerance;
    int32_t lineLimit = maxLines > 0 ? maxLines : INT_MAX;
    if (finalLineHeight > 0.0f)
    {
        // The last line needs no spacing under it, so one spacingY is added back: a height of 36
        // with lines of 16 + 4 gives 40 / 20 = 2 lines.
        const float byHeight = std::floor((static_cast<float>(regionHeight) + spacingY + kFitTolerance) / finalLineHeight);
        lineLimit = static_cast<int32_t>(std::min<float>(static_cast<float>(lineLimit), byHeight));
    }
    if (regionWidth < 1 || lineLimit < 1)
    {
        finalText = ToManaged(std::u16string());
        return source.empty();
    }
    Prepare(text);

    std::u16string out;
    out.reserve(source.size() + 8);
    std::vector<float> ends; // x after each unit of out, on its line
    ends.reserve(source.size() + 8);
    MarkupState state(Color(1.0f, 1.0f, 1.0f, 1.0f));
    int32_t lines = 1;
    float x = 0.0f;
    bool lineEmpty = true;
    // Index in out of the last space on the current line, -1 when there is none to break at.
    long lastSpace = -1;
    bool fits = true;
    char16_t previous = 0;
    // Each unit of a code or symbol gets the same x, which keeps ends exactly as long as out; the
    // word move below indexes both alike.
    auto append = [&](std::u16string_view units) {
        out.append(units);
        ends.insert(ends.end(), units.size(), x);
    };
    // A line feed here; false (the text does not fit) at the line limit.
    auto breakLine = [&]() {
        if (lines >= lineLimit)
        {
            fits = false;
            return false;
        }
        out.push_back(u'\n');
        ends.push_back(x);
        ++lines;
        x = 0.0f;
        lineEmpty = true;
        lastSpace = -1;
        previous = 0;
        return true;
    };
    for (size_t i = 0; i < source.size();)
    {
        const Step step = NextStep(source, i, state, previous);
        const std::u16string_view unit = source.substr(i, step.length);
        if (step.markup)
        {
            append(unit);
            i += step.length;
            continue;
        }
        if (step.newline)
        {
            if (!breakLine())
                break;
            ++i;
            continue;
        }
        const bool isSpace = source[i] == u' ';
        const float advance = step.hasGlyph ? step.glyph.advance : 0.0f;
        float newX = (lineEmpty ? 0.0f : x + spacingX) + advance;
        // A line's first character stays even when it is wider than the region; breaking before it
        // would only leave an empty line.
        if (newX > width && !lineEmpty)
        {
            if (isSpace)
            {
                // The space that does not fit becomes the break.
                if (!breakLine())
                    break;
                ++i;
                continue;
            }
            if (lastSpace >= 0)
            {
                if (lines >= lineLimit)
                {
                    // No line is left, so the space and whatever followed it are cut off.
                    out.resize(static_cast<size_t>(lastSpace));
                    fits = false;
                    break;
                }
                // The word moves to the next line, starting at its left.
                const float shift = ends[lastSpace] + spacingX;
                // Take advances of 10, no spacing and a width of 60. At the seventh character of
                // "aaa bbb" the space ends at 40, so the shift is 40; the two letters already out
                // move from 50 and 60 to 10 and 20, and the third will end at 30.
                out[lastSpace] = u'\n';
                bool anyAfter = false;
                for (size_t k = static_cast<size_t>(lastSpace) + 1; k < out.size(); ++k)
                {
                    // A code right after the space carries the space's own x, which less the
                    // spacing would fall below 0.
                    ends[k] = std::max(0.0f, ends[k] - shift);
                    anyAfter = true;
                }
                ++lines;
                x = anyAfter ? ends.back() : 0.0f;
                lineEmpty = !anyAfter;
                lastSpace = -1;
                newX = (lineEmpty ? 0.0f : x + spacingX) + advance;
            }
            // Still too wide: either the line had no space to break at, or the moved word alone is
            // longer than a line.
            if (newX > width && !lineEmpty)
            {
                if (keepCharCount)
                    fits = false; // the word overflows: no unit may be added
                else
                {
                    if (!breakLine())
                        break;
                    newX = advance;
                }
            }
        }
        x = newX;
        append(unit);
        lineEmpty = false;
        // Taken after the append, so the index is that of the space itself.
        if (isSpace)
            lastSpace = static_cast<long>(out.size()) - 1;
        previous = source[i + step.length - 1];
        i += step.length;
    }
    finalText = ToManaged(out);
    return fits;
}

Vector2 KiteText::CalculatePrintedSize(System::String* text)
{
    if (text == nullptr || text->GetLength() == 0)
        return Vector2(0.0f, 0.0f);
    Prepare(text);
    const Layout layout = Walk(View(text));
    float width = 0.0f;
    for (float line : layout.lineWidths)
        width = std::max(width, line);
    const float lines = static_cast<float>(layout.lineWidths.size());
    // Spacing lies between lines only, so the last line's share comes off: three lines of 16 with
    // spacing 4 measure 60 - 4 = 56.
    return Vector2(width, lines * finalLineHeight - spacingY);
}

// Appends a quad for each visible glyph and, where a dash glyph exists, one for each underlined or
// struck character that has an advance. The three lists gain four entries together for each quad,
// so their indices keep matching.
void KiteText::Print(System::String* text, KiteList<Vector3>* verts, KiteList<Vector2>* uvs,
                     KiteList<NuvraEngine::Color32>* cols)
{
    if (text == nullptr || verts == nullptr || uvs == nullptr || cols == nullptr)
        return;
    Prepare(text);
    const Layout layout = Walk(View(text));
    // Lines are drawn with the middle of the dash glyph, stretched.
    Glyph dash;
    MarkupState plain(Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The font test comes first because BitmapGlyph reads bitmapFont without checking it.
    const bool hasDash = (UseDynamic() || bitmapFont != nullptr) &&
                         NextStep(u"-", 0, plain, 0).hasGlyph &&
                         (UseDynamic() ? DynamicGlyph(u'-', false, false, dash) : BitmapGlyph(u'-', 0, dash));
    // Opposite corners average to the glyph's centre. Giving that one point to all four corners
    // fills the line evenly, whatever its length.
    const Vector2 dashUV = hasDash ? Vector2((dash.uv[0].x + dash.uv[2].x) * 0.5f, (dash.uv[0].y + dash.uv[2].y) * 0.5f)
                                   : Vector2(0.0f, 0.0f);
    // At least one unit; a line size of 32 gives 2.
    const float thickness = std::max(1.0f, std::round(s_LineSize / 16.0f));

    for (const LaidChar& laid : layout.chars)
    {
        const float left = LineOffset(layout.lineWidths[laid.line]) + laid.x;
        const float top = LineTop(laid.line);
        Color color = Multiply(laid.color, tint);
        if (laid.hasGlyph && laid.glyph.visible)
        {
            const Glyph& glyph = laid.glyph;
            Color glyphColor = color;
            // Such symbols ignore the red, green and blue of colour codes and take the tint's, but
            // still fade with the alpha of both.
            if (glyph.symbol && symbolStyle != kSymbolsColored)
                glyphColor = Color(tint.r, tint.g, tint.b, color.a);
            const float skew = laid.italic && !glyph.symbol ? s_LineSize * kItalicSkew : 0.0f;
            AddQuadVerts(verts, left + glyph.v0.x, top + glyph.v0.y, left + glyph.v1.x, top + glyph.v1.y, skew);
            Vector2* uv = uvs->Extend(4);
            NuvraEngine::Color32* col = cols->Extend(4);
            for (int corner = 0; corner < 4; ++corner)
            {
                uv[corner] = glyph.uv[corner];
                const bool upper = corner == 1 || corner == 2;
                // Upper and lower corners are coloured by their own height, which makes the
                // gradient run down the glyph.
                col[corner] = FinalColor(glyphColor, top + (upper ? glyph.v1.y : glyph.v0.y), top);
            }
        }
        if (hasDash && (laid.underline || laid.strike) && laid.advance > 0.0f)
        {
            // An underline starts one thickness below the baseline, a strike-through at half the
            // line's height.
            const float lineY = laid.underline ? top - baseline - thickness : top - s_LineSize * 0.5f;
            // Spacing joins the line with the next character's.
            const float right = left + laid.advance + spacingX;
            AddQuadVerts(verts, left, lineY - thickness, right, lineY);
            Vector2* uv = uvs->Extend(4);
            NuvraEngine::Color32* col = cols->Extend(4);
            for (int corner = 0; corner < 4; ++corner)
            {
                uv[corner] = dashUV;
                col[corner] = FinalColor(color, lineY, top);
            }
        }
    }
}

// Writes a box per character as two vertices, lower left then upper right, with one index for the
// pair; GetExactCharacterIndex reads the same arrangement. Boxes span the full line size, and
// characters without an advance get none.
void KiteText::PrintExactCharacterPositions(System::String* text, KiteList<Vector3>* verts,
                                            KiteList<int32_t>* indices)
{
    if (text == nullptr || verts == nullptr || indices == nullptr)
        return;
    Prepare(text);
    const Layout layout = Walk(View(text));
    for (const LaidChar& laid : layout.chars)
    {
        if (laid.advance <= 0.0f)
            continue;
        const float left = LineOffset(layout.lineWidths[laid.line]) + laid.x;
        const float top = LineTop(laid.line);
        verts->Add(Vector3(left, top - s_LineSize, 0.0f));
        verts->Add(Vector3(left + laid.advance, top, 0.0f));
        indices->Add(laid.index);
    }
}

// Writes a point per character at mid-line height, then one for the line's end, so an empty line
// still has a position. next runs on across lines, which works because chars is in line order.
void KiteText::PrintApproximateCharacterPositions(System::String* text, KiteList<Vector3>* verts,
                                                  KiteList<int32_t>* indices)
{
    if (text == nullptr || verts == nullptr || indices == nullptr)
        return;
    Prepare(text);
    const Layout layout = Walk(View(text));
    size_t next = 0;
    for (size_t line = 0; line < layout.lineWidths.size(); ++line)
    {
        const float offset = LineOffset(layout.lineWidths[line]);
        const float middle = LineTop(static_cast<int32_t>(line)) - s_LineSize * 0.5f;
        for (; next < layout.chars.size() && layout.chars[next].line == static_cast<int32_t>(line); ++next)
        {
            verts->Add(Vector3(offset + layout.chars[next].x, middle, 0.0f));
            indices->Add(layout.chars[next].index);
        }
        verts->Add(Vector3(offset + layout.lineWidths[line], middle, 0.0f));
        indices->Add(layout.lineEnds[line]);
    }
}

// Expects the pairs that PrintExactCharacterPositions writes. The right edge is left out, so boxes
// that touch do not both match; a point in no box, such as one in the spacing, gives -1.
int32_t KiteText::GetExactCharacterIndex(KiteList<Vector3>* verts, KiteList<int32_t>* indices, Vector2 position)
{
    if (verts == nullptr || indices == nullptr)
        return -1;
    const int32_t count = std::min(indices->get_Count(), verts->get_Count() / 2);
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3& low = (*verts)[2 * i];
        const Vector3& high = (*verts)[2 * i + 1];
        if (position.x >= low.x && position.x < high.x && position.y >= low.y && position.y <= high.y)
            return (*indices)[i];
    }
    return -1;
}

int32_t KiteText::GetApproximateCharacterIndex(KiteList<Vector3>* verts, KiteList<int32_t>* indices,
                                               Vector2 position)
{
    if (verts == nullptr || indices == nullptr)
        return -1;
    const int32_t count = std::min(indices->get_Count(), verts->get_Count());
    if (count == 0)
        return -1;
    float lineY = (*verts)[0].y;
    // Finds the nearest line by height; on a tie the earlier point stays.
    for (int32_t i = 1; i < count; ++i)
        if (std::fabs((*verts)[i].y - position.y) < std::fabs(lineY - position.y))
            lineY = (*verts)[i].y;
    // The line's positions in order; the last is the line's end.
    std::vector<int32_t> onLine;
    // Exact comparison works because lineY was copied from one of these values and the points of a
    // line are written with the same y.
    for (int32_t i = 0; i < count; ++i)
        if ((*verts)[i].y == lineY)
            onLine.push_back(i);
    if (onLine.size() == 1)
        return (*indices)[onLine[0]];
    // A position left of the line picks its first character, one to the right its last. With
    // points at 0 and 10 and the line's end at 20, x 25 picks the point at 10. Only an empty line
    // answers with its end.
    int32_t chosen = onLine[0];
    for (size_t k = 0; k + 1 < onLine.size(); ++k)
        if ((*verts)[onLine[k]].x <= position.x)
            chosen = onLine[k];
    return (*indices)[chosen];
}

// The caret sits at selectionEnd, which may lie before selectionStart. The highlight sorts the two
// and runs up to, but not including, the larger one, with one quad per line that has selected
// characters. Either list may be null to leave its part out.
void KiteText::PrintCaretAndSelection(System::String* text, int32_t selectionStart, int32_t selectionEnd,
                                      KiteList<Vector3>* caret, KiteList<Vector3>* highlight)
{
    if (text == nullptr)
        return;
    Prepare(text);
    const Layout layout = Walk(View(text));
    if (caret != nullptr)
    {
        int32_t line = 0;
        float x = 0.0f;
        CaretPlace(layout, selectionEnd, line, x);
        const float left = LineOffset(layout.lineWidths[line]) + x;
        const float top = LineTop(line);
        AddQuadVerts(caret, left, top - s_LineSize, left + 1.0f, top);
    }
    if (highlight == nullptr || selectionStart == selectionEnd)
        return;
    const int32_t from = std::min(selectionStart, selectionEnd);
    const int32_t to = std::max(selectionStart, selectionEnd);
    int32_t line = -1;
    float left = 0.0f;
    float right = 0.0f;
    // Emits the run collected for the current line; -1 means that nothing has been selected yet.
    // It sees left and right by reference, so it must run before they are reset for a new line.
    auto flush = [&]() {
        if (line < 0)
            return;
        const float offset = LineOffset(layout.lineWidths[line]);
        const float top = LineTop(line);
        AddQuadVerts(highlight, offset + left, top - s_LineSize, offset + right, top);
    };
    for (const LaidChar& laid : layout.chars)
    {
        if (laid.index < from || laid.index >= to)
            continue;
        if (laid.line != line)
        {
            flush();
            line = laid.line;
            left = laid.x;
        }
        // Stretching the run to the latest character's end covers the spacing between characters
        // too.
        right = laid.x + laid.advance;
    }
    // The last run has no later line to trigger it.
    flush();
}

// Answers the index from which the rest of the first line fits the region, or 0 when the whole
// line does. With five characters of 10 and a region of 30, the third starts at 20, 50 - 20 fits,
// and the answer is 2.
int32_t KiteText::CalculateOffsetToFit(System::String* text)
{
    if (text == nullptr || text->GetLength() == 0 || regionWidth < 1)
        return 0;
    Prepare(text);
    const Layout layout = Walk(View(text));
    const float width = layout.lineWidths.front();
    const float room = static_cast<float>(regionWidth) + kFitTolerance;
    if (width <= room)
        return 0;
    for (const LaidChar& laid : layout.chars)
        if (laid.line == 0 && width - laid.x <= room)
            return laid.index;
    // Not even the line's last character fits alone.
    return text->GetLength();
}
} // namespace Kite

// Prepare looks OnFontTextureRebuilt up by name with one argument, so its entry must stay for the
// handler to be found.
VORPEX_BEGIN_CLASS(Kite::KiteText, "Kite", "KiteText", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(bitmapFont, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(dynamicFont, kFieldPublic | kFieldStatic)
    VORPEX_METHOD(OnFontTextureRebuilt)
VORPEX_END_CLASS()
