#pragma once
// The two MurmurHash2 variants the engine keys data with.
//
// MurmurHash64A: 64-bit, eight bytes at a time. MurmurHash2A: 32-bit, the
// incremental form that mixes the length in at the end. Shader property
// names and script class data are hashed with seed kMurmurHashSeed; a chain
// of fields is hashed by feeding each result in as the next seed:
//
//   uint32_t h = MurmurHash2A(name, nameLength, kMurmurHashSeed);
//   h = MurmurHash2A(&index, sizeof(index), h);
//
// Both read the input as little-endian words, as the machines we run on are.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
constexpr uint32_t kMurmurHashSeed = 0x9747B28Cu;
// The seed of the second, independent hash of shader property names.
constexpr uint32_t kMurmurHashSecondSeed = 0xD00DD00Du;

uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed);
uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed);
} // namespace Nuvra
