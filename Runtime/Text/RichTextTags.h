#pragma once
// Rich-text markup: tags in angle brackets that change the style, colour,
// size and material of the characters they enclose, or place an image quad.
// The markup stays in the text (layout gives it empty quads); the records
// say where each tag is and what it changes.
//
//   RichTextTagList tags;
//   ParseRichTextTags(text, length, tags);     // empty when the markup does not nest
//   for (const RichTextTag& tag : tags)
//       ApplyTagToFormatStack(formats, tag);   // opening tags push, closing tags pop
//
// Tag names: b, i, color=, size=, material=, quad (with attributes color,
// size, material, x, y, width, height; it closes itself). Main thread only.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Text/TextFormatStack.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
enum RichTextTagKind : uint16_t
{
    kRichTextBold = 1,
    kRichTextItalic = 2,
    kRichTextColour = 4,
    kRichTextSize = 8,
    kRichTextMaterial = 16,
    kRichTextQuad = 32,
    kRichTextClosing = 0x8000,
};

struct RichTextTag
{
    int32_t m_Start = 0;        // index of the '<'
    int32_t m_Length = 0;       // code units of markup, the '>' included
    uint32_t m_Colour = 0xFFFFFFFFu; // RGBA32 word; white
    int32_t m_Size = 0;
    int32_t m_Material = 0;
    float m_X = 0.0f;           // a quad's texture rectangle
    float m_Y = 0.0f;
    float m_Width = 1.0f;
    float m_Height = 1.0f;
    uint16_t m_Kind = 0;        // RichTextTagKind bits

    bool IsClosing() const { return (m_Kind & kRichTextClosing) != 0; }
};

using RichTextTagList = std::vector<RichTextTag, STLAllocator<RichTextTag, kMemFont>>;

// Every tag of the text in text order; empty when the markup does not nest.
void ParseRichTextTags(const uint16_t* text, size_t length, RichTextTagList& tags);
// An opening record pushes a changed copy of the top entry; a closing one pops.
void ApplyTagToFormatStack(TextFormatStack& stack, const RichTextTag& tag);
} // namespace Nuvra
