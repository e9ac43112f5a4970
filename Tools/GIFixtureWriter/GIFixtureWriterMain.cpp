// nuvra-gi-fixture-writer <GI folder>: writes the blocks of the fixture
// scene (one system, one probe set) into a scene's GI data folder, each
// file named by its owner's hash and tag, as the runtime looks them up.

#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Tools/GIFixtureWriter/GIFixtureBlocks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
using namespace Nuvra;

// The fixture names its data by its identifiers.
Hash128 ToHash(const GIKit::Guid& guid)
{
    return Hash128{guid.m_A, guid.m_B};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <GI folder>\n", argv[0]);
        return 2;
    }
    const GIFixtureDescription description;
    int failures = 0;
    for (const GIFixtureBlock& block : MakeGIFixtureBlocks(description).m_Blocks)
    {
        const Hash128 owner = ToHash(block.m_OfProbeSet ? description.m_ProbeSetGuid : description.m_SystemGuid);
        const EngineString name = GIDataFileName(owner, GIDataExtension(block.m_Tag.c_str(), -1).c_str());
        const std::filesystem::path path = std::filesystem::path(argv[1]) / name.c_str();
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(block.m_Bytes.data()), std::streamsize(block.m_Bytes.size()));
        if (!file)
        {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
