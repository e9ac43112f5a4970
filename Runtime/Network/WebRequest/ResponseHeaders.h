#pragma once
// The response-header map of a web request and its text forms.
//
// The connection layer hands over a response's headers as one text block,
// "Status: HTTP/1.1 200 OK\n" followed by one "Name: value\n" line per field;
// Parse turns that into a map whose keys compare without regard to ASCII
// case, so "Content-Type" and "content-type" are one key (the later value
// wins, the first spelling of the key stays). Format writes a map back as
// "key: value\r\n" lines in key order, the form request headers are sent in.
//
//   HeaderMap headers;
//   ResponseHeaders::Parse(headers, text);
//   headers.find("content-type")->second;   // the last Content-Type line's value

#include "Runtime/Core/Utilities/EngineString.h"

#include <map>
#include <string_view>

namespace Nuvra
{
// Orders keys byte by byte as unsigned values after folding 'A'-'Z' to
// 'a'-'z'; a proper prefix sorts first. Transparent, so a string_view finds
// a key without building a string.
struct HeaderKeyLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

using HeaderMap = std::map<EngineString, EngineString, HeaderKeyLess,
                           STLAllocator<std::pair<const EngineString, EngineString>, kMemWebRequest>>;

namespace ResponseHeaders
{
// Adds every "key: value" line of the text to the map. Lines without ':' are
// skipped; blanks after the ':' are dropped, blanks before the line end kept.
// Any bytes are accepted (the text comes from the network).
void Parse(HeaderMap& headers, std::string_view text);

// "key: value\r\n" for each entry in key order; empty for an empty map.
EngineString Format(const HeaderMap& headers);
} // namespace ResponseHeaders
} // namespace Nuvra
