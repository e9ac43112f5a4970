#pragma once
// The compression types of archive blocks and tables, numbered as they are
// stored. The same numbers choose a compressor or decompressor from the
// factories (ICompressor.h, IDecompressor.h).

#include <cstdint>

namespace Nuvra
{
enum CompressionType : uint32_t
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3, // high-compression LZ4 output; decoded by the LZ4 decoder
};

// Types 0 to 4 have a slot in a reader's decoder table; only 1 to 3 can
// actually be decoded.
constexpr uint32_t kCompressionSlotCount = 5;
} // namespace Nuvra
