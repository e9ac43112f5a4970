#pragma once
// The 32-bit hash of short names (input-axis names and the like): FNV-1a
// over the bytes, each byte sign-extended first, then a final avalanche mix.
// Stored and compared values depend on both quirks, so neither may change.
//
//   const uint32_t key = HashName("Horizontal");

#include <cstdint>

namespace Nuvra
{
// text is zero-terminated; null hashes like the empty text.
uint32_t HashName(const char* text);
} // namespace Nuvra
