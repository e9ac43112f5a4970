/*
 * Compresses one whole block per call through the LZ4 library and keeps no state between calls;
 * the stream methods refuse, so callers size a buffer with GetMaxCompressedSize and then call
 * CompressMemory.
 */
#include "Runtime/Files/Compression/Lz4Compressor.h"

#include "Runtime/Files/Compression/CompressionType.h"

#include <lz4.h>

namespace Nuvra
{
uint32_t Lz4Compressor::GetCompressionType()
{
    return kCompressionLz4;
}

size_t Lz4Compressor::GetMaxCompressedSize(size_t size)
{
    const uint32_t n = static_cast<uint32_t>(size);
    if (n > kMaxInputSize)
        return 0;
    // For 1000 bytes this gives 1000 + 3 + 16 = 1019.
    return static_cast<size_t>(n) + n / 255 + 16;
}

bool Lz4Compressor::CompressMemory(const void* source, size_t sourceSize, void* destination,
                                   size_t& destinationSize, int32_t)
{
    // LZ4 takes its sizes as int, so larger values must be stopped before the casts below.
    if (sourceSize >= kSizeLimit || destinationSize >= kSizeLimit)
        return false;
    const int written = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
                                             static_cast<int>(sourceSize), static_cast<int>(destinationSize));
    // LZ4 returns 0 when the output does not fit.
    destinationSize = written > 0 ? static_cast<size_t>(written) : 0;
    return written > 0;
}

bool Lz4Compressor::CreateStreamState(void*&, int32_t)
{
    return false;
}

void Lz4Compressor::ReleaseStreamState(void*&) {}

bool Lz4Compressor::CompressStream(void*, const void*, size_t&, void*, size_t&, bool)
{
    return false;
}
} // namespace Nuvra
