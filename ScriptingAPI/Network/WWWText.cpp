#include "ScriptingAPI/Network/WWWText.h"

#include <cstring>

namespace NuvraEngine
{
namespace
{
char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view text, const char* set)
{
    while (!text.empty() && std::strchr(set, text.front()) != nullptr)
        text.remove_prefix(1);
    while (!text.empty() && std::strchr(set, text.back()) != nullptr)
        text.remove_suffix(1);
    return text;
}

// Printable punctuation that is never sent as it is.
constexpr const char* kAlwaysEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
} // namespace

bool WWWHeaderKeyLess::operator()(std::string_view a, std::string_view b) const
{
    const size_t count = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char x = static_cast<unsigned char>(UpperAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

WWWHeaderMap ParseWWWResponseHeaders(std::string_view text)
{
    WWWHeaderMap headers;
    bool first = true;
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = position;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(position, end - position);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            position = end + 2;
        else
            position = end + 1;
        const bool isFirst = first;
        first = false;
        if (isFirst && line.rfind(kWWWStatusLinePrefix, 0) == 0)
        {
            headers[kWWWStatusKey] = std::string(line);
            continue;
        }
        const size_t separator = line.find(": ");
        if (separator == std::string_view::npos)
            continue;
        std::string key(line.substr(0, separator));
        for (char& c : key)
            c = UpperAscii(c);
        // Assigning through the found entry keeps one key per spelling-free name.
        auto found = headers.find(key);
        if (found != headers.end())
            found->second = std::string(line.substr(separator + 2));
        else
            headers.emplace(std::move(key), std::string(line.substr(separator + 2)));
    }
    return headers;
}

std::optional<std::string> PickWWWCharsetName(std::string_view contentType)
{
    std::string lowered(contentType);
    for (char& c : lowered)
        c = LowerAscii(c);
    const size_t charset = lowered.find("charset");
    if (charset == std::string::npos)
        return std::nullopt;
    const size_t equals = contentType.find('=', charset);
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view name = contentType.substr(equals + 1);
    name = Trim(name, " \t\r\n");
    name = Trim(name, "'\"");
    name = Trim(name, " \t\r\n");
    const size_t semicolon = name.find(';');
    if (semicolon != std::string_view::npos)
        name = name.substr(0, semicolon);
    return std::string(name);
}

std::string EscapeWWWUrlBytes(std::string_view bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes)
    {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == 0x20)
            out.push_back('+');
        else if (b < 0x20 || b > 0x7E || std::strchr(kAlwaysEscaped, ch) != nullptr)
        {
            out.push_back('%');
            out.push_back(kDigits[b >> 4]);
            out.push_back(kDigits[b & 0x0F]);
        }
        else
            out.push_back(ch);
    }
    return out;
}
} // namespace NuvraEngine
