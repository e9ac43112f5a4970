/*
 * Turns markup in 16-bit text into a flat list of tag records and applies such records to a format
 * stack. ParseRichTextTags matches names against kTagNames, reads values through ReadValue and
 * ReadAttribute, and keeps the list only if TagsNest finds the openings closed in order, so one
 * badly nested tag discards the whole list. ApplyTagToFormatStack pushes once for an opening
 * record and pops once for a closing one, relying on that balance.
 */
#include "Runtime/Text/RichTextTags.h"

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/HtmlColor.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Word.h"

#include <cstdio>

namespace Nuvra
{
namespace
{
struct TagName
{
    const char* m_Text;
    size_t m_Length;
    uint16_t m_Kind; // 0: a quad attribute, never a tag of its own
};

// In the order they are tried.
constexpr TagName kTagNames[] = {{"b", 1, kRichTextBold},         {"i", 1, kRichTextItalic},
                                 {"color", 5, kRichTextColour},   {"size", 4, kRichTextSize},
                                 {"material", 8, kRichTextMaterial}, {"quad", 4, kRichTextQuad},
                                 {"x", 1, 0},                     {"y", 1, 0},
                                 {"width", 5, 0},                 {"height", 6, 0}};
// Index of quad in kTagNames. The switch in ReadQuadAttributes also relies on table positions, so
// inserting or reordering entries means changing both.
constexpr size_t kQuadName = 5;

char LowerAscii(uint16_t unit)
{
    const char c = static_cast<char>(unit & 0xFF); // only the low byte counts
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Tests a prefix alone, ignoring ASCII case; callers look at the unit after the name to rule out
// longer words. A name that would run past the end does not match.
bool NameAt(const uint16_t* text, size_t length, size_t position, const TagName& name)
{
    if (position + name.m_Length > length)
        return false;
    for (size_t i = 0; i < name.m_Length; ++i)
        if (LowerAscii(text[position + i]) != name.m_Text[i])
            return false;
    return true;
}

// The value after '=' at position, up to '>', the end or (stopAtSpace) a
// space; position ends on the unit that stopped it. Quotes of the same kind
// around a value of three or more characters are dropped.
EngineString ReadValue(const uint16_t* text, size_t length, size_t& position, bool stopAtSpace)
{
    EngineString value;
    if (position >= length || text[position] != '=')
        return value;
    ++position;
    while (position < length && text[position] != '>' && !(stopAtSpace && text[position] == ' '))
        value.push_back(static_cast<char>(text[position++] & 0xFF));
    if (value.size() >= 3 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

void ReadAttribute(RichTextTag& tag, uint16_t kind, const EngineString& value)
{
    if (kind == kRichTextColour)
    {
        ColorRGBA32 colour;
        // A colour that does not parse becomes opaque white instead of rejecting the tag.
        tag.m_Colour = ParseHtmlColor(value.c_str(), colour) ? colour.GetUInt32() : 0xFFFFFFFFu;
    }
    else if (kind == kRichTextSize)
        tag.m_Size = static_cast<int32_t>(ParseLong(value.c_str()));
    else if (kind == kRichTextMaterial)
        tag.m_Material = static_cast<int32_t>(ParseLong(value.c_str()));
}

// Scans for name=value pairs and leaves position on the '>' or at the end of the text. Each turn
// moves forward, by one unit when no name matches, so stray text cannot stall the loop.
void ReadQuadAttributes(const uint16_t* text, size_t length, size_t& position, RichTextTag& tag)
{
    while (position < length && text[position] != '>')
    {
        size_t nameIndex = 0;
        for (; nameIndex < std::size(kTagNames); ++nameIndex)
        {
            const TagName& name = kTagNames[nameIndex];
            if (NameAt(text, length, position, name) && position + name.m_Length < length &&
                text[position + name.m_Length] == '=')
                break;
        }
        if (nameIndex == std::size(kTagNames))
        {
            ++position;
            continue;
        }
        const TagName& name = kTagNames[nameIndex];
        position += name.m_Length;
        const EngineString value = ReadValue(text, length, position, true);
        float* number = nullptr;
        switch (nameIndex)
        {
        case 2: // color
        case 3: // size
        case 4: // material
            // The bit joins the quad's own, so ApplyTagToFormatStack changes the pushed entry and
            // the image is drawn with this colour, size or material.
            tag.m_Kind |= name.m_Kind;
            ReadAttribute(tag, name.m_Kind, value);
            break;
        case 6: number = &tag.m_X; break;
        case 7: number = &tag.m_Y; break;
        case 8: number = &tag.m_Width; break;
        case 9: number = &tag.m_Height; break;
        default: break; // b, i and quad carry nothing here
        }
        // Text that is not a number leaves the default in place, for example a width of 1.
        if (number != nullptr)
            std::sscanf(value.c_str(), "%f", number);
    }
}

// Checks the records as a bracket sequence: b, i, /i, /b passes, while b, i, /b fails because i is
// still on top. An empty list passes.
bool TagsNest(const RichTextTagList& tags)
{
    std::vector<uint16_t> open;
    for (const RichTextTag& tag : tags)
    {
        // An image's attribute bits ride on its record; it nests as a quad.
        uint16_t kind = static_cast<uint16_t>(tag.m_Kind & ~kRichTextClosing);
        if ((kind & kRichTextQuad) != 0)
            kind = kRichTextQuad;
        if (!tag.IsClosing())
        {
            open.push_back(kind);
            continue;
        }
        if (open.empty() || open.back() != kind)
            return false;
        open.pop_back();
    }
    return open.empty();
}
} // namespace

void ParseRichTextTags(const uint16_t* text, size_t length, RichTextTagList& tags)
{
    tags.clear();
    size_t position = 0;
    while (position < length)
    {
        if (text[position] != '<' || position + 1 >= length)
        {
            ++position;
            continue;
        }
        const bool closing = text[position + 1] == '/';
        const size_t nameStart = position + 1 + (closing ? 1 : 0);
        const TagName* found = nullptr;
        size_t foundIndex = 0;
        for (size_t i = 0; i < std::size(kTagNames) && found == nullptr; ++i)
        {
            const TagName& name = kTagNames[i];
            const size_t after = nameStart + name.m_Length;
            if (!NameAt(text, length, nameStart, name) || after >= length)
                continue;
            const uint16_t next = text[after];
            // An '=' ends the name of an opening tag, a space that of a quad, and '>' either form.
            // Anything else, such as the o after the b of bold, leaves the '<' as plain text.
            if ((!closing && next == '=') || (i == kQuadName && next == ' ') || next == '>')
            {
                found = &name;
                foundIndex = i;
            }
        }
        if (found == nullptr)
        {
            ++position;
            continue;
        }

        RichTextTag tag;
        tag.m_Start = static_cast<int32_t>(position);
        // Quad attribute names found as tags can never balance.
        tag.m_Kind = found->m_Kind == 0 ? static_cast<uint16_t>(kRichTextClosing)
                                        : static_cast<uint16_t>(found->m_Kind | (closing ? kRichTextClosing : 0));
        size_t scan = nameStart + found->m_Length;
        if (!closing && (found->m_Kind == kRichTextColour || found->m_Kind == kRichTextSize ||
                         found->m_Kind == kRichTextMaterial))
            ReadAttribute(tag, found->m_Kind, ReadValue(text, length, scan, false));
        else if (!closing && foundIndex == kQuadName)
            ReadQuadAttributes(text, length, scan, tag);
        // The markup runs to its '>'; a tag left open ends with the text.
        while (scan < length && text[scan] != '>')
            ++scan;
        if (scan >= length)
            scan = length - 1;
        // A closing b tag at position 5 has its '>' at 8, giving 8 - 5 + 1 = 4 units.
        tag.m_Length = static_cast<int32_t>(scan - position + 1);
        tags.push_back(tag);
        if (!closing && foundIndex == kQuadName)
        {
            // An image closes itself.
            RichTextTag end = tag;
            // The closing record keeps the start but has no length, so layout pops the quad's
            // format without skipping further text. A written closing quad tag finds its quad
            // already closed, and nesting fails.
            end.m_Length = 0;
            end.m_Kind = kRichTextQuad | kRichTextClosing;
            tags.push_back(end);
        }
        // Markup is not scanned again, so a '<' inside a tag starts nothing.
        position = scan + 1;
    }
    if (!TagsNest(tags))
        tags.clear();
}

void ApplyTagToFormatStack(TextFormatStack& stack, const RichTextTag& tag)
{
    if (tag.IsClosing())
    {
        stack.Pop();
        return;
    }
    TextFormatEntry entry = stack.GetTop();
    // The bits are added to the enclosing style: italic inside bold gives 3.
    if ((tag.m_Kind & kRichTextBold) != 0)
        entry.SetStyle(entry.GetStyle() | 1u);
    if ((tag.m_Kind & kRichTextItalic) != 0)
        entry.SetStyle(entry.GetStyle() | 2u);
    if ((tag.m_Kind & kRichTextColour) != 0)
        entry.SetColour(tag.m_Colour);
    if ((tag.m_Kind & kRichTextSize) != 0)
        entry.SetSize(tag.m_Size);
    if ((tag.m_Kind & kRichTextMaterial) != 0)
        entry.SetMaterial(tag.m_Material);
    // Pushed even when nothing changed, as with a plain quad, because a closing record will pop
    // it.
    stack.Push(entry);
}
} // namespace Nuvra
