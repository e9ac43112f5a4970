/*
 * Turns the text of a bank list into names to load and messages about refused lines. ParseBankList
 * cuts the text into lines and lets IsPlainRelativePath decide each one. Both outputs are appended
 * to, not cleared.
 */
#include "Kits/EventAudio/BankList.h"

#include <algorithm>

namespace Nuvra::EventAudio
{
bool IsPlainRelativePath(std::string_view path)
{
    if (path.empty() || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test includes start equal to the size, so "a/" yields a last empty part and is refused;
    // a leading slash fails on its first part.
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void ParseBankList(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& refused)
{
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view name = text.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // file.
        ++lineNumber;
        // Lines ending in CR LF lose the CR here, which also makes such a blank line empty.
        if (!name.empty() && name.back() == '\r')
            name.remove_suffix(1);
        if (name.empty())
            continue;
        if (IsPlainRelativePath(name))
            names.emplace_back(name);
        else
            refused.push_back("line " + std::to_string(lineNumber) + ": bank name is not a plain relative path");
    }
}
} // namespace Nuvra::EventAudio
