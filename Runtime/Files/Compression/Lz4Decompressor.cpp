/*
 * Decodes one whole LZ4 block per call and keeps no state; the stream methods refuse.
 */
#include "Runtime/Files/Compression/Lz4Decompressor.h"

#include "Runtime/Files/Compression/CompressionType.h"

#include <lz4.h>

namespace Nuvra
{
uint32_t Lz4Decompressor::GetCompressionType()
{
    return kCompressionLz4;
}

bool Lz4Decompressor::DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                                       size_t& destinationSize)
{
    // The sizes are cast to int below, so both must fit; a refusal here leaves them unchanged.
    if (sourceSize > kSizeLimit || destinationSize > kSizeLimit)
        return false;
    const int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                                             static_cast<int>(sourceSize), static_cast<int>(destinationSize));
    // LZ4 returns a negative number for malformed input or a destination that is too small, which
    // becomes size 0 and a false result.
    destinationSize = produced > 0 ? static_cast<size_t>(produced) : 0;
    return produced > 0;
}

bool Lz4Decompressor::CreateStreamState(void*&)
{
    return false;
}

void Lz4Decompressor::ReleaseStreamState(void*&) {}

bool Lz4Decompressor::DecompressStream(void*, const void*, size_t&, void*, size_t&, bool)
{
    return false;
}
} // namespace Nuvra
