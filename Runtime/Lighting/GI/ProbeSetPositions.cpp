/*
 * Reads a counted array of probe positions from a kit stream, and creates and frees its holder
 * through the kit's allocator.
 */
#include "Runtime/Lighting/GI/ProbeSetPositions.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Platform/GIKit/KitStream.h"

namespace Nuvra
{
bool ProbeSetPositions::Read(GIKit::Stream& stream)
{
    uint32_t count = 0;
    if (stream.Read(&count, sizeof(count), 1) != 1)
        return false;
    // Widened to 64 bits so the product cannot wrap: 0x10000000 probes of 16 bytes are 4 GiB,
    // which is 0 in 32 bits.
    if (uint64_t(count) * sizeof(GIKit::Float4) > stream.GetRemaining())
        return false;
    m_Positions.clear();
    m_Positions.shrink_to_fit();
    m_Positions.resize(count);
    if (count == 0)
        return true;
    return stream.Read(m_Positions.data(), sizeof(GIKit::Float4), count) == count;
}

ProbeSetPositions* CreateProbeSetPositions()
{
    return GIKit::New<ProbeSetPositions>("ProbeSetPositions");
}

void ReleaseProbeSetPositions(ProbeSetPositions* positions)
{
    GIKit::Delete(positions, "ProbeSetPositions ptr");
}
} // namespace Nuvra
