// nuvra-bankbuilder: sound banks from a description.
//
//   nuvra-bankbuilder Content/Sample/Audio/banks.json build/banks
//
// Prints each file written; on a bad description prints the one error
// (with its line) and exits 1.

#include "Tools/BankBuilder/BankDescription.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: nuvra-bankbuilder <description.json> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> files;
    std::string error;
    if (!Nuvra::BankTools::BuildBanks(text, argv[2], files, error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const std::string& file : files)
        std::printf("%s/%s\n", argv[2], file.c_str());
    return 0;
}
