#pragma once
// The blocks of a small realtime GI scene in the kit's own formats: one
// system (a flat patch of width × height texels facing up, one renderer
// instance owning all of it) and one probe set (a row of probes above it).
// Tests, fuzz seeds and the fixture writer all build their data here, so
// they hold exactly what the readers accept.
//
//   GIFixtureBlocks blocks = MakeGIFixtureBlocks(GIFixtureDescription{});
//   for (const GIFixtureBlock& block : blocks.m_Blocks) write(block.m_Tag, block.m_Bytes);

#include "Platform/GIKit/KitTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
struct GIFixtureDescription
{
    GIKit::Guid m_SystemGuid{0x0123456789abcdefull, 0x1111111111111111ull};
    GIKit::Guid m_ProbeSetGuid{0xfedcba9876543210ull, 0x2222222222222222ull};
    uint32_t m_OutputWidth = 4;
    uint32_t m_OutputHeight = 4;
    uint32_t m_ProbeCount = 3;
    uint64_t m_RendererInstanceHash = 42;
};

struct GIFixtureBlock
{
    std::string m_Tag; // "iws", "vis", "rsc", "caw", "rgb", "ecm", "rpc", "pos"
    bool m_OfProbeSet = false;
    std::vector<uint8_t> m_Bytes;
};

struct GIFixtureBlocks
{
    std::vector<GIFixtureBlock> m_Blocks;
};

GIFixtureBlocks MakeGIFixtureBlocks(const GIFixtureDescription& description);
} // namespace Nuvra
