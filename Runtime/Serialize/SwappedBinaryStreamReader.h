#pragma once
// SwappedBinaryStreamReader: the transfer backend that reads a stream
// written on a machine of the other byte order: every value of 2, 4 or 8
// bytes (counts and string lengths too) has its bytes reversed after it is
// read; single bytes and string contents are taken as they are.
//
//   SwappedBinaryStreamReader reader(kTransferSwapEndian, kMemSerialization);
//   reader.GetCachedReader().Open(&provider, 0, size);
//   record.Transfer(reader);
//
// See BinaryStreamReaderCommon.h for the rules both readers share.

#include "Runtime/Serialize/BinaryStreamReaderCommon.h"

namespace Nuvra
{
class SwappedBinaryStreamReader final : public BinaryStreamReaderCommon<SwappedBinaryStreamReader, true>
{
public:
    using BinaryStreamReaderCommon::BinaryStreamReaderCommon;
};
} // namespace Nuvra
