// Fuzz target: read the input as a response-header text from the network.
// Any input must end in a map, never in a crash or an out-of-bounds read;
// and what the parser accepted must read back unchanged from its own
// formatted text (request headers are sent in that form).

#include "Runtime/Network/WebRequest/ResponseHeaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    HeaderMap headers;
    ResponseHeaders::Parse(headers, std::string_view(reinterpret_cast<const char*>(data), size));

    const EngineString written = ResponseHeaders::Format(headers);
    HeaderMap reread;
    ResponseHeaders::Parse(reread, written);
    if (reread != headers || ResponseHeaders::Format(reread) != written)
    {
        std::fprintf(stderr, "the formatted headers did not read back: %zu entries became %zu\n", headers.size(),
                     reread.size());
        std::abort();
    }
    return 0;
}
