// Drawing and measuring with a GUIStyle: the state shown, background, image
// and text laid out in the content rectangle, the text cursor, selection and
// composition underline, and the sizes content needs.

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// GetLineHeight counts a larger style font size as this one, so a style asking for 600 gets the
// line height of 500.
constexpr int32_t kGUIMaxFontSize = 500;
// The narrowest a wrapped text measures: wrapping can squeeze it that far.
constexpr float kMinWrappedWidth = 32.0f;
// The values m_ImagePosition is compared with. Any other value reaches the default cases, which
// lay out no image and no text.
constexpr int kImageLeft = 0;
constexpr int kImageAbove = 1;
constexpr int kImageOnly = 2;
constexpr int kTextOnly = 3;
constexpr int kClipContent = 1;
// Tab stops of GUI text, in space advances.
constexpr float kGUITabSize = 16.0f;

// Both tables are indexed by m_Alignment, three columns to a row, and give the share of the free
// space that goes before the content. Index 5 reads 1.0 and 0.5: against the right edge, halfway
// down.
constexpr float kHorizontalFactors[9] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
constexpr float kVerticalFactors[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};

ColorRGBA Multiply(const ColorRGBA& a, const ColorRGBA& b)
{
    return ColorRGBA(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Halves go up for negative values too: 2.5 gives 3 and -0.5 gives 0. Moving a value by whole
// units therefore moves its result by the same amount, which std::round does not guarantee around
// zero.
float RoundHalfUp(float v) { return std::floor(v + 0.5f); }

// ID 0 is answered without a lookup. Callers take null as "no texture": they draw nothing for it
// or count its size as zero.
Texture* ResolveTexture(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_pptr_cast<Texture>(ResolveInstanceId(instanceID)) : nullptr;
}

bool IsUsable(const GUIStyleState& state) { return ResolveTexture(state.m_Background) != nullptr; }

// The insets are not clamped. A width of 100 with padding 4 and 6 leaves 90, but padding wider
// than the rectangle leaves a negative width, which the layout and clip code must cope with.
Rectf ContentRect(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& p = style.GetPadding();
    return Rectf(rect.x + p.left, rect.y + p.top, rect.width - p.left - p.right, rect.height - p.top - p.bottom);
}

// Rectangles that do not meet give a negative width or height, not an empty rectangle: spans 0 to
// 10 and 20 to 30 yield x 20 and width -10. Test the result with <= 0, as DrawContent does.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x, y, right - x, bottom - y);
}

// Sets image as well as returning its size. A text-only style reports null and (0, 0) even if the
// content has an image, so callers need no test of their own for that case.
Vector2f ImageSize(const GUIStyle& style, const GUIContent& content, Texture*& image)
{
    image = style.m_ImagePosition != kTextOnly ? ResolveTexture(content.m_Image) : nullptr;
    if (image == nullptr)
        return Vector2f();
    return Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()));
}

// The wrap width of the content's text in the content rectangle: none
// without word wrap; beside an image, what the scaled image leaves.
float WrapWidth(const GUIStyle& style, const Rectf& contentRect, Vector2f imageSize)
{
    // A wrap width of 0 stands for no wrapping.
    if (!style.m_WordWrap)
        return 0.0f;
    float width = contentRect.width;
    if (style.m_ImagePosition == kImageLeft && imageSize.x > 0.0f && imageSize.y > 0.0f)
    {
        // The text is not measured yet, so the image is scaled by the content rectangle alone.
        // With 200 by 50 and an image of 100 by 100, k is 0.5, the image takes 50 and the text
        // wraps at 150. LayOutContent may shrink the image further once the text width is known.
        const float k =
            std::clamp(std::min(contentRect.width / imageSize.x, contentRect.height / imageSize.y), 0.0f, 1.0f);
        width -= RoundHalfUp(imageSize.x * k);
    }
    return width;
}

// The content's text laid out by the text module's cached generators, for
// one draw or measurement (a generator is asked for again every time).
class GUIStyleText
{
public:
    // Call this before the queries below. Until it succeeds they answer with zeros and Draw does
    // nothing.
    void Generate(const GUIStyle& style, const GUIState& state, const UTF16String& text, const ColorRGBA& colour,
                  float wrapWidth);
    bool IsGenerated() const { return m_Generator != nullptr; }
    // The laid-out text's width and height; (0, 0) when none was generated.
    Vector2f GetSize() const;
    // Draws the text anchored in rect with the text material.
    void Draw(const Rectf& rect, const ColorRGBA& colour) const;
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    int32_t GetCharacterIndexAtPosition(const Rectf& rect, Vector2f point) const;

private:
    TextRenderingModule* m_Module = nullptr;
    // Held by the module's cache and not freed here. Null is the one sign that nothing was
    // generated; when it is set, m_Module and m_Font are set too.
    TextMeshGenerator* m_Generator = nullptr;
    Font* m_Font = nullptr;
};

