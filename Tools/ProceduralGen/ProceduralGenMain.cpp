// nuvra-proceduralgen: a procedural description's outputs as PNGs.
//
//   nuvra-proceduralgen Content/Sample/Procedural/Marble.json build/marble [size log2] [seed]
//
// Prints each file written; on a bad description or a failing kit step
// prints the one error and exits 1.

#include "Tools/ProceduralGen/ProceduralDescription.h"
#include "Tools/ProceduralGen/ProceduralOutputs.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Succeeds only when the whole text is one decimal number that fits 32 bits. "12" gives 12 and
// "-3" gives -3, while "12x" stops before the end, "+5" is refused because from_chars takes no
// plus sign, and an empty text or 3000000000 returns an error code.
bool ParseInteger(const char* text, int32_t& out)
{
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, out);
    return error == std::errc() && at == end;
}
} // namespace

// Exits 2 when the arguments themselves are wrong, 1 when reading, packing or generating fails,
// and 0 once the files are written.
int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5)
    {
        std::fprintf(stderr, "usage: nuvra-proceduralgen <description.json> <out folder> [size log2] [seed]\n");
        return 2;
    }
    // An override that is not given stays empty, which leaves the description's own default for
    // that input in force.
    Nuvra::ProceduralTools::GenerationOverrides overrides;
    int32_t number = 0;
    if (argc > 3)
    {
        if (!ParseInteger(argv[3], number))
        {
            std::fprintf(stderr, "the size log2 is a whole number: %s\n", argv[3]);
            return 2;
        }
        overrides.m_SizeLog2 = number;
    }
    if (argc > 4)
    {
        if (!ParseInteger(argv[4], number))
        {
            std::fprintf(stderr, "the seed is a whole number: %s\n", argv[4]);
            return 2;
        }
        overrides.m_Seed = number;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> assembly;
    std::vector<std::string> files;
    std::string error;
    // The order matters: BuildAssembly fills the assembly that WriteProceduralOutputs reads, and
    // the || skips the second call when the first fails, so error holds the message of the step
    // that stopped the run.
    if (!Nuvra::ProceduralTools::BuildAssembly(text, assembly, error) ||
        !Nuvra::ProceduralTools::WriteProceduralOutputs(assembly, argv[2], overrides, files, error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const std::string& file : files)
        std::printf("%s/%s\n", argv[2], file.c_str());
    return 0;
}
