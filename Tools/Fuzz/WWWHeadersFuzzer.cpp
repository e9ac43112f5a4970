// Fuzz target: the scripting API's reading of a response's header text and
// of the charset in its content type. Any bytes from the network must give
// a dictionary whose keys hold no lower-case letter, and a charset name,
// never a crash.

#include "ScriptingAPI/Network/WWWText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NuvraEngine::WWWHeaderMap headers = NuvraEngine::ParseWWWResponseHeaders(text);
    for (const auto& [key, value] : headers)
    {
        for (const char c : key)
            if (c >= 'a' && c <= 'z')
                std::abort();
        if (value.size() > size)
            std::abort();
    }
    const auto contentType = headers.find("content-type");
    if (contentType != headers.end())
        (void)NuvraEngine::PickWWWCharsetName(contentType->second);
    (void)NuvraEngine::PickWWWCharsetName(text);
    if (NuvraEngine::EscapeWWWUrlBytes(text).size() > 3 * size)
        std::abort();
    return 0;
}
