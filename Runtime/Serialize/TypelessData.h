#pragma once
// TypelessData: a raw run of bytes stored as a 32-bit count, the bytes and
// alignment to 4 (type name "TypelessData"), for data whose layout the type
// tree does not describe (pixels, vertex streams). Backends take it in two
// calls, the count and then the bytes, so that a body can make room for the
// bytes in between; TransferTypelessBytes does both for a byte array.
//
//   uint32_t size = static_cast<uint32_t>(m_Pixels.size());
//   transfer.TransferTypeless(size, "image data");
//   if (transfer.IsReading())
//       m_Pixels.resize(size);               // the count was checked against the data left
//   transfer.TransferTypelessData(size, m_Pixels.data());

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>

namespace Nuvra
{
template <class TransferFunction>
void TransferTypelessBytes(TransferFunction& transfer, dynamic_array<uint8_t>& bytes, const char* name,
                           uint32_t metaFlags = kMetaNoFlags)
{
    uint32_t size = static_cast<uint32_t>(bytes.size());
    transfer.TransferTypeless(size, name, metaFlags);
    if constexpr (TransferFunction::kIsReading)
    {
        // A reader that writes every byte of the data (zeros when the source
        // is corrupted) needs no zeroed storage first.
        if constexpr (requires { TransferFunction::kTypelessDataFillsDestination; })
            bytes.resize_uninitialized(size);
        else
            bytes.resize(size);
    }
    transfer.TransferTypelessData(size, bytes.data(), metaFlags);
}
} // namespace Nuvra
