#pragma once
// The text rules of the scripting API's web request class that need no
// request: the response-header dictionary (keys upper-cased, the status
// line under its own key, a later line replacing an earlier one), the
// charset named by a content type, and URL escaping of UTF-8 bytes.
//
//   WWWHeaderMap headers = ParseWWWResponseHeaders("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n");
//   headers.find("content-type");               // found: keys compare without case
//   EscapeWWWUrlBytes("a b");                   // "a+b"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace NuvraEngine
{
struct WWWHeaderKeyLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using WWWHeaderMap = std::map<std::string, std::string, WWWHeaderKeyLess>;

inline constexpr const char* kWWWStatusLinePrefix = "HTTP/";
inline constexpr const char* kWWWStatusKey = "STATUS";

// Any bytes are accepted: the text comes from the network.
WWWHeaderMap ParseWWWResponseHeaders(std::string_view text);
// The charset name of a content-type value, trimmed as scripts see it;
// none when the value names no charset (the caller decodes UTF-8).
std::optional<std::string> PickWWWCharsetName(std::string_view contentType);
// Blank as "+", bytes outside 0x20-0x7E and the always-escaped punctuation
// as "%" and two lower-case hexadecimal digits.
std::string EscapeWWWUrlBytes(std::string_view bytes);
} // namespace NuvraEngine