// The text the cursor queries measure: the content's, in the content
// rectangle, coloured as the normal state draws it.
bool GenerateForCursor(const GUIStyle& style, const GUIState& state, const Rectf& rect, const GUIContent& content,
                       GUIStyleText& text)
{
    // Empty text is generated too: its one cursor point is where typing starts.
    if (style.m_ImagePosition == kImageOnly)
        return false;
    // The same product and the same halved alpha as DrawContent uses for state 0, so the colour
    // setting passed to the generator agrees with the one used for drawing.
    ColorRGBA colour = Multiply(Multiply(state.m_Color, state.m_ContentColor), style.m_States[0].m_TextColor);
    if (state.m_Enabled == 0)
        colour.a *= 0.5f;
    Texture* image = nullptr;
    // Only the size matters here: an image to the left of wrapped text narrows the wrap width, and
    // the cursor has to follow the same line breaks.
    const Vector2f imageSize = ImageSize(style, content, image);
    text.Generate(style, state, content.m_Text, colour, WrapWidth(style, ContentRect(style, rect), imageSize));
    return text.IsGenerated();
}

// The result of LayOutContent. A part that is not shown keeps its default rectangle, and
// DrawContent draws a part only if its width is above 0.
struct ContentLayout
{
    Rectf m_Image;
    Rectf m_Text;
    // The size of image and text together, after the image was scaled. DrawContent compares it
    // with the content rectangle to decide whether to clip.
    Vector2f m_Size;
};

// Where image and text go in the content rectangle r.
ContentLayout LayOutContent(const GUIStyle& style, const Rectf& r, Vector2f image, Vector2f text)
{
    ContentLayout layout;
    float iw = image.x, ih = image.y;
    const float tw = text.x, th = text.y;
    // Scales both sides by one factor, then rounds each to a whole number. A small image can round
    // to 0, and the width tests further down then leave it out.
    auto scale = [&](float k) {
        iw = RoundHalfUp(iw * k);
        ih = RoundHalfUp(ih * k);
    };
    const bool hasImage = iw > 0.0f && ih > 0.0f;
    switch (style.m_ImagePosition)
    {
    case kImageLeft:
        // The text keeps its size and the image gives way, but it is never enlarged. In 100 by 40,
        // with text 60 wide and an image of 64 by 64, both ratios are 0.625 and the image becomes
        // 40 by 40. Text wider than the rectangle clamps the factor to 0, and the image
        // disappears.
        if (hasImage)
            scale(std::clamp(std::min((r.width - tw) / iw, r.height / ih), 0.0f, 1.0f));
        layout.m_Size = Vector2f(iw + tw, std::max(ih, th));
        break;
    case kImageAbove:
        // As for an image on the left with the axes exchanged: here the text's height is what
        // reduces the room.
        if (hasImage)
            scale(std::clamp(std::min((r.height - th) / ih, r.width / iw), 0.0f, 1.0f));
        layout.m_Size = Vector2f(std::max(iw, tw), ih + th);
        break;
    case kImageOnly:
        // There is no lower clamp here. A content rectangle of negative size gives a negative
        // image size, which the iw > 0 test below drops.
        if (hasImage)
            scale(std::min({r.width / iw, r.height / ih, 1.0f}));
        layout.m_Size = Vector2f(iw, ih);
        break;
    case kTextOnly:
        layout.m_Size = Vector2f(tw, th);
        break;
    default:
        return layout;
    }
    // An alignment outside 0 to 8 must not index the tables; it is treated as upper left, both
    // factors 0.
    const int anchor = style.m_Alignment >= 0 && style.m_Alignment < 9 ? style.m_Alignment : -1;
    const float hf = anchor >= 0 ? kHorizontalFactors[anchor] : 0.0f;
    const float vf = anchor >= 0 ? kVerticalFactors[anchor] : 0.0f;
    // With r.x 10, width 100, content 40 wide and factor 0.5, ox is 10 + 30 = 40. Content 120 wide
    // makes the free space -20 and ox 0, so centred content sticks out equally on both sides.
    const float ox = RoundHalfUp(style.m_ContentOffset.x + r.x + hf * (r.width - layout.m_Size.x));
    const float oy = RoundHalfUp(style.m_ContentOffset.y + r.y + vf * (r.height - layout.m_Size.y));
    switch (style.m_ImagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
            layout.m_Image = Rectf(ox, oy + (layout.m_Size.y - ih) * 0.5f, iw, ih);
        // The text starts one unit to the right of the image. That gap is not part of m_Size, so
        // it counts neither for the anchoring nor for the overflow test in DrawContent.
        if (tw > 0.0f)
            layout.m_Text = Rectf(iw > 0.0f ? ox + iw + 1.0f : ox, oy + (layout.m_Size.y - th) * 0.5f, tw, th);
        break;
    case kImageAbove:
    case kImageOnly:
        // Centres the image in the width of the wider part. For an image alone both widths are
        // equal and it stays at ox.
        if (iw > 0.0f)
            layout.m_Image = Rectf(RoundHalfUp(ox + (layout.m_Size.x - iw) * 0.5f), oy, iw, ih);
        if (style.m_ImagePosition == kImageAbove && tw > 0.0f)
            layout.m_Text = Rectf(RoundHalfUp(ox + (layout.m_Size.x - tw) * 0.5f), oy + ih, tw, th);
        break;
    default:
        if (tw > 0.0f)
            layout.m_Text = Rectf(ox, oy, tw, th);
        break;
    }
    return layout;
}

