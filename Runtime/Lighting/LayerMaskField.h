#pragma once
// LayerMaskField: a layer mask stored as a "BitField" record. Data of
// version 1 stored layer 5 alone for what became "layer 5 and every layer
// above 15"; reading such data widens the mask the same way, for every
// lighting class that keeps a mask.
//
//   LayerMaskField field{&m_CullingMask};
//   transfer.Transfer(field, "m_CullingMask");

#include <cstdint>

namespace Nuvra
{
struct LayerMaskField
{
    static constexpr const char* kTypeName = "BitField";
    static constexpr uint32_t kOldLayerFiveBit = 1u << 5;
    static constexpr uint32_t kUpperLayerBits = 0xFFFF0000u;

    uint32_t* m_Bits;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(*m_Bits, "m_Bits", 0x400001);
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            if (transfer.IsStoredVersionAtMost(1) && (*m_Bits & kOldLayerFiveBit) != 0)
                *m_Bits |= kUpperLayerBits;
        }
    }
};
} // namespace Nuvra
