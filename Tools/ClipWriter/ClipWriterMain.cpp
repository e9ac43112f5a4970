// nuvra-clipwriter: makes a video clip file.
//
//   nuvra-clipwriter pattern <out.nvclip> <width> <height> <rate> <frames> [key interval]
//   nuvra-clipwriter png <frame folder> <out.nvclip> <rate> [key interval]
//
// Exits 0 when written, 1 on bad sources (the reason on standard error),
// 2 on bad arguments.

#include "Tools/ClipWriter/ClipSources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

bool ParseCount(const char* text, uint32_t& out)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value > 0xFFFFFFFFul)
        return false;
    out = uint32_t(value);
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: nuvra-clipwriter pattern <out> <width> <height> <rate> <frames> [key interval]\n"
                         "       nuvra-clipwriter png <frame folder> <out> <rate> [key interval]\n");
    return kExitUsage;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace Nuvra::ClipTools;
    std::string error;
    bool written = false;
    if (argc >= 7 && argc <= 8 && std::strcmp(argv[1], "pattern") == 0)
    {
        PatternClip clip;
        if (!ParseCount(argv[3], clip.m_Width) || !ParseCount(argv[4], clip.m_Height) ||
            !ParseCount(argv[5], clip.m_Rate) || !ParseCount(argv[6], clip.m_Frames) ||
            (argc == 8 && !ParseCount(argv[7], clip.m_KeyInterval)))
            return Usage();
        written = WritePatternClip(argv[2], clip, error);
    }
    else if (argc >= 5 && argc <= 6 && std::strcmp(argv[1], "png") == 0)
    {
        uint32_t rate = 0, keyInterval = 0;
        if (!ParseCount(argv[4], rate) || (argc == 6 && !ParseCount(argv[5], keyInterval)))
            return Usage();
        written = WritePngFolderClip(argv[2], argv[3], rate, keyInterval, error);
    }
    else
    {
        return Usage();
    }
    if (!written)
    {
        std::fprintf(stderr, "nuvra-clipwriter: %s\n", error.c_str());
        return kExitFailed;
    }
    return 0;
}