// The content (text over image) in the rounded rectangle, in state s.
void DrawContent(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content, int s)
{
    const Rectf visible = state.m_ClipState.m_VisibleRect;
    const bool enabled = state.m_Enabled != 0;
    ColorRGBA tint = Multiply(state.m_Color, state.m_ContentColor);
    ColorRGBA textColour = Multiply(style.m_States[s].m_TextColor, tint);
    if (!enabled)
    {
        tint.a *= 0.5f;
        textColour.a *= 0.5f;
    }

    const Rectf r = ContentRect(style, rect);
    Texture* image = nullptr;
    const Vector2f imageSize = ImageSize(style, content, image);
    GUIStyleText text;
    // Empty text is not generated, so GetSize gives (0, 0) and the layout is made for the image
    // alone. The text has to be generated before the layout, because its size decides how far the
    // image shrinks.
    if (style.m_ImagePosition != kImageOnly && content.m_Text.GetLength() > 0)
        text.Generate(style, state, content.m_Text, textColour, WrapWidth(style, r, imageSize));
    const ContentLayout layout = LayOutContent(style, r, imageSize, text.GetSize());

    bool clipped = false;
    // The narrower clip rectangle is set only when the content overflows on at least one axis;
    // content that fits is cut at the visible rectangle alone.
    if (style.m_Clipping == kClipContent && (r.width < layout.m_Size.x || r.height < layout.m_Size.y))
    {
        // m_ClipOffset moves only the clip window. The layout above applied m_ContentOffset alone,
        // so changing m_ClipOffset leaves the drawn text and image where they are.
        const Vector2f offset = style.m_ContentOffset + style.m_ClipOffset;
        const Rectf clip = Intersect(Rectf(r.x + offset.x, r.y + offset.y, r.width, r.height), visible);
        // Nothing of the content can show. The clip rectangle has not been changed yet, so the one
        // the caller set stays in force.
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip);
        clipped = true;
    }
    else
        SetGUIClipRect(visible);

    if (text.IsGenerated() && layout.m_Text.width > 0.0f)
        text.Draw(layout.m_Text, textColour);
    if (image != nullptr && layout.m_Image.width > 0.0f)
        DrawGUITexture(layout.m_Image, image, tint, 0, 0, 0, 0);
    // Whatever is drawn next expects the visible rectangle again.
    if (clipped)
        SetGUIClipRect(visible);
}

