#pragma once
// SpookyHash V2: a fast 128-bit non-cryptographic hash for cache keys and
// content checks. The two 64-bit words are the seeds on entry and the hash
// on return, so a record is hashed field by field, each call seeded with
// the previous result; a fresh hash starts from seeds 0 and 0:
//
//   uint64_t hash1 = 0, hash2 = 0;
//   SpookyHash::Hash128(&header, sizeof(header), hash1, hash2);
//   SpookyHash::Hash128(payload, payloadSize, hash1, hash2);
//
// Messages shorter than 192 bytes take a cheaper short path. Input is read
// as little-endian words.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class SpookyHash
{
public:
    static void Hash128(const void* bytes, size_t length, uint64_t& hash1, uint64_t& hash2);

    static constexpr size_t kShortMessageLimit = 192; // messages below this take the short path

private:
    static void Short(const void* bytes, size_t length, uint64_t& hash1, uint64_t& hash2);
};
} // namespace Nuvra
