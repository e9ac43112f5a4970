#pragma once
// BinaryStreamReader: the transfer backend that reads what
// BinaryStreamWriter wrote on a machine of the same byte order, through a
// CachedReader. Arrays of plain numbers come in one bulk read.
//
//   MemoryCacheReader provider(bytes);
//   BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
//   reader.GetCachedReader().Open(&provider, 0, bytes.size());
//   record.Transfer(reader);
//   reader.GetCachedReader().Close();
//   if (reader.GetCachedReader().HasError()) ...   // the data was corrupted
//
// See BinaryStreamReaderCommon.h for the rules both readers share.

#include "Runtime/Serialize/BinaryStreamReaderCommon.h"

namespace Nuvra
{
class BinaryStreamReader final : public BinaryStreamReaderCommon<BinaryStreamReader, false>
{
public:
    using BinaryStreamReaderCommon::BinaryStreamReaderCommon;
};
} // namespace Nuvra