// A state without a background draws nothing here. The tint uses m_BackgroundColor, whereas text
// and image use m_ContentColor, so scripts can colour them separately.
void DrawBackground(const GUIStyle& style, const GUIState& state, const Rectf& rect, int s)
{
    Texture* background = ResolveTexture(style.m_States[s].m_Background);
    if (background == nullptr)
        return;
    ColorRGBA colour = Multiply(state.m_Color, state.m_BackgroundColor);
    if (state.m_Enabled == 0)
        colour.a *= 0.5f;
    const RectOffset& o = style.GetOverflow();
    const RectOffset& b = style.GetBorder();
    // Overflow enlarges only what is drawn, not the content rectangle or the hit area. A rectangle
    // 100 wide with overflow 2 and 3 is drawn from x - 2 at a width of 105.
    DrawGUITexture(Rectf(rect.x - o.left, rect.y - o.top, rect.width + o.left + o.right,
                         rect.height + o.top + o.bottom),
                   background, colour, b.left, b.right, b.top, b.bottom);
}

// A fixed size of 0 means not fixed, and each axis is decided separately.
Vector2f FixedSize(const GUIStyle& style, const Rectf& rect)
{
    return Vector2f(style.m_FixedWidth != 0.0f ? style.m_FixedWidth : rect.width,
                    style.m_FixedHeight != 0.0f ? style.m_FixedHeight : rect.height);
}

// While GUI drawing cuts the cursor and selection at the content, the
// rectangle they are cut at; V otherwise.
Rectf CursorClipRect(const GUIStyle& style, const GUIState& state, const Rectf& rect)
{
    const Rectf visible = state.m_ClipState.m_VisibleRect;
    // Any clipping value but 0 cuts the cursor and selection, whether or not the content
    // overflows.
    if (style.m_Clipping == 0)
        return visible;
    const Rectf clip = Intersect(ContentRect(style, rect), visible);
    const Vector2f offset = style.m_ContentOffset + style.m_ClipOffset;
    return Rectf(clip.x + offset.x, clip.y + offset.y, clip.width, clip.height);
}

Texture* WhiteTexture() { return GetGUIWhiteTexture(); }

// --- Text through the text module ------------------------------------------
void GUIStyleText::Generate(const GUIStyle& style, const GUIState& state, const UTF16String& text,
                            const ColorRGBA& colour, float wrapWidth)
{
    // Cleared first, so that an early return below leaves the object without text and not with the
    // generator of an earlier call.
    m_Generator = nullptr;
    m_Module = TextRenderingModule::GetInstance();
    // Without the text module or any font there is no text to draw or measure.
    m_Font = m_Module != nullptr ? style.GetCurrentFont() : nullptr;
    if (m_Font == nullptr)
        return;
    TextGenerationSettings settings;
    settings.m_Font = m_Font;
    settings.m_Anchor = style.m_Alignment;
    settings.m_Alignment = kTextAlignmentOfAnchor;
    settings.m_RichText = style.m_RichText;
    settings.m_PixelCorrect = true;
    settings.m_Colour = GUIColor32(colour);
    settings.m_WrapWidth = wrapWidth;
    settings.m_TabSize = kGUITabSize;
    settings.m_LineSpacing = 1.0f;
    settings.m_Scale = state.m_PixelsPerPoint;
    settings.m_FontSize = style.m_FontSize;
    settings.m_FontStyle = style.m_FontStyle;
    // The length is passed along with the characters, so empty text is a valid request; the cursor
    // queries depend on that.
    m_Generator = m_Module->GetCachedTextGenerator(reinterpret_cast<const uint16_t*>(text.GetText()),
                                                   static_cast<size_t>(text.GetLength()), settings);
}

Vector2f GUIStyleText::GetSize() const
{
    if (m_Generator == nullptr)
        return Vector2f();
    return Vector2f(m_Generator->GetTextRect().width, m_Generator->GetTextRect().height);
}

void GUIStyleText::Draw(const Rectf& rect, const ColorRGBA& colour) const
{
    // A generator may have no mesh, in which case there is nothing to draw.
    if (m_Generator != nullptr && m_Generator->GetMesh() != nullptr)
        DrawGUITextMesh(*m_Generator->GetMesh(), m_Font, m_Generator->GetTextOffset(rect), colour);
}

Vector2f GUIStyleText::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    return m_Generator != nullptr ? m_Module->GetCursorPosition(*m_Generator, rect, index) : Vector2f();
}

int32_t GUIStyleText::GetCharacterIndexAtPosition(const Rectf& rect, Vector2f point) const
{
    return m_Generator != nullptr ? m_Module->GetCharacterIndexAtPosition(*m_Generator, rect, point) : 0;
}
} // namespace

