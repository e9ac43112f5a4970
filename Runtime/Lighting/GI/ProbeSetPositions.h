#pragma once
// ProbeSetPositions: the probe positions of one probe set ("pos" block), as
// the kit's probe set reads them: four floats per probe. Stored as an
// unsigned 32-bit probe count, then 16 bytes per probe, nothing else.
//
//   ProbeSetPositions* positions = CreateProbeSetPositions();
//   if (!positions->Read(stream)) ReleaseProbeSetPositions(positions);

#include "Platform/GIKit/KitTypes.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
namespace GIKit
{
class Stream;
}

class ProbeSetPositions
{
public:
    // The count comes from the file: it is checked against the bytes the
    // stream still holds before anything is allocated, so a corrupt count
    // fails the read instead of asking for gigabytes.
    bool Read(GIKit::Stream& stream);

    const GIKit::Float4* GetData() const { return m_Positions.data(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Positions.size()); }

private:
    std::vector<GIKit::Float4> m_Positions;
};

// Through the kit's allocator; null without memory.
ProbeSetPositions* CreateProbeSetPositions();
void ReleaseProbeSetPositions(ProbeSetPositions* positions);
} // namespace Nuvra
