#include "Runtime/Network/WebRequest/ResponseHeaders.h"

#include "Runtime/Core/Utilities/Word.h"

#include <cstddef>

namespace Nuvra
{
namespace
{
unsigned char FoldAsciiCase(char c)
{
    return static_cast<unsigned char>(ToLowerASCII(c));
}

// Lines end at LF (a CR before it is part of the CRLF pair). A bare CR is
// no break: it would let a value smuggle in a second field (a false
// "Status", say); it is dropped from keys and read as a space in values.
bool IsLineBreak(char c)
{
    return c == '\n';
}

// A value's text: the CRs that end it (the CR of a CRLF line end) are
// dropped and any other CR becomes a space, so the value neither breaks
// into a second field nor runs its words together.
EngineString ValueText(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '\r')
        --end;
    EngineString kept(text.substr(0, end));
    for (char& c : kept)
        if (c == '\r')
            c = ' ';
    return kept;
}

EngineString WithoutCarriageReturns(std::string_view text)
{
    EngineString kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            kept.push_back(c);
    return kept;
}

// The blanks the C library's isspace knows in the "C" locale.
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Blanks that may lead a value: a line break ends the value instead, so a
// line ending right after its ':' gives an empty value rather than taking
// the next line.
bool IsBlankWithinLine(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
} // namespace

bool HeaderKeyLess::operator()(std::string_view a, std::string_view b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char ca = FoldAsciiCase(a[i]);
        const unsigned char cb = FoldAsciiCase(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

void ResponseHeaders::Parse(HeaderMap& headers, std::string_view text)
{
    bool onlyWhiteSpace = true;
    for (char c : text)
    {
        if (!IsWhiteSpace(c))
        {
            onlyWhiteSpace = false;
            break;
        }
    }
    if (onlyWhiteSpace)
        return;

    size_t lineStart = 0;
    const size_t end = text.size();
    while (lineStart < end)
    {
        // Find the ':' of this line; a line break before it drops what came
        // before the break (a line without ':') and scanning goes on from it.
        size_t colon = lineStart;
        while (colon < end && text[colon] != ':')
        {
            if (IsLineBreak(text[colon]))
                lineStart = colon;
            ++colon;
        }
        if (colon >= end)
            return;

        while (lineStart < colon && (IsLineBreak(text[lineStart]) || text[lineStart] == '\r'))
            ++lineStart;
        const EngineString key = WithoutCarriageReturns(text.substr(lineStart, colon - lineStart));

        size_t valueStart = colon + 1;
        while (valueStart < end && (IsBlankWithinLine(text[valueStart]) || text[valueStart] == '\r'))
            ++valueStart;
        size_t valueEnd = valueStart;
        while (valueEnd < end && !IsLineBreak(text[valueEnd]))
            ++valueEnd;
        const EngineString value = ValueText(text.substr(valueStart, valueEnd - valueStart));

        // A key already present keeps its first spelling and takes the new value.
        auto found = headers.find(key);
        if (found != headers.end())
            found->second = value;
        else
            headers.emplace(key, value);

        lineStart = valueEnd;
        while (lineStart < end && (IsLineBreak(text[lineStart]) || text[lineStart] == '\r'))
            ++lineStart;
    }
}

EngineString ResponseHeaders::Format(const HeaderMap& headers)
{
    size_t length = 0;
    for (const auto& [key, value] : headers)
        length += key.size() + value.size() + 4;
    EngineString text;
    text.reserve(length);
    for (const auto& [key, value] : headers)
    {
        text.append(key);
        text.append(": ");
        text.append(value);
        text.append("\r\n");
    }
    return text;
}
} // namespace Nuvra