// The tests run from weakest to strongest and each may replace the candidate: hover, then keyboard
// focus, then active. States without a background are passed over, so a style that defines only
// some of them still gets a look.
int GUIStyle::SelectState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus, bool guiEnabled) const
{
    // The four "on" states follow the four "off" ones in the same order, so base plus kHover is 5
    // for a hovered control that is on.
    const int base = on ? kOnNormal : kNormal;
    int candidate = -1;
    if (isHover && IsUsable(m_States[base + kHover]))
        candidate = base + kHover;
    // A focused control without a focused background borrows the hover look, even when the mouse
    // is elsewhere.
    if (hasKeyboardFocus)
    {
        if (IsUsable(m_States[base + kFocused]))
            candidate = base + kFocused;
        else if (IsUsable(m_States[base + kHover]))
            candidate = base + kHover;
    }
    // Active needs hover as well: a pressed control loses the pressed look when the mouse leaves
    // it.
    if (isHover && isActive && IsUsable(m_States[base + kActive]))
        candidate = base + kActive;
    // A disabled control shows its base state whatever the mouse and focus do. A control that is
    // on falls back to "on normal" before the last line considers "normal".
    if (!guiEnabled || (on && (candidate < 0 || !IsUsable(m_States[candidate]))))
        candidate = base;
    // If "on normal" has no background, 4 becomes 0. Index 0 is returned even when it has no
    // background either, so the result is always a valid index and supplies a text colour.
    return candidate >= 0 && IsUsable(m_States[candidate]) ? candidate : kNormal;
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus) const
{
    const Vector2f size = FixedSize(*this, rect);
    const float x = RoundHalfUp(rect.x), y = RoundHalfUp(rect.y);
    // The two edges are rounded, not the width. From 0.4 with width 10.4 the right edge 10.8
    // becomes 11, and a neighbour starting at 10.8 also starts at 11, so no gap or overlap appears
    // between them.
    const Rectf rounded(x, y, RoundHalfUp(rect.x + size.x) - x, RoundHalfUp(rect.y + size.y) - y);
    // Only rectangles wholly above or below the visible area are skipped;
    // wide scroll views keep what lies beside it.
    const Rectf& visible = state.m_ClipState.m_VisibleRect;
    if (visible.y > RoundHalfUp(rect.y + size.y) || rounded.y > visible.y + visible.height)
        return;
    // Clearing hover here also rules out the active look, since SelectState requires both.
    isHover = isHover && state.GetShared().m_HoverAllowed != 0;
    const int s = SelectState(isHover, isActive, on, hasKeyboardFocus, state.m_Enabled != 0);
    SetGUIClipRect(visible);
    DrawBackground(*this, state, rounded, s);
    DrawContent(*this, state, rounded, content, s);
}

