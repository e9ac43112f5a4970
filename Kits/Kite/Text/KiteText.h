#pragma once
// KiteText: the toolkit's one text-layout state, shared by every label and
// used synchronously on the main thread. A caller copies its settings in
// (fonts, size, scale, density, region, alignment, encoding, symbols, max
// lines, spacing, gradient, tint), calls Update, then wraps, measures,
// prints or asks character questions, and clears the fonts afterwards.
//
//   KiteText::dynamicFont = font;  KiteText::fontSize = 24;  KiteText::regionWidth = 200;
//   KiteText::Update();
//   System::String* wrapped = nullptr;
//   bool fits = KiteText::WrapText(text, wrapped, true);
//   KiteText::Print(wrapped, verts, uvs, cols);
//   KiteText::ClearFonts();
//
// Layout space: x to the right from the left of the region, y up with the
// first line's top at 0, lines going down; one unit is one UI pixel. Glyphs
// of a dynamic font are requested at fontSize x pixelDensity and scaled
// back; bitmap glyphs are scaled by fontScale.
//
// Wrapping keeps the character count when asked (so indices into the
// wrapped text are indices into the source): a line is broken only at a
// space, which becomes the line feed; a word wider than the region then
// overflows its line and the text reports that it does not fit. Without
// that option a word wider than the region is broken inside, with an
// inserted line feed.

#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/Text/UIFont.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdint>
#include <string_view>

namespace Kite
{
class KiteText : public System::Object
{
    VORPEX_CLASS(KiteText, System::Object)

    enum Alignment : int32_t
    {
        kAlignAutomatic = 0,
        kAlignLeft = 1,
        kAlignCenter = 2,
        kAlignRight = 3,
    };
    enum SymbolStyle : int32_t
    {
        kSymbolsNone = 0,
        kSymbolsNormal = 1,  // drawn white, with the text's alpha
        kSymbolsColored = 2, // drawn in the text's colour
    };

    // --- The state callers fill in ------------------------------------------------
    static UIFont* bitmapFont;
    static NuvraEngine::Font* dynamicFont;
    static int32_t fontSize;
    static float fontScale;
    static float pixelDensity;
    static NuvraEngine::FontStyle fontStyle;
    static int32_t alignment;
    static int32_t symbolStyle;
    static int32_t rectWidth;
    static int32_t rectHeight;
    static int32_t regionWidth;
    static int32_t regionHeight;
    static int32_t maxLines; // 0: unlimited
    static bool encoding;
    static bool premultiply;
    static bool gradient;
    static NuvraEngine::Color gradientTop;
    static NuvraEngine::Color gradientBottom;
    static NuvraEngine::Color tint;
    static float spacingX;
    static float spacingY;

    // --- Derived by Update ----------------------------------------------------------
    static int32_t finalSize;       // the size glyphs are requested at
    static float finalLineHeight;   // one line plus the line spacing
    static float baseline;          // from a line's top down to its baseline

    // Recomputes the derived values (and, with request, asks a dynamic font
    // for the glyphs it measures the baseline with).
    static void Update();
    static void Update(bool request);
    // Makes sure a dynamic font holds every glyph of the text; when the
    // font's texture is rebuilt during the request, it is asked again so
    // every glyph has its new place.
    static void Prepare(System::String* text);
    // Back to no fonts, so no asset stays reachable from the layout.
    static void ClearFonts();

    // --- Codes ---------------------------------------------------------------------
    static System::String* EncodeColor(NuvraEngine::Color color);
    static NuvraEngine::Color ParseColor(System::String* text, int32_t offset);
    static System::String* StripSymbols(System::String* text);

    // --- Layout --------------------------------------------------------------------
    // Wraps into the region and line limit; false when the text was cut
    // (lines beyond the limit dropped) or a line overflows.
    static bool WrapText(System::String* text, System::String*& finalText, bool keepCharCount);
    static NuvraEngine::Vector2 CalculatePrintedSize(System::String* text);
    // Glyph quads (four vertices each: bottom left, top left, top right,
    // bottom right) appended to the lists.
    static void Print(System::String* text, KiteList<NuvraEngine::Vector3>* verts,
                      KiteList<NuvraEngine::Vector2>* uvs, KiteList<NuvraEngine::Color32>* cols);
    // Two vertices per character (its cell's bottom left and top right)
    // and its index in the text.
    static void PrintExactCharacterPositions(System::String* text, KiteList<NuvraEngine::Vector3>* verts,
                                             KiteList<int32_t>* indices);
    // One vertex per character (its left edge, halfway up its line) and one
    // more at each line's end, with the indices a caret there would have.
    static void PrintApproximateCharacterPositions(System::String* text, KiteList<NuvraEngine::Vector3>* verts,
                                                   KiteList<int32_t>* indices);
    // The character whose cell holds the point; -1 when none does.
    static int32_t GetExactCharacterIndex(KiteList<NuvraEngine::Vector3>* verts, KiteList<int32_t>* indices,
                                          NuvraEngine::Vector2 position);
    // The character on the nearest line whose cell spans the point's x; left
    // of the line its first, right of it its last.
    static int32_t GetApproximateCharacterIndex(KiteList<NuvraEngine::Vector3>* verts, KiteList<int32_t>* indices,
                                                NuvraEngine::Vector2 position);
    // The caret before the character at selectionEnd (a quad one unit wide
    // over its line) and a quad per line over the characters from
    // selectionStart to selectionEnd; either list may be null.
    static void PrintCaretAndSelection(System::String* text, int32_t selectionStart, int32_t selectionEnd,
                                       KiteList<NuvraEngine::Vector3>* caret,
                                       KiteList<NuvraEngine::Vector3>* highlight);
    // How many leading characters of a one-line text must go so the rest
    // fits the region's width.
    static int32_t CalculateOffsetToFit(System::String* text);

    // The texture-rebuilt notice of every dynamic font.
    static void OnFontTextureRebuilt(NuvraEngine::Font* font);
};
} // namespace Kite
