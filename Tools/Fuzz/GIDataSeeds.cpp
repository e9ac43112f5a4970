/*
 * Builds one small fixture scene and cuts its blocks into well-formed fuzz inputs.
 */
#include "Tools/Fuzz/GIDataSeeds.h"

#include "Tools/GIFixtureWriter/GIFixtureBlocks.h"

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeGIDataSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    GIFixtureDescription small;
    small.m_OutputWidth = 2;
    small.m_OutputHeight = 2;
    const GIFixtureBlocks blocks = MakeGIFixtureBlocks(small);
    std::vector<uint8_t> run;
    // The tag loop is the outer one, so the run is in core, workspace, visibility order whatever
    // the order of m_Blocks.
    for (const char* tag : {"rsc", "iws", "vis"})
        for (const GIFixtureBlock& block : blocks.m_Blocks)
            if (block.m_Tag == tag)
                run.insert(run.end(), block.m_Bytes.begin(), block.m_Bytes.end());
    for (const GIFixtureBlock& block : blocks.m_Blocks)
        seeds.push_back(block.m_Bytes);
    seeds.push_back(run);
    return seeds;
}
} // namespace Nuvra::Fuzz