void GUIStyle::DrawForControl(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID,
                              bool on) const
{
    const int32_t hot = state.GetShared().m_HotControl;
    const bool inside = rect.Contains(state.m_Event->m_MousePosition);
    bool isHover = false;
    // The mouse counts as used even if another control is hot; only the hover look is withheld
    // then. While one control holds the mouse, others do not light up as it passes over them.
    if (inside && state.m_ClipState.m_MouseInside != 0)
    {
        state.m_MouseUsed = 1;
        isHover = hot == controlID || hot == 0;
    }
    const bool enabled = state.m_Enabled != 0;
    // The control stays hot when the mouse is dragged off it, but it looks pressed only while the
    // mouse is inside.
    const bool isActive = hot == controlID && inside && enabled;
    const bool hasKeyboardFocus = state.m_KeyboardControl == controlID && enabled && state.m_ShowKeyboardFocus != 0;
    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index,
                          const ColorRGBA& cursorColour) const
{
    if (state.m_Enabled == 0)
        return;
    // GetCursorPixelPosition includes m_ClipOffset, but the text is drawn without it, so it is
    // taken off again to put the cursor on the text.
    const Vector2f p = GetCursorPixelPosition(state, rect, content, index) - m_ClipOffset;
    float x = p.x;
    // After the last character the cursor may stand on or beyond the right edge; one unit to the
    // left brings a cursor on the edge back inside.
    if (index == content.m_Text.GetLength() && x >= rect.x + rect.width)
        x -= 1.0f;
    DrawGUITexture(Rectf(x, p.y, 1.0f, GetLineHeight()), WhiteTexture(), Multiply(cursorColour, state.m_Color), 0,
                   0, 0, 0);
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, int32_t cursorIndex,
                                     int32_t selectIndex, bool drawAsComposition, const ColorRGBA& cursorColour,
                                     const ColorRGBA& selectionColour) const
{
    const Vector2f size = FixedSize(*this, rect);
    const Rectf rounded(RoundHalfUp(rect.x), RoundHalfUp(rect.y), RoundHalfUp(size.x), RoundHalfUp(size.y));
    const Rectf visible = state.m_ClipState.m_VisibleRect;
    const int s = SelectState(isHover, isActive, on, hasKeyboardFocus, state.m_Enabled != 0);
    SetGUIClipRect(visible);
    DrawBackground(*this, state, rounded, s);

    // The order is background, then cursor or selection, then content, so that the highlight does
    // not cover the text.
    if (hasKeyboardFocus && state.m_Enabled != 0)
    {
        const Rectf clip = CursorClipRect(*this, state, rounded);
        SetGUIClipRect(clip);
        const float lineHeight = GetLineHeight();
        // Lines after the first start at the content's left edge; lines
        // before the last run to its right edge, both as the clip moves them.
        const Vector2f offset = m_ContentOffset + m_ClipOffset;
        const Rectf adjusted = Intersect(ContentRect(*this, rounded), state.m_ClipState.m_VisibleRect);
        const float left = adjusted.x + offset.x;
        const float right = left + adjusted.width;
        // Sorted, so selecting backwards gives the same rectangles: p belongs to the lower index
        // and q to the higher.
        const int32_t lo = std::min(cursorIndex, selectIndex), hi = std::max(cursorIndex, selectIndex);
        const Vector2f p = GetCursorPixelPosition(state, rounded, content, lo) - m_ClipOffset;
        const Vector2f q = GetCursorPixelPosition(state, rounded, content, hi) - m_ClipOffset;
        Texture* white = WhiteTexture();
        auto fill = [&](const Rectf& r, const ColorRGBA& colour) { DrawGUITexture(r, white, colour, 0, 0, 0, 0); };
        if (drawAsComposition)
        {
            const ColorRGBA colour =
                Multiply(Multiply(m_States[s].m_TextColor, state.m_Color), state.m_ContentColor);
            // The line's lower edge lies at 95% of the line height. For 20 the thickness is raised
            // from 0.6 to 1 and below is 18; for 50 they are 1.5 and 46.
            const float thickness = std::max(0.03f * lineHeight, 1.0f);
            const float below = 0.95f * lineHeight - thickness;
            float start = p.x, top = p.y;
            // Every line reached before q's runs to the right edge; q's line ends at q.
            while (lineHeight > 0.0f && top < q.y - 0.01f)
            {
                fill(Rectf(start, top + below, right - start + 1.0f, thickness), colour);
                start = left;
                top += std::ceil(lineHeight);
            }
            fill(Rectf(start, top + below, q.x - start + 1.0f, thickness), colour);
            // Restored before the cursor is drawn, so during composition the cursor is cut only at
            // the visible rectangle.
            SetGUIClipRect(visible);
            DrawCursor(state, rounded, content, selectIndex, cursorColour);
        }
        else if (cursorIndex == selectIndex)
            DrawCursor(state, rounded, content, cursorIndex, cursorColour);
        else
        {
            const ColorRGBA colour = Multiply(selectionColour, state.m_Color);
            if (p.y == q.y)
                fill(Rectf(p.x, p.y, q.x - p.x + 1.0f, lineHeight), colour);
            else
            {
                // A selection over several lines takes three pieces: the rest of the first line, a
                // block of full lines, and the start of the last. At line height 16 with p.y 0 and
                // q.y 48, the block starts at 16 and is 32 tall; for two adjacent lines its height
                // is 0.
                fill(Rectf(p.x, p.y, right - p.x, lineHeight), colour);
                fill(Rectf(left, p.y + lineHeight, adjusted.width, q.y - p.y - lineHeight), colour);
                // When the selection ends at the very start of a line, this avoids a strip one
                // unit wide there.
                if (q.x != left)
                    fill(Rectf(left, q.y, q.x - left + 1.0f, lineHeight), colour);
            }
        }
        SetGUIClipRect(visible);
    }
    DrawContent(*this, state, rounded, content, s);
}

Vector2f GUIStyle::CalcSize(GUIState& state, const GUIContent& content) const
{
    return CalcSizeWithConstraints(state, content, Vector2f());
}

