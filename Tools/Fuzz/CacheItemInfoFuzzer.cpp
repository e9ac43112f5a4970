// Fuzz target: read the input as a download cache item's info file. Any
// input must end in an answer, never a crash or undefined behaviour; a file
// that is accepted names only files inside the item folder, and its content
// written back in the cache's own form reads back the same.

#include "Runtime/Player/Caching/DownloadCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    uint64_t lastUsed = 0;
    std::vector<EngineString> names;
    if (!ParseItemInfo(reinterpret_cast<const char*>(data), size, lastUsed, &names))
    {
        if (lastUsed != 0 || !names.empty())
        {
            std::fprintf(stderr, "a refused info file left a time or names behind\n");
            std::abort();
        }
        return 0;
    }
    std::string text = "-1\n" + std::to_string(lastUsed) + "\n" + std::to_string(names.size()) + "\n";
    for (const EngineString& name : names)
    {
        if (!IsSafeItemFileName(name) || name.find('/') != EngineString::npos || name.find("..") != EngineString::npos)
        {
            std::fprintf(stderr, "an accepted info file names a file outside its folder\n");
            std::abort();
        }
        text.append(name.data(), name.size());
        text += '\n';
    }
    uint64_t again = 0;
    std::vector<EngineString> reread;
    if (!ParseItemInfo(text.data(), text.size(), again, &reread) || again != lastUsed || reread != names)
    {
        std::fprintf(stderr, "the cache's own info file did not read back\n");
        std::abort();
    }
    return 0;
}
