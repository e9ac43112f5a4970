#pragma once
// TextFormatStack: the rich-text format stack of a font's text layout. Each
// tag the layout opens pushes an entry and each closing tag pops one; the
// base entry, made from the layout's starting values, is never popped, so
// an unbalanced closing tag cannot empty the stack.
//
//   TextFormatStack formats(-1, fontSize, fontStyle);   // as a dynamic font caches characters
//   formats.Push(boldEntry);
//   const TextFormatEntry& current = formats.GetTop();
//   formats.Pop();

#include "Runtime/Core/Memory/STLAllocator.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
// Eight 32-bit words; the last two are floats. Text layout draws with the
// colour (an RGBA32 word, -1 white), size, style bits and material index.
struct TextFormatEntry
{
    static constexpr int kColourWord = 1;
    static constexpr int kSizeWord = 2;
    static constexpr int kStyleWord = 3;
    static constexpr int kMaterialWord = 4;

    int32_t m_Words[6];
    float m_Scales[2];

    uint32_t GetColour() const { return static_cast<uint32_t>(m_Words[kColourWord]); }
    int32_t GetSize() const { return m_Words[kSizeWord]; }
    uint32_t GetStyle() const { return static_cast<uint32_t>(m_Words[kStyleWord]); }
    int32_t GetMaterial() const { return m_Words[kMaterialWord]; }
    void SetColour(uint32_t colour) { m_Words[kColourWord] = static_cast<int32_t>(colour); }
    void SetSize(int32_t size) { m_Words[kSizeWord] = size; }
    void SetStyle(uint32_t style) { m_Words[kStyleWord] = static_cast<int32_t>(style); }
    void SetMaterial(int32_t material) { m_Words[kMaterialWord] = material; }
};

class TextFormatStack
{
public:
    // Starts with the base entry 0, colour, size, style, 0 (material), 0, 1.0, 1.0.
    TextFormatStack(int32_t colour, int32_t size, int32_t style);

    void Push(const TextFormatEntry& entry) { m_Entries.push_back(entry); }
    // Leaves the base entry in place.
    void Pop();
    const TextFormatEntry& GetTop() const { return m_Entries.back(); }
    const TextFormatEntry& GetBase() const { return m_Entries.front(); }
    size_t GetDepth() const { return m_Entries.size(); }

private:
    std::vector<TextFormatEntry, STLAllocator<TextFormatEntry, kMemFont>> m_Entries;
};
} // namespace Nuvra
