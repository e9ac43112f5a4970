#include "Runtime/Core/Logging/ConsolePrint.h"

#include <string>

namespace Nuvra
{
namespace
{
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

const char* SkipLineBreaks(const char* text)
{
    while (IsLineBreak(*text))
        ++text;
    return text;
}
} // namespace

void PrintLongText(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    // A length below 1 could never advance through the text: use the default.
    const size_t maxLength = static_cast<size_t>(maxLineLength >= 1 ? maxLineLength : kDefaultMaxLineLength);

    const char* position = SkipLineBreaks(text);
    std::string line;
    while (*position != '\0')
    {
        const char* runEnd = position;
        while (*runEnd != '\0' && !IsLineBreak(*runEnd))
            ++runEnd;

        const size_t runLength = static_cast<size_t>(runEnd - position);
        const bool isCut = runLength > maxLength;
        const size_t lineLength = isCut ? maxLength : runLength;
        line.assign(position, lineLength);
        PrintConsole("%s\n", line.c_str());

        // A cut line continues right after the cut; a whole run ends at a
        // line break (or the end) and the breaks after it are skipped.
        position = isCut ? position + lineLength : SkipLineBreaks(runEnd);
    }
}
} // namespace Nuvra
