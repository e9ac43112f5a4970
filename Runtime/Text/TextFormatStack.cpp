/*
 * Creates the base entry and pops the others.
 */
#include "Runtime/Text/TextFormatStack.h"

namespace Nuvra
{
TextFormatStack::TextFormatStack(int32_t colour, int32_t size, int32_t style)
{
    m_Entries.push_back(TextFormatEntry{{0, colour, size, style, 0, 0}, {1.0f, 1.0f}});
}

void TextFormatStack::Pop()
{
    // GetTop and GetBase need at least one entry.
    if (m_Entries.size() > 1)
        m_Entries.pop_back();
}
} // namespace Nuvra
