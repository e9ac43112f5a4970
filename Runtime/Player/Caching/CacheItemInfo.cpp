// The item info file's text: a negative marker line, the last-use time, the
// number of file names and the names, one a line. Kept apart from the rest
// of the cache so that the fuzz target reads it with nothing else.
#include "Runtime/Player/Caching/DownloadCache.h"

#include <string_view>

namespace Nuvra
{
namespace
{
// One line of an info file, without its "\n"; false past the end.
bool NextLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    const size_t end = text.find('\n');
    if (end == std::string_view::npos)
    {
        line = text;
        text = std::string_view();
    }
    else
    {
        line = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    return true;
}

// A whole line of decimal digits with an optional "-"; no overflow.
bool ParseInteger(std::string_view line, int64_t& value)
{
    bool negative = false;
    if (!line.empty() && line.front() == '-')
    {
        negative = true;
        line.remove_prefix(1);
    }
    if (line.empty() || line.size() > 18)
        return false;
    int64_t result = 0;
    for (char c : line)
    {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    value = negative ? -result : result;
    return true;
}
} // namespace

bool IsSafeItemFileName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name != ".";
}

bool ParseItemInfo(const char* text, size_t length, uint64_t& lastUsed, std::vector<EngineString>* fileNames)
{
    lastUsed = 0;
    if (fileNames != nullptr)
        fileNames->clear();
    if (text == nullptr)
        return false;
    std::string_view rest(text, length);
    std::string_view line;
    int64_t marker = 0, time = 0, count = 0;
    if (!NextLine(rest, line) || !ParseInteger(line, marker) || marker >= 0)
        return false;
    if (!NextLine(rest, line) || !ParseInteger(line, time) || time < 0)
        return false;
    if (!NextLine(rest, line) || !ParseInteger(line, count) || count < 0)
        return false;
    std::vector<EngineString> names;
    for (int64_t i = 0; i < count; ++i)
    {
        if (!NextLine(rest, line) || !IsSafeItemFileName(line))
            return false;
        names.emplace_back(line);
    }
    lastUsed = static_cast<uint64_t>(time);
    if (fileNames != nullptr)
        fileNames->swap(names);
    return true;
}
} // namespace Nuvra