Vector2f GUIStyle::CalcSizeWithConstraints(GUIState& state, const GUIContent& content, Vector2f maximum) const
{
    // With both sizes fixed the content cannot matter, so no text is laid out.
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    GUIStyleText text;
    // The empty rectangle makes the wrap width 0 even for a wrapping style: the text is measured
    // with only its own line breaks. CalcHeight is the call that measures wrapped text.
    if (m_ImagePosition != kImageOnly && content.m_Text.GetLength() > 0)
        text.Generate(*this, state, content.m_Text, ColorRGBA(1, 1, 1, 1), WrapWidth(*this, Rectf(), Vector2f()));
    const float tw = text.GetSize().x, th = text.GetSize().y;
    Texture* image = nullptr;
    const Vector2f imageSize = ImageSize(*this, content, image);
    float iw = imageSize.x, ih = imageSize.y;
    const float maxW = maximum.x, maxH = maximum.y;
    Vector2f size;
    switch (m_ImagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f && ih > 0.0f)
        {
            const bool widthLimits = maxW > 0.0f && maxW < tw + iw;
            if (maxH > 0.0f && ih > maxH)
            {
                // When both limits apply, the one asking for the smaller scale wins. For an image
                // of 100 by 100 without text and a maximum of 80 by 50, 0.5 is below 0.8, so the
                // height decides and the image becomes 50 by 50.
                if ((widthLimits && maxH / ih < maxW / iw) || !widthLimits)
                {
                    iw = iw * maxH / ih;
                    ih = maxH;
                }
                else
                {
                    const float k = (maxW - tw) / iw;
                    iw = maxW - tw;
                    ih *= k;
                }
            }
            else if (widthLimits)
            {
                // The factor is taken before iw is overwritten. Text 40 wide, an image of 100 by
                // 50 and a maximum width of 100 give 0.6, an image of 60 by 30 and a total width
                // of 100.
                const float k = (maxW - tw) / iw;
                iw = maxW - tw;
                ih *= k;
            }
        }
        size = Vector2f(tw + iw, std::max(ih, th));
        break;
    case kImageAbove:
        if (iw > 0.0f && ih > 0.0f)
        {
            // The text lies below the image and takes none of its width, so only the image is
            // compared with the limit. The text itself is not shrunk and can still make the result
            // wider.
            const bool widthLimits = maxW > 0.0f && maxW < iw;
            if (maxH > 0.0f && th + ih > maxH)
            {
                if ((widthLimits && maxH / ih < maxW / iw) || !widthLimits)
                {
                    // The text's height is reserved first. With a maximum of 100, text 20 high and
                    // an image of 160 by 160, room is 80 and the image becomes 80 by 80.
                    const float room = maxH - th;
                    iw *= room / ih;
                    ih = room;
                }
                else
                {
                    ih *= maxW / iw;
                    iw = maxW;
                }
            }
            else if (widthLimits)
            {
                ih *= maxW / iw;
                iw = maxW;
            }
        }
        size = Vector2f(std::max(tw, iw), th + ih);
        break;
    case kImageOnly:
        size = Vector2f(iw, ih);
        break;
    case kTextOnly:
        size = Vector2f(tw, th);
        break;
    default:
        break;
    }
    // Empty content still gets the height of one line, so an empty text field does not collapse to
    // its padding. With line height 16 and padding 3 above and below the result is 22.
    if (m_ImagePosition != kImageOnly && image == nullptr && content.m_Text.GetLength() == 0)
        size.y = GetLineHeight();
    const RectOffset& p = GetPadding();
    // A fixed size replaces the sum and gets no padding added. The maximum was applied before this
    // step, so it limits the content and not the padded result.
    return Vector2f(m_FixedWidth != 0.0f ? m_FixedWidth : size.x + p.left + p.right,
                    m_FixedHeight != 0.0f ? m_FixedHeight : size.y + p.top + p.bottom);
}

float GUIStyle::CalcHeight(GUIState& state, const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    Texture* image = nullptr;
    const float a = ImageSize(*this, content, image).y;
    GUIStyleText text;
    if (m_ImagePosition != kImageOnly && content.m_Text.GetLength() > 0)
    {
        // The image size passed on is zero, so only the width of this rectangle is used; its
        // height of 1000 has no effect.
        const Rectf r(0.0f, 0.0f, width, 1000.0f);
        text.Generate(*this, state, content.m_Text, ColorRGBA(1, 1, 1, 1), WrapWidth(*this, r, Vector2f()));
    }
    const float b = text.GetSize().y;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: height = std::max(a, b); break;
    case kImageAbove: height = a + b; break;
    case kImageOnly: height = a; break;
    case kTextOnly: height = b; break;
    default: break;
    }
    return height + GetPadding().top + GetPadding().bottom;
}

