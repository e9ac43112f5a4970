#pragma once
// Text layout: walks a UTF-16 text one code unit at a time into four
// vertices per position (top-left, top-right, bottom-right, bottom-left),
// moving the pen across tabs, spaces and glyphs, applying kerning, breaking
// lines at line feeds and (with a wrap width) before the word that crosses
// it, dropping each finished line to its baseline and aligning it. It
// records per position the cursor point, the advance and the character
// height. Rich-text tags switch the format characters are drawn with and
// place image quads; markup positions get empty quads.
//
// Coordinates are font units, x right, y down, the first line's top at 0.
// The caller (the text generation) prepares the values and owns the
// buffers, each sized for length + 1 positions:
//
//   TextLayoutSettings settings;                 // P, L, E, T, snapping, alignment, wrap
//   TextFormatStack formats(-1, settings.m_PixelSize, 0);
//   RichTextTagList tags;
//   ParseRichTextTags(text, length, tags);
//   TextLayoutBuffers buffers = ...;              // vertices, advances, cursors, heights
//   TextLayoutResult result = RunTextLayout(*font, text, length, settings, formats, tags, buffers);
//
// Indices are 16-bit: the generation cuts texts to 16,382 code units.
// Main thread only.

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Text/RichTextTags.h"
#include "Runtime/Text/TextFormatStack.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
class Font;

struct TextVertex
{
    Vector3f m_Position;
    ColorRGBA32 m_Colour;
    Vector2f m_UV;
};

enum TextAlignment : int32_t
{
    kTextAlignLeft = 0,
    kTextAlignCenter = 1,
    kTextAlignRight = 2,
};

struct TextLayoutSettings
{
    int32_t m_Alignment = kTextAlignLeft; // other values: no shift
    float m_WrapWidth = 0.0f;             // 0 or less: no wrapping
    int32_t m_PixelSize = 0;              // P, the base pixel size
    float m_LineHeight = 0.0f;            // L, the height of size P
    float m_ExtraSpacing = 0.0f;          // E, added between lines
    int32_t m_TabWidth = 0;               // T
    bool m_PixelCorrect = false;          // snap values to 1 / m_Scale
    float m_Scale = 1.0f;
};

// The six indices of each drawn character, one list per material.
struct TextMaterialIndices
{
    int32_t m_Material = 0;
    std::vector<uint16_t> m_Indices;
};

// Caller-owned outputs: vertices 4 × (length + 1), the rest length + 1.
struct TextLayoutBuffers
{
    TextVertex* m_Vertices = nullptr;
    float* m_Advances = nullptr;
    Vector2f* m_Cursors = nullptr;
    float* m_CharacterHeights = nullptr;
    std::vector<TextMaterialIndices>* m_Indices = nullptr;
};

struct TextLayoutResult
{
    float m_WidestLine = 0.0f;
    float m_PenY = 0.0f; // below the last line and its extra spacing
};

TextLayoutResult RunTextLayout(Font& font, const uint16_t* text, size_t length, const TextLayoutSettings& settings,
                               TextFormatStack& formats, const RichTextTagList& tags, TextLayoutBuffers& buffers);

// The height of size s: min(s, 500) × line spacing / font size, or the line
// spacing for size 0 or a font without a size.
float TextHeightOfSize(const Font& font, int32_t size);
} // namespace Nuvra
