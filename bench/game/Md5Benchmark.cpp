// The hand-written MD5 of the utility class: one 1 MB message and 10,000
// messages of 64 bytes, against one EVP MD5 call per message on the same
// bytes.

#include "Game/Combat/Util/Md5Util.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace
{
// Times the game's MD5 against OpenSSL on one long message and on many short ones. Pattern fills a
// buffer from a fixed-seed linear congruential generator, so every run hashes the same bytes; it
// takes bits 16 to 23 of the state because the low bits of such a generator repeat quickly. The
// buffers are built once and shared by both sides of each comparison.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes)
    {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

const std::vector<uint8_t>& OneMegabyte()
{
    static const std::vector<uint8_t> bytes = Pattern(1 << 20);
    return bytes;
}

const std::vector<uint8_t>& SmallMessages()
{
    // One block of 640,000 bytes holds all the messages end to end, message k starting at byte 64
    // * k.
    static const std::vector<uint8_t> bytes = Pattern(10000 * 64);
    return bytes;
}

void Md5OneMegabyte_Nuvra(benchmark::State& state)
{
    const std::vector<uint8_t>& data = OneMegabyte();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::Md5Util::Hash(data.data(), data.size()));
}
BENCHMARK(Md5OneMegabyte_Nuvra)->Name("Md5OneMegabyte/Nuvra")->Unit(benchmark::kMicrosecond);

void Md5OneMegabyte_OpenSSL(benchmark::State& state)
{
    const std::vector<uint8_t>& data = OneMegabyte();
    for (auto _ : state)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // Sets up, hashes and finishes in one call, so the context cost is part of each message.
        // MD5 writes 16 bytes, well within EVP_MAX_MD_SIZE.
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(Md5OneMegabyte_OpenSSL)->Name("Md5OneMegabyte/OpenSSL")->Unit(benchmark::kMicrosecond);

void Md5Small10000_Nuvra(benchmark::State& state)
{
    const std::vector<uint8_t>& data = SmallMessages();
    // The size is a multiple of 64, so the last slice, at 639,936, ends exactly at the buffer's
    // end. MD5 padding adds a second block to a 64-byte message, so each hash processes two
    // blocks.
    for (auto _ : state)
        for (size_t offset = 0; offset < data.size(); offset += 64)
            benchmark::DoNotOptimize(Game::Md5Util::Hash(data.data() + offset, 64));
}
BENCHMARK(Md5Small10000_Nuvra)->Name("Md5Small10000/Nuvra")->Unit(benchmark::kMicrosecond);

void Md5Small10000_OpenSSL(benchmark::State& state)
{
    const std::vector<uint8_t>& data = SmallMessages();
    for (auto _ : state)
        for (size_t offset = 0; offset < data.size(); offset += 64)
        {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            EVP_Digest(data.data() + offset, 64, digest, &length, EVP_md5(), nullptr);
            benchmark::DoNotOptimize(digest);
        }
}
BENCHMARK(Md5Small10000_OpenSSL)->Name("Md5Small10000/OpenSSL")->Unit(benchmark::kMicrosecond);
} // namespace