void GUIStyle::CalcMinMaxWidth(GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        // The fixed width is final, so this returns before padding is added.
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    GUIStyleText text;
    if (m_ImagePosition != kImageOnly && content.m_Text.GetLength() > 0)
        text.Generate(*this, state, content.m_Text, ColorRGBA(1, 1, 1, 1), 0.0f);
    maxWidth = text.GetSize().x;
    // Text 200 wide reports 32 as its minimum when it wraps, text 20 wide reports 20. Without
    // wrapping, minimum and maximum are equal.
    minWidth = m_WordWrap ? std::min(maxWidth, kMinWrappedWidth) : maxWidth;
    Texture* image = nullptr;
    const float g = ImageSize(*this, content, image).x;
    if (image != nullptr)
    {
        // The image counts at its full width in both results, although drawing may scale it down.
        switch (m_ImagePosition)
        {
        case kImageOnly: minWidth = maxWidth = g; break;
        case kImageAbove:
            minWidth = std::max(minWidth, g);
            maxWidth = std::max(maxWidth, g);
            break;
        case kImageLeft:
            minWidth += g;
            maxWidth += g;
            break;
        default: break;
        }
    }
    const float padding = static_cast<float>(GetPadding().left + GetPadding().right);
    minWidth += padding;
    maxWidth += padding;
}

Vector2f GUIStyle::GetCursorPixelPosition(GUIState& state, const Rectf& rect, const GUIContent& content,
                                          int32_t index) const
{
    const Rectf r = ContentRect(*this, rect);
    GUIStyleText text;
    if (!GenerateForCursor(*this, state, rect, content, text))
        return Vector2f();
    // Both offsets are included. The drawing methods subtract m_ClipOffset from this result, so a
    // change here must be matched there.
    return text.GetCursorPosition(r, index) + m_ContentOffset + m_ClipOffset;
}

int32_t GUIStyle::GetCursorStringIndex(GUIState& state, const Rectf& rect, const GUIContent& content,
                                       Vector2f point) const
{
    const Rectf r = ContentRect(*this, rect);
    GUIStyleText text;
    if (!GenerateForCursor(*this, state, rect, content, text))
        return 0;
    // Takes off exactly what GetCursorPixelPosition adds, so that a position from that method
    // leads back to its character.
    return text.GetCharacterIndexAtPosition(r, point - (m_ContentOffset + m_ClipOffset));
}

int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    TextRenderingModule* module = TextRenderingModule::GetInstance();
    Font* font = GetCurrentFont();
    if (module == nullptr || font == nullptr)
        return 0;
    // The given width includes the padding, so that is removed before counting characters.
    const float room = width - GetPadding().left - GetPadding().right;
    return module->GetCharacterCountInWidth(*font, reinterpret_cast<const uint16_t*>(text.GetText()),
                                            static_cast<size_t>(text.GetLength()), m_FontSize,
                                            static_cast<uint32_t>(m_FontStyle), room);
}

float GUIStyle::GetLineHeight() const
{
    const Font* font = GetCurrentFont();
    if (font == nullptr)
        return 0.0f;
    // Line spacing is scaled from the font's own size to the style's. Spacing 20 at font size 16
    // becomes 40 for a style of size 32. If either size is 0 the spacing is used unscaled, which
    // also avoids dividing by zero.
    if (m_FontSize != 0 && font->m_FontSize != 0)
        return font->m_LineSpacing * static_cast<float>(std::min(m_FontSize, kGUIMaxFontSize)) /
               static_cast<float>(font->m_FontSize);
    return font->m_LineSpacing;
}

Font* GUIStyle::GetCurrentFont() const
{
    // The ID is resolved again on each call and no pointer is kept in the style, so the choice
    // follows the font's current state.
    if (Font* font = m_Font != 0 ? dynamic_pptr_cast<Font>(ResolveInstanceId(m_Font)) : nullptr)
        return font;
    if (Font* font = GetGUIScriptDefaultFont())
        return font;
    return GetGUIBuiltinFont();
}

// Static, because the default is one font for all styles and no style's own m_Font is changed.
void GUIStyle::SetDefaultFont(Font* font) { SetGUIDefaultFont(font); }
} // namespace Nuvra
