// Fuzz target: read the input as a user-defaults store file. Any input must
// end in entries and a count of damaged lines, never in a crash, an
// out-of-bounds access or undefined behaviour; and what the reader accepted
// must survive being written and read again unchanged (the store rewrites
// the whole file on every sync).

#include "Runtime/Core/Platform/Linux/UserDefaults.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    std::map<std::string, UserDefaultValue> entries;
    ParseUserDefaults(std::string_view(reinterpret_cast<const char*>(data), size), entries);

    const std::string written = FormatUserDefaults(entries);
    std::map<std::string, UserDefaultValue> reread;
    const size_t damaged = ParseUserDefaults(written, reread);
    if (damaged != 0 || FormatUserDefaults(reread) != written || reread.size() != entries.size())
    {
        std::fprintf(stderr, "the store's own file did not read back: %zu damaged lines\n", damaged);
        std::abort();
    }
    return 0;
}
