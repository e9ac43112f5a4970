#pragma once
// A 128-bit hash value (content hashes, cache keys), kept as its 16 bytes in
// storage order.
//
//   Hash128 hash;
//   SpookyHash::Hash128(data, size, hash.m_Low, hash.m_High);
//   EngineString text = Hash128ToString(hash); // 32 lowercase hex digits

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
struct Hash128
{
    // Little-endian halves: bytes 0-7 are m_Low, bytes 8-15 m_High.
    uint64_t m_Low = 0;
    uint64_t m_High = 0;

    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// 32 lowercase hex digits: each of the 16 bytes in storage order, high nibble first.
EngineString Hash128ToString(const Hash128& hash);
} // namespace Nuvra
