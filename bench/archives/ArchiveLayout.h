#pragma once
// The archive benchmarks' own layouts (the system has no LZMA compressor, so
// archives of LZMA blocks are laid out here, field by field) and the
// converter run the cases share.
//
//   std::vector<uint8_t> unit;
//   EncodeLzma(payload.data(), payload.size(), 1u << 20, unit);   // properties, then the data
//   std::vector<uint8_t> archive = LayOutTableFirstArchive(table, data);

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
// Appends text-like bytes (words picked by a linear congruential sequence
// from seed) until out holds size bytes.
void AppendWordText(std::vector<uint8_t>& out, size_t size, uint32_t seed);

// LZMA at level 1 with the given dictionary: the 5 property bytes, then the
// packed data, appended to out. False when the encoder fails.
bool EncodeLzma(const uint8_t* data, size_t size, uint32_t dictionarySize, std::vector<uint8_t>& out);

// Feeds the archive to the stream converter (on the calling thread) in
// pieces of the given size, written as LZ4 chunks of chunkSize at
// outputPath; null on success, else what failed.
const char* ConvertInPieces(const std::vector<uint8_t>& archive, size_t pieceSize, const char* outputPath,
                            uint32_t chunkSize);

// An archive of the current format with its table (checksum, blocks,
// directory; uncompressed) in front of the data.
std::vector<uint8_t> LayOutTableFirstArchive(const dynamic_array<uint8_t>& table,
                                             const std::vector<uint8_t>& data);
} // namespace Nuvra
