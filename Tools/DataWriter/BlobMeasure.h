#pragma once
// The bytes a load allocates for a blob root: the root record, then what a
// read of the stored blob creates, in that order. Stored beside the blob so
// that a load reads it into one block reserved before the read.
//
//   controller->SetControllerSize(uint32_t(MeasureStoredBlob(*constant)));

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/DataWriter/BlobSizeCounter.h"

#include <cstdint>

namespace Nuvra::DataWriter
{
template <class Root> uint64_t MeasureStoredBlob(Root& root)
{
    Motivo::memory::ChainedAllocator scratch;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter output(bytes);
    BinaryStreamWriter writer;
    writer.SetBlobAllocator(&scratch);
    writer.GetCachedWriter().Open(&output);
    root.Transfer(writer);
    writer.GetCachedWriter().Finish();

    BlobSizeCounter counter(scratch);
    Root* copy = NewBlobRecord<Root>(counter);
    MemoryCacheReader input(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.SetBlobAllocator(&counter);
    reader.GetCachedReader().Open(&input, 0, bytes.size());
    copy->Transfer(reader);
    reader.GetCachedReader().Close();
    return counter.m_Size;
}
} // namespace Nuvra::DataWriter
