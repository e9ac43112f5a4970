/*
 * Maps a stored compression type number to a newly allocated codec object, or to null when no
 * class handles it.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/Lz4Compressor.h"
#include "Runtime/Files/Compression/Lz4Decompressor.h"
#include "Runtime/Files/Compression/LzmaDecompressor.h"

namespace Nuvra
{
ICompressor* CreateCompressor(uint32_t type, MemLabel label)
{
    if (type == kCompressionLz4)
        return NUVRA_NEW(Lz4Compressor, label)();
    return nullptr;
}

IDecompressor* CreateDecompressor(uint32_t type, MemLabel label)
{
    switch (type)
    {
    case kCompressionLzma:
        return NUVRA_NEW(LzmaDecompressor, label)();
    // Both types share one block format, so a decoder requested with type 3 answers 2 from
    // GetCompressionType.
    case kCompressionLz4:
    case kCompressionLz4HC:
        return NUVRA_NEW(Lz4Decompressor, label)();
    default:
        return nullptr;
    }
}
} // namespace Nuvra
