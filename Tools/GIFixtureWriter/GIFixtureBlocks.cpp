/*
 * Builds the eight data blocks of a small GI scene in memory from one description. Six belong to
 * the system and two to the probe set, and they share the description's sizes and GUIDs so that
 * they agree with each other. Most are written by the kit through a stream over the block's bytes;
 * the texel map and probe positions are appended by hand.
 */
#include "Tools/GIFixtureWriter/GIFixtureBlocks.h"

#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitStream.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Copies the value's bytes in the machine's own byte order, so T must be trivially copyable and
// free of pointers.
template <class T> void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

GIFixtureBlock Block(const char* tag, bool ofProbeSet)
{
    GIFixtureBlock block;
    block.m_Tag = tag;
    block.m_OfProbeSet = ofProbeSet;
    return block;
}
} // namespace

GIFixtureBlocks MakeGIFixtureBlocks(const GIFixtureDescription& d)
{
    GIFixtureBlocks out;
    const uint32_t texels = d.m_OutputWidth * d.m_OutputHeight;

    std::vector<GIKit::Float4> positions(texels), normals(texels);
    // Texels run row by row: with width 4, texel 5 lands at x = 1, z = 1. Every normal points
    // along +y.
    for (uint32_t i = 0; i < texels; ++i)
    {
        positions[i] = GIKit::Float4{float(i % d.m_OutputWidth), 0.0f, float(i / d.m_OutputWidth), 1.0f};
        normals[i] = GIKit::Float4{0.0f, 1.0f, 0.0f, 0.0f};
    }
    GIFixtureBlock iws = Block("iws", false);
    GIKit::VectorStream iwsStream(iws.m_Bytes);
    GIKit::WriteInputWorkspace(iwsStream, d.m_SystemGuid, positions.data(), normals.data(), texels);
    // The push copies the block, so it has to come after the stream has filled m_Bytes.
    out.m_Blocks.push_back(iws);

    GIFixtureBlock vis = Block("vis", false);
    GIKit::VectorStream visStream(vis.m_Bytes);
    const uint8_t visibility[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    GIKit::WriteVisibilityData(visStream, visibility, sizeof(visibility));
    out.m_Blocks.push_back(vis);

    GIFixtureBlock rsc = Block("rsc", false);
    GIKit::VectorStream rscStream(rsc.m_Bytes);
    GIKit::WriteSystemCore(rscStream, d.m_SystemGuid, d.m_OutputWidth, d.m_OutputHeight);
    out.m_Blocks.push_back(rsc);

    GIFixtureBlock caw = Block("caw", false);
    GIKit::VectorStream cawStream(caw.m_Bytes);
    // A single entry covers all the texels, from 0 up to the texel count.
    const GIKit::ClusterAlbedoMaterialEntry entry{d.m_RendererInstanceHash, 0, texels};
    GIKit::WriteClusterAlbedoMaterialData(cawStream, texels, &entry, 1);
    out.m_Blocks.push_back(caw);

    GIFixtureBlock rgb = Block("rgb", false);
    GIKit::VectorStream rgbStream(rgb.m_Bytes);
    // Four bytes per texel, 64 for the default 4 × 4 patch.
    const std::vector<uint8_t> grey(size_t(texels) * 4, 128);
    GIKit::WriteRGBXTexture(rgbStream, d.m_OutputWidth, d.m_OutputHeight, grey.data());
    out.m_Blocks.push_back(rgb);

    // The texel map: int32 width and height, then one chart index per texel.
    GIFixtureBlock ecm = Block("ecm", false);
    // The default patch gives 8 bytes of header and 16 * 4 bytes of indices, 72 in all; every
    // texel is in chart 0.
    Append(ecm.m_Bytes, int32_t(d.m_OutputWidth));
    Append(ecm.m_Bytes, int32_t(d.m_OutputHeight));
    for (uint32_t i = 0; i < texels; ++i)
        Append(ecm.m_Bytes, int32_t(0));
    out.m_Blocks.push_back(ecm);

    GIFixtureBlock rpc = Block("rpc", true);
    GIKit::VectorStream rpcStream(rpc.m_Bytes);
    GIKit::WriteProbeSetCore(rpcStream, d.m_ProbeSetGuid, d.m_ProbeCount);
    out.m_Blocks.push_back(rpc);

    // Probe positions: a count, then four floats per probe.
    GIFixtureBlock pos = Block("pos", true);
    // Three probes take 4 + 3 * 16 = 52 bytes.
    Append(pos.m_Bytes, d.m_ProbeCount);
    for (uint32_t i = 0; i < d.m_ProbeCount; ++i)
        Append(pos.m_Bytes, GIKit::Float4{float(i), 1.0f, 0.0f, 1.0f});
    out.m_Blocks.push_back(pos);
    return out;
}
} // namespace Nuvra
