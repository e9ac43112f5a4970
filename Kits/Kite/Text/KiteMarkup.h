#pragma once
// The codes a toolkit text may carry inside square brackets, read and
// written as plain UTF-16: colours ([rrggbb], [rrggbbaa], [-] back to the
// colour before), styles ([b] [i] [u] [s] [sub] [sup] and their closing
// forms), links ([url=...] ... [/url]). A bracket text that is none of
// these is ordinary text, so "[oops]" prints as it stands.
//
//   MarkupState state(white);
//   size_t used = ParseMarkup(text, i, state);   // 0: not a code, print the '['
//   std::u16string plain = StripMarkup(text);

#include "ScriptingAPI/Math/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kite
{
struct MarkupState
{
    explicit MarkupState(NuvraEngine::Color base) { colors.push_back(base); }

    NuvraEngine::Color CurrentColor() const { return colors.back(); }

    // The base colour stays at the bottom: a [-] with nothing pushed is ignored.
    std::vector<NuvraEngine::Color> colors;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int32_t script = 0; // 0 normal, 1 subscript, 2 superscript
    int32_t links = 0;  // open [url=...] codes
};

// The code starting at text[at] (which must be '['), applied to state;
// answers how many units it spans, 0 when it is no code.
size_t ParseMarkup(std::u16string_view text, size_t at, MarkupState& state);
// The same test without a state to change.
size_t MarkupLength(std::u16string_view text, size_t at);
// Every code removed; other bracket texts kept.
std::u16string StripMarkup(std::u16string_view text);

// Six upper-case hex digits of the colour's 8-bit channels (alpha left out).
std::u16string EncodeColorHex(NuvraEngine::Color color);
// The colour of six hex digits at offset (alpha 1); false, colour untouched,
// when a digit is missing or not hexadecimal.
bool ParseColorHex(std::u16string_view text, size_t offset, NuvraEngine::Color& color);
// Eight hex digits, the last two the alpha.
bool ParseColorHexWithAlpha(std::u16string_view text, size_t offset, NuvraEngine::Color& color);
} // namespace Kite
