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
// Eight 32-bit words; their meaning belongs to the text layout. The last two
// are floats.
struct TextFormatEntry
{
    int32_t m_Words[6];
    float m_Scales[2];
};

class TextFormatStack
{
public:
    // Starts with the base entry 0, value, size, style, 0, 0, 1.0, 1.0.
    TextFormatStack(int32_t value, int32_t size, int32_t style);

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
