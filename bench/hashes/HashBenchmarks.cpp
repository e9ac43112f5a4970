// CRC-32 against zlib's crc32, and MurmurHash64A and SpookyHash V2 against
// xxHash's XXH3 (64- and 128-bit), at 12 B, 64 B, 1 KiB and 1 MiB.

#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <xxhash.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
// One buffer of 1 MiB, filled on first use and shared by all cases, which hash a prefix of it. A
// Length above 1 << 20 would read past its end. The fixed seed gives the same bytes in every run.
const std::vector<uint8_t>& Input()
{
    static const std::vector<uint8_t> bytes = []
    {
        std::vector<uint8_t> data(1 << 20);
        std::mt19937 generator(1);
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(generator());
        return data;
    }();
    return bytes;
}

// Called after the timed loop, when the iteration count is final: 1000 iterations of 64 bytes
// report 64000.
void SetBytes(benchmark::State& state, size_t length)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(length));
}

template <size_t Length> void Crc32Nuvra(benchmark::State& state)
{
    const uint8_t* data = Input().data();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(data, Length));
    SetBytes(state, Length);
}

template <size_t Length> void Crc32Zlib(benchmark::State& state)
{
    const uint8_t* data = Input().data();
    // 0 is zlib's starting value for a new checksum. The cast to uInt loses nothing at these
    // lengths.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data, static_cast<uInt>(Length)));
    SetBytes(state, Length);
}

template <size_t Length> void Murmur64A(benchmark::State& state)
{
    const uint8_t* data = Input().data();
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash64A(data, Length, kMurmurHashSeed));
    SetBytes(state, Length);
}

template <size_t Length> void Spooky128(benchmark::State& state)
{
    const uint8_t* data = Input().data();
    for (auto _ : state)
    {
        // Reset in each iteration, as Hash128 takes both variables by reference; declared outside
        // the loop, they would carry one result into the next call.
        uint64_t hash1 = 0, hash2 = 0;
        SpookyHash::Hash128(data, Length, hash1, hash2);
        benchmark::DoNotOptimize(hash1);
        benchmark::DoNotOptimize(hash2);
    }
    SetBytes(state, Length);
}

template <size_t Length> void Xxh3_64(benchmark::State& state)
{
    const uint8_t* data = Input().data();
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH3_64bits(data, Length));
    SetBytes(state, Length);
}

template <size_t Length> void Xxh3_128(benchmark::State& state)
{
    const uint8_t* data = Input().data();
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH3_128bits(data, Length));
    SetBytes(state, Length);
}

constexpr size_t k12B = 12;
constexpr size_t k64B = 64;
constexpr size_t k1KiB = 1024;
constexpr size_t k1MiB = 1 << 20;

// The name must be a string literal, since it is joined to its neighbours at compile time: "12B"
// gives "Crc32_12B/Nuvra". The part before the slash is the case and the part after it the
// variant.
#define NUVRA_CRC_PAIR(name, length)                                                                         \
    BENCHMARK(Crc32Nuvra<length>)->Name("Crc32_" name "/Nuvra");                                             \
    BENCHMARK(Crc32Zlib<length>)->Name("Crc32_" name "/zlib");

// Registers two cases per length, so the 64-bit and 128-bit hashes are each set against the XXH3
// of their own width.
#define NUVRA_HASH_SET(name, length)                                                                         \
    BENCHMARK(Murmur64A<length>)->Name("Hash64_" name "/MurmurHash64A");                                     \
    BENCHMARK(Xxh3_64<length>)->Name("Hash64_" name "/XXH3_64");                                             \
    BENCHMARK(Spooky128<length>)->Name("Hash128_" name "/SpookyHash");                                       \
    BENCHMARK(Xxh3_128<length>)->Name("Hash128_" name "/XXH3_128");

NUVRA_CRC_PAIR("12B", k12B)
NUVRA_CRC_PAIR("64B", k64B)
NUVRA_CRC_PAIR("1KiB", k1KiB)
NUVRA_CRC_PAIR("1MiB", k1MiB)
NUVRA_HASH_SET("12B", k12B)
NUVRA_HASH_SET("64B", k64B)
NUVRA_HASH_SET("1KiB", k1KiB)
NUVRA_HASH_SET("1MiB", k1MiB)
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // Variant names exactly as registered above, one per case: zlib for Crc32, XXH3_64 for Hash64
    // and XXH3_128 for Hash128. Renaming a variant means changing it here too.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"zlib", "XXH3_64", "XXH3_128"});
}
