/*
 * Recognises bracket codes in UTF-16 text and converts colours to and from hex digits. ParseMarkup
 * is the one place that decides what a code is; MarkupLength runs it on a throwaway state and
 * StripMarkup skips whatever length that reports, so reading and stripping agree. Colours form a
 * stack in the state, links a counter, and the styles plain flags that do not nest.
 */
#include "Kits/Kite/Text/KiteMarkup.h"

#include "Runtime/Core/Utilities/Word.h"

namespace Kite
{
namespace
{
// The byte of two hex digits at offset; -1 when either is not one.
int HexByte(std::u16string_view text, size_t offset)
{
    // Running past the end counts as a bad digit, so callers need no length check. "7F" gives 7 *
    // 16 + 15 = 127.
    if (offset + 2 > text.size())
        return -1;
    const int high = Nuvra::HexDigitValue(text[offset]);
    const int low = Nuvra::HexDigitValue(text[offset + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool Is(std::u16string_view text, size_t at, std::u16string_view code)
{
    // substr clips at the text's end, so a cut-off code compares unequal; at itself must not lie
    // beyond the end, or substr throws.
    return text.substr(at, code.size()) == code;
}

struct StyleCode
{
    std::u16string_view code;
    bool MarkupState::* flag;
    bool value;
};

constexpr StyleCode kStyleCodes[] = {
    {u"[b]", &MarkupState::bold, true},       {u"[/b]", &MarkupState::bold, false},
    {u"[i]", &MarkupState::italic, true},     {u"[/i]", &MarkupState::italic, false},
    {u"[u]", &MarkupState::underline, true},  {u"[/u]", &MarkupState::underline, false},
    {u"[s]", &MarkupState::strike, true},     {u"[/s]", &MarkupState::strike, false},
};
} // namespace

size_t ParseMarkup(std::u16string_view text, size_t at, MarkupState& state)
{
    if (at >= text.size() || text[at] != u'[')
        return 0;
    if (Is(text, at, u"[-]"))
    {
        if (state.colors.size() > 1)
            state.colors.pop_back();
        return 3;
    }
    for (const StyleCode& style : kStyleCodes)
        if (Is(text, at, style.code))
        {
            state.*style.flag = style.value;
            return style.code.size();
        }
    if (Is(text, at, u"[sub]") || Is(text, at, u"[sup]"))
    {
        // The fourth unit tells the two apart: b in [sub], p in [sup].
        state.script = text[at + 3] == u'b' ? 1 : 2;
        return 5;
    }
    if (Is(text, at, u"[/sub]") || Is(text, at, u"[/sup]"))
    {
        state.script = 0;
        return 6;
    }
    if (Is(text, at, u"[/url]"))
    {
        // A stray closing code is swallowed but does not take the count below zero.
        state.links = state.links > 0 ? state.links - 1 : 0;
        return 6;
    }
    if (Is(text, at, u"[url="))
    {
        // An unclosed link code is text: the search stops at the end.
        const size_t close = text.find(u']', at + 5);
        if (close == std::u16string_view::npos)
            return 0;
        ++state.links;
        // The span includes both brackets: [url=a] at 0 closes at 6 and spans 7.
        return close - at + 1;
    }
    NuvraEngine::Color color;
    if (at + 7 < text.size() && text[at + 7] == u']' && ParseColorHex(text, at + 1, color))
    {
        // Six digits carry no alpha, so the current one stays: [00FF00] inside [FF000080] is green
        // at 128/255.
        color.a = state.CurrentColor().a;
        state.colors.push_back(color);
        return 8;
    }
    if (at + 9 < text.size() && text[at + 9] == u']' && ParseColorHexWithAlpha(text, at + 1, color))
    {
        state.colors.push_back(color);
        return 10;
    }
    return 0;
}

size_t MarkupLength(std::u16string_view text, size_t at)
{
    MarkupState scratch(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    return ParseMarkup(text, at, scratch);
}

std::u16string StripMarkup(std::u16string_view text)
{
    std::u16string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const size_t code = text[i] == u'[' ? MarkupLength(text, i) : 0;
        if (code > 0)
        {
            i += code;
            continue;
        }
        plain.push_back(text[i++]);
    }
    return plain;
}

std::u16string EncodeColorHex(NuvraEngine::Color color)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const NuvraEngine::Color32 bytes(color);
    std::u16string hex;
    for (uint8_t channel : {bytes.r, bytes.g, bytes.b})
    {
        hex.push_back(kDigits[channel >> 4]);
        hex.push_back(kDigits[channel & 15]);
    }
    return hex;
}

bool ParseColorHex(std::u16string_view text, size_t offset, NuvraEngine::Color& color)
{
    const int r = HexByte(text, offset);
    const int g = HexByte(text, offset + 2);
    const int b = HexByte(text, offset + 4);
    if (r < 0 || g < 0 || b < 0)
        return false;
    color = NuvraEngine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    return true;
}

bool ParseColorHexWithAlpha(std::u16string_view text, size_t offset, NuvraEngine::Color& color)
{
    // Decoded into a local first, so color stays untouched when a digit is bad.
    NuvraEngine::Color rgb;
    const int a = HexByte(text, offset + 6);
    if (a < 0 || !ParseColorHex(text, offset, rgb))
        return false;
    rgb.a = a / 255.0f;
    color = rgb;
    return true;
}
} // namespace Kite
